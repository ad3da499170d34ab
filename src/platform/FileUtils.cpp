/*
 * Keeps the writable folder and the resource search paths as process-wide state and wraps file
 * operations so that failures come back as results. Replacing a file runs writeAll(),
 * writeSynced(), a rename and syncFolderOf() in that order, which is what makes the new contents
 * whole and lasting. Lookups go through fullPathForFilename(), which walks the search paths in
 * their order.
 */
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string gWritablePath;  // as set by setWritablePath; empty: default
// Each entry is non-empty, ends in '/' and occurs once; addSearchPath() keeps it so.
std::vector<std::string> gSearchPaths;

fs::path P(std::string_view s) { return fs::path(std::string(s)); }

// The one form in which folders are stored and compared, so "res" and "res/" count as the same
// search path.
std::string withSlash(std::string s) {
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask.
  if (xdg && *xdg == '/') return std::string(xdg) + "/ddz-client";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/ddz-client";
  return (fs::temp_directory_path() / "ddz-client").string();
}

// True when `p` (lexically normal, relative) climbs above its base.
bool escapesBase(const fs::path& p) {
  // Depth below the base while walking the parts: "a/b" reaches 2, while "../x" drops to -1 at its
  // first part and is refused.
  int depth = 0;
  for (const auto& part : p) {
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return false;
}

}  // namespace

// ---- Low-level writes ------------------------------------------------------

bool writeFully(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal came before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

bool writeSynced(std::string_view path, std::string_view data) {
  int fd = ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeFully(fd, data) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when the write or
  // the sync failed.
  return (::close(fd) == 0) && ok;
}

void syncFolderOf(std::string_view file) {
  fs::path dir = P(file).parent_path();
  // A bare file name has no parent part; its folder is the working folder.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// ---- Writable folder -------------------------------------------------------

void setWritablePath(std::string_view dir) {
  std::error_code ec;
  fs::path abs = fs::absolute(P(dir), ec);
  // Made absolute now, so a later change of the working folder does not move it.
  gWritablePath = ec ? std::string(dir) : abs.lexically_normal().string();
}

void resetWritablePath() { gWritablePath.clear(); }

std::string writablePath() {
  std::string dir = gWritablePath.empty() ? defaultWritablePath() : gWritablePath;
  std::error_code ec;
  fs::path abs = fs::absolute(P(dir), ec);
  if (!ec) dir = abs.lexically_normal().string();
  // Checked at each call, so a folder deleted while the program runs is made again. A failure is
  // only logged, and the path is still returned.
  if (!folderExists(dir) && !makeFolder(dir)) logError("cannot make the writable folder " + dir);
  return withSlash(dir);
}

// ---- Search paths ----------------------------------------------------------

void addSearchPath(std::string_view folder, bool front) {
  if (folder.empty()) return;
  std::string f = withSlash(std::string(folder));
  // An entry already there keeps its place, even when it is added again with front set.
  if (std::find(gSearchPaths.begin(), gSearchPaths.end(), f) != gSearchPaths.end()) return;
  if (front)
    gSearchPaths.insert(gSearchPaths.begin(), f);
  else
    gSearchPaths.push_back(f);
}

void removeSearchPath(std::string_view folder) {
  std::string f = withSlash(std::string(folder));
  gSearchPaths.erase(std::remove(gSearchPaths.begin(), gSearchPaths.end(), f), gSearchPaths.end());
}

void setSearchPaths(const std::vector<std::string>& folders) {
  gSearchPaths.clear();
  // Goes through addSearchPath(), so empty names are dropped and of duplicates the first one
  // stays.
  for (const auto& f : folders) addSearchPath(f);
}

std::vector<std::string> searchPaths() { return gSearchPaths; }

std::string fullPathForFilename(std::string_view name) {
  if (name.empty()) return {};
  // Not checked for existence, unlike a name found through the search paths.
  if (name.front() == '/') return std::string(name);
  // Normalised before the check: "a/../b.png" becomes "b.png" and passes, "a/../../b.png" becomes
  // "../b.png" and is refused.
  fs::path rel = P(name).lexically_normal();
  if (escapesBase(rel)) return {};
  for (const auto& dir : gSearchPaths) {
    std::string candidate = dir + rel.string();
    if (pathExists(candidate)) return candidate;
  }
  return {};
}

std::string addDefaultResourcePath(std::string_view sourceDirHint) {
  std::vector<fs::path> candidates;
  std::error_code ec;
  // On Linux this link names the running binary, so the lookup does not depend on the working
  // folder.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(exe.parent_path() / "res");
  if (const char* src = std::getenv("DDZ_SOURCE_DIR"); src && *src) candidates.push_back(fs::path(src) / "res");
  if (!sourceDirHint.empty()) candidates.push_back(P(sourceDirHint) / "res");
  for (const auto& c : candidates) {
    if (folderExists(c.string())) {
      std::string dir = withSlash(c.lexically_normal().string());
      addSearchPath(dir);
      return dir;
    }
  }
  logError("no resource folder found (res/ next to the program or $DDZ_SOURCE_DIR/res)");
  return {};
}

// ---- Queries ---------------------------------------------------------------

bool fileExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(P(path), ec);
}

bool folderExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(P(path), ec);
}

