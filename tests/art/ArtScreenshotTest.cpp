// The shared dialogs drawn with our art by the headless renderer, at a small and a large
// screen. Each screenshot is saved under the build folder to be looked at; the test fails
// when anything on them is drawn as a placeholder, and when a named part (a panel, a button
// and its title, a text) leaves its place on the screen as it would be without it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "pages/PagesFixture.h"
#include "support/HeadlessStage.h"

namespace {

struct Screen {
  int width, height;
};

class ArtScreenshotTest : public PagesTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    engine::director().shutdown();
    ASSERT_TRUE(testutil::startHeadless(GetParam().width, GetParam().height));
    // The wait animations as the lobby's animation table gives them: nine frames in one row.
    useWaitSheet("list_pic_loading.png", 9);
    engine::textureCache().clearMissedNames();

    firstScene("ArtScene");
    // A lobby-like backdrop, so that the masks and panels show against something.
    const auto& m = engine::director().metrics();
    auto root = currentView()->rootNode;
    root->addChild(engine::LayerColor::create(engine::Color4B(30, 60, 90, 255)), -10);
    auto logo = engine::Sprite::create("images/Logo/lobby_pic_logo_default.png");
    logo->setPosition(m.cx, m.height - 200);
    logo->setName("logo");
    root->addChild(logo, -5);
    frame();
  }

  // The share of the pixels in a node's box on the screen that change when
  // the node is hidden: what of it is drawn.
  double drawnShare(const std::shared_ptr<engine::Node>& node) {
    if (!node || !node->getParent()) return 0;
    const auto& d = engine::director();
    engine::Rect box = node->getBoundingBox();
    engine::Vec2 a = d.worldToScreen(node->getParent()->convertToWorldSpace(box.origin));
    engine::Vec2 b = d.worldToScreen(node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()}));
    int x0 = int(std::min(a.x, b.x)), x1 = int(std::max(a.x, b.x)), y0 = int(std::min(a.y, b.y)), y1 = int(std::max(a.y, b.y));
    std::vector<engine::Color4B> shown;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) shown.push_back(d.pixelAt(x, y));
    node->setVisible(false);
    engine::director().render();
    size_t i = 0, differ = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++i)
        if (!(d.pixelAt(x, y) == shown[i])) ++differ;
    node->setVisible(true);
    engine::director().render();
    return shown.empty() ? 0 : double(differ) / double(shown.size());
  }
  // Each named node of the open pop box (or of the scene) covers at least that share of its box.
  void expectDrawn(const std::vector<std::pair<std::string, double>>& parts) {
    auto v = currentView();
    for (const auto& [name, share] : parts) {
      std::shared_ptr<engine::Node> n = v->nodePopBox ? v->nodePopBox->findDescendantByName(name) : nullptr;
      if (!n) n = engine::director().getRunningScene()->findDescendantByName(name);
      ASSERT_TRUE(n) << name;
      EXPECT_GE(drawnShare(n), share) << name << " is not drawn in its place";
    }
  }
  // The title of a button of the open pop box: its text, drawn over the button's art.
  void expectTitled(const std::string& button, const std::string& title) {
    auto v = currentView();
    auto b = std::dynamic_pointer_cast<engine::ControlButton>(v->nodePopBox ? v->nodePopBox->findDescendantByName(button) : nullptr);
    ASSERT_TRUE(b) << button;
    EXPECT_EQ(b->getTitleForState(engine::ControlState::Normal), title) << button;
    ASSERT_TRUE(b->getTitleLabel()) << button;
    EXPECT_EQ(b->getTitleLabel()->getString(), title) << button;
    EXPECT_GE(drawnShare(b->getTitleLabel()), 0.05) << button << ": its title is not drawn";
  }

  // Saves the frame as <name>_<w>x<h>.png and checks that no image was missing.
  void shot(const std::string& name) {
    frame();
    std::filesystem::path dir = DDZ_ART_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    auto file = dir / (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    EXPECT_TRUE(engine::director().saveScreenshot(file.string())) << file;
    std::vector<std::string> missed(engine::textureCache().missedNames().begin(),
                                    engine::textureCache().missedNames().end());
    EXPECT_TRUE(missed.empty()) << name << " draws placeholders for: " << ::testing::PrintToString(missed);
  }
  // The wait layer with its cancel button and that message, its animation under way.
  void shotCancellableWait(const std::string& msg, const std::string& name) {
    BlockUIOptions cancel;
    cancel.hasCancel = true;
    cancel.msg = msg;
    sm->blockUI(cancel);
    advance(0.35);
    shot(name);
  }
};

TEST_P(ArtScreenshotTest, WaitLayers) {
  shotCancellableWait("正在连接服务器...", "wait_layer_cancel");

  sm->blockUI();
  advance(0.5);
  shot("wait_layer");
  expectDrawn({{"logo", 0.15}});  // dimmed under the wait layer's mask, not hidden

  BlockUIOptions sign;
  sign.showSign = true;
  sign.msg = "网络连接中...";
  sm->blockUI(sign);
  advance(2.6);  // the third arc is filling in
  shot("wait_layer_sign");
  sm->unblockUI();
}

