#pragma once
// The proxy the plug-in manager makes instead of asking for the native one
// when SKIP_PLUGIN is set. It differs from gap in a few fixed answers and
// logs in with one fixed test account without touching the socket
// configuration; for the calls it does not define itself it answers as gap.
#include <cstdint>
#include <memory>
#include <string>

#include "app/gap.h"

class plugin_gap : public GapPluginProxy {
 public:
  static std::shared_ptr<plugin_gap> create() { return std::make_shared<plugin_gap>(); }

  int64_t getFrameworkVersion() override { return 14061101; }
  std::string getSDKVersion(const std::string& name, const std::string& type) override;
  std::string getPluginVersion(const std::string& name, const std::string& type) override;
  void login(const std::string& sessionType) override;
  void paySMS(const Json& dict) override;
  bool getSimStatue() override { return false; }
  void logEvent(int kind, const std::string& name, const std::string& value) override;
};

// Registers plugin_gap as the proxy factory used under SKIP_PLUGIN.
void installPluginGapFactory();
