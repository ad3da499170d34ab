#pragma once
// LobbyLogic: the lobby client of the application. One instance lives for
// the whole run (gBaseLogic.lobbyLogic). It owns the lobby connection (one
// socket wrapper tagged "lobby" per connection), turns every lobby packet
// into a call of its handler or into the event "MSG_SOCK_" + name on its
// bus, sends every lobby request through sendLobbySocket, and holds the
// player's record, the horn lists and the flags that lobby screens and both
// games read. What it needs of the application controller goes through
// LobbyApp, the screens and game starts it asks for through LobbyWork, the
// wait layer and the dialogs it shows through LobbyPrompts; it owns its shop
// (LobbyShop, installLobbyShop) and calls the shop's requests itself.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "moduleLobby/GameLobby.h"
#include "moduleLobby/core/LobbyApp.h"
#include "moduleLobby/core/LobbyPrompts.h"
#include "moduleLobby/core/LobbyState.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyHorns.h"
#include "moduleLobby/core/LobbyMatch.h"
#include "moduleLobby/core/LobbyPlayerFacts.h"
#include "moduleLobby/core/LobbyRecords.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/core/LobbyUser.h"
#include "moduleLobby/core/LobbyWork.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/PacketHandlers.h"
#include "qapFW/net/SocketWrapper.h"

class LobbyShop;

