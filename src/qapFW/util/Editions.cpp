/*
 * Matches a package name against the lists in the "editions" settings, to set edition switches and
 * pick a logo tag. The lists are read on each call, so loadConfig() must have run first.
 */
#include "qapFW/util/Editions.h"

#include "qapFW/util/Config.h"

namespace {

// The static inside the function is built on first use, so installing a provider does not depend
// on start-up order.
std::function<std::string()>& provider() {
  static std::function<std::string()> p;
  return p;
}

std::string controllerPackage() { return provider() ? provider()() : std::string(); }

bool listed(const Json& list, std::string_view pkg) {
  if (!list.is_array()) return false;
  for (const auto& v : list) {
    if (v.is_string() && v.get_ref<const std::string&>() == pkg) return true;
  }
  return false;
}

}  // namespace

void setPackageNameProvider(std::function<std::string()> p) { provider() = std::move(p); }

void judgePackageName(std::string_view packageName) {
  const Json& ed = settingsSection("editions");
  if (listed(field(ed, "hideSignedPackages"), packageName)) SHOW_SIGNED = false;
  if (listed(field(ed, "telmarPackages"), packageName)) IS_TELMAR = true;
}

std::string editionLogoTag(std::optional<std::string> packageName) {
  std::string own = controllerPackage();
  // Switches follow the controller's own package even when the caller asks about another.
  judgePackageName(own);
  std::string pkg = packageName ? *packageName : own;
  std::string tag = "default";
  const Json& tags = field(settingsSection("editions"), "logoTags");
  if (tags.is_object()) {
    for (auto it = tags.begin(); it != tags.end(); ++it) {
      // The first tag listing the package wins.
      if (listed(*it, pkg)) {
        tag = it.key();
        break;
      }
    }
  }
  return tag;
}
