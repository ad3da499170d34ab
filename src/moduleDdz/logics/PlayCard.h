#pragma once
// The hand model and rules engine of one seat: its cards, the selection being
// classified, the deal's wild value, the type of the last classification, the
// per-value counts and the hint groups.
//
// Records are values here. CheckCards copies the selection into
// m_choose_cCards, and CheckChoosing writes the played-as values of its wild
// cards there, entry i being the record of entry i of the list handed in. A
// caller that shows the records elsewhere (the card sprites) copies
// m_nCard_Baovalue back from m_choose_cCards after classifying.
#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"
#include "moduleDdz/logics/CardTable.h"
#include "moduleDdz/logics/PlayCardLists.h"

class PlayCard {
 public:
  PlayCard();

  // The fields a hint search reads come first, the hand's counts with them.
  int m_nBaoValue = 0;                 // wild value of the deal, 0 for none
  CardTable cardsTable{};              // counts of the selection (or the hand)
  CCardsType m_cDiscardingType;        // result of the last classification
  HandCards m_cCards;                  // the seat's hand, counted as it changes
  HintList m_vecTipsCards;             // the groups of the last hint search
  std::vector<CCard> m_choose_cCards;  // the selection to classify

  // ---- hand bookkeeping and classification ----

  // Sets the wild value; a value that is neither 0 nor 3..15 is refused
  // (logged) and leaves the deal without wild cards.
  void SetBaoValue(int value);
  // Sorts m_cCards into hand order.
  void CleanUp();
  // When every card of the list is in the hand (by value and colour) the list
  // becomes the selection and the result is true; otherwise false and the
  // selection stays as it was.
  bool CheckCards(const std::vector<CCard>& cards);
  // Counts the selection into cardsTable; returns the number of records that
  // are no playing card (logged, not counted).
  int ScandCardTable();
  // The same over the whole hand; the hand row's placeholder entries (value
  // 99) are passed over without a log line.
  int TipScanCardTable();
  // What TipScanCardTable counts, taken from the counts the hand keeps (it
  // scans only a hand holding records that are no playing card, to log them).
  void countHand();
  // Classifies the selection into m_cDiscardingType and writes the played-as
  // values of its wild cards. `required` is the pattern number a following
  // play must have (0: any). 1 when the selection is a play, else 0.
  int CheckChoosing(int required);

  // Recognisers on cardsTable: the play's value, or 0.
  int IsSeries() const;
  int IsDoubleSeries() const;
  int IsThreeSeries() const;
  int Is2() const;
  int Is3() const;
  int IsHardBomb() const;
  int IsSoftBomb() const;
  int Is31() const;
  int Is32() const;
  int Is411() const;
  int Is3311() const;
  int Is422() const;
  int Is3322() const;
  int Is333111() const;
  int Is333222() const;
  int Is33331111() const;
  int Is531() const;

  // Run fill: values v, v+1, ... (m / k of them), each with fewer than k
  // natural cards in the selection listed k - c times, then handed to the
  // wild cards. Only when the selection holds a wild card.
  void ChangeBaoValuesforSendcard(int lowest, int cardCount, int groupSize);
  // Gives the wild cards of the selection, in order, the values of the list.
  void ChangecarddisValue(std::span<const int> values);

  // ---- comparison and hints ----

  // 1 when the last classified selection beats `last`.
  int CompareCards(const CCardsType& last) const;
  // Lead hints: every group of the smallest group size in the hand.
  void TipsCom();
  // Follow hints: the groups that beat `last`, bombs and the rocket last.
  // Every group offered is one that the play button, classifying the cards
  // the table lifts for it with the last play's pattern number, reads as the
  // play the search built and as beating `last`. Returns the number of groups.
  int Tips(const CCardsType& last);

