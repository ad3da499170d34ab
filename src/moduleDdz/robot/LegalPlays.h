#pragma once
// Every legal play of a hand: every lead, or every play that beats a last
// play, each distinct set of cards once, with the type the rules engine gives
// it. Built on the rules engine's count tables: a set of cards is a play when
// cardrules::classify reads it as one (with the last play's pattern number as
// the required one when following), and it follows when it beats the last
// play as CompareCards says.
//
// Without wild cards the plays are built pattern by pattern, already typed.
// With wild cards every way of completing a group with them is a candidate;
// the candidates are deduplicated and classified by the rules engine.
#include <vector>

#include "moduleDdz/logics/CCardsType.h"
#include "moduleDdz/robot/RobotCards.h"

namespace robot {

struct Play {
  CardSet cards = 0;  // empty: a pass
  CCardsType type;
  int size = 0;

  bool isPass() const { return cards == 0; }
  bool isBomb() const { return type.m_nTypeBomb != kBombNone; }
};

// The rules engine's reading of a set of cards (all 0 when it is no play).
// `bao` is the deal's wild value, `required` the pattern number a follow must
// have (0 when leading).
CCardsType classifyCards(CardSet cards, int bao, int required);
// CompareCards on two types: 1 when `own` beats `last`.
bool beats(const CCardsType& own, const CCardsType& last);
// Cards in a play of the type, 0 for a type that has no fixed size.
int cardsOfType(const CCardsType& t);

// Appends every lead of `hand` to `out` (which is cleared first).
void legalLeads(CardSet hand, int bao, std::vector<Play>& out);
// Appends every play of `hand` that beats `last` (a pass is not included).
// A `last` of pattern 0 is nothing to beat: the leads.
void legalFollows(CardSet hand, int bao, const CCardsType& last, std::vector<Play>& out);

}  // namespace robot
