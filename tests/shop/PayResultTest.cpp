// The shop's follow-up of a pay result, on a real lobby logic and shop: the
// event for the shop buttons, the texts shown, the retry of a failed SMS
// order as a normal payment of an equal pack, the offline game's counters
// and the one-time offers of the table page.
#include "ShopFixture.h"
#include "engine/Director.h"
#include "moduleLobby/GameLobby.h"
#include "moduleLobby/core/LobbyViews.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "support/HeadlessStage.h"

using namespace shoptest;

namespace {

// Name and description are built from the box number, so the expected texts can be foretold: box
// 400 has the description "desc400". The default pay id 2 is a normal method; the tests use 7 for
// SMS.
Json payPack(int64_t box, const Json& price, const Json& content, const Json& payids = Json{2}, int firstMoney = 0) {
  return Json{{"boxid", box}, {"boxname", "包" + std::to_string(box)}, {"price", price}, {"firstMoney", firstMoney},
              {"content", content}, {"payidList", payids}, {"desc", "desc" + std::to_string(box)}};
}
const Json kCoins20k = Json::array({{{"idx", 0}, {"num", 20000}}});

// Results enter through manager->onPayResult, so the follow-up registered there does the work. The
// tests then read its effects from the recorded screen calls and from shop->chest, where a
// repeated order waits.
class PayResultTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // Some tests switch this on and leave it on, so it is put back before each test; it adds the
    // service phone to the texts.
    SHOW_SIGNED = false;
    lobby->setUserHasLogined(true);
    lobby->setServicePhone("400-000-0000");
    lobby->user().set("ply_guid_", "1001");
    // The success texts take item names from here by matching index_ with a content entry's idx.
    // The list is out of order on purpose: idx 1 must give 喇叭, although the item at position 1 is
    // 好牌卡.
    lobby->user().set("ply_items_", Json::array({{{"index_", 0}, {"name_", "金币"}},
                                                 {{"index_", 58}, {"name_", "好牌卡"}},
                                                 {{"index_", 1}, {"name_", "喇叭"}}}));
    lobby->state().setCurrentState(stateInLobby);
  }
  void TearDown() override {
    // The module registry is shared beyond this fixture, so a table registered by a test is taken
    // out before the rest is torn down.
    qap::modules().setRunning(nullptr, "");
    ShopTest::TearDown();
  }
  Json result(int code, const std::string& msg = "", int64_t box = 0) {
    // The box id travels as a string here while the packs hold a number, so the lookup has to
    // match "100" with 100.
    return Json{{"PayResultCode", code}, {"msg", msg}, {"payInfo", {{"boxid", std::to_string(box)}}}};
  }
  void payResult(int code, const std::string& msg = "", int64_t box = 0) { manager->onPayResult(result(code, msg, box)); }
  // The texts of the alert boxes the follow-up showed, in order.
  std::vector<std::string> alerts() const {
    std::vector<std::string> out;
    for (auto& c : screens->calls)
      if (c.first == "alertbox") out.push_back(asString(c.second));
    return out;
  }
  // The box of the order the shop placed again (null: none).
  Json reordered() const { return field(shop->chest, "boxId"); }
  void setOffline(bool offline) { lobby->state().setCurrentState(offline ? stateInSingleGame : stateInLobby); }
};

TEST_F(PayResultTest, EveryResultRaisesTheEventAndEndsTheSpecialOfferOrder) {
  struct Case {
    int code;
    bool offline, loggedIn;
    size_t alerts;
  };
  testutil::EventLog heard(*lobby, {"MSG_change_chongzhi_btn"});
  // The event and the end of the special-offer order are expected in all four rows, but an alert
  // just for code 6. Code 1 stays silent in the offline game and when the user is not logged in.
  for (const Case c : {Case{5, false, true, 0}, Case{6, false, true, 1}, Case{1, true, true, 0}, Case{1, false, false, 0}}) {
    SCOPED_TRACE(c.code);
    heard.events.clear();
    screens->calls.clear();
    // Cleared for each row so that reordered() can report nothing but an order placed by this
    // result.
    shop->chest = Json();
    lobby->setSpecialOfferPaying(true);
    setOffline(c.offline);
    lobby->setUserHasLogined(c.loggedIn);
    payResult(c.code, "m");
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].name, "MSG_change_chongzhi_btn");
    EXPECT_EQ(heard.events[0].message, (Json{{"code", c.code}, {"msg", "m"}}));
    EXPECT_FALSE(lobby->specialOfferPaying());
    EXPECT_EQ(alerts().size(), c.alerts);
    EXPECT_TRUE(reordered().is_null());
  }
}

