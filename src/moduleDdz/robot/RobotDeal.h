#pragma once
// One deal of the three-seat game as the robot engine, the self-play tests
// and the tournament run it: the dealt cards, the landlord, the trick and
// every play so far. Each play is checked by the rules engine (PlayCard) on
// the seat's own card records before it is applied.
#include <array>
#include <random>
#include <utility>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/robot/RobotPlayer.h"

namespace robot {

struct DealtCards {
  std::array<std::vector<CCard>, kDdzSeats> hands;  // kHandCards each
  std::vector<CCard> bottom;                // the three landlord cards
};

// A shuffled deck dealt into a hand per seat and the bottom.
DealtCards dealCards(std::mt19937& rng);
// The good-card deal: of a few shuffles, the one whose hand of `seat` is the
// strongest.
DealtCards dealGoodCards(std::mt19937& rng, int seat, RobotPlayer& judge);

class RobotDeal {
 public:
  // Starts the play: `landlord` takes the bottom cards and leads.
  void start(const DealtCards& cards, int bao, int landlord);

  // The seat's view of the deal.
  Situation situation(int seat) const;
  // Checks the play with the rules engine and applies it. A pass is refused
  // when the seat leads. Returns false (and changes nothing) when the play is
  // not legal or it is not the seat's turn.
  bool apply(int seat, const Play& play);
  // The cards a play takes from the seat's hand, with the played-as values of
  // wild cards written by the rules engine (valid after a successful apply:
  // the last play's records).
  const std::vector<CCard>& lastRecords() const { return lastRecords_; }

  bool over() const { return winner_ >= 0; }
  int winner() const { return winner_; }
  bool landlordWon() const { return winner_ == landlord_; }
  // Spring: the winning side's opponents (nearly) never played.
  bool spring() const;
  int turn() const { return turn_; }
  int landlord() const { return landlord_; }
  int bao() const { return bao_; }
  int bombs() const { return bombs_; }
  const CCardsType& last() const { return last_; }
  int lastSeat() const { return lastSeat_; }
  bool leading() const { return lastSeat_ < 0 || lastSeat_ == turn_; }
  const std::vector<CCard>& hand(int seat) const { return cards_[size_t(seat)]; }
  CardSet handSet(int seat) const { return setOf(cards_[size_t(seat)], bao_); }
  // Every play so far, passes as empty sets.
  const std::vector<std::pair<int, CardSet>>& history() const { return history_; }

 private:
  std::array<std::vector<CCard>, kDdzSeats> cards_;
  std::array<int, kDdzSeats> playsMade_{};
  int bao_ = 0;
  int landlord_ = 0;
  int turn_ = 0;
  int lastSeat_ = -1;
  CCardsType last_;
  CardSet lastCards_ = 0;
  CardSet seen_ = 0;
  int bombs_ = 0;
  int winner_ = -1;
  std::vector<std::pair<int, CardSet>> history_;
  std::vector<CCard> lastRecords_;
};

}  // namespace robot
