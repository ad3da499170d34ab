// The two-player table controller: seat mapping, resets, the shown card,
// let cards, the two-player bottom cards, both snapshots, the doubling
// phase and the changed turn, common notice, settlement and relief.
#include "moduleDdzTwo/ctrllers/GameSceneCtrller.h"

#include <algorithm>

#include "engine/Action.h"
#include "moduleDdz/ctrllers/TableEventRows.h"
#include "moduleDdz/ctrllers/TableRecords.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/util/Log.h"

namespace ddztwo {

namespace {
constexpr int kSoundPass = 25;
constexpr int kNoteCardItem = 2;
}  // namespace

GameSceneCtrller::GameSceneCtrller(std::string pageName, std::string moduleName, Json initParam)
    : ::GameSceneCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {}

// Stores the two-player view before the base class binds, so base code that calls back into this
// class during binding already finds twoView(). A view of another type is logged and still passed
// on; twoView() is then null, which is why its callers test it.
bool GameSceneCtrller::bindView(const std::shared_ptr<BaseView>& v) {
  auto tv = std::dynamic_pointer_cast<TwoTableView>(v);
  twoView_ = tv;
  if (v && !tv) echoError("ddztwo::GameSceneCtrller: the page's view is no two-player table view");
  // The page reads the two-player state through this controller's own face.
  if (tv) {
    // The aliasing constructor shares the controller's own reference count while pointing at its
    // TwoTableState base, so no second owner is created. It needs a controller already held by a
    // shared_ptr; otherwise the lock fails and tableState stays as it was.
    if (auto self = weak_from_this().lock()) tv->tableState = std::shared_ptr<TwoTableState>(self, static_cast<TwoTableState*>(this));
  }
  return ::GameSceneCtrller::bindView(v);
}

// ---- Seats ------------------------------------------------------------------------------------

int GameSceneCtrller::S2C(int chair) const {
  // Negative chairs pass through unchanged, so a "no chair" value stays one. While the own chair
  // is unknown the server chair itself is returned, so callers still have to test isTableSeat:
  // chair 1 comes back as 1, which is no seat of this table.
  if (chair < 0) return chair;
  if (chair >= kDdzTwoSeats) {
    echoError("ddztwo::GameSceneCtrller: chair %d is not a chair of this table", chair);
    return -1;
  }
  const int own = localChairOrNone();
  if (own < 0) return chair;
  return twoSeatOfChair(chair, own);
}

int GameSceneCtrller::localChairOrNone() const {
  const PlayerPtr& me = data.players_[0];
  if (!me || !me->player_attr_) return -1;
  const Json& mine = field(*me->player_attr_, "chair_id_");
  // A missing or non-numeric chair must not be read as 0, because 0 is a real chair; it gives -1
  // like an out-of-range one.
  if (mine.is_null() || !toInt64(mine)) return -1;
  const int own = asInt(mine, -1);
  return own >= 0 && own < kDdzTwoSeats ? own : -1;
}

int GameSceneCtrller::lordSeat() const {
  if (data.cLord < 0) return -1;
  // S2C can return a raw chair while the own chair is unknown, so the result is filtered: lord
  // chair 1 without an own chair gives -1, not seat 1.
  const int s = S2C(data.cLord);
  return isTableSeat(s) ? s : -1;
}

int GameSceneCtrller::farmerSeat() const {
  const int lord = lordSeat();
  return lord == kTwoOpponentSeat ? kTwoLocalSeat : kTwoOpponentSeat;
}

int GameSceneCtrller::handLimit() const { return dealCards_; }

// ---- Multiples --------------------------------------------------------------------------------

void GameSceneCtrller::forward(const MultipleShow& show) {
  // The controller's nDouble follows the model even when there is nothing to show or no view is
  // bound. Handlers whose notice must leave nDouble alone save it before this call and restore it
  // afterwards.
  nDouble = model_.nDouble();
  if (show.op.empty()) return;
  auto tv = twoView();
  if (!tv) return;
  if (show.hideBadges) {
    tv->hideJiaBei(kTwoLocalSeat);
    tv->hideJiaBei(kTwoOpponentSeat);
  }
  tv->showMultiple(show);
}

void GameSceneCtrller::showMinimumMultipleNotice() {
  auto v = getView();
  if (!v || !v->rootNode) return;
  auto s = session();
  // Without a session the 1920 x 1080 design size is assumed, which puts the label at (1440, 730).
  const double w = s ? s->host().designWidth() : 1920, h = s ? s->host().designHeight() : 1080;
  auto label = engine::Label::create(kMinimumMultipleText, "Helvetica", 40);
  label->setColor({245, 228, 84});
  label->setPosition(float(w * 0.75), float(h * 0.75 - 80));
  // No tag: tag 20 names the pending multiple label alone.
  v->rootNode->addChild(label, 20);
  label->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kMinimumMultipleSeconds), engine::RemoveSelf::create()}));
}

