// A rule-based outside player for the tournament: reads one JSON request a
// line on its standard input, answers one JSON line {"cards": [...]}.
//
// Its rules, the usual ones of a careful human player: lead the group that
// holds the lowest card, as long as possible (a straight or a plane before a
// triple, a triple with the lowest kicker, then pairs and singles), keep twos,
// jokers and bombs for last; follow with the smallest play of the same kind
// that breaks no pair, triple or bomb of the hand; never beat the partner;
// when an opponent is down to a few cards, beat it with anything, bombs too.
#include <algorithm>
#include <iostream>
#include <string>

#include "Players.h"

using namespace robot;
using tourney::parseCards;

namespace {

// How much a play breaks up the hand: cards taken from ranks held more often
// than the play takes, plus twos and jokers spent.
double breakage(CardSet hand, const Play& p) {
  double cost = 0;
  for (int r = 0; r < kNumRanks; ++r) {
    int took = countOf(p.cards, r), had = countOf(hand, r);
    if (took > 0 && took < had) cost += had == 4 ? 3 : 1;
    if (took > 0 && r >= kRankTwo) cost += 1.5 * took;
  }
  return cost;
}

int lowestRank(CardSet s) {
  for (int r = 0; r < kNumRanks; ++r) {
    if (countOf(s, r)) return r;
  }
  return kNumRanks;
}

Play decide(const nlohmann::json& req) {
  CardSet hand = 0, lastCards = 0;
  parseCards(req.value("hand", nlohmann::json::array()), hand);
  const int seat = req.value("seat", 0), landlord = req.value("landlord", 0);
  std::array<int, 3> counts{17, 17, 17};
  if (req.contains("counts") && req["counts"].is_array() && req["counts"].size() == 3) {
    for (int i = 0; i < 3; ++i) counts[size_t(i)] = req["counts"][size_t(i)].get<int>();
  }
  int lastSeat = -1;
  if (req.contains("last") && req["last"].is_object()) {
    lastSeat = req["last"].value("seat", -1);
    parseCards(req["last"]["cards"], lastCards);
  }
  int enemyMin = 20;
  for (int s = 0; s < 3; ++s) {
    bool enemy = seat == landlord ? s != seat : s == landlord;
    if (enemy) enemyMin = std::min(enemyMin, counts[size_t(s)]);
  }
  std::vector<Play> plays;
  if (lastSeat < 0 || lastSeat == seat) {
    legalLeads(hand, 0, plays);
    for (const Play& p : plays) {
      if (p.cards == hand) return p;
    }
    // A partner down to one card gets the lowest single.
    const int partnerSeat = seat == landlord ? -1 : 3 - seat - landlord;
    if (partnerSeat >= 0 && counts[size_t(partnerSeat)] == 1 && counts[size_t(landlord)] > 1) {
      for (const Play& p : plays) {
        if (p.type.m_nTypeNum == kTypeSingle) return p;  // the lowest comes first
      }
    }
    // The group with the lowest card, longest first, without twos, jokers or
    // bombs while anything else is left.
    const Play* best = nullptr;
    double bestScore = 1e9;
    for (const Play& p : plays) {
      double score = lowestRank(p.cards) * 10.0 - p.size + breakage(hand, p) * 4;
      if (p.isBomb()) score += 200;
      if (enemyMin == 1 && p.type.m_nTypeNum == kTypeSingle) score += 100 - p.type.m_nTypeValue;
      if (enemyMin == 2 && p.type.m_nTypeNum == kTypePair) score += 60 - p.type.m_nTypeValue;
      if (score < bestScore) {
        bestScore = score;
        best = &p;
      }
    }
    return best ? *best : Play{};
  }
  const bool partner = seat != landlord && lastSeat != landlord;
  if (partner) return Play{};
  CCardsType last = classifyCards(lastCards, 0, 0);
  legalFollows(hand, 0, last, plays);
  const bool urgent = enemyMin <= 4;
  const Play* best = nullptr;
  double bestScore = 1e9;
  for (const Play& p : plays) {
    if (p.cards == hand) return p;
    double score = breakage(hand, p) * 10 + p.type.m_nTypeValue;
    if (p.isBomb()) {
      if (!urgent && cardCount(hand - p.cards) > 2) continue;
      score += 50;
    }
    if (!urgent && breakage(hand, p) >= 3) continue;
    if (score < bestScore) {
      bestScore = score;
      best = &p;
    }
  }
  return best ? *best : Play{};
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    nlohmann::json req = nlohmann::json::parse(line, nullptr, false);
    Play p;
    if (!req.is_discarded() && req.value("type", "") == "play") p = decide(req);
    std::cout << nlohmann::json{{"cards", tourney::cardsJson(p.cards)}}.dump() << std::endl;
  }
  return 0;
}
