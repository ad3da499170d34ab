#pragma once
// The two lists of the hand model that the hint search reads and writes,
// held inside the model itself: the hand, counted by value as cards come and
// go, and the hint groups, written into one fixed buffer. Neither allocates,
// so a hint search touches the model and nothing else.
//
// Both read like the vectors they stand for (iteration, size, indexing, ==)
// and convert to them where a caller wants a copy.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "moduleDdz/logics/CCard.h"

// A hint group: templates in the shape of CCard. m_nValue is the value of the
// card to pick (the wild value for a wild card), m_nColor -1 for any suit (0
// and 1 only in the rocket's two templates), m_nCard_Baovalue the value a wild
// card plays and -1 for a natural card.
using HintGroup = std::vector<CCard>;

// The cards of a hand by value, kept up to date by HandCards.
struct HandCounts {
  // Playing cards (wild or not) of each value 3..16; slots 0..2 stay 0.
  std::array<uint8_t, kValueJoker + 1> byValue{};
  uint8_t bigJokers = 0;
  // Records that are neither playing cards nor the hand row's placeholders
  // (value 99).
  uint8_t odd = 0;
};

class HandCards {
 public:
  // A whole deck: no hand holds more. A longer list keeps its first cards
  // (logged).
  static constexpr size_t kCapacity = 54;

  using value_type = CCard;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using const_reference = const CCard&;
  using reference = const CCard&;
  using const_iterator = const CCard*;
  using iterator = const CCard*;

  HandCards() {}
  HandCards(const std::vector<CCard>& cards) { assign(cards.begin(), cards.end()); }
  HandCards(std::initializer_list<CCard> cards) { assign(cards.begin(), cards.end()); }
  HandCards(const HandCards& o) { *this = o; }
  HandCards& operator=(const HandCards& o);
  HandCards& operator=(const std::vector<CCard>& cards) {
    assign(cards.begin(), cards.end());
    return *this;
  }
  HandCards& operator=(std::initializer_list<CCard> cards) {
    assign(cards.begin(), cards.end());
    return *this;
  }

  template <class It>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) push_back(*first);
  }
  void assign(size_t n, const CCard& card) {
    clear();
    for (size_t i = 0; i < n; ++i) push_back(card);
  }
  void push_back(const CCard& card);
  void clear();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const CCard* data() const { return cards_; }
  const CCard* begin() const { return cards_; }
  const CCard* end() const { return cards_ + size_; }
  const CCard& operator[](size_t i) const { return cards_[i]; }
  const CCard& front() const { return cards_[0]; }
  const CCard& back() const { return cards_[size_ - 1]; }
  operator std::vector<CCard>() const { return std::vector<CCard>(begin(), end()); }

  const HandCounts& counts() const { return counts_; }
  // Sorts the cards into hand order (the counts stay as they are).
  void sortHandOrder(int baoValue);

  bool operator==(const HandCards& o) const;
  friend bool operator==(const HandCards& a, const std::vector<CCard>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  HandCounts counts_;
  uint32_t size_ = 0;
  bool overflowLogged_ = false;
  union {
    CCard cards_[kCapacity];  // only the first size_ are ever set
  };
};

// A hint template as a HintList stores it: the three small numbers of its
// CCard (value 3..16, colour -1..1, played-as value -1 or 3..15).
struct PackedTemplate {
  int8_t value, color, playAs;
  static PackedTemplate of(const CCard& c) { return {int8_t(c.m_nValue), int8_t(c.m_nColor), int8_t(c.m_nCard_Baovalue)}; }
  CCard card() const { return CCard{color, value, playAs}; }
};

// One hint group of a HintList: its templates, read as CCard records.
class HintView {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = CCard;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = CCard;
    explicit const_iterator(const PackedTemplate* at) : at_(at) {}
    CCard operator*() const { return at_->card(); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    difference_type operator-(const const_iterator& o) const { return at_ - o.at_; }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }

