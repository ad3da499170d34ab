// The card sprite: the face it composes for each kind of card, the back of an
// unknown card, lift, drag mark, mask and marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "moduleDdz/views/CCardSprite.h"

using namespace engine;

namespace {

// One decoration of a face: its image, the strip cell it shows (-1: whole
// image), its rotation and its position on the face.
struct Deco {
  std::string image;
  int cell;
  float rotation;
  Vec2 pos;
};

// Lists the face's sprites in child order, which the expected tables rely on; children that are
// not sprites are skipped. A sprite without a face gives an empty list.
std::vector<Deco> decorations(const CCardSprite& s) {
  std::vector<Deco> out;
  if (!s.face()) return out;
  for (const NodePtr& n : s.face()->getChildren()) {
    auto sp = std::dynamic_pointer_cast<Sprite>(n);
    if (!sp) continue;
    const std::string key = sp->getTexture()->key();
    int cell = -1;
    const float w = sp->getTextureRect().size.width;
    if (key.find("puke_shuzi") != std::string::npos || key.find("puke_wang") != std::string::npos) {
      // Recovers the cell from the texture rectangle: its left edge divided by the cell width,
      // with 0.5 added so that a float error rounds to the nearest cell. An edge at 6.99 widths
      // gives 7, not 6.
      cell = int(sp->getTextureRect().origin.x / w + 0.5f);
    }
    // Keeps the file name only, so the cases need no folder. With no slash in the key, npos + 1
    // wraps to 0 and the whole key stays.
    out.push_back({key.substr(key.rfind('/') + 1), cell, sp->getRotation(), sp->getPosition()});
  }
  return out;
}

// One card with the wild value and show flag passed to create; shown is the value the sprite must
// then report.
struct FaceCase {
  const char* name;
  CCard card;
  int bao;
  bool isshow;
  std::vector<std::pair<std::string, int>> images;  // image, cell, in drawing order
  int shown;
};

class CardSpriteTest : public TableTest {};

}  // namespace

TEST_F(CardSpriteTest, FacesAreComposedFromTheirParts) {
  // The digit cell is (value - 2) mod 13: nine gives 7, ace (14) gives 12 and two (15) wraps to 0.
  // Suits 1 and 3 use the first digit strip, 0 and 2 the second. Number cards and the ace have
  // four parts, jack and king three, jokers two, and a wild card adds its mark last. The wild five
  // takes on the nine only when the show flag is set.
  const std::vector<FaceCase> cases = {
      {"nine of hearts", card(9, 1), 0, false,
       {{"puke_shuzi1.png", 7}, {"puke_hongtao1.png", -1}, {"puke_hongtao1.png", -1}, {"puke_shuzi1.png", 7}}, 9},
      {"two of spades uses cell 0", card(15, 0), 0, false,
       {{"puke_shuzi2.png", 0}, {"puke_heitao1.png", -1}, {"puke_heitao1.png", -1}, {"puke_shuzi2.png", 0}}, 15},
      {"ace of diamonds uses cell 12", card(14, 3), 0, false,
       {{"puke_shuzi1.png", 12}, {"puke_fangkuai1.png", -1}, {"puke_fangkuai1.png", -1}, {"puke_shuzi1.png", 12}}, 14},
      {"jack of clubs", card(11, 2), 0, false,
       {{"puke_shuzi2.png", 9}, {"puke_meihua1.png", -1}, {"puke_heiJ.png", -1}}, 11},
      {"king of hearts", card(13, 1), 0, false,
       {{"puke_shuzi1.png", 11}, {"puke_hongtao1.png", -1}, {"puke_hongK.png", -1}}, 13},
      {"small joker", card(16, 0), 0, false, {{"puke_wang.png", 0}, {"puke_xiaowang.png", -1}}, 16},
      {"big joker", card(16, 1), 0, false, {{"puke_wang.png", 1}, {"puke_dawang.png", -1}}, 16},
      {"wild five shown as nine", card(5, 1, 9), 5, true,
       {{"puke_shuzi1.png", 7}, {"puke_hongtao1.png", -1}, {"puke_hongtao1.png", -1}, {"puke_shuzi1.png", 7},
        {"puke_laizi.png", -1}}, 9},
      {"wild five not shown", card(5, 1, 9), 5, false,
       {{"puke_shuzi1.png", 3}, {"puke_hongtao1.png", -1}, {"puke_hongtao1.png", -1}, {"puke_shuzi1.png", 3},
        {"puke_laizi.png", -1}}, 5},
      {"wild-card display", card(7, 0, -1), 7, true,
       {{"puke_shuzi2.png", 5}, {"puke_heitao1.png", -1}, {"puke_heitao1.png", -1}, {"puke_shuzi2.png", 5},
        {"puke_laizi.png", -1}}, 7},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = CCardSprite::create(host.get(), c.card, c.bao, std::nullopt, c.isshow);
    ASSERT_TRUE(s->face());
    EXPECT_EQ(s->getChildByTag(CCardSprite::kFaceTag), s->face());
    EXPECT_EQ(s->getContentSize(), s->face()->getContentSize());
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getStatus(), CCardSprite::ST_UNSELECTED);
    EXPECT_EQ(s->shownValue(), c.shown);
    auto got = decorations(*s);
    // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), c.images.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].image, c.images[i].first) << i;
      EXPECT_EQ(got[i].cell, c.images[i].second) << i;
    }
  }
}

