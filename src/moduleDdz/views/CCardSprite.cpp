/*
 * Builds a card as a small node tree: a face picture carrying the digits, suits, court or joker
 * picture and wild mark, or the back alone. setCard drops the old tree and lets build choose the
 * look from the record, the deal's wild value and isshow. Selection is a status plus a height,
 * which selected and setStatus change together; the drag mark is a dark child found by its tag.
 * The landlord mark and the shade are made on first use as children of the face, so they go when a
 * new record is set.
 */
#include "moduleDdz/views/CCardSprite.h"

#include "engine/Texture.h"
#include "qapFW/util/Log.h"

using engine::Sprite;
using engine::Vec2;

namespace {

constexpr int kDigitCells = 13;
constexpr float kCourtScale = 0.92f;
constexpr int kMarkDepth = 200;

bool isRed(int color) { return color == 1 || color == 3; }

// Anything but a jack or queen gets the king's picture, so build calls this for shown values from
// jack to king alone.
std::string courtImage(int value, int color) {
  const bool red = isRed(color);
  switch (value) {
    case kValueJack: return red ? "images/PuKe/puke_hongJ.png" : "images/PuKe/puke_heiJ.png";
    case kValueQueen: return red ? "images/PuKe/puke_hongQ.png" : "images/PuKe/puke_heiQ.png";
    default: return red ? "images/PuKe/puke_hongK.png" : "images/PuKe/puke_heiK.png";
  }
}

// A record that can be drawn face up: 3..15 with a suit 0..3, or a joker.
bool drawableFace(const CCard& c) {
  // A joker passes whatever its colour; build then draws every colour but the small joker's as the
  // big one.
  if (c.m_nValue == kValueJoker) return true;
  return c.m_nValue >= kValueThree && c.m_nValue <= kValueTwo && c.m_nColor >= 0 && c.m_nColor < kNumSuits;
}

}  // namespace

CCardSprite::CCardSprite(SeatHost* view, std::shared_ptr<CCard> card, int baoValue, std::optional<float> scale_,
                         std::optional<bool> isshow_)
    : gamescene(view), m_nBaoValue(baoValue), isshow(isshow_), scale(scale_) {
  if (scale) setScale(*scale);
  setCard(std::move(card));
}

std::shared_ptr<CCardSprite> CCardSprite::create(SeatHost* view, std::shared_ptr<CCard> card, int baoValue,
                                                 std::optional<float> scale, std::optional<bool> isshow) {
  return std::make_shared<CCardSprite>(view, std::move(card), baoValue, scale, isshow);
}

std::shared_ptr<CCardSprite> CCardSprite::create(SeatHost* view, const CCard& card, int baoValue,
                                                 std::optional<float> scale, std::optional<bool> isshow) {
  return create(view, std::make_shared<CCard>(card), baoValue, scale, isshow);
}

const CCard& CCardSprite::getCardValue() const {
  static const CCard kEmpty{};
  return m_stCard ? *m_stCard : kEmpty;
}

int CCardSprite::digitCell(int value) {
  if (value == kValueTwo) return 0;
  // The strip begins with the 2 and then runs from 3 to the ace, so 3 gives cell 1 and 10 gives
  // cell 8.
  if (value >= kValueThree && value <= kValueAce) return value - 2;
  return -1;
}

std::string CCardSprite::suitImage(int color) {
  switch (color) {
    case 0: return "images/PuKe/puke_heitao1.png";
    case 1: return "images/PuKe/puke_hongtao1.png";
    case 2: return "images/PuKe/puke_meihua1.png";
    case 3: return "images/PuKe/puke_fangkuai1.png";
    default: return "";
  }
}

std::shared_ptr<Sprite> CCardSprite::getFrame(const std::string& image, int columns, int rows, int index) {
  if (columns < 1 || rows < 1 || index < 0) return nullptr;
  if (!engine::spriteFrameCache().findSpriteFrame(image) && !engine::textureCache().tryAddImage(image)) {
    return nullptr;
  }
  // The row wraps, so a large index still lands inside the grid: with 4 columns and 2 rows, index
  // 9 is column 1, row 2 % 2 = 0, cell 1.
  int cell = (index % columns) + ((index / columns) % rows) * columns;
  return Sprite::createWithGridCell(image, columns, rows, cell);
}

void CCardSprite::CUIPOS(engine::Node* face, engine::Node* decoration, float x, float y) {
  if (!face || !decoration) return;
  const float faceH = face->getContentSize().height;
  const float w = decoration->getContentSize().width * decoration->getScaleX();
  const float h = decoration->getContentSize().height * decoration->getScaleY();
  // Turns the top-left corner into the centre, with y flipped: on a face 300 high, a 40 x 60
  // decoration at (10, 20) is centred at (30, 250).
  decoration->setPosition(x + w / 2, faceH - y - h / 2);
}

void CCardSprite::setCard(std::shared_ptr<CCard> card) {
  m_stCard = std::move(card);
  removeAllChildren();
  // The children are gone from the tree by now, so the pointers are dropped too; otherwise
  // showMark would only make a detached old mark visible.
  face_.reset();
  cardMark.reset();
  cardShadow.reset();
  shownValue_ = 0;
  if (!m_stCard) return;
  build();
}

void CCardSprite::addDecoration(const std::shared_ptr<Sprite>& deco, float x, float y, float rotation, float scaleBy) {
  if (!deco || !face_) return;
  deco->setRotation(rotation);
  if (scaleBy != 1) deco->setScale(scaleBy);
  deco->setPosition(x, y);
  face_->addChild(deco);
}

