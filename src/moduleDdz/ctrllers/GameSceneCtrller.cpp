// The table controller's life cycle, its state and seat mapping, joins,
// ready and leave notices, the two resets and the reconnect snapshot.
#include "moduleDdz/ctrllers/GameSceneCtrller.h"

#include <exception>

#include "moduleDdz/ctrllers/TableEventRows.h"
#include "moduleDdz/ctrllers/TableRecords.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

GameSceneCtrller::GameSceneCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // Gives the controller a player of its own from the start; run replaces it when the session has
  // one.
  audio = std::make_shared<AudioCtrller>();
  testEnvironment = [] { return PLUGIN_ENV == ENV_TEST; };
}

GameSceneCtrller::~GameSceneCtrller() {
  // A timer set by after may hold a bare pointer to this controller, so pending ones must be
  // cancelled before the object goes.
  for (platform::TimerId id : timers_) platform::scheduler().cancel(id);
  // The offline game was built with a reference to this controller, so its robot is stopped while
  // the controller's members still exist.
  if (offline_) offline_->destoryRobot();
}

// ---- Collaborators ------------------------------------------------------------------

std::shared_ptr<GameLogic> GameSceneCtrller::session() const { return getLogic(); }

// The session's lobby goes before the global one. The result is a borrowed pointer and may be
// null, so callers test it.
GameLobby* GameSceneCtrller::lobby() const {
  if (auto s = session())
    if (s->lobby()) return s->lobby();
  return gameLobby().get();
}

std::shared_ptr<LogicBus> GameSceneCtrller::lobbyBus() const {
  if (GameLobby* l = lobby()) return l->bus();
  return qap::lobby().lobbyLogic();
}

bool GameSceneCtrller::inMatch() const {
  auto s = session();
  return s && s->isMatch == 1;
}

// Gives -1 while the local record has no chair. The record pointer itself must not be null.
int GameSceneCtrller::localChair() const { return asInt(field(*data.self_ply_attrs_, "chair_id_"), -1); }

void GameSceneCtrller::send(const Json& packet) {
  // Without a session the packet is dropped silently.
  if (auto s = session()) s->sendGameSocket(packet);
}

void GameSceneCtrller::sendTaskAwardQuery() {
  auto s = session();
  if (!s || !s->gameSocket) return;
  s->gameSocket->send({{"opcode", "pt_cb_get_task_award_req"}, {"type_", 0}, {"task_type_", 1}, {"last_task_index_", 0}});
}

void GameSceneCtrller::requestTaskStateOnce() {
  if (auto s = session()) s->requestTaskState();
}

int64_t GameSceneCtrller::lobbyItemCount(int itemIndex) const {
  GameLobby* l = lobby();
  // With no lobby the count reads as 0, the same as owning none.
  return l ? l->itemCount(itemIndex) : 0;
}

void GameSceneCtrller::setLobbyItemCount(int itemIndex, int64_t count) {
  if (GameLobby* l = lobby()) l->setItemCount(itemIndex, count);
}

int64_t GameSceneCtrller::lobbyCoins() const {
  GameLobby* l = lobby();
  return l ? l->coins() : 0;
}

void GameSceneCtrller::playAudio(int id) {
  if (audio) audio->PlayAudio(id);
}

void GameSceneCtrller::after(double seconds, std::function<void(GameSceneCtrller&)> fn) {
  // The owner's pointer, shared as this controller (an aliasing pointer).
  auto owner = weak_from_this().lock();
  // The aliasing pointer shares the owner's count but points at this type, so locking it later
  // yields a GameSceneCtrller directly.
  std::weak_ptr<GameSceneCtrller> weak = owner ? std::shared_ptr<GameSceneCtrller>(owner, this) : nullptr;
  GameSceneCtrller* raw = this;
  // An expired weak pointer looks the same as one that never had an owner; this flag tells the two
  // apart inside the callback.
  const bool owned = owner != nullptr;
  platform::TimerId id = platform::scheduler().scheduleOnce(seconds, [weak, raw, owned, fn] {
    if (owned) {
      auto self = weak.lock();
      // The owner has let the controller go, so the callback is skipped. Otherwise the locked
      // pointer keeps the controller alive until fn returns.
      if (!self) return;
      fn(*self);
    } else {
      // With no shared owner only the destructor's cancel protects this pointer, so the id must be
      // stored in timers_.
      fn(*raw);
    }
  });
  timers_.push_back(id);
}

