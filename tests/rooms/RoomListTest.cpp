// The room list: ext_param_ parsing, merging, the status notices and the
// richest affordable room, against the local lobby server where it matters.
#include "rooms/RoomsFixture.h"

namespace roomstest {
namespace {

TEST(RoomParsing, ExtParamTexts) {
  struct Case {
    const char* ext;
    bool allFlags;
    int kind;
    int64_t tax, level, capacity, ceiling;
  };
  const Case cases[] = {
      {"1001|laizi|autochange|tax:每局消耗500游戏币|level:3|max_player_size:1200|server_type:1006", true, 1, 500, 3, 1200, 0},
      {"laizi|autochange|level:1|max:200000|max_player_size:1200|server_type:1004", true, 1, 0, 1, 1200, 200000},
      {"two|autochange|opt_duandai:1|room_type:1|tax:每局消耗300游戏币|level:2|max_player_size:800|server_type:1010", true, 3,
       300, 2, 800, 0},
      {"", true, 0, 0, 0, 1000, 0},
      {"level:2|max:1,000,000", true, 0, 0, 2, 1000, 1000000},  // thousands commas
      {" race |level:1", true, 2, 0, 1, 1000, 0},                // flags ignore white space
      {"match|two", true, 3, 0, 0, 1000, 0},                      // the later flag decides
      {"two|level:1", false, 0, 0, 1, 1000, 0},                   // the second data notice knows only laizi
      {" level:4|tax:", true, 0, 0, 0, 1000, 0},                  // numeric keys match exactly; no value keeps 0
      {"||laizi||", true, 1, 0, 0, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    const Json r = rooms::parseRoom({{"server_id_", 1}, {"ext_param_", c.ext}}, c.allFlags);
    EXPECT_EQ(r["isLaiZi"], c.kind);
    EXPECT_EQ(r["needMoney"], c.tax);
    EXPECT_EQ(r["level"], c.level);
    EXPECT_EQ(r["max_player_size"], c.capacity);
    EXPECT_EQ(r["maxMoney"], c.ceiling);
    EXPECT_EQ(r["server_id_"], 1);
  }
  EXPECT_EQ(rooms::digitsOf("12345678901234567890123"), 0);  // too long to be a count
}

TEST_F(RoomsTest, TheServersListsArriveParsed) {
  login(0);
  // The first data notice comes with the login, the status answer after it;
  // both leave parsed rooms that a game start can use.
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cl_get_server_status_req") > 0; }));
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5; }));
  std::map<int, int> kinds;
  for (const auto& r : lobby->rooms()) kinds[getInt(r, "server_id_")] = getInt(r, "isLaiZi");
  EXPECT_EQ(kinds, (std::map<int, int>{{101, 0}, {102, 0}, {201, 1}, {301, 3}, {401, 2}}));

  // A later first data notice alone (a refresh) is parsed as well.
  ASSERT_TRUE(peer->push(guid(0), {{"opcode", "pt_lc_server_data_not"},
                                   {"server_datas_", Json::array({room(501, 500, 3, "two|level:2|tax:每局消耗50游戏币")})}}));
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 1; }));
  EXPECT_EQ(lobby->rooms()[0]["isLaiZi"], 3);
  EXPECT_EQ(lobby->rooms()[0]["level"], 2);
  EXPECT_EQ(lobby->rooms()[0]["needMoney"], 50);

  // A failed status answer keeps the list and says so.
  lobby->pt_lc_get_server_status_ack_handler({{"ret_", 1}, {"server_status_", Json::array()}});
  EXPECT_EQ(lobby->rooms().size(), 1u);
  EXPECT_EQ(app->count("qapMessageBox", {"服务器异常", "网络错误"}), 1u);
}

