// The robot against other players on the same deals with the seats swapped:
// each deal is played once with the robot in seat 0 and the opponent in
// seats 1 and 2, and once the other way round. Prints the robot's win rates
// as landlord and as peasants with 95% confidence intervals.
//
//   robot_tournament [--deals N] [--seed S] [--fixed-roles] [--wild]
//                    [--outside "COMMAND"] [--only outside]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Players.h"

using namespace robot;
using namespace tourney;

namespace {

// Plays the robot against each chosen opponent and prints one row of win rates per opponent. The
// command line fills the options, main builds the opponents, and match runs them one after the
// other. For each deal, match draws the cards, seats the players both ways, settles the landlord
// and hands over to playDeal, which asks the seat on turn for plays until the deal ends. Results
// are tallied by the robot's role and turned into percentages with intervals only when printed.
struct Options {
  int deals = 1000;
  uint32_t seed = 1;
  bool fixedRoles = false;
  bool wild = false;
  std::string outside;
  bool onlyOutside = false;
};

struct Tally {
  int games = 0;
  int wins = 0;
  void add(bool won) {
    ++games;
    wins += won;
  }
};

// Wilson score interval at 95%.
void interval(const Tally& t, double& lo, double& hi) {
  // No games would mean a division by zero below.
  if (t.games == 0) {
    lo = hi = 0;
    return;
  }
  // The count is held as a double, so the win share is not cut to an integer. 50 wins of 100 give
  // about 40.4% to 59.6%; 0 of 10 gives 0 to about 27.8%, where a plain normal interval would
  // shrink to nothing.
  const double z = 1.96, n = t.games, p = t.wins / n;
  const double mid = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  lo = mid - half;
  hi = mid + half;
}

std::string rate(const Tally& t) {
  double lo, hi;
  interval(t, lo, hi);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%5.1f%% [%5.1f, %5.1f] of %d", t.games ? 100.0 * t.wins / t.games : 0.0, 100 * lo,
                100 * hi, t.games);
  return buf;
}

// Bidding: each seat once from `first`; the highest call takes the bottom.
int bidding(Agent* seats[3], const DealtCards& cards, int first) {
  // Only a strictly higher call replaces the best, so a tie stays with the earlier seat, and calls
  // of 0 or above 3 count as passes. With first = 2 the seats are asked in the order 2, 0, 1;
  // calls of 1, 1, 2 make seat 1 the landlord. If all pass, the first seat takes the role.
  int best = 0, landlord = -1;
  for (int i = 0; i < 3; ++i) {
    int seat = (first + i) % 3;
    int b = seats[seat]->bid(setOf(cards.hands[size_t(seat)], 0), best);
    if (b > best && b <= 3) {
      best = b;
      landlord = seat;
    }
    // Nothing can outbid a 3, so the remaining seats are not asked.
    if (best == 3) break;
  }
  return landlord < 0 ? first : landlord;
}

struct Result {
  Tally asLandlord, asPeasants;
  int failures = 0;
};

// Plays one deal; true when the robot's side won. A failing player loses.
bool playDeal(Agent* seats[3], bool robotSeat[3], const DealtCards& cards, int bao, int landlord, int& failures) {
  RobotDeal deal;
  deal.start(cards, bao, landlord);
  // The cap of 400 moves ends the loop even when the players never finish the deal.
  for (int moves = 0; !deal.over() && moves < 400; ++moves) {
    const int seat = deal.turn();
    std::string error;
    Play p = seats[seat]->play(deal, seat, error);
    // The play is applied only when the player reported no error. A refused play becomes an error
    // here, so both kinds of failure take the same path below.
    if (error.empty() && !deal.apply(seat, p)) error = "illegal play: " + describe(p.cards);
    if (!error.empty()) {
      std::fprintf(stderr, "seat %d (%s): %s; counted as its loss\n", seat, seats[seat]->name().c_str(),
                   error.c_str());
      ++failures;
      return !robotSeat[seat];
    }
  }
  if (!deal.over()) {
    std::fprintf(stderr, "deal did not end; counted as a loss of both\n");
    return false;
  }
  return robotSeat[deal.winner()] == robotSeat[deal.landlord()] ? robotSeat[deal.landlord()]
                                                                : !robotSeat[deal.landlord()];
}

