#pragma once
// Menus of image items. A Menu takes the touches for its items: the item
// under a touch shows its selected image while the touch is down on it and
// is activated (its callback called with the item) when the touch ends on
// it. Disabled items show their disabled image and ignore touches.
#include <functional>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  MenuItem();

  void setCallback(Callback fn) { callback_ = std::move(fn); }
  bool hasCallback() const { return bool(callback_); }
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  // The item's area in world coordinates.
  Rect rectInWorld() const;

 protected:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

// An item of three sprites: normal, selected (the normal one when absent)
// and disabled (the normal one when absent).
class MenuItemSprite : public MenuItem {
 public:
  static std::shared_ptr<MenuItemSprite> create(SpritePtr normal, SpritePtr selected = nullptr,
                                                SpritePtr disabled = nullptr, Callback fn = nullptr);
  void setNormalImage(SpritePtr s);
  void setSelectedImage(SpritePtr s);
  void setDisabledImage(SpritePtr s);
  const SpritePtr& getNormalImage() const { return normal_; }
  const SpritePtr& getSelectedImage() const { return selectedImg_; }
  const SpritePtr& getDisabledImage() const { return disabled_; }
  void selected() override;
  void unselected() override;
  void setEnabled(bool on) override;

 protected:
  void updateImages();
  void takeImage(SpritePtr& slot, SpritePtr s);
  SpritePtr normal_, selectedImg_, disabled_;
};

class MenuItemImage : public MenuItemSprite {
 public:
  static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected = "",
                                               const std::string& disabled = "", Callback fn = nullptr);
};

class Menu : public Layer {
 public:
  Menu();
  static std::shared_ptr<Menu> create();
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  // Lines the items up side by side / one above the other, centred.
  void alignItemsHorizontallyWithPadding(float padding);
  void alignItemsVerticallyWithPadding(float padding);
  void setTouchPriority(int p) { listener_->priority = p; }
  void onEnter() override;
  void cleanup() override;

 private:
  MenuItem* itemAt(Vec2 worldPoint) const;
  std::shared_ptr<TouchListener> listener_;
  std::weak_ptr<Node> active_;
  bool enabled_ = true;
  bool listenerAttached_ = true;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;
using MenuItemImagePtr = std::shared_ptr<MenuItemImage>;
using MenuPtr = std::shared_ptr<Menu>;

}  // namespace engine
