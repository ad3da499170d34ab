#pragma once
// The engine's director on the headless renderer, for fixtures that draw.
#include "engine/Director.h"
#include "engine/Touch.h"

namespace testutil {

// False when the director cannot start at that size.
inline bool startHeadless(int width, int height) {
  engine::RunOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  return engine::director().init(o);
}

// The director shut down and the touch listeners gone, for the next test.
inline void stopHeadless() {
  engine::director().shutdown();
  engine::eventDispatcher().reset();
}

}  // namespace testutil
