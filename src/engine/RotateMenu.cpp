/*
 * Shows menu items on a ring that horizontal drags turn, the front item lowest, largest and most
 * opaque. The carousel functions are plain arithmetic on an angle in radians and 1-based item
 * numbers; the class keeps that angle and works out every layout afresh from it. A touch stops
 * running animations, and its moves change the angle and place the items at once. Its end snaps
 * the angle to a whole step, may activate an item or turn it to the front, and animates the ring
 * into place.
 */
#include "engine/RotateMenu.h"

#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/Director.h"

namespace engine {

namespace carousel {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// Non-negative remainder, for 1-based ring numbers.
int ringMod(long long k, int n) { return int(((k % n) + n) % n); }
}  // namespace

double unitAngle(int n) { return n > 0 ? kTwoPi / n : 0; }

// Item i is in front when theta is a whole number of turns; at angle 0 that is item n. Scale and
// opacity are 1 and 255 there, 0.5 and 129 half a turn away, so the opacity fits its byte.
Placement place(int i, int n, double angle, float w, float h) {
  const double theta = i * unitAngle(n) + angle;
  Placement p;
  p.x = float(w / 2 + (w / 3) * std::sin(theta));
  p.y = float(h / 2 - (h / 8) * std::cos(theta));
  // The front has the smallest y, so negating it puts nearer items on top.
  p.zOrder = -int(std::floor(p.y));
  p.opacity = uint8_t(std::lround(192 + 63 * std::cos(theta)));
  p.scale = float(0.75 + 0.25 * std::cos(theta));
  return p;
}

namespace {
// k of the front-item rule; the small bias keeps a ring just short of a
// whole step from naming the item behind.
long long frontK(int n, double angle) {
  const double u = unitAngle(n);
  // Solves i * u + angle = 2 pi for i; n must be positive, which both callers check. Four items at
  // angle 0 give floor(4 + 0.157) = 4.
  return (long long)std::floor((kTwoPi - angle) / u + 0.1 * u);
}
}  // namespace

int frontItem(int n, double angle) {
  if (n <= 0) return 0;
  return ringMod(frontK(n, angle) - 1, n) + 1;
}

std::vector<int> hitOrder(int n, double angle) {
  std::vector<int> out;
  if (n <= 0) return out;
  const long long k = frontK(n, angle);
  for (int j = 1; j <= n; ++j) {
    // Offsets run 0, 1, -1, 2, -2, outwards from the front, and name each item once: four items at
    // angle 0 give 4, 1, 3, 2.
    const long long offset = (j / 2) * (1 - 2 * (j % 2));
    out.push_back(ringMod(k + offset - 1, n) + 1);
  }
  return out;
}

// Dragging half the width turns the ring by one step.
double disToAngle(double d, double unit, float w) { return w > 0 ? 2 * d * unit / w : 0; }

double rectify(double angle, double d, double unit) {
  if (unit <= 0) return angle;
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0) angle += kTwoPi;
  // A third of a step in the drag's direction is enough to go on to the next. With 90 degree
  // steps, 30 goes up to 90, while a backward drag from 90 must pass below 60 to reach 0.
  if (d > 0) return std::floor((angle + 2 * unit / 3) / unit) * unit;
  return std::floor((angle + unit / 3) / unit) * unit;
}

double angleToFront(int tag, int n) { return n > 0 ? -kTwoPi * ringMod(tag, n) / n : 0; }

}  // namespace carousel

RotateMenu::RotateMenu() {
  const Size screen = Director::instance().getVisibleSize();
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Size(screen.width * 1.2f / 3, screen.height));
  listener_ = TouchListener::create();
  listener_->priority = 0;
  listener_->swallow = false;
  listener_->onBegan = [this](Touch& t) { return onTouchBegan(t); };
  listener_->onMoved = [this](Touch& t) { onTouchMoved(t); };
  listener_->onEnded = [this](Touch& t) { onTouchEnded(t); };
  listener_->onCancelled = [this](Touch& t) { onTouchEnded(t); };
  addTouchListener(listener_);
}

std::shared_ptr<RotateMenu> RotateMenu::create() { return std::make_shared<RotateMenu>(); }

void RotateMenu::addMenuItem(const MenuItemPtr& item) {
  if (!item) return;
  const Size& s = getContentSize();
  item->setAnchorPoint({0.5f, 0.5f});
  item->setPosition(s.width / 2, s.height / 2);
  // The tag is the item's ring number, which itemNumber() and angleToFront() count on.
  item->setTag(int(_items.size()) + 1);
  addChild(item);
  _items.push_back(item);
  _unitAngle = carousel::unitAngle(int(_items.size()));
  // At angle 0 the item just added, number n, is the front one.
  _angle = 0;
  updatePositionWithAnimation();
}

