// The player information pop-up of a seat the local game server filled:
// the snapshot of the seat's record, the short number forms, the VIP badge
// rules and the head picture arriving before or after the pop-up closed.
#include "PanelsFixture.h"
#include "moduleDdz/logics/Player.h"
#include "moduleDdz/views/InformationLayer.h"

namespace panelstest {
namespace {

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
  std::shared_ptr<InformationLayer> open() {
    session->showInformation(seat.get());
    frames(1);
    return popUpView<InformationLayer>("InformationLayer");
  }
  std::shared_ptr<Player> seat;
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
  seat->headimage_ = "http://127.0.0.1:1/head/7.png";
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
  // The head picture: asked once with the cache, shown when it arrives.
  ASSERT_EQ(pictures.asked.size(), 1u);
  EXPECT_EQ(pictures.asked[0].address, "http://127.0.0.1:1/head/7.png");
  // The download lands in the cache folder as a file of its own.
  std::string downloaded = tmp.file("head7.png");
  std::filesystem::copy_file(platform::fullPathForFilename(kDefaultHeadImage), downloaded);
  pictures.asked[0].done(downloaded);
  EXPECT_EQ(v->headicon->getTexture()->key(), downloaded);
  screenshot("information.png");
  tapNode(v->outletAs<engine::Node>("onPressBack") ? v->outletAs<engine::Node>("onPressBack")
                                                     : v->rootNode->findDescendantByName("onPressBack"));
  EXPECT_FALSE(shown("InformationLayer"));

  // Closed before the picture arrives: nothing is left behind when it does.
  open();
  ASSERT_EQ(pictures.asked.size(), 2u);
  backKey();
  EXPECT_FALSE(shown("InformationLayer"));
  frames(2);
  pictures.asked[1].done(downloaded);
  frames(2);
}

TEST_F(InformationTest, VipBadgeRulesAndNoHeadAddress) {
  seatFromServer();
  Json& r = *seat->player_attr_;
  r["ply_vip_"] = {{"level_", 3}, {"status_", 0}};
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->spriteVip->getTexture()->key(), "images/VIP/viplblx3.png");
  EXPECT_TRUE(pictures.asked.empty());  // no address: the layout's head stays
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
