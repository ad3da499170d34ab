/*
 * Matches event names, delivers events to listeners, masks values for the log and tracks which
 * scene state is current. Names become a lower-case key on registration, removal and dispatch
 * alike, so the dispatcher's two maps and an owner's pool agree on them. A listener lives in a
 * shared slot, listed by name for delivery and by handle for removal. The pool pairs each handle
 * with its logic, which lets an owner later take its listeners off several logics.
 */
#include "qapFW/logic/LogicEvent.h"

#include <algorithm>

#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/SceneState.h"
#include "qapFW/logic/Services.h"

std::string eventKey(std::string_view name) {
  // Only the bytes A to Z change, whatever the locale, so UTF-8 text passes through intact:
  // "MSG_SOCK_pt_pong" becomes "msg_sock_pt_pong".
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return key;
}

namespace {

bool isSecretKey(const std::string& key) {
  // Entries must be lower case, since the key is lowered before the comparison. The whole key has
  // to match: "Ticket_" is masked, while a field of another name needs its own entry.
  static const char* const kSecret[] = {"password_", "old_password_", "new_password_", "password", "pwd",
                                        "ply_ticket_", "ticket_", "ticket", "signmsg", "sign", "mobile_"};
  std::string k = eventKey(key);
  return std::any_of(std::begin(kSecret), std::end(kSecret), [&](const char* s) { return k == s; });
}

Json masked(const Json& v) {
  if (v.is_object()) {
    Json out = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it) {
      // A secret key hides its whole value, even an object or array; other values are searched
      // further, so {"a":[{"pwd":"x"}]} gives {"a":[{"pwd":"***"}]}.
      out[it.key()] = isSecretKey(it.key()) ? Json("***") : masked(it.value());
    }
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(masked(e));
    return out;
  }
  return v;
}

}  // namespace

std::string dumpForLog(const Json& value) {
  // Indent -1 keeps the text on one line, and the replace handler substitutes invalid UTF-8 where
  // the default would throw.
  return masked(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- EventDispatcher

ListenerHandle EventDispatcher::addEventListener(std::string_view name, LogicListener listener) {
  auto slot = std::make_shared<Slot>();
  // Handles count from 1 in each dispatcher, so two logics can give out the same number; a handle
  // means something only together with its logic.
  slot->handle = nextHandle_++;
  slot->fn = std::move(listener);
  std::string key = eventKey(name);
  byName_[key].push_back(slot);
  byHandle_[slot->handle] = key;
  return slot->handle;
}

bool EventDispatcher::removeEventListener(ListenerHandle handle) {
  auto it = byHandle_.find(handle);
  if (it == byHandle_.end()) return false;
  auto list = byName_.find(it->second);
  if (list != byName_.end()) {
    auto& slots = list->second;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
      // Clearing the flag as well as erasing the slot matters during a delivery, because
      // dispatchEvent walks its own copy of the list and would still call the slot.
      if ((*s)->handle == handle) {
        (*s)->alive = false;
        slots.erase(s);
        break;
      }
    }
    if (slots.empty()) byName_.erase(list);
  }
  byHandle_.erase(it);
  return true;
}

bool EventDispatcher::removeEventListener(std::string_view name, ListenerHandle handle) {
  auto it = byHandle_.find(handle);
  if (it == byHandle_.end() || it->second != eventKey(name)) return false;
  return removeEventListener(handle);
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& [key, slots] : byName_) {
    for (auto& s : slots) s->alive = false;
  }
  byName_.clear();
  byHandle_.clear();
}

void EventDispatcher::dispatchEvent(const LogicEvent& event) {
  auto it = byName_.find(eventKey(event.name));
  if (it == byName_.end()) return;
  // A copy: listeners may add or remove listeners while we deliver.
  std::vector<std::shared_ptr<Slot>> slots = it->second;
  // The copied pointers keep the slots in existence, and the flag is read just before each call,
  // so a removal by an earlier listener takes effect at once.
  for (const auto& s : slots) {
    if (s->alive && s->fn) s->fn(event);
  }
}

bool EventDispatcher::hasEventListener(std::string_view name) const { return listenerCount(name) > 0; }

size_t EventDispatcher::listenerCount(std::string_view name) const {
  auto it = byName_.find(eventKey(name));
  return it == byName_.end() ? 0 : it->second.size();
}

// ---- HandlerPool

ListenerHandle HandlerPool::put(const std::shared_ptr<LogicBus>& logic, std::string_view name, ListenerHandle h) {
  std::string key = eventKey(name);
  for (auto& e : entries_) {
    if (e.logicId == logic.get() && eventKey(e.name) == key) {
      ListenerHandle old = e.handle;
      e.logic = logic;
      e.name = std::string(name);
      e.handle = h;
      return old;
    }
  }
  entries_.push_back(Entry{logic, logic.get(), std::string(name), h});
  return 0;
}

ListenerHandle HandlerPool::handle(const LogicBus* logic, std::string_view name) const {
  std::string key = eventKey(name);
  for (const auto& e : entries_) {
    if (e.logicId == logic && eventKey(e.name) == key) return e.handle;
  }
  return 0;
}

ListenerHandle HandlerPool::handle(std::string_view name) const {
  std::string key = eventKey(name);
  for (const auto& e : entries_) {
    if (eventKey(e.name) == key) return e.handle;
  }
  return 0;
}

void HandlerPool::removeAllListeners() const {
  // A copy: removing a listener may drop the last owner of something that
  // registers again.
  std::vector<Entry> copy = entries_;
  // Entries whose logic is gone fail to lock and are skipped; a handle removed earlier just makes
  // removeEventListener return false.
  for (const auto& e : copy) {
    if (auto logic = e.logic.lock()) logic->removeEventListener(e.handle);
  }
}

// ---- SceneState

// The living scene states are kept in the framework's services, oldest
// first: the current one is the last.
SceneState::SceneState() { qap::services().sceneStates.push_back(this); }

SceneState::~SceneState() {
  auto& states = qap::services().sceneStates;
  // Erases by identity, not from the end, so scene states may be destroyed in any order.
  states.erase(std::remove(states.begin(), states.end(), this), states.end());
}

SceneState* SceneState::current() {
  const auto& states = qap::services().sceneStates;
  return states.empty() ? nullptr : states.back();
}

bool SceneState::sceneInTransition() {
  SceneState* s = current();
  // With no scene state alive the answer is false, and events are delivered at once.
  return s && s->inTransition;
}
