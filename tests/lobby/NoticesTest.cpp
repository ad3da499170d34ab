// Lobby notices pushed by the local server to a logged-in client, with their
// effect on the user record, the horn lists or the events raised.
#include <limits>

#include "lobby/LobbyFixture.h"
#include "lobby/ShopOnWeb.h"
#include "platform/Reachability.h"

namespace lobbytest {
namespace {

// Logs account 0 in with a shop attached, so a test starts from a settled client and can send it
// notices through the real socket path. Counts such as the double-pack requests already include
// what the login caused, which is why tests compare against a baseline taken at their start.
class NoticeTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // The shop is attached before the login so that it is there for the login's own requests; made
    // later, it would miss them and the baselines would shift.
    shop = std::make_unique<ShopOnWeb>(lobby, afterStep);
    login(0);
    // Two more ticks let what follows the login's answer run before a test takes its first count.
    steps(2);
  }
  void TearDown() override {
    // The shop was built on the lobby and on afterStep, so it goes before the base class resets
    // the lobby and the peer.
    shop.reset();
    LobbyTest::TearDown();
  }
  // The lobby's real shop: what the notices make it ask of the web.
  std::unique_ptr<ShopOnWeb> shop;
  // Pushes a notice and ticks until the client has read it.
  void push(Json packet) {
    // The count is taken before sending, so the wait can only end on a message read afterwards. A
    // failed ASSERT here leaves just this helper; the calling test goes on.
    const size_t before = seen();
    ASSERT_TRUE(peer->push(guid(0), packet));
    ASSERT_TRUE(stepUntil([&] { return seen() > before; }));
  }
  // Counts the client's own log lines for received messages. It depends on that log text: if the
  // wording changes, waits built on it run out of ticks.
  size_t seen() const {
    size_t n = 0;
    for (const auto& l : log.lines)
      if (l.find("lobby 收到消息") != std::string::npos) ++n;
    return n;
  }
  // Builds a full change notice with a fixed new nickname and VIP level 1, so rows differ only in
  // coins, VIP days and items.
  Json lobbyData(int64_t money, int64_t vipDays, Json items = Json::array()) {
    return {{"opcode", "pt_lc_send_user_data_change_not"},
            {"ply_lobby_data_", {{"ply_guid_", guid(0)}, {"nickname_", "新名字"}, {"money_", money}}},
            {"ply_items_", items},
            {"ply_vip_", {{"level_", 1}, {"status_", 1}, {"remain_due_days_", vipDays}}}};
  }
};

TEST_F(NoticeTest, UserDataChangesAskForDoublePacksOnABigRise) {
  EventLog events(*lobby, {"MSG_Socket_pt_lc_send_user_data_change_not"});
  struct Case {
    int64_t money;
    int64_t days;
    size_t doubleAsks;  // double-pack requests after the login's one
  };
  // Start: 20000 coins, 0 VIP days.
  const std::vector<Case> table = {{59999, 0, 0}, {99999, 0, 1}, {99999, 3, 1}, {99999, 3, 0}, {10, 3, 0}};
  size_t asked = shop->count(kDoubleChest);
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.money) + "/" + std::to_string(c.days));
    push(lobbyData(c.money, c.days, Json::array({{{"index_", 58}, {"num_", 4}}, {{"index_", 2}, {"num_", 9}}})));
    EXPECT_EQ(shop->count(kDoubleChest) - asked, c.doubleAsks);
    // The baseline moves on with each row, so a row's number is its own requests and not a running
    // total.
    asked = shop->count(kDoubleChest);
    EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["money_"], c.money);
  }
  EXPECT_EQ(lobby->user().record()["ply_nickname_"], "新名字");
  EXPECT_EQ(lobby->getItemNumBuyItemId(2), 9);
  EXPECT_EQ(lobby->user().record()["items_user"]["2"]["num_"], 9);
  // The count of item 58 is also kept in the user defaults, under a key ending in the player's id.
  EXPECT_EQ(platform::UserDefaults::instance().getInteger("better_seat" + account(0).pid), 4);
  // Each notice is raised once to listeners, whether or not it asked for a pack.
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_send_user_data_change_not"), table.size());
}

