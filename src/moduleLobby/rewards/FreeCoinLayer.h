#pragma once
// The free-coin hub, a pop-up built in code: one row per way to earn coins
// (relief, sign-in, phone binding, room tasks, achievements, mini-games),
// each with an icon, a title, a description and a button. The relief row
// claims on the spot; the others close the hub and open their page.
#include <memory>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Touch.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

namespace engine {
class TableView;
}
class FreeCoinLayerCtrller;
class LobbyLogic;

class FreeCoinLayer : public TypedView<FreeCoinLayerCtrller> {
 public:
  FreeCoinLayer(std::string pageName, std::string moduleName, Json initParam);
  ~FreeCoinLayer() override;
  void onDidLoadFromCode() override;
  void onInitView() override;
  bool onPressBack() override;

  void initBaseInfo();
  void onPressBtn(int tag);
  void loadingAni();
  void unWaitingAni();
  bool waiting() const { return waitTimer_ != 0; }
  // The button of a row as drawn (null when the row is not shown).
  std::shared_ptr<engine::ControlButton> rowButton(int rowId) const;

  // A touch that moved more than this (horizontal plus vertical) scrolls the list.
  static constexpr float kScrollSlop = 20;
  // Five rows fill the list area (720 high) whole.
  static constexpr float kRowHeight = 144;

  std::shared_ptr<engine::Node> listArea;
  std::shared_ptr<engine::ControlButton> btnClose;
  std::shared_ptr<engine::TableView> table;

 private:
  std::shared_ptr<engine::Node> drawRow(int p);
  std::shared_ptr<FreeCoinLayerCtrller> ctrl() const;
  platform::TimerId waitTimer_ = 0;
};

class FreeCoinLayerCtrller : public TypedCtrller<FreeCoinLayer, LobbyLogic> {
 public:
  FreeCoinLayerCtrller(std::string pageName, std::string moduleName, Json initParam);
  void run() override;
  void onMsgReliefAck(const Json& packet);

  struct Row {
    int id;
    std::string title, desc, button, icon;
  };
  struct Data {
    int64_t minMoney = 1000;
    std::vector<Row> cont;
  };
  const Data& pageData() const { return data; }

 private:
  Data data;
};
