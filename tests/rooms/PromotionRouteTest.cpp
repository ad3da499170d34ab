// The promotion page: entered through the router, then its controller asks
// for the promotion code.
#include <fstream>

#include "moduleLobby/core/LobbyHostAdapter.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BasePage.h"
#include "pages/PagesFixture.h"
#include "support/RecordingLobbyApp.h"

namespace {

int gPromoteCalls = 0;

class PromotionCtrller : public BaseCtrller, public PromotionSource {
 public:
  using BaseCtrller::BaseCtrller;
  void getPromote() override { ++gPromoteCalls; }
};

class PromotionRouteTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    gPromoteCalls = 0;
    lobby = LobbyLogic::create(std::make_shared<testutil::RecordingLobbyAppOver<FrameworkLobbyApp>>());
    setLobbyLogic(lobby);
  }
  void TearDown() override {
    setLobbyLogic(nullptr);
    lobby.reset();
    PagesTest::TearDown();
  }
  std::shared_ptr<LobbyLogic> lobby;
};

TEST_F(PromotionRouteTest, EnteredPageAsksForTheCodeOnce) {
  // A stand-in layout in a search path of its own.
  std::filesystem::create_directories(tmp / "interfaces");
  std::ofstream(tmp / "interfaces" / "Tuiguang.ccbi.json")
      << R"({"format": "ddz-layout", "version": 1, "documentController": "promoteControll",
            "root": {"type": "Layer", "size": [960, 540]}})";
  platform::addSearchPath(tmp.string());
  PageRegistry::instance().add<BaseView, PromotionCtrller>(kLobbyModule, "PromotionScene");
  lobby->show("showPromotionScene");
  frame(3);
  ASSERT_TRUE(sm->currentPage);
  EXPECT_EQ(sm->currentPage->pageName, "PromotionScene");
  EXPECT_EQ(gPromoteCalls, 1);

  // A page whose controller has no promotion request is logged.
  PageRegistry::instance().add<BaseView, BaseCtrller>(kLobbyModule, "PromotionScene");
  lobby->show("showPromotionScene");
  frame(3);
  EXPECT_EQ(gPromoteCalls, 1);
  EXPECT_EQ(countLogs("asks for no promotion code"), 1);
}

}  // namespace
