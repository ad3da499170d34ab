#pragma once
// The lobby's real shop on the web half of the local server, for the lobby
// tests that follow what the session asks of its shop. After each client
// tick the web's answers are awaited, so each request that reached the web
// is taken with the virtual time of the tick that sent it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gap.h"
#include "moduleLobby/core/LobbyShop.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "support/RecordingShopScreens.h"

namespace lobbytest {

// The web addresses of the shop's requests.
inline constexpr const char* kPackList = "/pay/shop/box/list";            // requestHTTPPaymentItems
inline constexpr const char* kPushList = "/web/get/activity/push";        // gettuiSongData
inline constexpr const char* kActivities = "/activity/load/newActivity/data";  // getHuoDongData
inline constexpr const char* kDoubleChest = "/web/get/first/pay/box";     // reqDoublechestData
inline constexpr const char* kBindStatus = "/web/get/user/info";          // getMoblieBindStatus
inline constexpr const char* kRating = "/login/new/gateway/evaluate";     // checkEvaluate
inline constexpr const char* kNewTasks = "/login/task/novice/list";       // getTaskData, 5 s later

class ShopOnWeb {
 public:
  struct Ask {
    std::string path;
    std::map<std::string, std::string> params;
    double time;
  };

  // Installs the shop on the lobby and takes the web's requests after each
  // tick that afterStep runs.
  ShopOnWeb(const std::shared_ptr<LobbyLogic>& lobby, std::function<void()>& afterStep) : hook_(afterStep) {
    web.pointUrlTable();
    gap->workingFolder = [] { return std::string("/x"); };
    manager->pluginProxy = gap;
    screens->ios = true;  // the rating prompt is asked for on iOS
    shop = installLobbyShop(lobby, manager, screens);
    hook_ = [this] { take(); };
  }
  ~ShopOnWeb() {
    hook_ = nullptr;
    platform::httpClient().cancelAll();
  }
  ShopOnWeb(const ShopOnWeb&) = delete;
  ShopOnWeb& operator=(const ShopOnWeb&) = delete;

  // Waits for the web's answers, then stamps what came with the clock.
  void take() {
    platform::httpClient().driveUntil([] { return platform::httpClient().activeCount() == 0; }, 3000);
    const auto all = web.requests();
    for (size_t i = seen_; i < all.size(); ++i) asks.push_back({all[i].path, all[i].params, platform::scheduler().now()});
    seen_ = all.size();
  }
  // Requests to a path; for the pack list, of one box type (-1: any).
  size_t count(const std::string& path, int boxType = -1) const {
    size_t n = 0;
    for (const Ask& a : asks) n += matches(a, path, boxType);
    return n;
  }
  // The time of the last request to a path (and box type).
  std::optional<double> lastTime(const std::string& path, int boxType = -1) const {
    for (auto it = asks.rbegin(); it != asks.rend(); ++it)
      if (matches(*it, path, boxType)) return it->time;
    return std::nullopt;
  }

  ddzpeer::WebPeer web;
  std::shared_ptr<GapPluginProxy> gap = std::make_shared<GapPluginProxy>();
  std::shared_ptr<MBPluginManager> manager = MBPluginManager::create();
  std::shared_ptr<testutil::RecordingShopScreens> screens = std::make_shared<testutil::RecordingShopScreens>();
  std::shared_ptr<LobbyShop> shop;
  std::vector<Ask> asks;

 private:
  static bool matches(const Ask& a, const std::string& path, int boxType) {
    if (a.path != path) return false;
    if (boxType < 0) return true;
    auto it = a.params.find("boxtype");
    return it != a.params.end() && it->second == std::to_string(boxType);
  }
  std::function<void()>& hook_;
  size_t seen_ = 0;
};

}  // namespace lobbytest
