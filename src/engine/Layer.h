#pragma once
// Layers and scenes: nodes the size of the visible area whose position is
// their bottom-left corner (scale and rotation still act about the centre).
// A colour layer fills its content with a colour.
#include <memory>

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
 public:
  Layer();  // the visible size, anchor (0.5, 0.5) ignored for position
  static std::shared_ptr<Layer> create();
};

class LayerColor : public Layer {
 public:
  explicit LayerColor(Color4B color);
  LayerColor(Color4B color, float width, float height);
  static std::shared_ptr<LayerColor> create(Color4B color = Color4B(0, 0, 0, 0));
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

  // Sets colour and opacity at once.
  void setColor4B(Color4B c);
  void draw(Renderer& renderer, const DrawContext& ctx) override;
};

class Scene : public Node {
 public:
  Scene();
  static std::shared_ptr<Scene> create();
};

using LayerPtr = std::shared_ptr<Layer>;
using LayerColorPtr = std::shared_ptr<LayerColor>;
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
