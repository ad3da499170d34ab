// The treasure-box task panel against the local game server: the rows drawn
// from the session's task state, the online countdown on the virtual clock,
// the three claims and their answers.
#include "PanelsFixture.h"
#include "moduleTable/views/BaoXiangRenWuLayer.h"

namespace panelstest {
namespace {

class TreasureBoxTest : public PanelsTest {
 protected:
  // Seated, with the task state the server reports and the panel open.
  void open() {
    seated();
    session->requestTaskState();
    ASSERT_TRUE(stepUntil([&] { return session->baoXiangRenWu["roundInfo"].contains("task_type_") &&
                                       session->baoXiangRenWu["streaktaskinfo"].contains("ret_") &&
                                       session->baoXiangRenWu["onlineInfo"].contains("remain_"); }));
    session->showBaoXiangRenWu();
    settle();
    view = popUpView<BaoXiangRenWuLayer>("BaoXiangRenWuLayer");
    ASSERT_TRUE(view);
    ctrl = std::dynamic_pointer_cast<BaoXiangRenWuLayerCtrller>(sm->popUp("BaoXiangRenWuLayer")->ctrller);
  }
  std::string allDone(const std::shared_ptr<engine::Node>& row) {
    auto l = std::dynamic_pointer_cast<engine::Label>(row->getChildByTag(BaoXiangRenWuLayer::kAllDoneTag));
    return l ? l->getString() : "";
  }
  int& hands() { return peer->tableOf(guid())->hands; }
  std::shared_ptr<BaoXiangRenWuLayer> view;
  std::shared_ptr<BaoXiangRenWuLayerCtrller> ctrl;
};

TEST(TreasureBoxCountdown, TextIsMinutesAndTwoDigitSeconds) {
  const std::pair<int64_t, const char*> cases[] = {{125, "2:05"}, {59, "0:59"}, {600, "10:00"}, {0, "0:00"}};
  for (auto [s, t] : cases) EXPECT_EQ(BaoXiangRenWuLayer::countdownText(s), t) << s;
}

TEST_F(TreasureBoxTest, RowsShowTheServersTasksAndTheCountdownRunsToTheClaim) {
  open();
  // Opening asked again for the online state and the remaining time.
  EXPECT_GE(peer->requestCount("pt_cb_get_online_time_ramain_req"), 2u);
  EXPECT_EQ(text(view->taskName1), "在线5分钟");
  EXPECT_EQ(text(view->taskDesc1), "200金币");
  EXPECT_TRUE(view->nodeContent1->isVisible());
  EXPECT_FALSE(view->btnAward1->isVisible());
  EXPECT_TRUE(view->countdownRunning());
  EXPECT_EQ(text(view->taskName2), "1局");
  EXPECT_EQ(text(view->labelContent2), "0/1");
  EXPECT_EQ(text(view->taskDesc2), "300金币");
  EXPECT_EQ(text(view->taskName3), "三连胜");
  EXPECT_EQ(text(view->labelContent3), "0/3");
  EXPECT_EQ(text(view->taskDesc3), "连续赢三局金币");
  screenshot("treasure_box.png");

  // Back after 100 s away with less than that left: the next tick ends the countdown.
  int64_t left = view->remain_time;
  ASSERT_GT(left, 100);
  steps(int(left - 60), 1.0);
  ASSERT_LE(view->remain_time, 61);
  lobby->dispatchLogicEvent("msgEnterForeground", Json{{"restime", 100}});
  EXPECT_EQ(view->remain_time, 0);
  steps(2, 1.0);
  EXPECT_FALSE(view->countdownRunning());
  EXPECT_EQ(getInt(session->baoXiangRenWu["onlineInfo"], "remain_"), 0);
  EXPECT_TRUE(view->btnAward1->isVisible());
  EXPECT_FALSE(view->nodeContent1->isVisible());

  // The server's own clock has run too: the claim is granted and the next step is 10 minutes.
  steps(20, 5.0);
  // A hand-count progress report arrives while the online claim waits: no false failure.
  session->SendTaskNumReq(0, 1, 0);
  tapNode(view->btnAward1);
  EXPECT_EQ(ctrl->getAward, 1);
  ASSERT_TRUE(stepUntil([&] { return ctrl->getAward == 0; }));
  EXPECT_EQ(messages("请重试", "领取失败"), 0u);
  EXPECT_EQ(session->baoXiangRenWu["onlineInfo"], (Json{{"remain_", 600}, {"money_", 500}}));
  EXPECT_EQ(text(view->taskName1), "在线10分钟");
  EXPECT_EQ(text(view->labelContent1), "10:00");
  EXPECT_TRUE(view->countdownRunning());
}

TEST_F(TreasureBoxTest, HandCountClaimIsNotUndoneByAProgressReportInBetween) {
  open();
  hands() = 5;
  gametest::Events ev(*session, {"RefreshTaskNum", "MSG_SOCK_pt_bc_get_task_award_ack"});
  session->SendTaskNumReq(0, 1, 0);
  ASSERT_TRUE(stepUntil([&] { return getInt(session->baoXiangRenWu, "roundItemFinish") == 1; }));
  // The report does not redraw the panel; the next opening shows the claim.
  backKey();
  session->showBaoXiangRenWu();
  view = popUpView<BaoXiangRenWuLayer>("BaoXiangRenWuLayer");
  ctrl = std::dynamic_pointer_cast<BaoXiangRenWuLayerCtrller>(sm->popUp("BaoXiangRenWuLayer")->ctrller);
  ASSERT_TRUE(view->btnAward2->isVisible());
  // A progress query goes out first, so its report arrives while the claim waits.
  session->SendTaskNumReq(0, 1, 0);
  tapNode(view->btnAward2);
  EXPECT_EQ(ctrl->getRoundAward, 1);
  ASSERT_TRUE(stepUntil([&] { return ctrl->getRoundAward == 0; }));
  const Json claim = {{"opcode", "pt_cb_get_task_award_req"}, {"type_", 1}, {"task_type_", 1}, {"last_task_index_", 1}};
  auto reqs = peer->requests();
  EXPECT_EQ(std::count(reqs.begin(), reqs.end(), claim), 1);
  settle();
  EXPECT_EQ(messages("请重试", "领取失败"), 0u);
  ASSERT_TRUE(shown("BaoXiangRenWuLayer"));
  // Step 1 claimed; step 2 (5 hands) is complete already: counted and announced.
  EXPECT_EQ(session->baoXiangRenWu["roundInfo"], (Json{{"task_type_", 1}, {"last_task_index_", 2}, {"cur_val_", 5}}));
  EXPECT_GE(ev.count("RefreshTaskNum"), 1u);
  EXPECT_EQ(text(view->taskName2), "5局");
  EXPECT_TRUE(view->btnAward2->isVisible());
  // The claim was followed by a progress query.
  EXPECT_EQ(getInt(peer->lastRequest("pt_cb_get_task_award_req"), "type_"), 0);

  // Claiming the last step leaves the row all done, with a single text on redraws.
  tapNode(view->btnAward2);
  ASSERT_TRUE(stepUntil([&] { return ctrl->getRoundAward == 0; }));
  settle();
  view->initBaseInfo();
  EXPECT_EQ(allDone(view->nodeTask2), "今日局数任务已全部完成");
  EXPECT_FALSE(view->taskName2->isVisible());
  int labels = 0;
  for (const auto& c : view->nodeTask2->getChildren()) labels += c->getTag() == BaoXiangRenWuLayer::kAllDoneTag;
  EXPECT_EQ(labels, 1);
}

TEST_F(TreasureBoxTest, RefusedClaimsCloseThePanelOrTellWhy) {
  open();
  // A claim of a step the server has not seen reached: refused, the panel closes with the retry text.
  ctrl->onPressAward2();
  ASSERT_TRUE(stepUntil([&] { return !shown("BaoXiangRenWuLayer"); }));
  EXPECT_EQ(messages("请重试", "领取失败"), 1u);

  // The win-streak claim tells why by the answer's ret_, and enables its button again.
  session->showBaoXiangRenWu();
  settle();
  view = popUpView<BaoXiangRenWuLayer>("BaoXiangRenWuLayer");
  ASSERT_TRUE(view);
  ctrl = std::dynamic_pointer_cast<BaoXiangRenWuLayerCtrller>(sm->popUp("BaoXiangRenWuLayer")->ctrller);
  ctrl->onPressAward3();
  EXPECT_FALSE(view->btnAward3->isEnabled());
  ASSERT_TRUE(stepUntil([&] { return messages("任务未完成", "提示") == 1; }));
  EXPECT_TRUE(view->btnAward3->isEnabled());
  const std::pair<int, const char*> cases[] = {{-1, "领取出错啦"}, {-3, "奖励已领取"}, {-9, "领取出错啦"}};
  for (auto [ret, msg] : cases) {
    session->dispatchLogicEvent("MSG_SOCK_pt_bc_get_daily_task_award_ack", Json{{"ret_", ret}});
    EXPECT_GE(messages(msg, "提示"), 1u) << ret;
  }
  session->dispatchLogicEvent("MSG_SOCK_pt_bc_get_daily_task_award_ack", Json());
  EXPECT_EQ(messages("服务器异常\n请稍候再试", "提示"), 1u);
  // Three wins: granted, and the win-streak state is asked for again.
  peer->tableOf(guid())->wins = 3;
  size_t queries = peer->requestCount("pt_cb_get_streak_task_req");
  ctrl->onPressAward3();
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cb_get_streak_task_req") == queries + 1; }));
  settle();
  EXPECT_TRUE(view->btnAward3->isVisible());  // 3 of 3: ready to claim
}

TEST_F(TreasureBoxTest, OnlineRowAllDoneAndSpecialOfferCases) {
  open();
  Json& box = session->baoXiangRenWu;
  // No step, or a special-offer step without a pack: all done, and the pack is no longer being paid.
  lobby->setSpecialOfferPaying(true);
  box["onlineInfo"] = Json::object();
  view->initBaseInfo();
  EXPECT_EQ(allDone(view->nodeTask1), "今日在线任务已全部完成");
  EXPECT_FALSE(lobby->specialOfferPaying());
  box["onlineInfo"] = {{"remain_", 0}, {"money_", -1}};
  view->initBaseInfo();
  EXPECT_EQ(allDone(view->nodeTask1), "今日在线任务已全部完成");
  // With a pack the row reads as the offer, and its claim opens the pack without a packet.
  lobby->noteSpecialOffers(Json::array({{{"price", 6}, {"name", "特惠"}}}));
  view->initBaseInfo();
  EXPECT_EQ(allDone(view->nodeTask1), "");
  EXPECT_EQ(text(view->taskDesc1), "特惠礼包");
  EXPECT_TRUE(view->btnAward1->isVisible());
  size_t claims = peer->requestCount("pt_cb_get_online_award_req");
  tapNode(view->btnAward1);
  settle();
  EXPECT_EQ(peer->requestCount("pt_cb_get_online_award_req"), claims);
  EXPECT_EQ(ctrl->getAward, 0);
  ASSERT_EQ(panelHost->saled.size(), 1u);
  EXPECT_EQ(panelHost->saled[0], (Json{{"tehuilibao", true}, {"data", {{"price", 6}, {"name", "特惠"}}}}));
  // A win-streak state other than 0 or 1 reads all done; a prize with no user item reads 拉霸币.
  box["streaktaskinfo"]["ret_"] = 2;
  box["roundItems"][0]["items_"][0]["index_"] = 77;
  view->initBaseInfo();
  EXPECT_EQ(allDone(view->nodeTask3), "今日连胜任务已全部完成");
  EXPECT_EQ(text(view->taskDesc2), "300拉霸币");
  // Closing stops the countdown and drops the listeners; the session keeps its state.
  backKey();
  EXPECT_FALSE(shown("BaoXiangRenWuLayer"));
  session->dispatchLogicEvent("MSG_SOCK_pt_bc_get_online_award_ack", Json{{"ret_", 1}});
  EXPECT_EQ(box["streaktaskinfo"]["ret_"], 2);
}

}  // namespace
}  // namespace panelstest
