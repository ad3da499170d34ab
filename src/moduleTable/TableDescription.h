#pragma once
// What a card-table module tells the shared table layer about its table: the
// packet package its session loads and the number of seats. Every seat loop,
// the turn order and the chair mapping take the seat count from here.
//
// A seat has two numbers: the server's chair (0..seatCount-1, the same for
// every client at the table) and the view seat (0 is the local player, then
// the others in turn order: 1 plays after the local player, and so on).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "qapFW/net/PacketDefine.h"

struct MadeTableSound;

// The most seats any table module has; fixed-size seat arrays use it and
// keep the table's own count beside them.
inline constexpr int kMaxSeats = 3;
template <class T>
using SeatArray = std::array<T, kMaxSeats>;

struct TableDescription {
  using PackageSource = const PacketPackage& (*)();

  std::string packageName;          // the module name the packets are loaded under
  PackageSource packets = nullptr;  // the game connection's records and packets
  int seatCount = 0;                // 2..kMaxSeats
  // Makes the table's sound player for a new session; unset: none.
  std::function<MadeTableSound()> makeSound{};

  bool hasSeat(int seat) const { return seat >= 0 && seat < seatCount; }
};

// The chair that plays `steps` turns after `chair` at a table of
// `seatCount` seats (the next one by default).
int nextSeat(int chair, int seatCount, int steps = 1);
// The view seat of a server chair when the local player sits at
// `localChair`; -1 when `chair` is no chair of the table.
int viewSeatOfChair(int chair, int localChair, int seatCount);
// The server chair shown at view seat `seat`; -1 when `seat` is no seat.
int chairOfViewSeat(int seat, int localChair, int seatCount);
