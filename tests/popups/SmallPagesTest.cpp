// The newbie tips, the settings pop-up, the rating prompt and the partner's
// about page, each opened as its caller opens it.
#include <fstream>

#include "PopUpsFixture.h"
#include "engine/Slider.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/popups/RatingAndAbout.h"
#include "moduleLobby/popups/SetupLayer.h"
#include "moduleLobby/popups/XinShouTiShiLayer.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/AudioMixer.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "support/RecordingLobbyHomeRoutes.h"
#include "support/RecordingShopScreens.h"

namespace popupstest {
namespace {

// Whether a newbie tip is open.
bool tipOpen() {
  auto* scenes = SceneManager::current();
  return scenes && scenes->hasPopUp(kXinShouTiShiLayer);
}

// The screens' routes, noting whether a tip was still open when a route ran.
struct TipRoutes : testutil::RecordingLobbyHomeRoutes {
  bool tipOpenAtCall = false;
  void showPage(const std::string& show, const Json& p) override {
    tipOpenAtCall = tipOpen();
    RecordingLobbyHomeRoutes::showPage(show, p);
  }
};

class SmallPagesTest : public PopUpsTest {
 protected:
  void SetUp() override {
    PopUpsTest::SetUp();
    routes = std::make_shared<TipRoutes>();
    setLobbyHomeRoutes(routes);
  }
  void TearDown() override {
    rooms->onCall = nullptr;
    setLobbyHomeRoutes(nullptr);
    PopUpsTest::TearDown();
  }
  std::shared_ptr<TipRoutes> routes;
};

// ---- Newbie tips ---------------------------------------------------------------------------

// Numbers 1 to 8 show their tip and lead to its target; 0, 9, "" and none
// show tip 1, whose button starts a two-player room. Tip 5 alone names its
// button "去绑定". The button closes the tip before the target runs.
TEST_F(SmallPagesTest, NewbieTipsShowTheirTextAndLeadToTheirTarget) {
  struct Case {
    Json num;
    std::string title, target;
  };
  // A game start shows as the session's module and room kind, a mini-game
  // start as its loading screen, a page as its route.
  const std::string twoPlayer = "moduleDdzTwo,3";
  const Case cases[] = {
      {1, "赚元宝换手机话费", twoPlayer},          {2, "最新二人斗地主", twoPlayer},
      {3, "拉霸机", "mini:100"},                    {4, "百人牛牛", "mini:106"},
      {5, "绑定手机", "showBangDingLayer:{\"from\":1}"}, {6, "摇摇乐", "mini:101"},
      {7, "高倍场和癞子场刺激", "moduleDdz,1"},      {8, "森林舞会", "mini:108"},
      {0, "赚元宝换手机话费", twoPlayer},          {9, "赚元宝换手机话费", twoPlayer},
      {"", "赚元宝换手机话费", twoPlayer},         {Json(), "赚元宝换手机话费", twoPlayer},
  };
  // A two-player and a wild-card room the player can afford; every mini game has its configuration.
  setRooms(Json::array({room(1, 2000, 5, "level:1|two"), room(2, 3000, 5, "laizi|level:1")}));
  setCoins(50000);
  rooms->miniGame = Json{{"initparam", Json::object()}};
  // The lobby's game and mini-game starts both count the game type as they start.
  bool tipOpenAtStart = false;
  rooms->onCall = [&](const lobbytest::RecordingApp::Call& call) {
    if (call.name == "addLogDdefine") tipOpenAtStart = tipOpen();
  };
  auto started = [&] {
    std::vector<std::string> out;
    for (const auto& g : games.sessions) out.push_back(g->module + "," + std::to_string(getInt(g->record, "isLaiZi")));
    for (const auto& c : rooms->calls)
      if (c.name == "showLoadingNullScene" && c.args[0] == "miniGame") out.push_back("mini:" + c.args[1].dump());
    for (const auto& r : routes->calls) out.push_back(r);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num.dump());
    routes->calls.clear();
    rooms->calls.clear();
    games.sessions.clear();
    qap::modules().setRunning(nullptr, "");
    Json init = Json::object();
    if (!c.num.is_null()) init["num"] = c.num;
    lobby->show("showXinShouTiShiLayer", init);
    frames(3);
    auto tip = popUp<XinShouTiShiLayer>(kXinShouTiShiLayer);
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip->labelTitle), c.title);
    EXPECT_EQ(text(tip->labelDesc), XinShouTiShiLayer::tip(XinShouTiShiLayer::tipNumber(c.num)).text);
    EXPECT_EQ(tip->btnConfirm->getTitleForState(engine::ControlState::Normal),
              c.num == 5 ? "去绑定" : "立即前往");
    if (c.num == 5) screenshot("newbie_tip_5.png");
    // The target sees the tip already gone.
    routes->tipOpenAtCall = tipOpenAtStart = true;
    tapNode(tip->btnConfirm);
    EXPECT_EQ(started(), std::vector<std::string>{c.target});
    EXPECT_FALSE(c.num == 5 ? routes->tipOpenAtCall : tipOpenAtStart);
  }
  qap::modules().setRunning(nullptr, "");
}

