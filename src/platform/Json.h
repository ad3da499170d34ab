#pragma once
// The record type of the client and the one set of accessors for fields that
// may arrive as a number or as a digit text. 64-bit values stay exact.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

// Reads a value that may be an integer, a float, a boolean or a decimal text.
// Texts are parsed exactly (no detour through double for integers).
std::optional<int64_t> toInt64(const Json& v);
std::optional<uint64_t> toUInt64(const Json& v);
std::optional<double> toDouble(const Json& v);

int64_t asInt64(const Json& v, int64_t def = 0);
uint64_t asUInt64(const Json& v, uint64_t def = 0);
int asInt(const Json& v, int def = 0);
double asDouble(const Json& v, double def = 0.0);
// Text of a value: a text as it is, a whole number without a decimal point,
// a float in its shortest form, true/false for booleans, def for null/absent.
std::string asString(const Json& v, std::string_view def = "");
// Truthiness of a loosely typed field: false, null, 0, "0", "" and "false" are false.
bool asBool(const Json& v, bool def = false);

// Field accessors (get*): the default applies when obj is no object or lacks the key.
const Json& field(const Json& obj, std::string_view key);  // null when absent
bool has(const Json& obj, std::string_view key);
int64_t getInt64(const Json& obj, std::string_view key, int64_t def = 0);
uint64_t getUInt64(const Json& obj, std::string_view key, uint64_t def = 0);
int getInt(const Json& obj, std::string_view key, int def = 0);
double getDouble(const Json& obj, std::string_view key, double def = 0.0);
std::string getString(const Json& obj, std::string_view key, std::string_view def = "");
bool getBool(const Json& obj, std::string_view key, bool def = false);

// The deepest nesting of objects and lists a document may have. Nothing the
// client reads comes near it; a deeper document (from a server or a file)
// is refused before it is parsed, since walking it would exhaust the stack.
constexpr int kMaxJsonDepth = 64;

// The nesting depth of a JSON text ('[' and '{' outside strings), counted
// without parsing; stops counting once `limit` is passed.
int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// Parses JSON text; no value (and no exception) on malformed input or on
// nesting deeper than kMaxJsonDepth (logged).
std::optional<Json> parseJson(std::string_view text);
