#include "qapFW/logic/LogicBus.h"

#include "qapFW/logic/SceneState.h"
#include "qapFW/util/Log.h"

ListenerHandle LogicBus::addLogicEvent(std::string_view name, LogicListener listener, EventOwner& owner) {
  ListenerHandle h = addEventListener(name, std::move(listener));
  std::shared_ptr<LogicBus> self = weak_from_this().lock();
  if (!self) {
    // Not held by a shared pointer: the pool could not find this logic again.
    echoError("addLogicEvent %s on a logic without shared ownership", name);
    return h;
  }
  ListenerHandle old = owner.handlerPool.put(self, name, h);
  if (old != 0) removeEventListener(old);
  return h;
}

void LogicBus::dispatchLogicEvent(const LogicEvent& event) {
  if (SceneState::sceneInTransition()) {
    echoInfo("界面切换中，事件被我吃掉了 %s", dumpForLog(Json{{"name", event.name}, {"message", event.message}}));
    eventCache.push_back(event);
    return;
  }
  dispatchEvent(event);
}

void LogicBus::dispatchEventToCache(const LogicEvent& event) { eventCache.push_back(event); }

void LogicBus::dispatchCachedEvent() {
  // Keep ourselves alive: a listener may drop the last owner of this logic.
  auto keep = weak_from_this().lock();
  // Listeners that keep queueing without end would hold the frame loop; such
  // a replay stops after many rounds and leaves the rest for the next entry.
  constexpr int kMaxRounds = 1000;
  int rounds = 0;
  do {
    if (++rounds > kMaxRounds) {
      echoError("dispatchCachedEvent: listeners keep queueing, %d events left for the next entry", eventCache.size());
      return;
    }
    echoInfo("界面切换完毕，事件我又吐出来了");
    size_t n = eventCache.size();
    for (size_t i = 0; i < n && !eventCache.empty(); ++i) {
      LogicEvent e = std::move(eventCache.front());
      eventCache.pop_front();
      dispatchEvent(e);
    }
  } while (!eventCache.empty());
}
