// Everything around the play: trustee, the settlement, leave answers and the
// kick, the stay-or-leave and bankruptcy checks with the relief grant, the
// deal's task, the card counter, chat and paid expressions, coins and items,
// the loudspeaker, match notices, the nickname and the return from the
// background.
#include <string>

#include "engine/Action.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/ctrllers/TableRecords.h"
#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "moduleTable/logics/ChatTables.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/util/Log.h"

namespace {
constexpr int kNoteCardItem = 2;
// Splits players below the table's minimum: checkBuZhu takes those with at least this many coins,
// checkPochan those with fewer.
constexpr int64_t kPochanLine = 1000;
}  // namespace

// ---- Trustee ---------------------------------------------------------------------------------------

void GameSceneCtrller::pt_cg_auto_req_send(int value) {
  // Offline there is no server to tell, so the request is dropped without a change of state.
  // Online, too, is_auto_ is left alone here; it follows the notice that arrives at OnAutoNot.
  if (!online()) return;
  send({{"opcode", "pt_cg_auto_req"}, {"cAuto", value}});
}

void GameSceneCtrller::pt_gc_auto_not_rec(const LogicEvent& e) {
  OnAutoNot(getInt(e.message, "cChairID", -1), getInt(e.message, "cAuto"));
}

// The chair is the server's number and S2C turns it into the view seat. Seat 0 changes this
// client's own trustee state; another seat just gets its head icon updated.
void GameSceneCtrller::OnAutoNot(int chair, int cAuto) {
  const int s = S2C(chair);
  if (s == 0) {
    auto v = getView();
    if (cAuto == 1) {
      // The button is shown only on the change from off to on, so a repeated notice does not show
      // it twice. The alarm reset and the release of lifted cards are repeated, which does no
      // harm.
      if (!is_auto_ && v) v->showManageBtn();
      is_auto_ = true;
      if (Me* me = GetMe()) me->alarm_num = 0;
      if (v) v->releaseSelectedCard();
    } else {
      removeManageBtn();
      is_auto_ = false;
    }
    return;
  }
  // Must come before the array access below, since a seat outside the table would index past
  // players_.
  if (!isTableSeat(s)) {
    echoError("GameSceneCtrller: trustee notice for chair %d, which this table does not have", chair);
    return;
  }
  if (const PlayerPtr& p = data.players_[size_t(s)]) p->RefreshHeadIcontuo(cAuto);
}

// ---- Settlement --------------------------------------------------------------------------------------

