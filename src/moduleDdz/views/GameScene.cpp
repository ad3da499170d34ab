// The table page itself: outlets and callbacks, the seats and their widgets,
// the second-stage set-up, the one-second tick, the card counter, the
// task-progress mark, the multiple, exit and the page buttons.
#include "moduleDdz/views/GameScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/TablePanels.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Tables.h"

using namespace engine;

// Lives outside the page object and so outlasts a page; onRemovePage clears it so that the next
// table does not start with it set.
bool putdown_flag = false;

// What the seats ask of the table: the page's nodes, the controller's deal
// flag and landlord, the session's match and offline flags, sounds and the
// lobby's face and coins.
class GameScene::TableSeatHost : public SeatHost {
 public:
  // Keeps a plain reference, which is sound because the page owns this host through seatHost_ and
  // the seats reach the page through it.
  explicit TableSeatHost(GameScene& v) : view_(v) {}
  NodePtr rootNode() override { return view_.BaseView::rootNode; }
  NodePtr gameLayer() override {
    // Falls back to the page root when the layout has no game layer, so the seats still get a
    // parent for their nodes.
    if (view_.gameLayer) return view_.gameLayer;
    return view_.BaseView::rootNode;
  }
  NodePtr handLayer() override { return view_.puKeLayer; }
  Player* seatAt(int dir) override { return view_.seat(dir); }
  // Without a controller the deal counts as not started.
  bool isGameStart() override { return view_.actions() && view_.actions()->isGameStart(); }
  void setGameStart(bool on) override {
    if (auto* a = view_.actions()) a->setGameStart(on);
  }
  void sendCardokAck() override {
    if (auto* a = view_.actions()) a->sendCardokAck();
  }
  int landlordSeat() override { return view_.actions() ? view_.actions()->landlordSeat() : -1; }
  bool isMatch() override { return view_.session() && view_.session()->isMatch == 1; }
  bool isRobotGame() override { return view_.isRobot(); }
  void playAudio(int id) override { view_.gameAudio().PlayAudio(id); }
  void playSound(const std::string& key) override { view_.playSound(key); }
  void messageBox(const std::string& text, const std::string& title) override {
    if (auto* s = view_.session()) s->host().messageBox(text, title);
  }
  std::string lobbyFace() override {
    auto l = gameLobby();
    return l ? l->faceUrl() : "";
  }
  int64_t matchCurrentScore() override {
    auto l = gameLobby();
    return l ? l->matchScore() : 0;
  }
  void setLobbyMoney(int64_t money) override {
    if (auto l = gameLobby()) l->setCoins(money);
  }
  void setLobbyNickname(const std::string& name) override {
    if (auto l = gameLobby()) l->setNickname(name);
  }
  // The resource manager's download with its cache.
  HeadImageLoader& headImages() override { return panels::pictureLoader(); }

 private:
  GameScene& view_;
};

