/*
 * Carries out the developer commands of the gift-code box. A command either goes to the registered
 * host to switch environment, stores a setting and then ends the client, or shows version details.
 * The host sits in one shared slot and has to be set before any command that needs it; until then
 * such a command only logs an error.
 */
#include "moduleLobby/exchange/DeveloperCommands.h"

#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

std::shared_ptr<DeveloperCommandHost>& hostSlot() {
  static std::shared_ptr<DeveloperCommandHost> host;
  return host;
}

// The local shared_ptr copy keeps the host alive while act runs, even if act replaces the slot.
void withHost(const char* what, const std::function<void(DeveloperCommandHost&)>& act) {
  if (auto host = hostSlot()) act(*host);
  else echoError("developer command %s: no application host; nothing done", what);
}

// Flushes before asking the host to end, so the setting is written out before the process can
// stop. With no host the value is still stored, but the client keeps running.
void storeAndEnd(const char* what, const std::function<void(platform::UserDefaults&)>& store) {
  auto& defaults = platform::UserDefaults::instance();
  store(defaults);
  defaults.flush();
  echoInfo("developer command %s: stored; the client ends", what);
  withHost(what, [](DeveloperCommandHost& h) { h.endApplication(); });
}

}  // namespace

void setDeveloperCommandHost(std::shared_ptr<DeveloperCommandHost> host) { hostSlot() = std::move(host); }

// An unset mode counts as off, just like 0.
bool developerCommandsOn() { return IS_TEST_MODE.has_value() && *IS_TEST_MODE != 0; }

exchange::BoxRules giftCodeBoxRules(bool older) {
  exchange::BoxRules r;
  r.testMode = developerCommandsOn();
  r.official = PLUGIN_ENV == ENV_OFFICIAL;
  r.older = older;
  return r;
}

void runDeveloperCommand(exchange::Command command, const std::shared_ptr<BaseView>& view) {
  using exchange::Command;
  switch (command) {
    case Command::SwitchOfficial: withHost("qxj", [](DeveloperCommandHost& h) { h.switchEnv(ENV_OFFICIAL); }); break;
    case Command::SwitchTest: withHost("qxk", [](DeveloperCommandHost& h) { h.switchEnv(ENV_TEST); }); break;
    case Command::SwitchMirror: withHost("qxw", [](DeveloperCommandHost& h) { h.switchEnv(ENV_MIRROR); }); break;
    case Command::ShowVersion: showVersion(view); break;
    case Command::UpgradeOfficial:
      // The three upgrade commands store the environment number plus one: environment 0 would be
      // stored as 1.
      storeAndEnd("pja", [](platform::UserDefaults& d) { d.setInteger("testUpgradeNew", ENV_OFFICIAL + 1); });
      break;
    case Command::UpgradeTest:
      storeAndEnd("pjb", [](platform::UserDefaults& d) { d.setInteger("testUpgradeNew", ENV_TEST + 1); });
      break;
    case Command::UpgradeMirror:
      storeAndEnd("pjc", [](platform::UserDefaults& d) { d.setInteger("testUpgradeNew", ENV_MIRROR + 1); });
      break;
    case Command::SuperLogOn: storeAndEnd("zdn", [](platform::UserDefaults& d) { d.setBool("superLog", true); }); break;
    case Command::SuperLogOff: storeAndEnd("zdf", [](platform::UserDefaults& d) { d.setBool("superLog", false); }); break;
    case Command::VersionBox: {
      std::string versionCode;
      // Without a plugin manager the version stays empty and the box still opens.
      if (auto pm = qap::services().pluginManager) versionCode = asString(field(pm->getVersionInfo(), "version_code"));
      qapMessageBox("c n:" + qap::appPackageName() + "\nver:" + versionCode + "\n脚本版本:" + SCRIPT_VERSION, "网络错误");
      break;
    }
    // Nothing to run here for a redeem or an invalid command.
    case Command::Redeem:
    case Command::Invalid: break;
  }
}
