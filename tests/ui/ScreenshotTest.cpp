// The demo layout drawn by the headless back end, checked at a few points:
// background, 9-slice panel, button, placeholder image and label.
#include <cstdlib>
#include <filesystem>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "qapFW/ui/CCBReader.h"
#include "UiTestEnv.h"

using namespace engine;

namespace {

bool near(Color4B c, Color3B want, int tol = 4) {
  return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

class DemoOwner : public CCBOwner {
 public:
  DemoOwner() {
    declareOutlet("btnStart", btnStart);
    declareCallback("onPressStart", [this] { ++presses; });
  }
  ControlButtonPtr btnStart;
  int presses = 0;
};

}  // namespace

TEST_F(UiTest, DemoLayoutScreenshot) {
  auto owner = std::make_shared<DemoOwner>();
  NodePtr root = CCBuilderReaderLoad("interfaces/DemoScene.ccbi", CCBProxy::create(), owner.get());
  ASSERT_TRUE(root);
  scene->addChild(root);
  frame(3);
  auto& d = Director::instance();
  ASSERT_EQ(d.getVisibleSize(), Size(1920, 1080));

  const Color3B background(30, 60, 90), panel(240, 228, 200), button(220, 90, 40);
  EXPECT_TRUE(near(d.pixelAtWorld({50, 50}), background));
  EXPECT_TRUE(near(d.pixelAtWorld({1880, 1040}), background));
  EXPECT_TRUE(near(d.pixelAtWorld({600, 600}), panel));   // panel spans 510..1410 x 260..820
  EXPECT_TRUE(near(d.pixelAtWorld({1390, 280}), panel));  // stretched, corners kept
  EXPECT_TRUE(near(d.pixelAtWorld({830, 340}), button));  // button spans 810..1110 x 322..418
  // The missing avatar image is a placeholder of its size, drawn over the panel.
  EXPECT_FALSE(near(d.pixelAtWorld({960, 560}), panel, 10));
  EXPECT_TRUE(near(d.pixelAtWorld({860, 560}), panel));

  // The title draws dark glyphs on its line and nothing outside it.
  int dark = 0;
  for (float x = 700; x < 1220; x += 2) dark += d.pixelAtWorld({x, 750}).r < 200;
  EXPECT_GT(dark, 5);

  // The screenshot file is written.
  auto file = std::filesystem::temp_directory_path() / ("ddz_demo_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(d.saveScreenshot(file.string()));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  std::filesystem::remove(file);

  // The layout's button works.
  tap(960, 370);
  EXPECT_EQ(owner->presses, 1);
}
