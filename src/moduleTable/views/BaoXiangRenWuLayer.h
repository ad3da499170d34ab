#pragma once
// The treasure-box task panel: the day's three table tasks of the game
// server, one row each (online time with its countdown, hand count, win
// streak), with progress and a claim button. The session keeps the task
// state; the panel draws it, sends the claims and applies their answers.
#include <array>
#include <memory>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

class GameLogic;
class BaoXiangRenWuLayerCtrller;

class BaoXiangRenWuLayer : public TypedView<BaoXiangRenWuLayerCtrller, GameLogic> {
 public:
  BaoXiangRenWuLayer(std::string pageName, std::string moduleName, Json initParam);
  ~BaoXiangRenWuLayer() override;

  void onAddToScene() override;
  void onInitView() override;
  void onRemovePage() override;
  bool onPressBack() override;
  void onPressClose();

  // Redraws of the rows: all three (online, hand count, win streak) and each.
  void initBaseInfo();
  void initOnlineInfo();
  void initRoundInfo();
  void initstreaktaskInfo();

  // One second of the online countdown.
  void onCountdownTick();
  // Back in the foreground after `seconds` away.
  void onForeground(int64_t seconds);
  bool countdownRunning() const { return timer_ != 0; }

  // The countdown text: whole minutes, ":" and the seconds in two digits.
  static std::string countdownText(int64_t seconds);

  int64_t remain_time = 0;

  std::shared_ptr<engine::Node> nodeTask1, nodeTask2, nodeTask3;
  std::shared_ptr<engine::Node> nodeContent1, nodeContent2, nodeContent3;
  std::shared_ptr<engine::Label> labelContent1, labelContent2, labelContent3;
  std::shared_ptr<engine::Label> taskName1, taskName2, taskName3;
  std::shared_ptr<engine::Label> taskDesc1, taskDesc2, taskDesc3;
  std::shared_ptr<engine::ControlButton> btnAward1, btnAward2, btnAward3;

  // Tag of a row's all-done text in its row node.
  static constexpr int kAllDoneTag = 0x5a7d;

 private:
  struct Row {
    std::shared_ptr<engine::Node> task, content;
    std::shared_ptr<engine::Label> progress, name, desc;
    std::shared_ptr<engine::ControlButton> award;
  };
  Row row(int n) const;
  void showAllDone(int n, const std::string& text);
  // Shows the row's widgets again; claimable shows the button, else the progress.
  void showRow(int n, bool claimable);
  void stopCountdown();
  std::shared_ptr<GameLogic> session() const;

  platform::TimerId timer_ = 0;
};

class BaoXiangRenWuLayerCtrller : public TypedCtrller<BaoXiangRenWuLayer, GameLogic> {
 public:
  BaoXiangRenWuLayerCtrller(std::string pageName, std::string moduleName, Json initParam);
  void run() override;

  void onPressAward1();
  void onPressAward2();
  void onPressAward3();

  void onOnlineAwardAck(const Json& p);
  void onTaskAwardAck(const Json& p);
  void onDailyTaskAwardAck(const Json& p);

  // A claim of the online award waits for its answer.
  int getAward = 0;
  // A claim of the hand-count task waits for its answer. Kept apart from
  // getAward: the answers of the two claims come as different packets, and
  // a progress report is never the answer to a claim.
  int getRoundAward = 0;

 private:
  std::shared_ptr<GameLogic> session() const;
  void failClaim();
};
