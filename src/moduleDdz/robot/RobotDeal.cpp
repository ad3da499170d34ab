/*
 * Deals the cards and referees one deal from the landlord's lead to the first empty hand. After
 * start, each seat in turn decides on its situation, and apply checks the play, updates the trick
 * and moves the turn on. lastSeat_ tells who holds the trick, and a seat leads when the turn has
 * come back to it.
 */
#include "moduleDdz/robot/RobotDeal.h"

#include <algorithm>

#include "moduleDdz/logics/PlayCard.h"

namespace robot {

DealtCards dealCards(std::mt19937& rng) {
  std::vector<CCard> deck;
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    for (int s = 0; s < kNumSuits; ++s) deck.push_back(CCard{s, v, 0});
  }
  deck.push_back(CCard{kColorSmallJoker, kValueJoker, 0});
  deck.push_back(CCard{kColorBigJoker, kValueJoker, 0});
  std::shuffle(deck.begin(), deck.end(), rng);
  DealtCards d;
  for (int seat = 0; seat < kDdzSeats; ++seat) {
    d.hands[size_t(seat)].assign(deck.begin() + seat * kHandCards, deck.begin() + (seat + 1) * kHandCards);
  }
  d.bottom.assign(deck.begin() + kDdzSeats * kHandCards, deck.end());
  return d;
}

DealtCards dealGoodCards(std::mt19937& rng, int seat, RobotPlayer& judge) {
  DealtCards best = dealCards(rng);
  double bestStrength = judge.strength(setOf(best.hands[size_t(seat)], 0), 0);
  for (int i = 0; i < 5; ++i) {
    DealtCards d = dealCards(rng);
    double s = judge.strength(setOf(d.hands[size_t(seat)], 0), 0);
    // A later deal must be strictly stronger to replace the best of the six, and all are judged
    // without a wild value.
    if (s > bestStrength) {
      bestStrength = s;
      best = std::move(d);
    }
  }
  return best;
}

void RobotDeal::start(const DealtCards& cards, int bao, int landlord) {
  *this = RobotDeal{};
  cards_ = cards.hands;
  bao_ = bao;
  landlord_ = landlord;
  auto& lord = cards_[size_t(landlord)];
  lord.insert(lord.end(), cards.bottom.begin(), cards.bottom.end());
  for (auto& h : cards_) sortHandOrder(h, bao_);
  turn_ = landlord;
}

Situation RobotDeal::situation(int seat) const {
  Situation s;
  s.seat = seat;
  s.landlord = landlord_;
  s.hand = handSet(seat);
  s.bao = bao_;
  // A seat about to lead sees no play to beat, while the others still see the last one.
  if (!leading() || seat != turn_) {
    s.last = last_;
    s.lastCards = lastCards_;
    s.lastSeat = lastSeat_;
  }
  if (seat == turn_ && leading()) {
    s.last = CCardsType{};
    s.lastSeat = -1;
  }
  s.seen = seen_;
  for (int i = 0; i < kDdzSeats; ++i) s.counts[size_t(i)] = int(cards_[size_t(i)].size());
  return s;
}

bool RobotDeal::apply(int seat, const Play& play) {
  if (over() || seat != turn_) return false;
  const bool lead = leading();
  auto& hand = cards_[size_t(seat)];
  if (play.isPass()) {
    if (lead) return false;
    history_.push_back({seat, 0});
    // A pass leaves lastSeat_ alone: if seat 0 plays and seats 1 and 2 pass, the turn returns to
    // 0, which then leads.
    turn_ = nextSeat(turn_, kDdzSeats);
    return true;
  }
  // pickCards would quietly return fewer records for cards the hand lacks, so this comes first.
  if (!contains(setOf(hand, bao_), play.cards)) return false;
  // The rules engine has the last word on every play.
  PlayCard rules;
  rules.SetBaoValue(bao_);
  rules.m_cCards = hand;
  if (!rules.CheckCards(pickCards(hand, play.cards, bao_))) return false;
  if (rules.CheckChoosing(lead ? 0 : last_.m_nTypeNum) != 1) return false;
  if (!lead && rules.CompareCards(last_) != 1) return false;
  // All checks are done; the deal's state changes only from here on.
  lastRecords_ = rules.m_choose_cCards;
  takeCards(hand, play.cards, bao_);
  last_ = rules.m_cDiscardingType;
  lastCards_ = play.cards;
  lastSeat_ = seat;
  // Adding whole words cannot carry between ranks, as a deck has at most four cards of a rank.
  seen_ += play.cards;
  if (last_.m_nTypeBomb != kBombNone) ++bombs_;
  ++playsMade_[size_t(seat)];
  history_.push_back({seat, play.cards});
  if (hand.empty()) {
    winner_ = seat;
    return true;
  }
  turn_ = nextSeat(turn_, kDdzSeats);
  return true;
}

bool RobotDeal::spring() const {
  if (!over()) return false;
  if (landlordWon()) {
    for (int s = 0; s < kDdzSeats; ++s) {
      if (s != landlord_ && playsMade_[size_t(s)] > 0) return false;
    }
    return true;
  }
  // The landlord's opening lead is allowed for, so one play still counts as a spring; passes are
  // not in playsMade_.
  return playsMade_[size_t(landlord_)] <= 1;
}

}  // namespace robot
