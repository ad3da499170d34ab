#pragma once
// A real lobby shop for the tests that follow what a table or the
// application asks of it: recording screens, a plug-in manager of its own
// and one quick-pay pack, so that a quick pay opens the pack pop-up with the
// source kind and the coins needed (showSaledLayer's typ and needGameMoney).
#include <memory>
#include <utility>
#include <vector>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/Json.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "support/RecordingShopScreens.h"

namespace testutil {

struct TestShop {
  std::shared_ptr<RecordingShopScreens> screens;
  std::shared_ptr<LobbyShop> shop;

  explicit TestShop(const std::shared_ptr<LobbyLogic>& lobby, std::shared_ptr<RecordingShopScreens> withScreens = nullptr)
      : screens(withScreens ? std::move(withScreens) : std::make_shared<RecordingShopScreens>()) {
    shop = installLobbyShop(lobby, MBPluginManager::create(), screens);
    shop->lists().payItemNormal = {{"100000", {{"boxid", 1}, {"price", 10}}}};
    shop->lists().payItemNormalCounter = 1;
  }
  // The quick pays that reached the shop, each as [coins needed, kind].
  std::vector<Json> quickPays() const {
    std::vector<Json> out;
    for (const auto& [name, r] : screens->calls)
      if (name == "showSaledLayer") out.push_back(Json{r.value("needGameMoney", Json()), r.value("typ", Json())});
    return out;
  }
  size_t quickPayCount(const Json& args) const {
    size_t n = 0;
    for (const Json& q : quickPays()) n += q == args;
    return n;
  }
};

}  // namespace testutil
