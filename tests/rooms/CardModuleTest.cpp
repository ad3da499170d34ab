// A card module the lobby has never heard of: registered with the room kind
// it plays and its resource folder, it is what the lobby starts for rooms of
// that kind, and its files resolve by name; nothing else names it.
#include <fstream>

#include "platform/FileUtils.h"
#include "platform/TempDir.h"
#include "rooms/RoomsFixture.h"
#include "support/LogLines.h"

namespace roomstest {
namespace {

class CardModuleTest : public RoomsTest {
 protected:
  // Only the three-player game is registered by the fixture: no module
  // plays two-player rooms until a test registers one.
  CardModuleTest() { gameModules = {{"moduleDdz", {::rooms::kClassic, ::rooms::kWildCard, ::rooms::kMatch}}}; }

  const Json list = Json::array({room(1, 1000, 5, "level:1"), room(7, 2000, 5, "two|level:1", 7304)});
  std::string moduleOfLastSession() const { return games.sessions.empty() ? "" : games.sessions.back()->module; }
};

TEST_F(CardModuleTest, TheLobbyStartsTheModuleRegisteredForARoomKind) {
  testutil::TempDir tmp;
  const std::string res = tmp.file("moduleCardStubRes/");
  ASSERT_TRUE(platform::makeFolder(res + "images"));
  std::ofstream(res + "images/stub_table.png") << "png";

  // The module's one registration line.
  qap::modules().add({.name = "moduleCardStub",
                      .gameLogic =
                          [this] {
                            auto s = std::make_shared<GameLog::Session>();
                            s->module = "moduleCardStub";
                            games.sessions.push_back(s);
                            return std::make_shared<StubGame>(s);
                          },
                      .roomKinds = {::rooms::kTwoPlayer},
                      .resourceFolder = res});

  setRooms(list);
  setCoins(5000);
  // Every way into a two-player room: the quick start as the lobby page
  // makes it, the room list, and the re-entry into an unfinished game.
  const std::function<void()> starts[] = {
      [&] { lobby->startGame(::rooms::gameModuleOf(::rooms::kTwoPlayer), ::rooms::kTwoPlayer); },
      [&] { lobby->startGameByTypLevel2(::rooms::kTwoPlayer, 1); },
      [&] { lobby->reEnterGame(10, 7); },
  };
  for (size_t i = 0; i < std::size(starts); ++i) {
    SCOPED_TRACE(i);
    games.sessions.clear();
    starts[i]();
    ASSERT_EQ(games.sessions.size(), 1u);
    EXPECT_EQ(moduleOfLastSession(), "moduleCardStub");
    EXPECT_EQ(getString(games.sessions[0]->record, "gameModule"), "moduleCardStub");
    EXPECT_EQ(getInt(games.sessions[0]->record, "isLaiZi"), ::rooms::kTwoPlayer);
    EXPECT_EQ(qap::modules().currentGame, "moduleCardStub");
  }
  // The other kinds keep their module.
  lobby->startGameByTypLevel2(::rooms::kClassic, 1);
  EXPECT_EQ(moduleOfLastSession(), "moduleDdz");

  // Its resource folder is searched with the others at start-up.
  const auto saved = platform::searchPaths();
  qap::modules().addResourceSearchPaths();
  EXPECT_EQ(platform::fullPathForFilename("images/stub_table.png"), res + "images/stub_table.png");
  platform::setSearchPaths(saved);
}

// With no module for a kind, its rooms start nothing: the player stays in
// the lobby and is told the game is not open yet.
TEST_F(CardModuleTest, ARoomKindNoModulePlaysStartsNothing) {
  testutil::LogLines log;
  setRooms(list);
  setCoins(5000);
  lobby->startGameByTypLevel2(::rooms::kTwoPlayer, 1);
  EXPECT_TRUE(games.sessions.empty());
  EXPECT_FALSE(qap::modules().gameLogic);
  EXPECT_EQ(app->last("qapMessageBox")->args.at(0), kGameNotBuiltYet);
  EXPECT_TRUE(log.has("realStartGame: no game module plays rooms of kind 3; not started")) << testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace roomstest
