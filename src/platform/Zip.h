#pragma once
// Extraction of zip archives (libzip).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Called after each entry: entries done, entry count.
using ZipProgress = std::function<void(uint64_t done, uint64_t total)>;

struct ZipResult {
  bool ok = false;
  std::string error;  // why it failed (also logged)
  uint64_t entries = 0;  // entries extracted
  explicit operator bool() const { return ok; }
};

// Extracts every entry of the archive below `targetFolder` (made when
// missing). Every entry name is checked before anything is written: an
// absolute name, a drive letter, a "../" that climbs out, a symbolic-link
// entry, or a path that would pass through an existing link leading out of
// the folder make the whole call fail with an error line. Files are written
// whole (temporary file, then rename).
ZipResult extractZip(std::string_view zipPath, std::string_view targetFolder, ZipProgress progress = nullptr);

}  // namespace platform
