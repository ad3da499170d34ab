#pragma once
// The table chat picker: three tabs (quick phrases, faces, paid
// expressions) over a list; a tap on an item sends it and closes the
// picker, a drag only scrolls the list.
#include <memory>
#include <optional>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

class GameLogic;
class ChatLayerCtrller;

class ChatLayer : public TypedView<ChatLayerCtrller, GameLogic> {
 public:
  ChatLayer(std::string pageName, std::string moduleName, Json initParam);
  void onInitView() override;
  bool onPressBack() override;

  // Tabs: 1 phrases, 2 faces, 3 paid expressions (0 before the first press).
  void pressTab(int tab);
  // An item's touch; an item claims it on "began". Answers whether it claimed.
  bool onItemTouch(int number, engine::TouchPhase phase, float x, float y, const engine::Node* item);
  // A choice on the current tab (a tap that was no scroll).
  void choose(int number);

  int currentTab() const { return tab_; }
  int rowsShown() const { return rows_; }
  int paidCount() const { return paidCopy_; }
  const std::vector<std::shared_ptr<engine::Node>>& items() const { return items_; }
  std::shared_ptr<engine::ScrollView> list() const { return list_; }

  std::shared_ptr<engine::Node> chatTabView;
  std::shared_ptr<engine::ControlButton> btnPhrase, btnFace, btnPay;

  static constexpr float kScrollDistance = 20;
  static constexpr float kPhraseRowHeight = 49;
  static constexpr float kFaceRowHeight = 80, kFaceStep = 85, kFaceInset = 60;
  static constexpr int kFacesPerRow = 5;

 private:
  std::shared_ptr<GameLogic> session() const;
  void rebuild();
  void addItem(const std::shared_ptr<engine::Node>& node, int number);

  int tab_ = 0;
  int rows_ = 0;
  int paidCopy_ = 0;
  float downX_ = 0, downY_ = 0, moved_ = 0;
  std::shared_ptr<engine::ScrollView> list_;
  std::vector<std::shared_ptr<engine::Node>> items_;
};

class ChatLayerCtrller : public TypedCtrller<ChatLayer, GameLogic> {
 public:
  ChatLayerCtrller(std::string pageName, std::string moduleName, Json initParam);
  void run() override { paidExpressionCount(); }
  // The paid expressions the user holds, read when the picker is made.
  int paidExpressionCount();

 private:
  std::optional<int> count_;
};
