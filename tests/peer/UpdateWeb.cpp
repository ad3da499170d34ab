/*
 * Builds package zips, publishes them as fixtures of the web peer, and answers the update check,
 * the mini-game catalogue and the package downloads from those fixtures. A package passes through
 * zipBytes and servePackage, which stores the bytes under "zip/FILE" and returns a list entry
 * whose path leads back to the download route. The two JSON routes build their default when no
 * fixture is set and store it, so later requests get the same answer. updateCommand swaps the
 * "update" fixture, which takes effect at the next check.
 */
#include "peer/UpdateWeb.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "peer/WebPeer.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"

namespace ddzpeer {

// libzip writes to a path here, so the archive is made in a temporary file and read back. An empty
// string means that the file or the archive could not be opened.
std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& files) {
  char path[] = "/tmp/ddz-peer-zip-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return "";
  ::close(fd);
  int err = 0;
  // mkstemp has left an empty file under this name; ZIP_TRUNCATE makes libzip start afresh instead
  // of reading it as an archive.
  zip_t* z = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return "";
  for (const auto& [name, data] : files) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the strings in files must live until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    // A successful add hands the source to the archive, so it is freed here only on failure. With
    // ZIP_FL_OVERWRITE a repeated entry name keeps the later data.
    if (src && zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) zip_source_free(src);
  }
  // The archive reaches the disk here, so the file can be read only after this call.
  zip_close(z);
  std::string bytes = platform::readAll(path).value_or("");
  ::unlink(path);
  return bytes;
}

