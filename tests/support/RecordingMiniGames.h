#pragma once
// The one recording fake of qap::MiniGames: the catalogue is the fake's
// list, and a game is offered when it is in it.
#include <algorithm>
#include <vector>

#include "qapFW/logic/Services.h"

namespace testutil {

class RecordingMiniGames : public qap::MiniGames {
 public:
  std::vector<Entry> entries;  // catalogue

  bool hasMiniGame(int gameId) override {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.gameId == gameId; });
  }
  std::vector<Entry> catalogue() override { return entries; }
};

}  // namespace testutil
