// The activities page in the composed client against the local servers: the
// lobby's activities button opens it, the list comes from the activity
// service once per run, each entry opens its signed page in the host's web
// view, the page's "CLOSE" and the back key close it, and on a host without
// a web view a tap leaves the list as it was.
#include <httplib.h>

#include "ActivitiesFixture.h"
#include "platform/Crypto.h"
#include "qapFW/ui/UIHelpers.h"

namespace activitiestest {
namespace {

Json entry(const ddzpeer::WebPeer& web, int n, const Json& sign = Json()) {
  Json e = {{"gaTitle", "活动" + std::to_string(n)},
            {"gaBeginStr", "2027.01.0" + std::to_string(n)},
            {"gaEndStr", "2027.02.0" + std::to_string(n)},
            {"gaContent", "第" + std::to_string(n) + "个活动的说明"},
            {"gaImage", web.url("/activity/img/HuoDong/sample_icon_" + std::to_string(n) + ".png")},
            {"gtUrt", web.url("/activity/page/" + std::to_string(n))}};
  if (!sign.is_null()) e["sign"] = sign;
  return e;
}

class ActivityPageTest : public ActivitiesTest {
 protected:
  void tapEntry(long index) {
    auto page = activities();
    ASSERT_TRUE(page && page->tableView);
    auto cell = page->tableView->cellAtIndex(index);
    ASSERT_TRUE(cell) << index;
    auto button = cell->findDescendantByName("btnItem");
    ASSERT_TRUE(button);
    tapNode(button);
    frame();
  }
  // The query of the last web view address as the local server reads it.
  ddzpeer::WebPeer::Request fetchOpened() {
    const auto* open = bridge->last("showWebView");
    if (!open) return {};
    const std::string url = getString(open->args, "url");
    const std::string prefix = web->url("");
    if (url.rfind(prefix, 0) != 0) return {};
    httplib::Client client("127.0.0.1", web->port);
    auto res = client.Get(url.substr(prefix.size()));
    lastStatus = res ? res->status : -1;
    const std::string path = url.substr(prefix.size(), url.find('?') - prefix.size());
    return web->last(path);
  }
  int lastStatus = 0;
};

// Two openings, one request: the first opening (before the login's own load)
// asks the service with the wait layer up; the second shows the same list at
// once. Each entry shows its title, time and description, its icon fetched
// from the server fills its holder; opening clears the new mark and stores
// the list as seen.
TEST_F(ActivityPageTest, TwoOpeningsMakeOneRequestAndShowTheList) {
  const Json list = Json::array({entry(*web, 1, "s1"), entry(*web, 2, "s2"), entry(*web, 3)});
  web->set("activity", list);
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_TRUE(lobby().announcements().huoDongData.is_null());
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  ASSERT_TRUE(webUntil([&] { return activities() && activities()->list().size() == 3; }, 400));
  EXPECT_EQ(web->count("/activity/load/newActivity/data"), 1u);
  EXPECT_FALSE(web->last("/activity/load/newActivity/data").params.empty());
  EXPECT_TRUE(web->last("/activity/load/newActivity/data").signatureOk);
  EXPECT_FALSE(lobby().announcements().isNewHuoDong);
  EXPECT_EQ(platform::userDefaults().getString("onlyhuodong", ""), platform::md5Hex(list.dump()));
  // The icons come from the server's pictures and fill their 200 x 200 holders.
  ASSERT_TRUE(webUntil([&] {
    auto cell = activities()->tableView->cellAtIndex(0);
    return cell && cell->findDescendantByName("icon");
  }, 400));
  advance(0.5);
  auto cell = activities()->tableView->cellAtIndex(0);
  auto icon = cell->findDescendantByName("icon");
  EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), 200);
  EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScaleY(), 200);
  EXPECT_TRUE(onStage("活动1"));
  EXPECT_TRUE(onStage("2027.01.01-2027.02.01"));
  EXPECT_TRUE(onStage("第2个活动的说明"));
  EXPECT_TRUE(onStage("精彩活动"));
  shot("activities.png");

  // Back to the lobby, and the page again: no second request.
  ASSERT_NO_FATAL_FAILURE(backToLobby());
  advance(5);  // past the login's own load, which finds the list held
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  EXPECT_EQ(activities()->list().size(), 3u);
  EXPECT_EQ(web->count("/activity/load/newActivity/data"), 1u);
}

