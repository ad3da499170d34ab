/*
 * Merges, filters and re-keys Json records, and keeps the process's random generator with its
 * running key. The record helpers work on their arguments alone and mostly do nothing when given
 * the wrong kind of value. The random functions share one generator: initRandomKey seeds it
 * together with gRandomKey, setRandom reseeds only the generator, and getRandomKey draws from it
 * to advance the key.
 */
#include "qapFW/util/Tables.h"

#include <algorithm>

#include "platform/Scheduler.h"

int64_t gRandomKey = 0;

namespace qap {

void genParam(Json& target, const Json& defaults) {
  if (!defaults.is_object()) return;
  if (target.is_null()) target = Json::object();
  if (!target.is_object()) return;
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    auto found = target.find(it.key());
    if (found == target.end()) {
      target[it.key()] = *it;
    } else if (it->is_object() && found->is_object()) {
      // Only two records are merged deeper; a scalar or array the target already has wins over the
      // default, even when the types differ.
      genParam(*found, *it);
    }
  }
}

bool in_table(const Json& value, const Json& table) {
  if (!table.is_structured()) return false;
  for (const auto& v : table) {
    if (v == value) return true;
  }
  return false;
}

void removeTableValue(Json& list, const Json& value) {
  if (!list.is_array()) return;
  Json kept = Json::array();
  for (auto& v : list) {
    if (v != value) kept.push_back(std::move(v));
  }
  list = std::move(kept);
}

Json cleanCopy(const Json& value) { return value; }
Json deepcopy(const Json& value) { return value; }

void TwoTableAdd(const Json& from, Json& to) {
  if (!from.is_object()) return;
  if (!to.is_object()) to = Json::object();
  for (auto it = from.begin(); it != from.end(); ++it) to[it.key()] = *it;
}

Json tableTransitionKey(const Json& list, std::string_view fieldName) {
  Json out = Json::object();
  if (!list.is_structured()) return out;
  for (const auto& e : list) {
    const Json& k = field(e, fieldName);
    if (k.is_null()) continue;
    out[asString(k)] = e;
  }
  return out;
}

Json CreatEnumTable(const std::vector<std::string>& names, int64_t base) {
  Json out = Json::object();
  // With the default base of -1 the numbers start at 0: {"A", "B"} gives A = 0, B = 1. A repeated
  // name keeps its last position.
  for (size_t i = 0; i < names.size(); ++i) out[names[i]] = base + int64_t(i) + 1;
  return out;
}


std::mt19937_64& randomGenerator() {
  // Draws made before a seeding function runs follow the same sequence in every run.
  static std::mt19937_64 gen(12345);
  return gen;
}

int64_t randomInt(int64_t lo, int64_t hi) {
  // The distribution requires lo <= hi, so reversed bounds are swapped.
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int64_t>(lo, hi)(randomGenerator());
}

namespace {
// The decimal digits of the epoch seconds, least significant first.
std::string reversedEpochDigits() {
  std::string digits = std::to_string(platform::epochSeconds());
  std::reverse(digits.begin(), digits.end());
  return digits;
}
}  // namespace

void initRandomKey() {
  std::string digits = reversedEpochDigits();
  bool seenNonZero = false;
  // Leading zeros would vanish in the conversion to a number and shorten the key. Epoch 1700000000
  // reverses to "0000000071" and becomes "1111111171"; zeros after the first other digit stay.
  for (auto& c : digits) {
    if (c != '0') seenNonZero = true;
    else if (!seenNonZero) c = '1';
  }
  // Eighteen decimal digits always fit in an int64_t.
  if (digits.size() > 18) digits.resize(18);
  gRandomKey = asInt64(Json(digits), 1);
  randomGenerator().seed(uint64_t(gRandomKey));
}

void setRandom() {
  std::string digits = reversedEpochDigits();
  // The reversed text begins with the fastest-changing digits, so the cut to seven keeps those
  // that differ from one second to the next.
  digits.resize(std::min<size_t>(digits.size(), 7));
  randomGenerator().seed(uint64_t(asInt64(Json(digits), 0)));
}

int64_t getRandomKey() {
  gRandomKey += randomInt(1, 100);
  return gRandomKey;
}

}  // namespace qap