// Coins at the ends of the int64 range (a broken or hostile server) are out
// of range: the rise is not computed from them (it overflowed) and asks for
// nothing; the next sane amounts work as before.
TEST_F(NoticeTest, CoinAmountsNearTheInt64LimitsAreRangeChecked) {
  size_t asked = shop->count(kDoubleChest);
  // The order matters: min - 20000 and then max - min would each leave the int64 range if simply
  // subtracted. The closing 20000 gives a normal amount to measure the next rise from.
  for (int64_t money : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), int64_t(20000)}) {
    push(lobbyData(money, 0));
    EXPECT_EQ(shop->count(kDoubleChest), asked) << money;
  }
  EXPECT_TRUE(log.has("coin amount"));
  // 20000 to 99999 is a rise of 79999, so one request must come; this shows that the refused
  // amounts did not switch the check off.
  push(lobbyData(99999, 0));
  EXPECT_EQ(shop->count(kDoubleChest), asked + 1);
}

TEST_F(NoticeTest, ReloadAnswerAndOutOfRangeNoticesKeepWhatIsStored) {
  EventLog events(*lobby, {"MSG_Socket_pt_lc_send_user_data_change_not", "MSG_Socket_pt_lc_send_vip_data_change_not"});
  // A reload answer with 0 coins: coins 0, the coin item untouched.
  peer->account(guid(0))->money = 0;
  peer->account(guid(0))->gift = 7;
  // The reload's answer raises the same event as a pushed change, so the wait below is on that
  // name.
  lobby->sendReloadUserData();
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_Socket_pt_lc_send_user_data_change_not") == 1; }));
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["money_"], 0);
  // The coins in the lobby data and the item with index 0 are stored apart: the first is now 0,
  // the second still holds the login's 20000.
  EXPECT_EQ(lobby->getItemNumBuyItemId(0), 20000);
  // The account's gift count arrives as the item with index 80.
  EXPECT_EQ(lobby->getItemNumBuyItemId(80), 7);
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["param_2_"], 1);

  push({{"opcode", "pt_lc_send_vip_data_change_not"}, {"vipLevel", 3}, {"vipRate", 40}, {"nextVipneedMoney", 60}});
  EXPECT_EQ(lobby->playerFacts().vip()["vipLevel"], 3);
  EXPECT_EQ(lobby->playerFacts().vip()["nextVipneedMoney"], 60);
  // Level 99 is refused as a whole: the stored level stays 3 and listeners hear nothing, so the
  // event count below stays at 1.
  push({{"opcode", "pt_lc_send_vip_data_change_not"}, {"vipLevel", 99}, {"vipRate", 40}});
  EXPECT_EQ(lobby->playerFacts().vip()["vipLevel"], 3);
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_send_vip_data_change_not"), 1u);
  EXPECT_TRUE(log.has("out of range"));

  // A change with a negative item count keeps its other items.
  push(lobbyData(500, 0, Json::array({{{"index_", 1}, {"num_", -4}}, {{"index_", 2}, {"num_", 1}}})));
  EXPECT_EQ(lobby->getItemNumBuyItemId(2), 1);
  // The notice's list replaces the stored one instead of being merged: item 80 from the reload is
  // gone, and the item with -4 is left out, so one remains.
  EXPECT_EQ(lobby->user().record()["ply_items_"].size(), 1u);

  // Item configuration: replaced when a list comes.
  lobby->state().setGameItems({{9, 1}});
  push({{"opcode", "pt_lc_item_config_not"}, {"item_list_", {1, 2, 58}}});
  EXPECT_EQ(lobby->state().gameItems(), (std::map<int, int>{{1, 1}, {2, 1}, {58, 1}}));
}

