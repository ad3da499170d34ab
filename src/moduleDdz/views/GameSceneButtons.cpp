// The four action-button slots and the phase displays beside them: ready and
// change table, call, rob, pass/hint/play, the bottom cards and their
// reveal, the wild card, the trustee controls and the offline good-card button.
#include <algorithm>
#include <set>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {

// The table's phases share four button slots. showSlot puts a picture on a slot and stores the
// action code as the tag of its face, and onPressNumButton reads that tag to decide what to send
// through actions() or session(). The show functions fill the slots of their phase and place them
// around the screen centre, but leave the other slots as they are; HidenOpBtn clears the row. The
// bottom cards pass from createDiZhuDiPai, which lays the backs, to showLordCardNot, which turns
// that same list of backs over.
const char* const kFaces[12] = {
    "images/YouXi/game_btn_buqiang.png",  "images/YouXi/game_btn_qiangdizhu.png", "images/YouXi/game_btn_jiaodizhu.png",
    nullptr,                              nullptr,                                "images/YouXi/game_btn_bujiao.png",
    "images/YouXi/game_btn_buchu.png",    "images/YouXi/game_btn_tishi.png",      nullptr,
    "images/YouXi/game_btn_chupai.png",   "images/YouXi/game_btn_zhunbei.png",    "images/YouXi/game_btn_huanzhuo.png",
};

bool greenPicture(const std::string& picture) {
  static const std::set<std::string> green = {
      "images/YouXi/game_btn_zhunbei.png",    "images/YouXi/paiju_huang_zailai.png", "images/YouXi/paiju_huang_quxiao.png",
      "images/YouXi/game_btn_qiangdizhu.png", "images/YouXi/game_btn_jiaodizhu.png", "images/YouXi/game_btn_chupai.png"};
  return green.count(picture) > 0;
}

float centreX() { return director().getVisibleSize().width / 2; }

}  // namespace

void GameScene::setTextureForItem(const SpritePtr& face, const std::string& picture) {
  if (!face) return;
  face->setTexture(picture);
  for (size_t i = 0; i < 4; ++i) {
    if (slotFace[i] != face || !slotButton[i]) continue;
    const bool green = greenPicture(picture);
    const char* normal = green ? "images/YouXi/game_btn_lv1.png" : "images/YouXi/game_btn_lan1.png";
    const char* high = green ? "images/YouXi/game_btn_lv2.png" : "images/YouXi/game_btn_lan2.png";
    // The size is read before the backgrounds are replaced and set again afterwards, so the new
    // sprites don't bring their own picture size to the button. A width of 0 is not restored.
    const Size size = slotButton[i]->getContentSize();
    slotButton[i]->setBackgroundSpriteForState(Scale9Sprite::create(normal), ControlState::Normal);
    slotButton[i]->setBackgroundSpriteForState(Scale9Sprite::create(high), ControlState::Highlighted);
    slotButton[i]->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_hui.png"), ControlState::Disabled);
    if (size.width > 0) slotButton[i]->setPreferredSize(size);
  }
}

// A later press acts on the tag set here, so one slot can mean different things: slot 3 is Ready,
// NoCall, NoRob or Play, depending on who filled it last. The code needs a picture in kFaces,
// because the null entries (3, 4 and 8) can't be turned into a std::string.
void GameScene::showSlot(int slot, const std::string& face, int code, bool enabled) {
  const auto i = size_t(slot);
  if (slotButton[i]) {
    slotButton[i]->setVisible(true);
    slotButton[i]->setEnabled(enabled);
  }
  if (slotFace[i]) {
    slotFace[i]->setVisible(true);
    slotFace[i]->setTag(code);
    setTextureForItem(slotFace[i], face);
  }
}

void GameScene::storeBtnPosition() {
  for (size_t i = 0; i < 4; ++i)
    if (slotButton[i]) btnPointX[i] = slotButton[i]->getPositionX();
  btnPositionsStored = true;
}

// Undoes placePair and changeBtnPosition, and does nothing before storeBtnPosition has run. Button
// and face both take the button's stored x.
void GameScene::resetBtnPosition() {
  if (!btnPositionsStored) return;
  for (size_t i = 0; i < 4; ++i) {
    if (slotButton[i]) slotButton[i]->setPositionX(btnPointX[i]);
    if (slotFace[i]) slotFace[i]->setPositionX(btnPointX[i]);
  }
}

