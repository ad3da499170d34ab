// The settlement on the table: the opponents' remaining cards, the dimmed
// overlay with the win or lose animation and title, the counting scores, the
// close button, the again button with its 9 s countdown and the higher-room
// button, and the chance of a gift-pack offer.
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {

// OnGameResult shows the opponents' hands, builds the overlay hidden and brings it in by two
// timers: the pictures after 1 s, the scores, close button and result buttons after 1.5 s. The
// again button and its countdown both end in onPressNext, the close button in onPressResultClose.
// Overlay nodes carry kSettlementTag and are thrown away by removeSettlement, whereas the again
// and higher-room buttons are built once by showResultButton and then shown or hidden.
constexpr double kCountStep = 1.0 / 60;
constexpr double kFirstFraction = 0.001354126;

Vec2 screenCentre() {
  const Size s = director().getVisibleSize();
  return {s.width / 2, s.height / 2};
}

// Entry i of a list, null when there is none.
const Json& entryAt(const Json& list, size_t i) {
  // Static because the caller gets a reference, which a local object wouldn't survive.
  static const Json none;
  return list.is_array() && i < list.size() ? list[i] : none;
}

void removePopUpIfOpen(const std::string& name) {
  auto sm = SceneManager::current();
  if (sm && sm->hasPopUp(name)) sm->removePopUp(name);
}

}  // namespace

