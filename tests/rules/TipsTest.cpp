// Hint searches: lead hints, the hint sequences that follow a last play, and
// a property over seeded random hands: every hint that is offered, lifted as
// the table lifts it, classifies and beats the last play.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CardText.h"
#include "RandomHands.h"
#include "TipsReference.h"
#include "moduleDdz/logics/PlayCard.h"

using cardtext::cards;
using cardtext::describe;
using randomhands::fullDeck;
using randomhands::liftHint;

namespace {

// Keeps the order in which the search stored the hints, so a comparison with an expected list
// checks the sequence as well as the contents. The wild value goes along so that wild cards come
// out with a star.
std::vector<std::string> described(const PlayCard& p) {
  std::vector<std::string> out;
  for (const HintGroup& g : p.m_vecTipsCards) out.push_back(describe(g, p.m_nBaoValue));
  return out;
}

// The wild value is needed twice: the model gets it before the cards arrive, and the text parser
// uses it to turn each "*" into a card of that value. CleanUp runs last, on the filled hand.
PlayCard handOf(const char* hand, int bao) {
  PlayCard p;
  p.SetBaoValue(bao);
  p.m_cCards = cards(hand, bao);
  p.CleanUp();
  return p;
}

// One row for TipsCom: the hand as text, the wild value (0 for none) and the hints in the exact
// order expected.
struct LeadCase {
  const char* hand;
  int bao;
  std::vector<std::string> hints;
};

// googletest finds this by argument-dependent lookup and uses it to show the failing row, which
// would otherwise be printed as raw bytes.
void PrintTo(const LeadCase& c, std::ostream* os) { *os << "\"" << c.hand << "\" wild " << c.bao; }

class Lead : public ::testing::TestWithParam<LeadCase> {};

TEST_P(Lead, SmallestGroupsOfTheHand) {
  PlayCard p = handOf(GetParam().hand, GetParam().bao);
  p.TipsCom();
  EXPECT_EQ(described(p), GetParam().hints);
}

// Only groups of the smallest size present are expected. In "3 3 5 5 5 7 7" that size is two, so
// the three fives are left out rather than broken into a pair. In "* 5 5" the lone wild card makes
// the size one, which drops the fives. Two jokers count as a group of two, and an empty hand gives
// an empty list.
const LeadCase kLeadCases[] = {
    {"3 3 5 5 5 7 7", 0, {"3 3", "7 7"}},
    {"sj bj", 0, {"jk jk"}},
    {"3 5 9 sj", 0, {"3", "5", "9", "jk"}},
    {"* 5 5", 9, {"*9"}},
    {"* * 5 5 6 6", 9, {"5 5", "6 6", "*9 *9"}},
    {"5 5 5 5 9 9 9 9", 0, {"5 5 5 5", "9 9 9 9"}},
    {"* * * *", 9, {"*9 *9 *9 *9"}},
    {"", 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, Lead, ::testing::ValuesIn(kLeadCases));

// One row for Tips: "last" is the play to beat and "what" is the text printed for a failing row.
// An empty hint list means that nothing in the hand may be offered.
struct FollowCase {
  const char* what;
  const char* hand;
  int bao;
  CCardsType last;
  std::vector<std::string> hints;
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.what; }

class Follow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Follow, HintSequence) {
  const FollowCase& c = GetParam();
  PlayCard p = handOf(c.hand, c.bao);
  p.Tips(c.last);
  EXPECT_EQ(described(p), c.hints);
}

// The fields are bomb class, pattern and value. The rocket is written as a hard bomb of value 16,
// one above the highest four at 15. The single small joker also has value 16 but carries bomb
// class 0.
constexpr CCardsType kRocket{2, 4, 16};
// Builds plain plays only; rows whose last play is a bomb spell out all three fields, such as {1,
// 4, 9} for a soft bomb of nines.
CCardsType T(int num, int value) { return CCardsType{kBombNone, num, value}; }

// Taking the pairs row against a pair of fives with two wild threes: 7 7 is a natural pair, 6 *6
// needs a wild card, 8 8 is broken from a triple, then come the soft bombs of 7 and 8 and last the
// hard bomb of 9. Some candidates are withheld because they classify differently. J Q K with two
// wild cards could run from 10 to the ace, but is read as 9 to K with value 9, so it beats a
// straight from 8 and not one from 9.
const FollowCase kFollowCases[] = {
    {"singles held once come before singles broken from groups", "J Q Q K 2 sj", 0, T(1, 10),
     {"J", "K", "2", "jk", "Q"}},
    {"the wild value is a single of its own", "* 3 8", 9, T(1, 4), {"8", "*9"}},
    {"only the big joker beats the small joker", "bj 5 6", 0, T(1, 16), {"jk"}},
    {"big joker, then the rocket as a bomb", "sj bj 5", 0, T(1, 16), {"jk", "jk jk"}},
    {"the small joker does not beat itself", "sj 5 6", 0, T(1, 16), {}},
    {"nothing beats the big joker", "bj 2 2", 0, T(1, 17), {}},
    {"pairs: natural pairs, then made and broken pairs, then bombs", "* * 6 7 7 8 8 8 9 9 9 9", 3, T(2, 5),
     {"7 7", "6 *6", "8 8", "7 7 *7 *7", "8 8 8 *8", "9 9 9 9"}},
    {"two wild cards pair as the wild value", "* * 5", 10, T(2, 4), {"5 *5", "*10 *10"}},
    {"a value held four times gives no pair", "9 9 9 9 3", 0, T(2, 5), {"9 9 9 9"}},
    {"triples completed with wild cards", "5 5 * 8 8 8", 9, T(3, 4), {"5 5 *5", "8 8 8", "8 8 8 *8"}},
    {"a value held four times gives no triple", "5 * 7 7 7 7", 9, T(3, 4), {"7 7 7 7"}},
    {"31: the lowest single as the further card", "8 8 8 3 K", 0, T(31, 5), {"8 8 8 3"}},
    {"31: three wild cards and a joker", "* * * bj", 9, T(31, 3), {"*9 *9 *9 jk"}},
    {"31: three wild cards and a natural card are a bomb, offered once", "* * * 4", 9, T(31, 5), {"4 *4 *4 *4"}},
    {"31: a further card below the triple would be read as the triple", "9 * * 4", 3, T(31, 7), {}},
    {"31: the next further card is tried when the first is read as the triple", "9 * * 4 K", 3, T(31, 7),
     {"9 *9 *9 K"}},
    {"32", "8 8 8 3 3 K", 0, T(32, 7), {"8 8 8 3 3"}},
    {"32: three wild cards and a pair are read as the pair's triple", "* * * 5 5", 9, T(32, 3), {"5 5 *5 *5"}},
    {"411: the wild card is spent on the first four", "K K K Q Q Q *", 9, T(411, 5),
     {"Q Q Q *Q K K", "Q Q Q *Q", "K K K *K"}},
    {"411: a four that is not offered keeps its wild cards free", "5 * * * K K", 9, T(411, 4),
     {"K K *K *K 5 *9", "5 *5 *5 *5", "K K *K *K"}},
    {"422 with pairs made of wild cards", "* * * A A A 5 9", 7, T(422, 3),
     {"A A A *A 5 *5 9 *9", "5 *5 *5 *5", "9 *9 *9 *9", "A A A *A"}},
    {"straight with the wild value in its own place", "4 5 6 * 8", 7, T(5, 3), {"4 5 6 *7 8"}},
    {"a straight read downward from 9 does not beat 9", "J Q K * *", 3, T(5, 9), {}},
    {"the same cards beat a straight from 8, offered once", "J Q K * *", 3, T(5, 8), {"*9 *10 J Q K"}},
    {"pair straight past the ace is not offered", "Q Q K K A A 3 3 4 4", 0, T(222, 12), {}},
    {"pair straight takes two of a value held four times", "4 4 4 4 5 5 6 6", 0, T(222, 3), {"4 4 5 5 6 6", "4 4 4 4"}},
    {"triple straight past the ace is not offered", "A A A K K K Q Q Q", 0, T(33, 13), {}},
    {"3311 completed with a wild card", "5 5 5 6 6 * 9 J", 3, T(3311, 3), {"5 5 5 6 6 *6 9 J", "5 5 5 *5"}},
    {"3322 with a pair made of a wild card", "8 8 8 9 9 9 4 J J *", 3, T(3322, 5),
     {"8 8 8 9 9 9 J J 4 *4", "8 8 8 *8", "9 9 9 *9"}},
    {"333111 with a wild further card", "5 5 5 6 6 6 7 7 7 * 3 3", 9, T(333111, 4),
     {"5 5 5 6 6 6 7 7 7 3 3 *9", "5 5 5 *5", "6 6 6 *6", "7 7 7 *7"}},
    {"333222", "5 5 5 6 6 6 7 7 7 9 9 J J K K", 0, T(333222, 3), {"5 5 5 6 6 6 7 7 7 9 9 J J K K"}},
    {"33331111", "5 5 5 6 6 6 7 7 7 8 8 8 3 4 J Q", 0, T(33331111, 4), {"5 5 5 6 6 6 7 7 7 8 8 8 3 4 J Q"}},
    {"531 is beaten by bombs only", "3 3 3 3 5", 0, T(531, 3), {"3 3 3 3"}},
    {"ten pairs are beaten by bombs only", "sj bj", 0, T(kTypeDoubleSeries10, 3), {"jk jk"}},
    {"soft bomb: higher soft bombs, every hard bomb, the rocket", "10 10 10 * 3 3 3 3 sj bj", 5, {1, 4, 9},
     {"10 10 10 *10", "3 3 3 3", "jk jk"}},
    {"hard bomb: higher hard bombs with the wild four in its place", "3 3 3 3 6 6 6 6 * * * *", 9, {2, 4, 5},
     {"6 6 6 6", "*9 *9 *9 *9"}},
    {"plain play: hard bombs, then the wild four", "3 3 3 3 6 6 6 6 * * * *", 9, T(1, 14),
     {"3 3 3 3", "6 6 6 6", "*9 *9 *9 *9"}},
    {"nothing beats the rocket", "5 5 5 5 * * * *", 9, kRocket, {}},
    {"unknown pattern numbers get only the bombs", "7 7 7 7 8", 0, T(33332222, 3), {"7 7 7 7"}},
};
INSTANTIATE_TEST_SUITE_P(Table, Follow, ::testing::ValuesIn(kFollowCases));

// A refresh that moves no card leaves m_cCards in the order it was handed in,
// while the table's row stays in hand order and lifts the big joker first.
TEST(Tips, JokerSinglesFollowTheTablesHandOrder) {
  PlayCard p;
  p.m_cCards = cards("sj 5 bj 6");
  // Value 16 is the small joker, so the only single that wins is the big one, followed by both
  // jokers as the rocket.
  p.Tips(CCardsType{0, 1, 16});
  EXPECT_EQ(described(p), (std::vector<std::string>{"jk", "jk jk"}));
  // Asking the same model again must replace the earlier list, not add to it. Either joker beats a
  // 2, yet just one single joker is expected.
  p.Tips(CCardsType{0, 1, 15});
  EXPECT_EQ(described(p), (std::vector<std::string>{"jk", "jk jk"}));  // the big joker, broken from the rocket
}

TEST(Tips, ValuesFromOutsideAreClampedBeforeScanning) {
  PlayCard p = handOf("3 4 5 6 7 8 9 2 2", 0);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int; the
  // negated literal would have a wider type and the braced list would no longer deduce to int.
  for (int value : {-2147483647 - 1, -5, 2147483647}) {
    // These three calls have no expectation on their result: they pass by returning. They cover an
    // extreme value, a bomb class outside 0 to 2 and a huge pattern number.
    p.Tips(CCardsType{0, 1, value});
    p.Tips(CCardsType{7, 5, value});
    p.Tips(CCardsType{0, 2147483647, value});
  }
  // A value far below 3 has to act as one that every single beats: seven singles from 3 to 9 plus
  // one 2 taken from the pair make eight hints.
  p.Tips(CCardsType{0, 1, -100});
  EXPECT_EQ(p.m_vecTipsCards.size(), 8u);  // every single and the pair broken
}

// ---- property over seeded random hands ----

// A random play of every pattern the server may announce.
CCardsType randomLast(std::mt19937& rng) {
  // Both ends of lo to hi are inclusive, as uniform_int_distribution expects.
  struct Range {
    int bomb, num, lo, hi;
  };
  // Built once, on the first call, and only read afterwards. Hard bombs go up to 16 so that the
  // rocket is drawn too, and the all-zero entry stands for an empty last play.
  static std::vector<Range> ranges = [] {
    std::vector<Range> r = {{0, 1, 3, 17},      {0, 2, 3, 15},        {0, 3, 3, 15},    {1, 4, 3, 15},
                            {2, 4, 3, 16},      {0, 31, 3, 15},       {0, 32, 3, 15},   {0, 411, 3, 15},
                            {0, 422, 3, 15},    {0, 3311, 3, 13},     {0, 3322, 3, 13}, {0, 333111, 3, 12},
                            {0, 333222, 3, 12}, {0, 33331111, 3, 11}, {0, 531, 3, 10},  {0, 0, 0, 0}};
    // The value of a run is its lowest rank and the ace, 14, is the highest it may reach, hence 15
    // - n: five cards start at 10 at most (10 to 14), twelve only at 3. The pair and triple runs
    // below use the same bound with their own length.
    for (int n = 5; n <= 12; ++n) r.push_back({0, n, 3, 15 - n});
    for (int p = 3; p <= 10; ++p) r.push_back({0, doubleSeriesType(p), 3, 15 - p});
    for (int t = 2; t <= 6; ++t) r.push_back({0, threeSeriesType(t), 3, 15 - t});
    return r;
  }();
  // The pattern is drawn first and the value second, so a pattern with few possible values comes
  // up as often as one with many.
  const Range& r = ranges[std::uniform_int_distribution<size_t>(0, ranges.size() - 1)(rng)];
  return CCardsType{r.bomb, r.num, std::uniform_int_distribution<int>(r.lo, r.hi)(rng)};
}

std::string text(const CCardsType& t) {
  return "{" + std::to_string(t.m_nTypeBomb) + ", " + std::to_string(t.m_nTypeNum) + ", " +
         std::to_string(t.m_nTypeValue) + "}";
}

TEST(TipsProperty, EveryHintClassifiesAndBeatsTheLastPlay) {
  // A fixed seed repeats the same hands on each run with one standard library. The distributions
  // are not specified bit for bit, so another library may deal different ones.
  std::mt19937 rng(20261231);
  int hintsChecked = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::vector<CCard> shuffled = randomhands::shuffledDeck(rng);
    // Hand size alternates by two and the absence of a wild value by three, so any six consecutive
    // rounds cover both sizes with and without wild cards.
    int size = round % 2 ? 17 : 20;
    int bao = round % 3 == 0 ? 0 : std::uniform_int_distribution<int>(3, 15)(rng);
    PlayCard p;
    p.SetBaoValue(bao);
    p.m_cCards.assign(shuffled.begin(), shuffled.begin() + size);
    p.CleanUp();
    CCardsType last = randomLast(rng);
    p.Tips(last);
    // Iterating over a copy keeps the loop independent of whatever the checks below do to the
    // model, and keeps this answer apart from the later TipsCom call.
    std::vector<HintGroup> hints = p.m_vecTipsCards;
    for (const HintGroup& g : hints) {
      std::vector<CCard> lifted;
      std::string where = describe(g, bao) + " vs " + text(last) + " wild " + std::to_string(bao);
      // The order matters: the hint is turned into real cards of the hand, CheckCards hands them
      // to the model, CheckChoosing classifies them with the announced pattern as a guide, and
      // CompareCards judges that classification against the last play.
      ASSERT_TRUE(liftHint(g, p.m_cCards, lifted)) << where;
      ASSERT_TRUE(p.CheckCards(lifted)) << where;
      ASSERT_EQ(p.CheckChoosing(last.m_nTypeNum), 1) << where;
      ASSERT_EQ(p.CompareCards(last), 1) << where << " classified " << text(p.m_cDiscardingType);
      for (const CCard& t : g) {
        // A wild template must name the rank it is played as, even when that is its own value; a
        // natural card must carry -1.
        if (bao != 0 && t.m_nValue == bao) {
          EXPECT_TRUE(t.m_nCard_Baovalue >= 3 && t.m_nCard_Baovalue <= 15) << where;
        } else {
          EXPECT_EQ(t.m_nCard_Baovalue, -1) << where;
        }
      }
      ++hintsChecked;
    }
    // Both jokers share one card value, so a count of two means the rocket is in hand. It beats
    // anything but another rocket, so the search may not come back empty.
    bool rocketHeld = std::count_if(p.m_cCards.begin(), p.m_cCards.end(),
                                    [](const CCard& c) { return c.m_nValue == kValueJoker; }) == 2;
    if (rocketHeld && !isRocket(last)) {
      EXPECT_FALSE(hints.empty()) << text(last);
    }

    p.TipsCom();
    for (const HintGroup& g : p.m_vecTipsCards) {
      std::vector<CCard> lifted;
      ASSERT_TRUE(liftHint(g, p.m_cCards, lifted));
      ASSERT_TRUE(p.CheckCards(lifted));
      // A lead has nothing to match or beat, so no pattern is asked for (0) and no comparison
      // follows.
      ASSERT_EQ(p.CheckChoosing(0), 1) << describe(g, bao);
    }
  }
  // The checks above would also pass if the search offered nothing; this floor makes sure that
  // enough hints were really examined.
  EXPECT_GT(hintsChecked, 10000);
}

