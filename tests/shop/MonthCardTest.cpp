// One-time packs (box types 2 and 7), month cards (box type 8), the card's
// status and award replies, and the entry-offer gates built on them.
#include "ShopFixture.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Format.h"

using namespace shoptest;
using lobbytest::EventLog;

namespace {

// A bought pack and a pack with no usable pay method stay in paySaledOnceitems, which is keyed by
// box id, but stay out of paySaledOnceList. Of 71, 72 and 73, only 73 is still on offer.
TEST_F(ShopTest, OneTimeListsKeepBoughtAndUnusablePacksOutOfTheOffer) {
  Json bought = pack(71, 60000, {111});
  bought["isBuy"] = 1;
  Json unusable = pack(72, 60000, {5, 6});
  Json open = pack(73, 60000, {99, 2});
  EventLog events(*lobby, {"MSG_Refrush_ShuangTan"});
  shop->onPaymentItems(7, {{"sl", {bought, unusable, open}}});
  EXPECT_EQ(shop->lists().paySaledOnceitems.size(), 3u);
  // pmList holds what is left after the cut to usable methods, while payidList keeps the ids of
  // the reply. For pack 72 the cut leaves nothing, and for pack 73 one of its two ids survives.
  EXPECT_EQ(shop->lists().paySaledOnceitems["72"]["pmList"], Json::array());
  EXPECT_EQ(shop->lists().paySaledOnceitems["72"]["payidList"], Json({5, 6}));  // as received
  ASSERT_EQ(shop->lists().paySaledOnceList.size(), 1u);
  EXPECT_EQ(shop->lists().paySaledOnceList["73"]["pmList"].size(), 1u);
  EXPECT_EQ(events.count("MSG_Refrush_ShuangTan"), 0u);
  // The first reply raised no MSG_Refrush_ShuangTan. With the month cards switched off, even an
  // empty one-time list raises it, so the count goes from 0 to 1.
  manager->distributions["noMonthCard"] = true;
  shop->onPaymentItems(7, {{"sl", Json::array()}});
  EXPECT_EQ(events.count("MSG_Refrush_ShuangTan"), 1u);

  // Box type 2 replaces the same map; with needSaled on the sign-in follow-up runs.
  lobby->sceneState().setSignInShowing(true);
  manager->distributions["needSaled"] = true;
  shop->onPaymentItems(2, {{"sl", {pack(21, 1, {5})}}});
  // Size 1 shows that nothing of the three packs loaded under box type 7 remains in the shared
  // map.
  EXPECT_EQ(shop->lists().paySaledOnceitems.size(), 1u);
  EXPECT_EQ(app->count("showDengLuJiangLiLayer"), 1u);
}

TEST_F(ShopTest, MonthCardListSwitchesCardsOffWhenNothingIsUsableAndAsksTheStatus) {
  login();
  // noMonthCardTmp keeps the configured choice, while noMonthCard is the value the list reply
  // writes. A card payable by method 5 alone turns noMonthCard to true, and the usable card below
  // brings back the false stored here.
  manager->distributions["noMonthCardTmp"] = false;
  Json cardUnusable = pack(81, 300000, {5});
  shop->onPaymentItems(8, {{"sl", {cardUnusable}}});
  EXPECT_TRUE(shop->lists().payItemListByMonthCard.empty());
  EXPECT_TRUE(manager->dist("noMonthCard"));

  Json card = pack(82, 300000, {5, 111});
  // The entries are given out of order on purpose: after the reply idx 0 comes first. The card's
  // payidList is itself cut, from {5, 111} to {111}, unlike the payidList of a one-time pack.
  card["content"] = Json::array({{{"idx", 7}, {"num", 30}}, {{"idx", 0}, {"num", 300000}}});
  // Sampled before the reply, so requests already counted by then, for example from the login,
  // cannot satisfy the comparison further down.
  size_t asked = peer->requestCount("pt_cl_get_zzyk_status_req");
  shop->onPaymentItems(8, {{"sl", {card}}});
  EXPECT_FALSE(manager->dist("noMonthCard"));  // the online parameter's choice is back
  ASSERT_EQ(shop->lists().payItemListByMonthCard.size(), 1u);
  const Json& c = shop->lists().payItemListByMonthCard[0];
  EXPECT_EQ(c["boxtype"], 8);
  EXPECT_EQ(c["payidList"], Json({111}));
  EXPECT_EQ(c["content"][0]["idx"], 0);

  // The status request goes out; the lobby half answers "not bought".
  EventLog events(*lobby, {"MSG_Socket_pt_lc_get_zzyk_status_ack"});
  // The answer arrives over the connection, so the loop must be stepped until its event is seen.
  // Reading monthCardStatus earlier would show the state before the answer.
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_Socket_pt_lc_get_zzyk_status_ack") > 0; }));
  EXPECT_GT(peer->requestCount("pt_cl_get_zzyk_status_req"), asked);
  EXPECT_EQ(shop->lists().monthCardStatus["currentStatus"], -1);
  EXPECT_EQ(shop->lists().monthCardStatus["remainingDays"], 30);  // kept on -1
  EXPECT_EQ(shop->lists().monthCardStatus["bVisible"], true);     // the list is not empty
}

TEST_F(ShopTest, StatusAndAwardReplies) {
  EventLog events(*lobby, {"MSG_Socket_pt_lc_get_zzyk_award_ack", "MSG_change_user_money"});
  // The handler is called directly, without a connection. Status -3 takes over the day count of
  // the reply, 12, whereas the -1 answer in the test above leaves 30 in place.
  shop->pt_lc_get_zzyk_status_ack_handler({{"ret_", -3}, {"remaining_days_", 12}});
  EXPECT_EQ(shop->lists().monthCardStatus["remainingDays"], 12);
  EXPECT_EQ(shop->lists().monthCardStatus["bVisible"], true);

  // The balance is set once, outside the loop, so the rows build on each other: 1000 + 5000 = 6000
  // for ret 0. The refusals carry the same 5000 and must leave 6000; a wrongly credited one would
  // show 11000.
  lobby->user().set("ply_lobby_data_", {{"money_", 1000}});
  struct Case {
    int ret;
    int64_t money;  // the player's coins afterwards
  };
  for (const Case& c : {Case{0, 6000}, Case{-1, 6000}, Case{-2, 6000}, Case{-3, 6000}}) {
    SCOPED_TRACE(c.ret);
    bool raisedFirst = false;
    EventOwner owner;
    // Reading the balance inside the listener checks the order: the coins must be in the record
    // before the event is raised. The lambda holds raisedFirst and c by reference, and owner is
    // declared after raisedFirst so that it is destroyed first.
    lobby->addLogicEvent("MSG_Socket_pt_lc_get_zzyk_award_ack", [&](const LogicEvent&) {
      raisedFirst = getInt64(lobby->user().record()["ply_lobby_data_"], "money_") == c.money;
    }, owner);
    shop->pt_lc_get_zzyk_award_ack_handler({{"ret_", c.ret}, {"money_", 5000}});
    EXPECT_TRUE(raisedFirst);
    EXPECT_EQ(getInt64(lobby->user().record()["ply_lobby_data_"], "money_"), c.money);
    // A refusal is reported with its code.
    EXPECT_EQ(events.last("MSG_change_user_money")->message, (Json{{"ret", c.ret}}));
  }
}

// The gate and the pop-up are decided separately. The gate column fits this rule: a pack is left
// while the first-recharge switch is on, or cards are on with a status other than 0. The last row
// meets neither, yet showNewLiBaoLayer still opens YueKaLayer because cards are on.
TEST_F(ShopTest, EntryOfferGates) {
  struct Case {
    const char* what;
    bool shouchong;
    bool noMonthCard;
    bool onceLeft;  // a one-time pack is still offered
    int status;     // month-card status
    bool gate;
    const char* opens;  // the pop-up of showNewLiBaoLayer ("" for none)
  };
  const std::vector<Case> cases = {
      {"first-recharge off, cards off", false, true, true, -1, false, ""},
      {"pack bought, card expired", true, false, false, -2, true, "YueKaLayer"},
      {"pack left, card active", true, false, true, 0, true, "ShouChongLiBaoLayer"},
      {"pack left, cards off", true, true, true, 0, true, "OnceLiBaoLayer"},
      {"nothing loaded yet", true, false, false, 0, false, "YueKaLayer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IS_SHOUCHONG = c.shouchong;
    // Set by hand because no card list is loaded here; a box type 8 reply would overwrite this
    // switch.
    manager->distributions["noMonthCard"] = c.noMonthCard;
    shop->onPaymentItems(7, {{"sl", c.onceLeft ? Json::array({pack(1, 1, {111})}) : Json::array()}});
    shop->pt_lc_get_zzyk_status_ack_handler({{"ret_", c.status}});
    screens->calls.clear();
    EXPECT_EQ(shop->isShowShuangTanLiBao(), c.gate);
    shop->showNewLiBaoLayer();
    if (std::string(c.opens).empty()) EXPECT_TRUE(screens->calls.empty());
    else EXPECT_EQ(screens->count(c.opens), 1u);
  }
  // The switch is not part of the fixture's shop or manager, so it is left on for the tests that
  // follow.
  IS_SHOUCHONG = true;
}

// The bound is strict: a first card at 18 counts as a week card, one at 19 does not.
TEST_F(ShopTest, WeekCardBelowNineteenYuan) {
  for (auto [price, week] : {std::pair{18, true}, {19, false}}) {
    Json card = pack(8, 1, {111});
    card["price"] = price;
    shop->onPaymentItems(8, {{"sl", Json::array({card})}});
    EXPECT_EQ(shop->checkZhouKa(), week) << price;
  }
  manager->distributions["noMonthCard"] = true;
  EXPECT_FALSE(shop->checkZhouKa());
  manager->distributions["noMonthCard"] = false;
  shop->onPaymentItems(8, {{"sl", Json::array()}});
  // A card list with nothing usable switches noMonthCard on, so it is turned off again to leave
  // the empty list as the sole reason for the answer.
  manager->distributions["noMonthCard"] = false;  // the empty list alone says no
  EXPECT_FALSE(shop->checkZhouKa());
}

// The waiting time depends on the stored answer: 1 waits one day, 2 waits seven, 3 waits thirty.
// The last day counts as waited, so answer 2 is silent after 6 days and asks after 7.
TEST_F(ShopTest, RatingPromptTimingAndAddress) {
  screens->ios = true;
  auto& ud = platform::userDefaults();
  const int64_t today = qap::get00ofday();
  struct Case {
    int64_t answer;      // -1: never answered
    int64_t daysAgo;
    bool asks;
  };
  for (const Case& c : {Case{-1, 0, true}, Case{1, 0, false}, Case{1, 1, true}, Case{2, 6, false}, Case{2, 7, true},
                        Case{3, 29, false}, Case{3, 30, true}}) {
    SCOPED_TRACE(std::to_string(c.answer) + "/" + std::to_string(c.daysAgo));
    // Without a stored answer the day does not matter: the first row asks although evaluate_zeit
    // is today.
    if (c.answer == -1) ud.remove("evaluate_time");
    else ud.setInteger("evaluate_time", c.answer);
    // The day is stored as a decimal string of seconds. Seven days ago is today - 604800.
    ud.setString("evaluate_zeit", std::to_string(today - c.daysAgo * 86400));
    size_t before = web->count("/login/new/gateway/evaluate");
    screens->calls.clear();
    shop->checkEvaluate();
    if (c.asks) {
      ASSERT_TRUE(http([&] { return screens->count("showPingJia") > 0; }));
      EXPECT_EQ(*screens->last("showPingJia"), (Json{{"evaluateUrl", "https://store.local/rate"}, {"order", "EV1"}}));
    }
    EXPECT_EQ(web->count("/login/new/gateway/evaluate"), before + (c.asks ? 1 : 0));
  }

  // An address that is not http or https is never opened.
  web->set("evaluate", {{"ret", 0}, {"url", "file:///etc/passwd"}, {"order", "EV2"}});
  screens->calls.clear();
  shop->reqGetEvaluate();
  ASSERT_TRUE(settle());
  // Four rows of the table asked, and this request is the fifth. The request itself goes out; it
  // is the pop-up that is held back.
  EXPECT_EQ(web->count("/login/new/gateway/evaluate"), 5u);
  EXPECT_EQ(screens->count("showPingJia"), 0u);

  shop->setEvaluateTime(1);
  EXPECT_EQ(ud.getInteger("evaluate_time"), 1);
  EXPECT_EQ(ud.getString("evaluate_zeit"), std::to_string(today));

  // Off the phone platform, or with the switch, nothing is asked.
  screens->ios = false;
  // With no stored answer the timing would allow the prompt, so the platform test and then the
  // noevaluate switch must each stop it on their own. The count stays at 5.
  ud.remove("evaluate_time");
  shop->checkEvaluate();
  screens->ios = true;
  manager->distributions["noevaluate"] = true;
  shop->checkEvaluate();
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->count("/login/new/gateway/evaluate"), 5u);
}

// The poster read once stays what loadPoster answers, also after a save;
// a new shop reads what was saved last.
TEST_F(ShopTest, PosterKeepsWhatItReadFirst) {
  // With nothing saved the answer is -1, and this first answer is remembered like a real poster.
  EXPECT_EQ(shop->loadPoster(), -1);
  shop->savePoster({{"id", 1}});
  EXPECT_EQ(shop->loadPoster(), -1);
  // The new shop shares lobby, manager and screens with the old one, so the poster it reads must
  // have been stored outside the shop object.
  auto other = std::make_shared<LobbyShop>(lobby, manager, screens);
  EXPECT_EQ(other->loadPoster(), (Json{{"id", 1}}));
  other->savePoster({{"id", 2}});
  EXPECT_EQ(other->loadPoster(), (Json{{"id", 1}}));
  auto third = std::make_shared<LobbyShop>(lobby, manager, screens);
  EXPECT_EQ(third->loadPoster(), (Json{{"id", 2}}));
}

}  // namespace
