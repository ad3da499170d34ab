#pragma once
// The one recording fake of qap::Plugins: the analytics begin/end and the
// channel's exit page are recorded; the switches, the framework version and
// the plug-in list answer from the fake's fields.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qapFW/logic/Services.h"
#include "support/CallRecorder.h"

namespace testutil {

class RecordingPlugins : public virtual CallRecorder, public qap::Plugins {
 public:
  std::map<std::string, bool> switches;  // distribution; a missing one is off
  int64_t version = 0;                   // frameworkVersion
  std::vector<PluginInfo> loaded;        // plugins

  void logEventBegin(const std::string& key) override { add("logEventBegin", key); }
  void logEventEnd(const std::string& key) override { add("logEventEnd", key); }
  int64_t frameworkVersion() override { return version; }
  bool distribution(const std::string& name) override {
    auto it = switches.find(name);
    return it != switches.end() && it->second;
  }
  void confirmExit() override { add("confirmExit"); }
  std::vector<PluginInfo> plugins() override { return loaded; }
};

}  // namespace testutil
