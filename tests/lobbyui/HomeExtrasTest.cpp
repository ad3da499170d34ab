// The lobby home's head picture from an address (through the image cache and
// a real local HTTP server), the lost game link without network, the social
// button and the download tabs of the service's other games.
#include "LobbyUiFixture.h"

#include "engine/ControlButton.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/home/DengLuShouJiLayer.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/ResourceManager.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingAppController.h"
#include "support/RecordingPlugins.h"
#include "support/RecordingShopScreens.h"

namespace lobbyuitest {
namespace {

// Files by path with status 200; anything else is a 404 page.
class FileServer : public testsupport::LocalHttpServer {
 public:
  FileServer() {
    svr.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      auto it = files.find(req.path);
      if (it == files.end()) {
        res.status = 404;
        res.set_content("<html>not found</html>", "text/html");
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    start();
  }
  std::map<std::string, std::string> files;
};

class HomeExtrasTest : public LobbyUiTest {
 protected:
  void SetUp() override {
    LobbyUiTest::SetUp();
    platform::setWritablePath(tmp.path());
    rm = std::make_shared<ResourceManager>();
    qap::services().resourceManager = rm;
  }
  void TearDown() override {
    platform::httpClient().cancelAll();
    LobbyScene::hostIsAndroid = false;
    setHostBridge(nullptr);
    LobbyUiTest::TearDown();
    platform::resetWritablePath();
  }
  std::string headTexture() const {
    auto t = view->spriteDefaultHead->getTexture();
    return t ? t->key() : "";
  }
  std::shared_ptr<ResourceManager> rm;
};

TEST_F(HomeExtrasTest, HeadPictureFromAnAddressComesThroughTheImageCache) {
  FileServer server;
  server.files["/head.png"] = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/tests/lobbyui/data/remote_head.png").value();
  server.files["/page.png"] = "<html>an error page with status 200</html>";
  enterLobby();
  lobby->setUserHasLogined(true);
  lobby->user().set("ply_lobby_data_", {{"nickname_", "玩家"}, {"money_", 100}});
  const std::string before = headTexture();
  // Addresses that give no picture leave the head as it is.
  for (const std::string& face : {server.url("/gone.png"), server.url("/page.png"), std::string("ftp://127.0.0.1/a.png"),
                                 std::string("no/such/file.png")}) {
    lobby->setFaceUrl(face);
    view->initBaseInfo();
    platform::httpClient().driveUntil([] { return false; }, 300);
    frames(1);
    EXPECT_EQ(headTexture(), before) << face;
  }
  EXPECT_GE(log.count("neither a file nor a web address"), 2u);

  const std::string url = server.url("/head.png");
  lobby->setFaceUrl(url);
  view->initBaseInfo();
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return headTexture() != before; }, 5000));
  EXPECT_EQ(headTexture(), rm->cachePathOf(url));
  // The next redraw takes it from the cache at once.
  view->initBaseInfo();
  EXPECT_EQ(headTexture(), rm->cachePathOf(url));
  screenshot("lobby_head_from_address.png");

  // A picture that arrives after the page went changes nothing.
  server.files["/late.png"] = server.files["/head.png"];
  lobby->setFaceUrl(server.url("/late.png"));
  view->initBaseInfo();
  auto head = view->spriteDefaultHead;
  const std::string shown = head->getTexture()->key();
  page->removePage();
  view.reset();
  ctrl.reset();
  page.reset();
  frames(2);
  platform::httpClient().driveUntil([&] { return platform::fileExists(rm->cachePathOf(server.url("/late.png"))); }, 5000);
  frames(1);
  EXPECT_EQ(head->getTexture()->key(), shown);
}

TEST_F(HomeExtrasTest, ALostGameLinkWithoutNetworkReturnsToTheLoggedOutLobby) {
  enterLobby();
  lobby->setUserHasLogined(true);
  lobby->user().set("ply_lobby_data_", {{"nickname_", "玩家"}, {"money_", 100}});
  // With network: the reason in a message box, the player stays logged in.
  lobby->dispatchLogicEvent("MSG_GAME_SOCKET_ERR", {{"title", "提示"}, {"info", "与服务器的连接断开"}});
  frames(2);
  EXPECT_TRUE(lobby->userHasLogined());
  EXPECT_FALSE(called(*app, "EnterLobby"));
  EXPECT_TRUE(view->nodePopBox);
  view->realClosePopBox();
  // Without: logged out; the lobby page is the current page, so it stays and
  // offers the login again.
  rm->netState = false;
  lobby->dispatchLogicEvent("MSG_GAME_SOCKET_ERR", {{"title", "提示"}, {"info", "与服务器的连接断开"}});
  EXPECT_FALSE(lobby->userHasLogined());
  EXPECT_TRUE(lobby->user().record().empty());
  EXPECT_FALSE(called(*app, "EnterLobby"));
  EXPECT_TRUE(called(*app, "showLoginTypeLayer"));
}

TEST_F(HomeExtrasTest, AMiniGameShownOverTheLobbyEndsItsSmallSizeAndReopensItsList) {
  lobby->state().setMiniGameForScreen(true);
  enterLobby();
  EXPECT_TRUE(view->isShowMiniGame);
  EXPECT_FALSE(lobby->state().isMiniGameForScreen());
  EXPECT_TRUE(routes->has("showGameListLayer:2"));
}

