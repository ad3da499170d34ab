#include "PluginFakes.h"

using namespace plugintest;

namespace {

const Entry kAli{{"name", "IAPAlipay"}, {"type", "3"}, {"mid", "2"}};
const Entry kSms{{"name", "IAPSky"}, {"type", "10"}, {"mid", "8"}, {"SmsTyp", "0"}};

TEST_F(PluginFixture, SessionLoginPreparesAndAsksTheHost) {
  auto m = MBPluginManager::create();
  proxy->calls.clear();
  m->sessionLogin("");
  EXPECT_TRUE(proxy->calls.empty());
  EXPECT_TRUE(host->calls.empty());  // the wait layer is left as it was

  m->sessionLogin("SessionGuest");
  EXPECT_EQ(host->calls, (std::vector<std::string>{"prepareRelogin", "setOnLogining:0"}));
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"login:SessionGuest"}));
  EXPECT_EQ(m->sessionType, "SessionGuest");

  // With a native session open the old one is logged out first.
  m->m_bPlatformLogined = true;
  proxy->calls.clear();
  m->sessionLogin("SessionPhone");
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"logout", "login:SessionPhone"}));
  EXPECT_FALSE(m->m_bPlatformLogined);

  m->distributions["logoutwhenlogin"] = true;
  proxy->calls.clear();
  m->sessionLogin("SessionGuest");
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"logout_login:SessionGuest"}));
}

TEST_F(PluginFixture, UserItemsLoginHandsTextsToTheHostAndLogsNoPassword) {
  auto m = MBPluginManager::create();
  Json record{{"phonenumber", "13800000000"}, {"code", ""}, {"password", "s3cret-Pw"},
              {"flag", "login"}, {"sessionType", "SessionPhone"}, {"n", 5}};
  proxy->userItems = false;
  m->userItemsLogin(record);
  EXPECT_EQ(proxy->count("userItemsLogin"), 0);
  EXPECT_TRUE(host->calls.empty());

  proxy->userItems = true;
  m->m_bPlatformLogined = true;
  m->userItemsLogin(record);
  EXPECT_EQ(proxy->calls.back(), "userItemsLogin");
  EXPECT_EQ(proxy->count("logout"), 1);
  EXPECT_TRUE(host->has("prepareRelogin"));
  EXPECT_EQ(m->sessionType, "SessionPhone");
  ASSERT_EQ(proxy->dicts.size(), 1u);
  EXPECT_EQ(proxy->dicts[0]["password"], "s3cret-Pw");
  EXPECT_EQ(proxy->dicts[0]["n"], "5");
  // Nothing of the record reaches a log line.
  for (auto& line : logLines) {
    EXPECT_EQ(line.find("s3cret-Pw"), std::string::npos) << line;
    EXPECT_EQ(line.find("13800000000"), std::string::npos) << line;
  }
}

TEST_F(PluginFixture, PayDictionaryCarriesEveryOrderFieldAsText) {
  Json order{{"boxId", 301}, {"goodsName", "金币"}, {"saleMoney", 6}, {"isSmsQuickPay", 0},
             {"mid_2", "S-2"}, {"mid_111", 9001}, {"havePhone", 1}};
  Json d = MBPluginManager::payDictionary(order);
  EXPECT_EQ(d, (Json{{"boxId", "301"}, {"goodsName", "金币"}, {"saleMoney", "6"}, {"isSmsQuickPay", "0"},
                     {"mid_2", "S-2"}, {"mid_111", "9001"}, {"havePhone", "1"}}));
}

TEST_F(PluginFixture, PayLoadsTheInAppPluginEveryTimeAndSmsOnce) {
  auto m = loaded({kAli, kSms});
  proxy->calls.clear();
  m->pay(Json{{"boxId", 1}});
  m->pay(Json{{"boxId", 2}});
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"loadPlugin:IAPAlipay:3", "pay", "loadPlugin:IAPAlipay:3", "pay"}));
  EXPECT_EQ(proxy->dicts[1]["boxId"], "2");
  ASSERT_TRUE(m->s_pPurchase);
  EXPECT_EQ(m->s_pPurchase->pluginName, "IAPAlipay");
  m->purgeMBPluginManager();
  EXPECT_FALSE(m->s_pPurchase);

  proxy->calls.clear();
  m->paySMS(Json{{"boxId", 3}});
  m->paySMS(Json{{"boxId", 4}});
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"loadPlugin:IAPSky:10", "paySMS", "paySMS"}));
  EXPECT_TRUE(logged("MBPluginManager:paySMS"));

  // Without an in-app plug-in pay goes the SMS road.
  m->IAPType = "";
  proxy->calls.clear();
  m->pay(Json{{"boxId", 5}});
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"paySMS"}));
}

TEST_F(PluginFixture, BannedPayReachesNoHost) {
  auto m = loaded({kAli, kSms}, {{"banedpay", "1"}});
  proxy->calls.clear();
  m->pay(Json{{"boxId", 1}});
  m->paySMS(Json{{"boxId", 1}});
  EXPECT_TRUE(proxy->calls.empty());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"unblockUI", "unblockUI"}));
  ASSERT_EQ(host->messageBoxes.size(), 2u);
  EXPECT_EQ(host->messageBoxes[0], (std::pair<std::string, std::string>{"支付尚未开放", "支付说明"}));
}

