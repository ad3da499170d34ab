// The return to the foreground against the real shop and the web half of
// the local server: the order of a rating reply is reported once.
#include "CtrlFixture.h"
#include "moduleLobby/logics/LobbyShop.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"

using namespace ctrltest;

namespace {

class ForegroundTest : public CtrlTest {
 protected:
  bool runUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      platform::httpClient().waitForIo(2);
      frame();
    }
    return done();
  }
  ddzpeer::WebPeer web;
};

TEST_F(ForegroundTest, TheRatingReplysOrderIsReportedOnceOnTheNextReturn) {
  web.set("evaluate", {{"ret", 0}, {"url", "https://store.local/rate"}, {"order", "EV42"}});
  web.pointUrlTable();
  auto& c = makeController();
  startPeer();
  c.run();
  ASSERT_TRUE(runUntil([&] { return c.lobbyLogic->userHasLogined; }));
  auto shop = lobbyShopOf(*c.lobbyLogic);
  ASSERT_TRUE(shop);
  shop->reqGetEvaluate();
  ASSERT_TRUE(runUntil([&] { return web.count("/login/new/gateway/evaluate") == 1 && !shop->order.is_null(); }));

  c.onEnterBackground();
  c.onEnterForeground();
  ASSERT_TRUE(runUntil([&] { return web.count("/login/new/gateway/eva/gm") == 1; }));
  auto report = web.last("/login/new/gateway/eva/gm");
  EXPECT_EQ(report.params["order"], "EV42");
  EXPECT_EQ(report.params["pid"], asString(field(c.lobbyLogic->userData, "ply_guid_")));
  EXPECT_TRUE(shop->order.is_null());

  // The next return reports nothing more.
  c.onEnterBackground();
  c.onEnterForeground();
  runUntil([] { return platform::httpClient().activeCount() == 0; });
  advance(1);
  EXPECT_EQ(web.count("/login/new/gateway/eva/gm"), 1u);
}

}  // namespace
