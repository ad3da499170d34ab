#include "moduleDdz/robot/RobotPlayer.h"

#include <algorithm>
#include <unordered_map>

namespace robot {
namespace {

// Costs of the groups a hand splits into, in turns.
constexpr double kBombCost = -1.2;    // a bomb wins a turn back
constexpr double kRocketCost = -1.0;
constexpr double kKickerSaving = 0.95;  // a small card carried by a triple
constexpr int kWeakSingleTop = 8;       // up to the jack a single is a kicker
constexpr int kWeakPairTop = 8;         // and so is a pair

double smallCost(int k, int r) {
  static constexpr double singles[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.9, 0.7, 0.45, 0.3, 0.1};
  static constexpr double pairs[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.95, 0.8, 0.55, 0.3};
  return k == 1 ? singles[r] : pairs[r];
}
double tripleCost(int r) { return r <= 9 ? 0.95 : r == 10 ? 0.8 : r == 11 ? 0.6 : 0.3; }
double runCost(int k, int len, int top) {
  double c = k == 1 ? 0.95 - 0.04 * (len - 5) : 0.85;
  if (top >= kRankAce) c -= 0.25;
  else if (top >= kRankAce - 1) c -= 0.1;
  return c;
}

int nextSeat(int seat) { return ::nextSeat(seat, kDdzSeats); }

// The other peasant of a peasant; -1 for the landlord.
int partnerOf(int seat, int landlord) {
  if (seat == landlord) return -1;
  for (int p = 0; p < kDdzSeats; ++p)
    if (p != seat && p != landlord) return p;
  return -1;
}

// How weak a play is to lead: low values first.
double leadOrder(const Play& p) { return 0.07 * (p.type.m_nTypeValue - kValueThree); }

}  // namespace

CardSet fullDeck(int bao) {
  Counts c;
  for (int r = 0; r < kNumValueRanks; ++r) c[r] = 4;
  c[kRankSmallJoker] = c[kRankBigJoker] = 1;
  if (bao >= kValueThree && bao <= kValueTwo) {
    c[rankOfValue(bao)] = 0;
    c[kRankWild] = 4;
  }
  return pack(c);
}

double RobotPlayer::naturalCost(CardSet set, int p, int t) {
  if (set == 0) return 0;
  const uint64_t key = set | (uint64_t(p) << 60) | (uint64_t(t) << 62);
  Memo& slot = memo_[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits))];
  if (slot.key == key) return slot.cost;
  int r = 0;
  while (countOf(set, r) == 0) ++r;
  const int c = countOf(set, r);
  double best = 1e9;
  auto consider = [&best](double v) { best = std::min(best, v); };
  for (int k = 1; k <= std::min(c, r >= kRankSmallJoker ? 1 : 2); ++k) {
    const CardSet rest = set - one(r, k);
    const bool weak = r <= (k == 1 ? kWeakSingleTop : kWeakPairTop);
    if (weak && t > 0) consider(naturalCost(rest, p, t - 1));
    consider(smallCost(k, r) + naturalCost(rest, weak ? std::min(p + 1, 3) : p, t));
  }
  if (c >= 3 && r < kNumValueRanks) {
    const CardSet rest = set - one(r, 3);
    if (p > 0) consider(tripleCost(r) - kKickerSaving + naturalCost(rest, p - 1, t));
    consider(tripleCost(r) + naturalCost(rest, p, std::min(t + 1, 3)));
  }
  if (c == 4) consider(kBombCost + naturalCost(set - one(r, 4), p, t));
  if (r == kRankSmallJoker && countOf(set, kRankBigJoker)) {
    consider(kRocketCost + naturalCost(set - one(kRankSmallJoker) - one(kRankBigJoker), p, t));
  }
  if (r <= kRankAce) {
    for (int k = 1; k <= 3; ++k) {
      const int minLen = k == 1 ? kMinSeries : k == 2 ? kMinDoubleSeries : kMinThreeSeries;
      CardSet run = 0;
      for (int len = 1; r + len - 1 <= kRankAce; ++len) {
        const int top = r + len - 1;
        if (countOf(set, top) < k) break;
        run += one(top, k);
        if (len < minLen) continue;
        if (k < 3) {
          consider(runCost(k, len, top) + naturalCost(set - run, p, t));
        } else {
          const int carried = std::min(p, len);
          consider(runCost(2, len, top) - carried * kKickerSaving +
                   naturalCost(set - run, p - carried, std::min(t + len - carried, 3)));
        }
      }
    }
  }
  // The recursion may have reused the slot: look it up again.
  Memo& store = memo_[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits))];
  store.key = key;
  store.cost = best;
  return best;
}