GameScene::GameScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)),
      seatHost_(std::make_unique<TableSeatHost>(*this)) {
  // The page's own audio object is the fallback that gameAudio returns while the controller offers
  // none; it is told here that a game page exists.
  gameAudio_.hasGamePage = [] { return true; };

  // Layers, seats' shared nodes, the table's displays.
  declareOutlet("nodeBg", nodeBg);
  declareOutlet("gameLayer", gameLayer);
  declareOutlet("puKeLayer", puKeLayer);
  declareOutlet("nodeSide", nodeSide);
  declareOutlet("sideTip", sideTip);
  declareOutlet("nodetask", nodetask);
  declareOutlet("labelTaskContent", labelTaskContent);
  declareOutlet("labelTaskAward", labelTaskAward);
  declareOutlet("spriteShowTaskBg", spriteShowTaskBg);
  declareOutlet("nodeNoteCards", nodeNoteCards);
  declareOutlet("nodeLaiZi", nodeLaiZi);
  declareOutlet("notRule", notRule);
  declareOutlet("nDizhu", nDizhu);
  declareOutlet("nBeiShu", nBeiShu);
  declareOutlet("lableUsericonmoney", lableUsericonmoney);
  declareOutlet("nodeMoreList", nodeMoreList);
  declareOutlet("nodeDiPaiKuang1", nodeDiPaiKuang1);
  declareOutlet("nodeDiZhuPaiKuang", nodeDiZhuPaiKuang);
  declareOutlet("changeButtonNode", changeButtonNode);
  declareOutlet("layer_game_btn", layer_game_btn);
  declareOutlet("layer_game_card", layer_game_card);
  declareOutlet("layer_lottery", layer_lottery);
  declareOutlet("spriteDiFen", spriteDiFen);
  declareOutlet("spriteBeiShu", spriteBeiShu);
  declareOutlet("spriteDiPaiBg", spriteDiPaiBg);
  declareOutlet("spriteUserCoin", spriteUserCoin);
  declareOutlet("spritelaba", spritelaba);
  declareOutlet("spriteJianTou", spriteJianTou);
  declareOutlet("trumpet_msg_layer", trumpet_msg_layer);
  declareOutlet("nodetrum", nodetrum);
  declareOutlet("labelGonggao", labelGonggao);
  declareOutlet("spriteGonggao", spriteGonggao);
  declareOutlet("spriteTuiChu", spriteTuiChu);
  declareOutlet("spriteSetting", spriteSetting);
  declareOutlet("spriteChouJiang", spriteChouJiang);
  declareOutlet("spriteTask", spriteTask);
  declareOutlet("spriteChongZhi", spriteChongZhi);
  declareOutlet("spriteTaskBg", spriteTaskBg);
  declareOutlet("nodeTaskFinish", nodeTaskFinish);
  declareOutlet("nodeTaskNoFinish", nodeTaskNoFinish);
  declareOutlet("spriteJinBiGuang", spriteJinBiGuang);
  declareOutlet("labelRenWuJinDu", labelRenWuJinDu);
  declareOutlet("labelNew1", labelNew1);
  declareOutlet("labelNew2", labelNew2);
  declareOutlet("spriteLetterNumber1", spriteLetterNumber1);
  declareOutlet("spriteLetterNumber2", spriteLetterNumber2);
  declareOutlet("nodeBtnTips", nodeBtnTips);
  declareOutlet("labelTip", labelTip);
  declareOutlet("nodeListChouJiang", nodeListChouJiang);
  declareOutlet("nodeChouJiangNoFinish", nodeChouJiangNoFinish);
  declareOutlet("labelChouJiangJinDu", labelChouJiangJinDu);
  declareOutlet("spriteChouJiangGuang", spriteChouJiangGuang);
  declareOutlet("nodeListTask", nodeListTask);
  declareOutlet("nodeListSetting", nodeListSetting);
  declareOutlet("nodeListTuiChu", nodeListTuiChu);
  declareOutlet("nodeListChongZhi", nodeListChongZhi);
  declareOutlet("spriteListBg", spriteListBg);
  // The outlet names count from 1 and so does the array index; element 0 is not bound here.
  for (int i = 1; i <= 3; ++i) declareOutlet("spriteListFenGe" + std::to_string(i), spriteListFenGe[size_t(i)]);
  declareOutlet("btn_game_manage", btn_game_manage);
  declareOutlet("btn_game_chat", btn_game_chat);
  declareOutlet("btn_game_memory", btn_game_memory);
  declareOutlet("btn_game_more", btn_game_more);
  declareOutlet("btnChongZhiJiangLi", btnChongZhiJiangLi);
  declareOutlet("meClock", meClock);
  declareOutlet("rightClock", rightClock);
  declareOutlet("leftClock", leftClock);
  // The four action buttons are bound by word: slot 0 takes oneButton and oneSprite, slot 3 takes
  // fourButton and fourSprite. The button and its face must stay at the same index, because the
  // key handling reads the face's tag to learn what the button does.
  const char* slots[4] = {"one", "two", "three", "four"};
  for (size_t i = 0; i < 4; ++i) {
    declareOutlet(std::string(slots[i]) + "Button", slotButton[i]);
    declareOutlet(std::string(slots[i]) + "Sprite", slotFace[i]);
  }

  // Page buttons.
  declareCallback("onPressExit", [this] { onPressExit(); });
  declareCallback("onPressExitHot", &GameScene::onPressExitHot);
  declareCallback("onPressSet", &GameScene::onPressSet);
  declareCallback("onPressChat", &GameScene::onPressChat);
  declareCallback("onPressGift", &GameScene::onPressGift);
  declareCallback("onPressMemory", &GameScene::onPressMemory);
  declareCallback("onPressPlayer", &GameScene::onPressPlayer);
  declareCallback("onPressRightPlayer", &GameScene::onPressRightPlayer);
  declareCallback("onPressLeftPlayer", &GameScene::onPressLeftPlayer);
  declareCallback("onPressChongzhi", &GameScene::onPressChongzhi);
  // Action buttons and phase displays.
  declareCallback("onPressOneButton", [this] { onPressNumButton(0); });
  // Slots count from 0, so the second button passes 1.
  declareCallback("onPressTwoButton", [this] { onPressNumButton(1); });
  declareCallback("onPressThreeButton", [this] { onPressNumButton(2); });
  declareCallback("onPressFourButton", [this] { onPressNumButton(3); });
  declareCallback("onPressManagement", &GameScene::onPressManagement);
  declareCallback("onPressSideMineGame", &GameScene::onPressSideMineGame);
  declareCallback("onPressFaHaoPaiButton", &GameScene::onPressFaHaoPaiButton);
  declareCallback("onPressChongZhiJiangli", &GameScene::onPressChongZhiJiangli);
  // Menus.
  declareCallback("onPressMore", &GameScene::onPressMore);
  declareCallback("onPressSetHot", &GameScene::onPressSetHot);
  declareCallback("onPressChouJiangHot", &GameScene::onPressChouJiangHot);
  declareCallback("onPressTaskHot", &GameScene::onPressTaskHot);
  declareCallback("onPressChongZhiJiangliHot", &GameScene::onPressChongZhiJiangliHot);
  declareCallback("onPressTask", &GameScene::onPressTask);
  declareCallback("onPressChouJiang1", &GameScene::onPressChouJiang1);
  declareCallback("onPressChangeDiPai", &GameScene::onPressChangeDiPai);

  // Kept as a replaceable function rather than a direct call, so the draw can be swapped without
  // touching the code that uses it.
  drawGiftChance = [] { return int(qap::randomInt(1, 100)); };
}

