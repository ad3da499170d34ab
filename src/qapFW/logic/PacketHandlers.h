#pragma once
// A logic's packet handlers by packet name, filled in its constructor; the
// logic's socket listener looks a received packet up here first.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/Json.h"

class PacketHandlers {
 public:
  using Handler = std::function<void(const Json& packet)>;

  void set(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
  bool has(const std::string& name) const { return handlers_.count(name) > 0; }
  // Runs the handler of that name; false when there is none. It runs from a
  // copy, so it may register or replace handlers.
  bool run(const std::string& name, const Json& packet) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    Handler h = it->second;
    h(packet);
    return true;
  }

 private:
  std::unordered_map<std::string, Handler> handlers_;
};
