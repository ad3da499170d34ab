/*
 * Stands in for the game session's host, so game logic can be driven without real pages or sounds.
 * Commands from the logic go through add() into one ordered list, while questions are answered
 * from public fields and leave no entry there. The two page-opening calls do both: they record,
 * then hand back a FakePage. A test sets the fields, runs the logic, then looks its calls up with
 * count() and last().
 */
#pragma once
// The one recording fake of the game session's host: every call recorded
// (name and arguments, in order), the answers set by the test.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "moduleTable/logics/GameHost.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/logic/SceneState.h"
#include "support/Records.h"

namespace testutil {

// A page that records its removal.
struct FakePage : LogicPage {
  // A counter rather than a flag, so a page removed twice shows as 2.
  int removed = 0;
  void removePage() override { ++removed; }
};

class RecordingGameHost : public GameHost {
 public:
  struct Call {
    std::string name;
    // Its shape follows the call: a bare value for one argument, a list for several, named fields
    // for showPopUp, and a default Json when there are none.
    Json args;
  };
  std::vector<Call> calls;
  int state = stateInRealGame;
  int robot = 0;
  bool netUp = true;
  bool bangDing = false;
  bool miniGame = false;
  std::map<std::string, bool> switches;
  std::function<void()> onOpenPage;  // runs when the table page opens
  LobbyConfirmBox lastBox;

  size_t count(const std::string& name) const { return testutil::countNamed(calls, name); }
  const Call* last(const std::string& name) const { return testutil::lastNamed(calls, name); }

  int currentState() override { return state; }
  int isRobot() override { return robot; }
  std::string socketType() override { return "PacketSocket"; }
  void blockUI(const std::string& text, bool autoUnblock) override { add("blockUI", {text, autoUnblock}); }
  void unblockUI() override { add("unblockUI"); }
  void messageBox(const std::string& text, const std::string& title) override { add("messageBox", {text, title}); }
  void confirmBox(const LobbyConfirmBox& box) override {
    // Only the three texts can be compared as arguments; the whole box is kept in lastBox, so a
    // test can still reach its actions. A later box replaces it.
    add("confirmBox", {box.msg, box.confirmTitle, box.cancelTitle});
    lastBox = box;
  }
  void logEventLabelDuration(const std::string& e, const std::string& l, int64_t f) override { add("duration", {e, l, f}); }
  void addLogCounter(const std::string& name, int step) override { add("counter", {name, step}); }
  // Both network questions read netUp, so a test cannot make the last known state differ from a
  // fresh check.
  bool lastNetworkUp() override { return netUp; }
  bool checkNetworkUp() override { return netUp; }
  bool hasPopupBangDing() override { return bangDing; }
  double designWidth() override { return 1920; }
  double designHeight() override { return 1080; }
  // A switch missing from the map is off. The count() test comes first because operator[] alone
  // would insert the name.
  bool distribution(const std::string& name) override { return switches.count(name) && switches[name]; }
  void onNeedMoneyMainGame(const std::string& kind, int64_t minMoney, int status) override {
    add("onNeedMoneyMainGame", {kind, minMoney, status});
  }
  std::shared_ptr<LogicPage> openTablePage(GameLogic&, const std::string& package) override {
    add("openTablePage", package);
    // Runs after the call is recorded but before the page exists for the caller, so the hook
    // already finds openTablePage in calls.
    if (onOpenPage) onOpenPage();
    return std::make_shared<FakePage>();
  }
  std::shared_ptr<LogicPage> showPopUp(GameLogic&, const TablePopUp& p) override {
    add("showPopUp", {{"page", p.page}, {"package", p.package}, {"controller", p.controllerName}, {"layout", p.layout},
                      {"centred", p.centred}, {"x", p.x}, {"y", p.y}, {"scale", p.scale},
                      {"maskCloses", p.maskClosesOnTouch}, {"dimming", p.dimmingMask}, {"init", p.initParam}});
    // The fake keeps no reference to the page; the caller holds the only one.
    return std::make_shared<FakePage>();
  }
  void loadTableMedia(const std::string& package) override { add("loadTableMedia", package); }
  void initAudio() override { add("initAudio"); }
  void stopAllSounds() override { add("stopAllSounds"); }
  void goBackToMain() override { add("goBackToMain"); }
  void reEnterGame(int g, int s) override { add("reEnterGame", {g, s}); }
  void reEnterMatchGame(int g, int s) override { add("reEnterMatchGame", {g, s}); }
  void reShowLoginScene(bool reload) override { add("reShowLoginScene", reload); }
  void showLoginScene() override { add("showLoginScene"); }
  void onKickNet(const std::string& text) override { add("onKickNet", text); }
  void realStartGame(const Json& room) override { add("realStartGame", room); }
  bool hasMiniGame(int) override { return miniGame; }
  void startMiniGame(int id) override { add("startMiniGame", id); }

 private:
  void add(const std::string& n, Json a = Json()) { calls.push_back({n, std::move(a)}); }
};

}  // namespace testutil
