#include "qapFW/logic/Services.h"

#include "platform/FileUtils.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/PluginProxy.h"
#include "qapFW/util/Log.h"

namespace qap {

std::string AppController::downloadPath() { return platform::writablePath() + "download/"; }
void AppController::endApplication() { echoInfo("endApplication (no application controller)"); }

void SessionHost::onSessionResult(const Json& result) { echoError("onSessionResult: no application controller"); }
void SessionHost::onPayResult(const Json& result) { echoError("onPayResult: no application controller"); }
void SessionHost::onHeadImageResult(const Json& result) { echoError("onHeadImageResult: no application controller"); }
void SessionHost::setSocketConfig(const Json& config) { echoError("setSocketConfig: no application controller"); }
void SessionHost::prepareRelogin() { echoError("prepareRelogin: no application controller"); }

void Screens::showTopTips(const std::string& text) { echoInfo("showTopTips (no page layer): %s", text); }
void Screens::unblockUI() { echoInfo("unblockUI (no page layer)"); }
void Screens::qapMessageBox(const std::string& text, const std::string& title) {
  echoInfo("qapMessageBox (no page layer): %s", text);
}

void Lobby::returnFromTable() { echoError("returnFromTable: no lobby logic"); }
void Lobby::showDebugLayer() { echoError("showDebugLayer: no lobby logic"); }

Services& services() {
  static Services s;
  return s;
}

void reset() {
  auto scenes = std::move(services().sceneStates);
  services() = Services{};
  services().sceneStates = std::move(scenes);
  PluginProxy::setInstance(nullptr);
  PluginProxy::setSkipPluginFactory(nullptr);
  resetDistributionTable();
}

namespace {
template <class T>
T& orDefault(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<T>();
  return *slot;
}
}  // namespace

AppController& app() { return orDefault(services().app); }
SessionHost& session() { return orDefault(services().session); }
Screens& screens() { return orDefault(services().screens); }
Lobby& lobby() { return orDefault(services().lobby); }
Plugins& plugins() { return orDefault(services().plugins); }
MiniGames& miniGames() { return orDefault(services().miniGames); }
ModuleRegistry& modules() { return orDefault(services().modules); }

}  // namespace qap