bool pathExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::exists(P(path), ec);
}

std::optional<uint64_t> fileSize(std::string_view path) {
  std::error_code ec;
  auto n = fs::file_size(P(path), ec);
  if (ec) return std::nullopt;
  return uint64_t(n);
}

std::optional<std::vector<FolderEntry>> listFolder(std::string_view path) {
  std::error_code ec;
  fs::directory_iterator it(P(path), ec), end;
  if (ec) return std::nullopt;
  std::vector<FolderEntry> out;
  for (; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    // An entry whose kind cannot be read is listed as not a folder instead of failing the whole
    // list.
    std::error_code ec2;
    out.push_back({it->path().filename().string(), it->is_directory(ec2)});
  }
  // Catches an increment that failed and ended the walk, which would otherwise pass for a complete
  // list.
  if (ec) return std::nullopt;
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

// ---- Changes ---------------------------------------------------------------

bool makeFolder(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(P(path), ec);
  // Judged by the result, since create_directories also reports "nothing made" when the folder was
  // there already.
  return folderExists(path);
}

bool removeFile(std::string_view path) {
  std::error_code ec;
  fs::path p = P(path);
  // symlink_status does not follow links, so a link to a folder can be removed here while the
  // folder itself is refused.
  if (fs::is_directory(fs::symlink_status(p, ec))) return false;
  return fs::remove(p, ec) && !ec;
}

bool removeFolder(std::string_view path) {
  std::error_code ec;
  fs::path p = P(path);
  // A dangling link still counts as existing here and is removed below.
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  fs::remove_all(p, ec);
  return !fs::exists(fs::symlink_status(p, ec));
}

bool renameFile(std::string_view from, std::string_view to) {
  std::error_code ec;
  fs::rename(P(from), P(to), ec);
  if (!ec) syncFolderOf(to);
  return !ec;
}

bool copyFile(std::string_view from, std::string_view to) {
  // Read completely before `to` is touched, so a failed read leaves the old target as it was. The
  // whole file is held in memory.
  auto data = readAll(from);
  if (!data) return false;
  return writeAll(to, *data);
}

// ---- Contents --------------------------------------------------------------

std::optional<std::string> readAll(std::string_view path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(std::string(path).c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::string out;
  char buf[64 * 1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, n);
  // Tells a read error from the end of the file. An empty file gives an empty string, not "no
  // value".
  if (std::ferror(f.get())) return std::nullopt;
  return out;
}

std::optional<std::vector<uint8_t>> readAllBytes(std::string_view path) {
  auto s = readAll(path);
  if (!s) return std::nullopt;
  return std::vector<uint8_t>(s->begin(), s->end());
}

bool writeAll(std::string_view path, std::string_view data) {
  if (path.empty() || folderExists(path)) return false;
  const std::string target(path);
  // Beside the target, because a rename replaces atomically only within one file system.
  const std::string tmp = target + ".tmp";
  if (!writeSynced(tmp, data) || ::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename is an entry in the folder; syncing the file alone would not make it last through a
  // power loss.
  syncFolderOf(target);
  return true;
}

bool appendToFile(std::string_view path, std::string_view data) {
  int fd = ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Written in place and not synced: a failure part-way can leave some of the data appended.
  bool ok = writeFully(fd, data);
  return (::close(fd) == 0) && ok;
}

ImageType detectImageType(std::string_view path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(std::string(path).c_str(), "rb"), &std::fclose);
  if (!f) return ImageType::None;
  unsigned char h[8] = {};
  size_t n = std::fread(h, 1, sizeof h, f.get());
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Each test first asks for enough bytes read, so a shorter file is not matched against the zeros
  // left in h.
  if (n >= 8 && std::memcmp(h, png, 8) == 0) return ImageType::Png;
  if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return ImageType::Jpeg;
  if (n >= 6 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0)) return ImageType::Gif;
  return ImageType::None;
}

}  // namespace platform
