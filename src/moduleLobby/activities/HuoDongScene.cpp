/*
 * Shows the activities as a table and opens a tapped entry's page in the host's web view. When the
 * transition ends, the list comes from the lobby's stored announcements or, if those are null,
 * from the shop service; both ways meet in showList, which builds the table. A tap travels from
 * the cell's layout owner to onClickItem, which turns the entry and the player's identity into an
 * address. isInWebView then decides what the back handlers do and must change together with the
 * web view. Callbacks hold the page weakly, so a late reply or tap may find it gone.
 */
#include "moduleLobby/activities/HuoDongScene.h"

#include <vector>

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shared/ServicePictures.h"
#include "platform/Crypto.h"
#include "platform/HttpClient.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kItemLayout = "interfaces/WebViewItem0.ccbi";
constexpr const char* kHuoDongVersion = "20150129";

void menuSound() { baseAudio().playSound("audio_menu"); }

// A cell of the list: the cell layout's owner lives as long as the cell shows it.
class HuoDongCell : public engine::TableViewCell {
 public:
  std::shared_ptr<HuoDongItem> item;
};

// Collected anew at each tap, so the address carries the ticket and login state of that moment.
ActivityIdentity identityOf(const LobbyLogic& lobby) {
  ActivityIdentity who;
  who.uid = asString(lobby.user().field("ply_guid_"));
  who.ticket = asString(lobby.user().field("ply_ticket_"));
  who.packageName = qap::appPackageName();
  who.platformType = platformType();
  who.signingKey = signingKey("activity");
  who.gameId = MAIN_GAME_ID;
  who.loggedIn = lobby.userHasLogined();
  return who;
}

}  // namespace

// The text is hashed raw: uid 7 with key k hashes "uid=7&key=k". The page address carries the uid
// percent-encoded, so the two spellings differ once it holds reserved characters.
std::string huodongToken(std::string_view uid, std::string_view key) {
  return platform::md5Hex("uid=" + std::string(uid) + "&key=" + std::string(key));
}

std::string platformType() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__)
  return "mac";
#elif defined(_WIN32)
  return "windows";
#else
  return "unknown";
#endif
}

std::string huodongPageUrl(const Json& entry, const ActivityIdentity& who) {
  const std::string base = getString(entry, "gtUrt");
  // The empty result tells onClickItem to open nothing, before it starts the wait animation.
  if (!servicepictures::isWebAddress(base)) return "";
  std::vector<std::pair<std::string, std::string>> query = {{"huodongVersion", kHuoDongVersion},
                                                            {"uid", who.uid},
                                                            {"gameid", std::to_string(who.gameId)}};
  // An entry without a sign sends no such parameter, rather than an empty one.
  if (has(entry, "sign")) query.push_back({"sign", asString(field(entry, "sign"))});
  query.push_back({"typeS", huodongToken(who.uid, who.signingKey)});
  query.push_back({"pn", who.packageName});
  query.push_back({"platformType", who.platformType});
  query.push_back({"ticket", who.ticket});
  query.push_back({"canCommit", who.loggedIn ? "true" : "false"});
  // A gtUrt with a query of its own gets the parameters after it.
  std::string url = base + (base.find('?') == std::string::npos ? "?" : "&");
  for (size_t i = 0; i < query.size(); ++i) {
    // The first pair needs no "&", because the separator already follows the base. The names are
    // plain literals, so just the values are encoded.
    if (i) url += "&";
    url += query[i].first + "=" + platform::HttpClient::urlEncode(query[i].second);
  }
  return url;
}

HuoDongItem::HuoDongItem() {
  declareOutlet("nodeIcon", nodeIcon);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelTime", labelTime);
  declareOutlet("labelDesc", labelDesc);
  declareOutlet("btnItem", btnItem);
  // fillCell sets onPressItem after the layout is loaded, so the handler is looked up at the
  // press, and an unset one does nothing.
  declareCallback("onPressItem", [this] {
    if (onPressItem) onPressItem();
  });
}