// ---- Subscriptions ----------------------------------------------------------------------

LogicListener GameSceneCtrller::guarded(std::function<void(const LogicEvent&)> fn, const char* name) {
  std::weak_ptr<BaseCtrller> weak = weak_from_this();
  // Noted when the listener is made: a controller that already has a shared owner is locked for
  // each event, one without is called with no lifetime check.
  const bool owned = !weak.expired();
  return [weak, owned, fn = std::move(fn), name](const LogicEvent& e) {
    std::shared_ptr<BaseCtrller> keep;
    if (owned) {
      // Held for the whole call, so a handler that closes the page does not destroy the controller
      // under its own feet.
      keep = weak.lock();
      if (!keep) return;
    }
    // Only exceptions derived from std::exception stop here; others pass on to the bus.
    try {
      fn(e);
    } catch (const std::exception& ex) {
      echoError("GameSceneCtrller: %s failed: %s", name, ex.what());
    }
  };
}

void GameSceneCtrller::subscribeBoth() {
  using C = GameSceneCtrller;
  // Registered online and offline alike, all on the lobby's bus. The last column is only the name
  // that guarded logs.
  static const EventRow<C> rows[] = {
      {"MSG_userName_rst_send", true, &C::onUserNameUpdate, "onUserNameUpdate"},
      {"MSG_change_chongzhi_btn", true, &C::changChongzhiBtn, "changChongzhiBtn"},
      {"MSG_Socket_pt_lc_send_user_data_change_not", true, &C::onUserDataChangeNot, "onUserDataChangeNot"},
      {"MSG_SOCK_pt_lc_get_relief_ack", true, &C::onMsgReliefAck, "onMsgReliefAck"},
  };
  listenRows(rows);
}

void GameSceneCtrller::subscribeOffline() {
  using C = GameSceneCtrller;
  listenRow<C>(false, "MSG_robotMonery_rst_send", &C::onRobotMonery, "onRobotMonery");
  listenRow<C>(true, "MSG_SOCK_pt_lc_get_user_good_card_ack", &C::pt_lc_get_user_good_card_ack,
               "pt_lc_get_user_good_card_ack");
}

void GameSceneCtrller::subscribeOnline() {
  using C = GameSceneCtrller;
  // The three-player table's own, after the ones of every table.
  static const EventRow<C> rows[] = {
      {"MSG_SOCK_pt_gc_card_count_ack1", false, &C::pt_gc_card_count_ack1_rec, "pt_gc_card_count_ack1_rec"},
      {"MSG_SOCK_pt_gc_counts_not", false, &C::pt_gc_counts_not, "pt_gc_counts_not"},
      {"MSG_SOCK_pt_bc_cur_table_round_notf", false, &C::pt_bc_cur_table_round_notf, "pt_bc_cur_table_round_notf"},
      {"MSG_SOCK_pt_bc_rematch_notf", false, &C::pt_bc_rematch_notf, "pt_bc_rematch_notf"},
      {"MSG_SOCK_pt_lc_get_ply_current_rank_ack", true, &C::pt_lc_get_ply_current_rank_ack,
       "pt_lc_get_ply_current_rank_ack"},
  };
  // C is this class even when a derived table runs the method, so the rows bind to its handlers;
  // virtual ones still reach an override.
  listenTableRows<C>();
  listenRows(rows);
}

// ---- Life cycle ----------------------------------------------------------------------------