// Puts two slots at equal distance from the centre. With a button 260 wide and a centre of 640, w
// is 240 and the slots stand at 400 and 880.
void GameScene::placePair(int left, int right) {
  const float w = slotButton[1] ? slotButton[1]->getContentSize().width - 20 : 240;
  const float cx = centreX();
  for (auto [slot, x] : {std::pair{left, cx - w}, std::pair{right, cx + w}}) {
    if (slotButton[size_t(slot)]) slotButton[size_t(slot)]->setPositionX(x);
    if (slotFace[size_t(slot)]) slotFace[size_t(slot)]->setPositionX(x);
  }
}

// A row of three for the playing phase, without slot 2, which showPlayCardBtn doesn't fill. A
// width of 260 gives w = 280 and a step of 336, so around a centre of 640 the slots stand at 304,
// 640 and 976.
void GameScene::changeBtnPosition() {
  const float w = slotButton[0] ? slotButton[0]->getContentSize().width + 20 : 280;
  const float cx = centreX();
  for (auto [slot, x] : {std::pair{0, cx - 1.2f * w}, std::pair{1, cx}, std::pair{3, cx + 1.2f * w}}) {
    if (slotButton[size_t(slot)]) slotButton[size_t(slot)]->setPositionX(x);
    if (slotFace[size_t(slot)]) slotFace[size_t(slot)]->setPositionX(x);
  }
}

// Hides the whole row whatever phase filled it, with the offline good-card button, its count and
// its icon. Tags and positions stay, so the next phase has to fill and place its slots again.
void GameScene::HidenOpBtn() {
  for (size_t i = 0; i < 4; ++i) {
    if (slotButton[i]) slotButton[i]->setVisible(false);
    if (slotFace[i]) slotFace[i]->setVisible(false);
  }
  if (btnFaHaoPai) btnFaHaoPai->setVisible(false);
  if (labelBeeterSeat) labelBeeterSeat->setVisible(false);
  if (spriteBeeterSeat) spriteBeeterSeat->setVisible(false);
}

void GameScene::showReadyChange() {
  showSlot(1, kFaces[ActionCode::ChangeTable], ActionCode::ChangeTable);
  showSlot(3, kFaces[ActionCode::Ready], ActionCode::Ready);
  if (!isRobot()) {
    if (nodeSide) nodeSide->setVisible(!(switchOn("checkapple") || switchOn("nominigame")));
    placePair(1, 3);
    return;
  }
  if (!btnFaHaoPai) showFaHaoPaiAni();
  const float w = slotButton[1] ? slotButton[1]->getContentSize().width + 20 : 280;
  const float cx = centreX();
  for (auto [slot, x] : {std::pair{1, cx - w}, std::pair{3, cx}}) {
    if (slotButton[size_t(slot)]) slotButton[size_t(slot)]->setPositionX(x);
    if (slotFace[size_t(slot)]) slotFace[size_t(slot)]->setPositionX(x);
  }
  if (btnFaHaoPai) {
    btnFaHaoPai->setPositionX(cx + w);
    btnFaHaoPai->setVisible(true);
  }
  // The good-card uses left, stored per user; a first visit takes the item
  // count of a logged-in user, else 2.
  const std::string guid = actions() ? actions()->offlineGuid() : "";
  const std::string key = "better_seat" + guid;
  auto& defaults = platform::userDefaults();
  // -1 means that nothing is stored yet. A stored 0 is a real count and isn't filled up again on
  // the next visit.
  int64_t count = defaults.getInteger(key, -1);
  if (count == -1) {
    count = 2;
    auto l = gameLobby();
    const int index = actions() ? actions()->goodCardIndex() : 58;
    if (l && l->loggedIn())
      if (auto held = l->item(index)) count = held->count;
    defaults.setInteger(key, count);
  }
  if (labelBeeterSeat) {
    labelBeeterSeat->setString(std::to_string(count));
    labelBeeterSeat->setPositionX(cx + w + 110);
    labelBeeterSeat->setVisible(true);
  }
  if (spriteBeeterSeat) {
    spriteBeeterSeat->setPositionX(cx + w + 110 - 40);
    spriteBeeterSeat->setVisible(true);
  }
}