// ---- Resets -----------------------------------------------------------------------------------

void GameSceneCtrller::reInit() {
  forward(model_.resetDeal());
  ::GameSceneCtrller::reInit();
  // Copied from the model again after the base reset, so the model's value stands whatever that
  // reset left in the field.
  nDouble = model_.nDouble();
  reInitDdzTwoThings();
}

void GameSceneCtrller::reInitAll() {
  ::GameSceneCtrller::reInitAll();
  // Here the model is reset after the base class, so forward's own copy of nDouble is already the
  // last write.
  forward(model_.resetAll());
  if (auto tv = twoView(); tv && tv->nodeDiZhuPaiKuang) tv->nodeDiZhuPaiKuang->removeChildByTag(TwoTableView::kLordBonusTag);
  reInitDdzTwoThings();
}

// Clears what belongs to one deal; both resets and the settlement end here. Clearing
// isFirstStartRound makes rowDrawn() false again for the next deal. mingPai is not touched; the
// bottom-card notice clears it.
void GameSceneCtrller::reInitDdzTwoThings() {
  data.cLord = -1;
  robNum = 0;
  if (auto tv = twoView()) {
    if (tv->robInfoLabel) tv->robInfoLabel->setString("");
    if (tv->playerPokeNumlabel) tv->playerPokeNumlabel->setString("");
    if (tv->otherPuKeLayer) tv->otherPuKeLayer->removeAllChildren();
  }
  isFirstStartRound = false;
}

// ---- Shown card, let cards, bottom cards --------------------------------------------------------

void GameSceneCtrller::onMsgGameStart(const LogicEvent& e) {
  // A notice without nCardNum keeps the current count, and so does one outside 1 to kDeckCards.
  // The stored count matters beyond this handler: handLimit() returns it, and the shown-card,
  // let-card and snapshot checks measure against it.
  const int n = getInt(e.message, "nCardNum", dealCards_);
  if (n > 0 && n <= kDeckCards) dealCards_ = n;
  else echoError("ddztwo::GameSceneCtrller: start notice with %d cards; %d kept", n, dealCards_);
  model_.gameStart();
  // A deal dealt again (nobody called) starts over: the new cards are dealt
  // and acknowledged like the first ones.
  if (is_game_start()) set_is_game_start(false);
  ::GameSceneCtrller::onMsgGameStart(e);
}

void GameSceneCtrller::onMsgTwoShowCardNot(const LogicEvent& e) {
  const Json& m = e.message;
  const int chair = getInt(m, "cChairID", -1);
  const int pos = getInt(m, "nLordPos", -1);
  if (chair < 0 || chair >= kDdzTwoSeats) {
    echoError("ddztwo::GameSceneCtrller: shown card of chair %d, which this table does not have; ignored", chair);
    return;
  }
  if (pos < 0 || pos >= handLimit()) {
    echoError("ddztwo::GameSceneCtrller: shown card at position %d of a hand of %d; ignored", pos, handLimit());
    return;
  }
  // The single card is wrapped in an array because cardsFromJson reads lists. If it yields no
  // card, the chair and position are still recorded, with nullopt as the card.
  const std::vector<CCard> card = cardsFromJson(Json::array({field(m, "cLordCard")}));
  mingPai = {chair, pos, card.empty() ? std::nullopt : std::optional<CCard>(card.front())};
}

void GameSceneCtrller::onMsgTwoLetCardNot(const LogicEvent& e) {
  const int n = getInt(e.message, "nLetNum", -1);
  // A missing nLetNum becomes -1 and is refused, while an explicit 0 is accepted and sets the
  // count back to none.
  if (n < 0 || n > handLimit()) {
    echoError("ddztwo::GameSceneCtrller: %d let cards for a hand of %d; ignored", n, handLimit());
    return;
  }
  robNum = n;
  if (auto tv = twoView()) tv->initRobInfoLabel();
}