double RobotPlayer::handCost(CardSet hand) {
  int wild = countOf(hand, kRankWild);
  CardSet natural = hand - one(kRankWild, wild);
  // Each wild card goes where it helps most.
  for (int i = 0; i < wild; ++i) {
    double best = 1e9;
    CardSet pick = natural + one(kRankTwo);
    for (int r = 0; r < kNumValueRanks; ++r) {
      if (countOf(natural, r) >= 4) continue;
      double v = naturalCost(natural + one(r), 0, 0);
      if (v < best) {
        best = v;
        pick = natural + one(r);
      }
    }
    natural = pick;
  }
  return naturalCost(natural, 0, 0) - 0.1 * wild;
}

double RobotPlayer::strength(CardSet hand, int bao) {
  double s = 3.0 * countOf(hand, kRankBigJoker) + 2.5 * countOf(hand, kRankSmallJoker) +
             1.5 * countOf(hand, kRankTwo) + 1.3 * countOf(hand, kRankWild) + 0.5 * countOf(hand, kRankAce);
  for (int r = 0; r < kNumValueRanks; ++r) {
    if (countOf(hand, r) == 4) s += 2.0;
  }
  return s + 0.8 * (7.0 - handCost(hand));
}

int RobotPlayer::bid(CardSet hand, int bao, int highest) {
  const double s = strength(hand, bao);
  // Calibrated on self-play: a landlord of strength 5 wins about half its deals,
  // of 6.5 three in five, of 8 two in three.
  int want = s >= 8.0 ? 3 : s >= 6.5 ? 2 : s >= 5.0 ? 1 : 0;
  return want > highest ? want : 0;
}

bool RobotPlayer::rob(CardSet hand, int bao) { return strength(hand, bao) >= 7.0; }

CardSet RobotPlayer::unseen(const Situation& s) const {
  Counts all = unpack(fullDeck(s.bao)), mine = unpack(s.hand), gone = unpack(s.seen);
  for (int r = 0; r < kNumRanks; ++r) all[r] = std::max(0, all[r] - mine[r] - gone[r]);
  return pack(all);
}

bool RobotPlayer::unbeatable(const Play& p, const Situation& s) {
  const CardSet others = unseen(s);
  if (cardCount(others) > 24) return false;  // too early to count
  legalFollows(others, s.bao, p.type, scratch_);
  return scratch_.empty();
}

const Play* RobotPlayer::winningLine(const Situation& s, CardSet from, const std::vector<Play>& leads) {
  if (cardCount(from) > 14 || cardCount(unseen(s)) > 24) return nullptr;
  std::vector<const Play*> tops;
  for (const Play& p : leads) {
    if (contains(from, p.cards) && unbeatable(p, s)) tops.push_back(&p);
  }
  if (tops.empty()) return nullptr;
  std::unordered_map<CardSet, bool> known;
  auto wins = [&](auto&& self, CardSet h, int depth) -> bool {
    if (h == 0 || classifyCards(h, s.bao, 0).m_nTypeNum != kTypeNone) return true;
    if (depth == 0) return false;
    if (auto it = known.find(h); it != known.end()) return it->second;
    bool ok = false;
    for (const Play* t : tops) {
      if (contains(h, t->cards) && self(self, h - t->cards, depth - 1)) {
        ok = true;
        break;
      }
    }
    known[h] = ok;
    return ok;
  };
  for (const Play* t : tops) {
    if (contains(from, t->cards) && wins(wins, from - t->cards, 4)) return t;
  }
  return nullptr;
}