void GameSceneCtrller::onMsgGameResult(const LogicEvent& e) {
  const Json& m = e.message;
  auto s = session();
  auto v = getView();
  sendTaskAwardQuery();
  // No seat holds the clock after the settlement; msgEnterForeground therefore finds no seat to
  // correct until ClientTimerNot names one again.
  clientTimerPos = -1;

  // Starts from the session's existing record, so keys written earlier by
  // pt_gc_task_complete_not_rec, such as task_status_ and getMoney, survive the settlement. The
  // copy goes back to the session after the loop.
  Json result = s ? s->result : Json::object();
  if (!result.is_object()) result = Json::object();
  for (const char* k : {"bType", "cDouble", "cCallScore", "bShowCard", "nBombCount", "bSpring", "bReverseSpring", "bRobLord"})
    result[k] = field(m, k);
  // The landlord's chair and the base stake come from what this controller stored during the deal,
  // not from the settlement message.
  result["cLord"] = data.cLord;
  result["nGameMoney"] = data.nGameMoney;
  // Indexed by view seat: 0 the local seat, 1 right, 2 left.
  result["vecUserResult"] = Json::array({Json(), Json(), Json()});

  // Stays empty when the message has no usable record for the local seat, which the view can tell
  // apart from a score of 0.
  std::optional<int64_t> matchScore;
  for (const auto& entry : field(m, "vecUserResult1")) {
    const int chair = getInt(entry, "nChairID", -1);
    const int seatNo = S2C(chair);
    // A bad record is skipped by itself; the other seats are still settled.
    if (!isTableSeat(seatNo) || !data.players_[size_t(seatNo)]) {
      echoError("GameSceneCtrller: settlement record of chair %d, which this table does not have; ignored", chair);
      continue;
    }
    Player& seat = *data.players_[size_t(seatNo)];
    // The win and loss totals are written into the seat's attributes, so a seat without any gets
    // an empty object first.
    if (!seat.player_attr_) seat.player_attr_ = std::make_shared<Json>(Json::object());
    Json& record = *seat.player_attr_;
    const int64_t score = getInt64(entry, "nScore");
    // The totals are counted up here from the sign of the result as isWinningScore judges it.
    // Handling the same settlement twice would count the deal twice.
    if (isWinningScore(score)) record["won_"] = getInt64(record, "won_") + 1;
    else record["lost_"] = getInt64(record, "lost_") + 1;
    // The slot and nChairID both hold the view seat, while is_lord is decided with the server's
    // chair, because data.cLord is a server chair. Mixing the two numberings would mark the wrong
    // player as landlord.
    result["vecUserResult"][size_t(seatNo)] = {{"nChairID", seatNo},
                                               {"name", getString(record, "nickname_")},
                                               {"nScore", score},
                                               {"is_lord", chair == data.cLord ? 1 : 0},
                                               {"headimage", seat.headimage_},
                                               {"sex_", field(record, "sex_")},
                                               {"nJifen", field(entry, "nJifen")}};
    // The match total is the score of this deal plus the points in nJifen: -20 with 1000 gives
    // 980.
    if (seatNo == 0 && inMatch()) matchScore = score + getInt64(entry, "nJifen");
  }
  // Stored before the view is told, so the session already holds the new result when OnGameResult
  // runs.
  if (s) s->result = result;

  for (const PlayerPtr& p : data.players_)
    if (p) p->clearDesk();
  set_is_game_start(false);
  if (v) v->ManagementClick();
  removeManageBtn();
  // Trustee ends with the deal; the next turn request with cAuto 1 can then switch it on again and
  // show its button.
  is_auto_ = false;

  if (v) v->OnGameResult(m, inMatch() ? matchScore : std::nullopt);
  if (online() && !inMatch()) requestTaskStateOnce();
}

// ---- Leaving ---------------------------------------------------------------------------------------------

void GameSceneCtrller::pt_bc_leave_table_ack_rec(const LogicEvent& e) {
  const int ret = getInt(e.message, "ret_");
  auto s = session();
  auto v = getView();
  // Returns before anything is reset: the deal goes on, so the opponents must stay seated.
  if (ret == -2) {
    if (v) v->ShowGameTip("游戏中不能退出", false);
    return;
  }
  // Starts at 1 because seat 0 is the local player, who is kept.
  auto emptyOpponents = [this] {
    for (size_t i = 1; i < data.players_.size(); ++i)
      if (const PlayerPtr& p = data.players_[i]) p->ReInit();
  };
  // The usual value for every answer that gets this far; the -3 case below replaces it with 1.
  if (s) s->moneyNotEnough = 2;
  emptyOpponents();
  switch (ret) {
    case -3:
      if (s) s->moneyNotEnough = 1;
      return;
    // The scene stays open with the opponents' seats emptied; unlike the default case, nothing
    // here leaves the table.
    case -4:
      emptyOpponents();
      return;
    case -5: {
      if (!s) return;
      LobbyConfirmBox box;
      box.msg = "你被" + getString(e.message, "ply_nickname_") + "玩家踢出房间";
      box.cancelTitle = "返回大厅";
      box.confirmTitle = "继续游戏";
      // The box can outlive this controller and the session, so the callbacks hold weak references
      // and lock them when a button is pressed.
      std::weak_ptr<BaseCtrller> weak = weak_from_this();
      std::weak_ptr<GameLogic> weakSession = s;
      box.onConfirm = [this, weak, weakSession] {
        // Keeps the controller alive for the length of the callback. The captured this may be used
        // only where keep is set, as in the block below.
        auto keep = weak.lock();
        auto session = weakSession.lock();
        if (!session) return;
        // With a live socket the player can join again without leaving the scene: the table is
        // reset first, then the join is sent. Without one the scene is left with code -1.
        if (session->gameSocket && session->gameSocket->isConnect() == 1) {
          session->is_chang_table = 3;
          if (keep) {
            if (auto view = getView()) view->closePopBox();
            reInitAll();
          }
          session->onSocketJoinTable();
        } else {
          session->LeaveGameScene(-1);
        }
      };
      box.onCancel = [weakSession] {
        if (auto session = weakSession.lock()) session->LeaveGameScene(2);
      };
      s->host().confirmBox(box);
      return;
    }
    default:
      // Takes every code not named above, including 0 for a plain successful leave.
      if (s) s->LeaveGameScene(2);
      return;
  }
}

