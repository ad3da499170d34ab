// Coloured words laid out character by character in the headless renderer.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "qapFW/ui/DrawColorWord.h"
#include "support/HeadlessStage.h"

namespace {

class DrawColorWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testutil::startHeadless(960, 540));
    // CJK characters of the system font share one advance.
    cjk = engine::Label::createWithSystemFont("一", 30)->getMeasuredSize().width;
    ASSERT_GT(cjk, 0);
  }
  static engine::Label* labelAt(const std::shared_ptr<engine::Layer>& layer, size_t i) {
    return dynamic_cast<engine::Label*>(layer->getChildren().at(i).get());
  }
  float cjk = 0;
};

TEST_F(DrawColorWordTest, WrapsAtTheBoxWidthKeepingEachWordsColour) {
  const engine::Color3B gold(255, 200, 0), grey(128, 128, 128);
  ColorWordOptions o;
  o.words = {{"一二", grey}, {"三四五", gold}, {"六七", grey}};
  o.size = engine::Size(cjk * 3.5f, 200);
  o.fontSize = 30;
  auto layer = drawColorWord(o);
  EXPECT_EQ(layer->getContentSize(), o.size);
  ASSERT_EQ(layer->getChildrenCount(), 7u);  // one label per character

  const float top = 200 - 15;  // half a font size below the top
  const char* chars[] = {"一", "二", "三", "四", "五", "六", "七"};
  for (size_t i = 0; i < 7; ++i) {
    engine::Label* l = labelAt(layer, i);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getString(), chars[i]);
    EXPECT_EQ(l->getTextColor(), (i >= 2 && i <= 4) ? gold : grey) << i;
    EXPECT_EQ(l->getAnchorPoint().x, 0);
    // Three characters fit a line; the fourth would pass the width.
    EXPECT_FLOAT_EQ(l->getPosition().y, top - 25 * float(i / 3)) << i;
    EXPECT_NEAR(l->getPosition().x, cjk * float(i % 3), 0.01) << i;
  }
}

TEST_F(DrawColorWordTest, RecordFormAndEdgeCases) {
  Json opts = {{"words", {{{"str", "ab"}, {"color", {10, 20, 30}}}, {{"str", "一\n二"}, {"color", {{"r", 1}, {"g", 2}, {"b", 3}}}}}},
               {"width", 1},  // narrower than any character
               {"height", 100},
               {"fontSize", 20}};
  auto layer = drawColorWord(opts);
  ASSERT_EQ(layer->getChildrenCount(), 4u);
  EXPECT_EQ(labelAt(layer, 0)->getTextColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(labelAt(layer, 2)->getTextColor(), engine::Color3B(1, 2, 3));
  // A character wider than the box still gets a line of its own, and a line
  // feed starts a new line without a label.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(labelAt(layer, i)->getPosition().x, 0) << i;
    EXPECT_FLOAT_EQ(labelAt(layer, i)->getPosition().y, 90 - 25 * float(i)) << i;
  }
  EXPECT_EQ(drawColorWord(Json::object())->getChildrenCount(), 0u);
}

}  // namespace
