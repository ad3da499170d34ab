// Turn order and the chair mapping at tables of two and three seats.
#include <gtest/gtest.h>

#include <vector>

#include "moduleTable/TableDescription.h"

namespace {

struct SeatCase {
  int seatCount, localChair, chair, viewSeat;
};

// Every chair of a table, seen from every local chair: view seat 1 is the
// chair that plays after the local player.
const SeatCase kSeatCases[] = {
    {2, 0, 0, 0}, {2, 0, 1, 1}, {2, 1, 1, 0}, {2, 1, 0, 1},
    {3, 0, 0, 0}, {3, 0, 1, 1}, {3, 0, 2, 2}, {3, 1, 1, 0}, {3, 1, 2, 1},
    {3, 1, 0, 2}, {3, 2, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 2},
};

TEST(SeatOrder, ChairAndViewSeatMapBothWays) {
  for (const SeatCase& c : kSeatCases) {
    SCOPED_TRACE(testing::Message() << c.seatCount << " seats, local chair " << c.localChair << ", chair " << c.chair);
    EXPECT_EQ(viewSeatOfChair(c.chair, c.localChair, c.seatCount), c.viewSeat);
    EXPECT_EQ(chairOfViewSeat(c.viewSeat, c.localChair, c.seatCount), c.chair);
    // The next view seat is the next chair in turn order.
    EXPECT_EQ(viewSeatOfChair(nextSeat(c.chair, c.seatCount), c.localChair, c.seatCount),
              (c.viewSeat + 1) % c.seatCount);
  }
}

TEST(SeatOrder, TurnsGoRoundEverySeatOnce) {
  for (int seats : {2, 3}) {
    int chair = 1;
    std::vector<int> order;
    for (int i = 0; i < seats; ++i) order.push_back(chair = nextSeat(chair, seats));
    std::vector<int> expected;
    for (int i = 0; i < seats; ++i) expected.push_back((2 + i) % seats);
    EXPECT_EQ(order, expected) << seats << " seats";
    EXPECT_EQ(nextSeat(0, seats, seats), 0);
    EXPECT_EQ(nextSeat(0, seats, seats - 1), seats - 1);
  }
}

TEST(SeatOrder, ChairsAndSeatsOutsideTheTableMapToNone) {
  EXPECT_EQ(viewSeatOfChair(2, 0, 2), -1);
  EXPECT_EQ(viewSeatOfChair(-1, 0, 3), -1);
  EXPECT_EQ(viewSeatOfChair(3, 1, 3), -1);
  EXPECT_EQ(chairOfViewSeat(2, 1, 2), -1);
  EXPECT_EQ(chairOfViewSeat(-1, 0, 3), -1);
  EXPECT_EQ(viewSeatOfChair(0, 0, 0), -1);
  EXPECT_EQ(nextSeat(0, 0), -1);

  TableDescription two{"two", nullptr, 2};
  EXPECT_TRUE(two.hasSeat(1));
  EXPECT_FALSE(two.hasSeat(2));
  EXPECT_FALSE(two.hasSeat(-1));
}

}  // namespace
