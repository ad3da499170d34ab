#pragma once
// The host's native plug-in proxy as the client sees it. On a phone the host
// supplies it; on the desktop the substitutes in src/app (gap, plugin_gap)
// implement it. Every call is synchronous and returns at once; login, pay and
// head-image results come back later through the native callbacks
// (NativeCallbacks.h) or, from the substitutes, straight to the application controller (qap::session()).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"

// A loaded plug-in as the host hands it back.
struct PluginProtocol {
  std::string pluginName;
  void setDebugMode(bool) {}
};
using PluginHandle = std::shared_ptr<PluginProtocol>;

// Which kind of device the client runs on; a few calls differ on iOS and Android.
enum class HostOs { Desktop, Android, Ios };
HostOs hostOs();
void setHostOs(HostOs os);

class PluginProxy {
 public:
  virtual ~PluginProxy() = default;

  // The native proxy of this process (installed by the host layer, or by gap
  // on the desktop); null when none is installed.
  static std::shared_ptr<PluginProxy> getInstance();
  static void setInstance(std::shared_ptr<PluginProxy> proxy);
  // The proxy the plug-in manager makes instead when SKIP_PLUGIN is set.
  using Factory = std::function<std::shared_ptr<PluginProxy>()>;
  static void setSkipPluginFactory(Factory factory);
  static std::shared_ptr<PluginProxy> makeSkipPluginProxy();  // null without a factory

  // ---- Framework and configuration ----------------------------------------
  virtual int64_t getFrameworkVersion() = 0;
  virtual void switchPluginXRunEnv(int env) = 0;
  virtual void setPackageName(const std::string& name) = 0;
  // The whole plug-in list file as a dictionary.
  virtual void setPluginConfig(const Json& config) = 0;
  // Loads (again) a plug-in by name and kind text ("3", "5", "10" ...).
  virtual PluginHandle loadPlugin(const std::string& name, const std::string& kind) = 0;
  virtual std::string getConfigStringParams(const std::string& group, const std::string& key,
                                            const std::string& def) = 0;
  virtual std::string getSDKVersion(const std::string& name, const std::string& type) = 0;
  virtual std::string getPluginVersion(const std::string& name, const std::string& type) = 0;

  // ---- Login -----------------------------------------------------------------
  virtual void login(const std::string& sessionType) = 0;
  virtual void logout_login(const std::string& sessionType) = 0;
  virtual void logout() = 0;
  // Optional: phone/account login with a dictionary of texts. The password in
  // it is for the host only and must never be logged.
  virtual bool offersUserItemsLogin() { return false; }
  virtual void userItemsLogin(const Json& record) {}

  // ---- Payment and head image -----------------------------------------------
  // The pay dictionary: every field of the order as a text.
  virtual void pay(const Json& dict) = 0;
  virtual void paySMS(const Json& dict) = 0;
  virtual void initHeadFace() = 0;

  // ---- Device, SIM and versions ---------------------------------------------
  virtual std::string getDeviceIMEI() = 0;
  virtual std::string getDeviceIMSI() = 0;
  virtual std::string getMacAddress() = 0;
  virtual bool getSimStatue() = 0;
  // The SIM carrier, a number or a text holding one (1..3); anything else: none.
  virtual Json getSimType() = 0;
  virtual std::string getVersionName() = 0;
  virtual Json getVersionCode() = 0;
  // Milliseconds of a running clock; only differences are used.
  virtual int64_t getMilliseconds() = 0;
  virtual std::string gb2utf8(const std::string& text) = 0;

  // ---- Host pages and services ----------------------------------------------
  virtual void StartPushSDK() = 0;
  virtual void onExit() = 0;
  virtual void createToolbar() = 0;
  virtual void jumpToExtend(int page) = 0;
  virtual void showPingCoo(int value) = 0;
  virtual void enterSocial() = 0;
  // Without a kind the older two-argument share is made.
  virtual void share(const std::optional<std::string>& imagePath, const std::string& text,
                     std::optional<int> kind) = 0;
  virtual void copyToClipboard(const std::string& text) = 0;
  // Optional: dials a number; the host's answer.
  virtual bool offersCallPhone() { return false; }
  virtual Json callPhone(const std::string& number) { return Json(); }

  // ---- Analytics -------------------------------------------------------------
  virtual void logEvent(int kind, const std::string& name, const std::string& value) = 0;
};
