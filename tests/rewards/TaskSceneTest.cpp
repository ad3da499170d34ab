// The task scene: the priority sort and the card states from a table of
// records, newbie names, and in the composed client against the local
// server the lobby's task button, a daily claim with what it grants, the
// refusals, the newbie tab with its claims and a late newbie reply.
#include <algorithm>

#include "RewardFixture.h"
#include "moduleLobby/rewards/TaskSceneCtrller.h"
#include "moduleLobby/rewards/TaskScene.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/UIHelpers.h"

namespace rewardtest {
namespace {

Json rec(int index, int value, int max, int status) {
  return {{"index_", index}, {"value_", value}, {"max_", max}, {"status_", status}, {"name_", "t"}};
}

TEST(TaskSort, ClaimableFirstThenInProgressThenUntouchedThenTaken) {
  Json list = Json::array({rec(1, 10, 10, 1), rec(2, 0, 5, 0), rec(3, 4, 10, 0), rec(4, 12, 10, 0), rec(5, 3, 3, 7)});
  TaskSceneCtrller::sortListData(list);
  std::vector<int> order, priority;
  for (const auto& r : list) order.push_back(getInt(r, "index_")), priority.push_back(getInt(r, "priority"));
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 5}));
  EXPECT_EQ(priority, (std::vector<int>{1, 2, 3, 4, 4}));
}

TEST(TaskSort, NewbieNamesPutTheBracketOnItsOwnLine) {
  EXPECT_EQ(TaskSceneCtrller::newTaskName("AB(CD)"), "AB\n(CD)");
  EXPECT_EQ(TaskSceneCtrller::newTaskName("(CD)"), "CD)");
  EXPECT_EQ(TaskSceneCtrller::newTaskName("首次登录(新手)"), "首次登录\n(新手)");
  EXPECT_EQ(TaskSceneCtrller::newTaskName("plain"), "plain");
}

class TaskCardTest : public ctrltest::CtrlTest {};

// Each card is drawn from its cell layout: the award slots, the progress
// (never beyond the target) and the claim state.
TEST_F(TaskCardTest, CardsShowAwardsProgressAndState) {
  auto view = std::make_shared<TaskScene>("TaskScene", "moduleLobby", Json::object());
  auto card = [&](const Json& r, int type = 0) {
    auto c = std::make_shared<TaskCard>();
    const char* file = type == 0 ? "interfaces/RenWuRiChang.ccbi" : type == 1 ? "interfaces/RenWuXinShou.ccbi"
                                                                              : "interfaces/RenWuChengJiu.ccbi";
    EXPECT_TRUE(CCBuilderReaderLoad(file, CCBProxy::create(), c));
    view->drawCard(*c, type, 1, r);
    return c;
  };
  Json trumpets = rec(1, 4, 10, 0);
  trumpets["prop_2_award_"] = 5;
  auto a = card(trumpets);
  EXPECT_EQ(a->labelItemDesc1->getString(), "小喇叭");
  EXPECT_EQ(a->labelItemNum1->getString(), "    5");
  EXPECT_EQ(a->labelItemDesc2->getString(), "");
  EXPECT_FALSE(a->spriteGold->isVisible());
  EXPECT_EQ(a->labelItemProcess->getString(), "4/10");
  EXPECT_TRUE(a->labelItemProcess->isVisible());
  EXPECT_NEAR(a->SpriteRate->getContentSize().width, 0.4f * a->rateWidth, 0.5f);
  EXPECT_FALSE(a->btnGetAward->isEnabled());

  Json mixed = rec(2, 12, 10, 0);
  mixed["money_award_"] = 100;
  mixed["gift_award_"] = 2;
  mixed["prop_1_award_"] = 1;
  auto b = card(mixed);
  EXPECT_EQ(b->labelItemNum1->getString(), "100");
  EXPECT_EQ(b->labelItemDesc2->getString(), "记牌器");  // a later award overwrites the vouchers
  EXPECT_EQ(b->labelItemNum2->getString(), "1");
  EXPECT_TRUE(b->spriteGold->isVisible());
  EXPECT_EQ(b->labelItemProcess->getString(), "10/10");
  EXPECT_FALSE(b->labelItemProcess->isVisible());
  EXPECT_TRUE(b->btnGetAward->isEnabled());
  EXPECT_TRUE(b->spriteCanReceive->isVisible());
  EXPECT_FALSE(b->spriteHavaReceived->isVisible());

  auto taken = card(rec(3, 10, 10, 1));
  EXPECT_FALSE(taken->btnGetAward->isEnabled());
  EXPECT_TRUE(taken->spriteHavaReceived->isVisible());
  EXPECT_FALSE(taken->nodeGuang->isVisible());

  Json newbie = {{"taskname", "AB(CD)"}, {"taskdesc", "d"}, {"taskstatus", 1}};
  auto n = card(newbie, 1);
  EXPECT_EQ(n->labelItemName->getString(), "AB\n(CD)");
  EXPECT_TRUE(n->labelNotCompleted->isVisible());
  EXPECT_FALSE(n->btnGetAward->isEnabled());

  Json vouchers = rec(100, 10, 10, 0);
  vouchers["gift_award_"] = 3;
  vouchers["desc_"] = "累计赢得10局";
  auto ach = card(vouchers, 2);
  EXPECT_EQ(ach->labelItemDesc1->getString(), "元宝");
  EXPECT_EQ(ach->labelItemNum1->getString(), "3");
  EXPECT_EQ(ach->labelTaskCondition->getString(), "累计赢得10局");
}

