#pragma once
// GameLogic: the client of one game server for one room. The lobby makes a
// fresh session for every room; it owns the game connection (a socket
// wrapper tagged "ddz"), logs in, joins a table or a match, opens the table
// page on the first join, turns every game packet into a handler call or a
// logic event for the table controller and the pop-ups, sends what they hand
// it, keeps the reward counters and the settlement record and leaves the
// table with a code. The table description is a parameter: the two-player
// game runs the same session over its own package and seat count.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "moduleLobby/GameLobby.h"
#include "moduleTable/TableDescription.h"
#include "moduleTable/TableSound.h"
#include "moduleTable/logics/GameHost.h"
#include "platform/Json.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"

class GameLobby;
namespace engine {
class Node;
}

class GameLogic : public BaseGameLogic, public qap::GameLogic, public LobbyTable, public EventOwner {
 public:
  // Null parts take the defaults: the lobby of the run and the
  // forwarding host.
  static std::shared_ptr<GameLogic> create(std::shared_ptr<GameLobby> lobby, std::shared_ptr<GameHost> host,
                                           TableDescription table);
  GameLogic(std::shared_ptr<GameLobby> lobby, std::shared_ptr<GameHost> host, TableDescription table);
  ~GameLogic() override;

  const std::string& packageName() const { return table_.packageName; }
  const TableDescription& table() const { return table_; }
  GameHost& host() { return *host_; }
  GameLobby* lobby() const { return lobby_.get(); }

  // Event names: each constant is its own name.
  static constexpr const char* MSG_Socket_JoinTable = "MSG_Socket_JoinTable";
  static constexpr const char* MSG_Socket_LeaveTable = "MSG_Socket_LeaveTable";
  static constexpr const char* MSG_Socket_TableReady = "MSG_Socket_TableReady";
  static constexpr const char* MSG_Socket_OtherJoinTable = "MSG_Socket_OtherJoinTable";
  static constexpr const char* MSG_Socket_RefreshCard = "MSG_Socket_RefreshCard";
  static constexpr const char* MSG_Socket_GameStart = "MSG_Socket_GameStart";
  static constexpr const char* MSG_Socket_CallScore = "MSG_Socket_CallScore";
  static constexpr const char* MSG_Socket_robLord = "MSG_Socket_robLord";
  static constexpr const char* MSG_Socket_LordCard = "MSG_Socket_LordCard";
  static constexpr const char* MSG_Socket_PlayCard = "MSG_Socket_PlayCard";
  static constexpr const char* MSG_Socket_PlayCardNot = "MSG_Socket_PlayCardNot";
  static constexpr const char* MSG_Socket_BombNot = "MSG_Socket_BombNot";
  static constexpr const char* MSG_Socket_CommonNot = "MSG_Socket_CommonNot";
  static constexpr const char* MSG_Socket_ClienttimerNot = "MSG_Socket_ClienttimerNot";
  static constexpr const char* MSG_Socket_CreateTable = "MSG_Socket_CreateTable";
  static constexpr const char* MSG_Socket_GetTableList = "MSG_Socket_GetTableList";
  static constexpr const char* MSG_Socket_GiveGift = "MSG_Socket_GiveGift";
  static constexpr const char* MSG_Socket_GiveGiftNot = "MSG_Socket_GiveGiftNot";

  // ---- qap::GameLogic (the module registry's session) -------------------------
  void setGameConfig(const Json& config) override { curSocketConfigList = config; }
  void run() override { startGamesocket(); }

  // ---- LobbyTable (what the lobby asks of the card table) -------------------------
  void setCurSocketConfigList(const Json& record) override { curSocketConfigList = record; }
  std::string resDir() override { return BaseGameLogic::resDir; }
  void setIsRobot(int value) override { startedOffline = value; }
  // A match started by the lobby: isMatch and the match's ids and round.
  void setMatchFields(const Json& fields) override;

  // ---- Life of the session ------------------------------------------------------
  void startGamesocket() override;
  void showGameScene() override;
  bool LeaveGameScene(int code) override;
  void onGameExit() override;
  bool judgeExitGame() override;
  // The exit action of the table view (onPressExit), set by the view.
  std::function<void()> onPressExit;
  // The table view's floating tip (ShowGameTip), set by the view; the top
  // tip stands in while no view has set it.
  std::function<void(const std::string&)> ShowGameTip;
  void showGameTip(const std::string& text);

  // ---- Socket listener --------------------------------------------------------------
  void onSocketOpen() override;
  void onSocketReOpen() override;
  void onSocketTempClose() override;
  void onSocketClose() override;
  void onConnectFailure() override;
  void onSocketMessage(const Json& packet) override;

  // ---- Sends --------------------------------------------------------------------------
  void sendGameSocket(const Json& packet);
  void onSocketJoinTable();
  void onSocketJoinMatch();
  void sendTableReady();
  void changeTable();
  void pt_cg_card_count_req_send();
  void SendChatReq(const std::optional<std::string>& text);
  void SendChatPayReq(const std::optional<int>& number);
  void pt_cl_get_ply_current_rank_req();

  // ---- Packet handlers ---------------------------------------------------------------
  void pt_bc_login_ack_handler(const Json& p);
  void pt_bc_join_table_ack_handler(const Json& p);
  void pt_bc_player_join_match_ack_handler(const Json& p);
  void pt_bc_leave_table_ack_handler(const Json& p);
  void pt_bc_create_table_ack_handler(const Json& p);
  void pt_gc_game_start_not_handler(const Json& p);
  void pt_gc_complete_data_not_handler(const Json& p);
  void pt_bc_cur_table_round_notf_handler(const Json& p);
  void pt_bc_rematch_notf_handler(const Json& p);
  void pt_bc_message_not_handler(const Json& p);

