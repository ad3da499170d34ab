/*
 * Holds the client's global settings and fills them in loadConfig, which picks the environment,
 * sets the fixed values and then has loadSettings lay config.json and keys.json over built-in
 * defaults. The three environments live in gEnvs, indexed by environment number, and
 * SOCKET_CONFIGS is built from them afterwards. A settings folder, test mode and test start
 * function must therefore be set before loadConfig to take effect in it. The lookup functions at
 * the end read what the last load left behind.
 */
#include "qapFW/util/Config.h"

#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Log.h"

int PLUGIN_ENV = ENV_OFFICIAL;
int64_t LAST_PLUGIN_ENV = 0;
// Empty until loadConfig runs; socketConfigOf then answers with an empty object.
Json SOCKET_CONFIGS = Json::array();

std::string SHOW_VERSION;
std::string VERSION;
std::string SCRIPT_VERSION;
int WIN_VERSION_CODE = 0;
int64_t CASINO_VERSION_DEFAULT = 0;
int MAIN_GAME_ID = 0;

int DESIGN_WIDTH = 0;
int DESIGN_HEIGHT = 0;
bool DESIGN_FIXED_WIDTH = true;
bool SHOW_FPS = false;
bool SHOW_MEMORY = false;
bool SOCKET_DEBUG = false;

bool SHOW_SIGNED = true;
bool IS_TELMAR = false;
bool IS_SHOUCHONG = true;
bool CONFIG_USE_SOUND = true;
bool SKIP_PLUGIN = false;
bool SKIP_UPGRADE = false;
bool MINIGAME_IN_DEVELOP = false;
int IS_USE_ID = -1;
bool IS_DEBUG_UI = true;
bool IS_QUICK_CHUPAI = true;
bool IS_PAYSELECT = true;
int64_t WEB_VERSION = 0;
std::string C_RESOURCE_PATH;
std::string LOGIN_LOADING_TIPS;

std::string DEFAULT_PACKAGE_NAME;
std::string RESOURCE_PATH;
std::vector<std::string> RES_LOAD_PRE_PATH;
DefaultConfig DEFAULT;

std::string HELP_QQ;
std::string HELP_QQQUN;
std::string HELP_WEIXIN;
std::string CONFIG_PHONE;
std::string PUBLIC_KEY;
std::string httpClient_url;

std::map<int, int> CONFIG_GAME_USE_ITEMS;
std::vector<std::string> LOADING_TIPS;
std::string LOGIN_LOADING_TIPS0;
std::string LOGIN_LOADING_TIPS1;
std::string LOGIN_LOADING_TIPS2;
std::string LOGIN_LOADING_TIPS3;
std::string LOGIN_LOADING_TIPS4;

// Only its presence counts in loadConfig: a stored 0 turns test mode on just as 1 does.
std::optional<int> IS_TEST_MODE;
std::function<void()> start_test_function;

