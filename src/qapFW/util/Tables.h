#pragma once
// Record and list helpers over Json, and the running random seed.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

// The random key of the process (a global of the framework).
extern int64_t gRandomKey;

namespace qap {

// Fills the target's absent fields from the defaults, in place; a record
// default is merged field by field into a record the target already has.
// Fields the target has (false and null included) stay.
void genParam(Json& target, const Json& defaults);
// Whether the value is one of the table's values (array elements or object values).
bool in_table(const Json& value, const Json& table);
// Removes every entry equal to the value; the others keep their order.
void removeTableValue(Json& list, const Json& value);
// Copies of plain data (Json values are trees, so both are full copies).
Json cleanCopy(const Json& value);
Json deepcopy(const Json& value);
// Copies every field of `from` into `to` (records as fresh copies).
void TwoTableAdd(const Json& from, Json& to);
// {text of element[field]: copy of element}; a later element wins.
Json tableTransitionKey(const Json& list, std::string_view fieldName);
// {name: base + position}, positions from 1.
Json CreatEnumTable(const std::vector<std::string>& names, int64_t base = -1);
// A ready empty callback.
inline void nullFunc() {}

// ---- Random seed -----------------------------------------------------------
// The client's random generator.
std::mt19937_64& randomGenerator();
// A whole number from lo to hi (both included).
int64_t randomInt(int64_t lo, int64_t hi);
// Seeds gRandomKey and the generator from the epoch seconds' digits, least
// significant first, leading zeros written as 1 (done when the common
// functions are set up).
void initRandomKey();
// Seeds the generator with the first seven characters of the epoch seconds'
// decimal text written backwards.
void setRandom();
// gRandomKey += a random number from 1 to 100; returns the new value.
int64_t getRandomKey();

}  // namespace qap