void GameSceneCtrller::checkBuZhu() {
  auto s = session();
  if (!online() || !s || s->host().currentState() != stateInRealGame) return;
  const int64_t coins = lobbyCoins();
  const int64_t min = getInt64(s->curSocketConfigList, "min_money_");
  // Example with a minimum of 5000: 3000 coins lead out of the scene here, while 800 coins are
  // left to checkPochan. The checks cannot both apply to the same balance.
  if (coins < min && coins >= kPochanLine) s->LeaveGameScene(2);
}

// Returns true when the player is below both the table's minimum and the bankruptcy line and one
// of the steps below was started. With a minimum of 500, a player with 800 coins is not bankrupt
// and gets false.
bool GameSceneCtrller::checkPochan() {
  auto s = session();
  GameLobby* l = lobby();
  if (!online() || !s || !l || s->host().currentState() != stateInRealGame) return false;
  const int64_t coins = lobbyCoins();
  const int64_t min = getInt64(s->curSocketConfigList, "min_money_");
  if (!(coins < min && coins < kPochanLine)) return false;
  if (l->reliefTimesLeft() > 0) {
    // The flag is cleared before the request goes out, so one setting of isreqJiuJi allows one
    // request. A later pass, or one with the popup mark at 1, falls to the box that leads to the
    // lobby. An unset popup mark counts as 0.
    if (s->isreqJiuJi && s->hasPopupDiBaoMsg.value_or(0) != 1) {
      s->isreqJiuJi = false;
      l->requestRelief();
    } else {
      l->markBrokeToLobby();
      LobbyConfirmBox box;
      box.msg = "很遗憾你已经破产了，去大厅领取免费金币吧！";
      box.confirmTitle = "确定";
      std::weak_ptr<GameLogic> weakSession = s;
      box.onConfirm = [weakSession] {
        if (auto session = weakSession.lock()) session->LeaveGameScene(-1);
      };
      s->host().confirmBox(box);
    }
  } else if (l->giftOfferDue()) {
    l->showGiftOffer();
  } else {
    l->quickPay(0, 3);
  }
  return true;
}

void GameSceneCtrller::onMsgReliefAck(const LogicEvent& e) {
  GameLobby* l = lobby();
  auto s = session();
  if (getInt(e.message, "ret_") == 0) {
    if (l) l->reliefGranted();
    // The seat shows the lobby's balance, read after reliefGranted has run, rather than adding an
    // amount itself.
    if (Me* me = GetMe()) me->changeMoney(lobbyCoins(), 0);
    tableAppHost().bomb_coin_drop();
    if (s) s->host().messageBox("系统已经向您发放了1000救济金币,希望您再接再厉", "提示");
    return;
  }
  // A refusal runs the bankruptcy check again. If that check sent the request, isreqJiuJi is
  // already false, so it moves on to the box, the gift or the payment and does not ask in a loop.
  if (!s || s->hasPopupDiBaoMsg.value_or(0) != 1) checkPochan();
}

