#pragma once
// Desktop substitutes of the host's native classes: the plug-in proxy, the
// loaded-plug-in handle and the upgrade manager. Synchronous calls answer at
// once with fixed values; login, pay and head-image results reach the
// application controller (qap::session()) after one-shot timers (login 2 s, pay 1 s, head 1 s),
// as the host would answer through its callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "qapFW/plugin/PluginProxy.h"

inline constexpr double kGapLoginDelay = 2.0;
inline constexpr double kGapPayDelay = 1.0;
inline constexpr double kGapHeadDelay = 1.0;

// The test-account file "settings/test_accounts.json" (through the resource
// search paths): {"accounts": [...], "pluginGapAccount": {...}}; each account
// {face, ip, nickname, pid, port, ticket}. An empty object (logged) when the
// file is missing or broken.
Json loadTestAccounts();

class GapPluginProxy : public PluginProxy {
 public:
  // The one shared object of gap.
  static std::shared_ptr<GapPluginProxy> getInstance();

  std::string packageName;
  // The working folder whose name picks the test account ("player1".."player5").
  std::function<std::string()> workingFolder;

  GapPluginProxy();

  int64_t getFrameworkVersion() override { return 14081500; }
  void switchPluginXRunEnv(int env) override {}
  void setPackageName(const std::string& name) override { packageName = name; }
  void setPluginConfig(const Json& config) override;
  PluginHandle loadPlugin(const std::string& name, const std::string& kind) override;
  std::string getConfigStringParams(const std::string& group, const std::string& key,
                                    const std::string& def) override {
    return def;
  }
  std::string getSDKVersion(const std::string& name, const std::string& type) override;
  std::string getPluginVersion(const std::string& name, const std::string& type) override;

  void login(const std::string& sessionType) override;
  void logout_login(const std::string& sessionType) override { login(sessionType); }
  void logout() override {}
  bool offersUserItemsLogin() override { return true; }
  // A phone login on the desktop logs in with the test account; the record's
  // password is ignored and never logged.
  void userItemsLogin(const Json& record) override;

  void pay(const Json& dict) override;
  void paySMS(const Json& dict) override;
  // The running client's substitute tells a mall on this machine (the local
  // server) of each paid order, as a payment provider tells the mall, so
  // that the order is credited and listed in the charge record.
  bool tellsLocalMall = false;
  // The player of the last login delivered: the payer of the orders.
  std::string payerPid;
  void initHeadFace() override;

  std::string getDeviceIMEI() override { return "1111"; }
  std::string getDeviceIMSI() override { return "1111"; }
  std::string getMacAddress() override { return "1111"; }
  bool getSimStatue() override { return true; }
  Json getSimType() override { return "1"; }
  std::string getVersionName() override;
  Json getVersionCode() override;
  int64_t getMilliseconds() override { return 1; }
  std::string gb2utf8(const std::string& text) override { return text; }

  void StartPushSDK() override;
  void onExit() override {}
  void createToolbar() override {}
  void jumpToExtend(int page) override {}
  void showPingCoo(int value) override {}
  void enterSocial() override {}
  void share(const std::optional<std::string>& imagePath, const std::string& text,
             std::optional<int> kind) override;
  void copyToClipboard(const std::string& text) override {}

  void logEvent(int kind, const std::string& name, const std::string& value) override;

  // By default results go straight to the application controller's handlers (the desktop
  // entry installs no callbacks). With this set they go through the native
  // callbacks as JSON text, as a phone's host answers, so the device entry's
  // hand-on delays apply too (the device start on the desktop).
  static void setAnswerThroughCallbacks(bool on);
  static bool answerThroughCallbacks();

  // The session info the next login delivers (the chosen test account).
  Json chooseTestAccount();

 protected:
  // Delivers a successful pay result for the dictionary's boxId after 1 s.
  void deliverPay(const Json& dict, const std::string& msg);
  void deliverHeadImage();
  void deliverLogin(Json sessionInfo, bool setSocket);
};

// Stand-in for the host's upgrade manager, which the client does not use.
class UpgradeManager {
 public:
  static UpgradeManager& init() { return instance(); }
  static UpgradeManager& create() { return instance(); }  // the host's "new"
  static UpgradeManager& instance();
  // The handler is told at once that all went well: {"e":"success"}.
  void registerScriptHandler(const std::function<void(const std::string&)>& handler);
  int checkUpgrade() { return 0; }
  void startDownload() {}
  void deleteVersion() {}
};

// Loading gap: installs GapPluginProxy as the native proxy of this process and
// sets CONFIG_USE_SOUND. Called by the desktop entry before the framework starts.
void loadGap();
