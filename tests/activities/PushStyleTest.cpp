// The push service's styling of the pop-up's elements: the mode-1 literals,
// the "diy" values and the element keys, each on the kind of node it names.
#include <gtest/gtest.h>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "moduleLobby/activities/PushStyle.h"
#include "moduleLobby/shared/ServicePictures.h"
#include "platform/FileUtils.h"
#include "support/HeadlessStage.h"

namespace {

using pushstyle::DiyValue;

// Feeds the push style helpers strings, JSON values and live nodes, and checks both what they
// accept and what they refuse. The parsing and colour tests work on plain values and need no
// stage. The table test goes through a fixture that starts a headless stage, builds a fresh node
// for a row, applies one key to it, and then compares the returned flag and the node's state.
// Refusals show as an empty optional from the parsers and as false from the key call. The picture
// tests at the end use no nodes, but they need the resource path registered first.
TEST(PushStyle, LiteralsReadAsTheirKindAndAnythingElseIsNone) {
  const std::pair<const char*, std::optional<DiyValue>> cases[] = {
      {"12", DiyValue(12.0)},
      {" -3.5 ", DiyValue(-3.5)},
      {"+4", DiyValue(4.0)},
      {"true", DiyValue(true)},
      {"false", DiyValue(false)},
      {"\"活动\"", DiyValue(std::string("活动"))},
      {"'a|b'", DiyValue(std::string("a|b"))},
      {"cc.size(680, 400)", DiyValue(engine::Size(680, 400))},
      {"size(1,2)", DiyValue(engine::Size(1, 2))},
      {"cc.p(10,-20)", DiyValue(engine::Vec2(10, -20))},
      {"ccp(1.5, 2)", DiyValue(engine::Vec2(1.5f, 2))},
      {"cc.c3b(255, 0, 128)", DiyValue(engine::Color3B(255, 0, 128))},
      // No literal: words, other constructors, wrong counts, bad numbers.
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"True", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"nan", std::nullopt},
      {"--1", std::nullopt},
      {"\"unclosed", std::nullopt},
      {"\"a\"b\"", std::nullopt},
      {"cc.rect(1,2,3,4)", std::nullopt},
      {"cc.size(1)", std::nullopt},
      {"cc.size(1,2,3)", std::nullopt},
      {"cc.size(1,x)", std::nullopt},
      {"cc.size(1,2", std::nullopt},
      {"cc.c3b(256,0,0)", std::nullopt},
      {"cc.c3b(1.5,0,0)", std::nullopt},
      {"cc.c3b(-1,0,0)", std::nullopt},
  };
  // Comparing optionals covers both halves of the table: a refused text must give exactly nullopt,
  // and an accepted one must match in value.
  for (const auto& [text, want] : cases) EXPECT_EQ(pushstyle::parseDiyLiteral(text), want) << text;
}

TEST(PushStyle, DiyValuesNeedThreePartsAndAKnownMode) {
  auto call = pushstyle::parseDiy("setViewSize|1|cc.size(680,400)");
  // A fatal check, because the lines below dereference the optional.
  ASSERT_TRUE(call);
  EXPECT_EQ(call->operation, "setViewSize");
  // In mode 1 the argument arrives already read as a size, not as the text between the bars.
  EXPECT_EQ(call->argument, DiyValue(engine::Size(680, 400)));
  call = pushstyle::parseDiy("setString|0|12");  // mode 0: the text as it stands
  ASSERT_TRUE(call);
  EXPECT_EQ(call->argument, DiyValue(std::string("12")));
  // Empty parts do not count: "a||0|x" is three parts.
  EXPECT_TRUE(pushstyle::parseDiy("setString||0|x"));
  // The refusals in turn: too few parts, an unknown mode 2, a mode-1 argument that is no literal
  // ("yes"), and four parts. "|1|true" fails by the empty-part rule: its empty front is dropped,
  // which leaves two parts.
  for (const char* bad : {"setVisible|1", "setVisible", "setVisible|2|true", "setVisible|true", "setVisible|1|yes",
                          "a|1|true|b", "|1|true", ""})
    EXPECT_FALSE(pushstyle::parseDiy(bad)) << bad;
}

class PushStyleNodes : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no node is built without a stage;
  // TearDown still runs.
  void SetUp() override { ASSERT_TRUE(testutil::startHeadless(480, 270)); }
  void TearDown() override { testutil::stopHeadless(); }
};