// ---- Task of the deal ---------------------------------------------------------------------------------------

void GameSceneCtrller::pt_gc_task_not_rec(const LogicEvent& e) {
  if (inMatch()) return;
  // A copy, because two of its texts are converted in place before it is stored.
  Json item = field(e.message, "task_item_");
  if (!item.is_object()) {
    echoError("GameSceneCtrller: task notice without a task");
    return;
  }
  // These two texts arrive in a GB encoding and are turned into UTF-8 once, here; readers of
  // data.task_item_ must not convert them again.
  item["task_desc_"] = tableAppHost().gb2utf8(getString(item, "task_desc_"));
  item["task_mission_"] = tableAppHost().gb2utf8(getString(item, "task_mission_"));
  data.task_item_ = item;
  if (auto v = getView()) v->initTaskContent();
}

void GameSceneCtrller::pt_gc_task_complete_not_rec(const LogicEvent& e) {
  const Json& chair = field(e.message, "chair_id_");
  // Without the null test a missing chair would read as -1 and could match a local chair that is
  // itself -1.
  if (chair.is_null() || asInt(chair, -1) != localChair()) return;
  auto s = session();
  if (!s) return;
  if (!s->result.is_object()) s->result = Json::object();
  const int status = getInt(e.message, "task_status_");
  // Recorded before the status is judged, so the result also shows a task that was not completed;
  // the reward needs status 1.
  s->result["task_status_"] = status;
  if (status != 1) return;
  const int64_t money = getInt64(data.task_item_, "task_money_");
  // The reward goes under one of two keys: money type 1 is stored as getGift, any other type as
  // getMoney. The amount comes from the task notice stored earlier, not from this message.
  if (getInt(data.task_item_, "task_money_type_") != 1) s->result["getMoney"] = money;
  else s->result["getGift"] = money;
}

void GameSceneCtrller::RefreshTaskNum(const LogicEvent&) {
  auto s = session();
  // The number is set at once, while the view redraws it one second later.
  if (s) s->roundTaskNum = 1;
  auto v = getView();
  if (!v || !v->rootNode) return;
  // The pending action holds the view weakly, so it does not keep a closed view alive and does
  // nothing if the view is gone by then.
  std::weak_ptr<GameSceneView> weak = v;
  using namespace engine;
  v->rootNode->runAction(Sequence::create(DelayTime::create(1.0), CallFunc::create([weak] {
                                            if (auto view = weak.lock()) view->initRoundTasknum();
                                          })));
}

// ---- Card counter ---------------------------------------------------------------------------------------------

CardNoteCounts cardNoteCountsAfter(const std::vector<CCard>& played) {
  // Counts the cards not yet played, indexed by card value; cells outside the real values stay 0.
  // After three cards of one value its cell shows 1, and a played big joker empties cell 17 while
  // cell 16 keeps its 1.
  CardNoteCounts counts{};
  for (int i = kValueThree; i <= kValueTwo; ++i) counts[size_t(i)] = 4;
  counts[16] = 1;
  counts[17] = 1;
  for (const CCard& c : played) {
    // Both jokers share one value and differ by colour, so the big one is moved to its own cell.
    const int cell = (c.m_nValue == kValueJoker && c.m_nColor == kColorBigJoker) ? 17 : c.m_nValue;
    // Keeps an unknown value from indexing outside the table; such a card is left out of the
    // count.
    if (cell < kValueThree || cell > 17) continue;
    // Stops at 0, so a card reported too often cannot make a count negative.
    if (counts[size_t(cell)] > 0) --counts[size_t(cell)];
  }
  return counts;
}

