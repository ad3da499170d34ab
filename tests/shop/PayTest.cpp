// Payment orders: the SMS and normal roads, quick pay's choice of pack, the
// month-card and one-time purchases, the missing-item offer, and one order
// end to end through the desktop substitute and the local server.
#include <httplib.h>

#include "ShopFixture.h"
#include "platform/UserDefaults.h"

using namespace shoptest;

namespace {

// The desktop substitute, recording each order; with a mall address set it
// first tells the mall of the payment, as a provider does.
class PayingGap : public GapPluginProxy {
 public:
  std::vector<std::pair<std::string, Json>> orders;
  std::string mall;  // "http://127.0.0.1:port"
  std::string uid;
  void pay(const Json& dict) override {
    orders.push_back({"pay", dict});
    notify(dict);
    GapPluginProxy::pay(dict);
  }
  void paySMS(const Json& dict) override {
    orders.push_back({"paySMS", dict});
    notify(dict);
    GapPluginProxy::paySMS(dict);
  }

 private:
  void notify(const Json& dict) {
    if (mall.empty()) return;
    httplib::Client c(mall);
    c.Post("/pay/order/notify", httplib::Params{{"uid", uid}, {"boxId", getString(dict, "boxId")}});
  }
};

class PayTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    payer = std::make_shared<PayingGap>();
    payer->workingFolder = [] { return std::string("/x"); };
    manager->pluginProxy = payer;
    manager->IAPType = "IAPAlipay";
    lobby->user().set("ply_lobby_data_", {{"money_", 100}});
  }
  void coinPacks(const std::vector<Json>& packs) {
    shop->onPaymentItems(0, {{"sl", Json(packs)}});
  }
  std::shared_ptr<PayingGap> payer;
};

TEST_F(PayTest, QuickPayOffersTheSmallestFittingPack) {
  struct Case {
    const char* what;
    std::vector<Json> packs;
    int64_t need;
    std::string payTyp;  // "" for the message box
    int64_t boxid;
  };
  const std::vector<Case> cases = {
      {"SMS, need 0: the smallest", {pack(1, 20000, {7}, 1), pack(2, 50000, {7}, 1)}, 0, "SMS", 1},
      {"SMS, need above all: the largest", {pack(1, 20000, {7}, 1), pack(2, 50000, {7}, 1)}, 100000, "SMS", 2},
      {"normal: exactly the need is not enough", {pack(3, 20000, {111}), pack(4, 50000, {111})}, 20000, "Normal", 4},
      {"normal: below the need", {pack(3, 20000, {111}), pack(4, 50000, {111})}, 10000, "Normal", 3},
      {"no pack at all", {pack(5, 20000, {2})}, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshShop();
    manager->payMidUse = {{"SMS", 7, ""}, {"Normal", 2, "IAPAlipay"}, {"Normal", 111, "IAPWeixin"}};
    manager->distributions["quickpay"] = true;
    coinPacks(c.packs);
    screens->calls.clear();
    app->calls.clear();
    shop->quickPay(c.need, 3);
    if (c.payTyp.empty()) {
      EXPECT_EQ(app->count("qapMessageBox", Json{"金币不足,请至商城充值.", "金币不足！"}), 1u);
      EXPECT_EQ(screens->count("showSaledLayer"), 0u);
      continue;
    }
    const Json* r = screens->last("showSaledLayer");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["payTyp"], c.payTyp);
    EXPECT_EQ((*r)["data"]["boxid"], c.boxid);
    EXPECT_EQ((*r)["typ"], 3);
    EXPECT_EQ((*r)["needGameMoney"], c.need);
  }

  lobby->user().erase("ply_lobby_data_");
  shop->quickPay(0, 0);
  EXPECT_EQ(app->last("showYouXiTanChu")->args, (Json{{"type", 1000}, {"msg", "请先登录！"}}));
}