namespace {

// One environment's lobby address and service bases. The port is kept as text, and builtinEnv
// leaves it at the default given here for all three environments.
struct EnvSettings {
  std::string lobbyHost;
  std::string lobbyPort = "7200";
  EnvBases bases;
};

// Declared ahead because the gEnvs initializer calls it. The order there, official, test, mirror,
// must stay the same as in kEnvKeys, since one number indexes both.
EnvSettings builtinEnv(int env);

// The environments as loaded from the settings (or the built-in defaults).
EnvSettings gEnvs[3] = {builtinEnv(ENV_OFFICIAL), builtinEnv(ENV_TEST), builtinEnv(ENV_MIRROR)};
Json gSigningKeys = Json::object();
// The whole config.json object, kept after loading so that settingsSection can serve parts that
// loadSettings does not read itself.
Json gConfigSettings = Json::object();
// Empty means that settings are looked up among the installed search paths.
std::string gSettingsFolder;
std::function<void()> gTestStartFunction;

// Serve both as the keys below "environments" in config.json and as the names envFromName accepts.
const char* kEnvKeys[3] = {"official", "test", "mirror"};

// Built-in defaults, used when config.json is missing or an entry is bad.
// The hosts are placeholders of our own; the test environment points at
// this machine so that the client runs against a local server.
EnvSettings builtinEnv(int env) {
  EnvSettings e;
  switch (env) {
    case ENV_TEST:
      e.lobbyHost = "127.0.0.1";
      e.bases = {"http://127.0.0.1:7280/login/", "http://127.0.0.1:7280/login/", "http://127.0.0.1:7280/pay/",
                 "http://127.0.0.1:7280/web/", "http://activity.ddz-online.example/"};
      break;
    case ENV_MIRROR:
      e.lobbyHost = "lobby.mirror.ddz-online.example";
      e.bases = {"http://login.mirror.ddz-online.example/", "http://login.mirror.ddz-online.example/",
                 "http://mall.mirror.ddz-online.example/", "http://web.mirror.ddz-online.example/",
                 "http://activity.mirror.ddz-online.example/"};
      break;
    default:
      e.lobbyHost = "lobby.ddz-online.example";
      e.bases = {"http://login.ddz-online.example/", "http://login.ddz-online.example/",
                 "http://mall.ddz-online.example/", "http://web.ddz-online.example/",
                 "http://activity.ddz-online.example/"};
      break;
  }
  return e;
}

// With a settings folder set, the path is returned without checking that the file exists, and
// there is no fall back to the installed one; readSettings makes the check. Otherwise an empty
// text means not found.
std::string settingsPath(const std::string& name) {
  if (!gSettingsFolder.empty()) {
    std::string dir = gSettingsFolder;
    if (dir.back() != '/') dir += '/';
    return dir + name;
  }
  return qap::installedSettingsPath(name);
}

// Reads one settings file as a JSON object; no value (with a log line) when
// it is missing or not an object.
std::optional<Json> readSettings(const std::string& name) {
  std::string path = settingsPath(name);
  if (path.empty() || !platform::fileExists(path)) {
    echoError("settings file %s not found, using built-in defaults", name);
    return std::nullopt;
  }
  auto text = platform::readAll(path);
  std::optional<Json> j = text ? parseJson(*text) : std::nullopt;
  // An unreadable file, a parse failure and a JSON value of another type all end here.
  if (!j || !j->is_object()) {
    echoError("settings file %s is not a JSON object, using built-in defaults", path);
    return std::nullopt;
  }
  return j;
}

// A base address from the settings: a non-empty http(s) text ending in "/".
bool readBase(const Json& obj, const char* key, std::string& out) {
  const Json& v = field(obj, key);
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty() || s.back() != '/' || (s.rfind("http://", 0) != 0 && s.rfind("https://", 0) != 0)) return false;
  out = s;
  return true;
}

// Takes each environment whole or not at all: entries are read into a copy, which replaces the one
// in gEnvs only if none was bad. One wrong address thus never leaves a mix of configured and
// built-in hosts.
void applyEnvSettings(const Json& envs) {
  bool testOwnActivity = false;
  for (int env = 0; env < 3; ++env) {
    const Json& e = field(envs, kEnvKeys[env]);
    if (!e.is_object()) {
      echoError("settings: environment %s missing, using built-in defaults", kEnvKeys[env]);
      continue;
    }
    EnvSettings s = gEnvs[env];
    bool ok = true;
    std::string host = getString(e, "lobbyHost");
    // The lobby host is required, while a missing port just keeps the default.
    if (host.empty()) ok = false;
    else s.lobbyHost = host;
    if (has(e, "lobbyPort")) {
      std::string port = asString(field(e, "lobbyPort"));
      auto n = toInt64(Json(port));
      // A port of 70000 is out of range and so turns down the whole environment, not only the
      // port.
      if (!n || *n <= 0 || *n > 65535) ok = false;
      else s.lobbyPort = port;
    }
    ok = readBase(e, "login", s.bases.login1) && ok;
    s.bases.login2 = s.bases.login1;  // both login names share one host
    ok = readBase(e, "pay", s.bases.pay) && ok;
    ok = readBase(e, "web", s.bases.web) && ok;
    // The test environment uses the official activity service unless its
    // settings name one of their own (the local server's).
    bool ownActivity = false;
    // The activity base is required for the official and mirror environments. For the test
    // environment it may be absent, but one that is present and malformed still counts as a bad
    // entry.
    if (env != ENV_TEST) ok = readBase(e, "activity", s.bases.activity) && ok;
    else if (has(e, "activity")) ok = (ownActivity = readBase(e, "activity", s.bases.activity)) && ok;
    if (!ok) {
      echoError("settings: environment %s has a bad entry, using built-in defaults", kEnvKeys[env]);
      continue;
    }
    gEnvs[env] = s;
    if (env == ENV_TEST) testOwnActivity = ownActivity;
  }
  // Runs after the loop so that it copies the official address as finally settled. It also applies
  // when the test entry was missing or turned down, because testOwnActivity is set only once the
  // entry is accepted.
  if (!testOwnActivity) gEnvs[ENV_TEST].bases.activity = gEnvs[ENV_OFFICIAL].bases.activity;
}

// Lets the default stand unless the entry is a string or a number, so an identifier may be written
// in the file with or without quotes.
void setText(const Json& obj, const char* key, std::string& out) {
  const Json& v = field(obj, key);
  if (v.is_string() || v.is_number()) out = asString(v);
}

