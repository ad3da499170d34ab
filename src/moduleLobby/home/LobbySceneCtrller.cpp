/*
 * Runs the lobby home's entry work and then keeps the home current from lobby events. On entry,
 * run starts or resumes the login, asks about a pending match, registers the event handlers and
 * shows the pages left waiting by marks on the lobby logic. The handlers mostly take the same
 * path: check the message, refresh the shared data record where it is affected, then tell the view
 * which part to redraw. The lobby logic and the view are fetched afresh in each handler, and a
 * missing one ends or skips that step.
 */
#include "moduleLobby/home/LobbySceneCtrller.h"

#include <algorithm>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "qapFW/util/Log.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/ResourceManager.h"

namespace {
bool sw(const char* name) { return qap::plugins().distribution(name); }
// The shop's gift offer gate; no offer without a shop.
bool giftOfferDue(LobbyLogic& lobby) {
  LobbyShop* shop = lobbyShopOf(lobby);
  return shop && shop->isShowShuangTanLiBao();
}
}  // namespace

// Fills the screen data from the player record, or with the logged-out defaults when the record
// has no ply_lobby_data_ object. The second case also changes the lobby itself: the face address
// is emptied and the login flag dropped. It draws nothing, so a caller that wants the new values
// on screen must redraw the view afterwards, as pt_lc_send_user_data_change_not_rec does.
void LobbySceneCtrller::reSetData() {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  const Json& user = lobby->user().record();
  if (user.is_object() && user.contains("ply_lobby_data_") && user["ply_lobby_data_"].is_object()) {
    const Json& d = user["ply_lobby_data_"];
    data.userName = d.value("nickname_", "");
    data.userMoney = d.value("money_", Json(0));
    // The VIP record sits beside ply_lobby_data_ in the user record, not inside it, hence the read
    // from user instead of d.
    data.ply_vip_ = user.value("ply_vip_", Json::object());
    return;
  }
  data.userName = "未登录";
  // Text here, while a logged-in player's money comes from the record as it stands; readers of
  // userMoney must accept both forms.
  data.userMoney = "0";
  data.ply_vip_ = {{"level_", 0}, {"status_", 0}};
  lobby->setFaceUrl("");
  lobby->setUserHasLogined(false);
}

