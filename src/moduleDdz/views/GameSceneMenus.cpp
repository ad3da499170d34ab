// Card refresh, the one turn clock, the top button row, the fold-out more
// list and the lucky-draw button.
#include <cmath>
#include <cstdio>

#include "engine/Action.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {
// A single clock serves all seats: setClock moves it to the seat on turn, counts the seconds down
// and, on the own seat's turn, passes for the player shortly before the end. The top and more
// buttons are laid out from positions that initButtonsData records, so it has to run before
// initTopButton and initMoreButton move anything. Presses in the fold-out list go through
// pressInMoreList, which closes the list before it acts. The lucky-draw button takes its progress
// from the session.
std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n < 0 ? 0 : n);
  return buf;
}
}  // namespace

void GameScene::OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) {
  Player* p = actions() ? actions()->findPlayerByChairID(cChairID) : nullptr;
  if (!p) {
    echoError("player=nil GameScene:OnRefreshCard %d", cChairID);
    return;
  }
  p->RefreshCard(vecCards);
}

// ---- Turn clock -------------------------------------------------------------------------

void GameScene::initClock() {
  if (clock || !rootNode) return;
  clock = Sprite::create("images/YouXi/game_pic_naozhong.png");
  // The clock stands above its seat's place, clear of the cards the seat
  // played last.
  clock->setAnchorPoint({0.5f, -0.8f});
  clock->setVisible(false);
  rootNode->addChild(clock, GameSceneOrder::nodeClock);
  clockNumber = LabelAtlas::create("00", "images/YouXi/game_pic_shuzi.png", 20, 27, '0');
  clockNumber->setAnchorPoint({0.5f, 0.5f});
  clockNumber->setScale(1.4f);
  const Size s = clock->getContentSize();
  clockNumber->setPosition(s.width / 2, s.height * 0.45f - 6);
  clock->addChild(clockNumber);
}

// Converts the seat's marker into the space of rootNode, the clock's parent. A position outside 0
// to kDdzSeats - 1 is clamped, and a missing marker leaves the clock where it is.
Vec2 GameScene::clockPlace(int pos) const {
  const NodePtr places[kDdzSeats] = {meClock, rightClock, leftClock};
  const NodePtr& place = places[std::clamp(pos, 0, kDdzSeats - 1)];
  Vec2 at = clock ? clock->getPosition() : Vec2{};
  if (place && place->getParent() && rootNode)
    at = rootNode->convertToNodeSpace(place->getParent()->convertToWorldSpace(place->getPosition()));
  return at;
}

void GameScene::setClock(const std::optional<ClockRecord>& record) {
  if (!clock) return;
  // Ends the previous countdown, so it can't send a pass during a later turn, and also a slide
  // still under way.
  clock->stopAllActions();
  if (clockNumber) clockNumber->stopAllActions();
  if (!record || record->isHide) {
    clock->setVisible(false);
    return;
  }
  const int n = int(std::floor(record->nSecond));
  if (clockNumber) clockNumber->setString(twoDigits(n));
  // One step each half second. For n = 15 there are 29: the label shows 15 for the first half
  // second, steps 1 and 2 show 14, step 28 shows 1 and step 29 shows 0.
  const int steps = 2 * n - 1;
  if (steps > 0) {
    auto k = std::make_shared<int>(0);
    const bool own = record->nPos == 0;
    std::weak_ptr<BaseView> weak = weak_from_this();
    auto step = CallFunc::create([weak, k, n, steps, own] {
      auto self = std::static_pointer_cast<GameScene>(weak.lock());
      if (!self) return;
      ++*k;
      const int shown = (steps - *k + 1) / 2;
      if (self->clockNumber) self->clockNumber->setString(twoDigits(shown));
      // For n = 15 this is step 28, at 14 s, while the clock shows 1, so the pass goes out before
      // the time is up. Clocks of the other seats just count.
      if (*k == 2 * n - 2 && own) {
        if (auto* a = self->actions()) a->sendNoCard();
      }
    });
    auto countdown = Repeat::create(Sequence::create(DelayTime::create(0.5), step), steps);
    countdown->setTag(kClockTag);
    clock->runAction(countdown);
  }
  const Vec2 at = clockPlace(record->nPos);
  // A clock already on screen slides to the next seat; a hidden one is set there directly, so it
  // doesn't glide in from an old place.
  if (clock->isVisible()) {
    clock->runAction(MoveTo::create(0.2, at));
  } else {
    clock->setPosition(at);
  }
  clock->setVisible(true);
}

// ---- Top row and more list -------------------------------------------------------------

void GameScene::initButtonsData() {
  topBtnPos.clear();
  // A missing node still gets an entry, so the later indexes keep pointing at the same buttons.
  for (const NodePtr& n : {nodeListChouJiang, NodePtr(btn_game_memory), NodePtr(btn_game_chat)})
    topBtnPos.push_back(n ? n->getPosition() : Vec2());
  moreBtnPos.clear();
  for (const NodePtr& n : {nodeListSetting, nodeListTuiChu}) moreBtnPos.push_back(n ? n->getPosition() : Vec2());
}

