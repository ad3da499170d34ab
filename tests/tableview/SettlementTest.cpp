// The settlement on the table page: the scores counting at their seats, the
// overlay by the result, the result buttons online and offline, the close
// button and the gift-pack chance. (The 9 s countdown that asks for the next
// deal runs against the server in HandPlayTest.)
#include "TableViewFixture.h"

using namespace engine;

namespace tableview {
namespace {

class SettlementTest : public TableViewTest {
 protected:
  void SetUp() override {
    TableViewTest::SetUp();
    openPage();
  }
  // The session's settlement record with the three scores by view seat.
  void settle(int bType, int64_t own, int64_t right, int64_t left) {
    settledAt = platform::scheduler().now();
    session->result["vecUserResult"] = Json::array({{{"nScore", own}}, {{"nScore", right}}, {{"nScore", left}}});
    view->OnGameResult(Json{{"bType", bType}}, std::nullopt);
  }
  // Steps frames until the counts have started (1.5 s after the notice).
  void untilCounting() {
    for (int i = 0; i < 120 && !view->listLabelRock[1]; ++i) frame(1);
    ASSERT_TRUE(view->listLabelRock[1]);
  }
  double settledAt = 0;
  std::string score(int k) { return view->listLabelRock[size_t(k)] ? view->listLabelRock[size_t(k)]->getString() : "<none>"; }
};

TEST_F(SettlementTest, ScoresCountUpAtTheirSeats) {
  settle(1, 0, 18, -19);
  // Every result counts one game for the analytics.
  EXPECT_EQ(host->count("counter"), 1u);
  EXPECT_EQ(host->last("counter")->args, (Json{"matchCounter", 1}));
  frame(62);
  EXPECT_TRUE(view->aniResult->isVisible());
  EXPECT_FALSE(view->listLabelRock[1]);
  untilCounting();
  EXPECT_NEAR(platform::scheduler().now() - settledAt, 1.5, 0.02);
  // Below 19 the final value at once; 19 shows "0" for one step first.
  EXPECT_EQ(score(1), ":0");
  EXPECT_EQ(score(2), ":18");
  EXPECT_EQ(score(3), "0");
  frame(1);
  EXPECT_EQ(score(3), ";19");
  // Each label stands on its seat's ready mark.
  const Vec2 tip = view->seat(1)->meTip->getPosition();
  EXPECT_NEAR(view->listLabelRock[2]->getPositionX(), tip.x, 0.5);
  EXPECT_NEAR(view->listLabelRock[2]->getPositionY(), tip.y, 0.5);
  // The own score of 0 counts as a win.
  bool winTitle = false;
  for (const auto& n : view->rootNode->getChildren())
    if (auto s = std::dynamic_pointer_cast<Sprite>(n); s && n->getTag() == GameSceneView::kSettlementTag && s->getTexture())
      winTitle = winTitle || s->getTexture()->key().find("jiesuan_ying") != std::string::npos;
  EXPECT_TRUE(winTitle);
}

TEST_F(SettlementTest, LargeScoresCountInGrowingSteps) {
  settle(2, -5000, 2500, 2500);
  untilCounting();
  EXPECT_EQ(score(1), "0");
  frame(1);
  std::vector<int64_t> seen;
  for (int i = 0; i < 200 && score(1) != ";5000"; ++i) {
    const std::string t = score(1);
    ASSERT_EQ(t[0], ';') << t;
    seen.push_back(std::stoll(t.substr(1)));
    frame(1);
  }
  EXPECT_EQ(score(1), ";5000");
  ASSERT_GT(seen.size(), 12u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  // The fraction grows by 1.15 a step: early steps grow.
  for (size_t i = 2; i < 10; ++i) EXPECT_GE(seen[i] - seen[i - 1], seen[i - 1] - seen[i - 2]) << i;
  EXPECT_EQ(score(2), ":2500");
}

TEST_F(SettlementTest, OtherResultsShowOnlyTheCards) {
  view->seat(1)->GetPlayCards().m_cCards = {CCard{0, 14, 0}, CCard{1, 3, 0}};
  view->seat(2)->GetPlayCards().m_cCards = {CCard{0, 0, 0}};  // face down
  settle(3, 100, -50, -50);
  frame(120);
  EXPECT_FALSE(view->aniResult);
  EXPECT_FALSE(view->rootNode->getChildByTag(GameSceneView::kSettlementTag));
  EXPECT_EQ(view->seat(1)->play_card_->getChildrenCount(), 2u);
  EXPECT_EQ(view->seat(2)->play_card_->getChildrenCount(), 0u);
}

TEST_F(SettlementTest, ResultButtonsOnlineAndTheirCountdown) {
  settle(1, 300, -150, -150);
  untilCounting();
  ASSERT_TRUE(view->btnNext && view->btnChang);
  EXPECT_TRUE(view->btnNext->isVisible());
  EXPECT_EQ(view->btnNextCountdown->getString(), "9");
  // Online, at the top level of its kind (no higher room): the mini-game picture.
  EXPECT_NE(view->btnChangPicture->getTexture()->key().find("paiju_lan_laba"), std::string::npos);
  EXPECT_LT(view->btnChang->getPositionX(), view->btnNext->getPositionX());
  frame(60 * 4);
  EXPECT_EQ(view->btnNextCountdown->getString(), "5");
  // The higher-room button stops the count.
  tapNode(view->btnChang);
  frame(60 * 6);
  EXPECT_EQ(view->countdown, 0);
  EXPECT_TRUE(view->aniResult);

  // A higher room of the same kind: the higher-room picture.
  lobby->setRooms(Json::array({{{"isLaiZi", 0}, {"level", "2"}}}));
  view->showResultButton(true, true);
  EXPECT_NE(view->btnChangPicture->getTexture()->key().find("paiju_lan_gaobeichang"), std::string::npos);
  EXPECT_EQ(view->countdown, 0) << "no count for a bankrupt player";

  // The close button: the table reset, the ready buttons, no ready sent.
  ctrl->set_is_game_start(false);
  view->onPressResultClose();
  EXPECT_FALSE(view->rootNode->getChildByTag(GameSceneView::kSettlementTag));
  EXPECT_FALSE(view->listLabelRock[1]);
  EXPECT_FALSE(view->btnNext->isVisible());
  EXPECT_TRUE(view->slotButton[3]->isVisible());
  EXPECT_EQ(view->slotFace[3]->getTag(), ActionCode::Ready);
}

TEST_F(SettlementTest, OfflineOneButtonWithoutCountdown) {
  host->robot = 1;
  ctrl->is_robot = 1;
  settle(2, 100, -50, -50);
  untilCounting();
  ASSERT_TRUE(view->btnNext);
  EXPECT_FALSE(view->btnChang);
  EXPECT_NEAR(view->btnNext->getPositionX(), 960, 0.5);
  EXPECT_EQ(view->countdown, 0);
  tapNode(view->btnNext);
  EXPECT_FALSE(view->aniResult);
  EXPECT_EQ(view->slotFace[3]->getTag(), ActionCode::Ready);
}

TEST_F(SettlementTest, GiftPackChanceByCoins) {
  struct Case {
    int64_t coins;
    int draw;
    bool opens;
  };
  for (const Case& c : {Case{999, 1, false}, Case{1000, 15, true}, Case{9999, 16, false}, Case{10000, 5, true},
                        Case{10000, 6, false}}) {
    SCOPED_TRACE(c.coins);
    app->offers.clear();
    (*view->seat(0)->getPlyData())["money_"] = c.coins;
    view->drawGiftChance = [&c] { return c.draw; };
    settle(1, 100, -50, -50);
    frame(95);
    EXPECT_EQ(!app->offers.empty() && app->offers.back().rfind("giftOffer:", 0) == 0, c.opens);
    view->onPressResultClose();
  }
}

// An opponent who is ready again while the scores count: the wide score and
// the ready mark are both seen, neither on top of the other.
TEST_F(SettlementTest, AReadyMarkBesideAnOpponentsScoreStaysClearOfIt) {
  settle(2, -2000000, 1000000, 1000000);
  untilCounting();
  frame(200);
  auto worldBox = [](const NodePtr& n) {
    const Rect b = n->getBoundingBox();
    const Vec2 lo = n->getParent()->convertToWorldSpace(b.origin);
    const Vec2 hi = n->getParent()->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
    return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
  };
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    Player* p = view->seat(k - 1);
    p->ShowTips(12);
    frame(30);  // the mark's pop-in has ended
    ASSERT_TRUE(p->meTip->isVisible());
    const auto& label = view->listLabelRock[size_t(k)];
    ASSERT_EQ(label->getString(), ":1000000");
    const Rect scoreBox = worldBox(label), tipBox = worldBox(p->meTip);
    EXPECT_FALSE(scoreBox.intersectsRect(tipBox))
        << "score " << scoreBox.getMinX() << "," << scoreBox.getMinY() << " " << scoreBox.size.width << "x"
        << scoreBox.size.height << "; ready mark " << tipBox.getMinX() << "," << tipBox.getMinY() << " "
        << tipBox.size.width << "x" << tipBox.size.height;
  }
}

}  // namespace
}  // namespace tableview