void loadSettings() {
  // Back to the defaults first, so a repeated load does not keep addresses from an earlier
  // config.json.
  for (int env = 0; env < 3; ++env) gEnvs[env] = builtinEnv(env);
  HELP_QQ = "800000001";
  HELP_QQQUN = "300000001";
  HELP_WEIXIN = "ddz-service";
  CONFIG_PHONE = "400-000-0000";
  DEFAULT_PACKAGE_NAME = "com.ddzonline.ddz";
  DEFAULT.URL["DEFAULT_FACE"] = "http://web.ddz-online.example/face/default.png";
  httpClient_url = "http://web.ddz-online.example/";

  gConfigSettings = Json::object();
  if (auto cfg = readSettings("config.json")) {
    gConfigSettings = *cfg;
    applyEnvSettings(field(*cfg, "environments"));
    const Json& help = field(*cfg, "help");
    setText(help, "HELP_QQ", HELP_QQ);
    setText(help, "HELP_QQQUN", HELP_QQQUN);
    setText(help, "HELP_WEIXIN", HELP_WEIXIN);
    setText(help, "CONFIG_PHONE", CONFIG_PHONE);
    setText(*cfg, "DEFAULT_PACKAGE_NAME", DEFAULT_PACKAGE_NAME);
    // Read into a local first, so that an empty entry leaves the default picture address in place.
    std::string face;
    setText(*cfg, "DEFAULT_FACE", face);
    if (!face.empty()) DEFAULT.URL["DEFAULT_FACE"] = face;
    setText(*cfg, "httpClient_url", httpClient_url);
  }

  // Secrets have no built-in values: they live only in the key file.
  PUBLIC_KEY.clear();
  // Emptied before reading, so keys from an earlier load do not outlive a key file that has since
  // gone.
  gSigningKeys = Json::object();
  if (auto keys = readSettings("keys.json")) {
    const Json& pk = field(*keys, "PUBLIC_KEY");
    if (pk.is_string() && !pk.get_ref<const std::string&>().empty()) {
      PUBLIC_KEY = pk.get<std::string>();
      // Used as it is: another salt would hide the data stored so far.
      if (PUBLIC_KEY.size() != 17) echoError("settings: PUBLIC_KEY should have 17 characters");
    } else {
      echoError("settings: PUBLIC_KEY missing");
    }
    const Json& sk = field(*keys, "signingKeys");
    // If the section is not an object the keys stay empty, and the lack is logged later, at each
    // signingKey call.
    if (sk.is_object()) gSigningKeys = sk;
  }
}

}  // namespace

// A number outside the array means the official environment. The second range test is for the
// array being empty, where even that index does not exist.
Json socketConfigOf(int env) {
  if (env < 0 || env >= int(SOCKET_CONFIGS.size())) env = ENV_OFFICIAL;
  if (SOCKET_CONFIGS.is_array() && env < int(SOCKET_CONFIGS.size())) return SOCKET_CONFIGS[size_t(env)];
  return Json::object();
}

std::string envShowName(int env) {
  switch (env) {
    case ENV_TEST: return "测试环境";
    case ENV_MIRROR: return "镜像环境";
    default: return "正式环境";
  }
}

// The official environment gets no suffix, although envShowName has a text for it.
std::string envVersionSuffix(int env) {
  if (env == ENV_TEST || env == ENV_MIRROR) return envShowName(env);
  return "";
}

std::string envPluginListFile(int env) {
  switch (env) {
    case ENV_TEST: return "plugins.t.plist";
    case ENV_MIRROR: return "plugins.m.plist";
    default: return "plugins.plist";
  }
}

// Takes the name or the number as text: "test" and "1" both give 1. The match is exact, so "Test"
// gives no value.
std::optional<int> envFromName(std::string_view name) {
  for (int env = 0; env < 3; ++env) {
    if (name == kEnvKeys[env] || name == std::to_string(env)) return env;
  }
  return std::nullopt;
}

EnvBases envBases(int env) {
  // Any other number becomes official, which also keeps the index inside gEnvs.
  if (env != ENV_TEST && env != ENV_MIRROR) env = ENV_OFFICIAL;
  return gEnvs[env].bases;
}

// Only stores the function; loadConfig copies it to start_test_function, so registering later has
// no effect until the next load.
void registerTestStartFunction(std::function<void()> fn) { gTestStartFunction = std::move(fn); }

// A missing, empty or non-text key gives an empty result and a log line, so callers have to allow
// for an empty key.
std::string signingKey(std::string_view role) {
  const Json& v = field(gSigningKeys, role);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  echoError("settings: signing key %s missing", role);
  return "";
}