GameScene::~GameScene() {
  // Covers a page destroyed without onRemovePage. After onRemovePage the handles are 0, so nothing
  // is cancelled twice.
  if (serTimeHandler) platform::scheduler().cancel(serTimeHandler);
  if (putdownCardHandler) platform::scheduler().cancel(putdownCardHandler);
}

SeatHost* GameScene::seatHost() { return seatHost_.get(); }

AudioCtrller& GameScene::gameAudio() {
  // Prefers the controller's audio object, so that page and controller play through the same one;
  // the page's own serves until then.
  if (auto* a = actions(); a && a->audio()) return *a->audio();
  return gameAudio_;
}

GameSceneActions* GameScene::actions() {
  // Made on first use. While there is no controller makeTableActions returns null, so the next
  // call tries again, and callers must be ready for null.
  if (!actions_) actions_ = makeTableActions(getCtrller());
  return actions_.get();
}

GameLogic* GameScene::session() const { return getLogic().get(); }

bool GameScene::isRobot() const {
  auto* s = session();
  // Without a session the table counts as an online one.
  return s && s->host().isRobot() != 0;
}

bool GameScene::switchOn(const std::string& name) const { return qap::plugins().distribution(name); }

void GameScene::playSound(const std::string& key) { baseAudio().playSound(key); }

NodePtr GameScene::named(const std::string& name) const { return outlet(name); }

int64_t GameScene::lobbyCoins() const {
  auto l = gameLobby();
  return l ? l->coins() : 0;
}

int64_t GameScene::roomMinMoney() const {
  auto* s = session();
  return s ? getInt64(s->curSocketConfigList, "min_money_") : 0;
}

void GameScene::runAfter(double seconds, std::function<void()> fn) {
  // Needs a page already owned by a shared_ptr, so it must not be called from the constructor: the
  // weak pointer would be empty there and fn would not run.
  std::weak_ptr<BaseView> weak = weak_from_this();
  platform::scheduler().scheduleOnce(seconds, [weak, fn = std::move(fn)] {
    // The check is what lets callers capture a plain this in fn; a page gone by then simply skips
    // the call.
    if (weak.lock()) fn();
  });
}

// ---- Page hooks ---------------------------------------------------------------------

void GameScene::onAssignVars() {
  autoScaleBg(nodeBg);
  // The hand layer itself is clear; its cards are not.
  if (puKeLayer) puKeLayer->setCascadeOpacityEnabled(false);
}

void GameScene::onInitView() {
  // The seats come first: they are handed to the controller here and get their clocks later in
  // initBaseInfo2.
  setUpSeats();
  if (auto* a = actions()) a->setIsRobot(isRobot() ? 1 : 0);
  if (auto* s = session()) {
    std::weak_ptr<BaseView> weak = weak_from_this();
    // The session holds this callback, so it captures the page weakly; onRemovePage clears it
    // again.
    s->onPressExit = [weak] {
      if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->onPressExit();
    };
  }
  if (ctrller && logic) {
    std::weak_ptr<BaseView> weak = weak_from_this();
    ctrller->listen("setBaoXiangSprite", [weak](const LogicEvent&) {
      if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->setBaoXiangSprite();
    });
  }
  // The second stage waits a moment so that the first layout can show. If initBaseInfo2 has
  // already been run by another path, hasAddGame2 is 1 and the delayed call does nothing.
  runAfter(0.2, [this] {
    if (hasAddGame2 == 0) initBaseInfo2();
  });
  if (rootNode) {
    keyListener_ = KeyListener::create();
    std::weak_ptr<BaseView> weak = weak_from_this();
    // The result of onTableKey is dropped here; it tells direct callers whether the key did
    // something.
    keyListener_->onPressed = [weak](KeyCode, int sdlKey) {
      if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->onTableKey(sdlKey);
    };
    eventDispatcher().addKeyListener(keyListener_, rootNode.get());
  }
}

bool GameScene::onTableKey(int sdlKey) {
  // SDL's key codes of these keys are their characters; Down is its
  // scancode with the scancode mask.
  constexpr int kReturn = '\r', kSpace = ' ', kBackspace = '\b', kDown = (81 | (1 << 30));
  auto pressCode = [this](std::initializer_list<int> codes) {
    // The order of the codes decides, not the order of the buttons: if Play sits in slot 2 and
    // Ready in slot 0, Return presses Play.
    for (int code : codes)
      for (int slot = 0; slot < 4; ++slot) {
        const auto& b = slotButton[size_t(slot)];
        const auto& f = slotFace[size_t(slot)];
        // A key does no more than a tap could: the button must be visible with all its parents and
        // enabled. The face's tag carries the action code, so the same key works whichever slot
        // the action is in.
        if (b && f && b->isVisibleInTree() && b->isEnabled() && f->getTag() == code) {
          onPressNumButton(slot);
          return true;
        }
      }
    return false;
  };
  switch (sdlKey) {
    case kReturn:
    case kSpace:
      return pressCode({ActionCode::Play, ActionCode::Ready, ActionCode::Call, ActionCode::Rob});
    case 'h':
      return pressCode({ActionCode::Hint});
    case 'p':
    case kBackspace:
      // The three refusals share these keys, since each belongs to a different phase: playing,
      // calling and robbing.
      return pressCode({ActionCode::Pass, ActionCode::NoCall, ActionCode::NoRob});
    // C calls (or robs) the landlord, N declines.
    case 'c':
      return pressCode({ActionCode::Call, ActionCode::Rob});
    case 'n':
      return pressCode({ActionCode::NoCall, ActionCode::NoRob});
    case kDown:
      // Dropping the selection makes sense only in a running deal that the player plays himself,
      // so trustee play leaves the key unhandled.
      if (!actions() || !actions()->isGameStart() || actions()->isAuto()) return false;
      releaseSelectedCard();
      return true;
    default:
      return false;
  }
}

