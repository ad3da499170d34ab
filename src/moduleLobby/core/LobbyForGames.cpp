// The lobby logic as the lobby for games: the operations of GameLobby over
// the logic's record, its work, its shop and the application controller.
#include "moduleLobby/GameLobby.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"

// The returned pointer shares ownership with lobbyLogic(), so a game that keeps it keeps the whole
// logic alive; an empty pointer stays empty.
std::shared_ptr<GameLobby> gameLobby() { return lobbyLogic(); }

// The one cross-cast from the registry's session to the card table.
LobbyTable* lobbyTableOf(qap::GameLogic* session) { return dynamic_cast<LobbyTable*>(session); }

// ---- The player ------------------------------------------------------------------------

bool LobbyLogic::loggedIn() const { return userHasLogined_; }

// The login flag alone is not enough: a record that is no object, or an empty one, still counts as
// no user record.
bool LobbyLogic::hasUserRecord() const {
  return userHasLogined_ && user_.record().is_object() && !user_.record().empty();
}

LobbyLoginIdentity LobbyLogic::loginIdentity() const {
  return {user_.guid(), user_.nickname(), user_.ticket()};
}

int64_t LobbyLogic::coins() const { return user_.coins(); }

void LobbyLogic::setCoins(int64_t coins) { user_.setCoins(coins); }

void LobbyLogic::setNickname(const std::string& name) { user_.setLobbyDataField("nickname_", name); }

void LobbyLogic::markNameChanged() { facts_.setNameChanged(true); }

std::string LobbyLogic::faceUrl() const { return face; }

int LobbyLogic::vipLevel() const { return facts_.vipLevel(); }

bool LobbyLogic::hasBoundPhone() const { return facts_.phoneBound(); }

// ---- Items ---------------------------------------------------------------------------------

std::optional<LobbyItem> LobbyLogic::item(int index) const { return user_.item(index); }

// An item the player does not hold counts as 0, so a caller cannot tell it from a held item whose
// count is 0; item() makes that difference.
int64_t LobbyLogic::itemCount(int index) const {
  auto held = item(index);
  return held ? held->count : 0;
}

void LobbyLogic::setItemCount(int index, int64_t count) { updateItemNum(index, count); }

// ---- Relief --------------------------------------------------------------------------------

int64_t LobbyLogic::reliefTimesLeft() const { return facts_.reliefTimes(); }

void LobbyLogic::requestRelief() { sendReliefReq(); }

void LobbyLogic::reliefGranted() { facts_.reliefGranted(); }

void LobbyLogic::markBrokeToLobby() { scene_.markBrokeToLobby(); }

// ---- Matches -------------------------------------------------------------------------------

int64_t LobbyLogic::matchScore() const { return match_.currentScore(); }

void LobbyLogic::setMatchScore(int64_t score) { match_.setCurrentScore(score); }

void LobbyLogic::matchGameStarted() { match_.gameStarted(); }

void LobbyLogic::matchCardsDealt() { match_.cardsDealt(); }

// ---- Rooms ---------------------------------------------------------------------------------

Json LobbyLogic::roomList() const { return server_datas_; }

// startGameByTypLevel2 writes the same field when the player lacks the coins for a room, so the
// later of the two calls wins.
void LobbyLogic::setNextRoomName(const std::string& name) { gotoGameName_ = name; }

// ---- Back to the lobby ---------------------------------------------------------------------

void LobbyLogic::backToLobby() {
  // The session ends first and the mark is set before EnterLobby, so the lobby is entered with no
  // game running and with the return already recorded.
  qap::modules().endRunning();
  scene_.markBackFromGame();
  EnterLobby();
}

// Sets the mark alone; unlike backToLobby it neither ends the session nor enters the lobby.
void LobbyLogic::markBackFromGame() { scene_.markBackFromGame(); }

void LobbyLogic::setLeaveTip(int tip) { scene_.setLeaveTip(tip); }

void LobbyLogic::markLeftRunningGame(int isMatch) {
  marks_.leftRunningGame(isMatch);
}

void LobbyLogic::toLoginScene() { showLoginScene(); }

void LobbyLogic::reShowLogin(bool reload) { reShowLoginScene(reload); }

void LobbyLogic::kickedOff(const std::string& text) { onKickNet(text); }

// Any mark other than 0 counts as signed in elsewhere; markSignedInElsewhere sets 1.
bool LobbyLogic::signedInElsewhere() const { return marks_.otherPlayIn() != 0; }

void LobbyLogic::markSignedInElsewhere() { marks_.setOtherPlayIn(1); }

void LobbyLogic::reEnterRoom(int gameId, int serverId) { work().reEnterGame(gameId, serverId); }

void LobbyLogic::reEnterMatch(int gameId, int serverId) { reEnterMatchGame(gameId, serverId); }

