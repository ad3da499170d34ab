#pragma once
// LobbyMatch: the lobby's state of the player's matches: the running
// match's record (waitEnd, the scores, ranks and unfinished_number_ of its
// notices), the current score, a match announced while the player was at a
// table, and a result waiting to be shown when the lobby page comes back.
#include <cstdint>
#include <string>

#include "platform/Json.h"

class LobbyMatch {
 public:
  // ---- The running match's record -------------------------------------------------
  const Json& record() const { return record_; }
  // One field of it (the record is made when there is none; an odd record
  // is left alone, logged).
  void set(const std::string& key, Json value);
  // A match table's game started: no end is waited for.
  void gameStarted() { set("waitEnd", 0); }
  // The next game was dealt: the count of tables still playing is stale.
  void cardsDealt();
  int64_t currentScore() const { return currentScore_; }
  void setCurrentScore(int64_t score) { currentScore_ = score; }

  // ---- A match announced while at a table ----------------------------------------
  bool hasNewMatch() const { return hasNewMatch_; }
  // The announcement (null: none).
  const Json& newMatchInfo() const { return newMatchInfo_; }
  void announce(Json notice);
  // The lobby asked about the announcement: the flag goes, the notice stays.
  void newMatchAsked() { hasNewMatch_ = false; }
  // Hands the announcement over once (null: none).
  Json takeNewMatchInfo();

  // ---- A result waiting for the lobby page -----------------------------------------
  bool resultWaiting() const { return resultWaiting_; }
  void setResultWaiting(bool waiting) { resultWaiting_ = waiting; }
  // Whether one was waiting; it is not waiting any more.
  bool takeResultWaiting();

 private:
  Json record_ = Json::object();
  int64_t currentScore_ = 0;
  bool hasNewMatch_ = false;
  Json newMatchInfo_;
  bool resultWaiting_ = false;
};
