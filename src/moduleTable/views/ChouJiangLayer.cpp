/*
 * Runs a lottery panel from prize preview to revealed cards. The counters in the session's
 * LotteryDraw record decide whether setDrawStatus shows the games still to play or starts the
 * shuffle. A pick in onPressPai sends the request, the controller's onDrawAck passes the answer to
 * getAwardResult, and turnUp reveals each card. View and controller share the session's
 * LotteryDraw and luck_data_list, which outlast the panel and serve as its cache. A single timer
 * closes the panel, and blockClick holds closing back during the shuffle.
 */
#include "moduleTable/views/ChouJiangLayer.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/TablePanels.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {

constexpr const char* kPage = "LotteryDrawNew";
constexpr const char* kCardFace = "images/TanChu/ChouJiangPaiMian.png";
constexpr const char* kCardGlow = "images/TanChu/ChouJiangPaiMian_XuanZhong.png";
constexpr const char* kCongratsPlate = "images/DaTing/gold_award_bg.png";
// How far to each side of the window's centre the cards swing during the shuffle.
constexpr float kShuffleSide = 160;
constexpr int kResultTag = 0x10c4;
constexpr float kCongratsAbove = 208;

Json packet(const char* opcode) { return Json{{"opcode", opcode}}; }

}  // namespace

LotteryDraw::LotteryDraw(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("show_node", show_node);
  declareOutlet("draw_node", draw_node);
  declareOutlet("last_turn_node", last_turn_node);
  declareOutlet("mask", mask);
  declareOutlet("shownode1", shownode1);
  declareOutlet("shownode2", shownode2);
  declareOutlet("shownode3", shownode3);
  declareOutlet("shownode4", shownode4);
  declareOutlet("award_node_1", award_node_1);
  declareOutlet("award_node_2", award_node_2);
  declareOutlet("award_node_3", award_node_3);
  declareOutlet("award_node_4", award_node_4);
  declareOutlet("btn_pai1", btn_pai1);
  declareOutlet("btn_pai2", btn_pai2);
  declareOutlet("btn_pai3", btn_pai3);
  declareOutlet("btn_pai4", btn_pai4);
  declareOutlet("sprite_item", sprite_item);
  declareOutlet("txt_item_num", txt_item_num);
  declareOutlet("txt_round_s", txt_round_s);
  declareCallback("onPressPai1", [this] { onPressPai(1); });
  declareCallback("onPressPai2", [this] { onPressPai(2); });
  declareCallback("onPressPai3", [this] { onPressPai(3); });
  declareCallback("onPressPai4", [this] { onPressPai(4); });
}

// Covers a view destroyed without onRemovePage; stopping twice does no harm because stopCloseTimer
// clears the id.
LotteryDraw::~LotteryDraw() { stopCloseTimer(); }

std::shared_ptr<GameLogic> LotteryDraw::session() const { return getLogic(); }

// Slots count from 1, and any other number gives null. The array is built on each call because the
// outlets are still empty when the constructor runs.
std::shared_ptr<Node> LotteryDraw::showNode(int slot) const {
  std::array<std::shared_ptr<Node>, 4> n{shownode1, shownode2, shownode3, shownode4};
  return slot >= 1 && slot <= 4 ? n[size_t(slot - 1)] : nullptr;
}

std::shared_ptr<Node> LotteryDraw::awardNode(int card) const {
  std::array<std::shared_ptr<Node>, 4> n{award_node_1, award_node_2, award_node_3, award_node_4};
  return card >= 1 && card <= 4 ? n[size_t(card - 1)] : nullptr;
}

std::shared_ptr<ControlButton> LotteryDraw::cardButton(int card) const {
  std::array<std::shared_ptr<ControlButton>, 4> n{btn_pai1, btn_pai2, btn_pai3, btn_pai4};
  return card >= 1 && card <= 4 ? n[size_t(card - 1)] : nullptr;
}

// Both calls write to outlets, so they belong here and not in the constructor.
void LotteryDraw::onDidLoadFromCCB() {
  BaseView::onDidLoadFromCCB();
  showHistory();
  setDrawStatus();
}

