/*
 * Runs one table session: connects the game socket, logs in, joins a table or match, opens the
 * table page and turns server packets into logic events. The login answer triggers the join
 * request, and the first accepted join opens the page before its event is raised. Incoming packets
 * pass a range check before a handler sees them. The flags is_chang_table, inGamepage and
 * playInTable carry the state between these steps and decide whether a join opens a page and
 * whether a request must join first. While the host reports isRobot, game-socket sends and the
 * connection-loss callbacks do nothing.
 */
#include "moduleTable/logics/GameLogic.h"

#include <cmath>
#include <random>

#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/ChatTables.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/util/Log.h"

namespace {

Json packet(const char* opcode, Json fields = Json::object()) {
  fields["opcode"] = opcode;
  return fields;
}

// Must match the server's wording byte for byte; pt_bc_message_not_handler cuts the relief message
// where this begins.
constexpr const char* kReliefLimitPhrase = "，今天最多再给你0次";

// A chair of the table, or -1 for no chair.
bool chairInRange(const Json& v, int seatCount) {
  auto n = toInt64(v);
  // A value that toInt64 cannot read fails as well. With three seats, -1 to 2 pass and 3 fails.
  return n && *n >= -1 && *n < seatCount;
}

// A card whose face is known (1..16) must have a suit of its kind and a
// played-as value of none or 3..15; unknown faces are card backs.
bool cardInRange(const Json& c) {
  int value = getInt(c, "m_nValue");
  if (value <= 0 || value > 16) return true;
  int color = getInt(c, "m_nColor");
  int bao = getInt(c, "m_nCard_Baovalue");
  // Value 16 exists in two colours and the others in four, so a 16 of colour 2 is refused, while a
  // card of value 20 has already passed as unknown.
  bool colorOk = value == 16 ? (color == 0 || color == 1) : (color >= 0 && color < 4);
  bool baoOk = bao == 0 || bao == -1 || (bao >= 3 && bao <= 15);
  return colorOk && baoOk;
}

// The first field of the packet (nested records and lists included) that
// names a chair or a card outside the table's range; empty when none.
std::string outOfRange(const Json& v, int seatCount, const std::string& key = "") {
  static const char* const chairKeys[] = {"cChairID", "chairId", "cLord", "chair_id_", "nChairID", "cDefaultLord"};
  if (v.is_object()) {
    // The card is reported under the field that holds it, since m_nValue alone would not tell the
    // log which card was bad.
    if (v.contains("m_nValue") && !cardInRange(v)) return key.empty() ? "card" : key;
    for (auto it = v.begin(); it != v.end(); ++it) {
      for (const char* k : chairKeys) {
        if (it.key() != k) continue;
        // The turn clock names no chair with any negative number.
        bool noClockChair = it.key() == "chairId" && asInt64(it.value()) < 0;
        if (!noClockChair && !chairInRange(it.value(), seatCount)) return it.key();
      }
      if (it.key() == "card_value") {
        // 0 passes along with 3 to 15; 1, 2 and 16 are refused.
        int w = asInt(it.value());
        if (w != 0 && (w < 3 || w > 15)) return it.key();
      }
      if (it.value().is_structured()) {
        std::string bad = outOfRange(it.value(), seatCount, it.key());
        if (!bad.empty()) return bad;
      }
    }
  } else if (v.is_array()) {
    for (const auto& e : v) {
      // List elements have no name of their own, so they are reported under the key of the list.
      std::string bad = outOfRange(e, seatCount, key);
      if (!bad.empty()) return bad;
    }
  }
  return "";
}

}  // namespace

