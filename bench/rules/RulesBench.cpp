// Speed of the rules engine: classification of random selections and of real
// plays, comparison, and the full hint search on 17- and 20-card hands
// against random last plays, with and without wild cards, hot (the cases fit
// the caches) and cold (they do not). The counter "allocs" is the number of
// heap allocations per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "moduleDdz/logics/PlayCard.h"
#include "rules/RandomHands.h"

namespace {
std::atomic<long> gAllocs{0};
}

// Counting replacements of the global allocation functions (malloc/free
// pairs, which the compiler cannot see through).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// std::stable_sort takes its buffer with the nothrow form.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using randomhands::fullDeck;

constexpr int kSamples = 2048;

int randomBao(std::mt19937& rng, bool wild) { return wild ? std::uniform_int_distribution<int>(3, 15)(rng) : 0; }

// A random play of any pattern the server may announce.
CCardsType randomLast(std::mt19937& rng) {
  struct Range {
    int bomb, num, lo, hi;
  };
  static const std::vector<Range> ranges = [] {
    std::vector<Range> r = {{0, 1, 3, 17},      {0, 2, 3, 15},       {0, 3, 3, 15},    {1, 4, 3, 15},
                            {2, 4, 3, 16},      {0, 31, 3, 15},      {0, 32, 3, 15},   {0, 411, 3, 15},
                            {0, 422, 3, 15},    {0, 3311, 3, 13},    {0, 3322, 3, 13}, {0, 333111, 3, 12},
                            {0, 333222, 3, 12}, {0, 33331111, 3, 11}};
    for (int n = 5; n <= 12; ++n) r.push_back({0, n, 3, 15 - n});
    for (int p = 3; p <= 9; ++p) r.push_back({0, doubleSeriesType(p), 3, 15 - p});
    for (int t = 2; t <= 6; ++t) r.push_back({0, threeSeriesType(t), 3, 15 - t});
    return r;
  }();
  const Range& r = ranges[std::uniform_int_distribution<size_t>(0, ranges.size() - 1)(rng)];
  return CCardsType{r.bomb, r.num, std::uniform_int_distribution<int>(r.lo, r.hi)(rng)};
}

// Hand models holding random selections of 1 to 20 cards.
std::vector<PlayCard> randomSelections(bool wild) {
  std::mt19937 rng(wild ? 11 : 12);
  std::vector<CCard> deck = fullDeck();
  std::vector<PlayCard> out(kSamples);
  for (PlayCard& p : out) {
    std::shuffle(deck.begin(), deck.end(), rng);
    p.SetBaoValue(randomBao(rng, wild));
    int n = std::uniform_int_distribution<int>(1, 20)(rng);
    p.m_choose_cCards.assign(deck.begin(), deck.begin() + n);
  }
  return out;
}

// Hand models holding selections that are plays: hints of random hands.
std::vector<PlayCard> randomPlays(bool wild) {
  std::mt19937 rng(wild ? 21 : 22);
  std::vector<CCard> deck = fullDeck();
  std::vector<PlayCard> out;
  while (out.size() < size_t(kSamples)) {
    std::shuffle(deck.begin(), deck.end(), rng);
    PlayCard hand;
    hand.SetBaoValue(randomBao(rng, wild));
    hand.m_cCards.assign(deck.begin(), deck.begin() + 20);
    hand.CleanUp();
    hand.Tips(randomLast(rng));
    for (const HintGroup& g : hand.m_vecTipsCards) {
      PlayCard p;
      p.SetBaoValue(hand.m_nBaoValue);
      randomhands::liftHint(g, hand.m_cCards, p.m_choose_cCards);
      out.push_back(std::move(p));
    }
  }
  out.resize(kSamples);
  return out;
}

void runCheckChoosing(benchmark::State& state, std::vector<PlayCard> models) {
  size_t i = 0;
  long plays = 0;
  long allocs = gAllocs.load();
  for (auto _ : state) {
    plays += models[i].CheckChoosing(0);
    i = (i + 1) % models.size();
  }
  benchmark::DoNotOptimize(plays);
  state.counters["allocs"] = benchmark::Counter(double(gAllocs.load() - allocs), benchmark::Counter::kAvgIterations);
  state.counters["plays"] = benchmark::Counter(double(plays), benchmark::Counter::kAvgIterations);
}

void BM_CheckChoosing_Random(benchmark::State& state) {
  runCheckChoosing(state, randomSelections(state.range(0) != 0));
}
void BM_CheckChoosing_Plays(benchmark::State& state) { runCheckChoosing(state, randomPlays(state.range(0) != 0)); }
BENCHMARK(BM_CheckChoosing_Random)->ArgName("wild")->Arg(0)->Arg(1);
BENCHMARK(BM_CheckChoosing_Plays)->ArgName("wild")->Arg(0)->Arg(1);

void BM_CompareCards(benchmark::State& state) {
  std::mt19937 rng(31);
  std::vector<PlayCard> models(kSamples);
  std::vector<CCardsType> lasts(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    models[size_t(i)].m_cDiscardingType = randomLast(rng);
    lasts[size_t(i)] = randomLast(rng);
  }
  size_t i = 0;
  long wins = 0;
  for (auto _ : state) {
    wins += models[i].CompareCards(lasts[(i * 7) % kSamples]);
    i = (i + 1) % kSamples;
  }
  benchmark::DoNotOptimize(wins);
}
BENCHMARK(BM_CompareCards);