void LotteryDraw::onInitView() {
  startCloseTimer(latencyTime);
  selectIndex.reset();
  if (!mask) return;
  // The panel's own dimming mask over the whole window; a touch on it closes.
  const auto& m = director().metrics();
  auto dim = Scale9Sprite::create("images/bg.png");
  dim->setContentSize(Size(m.width, m.height));
  dim->setOpacity(200);
  // The window's centre is converted into the mask's own space, so the dimmer covers the window
  // wherever the layout puts the mask.
  dim->setPosition(mask->convertToNodeSpace(Vec2(m.cx, m.cy)));
  std::weak_ptr<BaseView> weak = weak_from_this();
  dim->setTouchHandler(
      [weak](TouchPhase phase, Vec2) {
        // Acts when the finger lifts, but returns true for every phase, so the touch is claimed
        // from its beginning.
        if (phase == TouchPhase::Ended)
          if (auto v = weak.lock()) v->onPressBack();
        return true;
      },
      0, true);
  mask->addChild(dim);
}

void LotteryDraw::onRemovePage() { stopCloseTimer(); }

// Any earlier timer is stopped first, so only one runs at a time. It repeats: a close refused
// because of blockClick is tried again after another period. The weak pointer keeps the timer from
// holding the view alive.
void LotteryDraw::startCloseTimer(double seconds) {
  stopCloseTimer();
  std::weak_ptr<BaseView> weak = weak_from_this();
  closeTimer_ = platform::scheduler().scheduleRepeat(seconds, [weak](double) {
    if (auto v = weak.lock()) v->onPressBack();
  });
}

void LotteryDraw::stopCloseTimer() {
  // 0 means no timer is running, so this can be called at any time.
  if (closeTimer_) platform::scheduler().cancel(closeTimer_);
  closeTimer_ = 0;
}

bool LotteryDraw::onPressBack() {
  // closed_ lets only the first successful call send the query and remove the page; the timer, the
  // mask and the back key may all get here.
  if (blockClick || closed_) return true;
  closed_ = true;
  auto s = session();
  // The progress query refreshes the counters and the table's draw button.
  if (s && s->gameSocket) s->SendTaskNumReq(0, 1, 0);
  stopCloseTimer();
  panels::closePopUp(kPage);  // this view may be gone now
  return true;
}

void LotteryDraw::setDrawStatus() {
  auto s = session();
  if (!s) return;
  const Json& d = s->LotteryDraw;
  int64_t cur = getInt64(d, "curGames"), req = getInt64(d, "reqGames");
  // With 3 of 5 games played the text names 2 more; at 5 of 5 the shuffle starts.
  if (cur < req) {
    if (draw_node) draw_node->setVisible(false);
    if (show_node) show_node->setVisible(true);
    if (txt_round_s) txt_round_s->setString("还剩" + std::to_string(req - cur) + "局就可抽取以下奖励");
    return;
  }
  if (txt_round_s) txt_round_s->setString("点击宝箱获取奖励");
  // onPressBack refuses to close while this is set; the last step of card 4's sequence clears it.
  blockClick = true;
  const auto& m = director().metrics();
  std::weak_ptr<BaseView> weak = weak_from_this();
  for (int card = 1; card <= 4; ++card) {
    auto place = awardNode(card);
    if (!place || !place->getParent()) continue;
    // Kept as the target of the last move, so each card returns to its own place after the
    // shuffle.
    Vec2 own = place->getPosition();
    // Positions are relative to the parent, so the window's centre is converted for each card;
    // only x matters, since the cards keep their own height.
    float centre = place->getParent()->convertToNodeSpace(Vec2(m.cx, 0)).x;
    // Cards 1 and 2 swing left, 3 and 4 right: with the centre at 300 the sides are 140 and 460.
    float side = centre + (card <= 2 ? -kShuffleSide : kShuffleSide);
    std::vector<ActionPtr> steps;
    steps.push_back(DelayTime::create(1.3));
    // Only card 1 carries the switch from preview to cards, so it happens once, at 1.3 s and 0.25
    // s before the first move. The pointer is locked again when the step runs, because the panel
    // may have gone by then.
    if (card == 1) steps.push_back(CallFunc::create([weak] {
      auto v = std::static_pointer_cast<LotteryDraw>(weak.lock());
      if (!v) return;
      if (v->draw_node) v->draw_node->setVisible(true);
      if (v->show_node) v->show_node->setVisible(false);
    }));
    steps.push_back(DelayTime::create(0.25));
    steps.push_back(MoveTo::create(0.15, Vec2(centre, own.y)));
    steps.push_back(DelayTime::create(0.25));
    steps.push_back(MoveTo::create(0.15, Vec2(side, own.y)));
    steps.push_back(MoveTo::create(0.15, Vec2(centre, own.y)));
    steps.push_back(MoveTo::create(0.15, Vec2(side, own.y)));
    steps.push_back(MoveTo::create(0.15, Vec2(centre, own.y)));
    steps.push_back(MoveTo::create(0.15, own));
    // All sequences take the same 2.7 s (1.3 + 0.25 + 0.25 of waiting and six moves of 0.15), so
    // the end of card 4's is the end of the shuffle.
    if (card == 4) steps.push_back(CallFunc::create([weak] {
      if (auto v = std::static_pointer_cast<LotteryDraw>(weak.lock())) v->blockClick = false;
    }));
    place->runAction(Sequence::create(std::move(steps)));
  }
}

