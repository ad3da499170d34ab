// The pushed-message pop-up in the composed client against the local
// servers: the push list loaded after the login opens it over the lobby;
// each close marks the shown message seen and brings up the next; confirm
// opens the activities page and leaves the rest for the next lobby entry;
// the styling record changes the elements it names and nothing else.
#include "ActivitiesFixture.h"
#include "engine/Sprite.h"
#include "moduleLobby/devtools/XinShouZhanShi.h"

namespace activitiestest {
namespace {

class PushPopUpTest : public ActivitiesTest {
 protected:
  // The client logged in, with the push pop-up up after the login's load.
  void startWithPushes(const Json& messages, const Json& parms = Json::object(), int width = 1280, int height = 720,
                       bool withBridge = true) {
    setPushes(messages, parms);
    ASSERT_NO_FATAL_FAILURE(startClient(width, height, withBridge));
    ASSERT_TRUE(webUntil([&] { return pushPopUp() != nullptr; }, 400)) << currentPageName();
    advance(0.5);  // the pop-in
  }
  void closeShown(bool confirm = false) {
    auto pop = pushPopUp();
    ASSERT_TRUE(pop);
    tapNode(confirm ? pop->btnConfirm : pop->btnClose);
    advance(0.5);  // the pop-out, and the next message's pop-in
  }
  Json seenOnce() { return pushNos(pushstore::getSingleTuiSongInfo()); }
  Json seenDaily() { return pushNos(pushstore::getCycleTuiSongInfo()); }
  Json held() { return pushNos(lobby().announcements().tuiSongData); }
};

// One message: closing it removes the pop-up and empties the push list; a
// one-off message goes to the one-off store.
TEST_F(PushPopUpTest, ClosingTheOnlyMessageRemovesThePopUp) {
  ASSERT_NO_FATAL_FAILURE(startWithPushes(Json::array({message(1, 0, "通知", "只有一条")})));
  EXPECT_TRUE(onStage("只有一条"));
  EXPECT_FLOAT_EQ(pushPopUp()->rootNode->getScaleX(), kTuiSongScale);
  ASSERT_NO_FATAL_FAILURE(closeShown());
  EXPECT_FALSE(pushPopUp());
  EXPECT_EQ(lobby().announcements().tuiSongData, Json::array());
  EXPECT_EQ(seenOnce(), Json::array({1}));
  EXPECT_EQ(seenDaily(), Json::array());
  EXPECT_EQ(currentPageName(), "LobbyScene");
}

// Confirm on the second of three: the first two are seen, the activities
// page opens, and the third comes at the next entry of the lobby.
TEST_F(PushPopUpTest, ConfirmOnTheSecondOfThreeOpensTheActivitiesAndKeepsTheThird) {
  ASSERT_NO_FATAL_FAILURE(startWithPushes(Json::array({message(1, 0, "一", "第一条", 0, 1),
                                                       message(2, 0, "二", "第二条", 1, 1),
                                                       message(3, 0, "三", "第三条", 0, 1)})));
  ASSERT_NO_FATAL_FAILURE(closeShown());
  EXPECT_TRUE(onStage("第二条"));
  EXPECT_EQ(pushPopUp()->showTuisongIndex, 2);
  ASSERT_NO_FATAL_FAILURE(closeShown(true));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == kHuoDongScene; }, 3)) << currentPageName();
  EXPECT_EQ(seenOnce(), Json::array({1}));
  EXPECT_EQ(seenDaily(), Json::array({2}));
  EXPECT_EQ(held(), Json::array({3}));

  // Back in the lobby, the third message shows.
  passLoginLoads();
  ASSERT_NO_FATAL_FAILURE(backToLobby());
  ASSERT_TRUE(frameUntil([&] { return pushPopUp() != nullptr; }, 2));
  advance(0.5);
  EXPECT_EQ(pushPopUp()->showTuisongIndex, 1);
  EXPECT_TRUE(onStage("第三条"));
}

