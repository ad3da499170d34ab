#pragma once
// What the lobby learns about the player beside the user record: the VIP
// state, the relief grants left today, the achievements, the win-streak
// record, and the account's name-change and phone-binding marks.
#include <cstdint>
#include <map>

#include "platform/Json.h"

class LobbyPlayerFacts {
 public:
  // {vipLevel, vipRate, nextVipneedMoney[, param_]} as the VIP notice gave them.
  const Json& vip() const { return vip_; }
  int vipLevel() const { return getInt(vip_, "vipLevel"); }
  // A VIP notice: its four fields replace the record's.
  void noteVip(const Json& notice) {
    for (const char* k : {"vipLevel", "vipRate", "nextVipneedMoney", "param_"}) vip_[k] = field(notice, k);
  }
  void setVipLevel(int level) { vip_["vipLevel"] = level; }

  // Relief grants left today, as the server last counted them.
  int64_t reliefTimes() const { return reliefTimes_; }
  void setReliefTimes(int64_t times) { reliefTimes_ = times; }
  void reliefGranted() { reliefTimes_ -= 1; }

  // Achievements by slot 1..21.
  const std::map<int, Json>& achievements() const { return achievements_; }
  void noteAchievement(int slot, Json record) { achievements_[slot] = std::move(record); }
  void clearAchievements() { achievements_.clear(); }

  // {score, winNum, maxScore, maxWinNum}.
  const Json& winRound() const { return winRound_; }
  void noteWinRound(Json record) { winRound_ = std::move(record); }

  // The account may change its name (the service counted a change), or the
  // player changed it in this run.
  bool nameChanged() const { return nameChanged_; }
  void setNameChanged(bool changed) { nameChanged_ = changed; }

  // The account has a bound phone.
  bool phoneBound() const { return phoneBound_; }
  void setPhoneBound(bool bound) { phoneBound_ = bound; }

 private:
  Json vip_ = {{"vipLevel", 0}, {"vipRate", 0}, {"nextVipneedMoney", 1}};
  int64_t reliefTimes_ = 0;
  std::map<int, Json> achievements_;
  Json winRound_ = {{"score", 0}, {"winNum", 0}, {"maxScore", 0}, {"maxWinNum", 0}};
  bool nameChanged_ = false;
  bool phoneBound_ = false;
};
