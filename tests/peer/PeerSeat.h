#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCard.h"

namespace ddzpeer {

// A seat at a table of the local game server, as a test reads it.
struct PeerSeat {
  int64_t guid = 0;  // 0 for a server-side player
  std::string nickname;
  int64_t money = 0;
  std::vector<CCard> hand;
  std::vector<CCard> lastPut;
  int plays = 0;
  bool trustee = false;
  bool ready = false;
};

}  // namespace ddzpeer
