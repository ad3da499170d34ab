// Bit and 64-bit integer helpers, record helpers and file helpers.
#include <gtest/gtest.h>

#include "UtilTestSupport.h"
#include "qapFW/util/Bits.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Editions.h"
#include "qapFW/util/FileHelpers.h"
#include "qapFW/util/Tables.h"

using namespace qap;

namespace {

using utiltest::ConsoleCapture;
using utiltest::TempDataDir;
using qap::extensions::BigNumber;

// Checks 32-bit and 64-bit integer helpers, record and list helpers, file helpers and the switches
// that depend on the package name. ConsoleCapture collects console lines so that a case can assert
// on them, and TempDataDir gives the file cases a folder of their own. Steps within a case build
// on each other, above all in the folder case, where later checks use files left by earlier ones.
// That case also takes its search path off again, and the edition case drops its package name
// provider.
TEST(UtilBit, Table) {
  // Must exist before the table below, because the bit calls run while the table is being built
  // and their console lines are checked afterwards.
  ConsoleCapture cap;
  struct Case {
    const char* op;
    uint32_t got, expected;
  };
  // Operands are first brought into 32 bits: 5.9 is cut to 5, -3 becomes 0 and 2^32 is held at
  // 4294967295. Bits pushed past the top are lost: 0xFFFFFFFF shifted left by 4 is 0xFFFFFFF0, or
  // 4294967280.
  const Case cases[] = {
      {"xor 0", bit._xor(0, 123456789), 123456789u},
      {"xor self", bit._xor(4294967294.0, 4294967294.0), 0u},
      {"and", bit._and(0xF0F0, 0xFF00), 0xF000u},
      {"or", bit._or(0xF0, 0x0F), 0xFFu},
      {"not 0", bit._not(0), 4294967295u},
      {"not x", bit._not(1), 4294967294u},
      {"rshift", bit._rshift(256, 4), 16u},
      {"rshift 0", bit._rshift(256, 0), 0u},
      {"rshift 32", bit._rshift(256, 32), 0u},
      {"rshift top", bit._rshift(2147483648.0, 31), 1u},
      {"lshift", bit._lshift(1, 31), 2147483648u},
      {"lshift lost", bit._lshift(4294967295.0, 4), 4294967280u},
      {"lshift 32", bit._lshift(1, 32), 0u},
      {"fraction", bit.b2d(bit.d2b(5.9)), 5u},
      {"negative", bit.b2d(bit.d2b(-3)), 0u},
      {"too big", bit.b2d(bit.d2b(4294967296.0)), 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.op;
  EXPECT_TRUE(cap.has("============bit:_xor==============="));
  EXPECT_TRUE(cap.has("============bit:_lshift==============="));
  BitDigits d = bit.d2b(4294967296.0);
  for (int v : d) EXPECT_EQ(v, 1);
  // Digits are stored with the highest bit first, so index 31 is the ones place and data32[0] is
  // 2^31.
  EXPECT_EQ(bit.d2b(1)[31], 1);
  EXPECT_EQ(bit.data32[0], 2147483648u);
  // Drops the lines of the calls above so that the whole capture can be compared with the one
  // printed line.
  cap.lines.clear();
  bit.print(bit.d2b(5));
  EXPECT_EQ(cap.lines, (std::vector<std::string>{"00000000000000000000000000000101"}));
}

TEST(UtilBit, HexAndBase2) {
  // The length is passed because the text starts with a zero byte, which would end it as a C
  // string.
  EXPECT_EQ(hex(std::string("\x00\xab\x7f", 3)), "00AB7F");
  EXPECT_EQ(unsigned_ten2two(Json(10)), "1010");
  EXPECT_EQ(unsigned_ten2two(Json(-3)), Json(-3));
  EXPECT_EQ(unsigned_ten2two(Json("x")), Json("x"));
  // 12 is 1100 and 10 is 1010; they share only 1000, which is 8.
  auto r = unsigned_andop(Json(12), Json(10));
  EXPECT_EQ(r.value, 8u);
  EXPECT_EQ(r.bits, "1000");
  EXPECT_EQ(unsigned_andop(Json(12), Json(3)).value, 0u);
  EXPECT_EQ(unsigned_andop(Json(-1), Json(3)).bits, "");
  EXPECT_EQ(unsigned_andop(Json(1.5), Json(3)).value, 0u);
}

TEST(UtilBigNumberTest, ArithmeticAcrossWords) {
  // The low word comes first, so this is 2^32 - 1 and adding one must carry into the high word.
  BigNumber a(0xFFFFFFFFu, 0);
  BigNumber one(1);
  EXPECT_EQ(a.add(one), BigNumber(0, 1));
  EXPECT_EQ(BigNumber(0, 1).sub(one), a);
  // Results wrap modulo 2^64, so 0 - 1 has all bits set.
  EXPECT_EQ(BigNumber(0).sub(one), BigNumber(0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_EQ(one.neg(), BigNumber(0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_EQ(a.mul(3).toUInt64(), 0xFFFFFFFFull * 3);
  EXPECT_EQ(one.shl(63).toHexString(), "0x8000000000000000");
  EXPECT_EQ(one.shl(63).shr(63), one);
  // C++ leaves a 64-bit shift by 64 undefined, so the helper has to give zero for it by itself.
  EXPECT_EQ(one.shl(64), BigNumber());
  EXPECT_EQ(BigNumber(0xABu, 0x12u).toHexString(), "0x00000012000000AB");
  EXPECT_DOUBLE_EQ(BigNumber(5, 1).toNumber(), 4294967301.0);
  // The high word decides: a has the larger low word but is still the smaller number.
  EXPECT_TRUE(BigNumber(0, 1).gt(a));
  EXPECT_TRUE(a.lt(BigNumber(0, 1)));
  EXPECT_TRUE(a.le(a) && a.ge(a) && a.eq(a.copy()) && a.ne(one));
  EXPECT_EQ(a.band(BigNumber(0xF0u, 1)), BigNumber(0xF0u, 0));
  EXPECT_EQ(a.bor(BigNumber(0, 2)), BigNumber(0xFFFFFFFFu, 2));
  EXPECT_EQ(a.bxor(a), BigNumber());
}

TEST(UtilTables, GenParamMergesRecords) {
  Json target = {{"flag", false}, {"initParam", {{"a", 1}}}, {"n", nullptr}};
  // Only missing keys are filled. A false or null in the target counts as present, and nested
  // records merge by the same rule: a stays 1 while b is added.
  genParam(target, Json{{"flag", true}, {"initParam", {{"a", 9}, {"b", 2}}}, {"x", "d"}, {"n", 5}});
  EXPECT_EQ(target, (Json{{"flag", false}, {"initParam", {{"a", 1}, {"b", 2}}}, {"x", "d"}, {"n", nullptr}}));
}

TEST(UtilTables, ListHelpers) {
  // The neighbouring 2s matter: a loop that steps on after each removal would skip the second one.
  Json list = {1, 2, 2, 3, 2};
  removeTableValue(list, 2);
  EXPECT_EQ(list, (Json{1, 3}));
  EXPECT_TRUE(in_table(3, list));
  EXPECT_FALSE(in_table(2, list));
  // For an object the values are searched, not the keys.
  EXPECT_TRUE(in_table("v", Json{{"k", "v"}}));
  Json rooms = {{{"id", 1}, {"n", "a"}}, {{"id", 2}, {"n", "b"}}, {{"id", 1}, {"n", "c"}}};
  Json byId = tableTransitionKey(rooms, "id");
  EXPECT_EQ(byId.size(), 2u);
  // Number ids become text keys, and of two records with the same id the later one stays.
  EXPECT_EQ(byId["1"]["n"], "c");
  EXPECT_EQ(CreatEnumTable({"a", "b"}), (Json{{"a", 0}, {"b", 1}}));
  // The second argument is the number before the first entry, so 10 gives 11.
  EXPECT_EQ(CreatEnumTable({"a"}, 10), (Json{{"a", 11}}));
  Json to = {{"k", 1}};
  // Existing keys are overwritten here, the reverse of genParam.
  TwoTableAdd(Json{{"r", {{"x", 1}}}, {"k", 2}}, to);
  EXPECT_EQ(to, (Json{{"k", 2}, {"r", {{"x", 1}}}}));
  Json src = {{"a", {1, 2}}};
  Json copy = deepcopy(src);
  copy["a"].push_back(3);
  EXPECT_EQ(src["a"].size(), 2u);
}

TEST(UtilTables, RandomKey) {
  initRandomKey();
  int64_t k = gRandomKey;
  EXPECT_GT(k, 0);
  int64_t next = getRandomKey();
  EXPECT_GE(next - k, 1);
  EXPECT_LE(next - k, 100);
}

TEST(UtilFiles, Extensions) {
  EXPECT_EQ(getFileExtension("a/b.png").value(), "png");
  EXPECT_FALSE(getFileExtension(".bashrc").has_value());
  EXPECT_FALSE(getFileExtension("name.").has_value());
  EXPECT_FALSE(getFileExtension("a.tar-gz").has_value());
  // The query and fragment do not count, so a dot in "?v=1.2" or "?f=a.png" is ignored. Matching
  // respects case: "PNG" is unknown.
  const std::pair<const char*, const char*> urls[] = {
      {"http://h.example/img/face.png?x=1&y=abc", "png"},
      {"http://h.example/img/face.PNG", "unknown"},
      {"http://h.example/a.zip?v=1.2", "zip"},
      {"http://h.example/icon?f=a.png", "unknown"},
      {"http://h.example/icon#a.png", "unknown"},
      {"http://h.example/a.jpg", "jpg"},
      {"http://h.example/a.jpeg", "unknown"},
      {".png", "unknown"},
  };
  for (auto [url, ext] : urls) EXPECT_EQ(getUrlExtension(url), ext) << url;
}

TEST(UtilFiles, FoldersAndFiles) {
  TempDataDir dir;
  ConsoleCapture cap;
  std::string base = dir.str();
  EXPECT_TRUE(checkDirOK(base + "/one"));
  EXPECT_TRUE(cap.contains("path make OK------> " + base + "/one"));
  EXPECT_FALSE(checkDirOK(base + "/no/two"));  // one level only
  EXPECT_TRUE(checkDirExists(base + "/one"));
  EXPECT_FALSE(checkDirExists(base + "/none"));

  platform::makeFolder(base + "/tree/sub");
  platform::writeAll(base + "/tree/a.txt", "a");
  platform::writeAll(base + "/tree/sub/b.txt", "b");
  rmDir(base + "/tree");
  EXPECT_FALSE(platform::pathExists(base + "/tree"));
  EXPECT_TRUE(cap.contains("do rm for a.txt"));
  EXPECT_TRUE(cap.contains(base + "/tree dir removed"));
  // A link inside the folder goes, the folder it points to stays whole.
  platform::makeFolder(base + "/outside");
  platform::writeAll(base + "/outside/keep.txt", "k");
  platform::makeFolder(base + "/tree");
  std::filesystem::create_directory_symlink(base + "/outside", base + "/tree/link");
  rmDir(base + "/tree");
  EXPECT_FALSE(platform::pathExists(base + "/tree"));
  EXPECT_TRUE(platform::fileExists(base + "/outside/keep.txt"));
  cap.lines.clear();
  rmDir(base + "/tree");
  // For a folder that is already gone, rmDir logs its first line and stops without reporting a
  // removal.
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_EQ(cap.lines[0].rfind("[INFO] old path------> ", 0), 0u);

  platform::writeAll(base + "/f.txt", "secret");
  removeFile(base + "/f.txt");
  EXPECT_FALSE(platform::pathExists(base + "/f.txt"));
  platform::writeAll(base + "/x", "1");
  platform::writeAll(base + "/y", "2");
  // The target already exists and is replaced: y held 2 and reads 1 afterwards.
  EXPECT_TRUE(renameFile(base + "/x", base + "/y"));
  EXPECT_EQ(readFile(base + "/y").value(), "1");
  EXPECT_FALSE(readFile(base + "/x").has_value());

  platform::addSearchPath(base);
  EXPECT_TRUE(isLocalFile("y"));
  EXPECT_FALSE(isLocalFile("http_y"));
  EXPECT_FALSE(isLocalFile("missing"));
  // The search paths are global, so the temporary folder must not stay on them.
  platform::removeSearchPath(base);
}

TEST(UtilFiles, TableText) {
  // Covers the special forms: the key "10" is written as a number in brackets, list places count
  // from one, 1.5 gets two decimals, and quotes and line ends are escaped.
  Json rec = {{"name", "a\"b\r\n"}, {"n", 3}, {"f", 1.5}, {"ok", true}, {"list", {7}}, {"10", "ten"}};
  EXPECT_EQ(tableToText("T", rec),
            "T={\n"
            "    [10]=\"ten\",\n"
            "    f=1.50,\n"
            "    list={\n"
            "        [1]=7,\n"
            "    },\n"
            "    n=3,\n"
            "    name=\"a\\\"b\\r\\n\",\n"
            "    ok=true,\n"
            "}\nreturn T\n");
  TempDataDir dir;
  EXPECT_TRUE(tableWriteToFile(dir.str() + "/t.lua", "T", rec));
  EXPECT_EQ(readFile(dir.str() + "/t.lua").value(), tableToText("T", rec));
}

TEST(UtilFiles, PlistToTable) {
  TempDataDir dir;
  EXPECT_EQ(trans_plist_to_table(dir.str() + "/none.plist"), Json::object());
  platform::writeAll(dir.str() + "/p.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>plugins</key><array>
<dict><key>name</key><string>A</string><key>type</key><integer>5</integer></dict>
<dict><key>name</key><string>B</string></dict></array></dict></plist>)");
  Json t = trans_plist_to_table(dir.str() + "/p.plist");
  // Plist integers arrive as text, so 5 is read as "5".
  EXPECT_EQ(t, (Json{{"plugins", {{{"name", "A"}, {"type", "5"}}, {{"name", "B"}}}}}));
}

TEST(UtilEditions, LogoAndSwitches) {
  TempDataDir dir;
  platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
  setSettingsFolder("");
  loadConfig();
  setPackageNameProvider([] { return std::string("com.unknown.pkg"); });
  EXPECT_EQ(editionLogoTag(), "default");
  EXPECT_TRUE(SHOW_SIGNED);
  // A name passed in is used instead of the one from the provider.
  EXPECT_EQ(editionLogoTag("com.ddzonline.classic"), "classic");
  judgePackageName("com.ddzonline.partner");
  EXPECT_TRUE(IS_TELMAR);
  judgePackageName("com.ddzonline.lite");
  EXPECT_FALSE(SHOW_SIGNED);
  // The provider is global and would go on answering com.unknown.pkg in later tests.
  setPackageNameProvider(nullptr);
  loadConfig();
}

}  // namespace