HuoDongScene::HuoDongScene(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("webview", webview);
  declareOutlet("spriteBg", spriteBg);
  declareOutlet("huodongReferenceLayer", huodongReferenceLayer);
  declareOutlet("btnBack", btnBack);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressBack2", [this] { onPressBack2(); });
}

void HuoDongScene::onAssignVars() { autoScaleBg(spriteBg); }

void HuoDongScene::onFinishedTransition() {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  lobby->noteActivities(lobby->announcements().huoDongData, false);
  if (!lobby->announcements().huoDongData.is_null()) {
    showList(lobby->announcements().huoDongData);
    return;
  }
  // Without a service the page leaves before blockUI, since no reply would come to unblock it.
  LobbyShop* shop = lobbyShopOf(*lobby);
  if (!shop) {
    echoError("HuoDongScene: no web service to ask for the activities");
    return;
  }
  lobby->prompts().blockUI();
  std::weak_ptr<BaseView> weak = weak_from_this();
  // Unblocking comes before the checks: a failed request or a page closed in the meantime must
  // still free the interface.
  shop->getHuoDongData([weak](const std::optional<Json>& reply) {
    auto self = std::static_pointer_cast<HuoDongScene>(weak.lock());
    auto l = lobbyLogic();
    if (l) l->prompts().unblockUI();
    if (!self || !l || !reply) return;
    self->showList(*reply);
  });
}

void HuoDongScene::showList(const Json& list) {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  // A reply that is no list shows nothing and is not stored as seen.
  if (!list.is_array()) echoError("HuoDongScene: the activity list is no list; nothing shown");
  else if (LobbyShop* shop = lobbyShopOf(*lobby)) shop->SaveHuoDongSign(list);
  lobby->noteActivities(lobby->announcements().huoDongData, false);
  // The row handlers take the size of list_ and index it by number, so anything but an array is
  // replaced by an empty one and the table has no rows.
  list_ = list.is_array() ? list : Json::array();
  if (!huodongReferenceLayer) return;
  // A table from an earlier call is taken off first; otherwise both would lie in the same layer.
  if (tableView) tableView->removeFromParent(true);
  tableView = engine::TableView::create(huodongReferenceLayer->getContentSize());
  tableView->setDirection(engine::ScrollDirection::Vertical);
  tableView->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
  tableView->setName("huodongList");
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The page owns the table and the table owns these handlers, so a strong pointer here would form
  // a cycle and keep both alive.
  auto self = [weak] { return std::static_pointer_cast<HuoDongScene>(weak.lock()); };
  tableView->setNumberOfCellsHandler([self](engine::TableView*) -> long {
    auto s = self();
    return s ? long(s->list_.size()) : 0;
  });
  // The width is taken once, when the table is built; a later change of the layer's size does not
  // reach the cells.
  const float width = huodongReferenceLayer->getContentSize().width;
  tableView->setCellSizeHandler([width](engine::TableView*, long) { return engine::Size(width, kHuoDongCellHeight); });
  tableView->setCellAtIndexHandler([self](engine::TableView* t, long i) -> engine::TableViewCellPtr {
    auto s = self();
    return s ? s->cellAt(t, i) : engine::TableViewCell::create();
  });
  huodongReferenceLayer->addChild(tableView);
  tableView->reloadData();
}

engine::TableViewCellPtr HuoDongScene::cellAt(engine::TableView* table, long index) {
  // With no cell to reuse, or one of another type, the cast gives null and a new cell is made.
  auto cell = std::dynamic_pointer_cast<HuoDongCell>(table->dequeueCell());
  if (!cell) cell = std::make_shared<HuoDongCell>();
  // A reused cell is emptied before it shows its new entry.
  cell->removeAllChildren();
  // The owner goes too, because fillCell can return early and would otherwise leave the previous
  // entry's owner in an empty cell.
  cell->item.reset();
  fillCell(*cell, index);
  return cell;
}