void GameSceneCtrller::run() {
  auto s = session();
  // Seat mapping and the seat loops depend on this number, so it is set before any listener is
  // registered.
  if (s) data.seatCount = s->table().seatCount;
  // The session's sound player: its music knows whether the table is shown.
  if (auto own = s ? s->soundOf<AudioCtrller>() : nullptr) audio = own;
  // The view copies the offline flag before run; the session's host knows it too.
  if (is_robot == 0 && s) is_robot = s->host().isRobot();
  subscribeBoth();
  if (!online()) {
    BaseCtrller::run();
    // An offline game that already exists is kept. Its test flag is read once, when it is created.
    if (!offline_) offline_ = std::make_unique<OfflineGame>(*this, testEnvironment && testEnvironment());
    if (s) s->showWanFa();
    subscribeOffline();
    return;
  }
  // The record is set before the online listeners, because the join handlers find the local player
  // by comparing user ids with it. User data without a proper object gives an empty record rather
  // than null.
  if (s) data.self_ply_attrs_ = std::make_shared<Json>(field(s->userData, "ply_base_data_").is_object()
                                                            ? field(s->userData, "ply_base_data_")
                                                            : Json::object());
  subscribeOnline();
  BaseCtrller::run();
  sendTaskAwardQuery();
}

// ---- Seat mapping ----------------------------------------------------------------------------

int GameSceneCtrller::S2C(int chair) const {
  // Negative chairs stand for no chair and pass through unchanged; FindPlayerByChairID then turns
  // them into null.
  if (chair < 0) return chair;
  // Returned as it came, such a chair also fails isTableSeat, so callers must check the result
  // before using it as an index. With 3 seats, chair 3 comes back as 3 and is refused.
  if (chair >= data.seatCount) {
    echoError("GameSceneCtrller: chair %d is not a chair of this table", chair);
    return chair;
  }
  // The mapping is relative to the local seat's record, not to self_ply_attrs_. Until that seat
  // has a record, chairs come back unmapped, so the local record must be placed before the others
  // are seated.
  const PlayerPtr& me = data.players_[0];
  if (!me || !me->player_attr_) return chair;
  const Json& mine = field(*me->player_attr_, "chair_id_");
  if (mine.is_null() || !toInt64(mine)) return chair;
  return viewSeatOfChair(chair, asInt(mine), data.seatCount);
}

std::vector<int> GameSceneCtrller::tableSeats() const {
  std::vector<int> seats;
  // Tries every possible seat through the virtual isTableSeat, so a table whose seats are not
  // contiguous gets the right list too. With 3 seats here the result is 0, 1, 2.
  for (int s = 0; s < kMaxSeats; ++s)
    if (isTableSeat(s)) seats.push_back(s);
  return seats;
}

Player* GameSceneCtrller::FindPlayerByChairID(int chair) const {
  const int s = S2C(chair);
  // Keeps the index within the seats when S2C passes a chair through. The result can still be null
  // for an unfilled seat.
  if (!isTableSeat(s)) return nullptr;
  return data.players_[size_t(s)].get();
}

Player* GameSceneCtrller::FindPlayerByPID(const Json& guid) const {
  for (const PlayerPtr& p : data.players_)
    if (p && p->player_attr_ && sameGuid(field(*p->player_attr_, "ply_guid_"), guid)) return p.get();
  return nullptr;
}

// Null when seat 0 is unfilled or holds something other than a Me, so each caller tests it.
Me* GameSceneCtrller::GetMe() const { return dynamic_cast<Me*>(data.players_[0].get()); }

void GameSceneCtrller::set_is_game_start(bool on) {
  data.is_game_start_ = on;
  // Clearing only lowers the flag; the lobby and the view are told about a start alone.
  if (!on) return;
  // The lobby hears of a started match before the view is looked up, so the notice goes out even
  // when there is no view.
  if (inMatch()) {
    if (GameLobby* l = lobby()) l->matchGameStarted();
  }
  auto v = getView();
  if (!v) return;
  v->isReady = true;
  auto s = session();
  const bool noTicker = s && s->host().distribution("noyouxigonggao");
  v->showNodeTrum(!noTicker);
  v->hideGameTip();
}

// ---- Joins, ready, leave ----------------------------------------------------------------------

