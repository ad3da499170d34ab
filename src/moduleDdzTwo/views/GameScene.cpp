#include "moduleDdzTwo/views/GameScene.h"

#include <iterator>

#include "engine/Action.h"
#include "moduleDdz/views/DdzViews.h"
#include "moduleDdzTwo/ctrllers/GameSceneCtrller.h"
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
constexpr float kRowX = 330, kRowY = 880, kRowStep = 34, kBackScale = 0.45f;
}  // namespace

GameScene::GameScene(std::string pageName, std::string moduleName, Json initParam)
    : ::GameScene(std::move(pageName), std::move(moduleName), std::move(initParam)) {}

void GameScene::onInitView() {
  ::GameScene::onInitView();
  TwoTableView::nodeBg = ::GameScene::nodeBg;
  TwoTableView::nodeDiZhuPaiKuang = ::GameScene::nodeDiZhuPaiKuang;
  hideMiddleSeat();
  if (!rootNode) return;
  otherPuKeLayer = Node::create();
  rootNode->addChild(otherPuKeLayer, GameSceneOrder::nodeButton);
  robInfoLabel = Label::createWithSystemFont("", 40);
  robInfoLabel->setColor({255, 228, 120});
  robInfoLabel->setPosition(kCentreX, kCentreY + 170);
  rootNode->addChild(robInfoLabel, GameSceneOrder::nodeGameTip);
  playerPokeNumlabel = Label::createWithSystemFont("", 36);
  playerPokeNumlabel->setPosition(kRowX - 60, kRowY);
  rootNode->addChild(playerPokeNumlabel, GameSceneOrder::nodeButton);
  // The lord-card lottery: asked once as the table opens; its answer changes nothing.
  if (auto* s = session(); s && s->gameSocket) s->sendGameSocket({{"opcode", "pt_cg_lord_card_lottery_info"}});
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
  ::GameScene::OnGameResult(notice, matchScore);
  hideMiddleSeat();
  showOpponentHand();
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
  // Two scores roll: the middle seat's label (made with the others) is hidden.
  rootNode->runAction(Sequence::create({DelayTime::create(1.6), CallFunc::create([weak] {
                                          auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
                                          if (self && self->listLabelRock[kTwoHiddenSeat + 1])
                                            self->listLabelRock[kTwoHiddenSeat + 1]->setVisible(false);
                                        })}));
}

void GameScene::showOpponentHand() {
  // The opponent's remaining cards, face up in one row centred on its played-cards node.
  Player* p = seat(kTwoOpponentSeat);
  if (!p || !p->play_card_) return;
  PlayCard& hand = p->GetPlayCards();
  if (hand.m_cCards.empty() || hand.m_cCards.front().m_nValue == 0) return;
  p->play_card_->removeAllChildren();
  hand.CleanUp();
  const int n = int(hand.m_cCards.size());
  for (int i = 1; i <= n; ++i) {
    auto sprite = CCardSprite::create(seatHost(), hand.m_cCards[size_t(i - 1)], hand.m_nBaoValue, 0.5f, true);
    sprite->setPosition(float(2 * i - n - 1) * kSettledStep / 2, 70);
    p->play_card_->addChild(sprite, i);
  }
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
  const bool animated = !pCardBackList.empty();
  ::GameScene::showLordCardNot();
  auto c = two();
  if (!c) return;
  if (!animated || !rootNode) {
    setLordDouble(c->bonusMultiple());
    return;
  }
  // The faces are made 1.15 s into the reveal (the first back flipped) and land 1.75 s later; the badge follows 0.5 s after.
  std::weak_ptr<BaseView> weak = weak_from_this();
  rootNode->runAction(Sequence::create({DelayTime::create(1.15 + 1.75 + 0.5), CallFunc::create([weak] {
                                          auto self = std::dynamic_pointer_cast<GameScene>(weak.lock());
                                          if (!self) return;
                                          if (auto state = self->two()) self->setLordDouble(state->bonusMultiple());
                                        })}));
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
  badge->setPosition(size.width / 2, size.height / 2);
  badge->setScale(1.5f);
  frame->addChild(badge, kLordBonusTag, kLordBonusTag);
  badge->runAction(ScaleTo::create(0.2, 1));
}

void GameScene::setClock(const std::optional<ClockRecord>& record) {
  ::GameScene::setClock(record);
  if (!record || record->isHide) return;
  if (Player* p = seat(record->nPos); p && (record->nPos == kTwoLocalSeat || record->nPos == kTwoOpponentSeat)) p->showTip();
}

void GameScene::onPressNumButton(int slot) {
  const SpritePtr& face = slotFace[size_t(slot)];
  const int tag = face ? face->getTag() : -1;
  if (tag == kNoDoubleTag || tag == kDoubleTag) {
    gameAudio().PlayAudio(14);  // "audio_menu"
    if (auto c = two()) c->answerDouble(tag == kDoubleTag);
    HidenOpBtn();
    return;
  }
  ::GameScene::onPressNumButton(slot);
}

void GameScene::OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) {
  ::GameScene::OnRefreshCard(cChairID, vecCards);
  auto c = two();
  if (!c || c->seatOfChair(cChairID) != kTwoOpponentSeat) return;
  // The opponent's hand shows as its row of backs, with the count beside it.
  if (Player* p = seat(kTwoOpponentSeat); p && p->cardback) p->cardback->setVisible(false);
  createPlayerCards(kTwoOpponentSeat);
}

