// The own hand: slot geometry, the deal's arc and its settling, refreshes that
// keep, slide or rebuild the sprites, and selection and play.
#include <gtest/gtest.h>

#include <cmath>

#include "TableFixture.h"

using namespace engine;

namespace {

class HandTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    makeMe();
  }
  std::vector<CCardSpritePtr> handSprites() { return me->MeCCard; }
  void lift(std::initializer_list<int> slots) {
    for (int k : slots) me->MeCCard[size_t(k - 1)]->setStatus(CCardSprite::ST_SELECTED);
  }
};

}  // namespace

TEST_F(HandTest, SlotGeometry) {
  struct Case {
    int n, k;
    float xFromCentre;
  };
  const Case cases[] = {
      {17, 1, -680}, {17, 17, 680}, {17, 9, 0},      // step 85, W = 16 * 85 + 256
      {20, 1, -807.5f}, {20, 20, 807.5f},            // W = 19 * 85 + 256
      {1, 1, 0},                                      // one card at the centre
      {14, 1, -552.5f},                               // W = 13 * 85 + 256
  };
  for (const Case& c : cases) {
    const Vec2 p = HandLayout::slot(c.k, c.n, 1920);
    EXPECT_NEAR(p.x - 960, c.xFromCentre, 1e-3) << c.n << "/" << c.k;
    EXPECT_FLOAT_EQ(p.y, 166.75f);
  }
  EXPECT_FLOAT_EQ(HandLayout::step(17), 85);
  EXPECT_FLOAT_EQ(HandLayout::step(30), 1920.0f / 31);
  EXPECT_FLOAT_EQ(HandLayout::width(20), 19 * 85 + 256);
}

TEST_F(HandTest, DealArcAndTurns) {
  EXPECT_NEAR(HandLayout::arcPoint(0, 17, 1920).y, 97.656, 1e-3);
  EXPECT_NEAR(HandLayout::arcPoint(8, 17, 1920).y, 170, 1e-3);
  EXPECT_NEAR(HandLayout::arcPoint(8, 17, 1920).x, 960, 1e-3);
  for (int i = 0; i < 17; ++i) EXPECT_FLOAT_EQ(HandLayout::arcAngle(i, 17), -21 + 2 * i);
  EXPECT_FLOAT_EQ(HandLayout::arcAngle(19, 20), 17);
  EXPECT_FLOAT_EQ(HandLayout::arcAngle(1, 20), -19);
}

TEST_F(HandTest, FirstRefreshDealsOnTheArcAndSettlesInSortedSlots) {
  std::vector<CCard> dealt = handOf(17);
  std::reverse(dealt.begin(), dealt.end());  // dealt lowest first
  me->RefreshCard(dealt, false);
  EXPECT_TRUE(host->gameStart);
  EXPECT_EQ(host->acks, 1);  // at once, while the animation runs
  EXPECT_EQ(host->sounds, std::vector<std::string>{"audio_dispatch"});
  ASSERT_EQ(me->MeCCard.size(), 17u);
  EXPECT_EQ(host->hand->getChildrenCount(), 17u);
  EXPECT_EQ(me->MeCCard[0]->getPosition(), Vec2(-1000, 0));

  // Card 3 (dealt fourth) sits on the arc, turned, 0.3 s in.
  advance(0.35);
  auto fourth = me->MeCCard[16 - 3];
  EXPECT_EQ(fourth->getCardValue(), dealt[3]);
  EXPECT_NEAR(fourth->getPositionY(), HandLayout::arcPoint(3, 17, 1920).y, 1e-3);
  EXPECT_FLOAT_EQ(fourth->getRotation(), -15);

  advance(Me::dealSeconds(17) - 0.35 + 0.05);
  for (int k = 1; k <= 17; ++k) {
    auto s = me->MeCCard[size_t(k - 1)];
    EXPECT_EQ(s->getCardValue(), handOf(17)[size_t(k - 1)]) << k;  // hand order
    EXPECT_NEAR(s->getPositionX(), HandLayout::slot(k, 17, 1920).x, 1e-2) << k;
    EXPECT_NEAR(s->getPositionY(), 166.75f, 1e-2);
    EXPECT_NEAR(s->getRotation(), 0, 1e-3);
    EXPECT_EQ(s->getZOrder(), k + 1);
    EXPECT_FLOAT_EQ(s->getScale(), HandLayout::kCardScale);
  }
}

