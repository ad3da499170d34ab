#pragma once
// The call list of the recording fakes: each call by name, with its
// arguments and the virtual time. Fakes of several interfaces that derive
// from it virtually share one list.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Scheduler.h"

namespace testutil {

class CallRecorder {
 public:
  struct Call {
    std::string name;
    Json args;
    double time;
  };
  virtual ~CallRecorder() = default;

  std::vector<Call> calls;
  // The confirm and cancel actions of the last pop-up or box a fake was given.
  std::function<void()> lastConfirm, lastCancel;
  // What a test looks at as each call is recorded (the state at that moment).
  std::function<void(const Call&)> onCall;

  size_t count(const std::string& name) const {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
  }
  size_t count(const std::string& name, const Json& args) const {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name && c.args == args; }));
  }
  // The latest call of that name, or null.
  const Call* last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

 protected:
  void add(const std::string& name, Json args = Json()) {
    calls.push_back({name, std::move(args), platform::scheduler().now()});
    if (onCall) onCall(calls.back());
  }
};

}  // namespace testutil
