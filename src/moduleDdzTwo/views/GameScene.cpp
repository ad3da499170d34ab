#include "moduleDdzTwo/views/GameScene.h"

#include <algorithm>
#include <iterator>

#include "engine/Action.h"
#include "engine/Director.h"
#include "moduleDdz/views/DdzViews.h"
#include "moduleDdzTwo/ctrllers/GameSceneCtrller.h"
#include "moduleDdzTwo/ctrllers/TwoSeats.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/TablePanels.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/util/Log.h"

namespace ddztwo {

using namespace engine;

namespace {
constexpr float kCentreX = 960, kCentreY = 540;
// The opponent's row of card backs: above the opponent's seat, one back per card.
constexpr float kSettledStep = 50.7f;
// The bottom cards' reveal: faces at 0.8 above the table, 0.32 in their frame.
constexpr float kFaceScale = 0.8f, kBottomScale = 0.32f;
constexpr double kFacesMade = 0.45 + 0.3 + 0.2 + 0.2, kFacesLand = 0.1 + 0.2 + 1 + 0.45;
constexpr float kRowStep = 33, kBackScale = 0.4f, kRowFromTop = 80, kFlyIn = 0.8f;
// Right of the opponent's tip picture (which ends at x 377), at the height of its head.
constexpr float kCountX = 400, kCountY = 835;
// The own turn clock: right of the operation buttons, level with them. The
// own clock place of the layout lies where the opponent's played cards stand
// on this table, and a clock there would cover the play to beat.
constexpr float kOwnClockX = 1610, kOwnClockY = 480;
constexpr float kEdgeMargin = 4;
constexpr float kSideY = 250;
}  // namespace

GameScene::GameScene(std::string pageName, std::string moduleName, Json initParam)
    : ::GameScene(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("otherPuKeLayer", otherPuKeLayer);
}

void GameScene::onInitView() {
  ::GameScene::onInitView();
  TwoTableView::nodeBg = ::GameScene::nodeBg;
  TwoTableView::nodeDiZhuPaiKuang = ::GameScene::nodeDiZhuPaiKuang;
  hideMiddleSeat();
  // Two seats: the opponent's head group and clock stand higher than the left seat's.
  if (NodePtr head = outlet("nodeimg2")) head->setPositionY(head->getPositionY() + 135);
  if (leftClock) leftClock->setPositionY(leftClock->getPositionY() + 150);
  if (slotButton[2]) threeButtonX = slotButton[2]->getPositionX();
  if (Player* p = seat(kTwoOpponentSeat); p && p->cardback) p->cardback->setVisible(false);
  if (!rootNode) return;
  robInfoLabel = Label::createWithSystemFont("", 40);
  robInfoLabel->setColor({255, 228, 120});
  robInfoLabel->enableOutline({60, 30, 0}, 2);
  robInfoLabel->setPosition(kCentreX, 370);
  robInfoLabel->setVisible(false);
  rootNode->addChild(robInfoLabel, GameSceneOrder::nodeGameTip);
  // The opponent's card count, beside its head.
  playerPokeNumlabel = Label::createWithSystemFont("", 34);
  playerPokeNumlabel->setAnchorPoint({0, 0.5f});
  playerPokeNumlabel->setPosition(kCountX, kCountY);
  rootNode->addChild(playerPokeNumlabel, GameSceneOrder::nodeButton);
  // The lord-card lottery: asked once as the table opens; its answer changes nothing.
  if (auto* s = session(); s && s->gameSocket) s->sendGameSocket({{"opcode", "pt_cg_lord_card_lottery_info"}});
}

std::shared_ptr<::Me> GameScene::makeMe() {
  std::weak_ptr<BaseView> weak = weak_from_this();
  return std::make_shared<TwoMe>(seatHost(), [weak] {
    if (auto self = std::dynamic_pointer_cast<GameScene>(weak.lock())) self->initRobInfoLabel();
  });
}
PlayerPtr GameScene::makePlayer() { return std::make_shared<TwoPlayer>(seatHost()); }

void GameScene::initBaseInfo2() {
  const bool first = hasAddGame2 == 0;
  ::GameScene::initBaseInfo2();
  if (!first) return;
  const Size win = director().getVisibleSize();
  if (Player* p = seat(kTwoOpponentSeat); p && p->play_card_) p->play_card_->setPosition(win.width / 2, win.height / 2 * 4.1f / 3.25f);
  if (nodeLaiZi) nodeLaiZi->setPosition(win.width / 2, win.height / 2);
  // The opponent's raised clock place keeps the whole clock on the screen.
  if (clock && leftClock && leftClock->getParent()) {
    const float half = clock->getContentSize().height * clock->getScaleY() / 2;
    const float top = leftClock->getParent()->convertToWorldSpace(leftClock->getPosition()).y + half;
    if (top > win.height - kEdgeMargin) leftClock->setPositionY(leftClock->getPositionY() - (top - (win.height - kEdgeMargin)));
  }
  // The loudspeaker bar (of the overlay loaded just now) waits for the first hand.
  if (!seatHost() || !seatHost()->isGameStart()) showNodeTrum(false);
  initNiuNiu();
}

void GameScene::initNiuNiu() {
  if (!nodeSide) return;
  if (sideTip && sideTip->getParent() == nodeSide.get()) nodeSide->reorderChild(sideTip.get(), 5);
  nodeSide->setPositionY(kSideY);
}

void GameScene::hideMiddleSeat() {
  for (const char* name : {"nodeimg1", "rightReady", "rightCard", "btntouKuang1", "labelname1", "spriteHeadImg1", "spriteVip1"})
    if (NodePtr n = outlet(name)) n->setVisible(false);
  if (Player* p = seat(kTwoHiddenSeat)) {
    if (p->spriteimg && p->spriteimg->getParent()) p->spriteimg->getParent()->setVisible(false);
    if (p->meTip) p->meTip->setVisible(false);
    if (p->cardback) p->cardback->setVisible(false);
  }
}

void GameScene::OnGameResult(const Json& notice, std::optional<int64_t> matchScore) {
  isShowLordCardNot = false;
  ::GameScene::OnGameResult(notice, matchScore);
  hideMiddleSeat();
  const bool handShown = showOpponentHand();
  if (!rootNode) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  const int type = getInt(notice, "bType");
  if (type != 1 && type != 2) {
    // A settlement of no known kind draws no overlay and no result buttons: the player
    // still gets the way to the next deal, as the overlay's close button gives it.
    echoError("ddztwo::GameScene: settlement of unknown kind %d; the ready buttons follow", type);
    rootNode->runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([weak] {
                                            auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
                                            if (self && !self->aniResult) self->onPressResultClose();
                                          })}));
    return;
  }
  placeSettlementPieces();
  // The overlay's title stands where the bottom-card frame is: the frame goes while the overlay shows.
  rootNode->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([weak, handShown] {
                                          auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
                                          if (!self || !self->aniResult) return;
                                          self->showDiFenBeiShu(false);
                                          if (self->cLordCardNode) self->cLordCardNode->setVisible(false);
                                          // The opponent's last play goes with the hand; its remaining cards stay.
                                          Player* o = self->seat(kTwoOpponentSeat);
                                          if (!handShown && o && o->play_card_) o->play_card_->removeAllChildren();
                                        })}));
}

