// The two-player page's operation buttons: the phases as one table of
// slot, tag, picture and size; the let offer over the call and rob buttons;
// the let-card information above the own hand.
#include <array>

#include "engine/Director.h"
#include "moduleDdzTwo/logics/DdzTwoTable.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleDdzTwo/views/GameScene.h"
#include "qapFW/util/Log.h"

namespace ddztwo {

using namespace engine;

namespace {

constexpr Size kButtonSize{279, 140};

// Slots: 0 oneButton, 1 twoButton, 2 threeButton, 3 fourButton.
const std::array<ButtonPhaseRow, 13> kPhases = {{
    {ButtonPhase::Waiting, 1, ActionCode::ChangeTable, "images/YouXi/game_btn_huanzhuo.png", kButtonSize},
    {ButtonPhase::Waiting, 3, ActionCode::Ready, "images/YouXi/game_btn_zhunbei.png", kButtonSize},
    {ButtonPhase::Calling, 3, ActionCode::NoCall, "images/YouXi/game_btn_bujiao.png", kButtonSize},
    {ButtonPhase::Calling, 0, ActionCode::Call, "images/YouXi/game_btn_jiaodizhu.png", kButtonSize},
    {ButtonPhase::Robbing, 3, ActionCode::NoRob, "images/YouXi/game_btn_buqiang.png", kButtonSize},
    {ButtonPhase::Robbing, 2, ActionCode::Rob, "images/YouXi/game_btn_qiangdizhu.png", kButtonSize},
    {ButtonPhase::FarmerDoubling, 3, GameScene::kNoDoubleTag, "images/YouXi/game_btn_bujiabei.png", kButtonSize},
    {ButtonPhase::FarmerDoubling, 2, GameScene::kDoubleTag, "images/YouXi/game_btn_jiabei.png", {350, 140}},
    {ButtonPhase::LordDoubling, 3, GameScene::kNoDoubleTag, "images/YouXi/game_btn_bujiabei.png", kButtonSize},
    {ButtonPhase::LordDoubling, 2, GameScene::kDoubleTag, "images/YouXi/game_btn_chaojijiabei.png", {450, 140}},
    {ButtonPhase::Playing, 0, ActionCode::Pass, "images/YouXi/game_btn_buchu.png", kButtonSize},
    {ButtonPhase::Playing, 1, ActionCode::Hint, "images/YouXi/game_btn_tishi.png", kButtonSize},
    {ButtonPhase::Playing, 3, ActionCode::Play, "images/YouXi/game_btn_chupai.png", kButtonSize},
}};

bool greenDouble(const std::string& picture) {
  return picture == "images/YouXi/game_btn_jiabei.png" || picture == "images/YouXi/game_btn_chaojijiabei.png";
}

}  // namespace

std::vector<ButtonPhaseRow> GameScene::buttonPhase(ButtonPhase phase) {
  std::vector<ButtonPhaseRow> rows;
  for (const auto& r : kPhases)
    if (r.phase == phase) rows.push_back(r);
  return rows;
}

void GameScene::showPhase(ButtonPhase phase, const std::array<bool, 4>& enabled) {
  // A phase shows its own buttons only: one left over from the phase before goes.
  std::array<bool, 4> used{};
  for (const ButtonPhaseRow& r : buttonPhase(phase)) used[size_t(r.slot)] = true;
  for (size_t i = 0; i < 4; ++i) {
    if (used[i]) continue;
    if (slotButton[i]) slotButton[i]->setVisible(false);
    if (slotFace[i]) slotFace[i]->setVisible(false);
  }
  for (const ButtonPhaseRow& r : buttonPhase(phase)) {
    const auto i = size_t(r.slot);
    if (slotButton[i]) slotButton[i]->setPreferredSize(r.size);
    showSlot(r.slot, r.picture, r.tag, enabled[i]);
    if (greenDouble(r.picture) && slotButton[i]) {
      // The double pictures take the green backgrounds, like the other acceptances.
      slotButton[i]->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_lv1.png"), ControlState::Normal);
      slotButton[i]->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_lv2.png"), ControlState::Highlighted);
      slotButton[i]->setPreferredSize(r.size);
    }
  }
}

void GameScene::showReadyChange() {
  ::GameScene::showReadyChange();
  showPhase(ButtonPhase::Waiting);
  // The side mini-game button needs the lobby's default mini game in the catalogue too.
  if (nodeSide && !hasDefaultMiniGame()) nodeSide->setVisible(false);
}

bool GameScene::hasDefaultMiniGame() const {
  auto lobby = lobbyLogic();
  return lobby && lobbyHomeRoutes().hasMiniGame(lobby->defaultMiniGameId());
}

void GameScene::showResultButton(bool show, bool bankrupt) {
  ::GameScene::showResultButton(show, bankrupt);
  if (btnNextCountdown) {
    btnNextCountdown->setScale(1);
    btnNextCountdown->setPosition(279.0f / 2 + 85, 150.0f / 2 + 5);
  }
  // The result row stands under the overlay's animation.
  if (aniResultPosY > 0) {
    for (const ControlButtonPtr& b : {btnNext, btnChang})
      if (b) b->setPositionY(aniResultPosY - kResultRowDy);
  }
  if (show && btnChang && btnChang->isVisible() && IsMaxLevelGame() && !hasDefaultMiniGame()) btnChang->setVisible(false);
  // Alone, the again button takes the row's middle; beside the higher-room button, its own place.
  if (btnNext && btnChang) {
    if (!btnNextX) btnNextX = btnNext->getPositionX();
    const float middle = (*btnNextX + btnChang->getPositionX()) / 2;
    btnNext->setPositionX(btnChang->isVisible() ? *btnNextX : middle);
  }
}

void GameScene::showCallScore(int score) {
  echoInfo("ddztwo::GameScene: call request %d", score);
  showPhase(ButtonPhase::Calling);
  placePair(3, 0);
  setRangPai(slotFace[0]);
}

void GameScene::placeDeclineAndThree() {
  // The decline takes the left place; the rob or double button keeps threeButton's own place.
  placePair(3, 0);
  if (threeButtonX) {
    for (const NodePtr& n : {NodePtr(slotButton[2]), NodePtr(slotFace[2])})
      if (n) n->setPositionX(*threeButtonX);
  }
}

void GameScene::showRobLord() {
  showPhase(ButtonPhase::Robbing);
  placeDeclineAndThree();
  setRangPai(slotFace[2]);
}

void GameScene::initDoubleButton(bool lordDoubles) {
  HidenOpBtn();
  showPhase(lordDoubles ? ButtonPhase::LordDoubling : ButtonPhase::FarmerDoubling);
  placeDeclineAndThree();
}

bool GameScene::doublingButtonsUp() const {
  for (size_t i = 0; i < 4; ++i)
    if (slotButton[i] && slotFace[i] && slotButton[i]->isVisible() &&
        (slotFace[i]->getTag() == kNoDoubleTag || slotFace[i]->getTag() == kDoubleTag))
      return true;
  return false;
}

void GameScene::showPlayCardBtn(const std::optional<PlayButtonOptions>& options) {
  // The buttons of an earlier phase go first: no picture of theirs stays under the play buttons.
  HidenOpBtn();
  const PlayButtonOptions o = options.value_or(PlayButtonOptions{true, true, true});
  if (Player* mine = seat(kTwoLocalSeat); mine && mine->play_card_) mine->play_card_->removeAllChildren();
  showPhase(ButtonPhase::Playing, {o.buchu, o.tishi, true, o.chupai});
  changeBtnPosition();
}

void GameScene::HidenOpBtn() {
  if (isQiangDiZhu) setRangPai(nullptr);
  ::GameScene::HidenOpBtn();
  for (const ControlButtonPtr& b : slotButton)
    if (b) b->setPreferredSize(kButtonSize);
}

void GameScene::setRangPai(const SpritePtr& over) {
  if (!labelRangPai) {
    Node* parent = slotFace[2] && slotFace[2]->getParent() ? slotFace[2]->getParent() : rootNode.get();
    if (!parent) return;
    labelRangPai = Label::createWithSystemFont("", 40);
    labelRangPai->setColor({255, 236, 150});
    labelRangPai->enableOutline({60, 30, 0}, 2);
    parent->addChild(labelRangPai, 10);
  }
  labelRangPai->setVisible(true);
  if (over) {
    isQiangDiZhu = true;
    labelRangPai->setPosition(over->getPositionX(), over->getPositionY() + 100);
    auto c = two();
    labelRangPai->setString("让对方" + std::to_string((c ? c->letCards() : 0) + 1) + "张牌");
  } else {
    isQiangDiZhu = false;
    labelRangPai->setVisible(false);
  }
  initRobInfoLabel();
}

void GameScene::initRobInfoLabel() {
  auto c = two();
  if (!robInfoLabel) return;
  robInfoLabel->setVisible(true);
  const int let = c ? c->letCards() : 0;
  const int lord = c ? c->lordSeatNow() : -1;
  if (!isShowLordCardNot || lord < 0) {
    if (let <= 0) {
      robInfoLabel->setVisible(false);
      return;
    }
    robInfoLabel->setString(std::string(isQiangDiZhu ? "被" : "") + "让牌：" + std::to_string(let) + "张");
    return;
  }
  if (lord != kTwoLocalSeat) {
    // The farmer here: the cards still to play before the let cards win.
    Me* mine = me();
    if (!mine || mine->MeCCard.empty()) return;
    const int left = int(mine->MeCCard.size()) - let;
    robInfoLabel->setString(left > 0 ? "我再打" + std::to_string(left) + "张获胜" : "");
    return;
  }
  Player* opponent = seat(kTwoOpponentSeat);
  const int left = (opponent ? int(opponent->cards_.m_cCards.size()) : 0) - let;
  robInfoLabel->setString(left > 0 ? "对方再打" + std::to_string(left) + "张获胜" : "");
}

}  // namespace ddztwo