TEST_F(NoticeTest, HornNoticesAreTaggedFilteredAndKept) {
  EventLog events(*lobby, {"MSG_SOCK_pt_lc_trumpet_not"});
  app->filterWords = {"麻将"};
  struct Case {
    std::string text;
    int64_t sender;
    int gameId;
    std::string nick;
    std::string line;  // the stored line; "" when dropped
  };
  // With game id 0, sender 0 is tagged as official and sender 5 as system; the player rows carry
  // their nickname. A prefix cut takes 6 bytes: "<C" and the first three-byte character make 5, so
  // the sixth falls inside the second character and the cut runs to its end at 8.
  const std::vector<Case> table = {
      {"维护通知", 0, 0, "", "【官方】:维护通知"},
      {"活动开始", 5, 0, "", "【系统】:活动开始"},
      {"大家好", 7, 10, "小明", "【小明】:大家好"},
      {"<C1234<D5678你好", 7, 10, "小明", "【小明】:你好"},   // both 6-byte prefixes go
      {"<C中文前缀好", 7, 10, "小明", "【小明】:前缀好"},      // the cut ends on a whole character
      {"一起打麻将", 7, 10, "小明", ""},                       // filtered word
      {std::string("\xC4\xE3\xBA\xC3"), 7, 10, "小明", ""},    // not UTF-8 (a GBK text)
  };
  size_t kept = 0;
  for (const auto& c : table) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(peer->pushHorn(c.text, c.sender, c.nick, c.gameId));
    // The client reads only during a tick, so this count is still from before the horn although
    // the push was already made.
    const size_t before = seen();
    ASSERT_TRUE(stepUntil([&] { return seen() > before; }));
    // A dropped horn is still logged as received, so the wait above works for it as well; what
    // must not change is the number of kept lines.
    if (c.line.empty()) {
      EXPECT_EQ(lobby->horns().lines().size(), kept);
      continue;
    }
    ++kept;
    ASSERT_EQ(lobby->horns().lines().size(), kept);
    EXPECT_EQ(lobby->horns().lines().back(), c.line);
    // Listeners get the tagged line, not the raw text the server sent.
    EXPECT_EQ(events.last("MSG_SOCK_pt_lc_trumpet_not")->message["message_"], c.line);
    EXPECT_EQ(lobby->horns().records().back()["type"], 2);
  }
  // The colour follows the kind of sender: the first record is the official one, the second the
  // system one, the last a player's.
  EXPECT_EQ(lobby->horns().records().front()["color"], Json({240, 0, 0}));
  EXPECT_EQ(lobby->horns().records()[1]["color"], Json({200, 93, 42}));
  EXPECT_EQ(lobby->horns().records().back()["color"], Json({31, 127, 117}));
  // Records hold the text without the sender's tag, unlike the lines.
  EXPECT_EQ(lobby->horns().records().back()["msg"], "前缀好");
  EXPECT_TRUE(log.has("not UTF-8"));
  EXPECT_EQ(events.count("MSG_SOCK_pt_lc_trumpet_not"), kept);

  // With nogonggao on nothing reaches a list or a listener.
  app->switches["nogonggao"] = true;
  // Sender 0 and game id 0 match the table's first row, which was kept, so only the switch can
  // make the difference here.
  peer->pushHorn("静音", 0, "", 0);
  const size_t before = seen();
  ASSERT_TRUE(stepUntil([&] { return seen() > before; }));
  EXPECT_EQ(lobby->horns().lines().size(), kept);
  EXPECT_EQ(events.count("MSG_SOCK_pt_lc_trumpet_not"), kept);
}

TEST_F(NoticeTest, HornListsKeepTheirNewestEntries) {
  // The handler is called directly, without socket or ticks. Of m0 to m100 the lines keep the last
  // 50, m51 to m100, and the records the last 100, m1 to m100.
  for (int i = 0; i < 101; ++i) lobby->pt_lc_trumpet_not_handler({{"message_", "m" + std::to_string(i)}, {"ply_guid_", 0}});
  EXPECT_EQ(lobby->horns().lines().size(), 50u);
  EXPECT_EQ(lobby->horns().lines().front(), "【官方】:m51");
  EXPECT_EQ(lobby->horns().records().size(), 100u);
  EXPECT_EQ(lobby->horns().records().front()["msg"], "m1");
}

TEST_F(NoticeTest, ServerMessagesGameFinishAndMail) {
  EventLog events(*lobby, {"MSG_GAME_FINISH", "MSG_SOCK_pt_lc_send_friend_msg_not", "MSG_Socket_pt_lc_send_friend_msg_not"});
  ASSERT_TRUE(peer->serverMessage(guid(0), 0, "今晚维护"));
  ASSERT_TRUE(stepUntil([&] { return app->count("qapMessageBox") > 0; }));
  EXPECT_EQ(app->last("qapMessageBox")->args, Json({"今晚维护", "服务器消息"}));
  EXPECT_TRUE(lobby->userHasLogined());

  // Another player's game end changes nothing; the own one clears the mark.
  lobby->sessionMarks().leftRunningGame(0);
  push({{"opcode", "pt_lc_user_data_broadcast_msg_not"}, {"ply_guid_", guid(1)}, {"message_", "x"}});
  EXPECT_TRUE(lobby->sessionMarks().onGameExit());
  // Taken before the push, because the player's own game end must lead to exactly one more reload
  // request.
  const size_t reloads = peer->requestCount("pt_cl_reload_user_data_req");
  ASSERT_TRUE(peer->pushGameFinished(guid(0), "您上局赢了500金币"));
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_GAME_FINISH") == 1; }));
  EXPECT_FALSE(lobby->sessionMarks().onGameExit());
  EXPECT_EQ(app->last("showYouXiTanChu")->args, Json({{"type", 1000}, {"msg", "您上局赢了500金币"}}));
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cl_reload_user_data_req") == reloads + 1; }));

  // Mail that is all marked seen leaves the new-mail mark as it was; both listening names hear it.
  platform::UserDefaults::instance().setString("mailMsg" + account(0).pid, R"({"1000_1767139200": 1})");
  // Clears the mark first, so a mark found on afterwards could only come from the mail fetched
  // below.
  lobby->horns().mailSeen();
  const size_t mails = events.count("MSG_SOCK_pt_lc_send_friend_msg_not");
  lobby->pt_cl_get_unread_msg_req_send();
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_SOCK_pt_lc_send_friend_msg_not") == mails + 1; }));
  EXPECT_FALSE(lobby->horns().hasNewMail());
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_send_friend_msg_not"), events.count("MSG_SOCK_pt_lc_send_friend_msg_not"));
}

