/*
 * Turns touches into item selection and callbacks. A menu's single touch listener looks up the
 * item under the finger, marks it selected and remembers it weakly in active_; later moves shift
 * that mark, and the end of the touch activates the item if the finger is still on it. Items hold
 * only their flags and callback, while the sprite variant shows one of its child sprites after
 * each change of state. Cleanup drops the listener, so entering the tree again has to attach it
 * anew.
 */
#include "engine/MenuItem.h"

#include "engine/ScrollView.h"

namespace engine {

namespace {
// The nearest scroll view holding the node, or null.
ScrollView* enclosingScrollView(const Node* n) {
  for (Node* p = n->getParent(); p; p = p->getParent()) {
    if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
  }
  return nullptr;
}
}  // namespace

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // Holds the item alive if the callback removes it from its menu. The expired() test is there
  // because shared_from_this() throws on an item that no shared_ptr owns.
  NodePtr keep = weak_from_this().expired() ? nullptr : shared_from_this();
  Callback fn = callback_;  // the callback may replace itself
  fn(this);
}

Rect MenuItem::rectInWorld() const {
  return getNodeToWorldTransform().applyRect(Rect(0, 0, getContentSize().width, getContentSize().height));
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(SpritePtr normal, SpritePtr selected, SpritePtr disabled,
                                                       Callback fn) {
  auto item = std::make_shared<MenuItemSprite>();
  item->setNormalImage(std::move(normal));
  item->setSelectedImage(std::move(selected));
  item->setDisabledImage(std::move(disabled));
  item->setCallback(std::move(fn));
  return item;
}

// Swaps the sprite in a slot and keeps it a child at the item's bottom-left corner. A null sprite
// just empties the slot; callers run updateImages() afterwards to settle which sprite is visible.
void MenuItemSprite::takeImage(SpritePtr& slot, SpritePtr s) {
  if (slot && slot->getParent() == this) removeChild(slot.get(), true);
  slot = std::move(s);
  if (slot) {
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot);
  }
}

void MenuItemSprite::setNormalImage(SpritePtr s) {
  takeImage(normal_, std::move(s));
  if (normal_) setContentSize(normal_->getContentSize());
  updateImages();
}

void MenuItemSprite::setSelectedImage(SpritePtr s) {
  takeImage(selectedImg_, std::move(s));
  updateImages();
}

void MenuItemSprite::setDisabledImage(SpritePtr s) {
  takeImage(disabled_, std::move(s));
  updateImages();
}

// A disabled item never shows the selected image: without a disabled image it falls back to the
// normal one, even while selected_ is set.
void MenuItemSprite::updateImages() {
  Sprite* show = normal_.get();
  if (!enabled_ && disabled_) show = disabled_.get();
  else if (enabled_ && selected_ && selectedImg_) show = selectedImg_.get();
  for (Sprite* s : {normal_.get(), selectedImg_.get(), disabled_.get()}) {
    if (s) s->setVisible(s == show);
  }
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
  MenuItem::setEnabled(on);
  updateImages();
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback fn) {
  auto item = std::make_shared<MenuItemImage>();
  item->setNormalImage(Sprite::create(normal));
  if (!selected.empty()) item->setSelectedImage(Sprite::create(selected));
  if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
  item->setCallback(std::move(fn));
  return item;
}

Menu::Menu() {
  listener_ = TouchListener::create();
  listener_->swallow = true;
  listener_->onBegan = [this](Touch& t) {
    if (!enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    item->selected();
    active_ = item->shared_from_this();
    // Inside a scroll view the list must see the touch too, so that a drag
    // over the items still scrolls.
    listener_->swallow = enclosingScrollView(this) == nullptr;
    return true;
  };
  listener_->onMoved = [this](Touch& t) {
    auto active = active_.lock();
    MenuItem* now = itemAt(t.location);
    // Also covers a finger moving over empty space, where both pointers are null.
    if (now == active.get()) return;
    if (active) static_cast<MenuItem*>(active.get())->unselected();
    active_.reset();
    if (now) {
      now->selected();
      active_ = now->shared_from_this();
    }
  };
  listener_->onEnded = [this](Touch& t) {
    auto active = active_.lock();
    // Cleared before the callback can run, so that no old selection outlives the touch; the local
    // shared pointer keeps the item alive meanwhile.
    active_.reset();
    if (!active) return;
    auto* item = static_cast<MenuItem*>(active.get());
    item->unselected();
    ScrollView* sv = enclosingScrollView(this);
    if (sv && sv->isTouchMoved()) return;  // the touch scrolled the list
    if (itemAt(t.location) == item) item->activate();
  };
  listener_->onCancelled = [this](Touch&) {
    if (auto active = active_.lock()) static_cast<MenuItem*>(active.get())->unselected();
    active_.reset();
  };
  addTouchListener(listener_);
}

// The constructor attaches the listener for the first entry. Only after cleanup() has cleared the
// flag is it attached again, which avoids registering it twice.
void Menu::onEnter() {
  if (!listenerAttached_) {
    addTouchListener(listener_);
    listenerAttached_ = true;
  }
  Layer::onEnter();
}

void Menu::cleanup() {
  Layer::cleanup();
  listenerAttached_ = false;
  active_.reset();
}

std::shared_ptr<Menu> Menu::create() { return std::make_shared<Menu>(); }

// Walks the sorted children backwards so that the topmost item wins; hidden or disabled items are
// passed over and let one beneath them match.
MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() && item->rectInWorld().containsPoint(worldPoint)) return item;
  }
  return nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  // Starts at minus one padding because the loop adds one per item. Widths 40 and 60 with padding
  // 10 give 110, so x starts at -55 and the centres land at -35 and 25. This relies on items being
  // anchored at their centre.
  float width = -padding;
  for (auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
  float x = -width / 2;
  for (auto& c : getChildren()) {
    float w = c->getContentSize().width * c->getScaleX();
    c->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  // The first child goes on top: heights 20 and 30 with padding 10 give 60, and centres at 20 and
  // -15.
  float height = -padding;
  for (auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
  float y = height / 2;
  for (auto& c : getChildren()) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

}  // namespace engine
