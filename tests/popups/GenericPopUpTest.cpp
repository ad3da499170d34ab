// The generic lobby pop-up: what each type does on confirm and on every way
// out, the type-1 level by coins, the type-4 pack over pack lists, a
// replacement that keeps the newer pop-up, and the pop-up as the running
// client's lobby opens it for a server message.
#include "PopUpsFixture.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/popups/YouXiTanChuLayer.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "support/EventLog.h"
#include "support/RecordingShopScreens.h"

namespace popupstest {
namespace {

// A running card-table session as the module registry holds it.
struct StubTable : BaseGameLogic, qap::GameLogic {
  void setGameConfig(const Json&) override {}
  void run() override {}
  void onGameExit() override { BaseGameLogic::onGameExit(); }
};

class GenericPopUpTest : public PopUpsTest {
 protected:
  void SetUp() override {
    PopUpsTest::SetUp();
    manager = MBPluginManager::create();
    qap::services().pluginManager = manager;
    screens = std::make_shared<testutil::RecordingShopScreens>();
    shop = installLobbyShop(lobby, manager, screens);
  }
  void TearDown() override {
    shop.reset();
    PopUpsTest::TearDown();
  }
  std::shared_ptr<YouXiTanChuLayer> open(const Json& param, std::function<void()> cback = nullptr) {
    lobby->work().showYouXiTanChu(param, std::move(cback));
    frames(3);
    return popUp<YouXiTanChuLayer>(kYouXiTanChuLayer);
  }
  // A running game session that records the offline outcome it hears.
  void runSession() {
    session = std::make_shared<StubTable>();
    qap::modules().setRunning(session, "moduleDdz");
    sessionEvents = std::make_unique<testutil::EventLog>(*session, std::vector<std::string>{"MSG_robotMonery_rst_send"});
  }

