#pragma once
// The lobby's follow-up of a pay result: the event for the shop buttons, the
// texts shown, the retry of a failed SMS order as a normal payment of an
// equal pack, the offline game's local counters and the one-time offers of
// the table page. The plug-in manager hands every pay result here once the
// lobby has installed it (installLobbyPayFollowUp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "moduleLobby/logics/LobbyServices.h"
#include "platform/Json.h"
#include "qapFW/plugin/MBPluginManager.h"

// What the follow-up reads and changes in the lobby logic, the application
// controller and the screens. The lobby logic implements it; every call has a
// harmless default (nothing, or a log line) so that a part not wired yet
// never crashes.
class LobbyPayHost : public virtual LobbyLoginState {
 public:
  virtual ~LobbyPayHost() = default;

  // Events on the lobby logic's bus: held back while a scene change runs, or
  // at once. The defaults use the framework's lobby bus.
  virtual void dispatchLobbyEvent(const std::string& name, const Json& message);
  virtual void dispatchLobbyEventNow(const std::string& name, const Json& message);

  // The offline robot game runs.
  virtual bool isOfflineGame() { return false; }
  // The logged-in player's id, no value when none.
  virtual std::optional<std::string> playerId() { return std::nullopt; }
  // The player's items (ply_items_ of the user record); null when none.
  virtual Json playerItems() { return Json(); }
  virtual std::string servicePhone() { return ""; }
  // The running game's coin-shortage flag back to 0; nothing when no game runs.
  virtual void clearGameCoinShortage() {}
  virtual int isshuangbeipay() { return 0; }
  virtual void setIsshuangbeipay(int value) {}

  // The lobby logic's pay(pack, payType, status) and its one-time offers.
  virtual void pay(const Json& pack, const std::string& payType, int status);
  virtual void reqSaledOnceData() {}
  virtual bool tehuilibaoPaying() { return false; }
  virtual void setTehuilibaoPaying(bool value) {}
  virtual std::optional<int64_t> lastPayBoxId() { return std::nullopt; }
  virtual void clearLastPayBoxId() {}
  virtual bool shouChongConfirm() { return false; }
  virtual void setShouChongConfirm(bool value) {}
  virtual void dropPaySaledOnceList() {}

  // Pack lists (null when a list does not exist).
  virtual Json paymentItemList() { return Json(); }         // coin packs, a list
  virtual Json paySaledOnceitems() { return Json(); }       // one-time packs by box id
  virtual Json payItemListByMonthCard() { return Json(); }  // month-card packs, a list
  virtual Json payVIPItemList() { return Json(); }          // VIP packs, a list
  virtual bool hasSpecialOffers() { return false; }         // specialOfferItems not empty

  // Screens: the alert box with an optional flag ("支付提示" for pay
  // failures), the lobby's generic pop-up, the current page, a pop-up's close.
  virtual void alertbox(const std::string& text, const std::string& flag);
  virtual void showYouXiTanChu(const Json& record);
  virtual std::string currentPageName() { return ""; }
  virtual void removePopUp(const std::string& name) {}
};

// The follow-up of one pay result.
void lobbyPayFollowUp(LobbyPayHost& host, MBPluginManager& manager, const MBPluginManager::PayOutcome& outcome);

// Registers the follow-up on the manager; a result after the host is gone is logged and dropped.
void installLobbyPayFollowUp(MBPluginManager& manager, std::weak_ptr<LobbyPayHost> host);
