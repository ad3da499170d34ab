// The layout loader's binding rules: owner callbacks and outlets, document
// controllers from the registry, keyframe callbacks by kind, auto-play, the
// table-view helpers, the JSON node-list reader, and bad files.
#include <cmath>
#include <filesystem>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/PageView.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "platform/FileUtils.h"
#include "qapFW/ui/BaseTableViewLayer.h"
#include "qapFW/ui/CCBReader.h"
#include "UiTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A layout with two buttons (one without a mask), a menu item, a label
// outlet, a document outlet and callback, and timeline calls of kinds 1, 2, 3.
const char* kLayout = R"({
  "documentController": "testControll",
  "autoPlaySequenceId": 0,
  "sequences": [ { "id": 0, "name": "intro", "duration": 1.0,
                   "callbacks": [ {"time": 0.5, "name": "1:onDocHalf"}, {"time": 1.0, "name": "2:onOwnerEnd"},
                                  {"time": 1.0, "name": "3:onNever"} ] } ],
  "root": { "type": "Layer", "children": [
    { "type": "ControlButton", "title": "A", "preferredSize": [200, 80], "position": [300, 300],
      "outlet": {"name": "btnA"}, "callback": {"name": "onPressA", "events": 32} },
    { "type": "ControlButton", "title": "B", "preferredSize": [200, 80], "position": [700, 300],
      "outlet": {"name": "btnB"}, "callback": {"name": "onPressB"} },
    { "type": "ControlButton", "title": "C", "preferredSize": [200, 80], "position": [1100, 300],
      "callback": {"name": "onMissing", "events": 32} },
    { "type": "ControlButton", "title": "D", "preferredSize": [200, 80], "position": [1500, 300],
      "callback": {"name": "onDocPress", "target": "doc", "events": 33} },
    { "type": "Label", "text": "hi", "position": [100, 900], "outlet": {"name": "labelHi"},
      "keyframes": { "0": { "opacity": [ {"t": 0, "v": 0}, {"t": 1, "v": 255} ] } } },
    { "type": "Sprite", "file": "images/demo/panel.png", "position": [500, 900], "outlet": {"name": "docSprite", "target": "doc"} },
    { "type": "Menu", "children": [
      { "type": "MenuItemImage", "normal": "images/demo/button.png", "position": [900, 700],
        "callback": {"name": "onItem", "events": 32} } ] }
  ] }
})";

// Each declared name ties a layout entry to a member or a lambda, and the counters record what was
// called. The lambdas capture this, so an Owner must stay at the address where it was built.
class Owner : public CCBOwner {
 public:
  Owner() {
    declareOutlet("btnA", btnA);
    declareOutlet("labelHi", labelHi);
    declareOutlet("btnB", wrongKind);  // a button is no label
    // A callback may take the sender and the event or, as with onPressB, no arguments at all.
    declareCallback("onPressA", [this](Node* s, int e) { pressesA.push_back({s, e}); });
    declareCallback("onPressB", [this] { ++pressesB; });
    declareCallback("onItem", [this] { ++items; });
    declareCallback("onOwnerEnd", [this] { ++ownerEnd; });
    // onNever is declared here and in Controller, so a count of 0 shows that the call was ignored
    // and not that its target was missing.
    declareCallback("onNever", [this] { ++never; });
  }
  ControlButtonPtr btnA;
  LabelPtr labelHi;
  LabelPtr wrongKind;
  // The sender pointers are kept for comparison only and own nothing.
  std::vector<std::pair<Node*, int>> pressesA;
  int pressesB = 0, items = 0, ownerEnd = 0, never = 0;
};

// Stands in the registry under the layout's documentController name and receives the entries with
// target "doc" and the timeline calls of kind 1.
class Controller : public CCBOwner {
 public:
  Controller() {
    declareOutlet("docSprite", docSprite);
    declareCallback("onDocPress", [this](Node*, int e) { docEvents.push_back(e); });
    declareCallback("onDocHalf", [this] { ++half; });
    declareCallback("onNever", [this] { ++never; });
  }
  SpritePtr docSprite;
  std::vector<int> docEvents;
  int half = 0, never = 0;
};

