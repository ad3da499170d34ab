// The action buttons of each phase, the turn clock, the card counter and the
// multiple on the table page (no server: what the view shows and what its
// buttons hand on).
#include "TableViewFixture.h"
#include "platform/UserDefaults.h"

using namespace engine;

namespace tableview {
namespace {

// Runs against a page opened without a server. Each of the four slots is a pair: the button takes
// the touch and holds the enabled state, while the face sprite over it carries the picture and, in
// its tag, the action code. Tests drive the view directly and then read slots, labels or the
// controller's data.
class PhaseDisplayTest : public TableViewTest {
 protected:
  void SetUp() override {
    TableViewTest::SetUp();
    openPage();
  }
  // The key is searched for a part of the picture's name, so what stands around that part does not
  // matter. The slot must already have a texture, since the pointer is used unchecked.
  std::string faceOf(int slot) { return view->slotFace[size_t(slot)]->getTexture()->key(); }
  // Both halves of the slot must be visible. A false result therefore only proves that at least
  // one of them is hidden.
  bool shown(int slot) { return view->slotButton[size_t(slot)]->isVisible() && view->slotFace[size_t(slot)]->isVisible(); }
  bool enabled(int slot) { return view->slotButton[size_t(slot)]->isEnabled(); }
  // Reads the button alone; the face's position has to be checked separately where it matters.
  float x(int slot) { return view->slotButton[size_t(slot)]->getPositionX(); }
  std::string clockText() { return view->clockNumber->getString(); }
};

// Runs every phase on one page and compares the slots listed for it with the view, then requires
// the unlisted slots to be hidden. A new phase needs only a new row in the table.
TEST_F(PhaseDisplayTest, EachPhaseShowsItsButtons) {
  struct Slot {
    int slot;
    const char* face;
    int code;
    bool enabled;
    // Page coordinate of the slot's centre line, given as an offset from the middle at 960.
    float x;
  };
  struct Case {
    const char* what;
    std::function<void(GameScene&)> show;
    std::vector<Slot> slots;
  };
  // Two-button phases stand at 720 and 1200, the three play buttons at 624, 960 and 1296. A slot
  // has no fixed side: slot 3 is on the right for ready and play but on the left for call and rob.
  const float pair = 240, play = 1.2f * 280;
  // The three flags of PlayButtonOptions enable pass, hint and play in that order, so {true,
  // false, false} leaves only pass usable. No options at all enables the three of them. A disabled
  // button is still expected to be shown.
  const std::vector<Case> cases = {
      {"ready", [](GameScene& v) { v.showReadyChange(); },
       {{1, "game_btn_huanzhuo", ActionCode::ChangeTable, true, 960 - pair}, {3, "game_btn_zhunbei", ActionCode::Ready, true, 960 + pair}}},
      {"call", [](GameScene& v) { v.showCallScore(0); },
       {{3, "game_btn_bujiao", ActionCode::NoCall, true, 960 - pair}, {0, "game_btn_jiaodizhu", ActionCode::Call, true, 960 + pair}}},
      {"rob", [](GameScene& v) { v.showRobLord(); },
       {{3, "game_btn_buqiang", ActionCode::NoRob, true, 960 - pair}, {2, "game_btn_qiangdizhu", ActionCode::Rob, true, 960 + pair}}},
      {"play, no options", [](GameScene& v) { v.showPlayCardBtn(std::nullopt); },
       {{0, "game_btn_buchu", ActionCode::Pass, true, 960 - play}, {1, "game_btn_tishi", ActionCode::Hint, true, 960},
        {3, "game_btn_chupai", ActionCode::Play, true, 960 + play}}},
      {"play, nothing beats", [](GameScene& v) { v.showPlayCardBtn(PlayButtonOptions{true, false, false}); },
       {{0, "game_btn_buchu", ActionCode::Pass, true, 960 - play}, {1, "game_btn_tishi", ActionCode::Hint, false, 960},
        {3, "game_btn_chupai", ActionCode::Play, false, 960 + play}}},
      {"play, leading", [](GameScene& v) { v.showPlayCardBtn(PlayButtonOptions{false, true, true}); },
       {{0, "game_btn_buchu", ActionCode::Pass, false, 960 - play}, {1, "game_btn_tishi", ActionCode::Hint, true, 960},
        {3, "game_btn_chupai", ActionCode::Play, true, 960 + play}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the page, so leftovers must go first: slot 1 from the ready phase would
    // otherwise still be showing in the call phase, and slot 3 has to move from 1200 to 720.
    view->HidenOpBtn();
    view->resetBtnPosition();
    c.show(*view);
    // Marks the slots this case lists, so that the loop after it can demand that the others are
    // hidden.
    std::vector<bool> named(4, false);
    for (const Slot& s : c.slots) {
      named[size_t(s.slot)] = true;
      EXPECT_TRUE(shown(s.slot)) << s.slot;
      EXPECT_NE(faceOf(s.slot).find(s.face), std::string::npos) << faceOf(s.slot);
      EXPECT_EQ(view->slotFace[size_t(s.slot)]->getTag(), s.code);
      EXPECT_EQ(enabled(s.slot), s.enabled) << s.slot;
      EXPECT_NEAR(x(s.slot), s.x, 0.5) << s.slot;
      // The face is a separate node, so it has to move along with its button.
      EXPECT_NEAR(view->slotFace[size_t(s.slot)]->getPositionX(), s.x, 0.5);
    }
    for (int slot = 0; slot < 4; ++slot)
      if (!named[size_t(slot)]) {
        EXPECT_FALSE(shown(slot)) << slot;
      }
  }
  // The last case left slots 0, 1 and 3 showing, so this call has something to hide.
  view->HidenOpBtn();
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(shown(slot));
}

TEST_F(PhaseDisplayTest, ButtonsHandTheirActionOn) {
  // Call and no call reach the controller (hidden buttons after the press);
  // pass while following drops the play to beat.
  view->showCallScore(0);
  tapNode(view->slotButton[0]);
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(shown(slot));
  // Type number 1 together with chair 1 stands for a play on the table that must be beaten.
  // Passing is then visible in the data, because the chair goes back to -1.
  ctrl->data.nowCardTyp.m_nTypeNum = 1;
  ctrl->data.nowcChairID = 1;
  view->showPlayCardBtn(std::nullopt);
  // The same slot 0 that called the landlord above now passes: what a press does follows the phase
  // shown last, not the slot.
  tapNode(view->slotButton[0]);
  EXPECT_EQ(ctrl->data.nowcChairID, -1);
}

TEST_F(PhaseDisplayTest, ReadyWithTooFewCoinsOffersCoinsInstead) {
  lobby->user().setCoins(999);  // the room asks 1000
  view->showReadyChange();
  ASSERT_TRUE(view->nodeSide->isVisible());
  tapNode(view->slotButton[3]);
  EXPECT_EQ(app->offers, std::vector<std::string>{"quickPay:0,3"});
  // The ready button stays after the offer, so the player can press it again, and the side node
  // that came with the phase is gone.
  EXPECT_TRUE(shown(3));
  EXPECT_FALSE(view->nodeSide->isVisible());
  EXPECT_EQ(session->is_chang_table, 0);
}

TEST_F(PhaseDisplayTest, TheTurnClockCountsDownAndPassesForThePlayer) {
  ctrl->set_is_game_start(true);
  ctrl->data.nowCardTyp.m_nTypeNum = 1;  // following a play of chair 1
  ctrl->data.nowcChairID = 1;
  // The record holds the seconds and the seat: 0 is the player, 1 the right and 2 the left
  // opponent, as the clock positions checked further down show.
  view->setClock(ClockRecord{15, 0});
  EXPECT_TRUE(view->clock->isVisible());
  // Times in frames of 1/60 s, and what the clock shows then.
  const std::vector<std::pair<int, const char*>> seen = {{0, "15"}, {29, "15"}, {31, "14"}, {91, "13"}, {811, "01"}};
  // Frames already stepped. The times in the table count from the start of the clock, so each
  // round steps only the difference, and the rows must stay in rising order.
  int at = 0;
  for (auto [t, text] : seen) {
    frame(t - at);
    at = t;
    // The text changes on the half second: 29 frames (0.48 s) still show 15, 31 frames (0.52 s)
    // show 14, and 811 frames (13.52 s) show 01.
    EXPECT_EQ(clockText(), text) << t;
  }
  EXPECT_EQ(ctrl->data.nowcChairID, 1) << "no pass before 14 s";
  // Steps the 30 frames from 811 to 841, just past 840 frames or 14 s. The pass comes while the
  // clock still reads 01, half a second before it turns to 00.
  frame(841 - at);  // 14.0 s
  EXPECT_EQ(clockText(), "01");
  EXPECT_EQ(ctrl->data.nowcChairID, -1) << "passed at 14 s";
  frame(30);
  EXPECT_EQ(clockText(), "00");

  // Another seat's clock glides there and sends nothing; a new clock
  // replaces the countdown.
  ctrl->data.nowcChairID = 2;
  // Kept to prove that a clock already on screen starts its move from where it stands instead of
  // jumping.
  const Vec2 from = view->clock->getPosition();
  view->setClock(ClockRecord{3, 1});
  EXPECT_EQ(clockText(), "03");
  EXPECT_EQ(view->clock->getPosition(), from);
  // A quarter of a second is enough for the glide to end.
  frame(15);
  EXPECT_NEAR(view->clock->getPositionX(), view->rightClock->getPositionX(), 0.5);
  frame(60 * 3);
  EXPECT_EQ(clockText(), "00");
  // Chair 2 was put in as a marker: a pass sent for the other seat's clock would have turned it
  // into -1.
  EXPECT_EQ(ctrl->data.nowcChairID, 2);

  // Hidden, then placed at once; below one second nothing counts.
  view->setClock(std::nullopt);
  EXPECT_FALSE(view->clock->isVisible());
  // The clock was hidden just before, so it is placed without a glide; the check for zero running
  // actions tells this apart from a very quick move.
  view->setClock(ClockRecord{0.5, 2});
  EXPECT_EQ(clockText(), "00");
  EXPECT_NEAR(view->clock->getPositionX(), view->leftClock->getPositionX(), 0.5);
  EXPECT_EQ(view->clock->getNumberOfRunningActions(), 0u);
  view->setClock(ClockRecord{1, 0});
  EXPECT_EQ(clockText(), "01");
  frame(40);
  EXPECT_EQ(clockText(), "00");
  // Marker 2 is still in place, so a one-second clock at the player's own seat has run down to 00
  // in these 40 frames without passing.
  EXPECT_EQ(ctrl->data.nowcChairID, 2);
}

TEST_F(PhaseDisplayTest, CardCounterCellsAndBadge) {
  // Finds a counter cell by its tag. The cast result is used unchecked, so the tag must belong to
  // an existing label.
  auto cell = [&](int tag) { return std::dynamic_pointer_cast<Label>(view->nodeNoteCards->getChildByTag(tag))->getString(); };
  ASSERT_EQ(view->nodeNoteCards->getChildByTag(3) != nullptr, true);
  for (int tag = 3; tag <= 15; ++tag) EXPECT_EQ(cell(tag), "4") << tag;
  // One card of each joker.
  EXPECT_EQ(cell(16), "1");
  EXPECT_EQ(cell(17), "1");
  // Plays before a count answer change nothing.
  view->nodeNoteCards->setVisible(true);
  view->refreshCardNote({CCard{0, 3, 0}});
  EXPECT_EQ(cell(3), "4");
  // Indexed by the same numbers as the cell tags: 3 to 15 for the ranks, 16 and 17 for the two
  // jokers.
  CardNoteCounts counts{};
  counts.fill(4);
  counts[3] = 1;
  counts[16] = counts[17] = 1;
  view->replaceCardNote(counts);
  ctrl->useNoteCards = 1;
  // Two threes are played with only one counted as left, and the cell stops at 0 instead of going
  // to -1. The joker given as {1, 16, 0} is taken from cell 17, not 16, so its first number
  // chooses between the jokers. The value 20 has no cell here.
  view->refreshCardNote({CCard{0, 3, 0}, CCard{1, 3, 0}, CCard{1, 16, 0}, CCard{0, 20, 0}});
  EXPECT_EQ(cell(3), "0");
  EXPECT_EQ(cell(17), "0");
  EXPECT_EQ(cell(16), "1");
  // The badge: uses left, or the infinite sign from VIP level 9.
  ctrl->noteCardsNum = 2;
  view->initNoteCardsNum();
  EXPECT_EQ(view->labelNew1->getString(), "2");
  EXPECT_TRUE(view->labelNew1->isVisible());
  lobby->playerFacts().setVipLevel(9);
  // With no uses left, the sign can only come from the VIP level, not from the count.
  ctrl->noteCardsNum = 0;
  view->initNoteCardsNum();
  EXPECT_EQ(view->labelNew1->getString(), "∞");
}

TEST_F(PhaseDisplayTest, TheMultipleAfterABomb) {
  view->GameStart(100);
  EXPECT_EQ(view->nDizhu->getString(), "100");
  EXPECT_EQ(view->nDouble->getString(), "1");
  EXPECT_TRUE(view->spriteDiPaiBg->isVisible());
  view->showDouble(2, 2);
  // The label keeps the old multiple at first and changes within the next 60 frames, so a check
  // straight after the call must expect 1.
  EXPECT_EQ(view->nDouble->getString(), "1");
  frame(60);
  EXPECT_EQ(view->nDouble->getString(), "2");
  view->showDouble(2, 1);  // the room's cap: the tip says so
  EXPECT_TRUE(view->notspriteback && view->notspriteback->isVisible());
  EXPECT_EQ(view->spritebacktext->getString(), "本场限制倍数为2倍");
  view->showDouble(1, 1);
  view->showDouble(9, 5);
  frame(60);
  // Neither of the last two calls touches the label; had it followed their first number it would
  // read 1 or 9.
  EXPECT_EQ(view->nDouble->getString(), "2");
}

TEST_F(PhaseDisplayTest, OfflineReadyShowsTheGoodCardCount) {
  // Both the host's and the controller's robot marks are set before the phase is shown, because
  // the offline layout is chosen while showing it.
  host->robot = 1;
  ctrl->is_robot = 1;
  view->showReadyChange();
  ASSERT_TRUE(view->btnFaHaoPai);
  EXPECT_TRUE(view->btnFaHaoPai->isVisible());
  EXPECT_EQ(view->labelBeeterSeat->getString(), "2");
  // The count is also stored per player, under a key ending in the player's id. The default of -1
  // makes a missing entry fail instead of passing for a count.
  EXPECT_EQ(platform::userDefaults().getInteger("better_seat" + ctrl->data.ply_guid_, -1), 2);
  // Offline has three buttons, so ready moves to the middle and the others stand 280 to either
  // side, at 680 and 1240, unlike the online pair at 720 and 1200.
  EXPECT_NEAR(x(3), 960, 0.5);
  EXPECT_NEAR(x(1), 960 - 280, 0.5);
  EXPECT_NEAR(view->btnFaHaoPai->getPositionX(), 960 + 280, 0.5);
  // The extra button and its label lie outside the four slots, yet the common hide call must cover
  // them too.
  view->HidenOpBtn();
  EXPECT_FALSE(view->btnFaHaoPai->isVisible());
  EXPECT_FALSE(view->labelBeeterSeat->isVisible());
}

}  // namespace
}  // namespace tableview

namespace tableview {
namespace {

TEST_F(PhaseDisplayTest, DesktopKeysPressTheShownButtons) {
  // Sends only the key press and no release, so the buttons have to react on the way down.
  auto key = [](int sdlKey) { eventDispatcher().dispatchSdlKey(sdlKey, true); };
  ctrl->set_is_game_start(true);
  ctrl->data.nowCardTyp.m_nTypeNum = 1;
  ctrl->data.nowcChairID = 1;
  // Nothing shown: keys do nothing.
  key('p');
  EXPECT_EQ(ctrl->data.nowcChairID, 1);
  // Only pass enabled: Return does nothing, P passes.
  view->showPlayCardBtn(PlayButtonOptions{true, false, false});
  key('\r');
  EXPECT_EQ(ctrl->data.nowcChairID, 1);
  key('p');
  EXPECT_EQ(ctrl->data.nowcChairID, -1);
  // Ready by Return offers coins when they are short, as the button does.
  lobby->user().setCoins(10);
  view->HidenOpBtn();
  view->showReadyChange();
  // The space bar works the ready button here; exactly one offer shows that it fired once.
  key(' ');
  EXPECT_EQ(app->offers.size(), 1u);
}

TEST_F(PhaseDisplayTest, ExitLeavesByTheGame) {
  // Without a connected game socket the table is left with -1 at once and
  // the task data are reloaded; offline it is left with 1.
  view->onPressExit();
  // These are exact counts, so leaving twice or reloading twice would fail as well.
  EXPECT_EQ(countLogs("LeaveGameScene code:-1"), 1);
  EXPECT_EQ(taskDataReloads(), 1u);
}

}  // namespace
}  // namespace tableview

namespace tableview {
namespace {

TEST_F(PhaseDisplayTest, LoudspeakerTextsRollInOneAtATime) {
  ASSERT_TRUE(view->chattrumpetMsg);
  session->msgTrumpet = Json::array({"【甲】：第一条", "【乙】：第二条"});
  // One frame over a second, enough for one tick. The text leaves the session's queue when its
  // roll starts, not when it ends.
  frame(61);  // the tick takes the first
  EXPECT_TRUE(view->msgTrumpetAni);
  EXPECT_EQ(session->msgTrumpet.size(), 1u);
  frame(50);  // the roll of 0.8 s has ended; the next waits for a tick
  EXPECT_FALSE(view->msgTrumpetAni);
  EXPECT_EQ(view->chattrumpetMsg->getString(), "【甲】：第一条");
  EXPECT_EQ(session->msgTrumpet.size(), 1u);
  // That makes 131 frames in all, past the second tick at about 120, while the check before it
  // stood at 111.
  frame(20);
  EXPECT_EQ(session->msgTrumpet.size(), 0u);
}

TEST_F(PhaseDisplayTest, TheReadyPhaseAndTheMenusOnScreen) {
  view->ShowGameTip("正在寻找小伙伴一起玩耍……", true);
  ASSERT_TRUE(view->spritebackImg);
  EXPECT_TRUE(view->spritebackImg->isVisible());
  view->showReadyChange();
  view->seat(1)->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 8}, {"nickname_", "右手边"}, {"money_", 5000}}));
  view->seat(1)->ShowTips(12);
  frame(20);  // the ready mark's pop-in ends before the picture is taken
  screenshot("ready.png");

