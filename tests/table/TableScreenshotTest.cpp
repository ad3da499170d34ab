// Three seats and a dealt hand of 20 cards on the felt, drawn by the headless
// renderer: the key nodes are checked and the picture is saved into the test
// build folder (tests/table/screenshots/table_seats.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "engine/Director.h"

using namespace engine;

namespace {

class TableScreenshotTest : public TableTest {};

// Compares each colour channel by itself with an inclusive tolerance and ignores alpha.
bool near(Color4B c, Color3B want, int tol) {
  return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

}  // namespace

TEST_F(TableScreenshotTest, ThreeSeatsAndAHandOfTwenty) {
  auto felt = Sprite::create("images/YouXi/game_bg_zhuozi.png");
  felt->setScale(2);
  felt->setPosition(960, 540);
  // Depth -10 puts the felt behind the seats and cards, which use higher depths on the same root.
  host->root->addChild(felt, -10);

  host->landlord = 0;
  auto mine = makeMe();
  auto right = makeSeat(1);
  auto left = makeSeat(2);
  mine->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 1}, {"nickname_", "我自己"}, {"money_", 128000},
                                                {"ply_vip_", {{"level_", 3}}}}));
  right->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 2}, {"nickname_", "右边的玩家名字很长"}, {"money_", 5000}}));
  left->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 3}, {"nickname_", "Lefty"}, {"money_", 900},
                                                {"ply_vip_", {{"level_", 7}}}}));
  mine->RefreshHeadIcon(1, false);
  right->RefreshHeadIcon(0, false);
  left->RefreshHeadIcon(0, false);

  // A landlord's hand of 20 cards: every suit, the courts, both jokers.
  std::vector<CCard> dealt = {card(16, 1), card(16, 0), card(15, 0), card(15, 1), card(14, 2), card(14, 3),
                              card(13, 0), card(13, 1), card(12, 2), card(12, 3), card(11, 0), card(11, 1),
                              card(10, 2), card(10, 3), card(9, 0),  card(8, 1),  card(7, 2),  card(6, 3),
                              card(4, 0),  card(3, 1)};
  // Dealt in reverse, so the order checked below can come only from the sort in RefreshCard.
  std::reverse(dealt.begin(), dealt.end());
  mine->RefreshCard(dealt, false);
  // Waits out the whole deal plus six frames. Earlier, cards could still be on their way to the
  // slots that are checked below.
  advance(Me::dealSeconds(20) + 0.1);
  // Indexes 9 and 10 are the slots k = 10 and 11 in the loop below, since slots count from 1.
  mine->MeCCard[9]->setStatus(CCardSprite::ST_SELECTED);
  mine->MeCCard[10]->setStatus(CCardSprite::ST_SELECTED);

  right->RefreshCard(handOf(12));
  // Two cards are few enough to raise the alarm that is checked below, while the twelve on the
  // right are not.
  left->RefreshCard(handOf(2));
  right->OnPlayCardNot(Json{{"vecCards",
                             {{{"m_nValue", 5}, {"m_nColor", 1}}, {{"m_nValue", 6}, {"m_nColor", 0}},
                              {{"m_nValue", 7}, {"m_nColor", 3}}, {{"m_nValue", 8}, {"m_nColor", 2}},
                              {{"m_nValue", 9}, {"m_nColor", 1}}}}});
  left->ShowTips(9);
  // Long enough for the five-card row to settle, which takes about 0.65 s, and short enough for
  // the pass tip to be still up, as it hides after 3 s.
  advance(1.0);

  // Key nodes: the hand in its slots, the lifted pair, the counters and the labels.
  ASSERT_EQ(mine->MeCCard.size(), 20u);
  for (int k = 1; k <= 20; ++k) {
    auto s = mine->MeCCard[size_t(k - 1)];
    EXPECT_NEAR(s->getPositionX(), HandLayout::slot(k, 20, 1920).x, 1e-2);
    // A selected card is lifted by 26 units, from 166.75 to 192.75, and keeps its x.
    EXPECT_FLOAT_EQ(s->getPositionY(), (k == 10 || k == 11) ? 192.75f : 166.75f);
  }
  EXPECT_EQ(mine->MeCCard[0]->getCardValue(), card(16, 1));
  auto counterText = [](const PlayerPtr& p) {
    return std::dynamic_pointer_cast<LabelAtlas>(p->cardback->getChildByTag(1))->getString();
  };
  EXPECT_EQ(counterText(right), "12");
  EXPECT_EQ(counterText(left), "2");
  EXPECT_TRUE(left->cardAlarm);
  EXPECT_EQ(right->labelPlayername->getString(), "右边的玩家名字");
  EXPECT_EQ(mine->lableUsericonmoney->getString(), "128000");
  EXPECT_EQ(right->play_card_->getChildrenCount(), 5u);
  EXPECT_TRUE(left->meTip->isVisible());

  // Pixels are read from the last drawn frame, so the stage has to be drawn again before sampling.
  frame(2);
  auto& d = Director::instance();
  // The first card's face is white paper; the felt shows above the hand.
  const Vec2 first = HandLayout::slot(1, 20, 1920);
  // The point lies in the lower left part of the first card, away from its corner index at the
  // top, so plain paper is expected there.
  EXPECT_TRUE(near(d.pixelAtWorld({first.x - 110, first.y - 150}), Color3B(241, 239, 232), 30));
  EXPECT_GT(d.pixelAtWorld({960, 560}).g, d.pixelAtWorld({960, 560}).r + 20);
  // The ace of diamonds' red corner index lies in the visible strip of its slot.
  bool red = false;
  // Slot 5 is index 4. After two jokers and two twos comes the ace with the higher colour number,
  // so card(14, 3) stands before card(14, 2).
  const Vec2 ace = HandLayout::slot(5, 20, 1920);
  ASSERT_EQ(mine->MeCCard[4]->getCardValue(), card(14, 3));
  // Searches a strip 50 wide and 60 high in steps of 2 instead of testing one pixel, so small
  // shifts of the glyph do not matter. Only the left edge is searched, because the next card
  // covers the rest.
  for (float x = ace.x - 100; x < ace.x - 50 && !red; x += 2) {
    for (float y = ace.y + 90; y < ace.y + 150 && !red; y += 2) {
      Color4B c = d.pixelAtWorld({x, y});
      red = c.r > 150 && c.g < 80 && c.b < 90;
    }
  }
  EXPECT_TRUE(red);

  const auto dir = std::filesystem::path(DDZ_TEST_OUTPUT_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  const auto file = dir / "table_seats.png";
  ASSERT_TRUE(d.saveScreenshot(file.string()));
  // A lower bound on the size catches a file that was created but holds hardly any picture.
  EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

TEST_F(TableScreenshotTest, FullFacesAndMarks) {
  auto felt = LayerColor::create(Color4B(29, 101, 66, 255));
  host->root->addChild(felt, -10);
  // The seventh card is a wild 6 standing for 10, passed with 6 as the wild value, and the last
  // one, with value 0, shows its back.
  const std::vector<CCardSpritePtr> cards = {
      CCardSprite::create(host.get(), card(11, 0), 0), CCardSprite::create(host.get(), card(12, 1), 0),
      CCardSprite::create(host.get(), card(13, 2), 0), CCardSprite::create(host.get(), card(13, 3), 0),
      CCardSprite::create(host.get(), card(16, 0), 0), CCardSprite::create(host.get(), card(16, 1), 0),
      CCardSprite::create(host.get(), card(6, 2, 10), 6, std::nullopt, true),
      CCardSprite::create(host.get(), card(10, 1), 0), CCardSprite::create(host.get(), card(0, 0), 0),
  };
  cards[7]->showMark();
  cards[3]->setTempStatus(CCardSprite::ST_TEMP_STATUS);
  for (size_t i = 0; i < cards.size(); ++i) {
    // Five cards to a row, 400 apart: index 7 lands at x = 140 + 2 * 400 = 940 in the lower row,
    // at y = 340.
    cards[i]->setPosition(140 + float(i % 5) * 400, i < 5 ? 800 : 340);
    host->root->addChild(cards[i]);
  }
  // Replaces the grid place set in the loop. Subtracting 116 and 153 from the wanted centre (1640,
  // 340) gives the corner (1524, 187).
  cards[8]->setPosition(1640 - 116, 340 - 153);  // a back is placed by its lower-left corner
  frame(2);
  auto& d = Director::instance();
  EXPECT_EQ(cards[6]->shownValue(), 10);
  // The landlord mark sits in the ten's top-right corner.
  const Vec2 mark = cards[7]->face()->convertToWorldSpace({176.5f, 240});
  Color4B c = d.pixelAtWorld(mark);
  // Strong red with little blue tells the mark from the pale card paper, whose blue is far above
  // 120.
  EXPECT_GT(c.r, 180);
  EXPECT_LT(c.b, 120);
  const auto dir = std::filesystem::path(DDZ_TEST_OUTPUT_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(d.saveScreenshot((dir / "card_faces.png").string()));
}
