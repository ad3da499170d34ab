#pragma once
// Logic events and their dispatcher. Every logic object (the lobby logic, a
// table logic) is a dispatcher on which page controllers listen; a listener
// is found again only through the handle returned when it was added.
// Event names match without regard to ASCII letter case.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Json.h"

struct LogicEvent {
  std::string name;
  Json message;
};

using ListenerHandle = uint64_t;  // 0 is never a valid handle
using LogicListener = std::function<void(const LogicEvent&)>;

// Lower-cases ASCII letters; the key under which an event name is matched.
std::string eventKey(std::string_view name);

// JSON text of a value for log lines, with password, ticket and signature
// fields masked at any depth.
std::string dumpForLog(const Json& value);

class EventDispatcher {
 public:
  virtual ~EventDispatcher() = default;

  ListenerHandle addEventListener(std::string_view name, LogicListener listener);
  // Removes the listener of that handle; false when it is unknown (already removed).
  bool removeEventListener(ListenerHandle handle);
  // The same, only when the handle was added under that name (matched without regard to case).
  bool removeEventListener(std::string_view name, ListenerHandle handle);
  void removeAllEventListeners();
  // Calls every listener of the event's name in the order they were added.
  // A listener removed during the delivery is not called afterwards; one
  // added during it waits for the next event.
  void dispatchEvent(const LogicEvent& event);

  bool hasEventListener(std::string_view name) const;
  size_t listenerCount(std::string_view name) const;
  size_t listenerCount() const { return byHandle_.size(); }

 private:
  struct Slot {
    ListenerHandle handle = 0;
    LogicListener fn;
    bool alive = true;
  };
  std::unordered_map<std::string, std::vector<std::shared_ptr<Slot>>> byName_;
  std::unordered_map<ListenerHandle, std::string> byHandle_;
  ListenerHandle nextHandle_ = 1;
};

class LogicBus;

// The listening owner's record of its listeners: one handle per logic and
// event name, so an owner that listens on two logics (a table controller on
// its table logic and on the lobby logic) can remove every one of them.
class HandlerPool {
 public:
  struct Entry {
    std::weak_ptr<LogicBus> logic;
    const LogicBus* logicId = nullptr;  // identity only; never dereferenced
    std::string name;                    // as registered
    ListenerHandle handle = 0;
  };

  // Stores a handle; returns the handle it replaces for the same logic and name (0 when none).
  ListenerHandle put(const std::shared_ptr<LogicBus>& logic, std::string_view name, ListenerHandle handle);
  // The handle kept for that logic and name, 0 when none.
  ListenerHandle handle(const LogicBus* logic, std::string_view name) const;
  // The handle kept for that name on any logic (the first one), 0 when none.
  ListenerHandle handle(std::string_view name) const;
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  // Removes every listener of the pool from the logic that holds it (logics
  // already gone are skipped). The entries stay in the pool.
  void removeAllListeners() const;

 private:
  std::vector<Entry> entries_;
};

// Anything that registers listeners with addLogicEvent.
class EventOwner {
 public:
  EventOwner() = default;
  // A copy listens nowhere: the listeners belong to the original.
  EventOwner(const EventOwner&) {}
  EventOwner& operator=(const EventOwner&) { return *this; }
  // Takes the owner's listeners off the logics still alive, so that no
  // later event reaches a listener that points into the destroyed owner.
  virtual ~EventOwner() { handlerPool.removeAllListeners(); }
  HandlerPool handlerPool;
};
