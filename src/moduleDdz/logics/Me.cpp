/*
 * Keeps the player's hand sprites in step with the card list and moves the chosen ones to the
 * played row. RefreshCard() deals the first hand with an animation and later slides or rebuilds
 * it; GetSelectedCard() has the rules judge the raised cards, and PlaySelectCard() takes them out
 * of the hand. MeCCard holds the sprites in slot order, and cards_ the matching cards and the last
 * choice. PlaySelectCard() reads that choice and the wild cards' played-as values, so the check
 * has to come first.
 */
#include "moduleDdz/logics/Me.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"

using namespace engine;

namespace {

// The played-as value is left out on purpose: a wild card keeps its identity after the rules have
// given it another value.
bool sameCard(const CCard& a, const CCard& b) { return a.m_nValue == b.m_nValue && a.m_nColor == b.m_nColor; }

bool listHas(const std::vector<CCard>& list, const CCard& c) {
  return std::any_of(list.begin(), list.end(), [&](const CCard& e) { return sameCard(e, c); });
}

// Takes a new depth once the motion before it is over.
ActionPtr takeDepth(int z) {
  // By the time this runs the sprite may have been taken off its parent, and then there is nothing
  // to reorder.
  return CallFuncN::create([z](Node* n) {
    if (Node* parent = n->getParent()) parent->reorderChild(n, z);
  });
}

}  // namespace

// Cards move closer together as the hand grows, up to a fixed widest spacing. The n + 1 keeps the
// divisor above zero for an empty hand.
float HandLayout::step(int n) { return std::min(kHandWidth / float(n + 1), kMaxStep); }

float HandLayout::width(int n) { return float(n - 1) * step(n) + kCardWidth; }

// k counts from 1, and the hand is centred: a single card, or the second of three, has its middle
// at half the window width.
Vec2 HandLayout::slot(int k, int n, float windowWidth) {
  return Vec2(windowWidth / 2 - width(n) / 2 + kCardWidth / 2 + float(k - 1) * step(n), kBaseY);
}

Vec2 HandLayout::arcPoint(int i, int n, float windowWidth) {
  const float w = width(n);
  const float x = -w / 2 + kCardWidth / 2 + float(i) * step(n);
  const double fx = std::floor(x);
  // The cards lie on a circle of radius 2w whose top is at y = 170. With w = 1000, a card at x =
  // -400 gets about 1959.6 - 2000 + 170 = 129.6. Since x stays within half of w, the root is never
  // taken of a negative number.
  const double y = std::sqrt(double(2 * w) * double(2 * w) - fx * fx) - 2 * double(w) + 170;
  return Vec2(windowWidth / 2 + x, float(y));
}

// 45 / n is an integer division, so 17 cards turn by 2 degrees each, from -21 to 11. n must be at
// least 1, which holds for the dealing loop.
float HandLayout::arcAngle(int i, int n) { return float(-21 + (45 / n) * i); }

Me::Me(SeatHost* view) : Player(view) {}

float Me::windowWidth() const { return director().getVisibleSize().width; }

NodePtr Me::handLayer() const { return gamescene ? gamescene->handLayer() : nullptr; }

// k counts from 1. Only the animated way sets the depth; without animation the caller must have
// added the sprite at the right depth.
void Me::placeInSlot(const CCardSpritePtr& sprite, int k, int n, bool animate) {
  const Vec2 to = HandLayout::slot(k, n, windowWidth());
  if (animate) {
    sprite->runAction(Sequence::create(MoveTo::create(0.5, to), takeDepth(k + 1)));
  } else {
    sprite->setPosition(to);
  }
}

