#pragma once
// The feedback service of the web half (login gateway): GET
// /login/new/gateway/feedback (pid, pn, ticket, msg) keeps one feedback of
// the player, GET /login/new/gateway/feedback/list (pid, pn, ticket) lists
// the player's feedback with the replies set by command (ddz-peer's
// "reply PID TEXT", or reply() in a test). Both check the player's ticket
// against the test accounts; a wrong ticket gets ret -2 and nothing else.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace ddzpeer {

class FeedbackDesk {
 public:
  struct Entry {
    std::string msg, reply, timestr, rptimeStr;
  };
  // Reads the accounts of the source tree's test accounts file.
  FeedbackDesk();
  // Reads the tickets of an accounts file (its accounts and the desktop
  // substitute's account); false (nothing changed) when it cannot be read.
  bool loadAccounts(const std::string& path);
  // Serves the two addresses; record is called with every request.
  void install(httplib::Server& svr, std::function<void(const httplib::Request&)> record);

  // Answers the player's oldest feedback without a reply; false when none waits.
  bool reply(const std::string& pid, const std::string& text);
  // Adds a feedback as if sent at that time ("2026-12-31 10:00:00").
  void add(const std::string& pid, const std::string& msg, const std::string& timestr);
  std::vector<Entry> entries(const std::string& pid);
  // The time text of now, as the service writes it (UTC+8).
  static std::string timeText(int64_t unixSeconds);

 private:
  bool ticketOk(const std::string& pid, const std::string& ticket);

  std::mutex mu_;
  std::map<std::string, std::string> tickets_;  // pid -> ticket
  std::map<std::string, std::vector<Entry>> entries_;
};

}  // namespace ddzpeer
