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

// What the follow-up reads and changes in the lobby logic, its state, its
// shop and the screens. The lobby's LobbyPluginHost answers it, installed by
// the shop; every call is pure save the two bus events, which go to the
// framework's lobby bus.
class LobbyPayHost : public virtual LobbyLoginState {
 public:
  virtual ~LobbyPayHost() = default;

  // Events on the lobby logic's bus: held back while a scene change runs, or
  // at once, on the framework's lobby bus.
  virtual void dispatchLobbyEvent(const std::string& name, const Json& message);
  virtual void dispatchLobbyEventNow(const std::string& name, const Json& message);

  // The offline robot game runs.
  virtual bool isOfflineGame() = 0;
  // The logged-in player's id, no value when none.
  virtual std::optional<std::string> playerId() = 0;
  // The player's items (ply_items_ of the user record); null when none.
  virtual Json playerItems() = 0;
  virtual std::string servicePhone() = 0;
  // The running game's coin-shortage flag back to 0; nothing when no game runs.
  virtual void clearGameCoinShortage() = 0;
  virtual int isshuangbeipay() = 0;
  virtual void setIsshuangbeipay(int value) = 0;

  // The lobby logic's pay(pack, payType, status) and its one-time offers.
  virtual void pay(const Json& pack, const std::string& payType, int status) = 0;
  virtual void reqSaledOnceData() = 0;
  virtual bool tehuilibaoPaying() = 0;
  virtual void setTehuilibaoPaying(bool value) = 0;
  virtual std::optional<int64_t> lastPayBoxId() = 0;
  virtual void clearLastPayBoxId() = 0;
  virtual bool shouChongConfirm() = 0;
  virtual void setShouChongConfirm(bool value) = 0;
  virtual void dropPaySaledOnceList() = 0;

  // Pack lists (null when a list does not exist).
  virtual Json paymentItemList() = 0;         // coin packs, a list
  virtual Json paySaledOnceitems() = 0;       // one-time packs by box id
  virtual Json payItemListByMonthCard() = 0;  // month-card packs, a list
  virtual Json payVIPItemList() = 0;          // VIP packs, a list
  virtual bool hasSpecialOffers() = 0;         // specialOfferItems not empty

  // Screens: the alert box with an optional flag ("支付提示" for pay
  // failures), the lobby's generic pop-up, the current page, a pop-up's close.
  virtual void alertbox(const std::string& text, const std::string& flag) = 0;
  virtual void showYouXiTanChu(const Json& record) = 0;
  virtual std::string currentPageName() = 0;
  virtual void removePopUp(const std::string& name) = 0;
};

// The follow-up of one pay result.
void lobbyPayFollowUp(LobbyPayHost& host, MBPluginManager& manager, const MBPluginManager::PayOutcome& outcome);

// Registers the follow-up on the manager; a result after the host is gone is logged and dropped.
void installLobbyPayFollowUp(MBPluginManager& manager, std::weak_ptr<LobbyPayHost> host);
