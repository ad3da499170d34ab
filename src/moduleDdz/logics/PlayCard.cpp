/*
 * Turns cards into counts per value, with wild cards in a slot of their own, and judges a play
 * from those counts. CheckCards admits a selection the hand covers; CheckChoosing then counts it,
 * lets cardrules::classify name the pattern and has applyFill write what the wild cards stand for.
 * All counting goes into the one cardsTable, so counting the hand replaces the counts of the
 * selection, and recognisers and fills answer for whichever was counted last. The wild value must
 * be set before counting, since it decides the slot a card lands in.
 */
#include "moduleDdz/logics/PlayCard.h"

#include <array>

#include "qapFW/util/Log.h"

PlayCard::PlayCard() = default;

void PlayCard::SetBaoValue(int value) {
  if (value != 0 && (value < kValueThree || value > kValueTwo)) {
    echoError("PlayCard: wild value %d is no rank from 3 to 15, playing without wild cards", value);
    value = 0;
  }
  // Neither the hand's order nor cardsTable is redone here: after a change the hand must be sorted
  // and the cards counted again, or both still reflect the old wild value.
  m_nBaoValue = value;
}

void PlayCard::CleanUp() { m_cCards.sortHandOrder(m_nBaoValue); }

bool PlayCard::CheckCards(const std::vector<CCard>& cards) {
  // Each held card answers for one selected card at most: a selection that
  // names one card twice is not a selection from this hand.
  std::vector<bool> used(m_cCards.size(), false);
  for (const CCard& c : cards) {
    bool found = false;
    for (size_t i = 0; i < m_cCards.size() && !found; ++i) {
      const CCard& h = m_cCards[i];
      if (!used[i] && c.m_nValue == h.m_nValue && c.m_nColor == h.m_nColor) used[i] = found = true;
    }
    if (!found) return false;
  }
  // Stored only once each card has found its partner. An empty list also gets here, and
  // CheckChoosing then answers 0 for it.
  m_choose_cCards = cards;
  return true;
}

namespace {

// Counts cards into a table; a record that is no playing card is skipped.
// `skipPlaceholders` passes over the hand row's placeholder entries silently.
int countCards(std::span<const CCard> cards, int bao, CardTable& table, const char* what, const char* effect,
               bool skipPlaceholders) {
  table.fill(0);
  // Slot 0 takes what is not counted and is cleared after: no jump per card.
  int bad = 0;
  for (const CCard& c : cards) {
    const bool playing = isPlayingCard(c);
    const bool passed = skipPlaceholders & (c.m_nValue == kValueNoCard);
    const int slot = isWildCard(c, bao) ? kWildSlot : c.m_nValue;
    // The value serves as an index only for a playing card; a placeholder's 99 or another stray
    // value lands in slot 0 instead.
    ++table[playing ? size_t(slot) : 0];
    bad += int(!playing & !passed);
  }
  table[0] = 0;
  if (bad > 0) {
    // The second pass uses the same test as the count above, so with bad > 0 it is sure to find a
    // record and firstBad is not null in the log line.
    const CCard* firstBad = nullptr;
    for (const CCard& c : cards) {
      if (!isPlayingCard(c) && !(skipPlaceholders && c.m_nValue == kValueNoCard)) {
        firstBad = &c;
        break;
      }
    }
    echoError("PlayCard: %s holds %d record(s) that are no playing card, the first {colour %d, value %d}; %s", what,
              bad, firstBad->m_nColor, firstBad->m_nValue, effect);
  }
  return bad;
}

// A list of played-as values, at most one per card of a play (only the
// first n are set: no fill of the whole array per classification).
struct ValueList {
  std::array<int, kMaxPlayCards> v;
  int n = 0;
  void add(int value, int times = 1) {
    for (int i = 0; i < times && n < kMaxPlayCards; ++i) v[size_t(n++)] = value;
  }
  std::span<const int> span() const { return {v.data(), size_t(n)}; }
};

}  // namespace

int PlayCard::ScandCardTable() {
  return countCards(m_choose_cCards, m_nBaoValue, cardsTable, "the selection", "it is no play", false);
}