// The search keeps giving exactly the lists of the reference it was first
// written as, also when one hand model is asked again and again (its hint
// storage is reused between searches).
TEST(TipsProperty, HintListsEqualTheReferenceSearch) {
  std::mt19937 rng(424242);
  // Declared outside the loop on purpose: one model serves all rounds, so entries left over from a
  // longer earlier answer would show up as a difference.
  PlayCard p;
  for (int round = 0; round < 4000; ++round) {
    const std::vector<CCard> shuffled = randomhands::shuffledDeck(rng);
    const int size = round % 2 ? 17 : 20;
    const int bao = round % 3 == 0 ? 0 : std::uniform_int_distribution<int>(3, 15)(rng);
    p.SetBaoValue(bao);
    p.m_cCards.assign(shuffled.begin(), shuffled.begin() + size);
    p.CleanUp();
    for (int ask = 0; ask < 3; ++ask) {
      // The first question is the lowest single, which most cards beat and which therefore tends
      // to give a long list; the two random questions then reuse that storage.
      CCardsType last = ask == 0 ? CCardsType{kBombNone, kTypeSingle, kValueThree} : randomLast(rng);
      const int n = p.Tips(last);
      // The reference is built afresh from the model's current hand for each question, so it
      // carries nothing over from its own earlier answers.
      tipsref::RefTips ref(p);
      ref.Tips(last);
      ASSERT_EQ(n, int(ref.m_vecTipsCards.size()));
      ASSERT_EQ(p.m_vecTipsCards, ref.m_vecTipsCards) << text(last) << " wild " << bao;
    }
    p.TipsCom();
    tipsref::RefTips ref(p);
    ref.TipsCom();
    ASSERT_EQ(p.m_vecTipsCards, ref.m_vecTipsCards) << "lead, wild " << bao;
  }
}