// Writes layouts into a directory of its own and loads them through the normal search paths. The
// files end in .ccbi.json while the tests ask for .ccbi, so the loader's name mapping is exercised
// too.
class LayoutLoaderTest : public UiTest {
 protected:
  void SetUp() override {
    // The base fixture comes first here and last in TearDown, because load() needs its scene.
    UiTest::SetUp();
    dir = fs::temp_directory_path() / ("ddz_layouts_" + std::to_string(::getpid()));
    fs::create_directories(dir / "interfaces");
    platform::addSearchPath(dir.string(), true);
    write("interfaces/Test.ccbi.json", kLayout);
    // The registry is global. A controller left from another test would be found by name and
    // change which bindings are made, so it is cleared on both sides of a test.
    ccb.clear();
  }
  void TearDown() override {
    ccb.clear();
    platform::removeSearchPath(dir.string());
    fs::remove_all(dir);
    UiTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) { platform::writeAll((dir / name).string(), text); }
  // Each load gets a new proxy, and the root joins the scene so that taps and frames reach it. The
  // owner goes in as a raw pointer, so the caller decides how long it lives.
  NodePtr load(const std::string& file, CCBOwner* owner) {
    NodePtr root = CCBuilderReaderLoad(file, CCBProxy::create(), owner);
    if (root) scene->addChild(root);
    return root;
  }
  fs::path dir;
};

}  // namespace

// Without a proxy the result is a null pointer, unlike a bad file, which gives an empty node.
TEST_F(LayoutLoaderTest, NoProxyGivesNothing) {
  Owner owner;
  EXPECT_EQ(CCBuilderReaderLoad("interfaces/Test.ccbi", nullptr, &owner), nullptr);
  EXPECT_FALSE(owner.btnA);
}

TEST_F(LayoutLoaderTest, OwnerBindings) {
  auto owner = std::make_shared<Owner>();
  NodePtr root = load("interfaces/Test.ccbi", owner.get());
  ASSERT_TRUE(root);
  ASSERT_TRUE(owner->btnA);
  ASSERT_TRUE(owner->labelHi);
  EXPECT_EQ(owner->labelHi->getString(), "hi");
  // The lookup by name knows btnB whatever its type, while the typed member stays empty and one
  // log line names the mismatch.
  EXPECT_EQ(owner->outlet("btnB")->getParent(), root.get());  // every outlet by name
  EXPECT_FALSE(owner->wrongKind);                               // wrong kind: member left empty
  EXPECT_EQ(countLogs("btnB"), 1);

  tap(300, 300);
  ASSERT_EQ(owner->pressesA.size(), 1u);
  EXPECT_EQ(owner->pressesA[0].first, owner->btnA.get());
  EXPECT_EQ(owner->pressesA[0].second, kControlEventTouchUpInside);

  tap(700, 300);  // no mask in the file: no binding
  EXPECT_EQ(owner->pressesB, 0);
  // A callback without an event mask is skipped silently; a name the owner lacks, as checked next,
  // is logged.
  EXPECT_EQ(countLogs("onPressB"), 0);

  EXPECT_EQ(countLogs("onMissing"), 1);  // warned once, loading went on
  tap(1100, 300);

  tap(900, 700);  // menu item callback
  EXPECT_EQ(owner->items, 1);
}

// SetUp cleared the registry, so "testControll" finds nobody. The document callback is then
// dropped without a log line, and the timeline still runs for the owner.
TEST_F(LayoutLoaderTest, UnregisteredControllerGetsNothingAndTimelinesStillRun) {
  auto owner = std::make_shared<Owner>();
  NodePtr root = load("interfaces/Test.ccbi", owner.get());
  tap(1500, 300);  // document callback without a controller: unbound
  EXPECT_EQ(countLogs("onDocPress"), 0);
  // 70 frames run past the end of the timeline at 1.0, so the call at that time has fired and the
  // opacity has reached its last key.
  frame(70);
  EXPECT_EQ(owner->ownerEnd, 1);  // kind 2 goes to the owner
  EXPECT_EQ(owner->never, 0);     // kind 3 is ignored
  EXPECT_EQ(owner->labelHi->getOpacity(), 255);
}

