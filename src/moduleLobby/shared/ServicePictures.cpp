#include "moduleLobby/shared/ServicePictures.h"

#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/OutsideInput.h"

namespace servicepictures {

bool isWebAddress(std::string_view value) { return qap::isCheckedWebAddress(value); }

std::optional<std::string> packageFile(std::string_view value) {
  if (value.empty() || value.front() == '/' || value.front() == '\\' || value.find(':') != std::string_view::npos)
    return std::nullopt;
  // No step out of the package: no ".." part and no backslash separators.
  if (value.find('\\') != std::string_view::npos) return std::nullopt;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t slash = value.find('/', start);
    const std::string_view part = value.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return std::nullopt;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const std::string full = platform::fullPathForFilename(std::string(value));
  if (full.empty() || !platform::fileExists(full)) return std::nullopt;
  return full;
}

void fetch(const std::string& value, const std::string& what, std::function<void(const std::string& path)> done) {
  if (value.empty()) return;
  if (!isWebAddress(value)) {
    if (auto file = packageFile(value)) {
      if (done) done(*file);
    } else {
      echoInfo("%s: %s is no package file and no http or https address; not shown", what, value);
    }
    return;
  }
  auto rm = qap::services().resourceManager;
  if (!rm) {
    echoInfo("%s: no download cache; not shown", what);
    return;
  }
  rm->imgFileDown(value, true, [what, done](const std::string& path) {
    if (platform::detectImageType(path) == platform::ImageType::None) {
      echoError("%s: the fetched file is no image; not shown", what);
      return;
    }
    if (done) done(path);
  }, [what](const std::string&) { echoInfo("%s: the picture could not be fetched; the layout's look stays", what); });
}

}  // namespace servicepictures
