#include "PagesFixture.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "support/RecordingLobbyApp.h"
#include "support/RecordingLobbyPrompts.h"

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/ui/DialogArt.h"

namespace {

struct DialogsTest : PagesTest {
  void SetUp() override {
    PagesTest::SetUp();
    firstScene();
  }
  std::shared_ptr<engine::Node> boxNode(const std::string& name) {
    auto v = currentView();
    return v && v->nodePopBox ? v->nodePopBox->findDescendantByName(name) : nullptr;
  }
  std::string boxText(const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::Label>(boxNode(name));
    return l ? l->getString() : "<none>";
  }
  bool boxOpen() { return currentView()->nodePopBox != nullptr; }
};

TEST_F(DialogsTest, ConfirmBoxFromOurLayoutCallsBackAndCloses) {
  std::vector<std::string> got;
  ConfirmBoxOptions o;
  o.msg = "确定购买吗？";
  o.title = "购买";
  o.btnConfirmTitle = Json("买");
  o.callbackConfirm = [&] { got.push_back("confirm"); };
  o.callbackCancel = [&] { got.push_back("cancel"); };
  confirmBox(o);
  frame();
  EXPECT_EQ(boxText("labelTips"), "确定购买吗？");
  EXPECT_EQ(boxText("labelTitle"), "购买");
  auto confirm = std::dynamic_pointer_cast<engine::ControlButton>(boxNode("btnConfirm"));
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->getTitleForState(engine::ControlState::Normal), "买");
  EXPECT_TRUE(boxNode("BtnCancel")->isVisible());
  tapNode(confirm);
  EXPECT_EQ(got, std::vector<std::string>{"confirm"});
  EXPECT_FALSE(boxOpen());

  confirmBox(o);
  frame();
  tapNode(boxNode("BtnCancel"));
  EXPECT_EQ(got, (std::vector<std::string>{"confirm", "cancel"}));
  EXPECT_FALSE(boxOpen());
}

TEST_F(DialogsTest, OneButtonFormAndStayingOpen) {
  int confirms = 0;
  ConfirmBoxOptions o;
  o.buttonCount = 1;
  o.closeWhenClick = false;
  o.callbackConfirm = [&] { ++confirms; };
  confirmBox(o);
  frame();
  auto confirm = boxNode("btnConfirm");
  EXPECT_FALSE(boxNode("BtnCancel")->isVisible());
  EXPECT_FLOAT_EQ(confirm->getPositionX(), confirm->getParent()->getContentSize().width / 2);
  tapNode(confirm);
  tapNode(confirm);
  EXPECT_EQ(confirms, 2);
  EXPECT_TRUE(boxOpen());

  // The small close button runs the cancel action.
  int cancels = 0;
  ConfirmBoxOptions c;
  c.showMiniClose = true;
  c.callbackCancel = [&] { ++cancels; };
  confirmBox(c);
  frame();
  auto title = boxNode("labelTitle");
  std::shared_ptr<engine::Node> mini;
  for (const auto& n : title->getParent()->getChildren()) {
    if (n->getPosition() == engine::Vec2(230, 139)) mini = n;
  }
  ASSERT_TRUE(mini);
  EXPECT_EQ(mini->getLocalZOrder(), 1);
  tapNode(mini);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(boxOpen());
}

TEST_F(DialogsTest, NewerBoxReplacesTheOlderWithoutItsCallbacks) {
  int old = 0;
  ConfirmBoxOptions first;
  first.callbackConfirm = [&] { ++old; };
  first.callbackCancel = [&] { ++old; };
  confirmBox(first);
  alertbox("第二个", 0);
  frame();
  EXPECT_EQ(boxText("labelTips"), "第二个");
  tapNode(boxNode("btnConfirm"));
  EXPECT_EQ(old, 0);
  EXPECT_FALSE(boxOpen());
}

TEST_F(DialogsTest, MaskTouchClosesOnlyWhenAskedAndRunsNoCallback) {
  int calls = 0;
  ConfirmBoxOptions o;
  o.callbackConfirm = o.callbackCancel = [&] { ++calls; };
  confirmBox(o);
  frame();
  tap({50, 50});
  frame();
  EXPECT_TRUE(boxOpen());
  o.clickMaskToClose = true;
  confirmBox(o);
  frame();
  tap({50, 50});
  frame();
  EXPECT_FALSE(boxOpen());
  EXPECT_EQ(calls, 0);
}