// Cells are reused while the list scrolls, each emptied first: a cell that
// showed the first entry's icon (a package file) shows none for an entry
// without one, and every cell in view shows its own entry.
TEST_F(ActivityPageTest, ReusedCellsShowOnlyTheirOwnEntry) {
  Json list = Json::array();
  for (int i = 1; i <= 9; ++i) {
    Json e = entry(*web, 1);
    e["gaTitle"] = "条目" + std::to_string(i);
    e["gaImage"] = i == 1 ? "images/HuoDong/sample_icon_1.png" : "";
    list.push_back(e);
  }
  web->set("activity", list);
  ASSERT_NO_FATAL_FAILURE(startClient());
  passLoginLoads();
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  auto table = activities()->tableView;
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->cellAtIndex(0) && table->cellAtIndex(0)->findDescendantByName("icon"));
  const size_t built = table->cellsRequested();
  // The list starts at its top; the far end is the other bound of the offsets.
  const bool atMin = table->getContentOffset() == table->minContainerOffset();
  table->setContentOffset(atMin ? table->maxContainerOffset() : table->minContainerOffset());
  advance(0.2);
  EXPECT_GT(table->cellsRequested(), built);
  ASSERT_FALSE(table->cellAtIndex(0));
  for (const auto& cell : table->cellsInView()) {
    SCOPED_TRACE(cell->getIdx());
    auto title = std::dynamic_pointer_cast<engine::Label>(cell->findDescendantByName("labelTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "条目" + std::to_string(cell->getIdx() + 1));
    EXPECT_FALSE(cell->findDescendantByName("icon"));
    EXPECT_TRUE(cell->findDescendantByName("iconDefault"));
  }
  EXPECT_TRUE(table->cellAtIndex(8));
}

// An empty list is stored as seen and never marks the lobby; a list that
// differs from the seen copy only in its order counts as new.
TEST_F(ActivityPageTest, AnEmptyListIsNotNewAndAReorderedListIs) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  passLoginLoads();
  ASSERT_EQ(lobby().announcements().huoDongData, Json::array());
  EXPECT_FALSE(lobby().announcements().isNewHuoDong);
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  EXPECT_EQ(platform::userDefaults().getString("onlyhuodong", ""), platform::md5Hex("[]"));
  EXPECT_EQ(activities()->tableView->numberOfCells(), 0);
  ASSERT_NO_FATAL_FAILURE(backToLobby());

  // The list A B is seen; then the service sends B A.
  const Json ab = Json::array({entry(*web, 1), entry(*web, 2)});
  const Json ba = Json::array({entry(*web, 2), entry(*web, 1)});
  web->set("activity", ab);
  lobby().noteActivities(Json(), false);
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  ASSERT_TRUE(webUntil([&] { return activities() && activities()->list().size() == 2; }, 400));
  EXPECT_EQ(platform::userDefaults().getString("onlyhuodong", ""), platform::md5Hex(ab.dump()));
  ASSERT_NO_FATAL_FAILURE(backToLobby());
  web->set("activity", ba);
  lobby().noteActivities(Json(), false);
  lobbyShopOf(lobby())->getHuoDongData();
  ASSERT_TRUE(webUntil([&] { return !lobby().announcements().huoDongData.is_null(); }, 400));
  frame();
  EXPECT_TRUE(lobby().announcements().isNewHuoDong);
  ASSERT_TRUE(lobbyView());
  EXPECT_TRUE(lobbyView()->huodongTip->isVisible());
}