void GameScene::countScore(int seatNo, int64_t target) {
  // Two scores roll: the empty middle seat gets no label.
  if (seatNo == kTwoHiddenSeat + 1) return;
  ::GameScene::countScore(seatNo, target);
}

void GameScene::placeSettlementPieces() {
  if (!aniResult || !rootNode) return;
  // The two-player overlay: the title high over the animation, the close button at its upper right.
  const float x = aniResult->getPositionX();
  for (const NodePtr& n : rootNode->getChildren()) {
    if (n->getTag() != kSettlementTag) continue;
    if (std::dynamic_pointer_cast<ControlButton>(n)) {
      n->setPosition(x + kResultCloseDx, aniResultPosY + kResultCloseDy);
    } else if (auto s = std::dynamic_pointer_cast<Sprite>(n); s && s->getTexture()) {
      const std::string& key = s->getTexture()->key();
      if (key == "images/YouXi/jiesuan_ying.png" || key == "images/YouXi/jiesuan_shu.png")
        s->setPosition(x, aniResultPosY + kResultTitleDy);
    }
  }
}

bool GameScene::showOpponentHand() {
  // The opponent's remaining cards, face up in one row centred on its played-cards node.
  Player* p = seat(kTwoOpponentSeat);
  if (!p || !p->play_card_) return false;
  PlayCard& hand = p->GetPlayCards();
  if (hand.m_cCards.empty() || hand.m_cCards.front().m_nValue == 0) return false;
  p->play_card_->removeAllChildren();
  hand.CleanUp();
  const int n = int(hand.m_cCards.size());
  for (int i = 1; i <= n; ++i) {
    auto sprite = CCardSprite::create(seatHost(), hand.m_cCards[size_t(i - 1)], hand.m_nBaoValue, 0.5f, true);
    sprite->setPosition(float(2 * i - n - 1) * kSettledStep / 2, 70);
    p->play_card_->addChild(sprite, i);
  }
  return true;
}