TEST_F(RoomsTest, OldWildCardRoomsComeFromTheSecondNoticeOnlyWhenSwitchedOn) {
  const Json status = Json::array({room(1, 0, 0, "level:1"), room(2, 0, 0, "laizi|level:1"), {{"server_id_", 9}}});
  const Json second = {{"server_datas_", Json::array({room(3, 0, 0, "laizi|level:2"), room(4, 0, 0, "level:1")})}};
  auto ids = [&] {
    std::vector<int> v;
    for (auto& r : lobby->rooms()) v.push_back(getInt(r, "server_id_"));
    return v;
  };
  setRooms(status);
  lobby->pt_lc_server_data_not2_handler(second);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));  // the record without ext_param_ is left out

  app->switches["noMergeOldLaizi"] = true;
  lobby->pt_lc_server_data_not2_handler(second);
  setRooms(status);
  EXPECT_EQ(ids(), (std::vector<int>{1, 3}));

  // Without a lobby link the status request is dropped, not sent on nothing.
  ASSERT_FALSE(lobby->lobbyLink());
  lobby->pt_cl_get_server_status_req();
  EXPECT_TRUE(log.has("pt_cl_get_server_status_req: no lobby link; dropped"));
}

TEST_F(RoomsTest, OldWildCardRoomsFromTheServer) {
  app->switches["noMergeOldLaizi"] = true;
  peer->wildCardRooms2 = Json::array({room(601, 3000, 10, "laizi|level:1|tax:每局消耗200游戏币", 7306)});
  login(0);
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cl_get_server_status_req") > 0; }));
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5 && getInt(lobby->rooms()[4], "server_id_") == 601; }));
  for (const auto& r : lobby->rooms())
    if (getInt(r, "isLaiZi") == 1) {
      EXPECT_EQ(r["server_id_"], 601);  // the status answer's wild-card room is dropped
    }
  setCoins(5000);
  lobby->startGameByTypLevel2(1, 1);
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(games.sessions[0]->record["SocketConfig"]["socketPort"], 7306);
}

TEST_F(RoomsTest, ANearlyFullRoomAsksForFreshRoomData) {
  login(0);
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5; }));
  steps(5);
  // Walk order is the list's: 101, 102, 201, 301 (capacity 800), 401.
  auto countOf = [&](int id) {
    for (auto& r : lobby->rooms())
      if (getInt(r, "server_id_") == id) return getInt(r, "online_player_num_");
    return -1;
  };
  const size_t before = peer->requestCount("pt_cl_server_data_req");
  ASSERT_TRUE(peer->pushServerStatus(guid(0), {{101, 400}, {102, 991}, {201, 777}}));
  ASSERT_TRUE(stepUntil([&] { return countOf(101) == 400; }));
  EXPECT_EQ(countOf(102), 991);
  EXPECT_EQ(countOf(201), 150);  // after the full room: unchanged
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount("pt_cl_server_data_req") == before + 1; }));

  // Exactly at capacity less 10 is not full.
  lobby->setRooms(Json::array());
  setRooms(Json::array({room(101, 0, 0, "level:1"), room(301, 0, 0, "two|max_player_size:800")}));
  const size_t now = peer->requestCount("pt_cl_server_data_req");
  lobby->pt_lc_server_status_not_handler(
      {{"server_status_", Json::array({{{"server_id_", 101}, {"online_num_", 990}}, {{"server_id_", 301}, {"online_num_", 790}}})}});
  EXPECT_EQ(countOf(301), 790);
  steps(5);
  EXPECT_EQ(peer->requestCount("pt_cl_server_data_req"), now);
}

TEST_F(RoomsTest, ThePendingReEntryStartsWhenTheRoomsArrive) {
  // Account 0 still sits at a running table of room 102.
  auto* a = peer->account(guid(0));
  a->plyStatus = 2;
  a->gameServerId = 102;
  login(0);
  ASSERT_TRUE(stepUntil([&] { return !games.sessions.empty(); }));
  EXPECT_EQ(app->count("reEnterGame", {10, 102}), 1u);
  const Json& rec = games.sessions[0]->record;
  EXPECT_EQ(rec["isErrjoin"], 1);
  EXPECT_EQ(rec["SocketConfig"]["socketPort"], 7302);
  EXPECT_FALSE(rec.contains("server_name"));
  EXPECT_FALSE(lobby->sessionMarks().gameToReEnter());
}

}  // namespace
}  // namespace roomstest
