#pragma once
// The pushed notices already shown, kept across runs so that the push-list
// fetch can leave them out: a list of one-off notices ("SINGLETUISONG_") and
// a list of cycle notices ("CYCLETUISONG_") in hashed local data. Reading a
// list drops the notices whose endTime has passed (and stores the pruned
// list). The application controller's methods of the same names call these.
#include "platform/Json.h"

namespace pushstore {

inline constexpr const char* kSingleName = "SINGLETUISONG_";
inline constexpr const char* kCycleName = "CYCLETUISONG_";

// The one-off list, pruned; an empty list when nothing is stored.
Json getSingleTuiSongInfo();
// Stores the list as the one-off list; nothing for null.
void setSingleTuiSongInfo(const Json& list);
// Appends the records (duplicates included); nothing for null.
void addSingleTuiSongInfo(const Json& list);

Json getCycleTuiSongInfo();
void setCycleTuiSongInfo(const Json& list);
// Adds the records, one entry per pushNo: a stored entry gets lastTime = now,
// a new one is appended with lastTime = now. Nothing for null.
void addCycleTuiSongInfo(const Json& list);

}  // namespace pushstore
