// The course of a deal: start notice, deal, wild value, calls and robs, the
// bottom cards, the local player's turns with hints, plays and passes, the
// play notices of every seat, bombs, common notices and the turn clock.
#include <algorithm>

#include "engine/Action.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/ctrllers/TableRecords.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/util/Log.h"

namespace {
constexpr int kSoundPutCard = 16;
constexpr int kSoundPass = 25;
constexpr int kSoundMenu = 14;  // "audio_menu"
}  // namespace

// True when the local player may play any valid type: no play lies on the table, the last one is
// their own, or it has no type. sendPlayCard also makes it true by setting nowcChairID to -1, so a
// check against the play to beat has to come before sending.
bool GameSceneCtrller::isLeading() const {
  return data.nowcChairID == -1 || data.nowcChairID == localChair() || data.nowCardTyp.m_nTypeNum == kTypeNone;
}

// ---- Notices before the play ----------------------------------------------------------------

void GameSceneCtrller::onMsgGameStart(const LogicEvent& e) {
  auto v = getView();
  if (v) v->createDiZhuDiPai();
  // The serial is sent back with each online answer. A message without one keeps the last known
  // number instead of resetting it.
  data.nSerialID = getInt(e.message, "nSerialID", data.nSerialID);
  data.nGameMoney = getInt64(e.message, "nGameMoney");
  if (v) {
    v->GameStart(data.nGameMoney);
    v->hideGameTip();
  }
  // Clears the popup mark for the new deal, so checkPochan is not held back by the mark of an
  // earlier one.
  if (auto s = session()) s->hasPopupDiBaoMsg = 0;
}

void GameSceneCtrller::onMsgRefreshCard(const LogicEvent& e) {
  if (GameLobby* l = lobby()) l->matchCardsDealt();
  // The half-time popup would cover the new hand, so it is closed before the cards are shown.
  if (tableAppHost().isPopUpOpen("HalfTimeLayer")) tableAppHost().removePopUp("HalfTimeLayer");
  const int chair = getInt(e.message, "cChairID", -1);
  if (auto v = getView()) v->OnRefreshCard(chair, cardsFromJson(field(e.message, "vecCards")));
}

void GameSceneCtrller::onLaiziNot(const LogicEvent& e) {
  const int value = getInt(e.message, "card_value");
  data.nBaoValue = value;
  // Each seat has its own rule object, and each needs the wild value, or its hand would be judged
  // by the plain rules.
  for (const PlayerPtr& p : data.players_)
    if (p) p->cards_.SetBaoValue(value);
  data.cLaiziCard = CCard{0, value, -1};
  if (Me* me = GetMe()) {
    // A copy is passed, so the argument stays intact whatever RefreshCard does to the seat's own
    // list.
    const std::vector<CCard> hand = me->cards_.m_cCards;
    me->RefreshCard(hand, true);
  }
  if (auto v = getView()) v->showLaiziCard();
}

void GameSceneCtrller::onMsgCallScore(const LogicEvent& e) {
  data.nSerialID = getInt(e.message, "nSerialID", data.nSerialID);
  if (auto v = getView()) v->showCallScore(getInt(e.message, "nScore"));
}

void GameSceneCtrller::onMsgRobLord(const LogicEvent& e) {
  data.nSerialID = getInt(e.message, "nSerialID", data.nSerialID);
  if (auto v = getView()) v->showRobLord();
}

void GameSceneCtrller::onMsgLordCard(const LogicEvent& e) {
  data.cLordCard = cardsFromJson(field(e.message, "vecCards"));
  // Set before S2C and the view use it. Every seat's icon is then refreshed, the landlord's with 1
  // and the others with 0.
  data.cLord = getInt(e.message, "cLord", -1);
  const int lordSeat = S2C(data.cLord);
  for (int s : tableSeats())
    if (const PlayerPtr& p = data.players_[size_t(s)]) p->RefreshHeadIcon(s == lordSeat ? 1 : 0, true);
  if (auto v = getView()) v->showLordCardNot();
}