// The host of the download tabs: which packages are installed, and the dialogs it opened.
struct AndroidHost : HostBridge {
  std::set<std::string> installed;
  std::vector<Json> dialogs;
  void isAvilible(const std::string& pn, std::function<void(int)> done) override { done(installed.count(pn) ? 1 : 0); }
  void showUpgradeDialog(const std::string& url, const std::string& title, const std::string& message,
                         const std::string& file, std::function<void(const std::string&)> done) override {
    dialogs.push_back({url, title, message, file});
    done(R"({"ret":1})");
  }
};

TEST_F(HomeExtrasTest, DownloadTabsForGamesNotInstalledOnAnAndroidHost) {
  auto switches = std::make_shared<testutil::RecordingPlugins>();
  switches->switches["othergamedownload"] = true;
  qap::services().plugins = switches;
  auto host = std::make_shared<AndroidHost>();
  setHostBridge(host);
  lobby->setOtherGames({.MajongURL = "http://127.0.0.1:1/majiang.apk",
                        .MajongPn = "com.example.majiang",
                        .NiuNiuURL = "file:///etc/passwd",
                        .NiuNiuPn = "com.example.niuniu"});
  auto tabs = [&] {
    std::vector<std::shared_ptr<engine::Node>> out;
    for (const char* name : {"otherGame1", "otherGame2"})
      if (auto n = view->rootNode->getChildByName(name)) out.push_back(n);
    return out;
  };

  // The desktop has no such tabs.
  enterLobby();
  EXPECT_TRUE(tabs().empty());
  page->removePage();
  frames(2);

  LobbyScene::hostIsAndroid = true;
  host->installed = {"com.example.niuniu"};
  enterLobby();
  ASSERT_EQ(tabs().size(), 1u);
  view->initMainGames();  // a redraw asks again and keeps one tab per game
  ASSERT_EQ(tabs().size(), 1u);
  const auto& m = engine::director().metrics();
  EXPECT_NEAR(tabs()[0]->getPositionY(), m.cy + 60, 0.5);
  EXPECT_LE(tabs()[0]->getBoundingBox().getMinX(), 0.5);
  screenshot("lobby_download_tab.png");
  tapNode(tabs()[0]);
  ASSERT_EQ(host->dialogs.size(), 1u);
  EXPECT_EQ(host->dialogs[0], (Json{"http://127.0.0.1:1/majiang.apk", "下载中", "正在下载游戏资源", "麻将.apk"}));

  // Two tabs, the second 140 below; an address that is no web address downloads nothing.
  host->installed.clear();
  view->initMainGames();
  ASSERT_EQ(tabs().size(), 2u);
  EXPECT_NEAR(tabs()[0]->getPositionY() - tabs()[1]->getPositionY(), 140, 0.5);
  tapNode(tabs()[1]);
  EXPECT_EQ(host->dialogs.size(), 1u);
  EXPECT_EQ(log.count("no http or https address"), 1u);
}

TEST_F(HomeExtrasTest, SocialButtonOnlyForAnImageThatExists) {
  auto manager = MBPluginManager::create();
  qap::services().pluginManager = manager;
  struct Case {
    std::string name;
    bool shown;
  };
  for (const auto& c : {Case{"btn_SessionWeibo", true}, Case{"", false}, Case{"no_such_image", false}}) {
    manager->distributions["specialShow"] = c.name;
    enterLobby();
    auto b = view->rootNode->getChildByName("specialShow");
    EXPECT_EQ(b != nullptr, c.shown) << c.name;
    if (b) {
      EXPECT_EQ(b->getPositionX(), 144);
      EXPECT_EQ(b->getPositionY(), view->nodetrum->getPositionY());
      tapNode(b);  // the host's social page
    }
    page->removePage();
    frames(2);
  }
  manager->distributions.erase("specialShow");
}

// The phone login's code request goes to the shop's web service; the typed
// number reaches no log line on the way.
TEST_F(HomeExtrasTest, TheCodeRequestGoesThroughTheShopWithoutLoggingTheNumber) {
  auto manager = MBPluginManager::create();
  qap::services().pluginManager = manager;
  enterLobby();
  openLobbyPopUp(kDengLuShouJiLayer, "interfaces/ZhangHaoDengLu.ccbi");
  frames(5);
  auto p = sm->popUp(kDengLuShouJiLayer);
  auto v = p ? std::dynamic_pointer_cast<DengLuShouJiLayer>(p->view) : nullptr;
  ASSERT_TRUE(v && v->inputphone1);
  v->inputphone1->setText("13912345678");
  v->onPressGetNumCode();
  EXPECT_TRUE(log.has("no shop installed"));
  installLobbyShop(lobby, manager, std::make_shared<testutil::RecordingShopScreens>());
  v->onPressGetNumCode();
  platform::httpClient().driveUntil([] { return false; }, 300);
  EXPECT_TRUE(log.has("phone=***"));  // the request was made, its number masked
  for (const auto& line : log.lines) EXPECT_EQ(line.find("13912345678"), std::string::npos) << line;
}

}  // namespace
}  // namespace lobbyuitest
