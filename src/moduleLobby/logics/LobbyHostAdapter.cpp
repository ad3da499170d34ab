/*
 * Carries calls between the framework and the lobby logic in both directions. The hooks and the
 * plug-in host turn framework and plug-in questions into calls on the lobby logic or its shop, and
 * the application adapter turns the lobby's requests for dialogs, wait layers, analytics and
 * switches into framework calls. The hooks and the host hold the logic weakly and look it up on
 * each call; when it is gone, actions do nothing and questions get a neutral answer such as false,
 * 0 or a null Json.
 */
#include "moduleLobby/logics/LobbyHostAdapter.h"

#include "moduleLobby/logics/LobbyShop.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

// The bound logic comes first. Once it has expired, or if none was bound, the globally installed
// one is used, but only for hooks that follow it; the others answer null. The global call needs
// its :: because the class has a lobbyLogic of its own that calls back into this method.
std::shared_ptr<LobbyLogic> LobbyFrameworkHooks::logic() const {
  if (auto l = logic_.lock()) return l;
  return followsInstalled_ ? ::lobbyLogic() : nullptr;
}
std::shared_ptr<LogicBus> LobbyFrameworkHooks::lobbyLogic() { return logic(); }
int LobbyFrameworkHooks::lobbyErr() {
  auto l = logic();
  return l ? l->sessionMarks().lobbyErr() : 0;
}
bool LobbyFrameworkHooks::userHasLogined() {
  auto l = logic();
  return l && l->userHasLogined;
}
int LobbyFrameworkHooks::defaultminigameid() {
  auto l = logic();
  // Without a logic the answer is still a game id, 106, not 0 or an empty value.
  return l ? l->defaultMiniGameId() : 106;
}
// The flag is ignored: both values open the same login scene.
void LobbyFrameworkHooks::showLoginScene(bool) {
  if (auto l = logic()) l->showLoginScene();
}
void LobbyFrameworkHooks::EnterLobby() {
  if (auto l = logic()) l->EnterLobby();
}
void LobbyFrameworkHooks::showDebugLayer() {
  if (auto l = logic()) l->show("showDebugLayer");
}
void LobbyFrameworkHooks::showFreeCoinLayer() {
  if (auto l = logic()) l->show("showFreeCoinLayer");
}
void LobbyFrameworkHooks::startMiniGame(int gameId) {
  if (auto l = logic()) l->startMiniGame(gameId);
}
void LobbyFrameworkHooks::startGameByTypLevel2(int gameType, int level) {
  if (auto l = logic()) l->startGameByTypLevel2(gameType, level);
}

bool LobbyFrameworkHooks::isMiniGameForScreen() {
  auto l = logic();
  return l && l->state().isMiniGameForScreen();
}

std::shared_ptr<LobbyFrameworkHooks> makeLobbyHooks(std::weak_ptr<LobbyLogic> logic) {
  return std::make_shared<LobbyFrameworkHooks>(std::move(logic));
}

// The same object is registered in two places, the service table and the lobby actions, so both
// reach one set of hooks. Installing again replaces the earlier hooks in the service table.
void installLobbyHooks(const std::shared_ptr<LobbyFrameworkHooks>& hooks) {
  qap::services().lobby = hooks;
  setLobbyActions(hooks);
}

// ---- LobbyPluginHost ------------------------------------------------------------

