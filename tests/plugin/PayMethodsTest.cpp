#include "PluginFakes.h"

using namespace plugintest;

namespace {

Entry sms(const std::string& name, const std::string& mid, const std::string& typ, const std::string& confirm = "0") {
  return {{"name", name}, {"type", "10"}, {"mid", mid}, {"SmsTyp", typ}, {"needConfirm", confirm}};
}
Entry iap(const std::string& name, const std::string& mid) { return {{"name", name}, {"type", "3"}, {"mid", mid}}; }

struct ListCase {
  const char* what;
  std::vector<Entry> plugins;
  Entry config;      // config.plist texts
  Json online;       // switches set afterwards (online parameters)
  Json sim;          // the host's SIM type
  std::vector<PayMethod> expected;
  bool quickpayAfter;
  std::string smsPlugin;  // IAPSmsType afterwards ("" to skip the check)
  int64_t smsMid;
};

const std::vector<Entry> kCarriers = {sms("SmsAny", "7", "0"), sms("SmsMobile", "8", "1", "1"),
                                      sms("SmsUnicom", "9", "2"), sms("SmsDirect", "10", "-1"),
                                      iap("IAPAlipay", "2"), iap("IAPAppStore", "5"), iap("IAPWeixin", "111")};
const Entry kAllCarriers = {{"yidong_sms", "1"}, {"liantong_sms", "1"}, {"dianxin_sms", "1"}};
const PayMethod kAli{"Normal", 2, "IAPAlipay"};
const PayMethod kStore{"Normal", 5, "IAPAppStore"};
const PayMethod kWx{"Normal", 111, "IAPWeixin"};

TEST_F(PluginFixture, LoadpayListOverSimTypesAndSwitches) {
  const std::vector<ListCase> cases = {
      {"carrier 1: the first plug-in in file order for it or any carrier",
       kCarriers, kAllCarriers, {}, "1", {{"SMS", 7, ""}, kAli, kStore, kWx}, true, "SmsAny", 7},
      {"no SIM card: no SMS method", kCarriers, kAllCarriers, {}, "0", {kAli, kStore, kWx}, true, "", 0},
      {"SIM type not a number", kCarriers, kAllCarriers, {}, "none", {kAli, kStore, kWx}, true, "", 0},
      {"quickpay off: no carrier SMS", kCarriers, kAllCarriers, Json{{"quickpay", false}}, 1,
       {kAli, kStore, kWx}, false, "", 0},
      {"forced SIM type with a plug-in: that method alone, even in review mode",
       kCarriers, kAllCarriers, Json{{"forceusesimtyp", "2"}, {"checkapple", true}, {"noAliPay", true}}, "0",
       {{"SMS", 9, ""}}, true, "SmsUnicom", 9},
      {"forced SIM type without a plug-in: the normal steps",
       kCarriers, kAllCarriers, Json{{"forceusesimtyp", 3}}, "2", {{"SMS", 7, ""}, kAli, kStore, kWx}, true, "SmsAny", 7},
      {"direct SMS on a known carrier skips the carrier step",
       kCarriers, kAllCarriers, Json{{"forceuseDirectSMS", true}}, "3", {{"SMS", 10, ""}, kAli, kStore, kWx}, true,
       "SmsDirect", 10},
      {"store review mode: the App Store method only",
       kCarriers, kAllCarriers, Json{{"checkapple", true}}, "0", {kStore}, true, "", 0},
      {"forced SMS method goes last", kCarriers, kAllCarriers, Json{{"forceSmsMid", "8"}}, 2,
       {kAli, kStore, kWx, {"SMS", 8, ""}}, true, "SmsMobile", 8},
      {"forced SMS method needs a SIM", kCarriers, kAllCarriers, Json{{"forceSmsMid", "8"}}, 0,
       {kAli, kStore, kWx}, true, "", 0},
      // The chosen SMS plug-in's fields stay; only the entry goes.
      {"skipquickpay drops SMS", kCarriers, kAllCarriers, Json{{"skipquickpay", true}}, "1", {kAli, kStore, kWx}, false,
       "SmsAny", 7},
      {"noAliPay", kCarriers, kAllCarriers, Json{{"noAliPay", true}}, "0", {kStore, kWx}, true, "", 0},
      {"noPayList", kCarriers, kAllCarriers, Json{{"noPayList", {2, "111"}}}, "0", {kStore}, true, "", 0},
      {"noPayList of one entry", kCarriers, kAllCarriers, Json{{"noPayList", Json::array({111})}}, "0", {kAli, kStore},
       true, "", 0},
      {"carrier not admitted by its switch", kCarriers, {}, {}, "1", {{"SMS", 7, ""}, kAli, kStore, kWx}, true,
       "SmsAny", 7},
      // The file's "1" becomes true; it still forces China Mobile.
      {"forced SIM type 1 from config.plist", kCarriers,
       {{"yidong_sms", "1"}, {"liantong_sms", "1"}, {"forceusesimtyp", "1"}}, {}, "0", {{"SMS", 8, ""}}, true,
       "SmsMobile", 8},
      {"only the carrier plug-in for China Unicom", {sms("SmsUnicom", "9", "2"), iap("IAPAlipay", "2")},
       kAllCarriers, {}, "1", {kAli}, true, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetDistributionTable();
    proxy->simType = c.sim;
    auto m = loaded(c.plugins, c.config);
    for (auto it = c.online.begin(); it != c.online.end(); ++it) m->distributions[it.key()] = it.value();
    auto& list = m->LoadpayList();
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(switchIsTrue(m->distributions, "quickpay"), c.quickpayAfter);
    EXPECT_EQ(m->IAPSmsUseMid, c.smsMid);
    if (!c.smsPlugin.empty()) {
      EXPECT_EQ(m->IAPSmsType, c.smsPlugin);
    }
  }
}

TEST_F(PluginFixture, ChosenSmsPluginSetsTheManagersFields) {
  proxy->simType = 1;
  auto m = loaded({sms("SmsMobile", "8", "1", "1"), sms("SmsAny", "7", "0")}, {{"yidong_sms", "1"}});
  EXPECT_EQ(m->IAPSmsType, "SmsAny");  // the list's last admitted one
  m->LoadpayList();
  EXPECT_EQ(m->IAPSmsType, "SmsMobile");
  EXPECT_EQ(m->IAPSmsUseMid, 8);
  EXPECT_EQ(m->IAPSmsNeedConfirm, 1);
}

TEST_F(PluginFixture, ReviewModeSetsTheAppStorePlugin) {
  auto m = loaded({iap("IAPAlipay", "2")}, {{"checkapple", "1"}});
  EXPECT_TRUE(m->LoadpayList().empty());
  EXPECT_EQ(m->IAPType, "IAPAppStore");
  EXPECT_EQ(m->defaultIAPType, "IAPAppStore");
}

TEST_F(PluginFixture, GetPayMidListBuildsOnceAndSkipSmsDropsIt) {
  proxy->simType = "1";
  auto m = loaded({sms("SmsAny", "7", "0"), iap("IAPAlipay", "2")});
  auto& first = m->getPayMidList();
  EXPECT_EQ(first.size(), 2u);
  std::reverse(first.begin(), first.end());  // a chooser sorts it in place
  proxy->simType = "0";
  auto& again = m->getPayMidList();
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.front(), kAli);
  m->skipSmsPayMidList();
  EXPECT_EQ(m->getPayMidList(), (std::vector<PayMethod>{kAli}));
  EXPECT_FALSE(m->dist("quickpay"));
}

}  // namespace