// The editions of main game 13 use a larger wait panel, its own close button and a plain tip.
TEST_P(ArtScreenshotTest, MainGame13WaitPanelAndPlainTip) {
  struct Restore {
    int id = MAIN_GAME_ID;
    ~Restore() { MAIN_GAME_ID = id; }
  } restore;
  MAIN_GAME_ID = 13;
  shotCancellableWait("正在登录……", "wait_layer_cancel_13");
  sm->unblockUI();

  showTips(currentView(), 1, {"连续签到有额外奖励噢!", "绑定手机可获赠5000金币!"}, "");
  frame(2);
  shot("plain_tip_13");
}

TEST_P(ArtScreenshotTest, ConfirmBoxWithSmallClose) {
  ConfirmBoxOptions o;
  o.title = "提示";
  o.msg = "您的金币不足，是否前往商城购买金币？";
  o.showMiniClose = true;
  confirmBox(o);
  frame(2);
  shot("confirm_box");
  expectDrawn({{"panel", 0.8}, {"labelTitle", 0.05}, {"labelTips", 0.02}, {"btnConfirm", 0.6}, {"BtnCancel", 0.6}});
  expectTitled("btnConfirm", "确定");
  expectTitled("BtnCancel", "取消");
}

// The leave-table question as the table asks it: empty button titles keep
// the box's own "确定" and "取消", and the message breaks before a whole
// phrase, never before its closing mark.
TEST_P(ArtScreenshotTest, LeaveTableConfirmationNamesItsButtons) {
  ConfirmBoxOptions o;
  o.msg = "如果现在退出游戏，会由系统接管哦。输了的话千万别怪它！";
  o.btnConfirmTitle = Json("");
  o.btnCancelTitle = Json("");
  confirmBox(o);
  frame(2);
  shot("confirm_leave_table");
  expectTitled("btnConfirm", "确定");
  expectTitled("BtnCancel", "取消");
  auto tips = std::dynamic_pointer_cast<engine::Label>(currentView()->nodePopBox->findDescendantByName("labelTips"));
  ASSERT_TRUE(tips);
  ASSERT_GE(tips->lines().size(), 2u);
  for (const auto& line : tips->lines())
    for (const char* mark : {"，", "。", "！"}) EXPECT_NE(line.rfind(mark, 0), 0u) << line;
  expectDrawn({{"labelTips", 0.02}});
}

TEST_P(ArtScreenshotTest, TopTipsAndListTip) {
  showTopTips("您的网络不太给力，请确认网络连接是否正常");
  advance(0.6);
  shot("top_tips");
  ASSERT_TRUE(topTips());
  ASSERT_FALSE(topTips()->getChildren().empty());
  EXPECT_GE(drawnShare(topTips()->getChildren().front()), 0.3);  // the banner's image
  advance(5.6);  // the banner has gone up again
  EXPECT_FALSE(topTips());

  showTips(currentView(), 1, {"[INFO] # 斗地主 1.0.0 on 正式环境 ;", "[INFO] # DV:1.0.0; PV:1; FWV:14090401;",
                               "[INFO] # gameID:106 on 摇钱树:1.0.2"},
           "游戏版本信息");
  frame(2);
  shot("list_tip");

  // The version sheet stretches the same panel over the whole screen.
  tap({40, 40});
  ASSERT_FALSE(nodeTipsOf(currentView().get()));
  const auto& m = engine::director().metrics();
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back("[INFO] # line " + std::to_string(i) + " of the version sheet");
  showTips(currentView(), 1, lines, "游戏版本信息", std::nullopt, std::nullopt, m.size);
  frame(2);
  shot("list_tip_full");
}

TEST_P(ArtScreenshotTest, VipRowsDropDownListAndFireworks) {
  const auto& m = engine::director().metrics();
  auto root = currentView()->rootNode;
  auto panel = engine::Scale9Sprite::create("images/demo/panel.png", engine::Rect(12, 12, 24, 24));
  panel->setPreferredSize(engine::Size(1500, 240));
  panel->setPosition(m.cx, m.cy);
  root->addChild(panel);
  for (int kind = 0; kind < 2; ++kind) {
    for (int level = 1; level <= 12; ++level) {
      auto icon = engine::Sprite::create();
      currentView()->showVipIcon(icon, level, kind);
      ASSERT_TRUE(icon->isVisible());
      icon->setPosition(75 + (level - 1) * 120, kind == 0 ? 170 : 70);
      panel->addChild(icon);
    }
  }

  MoreListOptions list;
  for (const char* pay : {"Alipay", "WeiXin", "zhifufangshi_shoujiduanxin"}) {
    std::string base = std::string("images/ZhiFu/IAP") + pay;
    list.items.push_back(MoreListItem{base + "01.png", base + "02.png", "", [](const std::string&, engine::ControlButton*) {}});
  }
  list.width = 320;
  list.height = 110;
  list.x = m.cx;
  list.y = m.cy - 150;
  root->addChild(createMoreList(list));

  auto rocket = engine::Node::create();
  rocket->setContentSize(engine::Size(10, 10));
  rocket->setPosition(m.cx + 600, m.cy - 300);
  root->addChild(rocket);
  flowerExplosion(rocket);
  advance(0.4);
  shot("vip_row");
}

INSTANTIATE_TEST_SUITE_P(Screens, ArtScreenshotTest, ::testing::Values(Screen{1920, 1080}, Screen{800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
