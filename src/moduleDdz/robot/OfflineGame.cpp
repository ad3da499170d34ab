/*
 * Ties the stored coins, the robot engine and the host together for one offline table. The table
 * is entered with initRobotInfo, whose coin check either creates the engine or shows a pop-up; the
 * pop-up's answer comes back through onRobotMonery, which creates the engine then. Engine events
 * go to the host by handler name, and the player's ready goes the other way. destoryRobot ends the
 * engine, after which a new one can be made.
 */
#include "moduleDdz/robot/OfflineGame.h"

#include "moduleDdz/robot/OfflineCoins.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Log.h"

// An id without a name here is logged and dropped by the callback in initRobotInfo2.
// UPDATE_EVENT_CALL_SCORE_NOT has no entry: the table learns of a call from the
// UPDATE_EVENT_COMMON_OP that the engine sends with it.
const char* robotEventHandler(int id) {
  const EventIdTable& e = EVENT_ID;
  if (id == e.UPDATE_EVENT_ADD_USER) return "onMsgOtherJoinTable";
  if (id == e.UPDATE_EVENT_READY) return "pt_bc_ready_not_rec";
  if (id == e.UPDATE_EVENT_GAME_START) return "onMsgGameStart";
  if (id == e.UPDATE_EVENT_REFRESH_CARD) return "onMsgRefreshCard";
  if (id == e.UPDATE_EVENT_CALL_SCORE_REQ) return "onMsgCallScore";
  if (id == e.UPDATE_EVENT_ROB_LORD_REQ) return "onMsgRobLord";
  if (id == e.UPDATE_EVENT_LORD_CARD) return "onMsgLordCard";
  if (id == e.UPDATE_EVENT_SHOW_CARD_NOT) return "onMsgShowCardNot";
  if (id == e.UPDATE_EVENT_PLAY_CARD_REQ) return "onMsgPlayCard";
  if (id == e.UPDATE_EVENT_PLAY_CARD) return "onMsgPlayCardNot";
  if (id == e.UPDATE_EVENT_COMMON_OP) return "onMsgCommonNot";
  if (id == e.UPDATE_EVENT_BOMB) return "onMsgBombNot";
  if (id == e.UPDATE_EVENT_RESULT) return "onMsgGameResult";
  if (id == e.UPDATE_EVENT_CHAT_NOT) return "onChatNot";
  if (id == e.UPDATE_EVENT_UPDATE_MONEY) return "OnUpdateMoney";
  if (id == e.UPDATE_EVENT_CHANGE_TABLE) return "onMsgChangeTableResult";
  if (id == e.UPDATE_EVENT_LAIZI) return "onLaiziNot";
  return nullptr;
}

void OfflineGame::initRobotInfo(int rule) {
  is_laizi_ = rule ? 1 : 0;
  ply_guid_ = platform::userDefaults().getString("ply_guid_");
  nickname_ = platform::userDefaults().getString("ply_nickname_");
  checkRobotMonery();
}

void OfflineGame::checkRobotMonery() {
  switch (offline::checkCoins(testEnvironment_)) {
    case offline::CoinCheck::DailyGift:
      host_.showMessagePopup(1004, offline::kGiftText, 0);
      return;
    case offline::CoinCheck::Recharge:
      host_.showMessagePopup(2, offline::kRechargeText, offline::kRechargeNeed);
      return;
    case offline::CoinCheck::Play:
      if (!robotai_) initRobotInfo2();
      return;
  }
}

void OfflineGame::initRobotInfo2() {
  if (robotai_) return;
  robotai_ = seed_ ? RobotAi::create(*seed_) : RobotAi::create();
  // The join events are raised before a callback is registered, yet none is lost: the engine holds
  // them until the scheduler's next run, and the callback is in place by then. The callback
  // captures this, so the engine must be ended before this object goes, as the destructor does.
  robotai_->setGameState(EVENT_ID.UPDATE_EVENT_ADD_USER);
  robotai_->setIsLaizi(is_laizi_);
  robotai_->setGameMoney(30);
  robotai_->registerScriptCallback(
      [this](const Json& record) {
        const int id = asInt(record["event_id"]);
        echoInfo("robotaicallback %d", id);
        if (const char* handler = robotEventHandler(id)) {
          host_.onRobotEvent(handler, Json{{"message", record}});
        } else {
          echoInfo("robot event %d has no handler; ignored", id);
        }
      },
      0);
}

void OfflineGame::onRobotMonery(const std::string& result) {
  if (result == "OK") {
    host_.showSeatCoins(offline::coins());
    if (!robotai_) {
      initRobotInfo2();
    } else {
      robotai_->updatePlayerMsg();
    }
  } else if (result == "BEETERSEAT") {
    host_.showGoodCardCount(offline::goodCards(ply_guid_));
  } else if (result == "COLSE") {
    host_.leaveOfflineTable();
  } else if (result == "START") {
    // The balance must be set before the engine is made or updated, since both copy it into the
    // local seat.
    offline::grantDailyGift();
    if (!robotai_) {
      initRobotInfo2();
    } else {
      robotai_->updatePlayerMsg();
      host_.showReadyChange();
    }
  } else if (result == "ERROR") {
    if (offline::coins() <= 0) host_.showMessagePopup(1005, offline::kComeBackText, 0);
  } else {
    echoError("offline coin result \"%s\" is not known", result);
  }
}

void OfflineGame::changChongzhiBtn(int code) {
  if (code != 0) onRobotMonery("ERROR");
}

bool OfflineGame::useGoodCardOffline() {
  if (!offline::useGoodCard(ply_guid_)) return false;
  ready(1);
  host_.hideActionButtons();
  return true;
}

void OfflineGame::goodCardAnswer(int ret, int64_t count) {
  if (ret == 0) {
    offline::setGoodCards(ply_guid_, count);
    ready(1);
    host_.hideActionButtons();
  } else {
    offline::setGoodCards(ply_guid_, 0);
    host_.showGoodCardCount(0);
  }
}

void OfflineGame::ready(int data) {
  if (robotai_) robotai_->setGameStateAndData(EVENT_ID.pt_cb_ready_req, data == 1 ? 1 : 0);
}

void OfflineGame::destoryRobot() {
  // destory comes before the release because a running engine callback holds its own reference;
  // the engine could otherwise go on delivering the rest of its batch.
  if (robotai_) {
    robotai_->destory();
    robotai_.reset();
  }
  is_laizi_ = 0;
}
