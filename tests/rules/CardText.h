#pragma once
// Hands written as text for the rules tests: "3 3 10 J Q K A 2 sj bj *".
// "*" is a wild card (a card of the wild value), "sj"/"bj" the small and big
// jokers. Each card of a value gets the next suit, so the cards are distinct.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"

namespace cardtext {

inline int valueOf(const std::string& tok) {
  static const std::map<std::string, int> named{{"10", 10}, {"T", 10}, {"J", 11},  {"Q", 12}, {"K", 13},
                                                {"A", 14},  {"2", 15}, {"sj", 16}, {"bj", 16}};
  auto it = named.find(tok);
  if (it != named.end()) return it->second;
  return std::stoi(tok);
}

inline std::vector<CCard> cards(const std::string& text, int bao = 0) {
  std::vector<CCard> out;
  std::map<int, int> nextSuit;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    CCard c;
    if (tok == "*") {
      c.m_nValue = bao;
      c.m_nColor = nextSuit[bao]++;
    } else if (tok == "sj" || tok == "bj") {
      c.m_nValue = kValueJoker;
      c.m_nColor = tok == "bj" ? kColorBigJoker : kColorSmallJoker;
    } else {
      c.m_nValue = valueOf(tok);
      c.m_nColor = nextSuit[c.m_nValue]++;
    }
    out.push_back(c);
  }
  return out;
}

// Values of a hint group (or any card list) as text, "*" for a wild card
// template of another value: "Q Q Q *Q K K" (the wild card playing Q).
inline std::string describe(const std::vector<CCard>& group, int bao) {
  static const char* names[] = {"?", "?", "?", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2", "jk"};
  auto name = [](int v) { return (v >= 0 && v <= 16) ? std::string(names[v]) : std::to_string(v); };
  std::string s;
  for (const CCard& c : group) {
    if (!s.empty()) s += ' ';
    if (bao != 0 && c.m_nValue == bao) {
      s += "*" + name(c.m_nCard_Baovalue);
    } else {
      s += name(c.m_nValue);
    }
  }
  return s;
}

}  // namespace cardtext
