#include "qapFW/util/CodePackage.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Zip.h"
#include "qapFW/util/Log.h"

namespace qap {

namespace fs = std::filesystem;

bool codePackageMatches(const std::string& zipPath, const std::string& md5) {
  if (md5.empty() || !platform::fileExists(zipPath)) return false;
  return platform::md5HexOfFile(zipPath).value_or("") == md5;
}

std::string codePackageFolder(const std::string& zipPath) { return zipPath + ".d/"; }

bool loadCodePackage(const std::string& zipPath) {
  static const std::set<std::string> kAllowed = {".json", ".plist", ".png", ".jpg", ".txt"};
  const std::string folder = codePackageFolder(zipPath);
  platform::removeSearchPath(folder);
  platform::removeFolder(folder);
  if (auto unzipped = platform::extractZip(zipPath, folder); !unzipped) {
    echoError("code package %s not loaded: %s", zipPath, unzipped.error);
    platform::removeFolder(folder);
    return false;
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (!kAllowed.count(it->path().extension().string())) {
      echoError("code package %s not loaded: %s is no layout, table or image", zipPath,
                it->path().lexically_relative(folder).string());
      platform::removeFolder(folder);
      return false;
    }
  }
  if (ec) {
    echoError("code package %s not loaded: %s", zipPath, ec.message());
    platform::removeFolder(folder);
    return false;
  }
  platform::addSearchPath(folder, true);
  echoInfo("code package %s loaded", zipPath);
  return true;
}

}  // namespace qap