// The steps run in a fixed order: login first, then the match question, the event handlers, and
// last the pages and badges that depend on the state found.
void LobbySceneCtrller::run() {
  auto lobby = lobbyLogic();
  if (!lobby) {
    echoError("LobbyScene: no lobby logic");
    return;
  }
  auto& routes = lobbyHomeRoutes();
  // 1-2: the login at start-up, or the way back in after a logout.
  if (firstRun()) {
    lobby->state().setInGamelist(-1);
    // With the removeLogin switch on, the choice of login type is offered and any wait layer is
    // lifted first; otherwise routes.checkLogin decides how to go on.
    if (sw("removeLogin")) {
      lobby->prompts().unblockUI();
      routes.showLoginTypeLayer();
    } else {
      routes.checkLogin();
    }
  }
  if (initParam.value("reload", 0) == 1) {
    lobby->state().setInGamelist(-1);
    const std::string msg = initParam.value("showMsg", "");
    // A message passed along with the reload goes through onNoNet in place of the login choice, so
    // only one of the two is started here.
    if (!msg.empty()) lobby->onNoNet(2, msg);
    else routes.showLoginTypeLayer();
    if (lobby->sessionMarks().sessionLogoutDue()) {
      // The mark is cleared before the socket closes and the plug-ins log out, so one due logout
      // is carried out once.
      lobby->sessionMarks().sessionLogoutDone();
      lobby->closeSocket();
      if (auto manager = qap::services().pluginManager) manager->sessionLogout();
    }
  }
  // 3-4: the match status asked for after a game.
  listen("MSG_SOCK_pt_lc_match_require_status_ack", [this](const LogicEvent& e) { pt_lc_match_require_status_ack(e); });
  // The return mark is cleared only when both conditions hold; while onGameExit reports true it
  // stays set for a later entry.
  if (lobby->sceneState().backFromGame() && !lobby->sessionMarks().onGameExit()) {
    lobby->sceneState().backFromGameHandled();
    if (lobby->matchState().hasNewMatch()) {
      // The match is marked as asked for even when its info is null and no request goes out.
      lobby->matchState().newMatchAsked();
      if (!lobby->matchState().newMatchInfo().is_null())
        lobby->pt_cl_match_require_status_req(lobby->matchState().newMatchInfo());
    }
  }
  // 5: the events of the lobby home.
  listen("MSG_TUISONG_SHOWDIALOG", [this](const LogicEvent& e) { onShowTuiSong(e); });
  listen("MSG_NEW_HUODONG", [this](const LogicEvent& e) { onNewHuoDong(e); });
  listen("MSG_NEW_TASK", [this](const LogicEvent& e) { onNewTask(e); });
  listen("MSG_TUISONG_ENTER", [this](const LogicEvent& e) { onTuiSongEnter(e); });
  listen("MSG_Socket_UserData", [this](const LogicEvent& e) { onMsgUser(e); });
  listen("MSG_SOCK_pt_lc_trumpet_not", [this](const LogicEvent& e) { pt_lc_trumpet_not_rec(e); });
  listen("MSG_Socket_pt_lc_send_user_data_change_not",
         [this](const LogicEvent& e) { pt_lc_send_user_data_change_not_rec(e); });
  listen("MSG_GAME_SOCKET_NOLOGIN", [this](const LogicEvent& e) { on_game_error(e); });
  listen("MSG_GAME_SOCKET_ERR", [this](const LogicEvent& e) { on_game_error(e); });
  listen("MSG_userName_rst_send", [this](const LogicEvent& e) { onUserNameUpdate(e); });
  listen("MSG_change_user_money", [this](const LogicEvent& e) { changeUserMoner(e); });
  listen("MSG_SOCK_pt_lc_get_miniGame_ack", [this](const LogicEvent& e) { pt_lc_get_miniGame_ack_handler(e); });
  listen("MSG_change_freecoinNewhint_btn", [this](const LogicEvent& e) { changeBindBtn(e); });
  listen("MSG_Socket_pt_lc_get_zzyk_status_ack", [this](const LogicEvent& e) { pt_lc_get_zzyk_status_ack(e); });
  // Shares the handler of the status answer, so this refresh also redraws the pack button and
  // repeats the automatic offer check.
  listen("MSG_Refrush_ShuangTan", [this](const LogicEvent& e) { pt_lc_get_zzyk_status_ack(e); });
  // 6: a match result waiting to be shown.
  if (lobby->matchState().takeResultWaiting()) {
    routes.showPage("showBiSaiWinScene");
  }
  auto v = getView();
  // 7-8: the pack button and the activity badge on later lobby pages.
  if (!firstRun() && !sw("checkapple") && !IS_TEST_MODE && v) v->initShouChong();
  // No event is needed for this redraw: a page that is not the first one brings its activity badge
  // up to date on entry.
  if (!firstRun() && v) v->onNewHuoDong();
  // 9: a bankrupt return.
  if (lobby->user().has("ply_lobby_data_") && lobby->sceneState().brokeToLobby()) {
    if (giftOfferDue(*lobby)) routes.showPage("showShuangTanLiBaoLayer");
    else routes.showPage("showYouXiBiBuZu");
    lobby->sceneState().brokeToLobbyHandled();
  }
  // 10: the room-list mark starts cleared (the application keeps it).
}

// Offers the gift page unasked, on the first lobby page only and never over the sign-in. It is
// reached from pt_lc_get_zzyk_status_ack, after that handler has redrawn the pack button.
void LobbySceneCtrller::checkAutoThings() {
  if (!firstRun()) return;
  auto lobby = lobbyLogic();
  if (!lobby || lobby->sceneState().signInShowing()) return;
  if (lobby->sceneState().firstAutoCheck()) return;
  if (giftOfferDue(*lobby) && !sw("noAutoPopup")) lobbyHomeRoutes().showPage("showNewLiBaoLayer");
}

void LobbySceneCtrller::onShowTuiSong(const LogicEvent&) {
  auto sm = SceneManager::current();
  // An open gift or card pop-up wins: if any of these three is showing, the push notice is not set
  // up and this event is dropped.
  for (const char* name : {"OnceLiBaoLayer", "YueKaLayer", "ShouChongLiBaoLayer"})
    if (sm && sm->hasPopUp(name)) return;
  if (auto v = getView()) v->initTuiSong();
}

void LobbySceneCtrller::onNewHuoDong(const LogicEvent&) {
  if (auto v = getView()) v->onNewHuoDong();
}

