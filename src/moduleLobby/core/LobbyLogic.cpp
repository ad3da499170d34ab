/*
 * Runs the player's lobby session over one socket: it logs in with a ticket, keeps the user record
 * and turns server packets into state changes and bus events. A packet goes to the handler
 * registered for its opcode in the constructor, or else out on the bus as "MSG_SOCK_" plus the
 * opcode. Login runs from startLobbySocket through onSocketOpen and reqLogin to the ticket answer,
 * which fills the record before announcing it. A kick or a lost link ends in reShowLoginScene,
 * which cancels the timed requests before it empties the record. Objects should come from
 * create(), because the bus subscriptions are made there and timers, dialogs and the socket need a
 * shared owner.
 */
#include "moduleLobby/core/LobbyLogic.h"

#include <ctime>
#include <stdexcept>

#include "moduleLobby/core/LobbyMedia.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/ServiceDay.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/OutsideInput.h"

namespace {

// A function-local static is built on first use, so both accessors work during static
// initialisation too. It holds a strong reference: the installed logic lives at least until
// setLobbyLogic replaces it, and the value is null before the first install.
std::shared_ptr<LobbyLogic>& installedLogic() {
  static std::shared_ptr<LobbyLogic> logic;
  return logic;
}

// A player id as the wire's guid: the exact integer of a number or a digit
// text; no value for anything else.
std::optional<Json> wireGuid(const Json& id) {
  if (id.is_number_integer()) return id;
  if (id.is_string()) {
    // Signed is tried before unsigned, so an id just above the int64_t range, such as
    // "9223372036854775808", can still be sent as an exact integer.
    if (auto i = toInt64(id)) return Json(*i);
    if (auto u = toUInt64(id)) return Json(*u);
  }
  return std::nullopt;
}

// The status values that count as still sitting at a table: 2, 3 and 5 lead to a re-entry, while
// others such as 4 do not. The ticket login and the status answer must agree on this set, so both
// ask here.
bool inGameStatus(int status) { return status == 2 || status == 3 || status == 5; }

// The item records of a server list that the client can hold: a record
// without an index or with a negative index or count is logged and skipped.
Json usableItems(const Json& list, const char* where) {
  Json items = Json::array();
  if (!list.is_array()) return items;
  for (const auto& item : list) {
    // The default of -1 makes an absent field fail the same test as a negative one. Zero passes: a
    // record with index_ 0 and num_ 0 is kept.
    if (getInt64(item, "index_", -1) < 0 || getInt64(item, "num_", -1) < 0) {
      echoError("%s: item %s out of range; skipped", where, dumpForLog(item));
      continue;
    }
    items.push_back(item);
  }
  return items;
}

// The fields come by value, so the caller's record stays as it was. The opcode is written last and
// wins over a field of the same name; sendLobbySocket reads it back for its log.
Json packet(const char* opcode, Json fields = Json::object()) {
  fields["opcode"] = opcode;
  return fields;
}

}  // namespace

std::shared_ptr<LobbyLogic> lobbyLogic() { return installedLogic(); }
void setLobbyLogic(std::shared_ptr<LobbyLogic> logic) { installedLogic() = std::move(logic); }

// ---- Web-service records --------------------------------------------------------

void LobbyLogic::noteNotice(std::string content, std::string title, bool unseen) {
  announcements_.gongGaoContent = std::move(content);
  announcements_.gongGaotitle = std::move(title);
  // The flag is only raised here: a later notice with unseen false leaves an earlier 1 standing.
  // For games 11 and 13 the ticket login skips the award page while it is set.
  if (unseen) announcements_.hasqiangtuigonggao = 1;
}

void LobbyLogic::noteActivities(Json list, bool isNew) {
  qap::keepAtMost(list, "activity list");
  announcements_.huoDongData = std::move(list);
  announcements_.isNewHuoDong = isNew;
}

void LobbyLogic::clearPushes() {
  // Null rather than an empty array, because the ticket login asks for push data again only while
  // this is null. An empty array would count as data already held.
  announcements_.tuiSongData = Json();
  announcements_.tuiSongGlobalParms = Json();
}

void LobbyLogic::notePushes(Json list, Json globals) {
  announcements_.tuiSongData = std::move(list);
  announcements_.tuiSongGlobalParms = std::move(globals);
}

void LobbyLogic::notePhoneBinding(bool bound, const Json& phone, std::optional<int64_t> reward) {
  // The bound flag is overwritten on each call, but a null phone or an absent reward means "not
  // told" and keeps the held value.
  facts_.setPhoneBound(bound);
  if (!phone.is_null()) phoneBinding_.BindPhone = phone;
  if (reward) phoneBinding_.bindReward = *reward;
}

void LobbyLogic::noteTaskList(const std::string& list, int count, bool received) {
  taskCounts_.task[list] = {{"count", count}, {"isReceived", received}};
}

// Gives a total only after all three lists have reported since the last one. With counts 2, 0 and
// 3 it returns 5 and clears the received flags, so a second call right after returns no value. The
// counts themselves stay until noteTaskList replaces them.
std::optional<int> LobbyLogic::settleTaskCounts() {
  static constexpr const char* kLists[] = {"dayTask", "newTask", "achieveTask"};
  Json& t = taskCounts_.task;
  for (const char* k : kLists)
    if (!getBool(field(t, k), "isReceived")) return std::nullopt;
  int total = 0;
  for (const char* k : kLists) total += getInt(field(t, k), "count");
  taskCounts_.totalTaskNum = total;
  for (const char* k : kLists) t[k]["isReceived"] = false;
  return total;
}

// ---- Construction ------------------------------------------------------------