void GameScene::onRemovePage() {
  if (serTimeHandler) platform::scheduler().cancel(serTimeHandler);
  // Zeroed so that the destructor does not cancel it again and startTableTick could start a new
  // tick.
  serTimeHandler = 0;
  if (putdownCardHandler) platform::scheduler().cancel(putdownCardHandler);
  putdownCardHandler = 0;
  putdown_flag = false;
  stopCountdown();
  // The session can outlive the page, so the callback set in onInitView is taken back.
  if (auto* s = session()) s->onPressExit = nullptr;
  if (keyListener_) eventDispatcher().removeKeyListener(keyListener_);
  keyListener_.reset();
}

void GameScene::handSeatWidgets(Player& p, int dir) {
  const std::string d = std::to_string(dir);
  // Seat 0 is the player's own, 1 the right and 2 the left neighbour. The layout names some nodes
  // by side and others by seat number, so both forms appear below.
  p.meTip = outletAs<Sprite>(dir == 0 ? "meReady" : dir == 1 ? "rightReady" : "leftReady");
  // The own seat shows its real cards and has no card back; its pointer is left unset, hence the
  // null test further down.
  if (dir != 0) p.cardback = outletAs<Sprite>(dir == 1 ? "rightCard" : "leftCard");
  p.nodeimg = outlet("nodeimg" + d);
  // The own name label is spelled with a capital N in the layout, unlike those of the other two
  // seats.
  p.labelPlayername = outletAs<Label>(dir == 0 ? "labelName0" : "labelname" + d);
  p.spriteimg = outletAs<Sprite>("spriteimg" + d);
  p.spriteimgdizhu = outletAs<Sprite>("spriteimgdizhu" + d);
  p.spriteVip = outletAs<Sprite>("spriteVip" + d);
  p.spriteHeadImg = outletAs<Sprite>("spriteHeadImg" + d);
  if (dir == 0) p.lableUsericonmoney = lableUsericonmoney;
  p.btntouKuang = outletAs<ControlButton>("btntouKuang" + d);
  if (p.cardback) p.cardback->setVisible(false);
  if (p.spriteimg) {
    p.spriteimg->setVisible(false);
    // The parent is hidden as well, so whoever shows the picture later has to show both nodes.
    if (Node* parent = p.spriteimg->getParent()) parent->setVisible(false);
  }
  if (p.spriteimgdizhu) p.spriteimgdizhu->setVisible(false);
}

std::shared_ptr<Me> GameScene::makeMe() { return std::make_shared<Me>(seatHost()); }
PlayerPtr GameScene::makePlayer() { return std::make_shared<Player>(seatHost()); }

void GameScene::setUpSeats() {
  auto mine = makeMe();
  // Each seat is initialised before it gets its widgets, and it is stored only when both steps are
  // done.
  mine->Init(0);
  handSeatWidgets(*mine, 0);
  players_[0] = mine;
  for (int dir = 1; dir < kDdzSeats; ++dir) {
    auto p = makePlayer();
    p->Init(dir);
    handSeatWidgets(*p, dir);
    players_[size_t(dir)] = p;
  }
  // The array is copied but its pointers are shared, so controller and page work on the same seat
  // objects. This must follow the loop, or the controller would get empty seats.
  if (auto* a = actions()) a->setSeats(players_);
}

void GameScene::moveToRoot(const NodePtr& node, int z) {
  if (!node || !rootNode || node->getParent() == rootNode.get()) {
    // A node already under the root keeps its place and only changes its depth.
    if (node && rootNode) rootNode->reorderChild(node.get(), z);
    return;
  }
  // The screen position has to be read before the move, while the old parent is still there. With
  // a parent at (100, 50), a node at (20, 10) and the root at the origin, all unscaled, the node
  // ends at (120, 60) and does not jump.
  const Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  node->reparent(rootNode.get(), z);
  node->setPosition(rootNode->convertToNodeSpace(world));
}

void GameScene::setUpHandTouches() {
  // The page root hands every single touch that no control took to onTouch
  // (the page framework's touch of a page), so the hand layer needs no
  // handler of its own: onTouch lets only the touches of a running deal
  // without trustee play change the selection, and a touch beside an open
  // more list closes it either way.
  if (puKeLayer) puKeLayer->setTouchEnabled(true);
}

