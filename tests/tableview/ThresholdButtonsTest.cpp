// Buttons at their coin and VIP bounds: ready and change table with coins
// equal to the room's minimum go ahead; the card counter opens at VIP level 9
// with no uses left.
#include "tableview/TableViewFixture.h"

namespace tableview {
namespace {

class ThresholdButtonsTest : public TableViewTest {
 protected:
  void SetUp() override {
    TableViewTest::SetUp();
    openPage(/*coins=*/1000, /*roomMin=*/1000);
  }
  bool shown(int slot) { return view->slotButton[size_t(slot)]->isVisible() && view->slotFace[size_t(slot)]->isVisible(); }
};

TEST_F(ThresholdButtonsTest, ReadyAndChangeTableWithCoinsAtTheRoomMinimum) {
  struct Case {
    const char* what;
    int slot;
    int64_t coins;
    bool offer;
  };
  const Case cases[] = {
      {"ready at the minimum", 3, 1000, false},
      {"change table at the minimum", 1, 1000, false},
      {"change table one coin short", 1, 999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->offers.clear();
    session->is_chang_table = 0;
    lobby->user().setCoins(c.coins);
    view->showReadyChange();
    tapNode(view->slotButton[size_t(c.slot)]);
    if (c.offer) {
      EXPECT_EQ(app->offers, std::vector<std::string>{"quickPay:0,3"});
      EXPECT_TRUE(shown(c.slot));
      EXPECT_EQ(session->is_chang_table, 0);
    } else {
      EXPECT_TRUE(app->offers.empty());
      EXPECT_FALSE(shown(c.slot));
    }
  }
}

TEST_F(ThresholdButtonsTest, CardCounterWithoutUsesOpensFromVipLevelNine) {
  ctrl->set_is_game_start(true);
  ctrl->noteCardsNum = 0;
  for (int vip : {9, 8}) {
    SCOPED_TRACE("VIP level " + std::to_string(vip));
    app->calls.clear();
    lobby->playerFacts().setVipLevel(vip);
    view->nodeNoteCards->setVisible(false);
    view->onPressMemory();
    EXPECT_EQ(view->nodeNoteCards->isVisible(), vip >= 9);
    EXPECT_EQ(app->count("showYouXiTanChu"), vip >= 9 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace tableview
