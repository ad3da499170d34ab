/*
 * Builds the hub in code, decides what each row offers and carries out the presses. The
 * controller's constructor makes the list of rows and filters it once; the view reads that list
 * through pageData() whenever it draws. Messages heard in run() lead back to initBaseInfo(), which
 * builds the table anew, so captions and button states follow the lobby's facts at drawing time. A
 * press goes from a row's touch listener through a zero-delay timer to onPressBtn(), with the
 * button's tag as the command. A relief claim blocks the screen until its answer or a five-second
 * timer calls unWaitingAni().
 */
#include "moduleLobby/rewards/FreeCoinLayer.h"

#include <cmath>
#include <map>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {

constexpr float kPanelW = 1300, kPanelH = 880;
constexpr float kListW = 1180, kListH = 720;

// A row of the list: it keeps its button's touch listener while shown.
class FreeCoinRow : public engine::Node {
 public:
  std::shared_ptr<engine::TouchListener> listener;
};

// drawRow() compares this with the stored sign-in mark as plain text, so both must keep the same
// date format.
std::string todayMark() { return signin::dateText(platform::epochSeconds()); }

}  // namespace

// ---- Controller ------------------------------------------------------------------------------------

FreeCoinLayerCtrller::FreeCoinLayerCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  auto l = lobbyLogic();
  // Feeds the text of the phone row; 5000 stands in when the lobby logic is absent.
  const int64_t reward = l ? l->phoneBinding().bindReward : 5000;
  // The ids are not positions: they become button tags and pick the case in onPressBtn(), so a new
  // row needs a case there. The rows appear in the order written here, which is why 6 may stand
  // third.
  data.cont = {
      {1, "破产救助", "只有当你破产的时候才能领取救助哦！", "领取", "popup_pic_pochan.png"},
      {2, "签到有礼", "每日签到领取金币奖励，记得每天来签到哦！", "去签到", "popup_pic_rili.png"},
      {6, "绑定手机", "账号绑定手机后将可以领取" + std::to_string(reward) + "游戏币！", "去绑定", "popup_pic_shouji.png"},
      {3, "房间任务", "每天游戏一定局数或时间，都能获得金币奖励", "去打牌", "popup_pic_renwu1.png"},
      {4, "成就奖励", "您还有未完成的成就哦，快去看看！", "去看看", "popup_pic_baoxiang2.png"},
      {5, "休闲小游戏", "打牌累了，去小游戏放松下。能赢大量金币哦！", "去看看", "xinshoutishi_labaji.png"},
  };
  // Without the lobby logic the list stays unfiltered and nothing is requested.
  if (!l) return;
  // Filtering happens once, at construction. A phone bound while the hub is open keeps its row
  // until the hub is opened again; a redraw just drops the row's new mark.
  std::erase_if(data.cont, [&](const Row& r) {
    return (r.id == 2 && l->app().dist("checkapple")) || (r.id == 6 && l->playerFacts().phoneBound()) ||
           (r.id == 5 && l->app().dist("nominigame"));
  });
  // The answer is handled in run(), whose listener redraws the list with the new count.
  l->pt_cl_get_relief_times_req();
}

// Uses the page's own logic and falls back to the lobby's; with neither, no listener is set and
// the list stays as first drawn.
void FreeCoinLayerCtrller::run() {
  auto l = getLogic();
  if (!l) l = lobbyLogic();
  if (!l) return;
  // A balance below the relief limit is asked for again, since the relief button depends on it:
  // with the limit at 1000, 999 coins cause a reload and 1000 do not.
  if (l->user().coins() < data.minMoney) l->sendReloadUserData();
  // The callbacks capture a raw this, so each must lock this guard before touching a member. Being
  // weak, it does not keep the controller alive.
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  listen(l, "MSG_SOCK_pt_lc_get_relief_ack", [this, guard](const LogicEvent& e) {
    if (guard.lock()) onMsgReliefAck(e.message);
  });
  // Shared by two messages, because the relief row depends on both the coin balance and the number
  // of claims left. The view is fetched anew at each message, as it may be gone by then.
  auto redraw = [this, guard](const LogicEvent&) {
    if (!guard.lock()) return;
    if (auto v = getView()) v->initBaseInfo();
  };
  listen(l, "MSG_Socket_pt_lc_send_user_data_change_not", redraw);
  listen(l, "MSG_Socket_pt_lc_get_relief_times_ack", redraw);
}