TEST_F(NoticeTest, AnswersHandledByTheLobby) {
  EventLog events(*lobby, {"MSG_SOCK_pt_lc_get_achieve_list_ack", "MSG_Socket_pt_lc_send_user_data_change_not",
                           "MSG_SOCK_pt_lc_get_miniGame_ack", "MSG_RES_LAZY_DOWNLOAD"});
  // An achievement's slot is its index less 99, so 104 belongs in slot 5. Of the answer's entries,
  // 100 goes to slot 1 and 120 to slot 21, while 99 and 121 fall outside and are left out. With
  // slot 5 kept, that makes three.
  lobby->playerFacts().noteAchievement(5, {{"index_", 104}});
  // Checked as false beforehand, so that the true further down can be put down to the answer.
  ASSERT_EQ(lobby->taskCounts().task["achieveTask"]["isReceived"], false);
  push({{"opcode", "pt_lc_get_achieve_list_ack"},
        {"items_", {{{"index_", 99}}, {{"index_", 100}, {"value_", 1}}, {{"index_", 120}, {"max_", 9}}, {{"index_", 121}}}}});
  EXPECT_EQ(lobby->playerFacts().achievements().size(), 3u);
  EXPECT_EQ(lobby->playerFacts().achievements().at(1)["value_"], 1);
  EXPECT_EQ(lobby->playerFacts().achievements().at(21)["max_"], 9);
  EXPECT_EQ(lobby->playerFacts().achievements().at(5)["index_"], 104);  // not named: kept
  EXPECT_EQ(events.count("MSG_SOCK_pt_lc_get_achieve_list_ack"), 1u);
  // The shop's task counter hears it too.
  EXPECT_EQ(lobby->taskCounts().task["achieveTask"]["isReceived"], true);

  // Win-round score: only the own id with ret_ 0.
  push({{"opcode", "pt_lc_get_win_round_score_ack"}, {"ret_", 0}, {"ply_guid_", guid(1)}, {"score_", 5}});
  EXPECT_EQ(lobby->playerFacts().winRound()["score"], 0);
  // The same answer for the player's own id is stored; the one above, for another id, left the
  // score at 0.
  lobby->pt_cl_get_win_round_score_req(account(0).pid);
  ASSERT_TRUE(stepUntil([&] { return lobby->playerFacts().winRound()["score"] == 120; }));
  EXPECT_EQ(lobby->playerFacts().winRound()["maxWinNum"], 5);

  // Login award: 0 coins changes nothing; a grant sets the total and reloads.
  push({{"opcode", "pt_lc_get_continuous_game_award_ack"}, {"ret_", 0}, {"money_", 0}});
  EXPECT_EQ(app->count("coin_drop"), 0u);
  lobby->onSocketLoginAwardReq();
  ASSERT_TRUE(stepUntil([&] { return app->count("coin_drop") == 1; }));
  // The login brought 20000 coins, so the total now stored is 500 higher.
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["money_"], 20500);
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_send_user_data_change_not"), 1u);

  // The catalogue's answer starts the shop's Wi-Fi pre-download of a game
  // not yet on the device.
  app->miniGame = Json{{"versionReady", false}, {"isDownloading", false}};
  platform::setReachabilityOverride(true, true);
  lobby->reqMiniGameSend();
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_SOCK_pt_lc_get_miniGame_ack") == 1; }));
  // The override is not part of the fixture, so it is taken back here to keep it from reaching
  // later tests.
  platform::setReachabilityOverride(std::nullopt, std::nullopt);
  EXPECT_EQ(app->count("miniGameOnSockConfig"), 1u);
  EXPECT_EQ(shop->screens->started, std::vector<int>{106});
  app->miniGame.reset();

  // Only the third call counts: the first has a tag beginning with 11 while the fixture sets
  // MAIN_GAME_ID to 10, and the second has the right tag but the result -8. All three still raise
  // the event.
  lobby->onLazyDownloadFinish(1, {{"tag", "11_biaoqing"}});
  lobby->onLazyDownloadFinish(-8, {{"tag", "10_biaoqing"}});
  EXPECT_FALSE(lobby->state().hasDownloadBiaoqing());
  lobby->onLazyDownloadFinish(1, {{"tag", "10_biaoqing"}});
  EXPECT_TRUE(lobby->state().hasDownloadBiaoqing());
  // The script version is stored as the value, not a plain yes.
  EXPECT_EQ(platform::UserDefaults::instance().getString("hasDownloadBiaoqing"), SCRIPT_VERSION);
  EXPECT_EQ(events.count("MSG_RES_LAZY_DOWNLOAD"), 3u);
}