std::string tenThousandsText(int64_t amount) {
  // Shortest decimal form of amount / 10000: whole part, then the digits
  // of the remainder without trailing zeros.
  int64_t whole = amount / 10000;
  int64_t rest = std::llabs(amount % 10000);
  std::string text = std::to_string(whole);
  if (rest == 0) return text;
  std::string digits = std::to_string(rest);
  // The remainder needs its leading zeros back: 10050 leaves 50, which becomes "0050" and, once
  // trimmed, gives "1.005". Without the padding it would read "1.5".
  digits.insert(0, 4 - digits.size(), '0');
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

// The draw r runs from 1 to 10000, so the thresholds are cumulative shares: with 20000 coins, 2999
// gives tip 1 and 3000 gives tip 7. offerBinding counts only above 80000 coins, where it overrides
// the draw.
int leaveTipNumber(int64_t coins, int r, bool offerBinding) {
  if (coins <= 20000) {
    if (r < 3000) return 1;
    if (r < 5000) return 7;
    if (r < 7000) return 2;
    if (r < 8000) return 4;
    if (r < 9000) return 8;
    return 6;
  }
  if (coins <= 80000) {
    if (r < 1000) return 1;
    if (r < 2000) return 7;
    if (r < 3000) return 2;
    if (r < 5000) return 4;
    if (r < 7500) return 8;
    if (r < 9000) return 6;
    return 3;
  }
  if (offerBinding) return 5;
  if (r < 1000) return 3;
  if (r < 2000) return 2;
  if (r < 4000) return 4;
  if (r < 6000) return 8;
  return 6;
}

// The sound player needs a weak pointer to the session, and none can be had until a shared_ptr
// owns it. That is why the player is made here and not in the constructor; a session built
// directly has no audio from its table description.
std::shared_ptr<GameLogic> GameLogic::create(std::shared_ptr<GameLobby> lobby, std::shared_ptr<GameHost> host,
                                             TableDescription table) {
  auto session = std::make_shared<GameLogic>(std::move(lobby), std::move(host), std::move(table));
  MadeTableSound made = session->table_.makeSound ? session->table_.makeSound() : MadeTableSound{};
  session->audio = std::move(made.player);
  session->ownSound_ = std::move(made.own);
  // The session owns the player, so a strong capture here would form a cycle and neither would be
  // freed. Once the session is gone the answer is false.
  if (session->audio) session->audio->hasGamePage = [weak = std::weak_ptr<GameLogic>(session)] {
    auto s = weak.lock();
    return s && s->gamePage != nullptr;
  };
  return session;
}

// A null lobby or host is replaced by the installed one. lobby_ may still be null after that, so
// code that uses it has to test it first.
GameLogic::GameLogic(std::shared_ptr<GameLobby> lobby, std::shared_ptr<GameHost> host, TableDescription table)
    : lobby_(lobby ? std::move(lobby) : gameLobby()),
      host_(host ? std::move(host) : makeInstalledGameHost()),
      table_(std::move(table)) {
  // The handlers are checked against the tables: the package goes in first
  // (once per run; a later session finds it loaded).
  loadPacketPackageOnce(table_.packageName, table_.packets());
  baoXiangRenWu = {{"hasGetOnlineItems", 0}, {"hasGetRoundItems", 0}, {"onlineItems", Json::array()},
                   {"roundItems", Json::array()}, {"onlineInfo", Json::object()}, {"roundInfo", Json::object()},
                   {"streaktaskinfo", Json::object()}, {"onlineitemfinish", 0}, {"roundItemFinish", 0},
                   {"streaktaskFinish", 0}, {"giftStat", 0}};
  LotteryDraw = {{"curTimes", 0}, {"MaxTimes", -1}, {"curGames", 0}, {"reqGames", -1}, {"needHistory", true},
                 {"history", Json::object()}};
  host_->loadTableMedia(table_.packageName);
  // The chat tables serve the picker and the seats (paid-expression animations).
  loadChatTables();
  // Supplies r for leaveTipNumber. It is a replaceable member, and LeaveGameScene falls back to
  // 10000 when it is unset. The generator is seeded anew from the clock on each call, so two calls
  // in the same millisecond draw the same number.
  drawTip = [] {
    std::mt19937 gen(uint32_t(platform::wallTimeMillis()));
    return std::uniform_int_distribution<int>(1, 10000)(gen);
  };

  addPacketHandler("pt_bc_login_ack", &GameLogic::pt_bc_login_ack_handler);
  addPacketHandler("pt_bc_join_table_ack", &GameLogic::pt_bc_join_table_ack_handler);
  addPacketHandler("pt_bc_player_join_match_ack", &GameLogic::pt_bc_player_join_match_ack_handler);
  addPacketHandler("pt_bc_leave_table_ack", &GameLogic::pt_bc_leave_table_ack_handler);
  addPacketHandler("pt_gc_game_start_not", &GameLogic::pt_gc_game_start_not_handler);
  addPacketHandler("pt_gc_complete_data_not", &GameLogic::pt_gc_complete_data_not_handler);
  addPacketHandler("pt_bc_cur_table_round_notf", &GameLogic::pt_bc_cur_table_round_notf_handler);
  addPacketHandler("pt_bc_rematch_notf", &GameLogic::pt_bc_rematch_notf_handler);
  addPacketHandler("pt_bc_message_not", &GameLogic::pt_bc_message_not_handler);
  addPacketHandler("pt_bc_get_online_award_items_ack", &GameLogic::pt_bc_get_online_award_items_ack_handler);
  addPacketHandler("pt_bc_get_online_award_ack", &GameLogic::pt_bc_get_online_award_ack_handler);
  addPacketHandler("pt_bc_get_online_time_ramain_ack", &GameLogic::pt_bc_get_online_time_ramain_ack_handler);
  addPacketHandler("pt_bc_get_task_system_ack", &GameLogic::pt_bc_get_task_system_ack_handler);
  addPacketHandler("pt_bc_get_task_award_ack", &GameLogic::pt_bc_get_task_award_ack_handler);
  addPacketHandler("pt_bc_get_streak_task_ack", &GameLogic::pt_bc_get_streak_task_ack_handler);
  // The table-creation answer of the packages that have one.
  if (packetDefine.count("pt_bc_create_table_ack")) addPacketHandler("pt_bc_create_table_ack", &GameLogic::pt_bc_create_table_ack_handler);
  // Absorbed without effect.
  for (const char* name : {"pt_bc_common_message_not", "pt_bc_award_type_not"}) addPacketHandler(name, [](const Json&) {});
  // Table packets raised under their constants.
  const std::pair<const char*, const char*> plain[] = {
      {"pt_bc_ready_not", MSG_Socket_TableReady},        {"pt_bc_ply_join_not", MSG_Socket_OtherJoinTable},
      {"pt_gc_refresh_card_not", MSG_Socket_RefreshCard}, {"pt_gc_call_score_req", MSG_Socket_CallScore},
      {"pt_gc_rob_lord_req", MSG_Socket_robLord},         {"pt_gc_lord_card_not", MSG_Socket_LordCard},
      {"pt_gc_play_card_req", MSG_Socket_PlayCard},       {"pt_gc_play_card_not", MSG_Socket_PlayCardNot},
      {"pt_gc_bomb_not", MSG_Socket_BombNot},             {"pt_gc_common_not", MSG_Socket_CommonNot},
      {"pt_gc_clienttimer_not", MSG_Socket_ClienttimerNot}};
  // These packets change no session state; the whole packet goes on as the event's data. The
  // lambda keeps its own copy of the event name because it runs long after this loop.
  for (const auto& [name, event] : plain) {
    std::string ev = event;
    addPacketHandler(name, [this, ev](const Json& p) { dispatchLogicEvent(LogicEvent{ev, p}); });
  }
}

GameLogic::~GameLogic() {
  if (gameSocket) gameSocket->close();
}

// ---- Life of the session ------------------------------------------------------------

void GameLogic::startGamesocket() {
  dispatchLogicEvent("MSG_MAINGAME_LOADING", {{"msg", "正在登录游戏服务器"}});
  if (!curSocketConfigList.is_object()) {
    echoError("startGamesocket: no room record");
    return;
  }
  // One field carries two settings: 2 marks a match, 1 turns hasBaoValue on and other values turn
  // it off. A record without the field leaves hasBaoValue as it was, and isMatch is never cleared
  // here; setMatchFields can do that.
  if (getInt(curSocketConfigList, "isLaiZi") == 2) isMatch = 1;
  if (has(curSocketConfigList, "isLaiZi")) hasBaoValue = getInt(curSocketConfigList, "isLaiZi") == 1 ? 1 : 0;
  if (has(curSocketConfigList, "needMoney")) needMoney = getInt64(curSocketConfigList, "needMoney");
  echoInfo("startGamesocket isErrjoin:%d", getInt(curSocketConfigList, "isErrjoin"));
  loadPacketPackageOnce(table_.packageName, table_.packets());
  // A repeated start closes the earlier connection first, so the session does not hold two.
  if (gameSocket) gameSocket->close();
  auto self = std::static_pointer_cast<GameLogic>(shared_from_this());
  // The socket gets a weak pointer because the session owns the socket; a strong one would keep
  // both alive.
  gameSocket = SocketWrapper::create(std::weak_ptr<SocketListener>(self), host_->socketType(),
                                     field(curSocketConfigList, "SocketConfig"), "ddz");
  gameSocket->connect();
}

void GameLogic::showGameScene() {
  // Set before the host builds the page, so code running inside openTablePage already sees the
  // flag. On a first opening gamePage is still null during that call, and the sound player's
  // hasGamePage answers false until it returns.
  inGamepage = 1;
  gamePage = host_->openTablePage(*this, table_.packageName);
  inGamepage = 1;
  host_->logEventLabelDuration("gameTime", "ready", 0);
}

// The result says whether a table page was there to take the exit press, even when no onPressExit
// is set.
bool GameLogic::judgeExitGame() {
  if (!gamePage) return false;
  if (onPressExit) onPressExit();
  return true;
}

void GameLogic::closeGameSocket() { closeHeldSocket(gameSocket); }

void GameLogic::onGameExit() {
  closeGameSocket();
  host_->stopAllSounds();
}

// Returns whether a page was open when the call began. Code -1 is used after a refused login or
// join: in the real game it returns to the lobby without choosing a leave tip.
bool GameLogic::LeaveGameScene(int code) {
  echoInfo("LeaveGameScene code:%d", code);
  // Remembered now because gamePage is reset below, before the result is returned.
  const bool hadPage = gamePage != nullptr;
  if (gamePage) {
    is_chang_table = 0;
    gamePage.reset();  // the lobby's scene takes the page's place
  }
  int state = host_->currentState();
  // The lobby may drop this session: keep it alive to the end of the call.
  auto keep = shared_from_this();
  if (state == stateInRealGame) {
    host_->goBackToMain();
    if (code == -1 || !lobby_) return hadPage;
    int r = drawTip ? drawTip() : 10000;
    int64_t coins = lobby_->coins();
    // Binding is offered only if the distribution does not disable it, the player has no bound
    // phone and the host has not already shown that pop-up.
    bool offerBinding = !host_->distribution("disableMoblileBind") && !lobby_->hasBoundPhone() &&
                        !host_->hasPopupBangDing();
    lobby_->setLeaveTip(leaveTipNumber(coins, r, offerBinding));
  } else if (state == stateInSingleGame) {
    // With a user record the lobby is told that the player comes back from a game before the login
    // scene appears; without one the scene is simply shown again.
    if (lobby_ && lobby_->hasUserRecord()) {
      lobby_->markBackFromGame();
      host_->showLoginScene();
    } else {
      host_->reShowLoginScene(false);
    }
  }
  return hadPage;
}

void GameLogic::setMatchFields(const Json& fields) {
  isMatch = getInt(fields, "isMatch");
  curMatchID = field(fields, "curMatchID");
  curMatchOrderID = field(fields, "curMatchOrderID");
  curMatchRound = field(fields, "curMatchRound");
}

// ---- Socket listener ------------------------------------------------------------------

void GameLogic::onSocketOpen() {
  host_->initAudio();
  // Without a lobby the login still goes out, with a default identity, and the server's answer
  // decides what follows.
  const LobbyLoginIdentity user = lobby_ ? lobby_->loginIdentity() : LobbyLoginIdentity{};
  Json login = packet("pt_cb_login_req", {{"ext_param_", ""},
                                          {"ply_guid_", user.guid},
                                          {"ply_nickname_", user.nickname},
                                          {"ply_ticket_", user.ticket},
                                          {"game_id_", kMainGameId},
                                          {"version_", kCasinoVersion}});
  // The ticket stays out of the log: the dump masks it.
  echoInfo("game login %s", PacketCodec::dumpPacket(login));
  sendGameSocket(login);
}

void GameLogic::onSocketReOpen() {
  if (host_->isRobot()) return;
  // A nonzero value stops the join answer from opening a second page, so the page already on
  // screen goes on after the new login. reconnect stays 1 until a join is accepted.
  is_chang_table = 1;
  reconnect = 1;
  host_->unblockUI();
  onSocketOpen();
}

void GameLogic::onSocketTempClose() {
  if (host_->isRobot()) return;
  // The block is lifted by onSocketReOpen, by onConnectFailure or by the answer to a join.
  host_->blockUI("游戏服务器断开，正在为您重连服务器，请稍候", false);
}

void GameLogic::cacheSocketError(const std::string& info, const std::string& title) {
  if (lobby_) lobby_->bus()->dispatchEventToCache("MSG_GAME_SOCKET_ERR", {{"title", title}, {"info", info}});
}

// There are three ways out. With the network down, the page is dropped and the login scene shown.
// If the account signed in elsewhere, the page stays and the lobby takes over. Otherwise the error
// is cached, the page dropped and the main scene shown.
void GameLogic::onSocketClose() {
  if (host_->isRobot()) return;
  if (!host_->lastNetworkUp()) {
    is_chang_table = 0;
    gamePage.reset();
    host_->reShowLoginScene(false);
    return;
  }
  if (lobby_ && lobby_->signedInElsewhere()) return;  // the lobby handles the loss itself
  cacheSocketError("服务器连接出错", "连接失败");
  is_chang_table = 0;
  gamePage.reset();
  // goBackToMain may release the last outside reference to this session, so one is held until the
  // call returns.
  auto keep = shared_from_this();
  host_->goBackToMain();
}

// Here the network is checked afresh, while onSocketClose relies on the last known state. The page
// and is_chang_table are left as they are.
void GameLogic::onConnectFailure() {
  if (host_->isRobot()) return;
  host_->unblockUI();
  if (!host_->checkNetworkUp()) {
    host_->reShowLoginScene(false);
    return;
  }
  cacheSocketError("服务器连接出错", "连接失败");
  auto keep = shared_from_this();
  host_->goBackToMain();
}

void GameLogic::onSocketMessage(const Json& p) {
  // A chair or card the table cannot hold would become an index further
  // on: the packet is logged and dropped here.
  // A settlement goes on with a bad entry: the controller drops that entry alone.
  Json checked = p;
  // The chairs are erased from the copy only, so the handlers still receive them in p and must
  // check them before indexing. An entry with chair 9 passes, but an out-of-range card in the same
  // entry still drops the whole packet.
  if (getString(p, "opcode") == "pt_gc_game_result_not1" && checked.contains("vecUserResult1") && checked["vecUserResult1"].is_array())
    for (Json& entry : checked["vecUserResult1"])
      if (entry.is_object()) entry.erase("nChairID");
  if (std::string bad = outOfRange(checked, table_.seatCount); !bad.empty()) {
    echoError("GameLogic: %s dropped, %s out of the table's range", getString(p, "opcode"), bad);
    return;
  }
  // A handler that throws is logged and the next packet goes on.
  try {
    BaseGameLogic::onSocketMessage(p);
  } catch (const std::exception& e) {
    echoError("There are Error to handler socket msg %s: %s", getString(p, "opcode"), e.what());
  }
}

// ---- Sends ---------------------------------------------------------------------------------

void GameLogic::sendGameSocket(const Json& p) {
  if (host_->isRobot()) return;
  // A send without a socket is treated as a lost connection. onSocketClose may drop the page and
  // leave the table, so a caller must not count on the page after a send.
  if (!gameSocket) {
    onSocketClose();
    return;
  }
  gameSocket->send(p);
}

void GameLogic::onSocketJoinTable() { sendGameSocket(packet("pt_cb_join_table_req", {{"table_id_", -1}, {"password_", ""}})); }

void GameLogic::onSocketJoinMatch() {
  if (!curSocketConfigList.is_object() || !has(curSocketConfigList, "match_id")) return;
  sendGameSocket(packet("pt_cb_player_join_match_req", {{"match_id_", field(curSocketConfigList, "match_id")},
                                                        {"match_order_id_", field(curSocketConfigList, "match_order_id")}}));
}

void GameLogic::sendTableReady() {
  // Without a seat the server is asked for one instead of being told ready. The 2 is nonzero, so
  // the join answer reuses the open page.
  if (playInTable == 0) {
    is_chang_table = 2;
    onSocketJoinTable();
    return;
  }
  sendGameSocket(packet("pt_cb_ready_req"));
}

void GameLogic::changeTable() {
  // Either value, 1 when seated or 2 when a new join is needed, keeps the join answer from opening
  // another page.
  is_chang_table = 1;
  if (playInTable == 0) {
    is_chang_table = 2;
    onSocketJoinTable();
    return;
  }
  sendGameSocket(packet("pt_cb_change_table_req"));
}

void GameLogic::pt_cg_card_count_req_send() { sendGameSocket(packet("pt_cg_card_count_req")); }

void GameLogic::SendChatReq(const std::optional<std::string>& text) {
  // An empty optional, such as chatPhrase gives for a number without an entry, sends nothing.
  if (!text) return;
  sendGameSocket(packet("pt_cb_chat_req", {{"type_", 0}, {"message_", *text}}));
}

void GameLogic::SendChatPayReq(const std::optional<int>& number) {
  if (!number) return;
  // readChatProp checks the same index_ and amount_ fields when a paid expression is received.
  sendGameSocket(packet("pt_cb_send_prop_req", {{"dst_ply_guid_", 0}, {"index_", ITEM_EXPRESSION_PARCEL}, {"amount_", *number}}));
}

void GameLogic::pt_cl_get_ply_current_rank_req() {
  if (!lobby_) return;
  // Match ids that are still null go out as 0.
  lobby_->sendOnLobby(packet("pt_cl_get_ply_current_rank_req",
                                 {{"match_id_", curMatchID.is_null() ? Json(0) : curMatchID},
                                  {"match_order_id_", curMatchOrderID.is_null() ? Json(0) : curMatchOrderID}}));
}

// ---- Packet handlers ---------------------------------------------------------------------

void GameLogic::pt_bc_login_ack_handler(const Json& p) {
  host_->logEventLabelDuration("gameTime", "login", 1);
  // Stored before the result is looked at, so refused logins update it too.
  userData["ply_base_data_"] = field(p, "ply_base_data_");
  int ret = getInt(p, "ret_");
  if (ret == 0) {
    if (isMatch == 1) onSocketJoinMatch();
    else onSocketJoinTable();
    return;
  }
  if (ret == 1 || ret == 2) return;  // accepted; the server goes on by itself
  // From here on the login was refused, so the connection is closed before a new room is entered
  // or the table is left.
  closeGameSocket();
  // For -2 the answer's ply_status_ names a game and server, and the host enters that room again,
  // by the match route if this session is a match.
  if (ret == -2) {
    const Json& status = field(p, "ply_status_");
    int gameId = getInt(status, "game_id_");
    int serverId = getInt(status, "game_server_id_");
    if (isMatch == 1) host_->reEnterMatchGame(gameId, serverId);
    else host_->reEnterGame(gameId, serverId);
    return;
  }
  std::string info = ret == -1 ? "服务器忙" : ret == -3 ? "验证失败" : ret == -4 ? "金币不足" : "服务器连接出错";
  if (lobby_) lobby_->bus()->dispatchEventToCache("MSG_GAME_SOCKET_ERR", {{"title", "进入房间出错"}, {"info", info}});
  LeaveGameScene(-1);
}

std::string GameLogic::joinRefusalText(int ret) const {
  switch (ret) {
    case -2: return "服务器满";
    case -3: return "金币不足";
    case -4: return "加入密码错误";
    case -5: return "房间满";
    case -6: return "比赛场需要先报名";
    case -7: return "比赛场比赛时间未到或结束";
    case -8: return "比赛局数已经完成";
    case -9: return "Vip才允许进入私人房间";
    case -10: {
      std::string figure;
      const Json& max = field(curSocketConfigList, "max_money_");
      if (auto m = toInt64(max)) figure = *m >= 10000 ? tenThousandsText(*m) : std::to_string(*m);
      return "温馨提示，您的金币大于" + figure + "万，请进入高分场游戏";
    }
    case -11: return "今天已经输了400万金币咯！休息，休息一下，明天再来！";
    default: return "服务器连接出错";
  }
}

void GameLogic::pt_bc_join_table_ack_handler(const Json& p) {
  host_->unblockUI();
  int ret = getInt(p, "ret_");
  if (ret == 0) {
    playInTable = 1;
    // Only a first join opens a page. After a table change or a reconnect is_chang_table is
    // nonzero and the existing page carries on. The page must exist before the event below, or it
    // would miss its own join.
    if (is_chang_table == 0 && inGamepage == 0) showGameScene();
    raise(MSG_Socket_JoinTable, p);
    // Cleared after the event, so a listener can still tell a reconnect from a fresh join.
    reconnect = 0;
    return;
  }
  // The refusal text reaches the lobby before LeaveGameScene, which may end this session.
  closeGameSocket();
  if (lobby_) lobby_->bus()->dispatchEvent(LogicEvent{"MSG_GAME_SOCKET_NOLOGIN", {{"title", "进入房间出错"}, {"info", joinRefusalText(ret)}}});
  LeaveGameScene(-1);
}

void GameLogic::pt_bc_player_join_match_ack_handler(const Json& p) {
  host_->unblockUI();
  // Joining a match gives no seat yet; the table request follows, and its answer sets playInTable.
  // On a refusal only the UI block is lifted.
  if (getInt(p, "ret_") == 0) onSocketJoinTable();
}

void GameLogic::pt_bc_leave_table_ack_handler(const Json& p) {
  // Cleared before the event, so a listener that calls sendTableReady or changeTable in response
  // asks for a new seat.
  playInTable = 0;
  raise(MSG_Socket_LeaveTable, p);
}

void GameLogic::pt_bc_create_table_ack_handler(const Json& p) {
  playInTable = 1;
  raise(MSG_Socket_CreateTable, p);
}

void GameLogic::pt_gc_game_start_not_handler(const Json& p) {
  raise(MSG_Socket_GameStart, p);
  hasreqbaoXiangRenWu = 0;
}

void GameLogic::pt_gc_complete_data_not_handler(const Json& p) {
  // Kept whole and before the event, so listeners can read it from the session during the call and
  // later.
  pt_gc_complete_data_message = p;
  raise("MSG_SOCK_pt_gc_complete_data_not", p);
  requestTaskState();
}

void GameLogic::pt_bc_cur_table_round_notf_handler(const Json& p) {
  cur_table_round_ = getInt(p, "cur_table_round_");
  raise("MSG_SOCK_pt_bc_cur_table_round_notf", p);
}

void GameLogic::pt_bc_rematch_notf_handler(const Json& p) {
  // The new ids are in place before the event, so a rank request sent by a listener names the
  // current match.
  curMatchID = field(p, "match_id_");
  curMatchOrderID = field(p, "match_order_id_");
  curMatchRound = field(p, "round_index_");
  if (lobby_) lobby_->setMatchScore(getInt64(p, "current_score_"));
  raise("MSG_SOCK_pt_bc_rematch_notf", p);
}

void GameLogic::pt_bc_message_not_handler(const Json& p) {
  int type = getInt(p, "type_");
  if (type == 1) {
    // Marked before the kick: onSocketClose tests this and then leaves the loss to the lobby
    // instead of reporting a connection error.
    if (lobby_) lobby_->markSignedInElsewhere();
    auto keep = shared_from_this();
    host_->onKickNet("您的帐号已在其他地方登录");
    return;
  }
  if (type != 0) return;
  diBaoMsg = getString(p, "message_");
  // The text is cut where the phrase begins and given a new ending, so "X，今天最多再给你0次。" becomes
  // "X，好好利用哦！". Anything after the phrase is lost.
  if (auto at = diBaoMsg.find(kReliefLimitPhrase); at != std::string::npos) diBaoMsg = diBaoMsg.substr(0, at) + "，好好利用哦！";
  // Set for an empty message too; only the box is skipped then.
  hasPopupDiBaoMsg = 1;
  if (diBaoMsg.empty()) return;
  int64_t minMoney = getInt64(curSocketConfigList, "min_money_");
  std::weak_ptr<LogicBus> weak = weak_from_this();
  LobbyConfirmBox box;
  box.msg = diBaoMsg;
  box.confirmTitle = "确定";
  box.cancelTitle = "充值";
  box.onConfirm = [] {};
  // The box may outlive the session, so this is used only if the weak pointer still finds it.
  // minMoney is copied now and does not follow later changes of the room record.
  box.onCancel = [weak, this, minMoney] {
    if (weak.lock()) host_->onNeedMoneyMainGame("gameenter", minMoney, 4);
  };
  host_->confirmBox(box);
}