  // The searches of Tips, each appending groups; they read the hand's counts
  // (TipScanCardTable, which Tips runs first).
  void TipsSearch1(const CCardsType& last);
  void TipsSearch2(const CCardsType& last);
  void TipsSearch3(const CCardsType& last);
  void TipsSearch4(const CCardsType& last);
  void TipsSearch31(const CCardsType& last);
  void TipsSearch32(const CCardsType& last);
  void TipsSearch411(const CCardsType& last);
  void TipsSearch422(const CCardsType& last);
  void TipsSearch3311(const CCardsType& last);
  void TipsSearch3322(const CCardsType& last);
  void TipsSearch333111(const CCardsType& last);
  void TipsSearch333222(const CCardsType& last);
  void TipsSearch33331111(const CCardsType& last);
  void TipsSearchSeries(const CCardsType& last, int length);
  void TipsSearchDoubleSeries(const CCardsType& last, int pairs);
  void TipsSearchThreeSeries(const CCardsType& last, int triples);

  // Indexes (ascending) of the longest straight of five or more among card
  // values given in hand order, empty when there is none.
  static std::vector<int> selectLongSeriesIndexes(std::span<const int> values);

  // The longest straight of five or more among dragged card sprites (in hand
  // order), else an empty list. A sprite is anything with
  // getCardValue().m_nValue (through -> for pointers); CCard records work too.
  std::vector<CCard> selectLongSeries(const HandCards& cards) const {
    return selectLongSeries(std::vector<CCard>(cards));
  }
  template <class Sprite>
  std::vector<Sprite> selectLongSeries(const std::vector<Sprite>& sprites) const {
    std::vector<int> values;
    values.reserve(sprites.size());
    for (const Sprite& s : sprites) values.push_back(valueOfSprite(s));
    std::vector<Sprite> out;
    for (int i : selectLongSeriesIndexes(values)) out.push_back(sprites[size_t(i)]);
    return out;
  }

 private:
  struct Draft;
  template <class Sprite>
  static int valueOfSprite(const Sprite& s) {
    if constexpr (std::same_as<Sprite, CCard>) {
      return s.m_nValue;
    } else if constexpr (requires { s->getCardValue().m_nValue; }) {
      return s ? int(s->getCardValue().m_nValue) : 0;
    } else {
      return int(s.getCardValue().m_nValue);
    }
  }
  bool isWild(const CCard& c) const { return isWildCard(c, m_nBaoValue); }
  int wildCount() const { return cardsTable[kWildSlot]; }
  // Appends a group to the hint list.
  void addHint(const Draft& d);
  // Appends a hint group when the play button would read it as built (the
  // value `value` unless 0) and as beating `last`; returns whether it did.
  bool offer(const Draft& d, const CCardsType& last, int value, bool bomb = false);
  void appendBombs(const CCardsType& last);
  // Soft bombs of the values from `from` up: the natural cards of a value
  // held one to three times, completed with wild cards.
  void appendSoftBombs(const CCardsType& last, int from, bool bomb);
  void appendRocket(const CCardsType& last);
  // Appends `length` groups of `groupSize` cards at lowest, lowest + 1, ...,
  // natural cards first and wild cards for the rest; returns the wild cards
  // used (which may exceed those held).
  int addRun(Draft& d, int lowest, int length, int groupSize) const;
  // The starts from `from` up, as bits, whose runs (within 3..ace) addRun can
  // fill with the wild cards held.
  uint32_t reachableRuns(int from, int length, int groupSize) const;
  void searchRun(const CCardsType& last, int length, int groupSize);
  void searchPlane(const CCardsType& last, int triples, int kickers, bool pairs);
  void searchFour(const CCardsType& last, bool pairs);
  void searchTriple(const CCardsType& last, bool pair);
  void applyFill(const cardrules::Match& m);
  bool holdsBigJoker() const { return m_cCards.counts().bigJokers > 0; }
  // Colour of the joker that the table lifts first for a joker template.
  int firstJokerColor() const;
};