TEST_F(NoticeTest, MalformedNoticesChangeNothingStored) {
  const Json before = lobby->user().record();
  // With an empty list the comparison at the end could not show that the text "none" had wiped the
  // items.
  ASSERT_FALSE(before["ply_items_"].empty());
  // A value other than 0, so that a bad count stored as 0 would be noticed.
  lobby->playerFacts().setReliefTimes(3);
  const std::map<int, int> items = lobby->state().gameItems();
  const size_t boxes = app->count("qapMessageBox");
  const std::vector<Json> table = {
      {{"opcode", "pt_lc_send_friend_msg_not"}, {"content_", {1, "x", nullptr}}},
      {{"opcode", "pt_lc_get_achieve_list_ack"}, {"items_", "none"}},
      {{"opcode", "pt_lc_item_config_not"}, {"item_list_", {"a", -3}}},
      {{"opcode", "pt_lc_trumpet_not"}, {"message_", 42}},
      {{"opcode", "pt_lc_get_ply_status_ack"}, {"players_", {7}}},
      {{"opcode", "pt_lc_user_data_broadcast_msg_not"}, {"ply_guid_", "not a number"}},
      {{"opcode", "pt_lc_get_win_round_score_ack"}, {"ret_", "0"}, {"ply_guid_", Json::object()}},
      {{"opcode", "pt_lc_send_user_data_change_not"}, {"ply_items_", "none"}},
      {{"opcode", "pt_lc_get_relief_times_ack"}, {"times_", -2}},
      {{"opcode", "pt_lc_get_relief_times_ack"}, {"times_", "many"}},
      {{"opcode", "pt_bc_message_not"}, {"type_", 7}, {"message_", "x"}},
  };
  for (const auto& p : table) {
    SCOPED_TRACE(p.dump());
    // Handed straight to the lobby instead of through the server, so an exception would surface in
    // this check and no tick runs in between.
    EXPECT_NO_THROW(lobby->onSocketMessage(p));
  }
  // Comparing the whole record also covers the derived item list and the lobby data.
  EXPECT_EQ(lobby->user().record(), before);
  EXPECT_EQ(lobby->state().gameItems(), items);
  EXPECT_EQ(lobby->playerFacts().winRound()["score"], 0);
  EXPECT_EQ(lobby->playerFacts().reliefTimes(), 3);
  EXPECT_TRUE(log.has("relief count -2 out of range"));
  EXPECT_TRUE(log.has("message type 7 not known"));
  EXPECT_EQ(app->count("qapMessageBox"), boxes);
}

TEST(LobbyText, PrefixCutsAndUtf8) {
  struct Case {
    std::string in, mark, out;
  };
  // A mark counts only at the very start, so "x<C1234" stays whole. "<D12" is shorter than the 6
  // bytes to cut and leaves an empty text.
  for (const auto& c : std::vector<Case>{{"<C1234abc", "<C", "abc"},
                                         {"<D12", "<D", ""},
                                         {"x<C1234", "<C", "x<C1234"},
                                         {"<C你好吗", "<C", "吗"}}) {
    EXPECT_EQ(lobbytext::dropPrefix(c.in, c.mark), c.out) << c.in;
  }
  for (const char* ok : {"", "abc", "你好", "\xF0\x9F\x83\x8F"}) EXPECT_TRUE(lobbytext::isValidUtf8(ok)) << ok;
  // Each breaks a different UTF-8 rule: a lead byte without its continuation, an overlong form, a
  // surrogate, a character cut short, and a byte UTF-8 never uses.
  for (const char* bad : {"\xC4\xE3", "\xC0\xAF", "\xED\xA0\x80", "\xE4\xBD", "\xFF"})
    EXPECT_FALSE(lobbytext::isValidUtf8(bad));
}

}  // namespace
}  // namespace lobbytest