void GameSceneCtrller::onMsgData(const LogicEvent& e) {
  auto v = getView();
  // The second part of the view's setup runs here or in OnUserJoin, whichever comes first;
  // hasAddGame2 keeps it from running twice. It comes before the result check, so a refused join
  // does it as well.
  if (v && v->hasAddGame2 == 0) v->initBaseInfo2();
  const Json& m = e.message;
  if (getInt(m, "ret_") != 0) return;

  noteCardsNum = lobbyItemCount(2);
  if (v) v->initNoteCardsNum();

  const Json& members = field(field(m, "table_attrs_"), "players_");
  // Anything but an array becomes an empty list, so the loops below need no check.
  data.other_ply_attrs_ = members.is_array() ? members : Json::array();

  if (!online()) {
    (*data.self_ply_attrs_)["ply_guid_"] = RobotAi::kLocalUserId;
  } else {
    const Json mine = field(*data.self_ply_attrs_, "ply_guid_");
    // The table's own entry replaces the local record, since it carries the chair that localChair
    // and the seat mapping read. If no entry matches, the old record stays.
    for (const auto& member : data.other_ply_attrs_) {
      if (sameGuid(field(member, "ply_guid_"), mine)) {
        data.self_ply_attrs_ = std::make_shared<Json>(member);
        break;
      }
    }
  }
  // Must follow the choice of the local record, because seating the others starts from it.
  OnRefreshPlayer();

  auto s = session();
  if (online() && s) {
    // Back after a lost link the table may be mid-hand (its snapshot
    // follows): the player gets the ready button instead of a ready.
    if (s->reconnect == 1) {
      if (v) v->showReadyChange();
    } else {
      s->sendTableReady();
    }
  }
  // Joining does not mean a running hand; a reconnect snapshot raises the flag again when it
  // arrives.
  set_is_game_start(false);

  if (!inMatch()) {
    if (v) v->ShowGameTip(kWaitingTip, true);
    requestTaskStateOnce();
  } else if (v) {
    v->ShowGameTip(kMatchWaitingTip, true);
  }
}

void GameSceneCtrller::OnRefreshPlayer() {
  // Goes first: S2C reads the local chair from this seat, and without it the members below would
  // land on unmapped seats.
  if (Me* me = GetMe()) me->setUserData(data.self_ply_attrs_);
  // A list of one can hold only the local player, so there is nobody else to seat.
  if (data.other_ply_attrs_.size() <= 1) return;
  const Json mine = field(*data.self_ply_attrs_, "ply_guid_");
  for (const auto& member : data.other_ply_attrs_) {
    if (sameGuid(field(member, "ply_guid_"), mine)) continue;
    const Json& chair = field(member, "chair_id_");
    if (chair.is_null()) continue;
    const int s = S2C(asInt(chair, -1));
    // Seat 0 is already filled above, and a chair that could not be mapped must not be used as an
    // index.
    if (s != 1 && s != 2) continue;
    const PlayerPtr& seat = data.players_[size_t(s)];
    if (!seat) continue;
    // The seat gets its own copy, so a change to its record leaves the member list alone.
    seat->setUserData(std::make_shared<Json>(member));
    // Shows the same tip as the ready notice, for members who were ready before the local player
    // came.
    if (getInt(member, "ready_") == 1) seat->ShowTips(12);
  }
}

void GameSceneCtrller::onMsgOtherJoinTable(const LogicEvent& e) { OnUserJoin(field(e.message, "ply_data_")); }