int PlayCard::TipScanCardTable() {
  return countCards(std::span<const CCard>(m_cCards.data(), m_cCards.size()), m_nBaoValue, cardsTable, "the hand",
                    "hints leave them out", true);
}

void PlayCard::countHand() {
  const HandCounts& h = m_cCards.counts();
  if (h.odd > 0) {
    TipScanCardTable();
    return;
  }
  for (size_t v = 0; v < h.byValue.size(); ++v) cardsTable[v] = h.byValue[v];
  cardsTable[kWildSlot] = 0;
  // Only a wild value that names playing cards moves them to the wild slot.
  if (m_nBaoValue >= kValueThree && m_nBaoValue <= kValueJoker) {
    // With wild value 7 and three 7s held, the wild slot becomes 3 and slot 7 becomes 0. The copy
    // has to come before the clearing.
    cardsTable[kWildSlot] = cardsTable[size_t(m_nBaoValue)];
    cardsTable[size_t(m_nBaoValue)] = 0;
  }
}

int PlayCard::CheckChoosing(int required) {
  int bad = ScandCardTable();
  // Emptied before the checks, so a rejected selection does not keep the type of the previous one.
  m_cDiscardingType = CCardsType{};
  int n = int(m_choose_cCards.size());
  if (bad > 0 || n == 0) return 0;
  int single = 0;
  if (n == 1) {
    const CCard& c = m_choose_cCards.front();
    // Both jokers share one slot of the table, so the colour is added to tell them apart: colour 0
    // gives 16, colour 1 gives 17.
    single = c.m_nValue == kValueJoker ? kValueJoker + c.m_nColor : c.m_nValue;
  }
  cardrules::Match m = cardrules::classify(cardsTable, n, m_nBaoValue, required, single);
  if (m.type.m_nTypeNum == kTypeNone) return 0;
  m_cDiscardingType = m.type;
  applyFill(m);
  return 1;
}

// Lists the values the pattern still lacks, judged by the natural counts, and deals them to the
// wild cards. It needs cardsTable to hold the counts of this same selection, as CheckChoosing
// leaves it.
void PlayCard::applyFill(const cardrules::Match& m) {
  using cardrules::Fill;
  const int v = m.type.m_nTypeValue;
  const int w = wildCount();
  if (w == 0) return;
  auto c = [this](int value) { return cardsTable[size_t(value)]; };
  ValueList list;
  // Natural cards that are the only ones of their value, outside [lo, hi].
  auto addLoneNaturals = [&](int lo, int hi) {
    for (const CCard& card : m_choose_cCards) {
      if (isWild(card) || (card.m_nValue >= lo && card.m_nValue <= hi)) continue;
      if (c(card.m_nValue) == 1) list.add(card.m_nValue);
    }
  };
  auto addMissing = [&](int value, int groupSize) {
    if (c(value) < groupSize) list.add(value, groupSize - c(value));
  };
  switch (m.fill) {
    case Fill::None:
      return;
    case Fill::PairWild:
      // With two wild cards the list stays empty and neither record is changed.
      if (w == 1) list.add(v);
      break;
    case Fill::AllWild:
      // A triple of three wild cards plays the wild value itself: nothing written.
      if (m.type.m_nTypeNum == kTypeTriple && w > 2) return;
      list.add(v, w);
      break;
    case Fill::Triple31:
      if (w <= 2) addMissing(v, 3);
      break;
    case Fill::Four411:
      addMissing(v, 4);
      break;
    case Fill::Run:
      ChangeBaoValuesforSendcard(v, m.fillCards, m.fillGroup);
      return;
    case Fill::List32: {
      addMissing(v, 3);
      // Wild cards left after completing the triple. For 8 8 5 and two wild cards with v = 8, one
      // fills the triple and one is left to pair the 5, giving the list {8, 5}. With two left they
      // form the pair themselves and get no entry.
      int left = w - (c(v) < 3 ? 3 - c(v) : 0);
      if (left == 1) {
        for (const CCard& card : m_choose_cCards) {
          if (!isWild(card) && card.m_nValue != v) {
            list.add(card.m_nValue);
            break;
          }
        }
      }
      break;
    }
    case Fill::List422:
      // For 9 9 9 5 6 6 and two wild cards with v = 9, the lone 5 needs a partner, the 6s already
      // are a pair and the four lacks one card: the list is {5, 9}.
      addLoneNaturals(v, v);
      addMissing(v, 4);
      break;
    case Fill::List3322:
      addLoneNaturals(v, v + 1);
      addMissing(v, 3);
      addMissing(v + 1, 3);
      break;
    case Fill::List333222:
      addLoneNaturals(v, v + 2);
      for (int i = 0; i < 3; ++i) addMissing(v + i, 3);
      break;
  }
  ChangecarddisValue(list.span());
}

