// The legal-play generator (every lead of a 17- and a 20-card hand, every
// follow of a last play) and the robot's decision time, on seeded deals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "moduleDdz/robot/RobotDeal.h"

using namespace robot;

namespace {

// Times the play generator and the robot on cards drawn from fixed seeds, so runs of the same
// program meet the same deals. The lead and follow benchmarks build their hands before the timed
// loop and then cycle through them, reporting the mean number of plays per call. The decision
// benchmarks play whole deals instead and take their own clock readings around each choice.
std::vector<CardSet> hands(int cards, int count, int bao) {
  std::mt19937 rng(4242 + cards);
  std::vector<CardSet> out;
  for (int i = 0; i < count; ++i) {
    DealtCards d = dealCards(rng);
    std::vector<CCard> h = d.hands[0];
    if (cards == 20) h.insert(h.end(), d.bottom.begin(), d.bottom.end());
    out.push_back(setOf(h, bao));
  }
  return out;
}

void leads(benchmark::State& state, int cards, int bao) {
  const std::vector<CardSet> hs = hands(cards, 256, bao);
  std::vector<Play> out;
  // Reserved outside the timed loop, and the one vector is passed to each call, so its growth
  // stays out of the measurement as far as possible.
  out.reserve(4096);
  size_t i = 0, plays = 0, calls = 0;
  for (auto _ : state) {
    // The mask wraps the index and works because the 256 hands are a power of two: call 256 is
    // back at hand 0.
    legalLeads(hs[i++ & 255], bao, out);
    plays += out.size();
    ++calls;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["plays"] = double(plays) / double(calls);
}

void BM_Leads17(benchmark::State& s) { leads(s, 17, 0); }
void BM_Leads20(benchmark::State& s) { leads(s, 20, 0); }
void BM_Leads17Wild(benchmark::State& s) { leads(s, 17, 9); }

// Every follow of a last play: the plays of other hands of the same deals.
void BM_Follows17(benchmark::State& state) {
  const std::vector<CardSet> hs = hands(17, 256, 0);
  std::vector<CCardsType> lasts;
  std::vector<Play> tmp;
  for (CardSet h : hands(20, 64, 0)) {
    legalLeads(h, 0, tmp);
    // Each seventh lead is enough to give a mix of patterns and keeps the list short.
    for (size_t k = 0; k < tmp.size(); k += 7) lasts.push_back(tmp[k].type);
  }
  std::vector<Play> out;
  out.reserve(1024);
  size_t i = 0, plays = 0, calls = 0;
  for (auto _ : state) {
    // One counter drives both lists, so when their lengths differ a hand meets other last plays on
    // its next round.
    legalFollows(hs[i & 255], 0, lasts[i % lasts.size()], out);
    ++i;
    plays += out.size();
    ++calls;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["plays"] = double(plays) / double(calls);
}

BENCHMARK(BM_Leads17);
BENCHMARK(BM_Leads20);
BENCHMARK(BM_Leads17Wild);
BENCHMARK(BM_Follows17);

// Decision time over whole self-played deals: every decision of every seat
// is timed, and the percentiles are printed as counters.
void decisions(benchmark::State& state, bool wild) {
  std::vector<double> times;
  for (auto _ : state) {
    std::mt19937 rng(99);
    RobotPlayer robots[3];
    // Keeps the samples of the last pass only, should the iteration count be raised above one.
    times.clear();
    for (int d = 0; d < 200; ++d) {
      DealtCards cards = dealCards(rng);
      // Wild runs step through the values 3 to 15: deal 0 uses 3, deal 12 uses 15, deal 13 uses 3
      // again. Zero means no wild card.
      const int bao = wild ? 3 + d % 13 : 0;
      RobotDeal deal;
      deal.start(cards, bao, d % 3);
      while (!deal.over()) {
        const int seat = deal.turn();
        auto t0 = std::chrono::steady_clock::now();
        // The span covers building the seat's situation as well as choosing; applying the play
        // falls outside it.
        Play p = robots[seat].play(deal.situation(seat));
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (!deal.apply(seat, p)) deal.apply(seat, Play{});
      }
    }
  }
  std::sort(times.begin(), times.end());
  // Needs the sorted list. With 1000 samples, 0.99 reads index 990; the min keeps a fraction of 1
  // inside the list.
  auto pct = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
  state.counters["p50_ms"] = pct(0.5);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = times.back();
  state.counters["decisions"] = double(times.size());
}

void BM_DecisionClassic(benchmark::State& s) { decisions(s, false); }
void BM_DecisionWild(benchmark::State& s) { decisions(s, true); }
BENCHMARK(BM_DecisionClassic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecisionWild)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