   private:
    const PackedTemplate* at_;
  };
  using iterator = const_iterator;
  using value_type = CCard;
  using size_type = size_t;
  using const_reference = CCard;
  using reference = CCard;

  HintView(const PackedTemplate* cards, size_t size) : cards_(cards), size_(size) {}
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const_iterator begin() const { return const_iterator(cards_); }
  const_iterator end() const { return const_iterator(cards_ + size_); }
  CCard operator[](size_t i) const { return cards_[i].card(); }
  CCard front() const { return cards_[0].card(); }
  CCard back() const { return cards_[size_ - 1].card(); }
  operator HintGroup() const { return HintGroup(begin(), end()); }
  friend bool operator==(const HintView& a, const HintView& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const HintView& a, const HintGroup& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  const PackedTemplate* cards_;
  size_t size_;
};

class HintList {
 public:
  // Enough for any hand: a search offers at most one group per value or
  // start it scans (14 singles at most), the bombs after it at most 15 (one
  // per value 3..15, the four wild cards, the rocket); a group has at most
  // 20 templates, and the largest lists, three triples with three pairs
  // from ten starts, hold 150 templates before the bombs' 58.
  static constexpr size_t kMaxGroups = 32;
  static constexpr size_t kMaxCards = 224;
  static_assert(kMaxCards <= 255, "group ends are bytes");
  // The lines prefetchForWrite asks for: the group ends and the first 73
  // templates, more than most searches write.
  static constexpr size_t kPrefetchBytes = 256;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = HintView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = HintView;
    const_iterator(const HintList* list, size_t i) : list_(list), i_(i) {}
    HintView operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++i_;
      return was;
    }
    difference_type operator-(const const_iterator& o) const { return difference_type(i_) - difference_type(o.i_); }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const HintList* list_;
    size_t i_;
  };
  using iterator = const_iterator;
  using value_type = HintView;
  using size_type = size_t;
  using const_reference = HintView;
  using reference = HintView;

  HintList() {}
  HintList(const HintList& o) { *this = o; }
  HintList& operator=(const HintList& o);
  HintList& operator=(const std::vector<HintGroup>& groups);

  size_t size() const { return groups_; }
  bool empty() const { return groups_ == 0; }
  HintView operator[](size_t i) const {
    const size_t from = i == 0 ? 0 : ends_[i - 1];
    return HintView(cards_ + from, ends_[i] - from);
  }
  HintView front() const { return (*this)[0]; }
  HintView back() const { return (*this)[groups_ - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, groups_); }
  operator std::vector<HintGroup>() const;

  void clear() { groups_ = 0; }
  // Asks for the lines a search writes first, to own them before its writes.
  void prefetchForWrite() {
    const char* at = reinterpret_cast<const char*>(this);
    for (size_t b = 0; b < kPrefetchBytes; b += 64) __builtin_prefetch(at + b, 1);
  }
  // Appends a group of n templates; false (logged) when the list is full.
  bool add(const CCard* cards, size_t n);
  bool add(const PackedTemplate* cards, size_t n);

  bool operator==(const HintList& o) const;
  friend bool operator==(const HintList& a, const std::vector<HintGroup>& b);

 private:
  size_t cardCount() const { return groups_ == 0 ? 0 : ends_[groups_ - 1]; }
  // Whether a group of n templates fits; logs when it does not.
  bool roomFor(size_t n) const { return (groups_ < kMaxGroups && n <= kMaxCards - cardCount()) || refuse(n); }
  bool refuse(size_t n) const;  // logs the group left out; false
  // The one append of both add forms (T: CCard or PackedTemplate).
  template <class T>
  bool append(const T* cards, size_t n);

  uint32_t groups_ = 0;
  std::array<uint8_t, kMaxGroups> ends_;  // end of each group in cards_
  PackedTemplate cards_[kMaxCards];         // only the first cardCount() are ever set
};
