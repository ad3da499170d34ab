#pragma once
// Records the events of the given names raised on a bus, in order.
#include <string>
#include <vector>

#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/LogicEvent.h"
#include "support/Records.h"

namespace testutil {

struct EventLog : EventOwner {
  std::vector<LogicEvent> events;
  EventLog(LogicBus& bus, const std::vector<std::string>& names) {
    for (const auto& n : names) bus.addLogicEvent(n, [this](const LogicEvent& e) { events.push_back(e); }, *this);
  }
  size_t count(const std::string& name) const { return countNamed(events, name); }
  const LogicEvent* last(const std::string& name) const { return lastNamed(events, name); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
};

}  // namespace testutil