// Random selections never crash and, when they classify, have a pattern that
// fits their number of cards and wild cards played as ranks 3..15.
TEST(ClassifyProperty, RandomSelections) {
  std::mt19937 rng(7);
  int plays = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::vector<CCard> shuffled = randomhands::shuffledDeck(rng);
    int n = std::uniform_int_distribution<int>(1, 20)(rng);
    int bao = round % 2 ? 0 : std::uniform_int_distribution<int>(3, 15)(rng);
    PlayCard p;
    p.SetBaoValue(bao);
    // The selection is set directly, without CheckCards, so arbitrary sets of 1 to 20 cards reach
    // the classifier.
    p.m_choose_cCards.assign(shuffled.begin(), shuffled.begin() + n);
    // A rejected selection must also leave the result type at its default, so that no earlier or
    // partial reading stays behind.
    if (p.CheckChoosing(0) == 0) {
      EXPECT_EQ(p.m_cDiscardingType, CCardsType{});
      continue;
    }
    ++plays;
    const CCardsType& t = p.m_cDiscardingType;
    EXPECT_GE(t.m_nTypeValue, 3);
    EXPECT_LE(t.m_nTypeValue, 17);
    // Checked in both directions: a bomb class goes with the bomb pattern, and that pattern never
    // comes without a class.
    EXPECT_EQ(t.m_nTypeBomb != 0, t.m_nTypeNum == kTypeBomb);
    for (const CCard& c : p.m_choose_cCards) {
      // A wild card whose played rank is still 0 is let through; any other rank must lie within 3
      // to 15.
      if (isWildCard(c, bao) && c.m_nCard_Baovalue != 0) {
        EXPECT_GE(c.m_nCard_Baovalue, 3);
        EXPECT_LE(c.m_nCard_Baovalue, 15);
      }
    }
  }
  // Keeps the test from passing merely because nearly every selection was rejected.
  EXPECT_GT(plays, 1000);
}

}  // namespace