void PlayCard::ChangeBaoValuesforSendcard(int lowest, int cardCount, int groupSize) {
  if (wildCount() == 0) return;
  // Checked before the loop because lowest indexes cardsTable and groupSize is a divisor.
  if (lowest < kValueThree || lowest > kValueAce || groupSize < 1 || groupSize > 3 || cardCount < groupSize ||
      cardCount > kMaxPlayCards) {
    echoError("PlayCard: run fill from %d over %d cards in groups of %d is no run", lowest, cardCount, groupSize);
    return;
  }
  ValueList list;
  int values = cardCount / groupSize;
  // Six cards in pairs from 5 cover the values 5, 6 and 7; if only one natural 6 is among them,
  // the list is {6}. The run ends at the ace, so no wild card is told to play a 2 or a joker here.
  for (int i = 0; i < values && lowest + i <= kValueAce; ++i) {
    int value = lowest + i;
    int c = cardsTable[size_t(value)];
    if (c < groupSize) list.add(value, groupSize - c);
  }
  ChangecarddisValue(list.span());
}

void PlayCard::ChangecarddisValue(std::span<const int> values) {
  size_t next = 0;
  for (CCard& card : m_choose_cCards) {
    if (next >= values.size()) break;
    // Only the played-as field changes; m_nValue stays, so the card still counts as wild if the
    // selection is scanned again. Surplus values are dropped, and wild cards beyond the end of the
    // list keep what they had.
    if (isWild(card)) card.m_nCard_Baovalue = values[next++];
  }
}

// The recognisers do no counting themselves: ScandCardTable must have run on the selection first,
// and after countHand they would describe the hand.
int PlayCard::IsSeries() const { return cardrules::isSeries(cardsTable, m_nBaoValue); }
int PlayCard::IsDoubleSeries() const { return cardrules::isDoubleSeries(cardsTable, m_nBaoValue); }
int PlayCard::IsThreeSeries() const { return cardrules::isThreeSeries(cardsTable, m_nBaoValue); }
int PlayCard::Is2() const { return cardrules::is2(cardsTable, m_nBaoValue); }
int PlayCard::Is3() const { return cardrules::is3(cardsTable, m_nBaoValue); }
int PlayCard::IsHardBomb() const { return cardrules::isHardBomb(cardsTable, m_nBaoValue); }
int PlayCard::IsSoftBomb() const { return cardrules::isSoftBomb(cardsTable, m_nBaoValue); }
int PlayCard::Is31() const { return cardrules::is31(cardsTable, m_nBaoValue); }
int PlayCard::Is32() const { return cardrules::is32(cardsTable, m_nBaoValue); }
int PlayCard::Is411() const { return cardrules::is411(cardsTable, m_nBaoValue); }
int PlayCard::Is3311() const { return cardrules::is3311(cardsTable, m_nBaoValue); }
int PlayCard::Is422() const { return cardrules::is422(cardsTable, m_nBaoValue); }
int PlayCard::Is3322() const { return cardrules::is3322(cardsTable, m_nBaoValue); }
int PlayCard::Is333111() const { return cardrules::is333111(cardsTable, m_nBaoValue); }
int PlayCard::Is333222() const { return cardrules::is333222(cardsTable, m_nBaoValue); }
int PlayCard::Is33331111() const { return cardrules::is33331111(cardsTable, m_nBaoValue); }
int PlayCard::Is531() const { return cardrules::is531(cardsTable, m_nBaoValue); }