TEST_F(HandTest, FirstRefreshWithNoCardsStillStartsTheGame) {
  me->RefreshCard({}, false);
  EXPECT_TRUE(host->gameStart);
  EXPECT_EQ(host->acks, 1);
  EXPECT_EQ(host->sounds.size(), 1u);
  EXPECT_TRUE(me->MeCCard.empty());
}

TEST_F(HandTest, LaterRefreshesKeepSlideOrRebuild) {
  host->gameStart = true;
  me->RefreshCard(handOf(17), false);  // after a reconnect: rebuilt at once, no deal
  EXPECT_EQ(host->acks, 0);
  EXPECT_TRUE(host->sounds.empty());
  ASSERT_EQ(me->MeCCard.size(), 17u);
  EXPECT_NEAR(me->MeCCard[0]->getPositionX(), 960 - 680, 1e-3);
  const auto before = me->MeCCard;

  // The same cards without force: nothing moves, the same sprites stay.
  me->MeCCard[3]->setPositionX(12345);
  me->RefreshCard(handOf(17), false);
  EXPECT_EQ(me->MeCCard, before);
  EXPECT_FLOAT_EQ(me->MeCCard[3]->getPositionX(), 12345);

  // With force every sprite is made again, at its slot at once.
  me->RefreshCard(handOf(17), true);
  EXPECT_NE(me->MeCCard[0], before[0]);
  EXPECT_NEAR(me->MeCCard[3]->getPositionX(), HandLayout::slot(4, 17, 1920).x, 1e-3);
  EXPECT_EQ(host->hand->getChildrenCount(), 17u);

  // Two cards fewer: those leave, the others slide to their new slots in 0.5 s.
  const auto kept = me->MeCCard;
  std::vector<CCard> fewer = handOf(17);
  fewer.erase(fewer.begin() + 5);
  fewer.erase(fewer.begin());
  me->RefreshCard(fewer, false);
  ASSERT_EQ(me->MeCCard.size(), 15u);
  EXPECT_EQ(host->hand->getChildrenCount(), 15u);
  EXPECT_EQ(me->MeCCard[0], kept[1]);
  advance(0.25);
  EXPECT_GT(std::abs(me->MeCCard[14]->getPositionX() - HandLayout::slot(15, 15, 1920).x), 1);  // on its way
  advance(0.3);
  for (int k = 1; k <= 15; ++k) {
    EXPECT_NEAR(me->MeCCard[size_t(k - 1)]->getPositionX(), HandLayout::slot(k, 15, 1920).x, 1e-2) << k;
  }

  // Three more cards: the whole hand is rebuilt at once.
  me->RefreshCard(handOf(18), false);
  ASSERT_EQ(me->MeCCard.size(), 18u);
  EXPECT_NE(me->MeCCard[1], kept[1]);
  EXPECT_NEAR(me->MeCCard[17]->getPositionX(), HandLayout::slot(18, 18, 1920).x, 1e-3);
}

TEST_F(HandTest, SelectionIsClassifiedOnlyWhenTheHandHoldsIt) {
  host->gameStart = true;
  me->RefreshCard(handOf(17), false);
  // handOf(17): jokers, four twos, four aces, four kings, three queens.
  lift({3, 4});  // a pair of twos
  EXPECT_EQ(me->GetSelectedCard(0), 1);
  EXPECT_EQ(me->GetPlayCards().m_cDiscardingType.m_nTypeNum, kTypePair);
  lift({7});  // two twos and an ace: no play
  EXPECT_EQ(me->GetSelectedCard(0), 0);

  // A sprite whose card the hand model does not hold gives 0 without classifying.
  me->GetPlayCards().m_cDiscardingType = CCardsType{};
  me->MeCCard[0]->setCard(std::make_shared<CCard>(card(3, 3)));
  me->MeCCard[0]->setStatus(CCardSprite::ST_SELECTED);
  for (int k : {3, 4, 7}) me->MeCCard[size_t(k - 1)]->setStatus(CCardSprite::ST_UNSELECTED);
  EXPECT_EQ(me->GetSelectedCard(0), 0);
  EXPECT_EQ(me->GetPlayCards().m_cDiscardingType.m_nTypeNum, kTypeNone);
}

