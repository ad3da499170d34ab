// The offline game on the robot engine: the rule choice's entry, the coin
// checks and results, the good-card deal, the engine's events (they reach
// the handlers that the server's packets reach online) and leaving.
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/ctrllers/TableAppHost.h"
#include "moduleDdz/logics/GameLogic.h"
#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleLobby/GameLobby.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Log.h"

namespace {
constexpr const char* kNoGoodCards = "您的好牌卡不足";
constexpr const char* kTip = "提示";
constexpr const char* kWarmTip = "温馨提示";
}  // namespace

// Can be called again at any time: the engine object is created on the first call and kept
// afterwards, while the seed, the event table and the local player's id and chair are set anew.
// The entries below call it first, so none of them depends on another having run before.
void GameSceneCtrller::prepareRobot() {
  if (!offline_) offline_ = std::make_unique<OfflineGame>(*this, testEnvironment && testEnvironment());
  offline_->setRobotSeed(robotSeed);
  using C = GameSceneCtrller;
  const EventIdTable& id = EVENT_ID;
  // Maps an engine event id to the handler that onRobotEvent calls. The ids are read from EVENT_ID
  // at run time, and an id without a row here is logged and dropped, so a new engine event needs a
  // row.
  action = {
      {id.UPDATE_EVENT_ADD_USER, &C::onMsgOtherJoinTable},   {id.UPDATE_EVENT_READY, &C::pt_bc_ready_not_rec},
      {id.UPDATE_EVENT_GAME_START, &C::onMsgGameStart},      {id.UPDATE_EVENT_REFRESH_CARD, &C::onMsgRefreshCard},
      {id.UPDATE_EVENT_CALL_SCORE_REQ, &C::onMsgCallScore},  {id.UPDATE_EVENT_ROB_LORD_REQ, &C::onMsgRobLord},
      {id.UPDATE_EVENT_LORD_CARD, &C::onMsgLordCard},        {id.UPDATE_EVENT_SHOW_CARD_NOT, &C::onMsgShowCardNot},
      {id.UPDATE_EVENT_PLAY_CARD_REQ, &C::onMsgPlayCard},    {id.UPDATE_EVENT_PLAY_CARD, &C::onMsgPlayCardNot},
      {id.UPDATE_EVENT_COMMON_OP, &C::onMsgCommonNot},       {id.UPDATE_EVENT_BOMB, &C::onMsgBombNot},
      {id.UPDATE_EVENT_RESULT, &C::onMsgGameResult},         {id.UPDATE_EVENT_CHAT_NOT, &C::onChatNot},
      {id.UPDATE_EVENT_UPDATE_MONEY, &C::OnUpdateMoney},     {id.UPDATE_EVENT_CHANGE_TABLE, &C::onMsgChangeTableResult},
      {id.UPDATE_EVENT_LAIZI, &C::onLaiziNot},
  };
  // Inside the engine the local player is user 999 at chair 0.
  (*data.self_ply_attrs_)["ply_guid_"] = RobotAi::kLocalUserId;
  (*data.self_ply_attrs_)["chair_id_"] = RobotAi::kLocalChair;
}

// Any nonzero kind turns the wild-card rule on (kind 3 gives is_laizi 1). data.ply_guid_ takes the
// id from the user defaults, while the seat attributes carry the engine's local id, so the two
// differ during an offline game.
bool GameSceneCtrller::initRobotInfo(int kind) {
  prepareRobot();
  is_laizi = kind ? 1 : 0;
  data.ply_guid_ = platform::userDefaults().getString("ply_guid_");
  data.nickname_ = platform::userDefaults().getString("ply_nickname_");
  offline_->initRobotInfo(is_laizi);
  return true;
}

void GameSceneCtrller::checkRobotMonery() {
  prepareRobot();
  offline_->checkRobotMonery();
}

void GameSceneCtrller::initRobotInfo2() {
  prepareRobot();
  offline_->initRobotInfo2();
}

