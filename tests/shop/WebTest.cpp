// The lobby's web requests against the web half of the local server, which
// checks their signatures with the services' keys.
#include "ShopFixture.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/PushStore.h"

using namespace shoptest;
using lobbytest::EventLog;

namespace {

// Sends the shop's requests over real local I/O to the web half, then checks both the parameters
// it received and the state the replies leave in the lobby and shop. SetUp writes an id and a
// ticket straight into the user record, so no login runs. Tests wait with http() for a visible
// result, and with settle() where nothing visible is expected or a request has no result to watch.
class WebTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    lobby->user().set("ply_guid_", "1001");
    lobby->user().set("ply_ticket_", "TICKET-SECRET-1");
  }
};

TEST_F(WebTest, SignedRequestsPassTheServicesChecks) {
  shop->reqDoublechestData();
  ASSERT_TRUE(http([&] { return shop->lists().doubleChestids == Json({101}); }));

  std::optional<Json> code, bind;
  shop->getMoblieBindCode("13900000000", "bind", [&](const std::optional<Json>& r) { code = r; });
  shop->userMoblieBind("13900000000", "123456", "e10adc3949ba59abbe56e057f20f883e", "bind",
                       [&](const std::optional<Json>& r) { bind = r; });
  shop->getHuoDongData();
  // Both optionals stay empty until their callbacks run, so the signature count below is read only
  // after these three requests were answered.
  ASSERT_TRUE(http([&] { return code && bind && !lobby->announcements().huoDongData.is_null(); }));
  EXPECT_EQ(getInt(*code, "ret"), 0);
  EXPECT_EQ(getInt(*bind, "ret"), 0);
  EXPECT_EQ(web->badSignatures(), 0u);
  auto b = web->last("/login/new/gateway/phone/login");
  EXPECT_EQ(b.params["pid"], "1001");
  EXPECT_EQ(b.params["ticket"], "TICKET-SECRET-1");
  EXPECT_EQ(b.params["imei"], "");
  EXPECT_EQ(b.params["name"], "");

  // A key that differs from the service's fails its check.
  setSettingsFolder(tmp.path());
  platform::writeAll(tmp.file("keys.json"), R"({"signingKeys": {"notice": "000000000000"}})");
  loadConfig();
  // The URL table is pointed at the local server again after the configuration is reloaded and
  // before the next request goes out.
  web->pointUrlTable();
  // The old shop still holds 101 from the first request; a new one shows that the empty list comes
  // from this refusal.
  freshShop();
  shop->reqDoublechestData();
  // A refusal gives no value to wait for, so the test waits until no request is active.
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->badSignatures(), 1u);
  EXPECT_EQ(shop->lists().doubleChestids, Json::array());  // the refusal has no id list
  setSettingsFolder("");
}

TEST_F(WebTest, CodeRequestBeforeLoginSignsPidZeroAndNoTicket) {
  // Empties the record that SetUp filled, so pid falls back to 0 and the ticket to an empty
  // string, and the signature must cover exactly those values.
  lobby->user().replace(Json::object());
  std::optional<Json> code;
  shop->getMoblieBindCode("13900000000", "reset", [&](const std::optional<Json>& r) { code = r; });
  ASSERT_TRUE(http([&] { return code.has_value(); }));
  auto r = web->last("/web/get/phone/code");
  EXPECT_EQ(r.params["pid"], "0");
  EXPECT_EQ(r.params["ticket"], "");
  EXPECT_TRUE(r.signatureOk);
  EXPECT_EQ(getInt(*code, "ret"), 0);
}