void GameSceneCtrller::pt_gc_card_count_ack_rec(const LogicEvent& e) {
  useNoteCards = 1;
  // Computed afresh from the complete list in the message, not by subtracting from the counts on
  // screen, so a repeated answer gives the same picture.
  const CardNoteCounts counts = cardNoteCountsAfter(cardsFromJson(field(e.message, "m_vecPutCard")));
  if (auto v = getView()) v->replaceCardNote(counts);
}

void GameSceneCtrller::pt_gc_counts_not1(const LogicEvent& e) {
  auto v = getView();
  if (v && v->hasAddGame2 == 0) v->initBaseInfo2();
  noteCardsNum = getInt64(e.message, "counts_num_");
  if (auto s = session()) {
    // The login record again; it carries no chair, so the table's chair is kept.
    Json record = field(s->userData, "ply_base_data_").is_object() ? field(s->userData, "ply_base_data_") : Json::object();
    // Runs when the login record has no chair or a negative one. Losing the chair would break what
    // depends on the local seat's number, so the present one is carried over before the record is
    // replaced.
    if (asInt(field(record, "chair_id_"), -1) < 0 && has(*data.self_ply_attrs_, "chair_id_"))
      record["chair_id_"] = (*data.self_ply_attrs_)["chair_id_"];
    // A new object is put in place; whoever still holds the former pointer keeps the former
    // record.
    data.self_ply_attrs_ = std::make_shared<Json>(record);
  }
  setLobbyItemCount(kNoteCardItem, noteCardsNum);
  // Comes last, after noteCardsNum and the lobby's count have been set.
  if (v) v->initNoteCardsNum();
}

// ---- Chat and paid expressions -------------------------------------------------------------------------------

void GameSceneCtrller::onChatNot(const LogicEvent& e) {
  Player* seat = FindPlayerByPID(field(e.message, "ply_guid_"));
  if (!seat) return;
  const std::string text = getString(e.message, "message_");
  const auto kind = chatKindOf(text);
  if (!kind) return;  // no known tag at the very start
  const bool animation = *kind == SeatData::CHAT_TYPE_ANI || *kind == SeatData::CHAT_TYPE_PAY_ANI;
  // Animated kinds need the expression pack on the device; without it they are dropped, while
  // other kinds of chat still go through.
  if (animation && !tableAppHost().hasDownloadBiaoqing()) return;
  // A number missing or without an entry in its table is logged (the text
  // cut by whole characters) and shows nothing.
  if (!readChatText(text)) return;
  seat->onChatNot(*kind, text);
}

void GameSceneCtrller::onChatPayNot(const LogicEvent& e) {
  // Paid expressions are animations throughout, so the pack is checked before the seat is even
  // looked up.
  if (!tableAppHost().hasDownloadBiaoqing()) return;
  Player* seat = FindPlayerByPID(field(e.message, "src_ply_guid_"));
  if (!seat) return;
  if (auto number = readChatProp(e.message, GameLogic::ITEM_EXPRESSION_PARCEL)) seat->OnChatPayNot(*number);
}

// ---- Coins and items ------------------------------------------------------------------------------------------

void GameSceneCtrller::pt_bc_update_ply_data_not_rec(const LogicEvent& e) {
  Player* seat = FindPlayerByPID(field(e.message, "ply_guid_"));
  // Other update types do not touch the coins on the seat and are ignored here.
  if (!seat || getInt(e.message, "upt_type_") != 0) return;
  seat->changeMoney(getInt64(e.message, "amount_"), getInt(e.message, "upt_reason_"));
}

void GameSceneCtrller::onUserDataChangeNot(const LogicEvent&) {
  // One event, two meanings: online it refreshes the coins on the table, offline it carries the
  // good-card count from the lobby to the local store and the label.
  if (online()) {
    if (Me* me = GetMe()) me->changeMoney(lobbyCoins(), 0);
    return;
  }
  GameLobby* l = lobby();
  if (!l) return;
  const int64_t count = l->itemCount(GameSceneData::index);
  // A count of 0 is not written, so the number in the local store stays as it was.
  if (count <= 0) return;
  offline::setGoodCards(data.ply_guid_, count);
  showGoodCardCount(count);
}