void GameScene::OnGameResult(const Json& notice, std::optional<int64_t> matchScore) {
  if (!isRobot()) setClock(std::nullopt);
  if (auto* s = session()) s->host().addLogCounter("matchCounter", 1);
  textureCache().removeUnusedTextures();

  // The opponents' cards, face up at their seats.
  for (int dir = 1; dir < kDdzSeats; ++dir) {
    Player* p = seat(dir);
    if (!p || !p->play_card_) continue;
    PlayCard& hand = p->GetPlayCards();
    // An empty hand, or one whose first card has value 0, leaves what lies at that seat untouched.
    if (hand.m_cCards.empty() || hand.m_cCards.front().m_nValue == 0) continue;
    p->play_card_->removeAllChildren();
    hand.CleanUp();
    int j = 0;
    for (const CCard& c : hand.m_cCards) {
      const int row = j / 10, col = j % 10;
      auto sprite = CCardSprite::create(seatHost(), c, hand.m_nBaoValue, 0.5f, true);
      if (dir == 1) {
        sprite->setAnchorPoint({0, 0.5f});
        sprite->setPosition(-35.0f * float(col), -50.0f * float(row));
        // The right seat's rows of ten grow to the left and the z-order falls with the column, so
        // a card covers its left neighbour. Card j = 12 is row 1, column 2: x = -70, y = -50, z =
        // 18. The left seat's rows grow to the right, where plain j gives the same overlap.
        p->play_card_->addChild(sprite, row * 10 + (10 - col));
      } else {
        sprite->setAnchorPoint({1, 0.5f});
        sprite->setPosition(35.0f * float(col), -50.0f * float(row));
        p->play_card_->addChild(sprite, j);
      }
      ++j;
    }
  }

  const int type = getInt(notice, "bType");
  // Any other type ends here, with the cards shown but no overlay, scores or buttons.
  if (type != 1 && type != 2) return;
  auto* s = session();
  static const Json noResult;
  const Json& results = field(s ? s->result : noResult, "vecUserResult");
  const Json& mine = entryAt(results, 0);
  const bool win = isWinningScore(getInt64(mine, "nScore"));
  // Type and outcome pick one of four animations. ani_rob_failure is the one for a win with type
  // 2, so the key's wording doesn't tell the outcome.
  const char* key = type == 1 ? (win ? "ani_rob_win" : "ani_rob_shudizhu") : (win ? "ani_rob_failure" : "ani_rob_shunongmin");
  auto anim = getAnimation(key);
  const Vec2 c = screenCentre();
  // Without frames an empty sprite takes the place, so the code below can still measure, place and
  // show it.
  aniResult = anim && anim->frameCount() > 0 ? firstFrameSprite(anim) : Sprite::create();
  aniResult->setScale(1.69f);
  aniResult->setPosition(c.x, c.y + 20);
  aniResultPosY = c.y + 20;
  auto dim = makeFullScreenMask("images/bg.png");
  auto dim2 = makeFullScreenMask("images/bg.png");
  dim2->setOpacity(100);
  auto title = Sprite::create(win ? "images/YouXi/jiesuan_ying.png" : "images/YouXi/jiesuan_shu.png");
  title->setScale(1.69f);
  const float halfH = aniResult->getContentSize().height * 1.69f / 2;
  title->setPosition(c.x, aniResultPosY + halfH + title->getContentSize().height * 1.69f / 2 + 10);
  auto close = ControlButton::create(Scale9Sprite::create("images/TanChu/popup_btn_guanbi1.png"));
  close->setBackgroundSpriteForState(Scale9Sprite::create("images/TanChu/popup_btn_guanbi2.png"), ControlState::Highlighted);
  close->setBackgroundSpriteForState(Scale9Sprite::create("images/TanChu/popup_btn_guanbi1.png"), ControlState::Disabled);
  close->setPreferredSize(Size(56, 56));
  close->setScale(1.69f);
  // The overlay covers the screen: its close button takes the screen's top
  // right corner, clear of the title, the result and the cards shown.
  const auto& edges = director().metrics();
  close->setPosition(edges.right - 70, edges.top - 70);
  std::weak_ptr<BaseView> weak = weak_from_this();
  close->addHandler(
      [weak](Node*, int) {
        if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->onPressResultClose();
      },
      kControlEventTouchUpInside);
  // The nodes start hidden and wait for the timers. The shared tag is how removeSettlement finds
  // them later.
  for (const NodePtr& n : {NodePtr(dim), NodePtr(dim2), NodePtr(aniResult), NodePtr(title), NodePtr(close)}) {
    n->setVisible(false);
    if (rootNode) rootNode->addChild(n, GameSceneOrder::nodeJieSuan, kSettlementTag);
  }
  // Dimming layers take the touches under the overlay (its buttons, drawn
  // above them, are asked first).
  for (const NodePtr& n : {NodePtr(dim), NodePtr(dim2)})
    n->setTouchHandler([](TouchPhase, Vec2) { return true; }, 0, true);

  // The result rows by seat number 1..kDdzSeats.
  std::vector<int64_t> scores(size_t(kDdzSeats) + 1, 0);
  // Result row k - 1 belongs to view seat k - 1, so row 0 is the own one, the same row that
  // decided win or lose above.
  for (int k = 1; k <= kDdzSeats; ++k) scores[size_t(k)] = getInt64(entryAt(results, size_t(k - 1)), "nScore");

  runAfter(1.0, [weak, dim, dim2, title] {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    // An empty aniResult means that removeSettlement has already run, so the pictures aren't shown
    // late.
    if (!self || !self->aniResult) return;
    for (const NodePtr& n : {NodePtr(self->aniResult), NodePtr(dim), NodePtr(dim2), NodePtr(title)}) n->setVisible(true);
  });
  runAfter(1.5, [weak, scores, anim, close, matchScore] {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    if (!self) return;
    for (int k = 1; k <= kDdzSeats; ++k) self->countScore(k, scores[size_t(k)]);
    if (matchScore) self->matchScoreAfterCount = matchScore;
    self->playSound("audio_drop_money");
    if (self->aniResult && anim && anim->frameCount() > 0)
      self->aniResult->runAction(RepeatForever::create(Animate::create(anim)));
    const bool bankrupt = self->actions() && self->actions()->checkPochan();
    self->showResultButton(true, bankrupt);
    close->setVisible(true);
    if (bankrupt || self->switchOn("noAutoPopup")) return;
    const Player* mineSeat = self->seat(0);
    const int64_t coins = mineSeat ? getInt64(*mineSeat->getPlyData(), "money_") : 0;
    // From 10000 coins the limit is 5, from 1000 to 9999 it is 15, and below 1000 no draw takes
    // place. The offer comes when the number drawn isn't above the limit.
    const int chance = coins >= 10000 ? 5 : coins >= 1000 ? 15 : 0;
    if (chance > 0 && self->drawGiftChance && self->drawGiftChance() <= chance) {
      if (auto l = gameLobby()) l->showGiftOffer();
    }
  });
}

