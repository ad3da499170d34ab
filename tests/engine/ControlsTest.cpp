// Controls in the headless stage: button presses and states, edit-box
// editing events and filters, slider values, menu items, scroll views.
#include <SDL_keycode.h>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/MenuItem.h"
#include "engine/PageView.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "ui/UiTestEnv.h"

using namespace engine;

namespace {

// The button is returned without a parent, so a caller that wants touches to reach it has to add
// it to the scene or to a scroll view.
ControlButtonPtr makeButton(Vec2 at) {
  auto b = ControlButton::create("OK", "Helvetica", 30, Scale9Sprite::create("images/demo/button.png"));
  b->setPreferredSize(Size(200, 80));
  b->setPosition(at);
  return b;
}

// A scroll view of the given view size and direction over content of `content` size.
ScrollViewPtr makeScrollView(Size view, ScrollDirection dir, Size content, Vec2 at = {0, 0}) {
  // The view size is the window and the content size is what scrolls behind it. With the view at
  // (100, 100), a child at (300, 200) is touched at (400, 300) until the content moves.
  auto sv = ScrollView::create(view);
  sv->setDirection(dir);
  sv->setContentSize(content);
  sv->setPosition(at);
  return sv;
}

// Stores events and senders in step, so the same index in both vectors belongs to one call. The
// handler captures this, so a recorder must stay in place and outlive any call to its handler. The
// sender pointers do not own their nodes and are meant for comparing.
struct Recorder {
  std::vector<int> events;
  std::vector<Node*> senders;
  Control::Handler handler() {
    return [this](Node* s, int e) {
      events.push_back(e);
      senders.push_back(s);
    };
  }
  int count(int e) const { return int(std::count(events.begin(), events.end(), e)); }
};

}  // namespace

TEST_F(UiTest, ButtonTouchUpInsideReportsTheSender) {
  auto b = makeButton({500, 500});
  scene->addChild(b);
  Recorder r;
  // One registration covers both bits of the mask, yet the handler is called once per event with
  // that event's own value.
  b->addHandler(r.handler(), kControlEventTouchUpInside | kControlEventTouchDown);
  tap(500, 500);
  // This has to be an ASSERT, since the next check reads index 1 of the senders.
  ASSERT_EQ(r.events, (std::vector<int>{kControlEventTouchDown, kControlEventTouchUpInside}));
  EXPECT_EQ(r.senders[1], b.get());
  EXPECT_FALSE(b->isHighlighted());
  EXPECT_FLOAT_EQ(b->getScale(), 1.0f);  // zoom is undone on release
}