TEST_F(PluginFixture, SwitchedHostCallsAndOptionalOnes) {
  auto m = MBPluginManager::create();
  proxy->calls.clear();
  m->createToolbar();
  m->jumpToExtend(7);
  m->showPingCoo(1);
  EXPECT_TRUE(proxy->calls.empty());
  m->distributions["toolbar"] = "true";  // a text counts as on
  m->distributions["jumpToExtend"] = true;
  m->distributions["showPingCoo"] = true;
  m->createToolbar();
  m->jumpToExtend(7);
  m->showPingCoo(1);
  m->enterSocial();
  m->confirmExit();
  m->copyToClipboard("code");
  m->StartPushSDK();
  m->initHeadFace();
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"createToolbar", "jumpToExtend:7", "showPingCoo:1", "enterSocial",
                                                    "onExit", "copyToClipboard:code", "StartPushSDK", "initHeadFace"}));
  EXPECT_EQ(m->callPhone("4000"), Json(1));
  proxy->phone = false;
  EXPECT_TRUE(m->callPhone("4000").is_null());
  EXPECT_EQ(proxy->count("callPhone:4000"), 1);
}

TEST_F(PluginFixture, ShareArgumentsFollowTheFrameworkVersion) {
  proxy->version = kFrameworkAnalytics - 1;
  auto old = MBPluginManager::create();
  old->share(std::string("/w/shot.png"), "青禾斗地主分享", 2);
  proxy->version = kFrameworkAnalytics;
  auto cur = MBPluginManager::create();
  cur->share(std::nullopt, "invite", std::nullopt);
  cur->share(std::string("/w/shot.png"), "t", 2);
  std::vector<std::string> shares;
  for (auto& c : proxy->calls)
    if (c.rfind("share:", 0) == 0) shares.push_back(c);
  EXPECT_EQ(shares, (std::vector<std::string>{"share:/w/shot.png:青禾斗地主分享:none", "share:-:invite:0",
                                              "share:/w/shot.png:t:2"}));
}

TEST_F(PluginFixture, AnalyticsKindsAndValues) {
  auto m = MBPluginManager::create();
  m->logEvent("paySuccess");
  m->logEventKV("gameType", Json{{"robot", "robot1"}});
  m->logEventDuration("startDuration", 1500);
  m->logEventLabelDuration("payDuration", "res0", 20);
  m->logEventBegin("lobby_main");
  m->logEventEnd("lobby_main");
  m->logEventLabelBegin("e", "l");
  m->logEventLabelEnd("e", "l");
  using Ev = std::tuple<int, std::string, std::string>;
  EXPECT_EQ(proxy->events, (std::vector<Ev>{{0, "paySuccess", ""},
                                            {1, "gameType", R"({"robot":"robot1"})"},
                                            {2, "startDuration", "1500"},
                                            {3, "payDuration", R"({"duration":20,"label":"res0"})"},
                                            {4, "lobby_main", ""},
                                            {5, "lobby_main", ""},
                                            {6, "e", "l"},
                                            {7, "e", "l"}}));

  // A text that is not valid UTF-8 is sent with the bad byte replaced.
  proxy->events.clear();
  m->logEventKV("nick", Json{{"name", "a\xFF"}});
  EXPECT_EQ(proxy->events, (std::vector<Ev>{{1, "nick", "{\"name\":\"a\xEF\xBF\xBD\"}"}}));

  m->pluginProxy = nullptr;
  m->logEvent("x");
  EXPECT_TRUE(logged("pluginProxy is nil now, please use manual method to log"));
}

TEST_F(PluginFixture, AnalyticsTimersMeasureFromTheirStart) {
  auto m = MBPluginManager::create();
  using Ev = std::tuple<int, std::string, std::string>;
  m->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");  // never begun: nothing
  m->logEventLabelDurationMyEnd("payDuration", "res0");
  EXPECT_TRUE(proxy->events.empty());

  proxy->millis = 1000;
  m->logEventLabelMyBegin("LOGIN_STEP_DURA", "sessionLogin");
  m->logEventLabelDurationMyBegin("payDuration");
  EXPECT_TRUE(logged("............now is 1000.............."));
  proxy->millis = 1250;
  m->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");
  m->logEventLabelDurationMyEnd("payDuration", "res5");
  proxy->millis = 1400;
  m->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");  // the start stays
  m->logEventMyBegin("loginDuration");
  proxy->millis = 1500;
  m->logEventMyEnd("loginDuration");
  EXPECT_EQ(proxy->events, (std::vector<Ev>{{1, "LOGIN_STEP_DURA_sessionLogin", R"({"__ct__":250})"},
                                            {3, "payDuration", R"({"duration":250,"label":"res5"})"},
                                            {1, "LOGIN_STEP_DURA_sessionLogin", R"({"__ct__":400})"},
                                            {1, "loginDuration", R"({"__ct__":100})"}}));

  proxy->events.clear();
  m->logEventDurationTable(Json{{"startUp", {{"check", 30}, {"download", 70}}}});
  EXPECT_EQ(proxy->events, (std::vector<Ev>{{1, "startUp_check", R"({"__ct__":30})"},
                                            {1, "startUp_download", R"({"__ct__":70})"}}));
}

}  // namespace
