#include "qapFW/util/PushStore.h"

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

void store(const char* name, const Json& list) {
  if (list.is_null()) return;
  setLocalData(name, list);
}

// The records of a list argument: an array as it is, a single record as one.
Json recordsOf(const Json& list) {
  if (list.is_array()) return list;
  if (list.is_object()) return Json::array({list});
  return Json::array();
}

}  // namespace

Json getSingleTuiSongInfo() { return readPruned(kSingleName); }
void setSingleTuiSongInfo(const Json& list) { store(kSingleName, list); }

void addSingleTuiSongInfo(const Json& list) {
  if (list.is_null()) return;
  Json cur = readPruned(kSingleName);
  for (const auto& rec : recordsOf(list)) cur.push_back(rec);
  setLocalData(kSingleName, cur);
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
  setLocalData(kCycleName, cur);
}

}  // namespace pushstore
