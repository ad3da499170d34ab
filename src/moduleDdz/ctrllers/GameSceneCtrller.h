#pragma once
// GameSceneCtrller: the controller of the three-player table page. It listens
// on the game session's bus and on the lobby's, keeps the table state that
// the view and the seats read (`data`), maps server chairs to the seats on
// screen, drives the view through GameSceneView and sends the player's
// actions through the session. Offline it runs the same handlers on the
// robot engine's events and hands the answers to the engine instead.
//
// The handlers are spread over files by concern: GameSceneCtrller.cpp (life
// cycle, seats, joins, resets, snapshot), GameSceneRound.cpp (the deal from
// the start notice to the last play), GameSceneResult.cpp (trustee,
// settlement, leaving, relief, tasks, card counter, chat, coins, matches) and
// GameSceneOffline.cpp (the offline game).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/logics/Me.h"
#include "moduleDdz/logics/Player.h"
#include "moduleDdz/robot/OfflineGame.h"
#include "moduleDdz/views/GameSceneView.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"

class GameLogic;
class GameLobby;

// The table state read and written by the controller and read by the view
// and the seats.
struct GameSceneData {
  static constexpr int MAX_PLY_NUM = kMaxSeats;
  static constexpr int SCORE_ZERO = 0, SCORE_ONE = 1, SCORE_TWO = 2, SCORE_THREE = 3;
  static constexpr int ROB_LORD = 1, NO_ROB_LORD = 0;
  static constexpr int index = 58;  // item index of the good-card item

  // The seats of the table; the session's table description sets it at run.
  int seatCount = kDdzSeats;
  // The seats by view seat: 0 the local seat (a Me), then in turn order (1
  // right, 2 left). The view fills them before run.
  SeatArray<PlayerPtr> players_{};
  // The local player's record (the local seat holds the same record).
  std::shared_ptr<Json> self_ply_attrs_ = std::make_shared<Json>(Json::object());
  // The table's members, from the last join acknowledgement.
  Json other_ply_attrs_ = Json::array();
  // The play the local player must beat and its server chair; -1 after the
  // local player's own play.
  CCardsType nowCardTyp;
  int nowcChairID = 0;
  int cLord = -1;
  std::vector<CCard> cLordCard;
  CCard cLaiziCard{0, 0, -1};
  int nBaoValue = 0;
  int64_t nGameMoney = 0;
  int nSerialID = 1;
  bool is_game_start_ = false;
  Json task_item_ = Json::object();
  // Offline only: the user's id and nickname from the user defaults.
  std::string ply_guid_, nickname_;
};

// The card counter's cells after the given cards were played: 4 per value
// three to two, 1 per joker, less one per card played, never below 0.
CardNoteCounts cardNoteCountsAfter(const std::vector<CCard>& played);

class GameSceneCtrller : public TypedCtrller<GameSceneView, GameLogic>, public OfflineHost {
 public:
  GameSceneCtrller(std::string pageName, std::string moduleName, Json initParam);
  ~GameSceneCtrller() override;

  // ---- Life cycle, state and seat mapping
  void run() override;
  // Server chair -> view seat (a chair that maps nowhere comes back unchanged).
  // A table of other seats maps its own way (the two-player table by parity).
  virtual int S2C(int chair) const;
  // Whether a view seat holds a player of this table, and those seats in
  // loop order (the seat loops that address the players visit only these).
  virtual bool isTableSeat(int seat) const { return seat >= 0 && seat < data.seatCount; }
  std::vector<int> tableSeats() const;
  // The seat of a server chair, null when it maps outside the three seats.
  Player* FindPlayerByChairID(int chair) const;
  // The first seat whose record carries that user id, null when none.
  Player* FindPlayerByPID(const Json& guid) const;
  Me* GetMe() const;
  bool is_game_start() const { return data.is_game_start_; }
  void set_is_game_start(bool on);
  // Reset for the next deal (seats kept) and the full reset before a change of table.
  virtual void reInit();
  virtual void reInitAll();

  // ---- Handlers of joins, ready, leave and the snapshot
  void onMsgData(const LogicEvent& e);
  void pt_bc_ready_not_rec(const LogicEvent& e);
  void onMsgOtherJoinTable(const LogicEvent& e);
  void OnUserJoin(const Json& record);
  void OnRefreshPlayer();
  void pt_bc_ready_ack(const LogicEvent& e);
  void pt_bc_ply_leave_not_rec(const LogicEvent& e);
  virtual void pt_gc_complete_data_not_rec(const LogicEvent& e);