void LobbySceneCtrller::onNewTask(const LogicEvent& e) {
  auto v = getView();
  if (!v) return;
  const bool has = e.message.is_object() && !e.message.empty();
  // An empty or non-object message sets the badge to 0, as does a missing count; {"count": 3} sets
  // it to 3.
  v->setTaskBadge(has ? int(asInt64(e.message.value("count", Json(0)))) : 0);
}

void LobbySceneCtrller::onTuiSongEnter(const LogicEvent&) {
  if (auto v = getView()) v->onPressShowNotice();
}

void LobbySceneCtrller::onMsgUser(const LogicEvent&) {
  // Player data arriving while the controller is not running is left undrawn.
  if (!running) return;
  if (auto v = getView()) v->initBaseInfo();
}

void LobbySceneCtrller::pt_lc_trumpet_not_rec(const LogicEvent& e) {
  auto lobby = lobbyLogic();
  if (!lobby || !e.message.is_object()) return;
  const Json line = e.message.value("message_", Json(""));
  if (!line.is_string()) return;
  // The line is only queued here; this handler does not touch the view.
  lobby->horns().queueTickerLine(line);
}

void LobbySceneCtrller::pt_lc_send_user_data_change_not_rec(const LogicEvent&) {
  // The data must be reset before the view redraws, or the player bar would show the old values.
  reSetData();
  if (auto v = getView()) v->initBaseInfo();
}

void LobbySceneCtrller::on_game_error(const LogicEvent& e) {
  const std::string title = e.message.is_object() ? e.message.value("title", "") : "";
  const std::string info = e.message.is_object() ? e.message.value("info", "") : "";
  if (e.name == "MSG_GAME_SOCKET_NOLOGIN") {
    // The refused login is shown as a type 1000 record carrying the info text; the title is not
    // used on this path.
    if (auto lobby = lobbyLogic()) lobby->work().showYouXiTanChu({{"type", 1000}, {"msg", info}}, nullptr);
    return;
  }
  // Without any network the player is taken back to the logged-out lobby,
  // where the login is offered again; otherwise the reason is shown.
  auto rm = qap::services().resourceManager;
  if (rm && !rm->getNetState()) {
    if (auto lobby = lobbyLogic()) lobby->reShowLoginScene(false);
    return;
  }
  qapMessageBox(info, title);
}

void LobbySceneCtrller::onUserNameUpdate(const LogicEvent& e) {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  lobby->playerFacts().setNameChanged(true);
  const Json info = e.message.is_object() ? e.message.value("sessionInfo", Json::object()) : Json::object();
  // A message without session info leaves an empty name, which is also what the view then shows.
  data.userName = info.is_object() ? info.value("nickname", "") : "";
  if (auto v = getView()) v->setNickName(data.userName);
}

void LobbySceneCtrller::changeUserMoner(const LogicEvent& e) {
  // A missing ret counts as -1 and so as a failure; only an explicit 0 goes on. The new amount is
  // read from the player record, not from this message.
  if (!e.message.is_object() || asInt64(e.message.value("ret", Json(-1))) != 0) return;
  auto lobby = lobbyLogic();
  if (!lobby || !lobby->user().has("ply_lobby_data_")) return;
  const Json& d = lobby->user().lobbyData();
  data.userMoney = d.is_object() ? d.value("money_", Json(0)) : Json(0);
  if (auto v = getView()) v->formatUserMoney(data.userMoney);
}

void LobbySceneCtrller::pt_lc_get_miniGame_ack_handler(const LogicEvent&) {
  auto v = getView();
  if (!v) return;
  // Set before the tiles are rebuilt, so initMainGames runs with the hint already on.
  v->freecionHint = 1;
  v->initMainGames();
}

void LobbySceneCtrller::changeBindBtn(const LogicEvent&) {
  if (auto v = getView()) v->reloadTaskHint();
}

void LobbySceneCtrller::pt_lc_get_zzyk_status_ack(const LogicEvent&) {
  if (auto v = getView()) v->initShouChong();
  checkAutoThings();
}

void LobbySceneCtrller::pt_lc_match_require_status_ack(const LogicEvent& e) {
  auto lobby = lobbyLogic();
  if (!lobby || !e.message.is_object()) return;
  // Only ret_ 1 opens the match; a missing ret_ reads as 0 and is ignored. The match info passed
  // on is the one kept in the match state, not the content of this answer.
  if (asInt64(e.message.value("ret_", Json(0))) != 1) return;
  lobbyHomeRoutes().showPage("startMatchGames", lobby->matchState().takeNewMatchInfo());
}
