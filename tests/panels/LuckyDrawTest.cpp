// The lucky-draw panel against the local game server: show mode before
// enough hands, the shuffle and a draw once they are played, the result
// under the picked card and the panel closing by itself.
#include "PanelsFixture.h"
#include "moduleTable/views/ChouJiangLayer.h"

namespace panelstest {
namespace {

class LuckyDrawTest : public PanelsTest {
 protected:
  // Seated with the server's counters after `played` hands (3 hands make a draw).
  void seatedAfter(int played) {
    seated();
    peer->tableOf(guid())->hands = played;
    session->SendTaskNumReq(0, 1, 0);
    ASSERT_TRUE(stepUntil([&] { return getInt(session->LotteryDraw, "reqGames") == 3; }));
  }
  void open() {
    session->showLotteryDraw();
    view = popUpView<LotteryDraw>("LotteryDrawNew");
    ASSERT_TRUE(view);
  }
  static std::vector<std::string> labels(const std::shared_ptr<engine::Node>& n) {
    std::vector<std::string> out;
    for (const auto& c : n->getChildren())
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l->getString());
    return out;
  }
  std::shared_ptr<LotteryDraw> view;
};

TEST_F(LuckyDrawTest, ShowModePreviewsThePrizesAndClosesAfterTenSeconds) {
  seatedAfter(1);
  open();
  EXPECT_EQ(text(view->txt_round_s), "还剩2局就可抽取以下奖励");
  EXPECT_TRUE(view->show_node->isVisible());
  EXPECT_FALSE(view->draw_node->isVisible());
  settle();
  // The list and the last prize came from the server.
  EXPECT_EQ(session->luck_data_list.size(), 4u);
  EXPECT_EQ(labels(view->shownode1), std::vector<std::string>{"500金币"});
  EXPECT_EQ(labels(view->shownode3), std::vector<std::string>{"喇叭x2"});
  EXPECT_EQ(labels(view->shownode4), std::vector<std::string>{"记牌器x1"});
  EXPECT_FALSE(getBool(session->LotteryDraw, "needHistory"));
  EXPECT_TRUE(view->last_turn_node->isVisible());
  EXPECT_EQ(text(view->txt_item_num), "500");
  screenshot("lucky_draw_show.png");

  size_t queries = peer->requestCount("pt_cb_get_task_award_req");
  steps(90);
  EXPECT_TRUE(shown("LotteryDrawNew"));
  steps(15);
  EXPECT_FALSE(shown("LotteryDrawNew"));
  settle();
  EXPECT_EQ(peer->requestCount("pt_cb_get_task_award_req"), queries + 1);

  // A prize picture named outside our resources and the download cache is not shown.
  std::shared_ptr<engine::Sprite> stray = engine::Sprite::create();
  panels::showPicture(stray, "/etc/passwd");
  panels::showPicture(stray, "images/../../secret.png");
  EXPECT_FALSE(stray->getTexture());
  EXPECT_TRUE(log.has("picture /etc/passwd is outside the resources and the download cache: not shown"));

  // The next opening takes the cached list and no longer asks for the last prize.
  size_t lists = peer->requestCount("pt_cb_get_luck_data_list_req");
  open();
  settle();
  EXPECT_EQ(peer->requestCount("pt_cb_get_luck_data_list_req"), lists);
  EXPECT_EQ(peer->requestCount("pt_cb_get_luck_draw_record_req"), 1u);
  EXPECT_EQ(labels(view->shownode2), std::vector<std::string>{"2000金币"});
}

TEST_F(LuckyDrawTest, DrawModeShufflesThenShowsThePrizeUnderThePickedCard) {
  seatedAfter(3);
  open();
  EXPECT_EQ(text(view->txt_round_s), "点击宝箱获取奖励");
  EXPECT_TRUE(view->blockClick);
  // Closing is refused during the shuffle.
  steps(5);
  backKey();
  EXPECT_TRUE(shown("LotteryDrawNew"));
  steps(25);
  EXPECT_FALSE(view->blockClick);
  EXPECT_TRUE(view->draw_node->isVisible());
  EXPECT_EQ(view->award_node_3->getPosition().x, 1110);  // back at its place
  screenshot("lucky_draw_cards.png");

  tapNode(view->btn_pai3);
  tapNode(view->btn_pai1);  // a second pick does nothing
  EXPECT_EQ(view->selectIndex, 3);
  ASSERT_TRUE(stepUntil([&] { return getInt(session->LotteryDraw, "curTimes") == 1; }));
  EXPECT_EQ(peer->requestCount("pt_cb_get_luck_draw_req"), 1u);
  EXPECT_EQ(getInt(session->LotteryDraw, "curTimes"), 1);
  EXPECT_EQ(getInt(session->LotteryDraw, "curGames"), 0);
  EXPECT_TRUE(session->luck_data_list.empty());
  EXPECT_EQ(session->LotteryDraw["history"], (Json{{"item", 0}, {"num", 500}}));
  // The prize won turns up under card 3 after 0.1 s; the others after 1.5 s.
  steps(3);
  EXPECT_EQ(labels(view->award_node_3), std::vector<std::string>{"500金币"});
  EXPECT_TRUE(labels(view->award_node_1).empty());
  steps(15);
  EXPECT_EQ(labels(view->award_node_1), std::vector<std::string>{"喇叭x2"});
  EXPECT_EQ(labels(view->award_node_2), std::vector<std::string>{"记牌器x1"});
  EXPECT_EQ(labels(view->award_node_4), std::vector<std::string>{"2000金币"});
  EXPECT_FALSE(view->btn_pai3->isVisible());
  screenshot("lucky_draw_result.png");
  // Closed 5 s after the answer.
  steps(35);
  EXPECT_FALSE(shown("LotteryDrawNew"));
}

TEST_F(LuckyDrawTest, RefusedDrawClosesWithTheTableTip) {
  seatedAfter(3);
  open();
  steps(30);
  peer->tableOf(guid())->hands = 2;  // the server counts fewer hands than the client thinks
  size_t queries = peer->requestCount("pt_cb_get_task_award_req");
  tapNode(view->btn_pai2);
  ASSERT_TRUE(stepUntil([&] { return !shown("LotteryDrawNew"); }));
  settle();
  EXPECT_EQ(tips, std::vector<std::string>{"未达到要求的游戏局数!"});
  EXPECT_EQ(peer->requestCount("pt_cb_get_task_award_req"), queries + 1);
  EXPECT_EQ(getInt(session->LotteryDraw, "curTimes"), 0);  // -2 counts nothing
}

}  // namespace
}  // namespace panelstest
