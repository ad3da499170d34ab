// Fuzz target: the layout reader. The input is a layout file; it is loaded
// and bound to an owner and a document controller, added to the running
// scene of the headless director and drawn for one frame (its auto-play
// timeline starts), then removed again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Texture.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/CCBReader.h"

namespace {

std::string gDir;

// Declares the names the seed layouts use, so that bindings are made.
class FuzzOwner : public CCBOwner {
 public:
  FuzzOwner() {
    declareOutlet("btnConfirm", button);
    declareOutlet("BtnCancel", button);
    declareOutlet("labelTips", label);
    declareOutlet("labelTitle", label);
    for (const char* name : {"onPressConfirm", "onPressCancel", "onPressBack", "onAniFinished", "onPress"})
      declareCallback(name, [](engine::Node*, int) {});
  }
  engine::ControlButtonPtr button;
  engine::LabelPtr label;
};

engine::ScenePtr gScene;

bool setUp() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::setLogHandlers([](std::string_view) {}, [](std::string_view) {});
  platform::setPrinter([](std::string_view) {});
  gDir = fuzzsupport::scratchFolder("layout");
  platform::makeFolder(gDir + "/interfaces");
  platform::addSearchPath(gDir, true);
  platform::addSearchPath(DDZ_SOURCE_DIR "/res");
  engine::RunOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 270;
  if (!engine::director().init(o)) abort();
  gScene = engine::Scene::create();
  engine::director().runWithScene(gScene);
  // Fontconfig and the font cache keep what their first lookups allocate
  // for the life of the process: make those lookups here, so that the leak
  // check of the first inputs does not count them.
  for (const char* font : {"Helvetica", ""}) {
    auto label = engine::Label::create("确定，取消。Aa1", font, 24);
    gScene->addChild(label);
    engine::director().stepFrame(1.0 / 60);
    label->removeFromParent();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  fuzzsupport::writeFile(gDir + "/interfaces/Fuzz.ccbi.json", std::string_view(reinterpret_cast<const char*>(data), size));
  auto owner = std::make_shared<FuzzOwner>();
  auto doc = std::make_shared<FuzzOwner>();
  ccb.set("fuzzControll", doc);
  if (auto root = CCBuilderReaderLoad("interfaces/Fuzz.ccbi", CCBProxy::create(), owner)) {
    gScene->addChild(root);
    engine::director().stepFrame(1.0 / 60);
    root->removeFromParent();
  }
  ccb.clear();
  engine::textureCache().removeUnusedTextures();
  return 0;
}