LobbyLogic::LobbyLogic(std::shared_ptr<LobbyApp> app, std::shared_ptr<LobbyWork> work,
                       std::shared_ptr<LobbyPrompts> prompts)
    : app_(std::move(app)),
      work_(work ? std::move(work) : std::make_shared<LobbyOwnWork>()),
      prompts_(prompts ? std::move(prompts) : std::make_shared<FrameworkLobbyPrompts>()) {
  // The constructor is the only place that refuses a null controller by throwing; setApp keeps the
  // rule by ignoring null, so the rest of the class uses app() without a test.
  if (!app_) throw std::invalid_argument("LobbyLogic: no application controller (LobbyApp)");
  contacts_ = {HELP_QQ, CONFIG_PHONE, HELP_WEIXIN, HELP_QQQUN};
  // The lobby's media tables, then the audio manager takes the sound table.
  loadLobbyPicConfig();
  loadLobbyAudioConfig();
  baseAudio().init();
  const Json counter = {{"count", 0}, {"isReceived", false}};
  // All three lists start as not received, so settleTaskCounts gives no total before each of them
  // has reported once.
  taskCounts_.task = {{"dayTask", counter}, {"newTask", counter}, {"achieveTask", counter}};

  // An opcode registered here no longer reaches the bus by itself, since onSocketMessage
  // dispatches only what no handler took. A handler whose packet has listeners must therefore send
  // the event itself, as the horn and achievement handlers do.
  addHandler("pt_pong", &LobbyLogic::pt_pong_handler);
  addHandler("pt_lc_get_ply_status_ack", &LobbyLogic::pt_lc_get_ply_status_ack_handler);
  addHandler("pt_lc_verity_ticket_ack", &LobbyLogic::pt_lc_verity_ticket_ack_handler);
  addHandler("pt_lc_reload_user_data_ack", &LobbyLogic::pt_lc_reload_user_data_ack_handler);
  addHandler("pt_lc_send_user_data_change_not", &LobbyLogic::pt_lc_send_user_data_change_not_handler);
  addHandler("pt_lc_send_vip_data_change_not", &LobbyLogic::pt_lc_send_vip_data_change_not_handler);
  addHandler("pt_lc_item_config_not", &LobbyLogic::pt_lc_item_config_not_handler);
  addHandler("pt_lc_trumpet_not", &LobbyLogic::pt_lc_trumpet_not_handler);
  addHandler("pt_lc_user_data_broadcast_msg_not", &LobbyLogic::pt_lc_user_data_broadcast_msg_not_handler);
  addHandler("pt_bc_message_not", &LobbyLogic::pt_bc_message_not_handler);
  addHandler("pt_lc_send_friend_msg_not", &LobbyLogic::pt_lc_send_friend_msg_not_handler);
  addHandler("pt_lc_get_miniGame_ack", &LobbyLogic::pt_lc_get_miniGame_ack_handler);
  addHandler("pt_lc_get_continuous_game_award_ack", &LobbyLogic::pt_lc_get_continuous_game_award_ack_handler);
  addHandler("pt_lc_get_win_round_score_ack", &LobbyLogic::pt_lc_get_win_round_score_ack_handler);
  addHandler("pt_lc_get_achieve_list_ack", &LobbyLogic::pt_lc_get_achieve_list_ack_handler);
  addHandler("pt_lc_get_relief_times_ack", &LobbyLogic::pt_lc_get_relief_times_ack_handler);
  // Rooms and matches.
  addHandler("pt_lc_get_server_status_ack", &LobbyGameLogic::pt_lc_get_server_status_ack_handler);
  addHandler("pt_lc_server_data_not", &LobbyGameLogic::pt_lc_server_data_not_handler);
  addHandler("pt_lc_server_data_not2", &LobbyGameLogic::pt_lc_server_data_not2_handler);
  addHandler("pt_lc_server_status_not", &LobbyGameLogic::pt_lc_server_status_not_handler);
  addHandler("pt_lc_match_perpare_notf", &LobbyGameLogic::pt_lc_match_perpare_notf_handler);
  addHandler("pt_lc_match_round_avoid_notf", &LobbyGameLogic::pt_lc_match_round_avoid_notf_handler);
  addHandler("pt_lc_match_round_end_notf", &LobbyGameLogic::pt_lc_match_round_end_notf_handler);
  addHandler("pt_lc_match_lost_notf", &LobbyGameLogic::pt_lc_match_lost_notf_handler);
  addHandler("pt_lc_match_result_notf", &LobbyGameLogic::pt_lc_match_result_notf_handler);
  addHandler("pt_lc_match_unfinished_notf", &LobbyGameLogic::pt_lc_match_unfinished_notf_handler);
  addHandler("pt_lc_match_status_notf", &LobbyGameLogic::pt_lc_match_status_notf_handler);
  addHandler("pt_lc_player_lost_per_match_notf", &LobbyGameLogic::pt_lc_player_lost_per_match_notf_handler);
  // The raw pointer is handed out last, when the handler table is complete. The destructor and
  // setWork take it back with attachLogic(nullptr).
  work_->attachLogic(this);
}

LobbyLogic::~LobbyLogic() {
  // The work object is shared and may outlive the logic, so its raw pointer is cleared before
  // anything else. The timer jobs hold weak pointers that no longer lock at this point; cancelling
  // them just takes them out of the scheduler.
  work_->attachLogic(nullptr);
  cancelLoginTimers();
  if (lobbySocket) lobbySocket->close();
}

std::shared_ptr<LobbyLogic> LobbyLogic::create(std::shared_ptr<LobbyApp> app, std::shared_ptr<LobbyWork> work,
                                               std::shared_ptr<LobbyPrompts> prompts) {
  auto logic = std::make_shared<LobbyLogic>(std::move(app), std::move(work), std::move(prompts));
  // The shop's task counter and Wi-Fi pre-download hear the lobby's own bus.
  LobbyLogic* self = logic.get();
  // The listeners capture a raw pointer: a shared one stored in the logic's own bus would keep the
  // logic alive through itself. The shop is looked up when the event arrives, so one installed
  // after create() is found as well.
  logic->addLogicEvent("MSG_SOCK_pt_lc_get_daily_task_list_ack", [self](const LogicEvent& e) {
    if (LobbyShop* shop = self->shopFor("onGetDayTaskData")) shop->onGetDayTaskData(e.message);
  }, *logic);
  // This packet has a handler in the table, which stores the achievements and then sends this
  // event itself. The daily task packet above has none and comes straight from onSocketMessage.
  logic->addLogicEvent("MSG_SOCK_pt_lc_get_achieve_list_ack", [self](const LogicEvent& e) {
    if (LobbyShop* shop = self->shopFor("onGetAchieveData")) shop->onGetAchieveData(e.message);
  }, *logic);
  logic->addLogicEvent("MSG_userName_rst_send", [self](const LogicEvent& e) { self->onUserNameUpdate(e.message); },
                       *logic);
  logic->addLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", [self](const LogicEvent& e) {
    if (LobbyShop* shop = self->shopFor("onWiFiDownload")) shop->onWiFiDownload(e.message);
  }, *logic);
  return logic;
}

void LobbyLogic::setApp(std::shared_ptr<LobbyApp> app) {
  if (app) app_ = std::move(app);
}
void LobbyLogic::setShop(std::shared_ptr<LobbyShop> shop) { shop_ = std::move(shop); }

// Logs which call found no shop, so callers just test the pointer and carry on. The pointer is
// borrowed from shop_ and must not be kept across a setShop call, which is why timed jobs ask
// again when they fire.
LobbyShop* LobbyLogic::shopFor(const char* call) {
  if (!shop_) echoError("%s: the lobby has no shop installed; nothing done", call);
  return shop_.get();
}

void LobbyLogic::setWork(std::shared_ptr<LobbyWork> work) {
  // The old work object gives up its raw pointer before it is released, as others may still share
  // it. A null argument installs a LobbyOwnWork, so work_ is never null; passing the current
  // object again detaches it and then attaches it once more.
  work_->attachLogic(nullptr);
  work_ = work ? std::move(work) : std::make_shared<LobbyOwnWork>();
  work_->attachLogic(this);
}

// PacketHandler takes the logic as its first argument, so member functions of both LobbyLogic and
// LobbyGameLogic fit one table. The stored wrapper may capture this because the table is a member
// and ends with the logic.
void LobbyLogic::addHandler(const std::string& name, PacketHandler handler) {
  // The tables are loaded before the lobby logic is built; a handler of a
  // packet they lack would never run.
  if (!packetDefine.empty() && !packetDefine.count(name)) echoError("LobbyLogic: handler of unknown packet %s", name);
  handlers_.set(name, [this, handler = std::move(handler)](const Json& p) { handler(*this, p); });
}

void LobbyLogic::cancelLoginTimers() {
  // after() only appends, so the list also holds ids of jobs that have already run; cancelling
  // such an id must be harmless.
  for (auto id : timers_) platform::scheduler().cancel(id);
  timers_.clear();
}

