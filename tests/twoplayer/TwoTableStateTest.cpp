// The two-player controller's own rules, fed with notices as the session
// raises them: the parity seat mapping, bad chairs, let counts and shown
// cards, the bottom-card notice with the minimum-multiple notice, the
// following turn (rocket, clock cap), common notices 13 and 20, the
// settlement's wait, the snapshot and the doubling answer.
#include "moduleDdz/ctrllers/TableRecords.h"
#include "twoplayer/TwoTableFixture.h"

namespace twoplayer {
namespace {

class TwoTableStateTest : public TwoTableTest {
 protected:
  // A table page over a session without a connection; own chair -1: none yet.
  void openBare(int localChair) {
    autoPlay = false;
    session = GameLogic::create(lobby, host, ddzTwoTable());
    session->curSocketConfigList = {{"min_money_", 1000}};
    openTable();
    seat(0, localChair, 1);
    if (localChair >= 0) seat(2, 1 - localChair, 2);
  }
  void seat(int viewSeat, int chair, int64_t guid) {
    auto record = std::make_shared<Json>(Json{{"ply_guid_", guid}, {"chair_id_", chair}, {"nickname_", "p" + std::to_string(guid)}});
    if (viewSeat == 0) ctrl->data.self_ply_attrs_ = record;
    ctrl->data.players_[size_t(viewSeat)]->setUserData(record);
  }
  static LogicEvent ev(const char* name, Json message) { return LogicEvent{name, std::move(message)}; }
  void hand(const std::vector<CCard>& c) {
    ctrl->set_is_game_start(true);
    view->OnRefreshCard(asInt(field(*ctrl->data.self_ply_attrs_, "chair_id_")), c);
  }
  void frames(double seconds) {
    for (int i = 0; i < int(seconds * 10 + 0.5); ++i) TwoTableTest::step();
  }
  Json cardJson(int value, int color = 0) { return cardsToJson({card(value, color)})[0]; }
};

TEST_F(TwoTableStateTest, ChairsMapByParity) {
  struct Case {
    int local;
    std::vector<std::pair<int, int>> chairToSeat;
  };
  const Case cases[] = {
      {0, {{0, 0}, {1, 2}, {-1, -1}, {2, -1}, {3, -1}}},
      {1, {{1, 0}, {0, 2}, {2, -1}}},
      {-1, {{0, 0}, {1, 1}, {2, -1}}},  // no own chair yet: a chair maps to itself
  };
  for (const Case& c : cases) {
    openBare(c.local);
    for (auto [chair, s] : c.chairToSeat) EXPECT_EQ(ctrl->S2C(chair), s) << "local " << c.local << " chair " << chair;
    EXPECT_EQ(ctrl->FindPlayerByChairID(2), nullptr);
    if (c.local >= 0) {
      EXPECT_EQ(ctrl->FindPlayerByChairID(c.local), ctrl->data.players_[0].get());
      EXPECT_EQ(ctrl->FindPlayerByChairID(1 - c.local), ctrl->data.players_[2].get());
    } else {
      EXPECT_EQ(ctrl->FindPlayerByChairID(1), nullptr);  // the middle seat holds no player
    }
  }
  EXPECT_GT(countLogs("chair 2 is not a chair of this table"), 0);
  // The seat loops visit the local seat and the opponent's only.
  EXPECT_EQ(ctrl->tableSeats(), (std::vector<int>{0, 2}));
}

TEST_F(TwoTableStateTest, BadLetCountsAndShownCardsAreIgnored) {
  openBare(0);
  ctrl->onMsgGameStart(ev("s", {{"nGameMoney", 100}, {"nCardNum", 17}, {"nSerialID", 3}}));
  struct Case {
    int letNum;
    int expected;
  };
  for (const Case& c : {Case{2, 2}, Case{-1, 2}, Case{18, 2}, Case{17, 17}, Case{0, 0}}) {
    ctrl->onMsgTwoLetCardNot(ev("l", {{"nLetNum", c.letNum}}));
    EXPECT_EQ(ctrl->robNum, c.expected) << c.letNum;
  }
  EXPECT_EQ(countLogs("let cards for a hand of 17; ignored"), 2);
  struct Shown {
    int chair, pos;
    bool kept;
  };
  for (const Shown& s : {Shown{1, 16, true}, Shown{1, 17, false}, Shown{0, -1, false}, Shown{-1, 3, false}, Shown{0, 0, true}}) {
    ctrl->mingPai = {};
    ctrl->onMsgTwoShowCardNot(ev("m", {{"cChairID", s.chair}, {"nLordPos", s.pos}, {"cLordCard", cardJson(9, 2)}}));
    EXPECT_EQ(ctrl->mingPai.defaultChairID, s.kept ? s.chair : -1) << s.chair << " " << s.pos;
    EXPECT_EQ(ctrl->mingPai.defaultnLordPos, s.kept ? s.pos : -1);
    if (s.kept) {
      EXPECT_EQ(ctrl->mingPai.cLordCard->m_nValue, 9);
    }
  }
  // Bottom cards for no chair of the table change nothing.
  ctrl->onMsgTwoLordCard(ev("c", {{"vecCards", Json::array()}, {"cLord", 2}, {"nLetNum", 1}}));
  EXPECT_EQ(ctrl->data.cLord, -1);
}

TEST_F(TwoTableStateTest, LordCardsShowTheMinimumMultipleNotice) {
  struct Case {
    std::optional<int> letBefore;
    int letNum;
    bool notice;
    int lordChair;
  };
  const Case cases[] = {{1, 3, true, 0}, {2, 3, false, 0}, {0, 2, false, 1}, {std::nullopt, 3, true, 1}};
  for (const Case& c : cases) {
    openBare(0);
    if (c.letBefore) ctrl->onMsgTwoLetCardNot(ev("l", {{"nLetNum", *c.letBefore}}));
    ctrl->mingPai = {1, 3, card(5)};
    ctrl->onMsgTwoLordCard(ev("c", {{"vecCards", cardsToJson(cards({{16, 0}, {3, 0}, {4, 0}}))}, {"cLord", c.lordChair}, {"nLetNum", c.letNum}}));
    auto notice = [&] {
      for (const auto& child : view->rootNode->getChildren())
        if (auto l = std::dynamic_pointer_cast<engine::Label>(child); l && l->getString() == ddztwo::GameSceneCtrller::kMinimumMultipleText)
          return l;
      return engine::LabelPtr();
    };
    auto shown = notice();
    EXPECT_EQ(shown != nullptr, c.notice) << c.letNum;
    if (shown) {
      EXPECT_NE(shown->getTag(), ddztwo::TwoTableView::kPendingTag);
    }
    EXPECT_EQ(ctrl->robNum, c.letNum);
    EXPECT_EQ(ctrl->mingPai.defaultChairID, -1);
    // The local lord's opponent row is drawn again; a lord opposite does not redraw it.
    EXPECT_EQ(view->shown("createPlayerCards"), c.lordChair == 0 ? 1u : 0u);
    EXPECT_EQ(view->count("showLordCardNot"), 1u);
    frames(1.6);
    EXPECT_EQ(notice(), nullptr);
  }
}

TEST_F(TwoTableStateTest, RocketIsPassedAfterSixTenthsAndTheClockIsCut) {
  openBare(0);
  hand(cards({{3, 0}, {4, 0}, {5, 1}, {9, 2}}));
  ctrl->data.nowCardTyp = CCardsType{2, 4, 16};  // a rocket
  ctrl->data.nowcChairID = 1;
  ctrl->onMsgPlayCard(ev("p", {{"nSerialID", 4}, {"cAuto", 0}}));
  EXPECT_EQ(view->count("showPlayCardBtn"), 0u);
  frames(0.5);
  EXPECT_EQ(view->count("HidenOpBtn"), 0u);  // not passed yet
  frames(0.2);
  EXPECT_EQ(view->count("HidenOpBtn"), 1u);  // sendNoCard hid the buttons
  EXPECT_EQ(std::count(sink->keys.begin(), sink->keys.end(), "audio_pass"), 1);

  // Nothing beats a pair of twos: the clock shows at most 15 s; a hint leaves it.
  ctrl->data.nowCardTyp = CCardsType{0, 2, 15};
  ctrl->data.nowcChairID = 1;
  ctrl->GetMe()->cards_.m_vecTipsCards.clear();
  struct Case {
    double seconds, shown;
  };
  for (const Case& c : {Case{20, 15}, Case{10, 10}, Case{15, 15}, Case{1000, 15}}) {
    ctrl->ClientTimerNot(0, c.seconds);
    ASSERT_TRUE(view->clock);
    EXPECT_EQ(view->clock->nSecond, c.shown) << c.seconds;
  }
  ctrl->GetMe()->cards_.m_vecTipsCards = {cards({{9, 2}})};
  ctrl->ClientTimerNot(0, 20);
  EXPECT_EQ(view->clock->nSecond, 20);
  ctrl->ClientTimerNot(0, 1e9);  // cut before it becomes clock steps
  EXPECT_EQ(view->clock->nSecond, ddztwo::GameSceneCtrller::kMaxClockSeconds);
  ctrl->ClientTimerNot(1, 20);
  EXPECT_EQ(view->clock->nPos, 2);
}

TEST_F(TwoTableStateTest, CommonNoticesThirteenAndTwenty) {
  openBare(0);
  ctrl->set_is_game_start(true);
  ctrl->OnCommonNot(13, -1);
  EXPECT_FALSE(ctrl->is_game_start());
  EXPECT_FALSE(view->clock.has_value());
  EXPECT_EQ(view->count("setClock"), 1u);
  ctrl->pt_gc_double_score_not(ev("d", {{"nDouble", 2}}));
  ctrl->OnCommonNot(20, -1);
  EXPECT_EQ(view->shown("hideJiaBei"), 2u);
  ASSERT_FALSE(view->multiples.empty());
  EXPECT_EQ(view->multiples.back().op, "aniDoubleButton");
  EXPECT_EQ(view->multiples.back().counterText, "2");
  EXPECT_EQ(ctrl->nDouble, 2);
  // Any other notice with a chair is that seat's tip; the middle seat never gets one.
  ctrl->OnCommonNot(12, 1);
  ctrl->OnCommonNot(12, 2);
  EXPECT_GT(countLogs("common notice 12 for chair 2"), 0);
}

TEST_F(TwoTableStateTest, FarmerWinningWithCardsLeftIsSettledASecondLater) {
  struct Case {
    int lord;
    bool farmerHolds;
    int bType;
    bool waits;
  };
  const Case cases[] = {{1, true, 2, true}, {1, false, 2, false}, {1, true, 1, false}, {0, true, 2, true}};
  for (const Case& c : cases) {
    openBare(0);
    ctrl->data.cLord = c.lord;
    const int farmerSeat = c.lord == 0 ? 2 : 0;
    if (c.farmerHolds) ctrl->data.players_[size_t(farmerSeat)]->cards_.m_cCards = cards({{5, 0}});
    const Json notice = {{"bType", c.bType}, {"cDouble", 2}, {"vecUserResult1", Json::array({{{"nChairID", 0}, {"nScore", 200}}, {{"nChairID", 1}, {"nScore", -200}}})}};
    ctrl->onMsgGameResult(ev("r", notice));
    EXPECT_EQ(view->count("OnGameResult"), c.waits ? 0u : 1u);
    frames(1.1);
    EXPECT_EQ(view->count("OnGameResult"), 1u);
    EXPECT_EQ(ctrl->data.cLord, -1);
    EXPECT_EQ(ctrl->robNum, 0);
  }
}

TEST_F(TwoTableStateTest, SnapshotRebuildsTheTable) {
  openBare(1);
  ctrl->onMsgGameStart(ev("s", {{"nGameMoney", 100}, {"nCardNum", 17}, {"nSerialID", 3}}));
  ctrl->pt_gc_double_score_not(ev("d", {{"nDouble", 4}}));  // a pending label to empty
  const Json snap = {{"nGameMoney", 300}, {"nDouble", 8}, {"nLetNum", 2},
                     {"vecLordCards", cardsToJson(cards({{16, 0}, {3, 0}, {4, 0}}))}, {"cLord", 1},
                     {"vecData", Json::array({{{"cChairID", 1}, {"vecHandCards", cardsToJson(cards({{5, 0}, {6, 0}}))}, {"vecPutCards", Json::array()}},
                                              {{"cChairID", 0}, {"vecHandCards", cardsToJson(std::vector<CCard>(5, CCard{0, 0, 0}))},
                                               {"vecPutCards", cardsToJson(cards({{9, 1}}))}},
                                              {{"cChairID", 7}, {"vecHandCards", Json::array()}, {"vecPutCards", Json::array()}}})}};
  const size_t backsBefore = view->count("createDiZhuDiPai");
  ctrl->onMsgTwoCompleteData(ev("c", snap));
  EXPECT_EQ(ctrl->robNum, 2);
  EXPECT_EQ(ctrl->nDouble, 8);
  EXPECT_EQ(view->nDizhu->getString(), "300");
  EXPECT_EQ(view->nDouble->getString(), "8");
  EXPECT_TRUE(ctrl->multiples().isDuanXianChongLian());
  EXPECT_EQ(ctrl->multiples().setDoubleTime(), 100);  // the bottom cards are face up
  EXPECT_EQ(view->multiples.back().pendingText, "");
  EXPECT_EQ(view->count("showLordCardNot"), 1u);
  EXPECT_EQ(view->count("createDiZhuDiPai"), backsBefore);
  EXPECT_EQ(countLogs("player=nil GameScene:OnRefreshCard 7"), 1);
  EXPECT_EQ(view->count("OnRefreshCard"), 2u);
  EXPECT_TRUE(ctrl->is_game_start());
  EXPECT_EQ(ctrl->data.cLord, 1);
  // At the local turn the opponent's last play is the one to beat.
  ctrl->onMsgPlayCard(ev("p", {{"nSerialID", 9}, {"cAuto", 0}}));
  EXPECT_EQ(ctrl->data.nowcChairID, 0);
  EXPECT_EQ(ctrl->data.nowCardTyp.m_nTypeNum, 1);
  EXPECT_FALSE(ctrl->isLeading());
}

TEST_F(TwoTableStateTest, DoublingAnswersCarryTheLastSerial) {
  openBare(0);
  ctrl->pt_gc_double_score_req(ev("q", {{"nSerialID", 5}}));
  ctrl->pt_gc_double_score_req(ev("q", {{"nSerialID", 8}}));
  EXPECT_EQ(ctrl->doubleSerialID, 8);
  EXPECT_EQ(view->lastShown("initDoubleButton")->args, false);  // no lord yet
  ctrl->data.cLord = 0;
  ctrl->pt_gc_double_score_req(ev("q", {{"nSerialID", 9}}));
  EXPECT_EQ(view->lastShown("initDoubleButton")->args, true);
  // The bonus only changes the bottom cards' bonus when the multiple stays.
  ctrl->pt_gc_extra_double_score_not(ev("x", {{"nLordDouble", 2}, {"nDouble", 1}}));
  EXPECT_EQ(ctrl->multiples().lordDouble(), 2);
  EXPECT_FALSE(view->multiples.back().pendingText.has_value());
}

TEST_F(TwoTableStateTest, APageRemovedDuringTheDoublingTurnLeavesNoLobbyListener) {
  openBare(0);
  ctrl->pt_gc_double_score_req(ev("q", {{"nSerialID", 5}}));
  auto nickname = [&] { return getString(*ctrl->data.players_[0]->player_attr_, "nickname_"); };
  lobby->dispatchLogicEvent(LogicEvent{"MSG_userName_rst_send", {{"sessionInfo", {{"nickname", "新名字"}}}}});
  ASSERT_EQ(nickname(), "新名字");  // the controller hears the lobby while its page lives
  ctrl->removeAllEvent();
  lobby->dispatchLogicEvent(LogicEvent{"MSG_userName_rst_send", {{"sessionInfo", {{"nickname", "又一个名字"}}}}});
  lobby->dispatchLogicEvent(LogicEvent{"MSG_SOCK_pt_lc_get_relief_ack", {{"ret_", 0}}});
  EXPECT_EQ(nickname(), "新名字");
}

}  // namespace
}  // namespace twoplayer

namespace twoplayer {
namespace {

class ReadyNoticeTest : public TwoTableStateTest {};

// A ready notice marks the seat that carries its id and plays the start
// sound; one that matches no seat changes nothing and plays nothing.
TEST_F(ReadyNoticeTest, AReadyNoticeForNobodyPlaysNothing) {
  openBare(0);
  auto starts = [&] { return std::count(sink->keys.begin(), sink->keys.end(), "audio_start"); };
  ctrl->pt_bc_ready_not_rec(ev("MSG_Socket_TableReady", {{"ply_guid_", 77}}));
  EXPECT_EQ(starts(), 0);
  EXPECT_FALSE(ctrl->data.players_[0]->meTip->isVisible());
  EXPECT_FALSE(ctrl->data.players_[2]->meTip->isVisible());
  ctrl->pt_bc_ready_not_rec(ev("MSG_Socket_TableReady", {{"ply_guid_", 2}}));
  EXPECT_EQ(starts(), 1);
  EXPECT_TRUE(ctrl->data.players_[2]->meTip->isVisible());
}

}  // namespace
}  // namespace twoplayer
