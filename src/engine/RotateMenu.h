#pragma once
// RotateMenu: a touch-driven carousel. Menu items stand on a flat ellipse;
// the front item is largest, opaque and drawn on top, the ones behind are
// smaller, fainter and drawn under it. A sideways drag turns the ring, the
// release snaps it to a whole step in the drag's direction, a tap on the
// front item activates it and a tap on another item turns that one to the
// front. The placement maths are free functions (carousel::) so they can be
// checked on their own.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

namespace engine {

namespace carousel {

// Where item i (1-based) of n stands for a ring turn `angle` on a layer of
// width w and height h.
struct Placement {
  float x = 0, y = 0;
  int zOrder = 0;
  uint8_t opacity = 255;
  float scale = 1;
};
double unitAngle(int n);  // 2π / n; 0 for an empty ring
Placement place(int i, int n, double angle, float w, float h);
// The 1-based number of the front item; 0 for an empty ring.
int frontItem(int n, double angle);
// The 1-based numbers in the order a touch tries them: the front item, the
// next, the previous, two after, two before, ...
std::vector<int> hitOrder(int n, double angle);
// The ring turn of a horizontal drag d: half the width is one step.
double disToAngle(double d, double unit, float w);
// The snapped angle after a drag of total horizontal distance d: the angle
// brought into 0..2π, then a third of a step in the drag's direction moves
// on by a whole step.
double rectify(double angle, double d, double unit);
// The angle that brings item `tag` of n to the front.
double angleToFront(int tag, int n);

}  // namespace carousel

class RotateMenu : public Layer {
 public:
  RotateMenu();
  static std::shared_ptr<RotateMenu> create();

  void addMenuItem(const MenuItemPtr& item);
  void updatePosition();
  void updatePositionWithAnimation();
  // The item in front, or null for an empty ring.
  MenuItem* getTopItem() const;
  // The item under a point of the layer's own space, tried in hit order.
  MenuItem* getSelectedItem(Vec2 localPoint) const;
  double disToAngle(double d) const;
  void rectify(double d);
  // The ring back at angle 0, placed at once.
  void reset();

  double getAngle() const { return _angle; }
  void setAngle(double a) { _angle = a; }
  double getUnitAngle() const { return _unitAngle; }
  void setUnitAngle(double u) { _unitAngle = u; }
  const std::vector<MenuItemPtr>& items() const { return _items; }

  static constexpr double animationDuration = 0.3;

 private:
  bool onTouchBegan(Touch& t);
  void onTouchMoved(Touch& t);
  void onTouchEnded(Touch& t);
  MenuItem* itemNumber(int tag) const;

  std::vector<MenuItemPtr> _items;
  double _angle = 0;
  double _unitAngle = 0;
  float touchStartX = 0, touchStartY = 0, touchX = 0, touchY = 0;
  bool isClick = false;
  std::weak_ptr<Node> _topItem, _selectedItem;
  std::shared_ptr<TouchListener> listener_;
};

using RotateMenuPtr = std::shared_ptr<RotateMenu>;

}  // namespace engine