// Runs a job once after the delay unless the logic is gone or cancelLoginTimers came first. The
// job gets the logic as an argument, so callers need no captured this. Calling it from the
// constructor would lose the job, as weak_from_this() is still empty there.
void LobbyLogic::after(double seconds, std::function<void(LobbyLogic&)> job) {
  std::weak_ptr<LogicBus> weak = weak_from_this();
  timers_.push_back(platform::scheduler().scheduleOnce(seconds, [weak, job = std::move(job)] {
    if (auto self = weak.lock()) job(static_cast<LobbyLogic&>(*self));
  }));
}

// ---- Connection ------------------------------------------------------------------

void LobbyLogic::startLobbySocket(const Json& address) {
  app().logEventLabel(LobbyApp::LabelEvent::Begin, "LOGIN_STEP_DURA", "connectLobby", 0);
  // The address counts only when a new wrapper is made. While one is held it is connected again
  // and the argument is not read, so a change of server needs the old link dropped first.
  if (!lobbySocket) {
    // The cast gives null when no shared_ptr owns the logic. The socket holds its listener weakly,
    // so it could never call back to such an object.
    auto self = std::dynamic_pointer_cast<LobbyLogic>(weak_from_this().lock());
    if (!self) {
      echoError("startLobbySocket: the lobby logic is not shared; no connection");
      return;
    }
    lobbySocket = SocketWrapper::create(std::weak_ptr<SocketListener>(self), qap::appSocketType(), address, "lobby");
  }
  // The local copy keeps the wrapper alive during the call, because a callback such as
  // onConnectFailure resets lobbySocket.
  auto s = lobbySocket;
  s->connect();
}

void LobbyLogic::closeSocket() { closeHeldSocket(lobbySocket); }

void LobbyLogic::reqLogin() {
  app().logEventLabel(LobbyApp::LabelEvent::Begin, "LOGIN_STEP_DURA", "socketLobbyLogin", 0);
  app().logEventEnd("loginDuration");
  state().setInGamelist(-1);
  marks_.reEnterSettled();
  // With no link no answer will ever come, so the login step is ended and the screen unblocked
  // here. Otherwise the player would be left waiting behind a blocked screen.
  if (!lobbySocket) {
    closeSocket();
    prompts().unblockUI();
    onNoNet(2, std::string("登录失败，请检查网络"));
    app().loginStep(LobbyApp::LoginStep::Ended, "");
    return;
  }
  // The id comes from the top level of the record, not from ply_lobby_data_, which the server
  // sends only in answer to this packet. An id that is no exact integer stops the login before
  // anything is sent.
  auto guid = wireGuid(field(user_.record(), "ply_guid_"));
  if (!guid) {
    echoError("reqLogin: the session holds no player id; no login sent");
    prompts().unblockUI();
    app().loginStep(LobbyApp::LoginStep::Ended, "");
    return;
  }
  sendLobbySocket(packet("pt_cl_verify_ticket_req", {{"ply_guid_", *guid},
                                                     {"ply_nickname_", getString(user_.record(), "ply_nickname_")},
                                                     {"ply_ticket_", getString(user_.record(), "ply_ticket_")},
                                                     {"game_id_", MAIN_GAME_ID},
                                                     {"version_", CASINO_VERSION_DEFAULT},
                                                     {"sex_", getInt(user_.record(), "ply_sex")},
                                                     {"packet_name_", qap::appPackageName()},
                                                     {"ext_param_", ""}}));
}

void LobbyLogic::sendLobbySocket(const Json& p) {
  const std::string name = getString(p, "opcode");
  echoInfo("sendLobbySocket %s", dumpForLog(p));
  // The packet is dropped, not queued, so the caller has to ask again after the new login. Code
  // that must not start a login tests lobbySocket itself and sends on it directly, as
  // pt_cl_get_server_status_req does.
  if (!lobbySocket) {
    echoError("sendLobbySocket: no lobby link; %s dropped, logging in again", name);
    app().reqLogin();
    return;
  }
  auto s = lobbySocket;
  s->send(p);
}

void LobbyLogic::onSocketOpen() {
  app().logEventLabel(LobbyApp::LabelEvent::End, "LOGIN_STEP_DURA", "connectLobby", 0);
  // The ticket login runs on each opened link, after a reconnect too, since onSocketReOpen also
  // comes through here. The ticket handler tells the two cases apart by onReOpened.
  reqLogin();
}

void LobbyLogic::onSocketReOpen() {
  prompts().unblockUI();
  onSocketOpen();
}

// A short loss only blocks the screen and keeps the record. The block is lifted by onSocketReOpen,
// or by reShowLoginScene once the link is given up through onSocketClose.
void LobbyLogic::onSocketTempClose() { prompts().blockUI("服务器断开，正在为您重连服务器，请稍候!", false); }

void LobbyLogic::onSocketClose() {
  lobbySocket.reset();  // the wrapper keeps itself alive through this call
  marks_.setOtherPlayIn(2);
  onKickNet("网络断开，请检查网络");
}

void LobbyLogic::onConnectFailure() {
  // Letting go of the wrapper makes the next startLobbySocket build a new one with the address
  // passed then.
  lobbySocket.reset();
  onKickNet("网络连接失败，请检查网络");
}

void LobbyLogic::onSocketMessage(const Json& p) {
  const std::string name = getString(p, "opcode");
  echoInfo("lobby 收到消息 %s", name);
  // Handled packets stop here. For example, pt_lc_get_daily_task_list_ack has no handler, so it
  // goes out as "MSG_SOCK_pt_lc_get_daily_task_list_ack" and reaches the shop through the listener
  // made in create().
  if (handlers_.run(name, p)) return;
  dispatchLogicEvent("MSG_SOCK_" + name, p);
}

// Registered although it does nothing, so that the answer is taken by the table and does not go
// out as a bus event.
void LobbyLogic::pt_pong_handler(const Json&) {}

// ---- Session ends -------------------------------------------------------------------

void LobbyLogic::onKickNet(const std::string& message) {
  echoInfo("onKickNet %s", message);
  userHasLogined_ = false;
  reShowLoginScene(false, message);
}

void LobbyLogic::reShowLoginScene(bool, const std::optional<std::string>& message) {
  // The timed work of the ended login would send without a link, and a
  // request without a link logs in again: after a kick that would take the
  // account back from the other device.
  cancelLoginTimers();
  prompts().unblockUI();
  qap::modules().endRunning();
  // The whole record goes, id and ticket included. A reqLogin that comes too early then finds no
  // player id and sends nothing until a new login has filled the record.
  user_.replace(Json::object());
  userHasLogined_ = false;
  app().loginStep(LobbyApp::LoginStep::Ended, "");
  state().setCurrentState(stateInLobby);
  // Entering the lobby page does nothing while it is already current, so
  // the page would never show the message: show it here instead.
  if (currentPageName() == "LobbyScene") {
    // With a message the player gets the box from onNoNet, whose cancel button opens the login
    // choice; without one that choice opens directly.
    if (message)
      onNoNet(2, message);
    else
      work().showLoginTypeLayer();
    return;
  }
  Json init = {{"reload", 1}};
  // Only a text: the lobby page reads "showMsg" as one.
  if (message) init["showMsg"] = *message;
  EnterLobby(init);
}

void LobbyLogic::showLoginScene(const Json& initParam) { EnterLobby(initParam); }

void LobbyLogic::EnterLobby(const Json& initParam) { work().EnterLobby(initParam); }