class LobbyLogic : public LogicBus,
                   public SocketListener,
                   public EventOwner,
                   public LobbyGameLogic,
                   public LobbyRouter,
                   public GameLobby {
 public:
  using PacketHandler = std::function<void(LobbyLogic&, const Json& packet)>;

  // The application controller is required; without a work the lobby runs
  // its own (LobbyOwnWork); without prompts it shows the framework's
  // (FrameworkLobbyPrompts). Build it with create(), which also registers
  // the logic's listeners on its own bus.
  explicit LobbyLogic(std::shared_ptr<LobbyApp> app, std::shared_ptr<LobbyWork> work = nullptr,
                      std::shared_ptr<LobbyPrompts> prompts = nullptr);
  ~LobbyLogic() override;
  static std::shared_ptr<LobbyLogic> create(std::shared_ptr<LobbyApp> app,
                                            std::shared_ptr<LobbyWork> work = nullptr,
                                            std::shared_ptr<LobbyPrompts> prompts = nullptr);

  LobbyApp& app() { return *app_; }
  LobbyWork& work() { return *work_; }
  LobbyPrompts& prompts() { return *prompts_; }
  // The application state the lobby decides (LobbyState.h).
  LobbyState& state() { return state_; }
  void setApp(std::shared_ptr<LobbyApp> app);
  void setWork(std::shared_ptr<LobbyWork> work);
  // The lobby's shop: packs, pay, web services and task counts (LobbyShop.h,
  // installLobbyShop); null until one is installed.
  LobbyShop* shop() const { return shop_.get(); }
  void setShop(std::shared_ptr<LobbyShop> shop);

  // The player's record and the match state, each with its own operations.
  LobbyUser& user() { return user_; }
  const LobbyUser& user() const { return user_; }
  LobbyMatch& matchState() { return match_; }
  const LobbyMatch& matchState() const { return match_; }

  // ---- The lobby for games (LobbyForGames.cpp) --------------------------------
  bool loggedIn() const override;
  bool hasUserRecord() const override;
  LobbyLoginIdentity loginIdentity() const override;
  int64_t coins() const override;
  void setCoins(int64_t coins) override;
  void setNickname(const std::string& name) override;
  void markNameChanged() override;
  std::string faceUrl() const override;
  // The head picture of the login (a file or a web address; "" for the default head).
  void setFaceUrl(std::string url) { face = std::move(url); }
  int vipLevel() const override;
  bool hasBoundPhone() const override;
  std::optional<LobbyItem> item(int index) const override;
  int64_t itemCount(int index) const override;
  void setItemCount(int index, int64_t count) override;
  int64_t reliefTimesLeft() const override;
  void requestRelief() override;
  void reliefGranted() override;
  void markBrokeToLobby() override;
  int64_t matchScore() const override;
  void setMatchScore(int64_t score) override;
  void matchGameStarted() override;
  void matchCardsDealt() override;
  Json roomList() const override;
  void setNextRoomName(const std::string& name) override;
  void backToLobby() override;
  void markBackFromGame() override;
  void setLeaveTip(int tip) override;
  void markLeftRunningGame(int isMatch) override;
  void toLoginScene() override;
  void reShowLogin(bool reload) override;
  void kickedOff(const std::string& text) override;
  bool signedInElsewhere() const override;
  void markSignedInElsewhere() override;
  void reEnterRoom(int gameId, int serverId) override;
  void reEnterMatch(int gameId, int serverId) override;
  void launchMiniGame(int gameId) override;
  void startSideMiniGame() override;
  void showHomePage(const std::string& route) override;
  void showOfflineWildCardTips() override;
  std::optional<Json> specialOffer() const override;
  void setSpecialOfferPaying(bool paying) override;
  void showSpecialOfferPack(const Json& record) override;
  bool giftOfferDue() override;
  void showGiftOffer() override;
  void quickPay(int64_t money, int kind) override;
  bool payPack(const Json& pack, const std::string& method, int status) override;
  Json paymentPacks() const override;
  void showPrompt(const Json& param, std::function<void()> onConfirm) override;
  void requestTaskData() override;
  void sendOnLobby(const Json& packet) override;
  std::shared_ptr<LogicBus> bus() override;
  std::string latestHornLine() const override;
  int appState() override;
  int robotGame() override;
  std::string socketType() override;
  void blockUI(const std::string& text, bool autoUnblock) override;
  void confirmBox(const LobbyConfirmBox& box) override;
  void logDuration(const std::string& event, const std::string& label, int64_t flag) override;
  void addLogCounter(const std::string& name, int step) override;
  void addLogDefine(const std::string& event, const std::string& key, int value) override;
  void needMoney(const std::string& reason, int64_t minimum) override;

  // ---- Connection -----------------------------------------------------------
  // Creates the wrapper when there is none (reusing an existing one and its
  // old address otherwise) and connects it.
  void startLobbySocket(const Json& address);
  void closeSocket();
  void reqLogin();
  // The one send path of every lobby request. Without a lobby link the
  // packet is dropped (logged) and a new connection and login start.
  void sendLobbySocket(const Json& packet);

  // The lobby connection's wrapper, null without one.
  const std::shared_ptr<SocketWrapper>& lobbyLink() const { return lobbySocket; }
  // Whether a lost lobby link connects again by itself.
  void setLobbyReconnect(bool on) {
    if (lobbySocket) lobbySocket->setNeedReConn(on);
  }

  // Socket listener.
  void onSocketOpen() override;
  void onSocketReOpen() override;
  void onSocketTempClose() override;
  void onSocketClose() override;
  void onConnectFailure() override;
  void onSocketMessage(const Json& packet) override;
  void pt_pong_handler(const Json& packet);
  bool hasPacketHandler(const std::string& name) const { return handlers_.has(name); }

  // ---- Session ends -------------------------------------------------------------
  void onKickNet(const std::string& message);
  void onNoNet(int kind = 2, const std::optional<std::string>& message = std::nullopt);
  void reShowLoginScene(bool flag, const std::optional<std::string>& message = std::nullopt);
  void showLoginScene(const Json& initParam = Json::object());
  void EnterLobby(const Json& initParam = Json::object());
  void showNewbieGuide(const std::string& enterType);
  void removePage(const std::string& pageName, bool reEnter);
  // Takes rootNode, when one was attached, off the running scene.
  void destroyListen();

  // ---- Game still running ---------------------------------------------------------
  // The re-entry offer; its button reads kBackToTable.
  void gobackGameforonExitConfirm();
  static constexpr const char* kBackToTable = "回到牌桌";
  void pt_lc_get_ply_status_ack_handler(const Json& packet);

  // ---- Ticket login and the user record ------------------------------------------
  void pt_lc_verity_ticket_ack_handler(const Json& packet);
  void resetUserInfo();
  void sendReloadUserData();
  void pt_lc_reload_user_data_ack_handler(const Json& packet);
  void pt_lc_send_user_data_change_not_handler(const Json& packet);
  void pt_lc_send_vip_data_change_not_handler(const Json& packet);
  void pt_lc_item_config_not_handler(const Json& packet);
  void onUpdataRobortData(const Json& items);
  void onShowQiaodaoLayerlast();
  int64_t getItemNumBuyItemId(int index) const;
  Json getItemInfoBuyItemId(int index) const;
  bool updateItemNum(int index, int64_t count);
  // The player's lobby id (ply_lobby_data_.ply_guid_), no value without lobby data.
  std::optional<int64_t> lobbyPlayerId() const;

  // ---- Notices ------------------------------------------------------------------
  void pt_lc_trumpet_not_handler(const Json& packet);
  void pt_lc_user_data_broadcast_msg_not_handler(const Json& packet);
  void pt_bc_message_not_handler(const Json& packet);
  void pt_lc_send_friend_msg_not_handler(const Json& packet);
  void pt_lc_get_miniGame_ack_handler(const Json& packet);
  void pt_lc_get_continuous_game_award_ack_handler(const Json& packet);
  void pt_lc_get_win_round_score_ack_handler(const Json& packet);
  void pt_lc_get_achieve_list_ack_handler(const Json& packet);
  void onLazyDownloadFinish(int result, const Json& record);
  void onCheckGameModules(const std::string& jsonText);

  // ---- Requests -----------------------------------------------------------------
  void pt_cl_get_unread_msg_req_send();
  void pt_cl_get_relief_times_req();
  void pt_lc_get_relief_times_ack_handler(const Json& packet);
  void sendReliefReq();
  void reqTaskListReq();
  void reqTaskAwardReq(int index);
  void reqAchieveListReq();
  void reqAchieveAwardReq(int index);
  void onSocketLoginAwardReq();
  void reqMiniGameSend();
  void pt_cl_get_win_round_score_req(const Json& playerId);
  void SendTrumpetReq(const std::string& text);
  void onSocketSafeDataReq();
  void onSocketSafeSaveMoney(int64_t amount);
  void onSocketSafeRemoveMoney(int64_t amount, const std::string& password);
  void onSocketSafeModifyPassword(const std::string& oldPassword, const std::string& newPassword);
  void reqSocketSafeSetPassWord(const std::string& password, const std::string& phone);
  void onSocketSafeHistory();
  void onSocketGetRankList(int kind);
  void reqPlayerLeveltReq();
  void pt_cl_get_server_status_req();
  void startMiniGame(int gameId);
  void startBigGame(const std::string& key);

  // ---- Session marks and rooms ------------------------------------------------------------
  LobbySessionMarks& sessionMarks() { return marks_; }
  const LobbySessionMarks& sessionMarks() const { return marks_; }
  // The mini-game the lobby and the tables offer first (online parameter defaultminigameid).
  int defaultMiniGameId() const { return defaultminigameid_; }
  // The room records (an array; the server's fields and the parsed ones).
  const Json& rooms() const { return server_datas_; }
  // Room records already parsed take the list's place.
  void setRooms(Json rooms) { server_datas_ = std::move(rooms); }
  // The name of the room a table last moved the player to.
  const std::string& nextRoomName() const { return gotoGameName_; }

  // ---- The player beside the user record ------------------------------------------------
  LobbyPlayerFacts& playerFacts() { return facts_; }
  const LobbyPlayerFacts& playerFacts() const { return facts_; }

  // ---- Packs the shop's replies leave for the tables -------------------------------------
  // The coin packs (box 0, null until a reply came) and the special offers (box 5).
  void notePaymentPacks(Json list) { offers_.paymentItemList = std::move(list); }
  const Json& specialOffers() const { return offers_.specialOfferItems; }
  void noteSpecialOffers(Json list) { offers_.specialOfferItems = std::move(list); }
  // A special-offer pack is being paid for.
  bool specialOfferPaying() const { return offers_.tehuilibaoPaying; }

  // ---- Horn notices and the lobby page's memory ----------------------------------------
  LobbyHorns& horns() { return horns_; }
  const LobbyHorns& horns() const { return horns_; }
  LobbySceneState& sceneState() { return scene_; }
  const LobbySceneState& sceneState() const { return scene_; }

  // ---- Online features and customer service ----------------------------------------
  // Filled by the online parameters (analyseOnlineParam).
  const LobbyFeatures& features() const { return features_; }
  const LobbyContacts& contacts() const { return contacts_; }
  // The help desk's QQ number, as the distribution or the help-desk service names it.
  void setHelpDesk(std::string qq) { contacts_.helpDesk = std::move(qq); }
  void setServicePhone(std::string phone) { contacts_.phone = std::move(phone); }

  // ---- Web-service records -------------------------------------------------------------
  const LobbyAnnouncements& announcements() const { return announcements_; }
  // The newest notice; unseen when its id differs from the one last shown.
  void noteNotice(std::string content, std::string title, bool unseen);
  void noteActivities(Json list, bool isNew);
  void clearPushes();
  void notePushes(Json list, Json globals);
  const LobbyPhoneBinding& phoneBinding() const { return phoneBinding_; }
  // A binding answer: bound or not, the number it names (null: keeps the
  // last one) and the reward (none: unchanged).
  void notePhoneBinding(bool bound, const Json& phone, std::optional<int64_t> reward);
  const LobbyTaskCounts& taskCounts() const { return taskCounts_; }
  // One task list counted (received), or its answer missing (count 0, not received).
  void noteTaskList(const std::string& list, int count, bool received = true);
  // Once all three lists are received: the total, kept, and every list
  // waits for its next answer again. No value while a list is out.
  std::optional<int> settleTaskCounts();
  // A task or achievement was claimed: one claimable task fewer (never below 0).
  void taskClaimed() {
    if (taskCounts_.totalTaskNum > 0) --taskCounts_.totalTaskNum;
  }

  // ---- Session ------------------------------------------------------------------
  // Whether the lobby login of this session succeeded (the ticket answer).
  bool userHasLogined() const { return userHasLogined_; }
  void setUserHasLogined(bool value) { userHasLogined_ = value; }

  // Limits of the horn lists.
  static constexpr size_t kHornLines = LobbyHorns::kLines;
  static constexpr size_t kHornRecords = LobbyHorns::kRecords;
  // Coin rise at which the double-paying pack ids are asked for again.
  static constexpr int64_t kDoubleChestRise = 40000;

 private:
  // The installed shop for one of its requests; none: an error line, null.
  LobbyShop* shopFor(const char* call);
  // The mix-ins are this logic's own code.
  friend class LobbyGameLogic;
  friend class LobbyRouter;

  void addHandler(const std::string& name, PacketHandler handler);
  // A handler method of the logic or of one of its mix-ins.
  template <typename Owner>
  void addHandler(const std::string& name, void (Owner::*method)(const Json&)) {
    addHandler(name, PacketHandler([method](LobbyLogic& l, const Json& p) { (static_cast<Owner&>(l).*method)(p); }));
  }
  // One-shot timer that runs only while this logic exists.
  void after(double seconds, std::function<void(LobbyLogic&)> job);
  void cancelLoginTimers();
  void fillUserRecord(const Json& answer);
  void startFirstLoginSchedule();
  bool isSessionPlayer(const Json& guid) const;
  std::string sessionPlayerText() const;

  bool userHasLogined_ = false;
  LobbyUser user_;
  LobbyMatch match_;
  std::shared_ptr<LobbyApp> app_;
  std::shared_ptr<LobbyWork> work_;
  std::shared_ptr<LobbyShop> shop_;
  std::shared_ptr<LobbyPrompts> prompts_;
  LobbyState state_;
  PacketHandlers handlers_;
  std::vector<platform::TimerId> timers_;

  std::shared_ptr<SocketWrapper> lobbySocket;
  std::shared_ptr<engine::Node> rootNode;  // a node the logic attached to the running scene
  std::string face;
  LobbySessionMarks marks_;
  Json server_datas_ = Json::array();
  Json server_status_ = Json::array();  // the last status answer's list
  std::string gotoGameName_;
  int defaultminigameid_ = 106;
  LobbyPlayerFacts facts_;
  struct Offers {
    Json paymentItemList;  // null: absent
    Json specialOfferItems = Json::array();
    bool tehuilibaoPaying = false;
  } offers_;
  LobbyHorns horns_;
  LobbySceneState scene_;
  LobbyFeatures features_;
  LobbyContacts contacts_;
  LobbyAnnouncements announcements_;
  LobbyPhoneBinding phoneBinding_;
  LobbyTaskCounts taskCounts_;
  std::string upgradingPluginModule;  // the plug-in whose assets are being fetched
};

// The lobby logic of the run, when one was installed (gBaseLogic.lobbyLogic).
std::shared_ptr<LobbyLogic> lobbyLogic();
void setLobbyLogic(std::shared_ptr<LobbyLogic> logic);

// Helpers of the horn notice, kept beside the logic for their tests.
namespace lobbytext {
// Whether the bytes are well-formed UTF-8 (no overlong or surrogate forms).
bool isValidUtf8(std::string_view text);
// Removes a 6-byte prefix that begins with `mark`, rounding the cut up to
// the next character boundary so that no character is split.
std::string dropPrefix(std::string_view text, std::string_view mark, size_t bytes = 6);
// "month/day/two-digit year" of a time, the sign-in screen's date form.
std::string shortDate(int64_t epochSeconds);
}  // namespace lobbytext
