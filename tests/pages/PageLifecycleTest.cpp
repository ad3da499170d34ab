/*
 * Drives pages through creation, entry, pop-up and removal, and checks which hooks fire, in what
 * order, and who gets the back key or a waiting event. Recording views and controllers append one
 * text per hook to a vector owned by the running test, reached through a file-wide pointer, and
 * the tests compare that vector with an expected list. Replacing a running scene starts with
 * enterScene and finishes on a stepped frame, so checks before and after frame() see two halves of
 * one change. Further tests cover touches, design size, the VIP icon and controllers typed by
 * their view or logic.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PagesFixture.h"

namespace {

// Points at the hooks vector of the running test and is null outside it; hook() then drops the
// text.
std::vector<std::string>* gHooks = nullptr;
void hook(const std::string& s) {
  if (gHooks) gHooks->push_back(s);
}

// Both load hooks still run BaseView's own handling after recording; the other overrides only
// record.
class RecView : public BaseView {
 public:
  RecView(std::string p, std::string m, Json i) : BaseView(std::move(p), std::move(m), std::move(i)) { hook("view ctor"); }
  void onDidLoadFromCCB() override {
    hook("onDidLoadFromCCB");
    BaseView::onDidLoadFromCCB();
  }
  void onDidLoadFromCode() override {
    hook("onDidLoadFromCode");
    BaseView::onDidLoadFromCode();
  }
  void onAssignVars() override { hook("onAssignVars"); }
  void onInitView() override { hook("onInitView"); }
  void onFinishedTransition() override { hook("onFinishedTransition"); }
  void onAddToScene() override { hook("onAddToScene"); }
  void onPreRemovePage() override { hook("onPreRemovePage"); }
  void onRemovePage() override { hook("onRemovePage"); }
  // The back-key texts carry the page name because several of these views can be open at once and
  // a test must tell which one answered.
  void onPressKeyBack() override { hook(pageName + ":onPressKeyBack"); }
  // False without a record means this view does not take the key, and the scene view is asked
  // instead; true claims it.
  bool onPressBack() override {
    if (!hasBack) return false;
    hook(pageName + ":onPressBack");
    return true;
  }
  bool hasBack = false;
};

class RecCtrller : public BaseCtrller {
 public:
  RecCtrller(std::string p, std::string m, Json i) : BaseCtrller(std::move(p), std::move(m), std::move(i)) {
    hook("ctrller ctor");
  }
  void run() override {
    hook("run");
    // Registered in run, so an event delivered before that finds no listener. The recorded name is
    // the one dispatched: listening for "MSG_X" and sending "msg_x" gives "event msg_x", so
    // matching ignores case.
    listen("MSG_X", [](const LogicEvent& e) { hook("event " + e.name); });
  }
  bool onEnter() override {
    hook("onEnter");
    return true;
  }
};

// Registers four names that share one recording pair, so pages differing by name only can be open
// together. FirstScene is not among them and leaves nothing in hooks, which is why tests can
// compare the whole list right after firstScene().
struct LifecycleTest : PagesTest {
  std::vector<std::string> hooks;
  void SetUp() override {
    PagesTest::SetUp();
    gHooks = &hooks;
    for (const char* name : {"RecScene", "RecPop", "RecPop2", "RecPop3"}) PageRegistry::instance().add<RecView, RecCtrller>("testModule", name);
  }
  void TearDown() override {
    // Cleared before the base closes the stage, so hooks of pages still open at that point are not
    // recorded.
    gHooks = nullptr;
    PagesTest::TearDown();
  }
  // Creates a page from a layout file without showing it; the caller chooses enterScene or
  // addToScene. Every name uses the same layout, so the view takes the onDidLoadFromCCB path.
  std::shared_ptr<BasePage> layoutPage(const std::string& name, std::function<void()> cback = nullptr) {
    PageOptions o;
    o.pageType = PAGE_TYP_CCB;
    o.ccbFileName = "interfaces/PageDemoPopup.ccbi";
    o.cback = std::move(cback);
    return BasePage::create(logic, name, "testModule", o);
  }
};

// The cached event has to come after "run", where the listener is registered, and it also comes
// after the page's callback but before onEnter. Moving the replay earlier would lose the event for
// the new page.
TEST_F(LifecycleTest, SceneHooksArriveInOrderAndHeldEventsAfterRun) {
  firstScene();
  auto page = layoutPage("RecScene", [] { hook("cback"); });
  page->enterScene(false);
  EXPECT_TRUE(sm->inTransition);
  logic->dispatchLogicEvent("msg_x");  // held back: the change runs
  EXPECT_EQ(logic->eventCache.size(), 1u);
  frame();
  EXPECT_EQ(hooks, (std::vector<std::string>{"view ctor", "ctrller ctor", "onDidLoadFromCCB", "onAssignVars", "onInitView",
                                             "run", "cback", "event msg_x", "onEnter", "onFinishedTransition"}));
  EXPECT_FALSE(sm->inTransition);
  EXPECT_EQ(sm->currentPage, page);
  EXPECT_TRUE(page->ctrller->running);
  ASSERT_FALSE(plugins->calls.empty());
  // The first plug-in call belongs to FirstScene, which entered before RecScene; its argument is
  // module and page name joined by an underscore.
  EXPECT_EQ(plugins->calls.front().name, "logEventBegin");
  EXPECT_EQ(plugins->calls.front().args, "testModule_FirstScene");
}

// For a pop-up everything up to run happens inside addToScene, and onAddToScene waits for the next
// frame. The event is cached beforehand, so a replay would empty the cache.
TEST_F(LifecycleTest, PopUpHooksArriveInOrderAndReplayNothing) {
  firstScene();
  logic->dispatchEventToCache("MSG_X");
  auto pop = layoutPage("RecPop");
  pop->addToScene();
  EXPECT_EQ(hooks, (std::vector<std::string>{"view ctor", "ctrller ctor", "onDidLoadFromCCB", "onAssignVars", "onInitView", "run"}));
  frame();
  EXPECT_EQ(hooks.back(), "onAddToScene");
  EXPECT_EQ(logic->eventCache.size(), 1u);  // pop-ups replay nothing
  EXPECT_EQ(sm->currentPop, pop);
  // The target is the scene page that was current when the pop-up opened.
  EXPECT_EQ(pop->targetPageName, "FirstScene");
}

// A second page with an open name is still created with its view and controller, but addToScene
// neither attaches its root node nor runs its controller. The first one stays untouched.
TEST_F(LifecycleTest, OnePopUpPerName) {
  firstScene();
  auto first = layoutPage("RecPop");
  first->addToScene();
  auto second = layoutPage("RecPop");
  second->addToScene();
  EXPECT_EQ(sm->popUpCount(), 1u);
  EXPECT_EQ(sm->popUp("RecPop"), first);
  EXPECT_FALSE(second->ctrller->running);
  EXPECT_TRUE(first->ctrller->running);
  EXPECT_TRUE(first->view->rootNode->getParent());
  EXPECT_FALSE(second->view->rootNode->getParent());
}

// Walks the order of precedence for the back key: a scene change or a pop box blocks it, then the
// current pop-up may claim it, and otherwise the scene view answers.
TEST_F(LifecycleTest, BackKeyRouting) {
  auto scenePage = firstScene("RecScene");
  auto sceneView = std::dynamic_pointer_cast<RecView>(scenePage->view);
  // Drops the hooks of creation and entry, so the comparison sees the key press alone.
  hooks.clear();
  backKey();
  EXPECT_EQ(hooks, std::vector<std::string>{"RecScene:onPressKeyBack"});

  auto a = layoutPage("RecPop");
  a->addToScene();
  // RecPop would claim the key, but it stops being current once RecPop2 opens, so the next press
  // must not reach it.
  std::dynamic_pointer_cast<RecView>(a->view)->hasBack = true;
  auto b = layoutPage("RecPop2");
  b->addToScene();
  hooks.clear();
  backKey();  // the current pop-up has no onPressBack: the scene view answers
  EXPECT_EQ(hooks, std::vector<std::string>{"RecScene:onPressKeyBack"});

  // Removing RecPop2 makes RecPop current again, and only now does its hasBack count.
  sm->removePopUp("RecPop2");
  EXPECT_EQ(sm->currentPop, a);
  hooks.clear();
  backKey();
  EXPECT_EQ(hooks, std::vector<std::string>{"RecPop:onPressBack"});

  // A pop box on the current page takes the back key away from everything.
  alertbox("hello", 0);
  // The box hangs on the scene page's view although RecPop is the current pop-up, and it still
  // keeps the key from both.
  ASSERT_TRUE(sceneView->nodePopBox);
  hooks.clear();
  backKey();
  EXPECT_TRUE(hooks.empty());
  // The box must be gone before the next check, or it would swallow the key itself and the
  // transition flag would go untested.
  sceneView->realClosePopBox();

  // During a scene change the back key does nothing.
  sm->inTransition = true;
  backKey();
  EXPECT_TRUE(hooks.empty());
  // Put back by hand, because no real change is running that would clear it.
  sm->inTransition = false;
}

// Closing the newest of three pop-ups makes the one opened before it current,
// not the oldest.
TEST_F(LifecycleTest, ClosingTheNewestPopUpMakesThePreviousOneCurrent) {
  // Three pop-ups are needed: closing one of two leaves a single candidate, while here b, the
  // previous one, can be told from a, the oldest.
  firstScene();
  auto a = layoutPage("RecPop");
  a->addToScene();
  auto b = layoutPage("RecPop2");
  b->addToScene();
  // Only b claims the key, so the recorded name also shows that routing follows currentPop.
  std::dynamic_pointer_cast<RecView>(b->view)->hasBack = true;
  auto c = layoutPage("RecPop3");
  c->addToScene();
  sm->removePopUp("RecPop3");
  EXPECT_EQ(sm->currentPop, b);
  hooks.clear();
  backKey();
  EXPECT_EQ(hooks, std::vector<std::string>{"RecPop2:onPressBack"});
}

TEST_F(LifecycleTest, RemovingAPageKeepsTheOpenPopUpCurrent) {
  firstScene();
  auto a = layoutPage("RecPop");
  a->addToScene();
  std::dynamic_pointer_cast<RecView>(a->view)->hasBack = true;
  // A page of another kind removed while the pop-up stays open.
  auto other = BasePage::create(logic, "Other", "testModule", PageOptions{});
  // Attached to a node of the current scene rather than opened through addToScene, so its removal
  // must not disturb currentPop.
  other->addToTargetNode(sm->currentPage->view->rootNode);
  other->removePage();
  EXPECT_EQ(sm->currentPop, a);
  hooks.clear();
  backKey();
  EXPECT_EQ(hooks, std::vector<std::string>{"RecPop:onPressBack"});
}

TEST_F(LifecycleTest, RemovalTwiceIsHarmlessAndListenersGo) {
  firstScene();
  auto lobbyBus = std::make_shared<LogicBus>();
  auto pop = layoutPage("RecPop");
  pop->addToScene();
  // The controller now listens on two buses: MSG_X on the page's logic, registered by run, and
  // this message on a separate one. Removal has to release both.
  pop->ctrller->listen(lobbyBus, "MSG_SOCK_pt_lc_trumpet_not", [](const LogicEvent&) { hook("lobby event"); });
  EXPECT_EQ(logic->listenerCount(), 1u);
  // Held in a local so that its running flag can still be read after the page is removed.
  auto ctrller = pop->ctrller;
  hooks.clear();
  pop->removePage();
  pop->removePage();
  // Two calls give one pair of entries: the second removePage does not fire the hooks again.
  EXPECT_EQ(hooks, (std::vector<std::string>{"onPreRemovePage", "onRemovePage"}));
  EXPECT_EQ(logic->listenerCount(), 0u);
  EXPECT_EQ(lobbyBus->listenerCount(), 0u);
  EXPECT_FALSE(ctrller->running);
  EXPECT_EQ(pop->view, nullptr);
  EXPECT_EQ(sm->popUpCount(), 0u);
  EXPECT_EQ(sm->currentPop, nullptr);
  // Sending after the removal shows that the callback is really out of reach, beyond the listener
  // count being zero.
  lobbyBus->dispatchLogicEvent("MSG_SOCK_pt_lc_trumpet_not");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "lobby event"), 0);
}

TEST_F(LifecycleTest, LeavingSceneTakesItsPopUpsAndReplaysOnlyOnItsOwnLogic) {
  firstScene();
  auto pop = layoutPage("RecPop");
  pop->addToScene();
  // The entering page gets a bus of its own instead of the fixture's. A replay that went over
  // every logic would empty the first bus's cache, and the count of 1 below would fail.
  auto next = codeScene("RecScene", "testModule", std::make_shared<LogicBus>());
  next->enterScene(false);
  logic->dispatchLogicEvent("MSG_X");  // queued on the first logic: its page did not enter
  frame();
  EXPECT_EQ(sm->popUpCount(), 0u);
  EXPECT_EQ(pop->view, nullptr);
  EXPECT_EQ(logic->eventCache.size(), 1u);
  EXPECT_EQ(sm->currentPage, next);
  EXPECT_EQ(sm->oldPage, nullptr);
}

TEST_F(LifecycleTest, SceneChangesInARow) {
  firstScene();
  // Replaced before its entry: it never shows and is removed at once.
  auto skipped = codeScene("RecScene");
  skipped->enterScene(false);
  std::shared_ptr<BasePage> third;
  // The null bus makes codeScene use the fixture's logic, so these pages share one event cache.
  // The lambda holds third by reference and runs inside frame() below, while that local is alive.
  auto second = codeScene("RecPop", "testModule", nullptr, [&] {  // a hook of the next entry starts a further change
    third = codeScene("RecPop2");
    third->enterScene(false);
  });
  second->enterScene(false);
  // No frame has been stepped yet: second's enterScene alone removed the waiting page and logged
  // its end.
  EXPECT_EQ(skipped->view, nullptr);
  EXPECT_EQ(plugins->count("logEventEnd", "testModule_RecScene"), 1u);
  frame();
  ASSERT_TRUE(third);
  EXPECT_TRUE(sm->inTransition);  // the hook's change still runs: events wait for its page
  logic->dispatchLogicEvent("MSG_X");
  EXPECT_EQ(logic->eventCache.size(), 1u);
  // Cleared so that the count below covers only what the entry of third records.
  hooks.clear();
  frame();
  EXPECT_FALSE(sm->inTransition);
  EXPECT_EQ(sm->currentPage, third);
  EXPECT_EQ(second->view, nullptr);
  EXPECT_TRUE(logic->eventCache.empty());
  // The controller of second had also listened for MSG_X; a single entry means its listener was
  // gone when the event was replayed.
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "event MSG_X"), 1);
}

TEST_F(LifecycleTest, MaskTouchClosesThePopUpButTouchesOnItDoNot) {
  firstScene();
  auto pop = layoutPage("RecPop");
  pop->targetX = 600;
  pop->targetY = 300;
  pop->addToScene();
  // Opening completes on this frame, the one that brings onAddToScene, before touches are sent.
  frame();
  // The pop-up spans 600 to 1300 across and 300 to 720 upwards, so (970, 550) lies on it while
  // (100, 100) hits the mask.
  tap({960 + 10, 540 + 10});  // on the pop-up (700 x 420 at 600,300)
  EXPECT_TRUE(sm->hasPopUp("RecPop"));
  tap({100, 100});  // on the mask
  EXPECT_FALSE(sm->hasPopUp("RecPop"));
  EXPECT_EQ(countLogs("click MASK to close"), 1);
}

// Creating a page is enough to set the design size; neither page here is entered. The lobby page
// with the flag on gives 1136 x 640, and the other with the flag off gives 1920 x 1080.
TEST_F(LifecycleTest, DesignSizeFollowsTheMiniGameFlag) {
  lobby->miniGame = true;
  auto page = BasePage::create(logic, "RecPop", "moduleLobby", PageOptions{});
  EXPECT_FLOAT_EQ(engine::director().metrics().width, 1136);
  EXPECT_FLOAT_EQ(engine::director().metrics().height, 640);  // the whole design, centred in 960 x 540
  lobby->miniGame = false;
  BasePage::create(logic, "RecPop", "testModule", PageOptions{});
  EXPECT_FLOAT_EQ(engine::director().metrics().width, 1920);
  EXPECT_FLOAT_EQ(engine::director().metrics().height, 1080);
}

}  // namespace

namespace {

// Answers the two list names with bare nodes, so their touch flags can be read without a layout;
// other names give null.
class ListsView : public LobbyHomeView {
 public:
  using LobbyHomeView::LobbyHomeView;
  std::shared_ptr<engine::Node> main = engine::Node::create();
  std::shared_ptr<engine::Node> mini = engine::Node::create();
  std::shared_ptr<engine::Node> scrollByName(const std::string& name) override {
    return name == "mainGameScroll" ? main : name == "minGameScroll" ? mini : nullptr;
  }
};

// Two pop-ups show that the lists wait for the last one: closing the first leaves touches off, and
// closing the second turns both lists on again.
TEST_F(LifecycleTest, GameListsTakeTouchesOnlyWithoutPopUps) {
  PageRegistry::instance().add<ListsView, BaseCtrller>("testModule", "ListsScene");
  auto page = codeScene("ListsScene");
  page->enterScene(false);
  auto view = std::dynamic_pointer_cast<ListsView>(page->view);
  // The returned pointers are not kept; the pop-ups stay open and are closed by name later.
  layoutPage("RecPop")->addToScene();
  layoutPage("RecPop2")->addToScene();
  EXPECT_FALSE(view->main->isTouchEnabled());
  EXPECT_FALSE(view->mini->isTouchEnabled());
  sm->removePopUp("RecPop");
  EXPECT_FALSE(view->main->isTouchEnabled());
  sm->removePopUp("RecPop2");
  EXPECT_TRUE(view->main->isTouchEnabled());
  EXPECT_TRUE(view->mini->isTouchEnabled());
  sm->removePopUp("RecPop2");  // not open: only logs
  EXPECT_EQ(countLogs("don't have this"), 1);
}

// The loading scene shares the fixture's logic, so its entry could replay the event but leaves it
// cached. RecScene enters next on the same logic and receives it.
TEST_F(LifecycleTest, FakeLoadingPagesReplayNothing) {
  firstScene();
  auto loading = codeScene("FakeLoadingScene", "moduleLobby");
  loading->enterScene(false);
  logic->dispatchLogicEvent("MSG_X");
  frame();
  EXPECT_FALSE(sm->inTransition);
  EXPECT_EQ(logic->eventCache.size(), 1u);  // waits for the next page of this logic
  auto page = layoutPage("RecScene");
  page->enterScene(false);
  frame();
  EXPECT_TRUE(logic->eventCache.empty());
  EXPECT_NE(std::find(hooks.begin(), hooks.end(), "event MSG_X"), hooks.end());
}

TEST_F(LifecycleTest, LobbyPopUpShrinksWhileAMiniGameRuns) {
  firstScene();
  lobby->miniGame = true;
  // Pages are registered by module and name, so RecPop under testModule does not cover the
  // lobby's.
  PageRegistry::instance().add<RecView, RecCtrller>("moduleLobby", "RecPop");
  auto pop = BasePage::create(logic, "RecPop", "moduleLobby", PageOptions{});
  pop->addToScene();
  EXPECT_FLOAT_EQ(pop->view->rootNode->getScaleX(), 0.6f);
  EXPECT_FLOAT_EQ(pop->view->rootNode->getScaleY(), 0.6f);
}

TEST_F(LifecycleTest, VipIcon) {
  auto scenePage = firstScene();
  auto sprite = engine::Sprite::create();
  // The image of the level and kind; levels above 12 show level 12.
  const std::pair<int, int> shown[] = {{3, 0}, {12, 1}, {13, 0}, {99, 1}};
  // Matched by index: level 3 of kind 0 is viplblx3, level 12 of kind 1 is viplbl12, level 13 of
  // kind 0 is held at viplblx12, and level 99 of kind 1 at viplbl12. Kind 0 therefore adds the x.
  const char* files[] = {"images/VIP/viplblx3.png", "images/VIP/viplbl12.png", "images/VIP/viplblx12.png",
                         "images/VIP/viplbl12.png"};
  for (size_t i = 0; i < std::size(shown); ++i) {
    scenePage->view->showVipIcon(sprite, shown[i].first, shown[i].second);
    EXPECT_TRUE(sprite->isVisible());
    // Stops the test here on a missing image, since the next line dereferences the texture.
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->key(), files[i]) << shown[i].first;
  }
  // Level 0 has no icon, so the sprite is hidden.
  scenePage->view->showVipIcon(sprite, 0, 0);
  EXPECT_FALSE(sprite->isVisible());
  plugins->switches["novip"] = true;
  scenePage->view->showVipIcon(sprite, 5, 1);
  EXPECT_FALSE(sprite->isVisible());
}

TEST_F(LifecycleTest, MenuKeyOpensTheDebugPanelOnlyInTestMode) {
  firstScene();
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Menu);
  EXPECT_TRUE(lobby->calls.empty());
  IS_TEST_MODE = 1;
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Menu);
  // The mode is a global that outlives the fixture, so it is reset before the check, whatever its
  // outcome.
  IS_TEST_MODE.reset();
  EXPECT_EQ(lobby->calls, std::vector<std::string>{"showDebugLayer"});
}

}  // namespace

namespace {

// Shares only BaseView with RecView, so it cannot be cast to RecView.
class OtherView : public BaseView {
 public:
  using BaseView::BaseView;
};

class RecCtrllerOfRecView : public TypedCtrller<RecView> {
 public:
  using TypedCtrller::TypedCtrller;
};

TEST_F(LifecycleTest, TypedControllerGetsItsViewOrReportsAnotherKind) {
  PageRegistry::instance().add<RecView, RecCtrllerOfRecView>("testModule", "TypedScene");
  auto page = BasePage::create(logic, "TypedScene", "testModule", PageOptions{});
  auto c = std::dynamic_pointer_cast<RecCtrllerOfRecView>(page->ctrller);
  ASSERT_TRUE(c);
  // The typed getter returns the page's own view, not a copy.
  EXPECT_EQ(c->getView(), page->view);

  // Registered by hand with a view of another kind: said when bound.
  PageRegistry::instance().add(
      "testModule", "MixedScene",
      [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<OtherView>(p, m, i); },
      [](const std::string& p, const std::string& m, const Json& i) {
        return std::make_shared<RecCtrllerOfRecView>(p, m, i);
      });
  auto mixed = BasePage::create(logic, "MixedScene", "testModule", PageOptions{});
  auto mc = std::dynamic_pointer_cast<RecCtrllerOfRecView>(mixed->ctrller);
  ASSERT_TRUE(mc);
  // The page is still created with a mismatched view: getView gives null and one log line names
  // the page. Code in a typed controller has to allow for that null.
  EXPECT_EQ(mc->getView(), nullptr);
  EXPECT_EQ(countLogs("MixedScene: the controller's view is of another kind"), 1);
}

// Adds nothing to LogicBus; its type alone decides whether the typed controller accepts it.
class TableBus : public LogicBus {};

class RecCtrllerOfTableBus : public TypedCtrller<RecView, TableBus> {
 public:
  using TypedCtrller::TypedCtrller;
};

TEST_F(LifecycleTest, ControllerTypedByItsLogicGetsItOrNothing) {
  PageRegistry::instance().add<RecView, RecCtrllerOfTableBus>("testModule", "TableScene");
  auto table = std::make_shared<TableBus>();
  auto page = BasePage::create(table, "TableScene", "testModule", PageOptions{});
  auto c = std::dynamic_pointer_cast<RecCtrllerOfTableBus>(page->ctrller);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getLogic(), table);
  EXPECT_EQ(c->getView(), page->view);

  // The same page over a logic of another kind: no logic of the controller's kind.
  auto other = BasePage::create(logic, "TableScene", "testModule", PageOptions{});
  auto oc = std::dynamic_pointer_cast<RecCtrllerOfTableBus>(other->ctrller);
  ASSERT_TRUE(oc);
  // The typed getter and the plain member differ here: a LogicBus is not a TableBus, so getLogic
  // gives null, while logic still holds the bus.
  EXPECT_EQ(oc->getLogic(), nullptr);
  EXPECT_EQ(oc->logic, logic);
}

}  // namespace
