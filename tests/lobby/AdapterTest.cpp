// The framework's hooks and the pay follow-up's lobby half answered by the
// lobby logic, and what they answer once the lobby logic is gone.
#include "lobby/LobbyFixture.h"
#include "moduleLobby/logics/LobbyHostAdapter.h"

namespace lobbytest {
namespace {

// The lobby half under test; the controller's half is not asked here.
struct LobbyHalf : LobbyPluginHost {
  using LobbyPluginHost::LobbyPluginHost;
  bool isOfflineGame() override { return false; }
  void clearGameCoinShortage() override {}
  int isshuangbeipay() override { return 0; }
  void setIsshuangbeipay(int) override {}
  void pay(const Json&, const std::string&, int) override {}
  void reqSaledOnceData() override {}
  std::optional<int64_t> lastPayBoxId() override { return std::nullopt; }
  void clearLastPayBoxId() override {}
  bool shouChongConfirm() override { return false; }
  void setShouChongConfirm(bool) override {}
  void alertbox(const std::string&, const std::string&) override {}
  void showYouXiTanChu(const Json&) override {}
  std::string currentPageName() override { return ""; }
  void removePopUp(const std::string&) override {}
};

TEST_F(LobbyTest, FrameworkHooksReachTheLobbyLogic) {
  login(0);
  auto hooks = makeLobbyHooks(lobby);
  LobbyHalf host(lobby);
  EventLog events(*lobby, {"MSG_change_chongzhi_btn"});

  EXPECT_EQ(hooks->lobbyLogic().get(), lobby.get());
  EXPECT_TRUE(hooks->userHasLogined());
  lobby->analyseOnlineParam({{"defaultminigameid", 108}});
  EXPECT_EQ(hooks->defaultminigameid(), 108);

  // A table that lost its server goes back to the lobby page (the login
  // page after a lobby error is that page too, entered anew).
  hooks->returnFromTable();
  EXPECT_EQ(app->count("EnterLobby"), 1u);
  lobby->sessionMarks().setLobbyErr(1);
  EXPECT_EQ(hooks->lobbyErr(), 1);
  hooks->returnFromTable();
  EXPECT_EQ(app->count("EnterLobby"), 2u);

  // The player's record as the server sent it.
  EXPECT_TRUE(host.userHasLogined());
  EXPECT_EQ(host.playerId(), account(0).pid);
  const Json items = host.playerItems();
  ASSERT_EQ(items.size(), account(0).items.size());
  EXPECT_EQ(getInt64(items[0], "num_"), account(0).money);
  host.dispatchLobbyEvent("MSG_change_chongzhi_btn", {{"code", 0}});
  EXPECT_EQ(events.count("MSG_change_chongzhi_btn"), 1u);
  lobby->setSpecialOfferPaying(false);
  host.setTehuilibaoPaying(true);
  EXPECT_TRUE(lobby->specialOfferPaying());
  EXPECT_FALSE(host.hasSpecialOffers());
  lobby->noteSpecialOffers(Json::array({{{"boxid", 1}}}));
  EXPECT_TRUE(host.hasSpecialOffers());

  std::weak_ptr<LobbyLogic> weak = lobby;
  lobby.reset();
  ASSERT_TRUE(weak.expired());
  EXPECT_EQ(hooks->lobbyLogic(), nullptr);
  EXPECT_FALSE(hooks->userHasLogined());
  EXPECT_EQ(host.playerId(), std::nullopt);
  hooks->startMiniGame(106);  // no lobby: nothing happens
}

}  // namespace
}  // namespace lobbytest
