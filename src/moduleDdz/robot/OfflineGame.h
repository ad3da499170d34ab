#pragma once
// The offline game's side of the table controller: the coin check before a
// deal, the coin results of the lobby's pop-ups and payments, the good-card
// deal, and the engine's life from creation to destruction. The controller
// owns one OfflineGame and implements OfflineHost; everything shown on the
// screen goes through the host, so this part runs (and is tested) without a
// table view.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "moduleDdz/robot/RobotAi.h"

// What the offline game asks of the table controller and its view.
class OfflineHost {
 public:
  virtual ~OfflineHost() = default;
  // The lobby's message pop-up (types 1004 gift, 1005 come back tomorrow,
  // 2 coin purchase with the coins needed).
  virtual void showMessagePopup(int type, const std::string& text, int64_t need) = 0;
  // An engine event for the handler that its server packet reaches online
  // (robotEventHandler names it); `event` is {"message": record}.
  virtual void onRobotEvent(const char* handler, const Json& event) = 0;
  virtual void showReadyChange() = 0;              // ready and change-table buttons
  virtual void hideActionButtons() = 0;
  virtual void showSeatCoins(int64_t coins) = 0;   // the local seat's coins
  virtual void showGoodCardCount(int64_t count) = 0;
  virtual void leaveOfflineTable() = 0;            // as the exit button
};

// The controller handler of an engine event id, nullptr for an id the table
// does not handle.
const char* robotEventHandler(int eventId);

class OfflineGame {
 public:
  OfflineGame(OfflineHost& host, bool testEnvironment) : host_(host), testEnvironment_(testEnvironment) {}
  ~OfflineGame() { destoryRobot(); }

  // The rule chosen (0 classic, 1 wild card), the user's id and nickname from
  // the user defaults "ply_guid_" and "ply_nickname_"; then the coin check.
  void initRobotInfo(int rule);
  // Before the first and every further deal.
  void checkRobotMonery();
  // Creates the engine (at most one).
  void initRobotInfo2();
  // "START", "COLSE", "OK", "ERROR", "BEETERSEAT".
  void onRobotMonery(const std::string& result);
  // A native payment result: a failure counts as "ERROR".
  void changChongzhiBtn(int code);
  // The good-card button without the lobby server (not logged in): false
  // when no item is left (the caller then offers the purchase).
  bool useGoodCardOffline();
  // The lobby server's answer to a good-card use: ret 0 with the count left.
  void goodCardAnswer(int ret, int64_t count);
  // The ready button: 0 normal, 1 the good-card deal.
  void ready(int data);
  // Leaving the offline table.
  void destoryRobot();

  // A fixed seed for the engines made from now on (tests replay the same
  // deals); without one every engine draws its own.
  void setRobotSeed(std::optional<uint32_t> seed) { seed_ = seed; }

  RobotAi* robotai() const { return robotai_.get(); }
  int is_laizi() const { return is_laizi_; }
  const std::string& userId() const { return ply_guid_; }
  const std::string& nickname() const { return nickname_; }

 private:
  OfflineHost& host_;
  bool testEnvironment_;
  std::optional<uint32_t> seed_;
  int is_laizi_ = 0;
  std::string ply_guid_, nickname_;
  std::shared_ptr<RobotAi> robotai_;
};
