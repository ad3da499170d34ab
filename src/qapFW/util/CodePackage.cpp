/*
 * Checks a downloaded zip against its digest, unpacks it beside itself and puts the result on the
 * search paths. The same content rule, packageEntryProblem, runs twice: as the extraction check
 * and again over the files on disk. The folder becomes searchable only after both passes, and a
 * failure removes it.
 */
#include "qapFW/util/CodePackage.h"

#include <cctype>
#include <filesystem>
#include <iterator>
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

// The settings test comes before the early return for folders, so even an empty settings folder is
// refused. Names are compared in lower case, so "Settings/a.json" is refused as well.
std::string packageEntryProblem(const std::string& relativeName, bool folder) {
  static const std::set<std::string> kKinds = {".json", ".plist", ".txt", ".png", ".jpg",
                                                ".jpeg", ".mp3", ".ogg", ".wav"};
  static const std::set<std::string> kInstalledOnly = {"settings"};
  const fs::path p(relativeName);
  std::string top = p.begin() == p.end() ? "" : p.begin()->string();
  for (auto& c : top) c = char(std::tolower((unsigned char)c));
  if (kInstalledOnly.count(top)) return relativeName + ": the " + top + " folder comes only with the client";
  if (folder) return "";
  // Counts path parts: "a.png" has one and is refused, "res/a.png" has two and goes on to the
  // extension test.
  if (std::distance(p.begin(), p.end()) < 2) return relativeName + ": a file outside the package's folders";
  std::string ext = p.extension().string();
  for (auto& c : ext) c = char(std::tolower((unsigned char)c));
  if (!kKinds.count(ext)) return relativeName + " is no layout, table, image or sound";
  return "";
}

platform::ZipOptions packageZipOptions() {
  platform::ZipOptions o;
  o.check = packageEntryProblem;
  return o;
}

std::string codePackageFolder(const std::string& zipPath) { return zipPath + ".d/"; }

bool loadCodePackage(const std::string& zipPath) {
  const std::string folder = codePackageFolder(zipPath);
  // The earlier unpacking goes first, so that none of its files mix with the new ones. As a
  // result, a failed reload also leaves the previously loaded copy gone.
  platform::removeSearchPath(folder);
  platform::removeFolder(folder);
  if (auto unzipped = platform::extractZip(zipPath, folder, packageZipOptions()); !unzipped) {
    echoError("code package %s not loaded: %s", zipPath, unzipped.error);
    platform::removeFolder(folder);
    return false;
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    if (std::string why = packageEntryProblem(rel, false); !why.empty()) {
      echoError("code package %s not loaded: %s", zipPath, why);
      platform::removeFolder(folder);
      return false;
    }
  }
  // An iteration error also ends the loop, so the walk counts as complete only when ec is clear.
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