// ---- The local player's turn --------------------------------------------------------------------

void GameSceneCtrller::onMsgPlayCard(const LogicEvent& e) {
  auto v = getView();
  Me* me = GetMe();
  data.nSerialID = getInt(e.message, "nSerialID", data.nSerialID);
  // Each turn starts at the first hint again; an index from the last turn could point past the new
  // list.
  vernier_index = 1;
  if (v) v->hasUnselected = 0;

  const int cAuto = getInt(e.message, "cAuto");
  // Brings the local trustee state in line with the request, for a change whose own notice was not
  // seen. An equal state does nothing.
  if (cAuto == 1 && !is_auto_) {
    is_auto_ = true;
    if (v) {
      v->showManageBtn();
      v->releaseSelectedCard();
    }
  } else if (cAuto != 1 && is_auto_) {
    removeManageBtn();
    is_auto_ = false;
  }
  // Must run before isLeading and Tips below, which both read the play to beat that this call
  // fills in.
  if (snapshotPlayPending_) takePlayToBeatFromSnapshot();
  if (!me) {
    echoError("GameSceneCtrller: a turn request without the local seat");
    return;
  }
  ::PlayCard& rules = me->cards_;

  if (isLeading()) {
    if (v && v->oneButton) v->oneButton->setEnabled(false);
    rules.TipsCom();
    if (rules.m_cCards.size() < 2) {
      // Played for the player unless the player has already answered this turn.
      const int sent = playsSent_;
      // The counter is compared when the timer fires: if it was 7 now and is 8 then, the player
      // has already answered and nothing is sent. It goes through the normal selection path, so
      // the usual checks apply.
      after(kLastCardSeconds, [sent](GameSceneCtrller& c) {
        Me* m = c.GetMe();
        auto view = c.getView();
        if (!m || !view || c.playsSent_ != sent || m->cards_.m_cCards.empty()) return;
        view->setSelectedCard(m->cards_.m_cCards);
        c.CheckSelect();
      });
    }
    // Under trustee the buttons stay hidden, here and at the end of the method.
    if (!is_auto_ && v) v->showPlayCardBtn(PlayButtonOptions{false, true, true});
    return;
  }

  if (v && v->oneButton) v->oneButton->setEnabled(true);
  rules.Tips(data.nowCardTyp);
  // Nothing beats a rocket, so online the pass is sent for the player at once. Offline the turn
  // goes on to the hints, which then decide the buttons.
  if (online() && isRocket(data.nowCardTyp)) {
    followRocket();
    return;
  }
  // Stays empty when there are hints, which leaves the buttons to the view's default set.
  std::optional<PlayButtonOptions> options;
  if (rules.m_vecTipsCards.empty()) {
    options = PlayButtonOptions{true, false, false};
    if (v && v->notRule && !v->notRule->isVisible()) v->notRule->setTexture(kNoPlayPicture);
  } else if (rules.m_vecTipsCards.size() == 1) {
    // A single possible answer is lifted right away; with several the player picks or steps
    // through them.
    callTips();
  }
  if (!is_auto_ && v) v->showPlayCardBtn(options);
}

void GameSceneCtrller::followRocket() {
  sendNoCard();
  playAudio(kSoundPass);
}

void GameSceneCtrller::CheckSelect() {
  Me* me = GetMe();
  if (!me) return;
  // Nothing lifted is no play against the rules: the player is asked to choose.
  if (auto v = getView(); v && v->getSelectedCard().empty()) {
    v->ShowGameTip(kChooseCardsText);
    return;
  }
  const bool leading = isLeading();
  // When following, the selection is read as the type on the table; when leading, no type is
  // demanded.
  const int required = leading ? kTypeNone : data.nowCardTyp.m_nTypeNum;
  // GetSelectedCard must come first: it fills the chosen cards and their type, which CompareCards
  // and then PlayCard use. A failure in either test ends at the reselect picture.
  if (me->GetSelectedCard(required) == 1) {
    if (leading || me->cards_.CompareCards(data.nowCardTyp) == 1) {
      PlayCard();
      return;
    }
  }
  flashReselect();
}

