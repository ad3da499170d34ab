/*
 * Gives the fallback answers for a host without these services and hands out the bridge kept in
 * the shared services object.
 */
#include "qapFW/plugin/HostBridge.h"

#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"

bool HostBridge::showWebView(const std::string& url, const std::string& paramJson, int x, int y, int width,
                             int height, std::function<void(const std::string&)> onMessage) {
  return false;
}
bool HostBridge::sendNotifyByTS(const std::string& text1, const std::string& text2, int64_t timestamp) {
  return false;
}
bool HostBridge::deleteNotifyByTS(int64_t timestamp) { return false; }
// The callback is dropped without being called, so a caller must not wait for its reply.
void HostBridge::showUpgradeDialog(const std::string& url, const std::string& title, const std::string& message,
                                   const std::string& fileName, std::function<void(const std::string&)> callback) {
  echoInfo("HostBridge.showUpgradeDialog: no download dialog on this host (%s)", url);
}
void HostBridge::isAvilible(const std::string& packageName, std::function<void(int)> callback) {
  if (callback) callback(0);
}

HostBridge& hostBridge() {
  auto& b = qap::services().hostBridge;
  // The default is stored on first use, so later calls return the same object until setHostBridge
  // replaces it. Fetch the bridge anew for each use, since replacing it may destroy the old one.
  if (!b) b = std::make_shared<HostBridge>();
  return *b;
}
void setHostBridge(std::shared_ptr<HostBridge> bridge) { qap::services().hostBridge = std::move(bridge); }
