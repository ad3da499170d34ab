// The reward state of the game session: the online-time award, the
// hand-count task, the win-streak task, the lucky-draw counters and the move
// to the next room level.
#include <algorithm>
#include <cmath>

#include "moduleDdz/logics/GameLogic.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "moduleDdz/logics/Player.h"
#include "moduleLobby/GameLobby.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/NodeData.h"
#include "qapFW/util/Log.h"

namespace {

// The opcode is written last, so it wins over a field of the same name in the given object.
Json packet(const char* opcode, Json fields = Json::object()) {
  fields["opcode"] = opcode;
  return fields;
}

// Returns a sorted copy and leaves the server's list alone; anything but an array gives an empty
// array. Entries with equal keys keep the order in which they came.
Json sortedBy(const Json& list, const char* key) {
  Json out = list.is_array() ? list : Json::array();
  std::stable_sort(out.begin(), out.end(), [key](const Json& a, const Json& b) { return getInt64(a, key) < getInt64(b, key); });
  return out;
}

}  // namespace

// ---- Requests -----------------------------------------------------------------------------

void GameLogic::pt_cb_get_online_award_items_req() {
  // The step list is fetched once. When it is already stored, only the current award and the
  // remaining time are asked for, the same two requests that follow the first answer.
  if (getInt(baoXiangRenWu, "hasGetOnlineItems") == 1) {
    onSocketGetOnlieAward(0);
    onScoketGetOnlineRemain();
    return;
  }
  sendGameSocket(packet("pt_cb_get_online_award_items_req"));
}

void GameLogic::onSocketGetOnlieAward(int type) { sendGameSocket(packet("pt_cb_get_online_award_req", {{"type_", type}})); }

void GameLogic::onScoketGetOnlineRemain() { sendGameSocket(packet("pt_cb_get_online_time_ramain_req")); }

void GameLogic::pt_cb_get_task_system_req() {
  // With the steps already known, the progress is asked for directly, with task type 1 and last
  // index 0 in place of the values the first answer takes from its first step.
  if (getInt(baoXiangRenWu, "hasGetRoundItems") == 1) {
    pt_cb_get_task_award_req(0, 1, 0);
    return;
  }
  sendGameSocket(packet("pt_cb_get_task_system_req"));
}

void GameLogic::pt_cb_get_task_award_req(int type, int taskType, int lastTaskIndex) {
  sendGameSocket(packet("pt_cb_get_task_award_req", {{"type_", type}, {"task_type_", taskType}, {"last_task_index_", lastTaskIndex}}));
}

void GameLogic::pt_cb_get_streak_task_req() { sendGameSocket(packet("pt_cb_get_streak_task_req")); }

void GameLogic::requestTaskState() {
  // Runs once until hasreqbaoXiangRenWu is cleared, and not at all in a match. The count starts at
  // 0 here and is made up again by recountTasks() as the three answers arrive.
  if (isMatch == 1 || hasreqbaoXiangRenWu != 0) return;
  roundTaskFinishNum = 0;
  pt_cb_get_task_system_req();
  pt_cb_get_online_award_items_req();
  pt_cb_get_streak_task_req();
  hasreqbaoXiangRenWu = 1;
}

void GameLogic::recountTasks() {
  // The handlers below set each flag to 0 or 1, and the sum is taken afresh each time, so a
  // repeated answer cannot count a task twice. Online 1, rounds 0 and streak 1 give 2.
  roundTaskFinishNum = getInt(baoXiangRenWu, "onlineitemfinish") + getInt(baoXiangRenWu, "roundItemFinish") +
                       getInt(baoXiangRenWu, "streaktaskFinish");
  dispatchLogicEvent("RefreshTaskNum", Json::object());
}

// ---- Answers -------------------------------------------------------------------------------

void GameLogic::pt_bc_get_online_award_items_ack_handler(const Json& p) {
  if (getInt(p, "ret_") != 0) {
    baoXiangRenWu["onlineInfo"] = Json::object();
    return;
  }
  // Set before the list is looked at, so an empty list also counts as received and is not asked
  // for again.
  baoXiangRenWu["hasGetOnlineItems"] = 1;
  const Json& items = field(p, "items_");
  if (!items.is_array() || items.empty()) {
    baoXiangRenWu["onlineInfo"] = Json::object();
    return;
  }
  baoXiangRenWu["onlineItems"] = sortedBy(items, "award_time_");
  onSocketGetOnlieAward(0);
  onScoketGetOnlineRemain();
}