void GameSceneCtrller::PlayCard() {
  Me* me = GetMe();
  if (!me) return;
  // Cards and type are copied because they are still needed for the sound and the animation after
  // PlaySelectCard has changed the hand.
  const std::vector<CCard> cards = me->cards_.m_choose_cCards;
  const CCardsType type = me->cards_.m_cDiscardingType;
  // Only a classified play that beats the table leaves the client.
  if (cards.empty() || type.m_nTypeNum == kTypeNone || (!isLeading() && me->cards_.CompareCards(data.nowCardTyp) != 1)) {
    echoError("GameSceneCtrller: a play the rules refuse was not sent");
    return;
  }
  sendPlayCard(cards);
  if (auto v = getView()) v->HidenOpBtn();
  if (audio) audio->PlayAudioType(type);
  me->PlaySelectCard();
  if (const int ani = playAnimationFor(type); ani >= 0) me->PlayAni(ani);
}

// An empty list is a pass; plays and passes take the same way to the server or the engine.
void GameSceneCtrller::sendPlayCard(const std::vector<CCard>& cards) {
  if (online()) {
    send({{"opcode", "pt_cg_play_card_ack"}, {"cTimeOut", 0}, {"vecCards", cardsToJson(cards)}, {"nSerialID", data.nSerialID}});
  } else if (RobotAi* ai = robotai()) {
    ai->setGameStateAndCard(EVENT_ID.pt_cg_play_card_ack, cards);
  }
  // Passes count too, so any answer cancels the delayed play of a last card.
  ++playsSent_;
  // The answer is given: until another seat's play arrives there is nothing to beat, which also
  // makes a second sendNoCard for the same turn return early.
  data.nowcChairID = -1;
}

void GameSceneCtrller::callTips() {
  Me* me = GetMe();
  if (!me) return;
  const auto& hints = me->cards_.m_vecTipsCards;
  // Asking for a hint without any possible play counts as a pass.
  if (hints.empty()) {
    sendNoCard();
    playAudio(kSoundPass);
    return;
  }
  if (vernier_index < 1) vernier_index = 1;
  // The index is 1-based and wraps: with three hints, four presses lift hints 1, 2, 3 and 1 again.
  if (size_t(vernier_index) <= hints.size()) {
    if (auto v = getView()) v->setSelectedCard(hints[size_t(vernier_index - 1)]);
    ++vernier_index;
    if (size_t(vernier_index) > hints.size()) vernier_index = 1;
    playAudio(kSoundMenu);
  }
}

void GameSceneCtrller::sendNoCard() {
  // The leader has nothing to pass on, so no pass is sent when no play lies on the table.
  if (data.nowcChairID == -1 || data.nowCardTyp.m_nTypeNum == kTypeNone) return;
  sendPlayCard({});
  if (auto v = getView()) {
    v->releaseSelectedCard();
    v->HidenOpBtn();
  }
  stopReselect();
}

void GameSceneCtrller::flashReselect() {
  auto v = getView();
  if (!v || !v->notRule) return;
  // A picture already showing is left alone, so repeated presses do not restart the fade.
  if (v->notRule->isVisible()) return;
  using namespace engine;
  v->notRule->stopAllActions();
  v->notRule->setTexture(kReselectPicture);
  // Made transparent before it becomes visible, or it would flash at full strength ahead of the
  // fade. The sequence takes 1.5 seconds and ends hidden, so the test above lets the next one
  // through.
  v->notRule->setOpacity(0);
  v->notRule->setVisible(true);
  v->notRule->runAction(Sequence::create(FadeIn::create(0.25), DelayTime::create(1.0), FadeOut::create(0.25), Hide::create()));
}

