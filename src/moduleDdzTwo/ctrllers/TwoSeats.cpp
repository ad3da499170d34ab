/*
 * Adapts the seat classes to a table of two. TwoSeat is a template over the seat class, so the
 * same overrides serve ::Player and ::Me; they run or replace the base behaviour and use isMe() to
 * tell the two sides apart, mostly to move the opponent's displays to the middle of the screen.
 * TwoMe adds a let-card label that follows the hand's layout, and the motion of played cards.
 */
#include "moduleDdzTwo/ctrllers/TwoSeats.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "qapFW/ui/UIHelpers.h"
#include "moduleDdz/views/CCardSprite.h"

namespace ddztwo {

using namespace engine;

template <class Seat>
void TwoSeat<Seat>::onEnterTransitionDidFinish() {
  Seat::onEnterTransitionDidFinish();
  if (this->isMe()) return;
  const Size win = director().getVisibleSize();
  this->txt_chat_pos_ = Vec2(win.width / 2, this->ani_chat_pos_.y);
  // At a visible height of 1080 this is 540 * 4.1 / 3.25, about 681, a little above the middle.
  if (this->play_card_) this->play_card_->setPosition(win.width / 2, win.height / 2 * 4.1f / 3.25f);
}

template <class Seat>
void TwoSeat<Seat>::OnPlayCardNot(const Json& play) {
  // Cleared before the empty test, so a pass removes the seat's previous play.
  this->clearPlayedRow();
  std::vector<CCard> cards = cardsFromJson(field(play, "vecCards"));
  if (cards.empty() || !this->play_card_) return;
  const int bao = this->cards_.m_nBaoValue;
  sortPlayedOrder(cards, bao);
  const int n = int(cards.size());
  const float y = this->isMe() ? kOwnY : kOtherY;
  for (int i = 1; i <= n; ++i) {
    auto sprite = CCardSprite::create(this->gamescene, cards[size_t(i - 1)], bao, kScale, true);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(-9800, -9800);
    this->play_card_->addChild(sprite, i);
    if (i == n && this->isLandlord()) sprite->showMark();
    // Centres the row on x = 0: three cards stand at -kStep, 0 and kStep, two at half a step
    // either side.
    const Vec2 to(float(2 * i - n - 1) * kStep / 2, y);
    // The sprite waits off screen until its turn, 0.1 s per card, then drops 25 units into place.
    sprite->runAction(Sequence::create(DelayTime::create(i * 0.1), Place::create(Vec2(to.x, to.y + 25)), MoveTo::create(0.1, to)));
  }
}

template <class Seat>
void TwoSeat<Seat>::ShowTips(int code) {
  Seat::ShowTips(code);
  if ((code == 2 || code == 3 || code == 4 || code == 6) && this->meTip && this->meTip->isVisible())
    this->meTip->setTexture("images/YouXi/game_pic_jiaodizhu.png");
}

template <class Seat>
void TwoSeat<Seat>::PlayAni(int kind) {
  NodePtr root = this->gamescene ? this->gamescene->rootNode() : nullptr;
  // Only the opponent's bomb is played here; other kinds, the own bomb and a missing root node go
  // to the base class.
  if (kind != SeatData::ANI_ZHADAN || this->isMe() || !root) return Seat::PlayAni(kind);
  auto anim = getAnimation("ani_zhadan");
  if (!anim || anim->frameCount() == 0) return;
  const Size win = director().getVisibleSize();
  auto sprite = firstFrameSprite(anim);
  sprite->setScale(1.69f);
  sprite->setPosition(win.width / 2, 1.5f * win.height / 2);
  root->addChild(sprite, SeatData::aniZOrder);
  sprite->runAction(Sequence::create(Animate::create(anim), DelayTime::create(0.2), RemoveSelf::create()));
  this->gamescene->playAudio(10);  // "audio_bomb"
}

template class TwoSeat<::Player>;
template class TwoSeat<::Me>;

void TwoMe::RefreshCard(const std::vector<CCard>& cards) {
  // A refresh during the deal lays the hand out again: the let-card label follows it.
  const bool later = gamescene && gamescene->isGameStart();
  ::Me::RefreshCard(cards, false);
  if (later && refreshLetLabel_) refreshLetLabel_();
}

void TwoMe::AlignHandCard() {
  if (refreshLetLabel_) refreshLetLabel_();
  ::Me::AlignHandCard();
}

void TwoMe::placePlayedCard(const CCardSpritePtr& s, int j, int m, bool replaced) {
  if (replaced) {
    s->setScale(kPressedScale);
    s->setAnchorPoint({0.5f, 0});
  } else {
    // The bottom-centre anchor keeps the card where it is on screen.
    const Size size = s->getContentSize();
    const Vec2 a = s->getAnchorPoint();
    // Moving the anchor alone would shift the picture, so the position is corrected by the same
    // distance: a centre-anchored card 200 high at scale 0.5 moves down 50.
    s->setPosition(s->getPositionX() + size.width * (0.5f - a.x) * s->getScaleX(),
                   s->getPositionY() - size.height * a.y * s->getScaleY());
    s->setAnchorPoint({0.5f, 0});
  }
  // j counts from 0: with m = 2 the cards end half a step left and right of the centre.
  const Vec2 to(float(2 * (j + 1) - m - 1) * kPressedStep / 2, 0);
  s->runAction(Spawn::create(MoveTo::create(kPressedSeconds, to), ScaleTo::create(kPressedSeconds, kPressedScale)));
}

}  // namespace ddztwo