void RotateMenu::updatePosition() {
  const Size& s = getContentSize();
  const int n = int(_items.size());
  for (int i = 1; i <= n; ++i) {
    const auto p = carousel::place(i, n, _angle, s.width, s.height);
    auto& item = _items[size_t(i - 1)];
    item->setPosition(p.x, p.y);
    item->setZOrder(p.zOrder);
    item->setOpacity(p.opacity);
    item->setScale(p.scale);
  }
}

void RotateMenu::updatePositionWithAnimation() {
  // A move still running from an earlier layout would compete with the new one.
  for (auto& item : _items) item->stopAllActions();
  const Size& s = getContentSize();
  const int n = int(_items.size());
  for (int i = 1; i <= n; ++i) {
    const auto p = carousel::place(i, n, _angle, s.width, s.height);
    auto& item = _items[size_t(i - 1)];
    item->runAction(Spawn::create(MoveTo::create(animationDuration, Vec2(p.x, p.y)),
                                  FadeTo::create(animationDuration, p.opacity),
                                  ScaleTo::create(animationDuration, p.scale)));
    item->setZOrder(p.zOrder);
  }
}

MenuItem* RotateMenu::itemNumber(int tag) const {
  if (tag < 1 || tag > int(_items.size())) return nullptr;
  return _items[size_t(tag - 1)].get();
}

MenuItem* RotateMenu::getTopItem() const { return itemNumber(carousel::frontItem(int(_items.size()), _angle)); }

MenuItem* RotateMenu::getSelectedItem(Vec2 p) const {
  // Boxes can overlap, so the item nearest the front is tried first.
  for (int tag : carousel::hitOrder(int(_items.size()), _angle)) {
    MenuItem* item = itemNumber(tag);
    const Size& s = item->getContentSize();
    const Vec2 c = item->getPosition();
    if (p.x >= c.x - s.width / 2 && p.x <= c.x + s.width / 2 && p.y >= c.y - s.height / 2 &&
        p.y <= c.y + s.height / 2)
      return item;
  }
  return nullptr;
}

double RotateMenu::disToAngle(double d) const { return carousel::disToAngle(d, _unitAngle, getContentSize().width); }

void RotateMenu::rectify(double d) { _angle = carousel::rectify(_angle, d, _unitAngle); }

void RotateMenu::reset() {
  _angle = 0;
  updatePosition();
}

namespace {
std::weak_ptr<Node> weakOf(MenuItem* item) {
  if (!item) return {};
  return item->weak_from_this();
}
}  // namespace

bool RotateMenu::onTouchBegan(Touch& t) {
  const Vec2 p = convertToNodeSpace(t.getLocation());
  const Size& s = getContentSize();
  if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
  touchStartX = touchX = t.getLocation().x;
  touchStartY = touchY = t.getLocation().y;
  // Otherwise a running animation would overwrite the positions set while dragging.
  for (auto& item : _items) item->stopAllActions();
  isClick = true;
  _topItem = weakOf(getTopItem());
  if (MenuItem* hit = getSelectedItem(p)) {
    _selectedItem = weakOf(hit);
    hit->selected();
  } else {
    // selected() is not called here, so a touch beside the items does not press the front one.
    _selectedItem = _topItem;
  }
  return true;
}

void RotateMenu::onTouchMoved(Touch& t) {
  _angle += disToAngle(t.getLocation().x - touchX);
  touchX = t.getLocation().x;
  touchY = t.getLocation().y;
  isClick = false;
  updatePosition();
}

void RotateMenu::onTouchEnded(Touch& t) {
  // The last position counts, so an end without a move event still turns.
  if (t.getLocation().x != touchX) {
    _angle += disToAngle(t.getLocation().x - touchX);
    touchX = t.getLocation().x;
    isClick = false;
  }
  const double d = touchX - touchStartX;
  rectify(d);
  auto selected = std::dynamic_pointer_cast<MenuItem>(_selectedItem.lock());
  if (selected && selected->isSelected()) {
    const auto keep = shared_from_this();  // the action may remove the carousel
    const int n = int(_items.size());
    if (selected.get() == _topItem.lock().get()) {
      // Under a sixth of a step, a drag of less than a twelfth of the width, still counts as a
      // press.
      if (disToAngle(std::fabs(d)) < _unitAngle / 6) selected->activate();
    } else if (isClick) {
      // Replaces the snapped angle, so the animation below brings the tapped item to the front.
      _angle = carousel::angleToFront(selected->getTag(), n);
    }
    selected->unselected();
  }
  _selectedItem.reset();
  _topItem.reset();
  updatePositionWithAnimation();
}

}  // namespace engine