void GameScene::initBaseInfo2() {
  // Card-counter cells, tags 3..17: "4" per rank until the first count
  // answer, and "1" per joker cell (each joker is a single card).
  if (nodeNoteCards) {
    for (int i = 0; i <= 14; ++i) {
      const int tag = i + 3;
      // Removes the cell of an earlier run, so calling this again replaces the cells instead of
      // stacking them.
      nodeNoteCards->removeChildByTag(tag);
      auto cell = Label::create(tag <= 15 ? "4" : "1", "Helvetica", 42);
      cell->setTextColor(Color3B(193, 33, 7));
      // Cells stand 60 apart: tag 3 is at x -470 and tag 17 at -470 + 14 * 60 = 370.
      cell->setPosition(-470 + 60.0f * float(i), -30);
      nodeNoteCards->addChild(cell, 1, tag);
    }
  }
  // The overlay is loaded once per page, with the page itself as the layout's owner. The flag is
  // set right after it and also keeps the delayed call of onInitView from starting this stage
  // again.
  if (hasAddGame2 == 0) {
    auto second = loadLayoutForOwner(overlayLayout(), std::static_pointer_cast<LayoutOwner>(shared_from_this()));
    if (second && rootNode) rootNode->addChild(second);
    setUpHandTouches();
    hasAddGame2 = 1;
  }
  if (nodeMoreList) {
    // The list is closed by its scale and not by its visibility: it is visible at scale 0.
    nodeMoreList->setScale(0);
    nodeMoreList->setVisible(true);
  }
  if (nodeSide) nodeSide->setVisible(false);

  // As direct children of the root these nodes are ordered against each other by the
  // GameSceneOrder depths; under their old parents the depths would count only among siblings.
  moveToRoot(nodeMoreList, GameSceneOrder::nodeMoreList);
  moveToRoot(nodeNoteCards, GameSceneOrder::nodeNoteCards);
  moveToRoot(nodeLaiZi, GameSceneOrder::nodeLaiZi);
  moveToRoot(nodeDiPaiKuang1, GameSceneOrder::nodeDiPaiKuang1);
  moveToRoot(notRule, GameSceneOrder::nodeRule);
  moveToRoot(layer_game_btn, GameSceneOrder::nodeButton);
  moveToRoot(changeButtonNode, GameSceneOrder::nodeButton);

  initClock();
  showMoreList(false);
  storeBtnPosition();

  // In seat order: own, right, left. It must match the order in which setUpSeats filled the seats.
  const NodePtr clocks[kDdzSeats] = {meClock, rightClock, leftClock};
  for (int dir = 0; dir < kDdzSeats; ++dir) {
    if (clocks[dir]) clocks[dir]->setVisible(true);
    if (Player* p = seat(dir)) {
      // The seat gets its clock before its enter hook runs, so the hook can already rely on it.
      p->Clock = clocks[dir];
      p->onEnterTransitionDidFinish();
    }
  }

  auto* s = session();
  // An offline table gets neither the announcement line nor the one-second tick.
  if (!isRobot()) {
    if (switchOn("checkapple") || switchOn("nogonggao")) {
      showNodeTrum(false);
    } else {
      if (labelGonggao) labelGonggao->setVisible(false);
      auto l = gameLobby();
      // Starts with the lobby's latest line, or with an empty one when there is no lobby.
      initTrumpetChat(l ? l->latestHornLine() : "");
      for (const SpritePtr& icon : {spritelaba, spriteJianTou}) {
        if (!icon) continue;
        // The handler is stored in the icon itself, so a shared pointer captured there would keep
        // the icon alive for ever.
        std::weak_ptr<Sprite> weakIcon = icon;
        icon->setTouchHandler(
            [weakIcon](TouchPhase phase, Vec2 p) {
              auto i = weakIcon.lock();
              // Only the start of a touch on the icon is taken; returning false leaves other
              // touches to the nodes behind it.
              if (!i || phase != TouchPhase::Began || !i->containsWorldPoint(p)) return false;
              if (auto lobby = gameLobby()) lobby->showHomePage("showChatLayer");
              return true;
            },
            -1, true);
      }
    }
    startTableTick();
    for (const ControlButtonPtr& b : {btn_game_manage, btn_game_chat, btn_game_memory})
      if (b) b->setVisible(true);
  } else {
    showNodeTrum(false);
    if (nodetrum) nodetrum->setVisible(false);
    if (spritelaba) spritelaba->setVisible(false);
  }

  // Comes after the online set-up on purpose: it hides again what that part may just have shown.
  if (s && s->isMatch == 1) {
    HidenOpBtn();
    setMatchTitle();
    if (spriteUserCoin) spriteUserCoin->setVisible(false);
    if (labelGonggao) labelGonggao->setString("");
    if (nodetrum) nodetrum->setVisible(false);
  }

  if (nodeDiZhuPaiKuang) {
    cLordCardNode = Node::create();
    cLordCardNode->setAnchorPoint({0.5f, 0.5f});
    cLordCardNode->setPosition(0, nodeDiZhuPaiKuang->getContentSize().height / 2);
    // Hidden until there are bottom cards to show; it is centred on the frame's height.
    cLordCardNode->setVisible(false);
    nodeDiZhuPaiKuang->addChild(cLordCardNode);
  }
  // nDouble is a second name for the nBeiShu label, so a text set through one shows in the other.
  nDouble = nBeiShu;
  if (nodeLaiZi) nodeLaiZi->setVisible(false);
  // Empty until GameStart writes the base score and a multiple of 1; the captions stay hidden with
  // them.
  if (nDouble) nDouble->setString("");
  if (nDizhu) nDizhu->setString("");
  showDiFenBeiShu(false);

  initButtonsData();
  initTopButton();
  initMoreButton();
  if (nodeSide && sideTip) nodeSide->reorderChild(sideTip.get(), 5);
}

