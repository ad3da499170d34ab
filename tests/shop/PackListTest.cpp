// Pack lists by box type: the cut to the usable pay methods, the SIM flags,
// the coin maps, the VIP and special lists, and the request itself.
#include "ShopFixture.h"

using namespace shoptest;
using lobbytest::EventLog;

namespace {

Json mids(const Json& pack) { return field(pack, "payidList"); }

TEST_F(ShopTest, CoinPacksAreCutToUsableMethodsAndIndexedBySimFlags) {
  struct Case {
    const char* what;
    int sim;                   // the host's SIM type
    Json forced;               // forceusesimtyp (null: unset)
    Json pack;                 // the one pack of the reply
    bool listed;               // kept in paymentItemList
    Json payids;               // its payidList
    int havePhone;             // its havePhone afterwards
    bool sms, normal;          // entered payItemSMS / payItemNormal
  };
  const std::vector<Case> cases = {
      {"usable SMS and normal methods", 1, nullptr, pack(1, 20000, {7, 99, 111}, 1), true, {7, 111}, 1, true, true},
      {"no usable method: left out", 1, nullptr, pack(2, 20000, {5, 99}, 1), false, nullptr, 0, false, false},
      {"carrier flag does not match the SIM: normal only", 2, nullptr, pack(3, 20000, {7, 111}, 1, {1, 0, 1}), true,
       {7, 111}, 0, false, true},
      {"forced SIM type replaces the host's", 1, 3, pack(4, 20000, {7, 111}, 1, {1, 1, 0}), true, {7, 111}, 0, false,
       true},
      {"forced type matching the flag", 2, "3", pack(5, 20000, {7}, 1, {0, 0, 1}), true, {7}, 1, true, false},
      {"SMS method only, no phone flag", 1, nullptr, pack(6, 20000, {7}, 0), true, {7}, 0, false, false},
      {"not the last normal method: SMS only", 1, nullptr, pack(7, 20000, {7, 2}, 1), true, {7, 2}, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qap::reset();
    manager->distributions["quickpay"] = true;
    manager->payMidUse = {{"SMS", 7, ""}, {"Normal", 2, "IAPAlipay"}, {"Normal", 111, "IAPWeixin"}};
    if (!c.forced.is_null()) manager->distributions["forceusesimtyp"] = c.forced;
    gap->workingFolder = [] { return std::string("/x"); };
    struct SimProxy : GapPluginProxy {
      int sim = 1;
      Json getSimType() override { return std::to_string(sim); }
    };
    auto proxy = std::make_shared<SimProxy>();
    proxy->sim = c.sim;
    manager->pluginProxy = proxy;
    freshShop();

    shop->onPaymentItems(0, {{"sl", Json::array({c.pack})}});
    ASSERT_TRUE(lobby->paymentPacks().is_array());
    ASSERT_EQ(lobby->paymentPacks().size(), c.listed ? 1u : 0u);
    if (c.listed) {
      const Json p = lobby->paymentPacks()[0];
      EXPECT_EQ(mids(p), c.payids);
      EXPECT_EQ(getInt(p, "havePhone"), c.havePhone);
      EXPECT_EQ(p["pmList"].size(), c.payids.size());
    }
    EXPECT_EQ(shop->lists().payItemSMS.contains("20000"), c.sms);
    EXPECT_EQ(shop->lists().payItemNormal.contains("20000"), c.normal);
    EXPECT_EQ(shop->lists().payItemSMSCounter, c.sms ? 1 : 0);
    // A list without any SMS pack switches quick pay off and drops the SMS methods.
    EXPECT_EQ(manager->dist("quickpay"), c.sms) << "quickpay";
    EXPECT_EQ(manager->payMidUse.front().payTyp == "SMS", c.sms);
  }
}

TEST_F(ShopTest, CoinReplyKeepsOrderSortsContentAndEmptyContentCountsNoCoins) {
  Json a = pack(1, 20000, {7, 111}, 1);
  a["content"] = Json::array({{{"idx", 5}, {"num", 3}}, {{"idx", 0}, {"num", 20000}}});
  Json b = pack(2, 0, {111});
  b["content"] = "";
  Json c = pack(3, 20000, {111});  // same coins as a: the later pack stays in the map
  EventLog events(*lobby, {"MSG_HTTP_ShopData"});
  shop->onPaymentItems(0, {{"sl", {a, b, c}}});
  ASSERT_EQ(lobby->paymentPacks().size(), 3u);
  EXPECT_EQ(lobby->paymentPacks()[0]["content"][0]["idx"], 0);
  EXPECT_EQ(lobby->paymentPacks()[1]["content"], Json::array());
  EXPECT_EQ(shop->lists().payItemNormal["20000"]["boxid"], 3);
  EXPECT_EQ(shop->lists().payItemNormalCounter, 2);
  EXPECT_EQ(shop->lists().payItemSMS["20000"]["boxid"], 1);
  EXPECT_EQ(events.count("MSG_HTTP_ShopData"), 1u);

  // A later reply replaces the maps: the packs it no longer holds are gone.
  shop->onPaymentItems(0, {{"sl", {pack(4, 50000, {111})}}});
  EXPECT_FALSE(shop->lists().payItemNormal.contains("20000"));
  EXPECT_TRUE(shop->lists().payItemNormal.contains("50000"));
  EXPECT_EQ(shop->lists().payItemNormalCounter, 1);
  EXPECT_FALSE(shop->lists().payItemSMS.contains("20000"));
  EXPECT_EQ(shop->lists().payItemSMSCounter, 0);
}

TEST_F(ShopTest, VipAndSpecialListsKeepEveryPayMethod) {
  EventLog events(*lobby, {"MSG_HTTP_ShopDataVip"});
  Json v1 = pack(11, 10000, {5, 2});
  Json v2 = pack(12, 10000, {111});  // equal price replaces the first in the price map
  shop->onPaymentItems(1, {{"sl", {v1, v2}}});
  ASSERT_EQ(shop->lists().VIPItemList.size(), 2u);
  EXPECT_EQ(mids(shop->lists().VIPItemList[0]), Json({5, 2}));
  EXPECT_EQ(shop->lists().payVIPItemList["1"]["boxid"], 12);
  EXPECT_EQ(events.count("MSG_HTTP_ShopDataVip"), 1u);

  shop->onPaymentItems(5, {{"sl", {pack(21, 10000, {99})}}});
  ASSERT_EQ(lobby->specialOffers().size(), 1u);
  EXPECT_EQ(mids(lobby->specialOffers()[0]), Json({99}));
  shop->onPaymentItems(5, {{"sl", Json::array()}});
  EXPECT_TRUE(lobby->specialOffers().empty());
}

TEST_F(ShopTest, ReplyWithoutListChangesNothing) {
  shop->onPaymentItems(0, {{"sl", {pack(1, 20000, {111})}}});
  EventLog events(*lobby, {"MSG_HTTP_ShopData"});
  for (const Json& bad : {Json(), Json{{"ret", 1}}, Json{{"sl", "x"}}}) shop->onPaymentItems(0, bad);
  EXPECT_EQ(lobby->paymentPacks().size(), 1u);
  EXPECT_EQ(events.count("MSG_HTTP_ShopData"), 0u);
}

TEST_F(ShopTest, RequestPostsTheFormValuesAndTheReplyFillsTheList) {
  lobby->user().set("ply_guid_", "1001");
  EventLog events(*lobby, {"MSG_HTTP_ShopData"});
  shop->requestHTTPPaymentItems(0);
  ASSERT_TRUE(http([&] { return events.count("MSG_HTTP_ShopData") > 0; }));
  auto r = web->last("/pay/shop/box/list");
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.params["boxtype"], "0");
  EXPECT_EQ(r.params["uid"], "1001");
  EXPECT_EQ(r.params["flag"], "20141212");
  EXPECT_EQ(r.params["version"], SCRIPT_VERSION);
  EXPECT_TRUE(r.params.count("imei"));
  EXPECT_EQ(lobby->paymentPacks().size(), 3u);  // the web half's three coin packs
  EXPECT_EQ(screens->count("ShopScene"), 0u);

  // A recharge press before the login asked for the shop once the list is asked.
  manager->showShopSceneAfterLogin = true;
  shop->requestHTTPPaymentItems(1);
  EXPECT_EQ(screens->count("ShopScene"), 1u);
  EXPECT_FALSE(manager->showShopSceneAfterLogin.value_or(false));
  ASSERT_TRUE(settle());

  // Other box types, or the pay check switch, send no version and imei.
  manager->distributions["checkingpay"] = true;
  shop->requestHTTPPaymentItems(0);
  shop->requestHTTPPaymentItems(5);
  ASSERT_TRUE(http([&] { return web->count("/pay/shop/box/list") == 4; }));
  auto all = web->requests();
  EXPECT_FALSE(all[2].params.count("version"));
  EXPECT_FALSE(all[3].params.count("imei"));
}

}  // namespace
