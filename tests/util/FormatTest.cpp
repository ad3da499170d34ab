// Money texts, ids, splitting, placeholders, tips and UTF-8 helpers.
#include <gtest/gtest.h>

#include "UtilTestSupport.h"
#include "platform/Scheduler.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"

using namespace qap;

namespace {

// Compares text helpers with fixed results: amounts in 万 and 亿 units, exact 64-bit integers, split
// and trimmed texts, filled placeholders, clock texts, packed records and UTF-8 cuts. The
// MoneyCase rows feed the first table, and the other cases call the helpers directly. Only the tip
// case sets up shared state: it loads the config and replaces the wall clock, so it has to clear
// that clock at its end.
struct MoneyCase {
  Json value;
  bool withDecimal;
  const char* expected;
};

TEST(UtilNumberChange, Table) {
  // Amounts are cut toward zero, not rounded: 999999 is 99.9999万 and shows as 99.9万. From 亿 upward
  // a remainder shows only if it holds a whole 万: 100009999 leaves 9999 and gives 1亿, while
  // 100010000 leaves 10000 and gives 1亿1万.
  const MoneyCase cases[] = {
      {0, false, "0"},
      {999, true, "999"},
      {1000, false, "1000"},
      {1999, true, "1千"},
      {5000, false, "5000"},
      {10000, true, "1万"},
      {15000, false, "1万"},
      {15000, true, "1.5万"},
      {-15000, false, "-1万"},
      {-15000, true, "-1.5万"},
      {999999, true, "99.9万"},
      {99999999, true, "9999.9万"},
      {99999999, false, "9999万"},
      {100000000, false, "1亿"},
      {100009999, true, "1亿"},
      {100010000, false, "1亿1万"},
      {int64_t(9223372036854775807LL), false, "92233720368亿5477万"},
      {"20000", false, "2万"},
      {"abc", false, "abc"},
      {"", false, ""},
      {12.5, false, "12.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberChange(c.value, c.withDecimal), c.expected) << c.value.dump() << " " << c.withDecimal;
  }
}

TEST(UtilTostring64, ExactAbove2To53) {
  EXPECT_EQ(tostring64(int64_t(4294967296LL)), "4294967296");
  EXPECT_EQ(tostring64(int64_t(2000000000)), "2000000000");
  EXPECT_EQ(tostring64(uint64_t(18446744073709551615ULL)), "18446744073709551615");
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would end in
  // 992.
  EXPECT_EQ(tostring64(Json(int64_t(9007199254740993LL))).value(), "9007199254740993");
  EXPECT_EQ(tostring64(Json("9007199254740993")).value(), "9007199254740993");
  EXPECT_EQ(tostring64(Json(12.9)).value(), "12");
  EXPECT_FALSE(tostring64(Json::object()).has_value());
  EXPECT_FALSE(tostring64(Json("x1")).has_value());
}

TEST(UtilSplit, DropsEmptyRunsAndSplitsAtEachSeparator) {
  EXPECT_EQ(split("a||b|c", "|"), (std::vector<std::string>{"a", "b", "c"}));
  // Each character of the separator text splits on its own, so ",;" is not one two-character
  // separator.
  EXPECT_EQ(split("a,b;c", ",;"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(split("/x/y/"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(split("", "|").empty());
  EXPECT_EQ(trim(" \t\r\n\v\fab c \n"), "ab c");
  EXPECT_EQ(trim("   "), "");
}

TEST(UtilSupplant, FillsListedNamesLiterally) {
  Json values = {{"a", "50%{b}"}, {"b", "x"}, {"n", 12345678901234LL}, {"f", 3.0}};
  // A later name's placeholder inserted by an earlier value is filled in turn.
  EXPECT_EQ(supplant("{a}-{a}-{n}-{f}", {"a", "b", "n", "f"}, values), "50%x-50%x-12345678901234-3");
  // Unlisted names and absent values stay, braces included.
  EXPECT_EQ(supplant("{b}{c}{a}", {"b", "c"}, values), "x{c}{a}");
  EXPECT_EQ(supplant("{a}", {"a"}, Json{{"a", "%s{"}}), "%s{");
}

TEST(UtilTime, MidnightAndClockTexts) {
  int64_t t = 1700000000;
  int64_t m = get00ofday(t);
  EXPECT_LE(m, t);
  EXPECT_GT(m, t - 86400);
  EXPECT_EQ(get00ofday(m + 3600), m);
  EXPECT_EQ(get00ofday(m + 86399), m);
  int64_t next = get00ofday(m + 86400 + 10);
  // 82800 and 90000 seconds are days of 23 and 25 hours, as when clocks change.
  EXPECT_TRUE(next - m == 86400 || next - m == 82800 || next - m == 90000);
  EXPECT_EQ(Time_TranslateStringToInt("01:02:03"), 3723);
  // Letters separate the fields as colons do: 10 * 3600 + 20 * 60 + 5 = 37205.
  EXPECT_EQ(Time_TranslateStringToInt("10x20y5"), 37205);
  EXPECT_EQ(Time_TranslateIntToString(3723), "01:02:03");
  // Hours run past two digits instead of wrapping into days.
  EXPECT_EQ(Time_TranslateIntToString(100 * 3600 + 5), "100:00:05");
}

TEST(UtilTipString, ChosenByTheSecond) {
  utiltest::TempDataDir dir;
  loadConfig();
  platform::setWallClock([] { return 1000.4; });
  EXPECT_EQ(getTipString(1), LOADING_TIPS[0]);  // 1000 mod 5 = 0
  EXPECT_EQ(getTipString(1), getTipString(1));
  platform::setWallClock([] { return 1003.0; });
  EXPECT_EQ(getTipString(1), LOADING_TIPS[3]);
  EXPECT_EQ(getTipString(2), "");
  // The fake clock is global and would otherwise stay at 1003 for later tests.
  platform::setWallClock(nullptr);
}

TEST(UtilFurtherFormats, Table) {
  EXPECT_EQ(NumberToWan(Json(100001)).value(), "10万");
  // The limit itself still shows as digits; 万 starts one above it.
  EXPECT_EQ(NumberToWan(Json(100000)).value(), "100000");
  EXPECT_EQ(NumberToWan(Json(99.7)).value(), "99");
  // A number given as text yields no value here, unlike in numberChange.
  EXPECT_FALSE(NumberToWan(Json("100001")).has_value());
  EXPECT_EQ(toMonetary(1234567), "1,234,567");
  EXPECT_EQ(toMonetary(123), "123");
  EXPECT_EQ(toMonetary(-1234), "-1,234");
  EXPECT_EQ(formatSize(1500000000), "1.500G");
  EXPECT_EQ(formatSize(2500000), "2.50M");
  EXPECT_EQ(formatSize(1500), "1.5K");
  EXPECT_EQ(formatSize(1000), "1000");
  EXPECT_EQ(formatSizeK(1500, true), "1.5K");
  EXPECT_EQ(formatSizeK(1500, false), "1.5");
  EXPECT_DOUBLE_EQ(round(2.5, 0), 3.0);
  // Halves go up toward positive infinity, whereas std::round would give -3 here.
  EXPECT_DOUBLE_EQ(round(-2.5, 0), -2.0);
  EXPECT_DOUBLE_EQ(round(1.234, 2), 1.23);
  auto last = string_last_of("a/b/c.png", "/");
  // The position counts from one, which leaves 0 to mean that nothing was found.
  EXPECT_EQ(last.first, 4u);
  EXPECT_EQ(last.second, "c.png");
  EXPECT_EQ(string_last_of("abc", "/").first, 0u);
}

TEST(UtilPackedTexts, RecordsAndFaces) {
  EXPECT_EQ(anystr({}, "0"), Json::array());
  // Empty pieces are kept here, unlike in split.
  EXPECT_EQ(anystr({}, "a||b"), (Json{"a", "", "b"}));
  // Values take the names in order. In "3,x,9" the x is no number and the 9 has no name, so only
  // id remains.
  EXPECT_EQ(anystr({"id", "num"}, "1,2|3,x,9"), (Json{{{"id", 1}, {"num", 2}}, {{"id", 3}}}));
  EXPECT_EQ(anystr1({"id", "num"}, "1-2,3"), (Json{{{"id", 1}, {"num", 2}}, {{"id", 3}}}));
  EXPECT_EQ(anyKeyformkey({"a", "b"}, "5;6", ";"), (Json{{"a", 5}, {"b", 6}}));
  // A # and two digits close each piece and give its id; a rest without a code gets -1.
  Json face = anystrface("hi#01there#12!");
  ASSERT_EQ(face.size(), 3u);
  EXPECT_EQ(face[0], (Json{{"str", "hi"}, {"id", 1}}));
  EXPECT_EQ(face[1], (Json{{"str", "there"}, {"id", 12}}));
  EXPECT_EQ(face[2], (Json{{"str", "!"}, {"id", -1}}));
}

TEST(UtilUtf8, CountsAndCutsWholeCharacters) {
  const std::string nine = "一二三四五六七八九";
  EXPECT_EQ(UTF8.length(nine), 9u);
  EXPECT_EQ(UTF8.sub(nine), "一二三四五六七");
  EXPECT_EQ(UTF8.sub("短名"), "短名");
  // The start counts from one, so only characters 8 and 9 are left of the seven asked for.
  EXPECT_EQ(UTF8.sub(nine, 8, 7), "八九");
  EXPECT_EQ(UTF8.sub(nine, 20, 7), "");
  // The literal is broken before b because b is a hex digit and would join the \x80 escape.
  const std::string emoji = "a\xF0\x9F\x98\x80" "b";
  EXPECT_EQ(UTF8.length(emoji), 3u);
  EXPECT_EQ(UTF8.sub(emoji, 2, 1), "\xF0\x9F\x98\x80");
  // A text that ends inside a character keeps the partial bytes it has.
  EXPECT_EQ(UTF8.sub("ab\xE4\xB8", 3, 1), "\xE4\xB8");
  // A lead byte without its continuation bytes does not swallow what follows.
  EXPECT_EQ(UTF8.length("\xE4" "ab"), 3u);
  EXPECT_EQ(UTF8.sub("\xE4" "ab", 2, 1), "a");
  EXPECT_EQ(UTF8.chSize(std::nullopt), 0);
  EXPECT_EQ(UTF8.chSize(0x41), 1);
  EXPECT_EQ(UTF8.chSize(0xC3), 2);
  EXPECT_EQ(UTF8.chSize(0xE4), 3);
  EXPECT_EQ(UTF8.chSize(0xF0), 4);
  EXPECT_EQ(UTF8.chSize(0xFC), 4);
  EXPECT_EQ(getCharFromStrByIndex(nine, 2).value(), "二");
  EXPECT_FALSE(getCharFromStrByIndex(nine, 10).has_value());
}

}  // namespace