  // A deal under way with the counter, the more list, a task and a ticker text.
  view->hideGameTip();
  view->HidenOpBtn();
  view->seat(2)->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 9}, {"nickname_", "左手边"}, {"money_", 900}}));
  // Seventeen cards from high to low: a joker, one each from 15 down to 4, then four threes.
  deal({CCard{1, 16, 0}, CCard{0, 15, 0}, CCard{2, 14, 0}, CCard{3, 13, 0}, CCard{0, 12, 0}, CCard{1, 11, 0},
        CCard{2, 10, 0}, CCard{3, 9, 0}, CCard{0, 8, 0}, CCard{1, 7, 0}, CCard{2, 6, 0}, CCard{3, 5, 0},
        CCard{0, 4, 0}, CCard{1, 3, 0}, CCard{2, 3, 0}, CCard{3, 3, 0}, CCard{0, 3, 0}});
  // Opponents get seventeen default cards: their number is known, their faces are not.
  view->seat(1)->RefreshCard(std::vector<CCard>(17, CCard{}));
  view->seat(2)->RefreshCard(std::vector<CCard>(17, CCard{}));
  CardNoteCounts counts{};
  counts.fill(4);
  counts[16] = counts[17] = 1;
  view->replaceCardNote(counts);
  view->showMoreList(true);
  ctrl->data.task_item_ = {{"task_desc_", "任务:打出一个炸弹"}, {"task_mission_", "奖励:500金币"}};
  view->initTaskContent();
  view->initTrumpetChat("【系统】：欢迎来到斗地主，祝您牌运亨通！");
  view->GameStart(100);
  view->setClock(ClockRecord{15, 0});
  frame(30);
  EXPECT_TRUE(view->nodeNoteCards->isVisible());
  EXPECT_EQ(view->labelTaskContent->getString(), "打出一个炸弹");
  EXPECT_EQ(view->labelTaskAward->getString(), "500金币");
  EXPECT_TRUE(view->spriteShowTaskBg->isVisible());
  EXPECT_FLOAT_EQ(view->nodeMoreList->getScale(), 1.69f);
  screenshot("menus.png");
}

}  // namespace
}  // namespace tableview

