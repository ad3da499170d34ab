/*
 * Shows the lobby's broadcast lines in a table and sends the player's own line as a trumpet. The
 * page keeps no lines itself: initList copies them from horns() and rebuilds the table, at opening
 * and again on each trumpet notice that the controller hears. A send passes checks for stock, text
 * and interval, and its acknowledgement then sets the new stock and starts the next interval. The
 * controller's run connects these socket events to the view.
 */
#include "moduleLobby/account/ChatLayer.h"

#include <cmath>

#include "engine/Scale9Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {

constexpr float kRowWidth = 790;
constexpr double kSendInterval = 3;

// Parts are clamped before the narrowing, since 300 would otherwise wrap to 44: [300, -5, 20]
// gives (255, 0, 20). Anything but an array of at least three parts gives black.
engine::Color3B colorOf(const Json& c) {
  if (!c.is_array() || c.size() < 3) return {0, 0, 0};
  auto part = [&](size_t i) { return uint8_t(std::clamp<int64_t>(asInt64(c[i], 0), 0, 255)); };
  return {part(0), part(1), part(2)};
}

// Used both to measure a row and to draw it, so the two heights agree. The height of 0 in the
// dimensions leaves the label free to wrap and grow at the fixed width.
std::shared_ptr<engine::Label> rowLabel(const Json& entry) {
  auto label = engine::Label::create(getString(entry, "nickname") + ":" + getString(entry, "msg"), "Helvetica", 26);
  label->setDimensions({kRowWidth, 0});
  label->setHorizontalAlignment(engine::TextHAlignment::Left);
  label->setColor(colorOf(field(entry, "color")));
  label->setAnchorPoint({0, 0});
  label->setPosition(10, 0);
  return label;
}

// Whole seconds, the unit in which lastSendTime is kept.
int64_t nowSeconds() { return int64_t(std::floor(platform::wallTimeSeconds())); }

}  // namespace

namespace lobbychat {

ChatLayer::ChatLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("ChatTableView", ChatTableView);
  declareOutlet("editInput", editInput);
  declareOutlet("labelItemNum", labelItemNum);
  declareCallback("onPressClose", &ChatLayer::onPressClose);
  declareCallback("onPressSubmit", &ChatLayer::onPressSubmit);
  declareCallback("onPressBack", [this] { onPressBack(); });
}

void ChatLayer::onAssignVars() {
  inputchat = createEditBox(editInput, engine::Scale9Sprite::create("images/null.png"), nullptr,
                            {{"cFontSize", 54},
                             {"maxLen", kTrumpetMaxChars},
                             {"inputMode", "any"},
                             {"returnType", "done"},
                             {"strHolder", kTrumpetHolder}});
  showItemNum();
  initList();
}

void ChatLayer::showItemNum() {
  auto l = getLogic();
  // Item id 1 is the trumpet throughout this page; without the logic the count reads 0.
  if (labelItemNum) labelItemNum->setString(std::to_string(l ? l->getItemNumBuyItemId(1) : 0));
}

// Works on a snapshot of the records. Each handler holds its own copy, so row count, heights and
// texts stay consistent while new lines arrive; those show up only when this runs again.
void ChatLayer::initList() {
  auto l = getLogic();
  if (!ChatTableView || !l) return;
  Json entries = Json::array();
  for (const auto& r : l->horns().records()) entries.push_back(r);
  TabViewHandlers h;
  // Builds a label just to learn its wrapped height, as a long line takes several text rows. An
  // index outside the list gets height 0 here and an empty node in tableCellAtIndex.
  h.cellSizeForTable = [entries](engine::TableView*, int idx) {
    if (idx < 0 || size_t(idx) >= entries.size()) return engine::Size(kRowWidth, 0);
    return engine::Size(kRowWidth, rowLabel(entries[size_t(idx)])->getContentSize().height);
  };
  h.numberOfCellsInTableView = [entries](engine::TableView*) { return int(entries.size()); };
  h.tableCellAtIndex = [entries](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    auto row = engine::Node::create();
    if (idx < 0 || size_t(idx) >= entries.size()) return row;
    auto label = rowLabel(entries[size_t(idx)]);
    row->setContentSize({kRowWidth, label->getContentSize().height});
    row->addChild(label);
    return row;
  };
  list = createTabView(ChatTableView, ChatTableView->getContentSize(), "chat", entries, std::move(h));
  // The newest lines are at the end: show it when the rows are taller than the view.
  if (list && list->getContentSize().height > ChatTableView->getContentSize().height)
    list->setContentOffset(list->maxContainerOffset());
}

bool ChatLayer::onPressBack() {
  onPressClose();
  return true;
}

void ChatLayer::onPressClose() {
  if (auto sm = SceneManager::current()) sm->removePopUp(kLobbyChatLayer);
}

// Stock is checked first, so a player without trumpets is led to the shop even with an empty box.
// After that, the first failed check gives the only alert.
void ChatLayer::onPressSubmit() {
  auto l = getLogic();
  if (!l) return;
  if (l->getItemNumBuyItemId(1) <= 0) {
    // The shortage flow offers a pack with trumpets.
    if (LobbyShop* shop = l->shop()) shop->buyItemEnough(1);
    else alertbox("小喇叭已用完, 请前往商城购买");
    return;
  }
  const std::string text = inputchat ? inputchat->getText() : "";
  if (text.empty()) return alertbox("请输入聊天内容");
  // Counted from the last accepted send, not the last press: after one at second 100, second 102
  // is refused and 103 passes. The initial 0 lets the first send through.
  if (nowSeconds() - lastSendTime < kSendInterval) return alertbox("间隔时间太短");
  l->SendTrumpetReq(text);
  // Cleared on sending, without waiting for the acknowledgement.
  if (inputchat) inputchat->setText("");
}

// Only 0 means the line was accepted. A missing "ret_" reads as 1 and lands in the default, which
// changes nothing and shows nothing.
void ChatLayer::onTrumpetAck(const Json& ack) {
  switch (asInt64(field(ack, "ret_"), 1)) {
    case 0: {
      lastSendTime = nowSeconds();
      // "num_" is taken as the new total, not as a difference, and must be stored before
      // showItemNum reads the count back.
      if (auto l = getLogic()) l->setItemCount(1, asInt64(field(ack, "num_"), 0));
      showItemNum();
      break;
    }
    case -2: alertbox("小喇叭已用完, 请前往商城购买"); break;
    case -1:
    case -3: alertbox("间隔时间太短"); break;
    case -4: alertbox("GM禁止聊天"); break;
    default: break;
  }
}

// Without the lobby logic nothing is listened to. Each handler asks for the view anew, because an
// event can come when there is none.
void ChatLayerCtrller::run() {
  auto lobby = getLogic();
  if (!lobby) return;
  listen(lobby, "MSG_SOCK_pt_lc_trumpet_not", [this](const LogicEvent&) {
    if (auto v = getView()) v->initList();
  });
  listen(lobby, "MSG_SOCK_pt_lc_trumpet_ack", [this](const LogicEvent& e) {
    if (auto v = getView()) v->onTrumpetAck(e.message);
  });
  // The trumpet count may change by other ways than a send, so it is read again on any user data
  // change.
  listen(lobby, "MSG_Socket_pt_lc_send_user_data_change_not", [this](const LogicEvent&) {
    if (auto v = getView()) v->showItemNum();
  });
}

}  // namespace lobbychat
