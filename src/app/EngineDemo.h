#pragma once
// A small demo scene built from the layout interfaces/DemoScene.ccbi: a
// label, a 9-slice panel, a button and a placeholder image over a coloured
// background. Used by `ddz --headless --frames 3 --screenshot out.png`.
#include <memory>

#include "engine/Layer.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "qapFW/ui/CCBOwner.h"

// Owner and document controller of the demo layout.
class EngineDemoView : public CCBOwner {
 public:
  EngineDemoView();
  engine::Scale9SpritePtr spritePanel;
  engine::LabelPtr labelTitle;
  engine::ControlButtonPtr btnStart;
  engine::NodePtr spriteAvatar;
  int presses = 0;
  bool shown = false;
};

struct EngineDemo {
  engine::ScenePtr scene;
  std::shared_ptr<EngineDemoView> view;
};

// Builds the demo (resources must be on the search paths). The scene holds
// the view alive through its layout bindings' owner kept in `view`.
EngineDemo createEngineDemo();
// The scene only; the view stays alive as long as the scene.
engine::ScenePtr createEngineDemoScene();
