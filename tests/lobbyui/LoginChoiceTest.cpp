/*
 * Tests the lobby's login choice pop-up on the headless stage: how many buttons it lays out, what
 * a tap or the back key does, how login types are sorted and how the version text is put together.
 * The page tests first enter the lobby, then write the type list into a plugin manager shared
 * through the services, and only then open the pop-up, whose view they inspect. Taps are judged by
 * the routes recorded. Sorting and version text are checked through static calls, without a page.
 */
#include "LobbyUiFixture.h"

#include "engine/ControlButton.h"
#include "engine/Sprite.h"
#include "moduleLobby/home/DengLuXuanZeLayerNew.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"

namespace lobbyuitest {
namespace {

struct LoginChoiceTest : LobbyUiTest {
  void SetUp() override {
    LobbyUiTest::SetUp();
    manager = MBPluginManager::create();
    // The fixture keeps the same manager it hands to the services, so a test's later edits to it
    // reach the code under test.
    qap::services().pluginManager = manager;
  }
  void setTypes(const std::vector<std::string>& names) {
    manager->allLoginTypArr = Json::array();
    int order = 1;
    // Orders are stored as text counting from "1", so the buttons are expected in the sequence of
    // the given names.
    for (const auto& n : names) manager->allLoginTypArr.push_back({{"name", n}, {"order", std::to_string(order++)}});
  }
  std::shared_ptr<DengLuXuanZeLayerNew> open() {
    openLobbyPopUp(kDengLuXuanZeLayer, "interfaces/DengLuXuanZe1.ccbi");
    frames(5);
    auto p = sm->popUp(kDengLuXuanZeLayer);
    // Null when no pop-up of that name is up or its view has another type; callers assert on the
    // result before using it.
    return p ? std::dynamic_pointer_cast<DengLuXuanZeLayerNew>(p->view) : nullptr;
  }
  std::shared_ptr<MBPluginManager> manager;
};

TEST_F(LoginChoiceTest, ButtonArrangementsForOneToFiveTypes) {
  enterLobby();
  const std::vector<std::string> all = {"SessionGuest", "SessionPhone", "SessionKorvalund", "SessionWeibo", "SessionTencent"};
  // Per count: the widths of the buttons in slot order and the first one's offset from the area's centre.
  struct Case {
    size_t n;
    std::vector<float> widths;
    float firstY;
  };
  for (const auto& c : {Case{1, {770}, -25}, Case{2, {770, 770}, 60}, Case{3, {770, 370, 370}, 60},
                        Case{4, {770, 770, 370, 370}, 104}, Case{5, {770, 370, 370, 370, 370}, 104}}) {
    // Takes the first n names, so n = 3 offers guest, phone and the third type.
    setTypes({all.begin(), all.begin() + c.n});
    auto v = open();
    ASSERT_TRUE(v) << c.n;
    const auto& buttons = v->dengLuNode->getChildren();
    ASSERT_EQ(buttons.size(), c.n);
    for (size_t i = 0; i < c.n; ++i) EXPECT_EQ(buttons[i]->getContentSize().width, c.widths[i]) << c.n << " slot " << i;
    EXPECT_EQ(buttons[0]->getPositionY(), v->dengLuNode->getContentSize().height / 2 + c.firstY);
    if (c.n == 5) screenshot("login_choice.png");
    sm->removePopUp(kDengLuXuanZeLayer);
    frames(2);
  }
  // None, or six and more: the texts and no button.
  for (size_t n : {0u, 6u}) {
    std::vector<std::string> names(all.begin(), all.end());
    // Resizing to 0 empties the list; resizing to 6 keeps the five names and appends one more.
    names.resize(n, "SessionWeixin");
    setTypes(names);
    auto v = open();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->dengLuNode->getChildrenCount(), 0u) << n;
    EXPECT_FALSE(v->labelVersion->getString().empty());
    sm->removePopUp(kDengLuXuanZeLayer);
    frames(2);
  }
}

TEST_F(LoginChoiceTest, TypesSortByTheirOrderAsNumbers) {
  // As text "10" would come before "2"; as numbers the order is d (1), c (2), f (3, a real
  // number), a (10). The entries without an order, b and e, go last and keep their sequence.
  Json entries = {{{"name", "a"}, {"order", "10"}}, {{"name", "b"}},  {{"name", "c"}, {"order", "2"}},
                  {{"name", "d"}, {"order", "1"}},  {{"name", "e"}}, {{"name", "f"}, {"order", 3}}};
  DengLuXuanZeLayerNew::sortLoginTypes(entries);
  std::string order;
  for (auto& e : entries) order += e["name"].get<std::string>();
  EXPECT_EQ(order, "dcfabe");
}

TEST_F(LoginChoiceTest, ATapClosesTheChoiceAndStartsThatLogin) {
  enterLobby();
  struct Case {
    std::string type;
    std::string route;
  };
  for (const auto& c : {Case{"SessionPhone", "showDengLuShouJiLayer"}, Case{"SessionGuest", "sessionLogin:SessionGuest"},
                        Case{"SessionSomethingNew", "sessionLogin:SessionSomethingNew"}}) {
    setTypes({c.type});
    auto v = open();
    ASSERT_TRUE(v);
    auto button = v->dengLuNode->getChildren().at(0);
    if (c.type == "SessionSomethingNew") {
      // A type without its own label shows the guest label.
      auto label = std::dynamic_pointer_cast<engine::Sprite>(button->getChildren().back());
      ASSERT_TRUE(label);
      EXPECT_NE(label->getTexture()->key().find("login_btn_youke"), std::string::npos);
    }
    // The check below compares the whole list, so routes recorded earlier must go first; it then
    // also proves that one tap starts exactly one login.
    routes->calls.clear();
    tapNode(button);
    EXPECT_EQ(routes->calls, std::vector<std::string>{c.route});
    EXPECT_FALSE(sm->hasPopUp(kDengLuXuanZeLayer));
  }
  // The back key closes it without a login.
  setTypes({"SessionGuest"});
  ASSERT_TRUE(open());
  routes->calls.clear();
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  EXPECT_FALSE(sm->hasPopUp(kDengLuXuanZeLayer));
  EXPECT_TRUE(routes->calls.empty());
}

TEST_F(LoginChoiceTest, VersionText) {
  // The environment is a global, so it is put back at the end; the EXPECT checks between don't
  // leave the test early.
  const int env = PLUGIN_ENV;
  PLUGIN_ENV = ENV_OFFICIAL;
  EXPECT_EQ(DengLuXuanZeLayerNew::versionText(), "v" + SHOW_VERSION + "." + SCRIPT_VERSION);
  PLUGIN_ENV = ENV_TEST;
  EXPECT_EQ(DengLuXuanZeLayerNew::versionText(), "v" + SHOW_VERSION + "." + SCRIPT_VERSION + "测试环境");
  // The distribution's text replaces the "v" and the shown version; the script version and the
  // environment's suffix still follow it.
  manager->distributions["showVersionMsg"] = "合作版";
  PLUGIN_ENV = ENV_MIRROR;
  EXPECT_EQ(DengLuXuanZeLayerNew::versionText(), "合作版." + SCRIPT_VERSION + "镜像环境");
  manager->distributions.erase("showVersionMsg");
  PLUGIN_ENV = env;
}

}  // namespace
}  // namespace lobbyuitest
