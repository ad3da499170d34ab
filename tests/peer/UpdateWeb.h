#pragma once
// The static-content service's start-up half on the web peer: the update
// check (POST /web/get/loading/params), the mini-game catalogue (POST
// /web/get/smallgame/showlist) and the package zips (GET /web/pkg/FILE),
// scriptable through the peer's fixtures:
//   "update"      the whole answer of the update check (default: a newer
//                 build 38010 that forces the download of a code and a
//                 resource package, no app upgrade);
//   "miniGames"   the catalogue list (default: one mini-game, 106);
//   "zip/FILE"    the bytes of a served zip (a binary value);
//   "cut/FILE"    {bytes, times}: the next `times` downloads of FILE stop
//                 after that many bytes, as a connection lost mid-file.
// A download with a Range header gets the rest of the file (206).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace ddzpeer {

class WebPeer;

// Adds the routes to the peer (called once by its constructor).
void registerUpdateService(WebPeer& peer);

// A package the peer serves: a zip of the given files.
struct PeerPackage {
  std::string name;
  int type = 1;              // 0 code, 1 resource
  std::string ext = "res";   // "script" for code
  std::vector<std::pair<std::string, std::string>> files;  // entry name -> bytes
  bool lazy = false;
  bool wrongDigest = false;  // the entry's v is not the zip's MD5
};

// The zip of the files (entry names taken as given, "../" included).
std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& files);
// Serves the package's zip and returns its version-list entry {name, v,
// type, ext, path, isLazy, size}.
Json servePackage(WebPeer& peer, const PeerPackage& p);
// The version list of packages served by the peer.
Json serveVersionFiles(WebPeer& peer, const std::vector<PeerPackage>& packages);

// The answer of the update check.
struct UpdateScript {
  std::string versioncode = "38010";  // the server's script build
  int forceupdate = 1;
  Json versionFiles = Json::object();
  Json extparam;                      // e.g. {min_version}
  Json onlineparam = Json::object();  // e.g. {skipUpgrade: 1}
  // App upgrade: vs, vn (version code), url, msg, ef (0 optional, else forced);
  // vn "0" offers none.
  std::string vs = "3.3.2", vn = "0", url = "https://apps.local/ddz.apk", msg;
  int ef = 0;
};
Json updateAnswer(const UpdateScript& s);

// The answer the peer gives when no "update" fixture is set.
Json defaultUpdateAnswer(WebPeer& peer);
// The catalogue the peer gives when no "miniGames" fixture is set.
Json defaultMiniGames(WebPeer& peer);

// The standard-input command "update SCENARIO" for manual runs: sets the
// "update" fixture to one scenario of the update check. The answer line, or
// no value when the line is no update command.
std::optional<std::string> updateCommand(WebPeer& peer, const std::string& line);
extern const char* const kUpdateCommandHelp;

}  // namespace ddzpeer