// Ends the wait before looking at the result, so a refusal releases the screen just as a success
// does. The view may already be closed; the lobby's facts and the message boxes are still handled
// then.
void FreeCoinLayerCtrller::onMsgReliefAck(const Json& p) {
  auto v = getView();
  if (v) v->unWaitingAni();
  auto l = lobbyLogic();
  if (!l) return;
  // A packet without ret_ reads as -99 and falls to the default message.
  switch (getInt(p, "ret_", -99)) {
    case 0:
      // The claim must be recorded before the redraw, because drawRow() reads reliefTimes() to
      // choose the button's state.
      l->playerFacts().reliefGranted();
      if (v) v->initBaseInfo();
      l->sendReloadUserData();
      break;
    case -1: l->prompts().qapMessageBox("没有到时间", "提示"); break;
    case -2: l->prompts().qapMessageBox("领完了", "提示"); break;
    default: l->prompts().qapMessageBox("未知", "提示"); break;
  }
}

// ---- View -------------------------------------------------------------------------------------------

FreeCoinLayer::FreeCoinLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {}

std::shared_ptr<FreeCoinLayerCtrller> FreeCoinLayer::ctrl() const { return getCtrller(); }

FreeCoinLayer::~FreeCoinLayer() {
  // The timer's callback holds a weak pointer and would find no view, but a pending timer has no
  // further use once the page is gone.
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
}

// Lays the page out in the panel's own coordinates, with the origin at its lower left corner. The
// root is anchored at its centre, while the panel is anchored at the corner so that it covers the
// root exactly.
void FreeCoinLayer::onDidLoadFromCode() {
  BaseView::onDidLoadFromCode();
  if (!rootNode) return;
  rootNode->setContentSize({kPanelW, kPanelH});
  rootNode->setAnchorPoint({0.5f, 0.5f});
  auto panel = engine::Scale9Sprite::create("images/TanChu/popup_bg1.png", engine::Rect(40, 40, 40, 40));
  panel->setPreferredSize({kPanelW, kPanelH});
  panel->setAnchorPoint({0, 0});
  // The negative order keeps the panel behind the parts added after it.
  rootNode->addChild(panel, -1);
  auto plate = engine::Sprite::create("images/TanChu/popup_bg_biaoqian.png");
  plate->setPosition(kPanelW / 2, kPanelH - 20);
  rootNode->addChild(plate);
  auto title = engine::Sprite::create("images/WenZi/meiribizuo.png");
  title->setPosition(kPanelW / 2, kPanelH - 16);
  rootNode->addChild(title);
  btnClose = engine::ControlButton::create(engine::Scale9Sprite::create("images/TanChu/popup_btn_guanbi1.png"));
  btnClose->setBackgroundImageForState("images/TanChu/popup_btn_guanbi2.png", engine::ControlState::Highlighted);
  btnClose->setBackgroundImageForState("images/TanChu/popup_btn_guanbi1.png", engine::ControlState::Disabled);
  btnClose->setPreferredSize({90, 90});
  btnClose->setTag(100);
  btnClose->setPosition(kPanelW - 40, kPanelH - 40);
  // Tag 100 has no case in onPressBtn(), so the press plays the sound, closes the hub and opens
  // nothing.
  btnClose->addHandler([this](engine::Node*, int) { onPressBtn(100); }, engine::kControlEventTouchUpInside);
  rootNode->addChild(btnClose, 5);
  listArea = engine::Node::create();
  listArea->setContentSize({kListW, kListH});
  // Centres the list: (1300 - 1180) / 2 leaves 60 on each side. With its foot at 60 and a height
  // of 720 it ends at 780, which leaves 100 under the panel's top edge for the title.
  listArea->setPosition((kPanelW - kListW) / 2, 60);
  rootNode->addChild(listArea);
}

void FreeCoinLayer::onInitView() { initBaseInfo(); }

bool FreeCoinLayer::onPressBack() {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
  return true;
}

// Blocks the screen and limits the wait to five seconds in case no answer comes. A second call
// replaces the running timer; otherwise the first timeout would end the newer wait early.
void FreeCoinLayer::loadingAni() {
  if (auto l = lobbyLogic()) l->prompts().blockUI();
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  waitTimer_ = platform::scheduler().scheduleOnce(5.0, [weak] {
    if (auto v = std::static_pointer_cast<FreeCoinLayer>(weak.lock())) {
      // The timer has fired, so its id is cleared first; unWaitingAni() would otherwise try to
      // cancel it.
      v->waitTimer_ = 0;
      v->unWaitingAni();
    }
  });
}

// Reached from the answer and from the timeout. It may run with no timer pending, in which case it
// still asks the lobby to unblock.
void FreeCoinLayer::unWaitingAni() {
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  waitTimer_ = 0;
  if (auto l = lobbyLogic()) l->prompts().unblockUI();
}