// A reply that is no list (the service's refusal) shows an empty page and
// is not stored as seen; back leaves as usual.
TEST_F(ActivityPageTest, AReplyThatIsNoListShowsNothingAndIsNotStored) {
  web->set("activity", {{"ret", -1}, {"msg", "busy"}});
  ASSERT_NO_FATAL_FAILURE(startClient());
  passLoginLoads();
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  EXPECT_EQ(activities()->list(), Json::array());
  EXPECT_EQ(activities()->tableView->numberOfCells(), 0);
  EXPECT_EQ(platform::userDefaults().getString("onlyhuodong", "none"), "none");
  EXPECT_TRUE(logged("the activity list is no list"));
  ASSERT_NO_FATAL_FAILURE(backToLobby());
}

// The page address of each entry carries the player, the package, the
// platform, the ticket and the entry's own sign (left out when it has none),
// percent-encoded: the server reads back every value as it was, and finds
// typeS and the sign sound. A page with a forged token is refused.
TEST_F(ActivityPageTest, ThePageAddressCarriesEveryValueIntact) {
  const Json signs = Json::array({Json(), "a&b=c", "活动签名", "x y+z%"});
  Json list = Json::array();
  for (int i = 0; i < 4; ++i) list.push_back(entry(*web, i + 1, signs[size_t(i)]));
  web->set("activity", list);
  ASSERT_NO_FATAL_FAILURE(startClient(1280, 720));
  passLoginLoads();
  const std::string ticket = "t&k=1 中?";
  lobby().user().set("ply_ticket_", ticket);
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  for (long i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(tapEntry(i));
    ASSERT_TRUE(activities()->isInWebView);
    EXPECT_FALSE(activities()->btnBack->isVisible());
    const auto* open = bridge->last("showWebView");
    ASSERT_TRUE(open);
    // The whole screen in pixels.
    EXPECT_EQ(open->args, (Json{{"url", open->args["url"]}, {"params", "{}"}, {"x", 0}, {"y", 0}, {"width", 1280},
                                {"height", 720}}));
    auto got = fetchOpened();
    EXPECT_EQ(lastStatus, 200);
    EXPECT_TRUE(got.signatureOk);
    std::map<std::string, std::string> want = {
        {"huodongVersion", "20150129"}, {"uid", uid()}, {"gameid", "10"},
        {"typeS", huodongToken(uid(), signingKey("activity"))}, {"pn", qap::appPackageName()},
        {"platformType", "unknown"}, {"ticket", ticket}, {"canCommit", "true"}};
    if (!signs[size_t(i)].is_null()) want["sign"] = signs[size_t(i)].get<std::string>();
    EXPECT_EQ(got.params, want);
    bridge->send("CLOSE");
    frame();
    EXPECT_FALSE(activities()->isInWebView);
    EXPECT_TRUE(activities()->btnBack->isVisible());
  }
  EXPECT_EQ(bridge->count("closeWebView"), 4u);
  // The address with its ticket never reaches the log.
  for (const auto& line : logLines) {
    EXPECT_EQ(line.find(ticket), std::string::npos) << line;
    EXPECT_EQ(line.find("t%26k%3D1"), std::string::npos) << line;
  }

  // A forged token or another entry's sign is refused.
  httplib::Client client("127.0.0.1", web->port);
  auto res = client.Get("/activity/page/1?uid=" + uid() + "&typeS=0123");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  res = client.Get("/activity/page/2?uid=" + uid() + "&typeS=" + huodongToken(uid(), signingKey("activity")) + "&sign=s9");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
}

