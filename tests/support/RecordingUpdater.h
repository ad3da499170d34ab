#pragma once
// The recording fakes of the update machine's two upward interfaces: its
// listener (UpdateListener) and the start of the client proper
// (ClientStart). Both record every call; the listener's milliseconds follow
// the virtual clock.
#include "app/UpdateManager.h"
#include "support/CallRecorder.h"

namespace testutil {

class RecordingUpdateListener : public UpdateListener, public virtual CallRecorder {
 public:
  void onNextState(const std::string& state) override { add("onNextState", state); }
  void onCheckUIState(const Json& r) override { add("onCheckUIState", r); }
  void onCheckFail(const Json& r) override { add("onCheckFail", r); }
  void showLoadingPercent(double now, double total) override { add("showLoadingPercent", {now, total}); }
  void onAnalyseTimerBegin(const std::string& g, const std::string& s) override { add("onAnalyseTimerBegin", {g, s}); }
  void onAnalyseTimerEnd(const std::string& g, const std::string& s) override { add("onAnalyseTimerEnd", {g, s}); }
  void dispatchEvent(const std::string& name, const Json& m) override { add("dispatchEvent", {name, m}); }
  void setPageState(const std::string& s) override { add("setPageState", s); }
  void showHideLoadingBar(const std::string& how) override { add("showHideLoadingBar", how); }
  void loadSessionPlugins() override { add("loadSessionPlugins"); }
  int64_t millisecondsSinceStart() override { return int64_t(platform::scheduler().now() * 1000); }
};

class RecordingClientStart : public ClientStart, public virtual CallRecorder {
 public:
  void cleanupAll() override { add("cleanupAll"); }
  void iosMain(bool succ) override { add("iosMain", succ); }
};

}  // namespace testutil
