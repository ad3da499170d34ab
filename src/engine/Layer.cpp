/*
 * Sets up nodes that read the director's visible size once, at construction, and lets a colour
 * layer paint its whole content area. The fill is kept as the node's ordinary colour and opacity,
 * so whatever changes those two also changes the fill.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getVisibleSize());
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

LayerColor::LayerColor(Color4B color) {
  setColor(color.rgb());
  setOpacity(color.a);
}

LayerColor::LayerColor(Color4B color, float width, float height) : LayerColor(color) { setContentSize(Size(width, height)); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) { return std::make_shared<LayerColor>(color); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  return std::make_shared<LayerColor>(color, width, height);
}

void LayerColor::setColor4B(Color4B c) {
  setColor(c.rgb());
  setOpacity(c.a);
}

void LayerColor::draw(Renderer& renderer, const DrawContext& ctx) {
  const Size& s = getContentSize();
  // The rectangle starts at the local origin because ctx.transform already carries position,
  // anchor, scale and rotation, just as colour and opacity already include the ancestors' share.
  renderer.fillRect(ctx.transform, Rect(0, 0, s.width, s.height), Color4B(ctx.color, ctx.opacity));
}

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getVisibleSize());
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

}  // namespace engine
