/*
 * Unpacks a zip archive in two passes over one open handle. The first pass turns each entry into a
 * checked relative path and collects the list; the second makes the folders and inflates the files
 * from that list, spending a byte budget as it goes. Failures are logged and returned as a
 * ZipResult through fail(). checkZip runs the first pass alone, without a target folder.
 */
#include "platform/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Discards rather than closes, since the archive is only read and there are no changes to write
// back.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct Entry {
  zip_uint64_t index;
  fs::path rel;  // normalised, relative to the target
  bool folder;
};

// True when `p` lies inside `base` (both absolute and normalised).
bool inside(const fs::path& base, const fs::path& p) {
  // Compares whole path components, not text: with base /a/b, the path /a/bc is outside although
  // its text starts the same. A path equal to base counts as inside.
  auto b = base.begin(), e = base.end();
  auto q = p.begin();
  for (; b != e; ++b, ++q) {
    if (b->empty()) continue;  // trailing separator of base
    if (q == p.end() || *q != *b) return false;
  }
  return true;
}

// Checks one entry name; an empty text when it is acceptable.
std::string checkName(const std::string& raw, fs::path& rel) {
  if (raw.empty()) return "an entry has no name";
  std::string name = raw;
  // Backslashes become slashes first, so that "..\x" is judged as "../x" by the checks below.
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.find('\0') != std::string::npos) return "entry name holds a NUL byte";
  if (name.front() == '/') return "absolute entry path " + raw;
  if (name.size() >= 2 && name[1] == ':') return "entry path with a drive letter " + raw;
  // Normalising folds inner steps, so "a/../b" becomes "b" and any ".." that remains stands at the
  // front. "../x" then takes depth to -1 and is refused, while "a/.." ends at depth 0 and is
  // refused as the target itself.
  fs::path p = fs::path(name).lexically_normal();
  int depth = 0;
  for (const auto& part : p) {
    if (part == "..") {
      if (--depth < 0) return "entry path leaves the target folder: " + raw;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  if (depth == 0) return "entry path names the target folder itself: " + raw;
  rel = p;
  return {};
}

bool isSymlinkEntry(zip_t* z, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  // For Unix entries the upper 16 bits hold the file mode: 0xA1FF0000 shifts to 0xA1FF, whose type
  // bits 0xA000 mean a symbolic link.
  return ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// The folder `dir` (below base) resolves, through any existing links, inside base.
bool resolvesInside(const fs::path& base, const fs::path& dir) {
  std::error_code ec;
  // Resolves the part of the path that exists and normalises the rest, so it also works for
  // folders not made yet.
  fs::path real = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  return inside(base, real);
}

ZipResult fail(std::string why) {
  logError("unzip: " + why);
  ZipResult r;
  r.error = std::move(why);
  return r;
}

// Bytes still allowed: for this entry and for the whole archive.
struct Budget {
  // entryMax stays the same for each entry, while totalLeft shrinks across the whole extraction;
  // that is why one Budget is passed by reference to every writeEntry call.
  uint64_t entryMax;
  uint64_t totalLeft;
};

bool writeEntry(zip_t* z, zip_uint64_t index, const fs::path& target, Budget& budget, std::string& why) {
  std::unique_ptr<zip_file_t, ZipFileCloser> zf(zip_fopen_index(z, index, 0));
  if (!zf) {
    why = std::string("cannot open entry: ") + zip_strerror(z);
    return false;
  }
  std::string tmp = target.string() + ".unzip-tmp";
  // The temporary file sits beside the target, so the rename stays within one folder. A leftover
  // of that name is truncated, but a symbolic link there makes the open fail.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = "cannot write " + tmp;
    return false;
  }
  std::vector<char> buf(64 * 1024);
  bool ok = true;
  uint64_t written = 0;
  for (;;) {
    zip_int64_t n = zip_fread(zf.get(), buf.data(), buf.size());
    if (n < 0) {
      why = std::string("cannot read entry (damaged archive?): ") + zip_file_strerror(zf.get());
      ok = false;
      break;
    }
    if (n == 0) break;
    written += uint64_t(n);
    // Tested before the chunk is written. With 100 bytes left in total, a chunk of 60 leaves 40
    // and a second chunk of 60 is refused.
    if (written > budget.entryMax || uint64_t(n) > budget.totalLeft) {
      why = "the entry inflates past the size limit";
      ok = false;
      break;
    }
    budget.totalLeft -= uint64_t(n);
    if (!writeFully(fd, std::string_view(buf.data(), size_t(n)))) {
      why = "cannot write " + tmp;
      ok = false;
      break;
    }
  }
  // Closing can report a late write error, so it counts as a failure; an earlier reason in `why`
  // is kept.
  if (::close(fd) != 0 && ok) {
    why = "cannot write " + tmp;
    ok = false;
  }
  // Replaces an existing file in one step; if the target name is itself a link, the link is
  // replaced, not followed.
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
    why = "cannot place " + target.string();
    ok = false;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

ZipResult extractZip(std::string_view zipPath, std::string_view targetFolder, ZipProgress progress) {
  return extractZip(zipPath, targetFolder, ZipOptions{}, std::move(progress));
}

namespace {

// Opens the archive for reading.
ZipResult openArchive(std::string_view zipPath, std::unique_ptr<zip_t, ZipCloser>& z) {
  int err = 0;
  z.reset(zip_open(std::string(zipPath).c_str(), ZIP_RDONLY, &err));
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string why = "cannot open " + std::string(zipPath) + ": " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(why);
  }
  ZipResult ok;
  ok.ok = true;
  return ok;
}

// Checks every entry of an open archive against the options; `base` empty:
// nothing on disk is consulted (links are looked for only below a real
// target).
ZipResult checkEntries(zip_t* za, const fs::path& base, const ZipOptions& options, std::vector<Entry>& entries) {
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0 || uint64_t(count) > options.limits.maxEntries)
    return fail(std::to_string(count) + " entries, more than " + std::to_string(options.limits.maxEntries));
  uint64_t declared = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* n = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!n) return fail(std::string("cannot read entry names: ") + zip_strerror(za));
    std::string raw = n;
    if (isSymlinkEntry(za, zip_uint64_t(i))) return fail("symbolic-link entry refused: " + raw);
    fs::path rel;
    if (std::string why = checkName(raw, rel); !why.empty()) return fail(why);
    bool folder = raw.back() == '/' || raw.back() == '\\';
    zip_stat_t st;
    zip_stat_init(&st);
    // A size is tested here only when the archive declares one; the budget in writeEntry covers
    // the others.
    if (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      if (st.size > options.limits.maxEntryBytes)
        return fail(raw + " inflates to " + std::to_string(st.size) + " bytes, more than " +
                    std::to_string(options.limits.maxEntryBytes));
      declared += st.size;
      if (declared > options.limits.maxTotalBytes)
        return fail("the entries inflate to more than " + std::to_string(options.limits.maxTotalBytes) + " bytes");
    }
    if (options.check) {
      if (std::string why = options.check(rel.generic_string(), folder); !why.empty()) return fail(why);
    }
    if (!base.empty()) {
      fs::path dest = base / rel;
      // A file is judged by its parent folder, because its own name is replaced by the rename; a
      // folder entry is judged by its full path.
      if (!resolvesInside(base, folder ? dest : dest.parent_path()))
        return fail("entry path leads out of the target folder through a link: " + raw);
    }
    entries.push_back({zip_uint64_t(i), rel, folder});
  }
  ZipResult ok;
  ok.ok = true;
  return ok;
}

}  // namespace