void HuoDongScene::fillCell(engine::TableViewCell& base, long index) {
  // Unchecked cast: callers must pass a HuoDongCell, as cellAt does.
  auto& cell = static_cast<HuoDongCell&>(base);
  if (index < 0 || size_t(index) >= list_.size()) return;
  const Json& entry = list_[size_t(index)];
  auto item = std::make_shared<HuoDongItem>();
  auto content = loadLayoutForOwner(kItemLayout, item);
  // A layout that does not load leaves an empty row of the usual height.
  if (!content) return;
  cell.item = item;
  cell.addChild(content);
  if (item->labelTitle) item->labelTitle->setString(getString(entry, "gaTitle"));
  if (item->labelTime) item->labelTime->setString(getString(entry, "gaBeginStr") + "-" + getString(entry, "gaEndStr"));
  if (item->labelDesc) item->labelDesc->setString(getString(entry, "gaContent"));
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The tap remembers the row number, not the entry; onClickItem checks it again against the list
  // held at that time.
  item->onPressItem = [weak, index] {
    if (auto s = std::static_pointer_cast<HuoDongScene>(weak.lock())) s->onClickItem(index);
  };
  // The icon fills its holder exactly, once it is there; a failed fetch
  // leaves the holder's own picture.
  servicepictures::showIn(item->nodeIcon, getString(entry, "gaImage"), "activity icon", servicepictures::Fill::Exact,
                          "icon");
}

void HuoDongScene::onClickItem(long index) {
  auto lobby = lobbyLogic();
  // While a page is open, further taps are ignored, so a second one cannot be opened over it.
  if (!lobby || index < 0 || size_t(index) >= list_.size() || isInWebView) return;
  const std::string url = huodongPageUrl(list_[size_t(index)], identityOf(*lobby));
  if (url.empty()) {
    echoInfo("HuoDongScene: activity %d has no http or https page; nothing opened", index + 1);
    return;
  }
  waitingAni(webview, kHuoDongWaitKey);
  const auto& m = engine::director().metrics();
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The size is in pixels, not design units. The message callback is weak because the web view may
  // still send text after the page is gone.
  const bool opened = openWebview({0, 0}, {m.sizeInPixels.width, m.sizeInPixels.height}, url, false, Json(),
                                  [weak](const std::string& text) {
                                    if (auto s = std::static_pointer_cast<HuoDongScene>(weak.lock())) s->onWebMessage(text);
                                  });
  if (!opened) {
    // No web view on this host: the list stays as it was, without the wait animation.
    stopWaitingAni(kHuoDongWaitKey);
    echoInfo("HuoDongScene: no web view opened for activity %d; the list stays", index + 1);
    showTopTips(kNoWebViewTip);
    return;
  }
  // Set after the view has really opened, so a failed attempt leaves the rows tappable and the
  // back button visible.
  isInWebView = true;
  if (btnBack) btnBack->setVisible(false);
}

void HuoDongScene::onWebMessage(const std::string& text) {
  // The comparison is exact: "close" or "CLOSE" with a trailing space does nothing.
  if (text == "CLOSE") onPressBack2();
}

// Shared by both back handlers and the page's own message; it undoes all that onClickItem changed:
// animation, web view, flag and back button.
void HuoDongScene::closeWebPage() {
  stopWaitingAni(kHuoDongWaitKey);
  closeWebview();
  isInWebView = false;
  if (btnBack) btnBack->setVisible(true);
}

void HuoDongScene::onPressBack2() {
  menuSound();
  if (isInWebView) closeWebPage();
}

bool HuoDongScene::onPressBack() {
  menuSound();
  // With a web page open, the first press goes back to the list and the next one leaves the scene.
  if (isInWebView) {
    closeWebPage();
    return true;
  }
  if (auto lobby = lobbyLogic()) lobby->removePage(pageName, true);
  return true;
}

void HuoDongScene::onRemovePage() {
  // onPressBack removes the scene just when no web page is open; this also covers a removal from
  // elsewhere while one is showing or the animation runs.
  closeWebview();
  isInWebView = false;
  stopWaitingAni(kHuoDongWaitKey);
}