void LobbyLogic::onNoNet(int, const std::optional<std::string>& message) {
  prompts().unblockUI();
  // The reset comes before the box, so listeners have already dropped the old player's data when
  // the question appears.
  resetUserInfo();
  LobbyConfirmBox box;
  box.msg = message ? *message : "登录失败，请尝试重新登录或进入单机游戏";
  box.confirmTitle = "单机游戏";
  box.cancelTitle = "登录";
  std::weak_ptr<LogicBus> weak = weak_from_this();
  // The box may outlive the logic, so its buttons hold a weak pointer and do nothing once it is
  // gone. Confirm marks the state as a robot game before starting one; cancel leads to the login
  // choice.
  box.onConfirm = [weak] {
    if (auto self = std::static_pointer_cast<LobbyLogic>(weak.lock())) {
      self->state().setRobot(true);
      self->work().startRobotGame();
    }
  };
  box.onCancel = [weak] {
    if (auto self = std::static_pointer_cast<LobbyLogic>(weak.lock())) self->work().showLoginTypeLayer();
  };
  prompts().confirmBox(box);
}

void LobbyLogic::showNewbieGuide(const std::string& enterType) {
  state().setCurrentState(stateInNewbieGuide);
  show("showNewbieGuide", {{"enterType", enterType}});
}

void LobbyLogic::removePage(const std::string&, bool reEnter) {
  if (reEnter) EnterLobby();
}

void LobbyLogic::destroyListen() {
  if (!rootNode) return;
  // The member is emptied before the node is removed, so a call that comes back in during the
  // removal finds null and returns. The local pointer keeps the node alive until it is detached.
  auto node = std::move(rootNode);
  rootNode.reset();
  node->removeFromParent();
}

// ---- Game still running ---------------------------------------------------------------

void LobbyLogic::gobackGameforonExitConfirm() {
  std::weak_ptr<LogicBus> weak = weak_from_this();
  // Its button leads back to the running table (the status answer re-enters it).
  work().showYouXiTanChu({{"type", 1000}, {"msg", "您上局游戏还没有结束，快回去虐他们！"}, {"btnTitle", kBackToTable}}, [weak] {
    auto self = std::static_pointer_cast<LobbyLogic>(weak.lock());
    if (!self) return;
    // The id is read when the button is pressed, not when the dialog opens, because the session
    // may have ended in between.
    auto g = wireGuid(field(self->user_.record(), "ply_guid_"));
    if (!g) {
      echoError("gobackGameforonExitConfirm: the session holds no player id; no status asked");
      return;
    }
    Json players = Json::array({*g});
    self->sendLobbySocket(packet("pt_cl_get_ply_status_req", {{"players_", players}}));
  });
}

void LobbyLogic::pt_lc_get_ply_status_ack_handler(const Json& p) {
  // The answer counts only while the session is marked as having left a running game; at other
  // times a status packet changes nothing.
  if (!marks_.onGameExit()) return;
  const Json& players = field(p, "players_");
  if (!players.is_array()) return;
  for (const auto& e : players) {
    if (!isSessionPlayer(field(e, "ply_guid_"))) continue;
    // Settled before the outcomes split, so a table that is re-entered and a game that has ended
    // both close the question. Entries of other players are passed over above and settle nothing.
    marks_.gameExitSettled();
    if (inGameStatus(getInt(e, "ply_status_"))) work().reEnterGame(getInt(e, "game_id_"), getInt(e, "game_server_id_"));
    else qap::screens().showTopTips("上局游戏已经结束，可以开始新的游戏了");
  }
}

// The player id from the server's login answer. It has no value before that answer or after the
// lobby data was erased, even if the top level of the record still holds an id.
std::optional<int64_t> LobbyLogic::lobbyPlayerId() const {
  const Json& data = field(user_.record(), "ply_lobby_data_");
  if (!data.is_object() || !has(data, "ply_guid_")) return std::nullopt;
  return toInt64(field(data, "ply_guid_"));
}

// Ids are compared as integers, so 42 and "42" are the same player. Both must be present: two
// absent ids do not match, and before the ticket answer no packet is taken as the session's own.
bool LobbyLogic::isSessionPlayer(const Json& guid) const {
  auto mine = lobbyPlayerId();
  auto theirs = toInt64(guid);
  return mine && theirs && *mine == *theirs;
}

// This text is part of the keys in the local store, such as "42QianDaoTime" or "mailMsg42" for
// player 42. A change to its form would cut players off from their stored values.
std::string LobbyLogic::sessionPlayerText() const { return asString(field(user_.record(), "ply_guid_")); }

// ---- Ticket login and the user record --------------------------------------------------

void LobbyLogic::pt_lc_verity_ticket_ack_handler(const Json& p) {
  // Ended for a refusal as well as a success, since both finish the login step that reqLogin
  // began.
  app().loginStep(LobbyApp::LoginStep::Ended, "");
  app().logEventLabel(LobbyApp::LabelEvent::End, "LOGIN_STEP_DURA", "socketLobbyLogin", 0);
  prompts().unblockUI();
  if (getInt(p, "ret_") != 0) {
    echoError("ticket login refused: ret_ %d", getInt(p, "ret_"));
    // A refusal after a reconnect voids the earlier login of this link: the
    // record keeps only its session fields and the player is not logged in,
    // and the timed work of that login no longer runs.
    cancelLoginTimers();
    for (const char* k : {"ply_lobby_data_", "ply_status_", "ply_items_", "items_user", "ply_login_award2_", "ply_vip_"})
      user_.erase(k);
    userHasLogined_ = false;
    prompts().qapMessageBox("连接服务器出错", "提示");
    return;
  }
  pt_cl_get_server_status_req();
  if (LobbyShop* shop = shopFor("requestHTTPPaymentItems")) shop->requestHTTPPaymentItems(0);
  marks_.loggedIn();
  // The record is filled before userHasLogined_ turns true and before any page or event below,
  // because they read the player's id, award and status from it.
  fillUserRecord(p);
  userHasLogined_ = true;
  echoInfo("logged in: %s", dumpForLog(user_.record()));

  // After a reconnect this is false: the sign-in check, the emptied offers and the timed shop
  // requests belong to the first login, while the task data below is fetched again each time.
  const bool firstLogin = onReOpened == 0;
  // This refers into the record just filled, so nothing between here and the cases that read it
  // may replace the record.
  const Json& award = field(user_.record(), "ply_login_award2_");
  switch (MAIN_GAME_ID) {
    case 10:
      if (firstLogin) {
        scene_.setSignInShowing(false);
        if (!app().dist("checkapple")) {
          const std::string key = sessionPlayerText() + "QianDaoTime";
          const std::string today = lobbytext::shortDate(platform::epochSeconds());
          // The sign-in page is due when the stored day differs from today. A player with no
          // stored day gets an empty text and so is due as well.
          if (platform::UserDefaults::instance().getString(key, "") != today) scene_.setSignInShowing(true);
          if (LobbyShop* shop = shopFor("checkEvaluate")) shop->checkEvaluate();
        }
        if (LobbyShop* shop = lobbyShopOf(*this)) shop->dropPaySaledOnceList();
        offers_.specialOfferItems = Json::array();
        startFirstLoginSchedule();
        // Must follow the check above, as onShowQiaodaoLayerlast shows the page only if the
        // sign-in flag has been set.
        if (app().dist("needSaled")) onShowQiaodaoLayerlast();
      }
      // Null means the data was never fetched or was cleared. After a reconnect the held pushes
      // and activities stay and no second request is timed.
      if (announcements_.tuiSongData.is_null() && SHOW_SIGNED) after(3, [](LobbyLogic& l) {
        if (LobbyShop* shop = l.shopFor("gettuiSongData")) shop->gettuiSongData();
      });
      if (announcements_.huoDongData.is_null()) after(5, [](LobbyLogic& l) {
        if (LobbyShop* shop = l.shopFor("getHuoDongData")) shop->getHuoDongData();
      });
      if (LobbyShop* shop = shopFor("getTaskData")) shop->getTaskData();
      break;
    case 11:
      if (getInt(award, "today_") > 0 && announcements_.hasqiangtuigonggao == 0) work().showDengLuJiangLiLayer();
      break;
    case 13:
      if (announcements_.hasqiangtuigonggao == 0 && getInt(award, "today_") > 0) work().showDengLuJiangLiLayer();
      pt_cl_get_win_round_score_req(field(field(user_.record(), "ply_lobby_data_"), "ply_guid_"));
      // The old slots are cleared before the list is asked for, because the answer fills slots one
      // by one and would leave old entries in those it does not name.
      facts_.clearAchievements();
      reqAchieveListReq();
      break;
    default:
      break;
  }

  dispatchLogicEvent("MSG_Socket_UserData", p);

  pt_cl_get_unread_msg_req_send();
  app().miniGameInit();
  if (LobbyShop* shop = shopFor("reqDoublechestData")) shop->reqDoublechestData();
  if (LobbyShop* shop = shopFor("getMoblieBindStatus")) shop->getMoblieBindStatus();

  // The field is nested: ply_status_ of the record is itself a record whose own ply_status_ holds
  // the number.
  if (inGameStatus(getInt(field(user_.record(), "ply_status_"), "ply_status_"))) {
    marks_.markGameToReEnter();
    // Blocking comes last because this handler unblocked the screen at its start. A player still
    // at a table should not start something else before the re-entry.
    prompts().blockUI();
  }
}