TEST_F(LayoutLoaderTest, DocumentControllerBindings) {
  auto owner = std::make_shared<Owner>();
  auto controller = std::make_shared<Controller>();
  // The controller has to be registered before the load, which looks the name up to bind outlets
  // and callbacks.
  ccb.set("testControll", controller);
  NodePtr root = load("interfaces/Test.ccbi", owner.get());
  ASSERT_TRUE(controller->mAnimationManager);
  EXPECT_EQ(controller->mAnimationManager->getDocumentControllerName(), "testControll");
  ASSERT_TRUE(controller->docSprite);
  EXPECT_FALSE(owner->outlet("docSprite"));  // a document outlet is not the owner's

  // Auto-play started at once with the values of time 0.
  EXPECT_EQ(owner->labelHi->getOpacity(), 0);
  EXPECT_EQ(controller->mAnimationManager->getRunningSequenceName(), "intro");
  // 31 frames pass the call at 0.5 but not the end at 1.0; the next 30 make 61 in all and pass the
  // end.
  frame(31);
  EXPECT_EQ(controller->half, 1);
  EXPECT_EQ(owner->ownerEnd, 0);
  frame(30);
  EXPECT_EQ(owner->ownerEnd, 1);
  EXPECT_EQ(controller->never, 0);
  EXPECT_EQ(owner->labelHi->getOpacity(), 255);

  // The mask 33 binds touch down and touch up inside.
  tap(1500, 300);
  // 33 is 1 + 32, so a single tap reports two events, the touch down before the touch up inside.
  EXPECT_EQ(controller->docEvents, (std::vector<int>{kControlEventTouchDown, kControlEventTouchUpInside}));

  // Replaying a timeline by name.
  controller->mAnimationManager->runAnimationsForSequenceNamed("intro");
  // The opacity falls from 255 to 0 without a frame in between, so a replay applies its first keys
  // at once, as auto-play does.
  EXPECT_EQ(owner->labelHi->getOpacity(), 0);
}

TEST_F(LayoutLoaderTest, ControllerWithoutTheCallbackIsWarned) {
  auto controller = std::make_shared<CCBOwner>();
  // A bare CCBOwner declares nothing, so the name is found but the callback is not. That case is
  // logged, whereas an unregistered controller is passed over silently.
  ccb.set("testControll", controller);
  load("interfaces/Test.ccbi", nullptr);
  EXPECT_EQ(countLogs("testControll"), 1);
  EXPECT_EQ(countLogs("onDocPress"), 1);
  tap(1500, 300);  // nothing bound, nothing breaks
}

TEST_F(LayoutLoaderTest, TwoOwnersGetTheirOwnTreesAndTheLastRegistrationWins) {
  auto first = std::make_shared<Owner>(), second = std::make_shared<Owner>();
  auto c1 = std::make_shared<Controller>(), c2 = std::make_shared<Controller>();
  ccb.set("testControll", c1);
  NodePtr r1 = load("interfaces/Test.ccbi", first.get());
  // The registry is read at load time. Replacing the entry changes what the next load finds and
  // leaves the first tree with c1.
  ccb.set("testControll", c2);
  NodePtr r2 = load("interfaces/Test.ccbi", second.get());
  EXPECT_NE(first->btnA, second->btnA);
  EXPECT_EQ(first->btnA->getParent(), r1.get());
  EXPECT_EQ(second->btnA->getParent(), r2.get());
  EXPECT_EQ(ccb.get("testControll"), c2);
  // Two empty managers would compare equal, so this also proves that at least one was set.
  EXPECT_NE(c1->mAnimationManager, c2->mAnimationManager);
  // Both trees have their button at the same place. Hiding the second lets the tap reach the first
  // and shows that a hidden tree takes no touches.
  r2->setVisible(false);
  tap(300, 300);
  EXPECT_EQ(first->pressesA.size(), 1u);
  EXPECT_EQ(second->pressesA.size(), 0u);
}

TEST_F(LayoutLoaderTest, OwnerGoneBeforeItsControlsCallsNothing) {
  auto owner = std::make_shared<Owner>();
  int calls = 0;  // outlives the owner
  // The lambda captures the local counter instead of this, so a late call would be counted and not
  // touch a destroyed Owner.
  owner->declareCallback("onPressA", [&calls](Node*, int) { ++calls; });
  NodePtr root = load("interfaces/Test.ccbi", owner.get());
  // Holding the button proves that the control outlives its owner, so the silence after the tap
  // comes from the binding and not from a missing button.
  auto button = owner->btnA;
  ASSERT_TRUE(button);
  // This was the only shared pointer to the owner, since load took a raw one, so the Owner is
  // destroyed here.
  owner.reset();
  tap(300, 300);  // no crash, no call
  EXPECT_EQ(calls, 0);
}

