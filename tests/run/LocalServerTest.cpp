// The local server as ddz-peer runs it, in-process: a lobby logic logged in
// to it starts each three-player room kind the way the lobby does (classic
// and wild-card rooms from the room list, the match from the server's
// announcement) and the game session is dealt a hand as soon as it is
// ready; a match table then deals its next game by itself. The test
// environment's web addresses reach the web half for every request the
// lobby makes. An account has one balance across the lobby and every
// room, and a settlement scores what the table showed.
#include <httplib.h>

#include "qapFW/util/UrlTable.h"
#include "run/LocalServerClient.h"

namespace {

using ddzpeer::GamePeer;
using ddzpeer::LocalServer;
using gametest::Events;

class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtest::prepareClientSide(tmp);
    server = std::make_unique<LocalServer>(runtest::loopbackOptions(11));
    ASSERT_TRUE(server->ok()) << server->error();
    app = std::make_shared<roomstest::RoomsApp>();
    lobby = runtest::lobbyOfFirstAccount(*server, app);
    host = std::make_shared<gametest::RecordingHost>();
    // The lobby makes the real game session of the three-player package.
    qap::modules().add({.name = "moduleDdz",
                        .gameLogic = [this]() -> std::shared_ptr<qap::GameLogic> { return GameLogic::create(lobby, host, ddzTable()); },
                        .roomKinds = {rooms::kClassic, rooms::kWildCard, rooms::kMatch}});
    lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(server->lobby().port())}});
    ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined() && lobby->rooms().size() == 5; }));
  }
  void TearDown() override {
    qap::modules().setRunning(nullptr, "");
    lobby.reset();
    server.reset();
    qap::reset();
    testutil::resetClientState();
  }

  void step() {
    platform::scheduler().advance(0.1);
    server->pump(1);
  }
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = 300) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }
  int64_t guid() { return server->lobby().accounts().at(0).guid; }
  // The game server of the room the session was sent to.
  GamePeer* gameOf(GameLogic& s) {
    for (const auto& g : server->games())
      if (std::to_string(g->port()) == asString(s.curSocketConfigList["SocketConfig"]["socketPort"])) return g.get();
    return nullptr;
  }
  std::shared_ptr<GameLogic> session() { return std::dynamic_pointer_cast<GameLogic>(qap::modules().gameLogic); }

  // Connects the session the lobby made, takes the seat it is given and
  // says it is ready, as the table page does on the seat; then the deal
  // must come within a few polls, the clock moving no further than they do.
  void expectDealtAtOnce(GameLogic& s, GamePeer& game, Events& ev) {
    s.startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return s.playInTable == 1; }));
    const auto* table = game.tableOf(guid());
    ASSERT_NE(table, nullptr);
    int others = 0;
    for (const auto& seat : table->seats) others += seat.guid == 0 && seat.ready;
    EXPECT_EQ(others, 2) << "two server-side players, ready";
    const double seated = platform::scheduler().now();
    s.sendTableReady();
    ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_GameStart) == 1; }, 10));
    EXPECT_LE(platform::scheduler().now() - seated, 1.0);
    ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_RefreshCard) >= 3; }, 10));
    Json own;
    for (const auto& p : game.sentTo(guid()))
      if (getString(p, "opcode") == "pt_gc_refresh_card_not" && getInt(p, "cChairID") == 0) own = p;
    ASSERT_TRUE(own.is_object());
    EXPECT_EQ(own["vecCards"].size(), 17u);
    EXPECT_GT(own["vecCards"][0]["m_nValue"].get<int>(), 0) << "the own hand face up";
  }

  lobbytest::LogLines log;
  testutil::TempDir tmp;
  std::unique_ptr<LocalServer> server;
  std::shared_ptr<roomstest::RoomsApp> app;
  std::shared_ptr<LobbyLogic> lobby;
  std::shared_ptr<gametest::RecordingHost> host;
};

