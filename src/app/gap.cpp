/*
 * Plays the host's part on a desktop: logins, payments and head pictures are answered with made-up
 * results from one-shot timers. Requests end in deliverLogin, deliverPay or deliverHeadImage,
 * which schedule the result and pass it to one of the answer functions; these choose between the
 * session's handlers and the native callbacks by one process-wide switch. A login also records the
 * payer, whom a later payment names to a mall on this machine. loadGap must run before that,
 * because it installs the shared proxy and turns the mall notice on.
 */
#include "app/gap.h"

#include <filesystem>

#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "qapFW/plugin/NativeCallbacks.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/UrlTable.h"
#include "qapFW/util/Log.h"

namespace {

const char* kTestAccountsFile = "settings/test_accounts.json";

// The % operator keeps the sign of a, which would give a bad array index. With n = 5, a = -1 gives
// 4 and a = 7 gives 2.
int64_t floorMod(int64_t a, int64_t n) {
  int64_t m = a % n;
  return m < 0 ? m + n : m;
}

std::string currentFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

int orderCounter = 0;
// One switch for the whole process, not one per proxy, so it also governs proxies of derived
// classes.
bool viaCallbacks = false;

void answerLogin(const Json& result) {
  if (viaCallbacks) onSessionResult(result.dump());
  else qap::session().onSessionResult(result);
}
void answerPay(const Json& result) {
  if (viaCallbacks) onPayResult(result.dump());
  else qap::session().onPayResult(result);
}
void answerHeadImage(const Json& result) {
  if (viaCallbacks) onHeadImageResult(result.dump());
  else qap::session().onHeadImageResult(result);
}

// A sample answer of a wallet channel; the client reads only boxid.
Json samplePayInfo(const Json& dict) {
  // The counter is raised first, so orders in one run read DESKTOP1, DESKTOP2 and so on; a new run
  // starts at 1 again.
  std::string orderNo = "DESKTOP" + std::to_string(++orderCounter);
  Json boxId = field(dict, "boxId");
  // The box id is turned into a number when it can be read as one; otherwise it goes back as it
  // came.
  if (auto n = toInt64(boxId)) boxId = *n;
  std::string orderText = "partner=\"desktop-sample\"&seller_id=\"desktop-sample\"&out_trade_no=\"" + orderNo +
                          "\"&subject=\"" + getString(dict, "goodsName") + "\"&body=\"" + getString(dict, "desc") +
                          "\"&total_fee=\"" + getString(dict, "saleMoney") +
                          "\"&notify_url=\"http://127.0.0.1/desktop-sample/notify\"";
  return Json{{"public_key", "DESKTOP-SAMPLE-PUBLIC-KEY"},
              {"order_no", orderNo},
              {"order_info", orderText},
              {"result_tip1", "支付成功"},
              {"result_tip2", ""},
              {"ret", 0},
              {"sign", "DESKTOP-SAMPLE-SIGNATURE"},
              {"boxid", boxId}};
}

}  // namespace

// The file is read afresh on each call, so an edit to it counts from the next login. Every failure
// gives an empty object, which callers notice by the missing member.
Json loadTestAccounts() {
  std::string path = qap::settingsFile("test_accounts.json");
  if (path.empty()) {
    echoError("%s not found: no test accounts", kTestAccountsFile);
    return Json::object();
  }
  auto text = platform::readAll(path);
  auto json = text ? parseJson(*text) : std::nullopt;
  if (!json || !json->is_object()) {
    echoError("%s is no JSON object: no test accounts", kTestAccountsFile);
    return Json::object();
  }
  return *json;
}

std::shared_ptr<GapPluginProxy> GapPluginProxy::getInstance() {
  static std::shared_ptr<GapPluginProxy> instance = std::make_shared<GapPluginProxy>();
  return instance;
}

// The folder lookup is a replaceable function that is called at each choice of account, not a path
// stored once.
GapPluginProxy::GapPluginProxy() : workingFolder(currentFolder) {}

void GapPluginProxy::setAnswerThroughCallbacks(bool on) { viaCallbacks = on; }
bool GapPluginProxy::answerThroughCallbacks() { return viaCallbacks; }

void GapPluginProxy::setPluginConfig(const Json& config) { echoInfo("Load MB Plugin config"); }

PluginHandle GapPluginProxy::loadPlugin(const std::string& name, const std::string& kind) {
  echoInfo("Load MB Plugin:%s", name);
  auto handle = std::make_shared<PluginProtocol>();
  handle->pluginName = name;
  return handle;
}

std::string GapPluginProxy::getSDKVersion(const std::string& name, const std::string& type) {
  std::string v = name + ":" + type;
  echoInfo("getSDKVersion:%s", v);
  return v;
}

std::string GapPluginProxy::getPluginVersion(const std::string& name, const std::string& type) {
  std::string v = name + ":" + type;
  echoInfo("getPluginVersion:%s", v);
  return v;
}

std::string GapPluginProxy::getVersionName() { return SHOW_VERSION; }
Json GapPluginProxy::getVersionCode() { return WIN_VERSION_CODE; }

void GapPluginProxy::StartPushSDK() { echoInfo("PluginProxy:StartPushSDK"); }

void GapPluginProxy::share(const std::optional<std::string>& imagePath, const std::string& text,
                           std::optional<int> kind) {
  echoInfo("PluginProxy:share %s", text);
}

void GapPluginProxy::logEvent(int kind, const std::string& name, const std::string& value) {
  echoInfo("PluginProxy:logEvent %d %s", kind, name);
  echoInfo("%s", value);
}