std::optional<std::string> LotteryDraw::prizeText(const Json& prize) const {
  auto s = session();
  if (!s) return std::nullopt;
  // A missing index becomes -1 and not 0, so it is not taken for coins. Item 0 with number 500
  // reads "500金币"; another item reads as its name, "x" and the number.
  int index = getInt(prize, "index_", -1);
  auto item = panels::userItem(*s, index);
  if (!item) return std::nullopt;
  std::string number = std::to_string(getInt64(prize, "number_"));
  return index == 0 ? number + "金币" : item->name + "x" + number;
}

void LotteryDraw::showHistory() {
  auto s = session();
  if (!last_turn_node || !s) return;
  const Json& h = field(s->LotteryDraw, "history");
  // The history is written by onRecordAck and getAwardResult in the same shape; until then, or for
  // an item without a record, the whole last-win node is hidden.
  auto item = h.is_object() && h.contains("item") ? panels::userItem(*s, getInt(h, "item", -1)) : std::nullopt;
  if (!item) {
    last_turn_node->setVisible(false);
    return;
  }
  last_turn_node->setVisible(true);
  panels::showPicture(sprite_item, item->pictureUrl);
  if (txt_item_num) txt_item_num->setString(std::to_string(getInt64(h, "num")));
}

void LotteryDraw::showAward(int slot, const Json& prize) {
  auto place = showNode(slot);
  if (!place) return;
  // The text is made before the slot is cleared, so a prize without an item record leaves the slot
  // as it was. Clearing keeps a second list from being drawn over the first.
  auto text = prizeText(prize);
  if (!text) return;
  place->removeAllChildren(true);
  addPrize(*place, prize, *text, 20, -70, 0);
}

// Used for the preview slots at z 0 and for turned cards at z 4. The sprite starts empty and gets
// its picture from showPicture, for a web address only once the download is done.
void LotteryDraw::addPrize(Node& place, const Json& prize, const std::string& text, float pictureY, float labelY,
                           int z) const {
  auto picture = Sprite::create();
  picture->setPosition(0, pictureY);
  place.addChild(picture, z);
  if (auto s = session()) {
    auto item = panels::userItem(*s, getInt(prize, "index_"));
    panels::showPicture(picture, item ? item->pictureUrl : "");
  }
  auto label = Label::create(text, "Helvetica", 36);
  label->setColor(Color3B(120, 50, 10));
  label->setPosition(0, labelY);
  place.addChild(label, z);
}

void LotteryDraw::onPressPai(int card) {
  // One pick per opening: later taps are ignored once a card is chosen. Without a session the
  // choice is not recorded.
  if (selectIndex) return;
  auto s = session();
  if (!s) return;
  selectIndex = card;
  s->sendGameSocket(packet("pt_cb_get_luck_draw_req"));
  // The panel must not close while the answer is on its way; getAwardResult starts the timer
  // again.
  stopCloseTimer();
}