class TaskSceneTest : public RewardTest {
 protected:
  std::shared_ptr<TaskScene> view() { return sceneView<TaskScene>(); }
  std::shared_ptr<TaskSceneCtrller> ctrl() {
    auto v = view();
    return v ? std::dynamic_pointer_cast<TaskSceneCtrller>(v->ctrller) : nullptr;
  }
  // The task button of the lobby opens the scene on its daily tab.
  void openFromLobby() {
    callback(lobbyView(), "onPressTaskHot");
    ASSERT_TRUE(until([&] { return ctrl() && !ctrl()->pageData().dayTaskList.empty(); }));
    ASSERT_TRUE(until([&] { return !scenes()->inBlockUI; }, 100));
  }
  std::vector<int> shownIndexes(const Json& list) {
    std::vector<int> out;
    for (const auto& r : list) out.push_back(getInt(r, "index_"));
    return out;
  }
  // The node of that layout name on card n as the table drew it.
  template <typename T>
  std::shared_ptr<T> cardNode(int n, const std::string& name) {
    auto table = std::dynamic_pointer_cast<engine::TableView>(view()->tabViewLayer->getChildByTag(kTabViewTag));
    if (!table) return nullptr;
    auto cell = table->cellAtIndex((n - 1) / 2);
    if (!cell) return nullptr;
    std::vector<std::shared_ptr<T>> found;
    std::function<void(const std::shared_ptr<engine::Node>&)> walk = [&](const std::shared_ptr<engine::Node>& node) {
      if (node->getName() == name)
        if (auto b = std::dynamic_pointer_cast<T>(node)) found.push_back(b);
      for (const auto& c : node->getChildren()) walk(c);
    };
    walk(cell);
    const size_t i = size_t((n - 1) % 2);
    return i < found.size() ? found[i] : nullptr;
  }
  // The claim button of card n.
  std::shared_ptr<engine::ControlButton> claimButton(int n) { return cardNode<engine::ControlButton>(n, "claim"); }
  // Whether card n shows its "去完成" button.
  bool showsDoTask(int n) {
    auto b = cardNode<engine::ControlButton>(n, "doTask");
    return b && b->isVisible();
  }
};