void GameScene::countScore(int k, int64_t score) {
  const char* digitsFile = isWinningScore(score) ? "images/YouXi/game_pic_shuzi3.png" : "images/YouXi/game_pic_shuzi4.png";
  auto label = LabelAtlas::create("0", digitsFile, 23, 25, '0');
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(1.69f);
  Player* p = seat(k - 1);
  Vec2 at = screenCentre();
  if (p && p->meTip && p->meTip->getParent()) at = p->meTip->getParent()->convertToWorldSpace(p->meTip->getPosition());
  if (rootNode) {
    label->setPosition(rootNode->convertToNodeSpace(at));
    rootNode->addChild(label, GameSceneOrder::nodeJieSuanWenZi);
  }
  listLabelRock[size_t(k)] = label;
  // The digit strip begins at '0', so ':' and ';' are the two pictures after 9. They serve as the
  // sign in front of the absolute score.
  const std::string sign = isWinningScore(score) ? ":" : ";";
  const int64_t target = score >= 0 ? score : -score;
  struct Count {
    double f = kFirstFraction;
  };
  auto state = std::make_shared<Count>();
  std::weak_ptr<LabelAtlas> weakLabel = label;
  std::weak_ptr<BaseView> weak = weak_from_this();
  const bool own = k == 1;
  // One step from the current value; the next runs 1/60 s later.
  // The page keeps the step alive (keep_); the step itself holds it weakly.
  auto step = std::make_shared<std::function<void(int64_t)>>();
  std::weak_ptr<std::function<void(int64_t)>> weakStep = step;
  *step = [state, weakLabel, weak, sign, target, own, weakStep](int64_t c) {
    auto l = weakLabel.lock();
    if (!l) return;
    // A step covers the share f of what is left and f grows by 15 percent, so the count starts
    // slowly and speeds up. Rounding up moves it by at least 1: for 1000 the first step gives
    // ceil(1.354) = 2. f passes 1 after 48 steps of 1/60 s, which limits a count to about 0.8 s
    // however large the score.
    const int64_t n = int64_t(std::ceil(double(c) + double(target - c) * state->f));
    // With less than 19 to go the label jumps to the target, so a score of 10 appears at once.
    if (target - c < 19 || n >= target) {
      l->setString(sign + std::to_string(target));
      auto self = std::static_pointer_cast<GameScene>(weak.lock());
      if (own && self && self->matchScoreAfterCount && self->seat(0)) self->seat(0)->changeMoney(*self->matchScoreAfterCount);
      return;
    }
    state->f *= 1.15;
    std::weak_ptr<std::function<void(int64_t)>> next = weakStep;
    platform::scheduler().scheduleOnce(kCountStep, [weakLabel, sign, n, next] {
      auto lab = weakLabel.lock();
      // This lock fails once removeSettlement has emptied keep_, which ends a count still running.
      auto fn = next.lock();
      if (!lab || !fn) return;
      lab->setString(sign + std::to_string(n));
      (*fn)(n);
    });
  };
  keep_.push_back(step);
  (*step)(0);
}

// Drops what belongs to one settlement. The score labels have no tag and are removed through their
// list. The again and higher-room buttons stay on the page, and callers hide them with
// showResultButton(false).
void GameScene::removeSettlement() {
  if (rootNode) {
    while (auto n = rootNode->getChildByTag(kSettlementTag)) rootNode->removeChild(n.get());
  }
  for (auto& l : listLabelRock) {
    if (l) l->removeFromParent();
    l.reset();
  }
  aniResult.reset();
  keep_.clear();
  matchScoreAfterCount.reset();
}

