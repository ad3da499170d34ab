// The offline table through the controller: the daily gift that creates the
// robot engine, whole hands against the two robots (classic and wild card)
// with the local plays chosen by the hint search, a further deal after the
// coin check, the good-card deal and the engine events' handler table.
#include "moduleDdz/robot/OfflineCoins.h"
#include <map>
#include <string>

#include "tablectrl/TableCtrlFixture.h"

namespace tablectrl {
namespace {

class OfflineTest : public TableCtrlTest {
 protected:
  void openOffline() {
    host->robot = 1;
    session = GameLogic::create(lobby, host, ddzTable());
    openTable();
  }
  int64_t seatCoins() const { return getInt64(*ctrl->GetMe()->player_attr_, "money_", -1); }
};

TEST_F(OfflineTest, GiftThenWholeHandsAgainstTheRobots) {
  for (int rule : {0, 1}) {
    SCOPED_TRACE(rule);
    platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault" + std::to_string(rule) + ".json"));
    platform::userDefaults().setString("ply_guid_", "4242");
    platform::userDefaults().setString("ply_nickname_", "单机玩家");
    appHost->popups.clear();
    openOffline();
    EXPECT_EQ(host->count("showPopUp"), size_t(rule + 1));  // the rule choice
    ASSERT_TRUE(ctrl->initRobotInfo(rule));
    // No coins yet: the gift pop-up; its closing grants 1000 and makes the engine.
    ASSERT_EQ(appHost->popups.size(), 1u);
    EXPECT_EQ(appHost->popups[0]["type"], 1004);
    EXPECT_EQ(ctrl->robotai(), nullptr);
    session->dispatchLogicEvent("MSG_robotMonery_rst_send", "START");
    ASSERT_NE(ctrl->robotai(), nullptr);
    EXPECT_EQ(offline::coins(), 1000);

    ASSERT_TRUE(stepUntil([&] { return settled(); }, 3000));
    // The local seat shows the user's own name; the robots sit right and left.
    EXPECT_EQ(getString(*ctrl->GetMe()->player_attr_, "nickname_"), "单机玩家");
    EXPECT_FALSE(getString(*ctrl->data.players_[1]->player_attr_, "nickname_").empty());
    EXPECT_FALSE(getString(*ctrl->data.players_[2]->player_attr_, "nickname_").empty());
    EXPECT_EQ(rule == 1, ctrl->data.nBaoValue != 0);
    EXPECT_EQ(reselectShown, 0);
    EXPECT_EQ(view->count("setClock"), 0u);  // no turn clock offline
    ASSERT_TRUE(stepUntil([&] { return seatCoins() == offline::coins(); }));
    EXPECT_NE(offline::coins(), 1000);
    EXPECT_EQ(host->count("goBackToMain"), 0u);  // nothing went to a socket

    // A further deal, as the result buttons start it. A high multiple can
    // cost the first hand every coin, which would bring the gift pop-up
    // instead: the player has coins again.
    offline::setCoins(1000);
    ctrl->reInit();
    ctrl->checkRobotMonery();
    view->showReadyChange();
    const size_t results = view->count("OnGameResult");
    ASSERT_TRUE(stepUntil([&] { return view->count("OnGameResult") > results; }, 3000));
    EXPECT_EQ(reselectShown, 0);

    ctrl->destoryRobot();
    EXPECT_EQ(ctrl->robotai(), nullptr);
    EXPECT_EQ(ctrl->is_robot, 0);
    EXPECT_EQ(appHost->robotFlag, 0);
    ctrl->removeAllEvent();
  }
}

TEST_F(OfflineTest, GoodCardDealAndCoinEvents) {
  testEnvironment = true;  // coins without pop-ups
  autoPlay = false;
  platform::userDefaults().setString("ply_guid_", "77");
  offline::setGoodCards("77", 2);
  offline::setCoins(800);
  openOffline();
  ctrl->initRobotInfo(0);
  EXPECT_TRUE(appHost->popups.empty());
  ASSERT_NE(ctrl->robotai(), nullptr);
  ASSERT_TRUE(stepUntil([&] { return view->phase == "ready"; }));
  // Not logged in: one item is used at once and the good-card deal starts.
  ctrl->CheckBetterSeat();
  EXPECT_EQ(offline::goodCards("77"), 1);
  EXPECT_EQ(view->phase, "");
  ASSERT_TRUE(stepUntil([&] { return ctrl->robotai()->dealRunning(); }));

  // A coin change for another player than the local one (999) changes nothing.
  const int64_t before = seatCoins();
  ctrl->OnUpdateMoney(LogicEvent{"m", {{"ply_guid_", 10001}, {"upt_type_", 0}, {"amount_", 5}}});
  EXPECT_EQ(seatCoins(), before);
  ctrl->OnUpdateMoney(LogicEvent{"m", {{"ply_guid_", 999}, {"upt_type_", 0}, {"amount_", 5}}});
  EXPECT_EQ(seatCoins(), 5);

  // No items left and not logged in: the player is asked to log in.
  offline::setGoodCards("77", 0);
  ctrl->CheckBetterSeat();
  EXPECT_EQ(host->last("messageBox")->args, (Json{"请先登录！", "提示"}));
  // A failed payment with coins left changes nothing; without coins it says come back tomorrow.
  offline::setCoins(500);
  lobby->dispatchLogicEvent("MSG_change_chongzhi_btn", {{"code", 1}, {"msg", "cancel"}});
  EXPECT_TRUE(appHost->popups.empty());
  offline::setCoins(0);
  lobby->dispatchLogicEvent("MSG_change_chongzhi_btn", {{"code", 1}, {"msg", "cancel"}});
  ASSERT_EQ(appHost->popups.size(), 1u);
  EXPECT_EQ(appHost->popups[0]["type"], 1005);
}

TEST_F(OfflineTest, EveryEngineEventWithAHandlerReachesOne) {
  openOffline();
  ctrl->initRobotInfo2();
  // The engine's event ids and the handlers they reach, written out.
  const std::map<int, std::string> expected = {
      {21, "onMsgOtherJoinTable"}, {23, "pt_bc_ready_not_rec"}, {24, "onMsgGameStart"}, {25, "onMsgRefreshCard"},
      {26, "onMsgCallScore"},      {28, "onMsgRobLord"},        {29, "onMsgLordCard"},  {31, "onMsgShowCardNot"},
      {32, "onMsgPlayCard"},       {33, "onMsgPlayCardNot"},    {34, "onMsgCommonNot"}, {36, "onMsgBombNot"},
      {37, "onMsgGameResult"},     {45, "onChatNot"},           {55, "OnUpdateMoney"},  {61, "onMsgChangeTableResult"},
      {75, "onLaiziNot"}};
  for (int id = 0; id < 100; ++id) {
    SCOPED_TRACE(id);
    const auto it = expected.find(id);
    const char* handler = robotEventHandler(id);
    if (it == expected.end()) {
      EXPECT_EQ(handler, nullptr);
      EXPECT_EQ(ctrl->action.count(id), 0u);
    } else {
      EXPECT_EQ(handler ? std::string(handler) : "", it->second);
      EXPECT_EQ(ctrl->action.count(id), 1u);
    }
  }
  // An event the table does not handle is logged and dropped.
  ctrl->onRobotEvent(nullptr, {{"message", {{"event_id", 39}}}});
  EXPECT_EQ(countLogs("robot event 39"), 1);
}

}  // namespace
}  // namespace tablectrl