TEST_F(HandTest, PlayMovesTheSelectionIntoTheRowAndRelaysTheRest) {
  host->gameStart = true;
  host->landlord = 0;
  me->RefreshCard(handOf(17), false);
  lift({11, 12, 13});  // three kings
  ASSERT_EQ(me->GetSelectedCard(0), 1);
  auto played = std::vector<CCardSpritePtr>{me->MeCCard[10], me->MeCCard[11], me->MeCCard[12]};
  me->PlaySelectCard();
  EXPECT_EQ(me->MeCCard.size(), 14u);
  EXPECT_EQ(me->play_card_->getChildrenCount(), 3u);
  for (auto& s : played) EXPECT_EQ(s->getStatus(), CCardSprite::ST_UNSELECTED);
  advance(0.55);
  const float xs[] = {-168, -100.4f, -32.8f};
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(played[size_t(j)]->getParent(), me->play_card_.get());
    EXPECT_NEAR(played[size_t(j)]->getPositionX(), xs[j], 1e-2);
    EXPECT_NEAR(played[size_t(j)]->getPositionY(), 0, 1e-2);
    EXPECT_FLOAT_EQ(played[size_t(j)]->getScale(), 0.9f);
    EXPECT_EQ(played[size_t(j)]->getAnchorPoint(), Vec2(0, 0));
  }
  // The landlord's play marks its last card only.
  EXPECT_FALSE(played[0]->cardMark);
  EXPECT_FALSE(played[1]->cardMark);
  EXPECT_TRUE(played[2]->cardMark);
  for (int k = 1; k <= 14; ++k) {
    EXPECT_NEAR(me->MeCCard[size_t(k - 1)]->getPositionX(), HandLayout::slot(k, 14, 1920).x, 1e-2) << k;
  }
  EXPECT_TRUE(host->sounds.empty());  // no wild card: no out-card sound
}

TEST_F(HandTest, WildPairShowsThePlayedAsValue) {
  host->gameStart = true;
  me->GetPlayCards().SetBaoValue(9);
  me->RefreshCard({card(9, 2), card(7, 1), card(5, 0), card(4, 3)}, false);
  // Hand order puts the wild nine first.
  ASSERT_EQ(me->MeCCard[0]->getCardValue().m_nValue, 9);
  lift({1, 2});
  ASSERT_EQ(me->GetSelectedCard(0), 1);
  EXPECT_EQ(me->MeCCard[0]->getCardValue().m_nCard_Baovalue, 7);  // written back to the sprite's record
  me->PlaySelectCard();
  advance(0.5);
  ASSERT_EQ(me->play_card_->getChildrenCount(), 2u);
  std::vector<CCardSpritePtr> row;
  for (auto& n : me->play_card_->getChildren()) row.push_back(std::dynamic_pointer_cast<CCardSprite>(n));
  // Value order: the wild nine played as a 7 of clubs (7 * 4 + 2) before the 7 of hearts (7 * 4 + 1).
  EXPECT_EQ(row[0]->getCardValue().m_nValue, 9);
  EXPECT_EQ(row[0]->shownValue(), 7);
  EXPECT_NEAR(row[0]->getPositionX(), -(40 + 256) / 2.0f, 1e-2);
  EXPECT_EQ(row[1]->getCardValue(), card(7, 1));
  EXPECT_NEAR(row[1]->getPositionX(), -(40 + 256) / 2.0f + 67.6f, 1e-2);
  EXPECT_EQ(std::count(host->sounds.begin(), host->sounds.end(), "audio_out_card"), 1);
  EXPECT_EQ(me->MeCCard.size(), 2u);
}

TEST_F(HandTest, PlayDuringASlideLandsInTheRow) {
  host->gameStart = true;
  me->RefreshCard(handOf(17), false);
  std::vector<CCard> fewer = handOf(17);
  fewer.erase(fewer.begin());
  me->RefreshCard(fewer, false);  // the cards start sliding
  advance(0.1);
  lift({16});
  ASSERT_EQ(me->GetSelectedCard(0), 1);
  auto played = me->MeCCard[15];
  me->PlaySelectCard();
  advance(0.6);
  EXPECT_NEAR(played->getPositionX(), -128, 1e-2);
  EXPECT_NEAR(played->getPositionY(), 0, 1e-2);
}

TEST_F(HandTest, RepeatedCardsFromTheServerRebuildTheHand) {
  host->gameStart = true;
  me->RefreshCard({card(14, 0), card(9, 1)}, false);
  me->RefreshCard({card(14, 0), card(14, 0), card(14, 0)}, false);
  ASSERT_EQ(me->MeCCard.size(), 3u);
  EXPECT_EQ(host->hand->getChildrenCount(), 3u);
  // A first deal with a repeated card still gives every sprite a slot.
  host->gameStart = false;
  me->RefreshCard({card(5, 0), card(5, 0)}, false);
  ASSERT_EQ(me->MeCCard.size(), 2u);
  EXPECT_NE(me->MeCCard[0], me->MeCCard[1]);
  EXPECT_TRUE(me->MeCCard[0] && me->MeCCard[1]);
}
