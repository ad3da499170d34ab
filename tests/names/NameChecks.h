#pragma once
// The two comparisons of names by string, as functions of their tables so
// that a small made-up table can show each failure: the lobby's show
// operations against the registered pages, and the events raised against
// the events heard. Each answers the problems found, one line each.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "names/SourceScan.h"

namespace names {

// A name with the reason it may stay unmatched.
using Reasons = std::map<std::string, std::string>;

struct RouterTables {
  std::vector<std::string> operations;
  // The page an operation opens; nothing for an operation that is code only.
  std::function<std::optional<std::string>(const std::string& operation)> pageOf;
  std::function<bool(const std::string& page)> registered;
  // Operations whose page is not built yet, with what builds it.
  Reasons notBuilt;
  // Operations the sources name in calls.
  Sites named;
};

std::vector<std::string> routerProblems(const RouterTables& tables);

struct EventRules {
  Reasons heardNotRaised;
  Reasons raisedNotHeard;
  // The packets of the packet tables: "PREFIX" + packet is raised for a packet
  // that has no handler of its own.
  std::set<std::string> packets;
};

std::vector<std::string> eventProblems(const SourceScan& scan, const EventRules& rules);

}  // namespace names