void GameScene::GameStart(int64_t baseScore) {
  ::GameScene::GameStart(baseScore);
  if (nDouble) nDouble->setString("");
}

void GameScene::createDiZhuDiPai() {
  ::GameScene::createDiZhuDiPai();
  for (const SpritePtr& back : pCardBackList)
    if (back) back->setOpacity(0);
}

void GameScene::showLordCardNot() {
  isShowLordCardNot = true;
  initRobInfoLabel();
  const bool animated = !pCardBackList.empty();
  diPaiXianShi();
  auto c = two();
  if (!c) return;
  if (!animated || !rootNode) {
    setLordDouble(c->bonusMultiple());
    return;
  }
  // The faces are made 1.15 s into the reveal (the first back flipped) and land 1.75 s later; the badge follows 0.5 s after.
  std::weak_ptr<BaseView> weak = weak_from_this();
  rootNode->runAction(Sequence::create({DelayTime::create(kFacesMade + kFacesLand + 0.5), CallFunc::create([weak] {
                                          auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
                                          if (!self) return;
                                          if (auto state = self->two()) self->setLordDouble(state->bonusMultiple());
                                        })}));
}

Vec2 GameScene::bottomSlot(int k) { return {56.615f + float(k - 1) * 92.95f, 0}; }

Vec2 GameScene::gatherPoint(int k) const {
  // Above the table's middle: card 1 200 px right of the centre, card 3 200 px left of it.
  const Size win = director().getVisibleSize();
  const Vec2 screen{win.width / 2 + float(2 - k) * 200, win.height / 2 + 170};
  return cLordCardNode ? cLordCardNode->convertToNodeSpace(screen) : screen;
}

void GameScene::diPaiXianShi() {
  if (!cLordCardNode) return;
  cLordCardNode->setVisible(true);
  const std::vector<CCard> cards = actions() ? actions()->lordCards() : std::vector<CCard>{};
  const int bao = me() ? me()->cards_.m_nBaoValue : 0;
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto makeFaces = [weak, cards, bao](bool animate) {
    auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
    if (!self || !self->cLordCardNode) return;
    int k = 0;
    for (const CCard& card : cards) {
      ++k;
      if (card.m_nValue < 1 || card.m_nValue > 16) continue;  // face down: no face
      auto face = CCardSprite::create(self->seatHost(), card, bao, kFaceScale, true);
      face->setAnchorPoint({0.5f, 0.5f});
      self->cLordCardNode->addChild(face);
      if (!animate) {
        face->setPosition(bottomSlot(k));
        face->setScale(kBottomScale);
        continue;
      }
      face->setPosition(self->gatherPoint(k));
      face->setScale(0, kFaceScale);
      face->runAction(Sequence::create({DelayTime::create(0.1 + 0.18 * (k - 1)), ScaleTo::create(0.2, kFaceScale),
                                        DelayTime::create(1 - 0.18 * (k - 1)),
                                        Spawn::create({MoveTo::create(0.45, bottomSlot(k)), ScaleTo::create(0.45, kBottomScale)})}));
    }
  };
  if (pCardBackList.empty()) {
    makeFaces(false);
    return;
  }
  for (int k = 1; k <= int(pCardBackList.size()); ++k) {
    const SpritePtr back = pCardBackList[size_t(k - 1)];
    if (!back) continue;
    std::vector<ActionPtr> steps = {
        DelayTime::create(0.45), Spawn::create({ScaleTo::create(0.3, kFaceScale), MoveTo::create(0.3, gatherPoint(k))}),
        CallFuncN::create([](Node* n) { n->setOpacity(255); }), DelayTime::create(0.2 + 0.18 * (k - 1)),
        ScaleTo::create(0.2, 0, kFaceScale)};
    if (k == 1) {
      steps.push_back(CallFunc::create([weak, makeFaces] {
        makeFaces(true);
        if (auto self = std::dynamic_pointer_cast<GameScene>(weak.lock())) self->pCardBackList.clear();
      }));
    }
    steps.push_back(RemoveSelf::create());
    back->runAction(Sequence::create(steps));
  }
}