// Spreads the first login's requests over 1, 1.5, 2 and 2.5 seconds instead of sending them in one
// burst. They all go through after(), so a session that ends earlier cancels the rest.
void LobbyLogic::startFirstLoginSchedule() {
  after(1, [](LobbyLogic& l) {
    if (LobbyShop* shop = l.shopFor("requestHTTPPaymentItems")) shop->requestHTTPPaymentItems(2);
  });
  after(1.5, [](LobbyLogic& l) {
    if (LobbyShop* shop = l.shopFor("requestHTTPPaymentItems")) shop->requestHTTPPaymentItems(5);
    l.pt_cl_get_relief_times_req();
  });
  after(2, [](LobbyLogic& l) {
    // With the switch off, shopFor is not called at all, so no error about an absent shop is
    // logged for a request that was not wanted.
    if (LobbyShop* shop = IS_SHOUCHONG ? l.shopFor("requestHTTPPaymentItems") : nullptr) shop->requestHTTPPaymentItems(7);
  });
  // The switch is read now, at login, and not when the timer fires; a later change of it does not
  // affect this session's request.
  if (!app().dist("noMonthCard")) {
    after(2.5, [](LobbyLogic& l) {
      if (LobbyShop* shop = l.shopFor("requestHTTPPaymentItems")) shop->requestHTTPPaymentItems(8);
      // Straight on the socket: a missing link starts no re-login here.
      if (l.lobbySocket) l.lobbySocket->send(packet("pt_cl_get_zzyk_status_req", {{"flag_", 1}}));
    });
  }
}

void LobbyLogic::onShowQiaodaoLayerlast() {
  if (scene_.signInShowing()) work().showDengLuJiangLiLayer();
}

void LobbyLogic::fillUserRecord(const Json& answer) {
  user_.set("ply_lobby_data_", field(answer, "ply_lobby_data_"));
  // The nickname is copied to the top level because reqLogin sends it from there on the next
  // reconnect.
  user_.set("ply_nickname_", getString(field(answer, "ply_lobby_data_"), "nickname_"));
  user_.set("ply_status_", field(answer, "ply_status_"));
  // An answer without an item list gives an empty array, so a login never keeps the items of an
  // earlier one. The change notice handles that case differently and keeps the held items.
  user_.setItems(usableItems(field(answer, "ply_items_"), "pt_lc_verity_ticket_ack"));
  user_.set("ply_login_award2_", field(answer, "ply_login_award2_"));
  user_.set("ply_vip_", field(answer, "ply_vip_"));
}

void LobbyLogic::resetUserInfo() {
  // A guest record: pages still find a name and a VIP level to read, but the id and ticket are
  // gone. It replaces the whole record, so no field of the old player remains.
  user_.replace({{"ply_nickname_", ""}, {"ply_vip_", {{"level_", 0}, {"status_", 0}}}});
  facts_.setNameChanged(false);
  userHasLogined_ = false;
  face = "";
  // The same event as after a login, but with a null payload, so its listeners must cope with
  // both.
  dispatchLogicEvent("MSG_Socket_UserData", Json());
}

void LobbyLogic::sendReloadUserData() { sendLobbySocket(packet("pt_cl_reload_user_data_req")); }

void LobbyLogic::pt_lc_reload_user_data_ack_handler(const Json& p) {
  // The new counts are written into the lobby data, so it must already exist. An answer that
  // arrives after the session was reset is ignored here.
  if (!field(user_.record(), "ply_lobby_data_").is_object()) {
    echoError("pt_lc_reload_user_data_ack: no lobby data yet; ignored");
    return;
  }
  const int64_t money = getInt64(p, "money_");
  const int64_t gift = getInt64(p, "gift_");
  if (money < 0 || gift < 0) {
    echoError("pt_lc_reload_user_data_ack: negative count (money_ %d, gift_ %d); ignored", money, gift);
    return;
  }
  user_.setLobbyDataField("money_", money);
  user_.setLobbyDataField("gift_", gift);
  // The wire's level_ is kept under the name param_2_ in the lobby data.
  user_.setLobbyDataField("param_2_", getInt64(p, "level_"));
  // The gift and coin items follow the new counts.
  if (gift > 0) user_.setItemCount(80, gift);
  if (money > 0) user_.setItemCount(0, money);
  // Sends the record under the name of the server's change notice. It carries ply_lobby_data_ and
  // ply_vip_ under the same names as that notice, so one listener serves both.
  dispatchLogicEvent("MSG_Socket_pt_lc_send_user_data_change_not", user_.record());
}

