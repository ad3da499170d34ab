// The return to the foreground against the real shop and the web half of
// the local server: the order of a rating reply is reported at every return.
#include "CtrlFixture.h"
#include "moduleLobby/core/LobbyShop.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"

using namespace ctrltest;

namespace {

class ForegroundTest : public CtrlTest {
 protected:
  ddzpeer::WebPeer web;
};

TEST_F(ForegroundTest, TheRatingReplysOrderIsReportedAtEveryReturn) {
  web.set("evaluate", {{"ret", 0}, {"url", "https://store.local/rate"}, {"order", "EV42"}});
  web.pointUrlTable();
  auto& c = makeController();
  startPeer();
  c.run();
  ASSERT_TRUE(ioFrameUntil([&] { return c.lobbyLogic->userHasLogined(); }));
  auto shop = lobbyShopOf(*c.lobbyLogic);
  ASSERT_TRUE(shop);
  shop->reqGetEvaluate();
  ASSERT_TRUE(ioFrameUntil([&] { return web.count("/login/new/gateway/evaluate") == 1 && !shop->order.is_null(); }));

  c.onEnterBackground();
  c.onEnterForeground();
  ASSERT_TRUE(ioFrameUntil([&] { return web.count("/login/new/gateway/eva/gm") == 1; }));
  auto report = web.last("/login/new/gateway/eva/gm");
  EXPECT_EQ(report.params["order"], "EV42");
  EXPECT_EQ(report.params["pid"], asString(field(c.lobbyLogic->user().record(), "ply_guid_")));
  EXPECT_TRUE(shop->order.is_null());

  // Each later return reports it again, once.
  for (size_t n = 2; n <= 3; ++n) {
    c.onEnterBackground();
    c.onEnterForeground();
    ASSERT_TRUE(ioFrameUntil([&] { return web.count("/login/new/gateway/eva/gm") == n; }));
    EXPECT_EQ(web.last("/login/new/gateway/eva/gm").params["order"], "EV42");
    ioFrameUntil([] { return platform::httpClient().activeCount() == 0; });
    advance(1);
    EXPECT_EQ(web.count("/login/new/gateway/eva/gm"), n);
  }
}

}  // namespace
