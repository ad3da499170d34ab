/*
 * Keeps hand cards and hint groups in fixed buffers inside their objects and copies only the part
 * in use. A hand grows through push_back alone, which updates the counts with each card, so the
 * two stay in step. Hint groups lie end to end, each starting where the one before it ends.
 * Whatever does not fit is logged and left out.
 */
#include "moduleDdz/logics/PlayCardLists.h"

#include <memory>

#include "qapFW/util/Log.h"

// ---- HandCards ----------------------------------------------------------------------

HandCards& HandCards::operator=(const HandCards& o) {
  if (this == &o) return *this;
  counts_ = o.counts_;
  size_ = o.size_;
  overflowLogged_ = false;
  // The slots sit in a union and may never have been constructed, so the records are constructed
  // in place rather than assigned.
  std::uninitialized_copy_n(o.cards_, o.size_, cards_);
  return *this;
}

void HandCards::clear() {
  counts_ = HandCounts{};
  size_ = 0;
  overflowLogged_ = false;
}

void HandCards::push_back(const CCard& card) {
  if (size_ >= kCapacity) {
    // One log line per filling, however many cards are surplus; clear and assignment arm it again.
    if (!overflowLogged_)
      echoError("PlayCard: a hand of more than %d records is no hand; the first %d are kept", int(kCapacity),
                int(kCapacity));
    overflowLogged_ = true;
    return;
  }
  std::construct_at(cards_ + size_, card);
  ++size_;
  if (isPlayingCard(card)) {
    ++counts_.byValue[size_t(card.m_nValue)];
    counts_.bigJokers += uint8_t(card.m_nValue == kValueJoker && card.m_nColor == kColorBigJoker);
  } else if (card.m_nValue != kValueNoCard) {
    // A count above 0 here makes countHand scan the cards instead of copying these counts.
    ++counts_.odd;
  }
}

// The leading :: is needed: without it the name would find this member instead of the free
// function.
void HandCards::sortHandOrder(int baoValue) { ::sortHandOrder(std::span<CCard>(cards_, size_), baoValue); }

bool HandCards::operator==(const HandCards& o) const {
  return size_ == o.size_ && std::equal(begin(), end(), o.begin());
}

// ---- HintList -----------------------------------------------------------------------

HintList& HintList::operator=(const HintList& o) {
  if (this == &o) return *this;
  groups_ = o.groups_;
  std::copy_n(o.ends_.begin(), groups_, ends_.begin());
  std::copy_n(o.cards_, o.cardCount(), cards_);
  return *this;
}

HintList& HintList::operator=(const std::vector<HintGroup>& groups) {
  clear();
  // A group that is refused does not stop the loop, so a smaller one after it may still get in.
  for (const HintGroup& g : groups) add(g.data(), g.size());
  return *this;
}

HintList::operator std::vector<HintGroup>() const {
  std::vector<HintGroup> out;
  out.reserve(groups_);
  for (HintView g : *this) out.emplace_back(g.begin(), g.end());
  return out;
}

bool HintList::refuse(size_t n) const {
  echoError("PlayCard: the hint list is full (%d groups, %d templates); a group of %d is left out", int(groups_),
            int(cardCount()), int(n));
  return false;
}

namespace {
PackedTemplate packed(const CCard& c) { return PackedTemplate::of(c); }
PackedTemplate packed(PackedTemplate t) { return t; }
}  // namespace

template <class T>
bool HintList::append(const T* cards, size_t n) {
  if (!roomFor(n)) return false;
  const size_t from = cardCount();
  // A handful of templates: no library copy call.
  PackedTemplate* to = cards_ + from;
  for (size_t i = 0; i < n; ++i) to[i] = packed(cards[i]);
  // Ends are absolute positions: groups of 1 and then 2 templates store 1 and 3, so the second
  // spans templates 1 and 2. The old end must be read before groups_ grows, since cardCount
  // depends on it.
  ends_[groups_++] = uint8_t(from + n);
  return true;
}

bool HintList::add(const CCard* cards, size_t n) { return append(cards, n); }
bool HintList::add(const PackedTemplate* cards, size_t n) { return append(cards, n); }

bool HintList::operator==(const HintList& o) const {
  if (groups_ != o.groups_) return false;
  for (size_t i = 0; i < groups_; ++i)
    if (!((*this)[i] == o[i])) return false;
  return true;
}

bool operator==(const HintList& a, const std::vector<HintGroup>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}
