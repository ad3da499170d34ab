// Touch selection of the own hand: tap and drag marks, the toggle at
// release with the long-straight pick and the second single lowering, the
// double tap beside the cards, and the selection operations of the
// controller and the local seat.
#include <algorithm>

#include "moduleDdz/views/GameScene.h"
#include "platform/Scheduler.h"

using namespace engine;

namespace {
// Inside a node: strictly between 0 and its size in its own coordinates.
bool strictlyInside(const NodePtr& node, float x, float y) {
  // A missing node counts as not touched. The edges are outside here, unlike in itemForTouch,
  // where a point exactly on the border still hits the card.
  if (!node) return false;
  const Vec2 p = node->convertToNodeSpace({x, y});
  const Size s = node->getContentSize();
  return p.x > 0 && p.y > 0 && p.x < s.width && p.y < s.height;
}
}  // namespace

void GameScene::unmark(const CCardSpritePtr& s) {
  // Clears just the drag mark. Whether the card is selected is a separate status and stays as it
  // is.
  if (!s) return;
  s->removeMask();
  s->setTempStatus(0);
}

CCardSpritePtr GameScene::itemForTouch(float x, float y) {
  Me* mine = me();
  if (!mine) return nullptr;
  // The search runs from the end of the hand, so where cards overlap the later one wins.
  for (auto it = mine->MeCCard.rbegin(); it != mine->MeCCard.rend(); ++it) {
    const CCardSpritePtr& s = *it;
    if (!s) continue;
    const Vec2 p = s->convertToNodeSpace({x, y});
    const Size size = s->getContentSize();
    if (p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height) return s;
  }
  return nullptr;
}

bool GameScene::onTouch(const std::string& event, float x, float y) {
  // Closing the list comes before the game checks, so it also works when no game is running or the
  // seat is on auto. The touch is not used up and may still mark a card.
  if (event == "began" && isShowMoreList && !strictlyInside(nodeMoreList, x, y) &&
      !strictlyInside(btn_game_more, x, y)) {
    showMoreList(false);
  }
  auto* a = actions();
  if (!a || !a->isGameStart() || a->isAuto()) return false;
  Me* mine = me();

  if (event == "began") {
    if (auto card = itemForTouch(x, y)) {
      m_pCardSprite = card;
      m_srcCardPosX = x;
      m_curCardPosX = x;
      m_srcDirection = 0;
      m_curDirection = 0;
      card->setTempStatus(CCardSprite::ST_TEMP_STATUS);
      hasCardsInMask = 1;
    } else {
      doubleCLickPutdownCards(x, y);
    }
    return true;
  }

  if (event == "moved") {
    // The last marked card counts only while it is still in the hand.
    if (m_pCardSprite && mine &&
        std::find(mine->MeCCard.begin(), mine->MeCCard.end(), m_pCardSprite) == mine->MeCCard.end()) {
      m_pCardSprite.reset();
    }
    if (auto card = itemForTouch(x, y)) {
      // While the finger stays on the last marked card nothing is updated, so the directions
      // change only on reaching another card.
      if (card->getCardValue().m_nValue == 99 || card == m_pCardSprite) return true;
      if (!m_srcCardPosX) m_srcCardPosX = x;
      if (!m_curCardPosX) m_curCardPosX = x;
      // The first direction compares x with the start of the drag, the second with the previous
      // card's x; 1 is left and 2 is right. From 100 to 200 both are 2. Back at 150 they are 2 and
      // 1, so the card at 200 loses its mark. On to 80 both are 1 and cards are marked again.
      if (x < *m_srcCardPosX) m_srcDirection = 1;
      if (x > *m_srcCardPosX) m_srcDirection = 2;
      if (x < *m_curCardPosX) m_curDirection = 1;
      if (x > *m_curCardPosX) m_curDirection = 2;
      m_curCardPosX = x;
      // Turning back towards the start leaves the last card behind.
      if (m_srcDirection != m_curDirection) unmark(m_pCardSprite);
      m_pCardSprite = card;
      card->setTempStatus(CCardSprite::ST_TEMP_STATUS);
      hasCardsInMask = 1;
    } else {
      // Until a card is marked the start follows the finger, so a drag beginning beside the hand
      // is measured from about where it enters the cards.
      if (!m_srcCardPosX || hasCardsInMask == 0) m_srcCardPosX = x;
      if (!m_curCardPosX || hasCardsInMask == 0) m_curCardPosX = x;
    }
    return true;
  }

  if (event == "ended") {
    hasCardsInMask = 0;
    std::vector<CCardSpritePtr> marked;
    hasUnselected = 0;
    if (mine) {
      for (const auto& s : mine->MeCCard) {
        if (!s) continue;
        if (s->getTempStatus() == CCardSprite::ST_TEMP_STATUS) marked.push_back(s);
        // Set to 1 when a card is already selected. It is read before smartSelectCards toggles
        // anything, and turns the long-straight pick off.
        if (s->getStatus() == CCardSprite::ST_SELECTED) hasUnselected = 1;
      }
    }
    if (!marked.empty()) smartSelectCards(marked);
    return true;
  }

  if (event == "cancelled") {
    // A cancelled touch takes its marks with it: they must not join the
    // next release.
    hasCardsInMask = 0;
    if (mine)
      for (const auto& s : mine->MeCCard)
        if (s && s->getTempStatus() == CCardSprite::ST_TEMP_STATUS) unmark(s);
    return true;
  }
  return false;
}

