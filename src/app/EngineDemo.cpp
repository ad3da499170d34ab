/*
 * Builds a demo scene from a layout file, with one view object serving as the layout's owner and
 * as its named controller. The view declares its outlets and callbacks on construction, before the
 * layout is loaded against it.
 */
#include "app/EngineDemo.h"

#include "qapFW/ui/CCBReader.h"
#include "qapFW/util/Log.h"

using namespace engine;

EngineDemoView::EngineDemoView() {
  declareOutlet("spritePanel", spritePanel);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("btnStart", btnStart);
  declareOutlet("spriteAvatar", spriteAvatar);
  declareCallback("onPressStart", [this](Node*, int) {
    ++presses;
    echoInfo("demo: start pressed %d", presses);
    // The animation manager may be unset, so a press is counted either way.
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("pulse");
  });
  declareCallback("onDemoShown", [this] { shown = true; });
}

EngineDemo createEngineDemo() {
  EngineDemo demo;
  demo.view = std::make_shared<EngineDemoView>();
  ccb.set("demoControll", demo.view);
  NodePtr root = CCBuilderReaderLoad("interfaces/DemoScene.ccbi", CCBProxy::create(), demo.view.get());
  demo.scene = Scene::create();
  demo.scene->addChild(root);
  return demo;
}

ScenePtr createEngineDemoScene() {
  EngineDemo demo = createEngineDemo();
  // The scene keeps the view: the view lives until the scene is cleaned up.
  auto view = demo.view;
  // The cleanup handler owns a reference to the view and drops it when the scene is cleaned up.
  demo.scene->setOnCleanup([view]() mutable { view.reset(); });
  return demo.scene;
}