TEST_F(LayoutLoaderTest, LayoutWithoutTimelinesReturnsItsRoot) {
  write("interfaces/Plain.ccbi.json",
        R"({"root": {"type": "Node", "children": [ {"type": "Label", "text": "x", "outlet": {"name": "labelHi"}} ]}})");
  Owner owner;
  NodePtr root = load("interfaces/Plain.ccbi", &owner);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getChildrenCount(), 1u);
  ASSERT_TRUE(owner.labelHi);
  // With no sequences and no documentController in the file, the owner is given no animation
  // manager.
  EXPECT_FALSE(owner.mAnimationManager);
}

TEST_F(LayoutLoaderTest, PageTableAndBatchKinds) {
  write("interfaces/Views.ccbi.json", R"({"root": {"type": "Node", "children": [
      {"type": "PageView", "viewSize": [400, 300], "outlet": {"name": "pages"}, "children": [
         {"type": "Label", "text": "p0", "position": [10, 20]}, {"type": "Label", "text": "p1", "position": [10, 20]} ]},
      {"type": "TableView", "viewSize": [300, 500], "outlet": {"name": "table"}},
      {"type": "SpriteBatchNode", "file": "images/demo/panel.png", "outlet": {"name": "batch"}, "children": [
         {"type": "Sprite", "file": "images/demo/panel.png"} ]} ]}})");
  Owner owner;
  load("interfaces/Views.ccbi", &owner);
  auto pages = owner.outletAs<PageView>("pages");
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->getPageCount(), 2u);
  // The label is at x = 10 inside its page, and page 1 begins at 400, which gives 410. Two pages
  // of 400 make the container 800 wide.
  EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(410, 20));  // page 1 starts one view width on
  EXPECT_EQ(pages->getContainer()->getContentSize().width, 800);
  auto table = owner.outletAs<TableView>("table");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->getViewSize(), Size(300, 500));
  // The file names neither direction nor fill order, so these are the values the loader gives a
  // table view by default.
  EXPECT_EQ(table->getDirection(), ScrollDirection::Vertical);
  EXPECT_EQ(table->getVerticalFillOrder(), TableViewFillOrder::TopDown);
  auto batch = owner.outletAs<SpriteBatchNode>("batch");
  ASSERT_TRUE(batch);
  EXPECT_TRUE(batch->getTexture());
  // The batch takes its texture from its own file entry and still gets its sprite as a child.
  EXPECT_EQ(batch->getChildrenCount(), 1u);
}

// A file that is absent or can't be parsed gives a node that is not null and has no children, so
// callers can add it to the scene without a check.
TEST_F(LayoutLoaderTest, BadFilesGiveAnEmptyNode) {
  write("interfaces/Broken.ccbi.json", "{ not json");
  write("interfaces/Odd.ccbi.json", R"({"root": {"type": "Gizmo", "children": [ {"type": "Node"}, 5 ]}})");
  Owner owner;
  for (const char* f : {"interfaces/Absent.ccbi", "interfaces/Broken.ccbi"}) {
    SCOPED_TRACE(f);
    NodePtr root = load(f, &owner);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildrenCount(), 0u);
  }
  NodePtr odd = load("interfaces/Odd.ccbi", &owner);
  EXPECT_EQ(odd->getChildrenCount(), 1u);  // unknown kind read as a node; the stray child skipped
  EXPECT_EQ(countLogs("Gizmo"), 1);
}