namespace qap {

// Falls back file by file: a settings folder that lacks the named file still gets the installed
// one. loadSettings does not work this way, as it goes through settingsPath.
std::string settingsFile(const std::string& name) {
  if (!gSettingsFolder.empty()) {
    if (std::string path = settingsPath(name); platform::fileExists(path)) return path;
  }
  return installedSettingsPath(name);
}

std::string installedSettingsPath(const std::string& name) {
  // Downloaded packages live in the writable folder: settings are never taken from there.
  const std::string writable = platform::writablePath();
  // The first search path that has the file wins. The name is joined without adding a slash, so
  // each search path must end in one.
  for (const std::string& folder : platform::searchPaths()) {
    if (folder.rfind(writable, 0) == 0) continue;
    const std::string path = folder + "settings/" + name;
    if (platform::fileExists(path)) return path;
  }
  return "";
}

}  // namespace qap

// Takes effect at once for settingsFile, but config.json and keys.json are read from the folder
// only at the next loadConfig.
void setSettingsFolder(std::string folder) { gSettingsFolder = std::move(folder); }

// Returns a reference, not a copy; do not hold it across loadConfig, which replaces the object
// behind it.
const Json& settingsSection(std::string_view name) { return field(gConfigSettings, name); }

// May run again: the values are assigned here rather than left to their definitions, so changes
// made to them at run time are undone.
void loadConfig() {
  // Environment choice: official unless "LAST_PLUGIN_ENV" holds env + 10.
  PLUGIN_ENV = ENV_OFFICIAL;
  LAST_PLUGIN_ENV = platform::userDefaults().getInteger("LAST_PLUGIN_ENV", 0);
  // The offset of 10 tells a stored choice from the absent value 0: 11 selects environment 1, 13
  // is logged and stays official, and anything below 10 is ignored without a log line.
  if (LAST_PLUGIN_ENV >= 10) {
    int64_t env = LAST_PLUGIN_ENV - 10;
    // Only the three known environments; anything else stays official.
    if (env >= ENV_OFFICIAL && env <= ENV_MIRROR) PLUGIN_ENV = int(env);
    else echoError("LAST_PLUGIN_ENV %d names no environment", LAST_PLUGIN_ENV);
  }

  SHOW_VERSION = "3.3.2";
  VERSION = "3.3.2";
  SCRIPT_VERSION = "38009";
  WIN_VERSION_CODE = 64;
  CASINO_VERSION_DEFAULT = 1453392000;
  MAIN_GAME_ID = 10;

  DESIGN_WIDTH = 1920;
  DESIGN_HEIGHT = 1080;
  DESIGN_FIXED_WIDTH = true;
  SHOW_FPS = false;
  SHOW_MEMORY = false;
  DEBUG = 0;
  SOCKET_DEBUG = false;

  SHOW_SIGNED = true;
  IS_TELMAR = false;
  IS_SHOUCHONG = true;
  CONFIG_USE_SOUND = true;
  SKIP_PLUGIN = false;
  SKIP_UPGRADE = false;
  MINIGAME_IN_DEVELOP = false;
  IS_USE_ID = -1;
  IS_DEBUG_UI = true;
  IS_QUICK_CHUPAI = true;
  IS_PAYSELECT = true;
  WEB_VERSION = 1420473600;
  C_RESOURCE_PATH = "/c_res/";
  LOGIN_LOADING_TIPS = "一大波农民正在逼近,请稍候";

  RESOURCE_PATH = "/game/";
  RES_LOAD_PRE_PATH = {"res/baseRes/"};

  // Must come before the socket table below, which copies lobby hosts and ports out of gEnvs.
  loadSettings();

  // Started afresh, because a second load would otherwise append entries after the first three.
  // Each entry's position is its environment number, which socketConfigOf relies on.
  SOCKET_CONFIGS = Json::array();
  for (int env = 0; env < 3; ++env) {
    SOCKET_CONFIGS.push_back({{"socketType", "PacketSocket"},
                              {"lobbySocketConfig", {{"socketIp", gEnvs[env].lobbyHost}, {"socketPort", gEnvs[env].lobbyPort}}}});
  }

  // Holds just the listed ids, each mapped to 1; clearing drops any that were added since the last
  // load.
  CONFIG_GAME_USE_ITEMS.clear();
  for (int i : {0, 1, 2, 3, 5, 50, 54, 55, 56, 57, 58, 59, 80}) CONFIG_GAME_USE_ITEMS[i] = 1;

  LOADING_TIPS = {"没金币了，看看免费金币按钮有惊喜噢!", "打牌赢取话费券可以兑换话费哦!", "绑定手机可获赠5000金币!",
                  "连续签到有额外奖励噢!", "持有相应的金币可以进入对应的房间!"};
  LOGIN_LOADING_TIPS0 = LOGIN_LOADING_TIPS1 = LOGIN_LOADING_TIPS2 = "正在连接……";
  LOGIN_LOADING_TIPS3 = LOGIN_LOADING_TIPS4 = "正在登录……";

  if (IS_TEST_MODE) start_test_function = gTestStartFunction;
  else start_test_function = nullptr;
}
