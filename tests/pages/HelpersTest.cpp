#include "PagesFixture.h"

#include "engine/Label.h"
#include "engine/TableView.h"
#include "engine/EditBox.h"
#include "engine/Texture.h"

namespace {

struct HelpersTest : PagesTest {
  void SetUp() override {
    PagesTest::SetUp();
    // A sheet of 600 x 100 pixels made in code, found under its image name.
    std::vector<uint8_t> rgba(600 * 100 * 4, 255);
    engine::textureCache().addTexture("images/donghua/sheet.png", engine::Texture::fromRgba(rgba.data(), 600, 100));
    pic_table_animation["ani_six"] = {{"strFile", "sheet.png"}, {"nDuration", 80}, {"sRect", {0, 0, 0, 0}},
                                      {"nTotal", 6}, {"nWFrames", 6}, {"nHFrames", 1}};
    for (const char* n : {"six", "listed", "beyond"}) engine::AnimationCache::instance().removeAnimation(n);
  }
};

TEST_F(HelpersTest, SheetAnimations) {
  auto six = getAnimationWithFrameList("six", "ani_six");
  ASSERT_TRUE(six);
  ASSERT_EQ(six->frameCount(), 6u);
  EXPECT_EQ(six->frames()[5]->rect(), engine::Rect(500, 0, 100, 100));
  EXPECT_NEAR(six->duration(), 6 * 0.08, 1e-6);

  // Frames in the listed order; a number above nTotal ends the list.
  auto listed = getAnimationWithFrameList("listed", "ani_six", "", std::vector<int>{3, 1, 7, 2});
  ASSERT_EQ(listed->frameCount(), 2u);
  EXPECT_EQ(listed->frames()[0]->rect().origin.x, 300);
  EXPECT_EQ(listed->frames()[1]->rect().origin.x, 100);
  // A number beyond the sheet's cells (but not above nTotal) shows frame 0.
  pic_table_animation["ani_six"]["nTotal"] = 9;
  auto beyond = getAnimationWithFrameList("beyond", "ani_six", "", std::vector<int>{8});
  ASSERT_EQ(beyond->frameCount(), 1u);
  EXPECT_EQ(beyond->frames()[0]->rect().origin.x, 0);
  // Cached under the name, whatever the other arguments.
  EXPECT_EQ(getAnimationWithFrameList("six", "missing", "elsewhere"), six);
}

TEST_F(HelpersTest, TabViewReplacesItsContainersContent) {
  auto container = engine::Node::create();
  container->addChild(engine::Node::create());
  TabViewHandlers h;
  h.numberOfCellsInTableView = [](engine::TableView*) { return 3; };
  h.cellSizeForTable = [](engine::TableView*, int) { return engine::Size(200, 40); };
  h.tableCellAtIndex = [](engine::TableView*, int i) -> std::shared_ptr<engine::Node> {
    return engine::Label::createWithSystemFont(std::to_string(i), 20);
  };
  createTabView(container, engine::Size(200, 100), Json(2), Json::array({1, 2, 3}), h);
  auto again = createTabView(container, engine::Size(200, 100), Json(5), Json::array({1}), h);
  ASSERT_EQ(container->getChildrenCount(), 1u);
  EXPECT_EQ(container->getChildByTag(kTabViewTag), again);
  EXPECT_EQ(tabViewKind(container.get()), Json(5));
  EXPECT_EQ(tabViewData(container.get()), Json::array({1}));
}

TEST_F(HelpersTest, NoContentTipAndEditBox) {
  auto container = engine::Node::create();
  container->setContentSize(engine::Size(500, 300));
  container->addChild(engine::Node::create());
  ShowNoContentTip(container, "暂无数据");
  ASSERT_EQ(container->getChildrenCount(), 1u);
  auto label = std::dynamic_pointer_cast<engine::Label>(container->getChildren()[0]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getFontSize(), 56);
  EXPECT_EQ(label->getDimensions(), engine::Size(400, 300));

  auto host = engine::Node::create();
  host->setContentSize(engine::Size(300, 60));
  auto box = createEditBox(host, nullptr, nullptr, Json{{"maxLen", 6}, {"strHolder", "手机号"}});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getContentSize(), engine::Size(300, 60));
  EXPECT_EQ(box->getParent(), host.get());
  EXPECT_EQ(box->getReturnType(), engine::EditBoxReturnType::Done);  // the default key
  for (auto [name, key] : {std::pair{"send", engine::EditBoxReturnType::Send},
                           std::pair{"search", engine::EditBoxReturnType::Search},
                           std::pair{"go", engine::EditBoxReturnType::Go}}) {
    EXPECT_EQ(createEditBox(host, nullptr, nullptr, Json{{"returnType", name}})->getReturnType(), key) << name;
  }
}

TEST_F(HelpersTest, ScreenshotStaysInTheWritableFolder) {
  platform::setWritablePath(tmp.string());
  auto node = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 40, 30);
  EXPECT_TRUE(createScreenShotElement(node, "shot.png", "png"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "shot.png"));
  EXPECT_FALSE(createScreenShotElement(node, "../escape.png", "png"));

  // The node is only moved to the image's centre: scaled 0.5 it covers the
  // middle quarter, and it keeps its place afterwards.
  std::vector<uint8_t> rgba(40 * 40 * 4, 255);
  auto sprite = engine::Sprite::createWithTexture(engine::Texture::fromRgba(rgba.data(), 40, 40));
  sprite->setScale(0.5f);
  sprite->setPosition(300, 200);
  auto parent = engine::Node::create();
  parent->setPosition(50, 50);
  parent->addChild(sprite);
  ASSERT_TRUE(createScreenShotElement(sprite, "half.png", "png"));
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(300, 200));
  auto shot = engine::textureCache().tryAddImage((tmp / "half.png").string());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixelAt(20, 20), engine::Color4B(255, 255, 255, 255));
  EXPECT_EQ(shot->pixelAt(11, 28), engine::Color4B(255, 255, 255, 255));
  EXPECT_EQ(shot->pixelAt(5, 5).a, 0);
  EXPECT_EQ(shot->pixelAt(34, 34).a, 0);
  platform::resetWritablePath();
}

TEST_F(HelpersTest, SpawnOfAList) {
  EXPECT_EQ(spawn({}), nullptr);
  auto one = engine::DelayTime::create(1);
  EXPECT_EQ(spawn({one}), one);
  auto all = spawn({engine::DelayTime::create(1), engine::DelayTime::create(2), engine::DelayTime::create(0.5)});
  EXPECT_DOUBLE_EQ(all->duration(), 2);
}

}  // namespace