// ---- Doubling ------------------------------------------------------------------------------

void GameScene::initDoubleButton(bool lordDoubles) {
  HidenOpBtn();
  showSlot(3, "images/YouXi/game_btn_bujiabei.png", kNoDoubleTag);
  showSlot(2, lordDoubles ? "images/YouXi/game_btn_chaojijiabei.png" : "images/YouXi/game_btn_jiabei.png", kDoubleTag);
  placePair(3, 2);
}

LabelPtr GameScene::pendingLabel() {
  if (!rootNode) return nullptr;
  if (auto existing = std::dynamic_pointer_cast<Label>(rootNode->getChildByTag(kPendingTag))) return existing;
  auto label = Label::createWithSystemFont("", 72);
  label->setColor({255, 214, 64});
  rootNode->addChild(label, 20, kPendingTag);
  return label;
}

NodePtr GameScene::headGroup(int seat) const {
  Player* p = this->seat(seat);
  if (!p || !p->spriteimg) return nullptr;
  Node* group = p->spriteimg->getParent();
  return group ? group->shared_from_this() : nullptr;
}

void GameScene::showMultiple(const MultipleShow& show) {
  if (show.badge) {
    hideJiaBei(show.badgeSeat);
    if (NodePtr group = headGroup(show.badgeSeat)) {
      const bool none = *show.badge < 1.5;
      auto c = two();
      const bool lord = c && c->lordSeatNow() == show.badgeSeat;
      auto badge = Label::createWithSystemFont(none ? "不加倍" : lord ? "超级加倍" : "加倍", 34);
      badge->setColor(none ? Color3B{200, 210, 220} : Color3B{255, 120, 60});
      badge->setPosition(0, 110);
      group->addChild(badge, 10, kBadgeTag);
    }
  }
  if (show.pendingText) {
    if (LabelPtr label = pendingLabel()) {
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
    if (LabelPtr label = pendingLabel()) {
      Vec2 target{kCentreX, kCentreY};
      if (nDouble && nDouble->getParent()) target = rootNode->convertToNodeSpace(nDouble->getParent()->convertToWorldSpace(nDouble->getPosition()));
      target = Vec2{target.x + 30, target.y - 2.5f};
      label->runAction(Sequence::create({Spawn::create({MoveTo::create(1, target), ScaleTo::create(1, 0.3f)}),
                                         FadeOut::create(0.2), CallFunc::create(applyCounter)}));
    }
  } else if (show.stepText && rootNode && nDouble) {
    auto step = Label::createWithSystemFont(*show.stepText, 60);
    step->setColor({255, 214, 64});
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

void GameScene::initRobInfoLabel() {
  auto c = two();
  if (!c || !robInfoLabel) return;
  const int let = c->letCards();
  if (let <= 0) {
    robInfoLabel->setString("");
    return;
  }
  if (c->lordSeatNow() < 0) {
    robInfoLabel->setString("让" + std::to_string(let) + "张");
    return;
  }
  // Once the lord is known: the cards the farmer still has to play to win.
  Player* farmer = seat(c->farmerSeatNow());
  const int left = farmer ? int(farmer->cards_.m_cCards.size()) - let : 0;
  robInfoLabel->setString("让" + std::to_string(let) + "张  农民再出" + std::to_string(std::max(left, 0)) + "张即胜");
}

void GameScene::createPlayerCards(int seatNo) {
  auto c = two();
  Player* p = seat(seatNo);
  if (!c || !p || !otherPuKeLayer) return;
  otherPuKeLayer->removeAllChildren();
  const auto& hand = p->cards_.m_cCards;
  const int n = int(hand.size());
  const int let = c->letCards();
  // The let cards are shaded for the lord, who sees what the farmer may keep.
  const bool shade = c->lordSeatNow() == kTwoLocalSeat;
  const int opponentChair = p->player_attr_ ? asInt(field(*p->player_attr_, "chair_id_"), -1) : -1;
  const MingPai& shown = c->shownCard();
  const bool showsCard = shown.cLordCard && opponentChair >= 0 && shown.defaultChairID == opponentChair;
  const bool flyIn = !c->rowDrawn();
  for (int i = 0; i < n; ++i) {
    NodePtr back;
    if (showsCard && i == shown.defaultnLordPos) back = CCardSprite::create(seatHost(), *shown.cLordCard, 0);
    else back = Sprite::create("images/PuKe/puke_paibei.png");
    back->setScale(kBackScale);
    back->setPosition(kRowX + kRowStep * float(i), kRowY);
    if (shade && i < let) back->setColor({150, 150, 150});
    otherPuKeLayer->addChild(back, i);
    if (flyIn) {
      // The backs fly in once per deal.
      back->setOpacity(0);
      back->runAction(Sequence::create({DelayTime::create(0.05 * i), FadeIn::create(0.2)}));
    }
  }
  c->markRowDrawn();
  if (playerPokeNumlabel) playerPokeNumlabel->setString(n > 0 ? std::to_string(n) : "");
  initRobInfoLabel();
}

void registerDdzTwoPages() {
  auto& pages = PageRegistry::instance();
  pages.add<GameScene, ddztwo::GameSceneCtrller>(kDdzTwoModule, kGameScenePage);
  registerTablePanelPages(kDdzTwoModule);
}

}  // namespace ddztwo