  // ---- Round flow
  virtual void onMsgGameStart(const LogicEvent& e);
  void onMsgRefreshCard(const LogicEvent& e);
  void onLaiziNot(const LogicEvent& e);
  void onMsgCallScore(const LogicEvent& e);
  void onMsgRobLord(const LogicEvent& e);
  void onMsgLordCard(const LogicEvent& e);
  void onMsgPlayCard(const LogicEvent& e);
  void onMsgPlayCardNot(const LogicEvent& e);
  virtual void onMsgBombNot(const LogicEvent& e);
  void onMsgCommonNot(const LogicEvent& e);
  virtual void OnCommonNot(int nOp, int chair);
  void onMsgClienttimerNot(const LogicEvent& e);
  // Answers (online to the server, offline to the robot engine).
  void sendCardokAck();
  void sendCallSoces(int score);
  void sendRobLord(int rob);
  // The play button: checks the lifted cards and plays them, or flashes "select again".
  void CheckSelect();
  // Plays the hand model's chosen cards (after CheckSelect accepted them).
  void PlayCard();
  // The hint button: lifts the next hint (passes when there is none).
  void callTips();
  // The pass button and the clock: passes when following, nothing when leading.
  void sendNoCard();
  void sendPlayCard(const std::vector<CCard>& cards);
  virtual void ClientTimerNot(int chair, double seconds);
  // Whether the local player leads (may play anything, cannot pass).
  bool isLeading() const;

  // ---- Trustee, settlement, leaving, relief, tasks, counter, chat, coins, matches
  void pt_cg_auto_req_send(int value);
  void pt_gc_auto_not_rec(const LogicEvent& e);
  void OnAutoNot(int chair, int cAuto);
  virtual void onMsgGameResult(const LogicEvent& e);
  void pt_bc_leave_table_ack_rec(const LogicEvent& e);
  void checkBuZhu();
  bool checkPochan();
  virtual void onMsgReliefAck(const LogicEvent& e);
  void pt_gc_task_not_rec(const LogicEvent& e);
  void pt_gc_task_complete_not_rec(const LogicEvent& e);
  void RefreshTaskNum(const LogicEvent& e);
  void pt_gc_card_count_ack_rec(const LogicEvent& e);
  void pt_gc_card_count_ack1_rec(const LogicEvent& e) {}
  void pt_gc_counts_not1(const LogicEvent& e);
  void pt_gc_counts_not(const LogicEvent& e) {}
  void onChatNot(const LogicEvent& e);
  void onChatPayNot(const LogicEvent& e);
  void pt_bc_update_ply_data_not_rec(const LogicEvent& e);
  void onUserDataChangeNot(const LogicEvent& e);
  void changChongzhijiangli(const LogicEvent& e);
  void pt_bc_item_update_not(const LogicEvent& e);
  void pt_lc_trumpet_not_rec(const LogicEvent& e);
  void pt_bc_rematch_notf(const LogicEvent& e);
  void pt_bc_cur_table_round_notf(const LogicEvent& e);
  void pt_lc_get_ply_current_rank_ack(const LogicEvent& e);
  void onUserNameUpdate(const LogicEvent& e);
  void msgEnterForeground(const LogicEvent& e);

  // ---- Offline game
  bool initRobotInfo(int kind) override;
  void checkRobotMonery();
  void initRobotInfo2();
  void destoryRobot();
  // The good-card button.
  void CheckBetterSeat();
  void pt_cl_get_user_good_card_req(int64_t count);
  void onRobotMonery(const LogicEvent& e);
  void pt_lc_get_user_good_card_ack(const LogicEvent& e);
  void changChongzhiBtn(const LogicEvent& e);
  void OnUpdateMoney(const LogicEvent& e);
  void onMsgShowCardNot(const LogicEvent& e);
  void onMsgChangeTableResult(const LogicEvent& e);
  // The view's ready button offline (0, or 1 for the good-card deal) and its
  // change of table (after reInitAll).
  void robotReady(int data);
  void robotChangeTable();
  // The robot engine, null while there is none.
  RobotAi* robotai() const { return offline_ ? offline_->robotai() : nullptr; }
  OfflineGame* offlineGame() const { return offline_.get(); }

  // OfflineHost
  void showMessagePopup(int type, const std::string& text, int64_t need) override;
  void onRobotEvent(const char* handler, const Json& event) override;
  void showReadyChange() override;
  void hideActionButtons() override;
  void showSeatCoins(int64_t coins) override;
  void showGoodCardCount(int64_t count) override;
  void leaveOfflineTable() override;