// The three kinds in the service's order: a text, an image from the server
// and a web page, with the confirm button only where isEnter is 1 (1, 0,
// absent); a tap outside does nothing; each kind's screenshot is saved.
TEST_F(PushPopUpTest, EachKindShowsItsContentAndTheConfirmButtonFollowsIsEnter) {
  const std::string picture = "/activity/img/HuoDong/sample_banner.png";
  ASSERT_NO_FATAL_FAILURE(startWithPushes(
      Json::array({message(11, 0, "文字消息", "新春活动已经开始，登录即可领取金币。", 0, 1),
                   message(12, 1, "图片消息", web->url(picture), 1, 0),
                   message(13, 2, "网页消息", web->url("/activity/page/1"), 1)})));
  auto pop = pushPopUp();
  EXPECT_TRUE(pop->labelContent->isVisible());
  EXPECT_FALSE(pop->nodeTuiSong->isVisible());
  EXPECT_TRUE(pop->btnConfirm->isVisible());
  EXPECT_EQ(pop->labelTitle->getString(), "文字消息");
  EXPECT_FLOAT_EQ(pop->labelTitle->getFontSize(), 40);
  EXPECT_FLOAT_EQ(pop->labelContent->getFontSize(), 26);
  shot("push_text.png");
  // A tap outside the pop-up (the screen's corner) changes nothing.
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, {5, 5});
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, {5, 5});
  advance(0.3);
  ASSERT_TRUE(pushPopUp());
  EXPECT_EQ(pushPopUp()->showTuisongIndex, 1);

  ASSERT_NO_FATAL_FAILURE(closeShown());
  pop = pushPopUp();
  ASSERT_TRUE(pop);
  ASSERT_TRUE(webUntil([&] { return pop->nodeTuiSong->getChildByName("picture") != nullptr; }, 400));
  advance(0.3);
  EXPECT_FALSE(pop->labelContent->isVisible());
  EXPECT_TRUE(pop->nodeTuiSong->isVisible());
  EXPECT_FALSE(pop->btnConfirm->isVisible());
  EXPECT_EQ(web->count(picture), 1u);
  // The picture of 300 high: the content is that high, the holder at its middle.
  EXPECT_FLOAT_EQ(pop->mainGameScroll->getContentSize().height, 300);
  EXPECT_FLOAT_EQ(pop->nodeTuiSong->getPositionY(), 150);
  shot("push_image.png");

  ASSERT_NO_FATAL_FAILURE(closeShown());
  pop = pushPopUp();
  ASSERT_TRUE(pop);
  EXPECT_FALSE(pop->labelContent->isVisible());
  EXPECT_FALSE(pop->nodeTuiSong->isVisible());
  EXPECT_FALSE(pop->btnConfirm->isVisible());
  EXPECT_TRUE(onStage("网页消息"));
  const auto* open = bridge->last("showWebView");
  ASSERT_TRUE(open);
  EXPECT_EQ(getString(open->args, "url"), web->url("/activity/page/1"));
  shot("push_web.png");
  // Whatever the page sends changes nothing.
  bridge->send("CLOSE");
  advance(0.3);
  ASSERT_TRUE(pushPopUp());
  ASSERT_NO_FATAL_FAILURE(closeShown());
  EXPECT_FALSE(pushPopUp());
  EXPECT_EQ(bridge->count("closeWebView"), 1u);
  EXPECT_EQ(seenOnce(), Json::array({11}));
  EXPECT_EQ(seenDaily(), Json::array({12, 13}));
}

// The web message's web view lies exactly on the pop-up's message area in
// pixels, on a 1280 x 720 screen and on a 1600 x 1200 one (bands above and
// below the design).
TEST_F(PushPopUpTest, TheWebMessageOpensOverTheMessageArea) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1600, 1200}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_NO_FATAL_FAILURE(startWithPushes(Json::array({message(w, 2, "网页", web->url("/activity/page/1"))}),
                                            Json::object(), w, h));
    const auto* open = bridge->last("showWebView");
    ASSERT_TRUE(open);
    auto pop = pushPopUp();
    const engine::Rect area = pop->mainGameScroll->viewRectInWorld();
    const engine::Vec2 tl = engine::director().worldToScreen({area.getMinX(), area.getMaxY()});
    const engine::Vec2 br = engine::director().worldToScreen({area.getMaxX(), area.getMinY()});
    EXPECT_NEAR(getInt(open->args, "x"), tl.x, 1);
    EXPECT_NEAR(getInt(open->args, "y"), tl.y, 1);
    EXPECT_NEAR(getInt(open->args, "width"), br.x - tl.x, 1);
    EXPECT_NEAR(getInt(open->args, "height"), br.y - tl.y, 1);
    EXPECT_GT(getInt(open->args, "width"), w / 3);
    ASSERT_NO_FATAL_FAILURE(closeShown());
    EXPECT_FALSE(pushPopUp());
    TearDown();
    SetUp();
  }
}

