#pragma once
// The three-player table as the shared table layer sees it, and the deal's
// numbers of the three-player rules.
#include "moduleTable/TableDescription.h"

inline constexpr int kDdzSeats = 3;
static_assert(kDdzSeats <= kMaxSeats);

// A deal: 54 cards, 17 to each seat, 3 bottom cards for the landlord.
inline constexpr int kDeckCards = 54;
inline constexpr int kHandCards = 17;
inline constexpr int kBottomCards = 3;
static_assert(kDdzSeats * kHandCards + kBottomCards == kDeckCards);

// Package "moduleDdz" with the three-player packets, three seats, the
// game's sound player.
const TableDescription& ddzTable();
