#pragma once
// Cards counted by value, and the play recognisers that work on such counts.
// Slot v (3..16) counts the natural cards of value v, slot 17 the wild cards;
// slots 0..2 stay 0. The recognisers are pure functions so that the hint
// search can check a group without touching the hand model's own counts.
#include <array>

#include "moduleDdz/logics/CCardsType.h"

constexpr int kTableSlots = 18;
constexpr int kWildSlot = 17;
constexpr int kMaxWild = 4;
constexpr int kMaxPlayCards = 20;

using CardTable = std::array<int, kTableSlots>;

namespace cardrules {

// How the played-as values of the wild cards are written for a match.
enum class Fill {
  None,
  PairWild,  // the single wild card of a pair plays the pair's value
  AllWild,   // every wild card plays the value
  Triple31,  // the first 3 - c(v) wild cards play v
  Four411,   // the first 4 - c(v) wild cards play v
  Run,       // run fill over fillCards / fillGroup values of fillGroup cards
  List32,
  List422,
  List3322,
  List333222,
};

// Result of one classification.
struct Match {
  CCardsType type;
  Fill fill = Fill::None;
  int fillCards = 0;  // m of the run fill
  int fillGroup = 0;  // k of the run fill
};

// Each recogniser returns the play's value, 0 when the counts are no such play.
int is2(const CardTable& t, int bao);
int is3(const CardTable& t, int bao);
int isHardBomb(const CardTable& t, int bao);
int isSoftBomb(const CardTable& t, int bao);
int is31(const CardTable& t, int bao);
int is32(const CardTable& t, int bao);
int isSeries(const CardTable& t, int bao);
int isDoubleSeries(const CardTable& t, int bao);
int isThreeSeries(const CardTable& t, int bao);
int is411(const CardTable& t, int bao);
int is422(const CardTable& t, int bao);
int is3311(const CardTable& t, int bao);
int is3322(const CardTable& t, int bao);
int is333111(const CardTable& t, int bao);
int is333222(const CardTable& t, int bao);
int is33331111(const CardTable& t, int bao);
int is531(const CardTable& t, int bao);

// Classifies n counted cards. `required` is the pattern number a following
// play must have (0: any); only some card counts consult it. `singleValue` is
// the value of a one-card play (a joker 16 + its colour).
// Plays of two or more cards (classify's work past the single card).
Match classifyMany(const CardTable& t, int n, int bao, int required, int singleValue);

// One card is always a single, of its value: answered inline, since the hint
// search classifies every single it offers.
inline Match classify(const CardTable& t, int n, int bao, int required, int singleValue) {
  if (n == 1) {
    Match m;
    m.type = CCardsType{kBombNone, kTypeSingle, singleValue};
    return m;
  }
  return classifyMany(t, n, bao, required, singleValue);
}

}  // namespace cardrules
