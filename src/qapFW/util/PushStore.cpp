#include "qapFW/util/PushStore.h"

#include <cstddef>

#include "platform/Scheduler.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"

namespace pushstore {
namespace {

// The stored list under `name`, pruned of expired notices. A record without
// a readable endTime counts as expired.
Json readPruned(const char* name) {
  std::optional<Json> stored = getLocalData(name);
  if (!stored || !stored->is_array()) {
    if (!stored) echoError("stored push notices are unreadable, starting afresh");
    return Json::array();
  }
  int64_t now = platform::epochSeconds();
  Json kept = Json::array();
  for (const auto& rec : *stored) {
    // Compared as numbers, whether the service sent a number or a text.
    auto end = toDouble(field(rec, "endTime"));
    if (end && double(now) < *end) kept.push_back(rec);
  }
  if (kept.size() != stored->size()) setLocalData(name, kept);
  return kept;
}

// What is kept of a shown notice: the fields the push-list fetch and the
// pruning read. A notice's content and styling (which may be long) are not
// stored: every later write rewrites the whole store.
Json seenRecord(const Json& rec) {
  if (!rec.is_object()) return rec;
  Json out = Json::object();
  for (const char* k : {"pushNo", "pushType", "endTime", "lastTime"})
    if (rec.contains(k)) out[k] = rec[k];
  return out;
}

// The most notices kept in one list; the oldest go first.
constexpr size_t kMaxStored = 1000;

Json bounded(Json list) {
  if (list.is_array() && list.size() > kMaxStored)
    list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - kMaxStored));
  return list;
}

// The records of a list argument: an array as it is, a single record as one.
Json recordsOf(const Json& list) {
  Json out = Json::array();
  if (list.is_array())
    for (const auto& rec : list) out.push_back(seenRecord(rec));
  else if (list.is_object())
    out.push_back(seenRecord(list));
  return out;
}

void store(const char* name, const Json& list) {
  if (list.is_null()) return;
  setLocalData(name, list.is_array() ? bounded(recordsOf(list)) : list);
}

}  // namespace

Json getSingleTuiSongInfo() { return readPruned(kSingleName); }
void setSingleTuiSongInfo(const Json& list) { store(kSingleName, list); }

void addSingleTuiSongInfo(const Json& list) {
  if (list.is_null()) return;
  Json cur = readPruned(kSingleName);
  for (const auto& rec : recordsOf(list)) cur.push_back(rec);
  setLocalData(kSingleName, bounded(std::move(cur)));
}

Json getCycleTuiSongInfo() { return readPruned(kCycleName); }
void setCycleTuiSongInfo(const Json& list) { store(kCycleName, list); }

void addCycleTuiSongInfo(const Json& list) {
  if (list.is_null()) return;
  Json cur = readPruned(kCycleName);
  int64_t now = platform::epochSeconds();
  for (const auto& rec : recordsOf(list)) {
    auto no = toInt64(field(rec, "pushNo"));
    bool found = false;
    for (auto& old : cur) {
      auto oldNo = toInt64(field(old, "pushNo"));
      if (no && oldNo && *no == *oldNo) {
        old["lastTime"] = now;
        found = true;
        break;
      }
    }
    if (!found) {
      Json added = rec;
      if (added.is_object()) added["lastTime"] = now;
      cur.push_back(added);
    }
  }
  setLocalData(kCycleName, bounded(std::move(cur)));
}

}  // namespace pushstore
