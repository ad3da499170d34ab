// The player information pop-up of a seat the local game server filled:
// the snapshot of the seat's record, the short number forms, the VIP badge
// rules and the head picture arriving before or after the pop-up closed.
#include "PanelsFixture.h"
#include "moduleDdz/logics/Player.h"
#include "moduleTable/views/InformationLayer.h"
#include "platform/HttpClient.h"
#include "qapFW/util/ResourceManager.h"
#include "support/LocalHttpServer.h"

namespace panelstest {
namespace {

// Head pictures by path; a request for "/slow/..." waits for release().
class HeadServer : public testsupport::LocalHttpServer {
 public:
  HeadServer() {
    svr.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.path.rfind("/slow/", 0) == 0) holdUntilReleased();
      std::lock_guard<std::mutex> lock(mu);
      ++requests;
      res.set_content(png, "image/png");
    });
    start();
  }
  std::string png;
  int requests = 0;
};

class InformationTest : public PanelsTest {
 protected:
  // The right-hand seat with the server's record of that player.
  void seatFromServer() {
    gametest::Events ev(*session, {GameLogic::MSG_Socket_JoinTable});
    seated();
    ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_JoinTable) == 1; }));
    const Json& players = ev.last(GameLogic::MSG_Socket_JoinTable)->message["table_attrs_"]["players_"];
    ASSERT_EQ(players.size(), 3u);
    seat = std::make_shared<Player>(nullptr);
    seat->player_attr_ = std::make_shared<Json>(players[1]);
  }
  void SetUp() override {
    PanelsTest::SetUp();
    platform::setWritablePath(tmp.path());
    qap::services().resourceManager = std::make_shared<ResourceManager>();
    server.png = *platform::readAll(platform::fullPathForFilename(kDefaultHeadImage));
  }
  void TearDown() override {
    server.stop();
    platform::httpClient().cancelAll();
    PanelsTest::TearDown();
    platform::resetWritablePath();
  }
  bool drive(const std::function<bool()>& done) { return platform::httpClient().driveUntil(done, 5000); }
  std::shared_ptr<InformationLayer> open() {
    session->showInformation(seat.get());
    frames(1);
    return popUpView<InformationLayer>("InformationLayer");
  }
  std::shared_ptr<Player> seat;
  HeadServer server;
};

TEST(InformationResult, WinsAndLossesInTheShortNumberForm) {
  const std::tuple<int64_t, int64_t, const char*> cases[] = {
      {10000, 3, "1万胜/3败"}, {100000000, 0, "1亿胜/0败"}, {9999, 12, "9999胜/12败"}, {123450000, 20000, "1亿2345万胜/2万败"}};
  for (auto [w, l, t] : cases) EXPECT_EQ(InformationLayer::resultText(w, l), t) << w;
}

TEST_F(InformationTest, ShowsTheSeatsRecordAndItsHeadPicture) {
  seatFromServer();
  Json& r = *seat->player_attr_;
  EXPECT_EQ(getString(r, "nickname_"), "机器人甲");
  r["nickname_"] = "一二三四五六七八九十";
  r["param_2_"] = 8;
  r["money_"] = 123456;
  r["gift_"] = 88;
  r["won_"] = 10000;
  r["lost_"] = 3;
  r["ply_vip_"] = {{"level_", 15}, {"status_", 1}};
  seat->headimage_ = server.url("/head/7.png");
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_EQ(text(v->lableLevel), "Lv 8");
  EXPECT_EQ(text(v->nickname), "一二三四五六七");
  EXPECT_EQ(text(v->money), "123456");
  EXPECT_EQ(text(v->credits), "88");
  EXPECT_EQ(text(v->result), "1万胜/3败");
  EXPECT_TRUE(v->spriteVip->isVisible());
  EXPECT_EQ(v->spriteVip->getTexture()->key(), "images/VIP/viplbl12.png");
  // A snapshot: later changes of the seat do not show.
  r["money_"] = 1;
  frames(2);
  EXPECT_EQ(text(v->money), "123456");
  // The head picture comes from the server into the download cache and shows.
  auto cached = qap::services().resourceManager->cachePathOf(seat->headimage_);
  ASSERT_TRUE(drive([&] { return v->headicon->getTexture()->key() == cached; }));
  EXPECT_EQ(server.requests, 1);
  screenshot("information.png");
  tapNode(v->outletAs<engine::Node>("onPressBack") ? v->outletAs<engine::Node>("onPressBack")
                                                     : v->rootNode->findDescendantByName("onPressBack"));
  EXPECT_FALSE(shown("InformationLayer"));

  // Closed before the picture arrives: nothing is left behind when it does.
  seat->headimage_ = server.url("/slow/8.png");
  open();
  ASSERT_TRUE(drive([&] { return server.heldCount() == 1; }));
  backKey();
  EXPECT_FALSE(shown("InformationLayer"));
  frames(2);
  server.release();
  ASSERT_TRUE(drive([&] { return platform::httpClient().activeCount() == 0; }));
  EXPECT_EQ(server.requests, 2);
  frames(2);
  EXPECT_EQ(sm->popUpCount(), 0u);
}

TEST_F(InformationTest, VipBadgeRulesAndNoHeadAddress) {
  seatFromServer();
  Json& r = *seat->player_attr_;
  r["ply_vip_"] = {{"level_", 3}, {"status_", 0}};
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->spriteVip->getTexture()->key(), "images/VIP/viplblx3.png");
  // No address: nothing is asked for and the layout's own head stays.
  EXPECT_EQ(platform::httpClient().activeCount(), 0u);
  EXPECT_EQ(v->headicon->getTexture()->key(), kDefaultHeadImage);
  backKey();
  r["ply_vip_"] = {{"level_", 0}, {"status_", 1}};
  v = open();
  EXPECT_FALSE(v->spriteVip->isVisible());
  backKey();
  plugins->switches["novip"] = true;
  r["ply_vip_"] = {{"level_", 5}, {"status_", 1}};
  v = open();
  EXPECT_FALSE(v->spriteVip->isVisible());
  backKey();
  // Nothing opens in a match.
  session->isMatch = 1;
  EXPECT_FALSE(open());
}

}  // namespace
}  // namespace panelstest
