#pragma once
// The event bus of a logic object: listeners registered by owners, delivery
// at once or, while a scene change runs, into the logic's own queue, which
// the next scene page of this logic replays once its controller has run.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "qapFW/logic/LogicEvent.h"

// What a logic knows of a page it keeps in one of its fields: that it can be
// removed. The page base implements it.
class LogicPage {
 public:
  virtual ~LogicPage() = default;
  virtual void removePage() = 0;
};

class LogicBus : public EventDispatcher, public std::enable_shared_from_this<LogicBus> {
 public:
  LogicBus() = default;
  ~LogicBus() override = default;

  // Adds the listener on this logic and keeps its handle in the owner's pool
  // under (this logic, name). A second registration of the same name by the
  // same owner on this logic replaces the first listener.
  ListenerHandle addLogicEvent(std::string_view name, LogicListener listener, EventOwner& owner);

  // Delivers at once, or queues while a scene change runs.
  void dispatchLogicEvent(const LogicEvent& event);
  void dispatchLogicEvent(std::string name, Json message = Json()) {
    dispatchLogicEvent(LogicEvent{std::move(name), std::move(message)});
  }
  // Queues for the next scene entry of this logic, whether or not a change runs.
  void dispatchEventToCache(const LogicEvent& event);
  void dispatchEventToCache(std::string name, Json message = Json()) {
    dispatchEventToCache(LogicEvent{std::move(name), std::move(message)});
  }
  // Delivers the queued events in order, each exactly once; events queued by
  // listeners meanwhile follow in the same replay. Every logic that replays
  // (the lobby logic too) keeps this form, so no event queued during a
  // replay is lost; a logic that never replays may override it with nothing.
  virtual void dispatchCachedEvent();

  std::deque<LogicEvent> eventCache;
};