ZipResult checkZip(std::string_view zipPath, const ZipOptions& options) {
  std::unique_ptr<zip_t, ZipCloser> z;
  if (auto opened = openArchive(zipPath, z); !opened) return opened;
  std::vector<Entry> entries;
  return checkEntries(z.get(), fs::path(), options, entries);
}

ZipResult extractZip(std::string_view zipPath, std::string_view targetFolder, const ZipOptions& options,
                     ZipProgress progress) {
  // Opened before the target folder is made: an archive that cannot be read
  // leaves nothing behind.
  std::unique_ptr<zip_t, ZipCloser> z;
  if (auto opened = openArchive(zipPath, z); !opened) return opened;
  if (!makeFolder(targetFolder)) return fail("cannot make the folder " + std::string(targetFolder));
  std::error_code ec;
  const fs::path base = fs::canonical(fs::path(std::string(targetFolder)), ec);
  if (ec) return fail("cannot resolve the folder " + std::string(targetFolder));

  // Check every entry before anything is written.
  std::vector<Entry> entries;
  if (auto checked = checkEntries(z.get(), base, options, entries); !checked) return checked;

  ZipResult result;
  const uint64_t total = entries.size();
  Budget budget{options.limits.maxEntryBytes, options.limits.maxTotalBytes};
  for (const auto& e : entries) {
    fs::path dest = base / e.rel;
    fs::path dir = e.folder ? dest : dest.parent_path();
    // The error code is not examined, because the next test looks at the folder itself.
    fs::create_directories(dir, ec);
    // Checked again now that the folders exist: an entry may have made a link.
    if (!folderExists(dir.string()) || !resolvesInside(base, dir))
      return fail("cannot make a folder inside the target for " + e.rel.string());
    if (!e.folder) {
      std::string why;
      // Returns a fresh result whose entry count is 0, while files placed by earlier entries stay
      // on disk.
      if (!writeEntry(z.get(), e.index, dest, budget, why)) return fail(e.rel.string() + ": " + why);
    }
    // Folder entries count too, so the last progress call reports done equal to total.
    ++result.entries;
    if (progress) progress(result.entries, total);
  }
  result.ok = true;
  return result;
}

}  // namespace platform