Play RobotPlayer::play(const Situation& s) {
  std::vector<Play> plays;
  const bool leading = s.last.m_nTypeNum == kTypeNone || s.lastSeat == s.seat || s.lastSeat < 0;
  if (leading) {
    legalLeads(s.hand, s.bao, plays);
  } else {
    legalFollows(s.hand, s.bao, s.last, plays);
  }
  for (const Play& p : plays) {
    if (p.cards == s.hand) return p;  // out in one play
  }
  if (leading) return lead(s, plays);
  if (plays.empty()) return Play{};
  return follow(s, plays);
}

Play RobotPlayer::lead(const Situation& s, const std::vector<Play>& leads) {
  const bool landlord = s.seat == s.landlord;
  const int partner = landlord ? -1 : partnerOf(s.seat, s.landlord);
  int enemyMin = 20;
  for (int seat = 0; seat < kDdzSeats; ++seat) {
    if (seat != s.seat && seat != partner) enemyMin = std::min(enemyMin, s.counts[size_t(seat)]);
  }
  // A partner about to go out gets the lowest single (or pair) to finish on,
  // unless the landlord could go out on it first.
  if (partner >= 0 && s.counts[size_t(partner)] <= 2 && s.counts[size_t(s.landlord)] > 2) {
    const int want = s.counts[size_t(partner)] == 2 ? kTypePair : kTypeSingle;
    for (int kind : {want, int(kTypeSingle)}) {
      const Play* low = nullptr;
      for (const Play& p : leads) {
        if (p.type.m_nTypeNum == kind && countOf(p.cards, kRankWild) == 0 &&
            (!low || p.type.m_nTypeValue < low->type.m_nTypeValue)) {
          low = &p;
        }
      }
      if (low) return *low;
    }
  }
  const bool counting = cardCount(unseen(s)) <= 24;
  if (counting && countOf(s.hand, kRankWild) == 0) {
    if (const Play* line = winningLine(s, s.hand, leads)) return *line;
  }
  // With wild cards the plays are many: judge the ones with fewest wild cards.
  std::vector<const Play*> pool;
  for (const Play& p : leads) pool.push_back(&p);
  if (pool.size() > 160) {
    std::stable_sort(pool.begin(), pool.end(), [](const Play* a, const Play* b) {
      return countOf(a->cards, kRankWild) < countOf(b->cards, kRankWild);
    });
    pool.resize(160);
  }
  auto lonePenalty = [&](const Play& p) {
    if (enemyMin == 1 && p.type.m_nTypeNum == kTypeSingle) {
      return 2.5 + 0.02 * (kValueBigJokerSingle - p.type.m_nTypeValue);
    }
    if (enemyMin == 2 && p.type.m_nTypeNum == kTypePair) return 2.0;
    return 0.0;
  };
  std::vector<std::pair<double, const Play*>> scored;
  scored.reserve(pool.size());
  for (const Play* p : pool) {
    const CardSet rest = s.hand - p->cards;
    double score = handCost(rest) + leadOrder(*p) - 0.22 * p->size + 0.15 * countOf(p->cards, kRankWild);
    if (p->isBomb()) score += 1.2;
    scored.push_back({score + lonePenalty(*p), p});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (counting || enemyMin <= 2) {
    // Count the cards not yet seen for the best few: a play nobody can beat
    // keeps the lead, and followed by the rest in one play it wins.
    const size_t checked = std::min<size_t>(scored.size(), 12);
    for (size_t i = 0; i < checked; ++i) {
      const Play& p = *scored[i].second;
      if (!unbeatable(p, s)) continue;
      if (classifyCards(s.hand - p.cards, s.bao, 0).m_nTypeNum != kTypeNone) return p;
      scored[i].first -= 0.3 + lonePenalty(p);
    }
    // The highest single is worth checking against a lone card too.
    if (enemyMin == 1) {
      for (auto& [score, p] : scored) {
        if (p->type.m_nTypeNum == kTypeSingle && p->cards == one(kRankBigJoker)) score -= lonePenalty(*p);
      }
    }
  }
  const Play* best = nullptr;
  double bestScore = 1e18;
  for (const auto& [score, p] : scored) {
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best ? *best : leads.front();
}

Play RobotPlayer::follow(const Situation& s, const std::vector<Play>& follows) {
  const bool landlord = s.seat == s.landlord;
  const int partner = landlord ? -1 : partnerOf(s.seat, s.landlord);
  // A play nobody can beat, followed by the rest in one play, wins.
  const bool counting = cardCount(unseen(s)) <= 24;
  if (counting) {
    std::vector<Play> leads;
    if (countOf(s.hand, kRankWild) == 0) legalLeads(s.hand, s.bao, leads);
    for (const Play& p : follows) {
      const CardSet rest = s.hand - p.cards;
      if (!unbeatable(p, s)) continue;
      if (classifyCards(rest, s.bao, 0).m_nTypeNum != kTypeNone) return p;
      if (!leads.empty() && winningLine(s, rest, leads)) return p;
    }
  }
  // Never overtake a partner who holds the trick, unless the landlord, next
  // after us, is about to go out and the partner's play is weak.
  // Sitting just before the landlord, a weak single or pair of the partner is
  // pressed with a higher card that costs the hand nothing, so the landlord
  // cannot shed cheaply.
  bool pressing = false;
  if (s.lastSeat == partner) {
    const bool weak = s.last.m_nTypeValue < kValueJack && s.last.m_nTypeBomb == kBombNone &&
                      (s.last.m_nTypeNum == kTypeSingle || s.last.m_nTypeNum == kTypePair);
    const bool beforeLandlord = nextSeat(s.seat) == s.landlord;
    if (!(beforeLandlord && weak)) return Play{};
    pressing = true;
  }
  int enemyMin = 20;
  for (int seat = 0; seat < kDdzSeats; ++seat) {
    if (seat != s.seat && seat != partner) enemyMin = std::min(enemyMin, s.counts[size_t(seat)]);
  }
  // Winning the trick matters when an enemy is close to going out, and when
  // the partner holds one card: the lead then feeds it.
  const bool feed = partner >= 0 && s.counts[size_t(partner)] == 1;
  const bool danger = s.counts[size_t(s.lastSeat)] <= 4 || enemyMin <= 3 || feed;
  const double base = handCost(s.hand);
  const Play* best = nullptr;
  double bestScore = 1e18;
  for (const Play& p : follows) {
    const CardSet rest = s.hand - p.cards;
    const double after = handCost(rest);
    if (p.isBomb() && !danger && after > 1.5) continue;  // keep bombs for when they matter
    double score = after - base + 0.03 * (p.type.m_nTypeValue - kValueThree) + 0.15 * countOf(p.cards, kRankWild);
    if (p.isBomb()) score += 0.6;
    // Against an enemy with one card, the highest single holds best.
    if (danger && p.type.m_nTypeNum == kTypeSingle && enemyMin == 1) score -= 0.1 * p.type.m_nTypeValue;
    if (score < bestScore) {
      bestScore = score;
      best = &p;
    }
  }
  if (!best) return Play{};
  if (pressing) {
    const bool high = best->type.m_nTypeValue >= kValueQueen && best->type.m_nTypeValue <= kValueAce;
    return high && !best->isBomb() && bestScore <= 0.1 ? *best : Play{};
  }
  if (danger) return *best;
  // Landlords contest every trick; a peasant lets a cheap landlord play go
  // only when beating it would spoil the hand.
  const double threshold = landlord ? 0.7 : (s.lastSeat == s.landlord ? 0.55 : 0.3);
  return bestScore <= threshold ? *best : Play{};
}

}  // namespace robot