TEST_F(DialogsTest, MaskLayerTakesOverFromAnOpenBoxAtOnce) {
  struct Owner : LayoutOwner {
    int closed = 0;
    void onClosePopBox() override { ++closed; }
  };
  auto first = std::make_shared<Owner>();
  auto view = currentView();
  view->showPopBoxCCB("interfaces/TanChu.ccbi", first, false);
  auto box = view->nodePopBox;
  ASSERT_TRUE(box);
  auto second = std::make_shared<Owner>();
  view->addMaskLayer(second, true);
  EXPECT_EQ(first->closed, 1);
  EXPECT_FALSE(box->getParent());
  EXPECT_FALSE(view->nodePopBox);
  frame(2);
  EXPECT_EQ(view->currentPopBox, second);  // the new owner stays open
  tap({50, 50});
  EXPECT_EQ(second->closed, 1);
  EXPECT_FALSE(view->currentPopBox);
}

TEST_F(DialogsTest, MessageBoxShowsTheTextNotTheTitle) {
  qapMessageBox("余额不足", "标题");
  EXPECT_EQ(boxText("labelTips"), "余额不足");
  EXPECT_NE(boxText("labelTitle"), "标题");
  EXPECT_EQ(countLogs("====余额不足:::标题"), 1);
  // A mini-game in its smaller design size gets the box at 0.6 of its size.
  lobby->miniGame = true;
  alertbox("小", 0);
  EXPECT_FLOAT_EQ(boxNode("tanChuNode")->getScaleX(), 0.6f);
  lobby->miniGame = false;
}

TEST_F(DialogsTest, TopTipsTimings) {
  const auto& m = engine::director().metrics();
  showTopTips("一");
  auto first = topTips();
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->getPositionY(), m.height + 20);
  advance(0.6);
  EXPECT_NEAR(first->getPositionY(), m.height - 20, 0.01);
  advance(3.0);
  showTopTips("二");  // within 6 s: only the second remains
  EXPECT_EQ(first->getParent(), nullptr);
  auto second = topTips();
  advance(5.9);
  EXPECT_EQ(topTips(), second);
  EXPECT_NEAR(second->getPositionY(), m.height - 20, 40.0);
  advance(0.3);
  EXPECT_EQ(topTips(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(DialogsTest, ExitDialogRespectsLoginAndSwitches) {
  plugins->switches["nominigame"] = true;
  gameExit();
  frame();
  EXPECT_FALSE(boxNode("nodeMinigame")->isVisible());
  EXPECT_FLOAT_EQ(boxNode("nodePay")->getPositionX(), 0);
  tap({20, 20});  // the mask does not close it
  frame();
  EXPECT_TRUE(boxOpen());
  tapNode(boxNode("onPressLibao"));
  EXPECT_EQ(boxText("labelTips"), "暂未登录!");  // the free-coin offer needs a login
  EXPECT_TRUE(lobby->calls.empty());
  // The mini-game needs a login too; one pop box per view, so the message
  // takes the exit dialog's place and nothing starts.
  plugins->switches["nominigame"] = false;
  gameExit();
  frame();
  tapNode(boxNode("onPressYao"));
  frame();
  EXPECT_EQ(boxText("labelTips"), "暂未登录!");
  EXPECT_FALSE(boxNode("onPressYao"));
  EXPECT_TRUE(lobby->calls.empty());

  lobby->logined = true;
  plugins->switches["nominigame"] = false;
  gameExit();
  frame();
  tapNode(boxNode("onPressYao"));  // no catalogue entry for the default mini-game
  EXPECT_EQ(boxText("labelTips"), "暂未开放");
  gameExit();
  frame();
  tapNode(boxNode("onPressConfirm"));
  ASSERT_EQ(app->calls.size(), 1u);
  EXPECT_EQ(app->calls[0].name, "endApplication");
}

TEST_F(DialogsTest, ConfirmExitPrefersTheChannelPage) {
  plugins->switches["thirdplatformexitpage"] = true;
  confirmExit();
  EXPECT_FALSE(boxOpen());
  ASSERT_FALSE(plugins->calls.empty());
  EXPECT_EQ(plugins->calls.back().name, "confirmExit");
}

struct GameListView : LobbyHomeView {
  using LobbyHomeView::LobbyHomeView;
  bool onPressGameBack() override {
    if (auto l = lobbyLogic()) l->state().setInGamelist(-1);
    return true;
  }
};

TEST_F(DialogsTest, BackKeyOnTheLobbyClosesAnOpenGameListBeforeAskingToExit) {
  PageRegistry::instance().add(
      "moduleLobby", "LobbyScene",
      [](const std::string& p, const std::string& m, const Json& i) -> BaseViewPtr {
        return std::make_shared<GameListView>(p, m, i);
      },
      nullptr);
  // The lobby whose state marks the open game list.
  auto lobbyLogic = LobbyLogic::create(std::make_shared<testutil::RecordingLobbyApp>(), nullptr,
                                       std::make_shared<testutil::RecordingLobbyPrompts>());
  setLobbyLogic(lobbyLogic);
  codeScene("LobbyScene", "moduleLobby")->enterScene(false);
  frame();
  lobbyLogic->state().setInGamelist(3);
  backKey();
  EXPECT_EQ(lobbyLogic->state().inGamelist(), -1);
  EXPECT_FALSE(boxOpen());
  backKey();
  frame();
  EXPECT_TRUE(boxOpen());
  EXPECT_TRUE(boxNode("onPressYao"));  // the exit dialog
  PageRegistry::instance().remove("moduleLobby", "LobbyScene");
  setLobbyLogic(nullptr);
}

TEST_F(DialogsTest, BackKeyOnTheLoginPageAsksToExit) {
  codeScene("LoginScene", "moduleLobby")->enterScene(false);
  frame();
  backKey();
  frame();
  EXPECT_TRUE(boxNode("onPressYao"));  // the exit dialog
  // The same name in another module is an ordinary page: the back key leaves it alone.
  codeScene("LoginScene")->enterScene(false);
  frame();
  backKey();
  frame();
  EXPECT_FALSE(boxOpen());
}

TEST_F(DialogsTest, LaiZiTipRemembersTheTick) {
  showLaiZiTips(1, 2);
  frame();
  ASSERT_TRUE(boxOpen());
  EXPECT_FALSE(boxNode("tick")->isVisible());
  tapNode(boxNode("noTipAgain"));
  EXPECT_TRUE(boxNode("tick")->isVisible());
  tapNode(boxNode("onPressConfirm"));
  EXPECT_FALSE(boxOpen());
  EXPECT_TRUE(platform::UserDefaults::instance().getBool(kLaiZiTipKey));
  EXPECT_EQ(lobby->calls, std::vector<std::string>{"startGameByTypLevel2:1,2"});
  showLaiZiTips(1, 3);  // skipped from now on
  EXPECT_FALSE(boxOpen());
  EXPECT_EQ(lobby->calls.back(), "startGameByTypLevel2:1,3");
}

TEST_F(DialogsTest, ListTipIgnoresDragsAndClosesOnATap) {
  auto view = currentView();
  showTips(view, 1, {"a", "b"}, "标题");
  ASSERT_TRUE(nodeTipsOf(view.get()));
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, {100, 100});
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, {131, 100});
  EXPECT_TRUE(nodeTipsOf(view.get()));
  tap({100, 100});
  EXPECT_FALSE(nodeTipsOf(view.get()));
}