void GameSceneCtrller::stopReselect() {
  auto v = getView();
  if (!v || !v->notRule || !v->notRule->isVisible()) return;
  v->notRule->stopAllActions();
  v->notRule->setVisible(false);
}

// ---- Answers before the play --------------------------------------------------------------------

void GameSceneCtrller::sendCardokAck() {
  if (online()) send({{"opcode", "pt_cg_send_card_ok_ack"}, {"nSerialID", data.nSerialID}});
  else if (RobotAi* ai = robotai()) ai->setGameStateAndData(EVENT_ID.UPDATE_EVENT_GAME_START, 0);
}

void GameSceneCtrller::sendCallSoces(int score) {
  if (online()) send({{"opcode", "pt_cg_call_score_ack"}, {"nScore", score}, {"nSerialID", data.nSerialID}});
  else if (RobotAi* ai = robotai()) ai->setGameStateAndData(EVENT_ID.pt_cg_call_score_ack, score);
}

void GameSceneCtrller::sendRobLord(int rob) {
  if (online()) send({{"opcode", "pt_cg_rob_lord_ack"}, {"cRob", rob}, {"nSerialID", data.nSerialID}});
  else if (RobotAi* ai = robotai()) ai->setGameStateAndData(EVENT_ID.pt_cg_rob_lord_ack, rob ? 1 : 0);
}

// ---- Notices of the play --------------------------------------------------------------------------

void GameSceneCtrller::dropOwnPlayFromHand(const std::vector<CCard>& played) {
  Me* me = GetMe();
  if (!me || played.empty()) return;
  // The hand model follows the announced play, whoever made it for the
  // player (the player, trustee play or the clock).
  std::vector<CCard> hand = me->cards_.m_cCards;
  // Each played card removes one card of the same value and colour; a card that is not in the hand
  // is skipped.
  for (const CCard& c : played) {
    auto it = std::find_if(hand.begin(), hand.end(),
                           [&](const CCard& h) { return h.m_nValue == c.m_nValue && h.m_nColor == c.m_nColor; });
    if (it != hand.end()) hand.erase(it);
  }
  // Nothing was removed: the cards had already left the hand when the player played them.
  if (hand.size() == me->cards_.m_cCards.size()) return;
  // Compares the cards on screen with the new hand. After a play of 2 from 10, a screen still
  // showing 10 is redrawn; one already showing 8 needs just the model updated.
  if (me->MeCCard.size() != hand.size()) {
    me->RefreshCard(hand);  // cards played for the player leave the hand on screen too
  } else {
    me->cards_.m_cCards = hand;
  }
}

void GameSceneCtrller::onMsgPlayCardNot(const LogicEvent& e) {
  const Json& m = e.message;
  const int chair = getInt(m, "cChairID", -1);
  const Json& typeRecord = field(m, "cType");
  // A missing type record, a missing type number and type 0 all mean a pass.
  const bool pass = !typeRecord.is_object() || !has(typeRecord, "m_nTypeNum") || getInt(typeRecord, "m_nTypeNum") == 0;
  const CCardsType type = typeFromJson(typeRecord);
  const std::vector<CCard> cards = cardsFromJson(field(m, "vecCards"));

  // Checked before any state changes, because the chair is also used as an index further down.
  Player* seat = FindPlayerByChairID(chair);
  if (!seat) {
    echoError("GameSceneCtrller: play notice for chair %d, which this table does not have; ignored", chair);
    return;
  }
  // A pass leaves the play to beat as it is: if chair 1 plays and chair 2 passes, chair 1's play
  // still stands. A play by the local player clears the chair, so there is nothing for them to
  // beat.
  if (!pass) {
    if (chair == localChair()) {
      data.nowcChairID = -1;
    } else {
      data.nowCardTyp = type;
      data.nowcChairID = chair;
    }
    // A fresh play replaces whatever the snapshot had to offer, so it must not be taken up at the
    // next turn.
    snapshotPlayPending_ = false;
  } else if (snapshotPlayPending_) {
    // While the snapshot still counts, a pass empties that chair's cards in it, so they cannot be
    // taken as the play to beat.
    snapshotPuts_[size_t(chair)].clear();
  }

  auto v = getView();
  Me* me = GetMe();
  const int viewSeat = S2C(chair);
  if (!cards.empty()) {
    if (me) me->cards_.m_cDiscardingType = type;
    playAudio(kSoundPutCard);
  }
  if (viewSeat == 0) {
    if (v) v->HidenOpBtn();
    // Seat 0 only: the server may have played for the player, and the hand has to follow.
    if (!pass) dropOwnPlayFromHand(cards);
  }
  if (audio) audio->PlayAudioType(type);
  seat->OnPlayCardNot(m);
  if (const int ani = playAnimationFor(type); ani >= 0) seat->PlayAni(ani);
  if (v) v->refreshCardNote(cards);
}

