#pragma once
// The lobby's folders and what may include what: a feature folder includes
// the core, the shared folder, its own files and the lobby's one header for
// games, never another feature; the shared folder includes the core; the
// core includes no feature and not the shared folder.
#include <string>
#include <vector>

namespace names {

// Each include that crosses the rule, as "folder/File.h:line -> folder",
// for the lobby folder given (src/moduleLobby); sorted.
std::vector<std::string> lobbyFolderCrossings(const std::string& lobbyFolder);

}  // namespace names