TEST_F(TaskSceneTest, TheTaskButtonOpensTheSortedDailyListAndAClaimGrantsItsAward) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The server sends the list taken first: the client sorts it.
  Json& served = rewards().dailyTasks(guid());
  std::reverse(served.begin(), served.end());
  ASSERT_EQ(getInt(served[0], "index_"), 4);
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  EXPECT_EQ(currentPageName(), "TaskScene");
  // Claimable, in progress, untouched, taken.
  EXPECT_EQ(shownIndexes(ctrl()->pageData().dayTaskList), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_FALSE(lobby().user().item(3)) << "the player starts without entry tickets";
  advance(0.5);
  shot("tasks_daily.png");

  const int before = lobby().taskCounts().totalTaskNum;
  const int64_t coins = lobby().coins();
  auto b = claimButton(1);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isEnabled());
  press(b);
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_daily_task_award_req"), "index_"), 1);
  ASSERT_TRUE(until([&] { return getInt(ctrl()->pageData().dayTaskList[0], "status_") == 1; }));
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "恭喜您获得如下礼品:\n金币:500\n参赛券:1\n");
  EXPECT_EQ(lobby().coins(), coins + 500);
  EXPECT_EQ(lobby().itemCount(0), coins + 500);
  // The entry ticket the player held none of is added, as the server counts it.
  EXPECT_EQ(lobby().itemCount(3), 1);
  int64_t served3 = 0;
  for (const auto& i : peer->account(guid())->items)
    if (getInt(i, "index_") == 3) served3 = getInt64(i, "num_");
  EXPECT_EQ(served3, 1);
  // Marked taken in place, not sorted again.
  EXPECT_EQ(shownIndexes(ctrl()->pageData().dayTaskList), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(claimButton(1)->isEnabled());
  EXPECT_EQ(lobby().taskCounts().totalTaskNum, std::max(0, before - 1));

  // The back button returns to the lobby.
  callback(view(), "onPressBack");
  ASSERT_TRUE(until([&] { return currentPageName() == "LobbyScene"; }));
}

// A claim that grants card counters and trumpets in different numbers
// raises each item by its own amount, and the box lists both.
TEST_F(TaskSceneTest, CardCountersAndTrumpetsEachRaiseTheirOwnItem) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  for (auto& t : rewards().dailyTasks(guid()))
    if (getInt(t, "index_") == 2) {
      t["value_"] = t["max_"];
      t["money_award_"] = 0;
      t["gift_award_"] = 0;
      t["prop_1_award_"] = 2;
      t["prop_2_award_"] = 5;
    }
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  const int64_t counters = lobby().itemCount(2), trumpets = lobby().itemCount(1);
  const auto& list = ctrl()->pageData().dayTaskList;
  int card = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (getInt(list[i], "index_") == 2) card = int(i) + 1;
  ASSERT_GT(card, 0);
  gBaseLogic->lastLobbyDialog.clear();
  press(claimButton(card));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_daily_task_award_req"), "index_"), 2);
  ASSERT_TRUE(until([&] { return !gBaseLogic->lastLobbyDialog.empty() && !scenes()->inBlockUI; }));
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "恭喜您获得如下礼品:\n记牌器:2\n小喇叭:5\n");
  EXPECT_EQ(lobby().itemCount(2), counters + 2);
  EXPECT_EQ(lobby().itemCount(1), trumpets + 5);
}

TEST_F(TaskSceneTest, RefusedClaimsShowTheirTextsAndChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  struct Case { int code; const char* text; };
  for (auto c : {Case{-1, "领取出错啦"}, Case{-2, "任务未完成"}, Case{-3, "奖励已领取"}, Case{-7, "领取出错啦"}}) {
    rewards().claimCode = c.code;
    gBaseLogic->lastLobbyDialog.clear();
    ctrl()->getDayTaskAward(1);
    ASSERT_TRUE(until([&] { return !gBaseLogic->lastLobbyDialog.empty() && !scenes()->inBlockUI; })) << c.code;
    EXPECT_EQ(gBaseLogic->lastLobbyDialog, c.text) << c.code;
    EXPECT_EQ(getInt(ctrl()->pageData().dayTaskList[0], "status_"), 0) << c.code;
  }
  // A reply without its packet counts as no reply.
  ctrl()->onGetDayTaskAward(Json());
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "服务器异常\n请稍候再试");
}