void GameSceneCtrller::OnUserJoin(const Json& record) {
  auto v = getView();
  if (v && v->hasAddGame2 == 0) v->initBaseInfo2();
  if (!record.is_object()) {
    echoError("GameSceneCtrller: join notice without a player record");
    return;
  }
  // Offline, self_ply_attrs_ holds the engine's local id, so this test has to run before the
  // record gets the user's real id below.
  if (sameGuid(field(record, "ply_guid_"), field(*data.self_ply_attrs_, "ply_guid_"))) {
    Json rec = record;
    if (!online()) {
      if (v) v->ShowGameTip(kWaitingTip, true);
      // Only the copy is changed: the seat shows the user's own id and nickname while the engine's
      // event stays as it was.
      rec["ply_guid_"] = data.ply_guid_;
      rec["nickname_"] = data.nickname_;
      if (v) v->showReadyChange();
    }
    Me* me = GetMe();
    if (me) {
      // A repeated join for the same user keeps the seat's present record instead of overwriting
      // it. The test uses rec, whose id may just have been swapped.
      const bool holds = me->player_attr_ && sameGuid(field(*me->player_attr_, "ply_guid_"), field(rec, "ply_guid_"));
      if (!holds) me->setUserData(std::make_shared<Json>(rec));
    }
    return;
  }
  const Json& chair = field(record, "chair_id_");
  // A player without a chair is not seated, and this is not logged as an error.
  if (chair.is_null() || asInt(chair, -1) == -1) return;
  const int s = S2C(asInt(chair));
  if (!isTableSeat(s)) {
    echoError("GameSceneCtrller: join notice for chair %d, which this table does not have", asInt(chair));
    return;
  }
  if (const PlayerPtr& seat = data.players_[size_t(s)]) seat->setUserData(std::make_shared<Json>(record));
}

void GameSceneCtrller::pt_bc_ready_not_rec(const LogicEvent& e) {
  const Json& guid = field(e.message, "ply_guid_");
  bool matched = false;
  // Goes through the seats rather than the member list, so a player whose seat has no record yet
  // gets no tip.
  for (const PlayerPtr& p : data.players_) {
    if (!p || !p->player_attr_ || !sameGuid(field(*p->player_attr_, "ply_guid_"), guid)) continue;
    p->ShowTips(12);
    matched = true;
  }
  // A notice for nobody at this table changes nothing, the sound included.
  if (matched) playAudio(21);
}

void GameSceneCtrller::pt_bc_ready_ack(const LogicEvent& e) {
  auto s = session();
  // The change of table is over whatever the answer says, so this comes before the result is
  // looked at.
  if (s) s->is_chang_table = 0;
  // Only -2 is handled further: the session notes the lack of money, and the view offers the
  // payment and brings back the ready button.
  if (getInt(e.message, "ret_") != -2) return;
  if (s) s->moneyNotEnough = 1;
  if (auto v = getView()) {
    v->showQuickPay();
    v->showReadyChange();
  }
}

void GameSceneCtrller::pt_bc_ply_leave_not_rec(const LogicEvent& e) {
  const Json& guid = field(e.message, "ply_guid_");
  for (const PlayerPtr& p : data.players_)
    if (p && p->player_attr_ && sameGuid(field(*p->player_attr_, "ply_guid_"), guid)) p->PlayerLeave();
  // The member is taken off the list as well as the seat; otherwise a later OnRefreshPlayer would
  // seat the departed player again.
  Json kept = Json::array();
  for (const auto& member : data.other_ply_attrs_)
    if (!sameGuid(field(member, "ply_guid_"), guid)) kept.push_back(member);
  data.other_ply_attrs_ = kept;
}

// ---- Resets -------------------------------------------------------------------------------------

void GameSceneCtrller::reInit() { resetTable(false); }
void GameSceneCtrller::reInitAll() { resetTable(true); }