void GameScene::showDiFenBeiShu(bool visible) {
  ::GameScene::showDiFenBeiShu(visible);
  if (!visible && TwoTableView::nodeDiZhuPaiKuang) TwoTableView::nodeDiZhuPaiKuang->removeChildByTag(kLordBonusTag);
}

void GameScene::setLordDouble(std::optional<int64_t> bonus) {
  if (!bonus) return;
  const NodePtr& frame = TwoTableView::nodeDiZhuPaiKuang;
  if (!frame) return;
  frame->removeChildByTag(kLordBonusTag);
  if (*bonus == 1) return;  // no bonus
  // The badges we ship, by bonus multiple.
  static const char* const kBadges[] = {nullptr, nullptr, "images/YouXi/youxi_jiabei2.png", "images/YouXi/youxi_jiabei3.png"};
  if (*bonus < 0 || *bonus >= int64_t(std::size(kBadges)) || !kBadges[*bonus]) {
    echoError("ddztwo::GameScene: no badge for a bottom-card bonus of %d", *bonus);
    return;
  }
  auto badge = Sprite::create(kBadges[*bonus]);
  const Size size = frame->getContentSize();
  Vec2 at{size.width / 2, size.height / 2};
  if (cLordCardNode) {
    // Right of the third bottom card, inside the frame: the frame's middle holds that card.
    const Vec2 third = bottomSlot(3);
    const Vec2 world = cLordCardNode->convertToWorldSpace(
        {third.x + 256 * kBottomScale / 2 + 12 + badge->getContentSize().width / 2, third.y});
    at = frame->convertToNodeSpace(world);
  }
  badge->setPosition(at);
  badge->setScale(1.5f);
  frame->addChild(badge, kLordBonusTag, kLordBonusTag);
  badge->runAction(ScaleTo::create(0.2, 1));
}

void GameScene::setClock(const std::optional<ClockRecord>& record) {
  ::GameScene::setClock(record);
  if (!record || record->isHide) return;
  if (Player* p = seat(record->nPos); p && (record->nPos == kTwoLocalSeat || record->nPos == kTwoOpponentSeat)) p->showTip();
}

Vec2 GameScene::clockPlace(int pos) const {
  if (pos != kTwoLocalSeat || !rootNode) return ::GameScene::clockPlace(pos);
  return rootNode->convertToNodeSpace({kOwnClockX, kOwnClockY});
}

bool GameScene::onTableKey(int sdlKey) {
  if (doublingButtonsUp()) {
    const int tag = sdlKey == '\r' || sdlKey == ' ' || sdlKey == 'c' ? kDoubleTag : sdlKey == 'n' ? kNoDoubleTag : -1;
    for (int slot = 0; slot < 4 && tag >= 0; ++slot) {
      const auto& b = slotButton[size_t(slot)];
      const auto& f = slotFace[size_t(slot)];
      if (b && f && b->isVisibleInTree() && b->isEnabled() && f->getTag() == tag) {
        onPressNumButton(slot);
        return true;
      }
    }
  }
  return ::GameScene::onTableKey(sdlKey);
}

void GameScene::onPressNumButton(int slot) {
  const SpritePtr& face = slotFace[size_t(slot)];
  const int tag = face ? face->getTag() : -1;
  if (tag == kNoDoubleTag || tag == kDoubleTag) {
    if (auto c = two()) c->answerDouble(tag == kDoubleTag);
    HidenOpBtn();
    return;
  }
  ::GameScene::onPressNumButton(slot);
}

void GameScene::OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) {
  auto c = two();
  const bool deal = c && c->seatOfChair(cChairID) == kTwoLocalSeat && seatHost() && !seatHost()->isGameStart();
  ::GameScene::OnRefreshCard(cChairID, vecCards);
  if (deal) markShownCard(vecCards);
  if (!c || c->seatOfChair(cChairID) != kTwoOpponentSeat) return;
  // The opponent's hand shows as its row of backs, with the count beside it.
  if (Player* p = seat(kTwoOpponentSeat); p && p->cardback) p->cardback->setVisible(false);
  createPlayerCards(kTwoOpponentSeat);
}