TEST_F(WebTest, SecretsAndPhoneNumbersNeverReachTheLog) {
  DEBUG = 3;
  std::optional<Json> code, bind;
  shop->getMoblieBindCode("13912345678", "bind", [&](const std::optional<Json>& r) { code = r; });
  shop->userMoblieBind("13912345678", "654321", "PASSWORD-DIGEST", "bind", [&](const std::optional<Json>& r) { bind = r; });
  shop->getTaskListData(1);
  ASSERT_TRUE(http([&] { return code && bind; }));
  // The task list request has no callback here, so its log lines are complete only once all
  // requests have finished.
  ASSERT_TRUE(settle());
  DEBUG = 0;
  // With no log lines the loop below would pass without checking anything.
  ASSERT_FALSE(log.lines.empty());
  for (const auto& line : log.lines)
    for (const char* secret : {"13912345678", "TICKET-SECRET-1", "PASSWORD-DIGEST", "654321"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(WebTest, BindStatusReplies) {
  struct Case {
    Json reply;
    int bound;
    Json phone;
    int64_t reward;
  };
  // The cases depend on their order: the second reply carries neither phone nor reward, so the
  // expected 13800000000 and 8000 are what the first one left.
  for (const Case& c : {Case{{{"ret", 1}, {"phone", "13800000000"}, {"bindReward", 8000}}, 1, "13800000000", 8000},
                        Case{{{"ret", 0}}, 0, "13800000000", 8000}}) {
    web->set("bindStatus", c.reply);
    size_t before = web->count("/web/get/user/info");
    shop->getMoblieBindStatus();
    // The count shows only that the server received the request; settle() then waits until the
    // reply has been handled.
    ASSERT_TRUE(http([&] { return web->count("/web/get/user/info") > before; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lobby->playerFacts().phoneBound(), c.bound);
    EXPECT_EQ(lobby->phoneBinding().BindPhone, c.phone);  // a 0 reply leaves the phone as it was
    EXPECT_EQ(lobby->phoneBinding().bindReward, c.reward);
  }
  manager->distributions["disableMoblileBind"] = true;
  // Clearing the flag first proves that the call itself sets it. With the switch on it does so at
  // once and sends nothing, so the request count stays at 2, one for each case above.
  lobby->playerFacts().setPhoneBound(false);
  shop->getMoblieBindStatus();
  EXPECT_TRUE(lobby->playerFacts().phoneBound());
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->count("/web/get/user/info"), 2u);
}

TEST_F(WebTest, ActivityDataAndItsSeenMark) {
  EventLog events(*lobby, {"MSG_NEW_HUODONG"});
  int calls = 0;
  shop->getHuoDongData([&](const std::optional<Json>&) { ++calls; });
  ASSERT_TRUE(http([&] { return calls == 1; }));
  EXPECT_TRUE(lobby->announcements().isNewHuoDong);
  EXPECT_EQ(events.count("MSG_NEW_HUODONG"), 1u);
  shop->getHuoDongData([&](const std::optional<Json>&) { ++calls; });  // loaded once per run
  // The second callback must not run, which can be checked only after any request it might have
  // caused is finished.
  ASSERT_TRUE(settle());
  EXPECT_EQ(calls, 1);

  // After the save the loaded list no longer counts as new, nor does an empty one, while a list
  // with id 2 does.
  shop->SaveHuoDongSign(Json());
  EXPECT_FALSE(shop->CheckHuoDongSign(lobby->announcements().huoDongData));
  EXPECT_FALSE(shop->CheckHuoDongSign(Json::array()));
  EXPECT_TRUE(shop->CheckHuoDongSign(Json::array({{{"id", 2}}})));
}

TEST_F(WebTest, RechargeRewardsHelpDeskNoticeAndNameCount) {
  EventLog events(*lobby, {"MSG_Socket_ChongZhiJiangLi", "MSG_HTTP_HelpDesk"});
  web->set("payAward", Json::array({{{"payMoney", 60},
                                     {"items", Json::array({{{"awardMoney", 100}, {"awardStatus", 1}},
                                                            {{"awardMoney", 50}, {"awardStatus", 0}},
                                                            {{"awardMoney", 200}, {"awardStatus", 1}}})}}}));
  web->set("nameCount", {{"count", 1}});  // a reply with a count marks the change used
  shop->getChongZhiJiangLiData();
  shop->requestHTTPHelpDesk();
  shop->requestHTTGongGao(1);
  shop->getCharacterNameChangeHTTP();
  ASSERT_TRUE(http([&] { return events.count("MSG_Socket_ChongZhiJiangLi") && events.count("MSG_HTTP_HelpDesk"); }));
  // The two events cover only the reward and help desk replies; the notice and name count are
  // checked after everything has settled.
  ASSERT_TRUE(settle());
  // Of the amounts with awardStatus 1, 100 and 200, getPayNum holds 100. The reply lists 100, 50,
  // 200, yet 50 comes first in the stored list, so the order is not the reply's.
  EXPECT_EQ(shop->lists().getPayNum, 100);
  EXPECT_EQ(shop->lists().payInitList["items"][0]["awardMoney"], 50);
  EXPECT_EQ(lobby->contacts().helpDesk, "800000000");
  EXPECT_EQ(shop->pno, "400-000-0000");
  EXPECT_EQ(lobby->announcements().gongGaoContent, "欢迎");
  EXPECT_EQ(lobby->announcements().hasqiangtuigonggao, 1);
  EXPECT_EQ(platform::userDefaults().getInteger("gongGaoAid"), 7);
  EXPECT_EQ(screens->count("checkLogin"), 1u);  // the login goes on
  EXPECT_TRUE(lobby->playerFacts().nameChanged());
  // This request carries pid 0 although the user record holds 1001.
  EXPECT_EQ(web->last("/login/new/gateway/game/tips").params["pid"], "0");
}

TEST_F(WebTest, PushListKeepsNewSingleAndDailyEntries) {
  // Seeds the two stores the filter consults. Entry 1 is then dropped as a known single push and
  // entry 2 as a daily one already shown; 4 falls out by its type 3 and 5 by its pushType 2, which
  // leaves only 3.
  pushstore::setSingleTuiSongInfo(Json::array({{{"pushNo", 1}, {"lastTime", 0}, {"endTime", 9999999999}}}));
  pushstore::addCycleTuiSongInfo(Json::array({{{"pushNo", 2}, {"endTime", 9999999999}}}));  // shown today
  web->set("push", {{"ret", 0},
                    {"globalParms", {{"title", "t"}}},
                    {"pushInfo", Json::array({{{"pushNo", 1}, {"pushType", 0}, {"type", 0}},
                                              {{"pushNo", 2}, {"pushType", 1}, {"type", 0}},
                                              {{"pushNo", 3}, {"pushType", 0}, {"type", 2}},
                                              {{"pushNo", 4}, {"pushType", 0}, {"type", 3}},
                                              {{"pushNo", 5}, {"pushType", 2}, {"type", 0}}})}});
  EventLog events(*lobby, {"MSG_TUISONG_SHOWDIALOG"});
  shop->gettuiSongData();
  ASSERT_TRUE(http([&] { return !lobby->announcements().tuiSongData.is_null(); }));
  ASSERT_EQ(lobby->announcements().tuiSongData.size(), 1u);
  EXPECT_EQ(lobby->announcements().tuiSongData[0]["pushNo"], 3);
  EXPECT_EQ(lobby->announcements().tuiSongGlobalParms["title"], "t");
  // The event follows the reply by 0.2 seconds: none at 0.19, one at 0.21.
  platform::scheduler().advance(0.19);
  EXPECT_EQ(events.count("MSG_TUISONG_SHOWDIALOG"), 0u);
  platform::scheduler().advance(0.02);
  EXPECT_EQ(events.count("MSG_TUISONG_SHOWDIALOG"), 1u);

  // A first entry with an image waits for its download, failed or not.
  web->set("push", {{"ret", 0},
                    {"globalParms", {{"backgroundPic", "http://img.local/bg.png"}}},
                    {"pushInfo", Json::array({{{"pushNo", 6}, {"pushType", 0}, {"type", 1}, {"content", "http://img.local/a.png"}},
                                              {{"pushNo", 7}, {"pushType", 0}, {"type", 1}, {"content", "http://img.local/b.png"}}})}});
  shop->gettuiSongData();
  // A new request clears the old list first, so a non-null list here is the new reply's.
  ASSERT_TRUE(http([&] { return !lobby->announcements().tuiSongData.is_null(); }));
  ASSERT_EQ(screens->downloads.size(), 3u);  // the background and both images
  // The count is still the 1 from the first reply, since a full second passes with the image
  // outstanding.
  platform::scheduler().advance(1);
  EXPECT_EQ(events.count("MSG_TUISONG_SHOWDIALOG"), 1u);
  // Index 0 is the background and index 1 the first entry's image. Reporting that one as failed is
  // enough: the event follows after the same 0.2 seconds, with the other two downloads still open.
  screens->downloads[1].second(false);
  platform::scheduler().advance(0.21);
  EXPECT_EQ(events.count("MSG_TUISONG_SHOWDIALOG"), 2u);

  web->set("push", {{"ret", -2}});
  shop->gettuiSongData();
  // Waiting for a null list would end at once, because the request itself clears it; settling
  // makes sure the refusal was handled.
  ASSERT_TRUE(settle());
  EXPECT_TRUE(lobby->announcements().tuiSongData.is_null());
}

}  // namespace