void LotteryDraw::getAwardResult(const Json& items) {
  if (!items.is_array() || items.empty()) return;
  if (!selectIndex) {
    // A draw asked for by an earlier opening: nothing here was picked.
    echoInfo("lucky draw: a result without a picked card is not shown");
    return;
  }
  auto s = session();
  int picked = *selectIndex;
  const Json& won = items[0];
  // Stored in the session, so the next opening shows this prize as the last win.
  if (s) s->LotteryDraw["history"] = {{"item", getInt(won, "index_")}, {"num", getInt64(won, "number_")}};
  turnUp(picked, won, 0.1, true);
  // The remaining prizes go to the unpicked cards in order: with card 3 picked, items 0, 1, 2, 3
  // land on cards 3, 1, 2, 4. They turn at 1.5 s, after the picked card's 0.1 s, and a shorter
  // list leaves the last cards unturned.
  size_t next = 1;
  for (int card = 1; card <= 4 && next < items.size(); ++card) {
    if (card == picked) continue;
    turnUp(card, items[next++], 1.5, false);
  }
  startCloseTimer(kResultSeconds);
}

// Plays the flip on a temporary sprite in the card's place, then puts face and prize there. Delay,
// animation and reveal are one sequence on that sprite, so the reveal cannot run before the
// animation ends.
void LotteryDraw::turnUp(int card, const Json& prize, double delay, bool won) {
  auto place = awardNode(card);
  auto button = cardButton(card);
  if (!place) return;
  if (button) button->setVisible(false);
  auto anim = getAnimationWithFrameList("ani_choujiang", "ani_choujiang", "donghua", std::vector<int>{0, 1, 2, 3, 4, 5});
  auto flip = firstFrameSprite(anim);
  flip->setTag(kResultTag);
  place->addChild(flip, 2);
  std::weak_ptr<BaseView> weak = weak_from_this();
  std::weak_ptr<Node> weakPlace = place;
  std::weak_ptr<ControlButton> weakButton = button;
  std::vector<ActionPtr> steps{DelayTime::create(delay)};
  // Without an animation the reveal follows directly after the delay.
  if (anim) steps.push_back(Animate::create(anim));
  // The prize is captured by value because the reveal runs after the reference passed in may have
  // ended. View, place and button are weak, so closing the panel midway just skips the reveal.
  steps.push_back(CallFunc::create([weak, weakPlace, weakButton, prize, won] {
    auto v = std::static_pointer_cast<LotteryDraw>(weak.lock());
    auto p = weakPlace.lock();
    if (!v || !p) return;
    if (auto b = weakButton.lock()) b->setEnabled(false);
    auto text = v->prizeText(prize);
    if (!text) return;
    // Stacking within the place: flip 2, face 3, picture and text 4, glow 5.
    auto face = Sprite::create(kCardFace);
    p->addChild(face, 3);
    v->addPrize(*p, prize, *text, 24, -78, 4);
    if (won) {
      auto glow = Sprite::create(kCardGlow);
      glow->setOpacity(200);
      p->addChild(glow, 5);
      // Starts from opacity 200, fades to 0 and back in one second each, and goes on for as long
      // as the node exists.
      glow->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1, 0), FadeTo::create(1, 200))));
      v->congratulate("恭喜您!获得了 " + *text + "~");
    }
  }));
  // Last, because the sprite running the sequence removes itself here.
  steps.push_back(RemoveSelf::create());
  flip->runAction(Sequence::create(std::move(steps)));
}