TEST_F(PayTest, SmsOrderWaitsForTheConfirmationEvenWhenASwitchSkipsIt) {
  manager->distributions["skippaySmsConfirm"] = true;
  manager->IAPSmsNeedConfirm = 0;
  Json p = pack(8, 20000, {7, 111}, 1);
  p["payidList"] = {7, 111};
  shop->pay(p, "SMS", 0);
  ASSERT_EQ(app->count("confirmBox"), 1u);
  const std::string text = app->last("confirmBox")->args[0];
  EXPECT_NE(text.find("尊敬的用户，你将通过短信购买包8，等同于2元人民币"), std::string::npos);
  platform::scheduler().advance(2);
  EXPECT_TRUE(payer->orders.empty());  // nothing is charged before the player confirms
  EXPECT_EQ(shop->lastPayBoxId, 8);

  app->lastConfirm();
  ASSERT_EQ(payer->orders.size(), 1u);
  EXPECT_EQ(payer->orders[0].first, "paySMS");
  const Json& d = payer->orders[0].second;
  EXPECT_EQ(d["isSmsQuickPay"], "1");  // status 0 counts as 1
  EXPECT_EQ(d["mid_7"], "S7");
  EXPECT_EQ(d["mid_111"], "S111");
  EXPECT_EQ(d["boxId"], "8");
  EXPECT_EQ(app->count("blockUIText", Json{"订单正在处理，请稍后！", false}), 1u);

  // That order's result opens purchases again. The text names the service
  // phone only in the signed edition; a cancel buys nothing.
  EXPECT_TRUE(shop->orderPending());
  manager->onPayResult({{"PayResultCode", 2}, {"msg", "支付取消"}, {"payInfo", Json::object()}});
  SHOW_SIGNED = false;
  shop->pay(p, "SMS", 3);
  EXPECT_EQ(std::string(app->last("confirmBox")->args[0]).substr(text.find("点击确认购买")), "点击确认购买。");
  EXPECT_FALSE(app->lastCancel);
  platform::scheduler().advance(1);
  EXPECT_EQ(payer->orders.size(), 1u);
}

TEST_F(PayTest, OrdersThatFailTheSmsTestGoTheNormalRoadAfterHalfASecond) {
  shop->reqDoublechestData();  // the service names pack 101 as paying double
  ASSERT_TRUE(http([&] { return shop->lists().doubleChestids == Json({101}); }));
  Json p = pack(101, 20000, {111}, 1);
  p["payidList"] = {111};  // lacks the SMS method
  shop->pay(p, "SMS", 3);
  EXPECT_EQ(app->count("confirmBox"), 0u);
  EXPECT_FALSE(shop->lastPayBoxId);
  EXPECT_TRUE(lobby->state().isDoublePay());
  platform::scheduler().advance(0.49);
  EXPECT_TRUE(payer->orders.empty());
  platform::scheduler().advance(0.02);
  ASSERT_EQ(payer->orders.size(), 1u);
  EXPECT_EQ(payer->orders[0].first, "pay");
  EXPECT_EQ(payer->orders[0].second["isSmsQuickPay"], "0");

  // While that order waits for its result a further purchase makes no
  // order; the result opens purchases again, and so does a result that
  // never comes, after kOrderWait.
  EXPECT_TRUE(shop->orderPending());
  shop->pay(pack(10, 50000, {111}), "Normal", 3);
  platform::scheduler().advance(0.6);
  ASSERT_EQ(payer->orders.size(), 1u);
  manager->onPayResult({{"PayResultCode", 2}, {"msg", "支付取消"}, {"payInfo", Json::object()}});
  EXPECT_FALSE(shop->orderPending());
  shop->pay(pack(10, 50000, {111}), "Normal", 3);
  platform::scheduler().advance(0.6);
  ASSERT_EQ(payer->orders.size(), 2u);
  EXPECT_EQ(payer->orders[1].second["boxId"], "10");
  platform::scheduler().advance(kOrderWait - 1);
  shop->pay(pack(11, 50000, {111}), "Normal", 3);
  platform::scheduler().advance(0.6);
  EXPECT_EQ(payer->orders.size(), 2u);
  platform::scheduler().advance(1);
  EXPECT_FALSE(shop->orderPending());
  shop->pay(pack(11, 50000, {111}), "Normal", 3);
  platform::scheduler().advance(0.6);
  ASSERT_EQ(payer->orders.size(), 3u);
  EXPECT_EQ(payer->orders[2].second["boxId"], "11");
}

TEST_F(PayTest, MonthCardPayUsesTheRememberedPayMethod) {
  Json a = pack(81, 300000, {2});
  Json b = pack(82, 300000, {111, 2});
  shop->onPaymentItems(8, {{"sl", {a, b}}});
  platform::userDefaults().setInteger("UserPayMid", 111);
  shop->monthCardPay();
  platform::scheduler().advance(0.5);
  ASSERT_EQ(payer->orders.size(), 1u);
  EXPECT_EQ(payer->orders[0].second["boxId"], "82");
  EXPECT_EQ(manager->IAPType, "IAPWeixin");  // the pack's first method

  // With the choice switch the chooser opens instead.
  manager->distributions["paySelect"] = true;
  shop->monthCardPay();
  EXPECT_EQ(screens->count("showDaoJuZhiFuXuanZe"), 1u);

  // No one-time pack yet: the data message.
  shop->onceLiBaoPay();
  EXPECT_EQ(app->count("qapMessageBox", Json{"数据正在读取中，请稍后再试。", "提示"}), 1u);
}

