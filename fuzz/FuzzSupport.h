#pragma once
// Small helpers shared by the fuzz targets that read their input from files.
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/FileUtils.h"

namespace fuzzsupport {

// A plain write: the client's atomic writeAll syncs to disk, too slow to run
// for every input.
inline void writeFile(const std::string& path, std::string_view bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// A fresh folder, in memory when the system has one, removed at exit.
inline std::string scratchFolder(const char* name) {
  static std::string made;
  std::string base = platform::folderExists("/dev/shm") ? "/dev/shm" : "/tmp";
  made = base + "/ddz_fuzz_" + name + "_XXXXXX";
  if (!mkdtemp(made.data())) abort();
  atexit([] { platform::removeFolder(made); });
  return made;
}

}  // namespace fuzzsupport