// Compares the current room with those of the same isLaiZi value. With no session or room list the
// answer is true, and showResultButton treats the room as the top one.
bool GameScene::IsMaxLevelGame() {
  auto* s = session();
  auto l = gameLobby();
  const Json rooms = l ? l->roomList() : Json();
  if (!s || !rooms.is_array()) return true;
  const int kind = getInt(s->curSocketConfigList, "isLaiZi");
  const int64_t level = getInt64(s->curSocketConfigList, "level");
  for (const Json& room : rooms)
    if (getInt(room, "isLaiZi") == kind && getInt64(room, "level") > level) return false;
  return true;
}

void GameScene::startCountdown() {
  if (!btnNext) return;
  countdown = 9;
  if (btnNextCountdown) {
    btnNextCountdown->setString("9");
    btnNextCountdown->setVisible(true);
  }
  // A second start replaces the first, so two counts can't lower the number together.
  btnNext->stopActionByTag(kCountdownTag);
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto tick = Repeat::create(Sequence::create(DelayTime::create(1), CallFunc::create([weak] {
                               auto self = std::static_pointer_cast<GameScene>(weak.lock());
                               // stopCountdown sets the number to 0, so a tick that still arrives
                               // does nothing.
                               if (!self || self->countdown <= 0) return;
                               self->countdown -= 1;
                               if (self->btnNextCountdown) self->btnNextCountdown->setString(std::to_string(self->countdown));
                               if (self->countdown > 0) return;
                               // At 0, nine seconds after the start, the game goes on as if the
                               // button had been pressed, except that checkBuZhu isn't called on
                               // this path.
                               removePopUpIfOpen("ShouChongLiBaoLayer");
                               self->onPressNext();
                             })),
                             9);
  tick->setTag(kCountdownTag);
  btnNext->runAction(tick);
}

void GameScene::stopCountdown() {
  countdown = 0;
  if (btnNext) btnNext->stopActionByTag(kCountdownTag);
  if (btnNextCountdown) btnNextCountdown->setVisible(false);
}