void LobbyPluginHost::dispatchLobbyEvent(const std::string& name, const Json& message) {
  if (auto l = logic_.lock()) l->dispatchLogicEvent(name, message);
}
void LobbyPluginHost::dispatchLobbyEventNow(const std::string& name, const Json& message) {
  // Builds the event itself and gives it to dispatchEvent, where dispatchLobbyEvent passes name
  // and message to dispatchLogicEvent.
  if (auto l = logic_.lock()) l->dispatchEvent(LogicEvent{name, message});
}
bool LobbyPluginHost::userHasLogined() {
  auto l = logic_.lock();
  return l && l->userHasLogined;
}
std::optional<std::string> LobbyPluginHost::playerId() {
  auto l = logic_.lock();
  // No value means no logic or no player id in the record, which a caller can tell from an id that
  // is present but empty.
  if (!l || !l->user().has("ply_guid_")) return std::nullopt;
  return asString(l->user().guid());
}
Json LobbyPluginHost::playerItems() {
  auto l = logic_.lock();
  return l ? l->user().items() : Json();
}
std::string LobbyPluginHost::servicePhone() {
  auto l = logic_.lock();
  return l ? l->contacts().phone : "";
}
bool LobbyPluginHost::tehuilibaoPaying() {
  auto l = logic_.lock();
  return l && l->specialOfferPaying();
}
void LobbyPluginHost::setTehuilibaoPaying(bool value) {
  if (auto l = logic_.lock()) l->setSpecialOfferPaying(value);
}
void LobbyPluginHost::dropPaySaledOnceList() {
  // Two things may be missing, the logic and its shop; either one makes this a no-op.
  if (auto l = logic_.lock())
    if (LobbyShop* shop = lobbyShopOf(*l)) shop->dropPaySaledOnceList();
}
Json LobbyPluginHost::paymentItemList() {
  auto l = logic_.lock();
  return l ? l->paymentPacks() : Json();
}
Json LobbyPluginHost::paySaledOnceitems() {
  auto l = logic_.lock();
  const LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr;
  // A null Json stands for "no shop", so callers must not take the result for an array without
  // checking. The two list getters below follow the same rule.
  return shop ? shop->lists().paySaledOnceitems : Json();
}
Json LobbyPluginHost::payItemListByMonthCard() {
  auto l = logic_.lock();
  const LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr;
  return shop ? shop->lists().payItemListByMonthCard : Json();
}
Json LobbyPluginHost::payVIPItemList() {
  auto l = logic_.lock();
  const LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr;
  return shop ? shop->lists().payVIPItemList : Json();
}
bool LobbyPluginHost::hasSpecialOffers() {
  auto l = logic_.lock();
  return l && l->specialOffer().has_value();
}

bool LobbyPluginHost::isOfflineGame() {
  auto l = logic_.lock();
  return l && l->state().currentState() == stateInSingleGame;
}
void LobbyPluginHost::clearGameCoinShortage() {
  // Reads the running table from the module registry, so it works without a lobby logic and does
  // nothing when no table runs.
  if (auto table = qap::modules().runningTable()) table->dibaomoneyNotEnough = 0;
}
int LobbyPluginHost::isshuangbeipay() {
  auto l = logic_.lock();
  return l && l->state().isDoublePay() ? 1 : 0;
}
void LobbyPluginHost::setIsshuangbeipay(int value) {
  // Only 1 switches double pay on; 0, 2 or any other number switches it off, and isshuangbeipay
  // then reports 0.
  if (auto l = logic_.lock()) l->state().setDoublePay(value == 1);
}
// Null when the logic is gone or has no shop, so each caller tests the result. The pointer does
// not own the shop, and the lock on the logic ends with this call: use it at once and do not store
// it.
LobbyShop* LobbyPluginHost::shop() {
  auto l = logic_.lock();
  return l ? lobbyShopOf(*l) : nullptr;
}
void LobbyPluginHost::pay(const Json& pack, const std::string& payType, int status) {
  // A payment that cannot be passed on is logged with its box id and pay type, unlike the other
  // shop calls here, which are dropped silently.
  if (auto* s = shop()) s->pay(pack, payType, status);
  else echoError("pay again of box %s (%s): no shop", asString(field(pack, "boxid")), payType);
}
void LobbyPluginHost::reqSaledOnceData() {
  if (auto* s = shop()) s->reqSaledOnceData();
}
std::optional<int64_t> LobbyPluginHost::lastPayBoxId() {
  auto* s = shop();
  // No value covers both a missing shop and a shop with no last box.
  return s ? s->lastPayBoxId : std::nullopt;
}
void LobbyPluginHost::clearLastPayBoxId() {
  if (auto* s = shop()) s->lastPayBoxId.reset();
}
bool LobbyPluginHost::shouChongConfirm() {
  auto* s = shop();
  return s && s->shouChongConfirm;
}
void LobbyPluginHost::setShouChongConfirm(bool value) {
  if (auto* s = shop()) s->shouChongConfirm = value;
}
// The second text is dropped; only the first reaches the alert box.
void LobbyPluginHost::alertbox(const std::string& text, const std::string&) { ::alertbox(text); }
void LobbyPluginHost::showYouXiTanChu(const Json& record) {
  if (auto l = logic_.lock()) l->work().showYouXiTanChu(record, nullptr);
}
std::string LobbyPluginHost::currentPageName() { return ::currentPageName(); }
void LobbyPluginHost::removePopUp(const std::string& name) {
  if (auto* sm = SceneManager::current()) sm->removePopUp(name);
}

