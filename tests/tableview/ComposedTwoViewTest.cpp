// The two-player page's displays in the composed client against the local
// servers: the settlement of an unknown kind, the overlay layout and its
// seat places, the let offer and the let-card label, the opponent's row.
#include "tableview/ComposedTwoPlayerFixture.h"

namespace twoclient {
namespace {

class TwoViewTest : public ComposedTwoPlayerTest {};

TEST_F(TwoViewTest, ASettlementOfUnknownKindLeavesTheReadyAndChangeTableButtons) {
  ddztwo::GameScene* v = openTable();
  ASSERT_TRUE(v);
  // Into the deal: the ready buttons go once the table is ready.
  ASSERT_TRUE(runUntil([&] { return slotOf(*v, ActionCode::Call) || slotOf(*v, ActionCode::NoRob); }, 20));
  v->HidenOpBtn();
  for (int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    v->OnGameResult(Json{{"bType", kind}}, std::nullopt);
    advance(0.2);
    EXPECT_FALSE(v->aniResult);
    EXPECT_FALSE(slotOf(*v, ActionCode::Ready));
    advance(2);
    EXPECT_FALSE(v->aniResult);
    EXPECT_FALSE(v->btnNext && v->btnNext->isVisible());
    EXPECT_TRUE(slotOf(*v, ActionCode::Ready));
    EXPECT_TRUE(slotOf(*v, ActionCode::ChangeTable));
    v->HidenOpBtn();
  }
}

}  // namespace
}  // namespace twoclient
