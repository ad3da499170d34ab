#pragma once
// Configuration globals of the client. They are plain data, set afresh by
// loadConfig() (at the desktop start, and again at the device entry after the
// updater). The server environments, help contacts and other values that
// differ per build come from res/settings/config.json; secrets (the local-data
// salt and the web services' signing keys) from res/settings/keys.json.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

// ---- Server environments ---------------------------------------------------
inline constexpr int ENV_OFFICIAL = 0;
inline constexpr int ENV_TEST = 1;
inline constexpr int ENV_MIRROR = 2;

// Current environment id (ENV_*); recomputed from "LAST_PLUGIN_ENV" by loadConfig.
extern int PLUGIN_ENV;
// The user-default integer "LAST_PLUGIN_ENV" as read by loadConfig (0 when absent);
// stored values are environment + 10.
extern int64_t LAST_PLUGIN_ENV;

// One record per environment id: {socketType = "PacketSocket",
// lobbySocketConfig = {socketIp, socketPort (text "7200")}}. A JSON array
// indexed by the environment id; use socketConfigOf() for a checked lookup.
extern Json SOCKET_CONFIGS;
// The record of an environment; the official one for an unknown id.
Json socketConfigOf(int env);

// "正式环境", "测试环境", "镜像环境".
std::string envShowName(int env);
// Text appended to version texts: empty for the official environment.
std::string envVersionSuffix(int env);
// Plug-in list file: "plugins.plist", "plugins.t.plist", "plugins.m.plist".
std::string envPluginListFile(int env);
// "official" / "test" / "mirror" (also accepts "0".."2"); no value otherwise.
std::optional<int> envFromName(std::string_view name);

// Base addresses of the web services of one environment; each ends with "/".
struct EnvBases {
  std::string login1, login2, pay, web, activity;
};
EnvBases envBases(int env);

// ---- Versions and stamps ---------------------------------------------------
extern std::string SHOW_VERSION;   // "3.3.2"
extern std::string VERSION;        // "3.3.2"
extern std::string SCRIPT_VERSION; // "38009"
extern int WIN_VERSION_CODE;       // 64
extern int64_t CASINO_VERSION_DEFAULT;  // 1453392000
extern int MAIN_GAME_ID;           // 10

// ---- Screen and platform ---------------------------------------------------
// DEBUG (the log level) is declared in qapFW/util/Log.h.
extern int DESIGN_WIDTH;     // 1920
extern int DESIGN_HEIGHT;    // 1080
extern bool DESIGN_FIXED_WIDTH;  // true: the height follows the aspect ratio
extern bool SHOW_FPS;        // false
extern bool SHOW_MEMORY;     // false
extern bool SOCKET_DEBUG;    // false; true logs every received byte block in hex

// ---- Edition and feature switches -----------------------------------------
extern bool SHOW_SIGNED;
extern bool IS_TELMAR;
extern bool IS_SHOUCHONG;
extern bool CONFIG_USE_SOUND;
extern bool SKIP_PLUGIN;
extern bool SKIP_UPGRADE;
extern bool MINIGAME_IN_DEVELOP;
extern int IS_USE_ID;
extern bool IS_DEBUG_UI;
extern bool IS_QUICK_CHUPAI;
extern bool IS_PAYSELECT;
extern int64_t WEB_VERSION;
extern std::string C_RESOURCE_PATH;
extern std::string LOGIN_LOADING_TIPS;

// Package name used when neither the plug-in list nor the host names one.
extern std::string DEFAULT_PACKAGE_NAME;

// ---- Paths -----------------------------------------------------------------
extern std::string RESOURCE_PATH;                   // "/game/"
// The framework's own resource folders ("res/baseRes/"); each module's folder
// is its module entry's (ModuleRegistry::addResourceSearchPaths).
extern std::vector<std::string> RES_LOAD_PRE_PATH;

// Holder of the request-template table; URL (UrlTable.h) is DEFAULT.URL.
struct DefaultConfig {
  Json URL = Json::object();
};
extern DefaultConfig DEFAULT;

// ---- Help contacts ---------------------------------------------------------
extern std::string HELP_QQ;
extern std::string HELP_QQQUN;
extern std::string HELP_WEIXIN;
extern std::string CONFIG_PHONE;

// Salt of the hashed local-data key names (17 characters, a setting).
extern std::string PUBLIC_KEY;

// Base address put before HTTPGetdata's url when its mode is not 0 (a setting).
extern std::string httpClient_url;

// Item indexes shown by the in-game item lists, each mapped to 1.
extern std::map<int, int> CONFIG_GAME_USE_ITEMS;

// ---- Texts -----------------------------------------------------------------
extern std::vector<std::string> LOADING_TIPS;
extern std::string LOGIN_LOADING_TIPS0;
extern std::string LOGIN_LOADING_TIPS1;
extern std::string LOGIN_LOADING_TIPS2;
extern std::string LOGIN_LOADING_TIPS3;
extern std::string LOGIN_LOADING_TIPS4;

// ---- Plug-in type ids ------------------------------------------------------
inline constexpr int kPluginAds = 1;
inline constexpr int kPluginAnalytics = 2;
inline constexpr int kPluginIAP = 3;
inline constexpr int kPluginSocial = 4;
inline constexpr int kPluginSession = 5;
inline constexpr int kPluginExend = 6;
inline constexpr int kPluginPush = 7;
inline constexpr int kPluginIAPSelector = 8;
inline constexpr int kPluginPlatform = 9;
inline constexpr int kPluginIAPSms = 10;

// ---- Test mode -------------------------------------------------------------
// Set by test builds before loadConfig(); loadConfig never sets it.
extern std::optional<int> IS_TEST_MODE;
// Defined by loadConfig only when IS_TEST_MODE is set: the function registered
// through registerTestStartFunction (the developer tools register theirs).
extern std::function<void()> start_test_function;
void registerTestStartFunction(std::function<void()> fn);

// ---- Settings --------------------------------------------------------------
// A web service's signing key by role: "notice" (12 hex digits; also the
// double-chest and one-time-sale requests), "mobileCode" (24), "mobileBind"
// (the 22-character suffix), "activity" (13), "exchange" (12), "giftCode"
// (16), "promotion" (12 hex; also the avatar requests), "recovery" (32 hex).
// Empty (with an error line) when the key file lacks it.
std::string signingKey(std::string_view role);

// Folder holding config.json and keys.json. By default the file is looked up
// as "settings/<name>" through the resource search paths; tests may point
// this at a folder of their own (empty restores the default).
void setSettingsFolder(std::string folder);

namespace qap {
// The settings file `name` ("config.json", "keys.json", "test_accounts.json",
// ...) from the installed resources: "settings/<name>" in the first search
// folder outside the writable folder (where downloaded packages live); ""
// when none has it.
std::string installedSettingsPath(const std::string& name);
// The settings file `name` as the readers of single files take it: from the
// folder given to setSettingsFolder when it holds one, else
// installedSettingsPath.
std::string settingsFile(const std::string& name);
}  // namespace qap
// A section of config.json as last loaded (null when absent), for settings
// that other helpers read (e.g. "editions").
const Json& settingsSection(std::string_view name);

// Sets every global above afresh: built-in values, the settings files, then
// the environment choice from the user default "LAST_PLUGIN_ENV". The
// request-template table is rebuilt separately with getURL().
void loadConfig();
