#pragma once
// The two-player table as the shared table layer sees it, and the deal's
// numbers of the two-player game as the local server plays it.
#include "moduleTable/TableDescription.h"

inline constexpr int kDdzTwoSeats = 2;
static_assert(kDdzTwoSeats <= kMaxSeats);

// Package "moduleDdzTwo" with the two-player packets, two seats, the game's
// sound player (the three-player one: the same sounds and voices).
const TableDescription& ddzTwoTable();

// The view seats of a two-player table: the local seat and the opponent's,
// which sits where the three-player table has its left seat. The middle
// seat object exists and is never shown; no chair maps to it.
inline constexpr int kTwoLocalSeat = 0;
inline constexpr int kTwoHiddenSeat = 1;
inline constexpr int kTwoOpponentSeat = 2;

// The view seat of a server chair when the local player sits at
// `localChair`: even sum the local seat, odd sum the opponent's; a chair or
// own chair outside 0..1 maps to -1 (never by parity).
int twoSeatOfChair(int chair, int localChair);
