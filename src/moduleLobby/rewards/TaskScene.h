#pragma once
// The task scene (layout RenWu): three tabs (daily, newbie, achievements),
// each list two cards to a row built from the tab's cell layout (RenWuRiChang,
// RenWuXinShou, RenWuChengJiu) with its award, progress and claim button.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Json.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

class TaskSceneCtrller;

// One card of a task list, bound to its cell layout.
class TaskCard : public LayoutOwner {
 public:
  TaskCard();
  std::shared_ptr<engine::Sprite> spriteItemIcon, spriteCanReceive, spriteHavaReceived, SpriteRate, spriteGold;
  std::shared_ptr<engine::Label> labelItemName, labelItemDesc, labelNotCompleted, labelItemProcess, labelItemDesc1,
      labelItemNum1, labelItemDesc2, labelItemNum2, labelTaskCondition;
  std::shared_ptr<engine::ControlButton> btnGetAward, btnDoTask;
  std::shared_ptr<engine::Node> nodeGuang, NodeRate;
  std::function<void(int n)> onClaim;
  float rateWidth = 0;  // the bar's full width
};

class TaskScene : public TypedView<TaskSceneCtrller> {
 public:
  TaskScene(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;

  void onPressEverydayTask();
  void onPressNewTask();
  void onPressAchieve();
  void pressTab(int tab);

  // Replaces the list area by a table of the tab's list; an empty list shows the tip.
  void initTableView(int type, const Json& list);
  void showEmptyTip();
  // Draws one card of a tab at position n (1-based).
  void drawCard(TaskCard& card, int type, int n, const Json& record);

  static constexpr const char* kEmptyTip = "暂时没有任务，过会儿再来看看吧";

  std::shared_ptr<engine::Node> spriteBg, taskSlider, everydayTaskItem, newTaskItem, achieveItem, tabViewLayer;

 private:
  std::shared_ptr<TaskSceneCtrller> ctrl() const;
};