void GameSceneCtrller::changChongzhijiangli(const LogicEvent&) {
  if (Player* seat = FindPlayerByPID(field(*data.self_ply_attrs_, "ply_guid_"))) seat->changeMoney(lobbyCoins(), 0);
}

void GameSceneCtrller::pt_bc_item_update_not(const LogicEvent& e) {
  setLobbyItemCount(getInt(e.message, "index_"), getInt64(e.message, "num_"));
}

void GameSceneCtrller::pt_lc_trumpet_not_rec(const LogicEvent& e) {
  auto s = session();
  if (!s) return;
  if (!s->msgTrumpet.is_array()) s->msgTrumpet = Json::array();
  s->msgTrumpet.push_back(getString(e.message, "message_"));
  // The ticker shows one line at a time: keep as many waiting lines as the
  // lobby's horn list and drop the oldest beyond that.
  auto& queue = s->msgTrumpet;
  // With one line more than the limit, just the oldest is erased; the newest lines stay in their
  // order of arrival.
  if (queue.size() > GameLogic::kTableHornLines) queue.erase(queue.begin(), queue.end() - GameLogic::kTableHornLines);
}

// ---- Matches ---------------------------------------------------------------------------------------------------

void GameSceneCtrller::pt_bc_rematch_notf(const LogicEvent& e) {
  const Json& m = e.message;
  auto v = getView();
  if (v && v->nodetask) v->nodetask->setVisible(true);
  // The score goes to three places, the lobby, the coin label and the session, and they must stay
  // in step. The session keeps the raw fields of the message, while the label uses the number.
  const int64_t score = getInt64(m, "current_score_");
  if (GameLobby* l = lobby()) l->setMatchScore(score);
  if (v && v->lableUsericonmoney) v->lableUsericonmoney->setString(std::to_string(score));
  if (auto s = session()) {
    s->curMatchID = field(m, "match_id_");
    s->curMatchOrderID = field(m, "match_order_id_");
    s->curMatchScore = field(m, "current_score_");
    s->curMatchRound = field(m, "round_index_");
    s->curMatchTRound = field(m, "totoal_round_");
  }
}

void GameSceneCtrller::pt_bc_cur_table_round_notf(const LogicEvent&) {
  if (auto v = getView()) v->initMatchtableRound();
}

void GameSceneCtrller::pt_lc_get_ply_current_rank_ack(const LogicEvent& e) {
  // The answer may arrive after the match has ended, so the mode is tested again as well as the
  // result code.
  if (!inMatch() || getInt(e.message, "ret_") != 0) return;
  if (auto v = getView()) v->initmatchCurRank(getInt64(e.message, "rank_"));
}

// ---- Name and foreground -----------------------------------------------------------------------------------------

void GameSceneCtrller::onUserNameUpdate(const LogicEvent& e) {
  // The lobby is told even when the message carries no nickname; the table's name changes only
  // when there is one.
  if (GameLobby* l = lobby()) l->markNameChanged();
  const Json& name = field(field(e.message, "sessionInfo"), "nickname");
  if (name.is_null()) return;
  if (Me* me = GetMe()) me->RefreshName(asString(name));
}

void GameSceneCtrller::msgEnterForeground(const LogicEvent& e) {
  // Without a running clock there is nothing to correct; the settlement leaves the position at -1.
  if (!isTableSeat(clientTimerPos)) return;
  const PlayerPtr& seat = data.players_[size_t(clientTimerPos)];
  if (!seat) return;
  // The time spent away comes from the message if it has one, otherwise from the host's own
  // measurement. The seat that holds the clock then takes it off its alarm.
  const int64_t away = has(e.message, "restime") ? getInt64(e.message, "restime") : tableAppHost().onbackGroundtime();
  seat->resAlarmNum(int(away));
}