Json servePackage(WebPeer& peer, const PeerPackage& p) {
  const std::string bytes = zipBytes(p.files);
  const std::string md5 = platform::md5Hex(bytes);
  // Part of the digest is in the name, so changed contents get a new address and an earlier zip
  // stays available under its own.
  const std::string file = p.name + "-" + md5.substr(0, 8) + ".zip";
  peer.set("zip/" + file, Json::binary(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  // For wrongDigest, v is the MD5 of the bytes plus one more character: well formed, but not the
  // zip's. The name, path and size stay right, so the download itself succeeds and only the digest
  // comparison fails.
  return {{"name", p.name},
          {"v", p.wrongDigest ? platform::md5Hex(bytes + "x") : md5},
          {"type", p.type},
          {"ext", p.ext},
          {"path", peer.url("/web/pkg/" + file)},
          {"isLazy", p.lazy ? 1 : 0},
          {"size", int64_t(bytes.size())}};
}

// The list is keyed by package name, so of two packages with one name only the later entry
// remains.
Json serveVersionFiles(WebPeer& peer, const std::vector<PeerPackage>& packages) {
  Json list = Json::object();
  for (const auto& p : packages) list[p.name] = servePackage(peer, p);
  return list;
}

Json updateAnswer(const UpdateScript& s) {
  Json entry = {{"version", s.versioncode}, {"versioncode", s.versioncode}, {"forceupdate", s.forceupdate},
                {"version_files", s.versionFiles}};
  // The key is left out altogether when no extparam is scripted, rather than sent as null.
  if (!s.extparam.is_null()) entry["extparam"] = s.extparam;
  return {{"versionupdate", {{"vs", s.vs}, {"vn", s.vn}, {"url", s.url}, {"msg", s.msg}, {"ef", s.ef}}},
          {"gameconfig", Json::array({entry})},
          {"onlineparam", s.onlineparam}};
}

Json defaultUpdateAnswer(WebPeer& peer) {
  UpdateScript s;
  s.versionFiles = serveVersionFiles(
      peer, {{.name = "script", .type = 0, .ext = "script",
              .files = {{"interfaces/peer_build.json", R"({"build": "38010", "from": "ddz-peer"})"}}},
             {.name = "images", .files = {{"peer/build.txt", "38010\n"}}}});
  return updateAnswer(s);
}

Json defaultMiniGames(WebPeer& peer) {
  Json files = serveVersionFiles(peer, {{.name = "script", .type = 0, .ext = "script",
                                         .files = {{"config/fish.json", R"({"game": 106})"}}},
                                        {.name = "images", .files = {{"fish/readme.txt", "fish\n"}}}});
  return Json::array({{{"game_id", 106},
                       {"gameType", 0},
                       {"game_module", "moduleFish"},
                       {"displayName", "捕鱼达人"},
                       {"version", "1"},
                       {"order", 1},
                       {"icon", ""},
                       {"version_files", files}}});
}

const char* const kUpdateCommandHelp =
    "  update SCENARIO     the next update checks: default (a newer build, forced download), none (no newer\n"
    "                      build), optional or forced (an app upgrade), skip (skipUpgrade set), badmd5 (a\n"
    "                      resource package whose digest never matches)\n";

// No value means that the line is another command, while a wrong use of "update" returns a
// message. A bare "update" leaves the scenario empty and ends in the unknown-scenario message.
std::optional<std::string> updateCommand(WebPeer& peer, const std::string& line) {
  std::istringstream in(line);
  std::string cmd, scenario, extra;
  in >> cmd >> scenario;
  if (cmd != "update") return std::nullopt;
  if (in >> extra) return std::string("one scenario only (try help)");
  // Calling this already publishes the zips; only the final set makes the update check point to
  // them. A bad digest is given to the images package alone, so the script package still matches.
  auto packages = [&](bool badDigest) {
    PeerPackage code{.name = "script", .type = 0, .ext = "script",
                     .files = {{"interfaces/peer_build.json", R"({"build": "38010", "from": "ddz-peer"})"}}};
    PeerPackage art{.name = "images", .files = {{"peer/build.txt", "38010\n"}}};
    art.wrongDigest = badDigest;
    return serveVersionFiles(peer, {code, art});
  };
  UpdateScript s;
  if (scenario == "default") {
    peer.set("update", defaultUpdateAnswer(peer));
    return std::string("update: a newer build with a forced download");
  }
  if (scenario == "none") {
    // The version list stays empty as well, so the answer offers neither a newer build nor
    // packages.
    s.versioncode = "0";
  } else if (scenario == "optional" || scenario == "forced") {
    s.versionFiles = packages(false);
    s.vn = "100";
    s.ef = scenario == "forced" ? 1 : 0;
  } else if (scenario == "skip") {
    s.versionFiles = packages(false);
    s.onlineparam = {{"skipUpgrade", 1}};
  } else if (scenario == "badmd5") {
    s.versionFiles = packages(true);
  } else {
    return std::string("unknown update scenario: " + scenario + " (default, none, optional, forced, skip, badmd5)");
  }
  // An unknown scenario has returned before this, so it leaves the current fixture as it was.
  peer.set("update", updateAnswer(s));
  return "update: " + scenario;
}

void registerUpdateService(WebPeer& peer) {
  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  // A repeated parameter keeps its last value.
  auto recordOf = [](const httplib::Request& r) {
    WebPeer::Request out{r.method, r.path, {}, true};
    for (const auto& [k, v] : r.params) out.params[k] = v;
    // A resumed download is told by its Range header.
    if (r.has_header("Range")) out.params["Range"] = r.get_header_value("Range");
    return out;
  };
  peer.svr.Post("/web/get/loading/params", [&peer, reply, recordOf](const httplib::Request& r, httplib::Response& res) {
    peer.record(recordOf(r));
    // hasFixture has to be asked first: fixture gives an empty array for a missing name, which
    // would not pass as null below.
    Json answer = peer.hasFixture("update") ? peer.fixture("update") : Json();
    if (answer.is_null()) {
      answer = defaultUpdateAnswer(peer);
      peer.set("update", answer);
    }
    reply(res, answer);
  });
  peer.svr.Post("/web/get/smallgame/showlist", [&peer, reply, recordOf](const httplib::Request& r, httplib::Response& res) {
    peer.record(recordOf(r));
    Json list = peer.hasFixture("miniGames") ? peer.fixture("miniGames") : Json();
    if (list.is_null()) {
      list = defaultMiniGames(peer);
      peer.set("miniGames", list);
    }
    reply(res, list);
  });
  peer.svr.Get(R"(/web/pkg/([A-Za-z0-9_.-]+))", [&peer, recordOf](const httplib::Request& r, httplib::Response& res) {
    peer.record(recordOf(r));
    const std::string file = r.matches[1];
    const Json zip = peer.fixture("zip/" + file);
    // A missing fixture comes back as an empty array, which is not binary and so ends in the 404.
    if (!zip.is_binary()) {
      res.status = 404;
      res.set_content("no such package", "text/plain");
      return;
    }
    const std::string bytes(zip.get_binary().begin(), zip.get_binary().end());
    Json cut = peer.fixture("cut/" + file);
    const int times = cut.is_object() ? int(asInt64(field(cut, "times"))) : 0;
    // Resumed downloads are never cut and do not use up the count. With {bytes: 1000, times: 1}
    // the first plain download stops after 1000 bytes, a resume gets the rest, and the next plain
    // download is whole.
    if (times > 0 && !r.has_header("Range")) {
      cut["times"] = times - 1;
      peer.set("cut/" + file, cut);
      // The whole length is announced and only the first bytes are sent: the
      // connection ends mid-file.
      const std::string part = bytes.substr(0, std::min(bytes.size(), size_t(asInt64(field(cut, "bytes")))));
      // The provider runs after this handler has returned, so it holds its own copy of part. Its
      // first call writes the part; the next has offset equal to the part's size and returns
      // false, which makes httplib drop the connection short of the announced length.
      res.set_content_provider(bytes.size(), "application/zip",
                               [part](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < part.size()) sink.write(part.data() + offset, part.size() - offset);
                                 return offset < part.size();
                               });
      return;
    }
    // A Range header gets the rest of the file (the server answers 206).
    res.set_content(bytes, "application/zip");
  });
}

}  // namespace ddzpeer