void LotteryDraw::congratulate(const std::string& text) {
  if (!rootNode) return;
  const auto& m = director().metrics();
  auto holder = Node::create();
  // Lets the fades on the holder reach the plate and the label, which are its children.
  holder->setCascadeOpacityEnabled(true);
  // Between the status line and the cards, so that no prize is covered.
  holder->setPosition(rootNode->convertToNodeSpace(Vec2(m.cx, m.cy + kCongratsAbove)));
  auto label = Label::create(text, "Helvetica", 40);
  label->setColor(Color3B(255, 240, 200));
  auto plate = Scale9Sprite::create(kCongratsPlate);
  // The plate follows the text: a label 400 wide gets a plate of 520.
  plate->setContentSize(Size(label->getContentSize().width + 120, 110));
  holder->addChild(plate);
  holder->addChild(label);
  // Invisible at first, so the fade-in has something to do; the message then lasts 1 + 1 + 1.5 =
  // 3.5 s and removes itself.
  holder->setOpacity(0);
  rootNode->addChild(holder, 20);
  holder->runAction(Sequence::create(FadeIn::create(1), DelayTime::create(1), FadeOut::create(1.5), RemoveSelf::create()));
}

// ---- Controller -----------------------------------------------------------------------------------

void LotteryDrawCtrller::run() {
  auto s = getLogic();
  auto v = getView();
  if (!s) {
    echoError("%s: the panel's logic is no game session", pageName);
    return;
  }
  // Prizes kept from an earlier opening are shown at once; the server is asked only when the cache
  // is empty.
  const Json& cached = s->luck_data_list;
  if (cached.is_array() && !cached.empty()) {
    if (v)
      for (size_t i = 0; i < cached.size() && i < 4; ++i) v->showAward(int(i) + 1, cached[i]);
  } else {
    s->sendGameSocket(packet("pt_cb_get_luck_data_list_req"));
  }
  listen("MSG_SOCK_pt_bc_get_luck_draw_ack", [this](const LogicEvent& e) { onDrawAck(e.message); });
  listen("MSG_SOCK_pt_bc_get_luck_data_list_ack", [this](const LogicEvent& e) { onListAck(e.message); });
  listen("MSG_SOCK_pt_bc_get_luck_draw_record_ack", [this](const LogicEvent& e) { onRecordAck(e.message); });
  // Counts as true until a record has arrived, so the history is normally fetched once and later
  // openings use the session's copy.
  if (getBool(s->LotteryDraw, "needHistory", true)) s->sendGameSocket(packet("pt_cb_get_luck_draw_record_req"));
}

void LotteryDrawCtrller::onListAck(const Json& p) {
  auto s = getLogic();
  if (!s) return;
  const Json& items = field(p, "items_");
  // Anything but an array is stored as an empty one, which makes the next opening ask again. The
  // slots are filled only from a list of exactly four.
  s->luck_data_list = items.is_array() ? items : Json::array();
  if (items.is_array() && items.size() == 4)
    if (auto v = getView())
      for (int i = 0; i < 4; ++i) v->showAward(i + 1, items[size_t(i)]);
}

void LotteryDrawCtrller::onRecordAck(const Json& p) {
  auto s = getLogic();
  // A missing ret_ counts as a failure. needHistory then stays as it was, so a later opening
  // repeats the request.
  if (!s || getInt(p, "ret_", -1) != 0) return;
  s->LotteryDraw["needHistory"] = false;
  s->LotteryDraw["history"] = {{"item", getInt(p, "index_")}, {"num", getInt64(p, "num_")}};
  if (auto v = getView()) v->showHistory();
}

void LotteryDrawCtrller::onDrawAck(const Json& p) {
  auto s = getLogic();
  if (!s || p.is_null()) return;
  int ret = getInt(p, "ret_");
  if (ret == -2) {
    auto v = getView();
    bool closed = false;
    if (v) {
      v->onPressBack();
      closed = v->closed();
    }
    s->showGameTip("未达到要求的游戏局数!");
    // A close sends the progress query itself; a refused one (shuffle) does not.
    if (!closed) s->SendTaskNumReq(0, 1, 0);
    return;
  }
  if (ret == -1) s->host().messageBox("no items", "提示");
  Json& d = s->LotteryDraw;
  // Counted here without waiting for the progress query: with curGames at 0, an opening right
  // after this draw shows the countdown again if games are required.
  d["curTimes"] = getInt(d, "curTimes") + 1;
  d["curGames"] = 0;
  if (auto v = getView()) v->getAwardResult(field(p, "items_"));
  // Emptied after a draw, so the next opening fetches a new set of prizes.
  s->luck_data_list = Json::array();
  s->SendTaskNumReq(0, 1, 0);
}
