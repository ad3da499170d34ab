#pragma once
// The lucky-draw panel, a card-flip lottery: four prizes shown face up; once
// enough hands are played they are shuffled face down and the player picks
// one of four cards; the server decides the prize, which turns up under the
// picked card, the others under the other cards. The panel closes by itself.
#include <array>
#include <memory>
#include <optional>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

class GameLogic;

class LotteryDrawCtrller;

class LotteryDraw : public TypedView<LotteryDrawCtrller, GameLogic> {
 public:
  LotteryDraw(std::string pageName, std::string moduleName, Json initParam);
  ~LotteryDraw() override;

  void onDidLoadFromCCB() override;
  void onInitView() override;
  void onRemovePage() override;
  // Closes the panel (sending the progress query) unless the shuffle runs;
  // true in either case (the back key is taken).
  bool onPressBack() override;
  // Whether the last onPressBack closed the panel.
  bool closed() const { return closed_; }

  void setDrawStatus();
  void showHistory();
  // Prize preview in slot 1..4.
  void showAward(int slot, const Json& prize);
  // The draw's result: the prize won first, then the others.
  void getAwardResult(const Json& items);
  void onPressPai(int card);

  // The prize text ("金币" for item 0, else name x number); none without an item record.
  std::optional<std::string> prizeText(const Json& prize) const;

  std::optional<int> selectIndex;
  bool blockClick = false;
  static constexpr double latencyTime = 10;
  static constexpr double kResultSeconds = 5;

  std::shared_ptr<engine::Node> show_node, draw_node, last_turn_node, mask;
  std::shared_ptr<engine::Node> shownode1, shownode2, shownode3, shownode4;
  std::shared_ptr<engine::Node> award_node_1, award_node_2, award_node_3, award_node_4;
  std::shared_ptr<engine::ControlButton> btn_pai1, btn_pai2, btn_pai3, btn_pai4;
  std::shared_ptr<engine::Sprite> sprite_item;
  std::shared_ptr<engine::Label> txt_item_num, txt_round_s;

 private:
  std::shared_ptr<GameLogic> session() const;
  std::shared_ptr<engine::Node> showNode(int slot) const;
  std::shared_ptr<engine::Node> awardNode(int card) const;
  std::shared_ptr<engine::ControlButton> cardButton(int card) const;
  void startCloseTimer(double seconds);
  void stopCloseTimer();
  void turnUp(int card, const Json& prize, double delay, bool won);
  // A prize's picture and text into a card place, at z order z.
  void addPrize(engine::Node& place, const Json& prize, const std::string& text, float pictureY, float labelY, int z) const;
  void congratulate(const std::string& text);

  platform::TimerId closeTimer_ = 0;
  bool closed_ = false;
};

class LotteryDrawCtrller : public TypedCtrller<LotteryDraw, GameLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;

  void onDrawAck(const Json& p);
  void onListAck(const Json& p);
  void onRecordAck(const Json& p);
};
