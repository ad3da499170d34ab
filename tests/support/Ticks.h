#pragma once
// Drives a fixture's one-tick step until a condition holds, so each fixture
// only says what one tick of its virtual clock does.
namespace testutil {

// Runs step() until pred() holds; false when it still fails after maxSteps ticks.
template <class Pred, class Step>
bool tickUntil(Pred&& pred, int maxSteps, Step&& step) {
  for (int i = 0; i < maxSteps; ++i) {
    if (pred()) return true;
    step();
  }
  return pred();
}

}  // namespace testutil