void GameLogic::pt_bc_get_online_award_ack_handler(const Json& p) {
  int ret = getInt(p, "ret_");
  int64_t money = getInt64(p, "money_");
  int64_t remain = getInt64(p, "remain_");
  // No money together with no waiting time means that no step is left, and ret_ 2 empties the
  // record as well. An empty onlineInfo thus stands for "nothing to show".
  if ((money == 0 && remain == 0) || ret == 2) baoXiangRenWu["onlineInfo"] = Json::object();
  else baoXiangRenWu["onlineInfo"] = {{"remain_", remain}, {"money_", money}};
  // With ret_ 0 the finished mark is cleared. Otherwise a step is due once its time has run out
  // and it has an amount: remain_ 0 with money_ 500 sets the mark, while remain_ 30 with money_
  // 500 leaves it as it was.
  if (ret == 0) {
    baoXiangRenWu["onlineitemfinish"] = 0;
    recountTasks();
  } else if (remain == 0 && money != 0) {
    // A due special-offer step counts only while the lobby offers the pack.
    bool noOffer = !lobby() || !lobby()->specialOffer();
    if (money < 0 && noOffer) {
      baoXiangRenWu["onlineitemfinish"] = 0;
    } else {
      baoXiangRenWu["onlineitemfinish"] = 1;
      recountTasks();
    }
  }
  dispatchLogicEvent("MSG_SOCK_pt_bc_get_online_award_ack", p);
}

void GameLogic::pt_bc_get_online_time_ramain_ack_handler(const Json& p) {
  baoXiangRenWu["onlineExtraRemainTime"] = field(p, "remain_");
  baoXiangRenWu["onlineExtraRemainTotal"] = field(p, "total_");
  dispatchLogicEvent("MSG_SOCK_pt_bc_get_online_time_ramain_ack", p);
}

void GameLogic::pt_bc_get_task_system_ack_handler(const Json& p) {
  if (getInt(p, "ret_") != 0) {
    baoXiangRenWu["roundInfo"] = Json::object();
    return;
  }
  baoXiangRenWu["hasGetRoundItems"] = 1;
  const Json& items = field(p, "round_items_");
  if (!items.is_array() || items.empty()) {
    baoXiangRenWu["roundInfo"] = Json::object();
    return;
  }
  baoXiangRenWu["roundItems"] = sortedBy(items, "award_round_");
  const Json& first = baoXiangRenWu["roundItems"][0];
  // After sorting, the first entry is the step with the fewest rounds, and its type and index open
  // the progress request. The answer then picks the step that is really current.
  pt_cb_get_task_award_req(0, getInt(first, "task_type_"), getInt(first, "task_index_"));
}

void GameLogic::pt_bc_get_task_award_ack_handler(const Json& p) {
  int ret = getInt(p, "ret_");
  // Only ret_ 1 carries progress and only ret_ 0 clears the finished mark; other values change no
  // state, but the event at the end still goes out.
  if (ret == 1) {
    int last = getInt(p, "last_task_index_");
    int curVal = getInt(p, "cur_val_");
    // The four counters are stored before the event is sent, so that a listener which reads them
    // finds the new values.
    LotteryDraw["curTimes"] = last;
    LotteryDraw["MaxTimes"] = getInt(p, "luck_draw_times_");
    LotteryDraw["curGames"] = curVal;
    LotteryDraw["reqGames"] = getInt(p, "config_round_");
    dispatchLogicEvent("setBaoXiangSprite", Json::object());

    const Json& steps = baoXiangRenWu["roundItems"];
    const Json* current = nullptr;
    if (steps.is_array() && !steps.empty()) {
      // Index 0 means that no step is done yet, so the first one is current. Otherwise it is the
      // step after the one named: with indexes 11, 12, 13 and last 12 it is 13. With last 13, or
      // an index not in the list, current stays null.
      if (last == 0) {
        current = &steps[0];
      } else {
        for (size_t i = 0; i < steps.size(); ++i) {
          if (getInt(steps[i], "task_index_") == last) {
            if (i + 1 < steps.size()) current = &steps[i + 1];
            break;
          }
        }
      }
    }
    // With 5 rounds needed, a cur_val_ of 5 sets the mark and 4 leaves it unchanged; it is not
    // cleared here. Without a current step the threshold is 10000.
    int64_t needed = current ? getInt64(*current, "award_round_") : 10000;
    if (curVal >= needed) {
      baoXiangRenWu["roundItemFinish"] = 1;
      recountTasks();
    }
    if (current) {
      // Under last_task_index_ the record holds the index of the current step, not the finished
      // index that the answer carried under that name.
      baoXiangRenWu["roundInfo"] = {{"task_type_", getInt(*current, "task_type_")},
                                    {"last_task_index_", getInt(*current, "task_index_")},
                                    {"cur_val_", curVal}};
    } else {
      baoXiangRenWu["roundInfo"] = Json::object();
    }
  } else if (ret == 0) {
    baoXiangRenWu["roundItemFinish"] = 0;
    recountTasks();
  }
  dispatchLogicEvent("MSG_SOCK_pt_bc_get_task_award_ack", p);
}