TEST_F(LocalServerTest, ClassicAndWildCardRoomsOfTheRoomListDealAtOnce) {
  struct Case {
    const char* name;
    int kind;
    const char* room;
  };
  // 20000 coins: the richest classic room they afford, and the wild-card room.
  for (const Case& c : {Case{"classic", GamePeer::kClassic, "初级场"}, Case{"wild card", GamePeer::kWild, "癞子场"}}) {
    SCOPED_TRACE(c.name);
    lobby->startGame("moduleDdz", c.kind);
    auto s = session();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->curSocketConfigList["server_name"], c.room);
    GamePeer* game = nullptr;
    for (const auto& g : server->games())
      if (std::to_string(g->port()) == asString(s->curSocketConfigList["SocketConfig"]["socketPort"])) game = g.get();
    ASSERT_NE(game, nullptr) << "the room list names a port the server listens on";
    ASSERT_EQ(game->options().kind, c.kind);
    Events ev(*s, gametest::tableEventNames());
    expectDealtAtOnce(*s, *game, ev);
    if (c.kind == GamePeer::kWild) {
      // The wild-card table goes on to its wild value once a lord is found.
      s->sendGameSocket({{"opcode", "pt_cg_send_card_ok_ack"}, {"nSerialID", game->tableOf(guid())->serial}});
      ASSERT_TRUE(stepUntil([&] { return game->tableOf(guid())->phase != GamePeer::Phase::Dealing; }, 10));
      EXPECT_NE(game->tableOf(guid())->wild, 0);
    }
  }
}

// The server's match announcement (the `match PID` command) names the
// match room of the room list; the lobby starts the match session on it,
// the session signs up for the match, is seated and dealt at once, and
// after the settlement the table deals the round's next game without a
// ready from the client.
TEST_F(LocalServerTest, AnAnnouncedMatchSignsUpDealsAtOnceAndGoesOnByItself) {
  GamePeer* game = server->game(GamePeer::kMatch);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(server->announceMatch(guid(), 5));
  ASSERT_TRUE(stepUntil([&] { return app->count("confirmBox") == 1; }));
  platform::scheduler().advance(2.0);  // nobody presses: the match starts
  auto s = session();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->isMatch, 1);
  EXPECT_EQ(asString(s->curSocketConfigList["SocketConfig"]["socketPort"]), std::to_string(game->port()));
  Events ev(*s, gametest::tableEventNames());
  expectDealtAtOnce(*s, *game, ev);
  const Json signUp = game->lastRequest("pt_cb_player_join_match_req");
  ASSERT_TRUE(signUp.is_object()) << "the session signs up before it joins a table";
  EXPECT_EQ(signUp["match_id_"], 5);
  EXPECT_EQ(signUp["match_order_id_"], 501);
  EXPECT_EQ(ev.count("MSG_SOCK_pt_bc_cur_table_round_notf"), 1u);

  // Trustee play to the settlement, then the next game comes by itself.
  s->sendGameSocket({{"opcode", "pt_cg_auto_req"}, {"cAuto", 1}});
  ASSERT_TRUE(stepUntil([&] { return game->settlements() == 1; }, 2000));
  ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_GameStart) == 2; }, 60));
  EXPECT_EQ(game->requestCount("pt_cb_ready_req"), 1u);
  EXPECT_EQ(ev.last("MSG_SOCK_pt_bc_cur_table_round_notf")->message["cur_table_round_"], 1);
  EXPECT_EQ(s->cur_table_round_, 1);
}

// Plays the client's side of a hand quickly: the deal is laid out at once,
// every call is 3, and trustee play takes the turns.
struct QuickPlayer : EventOwner {
  GameLogic& session;
  explicit QuickPlayer(GameLogic& s) : session(s) {
    gametest::ackDealsAndCallThree(session, *this);
    session.sendGameSocket({{"opcode", "pt_cg_auto_req"}, {"cAuto", 1}});
  }
};

// What the table showed of the last hand sent to the player: the base
// score of the start notice and the multiple of the last multiple notice
// (1 when none came), and the settlement.
struct ShownHand {
  int64_t base = 0;
  int64_t multiple = 1;
  Json result;
};
ShownHand lastHand(const std::vector<Json>& sent) {
  ShownHand h;
  for (const auto& p : sent) {
    const std::string op = getString(p, "opcode");
    if (op == "pt_gc_game_start_not") h = {getInt64(p, "nGameMoney"), 1, Json()};
    if (op == "pt_gc_bomb_not") h.multiple = getInt64(p, "nDouble");
    if (op == "pt_gc_game_result_not1") h.result = p;
  }
  return h;
}