void GameScene::initTopButton() {
  std::vector<std::string> list;
  if (isRobot()) {
    if (nodeListTask) nodeListTask->setVisible(false);
  } else {
    list = {"choujiang", "jipaiqi", "liaotian"};
    if (switchOn("checkapple")) list.erase(list.begin());
  }
  const NodePtr buttons[3] = {nodeListChouJiang, btn_game_memory, btn_game_chat};
  const char* names[3] = {"choujiang", "jipaiqi", "liaotian"};
  for (const NodePtr& b : buttons)
    if (b) b->setVisible(false);
  for (size_t i = 0; i < list.size(); ++i) {
    for (int j = 0; j < 3; ++j) {
      if (list[i] != names[j] || !buttons[j]) continue;
      // Fills the row from its last place. With all three names the place equals i; without
      // choujiang, jipaiqi gets place 1 and liaotian place 2, and place 0 stays empty.
      const size_t place = i + 3 - list.size();
      if (place < topBtnPos.size()) buttons[j]->setPosition(topBtnPos[place]);
      buttons[j]->setVisible(true);
    }
  }
}

void GameScene::initMoreButton() {
  const std::vector<NodePtr> items = {nodeListSetting, nodeListTuiChu};
  if (isRobot()) {
    if (nodeListChongZhi) nodeListChongZhi->setVisible(false);
  } else if (nodeListChongZhi && nodeListChongZhi->getNumberOfRunningActions() == 0) {
    // The check for running actions keeps repeated calls from stacking a second pulse on the
    // first. One round is 2.4 s of scaling and 10 s of rest.
    nodeListChongZhi->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3, 1.08f), ScaleTo::create(0.6, 0.92f), ScaleTo::create(0.6, 1.08f),
                          ScaleTo::create(0.6, 0.92f), ScaleTo::create(0.3, 1), DelayTime::create(10)})));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    items[i]->setVisible(true);
    if (i < moreBtnPos.size()) items[i]->setPosition(moreBtnPos[i]);
  }
  if (auto bg = std::dynamic_pointer_cast<Scale9Sprite>(spriteListBg))
    bg->setPreferredSize(Size(204, 64.0f * float(items.size())));
  for (size_t i = 1; i <= 3; ++i)
    if (spriteListFenGe[i]) spriteListFenGe[i]->setVisible(i < items.size());
}

// No argument toggles, a value sets. Folding is done by scale, 0 when closed, and not by
// visibility.
void GameScene::showMoreList(std::optional<bool> show) {
  const bool open = show.value_or(!isShowMoreList);
  isShowMoreList = open;
  if (!nodeMoreList) return;
  nodeMoreList->stopAllActions();
  nodeMoreList->setScale(open ? 1.69f : 0.0f);
}

void GameScene::onPressMore() { showMoreList(); }

void GameScene::pressInMoreList(const engine::NodePtr& button, std::function<void(GameScene&)> action) {
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The callback may come after the page is gone, hence the weak pointer. Passing false closes the
  // list whatever state it is in.
  GameLogic::showButtonCommonAction(button, [weak, action = std::move(action)] {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    if (!self) return;
    self->showMoreList(false);
    action(*self);
  });
}

void GameScene::onPressSetHot() { pressInMoreList(spriteSetting, [](GameScene& s) { s.onPressSet(); }); }

void GameScene::onPressTaskHot() { pressInMoreList(spriteTask, [](GameScene& s) { s.onPressGift(); }); }

void GameScene::onPressChongZhiJiangliHot() {
  pressInMoreList(spriteChongZhi, [](GameScene& s) { s.onPressChongZhiJiangli(); });
}

void GameScene::onPressChouJiangHot() { pressInMoreList(spriteChouJiang, [](GameScene& s) { s.onPressChouJiang1(); }); }

void GameScene::onPressChouJiang1() {
  if (auto* s = session()) s->showLotteryDraw();
}

// ---- Lucky-draw button ------------------------------------------------------------------

void GameScene::setBaoXiangSprite() {
  if (!nodeListChouJiang) return;
  auto* s = session();
  const Json draw = s ? s->LotteryDraw : Json();
  const int64_t maxTimes = getInt64(draw, "MaxTimes", -1);
  const int64_t reqGames = getInt64(draw, "reqGames", 10);
  // A missing MaxTimes reads as -1 and hides the button, while a missing reqGames counts as 10.
  if (!draw.is_object() || switchOn("checkapple") || maxTimes == -1 || maxTimes == 0 || reqGames == -1 || reqGames == 0) {
    nodeListChouJiang->setVisible(false);
    if (nodeChouJiangNoFinish) nodeChouJiangNoFinish->setVisible(false);
    return;
  }
  nodeListChouJiang->setVisible(true);
  if (nodeChouJiangNoFinish) nodeChouJiangNoFinish->setVisible(true);
  // Capped for the label, so 12 games of 10 read "10 / 10".
  const int64_t cur = std::min(getInt64(draw, "curGames", 0), reqGames);
  if (labelChouJiangJinDu) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%2lld / %2lld", static_cast<long long>(cur), static_cast<long long>(reqGames));
    labelChouJiangJinDu->setString(buf);
  }
  if (spriteChouJiangGuang)
    spriteChouJiangGuang->setVisible(getInt64(draw, "curTimes", 0) < maxTimes && getInt64(draw, "curGames", 0) >= reqGames);
}