void Me::RefreshCard(const std::vector<CCard>& cards, bool force) {
  NodePtr layer = handLayer();
  cards_.m_cCards = cards;
  // CleanUp() below works on the hand's own list, while the dealing animation still needs the
  // cards in the order they came.
  const std::vector<CCard> dealOrder = cards;
  const bool started = gamescene && gamescene->isGameStart();

  std::vector<CCardSpritePtr> old;
  if (!MeCCard.empty() && started) {
    bool removed = false;
    std::vector<CCardSpritePtr> kept;
    for (const auto& s : MeCCard) {
      if (listHas(cards, s->getCardValue())) {
        kept.push_back(s);
      } else {
        s->removeFromParent();
        removed = true;
      }
    }
    MeCCard = kept;
    // Same number of cards and none removed: the sprites already show this hand and stay
    // untouched, unless the caller forces a rebuild.
    if (cards.size() == MeCCard.size() && !removed && !force) return;
    old = MeCCard;
  }

  MeCCard.clear();
  cards_.CleanUp();
  const HandCards& sorted = cards_.m_cCards;
  const int n = int(sorted.size());
  const int bao = cards_.m_nBaoValue;

  if (!started) {
    // Marks the game as started, so the next refresh updates this hand instead of dealing it
    // again.
    if (gamescene) gamescene->setGameStart(true);
    if (layer) layer->removeAllChildren();
    if (gamescene) gamescene->playSound("audio_dispatch");
    // Sprites are created in deal order but stored by their sorted slot, so the list gets its full
    // length first; null marks a slot not yet taken.
    MeCCard.assign(size_t(n), nullptr);
    const float win = windowWidth();
    for (int i = 0; i < n; ++i) {
      auto sprite = CCardSprite::create(gamescene, dealOrder[size_t(i)], bao, HandLayout::kCardScale);
      if (layer) layer->addChild(sprite, i);
      sprite->setPosition(-1000, 0);
      int k = 1;
      for (int j = 0; j < n; ++j) {
        if (sameCard(sorted[size_t(j)], dealOrder[size_t(i)])) {
          k = j + 1;
          break;
        }
      }
      if (!MeCCard[size_t(k - 1)]) {
        MeCCard[size_t(k - 1)] = sprite;
      } else {
        // A repeated card: the next free slot keeps every sprite in the hand.
        auto freeSlot = std::find(MeCCard.begin(), MeCCard.end(), nullptr);
        k = int(freeSlot - MeCCard.begin()) + 1;
        *freeSlot = sprite;
      }
      const float angle = HandLayout::arcAngle(i, n);
      // Card i appears after i * 0.1 s and waits another (n - i) * 0.1 s, so all cards start
      // gathering together: at 1.7 s for 17 cards. They meet in the middle in 0.5 s and spread to
      // their slots in another 0.5 s.
      sprite->runAction(Sequence::create(
          {DelayTime::create(i * 0.1), Place::create(HandLayout::arcPoint(i, n, win)),
           CallFuncN::create([angle](Node* node) { node->setRotation(angle); }), DelayTime::create((n - i) * 0.1),
           Spawn::create(MoveTo::create(0.5, Vec2(win / 2, HandLayout::kBaseY)), RotateTo::create(0.5, 0)),
           takeDepth(k + 1), MoveTo::create(0.5, HandLayout::slot(k, n, win))}));
    }
    // Sent as soon as the animations are queued, without waiting for them to end.
    if (gamescene) gamescene->sendCardokAck();
    return;
  }

  // Each card of the new hand takes an old sprite of its identity; when one
  // has none (cards were added, or the server repeated a card) the hand is
  // made again.
  std::vector<CCardSpritePtr> matched;
  bool rebuild = force || old.empty();
  for (size_t k = 0; k < sorted.size() && !rebuild; ++k) {
    auto it = std::find_if(old.begin(), old.end(),
                           [&](const CCardSpritePtr& s) { return sameCard(s->getCardValue(), sorted[k]); });
    if (it == old.end()) {
      rebuild = true;
    } else {
      matched.push_back(*it);
      // A matched sprite leaves the pool, so two equal cards need two sprites and cannot share
      // one.
      old.erase(it);
    }
  }
  if (rebuild) {
    if (layer) layer->removeAllChildren();
    for (int k = 1; k <= n; ++k) {
      auto sprite = CCardSprite::create(gamescene, sorted[size_t(k - 1)], bao, HandLayout::kCardScale);
      if (layer) layer->addChild(sprite, k - 1);
      placeInSlot(sprite, k, n, false);
      MeCCard.push_back(sprite);
    }
    return;
  }
  for (int k = 1; k <= n; ++k) {
    const CCardSpritePtr& sprite = matched[size_t(k - 1)];
    // A card may still be in its dealing animation or an earlier slide, which would pull against
    // the new move.
    sprite->stopAllActions();
    placeInSlot(sprite, k, n, true);
    MeCCard.push_back(sprite);
  }
}

std::vector<CCardSpritePtr> Me::selectedSprites() const {
  std::vector<CCardSpritePtr> out;
  for (const auto& s : MeCCard) {
    if (s->getStatus() == CCardSprite::ST_SELECTED) out.push_back(s);
  }
  return out;
}

int Me::GetSelectedCard(int required) {
  std::vector<CCardSpritePtr> chosen = selectedSprites();
  std::vector<CCard> records;
  for (const auto& s : chosen) records.push_back(s->getCardValue());
  // A selection that the rules refuse gives 0, and the played-as values of the sprites stay as
  // they were.
  if (!cards_.CheckCards(records)) return 0;
  const int result = cards_.CheckChoosing(required);
  // The rules wrote the played-as values of the wild cards into their copy.
  for (size_t i = 0; i < chosen.size() && i < cards_.m_choose_cCards.size(); ++i) {
    if (const auto& rec = chosen[i]->cardRecord()) rec->m_nCard_Baovalue = cards_.m_choose_cCards[i].m_nCard_Baovalue;
  }
  return result;
}

