// Pushed messages from the web service reach the push pop-up: the list the
// reply leaves is what the router's check wants.
#include "ShopFixture.h"
#include "engine/Director.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/PushStore.h"
#include "support/HeadlessStage.h"

using namespace shoptest;

namespace {

// The push pop-up's page, recording the start records it was opened with.
std::vector<Json>* gOpened = nullptr;
class PushPage : public BaseView {
 public:
  PushPage(std::string p, std::string m, Json i) : BaseView(p, m, i) {
    if (gOpened) gOpened->push_back(initParam);
  }
};

class PushShowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    lobby->user().set("ply_guid_", "1001");
    lobby->user().set("ply_ticket_", "TICKET-SECRET-1");
    // A page on the headless stage for the pop-up to open over.
    ASSERT_TRUE(testutil::startHeadless(480, 270));
    scenes = std::make_shared<SceneManager>();
    gOpened = &opened;
    PageRegistry::instance().add<PushPage, BaseCtrller>(kLobbyModule, "TuiSongZhanShiLayer");
    PageOptions o;
    o.isCodeScene = true;
    BasePage::create(lobby, "AnyPage", kLobbyModule, o)->enterScene(false);
    engine::director().stepFrames(3, 0.05);
  }
  void TearDown() override {
    gOpened = nullptr;
    scenes.reset();
    testutil::stopHeadless();
    ShopTest::TearDown();
  }
  std::shared_ptr<SceneManager> scenes;
  std::vector<Json> opened;
};

TEST_F(PushShowTest, AReplyWithEntriesOpensThePushPopUp) {
  web->set("push", {{"ret", 0},
                    {"globalParms", {{"title", "活动"}}},
                    {"pushInfo", Json::array({{{"pushNo", 11}, {"pushType", 0}, {"type", 0}, {"content", "a"}},
                                              {{"pushNo", 12}, {"pushType", 1}, {"type", 2}, {"content", "b"}}})}});
  shop->gettuiSongData();
  ASSERT_TRUE(http([&] { return !lobby->announcements().tuiSongData.is_null(); }));
  ASSERT_TRUE(lobby->announcements().tuiSongData.is_array());
  ASSERT_EQ(lobby->announcements().tuiSongData.size(), 2u);
  EXPECT_EQ(lobby->announcements().tuiSongData[1]["pushNo"], 12);
  EXPECT_EQ(lobby->announcements().tuiSongGlobalParms["title"], "活动");

  // The router opens the pop-up.
  lobby->showTuiSongZhanShi(Json::object());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(scenes->hasPopUp("TuiSongZhanShiLayer"));
  scenes->removePopUp("TuiSongZhanShiLayer");

  // A new request clears both halves first; a refusal leaves them absent.
  web->set("push", {{"ret", -1}});
  shop->gettuiSongData();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(lobby->announcements().tuiSongData.is_null());
  EXPECT_TRUE(lobby->announcements().tuiSongGlobalParms.is_null());
  lobby->showTuiSongZhanShi(Json::object());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(scenes->hasPopUp("TuiSongZhanShiLayer"));
}

}  // namespace
