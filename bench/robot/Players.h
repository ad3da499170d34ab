#pragma once
// The players of the tournament: the robot, a greedy player (always the
// smallest legal play), a random legal player and an outside program spoken
// to in JSON lines; and the JSON of those lines.
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "moduleDdz/robot/RobotDeal.h"

namespace tourney {

using robot::Play;
using robot::RobotDeal;

class Agent {
 public:
  virtual ~Agent() = default;
  virtual std::string name() const = 0;
  virtual int bid(robot::CardSet hand, int highest) { return 0; }
  // A play for the seat on turn; `error` set when the player failed (an
  // illegal or malformed answer).
  virtual Play play(const RobotDeal& deal, int seat, std::string& error) = 0;
  // False once the player can no longer answer at all (its program ended).
  virtual bool alive() const { return true; }
};

std::unique_ptr<Agent> makeRobot();
std::unique_ptr<Agent> makeGreedy();
std::unique_ptr<Agent> makeRandom(uint32_t seed);
// Starts `command` once (through /bin/sh); nullptr when it cannot start.
std::unique_ptr<Agent> makeOutside(const std::string& command);

// The request line of a decision, as the outside player reads it.
nlohmann::json request(const RobotDeal& deal, int seat);
nlohmann::json cardsJson(robot::CardSet cards);
// Cards of a JSON list of card texts; false when it is malformed.
bool parseCards(const nlohmann::json& list, robot::CardSet& out);

}  // namespace tourney