  // ---- Rewards: requests ---------------------------------------------------------------
  void pt_cb_get_online_award_items_req();
  void onSocketGetOnlieAward(int type = 0);
  void onScoketGetOnlineRemain();
  void pt_cb_get_task_system_req();
  void pt_cb_get_task_award_req(int type, int taskType, int lastTaskIndex);
  void SendTaskNumReq(int type, int taskType, int lastTaskIndex) { pt_cb_get_task_award_req(type, taskType, lastTaskIndex); }
  void pt_cb_get_streak_task_req();
  // The three task queries of a hand, once per hand outside matches.
  void requestTaskState();

  // ---- Rewards: answers ------------------------------------------------------------------
  void pt_bc_get_online_award_items_ack_handler(const Json& p);
  void pt_bc_get_online_award_ack_handler(const Json& p);
  void pt_bc_get_online_time_ramain_ack_handler(const Json& p);
  void pt_bc_get_task_system_ack_handler(const Json& p);
  void pt_bc_get_task_award_ack_handler(const Json& p);
  void pt_bc_get_streak_task_ack_handler(const Json& p);
  void recountTasks();

  // ---- Table pop-ups: each made anew at every opening ----------------------------------
  void showSetupLayer();
  // seat: the seat's record handed to the pop-up, {ply_data, headimage_};
  // nothing in a match.
  void showInformation(const Json& seat);
  // A seat of the table view: its record (getPlyData) and head picture.
  template <class Seat>
  void showInformation(const Seat* seat) {
    if (!seat) return;
    auto data = seat->getPlyData();
    showInformation(Json{{"ply_data", data ? *data : Json::object()}, {"headimage_", seat->headimage_}});
  }
  void showChat();
  bool showWanFa() override;
  void showBaoXiangRenWu();
  void showLotteryDraw();
  std::shared_ptr<LogicPage> SetupLayer, informationLayer, ChatLayer, WanFaLayer, BaoXiangRenWuLayer, LotteryDrawWuLayer;

  // The press animation of the table's buttons: from the node's scale rate
  // ("scaleRate" node data, 1 when unset) up by 0.1 in 0.04 s and back in
  // 0.03 s, then onComplete.
  static void showButtonCommonAction(const std::shared_ptr<engine::Node>& node, std::function<void()> onComplete = nullptr);

  // The higher-room action of the result buttons.
  void gotogaojiChang();

  // The text of a join refusal (the -10 text carries the room's ceiling).
  std::string joinRefusalText(int ret) const;

  // ---- Fields ------------------------------------------------------------------------------
  Json curSocketConfigList;  // null: none
  // gameSocket, inGamepage and dibaomoneyNotEnough are the table-logic base's.
  int isMatch = 0;
  // The lobby started this session as the offline game (its robot flag).
  int startedOffline = 0;
  int playInTable = 0;
  Json userData = Json::object();
  // Horn lines waiting for the table's ticker, at most kTableHornLines.
  Json msgTrumpet = Json::array();
  static constexpr size_t kTableHornLines = 50;
  Json guangBaoList = Json::array();
  int moneyNotEnough = 0;
  std::string diBaoMsg;
  std::optional<int> hasPopupDiBaoMsg;
  bool isreqJiuJi = true;
  int cur_table_round_ = 0;
  Json curMatchID, curMatchOrderID, curMatchRound;  // null: unset
  Json curMatchScore, curMatchTRound;  // from the rematch notice (the table controller); null: unset
  int match_end_need_close = 1;
  int hasBaoValue = 0;
  int64_t needMoney = 0;
  int isErrorJoin = 0;
  int reconnect = 0;
  int64_t lostMoneyLimit = 0;
  Json pt_gc_complete_data_message;  // null: none
  static constexpr int ITEM_TRUMPET = 1;
  static constexpr int ITEM_EXPRESSION_PARCEL = 5;

  // Rewards.
  Json result = Json::object();
  int roundTaskFinishNum = 0;
  int roundTaskNum = 1;
  int hasreqbaoXiangRenWu = 0;
  Json baoXiangRenWu;
  Json LotteryDraw;
  Json luck_data_list = Json::array();

  // The table's sound player, made with the session after the media tables
  // are loaded; its music plays only while the table page is held.
  std::shared_ptr<TableSound> audio;
  // The player the table description made, as the module's own kind S; null
  // when it made none of that kind or `audio` holds another player now.
  template <class S>
  std::shared_ptr<S> soundOf() const {
    auto own = std::any_cast<std::shared_ptr<S>>(&ownSound_);
    return own && *own && *own == audio ? *own : nullptr;
  }

  // The tip draw of a leave (1..10000); tests replace it.
  std::function<int()> drawTip;

  static constexpr int kMainGameId = 10;
  static constexpr int kCasinoVersion = 1453392000;

 private:
  void onLinkLost();
  void cacheSocketError(const std::string& info, const std::string& title);
  void raise(const char* name, const Json& message) { dispatchLogicEvent(LogicEvent{name, message}); }
  void closeGameSocket();

  std::shared_ptr<GameLobby> lobby_;
  std::shared_ptr<GameHost> host_;
  TableDescription table_;
  std::any ownSound_;
};

// The session's tip after a leave, by the coins held and a draw r in 1..10000;
// offerBinding picks tip 5 for a rich player who may still bind a phone.
int leaveTipNumber(int64_t coins, int r, bool offerBinding);
// The shortest decimal text of a number of ten-thousands (15, 1.5).
std::string tenThousandsText(int64_t amount);
