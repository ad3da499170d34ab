#pragma once
// The one recording fake of a card table as the lobby reaches it: a module
// registry session that is also the lobby's LobbyTable, recording what each
// session was told into a shared log.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "moduleLobby/GameLobby.h"
#include "platform/Json.h"
#include "qapFW/logic/ModuleRegistry.h"

namespace testutil {

// Everything the recording tables were told, in order, across sessions.
struct TableLog {
  struct Session {
    std::string module;
    Json record;  // the start record (curSocketConfigList)
    Json match;   // the match fields
    int sockets = 0;
    int exits = 0;
    int robot = 0;
    int scenes = 0;
  };
  std::vector<std::shared_ptr<Session>> sessions;
  int totalSockets() const {
    int n = 0;
    for (auto& s : sessions) n += s->sockets;
    return n;
  }
};

class RecordingLobbyTable : public qap::GameLogic, public LobbyTable {
 public:
  explicit RecordingLobbyTable(std::shared_ptr<TableLog::Session> s) : s_(std::move(s)) {}
  void setGameConfig(const Json& config) override { s_->record = config; }
  void run() override {}
  void setCurSocketConfigList(const Json& record) override { s_->record = record; }
  std::string resDir() override { return ""; }
  void startGamesocket() override { ++s_->sockets; }
  void onGameExit() override { ++s_->exits; }
  void setIsRobot(int v) override { s_->robot = v; }
  void showGameScene() override { ++s_->scenes; }
  void setMatchFields(const Json& f) override { s_->match = f; }

 private:
  std::shared_ptr<TableLog::Session> s_;
};

}  // namespace testutil