TEST_F(PayResultTest, SubmittedOrderTextEndsWithThePhoneInSignedEditions) {
  payResult(6);
  SHOW_SIGNED = true;
  payResult(6);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[0], "您的订单已提交，订单处理完成后，会通知您订单结果并发放所购物品");
  EXPECT_EQ(alerts()[1],
            "您的订单已提交，订单处理完成后，会通知您订单结果并发放所购物品，如有充值问题，请联系客服400-000-0000");
}

TEST_F(PayResultTest, FailedSmsOrderIsRetriedAsNormalPaymentOfAnEqualPack) {
  // Price, first money and content are equal, so box 101 may stand in for box 100. Its second pay
  // id is the string "2", which must count as the normal method 2.
  lobby->notePaymentPacks(Json::array({payPack(100, 6, kCoins20k, Json{7}),        // the failed SMS pack
                                        payPack(101, 6, kCoins20k, Json{7, "2"})}));  // the same pack, payable normally
  // A set lastPayBoxId marks the failed order as one that may be retried; without it the failure
  // is just shown.
  shop->lastPayBoxId = 100;
  payResult(1, "扣费失败");
  // The normal road: the order waits for its half second, no confirmation.
  EXPECT_EQ(asInt64(reordered()), 101);
  // The repeated order must be marked as not SMS, or the same road that just failed would be taken
  // again.
  EXPECT_EQ(field(shop->chest, "isSmsQuickPay"), 0);
  EXPECT_EQ(app->count("confirmBox"), 0u);
  EXPECT_TRUE(alerts().empty());
  EXPECT_FALSE(shop->lastPayBoxId);  // a retried order is not retried again
}

// Each candidate differs from box 100 in one respect, so a failing row points at one comparison of
// the search. With no match the failure text is shown instead of a new order.
TEST_F(PayResultTest, RetrySearchRefusesPacksThatDiffer) {
  const Json twoEntries = Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 1}, {"num", 2}}});
  struct Case {
    const char* what;
    Json candidate;
  };
  const Case cases[] = {
      {"other price", payPack(101, 8, kCoins20k, Json{2})},
      {"other first money", payPack(101, 6, kCoins20k, Json{2}, 1)},
      {"other amount", payPack(101, 6, Json::array({{{"idx", 0}, {"num", 10000}}}), Json{2})},
      {"more entries", payPack(101, 6, twoEntries, Json{2})},
      {"fewer entries", payPack(101, 6, Json::array(), Json{2})},
      {"no normal method", payPack(101, 6, kCoins20k, Json{7})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screens->calls.clear();
    shop->chest = Json();
    lobby->notePaymentPacks(Json::array({payPack(100, 6, kCoins20k, Json{7}), c.candidate}));
    // Set again for each row, so no row depends on what the previous result left in it.
    shop->lastPayBoxId = 100;
    payResult(1, "扣费失败");
    EXPECT_TRUE(reordered().is_null());
    EXPECT_EQ(alerts(), std::vector<std::string>{"扣费失败"});
  }
}

// This is the reverse of the "more entries" row above. Here the failed pack has two entries and
// the candidate one, so the search must compare the number of entries as well as the entries
// themselves.
TEST_F(PayResultTest, FailedSmsOrderWithLongerContentIsNotMatchedByAShorterPack) {
  // The failed pack has more entries than the candidate: the candidate's own
  // entries all match, but it is still a different pack.
  const Json twoEntries = Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 58}, {"num", 1}}});
  lobby->notePaymentPacks(Json::array({payPack(100, 6, twoEntries, Json{7}), payPack(101, 6, kCoins20k, Json{2})}));
  shop->lastPayBoxId = 100;
  payResult(1, "扣费失败");
  EXPECT_TRUE(reordered().is_null());
  EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(PayResultTest, OneTimeAndMonthCardPacksReplaceTheCandidate) {
  lobby->notePaymentPacks(Json::array({payPack(100, 6, kCoins20k, Json{2})}));
  // One-time packs are an object keyed by box id, while the month cards below are an array; the
  // search has to walk both. Box 200 is found here, and its equal, 201, is payable by method 111.
  shop->lists().paySaledOnceitems =
      Json{{"200", payPack(200, 1, kCoins20k, Json{7})}, {"201", payPack(201, 1, kCoins20k, Json{111})}};
  shop->lastPayBoxId = 200;
  payResult(1, "x");
  EXPECT_EQ(asInt64(reordered()), 201);

  shop->chest = Json();
  shop->lists().payItemListByMonthCard = Json::array({payPack(300, 30, kCoins20k, Json{7}), payPack(301, 30, kCoins20k, Json{2})});
  // The one-time packs are still loaded at this point, so box 300 has to be found in the card list
  // and matched with 301 there.
  shop->lastPayBoxId = 300;
  payResult(1, "x");
  EXPECT_EQ(asInt64(reordered()), 301);
}