// Each key or diy value on a label, a button, a scroll area and a plain
// node: what it changes, or that it changes nothing.
TEST_F(PushStyleNodes, ElementKeysAndDiyValuesChangeOnlyWhatTheirKindTakes) {
  // One row: the node to build, the key and value to apply, the expected return value, and a look
  // at the node afterwards.
  struct Case {
    const char* kind;  // "label", "button", "scroll", "node"
    const char* prefix;
    Json value;
    bool applied;
    // Runs after the key was applied. For most refused rows it confirms that the starting value is
    // still there; where it just returns true, the row tests the return value alone.
    std::function<bool(engine::Node&)> check;
  };
  // These casts are unchecked, so a row may use label(), button() or scroll() only when its kind
  // builds that type.
  auto label = [](engine::Node& n) -> engine::Label& { return static_cast<engine::Label&>(n); };
  auto button = [](engine::Node& n) -> engine::ControlButton& { return static_cast<engine::ControlButton&>(n); };
  auto scroll = [](engine::Node& n) -> engine::ScrollView& { return static_cast<engine::ScrollView&>(n); };
  // Refused rows compare with the state set in the loop below: place (7, 8), text "原文" at size 24,
  // text colour (1, 2, 3), view size 100 x 100. A change to those values must be made here too.
  const std::vector<Case> cases = {
      {"button", "cpy", 250, true, [](engine::Node& n) { return n.getPositionY() == 250 && n.getPositionX() == 7; }},
      {"node", "cpx", "-40", true, [](engine::Node& n) { return n.getPositionX() == -40; }},
      {"node", "cpx", 1e9, false, [](engine::Node& n) { return n.getPositionX() == 7; }},
      {"node", "cpx", "left", false, [](engine::Node& n) { return n.getPositionX() == 7; }},
      {"label", "csf", 30, true, [&](engine::Node& n) { return label(n).getFontSize() == 30; }},
      {"label", "csf", 0, false, [&](engine::Node& n) { return label(n).getFontSize() == 24; }},
      {"node", "csf", 30, false, [](engine::Node&) { return true; }},
      {"label", "ctx", "新标题", true, [&](engine::Node& n) { return label(n).getString() == "新标题"; }},
      {"label", "ctx", 5, false, [&](engine::Node& n) { return label(n).getString() == "原文"; }},
      {"button", "ctx", "领取", true,
       [&](engine::Node& n) { return button(n).getTitleForState(engine::ControlState::Normal) == "领取"; }},
      {"label", "ccr", 10, true, [&](engine::Node& n) { return label(n).getTextColor() == engine::Color3B(10, 2, 3); }},
      {"label", "ccb", 300, false, [&](engine::Node& n) { return label(n).getTextColor() == engine::Color3B(1, 2, 3); }},
      {"node", "ccg", 99, true, [](engine::Node& n) { return n.getColor() == engine::Color3B(255, 99, 255); }},
      {"scroll", "diy", "setViewSize|1|cc.size(680,400)", true,
       [&](engine::Node& n) { return scroll(n).getViewSize() == engine::Size(680, 400); }},
      {"scroll", "diy", "setViewSize|1|cc.size(680,-4)", false,
       [&](engine::Node& n) { return scroll(n).getViewSize() == engine::Size(100, 100); }},
      {"scroll", "diy", "setViewSize|0|cc.size(680,400)", false,
       [&](engine::Node& n) { return scroll(n).getViewSize() == engine::Size(100, 100); }},
      {"scroll", "diy", "setViewSize|2|cc.size(680,400)", false, [](engine::Node&) { return true; }},
      {"scroll", "diy", "setViewSize|cc.size(680,400)", false, [](engine::Node&) { return true; }},
      {"node", "diy", "setVisible|1|false", true, [](engine::Node& n) { return !n.isVisible(); }},
      {"node", "diy", "setVisible|1|nope", false, [](engine::Node& n) { return n.isVisible(); }},
      {"node", "diy", "setScale|1|1.5", true, [](engine::Node& n) { return n.getScaleX() == 1.5f && n.getScaleY() == 1.5f; }},
      {"node", "diy", "setScale|1|1000", false, [](engine::Node& n) { return n.getScaleX() == 1; }},
      // A place whose y alone lies outside +-8192 is refused whole.
      {"node", "diy", "setPosition|1|cc.p(10,8192)", true,
       [](engine::Node& n) { return n.getPositionX() == 10 && n.getPositionY() == 8192; }},
      {"node", "diy", "setPosition|1|cc.p(10,8193)", false,
       [](engine::Node& n) { return n.getPositionX() == 7 && n.getPositionY() == 8; }},
      {"node", "diy", "setPosition|1|cc.p(10,-8193)", false,
       [](engine::Node& n) { return n.getPositionX() == 7 && n.getPositionY() == 8; }},
      {"scroll", "diy", "setContentOffset|1|cc.p(0,-8192)", true,
       [&](engine::Node& n) { return scroll(n).getContentOffset() == engine::Vec2(0, -8192); }},
      {"scroll", "diy", "setContentOffset|1|cc.p(0,-8193)", false,
       [&](engine::Node& n) { return scroll(n).getContentOffset() == engine::Vec2(0, 0); }},
      {"node", "diy", "setViewSize|1|cc.size(1,1)", false, [](engine::Node&) { return true; }},
      {"node", "diy", "removeFromParent|1|true", false, [](engine::Node&) { return true; }},
      {"label", "diy", "setString|0|来自服务", true, [&](engine::Node& n) { return label(n).getString() == "来自服务"; }},
      {"label", "diy", "setString|1|12", false, [&](engine::Node& n) { return label(n).getString() == "原文"; }},
      {"button", "diy", "setEnabled|1|false", true, [&](engine::Node& n) { return !button(n).isEnabled(); }},
      {"node", "diy", 3, false, [](engine::Node&) { return true; }},
      {"node", "xyz", 3, false, [](engine::Node&) { return true; }},
  };
  // Each row gets its own node, so a change made by one row cannot satisfy or spoil the next.
  for (const Case& c : cases) {
    std::shared_ptr<engine::Node> n;
    // Copied to a std::string so that == compares the characters and not the pointers.
    const std::string kind = c.kind;
    if (kind == "label") {
      auto l = engine::Label::createWithSystemFont("原文", 24);
      // Three different components show that a colour key touches only its own: "ccr" with 10 must
      // give (10, 2, 3).
      l->setTextColor({1, 2, 3});
      n = l;
    } else if (kind == "button") {
      n = engine::ControlButton::create();
    } else if (kind == "scroll") {
      n = engine::ScrollView::create(engine::Size(100, 100));
    } else {
      // Any other kind becomes a plain node, so a new kind needs its own branch above.
      n = engine::Node::create();
    }
    // x and y differ so that a mix-up shows: "cpy" with 250 must leave x at 7.
    n->setPosition(7, 8);
    // Not fatal, so the state check and the remaining rows still run after a mismatch.
    EXPECT_EQ(pushstyle::applyElementKey(*n, c.prefix, c.value), c.applied) << c.kind << " " << c.prefix << " " << c.value;
    EXPECT_TRUE(c.check(*n)) << c.kind << " " << c.prefix << " " << c.value;
  }
}