void GameScene::setReverseSelectedCard(const std::vector<CCardSpritePtr>& cards) {
  for (const auto& s : cards) {
    // Cards without a mark are skipped, and the mark is removed after the toggle, so a card listed
    // twice is toggled once.
    if (!s || s->getTempStatus() != CCardSprite::ST_TEMP_STATUS) continue;
    s->setStatus(s->getStatus() == CCardSprite::ST_SELECTED ? CCardSprite::ST_UNSELECTED : CCardSprite::ST_SELECTED);
    unmark(s);
  }
}

void GameScene::smartSelectCards(const std::vector<CCardSpritePtr>& marked) {
  Me* mine = me();
  if (!mine || marked.empty()) return;
  PlayCard& rules = mine->cards_;
  rules.m_choose_cCards.clear();
  for (const auto& s : marked) rules.m_choose_cCards.push_back(s->getCardValue());
  std::vector<CCardSpritePtr> straight;
  // A straight is looked for when CheckChoosing(0) gives 0 for more than four marked cards and
  // nothing was selected before. If seven are marked and five form the straight, those five are
  // selected and the other two merely lose their marks.
  if (rules.CheckChoosing(0) == 0 && marked.size() > 4 && hasUnselected == 0) straight = rules.selectLongSeries(marked);
  playSound("audio_select_card");
  setReverseSelectedCard(straight.size() > 4 && hasUnselected == 0 ? straight : marked);

  const bool single = marked.size() == 1;
  // Read after the toggle, so an unselected first card normally means it has just been lowered.
  const bool firstLowered = marked.front()->getStatus() == CCardSprite::ST_UNSELECTED;
  // The first single lowering sets the counter to 1. At the next one the cards still selected are
  // checked, and a result of 0 lowers them all. Any other result keeps the counter at 1, so the
  // next lowering checks again. A gesture that raises its first card resets it.
  if (single && firstLowered && ContinuePutDownCard == 1) {
    rules.m_choose_cCards = getSelectedCard();
    if (rules.CheckChoosing(0) == 0) {
      releaseSelectedCard();
      ContinuePutDownCard = 0;
    }
  } else if (single && firstLowered) {
    ContinuePutDownCard = 1;
  } else if (!firstLowered) {
    ContinuePutDownCard = 0;
  }
  for (const auto& s : marked)
    if (s->getTempStatus() == CCardSprite::ST_TEMP_STATUS) unmark(s);
}

void GameScene::doubleCLickPutdownCards(float x, float y) {
  // The value -1 means no first tap is remembered. A second tap must lie within 20 of the first on
  // both axes; one further away is ignored and leaves the first in place.
  if (PutdownCardsX == -1) PutdownCardsX = x;
  if (PutdownCardsY == -1) PutdownCardsY = y;
  if (std::abs(x - PutdownCardsX) > 20 || std::abs(y - PutdownCardsY) > 20) return;
  if (!putdown_flag) {
    // A completed double tap leaves its timer running. It is cancelled here, or it would wipe the
    // position of the new first tap too early.
    if (putdownCardHandler) platform::scheduler().cancel(putdownCardHandler);
    putdown_flag = true;
    auto ticks = std::make_shared<int>(0);
    std::weak_ptr<BaseView> weak = weak_from_this();
    putdownCardHandler = platform::scheduler().scheduleRepeat(0.225, [weak, ticks](double) {
      auto self = std::static_pointer_cast<GameScene>(weak.lock());
      // The first tap is forgotten at the second tick, about 0.45 seconds after it. The count is
      // shared through a pointer so that it survives between calls.
      if (!self || ++*ticks < 2) return;
      platform::scheduler().cancel(self->putdownCardHandler);
      self->putdownCardHandler = 0;
      putdown_flag = false;
      self->PutdownCardsX = -1;
      self->PutdownCardsY = -1;
    });
    return;
  }
  putdown_flag = false;
  releaseSelectedCard();
  PutdownCardsX = -1;
  PutdownCardsY = -1;
}

std::vector<CCard> GameScene::getSelectedCard() {
  std::vector<CCard> out;
  if (Me* mine = me())
    for (const auto& s : mine->MeCCard)
      if (s && s->getStatus() == CCardSprite::ST_SELECTED) out.push_back(s->getCardValue());
  return out;
}

void GameScene::releaseSelectedCard() {
  if (Me* mine = me())
    for (const auto& s : mine->MeCCard)
      if (s && s->getStatus() == CCardSprite::ST_SELECTED) s->setStatus(CCardSprite::ST_UNSELECTED);
}

void GameScene::setSelectedCard(const std::vector<CCard>& cards) {
  Me* mine = me();
  if (!mine) return;
  // Everything is lowered first, so the result depends on the wanted cards alone and not on the
  // earlier selection.
  for (const auto& s : mine->MeCCard)
    if (s) s->setStatus(CCardSprite::ST_UNSELECTED);
  for (const CCard& want : cards) {
    for (const auto& s : mine->MeCCard) {
      // Cards match by m_nValue alone, and one already taken is passed over. Two wanted cards of
      // value 5 therefore select two different cards, while a value not in the hand is skipped.
      if (s && s->getStatus() == CCardSprite::ST_UNSELECTED && s->getCardValue().m_nValue == want.m_nValue) {
        s->setStatus(CCardSprite::ST_SELECTED);
        break;
      }
    }
  }
}