// Replaces the whole table instead of updating cells. The row count is captured by value, which
// agrees with the live list because the rows do not change after the controller's constructor.
void FreeCoinLayer::initBaseInfo() {
  auto c = ctrl();
  if (!listArea || !c) return;
  const int n = int(c->pageData().cont.size());
  // The view holds the table and the table's handlers refer back to the view; a strong pointer
  // here could keep both alive after the page is closed.
  std::weak_ptr<BaseView> weak = weak_from_this();
  TabViewHandlers h;
  h.numberOfCellsInTableView = [n](engine::TableView*) { return n; };
  h.cellSizeForTable = [](engine::TableView*, int) { return engine::Size{kListW, kRowHeight}; };
  h.tableCellAtIndex = [weak](engine::TableView*, int p) -> std::shared_ptr<engine::Node> {
    auto self = std::static_pointer_cast<FreeCoinLayer>(weak.lock());
    return self ? self->drawRow(p) : engine::Node::create();
  };
  table = createTabView(listArea, {kListW, kListH}, 0, Json::array(), std::move(h));
}

// Searches by id because filtering shifts positions: without the sign-in row, phone binding moves
// from position 2 to 1. An id that was filtered out gives null, as does a cell the table does not
// have at the moment.
std::shared_ptr<engine::ControlButton> FreeCoinLayer::rowButton(int rowId) const {
  if (!table) return nullptr;
  auto c = ctrl();
  if (!c) return nullptr;
  const auto& cont = c->pageData().cont;
  for (size_t p = 0; p < cont.size(); ++p) {
    if (cont[p].id != rowId) continue;
    auto cell = table->cellAtIndex(long(p));
    if (!cell) return nullptr;
    auto found = cell->findDescendantByName("rowButton");
    return std::dynamic_pointer_cast<engine::ControlButton>(found);
  }
  return nullptr;
}