Result match(Agent& robotAgent, Agent& other, const Options& o) {
  Result r;
  for (int i = 0; i < o.deals; ++i) {
    // Checked before each deal, so a player that has ended does not go on collecting losses for
    // all the deals left.
    if (!other.alive()) {
      std::fprintf(stderr, "%s stopped answering after %d deal(s); the match ends there\n", other.name().c_str(), i);
      break;
    }
    // The generator depends only on the seed and the deal number, so each opponent meets the same
    // cards: seed 1, deal 5 starts from 1000008. Unsigned arithmetic lets large seeds wrap without
    // harm.
    std::mt19937 rng(o.seed * 1000003u + uint32_t(i));
    DealtCards cards = dealCards(rng);
    // Drawn after the cards, so turning wild cards on leaves the dealt cards as they were.
    const int bao = o.wild ? std::uniform_int_distribution<int>(kValueThree, kValueTwo)(rng) : 0;
    for (int swap = 0; swap < 2; ++swap) {
      Agent* seats[3];
      bool robotSeat[3];
      for (int s = 0; s < 3; ++s) {
        // The first pass gives the robot seat 0 alone, the second gives it seats 1 and 2.
        robotSeat[s] = (s == 0) == (swap == 0);
        seats[s] = robotSeat[s] ? &robotAgent : &other;
      }
      // The first bidder moves on with the deal number. Bidding runs anew for each seating, so the
      // two games of a deal may have different landlords.
      const int landlord = o.fixedRoles ? 0 : bidding(seats, cards, i % 3);
      const bool won = playDeal(seats, robotSeat, cards, bao, landlord, r.failures);
      (robotSeat[landlord] ? r.asLandlord : r.asPeasants).add(won);
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Holds the loop index by reference and moves it on, so the loop does not read the value as an
    // option.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--deals") {
      // Text that is not a number reads as 0 and is raised to one deal.
      o.deals = std::max(1, std::atoi(next().c_str()));
    } else if (a == "--seed") {
      o.seed = uint32_t(std::strtoul(next().c_str(), nullptr, 10));
    } else if (a == "--fixed-roles") {
      o.fixedRoles = true;
    } else if (a == "--wild") {
      o.wild = true;
    } else if (a == "--outside") {
      o.outside = next();
    } else if (a == "--only" && next() == "outside") {
      o.onlyOutside = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--deals N] [--seed S] [--fixed-roles] [--wild] [--outside \"COMMAND\"] "
                   "[--only outside]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!o.outside.empty() && o.wild) {
    std::fprintf(stderr, "the outside player's cards have no wild cards: --wild is for the built-in players\n");
    return 2;
  }
  std::printf("%d deals, seed %u, %s, %s; each deal played twice with the seats swapped\n", o.deals, o.seed,
              o.fixedRoles ? "fixed roles (seat 0 is the landlord)" : "roles by bidding",
              o.wild ? "wild cards" : "classic");
  std::printf("%-10s %-36s %-36s\n", "opponent", "robot as landlord", "robot as peasants");
  // One robot serves all the matches, so it is made once, outside the loop over the opponents.
  auto robotAgent = makeRobot();
  std::vector<std::unique_ptr<Agent>> others;
  if (!o.onlyOutside) {
    others.push_back(makeGreedy());
    others.push_back(makeRandom(o.seed));
  }
  if (!o.outside.empty()) {
    auto outside = makeOutside(o.outside);
    if (!outside) {
      std::fprintf(stderr, "cannot start %s\n", o.outside.c_str());
      return 1;
    }
    others.push_back(std::move(outside));
  }
  int failures = 0;
  for (auto& other : others) {
    Result r = match(*robotAgent, *other, o);
    failures += r.failures;
    std::printf("%-10s %-36s %-36s\n", other->name().c_str(), rate(r.asLandlord).c_str(), rate(r.asPeasants).c_str());
    // Shows each row as soon as its match ends, even when the output goes to a file or a pipe.
    std::fflush(stdout);
  }
  if (failures) std::printf("%d deal(s) ended by a failed or illegal answer\n", failures);
  return 0;
}