void Me::PlaySelectCard() {
  clearPlayedRow();
  if (!play_card_) return;
  NodePtr layer = handLayer();

  std::vector<CCardSpritePtr> row;
  std::vector<CCardSpritePtr> rest;
  for (const auto& s : MeCCard) {
    if (s->getStatus() != CCardSprite::ST_SELECTED) {
      rest.push_back(s);
      continue;
    }
    // The place on screen is read before the status and the parent change, so the card starts its
    // way to the row from where the player saw it.
    const Vec2 world = s->getParent() ? s->getParent()->convertToWorldSpace(s->getPosition()) : s->getPosition();
    // A slide to a hand slot still running would pull the card out of the row.
    s->stopAllActions();
    s->setStatus(CCardSprite::ST_UNSELECTED);
    s->reparent(play_card_.get(), s->getZOrder());
    s->setPosition(play_card_->convertToNodeSpace(world));
    row.push_back(s);
  }
  MeCCard = rest;

  const int bao = cards_.m_nBaoValue;
  const bool wild = bao != 0 && std::any_of(cards_.m_choose_cCards.begin(), cards_.m_choose_cCards.end(),
                                            [&](const CCard& c) { return isWildCard(c, bao); });
  std::vector<bool> replaced(row.size(), false);
  if (wild) {
    // With a wild card in play the row is ordered by descending key, and equal keys keep their
    // hand order. This comes before the loop below because replaced is filled by row position.
    std::stable_sort(row.begin(), row.end(), [&](const CCardSpritePtr& a, const CCardSpritePtr& b) {
      return playedOrderKey(a->getCardValue(), bao) > playedOrderKey(b->getCardValue(), bao);
    });
    for (size_t j = 0; j < row.size(); ++j) {
      auto& s = row[j];
      // A card without a played-as value keeps its sprite. The others get a new one that shares
      // the card record and starts at the row's origin.
      if (s->getCardValue().m_nCard_Baovalue == 0) continue;
      auto shown = CCardSprite::create(gamescene, s->cardRecord(), bao, 1.0f, true);
      shown->setAnchorPoint({0, 0});
      shown->setPosition(0, 0);
      s->removeFromParent();
      play_card_->addChild(shown);
      s = shown;
      replaced[j] = true;
    }
  }
  for (size_t j = 0; j < row.size(); ++j) {
    const auto& s = row[j];
    play_card_->reorderChild(s.get(), int(j) + 1);
    placePlayedCard(s, int(j), int(row.size()), replaced[j]);
  }
  if (wild && !row.empty() && gamescene) {
    std::weak_ptr<Player> weak = weak_from_this();
    // The sound follows 0.1 s after the 0.16 s move. The weak reference keeps the waiting action
    // from holding the player alive, or from using one that is gone.
    row.front()->runAction(Sequence::create(DelayTime::create(0.16 + 0.1), CallFunc::create([weak] {
                                              auto self = weak.lock();
                                              if (self && self->gamescene) self->gamescene->playSound("audio_out_card");
                                            })));
  }
  if (!row.empty() && isLandlord()) row.back()->showMark();
  AlignHandCard();
}

void Me::placePlayedCard(const CCardSpritePtr& s, int j, int m, bool replaced) {
  // One card starts at -128; five start at -(160 + 256) / 2 = -208 and stand 67.6 apart, so the
  // last one is at 62.4.
  const float startX = -(float(m - 1) * 40 + 256) / 2;
  if (!replaced) {
    // The lower-left anchor keeps the card where it is on screen.
    const Size size = s->getContentSize();
    const Vec2 a = s->getAnchorPoint();
    // Moving the anchor alone would make the card jump, so the position is shifted by the same
    // amount: x = 300, width 200, anchor 0.5 and scale 1.2 give 300 - 120 = 180. Replaced cards
    // already have this anchor.
    s->setPosition(s->getPositionX() - size.width * a.x * s->getScaleX(),
                   s->getPositionY() - size.height * a.y * s->getScaleY());
    s->setAnchorPoint({0, 0});
  }
  s->runAction(Spawn::create(MoveTo::create(0.16, Vec2(startX + float(j) * 67.6f, 0)), ScaleTo::create(0.16, 0.9f)));
}

void Me::AlignHandCard() {
  const int n = int(MeCCard.size());
  // The remaining cards get new slots for the smaller count, which closes the gaps and centres the
  // hand again.
  for (int k = 1; k <= n; ++k) placeInSlot(MeCCard[size_t(k - 1)], k, n, true);
}
