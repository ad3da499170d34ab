#pragma once
// Whether one node of the running scene is drawn over another where their
// boxes meet, read from the headless frame: hiding the lower node changes
// no pixel of the shared area when the upper one covers it there.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"

namespace tabletest {

// A node's content box in world coordinates.
inline engine::Rect worldBox(const engine::Node& n) {
  const engine::Size s = n.getContentSize();
  const engine::Vec2 a = n.convertToWorldSpace({0, 0});
  const engine::Vec2 b = n.convertToWorldSpace({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct Overlap {
  int points = 0;       // sample points inside both boxes
  int showThrough = 0;  // of them, points where the lower node shows
};

// Samples the area where the boxes of `upper` (less `inset` on each side,
// for rounded corners) and `lower` meet on a grid, in frames drawn with
// `lower` shown and hidden (it is shown again after).
inline Overlap drawnOver(engine::Node& upper, engine::Node& lower, float inset = 0) {
  engine::Rect a = worldBox(upper);
  a = {a.getMinX() + inset, a.getMinY() + inset, std::max(0.f, a.size.width - 2 * inset),
       std::max(0.f, a.size.height - 2 * inset)};
  const engine::Rect b = worldBox(lower);
  const float x0 = std::max(a.getMinX(), b.getMinX()) + 2, x1 = std::min(a.getMaxX(), b.getMaxX()) - 2;
  const float y0 = std::max(a.getMinY(), b.getMinY()) + 2, y1 = std::min(a.getMaxY(), b.getMaxY()) - 2;
  std::vector<engine::Vec2> points;
  for (float x = x0; x <= x1; x += 6)
    for (float y = y0; y <= y1; y += 6) points.push_back({x, y});
  Overlap out;
  out.points = int(points.size());
  if (points.empty()) return out;
  auto& d = engine::director();
  d.render();
  std::vector<engine::Color4B> shown;
  for (const auto& p : points) shown.push_back(d.pixelAtWorld(p));
  const bool wasVisible = lower.isVisible();
  lower.setVisible(false);
  d.render();
  for (size_t i = 0; i < points.size(); ++i) out.showThrough += !(d.pixelAtWorld(points[i]) == shown[i]);
  lower.setVisible(wasVisible);
  d.render();
  return out;
}

}  // namespace tabletest