// Shared by both resets. With all set, the members and the seats' whole state go too; without it
// the seats keep their players and only their cards are reset, while the side node, the stake
// display and the settlement overlay are put away.
void GameSceneCtrller::resetTable(bool all) {
  auto v = getView();
  // Puts the engine's id and chair back into the local record, so that the engine's next events
  // match the local player.
  if (!online()) {
    (*data.self_ply_attrs_)["ply_guid_"] = RobotAi::kLocalUserId;
    (*data.self_ply_attrs_)["chair_id_"] = RobotAi::kLocalChair;
  }
  if (!all && v && v->nodeSide) v->nodeSide->setVisible(false);
  data.is_game_start_ = false;
  clientTimerPos = -1;
  vernier_index = 1;
  is_auto_ = false;
  useNoteCards = 0;
  nDouble = 1;
  // A snapshot of the old hand must not supply the play to beat in the new one.
  snapshotPlayPending_ = false;
  if (all) data.other_ply_attrs_ = Json::array();
  if (auto s = session()) s->isErrorJoin = 0;
  if (v) {
    // During a match the task node is left as it is.
    if (!inMatch() && v->nodetask) v->nodetask->setVisible(false);
    if (v->nodeNoteCards) v->nodeNoteCards->setVisible(false);
  }
  removeManageBtn();
  for (const PlayerPtr& p : data.players_) {
    if (!p) continue;
    if (all) p->ReInit();
    else p->ReInitCard();
  }
  if (v) {
    if (v->nDizhu) v->nDizhu->setString("");
    // This is the view's label; the controller's number of the same name was set back to 1 above.
    if (v->nDouble) v->nDouble->setString("");
    if (!all) v->showDiFenBeiShu(false);
    if (v->cLordCardNode) {
      v->cLordCardNode->setVisible(false);
      v->cLordCardNode->removeAllChildren();
    }
    if (v->nodeLaiZi) {
      v->nodeLaiZi->setVisible(false);
      // Scale and position may have been changed during the hand, so the node goes back to full
      // size at the centre: (960, 540) with the fallback size of 1920 x 1080.
      v->nodeLaiZi->setScale(1);
      auto s = session();
      const double w = s ? s->host().designWidth() : 1920, h = s ? s->host().designHeight() : 1080;
      v->nodeLaiZi->setPosition(float(w / 2), float(h / 2));
    }
  }
  // The local seat also keeps a hand model with its own cards and wild value, cleared here so the
  // next deal starts from an empty hand.
  if (Me* me = GetMe()) {
    me->cards_.m_cCards.clear();
    me->cards_.SetBaoValue(0);
    me->MeCCard.clear();
  }
  if (v) {
    if (v->puKeLayer) v->puKeLayer->removeAllChildren();
    v->ManagementClick();
  }
  data.nowCardTyp = CCardsType{};
  data.nowcChairID = 0;
  if (v) {
    v->resetBtnPosition();
    // The tag may occur more than once, so the loop takes overlays off until none is found; each
    // pass must remove one or it would not end.
    if (!all && v->rootNode) {
      while (auto overlay = v->rootNode->getChildByTag(GameSceneView::kSettlementTag)) overlay->removeFromParent();
    }
  }
}

void GameSceneCtrller::removeManageBtn() {
  auto v = getView();
  if (v && v->gameLayer) v->gameLayer->removeChildByTag(GameSceneView::kManageBtnTag);
}

// ---- Reconnect snapshot -------------------------------------------------------------------------