// ---- FrameworkLobbyApp -------------------------------------------------------------

void FrameworkLobbyApp::blockUI() {
  if (auto* sm = SceneManager::current()) sm->blockUI();
}
// The options are filled only after a scene manager is found; fields not set here keep the
// defaults of BlockUIOptions.
void FrameworkLobbyApp::blockUI(const std::string& text, bool autoUnblock) {
  auto* sm = SceneManager::current();
  if (!sm) return;
  BlockUIOptions o;
  o.msg = text;
  o.autoUnblock = autoUnblock;
  sm->blockUI(o);
}
void FrameworkLobbyApp::unblockUI() {
  if (auto* sm = SceneManager::current()) sm->unblockUI();
}
// The :: selects the global function; without it the method would call itself without end.
void FrameworkLobbyApp::qapMessageBox(const std::string& text, const std::string& title) {
  ::qapMessageBox(text, title);
}
void FrameworkLobbyApp::confirmBox(const ConfirmBox& box) {
  ConfirmBoxOptions o;
  o.msg = box.msg;
  // An empty title is not copied, so the default title of the options stays in force. The button
  // titles are copied even when empty.
  if (!box.title.empty()) o.title = box.title;
  o.btnConfirmTitle = Json(box.confirmTitle);
  o.btnCancelTitle = Json(box.cancelTitle);
  o.callbackConfirm = box.onConfirm;
  o.callbackCancel = box.onCancel;
  ::confirmBox(o);
}
void FrameworkLobbyApp::logEventLabelMyBegin(const std::string& event, const std::string& label) {
  // Analytics calls are dropped when there is no plug-in manager, so callers need no check of
  // their own.
  if (auto p = pluginManager()) p->logEventLabelMyBegin(event, label);
}
void FrameworkLobbyApp::logEventLabelMyEnd(const std::string& event, const std::string& label) {
  if (auto p = pluginManager()) p->logEventLabelMyEnd(event, label);
}
void FrameworkLobbyApp::logEventEnd(const std::string& event) {
  if (auto p = pluginManager()) p->logEventEnd(event);
}
bool FrameworkLobbyApp::dist(const std::string& key) {
  auto p = pluginManager();
  // Without a plug-in manager every switch reads as off.
  return p && p->dist(key);
}
std::vector<std::string> FrameworkLobbyApp::trumpetFilterWords() {
  std::vector<std::string> words;
  auto p = pluginManager();
  if (!p) return words;
  // Entries that are not text are skipped, so the result can be shorter than the configured list;
  // with no plug-in manager it is empty.
  for (const auto& w : field(p->distributions, "trumpetFilterWords"))
    if (w.is_string()) words.push_back(w.get<std::string>());
  return words;
}
std::string FrameworkLobbyApp::replaceText(const std::string& text) {
  auto p = pluginManager();
  // The text comes back unchanged when no plug-in manager is there to replace anything.
  return p ? p->replaceText(text) : text;
}