void GameScene::markShownCard(const std::vector<CCard>& dealt) {
  Me* mine = me();
  if (!mine || mine->MeCCard.empty()) return;
  // The shown card may be announced while the cards fly: it is looked up when they settle.
  std::vector<std::weak_ptr<CCardSprite>> sprites(mine->MeCCard.begin(), mine->MeCCard.end());
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto settle = [weak, dealt, sprites] {
    auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
    auto c = self ? self->two() : nullptr;
    if (!c) return;
    const MingPai& shown = c->shownCard();
    const int k = shown.defaultnLordPos;
    if (shown.defaultChairID < 0 || c->seatOfChair(shown.defaultChairID) != kTwoLocalSeat) return;
    if (k < 0 || k >= int(dealt.size())) return;
    const CCard& card = dealt[size_t(k)];
    for (const auto& w : sprites) {
      auto sprite = w.lock();
      if (!sprite || !sprite->getParent()) continue;  // played or drawn anew meanwhile
      if (sprite->getCardValue().m_nValue != card.m_nValue || sprite->getCardValue().m_nColor != card.m_nColor) continue;
      auto dot = Sprite::create("images/YouXi/game_pic_dian.png");
      dot->setAnchorPoint({0, 0});
      dot->setPosition(0, 0);
      sprite->removeChildByTag(kShownDotTag);
      sprite->addChild(dot, 100, kShownDotTag);
      // The card ends its flight at its slot first (the deal's last move ends in this same step).
      Me* hand = self->me();
      if (!hand) return;
      const auto at = std::find(hand->MeCCard.begin(), hand->MeCCard.end(), sprite);
      if (at != hand->MeCCard.end()) {
        sprite->stopAllActions();
        sprite->setRotation(0);
        sprite->setPosition(HandLayout::slot(int(at - hand->MeCCard.begin()) + 1, int(hand->MeCCard.size()),
                                             director().getVisibleSize().width));
      }
      sprite->setStatus(CCardSprite::ST_SELECTED);
      return;
    }
  };
  const NodePtr& at = mine->MeCCard.front();
  at->runAction(Sequence::create({DelayTime::create(Me::dealSeconds(int(dealt.size()))), CallFunc::create(settle)}));
}

// ---- Doubling ------------------------------------------------------------------------------

LabelAtlasPtr GameScene::multipleDigits(const std::string& text) {
  // The digit strip's first glyph stands for "/", the rest are 0 to 9.
  auto label = LabelAtlas::create(text, "images/YouXi/beishu.png", 76, 102, '/');
  label->setAnchorPoint({0.5f, 0.5f});
  return label;
}

LabelAtlasPtr GameScene::pendingLabel() {
  if (!rootNode) return nullptr;
  if (auto existing = std::dynamic_pointer_cast<LabelAtlas>(rootNode->getChildByTag(kPendingTag))) return existing;
  auto label = multipleDigits("/1");
  rootNode->addChild(label, 20, kPendingTag);
  return label;
}

void GameScene::showJiaBei(int seatNo, std::optional<double> choice) {
  hideJiaBei(seatNo);
  Player* p = seat(seatNo);
  NodePtr group = headGroup(seatNo);
  if (!p || !group) return;
  const long value = std::lround(choice.value_or(1));
  const char* picture = value == 1   ? "images/YouXi/game_btn_bujiabei.png"
                        : value == 2 ? "images/YouXi/game_btn_jiabei.png"
                                     : "images/YouXi/game_btn_chaojijiabei.png";
  auto badge = Sprite::create(picture);
  badge->setScale(0.5f);
  // At the seat's tip picture, in the head group's space.
  Vec2 at{0, 110};
  if (p->meTip && p->meTip->getParent()) at = group->convertToNodeSpace(p->meTip->getParent()->convertToWorldSpace(p->meTip->getPosition()));
  badge->setPosition(at);
  group->addChild(badge, kBadgeTag, kBadgeTag);
}

NodePtr GameScene::headGroup(int seat) const {
  Player* p = this->seat(seat);
  if (!p || !p->spriteimg) return nullptr;
  Node* group = p->spriteimg->getParent();
  return group ? group->shared_from_this() : nullptr;
}