void GameLogic::pt_bc_get_streak_task_ack_handler(const Json& p) {
  int ret = getInt(p, "ret_");
  // A streak task is finished by ret_ 1, or by ret_ 0 once progress reaches the goal: speed_ 3 of
  // amount_ 5 is open, 5 of 5 is finished. Other results count as open.
  bool finished = ret == 1 || (ret == 0 && getInt64(p, "speed_") >= getInt64(p, "amount_"));
  baoXiangRenWu["streaktaskFinish"] = finished ? 1 : 0;
  baoXiangRenWu["streaktaskinfo"] = {{"ret_", ret},
                                     {"index_", field(p, "index_")},
                                     {"name_", field(p, "name_")},
                                     {"desc_", field(p, "desc_")},
                                     {"speed_", field(p, "speed_")},
                                     {"amount_", field(p, "amount_")}};
  recountTasks();
  dispatchLogicEvent("MSG_SOCK_pt_bc_get_streak_task_ack", p);
}

// ---- Next room level ------------------------------------------------------------------------

void GameLogic::gotogaojiChang() {
  if (!lobby()) return;
  GameLobby& lobbyRef = *lobby();
  // A copy of the list, so the loops below do not depend on what the lobby does with its own while
  // setNextRoomName() and the other calls run.
  const Json rooms = lobbyRef.roomList();
  int kind = getInt(curSocketConfigList, "isLaiZi");
  int level = getInt(curSocketConfigList, "level");
  bool higher = false;
  if (rooms.is_array())
    for (const auto& r : rooms)
      if (getInt(r, "isLaiZi") == kind && getInt(r, "level") > level) higher = true;

  // Without a higher room of the same kind the player is sent to mini game 106. The socket is
  // closed only once that game is known to exist, so a refusal leaves the session connected.
  if (!higher) {
    if (!host().hasMiniGame(106)) {
      host().messageBox("暂未开放", "提示");
      return;
    }
    closeGameSocket();
    host().startMiniGame(106);
    return;
  }

  int64_t coins = lobbyRef.coins();
  int target = level + 1;
  // A rise of the target level scans the whole list again: the rooms of the
  // new level may stand before the one just passed over. The target only
  // grows, so the walk ends.
  for (bool rescan = true; rescan;) {
    rescan = false;
    for (const auto& r : rooms) {
      if (getInt(r, "isLaiZi") != kind || getInt(r, "level") != target) continue;
      // The name is stored before the coin checks, so it is already set when the purchase opens; a
      // room passed over for its upper limit has its name overwritten by the next match.
      lobbyRef.setNextRoomName(getString(r, "server_name_"));
      int64_t minMoney = getInt64(r, "min_money_");
      // Too few coins end the walk with the purchase for this room's minimum. The socket stays
      // open, so the player remains in the present room.
      if (coins < minMoney) {
        host().onNeedMoneyMainGame("gameenter", minMoney, 1);
        return;
      }
      int64_t maxMoney = getInt64(r, "maxMoney");
      // A maxMoney of 0 means no upper limit, and level 3 takes players above its limit. From
      // level 1 with 50000 coins, a level 2 room capped at 20000 moves the target to 3, where only
      // the minimum is checked.
      if (target != 3 && maxMoney != 0 && coins > maxMoney) {
        ++target;
        rescan = true;
        break;
      }
      // The start record renames some of the list's fields: server_addr_ and server_port_ become
      // the SocketConfig pair, and maxMoney becomes max_money_.
      Json room = {{"gameModule", packageName()},
                   {"isErrjoin", 0},
                   {"SocketConfig", {{"socketIp", field(r, "server_addr_")}, {"socketPort", field(r, "server_port_")}}},
                   {"isLaiZi", field(r, "isLaiZi")},
                   {"needMoney", field(r, "needMoney")},
                   {"min_money_", field(r, "min_money_")},
                   {"max_money_", field(r, "maxMoney")},
                   {"level", field(r, "level")}};
      closeGameSocket();
      // Starting the next room ends this session and may drop its last outside owner; this
      // reference keeps the object alive until the call has returned.
      auto keep = shared_from_this();
      host().realStartGame(room);
      return;
    }
  }
  // Reached when a scan finds no room of the target level, for example after the limits have
  // pushed the target past the last level. The socket has not been closed then.
  echoInfo("gotogaojiChang: no room of level %d", target);
}