// Numbers beyond the layout range (a root as tall as 1e80, a clipping scroll
// view inside it, a scale and a keyframe beyond the range) are logged and left at
// their defaults, and the frame draws with finite numbers only.
TEST_F(LayoutLoaderTest, NumbersOutOfRangeKeepTheDefault) {
  // 1e80 and 1e300 don't fit a float at all, while the scale of 1e9 does and is refused only by
  // the layout range. Both sorts have to be caught before they reach a node.
  write("interfaces/Huge.ccbi.json", R"({"autoPlaySequenceId": 0,
    "sequences": [ { "id": 0, "name": "t", "duration": 1.0 } ],
    "root": { "type": "Layer", "size": [1920, 1e80], "children": [
      { "type": "ScrollView", "name": "sv", "viewSize": [600, 1e80], "size": [600, 400], "clipsToBounds": true,
        "position": [100, 100], "children": [ { "type": "LayerColor", "color": [255, 0, 0], "size": [600, 400] } ] },
      { "type": "Sprite", "name": "big", "file": "images/demo/panel.png", "scale": 1e9, "position": [-1e300, 5] },
      { "type": "Node", "name": "moved", "keyframes": { "0": { "position": [ {"t": 0, "v": [1e80, 10]} ] } } } ] } })");
  Owner owner;
  NodePtr root = load("interfaces/Huge.ccbi", &owner);
  ASSERT_TRUE(root);
  const Size display = director().getVisibleSize();
  // The whole size falls back to the visible size, not just the height that was too large.
  EXPECT_EQ(root->getContentSize(), display);
  auto big = root->getChildByName("big");
  ASSERT_TRUE(big);
  EXPECT_FLOAT_EQ(big->getScaleX(), 1);
  // One bad number rejects the pair: y was a valid 5 and still ends as 0.
  EXPECT_EQ(big->getPosition(), Vec2(0, 0));
  auto sv = std::dynamic_pointer_cast<ScrollView>(root->getChildByName("sv"));
  ASSERT_TRUE(sv);
  EXPECT_TRUE(std::isfinite(sv->getViewSize().height));
  EXPECT_LE(sv->getViewSize().height, 100000);
  // The file holds five such numbers: the root height, the view height, the scale, the sprite's x
  // and the keyframe's x. The check asks for at least four lines.
  EXPECT_GE(countLogs("out of range"), 4);
  // The timeline plays from the load on, so this frame would carry a bad keyframe value into the
  // position and the drawing.
  director().stepFrame(0.1);
  auto moved = root->getChildByName("moved");
  ASSERT_TRUE(moved);
  EXPECT_LE(std::fabs(moved->getPositionX()), 100000);
}

TEST_F(LayoutLoaderTest, IncludedLayoutsBindToTheSameOwner) {
  // Inner names its own controller, which must be found in the registry even though the file is
  // loaded only through Outer.
  write("interfaces/Inner.ccbi.json",
        R"({"documentController": "innerControll", "root": {"type": "Node", "children": [
             {"type": "Label", "text": "inner", "outlet": {"name": "labelHi"}} ]}})");
  write("interfaces/Outer.ccbi.json",
        R"({"root": {"type": "Node", "children": [ {"type": "CCBFile", "file": "interfaces/Inner.ccbi"} ]}})");
  write("interfaces/Loop.ccbi.json",
        R"({"root": {"type": "Node", "children": [ {"type": "CCBFile", "file": "interfaces/Loop.ccbi"} ]}})");
  Owner owner;
  auto inner = std::make_shared<CCBOwner>();
  ccb.set("innerControll", inner);
  load("interfaces/Outer.ccbi", &owner);
  // Outer has no outlet itself, so this label can only come from the included file, bound to the
  // owner given for the outer load.
  ASSERT_TRUE(owner.labelHi);
  EXPECT_EQ(owner.labelHi->getString(), "inner");
  EXPECT_TRUE(inner->mAnimationManager);
  NodePtr loop = load("interfaces/Loop.ccbi", &owner);  // includes itself: stops, no crash
  EXPECT_TRUE(loop);
}

// A layout that includes itself six times grows past the node budget long
// before the include depth stops it (6^8 trees held the client for minutes):
// the whole layout is refused with a log line and binds nothing.
TEST_F(LayoutLoaderTest, ASelfIncludingFanIsRefusedPastTheNodeBudget) {
  std::string kids;
  // The comma goes before each entry but the first, which keeps the list valid JSON.
  for (int i = 0; i < 6; ++i) kids += std::string(i ? "," : "") + R"({"type": "CCBFile", "file": "interfaces/Fan.ccbi"})";
  // Every tree has at least a node and a label. Five full levels hold 1 + 6 + 36 + 216 + 1296 =
  // 1555 trees or 3110 nodes, and a sixth would add 7776 trees, far beyond 5000.
  write("interfaces/Fan.ccbi.json", R"({"root": {"type": "Node", "children": [
      {"type": "Label", "text": "fan", "outlet": {"name": "labelHi"}}, )" + kids + "]}}");
  Owner owner;
  NodePtr root = load("interfaces/Fan.ccbi", &owner);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getChildrenCount(), 0u);
  // The label stands before the includes in the file, yet its outlet must stay empty: a refused
  // layout leaves no partial bindings behind.
  EXPECT_FALSE(owner.labelHi);
  // One line for the whole load, not one for each include that was cut short.
  EXPECT_EQ(countLogs("refused: more than 5000 nodes"), 1);
  // A layout within the budget still loads afterwards with the same loader.
  load("interfaces/Test.ccbi", &owner);
  // The node count has to start afresh with each load, or the refused layout would use up the
  // budget of this one.
  EXPECT_TRUE(owner.labelHi);
}

