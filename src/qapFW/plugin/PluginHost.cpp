#include "qapFW/plugin/PluginHost.h"

#include "platform/FileUtils.h"
#include "qapFW/logic/AppServices.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/util/Log.h"

void PluginHost::onSessionResult(const Json& result) { echoError("onSessionResult: no application controller"); }
void PluginHost::onPayResult(const Json& result) { echoError("onPayResult: no application controller"); }
void PluginHost::onHeadImageResult(const Json& result) {
  echoError("onHeadImageResult: no application controller");
}

std::string PluginHost::packageName() { return appController().packageName(); }
std::string PluginHost::downloadPath() { return platform::writablePath() + "download/"; }
void PluginHost::setSocketConfig(const Json& config) { echoError("setSocketConfig: no application controller"); }
void PluginHost::prepareRelogin() { echoError("prepareRelogin: no application controller"); }

void PluginHost::unblockUI() { appController().unblockUI(); }
void PluginHost::qapMessageBox(const std::string& text, const std::string& title) {
  appController().qapMessageBox(text, title);
}
void PluginHost::alertbox(const std::string& text, const std::string& flag) {
  echoInfo("alertbox (no page layer): %s", text);
}
void PluginHost::showYouXiTanChu(const Json& record) {
  echoInfo("showYouXiTanChu (no lobby logic): %s", getString(record, "msg"));
}

void PluginHost::dispatchLobbyEvent(const std::string& name, const Json& message) {
  if (auto bus = lobbyHooks().lobbyLogic()) bus->dispatchLogicEvent(name, message);
  else echoError("dispatchLobbyEvent %s: no lobby logic", name);
}
void PluginHost::dispatchLobbyEventNow(const std::string& name, const Json& message) {
  if (auto bus = lobbyHooks().lobbyLogic()) bus->dispatchEvent(LogicEvent{name, message});
  else echoError("dispatchLobbyEventNow %s: no lobby logic", name);
}
void PluginHost::pay(const Json& pack, const std::string& payType, int status) {
  echoError("pay: no lobby logic");
}

namespace {
std::shared_ptr<PluginHost>& hostSlot() {
  static std::shared_ptr<PluginHost> host;
  return host;
}
}  // namespace

std::shared_ptr<PluginHost> pluginHostPtr() {
  auto& h = hostSlot();
  if (!h) h = std::make_shared<PluginHost>();
  return h;
}
PluginHost& pluginHost() { return *pluginHostPtr(); }
void setPluginHost(std::shared_ptr<PluginHost> host) { hostSlot() = std::move(host); }