TEST_F(PayResultTest, FailureAlertWithoutRetry) {
  lobby->notePaymentPacks(Json::array({payPack(100, 6, kCoins20k, Json{7, 2})}));
  // A normal order: lastPayBoxId unset.
  payResult(2, "取消");
  EXPECT_EQ(alerts().size(), 1u);
  // Only one pay method.
  manager->payMidUse.resize(1);
  // The box id is set this time, so the single remaining pay method is what prevents the retry.
  // The alerts add up over both parts, hence 2.
  shop->lastPayBoxId = 100;
  payResult(2, "取消");
  EXPECT_EQ(alerts().size(), 2u);
  EXPECT_TRUE(reordered().is_null());
  EXPECT_TRUE(shop->lastPayBoxId);  // the check stops before the box id is taken
}

TEST_F(PayResultTest, SuccessTextDescribesTheDoubledPack) {
  // With double pay on, 20000 becomes 40000 and 3 becomes 6. Entry 99 has no name in ply_items_
  // and is left out of the text.
  lobby->notePaymentPacks(Json::array({payPack(
      100, 6, Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 1}, {"num", 3}}, {{"idx", 99}, {"num", 1}}}))}));
  // The running table's coin shortage goes back to 0.
  struct Table : qap::GameLogic, BaseGameLogic {
    void setGameConfig(const Json&) override {}
    void run() override {}
    void onGameExit() override {}
  };
  auto table = std::make_shared<Table>();
  table->dibaomoneyNotEnough = 1;
  // The follow-up reaches the table through the module registry, so the table must be registered
  // as running before the result arrives.
  qap::modules().setRunning(table, "moduleDdz");
  lobby->state().setDoublePay(true);
  shop->lastPayBoxId = 100;
  lobby->setSpecialOfferPaying(true);
  payResult(0, "ok", 100);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0], "支付成功,您购买了40000金币，6个喇叭。。");
  EXPECT_FALSE(lobby->state().isDoublePay());
  EXPECT_FALSE(shop->lastPayBoxId);
  EXPECT_EQ(table->dibaomoneyNotEnough, 0);
  EXPECT_EQ(platform::userDefaults().getString("payday1001"), "0");
  // The default of -1 separates a stored 0 from a missing key. Both keys end with the player's
  // ply_guid_, 1001.
  EXPECT_EQ(platform::userDefaults().getInteger("paydayNeedMoney1001", -1), 0);

  SHOW_SIGNED = true;
  // The first success cleared the double-pay flag, so the same pack now reads 20000 and 3. Signed
  // editions end the text with the service phone.
  payResult(0, "ok", 100);
  EXPECT_EQ(alerts()[1], "支付成功,您购买了20000金币，3个喇叭。,客服电话：400-000-0000");
}

TEST_F(PayResultTest, SuccessTextsOfMonthCardVipAndUnknownPacks) {
  lobby->notePaymentPacks(Json::array({payPack(100, 6, kCoins20k)}));
  // Box 100 is in the coin list and in the card list; the card wins, and its text uses the pack's
  // name instead of its contents.
  shop->lists().payItemListByMonthCard = Json::array({payPack(100, 30, kCoins20k)});
  // For a VIP pack the text is its description. Box 999 is in no list, so the last text has
  // nothing after 您购买了.
  shop->lists().payVIPItemList = Json::array({payPack(400, 50, Json::array())});
  payResult(0, "ok", 100);
  payResult(0, "ok", 400);
  payResult(0, "ok", 999);
  ASSERT_EQ(alerts().size(), 3u);
  EXPECT_EQ(alerts()[0], "支付成功,您购买了您购买的包100即将到账，请注意查收。");
  EXPECT_EQ(alerts()[1], "支付成功,您购买了desc400。");
  EXPECT_EQ(alerts()[2], "支付成功,您购买了。");
}

TEST_F(PayResultTest, FirstRechargeSuccessRaisesItsEventAtOnce) {
  testutil::EventLog heard(*lobby, {"MSG_BUY_ONCELIBAO"});
  shop->shouChongConfirm = true;
  shop->lists().paySaledOnceList = Json::array({{{"boxid", 1}}});
  payResult(0, "ok", 1);
  EXPECT_FALSE(shop->shouChongConfirm);
  // The list becomes null, not empty. The gates read an absent list as no pack left, so the
  // first-recharge offer ends without waiting for a new list.
  EXPECT_TRUE(shop->lists().paySaledOnceList.is_null());
  ASSERT_EQ(heard.events.size(), 1u);
  EXPECT_EQ(heard.events[0].name, "MSG_BUY_ONCELIBAO");
}

