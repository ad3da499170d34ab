// Every image that the code or a layout names is in res/ (rules: tests/art/README.md).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/ImageNames.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kSource = DDZ_SOURCE_DIR;

// Binary mode keeps the bytes unchanged, which the PNG signature with its \r\n depends on. A file
// that cannot be opened reads as empty text, so the callers' parsing has to notice it.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Forward slashes on every platform keep the places in failure messages uniform.
std::string rel(const fs::path& p) { return fs::relative(p, kSource).generic_string(); }

// Parses with exceptions on, so a missing or malformed list stops the test instead of counting as
// an empty one.
json manifest() { return json::parse(readText(kSource / "tests/art/image_names.json")); }

// Name → first place that names it ("src/x.cpp:12").
using Places = std::map<std::string, std::string>;

// One map for each kind of name, because they are judged differently: images must exist as files
// or frames, while the other two must be listed in the manifest.
struct Collected {
  Places images, builtPrefixes, pieces;
};

Collected collectFromCode() {
  Collected c;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".c") continue;
    for (const auto& lit : art::stringLiterals(readText(e.path()))) {
      std::string where = rel(e.path()) + ":" + std::to_string(lit.line);
      switch (art::classify(lit.text)) {
        // emplace leaves an existing key alone, so a name used in several places is reported once,
        // with the place met first in directory order.
        case art::NameKind::Image: c.images.emplace(lit.text, where); break;
        case art::NameKind::BuiltPrefix: c.builtPrefixes.emplace(lit.text, where); break;
        case art::NameKind::Piece: c.pieces.emplace(lit.text, where); break;
        case art::NameKind::None: break;
      }
    }
  }
  return c;
}

// Walks values at any depth but not object keys. The place is the file alone, since parsed JSON
// keeps no line numbers.
void collectJsonImages(const json& j, const std::string& where, Places& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    // The ending test drops bare "images/..." prefixes, and classify drops web addresses and
    // sentences, so whole names and pieces such as "01.png" remain. Unlike pieces in code, these
    // must be found under res/.
    if (art::hasImageEnding(s) && art::classify(s) != art::NameKind::None) out.emplace(s, where);
  } else if (j.is_structured()) {
    for (const auto& v : j) collectJsonImages(v, where, out);
  }
}

// The resource folders: res/ itself and the game folders res/<name>Res/ put on the search paths.
std::vector<fs::path> resourceFolders() {
  std::vector<fs::path> out{kSource / "res"};
  for (const auto& e : fs::directory_iterator(kSource / "res")) {
    std::string folder = e.path().filename().string();
    // The length test leaves out a folder called just "Res", which has no name before the suffix.
    if (e.is_directory() && folder.size() > 3 && folder.ends_with("Res")) out.push_back(e.path());
  }
  return out;
}

Places collectFromLayouts() {
  Places out;
  for (const auto& folder : resourceFolders()) {
    // The iterator below would throw on a folder that does not exist, and a game folder may have
    // no interfaces.
    if (!fs::is_directory(folder / "interfaces")) continue;
    for (const auto& e : fs::recursive_directory_iterator(folder / "interfaces")) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      auto j = json::parse(readText(e.path()), nullptr, false);
      // A non-fatal expectation lets the remaining layouts be read, and a fatal one would not
      // compile in a function that returns a value.
      EXPECT_FALSE(j.is_discarded()) << rel(e.path()) << " is not valid JSON";
      if (!j.is_discarded()) collectJsonImages(j, rel(e.path()), out);
    }
  }
  return out;
}

// Frame names of the sprite sheets under res/ ({"image": .., "frames": {name: rect}}).
std::set<std::string> sheetFrames() {
  std::set<std::string> frames;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "res")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    auto j = json::parse(readText(e.path()), nullptr, false);
    // j is not const, so asking for a missing "frames" adds a null, which is no object, and the
    // file is skipped. The contains test comes first and filters out JSON that is not a sheet.
    if (!j.is_object() || !j.contains("image") || !j["frames"].is_object()) continue;
    for (auto it = j["frames"].begin(); it != j["frames"].end(); ++it) frames.insert(it.key());
  }
  return frames;
}