// The engine object itself stays in offline_ and is reused by the next prepareRobot. The flags are
// cleared here and in the host even when no engine was ever created.
void GameSceneCtrller::destoryRobot() {
  if (offline_) offline_->destoryRobot();
  is_robot = 0;
  is_laizi = 0;
  tableAppHost().setIsRobot(0);
}

void GameSceneCtrller::robotReady(int readyData) {
  if (offline_) offline_->ready(readyData);
}

void GameSceneCtrller::robotChangeTable() {
  if (RobotAi* ai = robotai()) ai->setGameStateAndData(EVENT_ID.cb_change_table_req, 0);
}

// ---- Coins ------------------------------------------------------------------------------------------

void GameSceneCtrller::onRobotMonery(const LogicEvent& e) {
  // The result arrives either as a bare string or as an object with the text under "msg"; both
  // forms end as the same string.
  const std::string result = e.message.is_string() ? e.message.get<std::string>() : getString(e.message, "msg");
  prepareRobot();
  offline_->onRobotMonery(result);
}

void GameSceneCtrller::changChongzhiBtn(const LogicEvent& e) {
  // Matters offline only. A nonzero code is turned into an "ERROR" result event; code 0 sends
  // nothing from here.
  if (online()) return;
  if (getInt(e.message, "code") != 0 && logic) logic->dispatchLogicEvent("MSG_robotMonery_rst_send", "ERROR");
}

void GameSceneCtrller::OnUpdateMoney(const LogicEvent& e) {
  // The engine names the local player by its own id, so changes for the robots stop here. The seat
  // is then looked up under data.ply_guid_, the saved id, with GetMe as the fallback when no seat
  // carries it.
  if (asInt64(field(e.message, "ply_guid_")) != RobotAi::kLocalUserId) return;
  if (getInt(e.message, "upt_type_") != 0) return;
  if (Player* seat = FindPlayerByPID(data.ply_guid_)) seat->changeMoney(getInt64(e.message, "amount_"));
  else if (Me* me = GetMe()) me->changeMoney(getInt64(e.message, "amount_"));
}

// ---- Good-card deal ------------------------------------------------------------------------------------

void GameSceneCtrller::CheckBetterSeat() {
  prepareRobot();
  auto s = session();
  GameLobby* l = lobby();
  const bool logged = l && l->loggedIn();
  // The count comes from the local store under the saved player id, not from the lobby, so it is
  // available without a login.
  const int64_t count = offline::goodCards(data.ply_guid_);
  auto box = [&](const char* text, const char* title) {
    if (s) s->host().messageBox(text, title);
  };
  // With a card in hand there are two ways: without a login the engine uses it at once, with a
  // login the lobby is asked and the deal waits for pt_lc_get_user_good_card_ack.
  if (count > 0) {
    if (!logged) offline_->useGoodCardOffline();
    else pt_cl_get_user_good_card_req(count);
    return;
  }
  // Such a distribution gets the plain notice and stops before the shop part below.
  if (s && s->host().distribution("skipbuyitem")) {
    box(kNoGoodCards, kTip);
    return;
  }
  // Without a login packs stays null, which fails the array test just as a missing pack list does,
  // so both cases show the same login message.
  const Json packs = logged ? l->paymentPacks() : Json();
  if (!packs.is_array()) {
    box("请先登录！", kTip);
    return;
  }
  const auto held = l->item(GameSceneData::index);
  const std::string url = held ? held->pictureUrl : "";
  bool offered = false;
  auto v = getView();
  for (const auto& pack : packs) {
    for (const auto& entry : field(pack, "content")) {
      if (getInt(entry, "idx") != GameSceneData::index) continue;
      if (v && s) {
        // The price is text and gets its decimals by appending: "6" is shown as "6.00".
        v->showHaoPaiKaPay({{"url", url}, {"count", field(entry, "num")}, {"money", getString(pack, "price") + ".00"}}, pack,
                           float(s->host().designWidth() / 2), float(s->host().designHeight() / 2));
      }
      // Set for a matching pack even when there is no view to show it, so the message after the
      // loop means that no pack contains the item.
      offered = true;
      break;
    }
  }
  if (!offered) box("暂无该商品！", kTip);
}

