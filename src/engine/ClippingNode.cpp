/*
 * Draws a node and its children inside a clip pushed around the ordinary visit, or plainly when
 * clipping is off.
 */
#include "engine/ClippingNode.h"

#include "engine/Renderer.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create() { return std::make_shared<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(const Rect& clipRect) {
  auto n = create();
  n->setClippingRect(clipRect);
  return n;
}

Rect ClippingNode::getClippingRect() const {
  if (clipRect_) return *clipRect_;
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height);
}

void ClippingNode::visit(Renderer& renderer, const DrawContext& parent) {
  if (!isVisible()) return;
  if (!enabled_) {
    Node::visit(renderer, parent);
    return;
  }
  DrawContext ctx = childContext(parent);
  // The transform worked out here serves the clip alone; Node::visit takes the parent's context,
  // as without clipping. No return may come between push and pop.
  renderer.pushClip(ctx.transform.applyRect(getClippingRect()));
  Node::visit(renderer, parent);
  renderer.popClip();
}

}  // namespace engine
