#pragma once
// What the plug-in bridge calls in the application controller (gBaseLogic),
// the lobby logic and the screens. The application installs one object at
// start-up (setPluginHost); every call has a harmless default so that a call
// not yet wired logs or answers "nothing" instead of crashing, and tests
// install recording fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"

class PluginHost {
 public:
  virtual ~PluginHost() = default;

  // ---- Results of the native layer (gBaseLogic's handlers) -----------------
  // The desktop substitutes call these directly; on a device the native
  // callbacks hand them on after their delays.
  virtual void onSessionResult(const Json& result);
  virtual void onPayResult(const Json& result);
  virtual void onHeadImageResult(const Json& result);

  // ---- Controller ------------------------------------------------------------
  virtual std::string packageName();  // gBaseLogic.packageName
  // gBaseLogic.DownloadPath: the writable folder's "download/" folder.
  virtual std::string downloadPath();
  virtual void setSocketConfig(const Json& config);
  // The global logo lookup (getlogoPath), run with the package name once the
  // plug-in list is read; it also judges the edition switches of the package.
  virtual void getlogoPath(const std::string& packageName) {}
  // Login flow: clears the lobby session and shows the login wait layer.
  virtual void prepareRelogin();
  virtual void setOnLogining(bool value) {}
  // The offline robot game runs (currentState is the single game).
  virtual bool isOfflineGame() { return false; }
  // The running game's coin-shortage flag (dibaomoneyNotEnough) back to 0;
  // nothing when no game runs.
  virtual void clearGameCoinShortage() {}
  virtual int inPayBox() { return 0; }
  virtual void setInPayBox(int value) {}
  virtual int isshuangbeipay() { return 0; }
  virtual void setIsshuangbeipay(int value) {}

  // ---- Screens ---------------------------------------------------------------
  virtual void unblockUI();
  virtual void qapMessageBox(const std::string& text, const std::string& title);
  // The alert box with an optional flag ("支付提示" for pay failures).
  virtual void alertbox(const std::string& text, const std::string& flag);
  // The lobby's generic pop-up (showYouXiTanChu) with its record.
  virtual void showYouXiTanChu(const Json& record);
  // Name of the scene manager's current page ("" when none).
  virtual std::string currentPageName() { return ""; }
  virtual void removePopUp(const std::string& name) {}

  // ---- Lobby logic -----------------------------------------------------------
  // A logic event on the lobby logic's bus (held back while a scene change runs).
  virtual void dispatchLobbyEvent(const std::string& name, const Json& message);
  // The same, delivered at once, past the transition queue.
  virtual void dispatchLobbyEventNow(const std::string& name, const Json& message);
  virtual bool userHasLogined() { return false; }
  // The logged-in player's id (userData.ply_guid_), no value when none.
  virtual std::optional<std::string> playerId() { return std::nullopt; }
  // The player's items (ply_items_ of the user record); null when none.
  virtual Json playerItems() { return Json(); }
  // The lobby logic's service phone number.
  virtual std::string servicePhone() { return ""; }
  // The lobby logic's pay(pack, payType, status).
  virtual void pay(const Json& pack, const std::string& payType, int status);
  virtual void reqSaledOnceData() {}

  // Pay state of the lobby logic.
  virtual bool tehuilibaoPaying() { return false; }
  virtual void setTehuilibaoPaying(bool value) {}
  virtual std::optional<int64_t> lastPayBoxId() { return std::nullopt; }
  virtual void clearLastPayBoxId() {}
  virtual bool shouChongConfirm() { return false; }
  virtual void setShouChongConfirm(bool value) {}
  virtual void dropPaySaledOnceList() {}

  // Pack lists of the lobby logic (null when a list does not exist).
  virtual Json paymentItemList() { return Json(); }         // coin packs, a list
  virtual Json paySaledOnceitems() { return Json(); }       // one-time packs by box id
  virtual Json payItemListByMonthCard() { return Json(); }  // month-card packs, a list
  virtual Json payVIPItemList() { return Json(); }          // VIP packs, a list
  virtual bool hasSpecialOffers() { return false; }         // specialOfferItems not empty
};

// The installed host; a default PluginHost when none is installed.
PluginHost& pluginHost();
std::shared_ptr<PluginHost> pluginHostPtr();
void setPluginHost(std::shared_ptr<PluginHost> host);  // null restores the default
