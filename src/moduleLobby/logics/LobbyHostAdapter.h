#pragma once
// The one place where the lobby logic meets the framework's hooks: the
// framework's lobby interface with the lobby's dialog actions, the pay
// follow-up's LobbyPayHost, and a LobbyApp that reaches the wait layer, the
// dialogs and the plug-in manager of the framework until the application
// controller implements LobbyApp itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/logics/LobbyApp.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "moduleLobby/logics/LobbyServices.h"
#include "moduleLobby/logics/PayFollowUp.h"
#include "moduleLobby/views/LobbyDialogs.h"

class LobbyShop;
class MBPluginManager;

// The framework's lobby interface (qap::Lobby through LobbyServices) and the
// lobby's dialog actions, answered by a lobby logic (held weakly: nothing
// is done once it is gone; made without one, the hooks follow the installed
// lobby logic). Install with installLobbyHooks.
class LobbyFrameworkHooks : public LobbyServices, public LobbyActions {
 public:
  explicit LobbyFrameworkHooks(std::weak_ptr<LobbyLogic> logic)
      : logic_(std::move(logic)), followsInstalled_(logic_.expired()) {}
  std::shared_ptr<LogicBus> lobbyLogic() override;
  int lobbyErr() override;
  bool userHasLogined() override;
  int defaultminigameid() override;
  void showLoginScene(bool showMsg) override;
  void EnterLobby() override;
  void showDebugLayer() override;
  void showFreeCoinLayer() override;
  void startMiniGame(int gameId) override;
  void startGameByTypLevel2(int gameType, int level) override;
  bool isMiniGameForScreen() override;

 private:
  std::shared_ptr<LobbyLogic> logic() const;
  std::weak_ptr<LobbyLogic> logic_;
  bool followsInstalled_;
};
std::shared_ptr<LobbyFrameworkHooks> makeLobbyHooks(std::weak_ptr<LobbyLogic> logic);
// Puts the hooks into the framework's services (qap::services().lobby and the lobby's actions).
void installLobbyHooks(const std::shared_ptr<LobbyFrameworkHooks>& hooks);

// LobbyPayHost answered by a lobby logic and its shop: the player's record,
// the pack lists, the order state and the offline game from the lobby, the
// alert box, the current page and the pop-ups from the framework. The shop
// installs one for its plug-in manager (installLobbyShop).
class LobbyPluginHost : public LobbyPayHost {
 public:
  explicit LobbyPluginHost(std::weak_ptr<LobbyLogic> logic) : logic_(std::move(logic)) {}

  void dispatchLobbyEvent(const std::string& name, const Json& message) override;
  void dispatchLobbyEventNow(const std::string& name, const Json& message) override;
  bool userHasLogined() override;
  std::optional<std::string> playerId() override;
  Json playerItems() override;
  std::string servicePhone() override;
  bool tehuilibaoPaying() override;
  void setTehuilibaoPaying(bool value) override;
  void dropPaySaledOnceList() override;
  Json paymentItemList() override;
  Json paySaledOnceitems() override;
  Json payItemListByMonthCard() override;
  Json payVIPItemList() override;
  bool hasSpecialOffers() override;

  bool isOfflineGame() override;
  void clearGameCoinShortage() override;
  int isshuangbeipay() override;
  void setIsshuangbeipay(int value) override;
  void pay(const Json& pack, const std::string& payType, int status) override;
  void reqSaledOnceData() override;
  std::optional<int64_t> lastPayBoxId() override;
  void clearLastPayBoxId() override;
  bool shouChongConfirm() override;
  void setShouChongConfirm(bool value) override;
  void alertbox(const std::string& text, const std::string& flag) override;
  void showYouXiTanChu(const Json& record) override;
  std::string currentPageName() override;
  void removePopUp(const std::string& name) override;

 private:
  // The shop of the lobby logic (null: none installed or the logic is gone).
  LobbyShop* shop();
  std::weak_ptr<LobbyLogic> logic_;
};

// The framework's half of LobbyApp: the scene manager's wait layer, the
// shared dialogs and the plug-in manager's
// analytics, switches and texts. The application controller derives from
// it and answers the rest.
class FrameworkLobbyApp : public LobbyApp {
 public:
  explicit FrameworkLobbyApp(std::weak_ptr<MBPluginManager> plugins = {}) : plugins_(std::move(plugins)) {}

  void blockUI() override;
  void blockUI(const std::string& text, bool autoUnblock) override;
  void unblockUI() override;
  void qapMessageBox(const std::string& text, const std::string& title) override;
  void confirmBox(const ConfirmBox& box) override;

  void logEventLabelMyBegin(const std::string& event, const std::string& label) override;
  void logEventLabelMyEnd(const std::string& event, const std::string& label) override;
  void logEventEnd(const std::string& event) override;
  bool dist(const std::string& key) override;
  std::vector<std::string> trumpetFilterWords() override;
  std::string replaceText(const std::string& text) override;

 protected:
  // The plug-in manager the analytics, switches and texts come from (null: none).
  virtual std::shared_ptr<MBPluginManager> pluginManager() { return plugins_.lock(); }

 private:
  std::weak_ptr<MBPluginManager> plugins_;
};
