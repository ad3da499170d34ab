/*
 * Flattens each route into one string, so a test compares plain text instead of argument
 * structures. The two mini-game questions are answered from fields and not recorded.
 */
#pragma once
// The one recording fake of LobbyHomeRoutes: each route the lobby screens
// take, as "name:arguments"; the mini-game catalogue from its fields.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "moduleLobby/core/LobbyHomeRoutes.h"

namespace testutil {

struct RecordingLobbyHomeRoutes : LobbyHomeRoutes {
  std::vector<std::string> calls;
  std::optional<int> randomMiniGame;
  void showGameListLayer(int kind) override { calls.push_back("showGameListLayer:" + std::to_string(kind)); }
  void showLoginTypeLayer() override { calls.push_back("showLoginTypeLayer"); }
  void showDengLuShouJiLayer() override { calls.push_back("showDengLuShouJiLayer"); }
  // Arguments are appended only when there are some: an empty p gives just the name in show,
  // otherwise the name, a colon and the dumped Json.
  void showPage(const std::string& show, const Json& p) override {
    calls.push_back(show + (p.empty() ? "" : ":" + p.dump()));
  }
  std::optional<int> getRandomMiniGame() override { return randomMiniGame; }
  void checkLogin() override { calls.push_back("checkLogin"); }
  void sessionLogin(const std::string& t) override { calls.push_back("sessionLogin:" + t); }
  void userItemsLogin(const Json& r) override { calls.push_back("userItemsLogin:" + r.dump()); }
  // Independent of randomMiniGame: an id offered there is not added here.
  std::set<int> miniGames;
  bool hasMiniGame(int id) override { return miniGames.count(id) > 0; }
  // Matches the whole string, arguments included: after showGameListLayer(2),
  // "showGameListLayer:2" is found but "showGameListLayer" is not.
  bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

}  // namespace testutil
