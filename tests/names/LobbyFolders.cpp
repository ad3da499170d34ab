/*
 * Reads the files below each subfolder of the lobby folder line by line and lists the quoted
 * includes that lead into a subfolder the including one may not use.
 */
#include "names/LobbyFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace names {

std::vector<std::string> lobbyFolderCrossings(const std::string& lobbyFolder) {
  // The slash after the captured name is required, so "moduleLobby/GameLobby.h", which names no
  // folder, does not match and is never a crossing.
  static const std::regex include(R"(^\s*#\s*include\s*"moduleLobby/([^/"]+)/)");
  std::vector<std::string> out;
  for (const auto& folder : std::filesystem::directory_iterator(lobbyFolder)) {
    if (!folder.is_directory()) continue;
    const std::string from = folder.path().filename().string();
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder.path())) {
      if (!file.is_regular_file()) continue;
      std::ifstream in(file.path());
      std::string line;
      std::smatch m;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string to = m[1];
        const bool allowed = to == from || to == "core" || (to == "shared" && from != "core");
        if (!allowed)
          out.push_back(std::filesystem::relative(file.path(), lobbyFolder).string() + ":" + std::to_string(n) +
                        " -> " + to);
      }
    }
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace names