// Settles who the lord is. The bottom cards, lord and let count are stored before the view is
// called, because the view reads the cards from data and the rest through TwoTableState. A bad let
// count alone does not drop the notice; the earlier count is kept.
void GameSceneCtrller::onMsgTwoLordCard(const LogicEvent& e) {
  const Json& m = e.message;
  const int lord = getInt(m, "cLord", -1);
  if (lord < 0 || lord >= kDdzTwoSeats) {
    echoError("ddztwo::GameSceneCtrller: bottom cards for chair %d, which this table does not have; ignored", lord);
    return;
  }
  data.cLordCard = cardsFromJson(field(m, "vecCards"));
  data.cLord = lord;
  // The shown card matters only until the lord is known, so shownCard() is emptied here.
  mingPai = MingPai{};
  const int let = getInt(m, "nLetNum", -1);
  if (let < 0 || let > handLimit()) {
    echoError("ddztwo::GameSceneCtrller: %d let cards for a hand of %d; %d kept", let, handLimit(), robNum);
  } else {
    // Compared before robNum is overwritten: going from 0 or 1 straight to 3 shows the notice,
    // going from 2 to 3 does not. A repeated notice with 3 finds robNum already at 3 and stays
    // quiet.
    if (robNum < 2 && let == 3) showMinimumMultipleNotice();
    robNum = let;
  }
  auto tv = twoView();
  if (tv) tv->initRobInfoLabel();
  if (auto v = getView()) v->showLordCardNot();
  // If the lord's seat cannot be resolved this is -1, which matches no seat, so both seats get
  // icon 0.
  const int lordAt = lordSeat();
  for (int s : tableSeats())
    if (const PlayerPtr& p = data.players_[size_t(s)]) p->RefreshHeadIcon(s == lordAt ? 1 : 0, true);
  if (lordAt == kTwoLocalSeat && tv) tv->createPlayerCards(kTwoOpponentSeat);
}

// ---- Snapshots ----------------------------------------------------------------------------------

void GameSceneCtrller::onMsgTwoCompleteData(const LogicEvent& e) {
  const Json& m = e.message;
  auto v = getView();
  auto tv = twoView();
  const std::vector<CCard> lordCards = cardsFromJson(field(m, "vecLordCards"));
  // One face-down bottom card is enough to treat them all as not yet revealed. An empty list
  // counts as revealed, since the loop finds nothing face down.
  bool faceDown = false;
  for (const CCard& c : lordCards) faceDown = faceDown || isFaceDown(c);

  // Badges off, the pending label emptied, the counter and the multiple.
  forward(model_.snapshot(getInt64(m, "nDouble"), !faceDown));
  const int let = getInt(m, "nLetNum", -1);
  if (let < 0 || let > handLimit()) echoError("ddztwo::GameSceneCtrller: snapshot with %d let cards; %d kept", let, robNum);
  else robNum = let;
  if (tv) tv->initRobInfoLabel();
  if (v) {
    if (v->nDizhu) v->nDizhu->setString(std::to_string(getInt64(m, "nGameMoney")));
    if (v->nDouble) v->nDouble->setString(model_.counterText());
    v->showDiFenBeiShu(true);
  }
  data.cLordCard = lordCards;
  const int lord = getInt(m, "cLord", -1);
  // Unlike in the bottom-card notice, -1 is valid here and means no lord yet; only other values
  // outside the two chairs are logged.
  if (lord >= kDdzTwoSeats || lord < -1) {
    echoError("ddztwo::GameSceneCtrller: snapshot with lord chair %d; no lord", lord);
    data.cLord = -1;
  } else {
    data.cLord = lord;
  }
  if (audio) audio->PlayBackground();
  if (v && v->nodeSide) v->nodeSide->setVisible(false);
  if (data.cLord >= 0) {
    const int lordAt = lordSeat();
    for (int s : tableSeats())
      if (const PlayerPtr& p = data.players_[size_t(s)]) p->RefreshHeadIcon(s == lordAt ? 1 : 0, false);
  }
  if (v) {
    if (faceDown) v->createDiZhuDiPai();
    else v->showLordCardNot();
  }
  // Set before the hands are handed out below, so code that asks during OnRefreshCard finds the
  // deal running.
  set_is_game_start(true);

  // Emptied first, so a chair that vecData leaves out counts as having no last play instead of
  // keeping one from an earlier snapshot.
  snapshotPuts_ = {};
  Me* me = GetMe();
  for (const auto& entry : field(m, "vecData")) {
    // The range is tested before S2C because chairs from outside would be mapped or logged there;
    // an entry without a usable seat is skipped while the others still load.
    const int chair = getInt(entry, "cChairID", -1);
    const int seat = chair >= 0 && chair < kDdzTwoSeats ? S2C(chair) : -1;
    if (!isTableSeat(seat)) {
      // Its hand and its last play both go.
      echoError("player=nil GameScene:OnRefreshCard %d", chair);
      continue;
    }
    if (v) v->OnRefreshCard(chair, cardsFromJson(field(entry, "vecHandCards")));
    std::vector<CCard> put = cardsFromJson(field(entry, "vecPutCards"));
    // A play from either seat goes through the local player's choosing check, since Me holds that
    // logic. Each non-empty play replaces m_choose_cCards, so the list is not the player's own
    // selection at this point.
    if (!put.empty() && me) {
      me->cards_.m_choose_cCards = put;
      me->cards_.CheckChoosing(0);
    }
    if (seat == kTwoLocalSeat && v) v->HidenOpBtn();
    // An empty play is passed on as well: TwoSeat::OnPlayCardNot clears the old row before it
    // looks for new cards.
    if (const PlayerPtr& p = data.players_[size_t(seat)]) p->OnPlayCardNot({{"cChairID", chair}, {"vecCards", cardsToJson(put)}});
    // Indexed by server chair, not by view seat; the test at the top of the loop keeps the index
    // at 0 or 1.
    snapshotPuts_[size_t(chair)] = put;
  }
  // At the next turn the opponent's last play shown is the play to beat (an
  // empty one: the local player leads).
  snapshotPlayPending_ = true;

  noteCardsNum = lobbyItemCount(kNoteCardItem);
  if (v) v->initNoteCardsNum();
}