TEST_F(DialogsTest, TitledMessageBox) {
  showMessageRstBox(Json{{"title", "结果"}, {"content", "成功"}});
  frame();
  EXPECT_EQ(boxText("labelTitle"), "结果");
  EXPECT_EQ(boxText("labelContent"), "成功");
  EXPECT_TRUE(currentView()->popChildren);
  tapNode(boxNode("onPressClose"));
  frame();
  EXPECT_FALSE(boxOpen());
  EXPECT_FALSE(currentView()->popChildren);
}

TEST(WebViewMessages, OnlyPlainShortTextsPass) {
  struct Case {
    std::string text;
    bool ok;
  };
  for (const Case& c : {Case{"CLOSE", true}, Case{"支付成功", true}, Case{std::string("a\0b", 3), false},
                        Case{"\x1b[31m", false}, Case{"\xff\xfe", false}, Case{std::string(5000, 'x'), false}}) {
    EXPECT_EQ(acceptWebViewMessage(c.text).has_value(), c.ok) << c.text.size();
  }
}

TEST_F(DialogsTest, SmallHelpers) {
  auto holder = engine::Node::create();
  insertDeepenBg(holder);
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  EXPECT_EQ(holder->getChildren()[0]->getOpacity(), 170);

  EXPECT_EQ(createMoreList(MoreListOptions{}), nullptr);
  MoreListOptions o;
  std::vector<std::string> pressed;
  auto call = [&](const std::string& tag) {
    return [&pressed, tag](const std::string& event, engine::ControlButton* b) {
      pressed.push_back(tag + ":" + event + (b ? "" : ":nobutton"));
    };
  };
  o.items = {MoreListItem{"images/demo/button.png", "", "", call("first")}, MoreListItem{},
             MoreListItem{"images/demo/button.png", "", "", call("third")}};
  o.dir = 3;
  o.width = 100;
  o.height = 50;
  o.x = 600;
  o.y = 400;
  auto list = createMoreList(o);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(1, 0.5f));
  EXPECT_EQ(list->getContentSize(), engine::Size(100, 150));
  // The item without an image keeps its place: the third sits at the bottom.
  ASSERT_EQ(list->getChildrenCount(), 2u);
  EXPECT_FLOAT_EQ(list->getChildren()[0]->getPositionY(), 125);
  EXPECT_FLOAT_EQ(list->getChildren()[1]->getPositionY(), 25);
  currentView()->rootNode->addChild(list);
  tapNode(list->getChildren()[1]);
  EXPECT_EQ(pressed, std::vector<std::string>{"third:touchUpInside"});

  // This desktop has no web view: it says so at most once a run.
  openWebview({0, 0}, {10, 10}, "http://example.invalid/", false, Json::object(), nullptr);
  openWebview({0, 0}, {10, 10}, "http://example.invalid/", false, Json::object(), nullptr);
  EXPECT_LE(countLogs("this desktop has no web view"), 1);
  EXPECT_EQ(countLogs("Windows not support webview now!"), 0);
  sendNotifyByTS(1, "a", "b");
  deleteNotifyByTS(1);
  EXPECT_EQ(countLogs("Windows not support sendNotifyByTS now!"), 1);
  EXPECT_EQ(countLogs("Windows not support deleteNotifyByTS now!"), 1);
}

}  // namespace