void GameScene::startTableTick() {
  // A non-zero handle means the tick is running, so repeated calls do not make the count run twice
  // as fast.
  if (serTimeHandler) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  serTimeHandler = platform::scheduler().scheduleRepeat(1.0, [weak](double dt) {
    if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->onTableTick(dt);
  });
}

void GameScene::onTableTick(double) {
  if (auto* s = session(); s && s->isMatch != 1) {
    // Counts seconds outside matches. The counter belongs to the session, not to the page.
    s->roundTaskNum += 1;
    // True on every sixtieth tick, about once a minute: at 60, 120 and so on the online-award
    // state is asked for again.
    if (s->roundTaskNum % 60 == 0) {
      // The record may not hold an object yet; it is made one before a key is written into it.
      if (!s->baoXiangRenWu.is_object()) s->baoXiangRenWu = Json::object();
      s->baoXiangRenWu["giftStat"] = 10000;
      s->onSocketGetOnlieAward(0);
      s->onScoketGetOnlineRemain();
    }
  }
  // Runs on every tick, in matches too.
  TrumpetChatNot();
}

// ---- Base score and multiple ---------------------------------------------------------

void GameScene::showDiFenBeiShu(bool visible) {
  for (const NodePtr& s : {NodePtr(spriteDiFen), NodePtr(spriteBeiShu), spriteDiPaiBg})
    if (s) s->setVisible(visible);
}

void GameScene::initLabelDoubel() {
  // A new deal starts at multiple 1; showDouble raises the text from there.
  if (nDouble) nDouble->setString("1");
  showDiFenBeiShu(true);
}

void GameScene::GameStart(int64_t baseScore) {
  if (nDizhu) nDizhu->setString(qap::tostring64(baseScore));
  initLabelDoubel();
  // Runs over the seats set up in onInitView; an empty entry is skipped.
  for (auto& p : players_)
    if (p) p->showTip();
  gameAudio().PlayBackground();
  if (auto* s = session()) s->host().logEventLabelDuration("gameTime", "ready", 1);
}

void GameScene::showDouble(int64_t total, double step) {
  const std::string text = qap::tostring64(total);
  const int whole = int(std::lround(step));
  // The step is a floating-point number, so it is compared with its rounded value within a tiny
  // tolerance: 2.0 counts as 2, while 1.5 does not.
  const bool integral = std::fabs(step - whole) < 1e-9;
  // Steps of 2, 3 and 4 have a picture. With total 6 and step 2 the x2 picture appears and the
  // label changes to 6 about 0.9 seconds later. A step that fits neither this case nor the one
  // below leaves the label as it is.
  if (integral && whole >= 2 && whole <= 4 && nDouble && rootNode) {
    auto pic = Sprite::create("images/YouXi/game_ani_x" + std::to_string(whole) + "_06.png");
    // The label sits under another parent, so its place is taken through world space to the root,
    // where the picture is added.
    Vec2 at = nDouble->getParent() ? nDouble->getParent()->convertToWorldSpace(nDouble->getPosition()) : Vec2();
    at = rootNode->convertToNodeSpace(at);
    pic->setPosition(at.x + 30, at.y - 2.5f);
    pic->setScale(0.8f);
    rootNode->addChild(pic, GameSceneOrder::nodeDouble);
    std::weak_ptr<BaseView> weak = weak_from_this();
    pic->runAction(Sequence::create({DelayTime::create(0.2), ScaleTo::create(0.2, 0.3f), DelayTime::create(0.3),
                                     FadeTo::create(0.2, 130), CallFunc::create([weak, text] {
                                       // The page may close during the animation, so it is looked
                                       // up again before the label is touched.
                                       auto self = std::static_pointer_cast<GameScene>(weak.lock());
                                       if (!self) return;
                                       if (self->nDouble) self->nDouble->setString(text);
                                       self->showDiFenBeiShu(true);
                                     }),
                                     FadeTo::create(0.4, 0), RemoveSelf::create()}));
    return;
  }
  // A step of 1 with a total above 1 means the multiple has reached its limit: the total is
  // written at once and a tip names it.
  if (integral && whole == 1 && total != 1) {
    if (nDouble) nDouble->setString(text);
    showDiFenBeiShu(true);
    ShowGameTip("本场限制倍数为" + text + "倍");
  }
}

// ---- Card counter ---------------------------------------------------------------------

void GameScene::replaceCardNote(const CardNoteCounts& counts) {
  if (!nodeNoteCards) return;
  nodeNoteCards->setVisible(true);
  // Tag and array index are the same number, so counts needs entries up to index 17. 3 to 15 are
  // the ranks, 16 and 17 the two jokers.
  for (int tag = 3; tag <= 17; ++tag) {
    if (auto cell = std::dynamic_pointer_cast<Label>(nodeNoteCards->getChildByTag(tag)))
      cell->setString(std::to_string(counts[size_t(tag)]));
  }
}