// A hand lost or won in the classic room changes the one balance: the
// lobby pushes it, the wild-card room seats the player with it and the
// lobby's reload answers it. Each settlement pays what the table showed
// after a 3-point call: base score times multiple for a farmer, twice that
// for the landlord.
TEST_F(LocalServerTest, OneBalanceAcrossTheLobbyAndTheRoomsAndTheTablesFigures) {
  const int64_t start = server->lobby().account(guid())->money;
  lobby->startGame("moduleDdz", GamePeer::kClassic);
  auto s = session();
  ASSERT_TRUE(s);
  GamePeer* classic = gameOf(*s);
  ASSERT_NE(classic, nullptr);
  classic->options().turnSeconds = 2;
  Events ev(*s, gametest::tableEventNames());
  expectDealtAtOnce(*s, *classic, ev);
  QuickPlayer player(*s);
  ASSERT_TRUE(stepUntil([&] { return classic->settlements() == 1; }, 3000));

  const ShownHand hand = lastHand(classic->sentTo(guid()));
  ASSERT_TRUE(hand.result.is_object());
  EXPECT_EQ(getInt(hand.result, "cCallScore"), 3);
  const int lord = classic->tableOf(guid())->lord;
  int64_t own = 0;
  for (const auto& e : hand.result["vecUserResult1"]) {
    const int64_t score = getInt64(e, "nScore");
    if (getInt(e, "nChairID") == 0) own = score;
    const int64_t shown = hand.base * hand.multiple * (getInt(e, "nChairID") == lord ? 2 : 1);
    EXPECT_EQ(score < 0 ? -score : score, shown) << "chair " << getInt(e, "nChairID") << ", base " << hand.base
                                                  << ", multiple " << hand.multiple;
  }
  ASSERT_NE(own, 0);
  const int64_t after = start + own;
  EXPECT_EQ(server->lobby().account(guid())->money, after);
  // The client's lobby record shows the server's figure.
  ASSERT_TRUE(stepUntil([&] { return getInt64(lobby->user().record()["ply_lobby_data_"], "money_") == after; }, 20));

  // The wild-card room seats the player with that balance.
  lobby->startGame("moduleDdz", GamePeer::kWild);
  auto w = session();
  ASSERT_TRUE(w);
  GamePeer* wild = gameOf(*w);
  ASSERT_NE(wild, nullptr);
  ASSERT_EQ(wild->options().kind, GamePeer::kWild);
  w->startGamesocket();
  ASSERT_TRUE(stepUntil([&] { return w->playInTable == 1; }));
  const Json join = wild->lastSent(guid(), "pt_bc_join_table_ack");
  ASSERT_TRUE(join.is_object());
  EXPECT_EQ(join["table_attrs_"]["players_"][0]["money_"], after);
  EXPECT_EQ(wild->tableOf(guid())->seats[0].money, after);

  // And the lobby, asked again, answers the same figure.
  lobby->sendReloadUserData();
  ASSERT_TRUE(stepUntil([&] { return server->lobby().requestCount("pt_cl_reload_user_data_req") == 1; }, 20));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(getInt64(lobby->user().record()["ply_lobby_data_"], "money_"), after);
}

// Every web request the lobby makes, at the test environment's address
// with the local web half's port in place of 7280, is answered; so is a
// mistaken folder not.
TEST_F(LocalServerTest, TheTestEnvironmentsWebAddressesReachTheWebHalf) {
  ddzpeer::WebPeer* web = server->web();
  ASSERT_NE(web, nullptr);
  PLUGIN_ENV = ENV_TEST;
  getURL();
  const std::string configured = "http://127.0.0.1:7280/";
  struct Request {
    const char* key;
    bool post;
  };
  const Request requests[] = {
      {"SHOPITEMS", true},         {"DoubleChest", true},  {"MOBILE_STATUS", true},     {"MOBILE_CODE_GET", true},
      {"MOBILE_BIND_USER", true},  {"PUSH_LIST", true},    {"CHONGZHIJIANGLI_INIT", false},
      {"HELPDESK", false},         {"GONGGAO", false},     {"NAMECHANGE", false},       {"NEWTASK", false},
      {"GETEVALUATE", false},      {"GETFUNCTIONSTATUS", false}, {"EVARETURN", false},
  };
  httplib::Client client("127.0.0.1", web->port);
  for (const Request& r : requests) {
    SCOPED_TRACE(r.key);
    const std::string url = urlTemplate(r.key);
    ASSERT_EQ(url.rfind(configured, 0), 0u) << url;
    const std::string path = "/" + url.substr(configured.size());
    auto res = r.post ? client.Post(path.substr(0, path.find('?')), httplib::Params{{"uid", "1"}}) : client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_TRUE(parseJson(res->body).has_value()) << res->body;
  }
  EXPECT_EQ(client.Post("/mall/shop/box/list", httplib::Params{})->status, 404);
  PLUGIN_ENV = ENV_OFFICIAL;
  getURL();
}

}  // namespace
