#include "LobbyUiFixture.h"

#include "engine/Label.h"
#include "moduleLobby/home/GameList.h"

namespace lobbyuitest {
namespace {

struct GameListTest : LobbyUiTest {
  void rooms(int kind, int levels) {
    Json list = Json::array();
    for (int l = 1; l <= levels; ++l)
      list.push_back({{"isLaiZi", kind}, {"level", l}, {"min_money_", 1000 * l},
                                      {"maxMoney", l == 1 ? 0 : 50000 * l}, {"server_name_", "第" + std::to_string(l) + "场"}});
    // Another kind's room and a second room of level 1, which replaces the first.
    list.push_back({{"isLaiZi", kind + 1}, {"level", 1}, {"min_money_", 1}, {"maxMoney", 0}});
    list.push_back({{"isLaiZi", kind}, {"level", 1}, {"min_money_", 2000}, {"maxMoney", 999999999},
                                    {"server_name_", "新手场"}});
    lobby->setRooms(std::move(list));
  }
  std::shared_ptr<GameList> open(int kind) {
    routes->showGameListPage(kind);
    frames(5);
    auto p = sm->popUp(kGameList);
    return p ? std::dynamic_pointer_cast<GameList>(p->view) : nullptr;
  }
  std::vector<std::string> texts(const std::shared_ptr<engine::Node>& tile) {
    std::vector<std::string> out;
    for (auto& c : tile->getChildren())
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c); l && !l->getString().empty()) out.push_back(l->getString());
    return out;
  }
};

TEST_F(GameListTest, GridOfRoomLevelsFitsItsContent) {
  enterLobby();
  lobby->setUserHasLogined(true);
  lobby->user().set("ply_lobby_data_", {{"nickname_", "玩家"}, {"money_", 100000}});
  routes->miniGames = {106, 108, 101};
  struct Case {
    int levels;
    size_t tiles;  // rooms and fillers
  };
  for (const auto& c : {Case{2, 4}, Case{5, 5}, Case{9, 9}}) {
    rooms(0, c.levels);
    lobby->state().setInGamelist(-1);
    auto v = open(0);
    ASSERT_TRUE(v) << c.levels;
    ASSERT_EQ(v->ErJiButtons.size(), c.tiles) << c.levels;
    EXPECT_EQ(lobby->state().inGamelist(), 0);
    const float height = v->fuzuView->getContentSize().height;
    for (auto& tile : v->ErJiButtons) {
      const auto box = tile->getBoundingBox();
      EXPECT_GE(box.getMinY(), 0) << c.levels << " " << tile->getName();
      EXPECT_LE(box.getMaxY(), height) << c.levels << " " << tile->getName();
    }
    // The first row is in view, at the top of the content.
    EXPECT_NEAR(v->ErJiButtons[0]->getPositionY(), height - 180, 0.5);
    if (c.levels == 5) screenshot("room_list.png");
    sm->removePopUp(kGameList);
    frames(2);
  }
}

TEST_F(GameListTest, TileTextsTapsAndSwitches) {
  enterLobby();
  rooms(0, 2);
  lobby->user().set("ply_lobby_data_", {{"money_", 500}});
  auto v = open(0);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->ErJiButtons.size(), 2u);  // no fillers: the catalogue is empty
  auto first = texts(v->ErJiButtons[0]);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], "新手场");
  EXPECT_EQ(first[1], "轻松自由赚金币");
  EXPECT_EQ(first[2], "2千以上可入场");
  auto second = texts(v->ErJiButtons[1]);
  EXPECT_NE(second.at(2).find("-"), std::string::npos);
  EXPECT_NE(second.at(2).find("可入场"), std::string::npos);
  // With relief left and under 1000 coins: the coin shortage; otherwise the
  // start of kind and level, which with 500 coins asks for the quick pay of
  // that room's minimum and keeps the room's name for after it.
  lobby->playerFacts().setReliefTimes(1);
  tapNode(v->ErJiButtons[1]);
  EXPECT_TRUE(routes->has("showYouXiBiBuZu"));
  EXPECT_FALSE(called(*app, "onNeedMoneyMainGame"));
  lobby->playerFacts().setReliefTimes(0);
  tapNode(v->ErJiButtons[1]);
  EXPECT_TRUE(called(*app, "onNeedMoneyMainGame", Json{"gameenter", 2000, 1}));
  EXPECT_EQ(lobby->nextRoomName(), "第2场");
  // The switch buttons carry the other kinds.
  EXPECT_EQ(v->btnLeft->getTag(), 3);
  EXPECT_EQ(v->btnRight->getTag(), 1);
  EXPECT_EQ(v->btnEdge->getTag(), 2);
  tapNode(v->btnLeft);
  EXPECT_EQ(v->typeId, 3);
  EXPECT_EQ(v->btnLeft->getTag(), 1);
  EXPECT_EQ(lobby->state().inGamelist(), 3);
  // The mini-game page: the locked 108 and six locked cells with an empty catalogue.
  tapNode(v->btnChange);
  EXPECT_EQ(v->typeId, 2);
  EXPECT_TRUE(v->fuzunode->getChildByTag(108));
  EXPECT_FALSE(v->fuzunode->getChildByTag(106));
  EXPECT_EQ(v->fuzuView->getChildrenCount(), 6u);
  EXPECT_EQ(v->btnChange->getTag(), 0);
  // Closing keeps the last kind shown.
  app->calls.clear();
  lobby->state().setInGamelist(7);  // a mark that closing must leave as it is
  v->onPressBack();
  EXPECT_FALSE(sm->hasPopUp(kGameList));
  EXPECT_EQ(lobby->state().inGamelist(), 7);
}

TEST_F(GameListTest, FillersNeverRepeatAndNeedCoinsFor101) {
  enterLobby();
  routes->miniGames = {101, 106, 108, 114};
  auto v = open(0);
  ASSERT_TRUE(v);
  for (int64_t money : {79999, 80000}) {
    lobby->user().set("ply_lobby_data_", {{"money_", money}});
    for (int i = 0; i < 20; ++i) {
      auto ids = v->getRndMiniGameList(4);
      std::set<int> unique(ids.begin(), ids.end());
      EXPECT_EQ(unique.size(), ids.size());
      EXPECT_EQ(ids.size(), money >= 80000 ? 4u : 3u);
      EXPECT_EQ(unique.count(101), money >= 80000 ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace lobbyuitest