void GameSceneCtrller::onMsgBombNot(const LogicEvent& e) {
  const int64_t multiple = getInt64(e.message, "nDouble");
  // A multiple of 0 (or below) would divide by zero at the next bomb.
  if (multiple <= 0) {
    echoError("GameSceneCtrller: bomb notice with multiple %d ignored", multiple);
    return;
  }
  // The factor is the step from the last multiple, with 1 standing in before the first bomb: from
  // 3 to 12 the view gets 12 and a factor of 4.
  const int64_t before = nDouble > 0 ? nDouble : 1;
  const double factor = double(multiple) / double(before);
  nDouble = multiple;
  if (auto v = getView()) v->showDouble(multiple, factor);
}

void GameSceneCtrller::onMsgCommonNot(const LogicEvent& e) {
  OnCommonNot(getInt(e.message, "nOp"), getInt(e.message, "cChairID", -1));
}

void GameSceneCtrller::OnCommonNot(int nOp, int chair) {
  if (nOp == 0 || nOp == 13) return;
  // Handled before the chair test, because it hides the buttons whatever chair the notice names.
  if (nOp == 11) {
    if (auto v = getView()) v->HidenOpBtn();
    return;
  }
  if (chair == -1) return;
  if (Player* seat = FindPlayerByChairID(chair)) seat->ShowTips(nOp);
  else echoError("GameSceneCtrller: common notice %d for chair %d, which this table does not have", nOp, chair);
}

// ---- Turn clock ----------------------------------------------------------------------------------

void GameSceneCtrller::onMsgClienttimerNot(const LogicEvent& e) {
  // The period comes in thousandths of a second: 15000 becomes 15.0.
  ClientTimerNot(getInt(e.message, "chairId", -1), getDouble(e.message, "sPeriod") / 1000.0);
}

void GameSceneCtrller::ClientTimerNot(int chair, double seconds) {
  if (chair < 0) return;
  const int s = S2C(chair);
  if (!isTableSeat(s)) {
    echoError("GameSceneCtrller: clock for chair %d, which this table does not have; ignored", chair);
    return;
  }
  // Remembered for msgEnterForeground, which corrects this seat's alarm after a stay in the
  // background.
  clientTimerPos = s;
  double shown = seconds;
  // The period changes only for the local player, playing by hand, who must follow and has no
  // hint. The hints are those of the last Tips call, so the result depends on the turn request
  // having been handled first. A period of 0 passes unchanged.
  if (s == 0 && !is_auto_ && data.is_game_start_ && !isLeading() && seconds != 0) {
    Me* me = GetMe();
    if (me && me->cards_.m_vecTipsCards.empty()) shown = clockWithoutHints(seconds);
  }
  if (auto v = getView()) v->setClock(ClockRecord{shown, s, false});
}