void GameScene::refreshCardNote(const std::vector<CCard>& cards) {
  // A hidden counter is not kept up to date. That is harmless to the player because opening it in
  // onPressMemory asks the session for the counts again.
  if (!nodeNoteCards || !nodeNoteCards->isVisible()) return;
  if (!actions() || actions()->useNoteCards() != 1) return;
  for (const CCard& c : cards) {
    // Both jokers have value 16, but each has its own cell: colour 1 goes to 17, the other stays
    // at 16.
    const int tag = (c.m_nValue == 16 && c.m_nColor == 1) ? 17 : c.m_nValue;
    // Cards without a cell, such as a face-down record of value 0, are skipped.
    if (tag < 3 || tag > 17) continue;
    auto cell = std::dynamic_pointer_cast<Label>(nodeNoteCards->getChildByTag(tag));
    if (!cell) continue;
    // The label's text is itself the stored count: "4" is read, lowered and written back as "3".
    // It stops at 0, so a card reported twice cannot give a negative number.
    const int n = std::max(0, int(asInt64(Json(cell->getString()))) - 1);
    cell->setString(std::to_string(n));
    cell->setVisible(true);
  }
}

namespace {
int vipLevel() {
  auto l = gameLobby();
  return l ? l->vipLevel() : 0;
}
}  // namespace

void GameScene::initNoteCardsNum() {
  if (!labelNew1) return;
  // Without a controller no uses are left, so the badge shows just for the levels that need none.
  const int uses = actions() ? actions()->noteCardsNum() : 0;
  bool shown = true;
  // From level 9 the counter is free to use, so the sign replaces the number of uses;
  // onPressMemory applies the same limit.
  if (vipLevel() >= 9) {
    labelNew1->setString("∞");
  } else if (uses > 0) {
    labelNew1->setString(std::to_string(uses));
  } else {
    shown = false;
  }
  labelNew1->setVisible(shown);
  if (spriteLetterNumber1) spriteLetterNumber1->setVisible(shown);
}

void GameScene::onPressMemory() {
  auto* a = actions();
  if (!a || !a->isGameStart()) {
    if (auto* s = session()) s->host().messageBox("游戏未开始", "");
    return;
  }
  // Closing comes before the test for uses, so an open counter can be closed even when none are
  // left.
  if (nodeNoteCards && nodeNoteCards->isVisible()) {
    nodeNoteCards->setVisible(false);
    return;
  }
  if (a->noteCardsNum() > 0 || vipLevel() >= 9) {
    if (nodeNoteCards) nodeNoteCards->setVisible(true);
    // The cells may hold old numbers when the node appears; this request asks for the current
    // ones.
    if (auto* s = session()) s->pt_cg_card_count_req_send();
    return;
  }
  // No uses left and a level below 9: the player is offered the item instead.
  if (auto l = gameLobby()) {
    l->showPrompt(
        {{"msg", "道具不足，记牌器可查看牌桌上已出的牌，方便您记牌，点击确定立即购买使用！"}, {"needMoney", 0}, {"subtyp", 0}, {"type", 2}},
        nullptr);
  }
}

// ---- Task-progress mark ---------------------------------------------------------------

void GameScene::initRoundTasknum() {
  auto* s = session();
  if (!s) return;
  // Limited to 0..3 and written back to the session: 5 becomes 3, and a negative number becomes 0.
  s->roundTaskFinishNum = s->roundTaskFinishNum > 0 ? std::min(s->roundTaskFinishNum, 3) : 0;
  if (labelNew2) labelNew2->setVisible(false);
  if (spriteLetterNumber2) spriteLetterNumber2->setVisible(false);
  auto setLook = [this](const char* normal, const char* high) {
    if (!spriteTaskBg) return;
    spriteTaskBg->setBackgroundSpriteForState(Scale9Sprite::create(normal), ControlState::Normal);
    spriteTaskBg->setBackgroundSpriteForState(Scale9Sprite::create(high), ControlState::Highlighted);
    spriteTaskBg->setBackgroundSpriteForState(Scale9Sprite::create(normal), ControlState::Disabled);
    // The button takes the size of its normal picture, since the finished and unfinished looks are
    // different images.
    spriteTaskBg->setPreferredSize(textureCache().addImage(normal)->size());
  };
  if (s->roundTaskFinishNum > 0) {
    setLook("images/YouXi/paiju_renwu3.png", "images/YouXi/paiju_renwu3.png");
    if (nodeTaskFinish) nodeTaskFinish->setVisible(true);
    if (nodeTaskNoFinish) nodeTaskNoFinish->setVisible(false);
    // This runs again on later updates, so the glow starts only when no action is running on it;
    // otherwise turns and scalings would pile up.
    if (spriteJinBiGuang && spriteJinBiGuang->getNumberOfRunningActions() == 0) {
      spriteJinBiGuang->setScale(0.9f);
      spriteJinBiGuang->runAction(RepeatForever::create(Spawn::create(
          RotateBy::create(1.8, 324.0f / 7), Sequence::create(ScaleTo::create(0.9, 1.2f), ScaleTo::create(0.9, 0.83f)))));
    }
    return;
  }
  // Of the two kinds of task the one closest to its goal is shown. With a streak at 2 of 5 (gap 3)
  // and a round task at 8 of 10 (gap 2) the label reads "8 / 10". The huge starting gap lets the
  // first unfinished task win.
  int64_t cur = 0, target = 0, gap = 1000000000;
  const Json& streak = field(s->baoXiangRenWu, "streaktaskinfo");
  // A missing record gives -1, which the next test rejects.
  const int ret = getInt(streak, "ret_", -1);
  if ((ret == 0 || ret == 1) && getInt64(streak, "speed_") < getInt64(streak, "amount_")) {
    cur = getInt64(streak, "speed_");
    target = getInt64(streak, "amount_");
    gap = target - cur;
  }
  const Json& round = field(s->baoXiangRenWu, "roundInfo");
  if (has(round, "task_type_")) {
    // The steps are the session's (sorted by hands needed); the progress is the round record's.
    const Json& items = field(s->baoXiangRenWu, "roundItems");
    const int last = getInt(round, "last_task_index_");
    const Json* item = nullptr;
    if (items.is_array()) {
      // Index 0 means no step has been reached yet, so the first step is the goal; any other index
      // is looked up in the list and may not be found.
      if (last == 0 && !items.empty()) {
        item = &items[0];
      } else {
        for (const Json& it : items)
          if (getInt(it, "task_index_") == last) {
            item = &it;
            break;
          }
      }
    }
    if (item) {
      const int64_t val = getInt64(round, "cur_val_");
      const int64_t award = getInt64(*item, "award_round_");
      // A finished step is passed over, and on equal gaps the streak task stays.
      if (val < award && award - val < gap) {
        cur = val;
        target = award;
      }
    }
  }
  // Reads "0 / 0" when neither task is open.
  if (labelRenWuJinDu) labelRenWuJinDu->setString(std::to_string(cur) + " / " + std::to_string(target));
  setLook("images/YouXi/paiju_renwu1.png", "images/YouXi/paiju_renwu2.png");
  if (nodeTaskFinish) nodeTaskFinish->setVisible(false);
  if (nodeTaskNoFinish) nodeTaskNoFinish->setVisible(true);
}