// A second tip replaces the one shown; the close button and the mask close it.
TEST_F(SmallPagesTest, ASecondTipReplacesTheFirst) {
  lobby->show("showXinShouTiShiLayer", {{"num", 3}});
  frames(3);
  auto first = popUp<XinShouTiShiLayer>(kXinShouTiShiLayer);
  lobby->show("showXinShouTiShiLayer", {{"num", 4}});
  frames(3);
  auto second = popUp<XinShouTiShiLayer>(kXinShouTiShiLayer);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(!first->rootNode || !first->rootNode->getParent());  // off the screen
  EXPECT_EQ(text(second->labelTitle), "百人牛牛");
  EXPECT_EQ(sm->popUpCount(), 1u);
  tap({60, 60});
  EXPECT_FALSE(sm->hasPopUp(kXinShouTiShiLayer));
  lobby->show("showXinShouTiShiLayer", {{"num", 6}});
  frames(3);
  tapNode(named(popUp<XinShouTiShiLayer>(kXinShouTiShiLayer)->rootNode, "btnClose"));
  EXPECT_FALSE(sm->hasPopUp(kXinShouTiShiLayer));
  EXPECT_TRUE(routes->calls.empty());
}

// ---- Settings ------------------------------------------------------------------------------

// The settings pop-up over a table, opened as the table's session opens it.
class SettingsTest : public SmallPagesTest {
 protected:
  std::shared_ptr<SetupLayer> openSettings() {
    PageOptions o;
    o.pageType = PAGE_TYP_CCB;
    o.ccbFileName = "interfaces/SheZhi.ccbi";
    o.ccbController = "sheZhicontroll";
    o.targetX = engine::director().metrics().cx;
    o.targetY = engine::director().metrics().cy;
    auto page = BasePage::create(lobby, kSetupLayer, kLobbyModule, o);
    if (!page) return nullptr;
    PopUpOptions pop;
    page->addToScene(pop);
    frames(3);
    return popUp<SetupLayer>(kSetupLayer);
  }
  // A short silent sound the mixer can play as music.
  std::string silentWav() {
    const std::string path = tmp.path() + "/music.wav";
    std::string wav = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav += char((v >> (8 * i)) & 0xff); };
    u32(36 + 2000);
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    wav += "data";
    u32(2000);
    wav += std::string(2000, char(0x80));
    std::ofstream(path, std::ios::binary) << wav;
    return path;
  }
};

// Each slider starts at the audio manager's volume and reaches it at once:
// music at 0 pauses the playing music, raised again resumes it. Closing by
// the button or the mask saves both volumes; the next audio manager reads them.
TEST_F(SettingsTest, SlidersReachTheAudioAtOnceAndCloseSaves) {
  auto& audio = baseAudio();
  audio.SetEffectValue(0.7);
  audio.SetAudioValue(0.6);
  auto view = openSettings();
  ASSERT_TRUE(view && view->slider1 && view->slider2);
  EXPECT_FLOAT_EQ(view->slider1->getValue(), 0.7f);
  EXPECT_FLOAT_EQ(view->slider2->getValue(), 0.6f);
  screenshot("settings.png");
  auto& mixer = AudioMixer::instance();
  ASSERT_TRUE(mixer.playMusic(silentWav(), true));
  view->slider2->setValue(0);
  EXPECT_EQ(mixer.musicState(), AudioMixer::MusicState::Paused);
  EXPECT_DOUBLE_EQ(audio.fMusicVal, 0.0);
  view->slider2->setValue(0.4f);
  EXPECT_EQ(mixer.musicState(), AudioMixer::MusicState::Playing);
  view->slider1->setValue(0.05f);
  EXPECT_FALSE(audio.isSoundOpen);
  mixer.stopMusic();
  // Nothing stored while it is open.
  EXPECT_EQ(platform::userDefaults().getFloat(AudioManager::kMusicKey, -1), -1);
  tap({60, 60});  // the mask
  EXPECT_FALSE(sm->hasPopUp(kSetupLayer));
  EXPECT_NEAR(platform::userDefaults().getFloat(AudioManager::kEffectKey, 1), 0.05, 1e-6);
  EXPECT_NEAR(platform::userDefaults().getFloat(AudioManager::kMusicKey, 1), 0.4, 1e-6);
  AudioManager fresh;
  EXPECT_NEAR(fresh.fMusicVal, 0.4, 1e-6);

  // The close control saves too.
  view = openSettings();
  ASSERT_TRUE(view);
  view->slider2->setValue(0.9f);
  tapNode(named(view->rootNode, "btnClose"));
  EXPECT_FALSE(sm->hasPopUp(kSetupLayer));
  EXPECT_NEAR(platform::userDefaults().getFloat(AudioManager::kMusicKey, 1), 0.9, 1e-6);
}