void LobbyLogic::pt_lc_send_user_data_change_not_handler(const Json& p) {
  const Json& oldData = field(user_.record(), "ply_lobby_data_");
  const Json& oldVip = field(user_.record(), "ply_vip_");
  std::optional<int64_t> oldMoney, oldDays;
  // Copied out as numbers now, because oldData and oldVip refer into the record that is
  // overwritten below. A value that was not held stays empty, so a first amount does not count as
  // a rise.
  if (has(oldData, "money_")) oldMoney = qap::coinAmount(field(oldData, "money_"), "pt_lc_send_user_data_change_not");
  if (has(oldVip, "remain_due_days_")) oldDays = toInt64(field(oldVip, "remain_due_days_"));

  // Without an item list the notice says nothing of the items: the held ones stay.
  const bool hasItems = field(p, "ply_items_").is_array();
  if (!hasItems) echoError("pt_lc_send_user_data_change_not: no item list; the held items stay");
  const Json items = usableItems(field(p, "ply_items_"), "pt_lc_send_user_data_change_not");
  if (field(p, "ply_lobby_data_").is_object()) {
    user_.set("ply_lobby_data_", field(p, "ply_lobby_data_"));
    user_.set("ply_nickname_", getString(field(p, "ply_lobby_data_"), "nickname_"));
  } else {
    echoError("pt_lc_send_user_data_change_not: no lobby data; the held data stays");
  }
  if (hasItems) user_.setItems(items);
  if (field(p, "ply_vip_").is_object()) user_.set("ply_vip_", field(p, "ply_vip_"));

  const auto money = qap::coinAmount(field(field(user_.record(), "ply_lobby_data_"), "money_"),
                                     "pt_lc_send_user_data_change_not");
  const int64_t days = getInt64(field(user_.record(), "ply_vip_"), "remain_due_days_");
  // A coin rise of exactly kDoubleChestRise is enough, and so is any gain in VIP days: 5 to 6 asks
  // for the chest data again, 6 to 5 does not. Both are compared after the record has taken the
  // new values.
  if ((oldMoney && money && *money - *oldMoney >= kDoubleChestRise) || (oldDays && days > *oldDays)) {
    if (LobbyShop* shop = shopFor("reqDoublechestData")) shop->reqDoublechestData();
  }
  onUpdataRobortData(items);
  dispatchLogicEvent("MSG_Socket_pt_lc_send_user_data_change_not", p);
}

void LobbyLogic::onUpdataRobortData(const Json& items) {
  // The first record with index 58 ends the search. A positive count is stored per player, for
  // example under "better_seat42" for player 42.
  for (const auto& item : items) {
    if (getInt64(item, "index_") != 58) continue;
    const int64_t n = getInt64(item, "num_");
    if (n > 0) platform::UserDefaults::instance().setInteger("better_seat" + sessionPlayerText(), n);
    return;
  }
}

void LobbyLogic::pt_lc_send_vip_data_change_not_handler(const Json& p) {
  const int64_t level = getInt64(p, "vipLevel");
  const int64_t rate = getInt64(p, "vipRate");
  // Both limits are inclusive: level 10 with rate 100 passes, while level 11 or rate 101 rejects
  // the whole notice, so it is neither stored nor sent on.
  if (level < 0 || level > 10 || rate < 0 || rate > 100) {
    echoError("pt_lc_send_vip_data_change_not: level %d or rate %d out of range; ignored", level, rate);
    return;
  }
  facts_.noteVip(p);
  dispatchLogicEvent("MSG_Socket_pt_lc_send_vip_data_change_not", p);
}

void LobbyLogic::pt_lc_item_config_not_handler(const Json& p) {
  const Json& list = field(p, "item_list_");
  if (!list.is_array()) return;
  std::map<int, int> items;
  for (const auto& i : list) {
    auto index = toInt64(i);
    // The range is checked on the 64-bit value before it is narrowed to int, where a large index
    // could turn into a different one.
    if (!index || *index < 0 || *index > INT32_MAX) {
      echoError("pt_lc_item_config_not: item index %s out of range; skipped", asString(i));
      continue;
    }
    // The map serves as a set: a list of 3, 3 and -1 leaves the single entry 3, as repeats fall
    // together and the negative index is skipped.
    items[int(*index)] = 1;
  }
  // An empty list from the server is valid and empties the held set. Only a list that had entries,
  // none of them usable, is taken as damaged and changes nothing.
  if (items.empty() && !list.empty()) {
    echoError("pt_lc_item_config_not: no usable item index; the held set stays");
    return;
  }
  state().setGameItems(items);
}

int64_t LobbyLogic::getItemNumBuyItemId(int index) const { return user_.itemCount(index); }

Json LobbyLogic::getItemInfoBuyItemId(int index) const { return user_.itemRecord(index); }

bool LobbyLogic::updateItemNum(int index, int64_t count) {
  if (!user_.has("ply_items_")) return true;
  if (!user_.setItemCount(index, count)) echoInfo("updateItemNum: the player holds no item %d", index);
  return true;
}

// ---- Notices ---------------------------------------------------------------------------------

void LobbyLogic::pt_lc_trumpet_not_handler(const Json& p) {
  if (app().dist("nogonggao")) return;
  if (app().dist("checkapple") && getInt(p, "game_id_") != MAIN_GAME_ID) return;
  std::string msg = getString(p, "message_");
  // Checked first because the text is put into JSON records below, and the JSON library throws
  // when it dumps a string that is not UTF-8. Cutting marks at character starts relies on it too.
  if (!lobbytext::isValidUtf8(msg)) {
    echoError("pt_lc_trumpet_not: horn text is not UTF-8; dropped");
    return;
  }
  // One matching word drops the whole horn. Empty words are passed over, since an empty text is
  // found in any message and would silence every horn.
  for (const auto& word : app().trumpetFilterWords())
    if (!word.empty() && msg.find(word) != std::string::npos) return;
  // The filter words above were matched against the text with its marks; replaceText below sees it
  // without them.
  for (const char* mark : {"<C", "<D", "<E"}) msg = lobbytext::dropPrefix(msg, mark);
  msg = app().replaceText(msg);

  std::string tag;
  Json color;
  // The order decides the tag: a sender id of 0 is official even if game_id_ is 0 too, and only
  // then does game_id_ 0 make it a system horn. All others carry the sender's nickname.
  if (getInt64(p, "ply_guid_") == 0) {
    tag = "【官方】";
    color = {240, 0, 0};
  } else if (getInt(p, "game_id_") == 0) {
    tag = "【系统】";
    color = {200, 93, 42};
  } else {
    tag = "【" + getString(p, "ply_nickname_") + "】";
    color = {31, 127, 117};
  }
  Json out = p;
  out["message_"] = tag + ":" + msg;
  out["color"] = color;
  horns_.addNotice(out["message_"].get<std::string>(), {{"nickname", tag}, {"type", 2}, {"color", color}, {"msg", msg}});
  // Listeners get a copy with tag, colour and replaced text. It goes out under the usual
  // "MSG_SOCK_" name because the table has already taken the packet off that path.
  dispatchLogicEvent("MSG_SOCK_pt_lc_trumpet_not", out);
}

void LobbyLogic::pt_lc_user_data_broadcast_msg_not_handler(const Json& p) {
  if (!isSessionPlayer(field(p, "ply_guid_"))) return;
  marks_.gameExitSettled();
  // The record still holds the counts from before the game ended, so they are asked for again; the
  // reload answer updates them and tells the listeners.
  sendReloadUserData();
  work().showYouXiTanChu({{"type", 1000}, {"msg", getString(p, "message_")}}, nullptr);
  dispatchLogicEvent("MSG_GAME_FINISH", p);
}

void LobbyLogic::pt_bc_message_not_handler(const Json& p) {
  prompts().unblockUI();
  // The default of -1 keeps a packet without a type from being read as type 0, which would show an
  // empty message box.
  switch (getInt(p, "type_", -1)) {
    case 1:
      // The link is closed before the kick is handled, so the login page comes up with the
      // connection to the server already given up.
      closeSocket();
      onKickNet("您的帐号已在其他地方登录");
      break;
    case 0:
      prompts().qapMessageBox(getString(p, "message_"), "服务器消息");
      break;
    default:
      echoInfo("pt_bc_message_not: message type %s not known; ignored", asString(field(p, "type_")));
      break;
  }
}