void GameSceneCtrller::pt_gc_complete_data_not_rec(const LogicEvent& e) {
  ::GameSceneCtrller::pt_gc_complete_data_not_rec(e);
  // The counter shows the snapshot's multiple; the controller's stays.
  const int64_t kept = nDouble;
  model_.threePlayerSnapshot(getInt64(e.message, "nDouble"));
  nDouble = kept;
}

// ---- Doubling -----------------------------------------------------------------------------------

void GameSceneCtrller::pt_gc_double_score_req(const LogicEvent& e) {
  // Kept because the answer is sent later, from the buttons, and must carry the serial id of this
  // request.
  doubleSerialID = getInt(e.message, "nSerialID");
  if (auto tv = twoView()) tv->initDoubleButton(localIsLord());
}

void GameSceneCtrller::pt_cg_double_score_ack(bool doubles) {
  // The choice travels as a score: 2 for doubling, 0 for declining. Without an earlier request the
  // serial id is sent as 0.
  send({{"opcode", "pt_cg_double_score_ack"}, {"nScore", doubles ? 2 : 0}, {"nSerialID", doubleSerialID.value_or(0)}});
}

void GameSceneCtrller::pt_gc_double_score_not(const LogicEvent& e) {
  // forward() overwrites nDouble, so the old value is put back: this notice changes the model and
  // the display, not the controller's multiple. The bonus and bomb notices do no such restore and
  // let the new value through.
  const int64_t kept = nDouble;
  // The badge goes to the lord's seat: the opponent's when the lord sits opposite.
  forward(model_.doublingNotice(getInt64(e.message, "nDouble"), lordSeat() == kTwoOpponentSeat ? kTwoOpponentSeat : kTwoLocalSeat));
  nDouble = kept;
}

void GameSceneCtrller::pt_gc_extra_double_score_not(const LogicEvent& e) {
  forward(model_.bonus(getInt64(e.message, "nLordDouble"), getInt64(e.message, "nDouble")));
}

void GameSceneCtrller::onMsgBombNot(const LogicEvent& e) { forward(model_.multipleNotice(getInt64(e.message, "nDouble"))); }

// ---- Turns ------------------------------------------------------------------------------------------