TEST_F(TaskSceneTest, NewbieTabClaimsByKindAndALateReplyAfterATabChangeIsDropped) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  // The newbie tab asks the gateway; going back to the daily tab before the
  // answer drops it, and the next visit asks again.
  // (Replies are delivered only between frames: both presses come first.)
  view()->onPressNewTask();
  view()->onPressEverydayTask();
  until([] { return false; }, 40);
  EXPECT_TRUE(ctrl()->pageData().newTaskList.empty());
  EXPECT_EQ(ctrl()->pageData().curTaskType, 0);
  const size_t asked = web->count("/login/task/novice/list");

  callback(view(), "onPressNewTask");
  ASSERT_TRUE(until([&] { return !ctrl()->pageData().newTaskList.empty(); }));
  EXPECT_EQ(web->count("/login/task/novice/list"), asked + 1);
  const auto& list = ctrl()->pageData().newTaskList;
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(getInt(list[0], "taskid"), 1);  // newbie lists keep the server's order
  shot("tasks_newbie.png");
  // "去完成" stands only beside the tasks still to do (4 and 5), not beside a
  // claimable or claimed one; tasks without a picture of their own keep
  // their position's icon, not all the same one.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(showsDoTask(n), n == 4 || n == 5) << "card " << n;
  auto icon = [&](int n) {
    auto s = cardNode<engine::Sprite>(n, "icon");
    return s && s->getTexture() ? s->getTexture()->key() : std::string();
  };
  EXPECT_NE(icon(1).find("Renwu/tubiao1.png"), std::string::npos) << icon(1);
  EXPECT_NE(icon(2).find("Renwu/tubiao2.png"), std::string::npos) << icon(2);

  const int64_t coins = lobby().coins();
  press(claimButton(1));
  ASSERT_TRUE(until([&] { return getInt(ctrl()->pageData().newTaskList[0], "taskstatus") == 0; }));
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "恭喜您获得如下礼品:\n金币:2000");
  EXPECT_EQ(lobby().coins(), coins + 2000);
  EXPECT_EQ(web->last("/login/task/draw/award").params["taskid"], "1");
  EXPECT_FALSE(showsDoTask(1));

  // Kind 2 (trumpets) raises the held trumpets (the box of the first claim is still up).
  const int64_t trumpets = lobby().itemCount(1);
  ctrl()->getNewTaskAward(3);
  ASSERT_TRUE(until([&] { return getInt(ctrl()->pageData().newTaskList[2], "taskstatus") == 0; }));
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "恭喜您获得如下礼品:\n小喇叭:3");
  EXPECT_EQ(lobby().itemCount(1), trumpets + 3);
  // The addresses carry the ticket, which no log line shows.
  EXPECT_FALSE(logged(gapAccount().ticket));

  // Kick cards change no item; an award of 0 shows no box but the card turns taken.
  ctrl()->onGetNewTaskAward(Json{{"ret", 0}, {"mt", 5}, {"num", 2}});
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "恭喜您获得如下礼品:\n踢人卡:2");
  gBaseLogic->lastLobbyDialog.clear();
  ctrl()->onGetNewTaskAward(Json{{"ret", 0}, {"mt", 1}, {"num", 0}});
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "");
}

TEST_F(TaskSceneTest, AnEmptyListIsNoFailureButAMissingReplyIs) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  web->set("newTask", {{"list", Json::array()}});
  callback(view(), "onPressNewTask");
  gBaseLogic->lastLobbyDialog.clear();
  ASSERT_TRUE(until([&] { return onScreen(TaskScene::kEmptyTip); }));
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "");
  web->set("newTask", "not a list");
  callback(view(), "onPressEverydayTask");
  callback(view(), "onPressNewTask");
  ASSERT_TRUE(until([&] { return gBaseLogic->lastLobbyDialog == "服务器异常\n请稍候再试"; }));
}

}  // namespace
}  // namespace rewardtest