void LobbyLogic::launchMiniGame(int gameId) { startMiniGame(gameId); }

void LobbyLogic::startSideMiniGame() {
  // The tip is hidden before the start, so it goes away whether or not the mini-game opens. The id
  // started is the one the online parameter defaultminigameid can replace.
  scene_.hideSideMiniGameTip();
  startMiniGame(defaultminigameid_);
}

void LobbyLogic::showHomePage(const std::string& route) { lobbyHomeRoutes().showPage(route); }

// Type 0 selects the offline table, for which no level is needed.
void LobbyLogic::showOfflineWildCardTips() { showLaiZiTips(0); }

// ---- Offers and pay ------------------------------------------------------------------------

std::optional<Json> LobbyLogic::specialOffer() const {
  const Json& offers = offers_.specialOfferItems;
  // Anything but a filled array means no offer, which also keeps the access to the first element
  // valid. Only that first offer is reported, even when several are listed.
  if (!offers.is_array() || offers.empty()) return std::nullopt;
  return offers[0];
}

void LobbyLogic::setSpecialOfferPaying(bool paying) { offers_.tehuilibaoPaying = paying; }

void LobbyLogic::showSpecialOfferPack(const Json& record) {
  LobbyShop* shop = lobbyShopOf(*this);
  if (!shop) {
    echoInfo("showSaledLayer: no shop to open the pack");
    return;
  }
  shop->screens().showSaledLayer(record);
}

// Without a shop no offer is due. startGameByTypLevel2 asks this before it calls showGiftOffer and
// falls back to the coin shortage call when the answer is false.
bool LobbyLogic::giftOfferDue() {
  LobbyShop* shop = shopFor("isShowShuangTanLiBao");
  return shop && shop->isShowShuangTanLiBao();
}

// The one-time offer is the shop's: it knows the packs and the month card.
void LobbyLogic::showGiftOffer() {
  if (LobbyShop* shop = shopFor("showGiftOffer")) shop->showNewLiBaoLayer();
}

void LobbyLogic::quickPay(int64_t money, int kind) {
  if (LobbyShop* shop = shopFor("quickPay")) shop->quickPay(money, kind);
}

// True says only that the pack was handed to the shop, not that a payment went through; false
// means there is no shop and nothing was started.
bool LobbyLogic::payPack(const Json& pack, const std::string& method, int status) {
  LobbyShop* shop = lobbyShopOf(*this);
  if (!shop) return false;
  shop->pay(pack, method, status);
  return true;
}

// The caller gets a copy, so changing it leaves the lobby's own list as it is.
Json LobbyLogic::paymentPacks() const { return offers_.paymentItemList; }

void LobbyLogic::showPrompt(const Json& param, std::function<void()> onConfirm) {
  work().showYouXiTanChu(param, std::move(onConfirm));
}

void LobbyLogic::requestTaskData() {
  if (LobbyShop* shop = shopFor("getTaskData")) shop->getTaskData();
}

// ---- Link, bus and notices -----------------------------------------------------------------

void LobbyLogic::sendOnLobby(const Json& packet) { sendLobbySocket(packet); }

// shared_from_this needs the logic to be owned by a shared_ptr already; calling this during
// construction would throw.
std::shared_ptr<LogicBus> LobbyLogic::bus() { return shared_from_this(); }

// back() on an empty list is undefined, so the empty case is answered first with an empty string.
// The last line in the list is taken as the latest.
std::string LobbyLogic::latestHornLine() const { return horns_.lines().empty() ? std::string() : horns_.lines().back(); }

// ---- The application, through the lobby ----------------------------------------------------

int LobbyLogic::appState() { return state().currentState(); }

// Games get the robot flag as a number, 1 for an offline game and 0 otherwise.
int LobbyLogic::robotGame() { return state().isRobot() ? 1 : 0; }

std::string LobbyLogic::socketType() { return qap::appSocketType(); }

void LobbyLogic::blockUI(const std::string& text, bool autoUnblock) { prompts().blockUI(text, autoUnblock); }

void LobbyLogic::confirmBox(const LobbyConfirmBox& box) { prompts().confirmBox(box); }

void LobbyLogic::logDuration(const std::string& event, const std::string& label, int64_t flag) {
  app().logEventLabel(LobbyApp::LabelEvent::Duration, event, label, flag);
}

void LobbyLogic::addLogCounter(const std::string& name, int step) { app().addLogCounter(name, step); }

void LobbyLogic::addLogDefine(const std::string& event, const std::string& key, int value) {
  app().addLogDdefine(event, key, value);
}

// Games pass no source kind, so the controller takes its path for an unknown amount. The lobby's
// own shortage in startGameByTypLevel2 passes kind 1 instead.
void LobbyLogic::needMoney(const std::string& reason, int64_t minimum) {
  app().onNeedMoney(reason, minimum, std::nullopt);
}
