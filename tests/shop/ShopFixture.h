#pragma once
// The lobby tests' set-up with the shop installed: the web half of the local
// server behind the request templates, a plug-in manager whose native layer
// is the desktop substitute, a fixed pay-method list and recording screens.
#include <memory>
#include <string>
#include <vector>

#include "app/gap.h"
#include "lobby/LobbyFixture.h"
#include "moduleLobby/core/LobbyShop.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "support/RecordingShopScreens.h"

namespace shoptest {

using RecordingScreens = testutil::RecordingShopScreens;


class ShopTest : public lobbytest::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    qap::reset();
    web = std::make_unique<ddzpeer::WebPeer>();
    web->pointUrlTable();
    gap = std::make_shared<GapPluginProxy>();
    gap->workingFolder = [] { return std::string("/x"); };
    manager = MBPluginManager::create();
    manager->pluginProxy = gap;
    manager->payMidUse = {{"SMS", 7, ""}, {"Normal", 2, "IAPAlipay"}, {"Normal", 111, "IAPWeixin"}};
    manager->payMidUseBuilt = true;
    manager->IAPSmsUseMid = 7;
    manager->IAPSmsType = "SmsAny";
    manager->distributions["quickpay"] = true;
    screens = std::make_shared<RecordingScreens>();
    shop = installLobbyShop(lobby, manager, screens);
  }
  void TearDown() override {
    platform::httpClient().cancelAll();
    shop.reset();
    LobbyTest::TearDown();
    web.reset();
    qap::reset();
  }
  // A new shop in place of the installed one, with no lists yet.
  void freshShop() { shop = installLobbyShop(lobby, manager, screens); }
  // Waits for the web replies (real I/O), then lets the clock run the delivery.
  bool http(const std::function<bool()>& done) { return platform::httpClient().driveUntil(done, 5000); }
  // Waits until every web request has been answered and handled.
  bool settle() { return http([] { return platform::httpClient().activeCount() == 0; }); }
  // Pumps the web requests, the clock and the lobby half until done holds.
  bool runUntil(const std::function<bool()>& done, int maxSteps = 300) {
    for (int i = 0; i < maxSteps && !done(); ++i) {
      platform::httpClient().waitForIo(5);
      step();
    }
    return done();
  }
  std::unique_ptr<ddzpeer::WebPeer> web;
  std::shared_ptr<GapPluginProxy> gap;
  std::shared_ptr<MBPluginManager> manager;
  std::shared_ptr<RecordingScreens> screens;
  std::shared_ptr<LobbyShop> shop;
};

// A pack record as the mall sends it.
inline Json pack(int64_t boxid, int64_t coins, const Json& mids, int havePhone = 0, const Json& sim = {1, 1, 1}) {
  Json pm = Json::array();
  for (const Json& m : mids) pm.push_back({{"mid", m}, {"serialno", "S" + m.dump()}});
  return {{"boxid", boxid}, {"boxname", "包" + std::to_string(boxid)}, {"icon", "i"}, {"desc", "d"}, {"serino", "s"},
          {"price", coins / 10000}, {"content", Json::array({{{"idx", 0}, {"num", coins}}})}, {"pmList", pm},
          {"havePhone", havePhone}, {"isYd", sim[0]}, {"isLt", sim[1]}, {"isDx", sim[2]}, {"gmDay", 0}, {"isBuy", 0}};
}

}  // namespace shoptest
