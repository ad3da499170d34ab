/*
 * Supplies card players behind one Agent interface: the robot, one that plays smallest, a random
 * one, and an outside program reached through pipes. The greedy and random ones choose from the
 * list legal() builds. The outside one is sent each turn as one JSON line made by request() and
 * answers with one line, whose cards parseCards() reads. An empty Play means a pass but also a
 * failed outside turn, so `error` tells the two apart.
 */
#include "Players.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace tourney {

using namespace robot;

nlohmann::json cardsJson(CardSet cards) {
  nlohmann::json out = nlohmann::json::array();
  for (int r = 0; r < kNumRanks; ++r) {
    for (int i = 0; i < countOf(cards, r); ++i) out.push_back(rankText(r));
  }
  return out;
}

// `out` stays 0 on any failure. An empty list is valid and also gives 0, a pass; more than 20
// cards, an unknown or wild rank, or a fifth card of one rank is refused.
bool parseCards(const nlohmann::json& list, CardSet& out) {
  out = 0;
  if (!list.is_array() || list.size() > 20) return false;
  Counts c;
  for (const auto& item : list) {
    if (!item.is_string()) return false;
    int r = rankOfText(item.get<std::string>());
    if (r < 0 || r == kRankWild || ++c[r] > 4) return false;
  }
  out = pack(c);
  return true;
}

nlohmann::json request(const RobotDeal& deal, int seat) {
  nlohmann::json req;
  req["type"] = "play";
  req["seat"] = seat;
  req["landlord"] = deal.landlord();
  req["hand"] = cardsJson(deal.handSet(seat));
  if (deal.leading()) {
    req["last"] = nullptr;
  } else {
    CardSet last = 0;
    // Searches backwards past the passes, which are stored as 0: after a play and one pass, the
    // cards to beat are in the second entry from the end.
    for (auto it = deal.history().rbegin(); it != deal.history().rend(); ++it) {
      if (it->second != 0) {
        last = it->second;
        break;
      }
    }
    req["last"] = {{"seat", deal.lastSeat()}, {"cards", cardsJson(last)}};
  }
  nlohmann::json played = nlohmann::json::array();
  for (const auto& [s, cards] : deal.history()) played.push_back({s, cardsJson(cards)});
  req["played"] = played;
  req["counts"] = {deal.hand(0).size(), deal.hand(1).size(), deal.hand(2).size()};
  return req;
}

namespace {

std::vector<Play> legal(const RobotDeal& deal, int seat) {
  std::vector<Play> plays;
  if (deal.leading()) {
    legalLeads(deal.handSet(seat), deal.bao(), plays);
  } else {
    legalFollows(deal.handSet(seat), deal.bao(), deal.last(), plays);
  }
  return plays;
}

class RobotAgent : public Agent {
 public:
  std::string name() const override { return "robot"; }
  int bid(CardSet hand, int highest) override { return robot_.bid(hand, 0, highest); }
  Play play(const RobotDeal& deal, int seat, std::string&) override { return robot_.play(deal.situation(seat)); }

 private:
  RobotPlayer robot_;
};

// Smallest: the lowest value, then non-bombs before bombs, then fewest cards.
class GreedyAgent : public Agent {
 public:
  std::string name() const override { return "greedy"; }
  int bid(CardSet hand, int highest) override { return highest == 0 ? 1 : 0; }
  Play play(const RobotDeal& deal, int seat, std::string&) override {
    std::vector<Play> plays = legal(deal, seat);
    if (plays.empty()) return Play{};
    return *std::min_element(plays.begin(), plays.end(), [](const Play& a, const Play& b) {
      // Bombs are weighed first: a non-bomb goes before a bomb even when its value is higher.
      // Value and then size decide only between two bombs or two non-bombs.
      if (a.isBomb() != b.isBomb()) return b.isBomb();
      if (a.type.m_nTypeValue != b.type.m_nTypeValue) return a.type.m_nTypeValue < b.type.m_nTypeValue;
      return a.size < b.size;
    });
  }
};

class RandomAgent : public Agent {
 public:
  explicit RandomAgent(uint32_t seed) : rng_(seed) {}
  std::string name() const override { return "random"; }
  int bid(CardSet hand, int highest) override {
    int b = std::uniform_int_distribution<int>(0, 3)(rng_);
    return b > highest ? b : 0;
  }
  Play play(const RobotDeal& deal, int seat, std::string&) override {
    std::vector<Play> plays = legal(deal, seat);
    if (!deal.leading()) plays.push_back(Play{});  // passing is legal when following
    // size() - 1 needs a non-empty list: the pass added above ensures it when following, and a
    // lead relies on legal() finding a play.
    return plays[std::uniform_int_distribution<size_t>(0, plays.size() - 1)(rng_)];
  }

 private:
  std::mt19937 rng_;
};

class OutsideAgent : public Agent {
 public:
  OutsideAgent(pid_t pid, FILE* to, FILE* from) : pid_(pid), to_(to), from_(from) {}
  ~OutsideAgent() override {
    // Closing the pipes first gives the child end of input; waitpid() then reaps it and blocks
    // until it has exited.
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  std::string name() const override { return "outside"; }
  bool alive() const override { return !dead_; }
  Play play(const RobotDeal& deal, int seat, std::string& error) override {
    const std::string line = request(deal, seat).dump() + "\n";
    // The flush is needed because a stream on a pipe is buffered: a request left in the buffer
    // would have both sides waiting for each other.
    if (fputs(line.c_str(), to_) < 0 || fflush(to_) != 0) {
      error = "cannot write to the outside player";
      dead_ = true;
      return Play{};
    }
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&buf, &cap, from_);
    std::string answer = n > 0 ? std::string(buf, size_t(n)) : std::string();
    free(buf);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (n <= 0) {
      error = "no answer from the outside player";
      dead_ = true;
      return Play{};
    }
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    CardSet cards = 0;
    // Unlike a broken pipe, a malformed answer does not set dead_, so alive() stays true and the
    // next turn can still be asked.
    if (j.is_discarded() || !j.is_object() || !j.contains("cards") || !parseCards(j["cards"], cards)) {
      error = "malformed answer: " + answer.substr(0, 200);
      return Play{};
    }
    // Only the cards and their number are filled in; the type is not worked out here.
    Play p;
    p.cards = cards;
    p.size = cardCount(cards);
    return p;
  }

 private:
  pid_t pid_;
  FILE* to_;
  FILE* from_;
  bool dead_ = false;
};

}  // namespace

std::unique_ptr<Agent> makeRobot() { return std::make_unique<RobotAgent>(); }
std::unique_ptr<Agent> makeGreedy() { return std::make_unique<GreedyAgent>(); }
std::unique_ptr<Agent> makeRandom(uint32_t seed) { return std::make_unique<RandomAgent>(seed); }

std::unique_ptr<Agent> makeOutside(const std::string& command) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return nullptr;
  // Without this, writing to a child that has exited would kill the whole process; with it the
  // write fails and play() reports the error.
  signal(SIGPIPE, SIG_IGN);
  pid_t pid = fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  // The parent's copy of the write end has to go, or getline() would not see the end of file after
  // the child exits.
  close(out[1]);
  return std::make_unique<OutsideAgent>(pid, fdopen(in[1], "w"), fdopen(out[0], "r"));
}

}  // namespace tourney
