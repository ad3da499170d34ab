// The two-player multiple bookkeeping as event sequences: after each event,
// what the table shows (badge, pending label, counter, tip) and the
// controller's multiple.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "moduleDdzTwo/logics/MultipleModel.h"

namespace {

struct Step {
  std::string event;  // reset start bonus double bomb n20 snap snapDown snap3
  int64_t a = 0, b = 0;
  // Expected after the event.
  std::optional<double> badge = std::nullopt;
  std::optional<std::string> pending = std::nullopt;  // the pending label's new text (unset: untouched)
  std::optional<std::string> counter = std::nullopt;  // the counter's new text (unset: untouched)
  std::optional<std::string> tip = std::nullopt;
  int64_t nDouble = 0;  // the controller's multiple after it (0: not checked)
  std::optional<std::string> step = std::nullopt;  // "/N" at the counter
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

MultipleShow apply(MultipleModel& m, const Step& s) {
  if (s.event == "reset") return m.resetDeal();
  if (s.event == "start") return m.gameStart();
  if (s.event == "bonus") return m.bonus(s.a, s.b);
  if (s.event == "double") return m.doublingNotice(s.a, int(s.b));
  if (s.event == "bomb") return m.multipleNotice(s.a);
  if (s.event == "n20") return m.endOfDoubling();
  if (s.event == "snap") return m.snapshot(s.a, true);
  if (s.event == "snapDown") return m.snapshot(s.a, false);
  if (s.event == "snap3") return m.threePlayerSnapshot(s.a);
  ADD_FAILURE() << "unknown event " << s.event;
  return {};
}

TEST(MultipleModelTest, EventSequences) {
  const Case cases[] = {
      {"bonus, two doublings, the end of the phase",
       {{"reset", 0, 0, {}, {}, ""},
        {"start", 0, 0, {}, {}, ""},
        {"bonus", 2, 2, {}, "/2", {}, {}, 1},
        // First result: the factor equals the bonus, so the no-double badge.
        {"double", 2, 2, 1.0, "/2", {}, {}, 1},
        // A later result: no badge, the label takes the total.
        {"double", 4, 2, {}, "/4", {}, {}, 1},
        {"n20", 0, 0, {}, {}, "4", {}, 4}}},
      {"a bonus equal to the multiple changes only the bonus",
       {{"reset"}, {"bonus", 2, 1, {}, {}, {}, {}, 1}, {"double", 1, 0, 1.0, {}, {}, {}, 1}}},
      {"a first result of factor 1 without a bonus: no-double badge, no label",
       {{"reset"}, {"double", 1, 0, 1.0, {}, {}, {}, 1}}},
      {"a first result of factor 2 without a bonus: the double badge",
       {{"reset"}, {"double", 2, 0, 2.0, "/2", {}, {}, 1}}},
      {"a bonus, then a held-back change: /4 before the first result",
       {{"reset"}, {"bonus", 2, 2, {}, "/2"}, {"bomb", 2, 0, {}, "/4", {}, {}, 2}}},
      {"after the result a change of 2 is shown at the counter at once",
       {{"reset"}, {"bomb", 2, 0, {}, "/2", {}, {}, 2}, {"double", 4, 0, 2.0, "/4"}, {"n20", 0, 0, {}, {}, "4", {}, 4},
        {"bomb", 8, 0, {}, {}, "8", {}, 8, "/2"}}},
      {"the room's cap: factor 1 with total 6 shows 6 and the tip; total 1 nothing",
       {{"reset"}, {"bomb", 6, 0, {}, "/6"}, {"double", 6, 0, 1.0}, {"n20", 0, 0, {}, {}, "6", {}, 6},
        {"bomb", 6, 0, {}, {}, "6", "本场限制倍数为6倍", 6}}},
      {"a multiple of 0 or less is ignored",
       {{"reset"}, {"bomb", 0, 0, {}, {}, {}, {}, 1}, {"double", -2, 0}, {"bonus", 0, 2}, {"bomb", 2, 0, {}, "/2", {}, {}, 2}}},
      {"after a snapshot: no badge, the label multiplies, the counter gets shown x label",
       {{"reset"}, {"snap", 8, 0, {}, {}, "8", {}, 8}, {"double", 16, 2, {}, "/2", {}, {}, 8},
        {"n20", 0, 0, {}, {}, "16", {}, 16}}},
      // The counter shows the multiple from notice 20 on, with no step label (the flown label was the step).
      {"no change in the whole phase: notice 20 shows 1, later changes go to the counter",
       {{"reset"}, {"start", 0, 0, {}, {}, ""}, {"bonus", 1, 1, {}, {}, {}, {}, 1}, {"double", 1, 0, 1.0, {}, {}, {}, 1},
        {"double", 1, 0, {}, {}, {}, {}, 1}, {"n20", 0, 0, {}, {}, "1", {}, 1},
        {"bomb", 2, 0, {}, {}, "2", {}, 2, "/2"}, {"bomb", 4, 0, {}, {}, "4", {}, 4, "/2"}}},
      {"notice 20 with no doubling result at all still shows the counter; a bomb after it too",
       {{"reset"}, {"n20", 0, 0, {}, {}, "1", {}, 1}, {"bomb", 2, 0, {}, {}, "2", {}, 2, "/2"}}},
      {"notice 20 with no change before it brings the counter to the total",
       {{"reset"}, {"double", 2, 0, 2.0, "/2", {}, {}, 1}, {"n20", 0, 0, {}, {}, "2", {}, 2}}},
      {"the three-player snapshot shows the multiple and keeps the controller's",
       {{"reset"}, {"snap3", 4, 0, {}, {}, "4", {}, 1}}},
      {"a face-down snapshot leaves the result count: changes stay pending",
       {{"reset"}, {"snapDown", 4, 0, {}, {}, "4", {}, 4}, {"bomb", 8, 0, {}, "/2", {}, {}, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultipleModel m;
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(i++) + " " + s.event);
      const MultipleShow show = apply(m, s);
      EXPECT_EQ(show.badge, s.badge);
      EXPECT_EQ(show.pendingText, s.pending);
      if (s.counter || s.event != "reset") {
        EXPECT_EQ(show.counterText, s.counter);
      }
      EXPECT_EQ(show.tip, s.tip);
      EXPECT_EQ(show.stepText, s.step);
      if (s.nDouble) {
        EXPECT_EQ(m.nDouble(), s.nDouble);
      }
    }
  }
}

TEST(MultipleModelTest, SnapshotEmptiesThePendingLabelAndBadges) {
  MultipleModel m;
  m.resetDeal();
  m.doublingNotice(2, 0);
  ASSERT_TRUE(m.hasPending());
  const MultipleShow show = m.snapshot(4, false);
  EXPECT_TRUE(show.hideBadges);
  EXPECT_EQ(show.pendingText, "");
  EXPECT_EQ(m.pendingDouble(), 1);
  EXPECT_TRUE(m.isDuanXianChongLian());
  EXPECT_EQ(m.setDoubleTime(), 1);  // face down: the count stays
  EXPECT_EQ(m.snapshot(4, true).op, "snapshot");
  EXPECT_EQ(m.setDoubleTime(), 100);
  // The reset between deals clears the deal's numbers, the full reset only the multiple.
  m.bonus(3, 12);
  m.resetAll();
  EXPECT_EQ(m.lordDouble(), 3);
  EXPECT_TRUE(m.isDuanXianChongLian());
  m.resetDeal();
  EXPECT_EQ(m.lordDouble(), std::nullopt);
  EXPECT_FALSE(m.isDuanXianChongLian());
  EXPECT_EQ(m.setDoubleTime(), 0);
  EXPECT_EQ(m.counterDouble(), 1);
}

}  // namespace