// ---- Exit and page buttons -------------------------------------------------------------

bool GameScene::onPressExit() {
  playSound("audio_menu");
  auto* s = session();
  auto* a = actions();
  if (isRobot()) {
    // The offline game is taken down first, then the page is left; no server is involved, so there
    // is no question to the player.
    if (a) a->destoryRobot();
    if (s) s->LeaveGameScene(1);
    gameAudio().StopBackground();
    return true;
  }
  auto lobby = gameLobby();
  if (s && s->gameSocket && s->gameSocket->isConnect() == 1) {
    // A match cannot be left while the connection stands; the player gets a message and stays.
    if (s->isMatch == 1) {
      s->host().messageBox("您还有一场比赛没有结束，不能退出", "");
      return true;
    }
    if (a && a->isGameStart()) {
      LobbyConfirmBox box;
      box.msg = "如果现在退出游戏，会由系统接管哦。输了的话千万别怪它！";
      std::weak_ptr<BaseView> weak = weak_from_this();
      // The box can stay open longer than the page, so it holds the page weakly.
      box.onConfirm = [weak] {
        auto self = std::static_pointer_cast<GameScene>(weak.lock());
        if (!self) return;
        auto* session = self->session();
        if (!session) return;
        // Asked again because the deal may have ended while the box was open. If it still runs,
        // the lobby is told that a running game was left and the session gets -1; otherwise this
        // is an ordinary exit with 1.
        if (self->actions() && self->actions()->isGameStart()) {
          if (auto l = gameLobby()) l->markLeftRunningGame(session->isMatch);
          session->LeaveGameScene(-1);
        } else {
          session->LeaveGameScene(1);
        }
      };
      s->host().confirmBox(box);
      if (lobby) lobby->requestTaskData();
      // Nothing has been left yet, so the music plays on; leaving waits for the confirmation.
      return true;
    }
    s->LeaveGameScene(1);
    gameAudio().StopBackground();
    return true;
  }
  // Without a connection there is nobody to ask or tell, so the page is left at once, match or
  // not.
  gameAudio().StopBackground();
  if (s) s->LeaveGameScene(-1);
  if (lobby) lobby->requestTaskData();
  return true;
}

void GameScene::onPressExitHot() { pressInMoreList(spriteTuiChu, [](GameScene& s) { s.onPressExit(); }); }

void GameScene::onPressSet() {
  // The session shows the panel, not the page; the chat and gift buttons below work the same way.
  if (auto* s = session()) s->showSetupLayer();
  playSound("audio_menu");
}

void GameScene::onPressChat() {
  if (auto* s = session()) s->showChat();
}

void GameScene::onPressGift() {
  if (auto* s = session()) s->showBaoXiangRenWu();
}

void GameScene::onPressPlayer() {
  auto* s = session();
  // The own seat's panel is closed in matches as well as outside a deal; the two neighbours'
  // handlers have no match test.
  if (!s || !actions() || !actions()->isGameStart() || s->isMatch == 1 || !players_[0]) return;
  s->showInformation(players_[0].get());
}

void GameScene::onPressRightPlayer() {
  auto* s = session();
  // The seat must exist because its bare pointer is passed on; index 1 is the right neighbour,
  // index 2 the left.
  if (s && actions() && actions()->isGameStart() && players_[1]) s->showInformation(players_[1].get());
}

void GameScene::onPressLeftPlayer() {
  auto* s = session();
  if (s && actions() && actions()->isGameStart() && players_[2]) s->showInformation(players_[2].get());
}