void LobbyLogic::pt_lc_send_friend_msg_not_handler(const Json& p) {
  Json marks = Json::object();
  const std::string stored = platform::UserDefaults::instance().getString("mailMsg" + sessionPlayerText(), "");
  // Stored text that does not parse to an object leaves the marks empty, and then each mail in the
  // packet counts as new.
  if (auto parsed = parseJson(stored); parsed && parsed->is_object()) marks = *parsed;
  Json out = p;
  if (out.contains("content_") && out["content_"].is_array()) {
    for (auto& mail : out["content_"]) {
      // Sender and time together identify a mail: sender 42 at time 99 gives "42_99". The stored
      // marks are looked up by this text, so the form must stay the same.
      const std::string key = asString(field(mail, "snd_ply_guid_")) + "_" + asString(field(mail, "time_"));
      if (!marks.contains(key)) horns_.markNewMail();
      // Only mails that have a text get the replacement; otherwise an empty message_ field would
      // be added to them.
      if (has(mail, "message_")) mail["message_"] = app().replaceText(getString(mail, "message_"));
    }
  }
  // The mail tab listens under "MSG_SOCK_", the lobby scene's mail mark
  // under "MSG_Socket_": both hear the notice.
  dispatchLogicEvent("MSG_SOCK_pt_lc_send_friend_msg_not", out);
  dispatchLogicEvent("MSG_Socket_pt_lc_send_friend_msg_not", out);
}

void LobbyLogic::pt_lc_get_miniGame_ack_handler(const Json& p) {
  // The controller takes the configuration before the event and the shop's download, so both run
  // after the new entries have been handed over.
  app().miniGameOnSockConfig(p);
  dispatchLogicEvent("MSG_SOCK_pt_lc_get_miniGame_ack", p);
  if (LobbyShop* shop = shopFor("wifiDownload")) shop->wifiDownload();
}

void LobbyLogic::pt_lc_get_continuous_game_award_ack_handler(const Json& p) {
  const int64_t money = getInt64(p, "money_");
  if (getInt(p, "ret_") != 0 || money <= 0) return;
  if (!field(user_.record(), "ply_lobby_data_").is_object()) {
    echoError("pt_lc_get_continuous_game_award_ack: no lobby data yet; ignored");
    return;
  }
  user_.setCoins(money);
  app().coinAnimation(LobbyApp::CoinAnimation::Drop, Json());
  // The coins are shown at once from this answer; the reload request that follows brings the
  // server's own counts for coins, gifts and level.
  dispatchLogicEvent("MSG_Socket_pt_lc_send_user_data_change_not", user_.record());
  sendReloadUserData();
}

void LobbyLogic::pt_lc_get_win_round_score_ack_handler(const Json& p) {
  // An absent ret_ reads as -1 and so counts as a failure. The request can name any player, but
  // the facts hold only the session player's scores, so answers about others are dropped.
  if (asInt64(field(p, "ret_"), -1) != 0 || !isSessionPlayer(field(p, "ply_guid_"))) return;
  facts_.noteWinRound({{"score", field(p, "score_")},
                       {"winNum", field(p, "num_")},
                       {"maxScore", field(p, "max_score_")},
                       {"maxWinNum", field(p, "max_num_")}});
}

void LobbyLogic::pt_lc_get_achieve_list_ack_handler(const Json& p) {
  for (const auto& item : field(p, "items_")) {
    const int64_t index = getInt64(item, "index_");
    // Indexes 100 to 120 map to slots 1 to 21: 100 - 99 = 1 and 120 - 99 = 21. Others are skipped
    // here but still reach listeners, as the whole packet is sent on below.
    if (index < 100 || index > 120) {
      echoInfo("pt_lc_get_achieve_list_ack: achievement %d has no slot; skipped", index);
      continue;
    }
    facts_.noteAchievement(int(index - 99), item);
  }
  dispatchLogicEvent("MSG_SOCK_pt_lc_get_achieve_list_ack", p);
}

void LobbyLogic::onLazyDownloadFinish(int result, const Json& record) {
  // The tag carries the game's number: with MAIN_GAME_ID 10 it must be "10_biaoqing". Other
  // downloads and failed ones just go out as an event.
  if (result == 1 && getString(record, "tag") == std::to_string(MAIN_GAME_ID) + "_biaoqing") {
    state().setHasDownloadBiaoqing(true);
    // The script version is stored instead of a plain flag, so the mark tells which version the
    // download was made under.
    platform::UserDefaults::instance().setString("hasDownloadBiaoqing", SCRIPT_VERSION);
  }
  dispatchLogicEvent("MSG_RES_LAZY_DOWNLOAD", record);
}

void LobbyLogic::onCheckGameModules(const std::string& jsonText) {
  auto report = parseJson(jsonText);
  if (!report || !report->is_object()) {
    echoError("onCheckGameModules: report is not a JSON record");
    return;
  }
  const std::string e = getString(*report, "e");
  if (e == "progress") {
    dispatchLogicEvent("MSG_PLUGIN_ASSET_PROGRESS",
                       {{"plugin", upgradingPluginModule}, {"package", field(*report, "p")}, {"progress", field(*report, "data")}});
  } else if (e == "success") {
    dispatchLogicEvent("MSG_PLUGIN_ASSET_SUCCESS", {{"typ", "DOWNLOAD"}, {"plugin", upgradingPluginModule}});
  } else if (e == "error") {
    const std::string type = getString(*report, "type");
    // Finding no newer version counts as a success, because there is nothing to fetch. Listeners
    // tell it from a finished download by typ, NO_NEW_VERSION against DOWNLOAD.
    if (type == "errorNoNewVersion")
      dispatchLogicEvent("MSG_PLUGIN_ASSET_SUCCESS", {{"typ", "NO_NEW_VERSION"}, {"plugin", upgradingPluginModule}});
    else
      dispatchLogicEvent("MSG_PLUGIN_ASSET_ERROR", {{"plugin", upgradingPluginModule}, {"typ", type}});
  } else {
    echoInfo("onCheckGameModules: report kind \"%s\" not known; ignored", e);
  }
}

// ---- Requests --------------------------------------------------------------------------------

namespace {
// Falls back to 0 so that a request always has an integer in its id field. Unlike reqLogin, the
// requests that use it still go out when the session has no id.
Json guidField(const LobbyUser& user) {
  auto g = wireGuid(user.guid());
  return g ? *g : Json(0);
}
}  // namespace

void LobbyLogic::pt_cl_get_unread_msg_req_send() {
  sendLobbySocket(packet("pt_cl_get_unread_msg_req", {{"snd_guid_", "1000"}, {"timestamp_", 0}}));
}
void LobbyLogic::pt_cl_get_relief_times_req() { sendLobbySocket(packet("pt_cl_get_relief_times_req")); }

void LobbyLogic::pt_lc_get_relief_times_ack_handler(const Json& p) {
  auto times = toInt64(field(p, "times_"));
  // Zero is a valid count. An absent, unreadable or negative one leaves the held count as it was,
  // and no event is sent.
  if (!times || *times < 0) {
    echoError("pt_lc_get_relief_times_ack: relief count %s out of range; ignored", asString(field(p, "times_")));
    return;
  }
  facts_.setReliefTimes(*times);
  dispatchLogicEvent("MSG_Socket_pt_lc_get_relief_times_ack", p);
}