// ---- Table pop-ups ---------------------------------------------------------------------------

void GameLogic::showSetupLayer() {
  SetupLayer = host().showPopUp(*this, {.page = "SetupLayer", .package = "moduleLobby", .controllerName = "sheZhicontroll",
                                        .layout = "interfaces/SheZhi"});
}

void GameLogic::showInformation(const Json& seat) {
  if (isMatch == 1) return;
  TablePopUp p{.page = "InformationLayer", .package = packageName(), .controllerName = "xinXiControll",
               .layout = "interfaces/WanJiaXinXi", .centred = false, .scale = 1.69, .initParam = seat};
  // The offset is half the difference between the design size and 1920 by 1080, without its sign:
  // a width of 1136 gives 960 - 568 = 392, a height of 640 gives 540 - 320 = 220, and the full
  // size gives 0 for both.
  p.x = std::abs(960 - host().designWidth() / 2);
  p.y = std::abs(540 - host().designHeight() / 2);
  informationLayer = host().showPopUp(*this, p);
}

void GameLogic::showInformation(const Player* seat) {
  if (!seat) return;
  auto data = seat->getPlyData();
  // Wraps the player in the same shape as a seat record; a player without data gets an empty
  // object under ply_data, not null.
  showInformation(Json{{"ply_data", data ? *data : Json::object()}, {"headimage_", seat->headimage_}});
}

void GameLogic::showGameTip(const std::string& text) {
  // An installed callback takes the tip over completely; the framework's top tip is only used
  // without one.
  if (ShowGameTip) {
    ShowGameTip(text);
    return;
  }
  qap::screens().showTopTips(text);
}

void GameLogic::showChat() {
  ChatLayer = host().showPopUp(*this, {.page = "ChatLayer", .package = packageName(), .controllerName = "chatControll",
                                       .layout = "interfaces/LiaoTian", .scale = 1.69});
}

bool GameLogic::showWanFa() {
  WanFaLayer = host().showPopUp(*this, {.page = "WanFaLayer", .package = packageName(), .controllerName = "WanFaControll",
                                        .layout = "interfaces/XuanZeWanFa", .maskClosesOnTouch = false});
  // True is returned even when no page could be opened; whether one is there shows in WanFaLayer,
  // which is null then.
  return true;
}

void GameLogic::showBaoXiangRenWu() {
  BaoXiangRenWuLayer = host().showPopUp(*this, {.page = "BaoXiangRenWuLayer", .package = packageName(),
                                                .controllerName = "BaoXiangRenWu", .layout = "interfaces/BaoXiangRenWu"});
}

void GameLogic::showLotteryDraw() {
  TablePopUp p{.page = "LotteryDrawNew", .package = packageName(), .controllerName = "LotteryDraw",
               .layout = "interfaces/BaoXiangFanPaiJiangLi33", .centred = false, .maskClosesOnTouch = true,
               .dimmingMask = false};
  p.x = 0;
  // The y value follows the design height: 1080 gives 540 - 440 = 100.
  p.y = host().designHeight() / 2 - 440;
  LotteryDrawWuLayer = host().showPopUp(*this, p);
}

void GameLogic::showButtonCommonAction(const std::shared_ptr<engine::Node>& node, std::function<void()> onComplete) {
  if (!node) return;
  // A quick second press starts afresh instead of adding to the running motion. It also drops the
  // first press's onComplete if that has not run yet.
  node->stopAllActions();
  double rate = 1;
  // scaleRate is the node's scale at rest. The node grows by 0.1 and returns to that value, so a
  // button laid out at 0.8 goes to 0.9 and back to 0.8, not to 1.
  if (const double* r = qap::nodeData<double>(node.get(), "scaleRate")) rate = *r;
  std::vector<engine::ActionPtr> steps = {engine::ScaleTo::create(0.04, float(rate + 0.1)),
                                          engine::ScaleTo::create(0.03, float(rate))};
  if (onComplete) steps.push_back(engine::CallFunc::create(std::move(onComplete)));
  node->runAction(engine::Sequence::create(std::move(steps)));
}