  // ---- Fields
  GameSceneData data;
  int clientTimerPos = -1;
  int vernier_index = 1;
  bool is_auto_ = false;
  int useNoteCards = 0;
  int64_t noteCardsNum = 0;
  int64_t nDouble = 1;
  int is_robot = 0;
  int is_laizi = 0;
  // Robot event id -> handler, built by initRobotInfo2.
  std::map<int, void (GameSceneCtrller::*)(const LogicEvent&)> action;
  // The game's sounds; tests hand it a recording sink.
  std::shared_ptr<AudioCtrller> audio;
  // Whether the server environment is the test one (offline coins without pop-ups).
  std::function<bool()> testEnvironment;
  // A fixed seed for the offline engine's deals (tests); none: random deals.
  std::optional<uint32_t> robotSeed;

  static constexpr double kLastCardSeconds = 0.15;
  static constexpr const char* kWaitingTip = "正在寻找小伙伴一起玩耍……";
  static constexpr const char* kMatchWaitingTip = "系统正在为您自动配桌，请稍等......";
  static constexpr const char* kReselectPicture = "images/YouXi/game_pic_chongxuan.png";
  // The tip of 出牌 pressed with no card lifted.
  static constexpr const char* kChooseCardsText = "请先选择要出的牌";
  static constexpr const char* kNoPlayPicture = "images/YouXi/game_pic_wupai.png";

 protected:
  // ---- Hooks of a table that plays a turn its own way
  // Following a rocket, which nothing beats: passes at once.
  virtual void followRocket();
  // The clock shown while the local player follows with nothing that beats
  // the play (seconds > 0): 3 s here.
  virtual double clockWithoutHints(double seconds) const { return 3; }
  // The lobby's listeners of every table, and the online ones after them (run).
  virtual void subscribeBoth();
  virtual void subscribeOnline();
  // Listens to the online events every table answers, with the handlers
  // of C (TableEventRows.h).
  template <class C>
  void listenTableRows();

  // A listener that runs a handler of this controller while it lives; a
  // handler that throws is logged and the table goes on.
  LogicListener guarded(std::function<void(const LogicEvent&)> fn, const char* name);
  template <class C>
  void listenRow(bool onLobby, const char* event, void (C::*h)(const LogicEvent&), const char* name) {
    C* self = static_cast<C*>(this);
    listen(onLobby ? lobbyBus() : logic, event, guarded([self, h](const LogicEvent& e) { (self->*h)(e); }, name));
  }
  // An event a table controller C listens to: on the lobby's bus or the
  // table's logic, with its handler and the handler's name for the log.
  template <class C>
  struct EventRow {
    const char* event;
    bool onLobby;
    void (C::*handler)(const LogicEvent&);
    const char* name;
  };
  template <class C, size_t N>
  void listenRows(const EventRow<C> (&rows)[N]) {
    for (const EventRow<C>& r : rows) listenRow<C>(r.onLobby, r.event, r.handler, r.name);
  }

  std::shared_ptr<GameLogic> session() const;
  GameLobby* lobby() const;
  std::shared_ptr<LogicBus> lobbyBus() const;
  bool online() const { return is_robot == 0; }
  bool inMatch() const;
  int localChair() const;
  void send(const Json& packet);
  void sendTaskAwardQuery();
  void requestTaskStateOnce();
  int64_t lobbyItemCount(int itemIndex) const;
  void setLobbyItemCount(int itemIndex, int64_t count);
  int64_t lobbyCoins() const;
  void resetTable(bool all);
  void flashReselect();
  void stopReselect();
  void removeManageBtn();
  void playAudio(int id);
  void after(double seconds, std::function<void(GameSceneCtrller&)> fn);
  void subscribeOffline();
  void takePlayToBeatFromSnapshot();
  void dropOwnPlayFromHand(const std::vector<CCard>& played);
  void prepareRobot();

  std::unique_ptr<OfflineGame> offline_;
  // The plays shown by a reconnect snapshot, by server chair, until the next
  // turn request takes the play to beat from them.
  SeatArray<std::vector<CCard>> snapshotPuts_{};
  bool snapshotPlayPending_ = false;
  // Answers sent to play requests so far (the lone last card's timer checks it).
  int playsSent_ = 0;
  std::vector<platform::TimerId> timers_;
};

using GameSceneCtrllerPtr = std::shared_ptr<GameSceneCtrller>;