void GameSceneCtrller::pt_cl_get_user_good_card_req(int64_t count) {
  auto s = session();
  // The block stays until the answer arrives; pt_lc_get_user_good_card_ack lifts it.
  if (s) s->host().blockUI("", true);
  if (GameLobby* l = lobby()) l->sendOnLobby({{"opcode", "pt_cl_get_user_good_card_req"}, {"num_", count}});
}

void GameSceneCtrller::pt_lc_get_user_good_card_ack(const LogicEvent& e) {
  prepareRobot();
  auto s = session();
  // Lifted before the result is looked at, so a refusal frees the screen as well.
  if (s) s->host().unblockUI();
  const int ret = getInt(e.message, "ret");
  const int64_t count = getInt64(e.message, "num_");
  auto box = [&](const char* text, const char* title) {
    if (s) s->host().messageBox(text, title);
  };
  // On success the engine and the lobby's item list both take the count from the answer, which
  // keeps the two numbers equal.
  if (ret == 0) {
    offline_->goodCardAnswer(0, count);
    if (GameLobby* l = lobby()) l->setItemCount(GameSceneData::index, count);
    return;
  }
  // The engine hears of a refusal too, with the code and a count of 0, before the player sees the
  // message.
  offline_->goodCardAnswer(ret, 0);
  if (ret == -1) {
    if (s && s->host().distribution("skipbuyitem")) box(kNoGoodCards, kTip);
    else box("您的好牌卡不足，请购买！", kWarmTip);
  } else {
    box("您没有好牌卡！", kWarmTip);
  }
}

// ---- Engine events ---------------------------------------------------------------------------------------

void GameSceneCtrller::onMsgShowCardNot(const LogicEvent& e) {
  // A shown card changes nothing on this table; the deal's own notices follow.
  echoInfo("robot shown card of chair %d", getInt(e.message, "cChairID", -1));
}

void GameSceneCtrller::onMsgChangeTableResult(const LogicEvent&) {
  // The table was reset before the request; the engine's join notices seat
  // the new opponents and bring the ready buttons back.
  echoInfo("robot table changed");
}

void GameSceneCtrller::onRobotEvent(const char* handler, const Json& event) {
  // The engine wraps its record: the id and the handler's fields sit under "message", and that
  // inner record is what the handler receives as e.message. The handler name serves as the event's
  // name and in the log; the choice is made by id.
  const Json& record = field(event, "message");
  const int id = getInt(record, "event_id");
  auto it = action.find(id);
  if (it == action.end()) {
    echoInfo("robot event %d (%s) has no handler; ignored", id, handler ? handler : "");
    return;
  }
  // A standard exception from a handler, such as a JSON type error, ends here with a log line and
  // does not travel back into the engine that raised the event.
  try {
    (this->*(it->second))(LogicEvent{handler ? handler : "", record});
  } catch (const std::exception& ex) {
    echoError("GameSceneCtrller: robot event %d failed: %s", id, ex.what());
  }
}

// ---- OfflineHost -----------------------------------------------------------------------------------------------

void GameSceneCtrller::showMessagePopup(int type, const std::string& text, int64_t need) {
  tableAppHost().showMessagePopup(type, text, need);
}

void GameSceneCtrller::showReadyChange() {
  if (auto v = getView()) v->showReadyChange();
}

void GameSceneCtrller::hideActionButtons() {
  if (auto v = getView()) v->HidenOpBtn();
}

void GameSceneCtrller::showSeatCoins(int64_t coins) {
  // Same lookup as in OnUpdateMoney: the seat with the saved id first, then the local seat object.
  if (Player* seat = FindPlayerByPID(data.ply_guid_)) seat->changeMoney(coins);
  else if (Me* me = GetMe()) me->changeMoney(coins);
}

void GameSceneCtrller::showGoodCardCount(int64_t count) {
  auto v = getView();
  // The label is tested apart from the view, because a view can exist without it.
  if (v && v->labelBeeterSeat) v->labelBeeterSeat->setString(std::to_string(count));
}

void GameSceneCtrller::leaveOfflineTable() {
  if (auto v = getView()) v->onPressExit();
}
