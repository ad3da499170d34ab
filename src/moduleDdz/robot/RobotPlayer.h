#pragma once
// The robot's play, without a table around it: given what a seat knows (its
// hand, the trick, the cards seen, the roles) it answers a bid, a rob answer
// or a play. Every play it returns is one of the legal plays of the hand.
//
// The hand is judged by its cheapest split into plays (each play costs about
// one turn, less when it is hard to beat; triples and planes carry small
// cards as kickers; bombs and the rocket count as turns won). Leads shed the
// weakest groups first and keep control; follows take the cheapest play that
// does not spoil the hand; bombs wait until they decide the deal; peasants do
// not overtake each other and feed a partner who is about to go out; near
// the end the cards not yet seen are counted to find plays nobody can beat.
#include <array>
#include <cstdint>
#include <vector>

#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/robot/LegalPlays.h"

namespace robot {

struct Situation {
  int seat = 0;      // 0..kDdzSeats-1
  int landlord = 0;  // 0..kDdzSeats-1
  CardSet hand = 0;
  int bao = 0;              // wild value of the deal, 0 for none
  CCardsType last;          // play to beat; pattern 0 when leading
  CardSet lastCards = 0;
  int lastSeat = -1;        // who made `last`, -1 when leading
  CardSet seen = 0;         // every card played so far, by anyone
  std::array<int, kDdzSeats> counts{};  // cards left per seat
};

// The cards of a full deck as the robot counts them for a deal with wild
// value `bao`: the four cards of the wild value are wild cards.
CardSet fullDeck(int bao);

class RobotPlayer {
 public:
  // Call 0 (no call) to 3; a call must beat `highest` or it is 0.
  int bid(CardSet hand, int bao, int highest);
  // Whether to rob the landlord.
  bool rob(CardSet hand, int bao);
  // A legal play of the hand (a pass only when following).
  Play play(const Situation& s);

  // Cost of a hand: about the turns it needs, less for strong groups.
  double handCost(CardSet hand);
  // Strength of a hand for bidding, higher is stronger.
  double strength(CardSet hand, int bao);

 private:
  double naturalCost(CardSet natural, int pending, int slots);
  Play lead(const Situation& s, const std::vector<Play>& leads);
  Play follow(const Situation& s, const std::vector<Play>& follows);
  // True when no cards outside the seat's hand can beat the play.
  bool unbeatable(const Play& p, const Situation& s);
  CardSet unseen(const Situation& s) const;
  // The first play of a winning line: a play nobody can beat, after which
  // the rest of the hand again wins that way or goes out in one play.
  // `from` is the hand the line starts from; 0 when there is none.
  const Play* winningLine(const Situation& s, CardSet from, const std::vector<Play>& leads);

  // Costs already worked out, by hand and kicker state: a direct-mapped
  // cache, an entry simply overwritten by the next hand that maps there.
  struct Memo {
    uint64_t key = ~0ull;
    double cost = 0;
  };
  static constexpr size_t kMemoBits = 17;
  std::vector<Memo> memo_ = std::vector<Memo>(size_t(1) << kMemoBits);
  std::vector<Play> scratch_;
};

}  // namespace robot