void CCardSprite::build() {
  const CCard& c = *m_stCard;
  // Value 0 is a plain face-down card and stays silent; a value up to the joker that fails the
  // face test is logged before the back is drawn.
  if (c.m_nValue > 0 && c.m_nValue <= kValueJoker && !drawableFace(c)) {
    echoError("card record value %d colour %d cannot be drawn; shown face down", c.m_nValue, c.m_nColor);
  }
  if (!drawableFace(c)) {
    // Face down: the back alone, its lower-left corner at the card's position.
    auto back = Sprite::create(cardart::kBack);
    back->setAnchorPoint({0, 0});
    back->setPosition(0, 0);
    addChild(back);
    setAnchorPoint({0, 0});
    setContentSize({0, 0});
    return;
  }

  face_ = Sprite::create(cardart::kFace);
  const engine::Size size = face_->getContentSize();
  setContentSize(size);
  face_->setPosition(size.width / 2, size.height / 2);
  addChild(face_, 0, kFaceTag);

  int shown = c.m_nValue;
  // A wild card played as another value shows that value in its own suit: with wild value 5, a 5
  // played as 9 shows a 9. An unset isshow counts as false.
  if (isshow.value_or(false) && c.m_nValue == m_nBaoValue && c.m_nCard_Baovalue >= kValueThree &&
      c.m_nCard_Baovalue <= kValueTwo) {
    shown = c.m_nCard_Baovalue;
  }
  shownValue_ = shown;

  const std::string digits = isRed(c.m_nColor) ? cardart::kRedDigits : cardart::kBlackDigits;
  if (c.m_nValue == kValueJoker) {
    const bool small = c.m_nColor == kColorSmallJoker;
    if (auto word = getFrame(cardart::kJokerWord, 2, 1, small ? 0 : 1)) {
      face_->addChild(word);
      CUIPOS(face_.get(), word.get(), small ? 15.2f : 9.0f, 3.375f);
    }
    addDecoration(Sprite::create(small ? cardart::kSmallJoker : cardart::kBigJoker), 135, 133, 0, kCourtScale);
  } else if (shown >= kValueJack && shown <= kValueKing) {
    addDecoration(getFrame(digits, kDigitCells, 1, digitCell(shown)), 48, 260);
    addDecoration(Sprite::create(suitImage(c.m_nColor)), 47.5f, 190);
    addDecoration(Sprite::create(courtImage(shown, c.m_nColor)), 135, 133, 0, kCourtScale);
  } else {
    addDecoration(getFrame(digits, kDigitCells, 1, digitCell(shown)), 48, 260);
    addDecoration(Sprite::create(suitImage(c.m_nColor)), 47.5f, 190);
    addDecoration(Sprite::create(suitImage(c.m_nColor)), 197.5f, 140, 180);
    addDecoration(getFrame(digits, kDigitCells, 1, digitCell(shown)), 197, 70, 180);
  }

  // Tests the record's own value, not the shown one, so a wild card keeps its mark while it shows
  // its played-as value.
  if (m_nBaoValue != 0 && c.m_nValue == m_nBaoValue) {
    auto mark = Sprite::create(cardart::kWildMark);
    face_->addChild(mark);
    CUIPOS(face_.get(), mark.get(), 16.9f, 168.75f);
  }

  m_nStatus = ST_UNSELECTED;
  setAnchorPoint({0.5f, 0.5f});
}

void CCardSprite::selected() {
  m_nStatus = m_nStatus == ST_SELECTED ? ST_UNSELECTED : ST_SELECTED;
  setPositionSelected();
}

void CCardSprite::setStatus(int state) {
  const int want = state == ST_SELECTED ? ST_SELECTED : ST_UNSELECTED;
  // No move without a change, so a card placed away from the hand's baseline stays where it is.
  if (want == m_nStatus) return;
  m_nStatus = want;
  setPositionSelected();
}

void CCardSprite::setPositionSelected() {
  setPositionY(m_nStatus == ST_SELECTED ? kSelectedY : kUnselectedY);
}

void CCardSprite::setTempStatus(int mark) {
  m_nTempStatus = mark;
  // Other marks leave an existing mask in place; it goes through removeMask or a new setCard.
  if (mark == ST_TEMP_STATUS) addMask();
}

void CCardSprite::addMask() {
  if (hasMask()) return;
  auto mask = Sprite::create(cardart::kFace);
  mask->setColor({0, 0, 0});
  mask->setOpacity(100);
  const engine::Size size = getContentSize();
  mask->setPosition(size.width / 2, size.height / 2);
  addChild(mask, 1, kMaskTag);
}

void CCardSprite::removeMask() { removeChildByTag(kMaskTag); }

void CCardSprite::showMark() {
  if (!cardMark) {
    cardMark = Sprite::create(cardart::kLandlordMark);
    if (face_) {
      cardMark->setPosition(176.5f, 240);
      face_->addChild(cardMark, kMarkDepth);
    }
  }
  cardMark->setVisible(true);
}

void CCardSprite::showShadow() {
  if (!cardShadow) {
    cardShadow = Sprite::create(cardart::kShade);
    if (face_) {
      const engine::Size size = face_->getContentSize();
      cardShadow->setPosition(size.width / 2, size.height / 2);
      face_->addChild(cardShadow, kMarkDepth);
    }
  }
  cardShadow->setVisible(true);
}

engine::Rect CCardSprite::rect() const {
  const engine::Size s = getContentSize();
  const Vec2 a = getAnchorPoint();
  // A face-down card has zero size, so its rectangle is empty.
  return engine::Rect(getPositionX() - s.width * a.x, getPositionY() - s.height * a.y, s.width, s.height);
}