// The last play first: a search reads it with the hand model's first fields.
struct TipsCase {
  CCardsType last;
  PlayCard hand;
};

std::vector<TipsCase> tipsCases(int handSize, bool wild, int count = kSamples) {
  std::mt19937 rng(unsigned(handSize * 2 + wild));
  std::vector<CCard> deck = fullDeck();
  std::vector<TipsCase> out(static_cast<size_t>(count));
  for (TipsCase& c : out) {
    std::shuffle(deck.begin(), deck.end(), rng);
    c.hand.SetBaoValue(randomBao(rng, wild));
    c.hand.m_cCards.assign(deck.begin(), deck.begin() + handSize);
    c.hand.CleanUp();
    c.last = randomLast(rng);
  }
  return out;
}

// The follow search over the cases taken in turn: one loop for the hot and
// the cold sets, so that they differ in nothing but the set.
void runTips(benchmark::State& state, std::vector<TipsCase>& cases) {
  size_t i = 0;
  long hints = 0;
  long allocs = gAllocs.load();
  for (auto _ : state) {
    TipsCase& c = cases[i];
    hints += c.hand.Tips(c.last);
    i = i + 1 == cases.size() ? 0 : i + 1;
  }
  state.counters["hints"] = benchmark::Counter(double(hints), benchmark::Counter::kAvgIterations);
  state.counters["allocs"] = benchmark::Counter(double(gAllocs.load() - allocs), benchmark::Counter::kAvgIterations);
}

// The full follow search: every pattern search and the bombs.
void BM_Tips(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0);
  runTips(state, cases);
}
BENCHMARK(BM_Tips)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({17, 1})->Args({20, 0})->Args({20, 1});

// The same search cold: 100,000 situations, taken in turn, are far more than
// the caches hold, so each call finds its hand model in memory, not in a
// cache. Aim: at most 1.3 times BM_Tips.
constexpr int kColdSamples = 100000;

void BM_TipsCold(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0, kColdSamples);
  runTips(state, cases);
  state.counters["bytes_per_case"] = double(sizeof(TipsCase));
}
BENCHMARK(BM_TipsCold)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({17, 1})->Args({20, 0})->Args({20, 1});

// Between the two: the 2,048 hands of BM_Tips (in the caches) against the
// 100,000 last plays of BM_TipsCold, so no situation comes back for a long
// while. Its distance from BM_Tips is what the processor learns of a small
// set of situations that come back (its branches), not memory.
void BM_TipsUnrepeated(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0);
  std::vector<CCardsType> lasts;
  for (const TipsCase& c : tipsCases(int(state.range(0)), state.range(1) != 0, kColdSamples)) lasts.push_back(c.last);
  size_t i = 0, j = 0;
  long hints = 0;
  for (auto _ : state) {
    hints += cases[i].hand.Tips(lasts[j]);
    i = i + 1 == cases.size() ? 0 : i + 1;
    j = j + 1 == lasts.size() ? 0 : j + 1;
  }
  state.counters["hints"] = benchmark::Counter(double(hints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TipsUnrepeated)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({17, 1})->Args({20, 0})->Args({20, 1});

// The 2,048 situations of BM_Tips, in the caches as there, taken in a random
// order instead of in turn: the same data and the same work, but no order
// the processor can learn. Its distance from BM_Tips is branch prediction
// alone.
void BM_TipsHotShuffled(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0);
  std::mt19937 rng(5);
  std::vector<uint16_t> order(kColdSamples);
  for (uint16_t& o : order) o = uint16_t(std::uniform_int_distribution<int>(0, kSamples - 1)(rng));
  size_t j = 0;
  long hints = 0;
  for (auto _ : state) {
    TipsCase& c = cases[order[j]];
    hints += c.hand.Tips(c.last);
    j = j + 1 == order.size() ? 0 : j + 1;
  }
  state.counters["hints"] = benchmark::Counter(double(hints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TipsHotShuffled)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({17, 1})->Args({20, 0})->Args({20, 1});

// Following a single three: the longest hint lists (every single, the bombs).
void BM_TipsLowSingle(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0);
  for (TipsCase& c : cases) c.last = CCardsType{kBombNone, kTypeSingle, kValueThree};
  size_t i = 0;
  long hints = 0;
  for (auto _ : state) {
    hints += cases[i].hand.Tips(cases[i].last);
    i = (i + 1) % cases.size();
  }
  state.counters["hints"] = benchmark::Counter(double(hints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TipsLowSingle)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({20, 1});

// The lead hints.
void BM_TipsCom(benchmark::State& state) {
  std::vector<TipsCase> cases = tipsCases(int(state.range(0)), state.range(1) != 0);
  size_t i = 0;
  for (auto _ : state) {
    cases[i].hand.TipsCom();
    i = (i + 1) % cases.size();
  }
}
BENCHMARK(BM_TipsCom)->ArgNames({"cards", "wild"})->Args({17, 0})->Args({20, 1});

}  // namespace