void GameScene::showResultButton(bool show, bool bankrupt) {
  const bool online = !isRobot();
  // A call that hides the buttons, as from onPressNext, can't restart the countdown, and a
  // bankrupt or offline player gets none.
  const bool counting = online && show && !bankrupt;
  const Vec2 c = screenCentre();
  // The result stands 20 above the centre, so both forms give the same height: with a centre of
  // 360, 380 - 240 and 360 - 220 are both 140.
  const float y = aniResultPosY > 0 ? aniResultPosY - 240 : c.y - 220;
  std::weak_ptr<BaseView> weak = weak_from_this();
  if (!btnNext) {
    auto make = [](const char* picture, bool green, float dx) {
      auto b = ControlButton::create(Scale9Sprite::create(green ? "images/YouXi/game_btn_lv1.png" : "images/YouXi/game_btn_lan1.png"));
      b->setBackgroundSpriteForState(
          Scale9Sprite::create(green ? "images/YouXi/game_btn_lv2.png" : "images/YouXi/game_btn_lan2.png"), ControlState::Highlighted);
      b->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_hui.png"), ControlState::Disabled);
      b->setPreferredSize(Size(279, 150));
      b->setZoomOnTouchDown(false);
      auto pic = Sprite::create(picture);
      pic->setPosition(279.0f / 2 + dx, 150.0f / 2 + 4);
      b->addChild(pic, 1);
      return std::pair{b, pic};
    };
    auto [next, nextPic] = make("images/YouXi/paiju_huang_zailai.png", true, counting ? -15.0f : 0.0f);
    btnNext = next;
    btnNextCountdown = LabelAtlas::create("9", "images/YouXi/jiesuan_daojishi.png", 20, 28, '0');
    btnNextCountdown->setAnchorPoint({0.5f, 0.5f});
    btnNextCountdown->setScale(1.5f);
    btnNextCountdown->setPosition(279 * 0.86f, 150.0f / 2 + 4);
    btnNextCountdown->setVisible(false);
    btnNext->addChild(btnNextCountdown, 2);
    btnNext->addHandler(
        [weak](Node*, int) {
          auto self = std::static_pointer_cast<GameScene>(weak.lock());
          if (!self) return;
          if (auto* a = self->actions()) a->checkBuZhu();
          self->onPressNext();
        },
        kControlEventTouchUpInside);
    const float w = oneButton ? oneButton->getContentSize().width + 20 : 280;
    if (rootNode) rootNode->addChild(btnNext, GameSceneOrder::nodeJieSuanButton);
    if (online) {
      btnNext->setPosition(c.x + w, y);
      auto [chang, changPic] = make("images/YouXi/paiju_lan_gaobeichang.png", false, 0);
      btnChang = chang;
      btnChangPicture = changPic;
      btnChang->setPosition(c.x - w, y);
      btnChang->addHandler(
          [weak](Node*, int) {
            auto self = std::static_pointer_cast<GameScene>(weak.lock());
            if (!self) return;
            self->stopCountdown();
            if (auto* s = self->session()) s->gotogaojiChang();
          },
          kControlEventTouchUpInside);
      if (rootNode) rootNode->addChild(btnChang, GameSceneOrder::nodeJieSuanButton);
    } else {
      btnNext->setPosition(c.x, y);
    }
  }
  if (counting) startCountdown();
  btnNext->setVisible(show);
  if (!online || !btnChang) return;
  btnChang->setVisible(show);
  // Decided anew on each online call, so the picture follows the current room. In the top room the
  // button gets another picture, or is hidden under either switch, while its handler stays the
  // same.
  if (IsMaxLevelGame()) {
    if (switchOn("nominigame") || switchOn("checkapple")) {
      btnChang->setVisible(false);
    } else if (btnChangPicture) {
      btnChangPicture->setTexture("images/YouXi/paiju_lan_laba.png");
    }
  } else if (btnChangPicture) {
    btnChangPicture->setTexture("images/YouXi/paiju_lan_gaobeichang.png");
  }
}

void GameScene::onPressNext() {
  stopCountdown();
  playSound("audio_menu");
  removeSettlement();
  auto* a = actions();
  if (a) a->reInit();
  showResultButton(false);
  auto* s = session();
  // Online players short of coins for the room stay here with the ready buttons and quick pay
  // instead of being made ready.
  if (!isRobot() && lobbyCoins() < roomMinMoney()) {
    showReadyChange();
    showQuickPay();
    return;
  }
  closePopBox();
  removePopUpIfOpen("NewJieSuanLayer");
  if (s) {
    // The new record has no vecUserResult, so the rows of the finished game are gone from the
    // session.
    s->result = Json{{"task_status_", 0}, {"getMoney", 0}, {"getGift", 0}, {"cCallScore", 0},
                     {"cDouble", 0},      {"nBombCount", 0}, {"nGameMoney", 0}};
    s->is_chang_table = 1;
  }
  if (isRobot()) {
    if (a) a->checkRobotMonery();
    showReadyChange();
    return;
  }
  if (!s || s->isMatch == 1) return;
  // Without a connection the ready message has no way out, so the table is left instead. A match
  // has already returned above and sends nothing here.
  if (s->gameSocket && s->gameSocket->isConnect() == 1) {
    s->sendTableReady();
  } else {
    s->LeaveGameScene(-1);
  }
}

// Unlike onPressNext this doesn't make the player ready: it clears the overlay and leaves the
// choice to the ready and change-table buttons.
void GameScene::onPressResultClose() {
  playSound("audio_menu");
  auto* a = actions();
  if (a) a->checkBuZhu();
  stopCountdown();
  if (a) a->reInit();
  showReadyChange();
  removeSettlement();
  showResultButton(false);
}
