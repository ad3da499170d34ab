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

// Bounds of one extraction, checked on the sizes the archive declares
// before anything is written and again on the bytes as they inflate.
struct ZipLimits {
  uint64_t maxEntries = 20000;
  uint64_t maxEntryBytes = 256ull << 20;
  uint64_t maxTotalBytes = 1ull << 30;
};

// A check of each entry's (normalised, relative) name before anything is
// written: "" admits the entry, any other text refuses the archive with it.
using ZipEntryCheck = std::function<std::string(const std::string& relativeName, bool folder)>;

struct ZipOptions {
  ZipLimits limits;
  ZipEntryCheck check;
};

// Extracts every entry of the archive below `targetFolder` (made when
// missing). Every entry name is checked before anything is written: an
// absolute name, a drive letter, a "../" that climbs out, a symbolic-link
// entry, or a path that would pass through an existing link leading out of
// the folder make the whole call fail with an error line. Files are written
// whole (temporary file, then rename).
// An archive over the limits, or one the check refuses, fails the same way;
// the limits are also enforced while the entries inflate (a size the archive
// understates), so such a call may fail after some files were written.
ZipResult extractZip(std::string_view zipPath, std::string_view targetFolder, ZipProgress progress = nullptr);
ZipResult extractZip(std::string_view zipPath, std::string_view targetFolder, const ZipOptions& options,
                     ZipProgress progress = nullptr);
// The checks of extractZip (names, links, limits on the declared sizes, the
// entry check) without writing anything.
ZipResult checkZip(std::string_view zipPath, const ZipOptions& options);

}  // namespace platform