// The styling record: title and text sizes and colours, element keys and
// "diy" values on their elements; keys that name no element, "diy" values
// of two parts, other modes and non-literals change nothing.
TEST_F(PushPopUpTest, TheStylingRecordChangesOnlyWhatItNames) {
  const Json parms = {{"titleSize", 48},
                      {"titleColor_r", 10}, {"titleColor_g", 20}, {"titleColor_b", 30},
                      {"contentColor_r", 40}, {"contentColor_g", 50},  // no blue: not applied
                      {"contentSize", 30},
                      {"cpybtnClose", 250},
                      {"cpxbtnNowhere", 10},
                      {"ctxbtnConfirm", "去看看"},
                      {"diymainGameScroll", "setViewSize|1|cc.size(680,380)"},
                      {"diylabelTitle", "setVisible|1"},
                      {"diybtnClose", "setVisible|3|false"},
                      {"diyrootNode", "setScale|1|big"},
                      {"closeBtnPicNormal", web->url("/activity/img/HuoDong/btn_back.png")},
                      {"backgroundPic", "../../settings/keys.json"}};
  ASSERT_NO_FATAL_FAILURE(startWithPushes(Json::array({message(31, 0, "样式", "文字", 0, 1)}), parms));
  auto pop = pushPopUp();
  EXPECT_FLOAT_EQ(pop->labelTitle->getFontSize(), 48);
  EXPECT_EQ(pop->labelTitle->getTextColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(pop->labelContent->getTextColor(), engine::Color3B(90, 52, 20));  // the layout's
  EXPECT_FLOAT_EQ(pop->labelContent->getFontSize(), 30);
  EXPECT_FLOAT_EQ(pop->btnClose->getPositionY(), 250);
  EXPECT_FLOAT_EQ(pop->btnClose->getPositionX(), 406);
  EXPECT_TRUE(pop->btnClose->isVisible());
  EXPECT_EQ(pop->btnConfirm->getTitleForState(engine::ControlState::Normal), "去看看");
  EXPECT_EQ(pop->mainGameScroll->getViewSize(), engine::Size(680, 380));
  EXPECT_TRUE(pop->labelTitle->isVisible());
  EXPECT_FLOAT_EQ(pop->rootNode->getScaleX(), kTuiSongScale);
  // The close button takes the fetched picture's size; no package file outside the package is read.
  ASSERT_TRUE(webUntil([&] { return pop->btnClose->getPreferredSize() == engine::Size(120, 100); }, 400));
  EXPECT_FALSE(pop->rootNode->getChildByName("tuisongBackground"));
  shot("push_styled.png");
}

// The debug panel's test push: the service's places count from the
// pop-up's centre, so its title, close button, confirm button and message
// area land inside the frame of its background, the title above the
// message area. A text message with a confirm button follows it.
TEST_F(PushPopUpTest, TheTestPushStylingLandsInsideItsFrame) {
  Json push = XinShouZhanShi::testPush();
  Json parms = push["globalParms"];
  push.erase("globalParms");
  push["endTime"] = int64_t(kEpoch) + 86400 * 30;
  const std::string background = "/activity/img/TanChu/push_test_bg.png";
  parms["backgroundPic"] = web->url(background);
  ASSERT_NO_FATAL_FAILURE(startWithPushes(
      Json::array({push, message(92, 0, "测试文字", "新春活动已经开始，登录即可领取金币。", 1, 1)}), parms));
  auto pop = pushPopUp();
  ASSERT_TRUE(webUntil([&] { return pop->rootNode->getChildByName("tuisongBackground") != nullptr; }, 400));
  EXPECT_EQ(web->count(background), 1u);
  EXPECT_FALSE(logged("not applied"));
  auto frame = pop->rootNode->getChildByName("tuisongBackground");
  auto worldBox = [](const std::shared_ptr<engine::Node>& n) {
    const engine::Size c = n->getContentSize();
    const engine::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({c.width, c.height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  };
  EXPECT_FALSE(pop->rootNode->getChildByName("spritePanel")->isVisible());
  EXPECT_FLOAT_EQ(pop->labelTitle->getPositionY(), 209);
  EXPECT_FLOAT_EQ(pop->btnClose->getPositionY(), 250);
  EXPECT_FLOAT_EQ(pop->mainGameScroll->getPositionY(), -229);
  EXPECT_EQ(pop->mainGameScroll->getViewSize(), engine::Size(680, 400));
  EXPECT_EQ(pop->labelTitle->getTextColor(), engine::Color3B(255, 225, 105));
  // Inside the frame: the picture's own border (16 of 880 by 560) left out.
  const engine::Rect box = worldBox(frame);
  const float border = 16 * kTuiSongScale;
  const engine::Rect inside(box.getMinX() + border, box.getMinY() + border, box.size.width - 2 * border,
                            box.size.height - 2 * border);
  auto within = [&](const engine::Rect& r) {
    return r.getMinX() >= inside.getMinX() && r.getMaxX() <= inside.getMaxX() && r.getMinY() >= inside.getMinY() &&
           r.getMaxY() <= inside.getMaxY();
  };
  const engine::Rect area = pop->mainGameScroll->viewRectInWorld();
  const engine::Rect title = worldBox(pop->labelTitle);
  EXPECT_TRUE(within(area));
  EXPECT_TRUE(within(title));
  // The close button sits on the frame's corner, within the picture.
  const engine::Rect close = worldBox(pop->btnClose);
  EXPECT_TRUE(close.getMaxX() <= box.getMaxX() && close.getMaxY() <= box.getMaxY() && close.getMinX() >= inside.getMinX())
      << close.getMaxX() << " " << close.getMaxY() << " in " << box.getMaxX() << " " << box.getMaxY();
  EXPECT_GT(title.getMinY(), area.getMaxY());
  frame = nullptr;
  advance(0.3);
  shot("push_test_push.png");

  ASSERT_NO_FATAL_FAILURE(closeShown());
  pop = pushPopUp();
  ASSERT_TRUE(pop);
  EXPECT_TRUE(pop->btnConfirm->isVisible());
  EXPECT_FLOAT_EQ(pop->btnConfirm->getPositionY(), -170);
  EXPECT_TRUE(within(worldBox(pop->btnConfirm)));
  EXPECT_TRUE(within(pop->mainGameScroll->viewRectInWorld()));
  shot("push_test_push_text.png");
}

}  // namespace
}  // namespace activitiestest

namespace activitiestest {
namespace {

// The host's plug-in proxy with a chosen SIM type, recording the calls.
class PhoneProxy : public GapPluginProxy {
 public:
  Json getSimType() override { return sim; }
  bool offersCallPhone() override { return true; }
  Json callPhone(const std::string& number) override {
    called.push_back(number);
    return 1;
  }
  Json sim = "1";
  std::vector<std::string> called;
};

// The service phone button calls the lobby's number only with SHOW_SIGNED
// on, a SIM type of 1 to 3 and the review switch off; it never closes the
// message.
TEST_F(PushPopUpTest, ThePhoneButtonCallsOnlyWhereItMay) {
  ASSERT_NO_FATAL_FAILURE(startWithPushes(Json::array({message(41, 0, "电话", "文字")})));
  auto manager = qap::services().pluginManager;
  ASSERT_TRUE(manager);
  auto proxy = std::make_shared<PhoneProxy>();
  manager->pluginProxy = proxy;
  const std::string phone = lobby().contacts().phone;
  ASSERT_FALSE(phone.empty());
  struct Case {
    Json sim;
    bool signedOn, review, calls;
  };
  const Case cases[] = {{"1", true, false, true},  {"3", true, false, true},  {2, true, false, true},
                        {"0", true, false, false}, {"4", true, false, false}, {"x", true, false, false},
                        {Json(), true, false, false}, {"1", false, false, false}, {"1", true, true, false}};
  const bool wasSigned = SHOW_SIGNED;
  for (const Case& c : cases) {
    proxy->called.clear();
    proxy->sim = c.sim;
    SHOW_SIGNED = c.signedOn;
    manager->distributions["checkapple"] = c.review;
    pushPopUp()->onPressPhone();
    EXPECT_EQ(proxy->called, c.calls ? std::vector<std::string>{phone} : std::vector<std::string>{})
        << c.sim << " " << c.signedOn << " " << c.review;
  }
  SHOW_SIGNED = wasSigned;
  manager->distributions["checkapple"] = false;
  advance(0.3);
  ASSERT_TRUE(pushPopUp());
  EXPECT_EQ(held(), Json::array({41}));
}

}  // namespace
}  // namespace activitiestest