TEST_F(CardSpriteTest, NumberCardsTurnTheSecondIndexAndPlaceByCorner) {
  // The parts come in drawing order: upper digit, upper suit, lower suit, lower digit. The last
  // two are turned by 180 degrees, so they read upright from the other end of the card.
  auto s = CCardSprite::create(host.get(), card(10, 3), 0);
  auto d = decorations(*s);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].pos, Vec2(48, 260));
  EXPECT_EQ(d[1].pos, Vec2(47.5f, 190));
  EXPECT_EQ(d[2].pos, Vec2(197.5f, 140));
  EXPECT_FLOAT_EQ(d[2].rotation, 180);
  EXPECT_EQ(d[3].pos, Vec2(197, 70));
  EXPECT_FLOAT_EQ(d[3].rotation, 180);

  // The wild mark is placed by its top-left corner.
  auto wild = CCardSprite::create(host.get(), card(6, 0), 6);
  // The mark is drawn after the other parts, so it is the last decoration.
  auto mark = decorations(*wild).back();
  const Size faceSize = wild->face()->getContentSize();
  auto tex = textureCache().addImage(cardart::kWildMark);
  // The sprite's position is its centre, so half the texture is added to the left edge at 16.9.
  // Vertically the 168.75 is measured from the top while y grows upwards, hence the subtraction
  // from the face height.
  EXPECT_NEAR(mark.pos.x, 16.9f + tex->width() / 2.0f, 1e-3);
  EXPECT_NEAR(mark.pos.y, faceSize.height - 168.75f - tex->height() / 2.0f, 1e-3);
}

TEST_F(CardSpriteTest, UnknownCardsShowTheBackOnly) {
  // Values below and above the drawable range, including a negative one, must all give the back.
  for (CCard c : {card(0, 0), card(17, 0), card(-3, 2)}) {
    auto s = CCardSprite::create(host.get(), c, 0, 1.2f);
    EXPECT_FALSE(s->face());
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto back = std::dynamic_pointer_cast<Sprite>(s->getChildren()[0]);
    EXPECT_NE(back->getTexture()->key().find("puke_paibei"), std::string::npos);
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0, 0));
    // The size comes from the face, so without one the hit rectangle is empty as well, even though
    // the back is visible.
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->rect().size, Size(0, 0));
    EXPECT_FLOAT_EQ(s->getScale(), 1.2f);
    s->showMark();  // no face: the mark stays unshown
    EXPECT_EQ(s->getChildrenCount(), 1u);
  }
  // A record the server got wrong is logged and drawn face down.
  auto bad = CCardSprite::create(host.get(), card(9, 7), 0);
  EXPECT_FALSE(bad->face());
  EXPECT_EQ(countLogs("cannot be drawn"), 1);
}

