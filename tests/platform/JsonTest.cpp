/*
 * Pins down how JSON values are read leniently and how JSON text is accepted or refused. Tables of
 * values run through the string, bool and integer readers, each with a default that shows when a
 * value could not be used. Further tests look fields up in parsed objects, then feed parseJson
 * malformed and very deep texts. The depth test also counts log lines, for which it swaps the
 * process-wide log handlers and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"

namespace {

Json binaryValue() { return Json::binary({1, 2, 3}); }

}  // namespace

// The loosely typed readers on every kind of value.
TEST(Json, AsStringAndAsBoolOnEveryType) {
  // The false turns exceptions off, so the broken text yields a discarded value, a kind the
  // readers must cope with besides null.
  Json discarded = Json::parse("{", nullptr, false);
  ASSERT_TRUE(discarded.is_discarded());
  struct Case {
    Json v;
    std::string text;  // asString(v, "D")
    bool truth;        // asBool(v, true) for null / discarded, else asBool(v)
  } cases[] = {
      {Json(), "D", true},
      {discarded, "D", true},
      {Json(true), "true", true},
      {Json(false), "false", false},
      {Json(int64_t(0)), "0", false},
      {Json(int64_t(-7)), "-7", true},
      {Json(std::numeric_limits<int64_t>::min()), "-9223372036854775808", true},
      {Json(std::numeric_limits<uint64_t>::max()), "18446744073709551615", true},
      {Json(0.0), "0", false},
      {Json(-0.0), "0", false},
      {Json(2.0), "2", true},
      {Json(0.5), "0.5", true},
      {Json(1e20), "1e+20", true},
      {Json(std::nan("")), "null", true},
      {Json(""), "", false},
      {Json("0"), "0", false},
      {Json(" 0.0 "), " 0.0 ", false},
      {Json("false"), "false", false},
      {Json("true"), "true", true},
      {Json("abc"), "abc", true},
      {Json("1"), "1", true},
      {Json::object(), "{}", true},
      {Json::array(), "[]", true},
      {Json::parse(R"({"a":[1,"x"]})"), R"({"a":[1,"x"]})", true},
      {Json::array({std::string("\xff")}), "[\"\xEF\xBF\xBD\"]", true},  // not UTF-8: replaced, no throw
      {binaryValue(), R"({"bytes":[1,2,3],"subtype":null})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(asString(c.v, "D"), c.text);
    // Null and discarded values have no truth of their own and return the default. Asking with
    // true and then with false shows that the default is passed through and not a fixed answer.
    bool nullish = c.v.is_null() || c.v.is_discarded();
    EXPECT_EQ(asBool(c.v, true), nullish ? true : c.truth);
    if (nullish) {
      EXPECT_FALSE(asBool(c.v, false));
    }
  }
}

TEST(Json, IntegersStayExactAndBadTextsGiveTheDefault) {
  // The two defaults differ, so a mix-up between the signed and unsigned reader would show.
  // Negative values give the unsigned default, fractions are cut towards zero (-3.7 gives -3), and
  // a text must be a number as a whole apart from spaces around it: "12abc" gives the default, not
  // 12.
  struct Case {
    Json v;
    int64_t i;  // asInt64(v, -99)
    uint64_t u;  // asUInt64(v, 99)
  } cases[] = {
      {Json("9007199254740993"), 9007199254740993LL, 9007199254740993ULL},  // 2^53 + 1
      {Json(" +42 "), 42, 42},
      {Json("-42"), -42, 99},
      {Json("+-42"), -99, 99},
      {Json("+"), -99, 99},
      {Json("9223372036854775807"), std::numeric_limits<int64_t>::max(), 9223372036854775807ULL},
      {Json("9223372036854775808"), -99, 9223372036854775808ULL},
      {Json("18446744073709551616"), -99, 99},
      {Json("1e3"), 1000, 1000},
      {Json("2.9"), 2, 2},
      {Json("0x10"), -99, 99},
      {Json("nan"), -99, 99},
      {Json("12abc"), -99, 99},
      {Json(""), -99, 99},
      {Json(std::numeric_limits<uint64_t>::max()), -99, std::numeric_limits<uint64_t>::max()},
      {Json(-3.7), -3, 99},
      {Json(1e19), -99, 99},
      {Json(true), 1, 1},
      {Json(), -99, 99},
      {Json::object(), -99, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.dump());
    EXPECT_EQ(asInt64(c.v, -99), c.i);
    EXPECT_EQ(asUInt64(c.v, 99), c.u);
  }
  EXPECT_EQ(asInt(Json(int64_t(1) << 40), 5), 5);  // does not fit an int
  // The lowest int is itself still in range, even when it comes from a text.
  EXPECT_EQ(asInt(Json("-2147483648")), std::numeric_limits<int>::min());
  // A big id read from a reply keeps every digit.
  auto j = parseJson(R"({"guid": 1234567890123456789, "s": "1234567890123456789"})");
  ASSERT_TRUE(j);
  // This number lies above 2^53, so a detour through double would change its last digits.
  EXPECT_EQ(getInt64(*j, "guid"), 1234567890123456789LL);
  EXPECT_EQ(getInt64(*j, "s"), 1234567890123456789LL);
  EXPECT_EQ(getString(*j, "guid"), "1234567890123456789");
}

TEST(Json, FieldAccessorsAndParsing) {
  auto j = parseJson(R"({"n": null, "t": "x", "b": "0"})");
  ASSERT_TRUE(j);
  EXPECT_FALSE(has(*j, "n"));  // present but null counts as absent
  EXPECT_TRUE(has(*j, "t"));
  EXPECT_FALSE(has(Json::array({1}), "t"));
  EXPECT_EQ(getString(*j, "n", "d"), "d");
  EXPECT_EQ(getString(Json(5), "t", "d"), "d");  // no object
  EXPECT_FALSE(getBool(*j, "b", true));
  EXPECT_EQ(getInt(*j, "missing", 7), 7);
  EXPECT_TRUE(field(*j, "missing").is_null());
  // The last text is a quoted byte that is not valid UTF-8. Parsing refuses it, whereas asString
  // replaces such a byte when it writes a value out.
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "\"\xff\""})
    EXPECT_FALSE(parseJson(bad)) << bad;
  EXPECT_EQ(parseJson("3"), Json(3));
}

// A document nested past the depth limit is refused before anything walks
// it (walking 50,000 levels overflowed the stack); brackets inside texts do
// not count, and every real record stays well within the limit.
TEST(Json, DeeplyNestedDocumentsAreRefusedWithALogLine) {
  std::vector<std::string> errors;
  platform::setLogHandlers([](std::string_view) {}, [&](std::string_view l) { errors.emplace_back(l); });
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  EXPECT_FALSE(parseJson(deep));
  std::string objects;
  // Each round opens one more object as the value of "a". The 1 becomes the innermost value and
  // 10000 braces close them all, so the text is well formed and only its depth is at fault.
  for (int i = 0; i < 10000; ++i) objects += "{\"a\":";
  objects += "1" + std::string(10000, '}');
  EXPECT_FALSE(parseJson(objects));
  // One line for each refused document. ASSERT, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("nested deeper than 64 levels"), std::string::npos) << errors[0];
  errors.clear();

  // The limit is inclusive: kMaxJsonDepth levels parse, and one more pair of brackets is refused.
  const std::string atLimit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parseJson(atLimit));
  EXPECT_FALSE(parseJson("[" + atLimit + "]"));
  // The escaped quote must not end the text for the depth count, or the three braces after it
  // would be taken for nesting. Only the outer object counts, hence depth 1.
  const std::string bracketsInText = R"({"t":")" + std::string(1000, '[') + R"(\"{{{"})";
  ASSERT_TRUE(parseJson(bracketsInText));
  EXPECT_EQ(jsonNestingDepth(bracketsInText), 1);
  // The single line comes from the document one level too deep; the two accepted ones logged
  // nothing.
  EXPECT_EQ(errors.size(), 1u);
  platform::setLogHandlers(nullptr, nullptr);
}