// Draws one row from the current facts. When the controller, the logic or the position is missing
// it returns a blank row of full size, so the table still gets a node. Caption, description, tag
// and state are settled before the label and button that show them are made.
std::shared_ptr<engine::Node> FreeCoinLayer::drawRow(int p) {
  auto row = std::make_shared<FreeCoinRow>();
  row->setContentSize({kListW, kRowHeight});
  auto c = ctrl();
  auto l = lobbyLogic();
  if (!c || !l || p < 0 || size_t(p) >= c->pageData().cont.size()) return row;
  const auto& r = c->pageData().cont[size_t(p)];
  auto bg = engine::Scale9Sprite::create("images/LieBiao/list_pic_jinbiditu.png", engine::Rect(30, 30, 30, 30));
  bg->setPreferredSize({kListW - 10, kRowHeight - 14});
  bg->setPosition(kListW / 2, kRowHeight / 2);
  row->addChild(bg);
  auto icon = engine::Sprite::create("images/TanChu/" + r.icon);
  icon->setPosition(90, kRowHeight / 2);
  row->addChild(icon);
  auto title = engine::Label::createWithSystemFont(r.title, 40);
  title->setAnchorPoint({0, 0.5f});
  title->setTextColor({90, 40, 10});
  title->setPosition(180, kRowHeight / 2 + 28);
  row->addChild(title);
  std::string desc = r.desc;
  std::string caption = r.button;
  int tag = r.id;
  bool enabled = true, newMark = false;
  if (r.id == 1) {
    // With claims left, the button works just below the limit: 999 coins enable it, 1000 do not.
    // With none left, the row either invites the player to become a VIP or shows the relief as
    // claimed.
    if (l->playerFacts().reliefTimes() > 0) {
      enabled = l->user().coins() < c->pageData().minMoney;
    } else {
      // Under "novip" the level counts as 1, so the invitation to the VIP shop is not shown and
      // the button is disabled instead.
      const int level = l->app().dist("novip") ? 1 : l->playerFacts().vipLevel();
      if (level <= 0) {
        caption = "成为VIP2";
        desc = "今天救助已领完，升到VIP2每天可多领一次哦！";
        // The relief row is first in the list and no filter removes it, so p is 0 and the tag is
        // 101, the shop case in onPressBtn(). Moving the row down one place would give 102, which
        // has no case.
        tag = p + 101;
      } else {
        caption = "已领取";
        enabled = false;
      }
    }
  } else if (r.id == 2) {
    // The key contains the user's guid, so accounts on one device keep separate marks. A mark of
    // today changes the caption to making up days; a missing or older one shows the new mark. The
    // button opens the sign-in page in both cases.
    const std::string stored =
        platform::UserDefaults::instance().getString(signin::dateKeyName(asString(l->user().guid())), "");
    if (stored == todayMark()) caption = "去补签";
    else newMark = true;
  } else if (r.id == 6) {
    newMark = !l->playerFacts().phoneBound();
  }
  auto text = engine::Label::createWithSystemFont(desc, 28);
  text->setAnchorPoint({0, 0.5f});
  text->setTextColor({130, 80, 40});
  text->setDimensions({720, 70});
  text->setHorizontalAlignment(engine::TextHAlignment::Left);
  text->setPosition(180, kRowHeight / 2 - 28);
  row->addChild(text);
  auto button = engine::ControlButton::create(engine::Scale9Sprite::create("images/TanChu/popup_btn_lan11.png",
                                                                             engine::Rect(24, 24, 24, 24)));
  button->setName("rowButton");
  button->setBackgroundImageForState("images/TanChu/popup_btn_lan12.png", engine::ControlState::Highlighted,
                                     engine::Rect(24, 24, 24, 24));
  button->setBackgroundImageForState("images/TanChu/popup_btn_lan13.png", engine::ControlState::Disabled,
                                     engine::Rect(24, 24, 24, 24));
  // A title belongs to a state, so the caption is set for all three; it then stays the same while
  // the button is pressed or disabled.
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled}) {
    button->setTitleForState(caption, s);
    button->setTitleTTFSizeForState(34, s);
  }
  button->setPreferredSize({220, 88});
  button->setTag(tag);
  button->setEnabled(enabled);
  button->setPosition(kListW - 150, kRowHeight / 2);
  row->addChild(button);
  if (newMark) {
    auto mark = engine::Sprite::create("images/TanChu/popup_pic_new.png");
    mark->setName("newMark");
    mark->setPosition(205, 78);  // the button's top-right corner
    button->addChild(mark, 3);
  }
  // The press follows the end of a touch that stayed put: a longer move scrolled the list.
  auto listener = engine::TouchListener::create();
  std::weak_ptr<engine::ControlButton> weakButton = button;
  std::weak_ptr<BaseView> weakView = weak_from_this();
  // Claims the touch just when the button could be pressed: enabled, visible through all its
  // parents and under the finger.
  listener->onBegan = [weakButton](engine::Touch& t) {
    auto b = weakButton.lock();
    return b && b->isEnabled() && b->isVisibleInTree() && b->containsWorldPoint(t.location);
  };
  listener->onEnded = [weakButton, weakView](engine::Touch& t) {
    auto b = weakButton.lock();
    auto v = std::static_pointer_cast<FreeCoinLayer>(weakView.lock());
    if (!b || !v || !b->isEnabled()) return;
    const engine::Vec2 d = t.location - t.startLocation;
    // Adds the two distances instead of measuring a straight line: a move of 12 across and 8 up
    // gives 20 and still presses, 12 and 9 give 21 and do not.
    if (std::fabs(d.x) + std::fabs(d.y) > kScrollSlop) return;
    // Copied now, because the row and its button may be gone when the timer runs.
    const int pressed = b->getTag();
    // Runs after the touch is done, since the press may close this hub.
    platform::scheduler().scheduleOnce(0, [weakView, pressed] {
      if (auto view = std::static_pointer_cast<FreeCoinLayer>(weakView.lock())) view->onPressBtn(pressed);
    });
  };
  listener->priority = -1;
  engine::eventDispatcher().addTouchListener(listener, button.get());
  row->listener = listener;
  return row;
}

// Tag 1 keeps the hub open and waits for onMsgReliefAck(); every other tag closes it, whether or
// not a page follows.
void FreeCoinLayer::onPressBtn(int tag) {
  baseAudio().playSound("audio_menu");
  auto l = lobbyLogic();
  if (!l) return;
  if (tag == 1) {
    // The screen is blocked before the request goes out, so a second press cannot send another
    // claim in between.
    loadingAni();
    l->sendReliefReq();
    return;
  }
  // Every other button closes the hub first, then opens its page.
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
  // Closing may release this page, so the switch works with the local tag and logic and no longer
  // touches members.
  switch (tag) {
    case 2: l->show("showQianDaoLayer", {{"type", 1}}); break;
    case 3: l->startGame("moduleDdz", -1); break;
    case 4: l->show("showTaskScene"); break;
    case 5: l->showGameListLayer(2); break;
    case 6: l->show("showBangDingLayer"); break;
    case 101: l->show("gotoVipShop", {{"type", 1}}); break;
    default: break;
  }
}
