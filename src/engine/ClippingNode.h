#pragma once
// Shows its children only inside a rectangle of its own space (the content
// rectangle by default). Under rotation the clip is the rectangle's
// axis-aligned bounds in the world.
#include <memory>
#include <optional>

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static std::shared_ptr<ClippingNode> create();
  static std::shared_ptr<ClippingNode> create(const Rect& clipRect);

  // A rectangle in the node's own space; unset means the content rectangle.
  void setClippingRect(const Rect& r) { clipRect_ = r; }
  void clearClippingRect() { clipRect_.reset(); }
  Rect getClippingRect() const;
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }

  void visit(Renderer& renderer, const DrawContext& parent) override;

 private:
  std::optional<Rect> clipRect_;
  bool enabled_ = true;
};

using ClippingNodePtr = std::shared_ptr<ClippingNode>;

}  // namespace engine