TEST_F(LayoutLoaderTest, JsonNodeListReader) {
  write("interfaces/list.json", R"({"nodeList": [ {"a": 1}, {"b": 2} ], "other": 3})");
  CCBJsonReader reader("interfaces/list.json");
  ASSERT_TRUE(reader.ok());
  // The list is null until read() fills it, so a successful open alone gives no nodes.
  EXPECT_TRUE(reader.nodeList().is_null());
  EXPECT_EQ(reader.read().size(), 2u);
  EXPECT_EQ(reader.nodeList()[1]["b"], 2);
  CCBJsonReader missing("interfaces/none.json");
  EXPECT_FALSE(missing.ok());
  // Reading a file that didn't open returns null and doesn't throw.
  EXPECT_TRUE(missing.read().is_null());
  proxySetUser(Json::object());  // does nothing
}

TEST_F(LayoutLoaderTest, InitdataFillsAndReplacesTheTableView) {
  auto layer = Layer::create();
  scene->addChild(layer);
  // This child stands for old content: initdata clears the layer, so the count below is 1 and not
  // 2.
  layer->addChild(Node::create());
  int scrolls = 0;
  TableViewSource src;
  src.cellSizeForTable = [](TableView*, long) { return Size(300, 100); };
  src.numberOfCellsInTableView = [](TableView*) { return 20L; };
  src.tableCellAtIndex = [](TableView* t, long) {
    // A cell from the free queue is used first, and a new one is created only when the queue is
    // empty.
    auto c = t->dequeueCell();
    return c ? c : TableViewCell::create();
  };
  src.onTableViewScroll = [&](TableView*) { ++scrolls; };

  BaseTableViewLayer::initdata(layer, Size(300, 400), Json(1), Json{{"k", "v"}}, src);
  auto helper = BaseTableViewLayer::extend(layer);
  ASSERT_EQ(layer->getChildrenCount(), 1u);
  auto first = helper->tableView();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getParent(), layer.get());
  EXPECT_EQ(first->getVerticalFillOrder(), TableViewFillOrder::TopDown);
  EXPECT_EQ(first->getDirection(), ScrollDirection::Vertical);
  EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(first->getPosition(), Vec2(0, 0));
  // Cells of 100 units fill a view of 400 with four; the later height of 200 shows two.
  EXPECT_EQ(first->cellsInView().size(), 4u);
  EXPECT_EQ(helper->type, 1);
  EXPECT_EQ(helper->data["k"], "v");
  // Nobody dragged the table, so setting it up must already call the scroll handler.
  EXPECT_GT(scrolls, 0);

  // A second initdata replaces the table view.
  src.onTableViewScroll = nullptr;
  BasePageViewLayer::create(Json(), layer);
  BasePageViewLayer::initdata(layer, Size(300, 200), Json("page"), Json(), src);
  ASSERT_EQ(layer->getChildrenCount(), 1u);
  auto page = BasePageViewLayer::extend(layer);
  // first still holds the old table view, so its address can't be reused and the comparison is
  // reliable.
  EXPECT_NE(page->tableView(), first);
  EXPECT_EQ(page->type, "page");
  EXPECT_EQ(page->tableView()->cellsInView().size(), 2u);
  BaseTableViewLayer::initdata(layer, Size(300, 400), Json(2), Json(), src);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  EXPECT_EQ(helper->type, 2);
  // extend gives back the helper already tied to the layer, even after a page view was set up on
  // it, so the earlier helper shows the new type.
  EXPECT_EQ(BaseTableViewLayer::extend(layer), helper);
}