void GameSceneCtrller::OnCommonNot(int nOp, int chair) {
  // Notices 13 and 20 are handled completely here and never reach the base class. Notices 1 to 8
  // only hide the local player's buttons first and then continue to it, like the rest.
  if (nOp == 13) {
    set_is_game_start(false);
    if (auto v = getView()) v->setClock(std::nullopt);
    return;
  }
  if (nOp == 20) {
    // The doubling phase is over, by a choice or by the clock: its buttons go.
    if (auto v = getView()) v->HidenOpBtn();
    forward(model_.endOfDoubling());
    return;
  }
  // The local player's call or rob was given (or taken by the clock): that phase's buttons go.
  if (nOp >= 1 && nOp <= 8 && chair >= 0 && S2C(chair) == kTwoLocalSeat)
    if (auto v = getView()) v->HidenOpBtn();
  ::GameSceneCtrller::OnCommonNot(nOp, chair);
}

void GameSceneCtrller::ClientTimerNot(int chair, double seconds) {
  // Written as a negated test so that NaN is caught too. A clock of 90 s becomes 60; negative
  // values and NaN become 0, because neither is greater than 0.
  if (!(seconds >= 0) || seconds > kMaxClockSeconds) {
    echoError("ddztwo::GameSceneCtrller: a clock of %.1f s is cut to %.0f s", seconds, kMaxClockSeconds);
    seconds = seconds > 0 ? kMaxClockSeconds : 0;
  }
  // The opponent's clock starts: the local player's turn is over, by a choice or by the clock.
  if (chair >= 0 && S2C(chair) == kTwoOpponentSeat)
    if (auto v = getView()) v->HidenOpBtn();
  ::GameSceneCtrller::ClientTimerNot(chair, seconds);
}

// Only ever shortens the clock: 30 s becomes 15, while 8 s stays 8.
double GameSceneCtrller::clockWithoutHints(double seconds) const { return std::min(seconds, kNoBeatClockSeconds); }

// Passes for the local player after a short wait. The callback can outlive the controller, so it
// tests the weak pointer before it uses the captured this. The wait runs as an action on the root
// node, or on the controller's own timer when there is no view.
void GameSceneCtrller::followRocket() {
  std::weak_ptr<BaseCtrller> weak = weak_from_this();
  auto pass = [weak, this] {
    if (!weak.lock()) return;
    sendNoCard();
    playAudio(kSoundPass);
  };
  auto v = getView();
  if (v && v->rootNode) {
    v->rootNode->runAction(engine::Sequence::create({engine::DelayTime::create(kRocketPassSeconds), engine::CallFunc::create(pass)}));
  } else {
    after(kRocketPassSeconds, [pass](::GameSceneCtrller&) { pass(); });
  }
}

// ---- Settlement and relief ---------------------------------------------------------------------------

void GameSceneCtrller::onMsgGameResult(const LogicEvent& e) {
  if (getInt(e.message, "bType") == 2) {
    // The farmer's seat has to be worked out now: the settlement ends in a reset that sets cLord
    // to -1, after which farmerSeat() answers with the opponent.
    const PlayerPtr& farmer = data.players_[size_t(farmerSeat())];
    auto v = getView();
    auto tv = twoView();
    // The wait needs a node to run on, the background if there is one, else the root node. With
    // neither, the settlement follows at once.
    engine::NodePtr carrier = tv && tv->nodeBg ? tv->nodeBg : (v ? v->rootNode : nullptr);
    if (farmer && !farmer->cards_.m_cCards.empty() && carrier) {
      // The farmer won with let cards still in hand: they stay on show a moment.
      std::weak_ptr<BaseCtrller> weak = weak_from_this();
      // The callback runs after this handler has returned, when the reference e may no longer be
      // valid, so it holds its own copy.
      LogicEvent copy = e;
      carrier->runAction(engine::Sequence::create({engine::DelayTime::create(kFarmerWinWaitSeconds),
                                                   engine::CallFunc::create([weak, this, copy] {
                                                     if (weak.lock()) onMsgGameResult1(copy);
                                                   })}));
      return;
    }
  }
  onMsgGameResult1(e);
}

// The reset must come second: it clears the lord, the let count and the opponent's cards, which
// the settlement would otherwise find already gone.
void GameSceneCtrller::onMsgGameResult1(const LogicEvent& e) {
  ::GameSceneCtrller::onMsgGameResult(e);
  reInitDdzTwoThings();
}