namespace {

struct FakeWebHost : HostBridge {
  std::string url, param;
  int w = 0, h = 0;
  std::function<void(const std::string&)> onMessage;
  bool showWebView(const std::string& u, const std::string& p, int, int, int width, int height,
                   std::function<void(const std::string&)> m) override {
    url = u;
    param = p;
    w = width;
    h = height;
    onMessage = std::move(m);
    return true;
  }
  bool sendNotifyByTS(const std::string&, const std::string&, int64_t) override { return true; }
  bool deleteNotifyByTS(int64_t) override { return true; }
};

TEST_F(DialogsTest, WebViewMessagesReachTheCallbackOnlyWhenPlainText) {
  auto host = std::make_shared<FakeWebHost>();
  setHostBridge(host);
  std::vector<std::string> got;
  openWebview({0, 0}, {100, 50}, "interfaces/PageDemo.ccbi.json", true, Json{{"uid", 7}},
              [&](const std::string& m) { got.push_back(m); });
  EXPECT_EQ(host->url.rfind("file://", 0), 0u);
  EXPECT_EQ(host->param, "{\"uid\":7}");
  EXPECT_EQ(host->w, 100);
  EXPECT_EQ(host->h, 50);
  ASSERT_TRUE(host->onMessage);
  host->onMessage("CLOSE");
  host->onMessage(std::string("CLOSE\0rm", 8));
  host->onMessage(std::string(100000, 'A'));
  EXPECT_TRUE(got.empty());  // handed on from the frame loop
  frame();
  EXPECT_EQ(got, std::vector<std::string>{"CLOSE"});
  sendNotifyByAfter(60, "a", "b");
  EXPECT_EQ(countLogs("call successful"), 1);
  setHostBridge(nullptr);
}

}  // namespace

namespace {

bool anyLabelContains(const std::shared_ptr<engine::Node>& n, const std::string& text) {
  if (!n) return false;
  if (auto l = std::dynamic_pointer_cast<engine::Label>(n); l && l->getString().find(text) != std::string::npos) return true;
  for (const auto& c : n->getChildren()) {
    if (anyLabelContains(c, text)) return true;
  }
  return false;
}

TEST_F(DialogsTest, VersionSheetNamesTheEnvironment) {
  int saved = PLUGIN_ENV;
  PLUGIN_ENV = ENV_TEST;
  auto view = currentView();
  showVersion(view);
  PLUGIN_ENV = saved;
  auto tips = nodeTipsOf(view.get());
  ASSERT_TRUE(tips);
  EXPECT_TRUE(anyLabelContains(tips, "游戏版本信息"));
  EXPECT_TRUE(anyLabelContains(tips, "测试环境"));
}

}  // namespace

namespace {

// The shared dialogs draw the art that its owner installed: the lobby's
// from its registration at start-up, another record once that is installed.
TEST_F(DialogsTest, SharedDialogsDrawTheInstalledArt) {
  auto stripOf = [&] {
    auto strip = topTips() ? std::dynamic_pointer_cast<engine::Sprite>(topTips()->getChildren().at(0)) : nullptr;
    return strip ? strip->getTexture()->key() : "<none>";
  };
  MoreListOptions o;
  o.items = {MoreListItem{.normal = "images/demo/button.png", .pressed = "", .disabled = "", .call = nullptr}};
  auto listArt = [&] { return createMoreList(o)->getSpriteFrame()->texture()->key(); };

  showTopTips("一");
  EXPECT_EQ(stripOf(), "images/DaTing/lobby_bg_gonggao.png");
  EXPECT_EQ(listArt(), "images/DaTing/lobby_bg_xiala.png");

  qap::DialogArt art = lobbyDialogArt();
  art.topTipsStrip = "images/demo/panel.png";
  art.dropDownList = "images/demo/track.png";
  qap::installDialogArt(art);
  showTopTips("二");
  EXPECT_EQ(stripOf(), "images/demo/panel.png");
  EXPECT_EQ(listArt(), "images/demo/track.png");
  qap::installDialogArt(lobbyDialogArt());
}

}  // namespace