// Needs slot 0 for the parent node and the z-order, and builds the button once. Only y is set
// here; showReadyChange sets x for the button, label and icon whenever it shows them.
void GameScene::showFaHaoPaiAni() {
  if (btnFaHaoPai || !slotButton[0]) return;
  btnFaHaoPai = ControlButton::create(Scale9Sprite::create("images/YouXi/game_btn_lv1.png"));
  btnFaHaoPai->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_lv2.png"), ControlState::Highlighted);
  btnFaHaoPai->setBackgroundSpriteForState(Scale9Sprite::create("images/YouXi/game_btn_lv1.png"), ControlState::Disabled);
  btnFaHaoPai->setPreferredSize(Size(260, 110));
  btnFaHaoPai->setZoomOnTouchDown(false);
  // The page holds the button and the button holds the handler, so a shared pointer to the page
  // would close a circle and keep all of them alive.
  std::weak_ptr<BaseView> weak = weak_from_this();
  btnFaHaoPai->addHandler(
      [weak](Node*, int) {
        if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->onPressFaHaoPaiButton();
      },
      kControlEventTouchUpInside);
  if (Node* parent = slotButton[0]->getParent()) parent->addChild(btnFaHaoPai, slotButton[0]->getZOrder());
  insertImgToBtn(btnFaHaoPai, "images/YouXi/paiju_huang_fahaopai.png");
  const float y = slotButton[1] ? slotButton[1]->getPositionY() : 470;
  btnFaHaoPai->setPositionY(y);
  spriteBeeterSeat = Sprite::create("images/DaTing/lobby_pic_mail2.png");
  spriteBeeterSeat->setScale(1.3f);
  labelBeeterSeat = Label::create("0", "Helvetica", 20);
  labelBeeterSeat->setScale(1.3f);
  labelBeeterSeat->enableOutline(Color3B(40, 20, 0), 2);
  if (rootNode) {
    rootNode->addChild(spriteBeeterSeat, 100);
    rootNode->addChild(labelBeeterSeat, 100);
  }
  spriteBeeterSeat->setPositionY(y - 40);
  labelBeeterSeat->setPositionY(y - 40);
}

void GameScene::onPressFaHaoPaiButton() {
  if (auto* a = actions()) a->CheckBetterSeat();
}

void GameScene::showCallScore(int) {
  showSlot(3, kFaces[ActionCode::NoCall], ActionCode::NoCall);
  showSlot(0, kFaces[ActionCode::Call], ActionCode::Call);
  placePair(3, 0);
}

void GameScene::showRobLord() {
  showSlot(3, kFaces[ActionCode::NoRob], ActionCode::NoRob);
  showSlot(2, kFaces[ActionCode::Rob], ActionCode::Rob);
  placePair(3, 2);
}

// Without options all three buttons are enabled. A false option disables its button but keeps it
// in the row, so the positions are the same from turn to turn.
void GameScene::showPlayCardBtn(const std::optional<PlayButtonOptions>& options) {
  const PlayButtonOptions o = options.value_or(PlayButtonOptions{true, true, true});
  if (Player* mine = seat(0); mine && mine->play_card_) mine->play_card_->removeAllChildren();
  showSlot(0, kFaces[ActionCode::Pass], ActionCode::Pass, o.buchu);
  showSlot(1, kFaces[ActionCode::Hint], ActionCode::Hint, o.tishi);
  showSlot(3, kFaces[ActionCode::Play], ActionCode::Play, o.chupai);
  changeBtnPosition();
}

