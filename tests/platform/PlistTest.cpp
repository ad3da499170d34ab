/*
 * Checks that property lists in XML and binary form turn into the same JSON, and that damaged ones
 * give no value and one log line. Good input is an XML text, which libplist also converts to
 * binary for comparison. Malformed binary lists are assembled byte by byte with two small helpers,
 * since they need contents a normal writer would not produce. Tests that count log lines install
 * handlers that refer to a local vector and remove them before it goes away.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Plist.h"

using namespace platform;

namespace {

// One entry for each kind of value the reader maps. The big integer is 2^53 + 1, which a double
// cannot hold, so it reveals any conversion through floating point.
const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>斗地主</string>
  <key>big</key><integer>9007199254740993</integer>
  <key>neg</key><integer>-42</integer>
  <key>ratio</key><real>0.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2014-09-04T08:00:00Z</date>
  <key>blob</key><data>aGVsbG8=</data>
  <key>list</key><array><dict><key>id</key><string>7</string></dict><integer>3</integer></array>
  <key>empty</key><dict/>
</dict>
</plist>
)";

}  // namespace

TEST(Plist, ReadsXmlAndBinaryIntoJson) {
  testutil::TempDir dir;
  ASSERT_TRUE(writeAll(dir.file("a.plist"), kXml));
  auto j = readPlist(dir.file("a.plist"));
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["name"], "斗地主");
  EXPECT_TRUE((*j)["big"].is_number_integer());
  EXPECT_EQ((*j)["big"].get<int64_t>(), 9007199254740993LL);
  EXPECT_EQ((*j)["neg"].get<int64_t>(), -42);
  EXPECT_DOUBLE_EQ((*j)["ratio"].get<double>(), 0.5);
  EXPECT_EQ((*j)["on"], true);
  EXPECT_EQ((*j)["off"], false);
  // JSON has no date or data type: dates arrive as ISO text, and data stays in its base64 form.
  EXPECT_EQ((*j)["when"], "2014-09-04T08:00:00Z");
  EXPECT_EQ((*j)["blob"], "aGVsbG8=");
  EXPECT_EQ((*j)["list"], Json::parse(R"([{"id":"7"},3])"));
  EXPECT_EQ((*j)["empty"], Json::object());

  // The same list in binary form reads the same.
  plist_t root = nullptr;
  plist_from_xml(kXml, uint32_t(std::string(kXml).size()), &root);
  ASSERT_NE(root, nullptr);
  char* bin = nullptr;
  uint32_t len = 0;
  plist_to_bin(root, &bin, &len);
  plist_free(root);
  ASSERT_NE(bin, nullptr);
  // The length is passed explicitly because binary lists contain NUL bytes, at which a plain C
  // string would end.
  ASSERT_TRUE(writeAll(dir.file("b.plist"), std::string_view(bin, len)));
  std::free(bin);
  auto b = readPlist(dir.file("b.plist"));
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, *j);
}

TEST(Plist, BadFilesGiveNoValueAndALogLine) {
  testutil::TempDir dir;
  std::vector<std::string> errors;
  setLogHandlers([](std::string_view) {}, [&](std::string_view l) { errors.emplace_back(l); });
  ASSERT_TRUE(writeAll(dir.file("bad.plist"), "<plist><dict><key>a</key>"));
  ASSERT_TRUE(writeAll(dir.file("empty.plist"), ""));
  // The explicit length gives the 8-byte header plus three bytes, too short for the 32-byte
  // trailer that closes a binary list.
  ASSERT_TRUE(writeAll(dir.file("bin.plist"), std::string("bplist00\x01\x02\x03", 11)));
  EXPECT_FALSE(readPlist(dir.file("missing.plist")));
  EXPECT_FALSE(readPlist(dir.file("bad.plist")));
  EXPECT_FALSE(readPlist(dir.file("empty.plist")));
  EXPECT_FALSE(readPlist(dir.file("bin.plist")));
  // One line for each of the four files, the missing one included.
  EXPECT_EQ(errors.size(), 4u);
  setLogHandlers(nullptr, nullptr);
}

namespace {

// A binary list of the given objects (object 0 is the root), with one-byte
// offsets and refs.
std::string binaryList(const std::vector<std::string>& objects) {
  // The layout is header, objects, offset table, trailer. For the "ascii" case below, the objects
  // of 3, 4 and 2 bytes start at 8, 11 and 15, and the table starts at 17. Every offset must stay
  // below 256 to fit its single byte, so the lists have to be small.
  std::string out = "bplist00";
  std::vector<size_t> offsets;
  for (const auto& o : objects) {
    offsets.push_back(out.size());
    out += o;
  }
  const size_t table = out.size();
  for (size_t o : offsets) out += char(o);
  // The trailer's numbers are big-endian, so a small value goes into the last byte of its field:
  // 15 for the object count, 31 for the table's position. Bytes 6 and 7 are the sizes of an offset
  // and a reference. The root index stays 0.
  std::string trailer(32, '\0');
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = char(objects.size());
  trailer[31] = char(table);
  return out + trailer;
}

// Takes numbers instead of a literal so that a 0 becomes a real byte of the string and does not
// end it.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

}  // namespace

// libplist aborts the process on a dictionary key holding a NUL; such lists
// must be refused like any other malformed file.
TEST(Plist, KeysHoldingANulAreRefusedNotFatal) {
  testutil::TempDir dir;
  std::vector<std::string> errors;
  setLogHandlers([](std::string_view) {}, [&](std::string_view l) { errors.emplace_back(l); });
  const std::string fixture = std::string(DDZ_SOURCE_DIR) + "/tests/platform/data/utf16-nul-key.plist";
  const std::string intOne = bytes({0x10, 0x01});
  // 0xD1 is a dictionary with one entry, followed by the object numbers of its key and value. 0x53
  // is an ASCII text of 3 characters, 0x62 a UTF-16 text of 2 units, and 0x5F takes its length
  // from the integer after it. The last case claims 127 characters, more than the file holds.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"ascii", binaryList({bytes({0xD1, 1, 2}), bytes({0x53, 'a', 0, 'b'}), intOne})},
      {"long ascii", binaryList({bytes({0xD1, 1, 2}), bytes({0x5F, 0x10, 3, 'a', 'b', 0}), intOne})},
      {"utf16", binaryList({bytes({0xD1, 1, 2}), bytes({0x62, 0x73, 0xA9, 0, 0}), intOne})},
      {"nested", binaryList({bytes({0xA1, 1}), bytes({0xD1, 2, 3}), bytes({0x61, 0, 0}), intOne})},
      {"key past the end", binaryList({bytes({0xD1, 1, 2}), bytes({0x5F, 0x10, 0x7F, 'a'}), intOne})},
  };
  for (const auto& [name, list] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(writeAll(dir.file("k.plist"), list));
    // Cleared for each case, so the count of 1 below belongs to this list alone.
    errors.clear();
    EXPECT_FALSE(readPlist(dir.file("k.plist")));
    EXPECT_EQ(errors.size(), 1u);
  }
  errors.clear();
  EXPECT_FALSE(readPlist(fixture));
  EXPECT_EQ(errors, std::vector<std::string>{"plist: " + fixture + " is not a property list"});
  // Found by fuzzing: the key's offset points into the file's header.
  EXPECT_FALSE(readPlist(std::string(DDZ_SOURCE_DIR) + "/tests/platform/data/key-in-header.plist"));
  setLogHandlers(nullptr, nullptr);

  // A UTF-16 key without a NUL is fine, and so is a NUL inside a value
  // (libplist keeps the text up to it).
  ASSERT_TRUE(writeAll(dir.file("ok.plist"),
                       binaryList({bytes({0xD1, 1, 2}), bytes({0x61, 0x73, 0xA9}), bytes({0x53, 'x', 0, 'y'})})));
  auto ok = readPlist(dir.file("ok.plist"));
  ASSERT_TRUE(ok);
  // The key is the single UTF-16 unit 0x73A9. The value has three characters, x, NUL and y, of
  // which only the first survives.
  EXPECT_EQ((*ok)["玩"], "x");
}