TEST_F(PayResultTest, OfflineGameCreditsCoinsAndGoodCards) {
  setOffline(true);
  lobby->notePaymentPacks(Json::array(
      {payPack(100, 6, Json::array({{{"idx", 1}, {"num", 5}}, {{"idx", 0}, {"num", 20000}}, {{"idx", 58}, {"num", 3}}})),
       payPack(101, 6, Json::array({{{"idx", 58}, {"num", 2}}}))}));
  // The negative balance is not offset against the purchase: -50 plus 20000 ends at 20000, not
  // 19950.
  platform::userDefaults().setInteger("p_money_4", -50);
  // The offline counter takes its player id from the user defaults, 77, and not from the lobby's
  // user record, which says 1001.
  platform::userDefaults().setString("ply_guid_", "77");
  payResult(0, "ok", 100);
  EXPECT_EQ(platform::userDefaults().getInteger("p_money_4"), 20000);
  // The entries come as idx 1, 0, 58. The first is not a counted item, the coins are credited, and
  // the search ends there, so the three good cards appear in the text but not in the counter.
  EXPECT_EQ(platform::userDefaults().getInteger("better_seat77"), 0);  // only the first counting entry
  payResult(0, "ok", 101);
  EXPECT_EQ(platform::userDefaults().getInteger("better_seat77"), 2);
  payResult(0, "ok", 555);  // no such pack: nothing credited
  EXPECT_EQ(platform::userDefaults().getInteger("p_money_4"), 20000);
  std::vector<Json> popups;
  for (auto& c : app->calls)
    if (c.name == "showYouXiTanChu") popups.push_back(c.args);
  // Two pop-ups for three results: the unknown box 555 shows none. Type 1006 goes with the coins,
  // 1008 with the good cards.
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]["type"], 1006);
  EXPECT_EQ(popups[0]["msg"], "支付成功,您购买了5个喇叭，20000金币，3个好牌卡。");
  EXPECT_EQ(popups[1]["type"], 1008);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(PayResultTest, WithoutAFollowUpOrAfterTheShopNothingIsShown) {
  {
    testutil::EventLog heard(*lobby, {"MSG_change_chongzhi_btn"});
    manager->setPayFollowUp(nullptr);
    lobby->notePaymentPacks(Json::array({payPack(1, 6, kCoins20k)}));
    payResult(0, "ok", 1);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_TRUE(alerts().empty());
  }

  // A follow-up whose shop and lobby are gone drops the result with a line.
  shop->start();
  shop.reset();
  lobby.reset();
  payResult(1, "x");
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(log.has("no lobby logic for the result"));
}

// At the table page, a success closes the special-offer pop-up.
class PayAtTableTest : public PayResultTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the pages below are created on its lobby.
    PayResultTest::SetUp();
    ASSERT_TRUE(testutil::startHeadless(480, 270));
    scenes = std::make_shared<SceneManager>();
    PageOptions o;
    o.isCodeScene = true;
    BasePage::create(lobby, "GameScene", kLobbyModule, o)->enterScene(false);
    // The frames let the table page finish entering before the pop-up is added on top of it.
    engine::director().stepFrames(3, 0.05);
    ASSERT_TRUE(scenes->addToScene(BasePage::create(lobby, "SaledLayer", kLobbyModule, o), PopUpOptions{}));
    engine::director().stepFrames(3, 0.05);
    // Makes sure the pop-up is really there, since its later absence would otherwise prove
    // nothing.
    ASSERT_TRUE(scenes->hasPopUp("SaledLayer"));
  }
  void TearDown() override {
    // The scene manager is released while the stage still runs, and the lobby outlives both.
    scenes.reset();
    testutil::stopHeadless();
    PayResultTest::TearDown();
  }
  std::shared_ptr<SceneManager> scenes;
};

TEST_F(PayAtTableTest, SuccessClosesTheSpecialOfferOnlyWhileOffersExist) {
  // The same result is sent twice, so the noted special offers are the one difference. Without
  // offers the pop-up stays open.
  payResult(0, "ok", 1);
  EXPECT_TRUE(scenes->hasPopUp("SaledLayer"));
  lobby->noteSpecialOffers(Json::array({{{"boxid", 1}}}));
  payResult(0, "ok", 1);
  EXPECT_FALSE(scenes->hasPopUp("SaledLayer"));
}

}  // namespace