void GameScene::onPressNumButton(int slot) {
  const SpritePtr& face = slotFace[size_t(slot)];
  if (!face) return;
  auto* a = actions();
  auto* s = session();
  // The phase isn't asked for; the tag on the face alone decides. Answers to call and rob hide the
  // row at once so they can't be given twice, while pass, hint and play leave it standing.
  switch (face->getTag()) {
    case ActionCode::NoRob:
      if (a) a->sendRobLord(0);
      HidenOpBtn();
      return;
    case ActionCode::Rob:
      if (a) a->sendRobLord(1);
      HidenOpBtn();
      return;
    case ActionCode::Call:
      playSound("audio_menu");
      if (a) a->sendCallSoces(3);
      HidenOpBtn();
      return;
    case ActionCode::NoCall:
      if (a) a->sendCallSoces(0);
      HidenOpBtn();
      playSound("audio_menu");
      return;
    case ActionCode::Pass:
      if (a) a->sendNoCard();
      gameAudio().PlayAudio(25);
      return;
    case ActionCode::Hint:
      playSound("audio_remind");
      if (a) a->callTips();
      return;
    case ActionCode::Play:
      if (a) a->CheckSelect();
      return;
    case ActionCode::Ready:
    case ActionCode::ChangeTable: {
      const bool ready = face->getTag() == ActionCode::Ready;
      if (!isRobot()) {
        if (nodeSide) nodeSide->setVisible(false);
        // Too few coins for the room: quick pay opens and the return comes before HidenOpBtn, so
        // both buttons stay for another try.
        if (lobbyCoins() < roomMinMoney()) {
          showQuickPay();
          return;
        }
        HidenOpBtn();
        if (ready) {
          if (s) s->sendTableReady();
        } else {
          if (a) a->reInitAll();
          if (s) s->changeTable();
        }
        return;
      }
      HidenOpBtn();
      if (ready) {
        if (a) a->robotReady(0);
      } else {
        if (a) a->reInitAll();
        if (a) a->robotChangeTable(0);
      }
      return;
    }
    default:
      echoError("action button with unknown code %d", face->getTag());
      return;
  }
}

// ---- Bottom cards ----------------------------------------------------------------------

void GameScene::createDiZhuDiPai() {
  if (!cLordCardNode) return;
  cLordCardNode->setVisible(true);
  for (auto& back : pCardBackList)
    if (back) back->removeFromParent();
  pCardBackList.clear();
  for (int i = 1; i <= kBottomCards; ++i) {
    auto back = Sprite::create(cardart::kBack);
    back->setAnchorPoint({0.5f, 0.5f});
    back->setScale(0.32f);
    // x for cards 1, 2 and 3 is 56.615, 149.565 and 242.515, the same places that place() gives in
    // showLordCardNot, so the faces end where the backs lay.
    back->setPosition(149.565f + float(i - 2) * 92.95f, 0);
    cLordCardNode->addChild(back);
    pCardBackList.push_back(back);
  }
}

// With backs on the table, they fly down, close and give way to the faces. Without backs the faces
// are put in place at once, with no animation.
void GameScene::showLordCardNot() {
  if (!cLordCardNode) return;
  cLordCardNode->setVisible(true);
  const std::vector<CCard> cards = actions() ? actions()->lordCards() : std::vector<CCard>{};
  const int bao = me() ? me()->cards_.m_nBaoValue : 0;
  auto place = [](int k) { return Vec2(1.69f * (33.5f + 55.0f * float(k - 1)), 0); };
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto makeFaces = [weak, cards, bao, place](bool animate) {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    if (!self || !self->cLordCardNode) return;
    int k = 0;
    for (const CCard& c : cards) {
      ++k;
      // k has already been raised, so a skipped card leaves its place empty and the others keep
      // theirs.
      if (c.m_nValue < 1 || c.m_nValue > 16) continue;  // face down
      auto face = CCardSprite::create(self->seatHost(), c, bao, 0.55f, true);
      face->setAnchorPoint({0.5f, 0.5f});
      self->cLordCardNode->addChild(face);
      if (!animate) {
        face->setPosition(place(k));
        face->setScale(0.32f);
        continue;
      }
      face->setPosition(1.69f * (-1.5f + 90.0f * float(k - 1)), -218.01f);
      // Width 0 is a card seen edge-on: the face opens from it after the back has closed to it,
      // which reads as one card turning over.
      face->setScale(0, 0.55f);
      // The second delay makes up for the first, so all faces fly back together: card 1 waits 0.1
      // + 0.2 + 1 = 1.3 s and card 3 waits 0.46 + 0.2 + 0.64 = 1.3 s.
      face->runAction(Sequence::create({DelayTime::create(0.1 + 0.18 * (k - 1)), ScaleTo::create(0.2, 0.55f),
                                        DelayTime::create(1 - 0.18 * (k - 1)),
                                        Spawn::create(MoveTo::create(0.45, place(k)), ScaleTo::create(0.45, 0.32f))}));
    }
  };
  if (pCardBackList.empty()) {
    makeFaces(false);
    return;
  }
  for (int i = 1; i <= kBottomCards && i <= int(pCardBackList.size()); ++i) {
    auto back = pCardBackList[size_t(i - 1)];
    if (!back) continue;
    // Back i is closed after 1.15 + 0.18 * (i - 1) s. The faces are created at 1.15 s and face k
    // waits 0.1 + 0.18 * (k - 1) s, so it opens 0.1 s after its own back has closed.
    std::vector<ActionPtr> steps = {
        DelayTime::create(0.45),
        Spawn::create(ScaleTo::create(0.3, 0.55f), MoveTo::create(0.3, Vec2(1.69f * (-6.5f + 95.0f * float(i - 1)), -218.01f))),
        DelayTime::create(0.2 + 0.18 * (i - 1)), ScaleTo::create(0.2, 0, 0.55f)};
    // The first back creates all the faces in one go and empties the list. The other backs are
    // still children of the node, finish their turn and remove themselves.
    if (i == 1) {
      steps.push_back(CallFunc::create([weak, makeFaces] {
        makeFaces(true);
        if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->pCardBackList.clear();
      }));
    }
    steps.push_back(RemoveSelf::create());
    back->runAction(Sequence::create(steps));
  }
}