namespace tableview {
namespace {

TEST_F(PhaseDisplayTest, TaskStripMatchTitleAndTaskMark) {
  struct Task {
    const char* desc;
    const char* mission;
    const char* shownDesc;
    const char* shownAward;
    bool background;
  };
  // The strip shows the last non-empty piece between colons. "每日:任务:连胜两局" gives "连胜两局", while
  // "任务:" has nothing after its colon and gives "任务". The background appears in the rows that have
  // an award text.
  for (const Task& t : {Task{"每日:任务:连胜两局", "奖励:1000金币", "连胜两局", "1000金币", true},
                        Task{"打出一个炸弹", "", "打出一个炸弹", "", false}, Task{"任务:", "奖励:", "任务", "奖励", true}}) {
    SCOPED_TRACE(t.desc);
    // Hidden before each row so that a background switched on by the row before cannot satisfy the
    // check.
    view->spriteShowTaskBg->setVisible(false);
    ctrl->data.task_item_ = {{"task_desc_", t.desc}, {"task_mission_", t.mission}};
    view->initTaskContent();
    EXPECT_TRUE(view->nodetask->isVisible());
    EXPECT_EQ(view->labelTaskContent->getString(), t.shownDesc);
    EXPECT_EQ(view->labelTaskAward->getString(), t.shownAward);
    EXPECT_EQ(view->spriteShowTaskBg->isVisible(), t.background);
  }

  // A match of type 2 at its first game of its first round, and the rank.
  view->matchInfoFromSys = {{"matchname", "春季赛"}, {"matchstype", 2}};
  session->curMatchRound = 0;
  session->cur_table_round_ = 0;
  view->initMatchtableRound();
  EXPECT_EQ(view->labelTaskContent->getString(), "春季赛(第1轮 第1局)");
  view->matchInfoFromSys["matchstype"] = 1;
  session->curMatchRound = 2;
  view->initMatchtableRound();
  EXPECT_EQ(view->labelTaskContent->getString(), "春季赛(第3轮)");
  view->initmatchCurRank(3);
  EXPECT_EQ(view->labelTaskAward->getString(), "当轮排名：3");

  // The task mark: finished tasks capped at 3; none finished shows the
  // nearer of the streak and round tasks.
  session->roundTaskFinishNum = 5;
  view->initRoundTasknum();
  // The cap is written back into the session, not just applied to the picture.
  EXPECT_EQ(session->roundTaskFinishNum, 3);
  EXPECT_TRUE(view->nodeTaskFinish->isVisible());
  session->roundTaskFinishNum = 0;
  // The records as the session's own handlers keep them: the steps of the
  // task system, then the progress report of the current step.
  session->baoXiangRenWu["streaktaskinfo"] = {{"ret_", 0}, {"speed_", 1}, {"amount_", 5}};
  session->pt_bc_get_task_system_ack_handler(
      {{"ret_", 0},
       {"round_items_", Json::array({{{"task_type_", 1}, {"task_index_", 2}, {"award_round_", 6}, {"award_name_", "b"}},
                                     {{"task_type_", 1}, {"task_index_", 1}, {"award_round_", 3}, {"award_name_", "a"}}})}});
  session->pt_bc_get_task_award_ack_handler(
      {{"ret_", 1}, {"cur_val_", 2}, {"last_task_index_", 0}, {"luck_draw_times_", 0}, {"config_round_", 0}});
  // Without this record the round task could not compete with the streak, and the checks that
  // follow would test something else.
  ASSERT_TRUE(has(field(session->baoXiangRenWu, "roundInfo"), "task_type_"));
  view->initRoundTasknum();
  EXPECT_TRUE(view->nodeTaskNoFinish->isVisible());
  EXPECT_EQ(view->labelRenWuJinDu->getString(), "2 / 3");
  // After the first step the second is current: 1 of 6 is farther than the streak's 1 of 5.
  session->pt_bc_get_task_award_ack_handler(
      {{"ret_", 1}, {"cur_val_", 1}, {"last_task_index_", 1}, {"luck_draw_times_", 0}, {"config_round_", 0}});
  view->initRoundTasknum();
  EXPECT_EQ(view->labelRenWuJinDu->getString(), "1 / 5");
  // At 5 of 6 only one round is missing, against four for the streak, so the mark returns to the
  // round task.
  session->pt_bc_get_task_award_ack_handler(
      {{"ret_", 1}, {"cur_val_", 5}, {"last_task_index_", 1}, {"luck_draw_times_", 0}, {"config_round_", 0}});
  view->initRoundTasknum();
  EXPECT_EQ(view->labelRenWuJinDu->getString(), "5 / 6");
  // Replaces the whole record, which drops the round steps and leaves a streak already complete at
  // 5 of 5. With nothing left to work towards the mark reads 0 / 0.
  session->baoXiangRenWu = {{"streaktaskinfo", {{"ret_", 0}, {"speed_", 5}, {"amount_", 5}}}};
  view->initRoundTasknum();
  EXPECT_EQ(view->labelRenWuJinDu->getString(), "0 / 0");
}

TEST_F(PhaseDisplayTest, LuckyDrawButton) {
  struct Case {
    Json draw;
    bool shown;
    const char* label;
    bool glow;
  };
  // A null record or limits of -1 hide the button. The games played are capped at the number
  // required, so 12 of 10 reads 10 / 10, and a single digit is padded to two places. The glow
  // needs enough games and a draw left: with 2 of 2 draws used it stays off.
  const std::vector<Case> cases = {
      {Json(), false, "", false},
      {{{"curGames", 0}, {"reqGames", -1}, {"curTimes", 0}, {"MaxTimes", -1}}, false, "", false},
      {{{"curGames", 12}, {"reqGames", 10}, {"curTimes", 0}, {"MaxTimes", 2}}, true, "10 / 10", true},
      {{{"curGames", 3}, {"reqGames", 10}, {"curTimes", 0}, {"MaxTimes", 2}}, true, " 3 / 10", false},
      {{{"curGames", 10}, {"reqGames", 10}, {"curTimes", 2}, {"MaxTimes", 2}}, true, "10 / 10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw.dump());
    session->LotteryDraw = c.draw;
    view->setBaoXiangSprite();
    EXPECT_EQ(view->nodeListChouJiang->isVisible(), c.shown);
    // A hidden button makes no promise about its label or glow, so those are not compared.
    if (!c.shown) continue;
    EXPECT_EQ(view->labelChouJiangJinDu->getString(), c.label);
    EXPECT_EQ(view->spriteChouJiangGuang->isVisible(), c.glow);
  }
}

}  // namespace
}  // namespace tableview

namespace tableview {
namespace {

// Every node the table's layouts must name, bound to the page once both are loaded.
TEST_F(PhaseDisplayTest, TheLayoutsNameEveryTableNode) {
  const std::vector<std::string> names = {
      "gameLayer", "puKeLayer", "oneSprite", "twoSprite", "threeSprite", "fourSprite", "oneButton", "twoButton",
      "threeButton", "fourButton", "btnChongZhiJiangLi", "nodetask", "labelTaskContent", "labelTaskAward",
      "labelGonggao", "spriteGonggao", "spriteContent", "nodetrum", "nMoney", "nDizhu", "lableLazi", "nLaizi",
      "notRule", "nodeNoteCards", "nodeLaiZi", "labelTip", "nodeBtnTips", "spriteBtnTips", "labelNew1",
      "spriteLetterNumber1", "labelNew2", "spriteLetterNumber2", "label_game_manage", "label_game_chat",
      "label_game_memory", "label_game_git", "spriteVip0", "spriteVip1", "spriteVip2", "spriteHeadImg0",
      "spriteHeadImg1", "spriteHeadImg2", "layer_game_btn", "layer_game_card", "btn_game_manage", "btn_game_chat",
      "btn_game_memory", "btn_game_git", "btn_changelayer", "layer_lottery",
      // Further nodes the view uses.
      "nodeBg", "nodeSide", "sideTip", "nodeMoreList", "nodeDiPaiKuang1", "nodeDiZhuPaiKuang", "changeButtonNode",
      "spriteDiFen", "spriteBeiShu", "spriteDiPaiBg", "nBeiShu", "spriteUserCoin", "spritelaba", "spriteJianTou",
      "trumpet_msg_layer", "spriteShowTaskBg", "spriteTuiChu", "meClock", "rightClock", "leftClock", "spriteTaskBg",
      "nodeTaskFinish", "nodeTaskNoFinish", "spriteJinBiGuang", "labelRenWuJinDu", "nodeListChouJiang",
      "btn_game_more", "nodeListSetting", "nodeListTuiChu", "spriteListBg", "spriteListFenGe1", "spriteListFenGe2",
      "spriteListFenGe3", "nodeListChongZhi", "spriteSetting", "spriteChouJiang", "spriteChongZhi",
      "nodeChouJiangNoFinish", "labelChouJiangJinDu", "spriteChouJiangGuang", "nodeListTask",
      // The seats' widgets.
      "meReady", "rightReady", "leftReady", "rightCard", "leftCard", "nodeimg0", "nodeimg1", "nodeimg2", "labelName0",
      "labelname1", "labelname2", "spriteimg0", "spriteimg1", "spriteimg2", "spriteimgdizhu0", "spriteimgdizhu1",
      "spriteimgdizhu2", "lableUsericonmoney", "btntouKuang0", "btntouKuang1", "btntouKuang2"};
  // An expectation instead of an assertion, so one run reports every missing name.
  for (const auto& n : names) EXPECT_TRUE(view->outlet(n)) << n;
  // The layers moved to the page root at their depths.
  for (auto [node, z] : {std::pair{view->nodeMoreList, 4}, std::pair{view->nodeNoteCards, 4}, std::pair{view->nodeLaiZi, 5},
                         std::pair{view->nodeDiPaiKuang1, 3}, std::pair{engine::NodePtr(view->notRule), 3},
                         std::pair{view->layer_game_btn, 4}, std::pair{view->changeButtonNode, 4}}) {
    ASSERT_TRUE(node);
    // Draw order depends on the parent as well as the depth: these z values only compare with each
    // other because the layers are children of the same root.
    EXPECT_EQ(node->getParent(), view->rootNode.get());
    EXPECT_EQ(node->getZOrder(), z);
  }
  // Tag 17 is the last cell of the card counter, which must still be found after its layer has
  // moved.
  EXPECT_EQ(view->nodeNoteCards->getChildByTag(17) != nullptr, true);
  EXPECT_EQ(view->hasAddGame2, 1);
  // Seats: heads hidden until a player sits, the opponents' card backs hidden.
  EXPECT_FALSE(view->seat(1)->cardback->isVisible());
  EXPECT_FALSE(view->seat(2)->spriteimgdizhu->isVisible());
}

}  // namespace
}  // namespace tableview