// ---- Rating prompt -------------------------------------------------------------------------

class RatingTest : public SmallPagesTest {
 protected:
  void SetUp() override {
    SmallPagesTest::SetUp();
    manager = MBPluginManager::create();
    qap::services().pluginManager = manager;
    screens = std::make_shared<testutil::RecordingShopScreens>();
    shop = installLobbyShop(lobby, manager, screens);
  }
  void TearDown() override {
    shop.reset();
    SmallPagesTest::TearDown();
  }
  std::shared_ptr<pingjiaLayer> openPrompt(const std::string& url = "https://store.local/rate") {
    lobby->showPingJia({{"evaluateUrl", url}, {"order", "EV1"}});
    frames(3);
    return popUp<pingjiaLayer>(kPingJiaLayer);
  }
  std::shared_ptr<MBPluginManager> manager;
  std::shared_ptr<testutil::RecordingShopScreens> screens;
  std::shared_ptr<LobbyShop> shop;
};

// The three answers store 2, 2 and 1 with today's midnight; the first also
// opens the store's address. Closing or the back key stores nothing; the
// mask does nothing.
TEST_F(RatingTest, AnswersAreKeptAndOnlyTheFirstOpensTheStore) {
  auto& ud = platform::userDefaults();
  struct Case {
    const char* button;
    int64_t stored;  // -1: nothing stored
    bool opens;
  };
  for (const Case& c : {Case{"btn1", 2, true}, Case{"btn2", 2, false}, Case{"btn3", 1, false},
                        Case{"btnClose", -1, false}, Case{"back", -1, false}}) {
    SCOPED_TRACE(c.button);
    ud.remove("evaluate_time");
    ud.remove("evaluate_zeit");
    opener->opened.clear();
    auto view = openPrompt();
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->rootNode->getScale(), 1.69f);
    tap({60, 60});  // the mask keeps it
    ASSERT_TRUE(sm->hasPopUp(kPingJiaLayer));
    if (c.button == std::string("btn1")) screenshot("rating_prompt.png");
    if (c.button == std::string("back")) view->onPressBack();
    else tapNode(named(view->rootNode, c.button));
    EXPECT_FALSE(sm->hasPopUp(kPingJiaLayer));
    EXPECT_EQ(ud.getInteger("evaluate_time", -1), c.stored);
    if (c.stored >= 0) {
      EXPECT_EQ(ud.getString("evaluate_zeit", ""), std::to_string(qap::get00ofday()));
    }
    EXPECT_EQ(opener->opened, c.opens ? std::vector<std::string>{"https://store.local/rate"}
                                      : std::vector<std::string>{});
  }
}

// ---- Partner about page --------------------------------------------------------------------

// The about page shows its seven lines, the current version on the first,
// the partner's contacts from the settings; back and close remove it.
TEST_F(SmallPagesTest, AboutPageShowsTheVersionAndThePartnersContacts) {
  SHOW_VERSION = "9.8.7";
  lobby->show("showThirdPartyAbout");
  frames(3);
  auto view = popUp<ThirdPartyAbout>(kThirdPartyAbout);
  ASSERT_TRUE(view);
  const auto lines = qap::split(text(view->content), "\n");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "版本号：9.8.7");
  EXPECT_EQ(lines[1], "内容提供：上海松岚网络科技有限公司");
  EXPECT_EQ(lines[2].rfind("客服邮箱：", 0), 0u);
  EXPECT_EQ(lines[5], "免责声明：");
  EXPECT_TRUE(view->title->isVisible());
  EXPECT_TRUE(view->btn_close->isVisible());
  EXPECT_EQ(ThirdPartyAbout::aboutText("1", {{"mail", "a@b"}, {"phone", "1"}, {"qq", "2"}, {"platform", "某平台"}}),
            "版本号：1\n内容提供：上海松岚网络科技有限公司\n客服邮箱：a@b\n客服电话：1\n客服QQ：2\n免责声明：\n"
            "本游戏的版权归上海松岚网络科技有限公司所有，游戏中的文字、图片等内容仅代表该公司自身的立场，某平台作为发行本游"
            "戏的平台，对此不承担任何法律责任。");
  screenshot("about_page.png");
  tapNode(view->btn_close);
  EXPECT_FALSE(sm->hasPopUp(kThirdPartyAbout));
}

// An edition without the about layout shows nothing and logs it.
TEST_F(SmallPagesTest, AboutPageWithoutItsLayoutShowsNothing) {
  const auto saved = platform::searchPaths();
  platform::setSearchPaths({tmp.path()});
  lobby->show("showThirdPartyAbout");
  platform::setSearchPaths(saved);
  frames(2);
  EXPECT_FALSE(sm->hasPopUp(kThirdPartyAbout));
  EXPECT_TRUE(log.has("error:::ThirdPartyAbout is not exists!"));
}

}  // namespace
}  // namespace popupstest