Json GapPluginProxy::chooseTestAccount() {
  Json accounts = field(loadTestAccounts(), "accounts");
  if (!accounts.is_array() || accounts.empty()) return Json();
  const int64_t n = int64_t(accounts.size());
  // The id counts from 1 and wraps: with 4 accounts, id 1 takes index 0, id 5 index 0 again, and
  // id 0 index 3.
  Json info = accounts[size_t(floorMod(int64_t(IS_USE_ID) - 1, n))];
  // Several desktop clients started from folders named player1..player5 log
  // in with different accounts.
  std::string folder = workingFolder ? workingFolder() : std::string();
  for (int i = 1; i <= 5; ++i) {
    if (folder.find("player" + std::to_string(i)) == std::string::npos) continue;
    const Json& other = accounts[size_t(floorMod(int64_t(IS_USE_ID) - 1 + i, n))];
    // Only these three members come from the other account; the rest of the record stays that of
    // the account IS_USE_ID names. With 4 accounts, id 1 and a player2 folder, they come from
    // index 2.
    for (const char* key : {"pid", "ticket", "nickname"}) info[key] = field(other, key);
    break;
  }
  return info;
}

void GapPluginProxy::deliverLogin(Json sessionInfo, bool setSocket) {
  // The payer is noted at once, before the delay and before sessionInfo is moved into the timer's
  // function. A failed choice leaves the previous payer in place.
  if (sessionInfo.is_object()) payerPid = getString(sessionInfo, "pid");
  platform::scheduler().scheduleOnce(kGapLoginDelay, [sessionInfo = std::move(sessionInfo), setSocket] {
    if (!sessionInfo.is_object()) {
      echoError("PluginProxy:login: no test account to log in with");
      answerLogin(Json{{"SessionResultCode", 1}, {"msg", "没有可用的测试账号"}});
      return;
    }
    echoInfo("PluginProxy:login as test account %s", getString(sessionInfo, "pid"));
    // The socket configuration is set before the answer goes out, so whatever the login result
    // sets off already finds the right endpoint.
    if (setSocket) qap::session().setSocketConfig(socketConfigOf(PLUGIN_ENV));
    answerLogin(Json{{"SessionResultCode", 0}, {"msg", "登录成功"}, {"sessionInfo", sessionInfo}});
  });
}

// The account is chosen at the call, not when the timer fires.
void GapPluginProxy::login(const std::string& sessionType) { deliverLogin(chooseTestAccount(), true); }

void GapPluginProxy::userItemsLogin(const Json& record) {
  echoInfo("PluginProxy:userItemsLogin");
  login(getString(record, "sessionType"));
}

namespace {
// The mall's base when it is on this machine ("" otherwise): the pack-list
// address less its path.
std::string localMallBase() {
  const std::string list = urlTemplate("SHOPITEMS");
  const std::string path = "shop/box/list";
  // The size test comes first because the subtraction would wrap around on a shorter text. A
  // 35-character address ending in this 13-character path keeps its first 22 characters, including
  // the closing slash.
  if (list.size() < path.size() || list.compare(list.size() - path.size(), path.size(), path) != 0) return "";
  const std::string base = list.substr(0, list.size() - path.size());
  return base.rfind("http://127.0.0.1:", 0) == 0 ? base : "";
}
}  // namespace

void GapPluginProxy::deliverPay(const Json& dict, const std::string& msg) {
  if (tellsLocalMall) {
    const std::string base = localMallBase();
    const std::string& uid = payerPid;
    // Without a local mall or before any successful login there is nobody to tell, and the payment
    // still succeeds for the client. The notice is sent ahead of the delayed result, so the mall
    // has a head start on crediting the order.
    if (!base.empty() && !uid.empty())
      HTTPPostRequest(base + "order/notify", {{"uid", uid}, {"boxId", asString(field(dict, "boxId"))}});
  }
  Json result{{"PayResultCode", 0}, {"msg", msg}, {"payInfo", samplePayInfo(dict)}};
  echoInfo("PluginProxy:pay box %s", getString(dict, "boxId"));
  platform::scheduler().scheduleOnce(kGapPayDelay, [result = std::move(result)] { answerPay(result); });
}

void GapPluginProxy::pay(const Json& dict) { deliverPay(dict, "zhifu成功"); }
void GapPluginProxy::paySMS(const Json& dict) { deliverPay(dict, "zhifu成功"); }

void GapPluginProxy::deliverHeadImage() {
  // The function captures nothing, so the download path is asked for when the timer fires.
  platform::scheduler().scheduleOnce(kGapHeadDelay, [] {
    answerHeadImage(
        Json{{"PlatformResultCode", 0}, {"msg", "成功"}, {"url", qap::app().downloadPath() + "zhaocaimao.png"}});
  });
}

void GapPluginProxy::initHeadFace() { deliverHeadImage(); }

UpgradeManager& UpgradeManager::instance() {
  static UpgradeManager m;
  return m;
}

void UpgradeManager::registerScriptHandler(const std::function<void(const std::string&)>& handler) {
  // The handler runs inside this call, before it returns; an empty handler is ignored.
  if (handler) handler("{\"e\":\"success\"}");
}

void loadGap() {
  // The flag belongs to this one object. Proxies made elsewhere keep the default false and send
  // the mall no notice.
  GapPluginProxy::getInstance()->tellsLocalMall = true;
  PluginProxy::setInstance(GapPluginProxy::getInstance());
  CONFIG_USE_SOUND = true;
}