// A name counts as present if it is a sheet frame, matched exactly, or a file below one of the
// resource folders. For "images/a.png" that means res/images/a.png or the same path in a
// res/<name>Res/ folder.
bool inRes(const std::string& name, const std::set<std::string>& frames) {
  if (frames.count(name)) return true;
  for (const auto& folder : resourceFolders()) {
    if (fs::is_regular_file(folder / name)) return true;
  }
  return false;
}

struct Manifest {
  std::set<std::string> code;              // literals the entries account for
  std::map<std::string, std::string> shipped;  // name → why
  std::set<std::string> outside;
};

Manifest readManifest() {
  Manifest m;
  // Held in a local because the loop refers into it; indexing a temporary would leave the loop
  // with a dangling reference.
  const json file = manifest();
  for (const auto& entry : file["entries"]) {
    // An entry without the flag counts as shipped, so leaving it out gives the stricter check.
    bool outside = entry.value("outside", false);
    for (const auto& piece : entry.value("code", json::array())) m.code.insert(piece.get<std::string>());
    for (const auto& pattern : entry.value("names", json::array())) {
      // One pattern may stand for many names: images/VIP/v{1..3}.png adds three, each with the
      // entry's reason.
      for (const auto& name : art::expandPattern(pattern.get<std::string>())) {
        if (outside) m.outside.insert(name);
        else m.shipped.emplace(name, entry.value("why", ""));
      }
    }
  }
  return m;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

}  // namespace

// The helpers the check is made of, on small cases.
TEST(ImageNames, LiteralsClassifyAndPatternsExpand) {
  // The sample holds quotes that must not start a literal: in a line comment, in a block comment
  // and in the character literal '"'. If the last one did, the literals after it would come out
  // shifted.
  auto lits = art::stringLiterals(
      "// \"images/in_comment.png\"\n"
      "auto a = \"images/a.png\"; /* \"images/b.png\" */\n"
      "auto b = std::string(\"images/VIP/viplbl\") + \".png\"; char q = '\"';\n"
      "auto c = R\"x({\"file\": \"images/raw.png\"})x\"; auto d = \"say \\\"hi\\\"\";\n");
  std::vector<std::string> texts;
  for (const auto& l : lits) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"images/a.png", "images/VIP/viplbl", ".png",
                                             "{\"file\": \"images/raw.png\"}", "say \\\"hi\\\""}));
  // Fatal, because the lines below index into lits.
  ASSERT_EQ(lits.size(), 5u);
  EXPECT_EQ(lits[0].line, 2);
  EXPECT_EQ(lits[3].line, 4);

  struct Case {
    const char* text;
    art::NameKind kind;
  } cases[] = {
      {"images/a.png", art::NameKind::Image},         {"images/x/Y.JPG", art::NameKind::Image},
      {"images/cards/back.svg", art::NameKind::Image}, {"images/VIP/viplbl", art::NameKind::BuiltPrefix},
      {"images/", art::NameKind::BuiltPrefix},         {"01.png", art::NameKind::Piece},
      {"lobby_coin_ANI.png", art::NameKind::Piece},    {".png", art::NameKind::None},
      {"http://web/face.png", art::NameKind::None},    {"--screenshot FILE.png", art::NameKind::None},
      {"images/demo", art::NameKind::BuiltPrefix},     {"a text about images/x.png", art::NameKind::None},
  };
  // A lone ".png" is None, so code that appends the ending to a prefix needs a manifest entry for
  // the prefix only.
  for (const auto& c : cases) EXPECT_EQ(art::classify(c.text), c.kind) << c.text;

  EXPECT_EQ(art::expandPattern("images/VIP/v{1..3}.png"),
            (std::vector<std::string>{"images/VIP/v1.png", "images/VIP/v2.png", "images/VIP/v3.png"}));
  // The padded numbers survive because a comma list is copied as text.
  EXPECT_EQ(art::expandPattern("a{x,y}{01,02}.png"),
            (std::vector<std::string>{"ax01.png", "ax02.png", "ay01.png", "ay02.png"}));
  EXPECT_EQ(art::expandPattern("plain.png"), (std::vector<std::string>{"plain.png"}));
}