// Two sprites play one card: the small one lies hidden in its final place by the bottom cards, the
// large one in nodeLaiZi flies there, and then they swap visibility.
void GameScene::showLaiziCard() {
  if (!cLordCardNode || !nodeLaiZi) return;
  auto* a = actions();
  const CCard wild = a ? a->laiziCard() : CCard{};
  const int bao = a ? a->baoValue() : 0;
  auto small = CCardSprite::create(seatHost(), wild, bao, 0.49f, true);
  small->setAnchorPoint({0.5f, 0.5f});
  small->setPosition(393.5f, -29.5f);
  small->setVisible(false);
  cLordCardNode->addChild(small);
  nodeLaiZi->setVisible(false);
  nodeLaiZi->removeAllChildren();
  auto large = CCardSprite::create(seatHost(), wild, bao, 0.9f, true);
  large->setAnchorPoint({0.5f, 0.5f});
  nodeLaiZi->addChild(large);
  // The two sprites have different parents, so the target goes through world coordinates into the
  // space of nodeLaiZi's parent, in which MoveTo works.
  Vec2 target = small->getParent()->convertToWorldSpace(small->getPosition());
  if (Node* parent = nodeLaiZi->getParent()) target = parent->convertToNodeSpace(target);
  nodeLaiZi->stopAllActions();
  std::weak_ptr<CCardSprite> weakSmall = small;
  // The node shrinks to 0.49 / 0.9, about 0.54, so the large card arrives at the size of the small
  // one and the swap shows no jump.
  nodeLaiZi->runAction(Sequence::create(
      {DelayTime::create(0.9), Show::create(), FadeIn::create(0.5), DelayTime::create(1.1),
       Spawn::create(EaseExponentialOut(MoveTo::create(0.5, target)), ScaleTo::create(1, 0.49f / 0.9f)),
       DelayTime::create(0.2), Hide::create(), CallFunc::create([weakSmall] {
         if (auto s = weakSmall.lock()) s->setVisible(true);
       })}));
}

// ---- Trustee ---------------------------------------------------------------------------

void GameScene::onPressManagement() {
  auto* a = actions();
  if (!a || !a->isGameStart()) {
    if (auto* s = session()) s->host().messageBox("游戏未开始", "");
    return;
  }
  playSound("audio_menu");
  if (!a->isAuto()) {
    a->autoReq(1);
  } else {
    ManagementClick();
  }
}

void GameScene::showManageBtn() {
  if (!gameLayer) return;
  // Removing by tag first keeps a single button however often this is called.
  gameLayer->removeChildByTag(kManageBtnTag);
  auto item = MenuItemImage::create("images/YouXi/paiju_huang_quxiao.png", "images/YouXi/paiju_huang_quxiao.png");
  std::weak_ptr<BaseView> weak = weak_from_this();
  item->setCallback([weak](Node*) {
    if (auto self = std::static_pointer_cast<GameScene>(weak.lock())) self->ManagementClick();
  });
  item->setPosition(director().getVisibleSize().width / 2, 80);
  auto menu = Menu::create();
  menu->setPosition(0, 0);
  menu->addChild(item);
  gameLayer->addChild(menu, 2, kManageBtnTag);
}

void GameScene::ManagementClick() {
  if (auto* a = actions()) a->autoReq(0);
}

void GameScene::onPressSideMineGame() {
  if (auto l = gameLobby()) l->startSideMiniGame();
}
