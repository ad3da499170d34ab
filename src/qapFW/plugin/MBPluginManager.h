#pragma once
// The one object between the client and the host's native plug-ins
// (gBaseLogic.MBPluginManager): reads config.plist and the environment's
// plug-in list, loads plug-ins by kind, keeps the login types and the payment
// plug-ins, the distribution switches, the pay-method list, and offers the
// login, pay, share, device and analytics operations. Pay results are
// handled here too (onPayResult).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/PluginProxy.h"

// Native framework versions at which features switch.
inline constexpr int64_t kFrameworkAnalytics = 14042901;  // analytics, three-argument share
inline constexpr int64_t kFrameworkSizeQuery = 14061101;  // per-file length queries
inline constexpr int64_t kFrameworkTouch = 14081501;      // newer node handler detaching
inline constexpr int64_t kFrameworkResume = 14090401;     // resumable downloads

// An admitted SMS payment plug-in.
struct SmsPlugin {
  int64_t mid = 0;
  std::string pluginName;
  int64_t simTyp = 0;
  int needConfirm = 0;
};

// One usable pay method of gBaseLogic.payMidUse.
struct PayMethod {
  std::string payTyp;  // "SMS" or "Normal"
  int64_t mid = 0;
  std::string imgPrev;  // "" for SMS; the in-app plug-in's name otherwise
  Json toJson() const { return Json{{"payTyp", payTyp}, {"mid", mid}, {"imgPrev", imgPrev}}; }
  bool operator==(const PayMethod&) const = default;
};

// Carries the event-dispatcher mix-in like every logic object; it raises no
// events of its own.
class MBPluginManager : public EventDispatcher, public std::enable_shared_from_this<MBPluginManager> {
 public:
  // Construction asks the proxy for the framework version and switches the
  // native plug-ins to PLUGIN_ENV.
  MBPluginManager();
  static std::shared_ptr<MBPluginManager> create() { return std::make_shared<MBPluginManager>(); }

  // ---- Fields ------------------------------------------------------------------
  std::shared_ptr<PluginProxy> pluginProxy;
  int64_t frameworkVersion = 0;
  Json& distributions;  // the process's distribution table
  std::string packetName;
  Json pluginConfigs = Json::object();   // name -> record of texts
  std::vector<std::string> pluginOrder;  // the same names in file order
  Json allLoginTyp = Json::object();     // name -> record (login plug-ins)
  Json allLoginTypArr = Json::array();   // the same, file order
  int loginTypNum = 0;
  std::map<int64_t, std::string> allIApTyp;  // mid -> in-app plug-in name
  std::vector<SmsPlugin> allIAPSmsType;
  std::string IAPType;
  // The in-app plug-in of the default pay method: the first in-app entry with a
  // mid marked default "1", else the last in-app entry with a mid; "IAPAppStore"
  // once the pay-method list is built in store review mode.
  std::string defaultIAPType;
  std::string IAPSmsType;
  std::optional<int> IAPSmsNeedConfirm;
  int64_t IAPSmsUseMid = 0;
  bool hasSocial = false;
  bool m_bPlatformLogined = false;
  std::string sessionType;
  std::optional<Json> m_strOnlineConfig;
  bool m_bLastOnlineConfig = false;
  PluginHandle s_pPurchaseSms;
  PluginHandle s_pPurchase;  // the in-app plug-in of the last pay
  std::optional<bool> showShopSceneAfterLogin;
  // Analytics timers: event -> {"main": ms, "labels": {label: ms}}.
  Json allTimers;

  // gBaseLogic.payMidUse: built by LoadpayList; callers may sort it in place.
  std::vector<PayMethod> payMidUse;
  bool payMidUseBuilt = false;

  // ---- Configuration ---------------------------------------------------------
  int64_t getFrameworkVersion();
  Json getDeviceInfo();  // {imei, imsi, mac}
  std::string getDeviceIMEI();
  std::string getMacAddress();
  void loadConfigPlist();
  void loadPluginsConfig();
  void refreshConfig();
  bool getConfigParams(const std::string& ignored, const std::string& key, bool def);
  std::string getConfigStringParams(const std::string& group, const std::string& key, const std::string& def);
  std::string replaceText(const std::string& text);
  std::string getLogoFile(const std::string& switchKey);
  // Shows the switch's image through setImage when the file exists.
  bool replacelogo(const std::string& switchKey, const std::function<void(const std::string& path)>& setImage);
  void loadSessionPlugins();
  void loadPlatformPlugins();
  void loadAnalysePlugins();
  void loadPlugins();
  void unloadPlugins() {}
  void startSession() {}
  void stopSession() {}
  void purgeMBPluginManager() { s_pPurchase.reset(); }
  // After an environment switch: loadPluginsConfig, then this with the new id.
  void switchPluginXRunEnv(int env) {
    if (pluginProxy) pluginProxy->switchPluginXRunEnv(env);
  }