TEST_F(PayTest, BuyItemEnoughOffersThePackOfTheMissingItem) {
  Json withCard = pack(31, 0, {111});
  withCard["content"] = Json::array({{{"idx", 4}, {"num", 2}}});
  Json cardSms = pack(32, 0, {7});
  cardSms["content"] = Json::array({{{"idx", 4}, {"num", 5}}});
  cardSms["havePhone"] = 1;
  coinPacks({withCard, cardSms});

  shop->buyItemEnough(4);
  EXPECT_EQ(*screens->last("alertbox"), "道具不存在");

  lobby->user().setItems(Json::array({{{"index_", 4}, {"num_", 0}, {"name_", "补签卡"}},
                                               {{"index_", 6}, {"num_", 0}, {"name_", "喇叭"}}}));
  shop->buyItemEnough(6);
  EXPECT_EQ(*screens->last("alertbox"), "喇叭不足");

  shop->buyItemEnough(4);
  const Json* r = screens->last("showSaledLayer");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["showtab"], 2);
  EXPECT_EQ((*r)["data"]["boxid"], 32);  // the SMS-capable one
  EXPECT_EQ((*r)["itemInfo"]["name_"], "补签卡");
}

TEST_F(PayTest, CustomerServiceBoxCallsOnlyWhereAPhoneCanDial) {
  lobby->user().set("ply_guid_", "1001");
  lobby->setServicePhone("400-100-2000");
  struct Case {
    const char* what;
    bool ios;
    bool checkapple;
    bool calls;
  };
  for (const Case& c : {Case{"a carrier SIM", false, false, true}, Case{"iOS", true, false, false},
                        Case{"store review", false, true, false}}) {
    SCOPED_TRACE(c.what);
    screens->ios = c.ios;
    manager->distributions["checkapple"] = c.checkapple;
    shop->showKeFupops();
    const Json* labels = screens->last("KeFu");
    ASSERT_TRUE(labels);
    EXPECT_EQ((*labels)["labelUser"], "1001");
    EXPECT_EQ((*labels)["labelPhone"], "400-100-2000");
    EXPECT_EQ((*labels)["labelVersion"], "v" + SHOW_VERSION + "." + SCRIPT_VERSION);
    EXPECT_EQ(bool(screens->kefuCall), c.calls);
  }
  SHOW_SIGNED = false;
  screens->calls.clear();
  shop->showKeFupops();
  EXPECT_EQ(screens->count("KeFu"), 0u);
}

// The session host of the desktop: the native pay result goes to the manager.
// The controller's session half as far as the purchase needs it: the pay
// result goes on to the plug-in manager; the rest is not reached here.
struct PaySession : qap::SessionHost {
  std::weak_ptr<MBPluginManager> manager;
  void onPayResult(const Json& r) override {
    if (auto m = manager.lock()) m->onPayResult(r);
  }
  void onSessionResult(const Json&) override { ADD_FAILURE() << "onSessionResult"; }
  void onHeadImageResult(const Json&) override { ADD_FAILURE() << "onHeadImageResult"; }
  void setSocketConfig(const Json&) override { ADD_FAILURE() << "setSocketConfig"; }
  void getlogoPath(const std::string&) override {}
  void prepareRelogin() override { ADD_FAILURE() << "prepareRelogin"; }
  void setOnLogining(bool) override {}
};

TEST_F(PayTest, PurchaseRunsThroughTheDesktopSubstituteAndCreditsTheCoins) {
  auto session = std::make_shared<PaySession>();
  session->manager = manager;
  qap::services().session = session;
  std::vector<MBPluginManager::PayOutcome> outcomes;
  manager->setPayFollowUp([&](MBPluginManager&, const MBPluginManager::PayOutcome& o) { outcomes.push_back(o); });

  login();
  // The login's timed work loads the coin packs from the web half.
  ASSERT_TRUE(runUntil([&] { return lobby->paymentPacks().is_array() && !lobby->paymentPacks().empty(); }));
  const int64_t before = getInt64(lobby->user().record()["ply_lobby_data_"], "money_");
  payer->mall = web->url("");
  payer->uid = std::to_string(guid());

  shop->quickPay(40000, 3);  // offers the 50000-coin pack
  const Json* offer = screens->last("showSaledLayer");
  ASSERT_TRUE(offer);
  shop->pay((*offer)["data"], (*offer)["payTyp"], 3);

  // The mall credits the coins through the lobby half, which pushes the record.
  ASSERT_TRUE(runUntil([&] {
    for (const auto& c : web->takeCredits()) {
      peer->account(c.uid)->money += c.coins;
      peer->pushUserDataChange(c.uid);
    }
    return !outcomes.empty();
  }));
  EXPECT_EQ(outcomes[0].code, 0);
  EXPECT_EQ(getInt64(outcomes[0].result["payInfo"], "boxid"), 102);
  ASSERT_TRUE(runUntil([&] { return getInt64(lobby->user().record()["ply_lobby_data_"], "money_") == before + 50000; }));
}

}  // namespace