void GameScene::showMultiple(const MultipleShow& show) {
  if (show.badge) showJiaBei(show.badgeSeat, show.badge);
  if (show.pendingText) {
    if (LabelAtlasPtr label = pendingLabel()) {
      if (show.pendingPlaced) {
        label->setPosition(kCentreX * 1.5f, kCentreY * 1.5f);
        label->setScale(1);
        label->setOpacity(255);
        label->setVisible(true);
      }
      label->setString(*show.pendingText);
    }
  }
  const auto counterText = show.counterText;
  const bool captions = show.showCaptions;
  auto applyCounter = [this, counterText, captions] {
    if (counterText && nDouble) nDouble->setString(*counterText);
    if (captions) showDiFenBeiShu(true);
  };
  if (show.pendingFlies && rootNode) {
    if (LabelAtlasPtr label = pendingLabel()) {
      Vec2 target{kCentreX, kCentreY};
      if (nDouble && nDouble->getParent()) target = rootNode->convertToNodeSpace(nDouble->getParent()->convertToWorldSpace(nDouble->getPosition()));
      target = Vec2{target.x + 30, target.y - 2.5f};
      label->runAction(Sequence::create({Spawn::create({MoveTo::create(1, target), ScaleTo::create(1, 0.3f)}),
                                         FadeOut::create(0.2), CallFunc::create(applyCounter)}));
    }
  } else if (show.stepText && rootNode && nDouble) {
    auto step = multipleDigits(*show.stepText);
    Vec2 at = nDouble->getParent() ? rootNode->convertToNodeSpace(nDouble->getParent()->convertToWorldSpace(nDouble->getPosition()))
                                   : Vec2{kCentreX, kCentreY};
    step->setPosition(at.x + 30, at.y - 2.5f);
    rootNode->addChild(step, 111);
    step->runAction(Sequence::create({DelayTime::create(0.2), ScaleTo::create(0.2, 0.3f), DelayTime::create(0.3),
                                      FadeTo::create(0.2, 130), CallFunc::create(applyCounter), FadeOut::create(0.4),
                                      RemoveSelf::create()}));
  } else {
    applyCounter();
  }
  if (show.tip) ShowGameTip(*show.tip);
}

void GameScene::hideJiaBei(int seat) {
  if (NodePtr group = headGroup(seat)) group->removeChildByTag(kBadgeTag);
}

// ---- Let cards and the opponent's row ---------------------------------------------------------

void GameScene::createPlayerCards(int seatNo) {
  auto c = two();
  Player* p = seat(seatNo);
  if (!c || !p || !otherPuKeLayer) return;
  const auto& hand = p->cards_.m_cCards;
  const int n = int(hand.size());
  const int let = c->letCards();
  // The let cards are shaded once the lord is known and it is not this seat.
  const int lord = c->lordSeatNow();
  const bool shade = lord >= 0 && lord != seatNo;
  // The shown card stands face up where it was dealt while the opponent holds it.
  const MingPai& shown = c->shownCard();
  const bool showsCard = shown.cLordCard && shown.defaultChairID >= 0 && c->seatOfChair(shown.defaultChairID) == seatNo;
  const bool flyIn = !c->rowDrawn();
  const Size layer = otherPuKeLayer->getContentSize();
  auto slot = [&](int i) {
    return Vec2{layer.width / 2 + float(2 * i - n - 1) * kRowStep / 2, layer.height - kRowFromTop};
  };
  otherPuKeLayer->removeAllChildren();
  for (int i = 1; i <= n; ++i) {
    NodePtr card;
    if (showsCard && i == shown.defaultnLordPos + 1) {
      auto face = CCardSprite::create(seatHost(), *shown.cLordCard, 1, 1.0f, true);
      face->showShadow();
      card = face;
    } else {
      auto back = Sprite::create("images/PuKe/puke_paibei.png");
      if (shade && i <= let) {
        auto cover = Sprite::create("images/PuKe/puke_paiying.png");
        const Size s = back->getContentSize();
        cover->setPosition(s.width / 2, s.height / 2);
        back->addChild(cover, 1);
      }
      card = back;
    }
    card->setScale(kBackScale);
    otherPuKeLayer->addChild(card, i);
    if (flyIn) {
      // The first row of a deal flies out of the leftmost slot.
      card->setPosition(slot(1));
      card->runAction(MoveTo::create(kFlyIn, slot(i)));
    } else {
      card->setPosition(slot(i));
    }
  }
  c->markRowDrawn();
  if (playerPokeNumlabel) playerPokeNumlabel->setString(n > 0 ? "剩余" + std::to_string(n) + "张" : "");
  initRobInfoLabel();
}

void registerDdzTwoPages() {
  auto& pages = PageRegistry::instance();
  pages.add<GameScene, ddztwo::GameSceneCtrller>(kDdzTwoModule, kGameScenePage);
  registerTablePanelPages(kDdzTwoModule);
}

}  // namespace ddztwo
