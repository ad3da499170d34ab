#pragma once
// The debug panel of test builds (page XinShouZhanShi, built in code): under
// the title "调试模式" rows of green text buttons, one row per test group,
// that open lobby pop-ups and pay offers, roll a digit label and show table
// effects on the running table. The menu key opens it (test mode only).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "moduleLobby/GameLobby.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

class XinShouZhanShiCtrller;

inline constexpr const char* kXinShouZhanShi = "XinShouZhanShi";
// Name of the rolling digit label on the current page's root.
inline constexpr const char* kTestLabelName = "testLabel";
inline constexpr int kTestLabelDepth = 32000;

// One step of the test label's roll: from `current` towards `target` at
// `rate`; `done` when the target is shown.
struct TestLabelRoll {
  int64_t current = 0;
  int64_t target = 0;
  double rate = 0.001354126;
  bool done = false;
  void step();
};
// The label's text of a value: ":" (";" for a negative one) and the digits.
std::string testLabelText(int64_t value);

class XinShouZhanShi : public TypedView<XinShouZhanShiCtrller, LobbyLogic> {
 public:
  using TypedView::TypedView;

  void onAssignVars() override;
  bool onPressBack() override;
  void onPressClose();

  // A button by its title (the first of that title), null when none.
  std::shared_ptr<engine::Node> button(const std::string& title) const;
  // The fixed result notice of "结算...".
  static Json fixedGameResult();
  // The test push of "推送图片" (its picture is a setting).
  static Json testPush();
  // The seat table of this run is taken again at the next opening (tests).
  static void resetRun();

 private:
  struct Row {
    std::string title;
    std::vector<std::pair<std::string, std::function<void()>>> buttons;
  };
  std::vector<Row> rows();
  void build();
  // The table page on screen, and the one whose seats this run took.
  TableDebugView* tableView() const;
  bool seat(int number, TableDebugView::SeatEffect effect, int n = 0, const std::string& text = "");
  void createTestLabel();
  void rollTestLabel(int64_t target);
  void moveNode(float dx, float dy, float dscale);
  void show(const std::string& operation, const Json& param = Json::object());

  std::weak_ptr<engine::Node> nodeimg2;
  std::vector<std::pair<std::string, std::shared_ptr<engine::Node>>> buttons_;
};

class XinShouZhanShiCtrller : public TypedCtrller<XinShouZhanShi> {
 public:
  using TypedCtrller::TypedCtrller;
};
