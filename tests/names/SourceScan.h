#pragma once
// A reading of the client's C++ sources for the names they pass by string:
// the logic events each file raises and hears, the event names built from a
// prefix, the packets that have a handler of their own and the lobby's show
// operations the code names. It understands the call forms the client uses:
// a literal or a string constant as the event argument of a raise or listen
// call, and a table of rows that a loop hands to such a call one row at a time.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace names {

// Where a name was found: the files, relative to the scanned folder.
using Sites = std::map<std::string, std::set<std::string>>;

struct SourceScan {
  Sites raised;        // events raised under a whole name
  Sites heard;         // events listened to
  Sites prefixes;      // "PREFIX" + name raised (the name known only at run time)
  Sites handled;       // packets given a handler of their own
  Sites operations;    // lobby show operations named in calls
  std::vector<std::string> unresolved;  // loops over tables whose event column was not found
};

// Reads every .h and .cpp file below the folder.
SourceScan scanSources(const std::string& folder);

// Event names match without regard to ASCII letter case.
std::string lower(std::string s);

}  // namespace names