void GameSceneCtrller::pt_gc_complete_data_not_rec(const LogicEvent& e) {
  // Rebuilds a hand in progress: stake and lord cards, landlord badges, start flag, then each
  // chair's hand and last play. It relies on the join answer having seated the players, since
  // every chair goes through S2C.
  const Json& m = e.message;
  auto v = getView();
  if (v) {
    if (v->nDizhu) v->nDizhu->setString(std::to_string(getInt64(m, "nGameMoney")));
    if (v->nDouble) v->nDouble->setString(std::to_string(getInt64(m, "nDouble")));
    v->showDiFenBeiShu(true);
  }
  data.cLordCard = cardsFromJson(field(m, "vecLordCards"));
  // A missing landlord reads as -1, which skips the badges below.
  data.cLord = getInt(m, "cLord", -1);
  if (audio) audio->PlayBackground();
  if (v && v->nodeSide) v->nodeSide->setVisible(false);

  // Badges only once a landlord is known (a snapshot taken while calling has none).
  if (data.cLord >= 0 && data.cLord < data.seatCount) {
    // The landlord comes as a server chair and must be mapped once before it is compared with view
    // seats.
    const int lordSeat = S2C(data.cLord);
    for (int s : tableSeats())
      if (const PlayerPtr& p = data.players_[size_t(s)]) p->RefreshHeadIcon(s == lordSeat ? 1 : 0, false);
  }
  // One hidden card is enough to draw the backs; the faces are shown only when every lord card is
  // known.
  bool faceDown = false;
  for (const CCard& c : data.cLordCard) faceDown = faceDown || isFaceDown(c);
  if (v) {
    if (faceDown) v->createDiZhuDiPai();
    else v->showLordCardNot();
  }
  set_is_game_start(true);
  // The hand is under way: no seat is waiting to be ready any more (the join
  // answer before the snapshot may have marked them).
  for (int s : tableSeats())
    if (const PlayerPtr& p = data.players_[size_t(s)]) p->showTip();

  // Cleared first, so a chair absent from this snapshot counts as having no play instead of
  // keeping one from an earlier snapshot.
  snapshotPuts_ = {};
  Me* me = GetMe();
  for (const auto& entry : field(m, "vecData")) {
    const int chair = getInt(entry, "cChairID", -1);
    const int seat = S2C(chair);
    // A missing chair reads as -1 and ends here too. The check also keeps the chair within range
    // for the snapshotPuts_ index further down.
    if (!isTableSeat(seat)) {
      echoError("GameSceneCtrller: snapshot of chair %d, which this table does not have; ignored", chair);
      continue;
    }
    if (v) v->OnRefreshCard(chair, cardsFromJson(field(entry, "vecHandCards")));
    std::vector<CCard> put = cardsFromJson(field(entry, "vecPutCards"));
    if (!put.empty() && me) {
      me->cards_.m_choose_cCards = put;
      me->cards_.CheckChoosing(0);
    }
    if (seat == 0 && v) v->HidenOpBtn();
    if (const PlayerPtr& p = data.players_[size_t(seat)]) p->OnPlayCardNot({{"cChairID", chair}, {"vecCards", cardsToJson(put)}});
    // Stored by server chair, not view seat, because the search for the play to beat walks the
    // chairs in turn order. An empty list means that nothing was shown.
    snapshotPuts_[size_t(chair)] = put;
  }
  // The play to beat is taken from the plays shown at the next turn request,
  // when the wild value of the deal is known again.
  snapshotPlayPending_ = true;

  noteCardsNum = lobbyItemCount(2);
  if (v) v->initNoteCardsNum();
}

void GameSceneCtrller::takePlayToBeatFromSnapshot() {
  // Lowered before anything can return, so one snapshot is used for one turn request at most.
  snapshotPlayPending_ = false;
  const int m = localChair();
  // Without a chair of its own there is no turn order to walk back through, and the present play
  // to beat stays as it is.
  if (m < 0 || m >= data.seatCount) return;
  // The seat before the local one acted last; if it passed, the one before it.
  for (int back = data.seatCount - 1; back >= 1; --back) {
    // With 3 seats and the local chair 0 this looks at chair 2 first, then chair 1.
    const int chair = nextSeat(m, data.seatCount, back);
    const std::vector<CCard>& put = snapshotPuts_[size_t(chair)];
    if (put.empty()) continue;
    ::PlayCard rules;
    // The wild value has to be set before the check, as it can decide what the cards count as. The
    // rules object is local, so the hand model is untouched; its type needs the leading :: because
    // the controller's PlayCard method hides the class name.
    rules.SetBaoValue(data.nBaoValue);
    rules.m_choose_cCards = put;
    // The search ends here instead of going further back, since an older play is no longer the one
    // to beat.
    if (rules.CheckChoosing(0) != 1) {
      echoError("GameSceneCtrller: the last play shown at chair %d is no play; the local player leads", chair);
      break;
    }
    data.nowCardTyp = rules.m_cDiscardingType;
    data.nowcChairID = chair;
    return;
  }
  // Reached when both others passed or the shown play was refused: an empty type and chair -1
  // leave the local player nothing to beat.
  data.nowCardTyp = CCardsType{};
  data.nowcChairID = -1;
}