TEST(PushStyle, ColoursNeedAllThreeComponentsInRange) {
  // A component may be a number or a numeric string, as "3" is here; the keys are the prefix
  // followed by _r, _g and _b.
  EXPECT_EQ(pushstyle::styleColor({{"t_r", 1}, {"t_g", 2}, {"t_b", "3"}}, "t"), engine::Color3B(1, 2, 3));
  EXPECT_FALSE(pushstyle::styleColor({{"t_r", 1}, {"t_g", 2}}, "t"));
  EXPECT_FALSE(pushstyle::styleColor({{"t_r", 1}, {"t_g", 2}, {"t_b", 256}}, "t"));
  // A fraction is refused even though 2.5 lies within the range.
  EXPECT_FALSE(pushstyle::styleColor({{"t_r", 1}, {"t_g", 2.5}, {"t_b", 3}}, "t"));
  // "inf" is refused as a number, whatever the bounds.
  EXPECT_FALSE(pushstyle::styleNumber("inf", 0, 100));
  EXPECT_EQ(pushstyle::styleNumber(40, 1, 200), 40);
}

}  // namespace

namespace {

// A picture value that is no web address is a package file only while it
// stays inside the package.
TEST(ServicePictures, PackageFilesStayInsideThePackage) {
  // Has to come before the lookups: the accepted picture below is a real file found through this
  // path.
  platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
  // Shows that the plain spelling is found, so the refusals of the same picture below come from
  // how they are written.
  EXPECT_TRUE(servicepictures::packageFile("images/HuoDong/item_bg.png"));
  // "none.png" is well formed but does not exist. The others are refused for their form: a ".."
  // part anywhere, even at the end, an absolute path, a scheme, a drive letter or backslashes.
  for (const char* bad : {"", "images/HuoDong/none.png", "../res/images/HuoDong/item_bg.png",
                          "images/../settings/keys.json", "images/HuoDong/..", "/etc/passwd", "file:///etc/passwd",
                          "C:/x.png", "images\\HuoDong\\item_bg.png"})
    EXPECT_FALSE(servicepictures::packageFile(bad)) << bad;
  for (const char* web : {"http://h/x.png", "https://h/x.png"}) EXPECT_TRUE(servicepictures::isWebAddress(web));
  // "httpx" shows that starting with "http" is not enough, and the line break case that the text
  // after a good scheme counts too.
  for (const char* other : {"httpx://h", "ftp://h/x.png", "https://h/x.png\r\nSet-Cookie: a=1", "javascript:x"})
    EXPECT_FALSE(servicepictures::isWebAddress(other)) << other;
}

}  // namespace
