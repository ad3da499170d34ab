/*
 * Runs the chat widget that floats over a page: a bubble showing the latest line, and a panel with
 * the message list, an input box and a scroll bar. The controller keeps the list; lines sent,
 * notices and refusals from the server are appended there, and the view then rebuilds its table
 * from a copy. The bubble and the panel take turns: opening the panel hides the bubble's node and
 * shows a full-screen mask, and closing it reverses both. Sending is held back by a timer, which
 * the view cancels when it is destroyed.
 */
#include "moduleLobby/account/WaterHole.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/OutsideInput.h"

namespace {

constexpr double kSendInterval = 5;
constexpr const char* kSystemGuid = "1000";

// The byte length a lead byte announces.
size_t leadLength(unsigned char c) {
  // Continuation bytes (128 to 191) also end up as 1, so a scan that starts inside a character
  // still moves forward.
  if (c >= 252) return 6;
  if (c >= 248) return 5;
  if (c >= 240) return 4;
  if (c >= 224) return 3;
  if (c >= 192) return 2;
  return 1;
}

bool inside(const engine::Node& n, engine::Vec2 world) {
  // The point is converted to the node's own space, so it can be compared with the content size
  // from 0,0; the borders count as inside.
  const auto p = n.convertToNodeSpace(world);
  const auto s = n.getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

std::string ownGuid(const std::shared_ptr<LobbyLogic>& l) { return l ? asString(l->user().guid()) : ""; }

// A touch listener of a node made before the page is on the stage: setting
// the page up cleans its nodes (which drops their listeners), so the
// listener is attached again each time the node enters.
void attachWhileRunning(const std::shared_ptr<engine::Node>& node, std::shared_ptr<engine::TouchListener> listener) {
  // The callback is stored in the node itself, so it holds a raw pointer; a shared one would make
  // the node keep itself alive.
  engine::Node* raw = node.get();
  raw->addNodeEventListener([raw, listener](engine::NodeEvent e) {
    if (e != engine::NodeEvent::Enter) return;
    // Removing first keeps the listener from being attached twice when it has survived since the
    // last time.
    raw->removeTouchListener(listener);
    raw->addTouchListener(listener);
  });
  // A node that is already on the stage gets no new Enter event, so the listener is also attached
  // right away.
  raw->addTouchListener(std::move(listener));
}

}  // namespace

// ---- Text functions

size_t WaterHole::CalcCharCount(const std::string& text) {
  size_t count = 0;
  // The step is capped at the bytes left, so a character cut short at the end counts once and ends
  // the loop exactly at the size. The six bytes of "aé中" are stepped as 1, 2 and 3 and give a
  // count of 3.
  for (size_t i = 0; i < text.size(); ++count) i += std::min(leadLength(uint8_t(text[i])), text.size() - i);
  return count;
}

// Cuts after the character that reaches the width, so a double-width one may overshoot it by one
// unit. With width 7, five Chinese characters count 2, 4, 6, 8: the first part holds four of them
// (12 bytes) and the second the remaining 3 bytes. Characters of up to four bytes are kept whole,
// so both parts stay valid UTF-8 if the text was. A width of 0 or less returns two empty strings,
// not the text.
std::pair<std::string, std::string> WaterHole::SplitString(const std::string& text, int width) {
  if (text.empty() || width <= 0) return {"", ""};
  size_t i = 0;
  int units = 0;
  while (i < text.size() && units < width) {
    const unsigned char c = uint8_t(text[i]);
    // Multi-byte characters (lead 192 and up) count 2 units, at most 4 bytes;
    // a character cut short by the text's end takes what is left.
    const size_t n = c >= 240 ? 4 : c >= 224 ? 3 : c >= 192 ? 2 : 1;
    units += n > 1 ? 2 : 1;
    i += std::min(n, text.size() - i);
  }
  return {text.substr(0, i), text.substr(i)};
}

std::string WaterHole::bubbleText(const Json& record) {
  // The limits 10 and 25 are compared with bytes, while the cuts count display units. The name
  // "abcdefghijk" has 11 bytes and becomes "abcdefg..."; with the message "hello everybody" the
  // line has 26 bytes and is cut to "abcdefg...:hello eve" plus dots.
  std::string name = getString(record, "ply_nickname_");
  if (name.size() > 10) name = SplitString(name, 7).first + "...";
  std::string line = name + ":" + getString(record, "message_");
  if (line.size() > 25) line = SplitString(line, 20).first + "...";
  return line;
}

// ---- View

WaterHole::WaterHole(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("activation_node", activation_node);
  declareOutlet("panel_node", panel_node);
  declareOutlet("message_node", message_node);
  declareOutlet("sprite_message", sprite_message);
  declareOutlet("txt_message", txt_message);
  declareOutlet("sprite_frame", sprite_frame);
  declareOutlet("chat_area", chat_area);
  declareOutlet("sprite_input", sprite_input);
  declareCallback("onPressIcon", &WaterHole::onPressIcon);
  declareCallback("onPressSend", &WaterHole::onPressSend);
}

WaterHole::~WaterHole() {
  // An id of 0 means that no timer is pending; the timer's callback resets it when it fires.
  if (intervalTimer_) platform::scheduler().cancel(intervalTimer_);
}

void WaterHole::onAssignVars() {
  // Unless the start parameters hold an array of exactly two values, the widget keeps its place
  // from the layout.
  if (activation_node && field(initParam, "cur_point_").is_array() && initParam["cur_point_"].size() == 2)
    activation_node->setPosition(float(asInt64(initParam["cur_point_"][0], 0)), float(asInt64(initParam["cur_point_"][1], 0)));
  // The bubble starts transparent and is faded in by refurbishMessageTip when a line arrives.
  if (message_node) message_node->setOpacity(0);
  // The input box takes the place of sprite_input.
  if (sprite_input && sprite_input->getParent()) {
    sprite_input->setVisible(false);
    // The bounding box is in the parent's coordinates, so the holder must be added to that same
    // parent for its origin to fit.
    const auto box = sprite_input->getBoundingBox();
    auto holder = engine::Node::create();
    holder->setContentSize(box.size);
    holder->setPosition(box.origin);
    sprite_input->getParent()->addChild(holder);
    // The view keeps the edit box, so the box's callback holds the view weakly; a shared pointer
    // would tie the two together for good.
    std::weak_ptr<BaseView> weak = weak_from_this();
    msg_edit = createEditBox(holder, engine::Scale9Sprite::create("images/WaterHole/LiaoTianShuRuKuang.png"),
                             [weak](const std::string& event, engine::EditBox* e) {
                               auto self = std::static_pointer_cast<WaterHole>(weak.lock());
                               if (!self || !e) return;
                               // sendMsg holds the full text, while the box may show a shortened
                               // one. Editing therefore starts by putting the full text back;
                               // otherwise the dots would be taken into the message when editing
                               // ends.
                               if (event == "began") {
                                 e->setText(self->sendMsg);
                               } else if (event == "ended") {
                                 self->sendMsg = e->getText();
                                 if (self->sendMsg.size() > 25) e->setText(SplitString(self->sendMsg, 20).first + "...");
                               }
                             },
                             // 24 over the content scale, which is 1 here: text is laid out in
                             // design units and scaled with the frame.
                             {{"cFontSize", 24}, {"strHolder", "请输入..."}, {"returnType", "done"}, {"maxLen", 200}});
  }
  // The mask under the widget: it swallows every touch; one that begins
  // outside the panel's frame closes the panel.
  if (rootNode && activation_node) {
    masklayer = makeFullScreenMask("images/bg.png");
    masklayer->setVisible(false);
    rootNode->addChild(masklayer, activation_node->getLocalZOrder() - 1);
    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    std::weak_ptr<BaseView> weak = weak_from_this();
    listener->onBegan = [weak](engine::Touch& t) {
      auto self = std::static_pointer_cast<WaterHole>(weak.lock());
      // A hidden mask declines the touch, so the page underneath can be used while the panel is
      // closed.
      if (!self || !self->masklayer || !self->masklayer->isVisible()) return false;
      self->onMaskTouch(t.getLocation());
      return true;
    };
    attachWhileRunning(masklayer, listener);
  }
  placeScrollbar();
}

void WaterHole::onMaskTouch(engine::Vec2 world) {
  // The frame decides what counts as inside, not panel_node, whose size is not consulted.
  if (sprite_frame && inside(*sprite_frame, world)) return;
  if (panel_node) panel_node->setVisible(false);
  if (masklayer) masklayer->setVisible(false);
  if (message_node) message_node->setVisible(true);
}

void WaterHole::placeScrollbar() {
  if (!chat_area || !chat_area->getParent()) return;
  auto parent = chat_area->getParent();
  scrollbar = engine::Sprite::create("images/WaterHole/LiaoTianHuaKuai.png");
  const auto size = scrollbar->getContentSize();
  // The bar's centre moves between two limits that leave 2 units free at each end. A bar 40 high
  // in a parent 300 high gets 22 as its minimum and 278 as its maximum.
  scrollbarRight = parent->getContentSize().width - (1 + size.width / 2);
  scrollbarMin = size.height / 2 + 2;
  scrollbarMax = parent->getContentSize().height - size.height / 2 - 2;
  scrollbar->setPosition(scrollbarRight, scrollbarMax);
  scrollbar->setVisible(false);
  parent->addChild(scrollbar, 5);
  auto listener = engine::TouchListener::create();
  std::weak_ptr<BaseView> weak = weak_from_this();
  listener->onBegan = [weak](engine::Touch& t) {
    auto self = std::static_pointer_cast<WaterHole>(weak.lock());
    return self && self->scrollbar && self->scrollbar->isVisible() && inside(*self->scrollbar, t.getLocation());
  };
  listener->onMoved = [weak](engine::Touch& t) {
    auto self = std::static_pointer_cast<WaterHole>(weak.lock());
    if (!self || !self->tableView) return;
    const float y = self->scrollbar->getPositionY() + t.getDelta().y;
    // A move that would reach or pass a limit is ignored as a whole, so dragging keeps the bar
    // strictly between the two.
    if (y <= self->scrollbarMin || y >= self->scrollbarMax) return;
    self->scrollbar->setPositionY(y);
    // Offset 0 belongs to the bar's lowest place and minus the range to its highest. With limits
    // 22 and 278, a bar at 150 has share 0.5, and a range of 400 then gives offset -200. The
    // scroll handler in initList does the reverse, so both must change together.
    const float range = self->tableView->getContainer()->getContentSize().height - self->tableView->getViewSize().height;
    const float share = (y - self->scrollbarMin) / (self->scrollbarMax - self->scrollbarMin);
    self->tableView->setContentOffset({0, -share * range});
  };
  attachWhileRunning(scrollbar, listener);
}

void WaterHole::onPressIcon() {
  if (!panel_node) return;
  const bool open = !panel_node->isVisible();
  panel_node->setVisible(open);
  if (masklayer) masklayer->setVisible(open);
  if (message_node) message_node->setVisible(!open);
  // Notices that come while the panel is closed are only stored, so the table has to be rebuilt on
  // opening.
  if (open) initList();
}

void WaterHole::onPressSend() {
  // This check comes before sendMsg is emptied, so a refused press keeps the typed text for a
  // later try.
  if (sendInterval) {
    ShowGameTip("你说话太快，歇一会在说");
    return;
  }
  // Only valid UTF-8 without control characters leaves the client.
  const std::string text = qap::cleanTypedText(std::exchange(sendMsg, std::string()), false);
  // Text that cleans down to nothing is dropped here and starts no waiting time.
  if (CalcCharCount(text) == 0) return;
  if (msg_edit) msg_edit->setText("");
  if (auto c = getCtrller()) c->sendMessage(text);
  sendInterval = true;
  if (intervalTimer_) platform::scheduler().cancel(intervalTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  intervalTimer_ = platform::scheduler().scheduleOnce(kSendInterval, [weak] {
    auto self = std::static_pointer_cast<WaterHole>(weak.lock());
    if (!self) return;
    // The id is cleared because this timer has fired, leaving the destructor and the next send
    // nothing to cancel.
    self->intervalTimer_ = 0;
    self->sendInterval = false;
  });
}

void WaterHole::refurbishMessageTip(const Json& record) {
  if (!txt_message || !message_node) return;
  txt_message->setString(bubbleText(record));
  // The background follows the new text, so the string must be set first. A text 200 wide gives
  // 232; one 60 wide would give 92 and is raised to 120.
  if (sprite_message)
    sprite_message->setPreferredSize({std::max(120.f, txt_message->getContentSize().width + 32),
                                      sprite_message->getContentSize().height});
  // A line that arrives during an earlier fade restarts it from transparent; without the stop, two
  // sequences would drive the same opacity.
  message_node->stopAllActions();
  message_node->setOpacity(0);
  message_node->runAction(engine::Sequence::create(
      {engine::FadeIn::create(0.25), engine::DelayTime::create(2), engine::FadeOut::create(0.25)}));
}

void WaterHole::ShowGameTip(const std::string& text) {
  // The tip hangs on the running scene and not on this widget, so it needs nothing from the view
  // after this call. It removes itself once its 1.5 seconds of actions are over.
  auto scene = engine::director().getRunningScene();
  if (!scene) return;
  auto tip = engine::Sprite::create("images/DaTing/lobby_bg_gonggao.png");
  const auto size = engine::director().getVisibleSize();
  tip->setPosition(size.width / 2, size.height / 2);
  auto label = engine::Label::create(text, "Helvetica", 24);
  label->setPosition(tip->getContentSize().width / 2, tip->getContentSize().height / 2);
  tip->addChild(label);
  tip->setOpacity(0);
  tip->setName("gameTip");
  scene->addChild(tip, 65535);
  tip->runAction(engine::Sequence::create({engine::FadeIn::create(0.25), engine::DelayTime::create(1),
                                           engine::FadeOut::create(0.25), engine::RemoveSelf::create()}));
}

void WaterHole::initList() {
  auto c = getCtrller();
  if (!c || !chat_area) return;
  // The table's handlers work on this copy, so lines appended later cannot change the row count
  // under an existing table. A new line therefore shows only after another initList.
  const Json list = field(c->data, "message_list").is_array() ? c->data["message_list"] : Json::array();
  // The bubble starts 80 from the side and is 20 wider than its text, which leaves 2 units spare.
  // In an area 500 wide, text may take 398, and the widest bubble runs from 80 to 498.
  const float usable = chat_area->getContentSize().width - 102;
  const float areaWidth = chat_area->getContentSize().width;
  const std::string own = ownGuid(getLogic());
  // The row builder captures values and not the view, because the table's handlers keep copies of
  // it beyond this call.
  auto makeRow = [usable, areaWidth, own](const Json& m) {
    auto row = engine::Node::create();
    const bool system = getString(m, "ply_guid_") == kSystemGuid;
    if (system) {
      auto text = engine::Label::create(getString(m, "message_"), "Helvetica", 18);
      text->setColor({0, 0, 0});
      const auto ts = text->getContentSize();
      auto bubble = engine::Scale9Sprite::create("images/WaterHole/LiaoTianPaoPao_1.png");
      bubble->setPreferredSize({ts.width + 25, ts.height + 20});
      bubble->setOpacity(128);
      bubble->setColor({160, 160, 160});
      bubble->setScale(0.75f);
      text->setPosition(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
      bubble->addChild(text);
      row->setContentSize({areaWidth, ts.height + 25});
      bubble->setPosition(areaWidth / 2, (ts.height + 25) / 2);
      row->addChild(bubble);
      return row;
    }
    // Without logic the own guid is empty; the first test keeps rows with an empty guid from being
    // taken for the player's.
    const bool mine = !own.empty() && getString(m, "ply_guid_") == own;
    auto text = engine::Label::create(getString(m, "ply_nickname_") + ":" + getString(m, "message_"), "Helvetica", 26);
    text->setColor({90, 52, 20});
    // Only text that is too wide gets a fixed width and wraps, so short lines keep a narrow
    // bubble. The size is read again below, because wrapping changes the height on which the row
    // depends.
    if (text->getContentSize().width > usable) {
      text->setDimensions({usable, 0});
      text->setHorizontalAlignment(engine::TextHAlignment::Left);
    }
    const auto ts = text->getContentSize();
    const float h = ts.height + 25;
    row->setContentSize({areaWidth, h});
    auto bubble = engine::Scale9Sprite::create(mine ? "images/WaterHole/LiaoTianPaoPao_3.png"
                                                    : "images/WaterHole/LiaoTianPaoPao_1.png");
    bubble->setPreferredSize({ts.width + 20, ts.height + 20});
    auto arrow = engine::Sprite::create(mine ? "images/WaterHole/LiaoTianPaoPao_4.png"
                                             : "images/WaterHole/LiaoTianPaoPao_2.png");
    auto avatar = engine::Sprite::create("images/TanChu/popup_bg_shangpin.png");
    const float avatarX = mine ? areaWidth - 35 : 35;
    avatar->setPosition(avatarX, h / 2);
    // Own rows mirror the others. In an area 500 wide, a text of 100 makes a bubble of 120:
    // centred at 360 it ends 80 from the right, and centred at 140 it starts 80 from the left.
    const float bubbleX = mine ? areaWidth - 80 - (ts.width + 20) / 2 : 80 + (ts.width + 20) / 2;
    bubble->setPosition(bubbleX, h / 2);
    arrow->setPosition(mine ? areaWidth - 74 : 74, h / 2);
    if (mine) arrow->setScaleX(-1);
    text->setPosition(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
    bubble->addChild(text);
    row->addChild(avatar);
    row->addChild(arrow);
    row->addChild(bubble);
    // Only the player's own avatar may come from a local file; others' come
    // from web addresses through the image cache, never from a path a
    // server names.
    const std::string image = getString(m, "image_");
    if (avatarFileAllowed(mine) && !image.empty() && platform::fileExists(platform::fullPathForFilename(image))) {
      avatar->setTexture(platform::fullPathForFilename(image));
    } else if (isWebAddress(image)) {
      if (auto rm = qap::services().resourceManager) {
        // A rebuilt table may drop this row before the picture arrives, so the download holds the
        // avatar weakly.
        std::weak_ptr<engine::Sprite> weakAvatar = avatar;
        rm->imgFileDown(image, true, [weakAvatar](const std::string& file) {
          auto s = weakAvatar.lock();
          if (s && platform::detectImageType(file) != platform::ImageType::None) s->setTexture(file);
        });
      }
    }
    return row;
  };
  TabViewHandlers h;
  h.cellSizeForTable = [list, makeRow](engine::TableView*, int idx) {
    if (idx < 0 || size_t(idx) >= list.size()) return engine::Size(0, 0);
    // The height is measured on a complete row built by the same function that draws it, so
    // wrapped text gets the space it needs. A change to makeRow thus alters both together, but its
    // cost is paid for measuring too.
    return makeRow(list[size_t(idx)])->getContentSize();
  };
  h.numberOfCellsInTableView = [list](engine::TableView*) { return int(list.size()); };
  h.tableCellAtIndex = [list, makeRow](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    if (idx < 0 || size_t(idx) >= list.size()) return engine::Node::create();
    return makeRow(list[size_t(idx)]);
  };
  std::weak_ptr<BaseView> weak = weak_from_this();
  h.onTableViewScroll = [weak](engine::TableView* view) {
    auto self = std::static_pointer_cast<WaterHole>(weak.lock());
    if (!self || !self->scrollbar || !view) return;
    const float range = view->getContainer()->getContentSize().height - view->getViewSize().height;
    // When the content fits the view there is nothing to scroll, and going on could divide by
    // zero.
    if (range <= 0) return;
    // The clamp keeps the bar within its limits when the list is pulled past either end. Offset
    // -200 in a range of 400 gives -0.5 and puts the bar midway.
    const float r = std::clamp(view->getContentOffset().y / range, -1.f, 0.f);
    self->scrollbar->setPositionY(self->scrollbarMin + (self->scrollbarMax - self->scrollbarMin) * -r);
  };
  tableView = createTabView(chat_area, chat_area->getContentSize(), "chat", list, std::move(h));
  if (!tableView) return;
  const bool taller = tableView->getContainer()->getContentSize().height > tableView->getViewSize().height;
  if (scrollbar) scrollbar->setVisible(taller);
  if (taller) tableView->setContentOffset(tableView->maxContainerOffset());
}

// ---- Controller

WaterHoleCtrller::WaterHoleCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // this-> is needed here: the parameter of the same name hides the member and has already been
  // moved from. A missing game id becomes -1.
  data = {{"cur_game_id_", asInt64(field(this->initParam, "cur_game_id_"), -1)}, {"message_list", Json::array()}};
}

void WaterHoleCtrller::run() {
  auto lobby = getLogic();
  if (!lobby) return;
  listen(lobby, "MSG_SOCK_pt_lc_spec_trumpet_ack", [this](const LogicEvent& e) { onAck(e.message); });
  listen(lobby, "MSG_SOCK_pt_lc_spec_trumpet_not", [this](const LogicEvent& e) { onNotice(e.message); });
}

void WaterHoleCtrller::sendMessage(const std::string& text) {
  auto lobby = getLogic();
  if (!lobby) return;
  const int64_t game = asInt64(data["cur_game_id_"], -1);
  lobby->sendLobbySocket({{"opcode", "pt_cl_spec_trumpet_req"},
                          {"game_id_", game},
                          {"message_", text},
                          {"image_", lobby->faceUrl()}});
  // The line is shown at once, without waiting for the server, and is built with the same field
  // names that initList and bubbleText read from a notice.
  const Json record = {{"game_id_", game},
                       {"ply_guid_", asString(lobby->user().guid())},
                       {"ply_nickname_", getString(lobby->user().lobbyData(), "nickname_")},
                       {"message_", text},
                       {"image_", lobby->faceUrl()}};
  data["message_list"].push_back(record);
  if (auto v = getView()) {
    v->initList();
    v->refurbishMessageTip(record);
  }
}

void WaterHoleCtrller::onAck(const Json& ack) {
  const int64_t ret = asInt64(field(ack, "ret_"), 0);
  // Codes 0 and -1, and an answer without a code, add nothing. Any other code puts the server's
  // text into the list under the system guid, which initList draws as a grey, centred row.
  if (ret == 0 || ret == -1) return;
  data["message_list"].push_back({{"ply_guid_", "1000"}, {"message_", getString(ack, "msg_")}});
  if (auto v = getView()) v->initList();
}

void WaterHoleCtrller::onNotice(const Json& notice) {
  auto lobby = getLogic();
  Json record = notice;
  // The guid is turned into text, because the comparisons here and in initList are made on
  // strings; a missing one becomes "0".
  record["ply_guid_"] = std::to_string(asInt64(field(notice, "ply_guid_"), 0));
  // The player's own line is shown already.
  if (lobby && record["ply_guid_"] == asString(lobby->user().guid())) return;
  record.erase("opcode");
  data["message_list"].push_back(record);
  auto v = getView();
  if (!v) return;
  // A closed panel needs no rebuild, since onPressIcon builds the list when it opens.
  if (v->panelOpen()) v->initList();
  // The bubble shows only lines from the same game. The two defaults differ, so a notice without a
  // game id does not match a widget that has none either.
  if (asInt64(field(notice, "game_id_"), -2) == asInt64(data["cur_game_id_"], -1)) v->refurbishMessageTip(record);
}