TEST(ImagePaths, EveryImageTheCodeAndLayoutsNameIsInRes) {
  const Collected code = collectFromCode();
  const Places layouts = collectFromLayouts();
  const Manifest m = readManifest();
  const auto frames = sheetFrames();
  // Without this, a scan that found nothing would let the check of the code's images pass.
  ASSERT_FALSE(code.images.empty()) << "no image names found under src/: is DDZ_SOURCE_DIR right?";

  std::vector<std::string> missing, unlisted;
  auto check = [&](const Places& names) {
    for (const auto& [name, where] : names) {
      // Only names marked outside are excused. The failures are gathered, so one run reports them
      // all.
      if (!m.outside.count(name) && !inRes(name, frames)) missing.push_back(name + "  (" + where + ")");
    }
  };
  check(code.images);
  check(layouts);
  // Names built at run time do not appear whole in the code, so the manifest's expanded names are
  // checked in their place. The outside set is not consulted here.
  for (const auto& [name, why] : m.shipped) {
    if (!inRes(name, frames)) missing.push_back(name + "  (image_names.json: " + why + ")");
  }
  // The edition logos follow the edition tags of the settings.
  const json settings = json::parse(readText(kSource / "res/settings/config.json"), nullptr, false);
  // The default logo is required even when the settings are unreadable or have no tags.
  std::vector<std::string> tags{"default"};
  // contains goes before the indexing because settings is const, and [] on a const object needs
  // the key to exist.
  if (settings.is_object() && settings.contains("editions") && settings["editions"].value("logoTags", json()).is_object())
    for (const auto& [tag, packages] : settings["editions"]["logoTags"].items()) tags.push_back(tag);
  for (const auto& tag : tags) {
    std::string name = "images/Logo/lobby_pic_logo_" + tag + ".png";
    if (!inRes(name, frames)) missing.push_back(name + "  (edition tag \"" + tag + "\" of res/settings/config.json)");
  }
  for (const auto& [piece, where] : code.builtPrefixes) {
    // The literal must be listed exactly as written: an entry for "images/VIP/viplbl" does not
    // cover "images/VIP/".
    if (!m.code.count(piece)) unlisted.push_back("\"" + piece + "\"  (" + where + ")");
  }
  for (const auto& [piece, where] : code.pieces) {
    // A piece must be listed even if a file or frame of that name exists, because the literal
    // alone does not tell which full name it ends up in.
    if (!m.code.count(piece)) unlisted.push_back("\"" + piece + "\"  (" + where + ")");
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " named images are not in res/:" << listed(missing);
  EXPECT_TRUE(unlisted.empty()) << "image names built at run time that tests/art/image_names.json does not list:"
                                << listed(unlisted);
}

// A rendered PNG that is not the size of its SVG source was not rendered again after a change.
TEST(ImagePaths, RenderedArtHasTheSizeOfItsSource) {
  std::vector<std::string> stale;
  int pairs = 0;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "res/images")) {
    if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
    fs::path png = fs::path(e.path()).replace_extension(".png");
    // An SVG with no PNG beside it has nothing to compare and is not counted as a pair.
    if (!fs::exists(png)) continue;
    auto want = art::svgSize(readText(e.path()));
    ASSERT_TRUE(want) << rel(e.path()) << ": the svg element gives no whole-pixel width and height";
    auto size = art::pngSize(readText(png));
    ++pairs;
    // Both sides are optionals and want holds a value here, so a PNG whose header cannot be read
    // compares unequal and is listed too.
    if (size != want)
      stale.push_back(rel(png) + " (run scripts/make-art)");
  }
  // Guards against passing when no SVG has a PNG beside it.
  EXPECT_GT(pairs, 0);
  EXPECT_TRUE(stale.empty()) << listed(stale);
}