  std::shared_ptr<MBPluginManager> manager;
  std::shared_ptr<testutil::RecordingShopScreens> screens;
  std::shared_ptr<LobbyShop> shop;
  std::shared_ptr<StubTable> session;
  std::unique_ptr<testutil::EventLog> sessionEvents;
};

enum class Way { Confirm, CloseButton, BackKey, Mask, Replaced };
const char* nameOf(Way w) {
  switch (w) {
    case Way::Confirm: return "confirm";
    case Way::CloseButton: return "close button";
    case Way::BackKey: return "back key";
    case Way::Mask: return "mask";
    case Way::Replaced: return "replaced";
  }
  return "";
}

// Every type in use against every way out: the calls and events it makes,
// the coin offer 0.1 s later under the virtual clock, the caller's callback
// on confirm only, and the pop-up gone each time.
TEST_F(GenericPopUpTest, EachTypeActsOnEveryWayOut) {
  // Rooms of the three classic levels, none with a ceiling; 20000 coins pick level 2.
  setRooms(Json::array({room(1, 0, 5, "level:1"), room(2, 0, 5, "level:2"), room(3, 0, 5, "level:3")}));
  setCoins(20000);
  lobby->playerFacts().noteVip({{"vipLevel", 1}, {"vipRate", 0}, {"nextVipneedMoney", 8}, {"param_", 0}});
  shop->lists().payItemNormal = {{"20000", {{"boxid", 1}, {"price", 2}}}, {"100000", {{"boxid", 3}, {"price", 10}}},
                                 {"50000", {{"boxid", 2}, {"price", 5}}}};
  struct Case {
    int type;
    std::string onConfirm, onClose;  // what confirming adds first; what every close does
  };
  const Case cases[] = {
      {1, "start level 2", ""},
      {2, "", "coin offer gameenter 5000 7 after 0.1 s"},
      {4, "", "pack 3 from 3 SMS need 0"},
      {1000, "", ""},
      {1003, "", "lobby MSG_ifBinding_send \"\""},
      {1004, "", "session START"},
      {1005, "", "session COLSE"},
      {1006, "", "session OK"},
      {1008, "", "session BEETERSEAT"},
  };
  testutil::EventLog lobbyEvents(*lobby, {"MSG_ifBinding_send"});
  for (const Case& c : cases) {
    for (Way way : {Way::Confirm, Way::CloseButton, Way::BackKey, Way::Mask, Way::Replaced}) {
      SCOPED_TRACE(std::to_string(c.type) + " by " + nameOf(way));
      rooms->calls.clear();
      screens->calls.clear();
      games.sessions.clear();
      lobbyEvents.events.clear();
      runSession();
      int cbacks = 0;
      auto view = open({{"type", c.type}, {"msg", "提示文字"}, {"gameType", 0}, {"needMoney", 5000}, {"subtyp", 7}},
                       [&] { ++cbacks; });
      ASSERT_TRUE(view);
      EXPECT_EQ(text(view->labelTips), "提示文字");
      const double opened = platform::scheduler().now();
      switch (way) {
        case Way::Confirm: tapNode(view->btnConfirm); break;
        case Way::CloseButton: tapNode(named(view->rootNode, "btnClose")); break;
        case Way::BackKey: view->onPressBack(); break;
        case Way::Mask: tap({60, 60}); break;
        case Way::Replaced: open({{"type", 1000}, {"msg", "新的提示"}}); break;
      }
      frames(6);
      std::vector<std::string> seen;
      for (const auto& s : games.sessions) seen.push_back("start level " + std::to_string(getInt(s->record, "level")));
      for (const auto& call : rooms->calls)
        if (call.name == "onNeedMoneyMainGame") {
          char after[32];
          std::snprintf(after, sizeof after, "%.1f", call.time - opened);
          seen.push_back("coin offer " + call.args[0].get<std::string>() + " " + call.args[1].dump() + " " +
                         call.args[2].dump() + " after " + after + " s");
        }
      for (const auto& [name, args] : screens->calls)
        if (name == "showSaledLayer")
          seen.push_back("pack " + field(args, "data")["boxid"].dump() + " from " + args["typ"].dump() + " " +
                         args["payTyp"].get<std::string>() + " need " + args["needGameMoney"].dump());
      for (const auto& e : lobbyEvents.events) seen.push_back("lobby " + e.name + " " + e.message.dump());
      for (const auto& e : sessionEvents->events) seen.push_back("session " + e.message.get<std::string>());
      std::vector<std::string> expected;
      if (way == Way::Confirm && !c.onConfirm.empty()) expected.push_back(c.onConfirm);
      if (!c.onClose.empty()) expected.push_back(c.onClose);
      EXPECT_EQ(seen, expected);
      EXPECT_EQ(cbacks, way == Way::Confirm ? 1 : 0);
      // Gone, and only the newer pop-up stays after a replacement.
      auto now = popUp<YouXiTanChuLayer>(kYouXiTanChuLayer);
      if (way == Way::Replaced) {
        ASSERT_TRUE(now);
        EXPECT_EQ(text(now->labelTips), "新的提示");
        now->onPressClose();
        frames(2);
      } else {
        EXPECT_FALSE(now);
      }
      qap::modules().setRunning(nullptr, "");
    }
  }
}

// Type 1's level: above 50000 coins 3, above 10000 2, else 1.
TEST_F(GenericPopUpTest, TypeOneLevelFollowsTheCoins) {
  setRooms(Json::array({room(1, 0, 5, "level:1"), room(2, 0, 5, "level:2"), room(3, 0, 5, "level:3")}));
  for (auto [coins, level] : {std::pair<int64_t, int>{10000, 1}, {10001, 2}, {50000, 2}, {50001, 3}}) {
    SCOPED_TRACE(coins);
    games.sessions.clear();
    setCoins(coins);
    EXPECT_EQ(YouXiTanChuLayer::levelForCoins(coins), level);
    auto view = open({{"type", 1}, {"msg", "别在低倍率场欺负小农民啦，赶快去高倍率场劫富济贫吧！"}, {"gameType", 0}});
    ASSERT_TRUE(view);
    view->onPressConfirm();
    frames(2);
    ASSERT_EQ(games.sessions.size(), 1u);
    EXPECT_EQ(getInt(games.sessions[0]->record, "level"), level);
    qap::modules().setRunning(nullptr, "");
  }
}

// Type 2 without needMoney, or with a negative one, asks for 0 coins;
// without subtyp it passes 0.
TEST_F(GenericPopUpTest, TypeTwoDefaultsItsCoinsAndStatus) {
  struct Case {
    Json param;
    int64_t coins;
    int status;
  };
  const Case cases[] = {{{{"type", 2}}, 0, 0},
                        {{{"type", 2}, {"needMoney", -5}}, 0, 0},
                        {{{"type", 2}, {"needMoney", 10000}}, 10000, 0},
                        {{{"type", 2}, {"needMoney", "3000"}, {"subtyp", 4}}, 3000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param.dump());
    rooms->calls.clear();
    auto view = open(c.param);
    ASSERT_TRUE(view);
    view->onPressBack();
    frames(1);
    EXPECT_EQ(rooms->count("onNeedMoneyMainGame"), 0u);  // not before 0.1 s
    frames(6);
    ASSERT_EQ(rooms->count("onNeedMoneyMainGame"), 1u);
    EXPECT_EQ(rooms->last("onNeedMoneyMainGame")->args, Json({"gameenter", c.coins, c.status}));
  }
}

// Type 4's pack: the cheapest that reaches the yuan needed, else the dearest;
// no packs: nothing opened, logged.
TEST_F(GenericPopUpTest, TypeFourOffersThePackToTheNextVipLevel) {
  const Json packs = {{"20000", {{"boxid", 1}, {"price", 2}}}, {"100000", {{"boxid", 3}, {"price", 10}}},
                      {"50000", {{"boxid", 2}, {"price", 5}}}};
  struct Case {
    Json packs;
    double needed;
    Json boxid;  // null: no offer
  };
  const Case cases[] = {{packs, 1, 1},  {packs, 2, 1},     {packs, 2.5, 2},           {packs, 10, 3},
                        {packs, 99, 3}, {Json::object(), 5, Json()}, {Json::array({{{"boxid", 7}, {"price", 30}}}), 5, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packs.dump() + " needing " + std::to_string(c.needed));
    screens->calls.clear();
    shop->lists().payItemNormal = c.packs;
    lobby->playerFacts().noteVip({{"vipLevel", 1}, {"vipRate", 0}, {"nextVipneedMoney", c.needed}, {"param_", 0}});
    auto view = open({{"type", 4}, {"msg", "保险箱能够防止帐号被盗后金币丢失，随时随地存取，还可查看历史记录，购买VIP！"}});
    ASSERT_TRUE(view);
    view->onPressClose();
    frames(2);
    if (c.boxid.is_null()) {
      EXPECT_EQ(screens->count("showSaledLayer"), 0u);
      EXPECT_TRUE(log.has("no coin packs to reach the next VIP level"));
    } else {
      ASSERT_EQ(screens->count("showSaledLayer"), 1u);
      EXPECT_EQ((*screens->last("showSaledLayer"))["data"]["boxid"], c.boxid);
    }
  }
}

// A type-1 confirm whose start opens a newer generic pop-up (the room's
// ceiling sends the player up) leaves that newer pop-up on the screen.
TEST_F(GenericPopUpTest, AConfirmThatOpensANewerPopUpLeavesItShown) {
  setRooms(Json::array({room(2, 0, 5, "level:2|max:15000")}));
  setCoins(20000);
  auto first = open({{"type", 1}, {"msg", "first"}, {"gameType", 0}});
  ASSERT_TRUE(first);
  first->onPressConfirm();
  frames(3);
  auto now = popUp<YouXiTanChuLayer>(kYouXiTanChuLayer);
  ASSERT_TRUE(now);
  EXPECT_NE(now, first);
  EXPECT_EQ(text(now->labelTips), "别在低倍率场欺负小农民啦，赶快去高倍率场劫富济贫吧！");
  screenshot("generic_popup.png");
}

// The offline types with no game session running send nothing and say so.
TEST_F(GenericPopUpTest, OfflineTypesWithoutASessionSendNothing) {
  for (int type : {1004, 1005, 1006, 1008}) {
    SCOPED_TRACE(type);
    qap::modules().setRunning(nullptr, "");
    auto view = open({{"type", type}, {"msg", "离线"}});
    ASSERT_TRUE(view);
    view->onPressBack();
    frames(2);
    EXPECT_FALSE(sm->hasPopUp(kYouXiTanChuLayer));
    EXPECT_TRUE(log.has("closed with no game session running"));
  }
}

// Replacing an open type-1004 pop-up by a type-1006 one first tells the
// session "START", then shows the new text; a closed one sends once.
TEST_F(GenericPopUpTest, ReplacingAnOfflinePopUpSendsItsOutcomeFirst) {
  runSession();
  auto first = open({{"type", 1004}, {"msg", "欢迎来到单机对战模式，您的金币为0，我们赠送给您1000金币！祝您好运！"}});
  ASSERT_TRUE(first);
  auto second = open({{"type", 1006}, {"msg", "支付成功,您购买了2万游戏币"}});
  ASSERT_TRUE(second);
  ASSERT_EQ(sessionEvents->events.size(), 1u);
  EXPECT_EQ(sessionEvents->events[0].message, "START");
  EXPECT_EQ(text(second->labelTips), "支付成功,您购买了2万游戏币");
  second->onPressConfirm();
  second->onPressClose();
  second->onPressBack();
  frames(2);
  ASSERT_EQ(sessionEvents->events.size(), 2u);
  EXPECT_EQ(sessionEvents->events[1].message, "OK");
  qap::modules().setRunning(nullptr, "");
}

}  // namespace
}  // namespace popupstest
