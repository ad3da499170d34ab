/*
 * Converts cards and play types between the game's structs and JSON records, compares user ids and
 * picks a seat animation for a play. The functions keep no state, and odd input gives a plain
 * result: no cards give an empty array, a record that is no object gives a default type.
 */
#include "moduleDdz/ctrllers/TableRecords.h"

#include <string>

Json cardsToJson(const std::vector<CCard>& cards) {
  Json out = Json::array();
  for (const CCard& c : cards)
    out.push_back({{"m_nColor", c.m_nColor}, {"m_nValue", c.m_nValue}, {"m_nCard_Baovalue", c.m_nCard_Baovalue}});
  return out;
}

CCardsType typeFromJson(const Json& record) {
  CCardsType t;
  if (!record.is_object()) return t;
  t.m_nTypeBomb = getInt(record, "m_nTypeBomb");
  t.m_nTypeNum = getInt(record, "m_nTypeNum");
  t.m_nTypeValue = getInt(record, "m_nTypeValue");
  return t;
}

bool sameGuid(const Json& a, const Json& b) {
  if (a.is_null() || b.is_null()) return false;
  auto x = toInt64(a), y = toInt64(b);
  // Two numeric ids are settled here, so 123 matches the text "123"; otherwise the texts are
  // compared, and empty ones never match.
  if (x && y) return *x == *y;
  return asString(a) == asString(b) && !asString(a).empty();
}

int playAnimationFor(const CCardsType& type) {
  // The bomb field decides first, so the type number is not looked at for bombs and rockets.
  if (type.m_nTypeBomb > kBombNone) return type.m_nTypeValue == kRocketValue ? 28 : 26;
  const int n = type.m_nTypeNum;
  if (isSeriesType(n)) return 27;
  switch (n) {
    case 222: case 2222: case 22222: case 222222: case 2222222: case 22222222: case 222222222:
    case kTypeDoubleSeries10:
      return 29;
    case 33: case 333: case 3333: case 33333: case 333333: case kType3311: case kType3322:
    case kType333111: case kType333222: case kType33331111: case kType33332222:
      return 25;
    default:
      return -1;
  }
}
