#pragma once
// The horn notices of the lobby: the lines and chat records of the notices
// heard, the lobby ticker's queue of lines waiting to slide in, and the
// mail mark. Each list keeps its own limit.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/Json.h"

class LobbyHorns {
 public:
  static constexpr size_t kLines = 50;
  static constexpr size_t kRecords = 100;

  // A notice heard: its text line (the last kLines kept) and its chat record
  // (the last kRecords kept).
  void addNotice(std::string line, Json record) {
    lines_.push_back(std::move(line));
    if (lines_.size() > kLines) lines_.pop_front();
    records_.push_back(std::move(record));
    if (records_.size() > kRecords) records_.pop_front();
  }
  const std::deque<std::string>& lines() const { return lines_; }
  const std::deque<Json>& records() const { return records_; }
  // The chat records replaced by a whole list (the last kRecords of it).
  void replaceRecords(const Json& list) {
    records_.clear();
    if (!list.is_array()) return;
    for (const Json& r : list) records_.push_back(r);
    while (records_.size() > kRecords) records_.pop_front();
  }

  // The ticker shows one line at a time: at most kLines wait, the oldest
  // dropped beyond that.
  void queueTickerLine(Json line) {
    if (!ticker_.is_array()) ticker_ = Json::array();
    ticker_.push_back(std::move(line));
    if (ticker_.size() > kLines) ticker_.erase(ticker_.begin(), ticker_.end() - kLines);
  }
  const Json& tickerQueue() const { return ticker_; }
  // The oldest waiting line, taken, when none is sliding in; its slide starts.
  std::optional<Json> startTickerSlide() {
    if (sliding_ || !ticker_.is_array() || ticker_.empty()) return std::nullopt;
    Json first = ticker_.front();
    ticker_.erase(ticker_.begin());
    sliding_ = true;
    return first;
  }
  // The slide ended, or its page went before it could end.
  void tickerSlideEnded() { sliding_ = false; }
  bool tickerSliding() const { return sliding_; }

  // Mail not marked seen arrived; the player opened the mail box.
  void markNewMail() { newMail_ = true; }
  void mailSeen() { newMail_ = false; }
  bool hasNewMail() const { return newMail_; }

 private:
  std::deque<std::string> lines_;
  std::deque<Json> records_;
  Json ticker_ = Json::array();
  bool sliding_ = false;
  bool newMail_ = false;
};