void GameSceneCtrller::onMsgReliefAck(const LogicEvent& e) {
  if (getInt(e.message, "ret_") != 0) {
    ::GameSceneCtrller::onMsgReliefAck(e);
    return;
  }
  // The grant only: the coins shown again, no coin drop and no box.
  if (GameLobby* l = lobby()) l->reliefGranted();
  // The coins are read after reliefGranted(), so an amount it adds is part of the total shown.
  if (Me* me = GetMe()) me->changeMoney(lobbyCoins(), 0);
}

void GameSceneCtrller::pt_bc_leave_table_ack_rec(const LogicEvent& e) {
  ::GameSceneCtrller::pt_bc_leave_table_ack_rec(e);
  // With -2 the opponent's cards, count and hand stay as they are; only the base handling above
  // has run.
  if (getInt(e.message, "ret_") == -2) return;
  // The opponent's seat was emptied: its row of backs and its count go with it.
  if (auto tv = twoView()) {
    if (tv->otherPuKeLayer) tv->otherPuKeLayer->removeAllChildren();
    if (tv->playerPokeNumlabel) tv->playerPokeNumlabel->setString("");
  }
  // The hand data goes along with the sprites. Cards left here would make onMsgGameResult take the
  // seat for a farmer still holding cards and delay the settlement.
  if (const PlayerPtr& p = data.players_[size_t(kTwoOpponentSeat)]) p->cards_.m_cCards.clear();
}

void GameSceneCtrller::pt_bc_get_achieve_award_not(const LogicEvent& e) { achieve_award_not = e.message; }
void GameSceneCtrller::pt_bc_get_daily_task_award_not(const LogicEvent& e) { daily_task_award_not = e.message; }
void GameSceneCtrller::pt_bc_successive_victory_not(const LogicEvent& e) { gameWinround = getInt64(e.message, "count_"); }

// ---- Listeners -------------------------------------------------------------------------------------------

void GameSceneCtrller::subscribeBoth() {
  listenRow<GameSceneCtrller>(true, "MSG_userName_rst_send", &GameSceneCtrller::onUserNameUpdate, "onUserNameUpdate");
  listenRow<GameSceneCtrller>(true, "MSG_Socket_pt_lc_send_user_data_change_not", &GameSceneCtrller::onUserDataChangeNot,
                              "onUserDataChangeNot");
  listenRow<GameSceneCtrller>(true, "MSG_SOCK_pt_lc_get_relief_ack", &GameSceneCtrller::onMsgReliefAck, "onMsgReliefAck");
}

void GameSceneCtrller::subscribeOnline() {
  using C = GameSceneCtrller;
  // The two-player table's own, after the ones of every table.
  static const EventRow<C> rows[] = {
      {"MSG_SOCK_pt_bc_get_achieve_award_not", false, &C::pt_bc_get_achieve_award_not, "pt_bc_get_achieve_award_not"},
      {"MSG_SOCK_pt_bc_get_daily_task_award_not", false, &C::pt_bc_get_daily_task_award_not,
       "pt_bc_get_daily_task_award_not"},
      {"MSG_SOCK_pt_bc_successive_victory_not", false, &C::pt_bc_successive_victory_not, "pt_bc_successive_victory_not"},
      {"MSG_SOCK_pt_gc_two_show_card_not", false, &C::onMsgTwoShowCardNot, "onMsgTwoShowCardNot"},
      {"MSG_SOCK_pt_gc_two_let_card_not", false, &C::onMsgTwoLetCardNot, "onMsgTwoLetCardNot"},
      {"MSG_SOCK_pt_gc_two_lord_card_not", false, &C::onMsgTwoLordCard, "onMsgTwoLordCard"},
      {"MSG_SOCK_pt_gc_two_complete_data_not", false, &C::onMsgTwoCompleteData, "onMsgTwoCompleteData"},
      {"MSG_SOCK_pt_gc_extra_double_score_not", false, &C::pt_gc_extra_double_score_not, "pt_gc_extra_double_score_not"},
      {"MSG_SOCK_pt_gc_double_score_not", false, &C::pt_gc_double_score_not, "pt_gc_double_score_not"},
      {"MSG_SOCK_pt_gc_double_score_req", false, &C::pt_gc_double_score_req, "pt_gc_double_score_req"},
  };
  listenTableRows<C>();
  listenRows(rows);
}

}  // namespace ddztwo