  // ---- Switches ----------------------------------------------------------------
  bool dist(std::string_view key) const;  // truth under the key's rule
  std::optional<int64_t> distNumber(std::string_view key) const;
  std::string distText(std::string_view key) const;

  // ---- Operations --------------------------------------------------------------
  void sessionLogin(const std::string& type);  // "" does nothing
  void sessionLogout();
  void userItemsLogin(const Json& record);
  void pay(const Json& order);
  void paySMS(const Json& order);
  void initHeadFace();
  bool getSimStatue();
  Json getSimType();
  Json getVersionInfo();  // {version_name, version_code}
  void StartPushSDK();
  void confirmExit();
  void createToolbar();
  void jumpToExtend(int page);
  void showPingCoo(int value);
  void enterSocial();
  void share(const std::optional<std::string>& imagePath, const std::string& text, std::optional<int> kind);
  void copyToClipboard(const std::string& text);
  Json callPhone(const std::string& number);  // null when the host lacks the call
  bool offersCallPhone();
  bool offersUserItemsLogin();

  // Analytics.
  void logEventC(int kind, const std::string& event, const std::string& value);
  void logEvent(const std::string& event);
  void logEventKV(const std::string& event, const Json& map);
  void logEventDuration(const std::string& event, int64_t ms);
  void logEventLabelDuration(const std::string& event, const std::string& label, int64_t ms);
  void logEventBegin(const std::string& event);
  void logEventEnd(const std::string& event);
  void logEventLabelBegin(const std::string& event, const std::string& label);
  void logEventLabelEnd(const std::string& event, const std::string& label);
  void logEventLabelDurationMyBegin(const std::string& event);
  void logEventMyBegin(const std::string& event);
  void logEventLabelDurationMyEnd(const std::string& event, const std::string& label);
  void logEventMyEnd(const std::string& event);
  void logEventLabelMyBegin(const std::string& event, const std::string& label);
  void logEventLabelMyEnd(const std::string& event, const std::string& label);
  void logEventDurationTable(const Json& table);

  // ---- Pay methods (gBaseLogic's LoadpayList, getPayMidList, skipSmsPayMidList)
  std::vector<PayMethod>& LoadpayList();
  std::vector<PayMethod>& getPayMidList();
  void skipSmsPayMidList();

  // ---- Pay results (gBaseLogic:onPayResult, after the callback's delay) ---------
  // Releases the wait layer, closes the pay timing, clears the pay-box flag
  // and logs a success; then the registered follow-up decides what the
  // player is shown and what is bought again (the lobby registers it).
  void onPayResult(const Json& result);

  // The pay result as the follow-up gets it: the read code (-1 when the
  // result has none), its message and the whole result.
  struct PayOutcome {
    int64_t code = -1;
    std::string msg;
    Json result;
  };
  using PayFollowUp = std::function<void(MBPluginManager& manager, const PayOutcome& outcome)>;
  void setPayFollowUp(PayFollowUp followUp) { payFollowUp_ = std::move(followUp); }

  // The pay dictionary handed to the host: every field of the order as text.
  static Json payDictionary(const Json& order);
  // Every field of a record as text (null fields as ""); {} for a non-record.
  static Json textRecord(const Json& record);

 private:
  // Loads every listed plug-in of the kind inside the environment switch,
  // first handing the host the package name when setPackage is set.
  void loadPluginsOfKind(int kind, bool setPackage);
  std::optional<int64_t> timerStart(const std::string& event, const std::string* label) const;
  int64_t nowMs() const;  // the host's running clock; 0 without a proxy
  bool payBanned();
  void setTimerStart(const std::string& event, const std::string* label);
  void useSmsPlugin(const SmsPlugin& p);

  PayFollowUp payFollowUp_;
};

// Adapter of the manager to the framework's plug-in services (qap::Plugins).
std::shared_ptr<qap::Plugins> makePluginHooks(std::weak_ptr<MBPluginManager> manager);