// Records from outside with any value and colour never index outside the
// counts, whatever the wild value field holds.
TEST(RobustnessProperty, GarbageRecordsAreSkipped) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> value(-3, 120), colour(-2, 6), size(0, 22);
  for (int round = 0; round < 200; ++round) {
    PlayCard p;
    // Bypasses SetBaoValue, so the wild value may be negative or above any card value when the
    // searches read it.
    p.m_nBaoValue = std::uniform_int_distribution<int>(-2, 20)(rng);  // set directly, unchecked
    for (int i = size(rng); i > 0; --i) p.m_cCards.push_back(CCard{colour(rng), value(rng), value(rng)});
    p.CleanUp();
    p.m_choose_cCards = p.m_cCards;
    // Judged after CleanUp, on the cards that remain. An empty hand counts as all playing cards
    // and takes the branch without expectations.
    bool allPlayingCards = std::all_of(p.m_cCards.begin(), p.m_cCards.end(), isPlayingCard);
    if (!allPlayingCards) {
      EXPECT_EQ(p.CheckChoosing(0), 0);
      EXPECT_EQ(p.m_cDiscardingType, CCardsType{});
    } else {
      // Valid cards may or may not form a play, so only the call itself is exercised here.
      p.CheckChoosing(0);
    }
    // Hints are built from the counts only: every template names a playing value.
    auto templatesArePlayingValues = [&p] {
      // Captures the model by reference, so each call inspects the list of the latest search,
      // first from Tips and then from TipsCom.
      for (const HintGroup& g : p.m_vecTipsCards) {
        for (const CCard& t : g) {
          if (t.m_nValue < kValueThree || t.m_nValue > kValueJoker) return false;
        }
      }
      return true;
    };
    p.Tips(randomLast(rng));
    EXPECT_TRUE(templatesArePlayingValues());
    p.TipsCom();
    EXPECT_TRUE(templatesArePlayingValues());
    // The hand goes in as it stands, unusual records included, and what is selected must stay
    // between three and ace, since neither a 2 nor a joker belongs in a run.
    for (const CCard& c : p.selectLongSeries(p.m_cCards)) {
      EXPECT_TRUE(c.m_nValue >= kValueThree && c.m_nValue <= kValueAce) << c.m_nValue;
    }
  }
}