// Only the exact text "CLOSE" closes the page; "CLOSE" with no page open
// changes nothing. The back key closes an open page first and leaves the
// list only when no page is open.
TEST_F(ActivityPageTest, OnlyCloseClosesAndTheBackKeyClosesThePageFirst) {
  web->set("activity", Json::array({entry(*web, 1, "s1")}));
  ASSERT_NO_FATAL_FAILURE(startClient());
  passLoginLoads();
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  activities()->onWebMessage("CLOSE");  // nothing open
  EXPECT_EQ(bridge->count("closeWebView"), 0u);
  EXPECT_TRUE(activities()->btnBack->isVisible());

  ASSERT_NO_FATAL_FAILURE(tapEntry(0));
  ASSERT_TRUE(activities()->isInWebView);
  for (const char* text : {"close", "CLOSE ", " CLOSE", "CLOSED", "{\"cmd\":\"CLOSE\"}", ""}) {
    bridge->send(text);
    frame();
    EXPECT_TRUE(activities()->isInWebView) << text;
  }
  EXPECT_EQ(bridge->count("closeWebView"), 0u);
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  frame();
  EXPECT_FALSE(activities()->isInWebView);
  EXPECT_EQ(currentPageName(), kHuoDongScene);
  EXPECT_EQ(bridge->count("closeWebView"), 1u);
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3)) << currentPageName();
}

// On the desktop no web view opens: a tap logs it, and the page stays on its
// list with its back button and no wait animation.
TEST_F(ActivityPageTest, WithoutAWebViewATapLeavesTheList) {
  web->set("activity", Json::array({entry(*web, 1, "s1")}));
  ASSERT_NO_FATAL_FAILURE(startClient(1600, 1200, false));
  passLoginLoads();
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  shot("activities_4x3.png");  // the design whole, with bands above and below
  const size_t children = activities()->webview->getChildrenCount();
  ASSERT_NO_FATAL_FAILURE(tapEntry(0));
  EXPECT_TRUE(logged("no web view opened for activity 1"));
  EXPECT_TRUE(onScreen(kNoWebViewTip));  // the player reads why nothing opened
  EXPECT_FALSE(activities()->isInWebView);
  EXPECT_TRUE(activities()->btnBack->isVisible());
  EXPECT_EQ(activities()->webview->getChildrenCount(), children);
  EXPECT_EQ(currentPageName(), kHuoDongScene);
}

// A list of 5,000 long activities keeps its first 1,000 (with a log line),
// and what the user defaults keep of it is a digest, not the list.
TEST_F(ActivityPageTest, AHugeListIsBoundedAndOnlyItsDigestIsStored) {
  Json list = Json::array();
  for (int i = 0; i < 5000; ++i) {
    Json e = entry(*web, i % 3 + 1);
    e["desc"] = std::string(200, 'x');
    list.push_back(e);
  }
  web->set("activity", list);
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(tapActivitiesButton());
  ASSERT_TRUE(webUntil([&] { return activities() && !activities()->list().empty(); }, 400));
  EXPECT_EQ(lobby().announcements().huoDongData.size(), 1000u);
  EXPECT_TRUE(logged("activity list: 5000 entries, only the first 1000 kept"));
  EXPECT_EQ(platform::userDefaults().getString("onlyhuodong", "").size(), 32u);
}

// An entry's page address is only an http or https one.
TEST(ActivityAddress, OnlyWebPagesGetAnAddress) {
  ActivityIdentity who{"1", "t", "p", "unknown", "k", 10, false};
  // ...and one that could not end a header or an attribute: the ticket is
  // appended to it.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://h/x", "/local/page",
                          "https://x.example/a\r\nSet-Cookie: a=1", "https://x.example/a b", "https://h/\"><x"})
    EXPECT_EQ(huodongPageUrl({{"gtUrt", bad}}, who), "") << bad;
  EXPECT_EQ(huodongPageUrl({{"gtUrt", "https://h/p?x=1"}}, who),
            "https://h/p?x=1&huodongVersion=20150129&uid=1&gameid=10&typeS=" + huodongToken("1", "k") +
                "&pn=p&platformType=unknown&ticket=t&canCommit=false");
}

}  // namespace
}  // namespace activitiestest
