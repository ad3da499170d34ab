// The loading pages of a game start, on the headless stage over the lobby
// page: the lobby server's notice that the player's game finished closes
// them; another player's finished game leaves them open.
#include "LobbyUiFixture.h"

using namespace lobbyuitest;

namespace {

TEST_F(LobbyUiTest, LoadingPagesCloseWhenTheOwnGameFinishes) {
  login();
  app->recordOnly.erase("EnterLobby");  // the lobby's router builds the lobby page again
  struct Case {
    const char* page;
    bool popUp;
    size_t finishedFor;  // the account whose game the server reports finished
    bool closes;
  };
  const Case cases[] = {
      {"FakeLoadingScene", false, 0, true},
      {"FakeLoadingSceneCode", false, 0, true},
      {"FakeLoadingScene", true, 0, true},
      {"FakeLoadingSceneCode", false, 1, false},
      {"FakeLoadingScene", true, 1, false},
  };
  testutil::EventLog events(*lobby, {"MSG_GAME_FINISH"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.popUp ? " as a pop-up" : " as a scene") + " for account " +
                 std::to_string(c.finishedFor));
    enterLobby();
    PageOptions o;
    o.isCodeScene = !c.popUp;
    auto loading = BasePage::create(lobby, c.page, "moduleLobby", o);
    ASSERT_TRUE(loading);
    if (c.popUp) loading->addToScene();
    else loading->enterScene(false);
    frames(10);
    ASSERT_EQ(c.popUp ? sm->popUp(c.page) : sm->currentPage, loading);

    const size_t finished = events.count("MSG_GAME_FINISH");
    // The server's game-finished notice on the player's lobby connection.
    ASSERT_TRUE(peer->push(guid(0), {{"opcode", "pt_lc_user_data_broadcast_msg_not"},
                                     {"ply_guid_", guid(c.finishedFor)},
                                     {"message_", "您上局赢了500金币"}}));
    if (c.closes) ASSERT_TRUE(stepUntil([&] { return events.count("MSG_GAME_FINISH") == finished + 1; }));
    else steps(10);
    frames(40);

    if (c.popUp) {
      EXPECT_EQ(sm->hasPopUp(c.page), !c.closes);
      EXPECT_EQ(sm->currentPage, page);  // the lobby page stays under it
    } else if (c.closes) {
      ASSERT_TRUE(sm->currentPage);
      EXPECT_EQ(sm->currentPage->pageName, "LobbyScene");
      EXPECT_EQ(loading->view, nullptr);  // the loading page is gone
    } else {
      EXPECT_EQ(sm->currentPage, loading);
    }
    sm->removePopUp(c.page);
  }
}

}  // namespace