// These requests keep nothing pending. Answers come back through onSocketMessage, and one without
// a table handler goes out on the bus for the page that asked.
void LobbyLogic::sendReliefReq() { sendLobbySocket(packet("pt_cl_get_relief_req")); }
void LobbyLogic::reqTaskListReq() { sendLobbySocket(packet("pt_cl_get_daily_task_list_req")); }
void LobbyLogic::reqTaskAwardReq(int index) {
  sendLobbySocket(packet("pt_cl_get_daily_task_award_req", {{"index_", index}}));
}
void LobbyLogic::reqAchieveListReq() { sendLobbySocket(packet("pt_cl_get_achieve_list_req")); }
void LobbyLogic::reqAchieveAwardReq(int index) {
  sendLobbySocket(packet("pt_cl_get_achieve_award_req", {{"index_", index}}));
}
void LobbyLogic::onSocketLoginAwardReq() { sendLobbySocket(packet("pt_cl_get_continuous_game_award_req")); }
void LobbyLogic::reqMiniGameSend() {
  sendLobbySocket(packet("pt_cl_get_miniGame_req",
                         {{"ply_guid_", guidField(user_)}, {"game_id_", MAIN_GAME_ID}, {"version_", CASINO_VERSION_DEFAULT}}));
}
void LobbyLogic::pt_cl_get_win_round_score_req(const Json& playerId) {
  auto g = wireGuid(playerId);
  sendLobbySocket(packet("pt_cl_get_win_round_score_req", {{"ply_guid_", g ? *g : Json(0)}}));
}
void LobbyLogic::SendTrumpetReq(const std::string& text) {
  sendLobbySocket(packet("pt_cl_trumpet_req", {{"type_", 0}, {"message_", text}, {"game_id_", MAIN_GAME_ID}}));
}
void LobbyLogic::onSocketSafeDataReq() {
  sendLobbySocket(packet("pt_cl_get_safe_data_req", {{"ply_guid_", guidField(user_)}}));
}
void LobbyLogic::onSocketSafeSaveMoney(int64_t amount) {
  sendLobbySocket(packet("pt_cl_store_safe_amount_req", {{"ply_guid_", guidField(user_)}, {"amount_", amount}}));
}
void LobbyLogic::onSocketSafeRemoveMoney(int64_t amount, const std::string& password) {
  sendLobbySocket(packet("pt_cl_remove_safe_amount_req",
                         {{"ply_guid_", guidField(user_)}, {"amount_", amount}, {"password_", password}}));
}
void LobbyLogic::onSocketSafeModifyPassword(const std::string& oldPassword, const std::string& newPassword) {
  sendLobbySocket(packet("pt_cl_modify_password_safe_req", {{"ply_guid_", guidField(user_)},
                                                            {"old_password_", oldPassword},
                                                            {"new_password_", newPassword}}));
}
void LobbyLogic::reqSocketSafeSetPassWord(const std::string& password, const std::string& phoneNumber) {
  sendLobbySocket(packet("pt_cl_set_password_safe_req",
                         {{"ply_guid_", guidField(user_)}, {"password_", password}, {"mobile_", phoneNumber}}));
}
void LobbyLogic::onSocketSafeHistory() {
  sendLobbySocket(packet("pt_cl_get_safe_history_req", {{"ply_guid_", guidField(user_)}}));
}
void LobbyLogic::onSocketGetRankList(int kind) {
  sendLobbySocket(packet("pt_cl_get_rank_list_req", {{"type_", kind}, {"latitude_", -1}, {"longitude_", -1}}));
}
void LobbyLogic::reqPlayerLeveltReq() { sendLobbySocket(packet("pt_cl_get_player_level_req")); }

void LobbyLogic::pt_cl_get_server_status_req() {
  // The room-status request goes to the wrapper directly, past the logged send path.
  if (!lobbySocket) {
    echoError("pt_cl_get_server_status_req: no lobby link; dropped");
    return;
  }
  auto s = lobbySocket;
  s->send(packet("pt_cl_get_server_status_req", {{"game_id_", MAIN_GAME_ID}}));
}

void LobbyLogic::startMiniGame(int gameId) {
  // Checks run from the session to the single game: an unfinished table first, then whether the
  // game is open, its kind, its configuration and the player's coins. Nothing is logged or shown
  // as loading until all have passed.
  if (marks_.onGameExit()) {
    prompts().unblockUI();
    gobackGameforonExitConfirm();
    return;
  }
  auto entry = app().getMiniGame(gameId);
  if (!entry) {
    prompts().qapMessageBox("暂未开放", "提示");
    return;
  }
  // Big games branch off before the configuration is read, as they start by key alone.
  if (getString(*entry, "typ") == "bigGame") {
    startBigGame(getString(*entry, "key"));
    return;
  }
  // Without a configuration the game cannot start yet: the player is asked to try again while a
  // new request goes out, whose answer reaches the controller through
  // pt_lc_get_miniGame_ack_handler.
  const Json& init = field(*entry, "initparam");
  if (init.is_null()) {
    prompts().qapMessageBox("正在获得游戏配置，请稍后重试", "请稍候");
    reqMiniGameSend();
    return;
  }
  // Only these two games have an entry minimum, and an absent or null one means no limit. With a
  // minimum of 1000, 999 coins are turned away and 1000 get in.
  if ((gameId == 103 || gameId == 106) && has(init, "min_money_") && !field(init, "min_money_").is_null()) {
    const int64_t minimum = getInt64(init, "min_money_");
    const int64_t coins = getInt64(field(user_.record(), "ply_lobby_data_"), "money_");
    if (coins < minimum) {
      app().onNeedMoney("miniGameEnter", minimum, std::nullopt);
      return;
    }
  }
  app().addLogDdefine("gameType", "mini", gameId);
  app().logEventLabel(LobbyApp::LabelEvent::Duration, "gameTime", "login", 0);
  work().showLoadingNullScene("miniGame", gameId);
  state().setCurrentState(stateInMiniGame);
}

void LobbyLogic::startBigGame(const std::string& key) { work().startBigGame(key); }

// ---- Text helpers ----------------------------------------------------------------------------

namespace lobbytext {

// Accepts only well-formed UTF-8: each lead byte must be followed by its full number of
// continuation bytes and give an allowed code point in its shortest form. An empty text is valid.
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read, so the loop
    // below stays inside the view.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E4 BD A0 starts with 4, becomes 0x13D and then
      // 0x4F60.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses longer forms than needed, such as C0 AF, which decodes to 0x2F and fits in one byte.
    // Surrogates and values above 0x10FFFF, such as F5 80 80 80, fail here as well.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// Removes the given number of bytes, not just the mark, and only when the text starts with the
// mark. The cut then moves on to the next character start: with bytes 4, "<C1你好" becomes "好",
// because byte 4 falls inside "你". A text shorter than bytes becomes empty.
std::string dropPrefix(std::string_view text, std::string_view mark, size_t bytes) {
  if (text.substr(0, mark.size()) != mark) return std::string(text);
  size_t cut = std::min(bytes, text.size());
  while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  return std::string(text.substr(cut));
}

std::string shortDate(int64_t epochSeconds) { return serviceday::shortDateText(epochSeconds); }

}  // namespace lobbytext
