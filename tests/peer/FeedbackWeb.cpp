/*
 * Keeps players' feedback in memory and serves it over two GET routes, one that stores a message
 * and one that lists a player's entries with their replies. Both routes check pid and ticket
 * against the loaded accounts first, then work on the per-pid entry lists that add() and reply()
 * also change. Tickets and entries share one mutex, which the methods that touch them take for
 * themselves, so handlers and direct callers may run on different threads.
 */
#include "peer/FeedbackWeb.h"

#include <httplib.h>

#include <chrono>
#include <ctime>

#include "platform/FileUtils.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {
// Equals timeText(0), the epoch moved on by eight hours, so an entry without a reply still carries
// a time in the normal format.
constexpr const char* kNeverAnswered = "1970-01-01 08:00:00";

std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// Stored texts come from players: a byte that is no UTF-8 is answered as a
// replacement character, never as a failed answer.
void answer(httplib::Response& res, const Json& body) {
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}
}  // namespace

FeedbackDesk::FeedbackDesk() { loadAccounts(std::string(DDZ_SOURCE_DIR) + "/res/settings/test_accounts.json"); }

bool FeedbackDesk::loadAccounts(const std::string& path) {
  auto text = platform::readAll(path);
  auto doc = text ? parseJson(*text) : std::nullopt;
  if (!doc) return false;
  // The file is parsed into a local map without the lock. The move below replaces the whole table,
  // so a pid missing from the new file no longer passes ticketOk.
  std::map<std::string, std::string> loaded;
  for (const Json& a : field(*doc, "accounts"))
    if (a.is_object()) loaded[getString(a, "pid")] = getString(a, "ticket");
  if (const Json& gap = field(*doc, "pluginGapAccount"); gap.is_object())
    loaded[getString(gap, "pid")] = getString(gap, "ticket");
  std::lock_guard<std::mutex> lock(mu_);
  tickets_ = std::move(loaded);
  return true;
}

bool FeedbackDesk::ticketOk(const std::string& pid, const std::string& ticket) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = tickets_.find(pid);
  // An account stored with an empty ticket must not match a request that sends none, since param()
  // turns a missing parameter into an empty string.
  return it != tickets_.end() && !ticket.empty() && it->second == ticket;
}

std::string FeedbackDesk::timeText(int64_t unixSeconds) {
  // Shifting first and then using gmtime_r gives UTC+8 whatever time zone the host is set to.
  std::time_t t = std::time_t(unixSeconds + 8 * 3600);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
  return out;
}

void FeedbackDesk::add(const std::string& pid, const std::string& msg, const std::string& timestr) {
  std::lock_guard<std::mutex> lock(mu_);
  entries_[pid].push_back({msg, "", timestr, kNeverAnswered});
}

bool FeedbackDesk::reply(const std::string& pid, const std::string& text) {
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  std::lock_guard<std::mutex> lock(mu_);
  for (Entry& e : entries_[pid]) {
    if (!e.reply.empty()) continue;
    e.reply = text;
    e.rptimeStr = timeText(now);
    return true;
  }
  return false;
}

std::vector<FeedbackDesk::Entry> FeedbackDesk::entries(const std::string& pid) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(pid);
  // Returns a copy, so the list route can walk it after the lock is released.
  return it == entries_.end() ? std::vector<Entry>{} : it->second;
}

void FeedbackDesk::install(httplib::Server& svr, std::function<void(const httplib::Request&)> record) {
  // The handlers keep this, so the desk must outlive their use by the server. They must not hold
  // mu_ around these calls: it is not recursive, and ticketOk, add and entries lock it.
  svr.Get("/login/new/gateway/feedback", [this, record](const httplib::Request& r, httplib::Response& res) {
    if (record) record(r);
    const std::string pid = param(r, "pid");
    if (!ticketOk(pid, param(r, "ticket"))) return answer(res, {{"ret", -2}, {"msg", "ticket"}});
    const std::string msg = param(r, "msg");
    if (msg.empty()) return answer(res, {{"ret", -1}, {"msg", "empty"}});
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    add(pid, msg, timeText(now));
    answer(res, {{"ret", 0}});
  });
  svr.Get("/login/new/gateway/feedback/list", [this, record](const httplib::Request& r, httplib::Response& res) {
    if (record) record(r);
    const std::string pid = param(r, "pid");
    if (!ticketOk(pid, param(r, "ticket"))) return answer(res, {{"ret", -2}, {"msg", "ticket"}});
    Json list = Json::array();
    for (const Entry& e : entries(pid))
      list.push_back({{"msg", e.msg}, {"reply", e.reply}, {"timestr", e.timestr}, {"rptimeStr", e.rptimeStr}});
    answer(res, {{"ret", 0}, {"resultList", list}});
  });
}

}  // namespace ddzpeer