TEST_F(UiTest, ButtonPressCases) {
  // A row gives where the finger goes down and up, the state of the button, and how many events of
  // either kind must result. A press that starts off the button yields neither, even when it is
  // released on it.
  struct Case {
    const char* what;
    Vec2 down, up;
    bool enabled, visible;
    int upInside, upOutside;
  };
  const Case cases[] = {
      {"inside", {500, 500}, {520, 510}, true, true, 1, 0},
      {"released outside", {500, 500}, {900, 900}, true, true, 0, 1},
      {"began outside", {900, 900}, {500, 500}, true, true, 0, 0},
      {"disabled", {500, 500}, {500, 500}, false, true, 0, 0},
      {"hidden", {500, 500}, {500, 500}, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = makeButton({500, 500});
    scene->addChild(b);
    b->setEnabled(c.enabled);
    b->setVisible(c.visible);
    Recorder r;
    b->addHandler(r.handler(), kControlEventTouchUpInside | kControlEventTouchUpOutside);
    touch(TouchPhase::Began, c.down.x, c.down.y);
    // The finger is moved to the release point before the touch ends, as in a real gesture, so the
    // button can follow it leaving or entering.
    touch(TouchPhase::Moved, c.up.x, c.up.y);
    touch(TouchPhase::Ended, c.up.x, c.up.y);
    EXPECT_EQ(r.count(kControlEventTouchUpInside), c.upInside);
    EXPECT_EQ(r.count(kControlEventTouchUpOutside), c.upOutside);
    // The next row puts its button in the same place, so this one has to go or both would lie
    // under the touch.
    b->removeFromParent();
  }
}

TEST_F(UiTest, DisabledButtonShowsItsDisabledLook) {
  auto b = makeButton({500, 500});
  b->setBackgroundImageForState("images/demo/button_disabled.png", ControlState::Disabled);
  b->setTitleForState("wait", ControlState::Disabled);
  scene->addChild(b);
  // Kept to compare identity: disabling must switch to a different background object, and enabling
  // must bring this very one back.
  auto normalBg = b->getCurrentBackground();
  b->setEnabled(false);
  EXPECT_EQ(b->getState(), ControlState::Disabled);
  EXPECT_NE(b->getCurrentBackground(), normalBg);
  EXPECT_EQ(b->getTitleLabel()->getString(), "wait");
  b->setEnabled(true);
  EXPECT_EQ(b->getCurrentBackground(), normalBg);
  EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
  // A state without its own title falls back to the normal one.
  EXPECT_EQ(b->getTitleForState(ControlState::Highlighted), "OK");
}

TEST_F(UiTest, ButtonSizeFollowsPreferredSizeAndTitle) {
  auto b = makeButton({500, 500});
  EXPECT_EQ(b->getContentSize(), Size(200, 80));
  // The preferred width of 200 acts as a minimum while the background adjusts to the title.
  // Turning the adjustment off brings back exactly 200 x 80, although the long title stays.
  b->setTitleForState("a much longer title than fits in two hundred units", ControlState::Normal);
  EXPECT_GT(b->getContentSize().width, 200);
  b->setAdjustBackgroundImage(false);
  EXPECT_EQ(b->getContentSize(), Size(200, 80));
}

TEST_F(UiTest, HandlerMayRemoveTheButton) {
  auto b = makeButton({500, 500});
  scene->addChild(b);
  int calls = 0;
  // The handler removes the sender in the middle of its own event. With the test's pointer reset,
  // the scene's reference is the last lasting one, so the touch code must cope with the button
  // going away during the call.
  b->addHandler([&](Node* sender, int) {
    ++calls;
    sender->removeFromParent();
  }, kControlEventTouchUpInside);
  b.reset();  // only the scene holds it now
  tap(500, 500);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(UiTest, ZeroMaskRegistersNothing) {
  auto b = makeButton({500, 500});
  // An id of 0 stands for no registration, and the handler count confirms that nothing was stored.
  EXPECT_EQ(b->addHandler([](Node*, int) {}, 0), 0);
  EXPECT_EQ(b->handlerCount(), 0u);
}

TEST_F(UiTest, ButtonInsideDraggedScrollViewIsNoPress) {
  auto sv = makeScrollView(Size(600, 400), ScrollDirection::Horizontal, Size(1800, 400), {100, 100});
  scene->addChild(sv);
  auto b = makeButton({300, 200});
  sv->addChild(b);
  Recorder r;
  b->addHandler(r.handler(), kControlEventTouchUpInside);
  // The finger moves 100 to the left, so the scroll view takes the gesture over and the button
  // must not report a press.
  drag({400, 300}, {300, 300});  // a swipe that starts on the button
  EXPECT_EQ(r.count(kControlEventTouchUpInside), 0);
  EXPECT_LT(sv->getContentOffset().x, -50);  // the list moved
  // Lets the content come to rest, because the tap position below is worked out from the current
  // offset.
  frame(60);
  // The button's x on the stage is view + offset + its place in the content; an offset of -100,
  // for instance, gives 100 - 100 + 300 = 300.
  tap(100 + sv->getContentOffset().x + 300, 300);  // a plain tap still presses
  EXPECT_EQ(r.count(kControlEventTouchUpInside), 1);
}

TEST_F(UiTest, ScrollViewChildGoesIntoTheContainerWithItsTag) {
  auto sv = makeScrollView(Size(600, 400), ScrollDirection::Vertical, Size(600, 1200));
  auto child = Node::create();
  child->setTag(7);
  // The view hands the child on to its inner container, so the child must be looked up there; its
  // tag survives the move.
  sv->addChild(child);
  EXPECT_EQ(sv->getContainer()->getChildByTag(7), child);
}

TEST_F(UiTest, ScrollViewClampsAndPages) {
  auto sv = makeScrollView(Size(600, 400), ScrollDirection::Horizontal, Size(1800, 400));
  sv->setPagingEnabled(true);
  scene->addChild(sv);
  std::vector<int> pages;
  sv->setPageChangedHandler([&](ScrollView*, int p) { pages.push_back(p); });
  // 1800 of content in a view 600 wide makes three pages.
  EXPECT_EQ(sv->pageCount(), 3);
  // A drag of 400 is more than half a page, so the view settles on page 1, at an offset of -600.
  drag({500, 200}, {100, 200});
  frame(60);
  EXPECT_EQ(sv->currentPage(), 1);
  EXPECT_FLOAT_EQ(sv->getContentOffset().x, -600);
  sv->scrollToPage(5, false);  // beyond the last page: the last one
  EXPECT_FLOAT_EQ(sv->getContentOffset().x, -1200);
  // The handler reports the page actually reached, 2, and not the 5 that was asked for.
  EXPECT_EQ(pages, (std::vector<int>{1, 2}));
  // Offsets run from -1200 at the last page to 0 at the first, so a positive one is cut to 0.
  sv->scrollToOffset({500, 0});
  EXPECT_FLOAT_EQ(sv->getContentOffset().x, 0);

  // Touch off: drags do nothing.
  sv->setTouchEnabled(false);
  drag({500, 200}, {100, 200});
  frame(60);
  EXPECT_FLOAT_EQ(sv->getContentOffset().x, 0);
}

TEST_F(UiTest, PageViewTurnsPages) {
  auto pv = PageView::create(Size(400, 300));
  scene->addChild(pv);
  for (int i = 0; i < 3; ++i) pv->addPage(Node::create());
  EXPECT_EQ(pv->getPageCount(), 3u);
  // Pages are laid side by side at the view's width: index 2 stands at 2 * 400 = 800.
  EXPECT_EQ(pv->getPage(2)->getPositionX(), 800);
  int last = -1;
  pv->setPageHandler([&](ScrollView*, int p) { last = p; });
  pv->scrollToPage(2, true);
  frame(60);
  EXPECT_EQ(pv->getCurrentPageIndex(), 2);
  EXPECT_EQ(last, 2);
}

TEST_F(UiTest, SliderReportsValueChanges) {
  auto s = Slider::create("images/demo/track.png", "images/demo/progress.png", "images/demo/thumb.png");
  s->setPosition(800, 500);  // anchor at the centre: the track spans 700..900
  scene->addChild(s);
  std::vector<float> values;
  // The cast holds because this handler is registered on the slider alone, so the sender can be
  // nothing else.
  s->addHandler([&](Node* sender, int) { values.push_back(static_cast<Slider*>(sender)->getValue()); },
                kControlEventValueChanged);
  // Changes made in code are reported like those made by touch. The three calls give two events,
  // 0.5 and then 1, the top of the range.
  s->setValue(0.5f);
  s->setValue(0.5f);  // no change, no event
  s->setValue(7);     // clamped
  ASSERT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
  // Pressing the track sets the value at once: (750 - 700) / 200 = 0.25. The move to 650 lies left
  // of the track and is cut to 0.
  touch(TouchPhase::Began, 750, 500);
  touch(TouchPhase::Moved, 650, 500);
  touch(TouchPhase::Ended, 650, 500);
  EXPECT_NEAR(values[2], 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
  EXPECT_NEAR(s->getThumbSprite()->getPositionX(), 0, 0.01);
}

TEST_F(UiTest, MenuItemActivatesOnReleaseOverIt) {
  auto menu = Menu::create();
  // With the menu at the origin, the item's position is also the place to touch on the stage.
  menu->setPosition(0, 0);
  Node* activated = nullptr;
  auto item = MenuItemImage::create("images/demo/button.png", "images/demo/button_pressed.png", "",
                                    [&](Node* sender) { activated = sender; });
  item->setPosition(300, 300);  // 48 x 48 around (300, 300)
  menu->addChild(item);
  scene->addChild(menu);
  touch(TouchPhase::Began, 300, 300);
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  touch(TouchPhase::Ended, 300, 300);
  EXPECT_EQ(activated, item.get());
  // Cleared so that the first activation cannot hide a wrong one from the next gesture, which
  // slides off the item before release.
  activated = nullptr;
  touch(TouchPhase::Began, 300, 300);
  touch(TouchPhase::Moved, 500, 500);
  touch(TouchPhase::Ended, 500, 500);
  EXPECT_EQ(activated, nullptr);
  item->setEnabled(false);
  tap(300, 300);
  EXPECT_EQ(activated, nullptr);
}

// ---- Edit box -----------------------------------------------------------------

namespace {
// Records the event name together with the box's text at the moment of the call, so a log also
// shows when the text changed relative to the events. The handler captures this, so the log must
// outlive its use.
struct EditLog {
  std::vector<std::string> events;
  EditBox::EventHandler handler() {
    return [this](EditBoxEvent e, EditBox* box) { events.push_back(std::string(editBoxEventName(e)) + ":" + box->getText()); };
  }
};
}  // namespace

TEST_F(UiTest, EditBoxEventsFromTypingAndKeys) {
  auto box = EditBox::create(Size(400, 60), Scale9Sprite::create("images/demo/panel.png"));
  box->setPosition(960, 540);
  box->setPlaceHolder("昵称");
  scene->addChild(box);
  EditLog log;
  box->setEventHandler(log.handler());
  EXPECT_TRUE(box->isShowingPlaceholder());
  EXPECT_EQ(box->displayedText(), "昵称");

  tap(960, 540);
  ASSERT_TRUE(box->isEditing());
  auto& d = eventDispatcher();
  d.dispatchTextEditing("ni", 2);  // IME composition: shown, not yet text
  EXPECT_EQ(box->getText(), "");
  EXPECT_EQ(box->displayedText(), "ni");
  // The committed text replaces the composition instead of following it, so nothing of "ni" is
  // left in the result.
  d.dispatchTextInput("你好");
  // Backspace takes off a whole character, not one byte of its UTF-8 form, and reports a change of
  // its own.
  d.dispatchSdlKey(SDLK_BACKSPACE, true);
  // Return closes the editing with two events in a fixed order, ended before return.
  d.dispatchSdlKey(SDLK_RETURN, true);
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(log.events, (std::vector<std::string>{"began:", "changed:你好", "changed:你", "ended:你", "return:你"}));

  // Text input after editing ended goes nowhere.
  d.dispatchTextInput("x");
  EXPECT_EQ(box->getText(), "你");
}

TEST_F(UiTest, EditBoxEndsOnTapElsewhere) {
  auto box = EditBox::create(Size(400, 60));
  box->setPosition(960, 540);
  scene->addChild(box);
  EditLog log;
  box->setEventHandler(log.handler());
  tap(960, 540);
  // Losing the focus to a tap reports the same pair, ended and return, as the Return key does.
  tap(100, 100);
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(log.events, (std::vector<std::string>{"began:", "ended:", "return:"}));
}

TEST_F(UiTest, EditBoxFiltersAndLimits) {
  // A maximum length of 0 means no limit, as the rows that keep all their allowed characters show.
  // The phone row keeps dashes and spaces, and these count towards the 11: "138-0013 80" is cut
  // there.
  struct Case {
    EditBoxInputMode mode;
    int maxLen;
    const char* typed;
    const char* text;
  };
  const Case cases[] = {
      {EditBoxInputMode::Any, 12, "hello 世界", "hello 世界"},
      {EditBoxInputMode::Any, 3, "斗地主好玩", "斗地主"},  // characters, not bytes
      {EditBoxInputMode::Numeric, 0, "12a3-4", "1234"},
      {EditBoxInputMode::PhoneNumber, 11, "138-0013 8000x9", "138-0013 80"},
      {EditBoxInputMode::Decimal, 0, "3.14元", "3.14"},
      {EditBoxInputMode::SingleLine, 0, "a\nb", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto box = EditBox::create(Size(400, 60));
    box->setInputMode(c.mode);
    box->setMaxLength(c.maxLen);
    // The text is inserted directly, so the filter and the limit are exercised without a scene or
    // the focus.
    box->insertText(c.typed);
    EXPECT_EQ(box->getText(), c.text);
  }
}

TEST_F(UiTest, EditBoxPasswordShowsDotsAndSetTextCuts) {
  auto box = EditBox::create(Size(400, 60));
  box->setInputFlag(EditBoxInputFlag::Password);
  box->setMaxLength(4);
  int events = 0;
  box->setEventHandler([&](EditBoxEvent, EditBox*) { ++events; });
  // Text set by code obeys the length limit as well: six characters are cut to four.
  box->setText("secret");
  EXPECT_EQ(box->getText(), "secr");
  // One mark stands for each of the four characters kept, while getText still returns the real
  // text. The label has to receive the masked form.
  EXPECT_EQ(box->displayedText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
  EXPECT_EQ(box->getLabel()->getString(), box->displayedText());
  EXPECT_EQ(events, 0);  // setText reports nothing
}

TEST_F(UiTest, SecondEditBoxTakesTheFocus) {
  auto a = EditBox::create(Size(300, 60));
  auto b = EditBox::create(Size(300, 60));
  a->setPosition(400, 500);
  b->setPosition(1200, 500);
  scene->addChild(a);
  scene->addChild(b);
  EditLog la, lb;
  a->setEventHandler(la.handler());
  b->setEventHandler(lb.handler());
  tap(400, 500);
  // The tap that gives the second box the focus must first end the first one, which logs the usual
  // closing events; the text that follows reaches the second box alone.
  tap(1200, 500);
  EXPECT_FALSE(a->isEditing());
  EXPECT_TRUE(b->isEditing());
  eventDispatcher().dispatchTextInput("z");
  EXPECT_EQ(a->getText(), "");
  EXPECT_EQ(b->getText(), "z");
  EXPECT_EQ(la.events, (std::vector<std::string>{"began:", "ended:", "return:"}));
}

TEST_F(UiTest, EditBoxLeavingTheSceneDropsFocusQuietly) {
  auto box = EditBox::create(Size(300, 60));
  box->setPosition(400, 500);
  scene->addChild(box);
  int events = 0;
  tap(400, 500);
  // Set after the tap, so the began event is not counted and anything recorded comes from the
  // removal.
  box->setEventHandler([&](EditBoxEvent, EditBox*) { ++events; });
  // Leaving the scene ends the editing without the ended and return events that a tap elsewhere
  // would report. The test's own pointer keeps the box alive for the checks.
  box->removeFromParent();
  eventDispatcher().dispatchTextInput("z");
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(box->isEditing());
}

TEST_F(UiTest, ScrollViewGlidesAndComesBackWithinBounds) {
  auto sv = makeScrollView(Size(400, 400), ScrollDirection::Vertical, Size(400, 2000), {100, 100});
  scene->addChild(sv);
  // The smallest offset is view minus content, 400 - 2000 = -1600, and it shows the top because y
  // points up.
  sv->scrollToOffset(sv->minContainerOffset());  // the top of the content
  EXPECT_FLOAT_EQ(sv->getContentOffset().y, -1600);
  int scrolls = 0;
  sv->setScrollHandler([&](ScrollView*) { ++scrolls; });

  drag({300, 400}, {300, 150});  // pull down past the top: bounces back
  EXPECT_LT(sv->getContentOffset().y, -1600);
  // Time for the bounce to finish; the offset must be back exactly on the bound and the view at
  // rest.
  frame(120);
  EXPECT_FLOAT_EQ(sv->getContentOffset().y, -1600);
  EXPECT_FALSE(sv->isScrolling());

  drag({300, 150}, {300, 450});  // a flick up glides on after the release
  // Read straight after the release, so any further rise must come from the glide and not from the
  // finger. The glide has to stop at 0 at the latest, the bottom of the content.
  float atRelease = sv->getContentOffset().y;
  frame(120);
  EXPECT_GT(sv->getContentOffset().y, atRelease);
  EXPECT_LE(sv->getContentOffset().y, 0);
  // The handler is called along the way during drags, bounce and glide, not just once per gesture.
  EXPECT_GT(scrolls, 20);

  sv->setBounceable(false);
  sv->scrollToOffset({0, 0});
  // The content is already at its upper bound, and the check follows without further frames, so
  // the offset may not overshoot even for a moment at the release.
  drag({300, 150}, {300, 450});  // without bounce the end holds
  EXPECT_FLOAT_EQ(sv->getContentOffset().y, 0);
}