TEST_F(CardSpriteTest, LiftDragMarkMaskAndMarks) {
  auto s = CCardSprite::create(host.get(), card(8, 2), 0);
  s->setPosition(500, 166.75f);
  // Selecting lifts the card by 26: 166.75 becomes 192.75.
  s->setStatus(CCardSprite::ST_SELECTED);
  EXPECT_FLOAT_EQ(s->getPositionY(), 192.75f);
  s->setPositionY(300);  // setStatus to the same state moves nothing
  s->setStatus(CCardSprite::ST_SELECTED);
  EXPECT_FLOAT_EQ(s->getPositionY(), 300);
  // Toggles the state. Unselecting returns the card to its fixed row height of 166.75 rather than
  // subtracting the lift, which would have left it at 274 after the move to 300.
  s->selected();
  EXPECT_EQ(s->getStatus(), CCardSprite::ST_UNSELECTED);
  EXPECT_FLOAT_EQ(s->getPositionY(), 166.75f);
  EXPECT_FLOAT_EQ(s->getPositionX(), 500);
  s->setStatus(42);  // any other value unselects
  EXPECT_EQ(s->getStatus(), CCardSprite::ST_UNSELECTED);

  EXPECT_EQ(s->getTempStatus(), 0);
  s->setTempStatus(CCardSprite::ST_TEMP_STATUS);
  ASSERT_TRUE(s->hasMask());
  auto mask = std::dynamic_pointer_cast<Sprite>(s->getChildByTag(CCardSprite::kMaskTag));
  EXPECT_EQ(mask->getColor(), Color3B(0, 0, 0));
  EXPECT_EQ(mask->getOpacity(), 100);
  // Clearing the drag state leaves the mask on; it goes only with removeMask.
  s->setTempStatus(0);
  EXPECT_TRUE(s->hasMask());
  // Adding a mask to a card that has one must not stack a second, which would darken it further.
  s->addMask();
  const size_t children = s->getChildrenCount();
  EXPECT_EQ(children, 2u);  // face and one mask
  s->removeMask();
  EXPECT_FALSE(s->hasMask());

  // Both marks are asked for twice, yet the face may gain just two children, one for each kind.
  const size_t faceChildren = s->face()->getChildrenCount();
  s->showMark();
  s->showMark();
  s->showShadow();
  s->showShadow();
  EXPECT_EQ(s->face()->getChildrenCount(), faceChildren + 2);
  EXPECT_EQ(s->cardMark->getPosition(), Vec2(176.5f, 240));
  EXPECT_EQ(s->cardMark->getZOrder(), 200);

  // The hit rectangle is the unscaled face around the position.
  s->setScale(2);
  const Rect r = s->rect();
  EXPECT_EQ(r.size, s->face()->getContentSize());
  EXPECT_FLOAT_EQ(r.origin.x, 500 - r.size.width / 2);
}

TEST_F(CardSpriteTest, RecordIsSharedWithItsOwner) {
  // Passes a shared pointer instead of a value, so the later write through rec must be visible
  // from the sprite.
  auto rec = std::make_shared<CCard>(card(4, 1));
  auto s = CCardSprite::create(host.get(), rec, 4);
  rec->m_nCard_Baovalue = 12;
  EXPECT_EQ(s->getCardValue().m_nCard_Baovalue, 12);
  // Dropping the record removes all children, the back included, and getCardValue then answers
  // with a value of 0 instead of failing.
  s->setCard(nullptr);
  EXPECT_EQ(s->getChildrenCount(), 0u);
  EXPECT_EQ(s->getCardValue().m_nValue, 0);
}

TEST_F(CardSpriteTest, GetFrameCutsCellsAndRefusesMissingImages) {
  auto cell = CCardSprite::getFrame(cardart::kRedDigits, 13, 1, 14);  // 14 mod 13 = cell 1
  ASSERT_TRUE(cell);
  auto tex = textureCache().addImage(cardart::kRedDigits);
  // The cell width is a whole number of pixels: the integer division happens before the conversion
  // to float, so any remainder of the strip's width is dropped.
  EXPECT_FLOAT_EQ(cell->getTextureRect().origin.x, float(tex->width() / 13));
  EXPECT_FALSE(CCardSprite::getFrame("images/PuKe/none.png", 2, 1, 0));
}
