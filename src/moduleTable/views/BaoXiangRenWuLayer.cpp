/*
 * Draws three task rows from the session's baoXiangRenWu record and turns button presses into
 * claims. The controller's run asks for the online state and subscribes to the answers; the online
 * and hand-count handlers move the record to the next step, and the view then redraws from it.
 * Only the countdown lives in the view, as remain_time and a one-second timer, and it writes zero
 * back to the record when it ends. The online and hand-count claims set a flag before sending, by
 * which their handlers tell a claim's answer from other reports.
 */
#include "moduleTable/views/BaoXiangRenWuLayer.h"

#include <algorithm>
#include <optional>

#include "engine/Director.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/TablePanels.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kPage = "BaoXiangRenWuLayer";

// Also covers a session without a lobby, so onPressAward1 may dereference the lobby and its offer
// once this returns true.
bool hasSpecialOffer(GameLogic& s) {
  GameLobby* lobby = s.lobby();
  return lobby && lobby->specialOffer();
}

void setText(const std::shared_ptr<engine::Label>& label, const std::string& text) {
  if (label) label->setString(text);
}

void setShown(const std::shared_ptr<engine::Node>& node, bool on) {
  if (node) node->setVisible(on);
}

// Where in the list the hand-count step that the session's roundInfo names
// is: the first step for index 0, else the step of that index; none when none.
std::optional<size_t> roundStepAt(const Json& steps, int lastIndex) {
  if (!steps.is_array() || steps.empty()) return std::nullopt;
  if (lastIndex == 0) return 0;
  // Steps are matched by their own index, not by position: with indexes 4, 7 and 9, a lastIndex of
  // 7 gives position 1.
  for (size_t i = 0; i < steps.size(); ++i)
    if (getInt(steps[i], "task_index_") == lastIndex) return i;
  return std::nullopt;
}

}  // namespace

// ---- View ---------------------------------------------------------------------------------------

BaoXiangRenWuLayer::BaoXiangRenWuLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("nodeTask1", nodeTask1);
  declareOutlet("nodeTask2", nodeTask2);
  declareOutlet("nodeTask3", nodeTask3);
  declareOutlet("nodeContent1", nodeContent1);
  declareOutlet("nodeContent2", nodeContent2);
  declareOutlet("nodeContent3", nodeContent3);
  declareOutlet("labelContent1", labelContent1);
  declareOutlet("labelContent2", labelContent2);
  declareOutlet("labelContent3", labelContent3);
  declareOutlet("taskName1", taskName1);
  declareOutlet("taskName2", taskName2);
  declareOutlet("taskName3", taskName3);
  declareOutlet("taskDesc1", taskDesc1);
  declareOutlet("taskDesc2", taskDesc2);
  declareOutlet("taskDesc3", taskDesc3);
  declareOutlet("btnAward1", btnAward1);
  declareOutlet("btnAward2", btnAward2);
  declareOutlet("btnAward3", btnAward3);
  // The controller is looked up at each press instead of being captured, so a press while there is
  // none does nothing.
  auto claim = [this](void (BaoXiangRenWuLayerCtrller::*fn)()) {
    return [this, fn] {
      if (auto c = getCtrller()) (c.get()->*fn)();
    };
  };
  declareCallback("onPressAward1", claim(&BaoXiangRenWuLayerCtrller::onPressAward1));
  declareCallback("onPressAward2", claim(&BaoXiangRenWuLayerCtrller::onPressAward2));
  declareCallback("onPressAward3", claim(&BaoXiangRenWuLayerCtrller::onPressAward3));
  declareCallback("onPressAward4", [] {});
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

BaoXiangRenWuLayer::~BaoXiangRenWuLayer() { stopCountdown(); }

std::shared_ptr<GameLogic> BaoXiangRenWuLayer::session() const { return getLogic(); }

void BaoXiangRenWuLayer::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

void BaoXiangRenWuLayer::onInitView() { initBaseInfo(); }

void BaoXiangRenWuLayer::onRemovePage() { stopCountdown(); }

bool BaoXiangRenWuLayer::onPressBack() {
  onPressClose();
  return true;
}

void BaoXiangRenWuLayer::onPressClose() { panels::closePopUp(kPage); }

// Any number other than 1 or 2 yields the third row. The pointers in it may be null, so callers
// check them before use.
BaoXiangRenWuLayer::Row BaoXiangRenWuLayer::row(int n) const {
  switch (n) {
    case 1: return {nodeTask1, nodeContent1, labelContent1, taskName1, taskDesc1, btnAward1};
    case 2: return {nodeTask2, nodeContent2, labelContent2, taskName2, taskDesc2, btnAward2};
    default: return {nodeTask3, nodeContent3, labelContent3, taskName3, taskDesc3, btnAward3};
  }
}

// Minutes are not folded into hours: 3725 gives 62:05 and 9 gives 0:09. Negative input reads as
// 0:00.
std::string BaoXiangRenWuLayer::countdownText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// The text label is found again by its tag, so repeated redraws reuse it instead of stacking
// labels. showRow removes it when the row has a step to show again.
void BaoXiangRenWuLayer::showAllDone(int n, const std::string& text) {
  Row r = row(n);
  // The casts give the braced list one element type, without which the loop could not deduce it.
  for (const auto& w : {r.content, std::shared_ptr<engine::Node>(r.name), std::shared_ptr<engine::Node>(r.desc),
                        std::shared_ptr<engine::Node>(r.award)})
    setShown(w, false);
  if (!r.task) return;
  auto label = std::dynamic_pointer_cast<engine::Label>(r.task->getChildByTag(kAllDoneTag));
  if (!label) {
    label = engine::Label::create(text, "Helvetica", 24);
    label->setColor(engine::Color3B(120, 60, 20));
    label->setPosition(0, 0);
    r.task->addChild(label, 1, kAllDoneTag);
  }
  label->setString(text);
}

void BaoXiangRenWuLayer::showRow(int n, bool claimable) {
  Row r = row(n);
  if (r.task) {
    if (auto done = r.task->getChildByTag(kAllDoneTag)) done->removeFromParent(true);
  }
  setShown(r.name, true);
  setShown(r.desc, true);
  setShown(r.content, !claimable);
  setShown(r.award, claimable);
}

void BaoXiangRenWuLayer::initBaseInfo() {
  initOnlineInfo();
  initRoundInfo();
  initstreaktaskInfo();
}

// The sign of money_ selects the state: zero, or a record without remain_, means done, a positive
// value is a coin award and a negative one is the special-offer step.
void BaoXiangRenWuLayer::initOnlineInfo() {
  auto s = session();
  if (!s) return;
  const Json& info = field(s->baoXiangRenWu, "onlineInfo");
  int64_t money = getInt64(info, "money_");
  bool hasStep = info.is_object() && info.contains("remain_") && money != 0;
  // A special-offer step counts only while the lobby offers the pack.
  if (!hasStep || (money < 0 && !hasSpecialOffer(*s))) {
    showAllDone(1, "今日在线任务已全部完成");
    if (GameLobby* lobby = s->lobby()) lobby->setSpecialOfferPaying(false);
    return;
  }
  // This overwrites the local countdown with the record's value. Zero or less makes the row
  // claimable at once.
  remain_time = std::max<int64_t>(0, getInt64(info, "remain_"));
  showRow(1, remain_time == 0);
  if (remain_time > 0) {
    setText(labelContent1, countdownText(remain_time));
    // A redraw during a running countdown only resets remain_time; a second timer would take off
    // two seconds for each one that passes.
    if (!timer_) {
      // The weak pointer keeps the timer from holding the view alive, and a tick that finds the
      // view gone does nothing.
      std::weak_ptr<BaseView> weak = weak_from_this();
      timer_ = platform::scheduler().scheduleRepeat(1.0, [weak](double) {
        if (auto v = std::static_pointer_cast<BaoXiangRenWuLayer>(weak.lock())) v->onCountdownTick();
      });
    }
  }
  // The record holds no step number, so the title comes from the first step with the same award.
  // With no match the title stays as it was.
  for (const auto& step : field(s->baoXiangRenWu, "onlineItems")) {
    if (getInt64(step, "money_award_") == money) {
      setText(taskName1, "在线" + std::to_string(getInt64(step, "award_time_")) + "分钟");
      break;
    }
  }
  // onPressAward1 searches this label for the first two characters of the offer text to choose the
  // sale pop-up, so the two strings must change together.
  setText(taskDesc1, money > 0 ? std::to_string(money) + "金币" : std::string("特惠礼包"));
}

// An empty roundInfo means that no step is left; onTaskAwardAck stores one after the last step.
void BaoXiangRenWuLayer::initRoundInfo() {
  auto s = session();
  if (!s) return;
  const Json& info = field(s->baoXiangRenWu, "roundInfo");
  if (!info.is_object() || !info.contains("task_type_")) {
    showAllDone(2, "今日局数任务已全部完成");
    return;
  }
  const Json& steps = field(s->baoXiangRenWu, "roundItems");
  auto at = roundStepAt(steps, getInt(info, "last_task_index_"));
  if (!at) {
    // The session sets the index from a listed step; a stray one shows the row as done.
    echoError("treasure box: hand-count step %d is not listed", getInt(info, "last_task_index_"));
    showAllDone(2, "今日局数任务已全部完成");
    return;
  }
  const Json& step = steps[*at];
  int64_t cur = getInt64(info, "cur_val_");
  int64_t need = getInt64(step, "award_round_");
  // With 3 of 5 hands the row shows 3/5 and no button; from 5 up the button takes the place of the
  // progress.
  showRow(2, cur >= need);
  if (cur < need) setText(labelContent2, std::to_string(cur) + "/" + std::to_string(need));
  setText(taskName2, getString(step, "award_name_"));
  const Json& prizes = field(step, "items_");
  // Only the first prize is named, and an item that the lookup doesn't find gets the fallback
  // name.
  if (prizes.is_array() && !prizes.empty()) {
    const Json& prize = prizes[0];
    auto item = panels::userItem(*s, getInt(prize, "index_"));
    std::string name = item ? item->name : std::string("拉霸币");
    setText(taskDesc2, std::to_string(getInt64(prize, "number_")) + name);
  }
}

void BaoXiangRenWuLayer::initstreaktaskInfo() {
  auto s = session();
  if (!s) return;
  const Json& info = field(s->baoXiangRenWu, "streaktaskinfo");
  // A missing ret_ reads as -1 and ends in the done text, while 0 and 1 both draw the row.
  int ret = getInt(info, "ret_", -1);
  if (!info.is_object() || !info.contains("ret_") || (ret != 0 && ret != 1)) {
    showAllDone(3, "今日连胜任务已全部完成");
    return;
  }
  int64_t speed = getInt64(info, "speed_"), amount = getInt64(info, "amount_");
  showRow(3, speed >= amount);
  if (speed < amount) setText(labelContent3, std::to_string(speed) + "/" + std::to_string(amount));
  setText(taskName3, getString(info, "name_"));
  setText(taskDesc3, getString(info, "desc_") + "金币");
}

// From 2, the first tick shows 0:01 and the second ends the countdown and makes the row claimable.
void BaoXiangRenWuLayer::onCountdownTick() {
  --remain_time;
  if (remain_time > 0) {
    setText(labelContent1, countdownText(remain_time));
    return;
  }
  remain_time = 0;
  if (auto s = session()) {
    Json& info = s->baoXiangRenWu["onlineInfo"];
    // The redraw below reads remain_ from the record again, so without this zero the countdown
    // would restart from the old value. An empty record stays empty.
    if (info.is_object() && !info.empty()) info["remain_"] = 0;
  }
  stopCountdown();
  initBaseInfo();
}

// With 30 seconds left and 90 away, this leaves 0 and the next tick finishes the countdown. A
// negative absence counts as none.
void BaoXiangRenWuLayer::onForeground(int64_t seconds) {
  if (remain_time > 0) remain_time = std::max<int64_t>(0, remain_time - std::max<int64_t>(0, seconds));
}

// Clearing the id lets onRemovePage and the destructor both call this, and lets initOnlineInfo
// start a new timer later.
void BaoXiangRenWuLayer::stopCountdown() {
  if (timer_) platform::scheduler().cancel(timer_);
  timer_ = 0;
}

// ---- Controller -----------------------------------------------------------------------------------

BaoXiangRenWuLayerCtrller::BaoXiangRenWuLayerCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {}

std::shared_ptr<GameLogic> BaoXiangRenWuLayerCtrller::session() const { return getLogic(); }

void BaoXiangRenWuLayerCtrller::run() {
  getAward = 0;
  getRoundAward = 0;
  auto s = session();
  if (!s) {
    echoError("%s: the panel's logic is no game session", pageName);
    return;
  }
  // No claim is pending here, so the answer to this request only redraws the rows.
  s->onSocketGetOnlieAward(0);
  s->onScoketGetOnlineRemain();
  listen("MSG_SOCK_pt_bc_get_online_award_ack", [this](const LogicEvent& e) { onOnlineAwardAck(e.message); });
  listen("MSG_SOCK_pt_bc_get_online_time_ramain_ack", [this](const LogicEvent&) {
    if (auto v = getView()) v->initBaseInfo();
  });
  listen("MSG_SOCK_pt_bc_get_task_award_ack", [this](const LogicEvent& e) { onTaskAwardAck(e.message); });
  listen("MSG_SOCK_pt_bc_get_daily_task_award_ack", [this](const LogicEvent& e) { onDailyTaskAwardAck(e.message); });
  listen("MSG_SOCK_pt_bc_get_streak_task_ack", [this](const LogicEvent&) {
    if (auto v = getView()) v->initstreaktaskInfo();
  });
  if (GameLobby* lobby = s->lobby()) {
    // This event comes over the lobby's bus, unlike the others above, so it needs a session with a
    // lobby.
    listen(lobby->bus(), "msgEnterForeground", [this](const LogicEvent& e) {
      if (auto v = getView()) v->onForeground(getInt64(e.message, "restime"));
    });
  }
}

void BaoXiangRenWuLayerCtrller::onPressAward1() {
  auto s = session();
  auto v = getView();
  if (!s || !v) return;
  // The offer step opens the sale pop-up and sends no claim, so getAward stays 0. If the offer has
  // ended since the row was drawn, the pop-up gets a null pack.
  if (v->taskDesc1 && v->taskDesc1->getString().find("特惠") != std::string::npos) {
    Json pack = hasSpecialOffer(*s) ? *s->lobby()->specialOffer() : Json();
    s->host().showSaledLayer({{"tehuilibao", true}, {"data", pack}});
    return;
  }
  getAward = 1;
  s->onSocketGetOnlieAward(1);
}

void BaoXiangRenWuLayerCtrller::onPressAward2() {
  auto s = session();
  if (!s) return;
  const Json& info = field(s->baoXiangRenWu, "roundInfo");
  int taskType = getInt(info, "task_type_");
  int index = getInt(info, "last_task_index_");
  // Index 0 stands for the first step, as in roundStepAt, so the request takes that step's own
  // type and index.
  if (index == 0) {
    const Json& steps = field(s->baoXiangRenWu, "roundItems");
    if (steps.is_array() && !steps.empty()) {
      taskType = getInt(steps[0], "task_type_");
      index = getInt(steps[0], "task_index_");
    }
  }
  getRoundAward = 1;
  s->pt_cb_get_task_award_req(1, taskType, index);
}

void BaoXiangRenWuLayerCtrller::onPressAward3() {
  auto s = session();
  auto v = getView();
  if (!s) return;
  // The button stays disabled until onDailyTaskAwardAck, so one claim can't be sent twice while
  // its answer is awaited.
  if (v && v->btnAward3) v->btnAward3->setEnabled(false);
  s->sendGameSocket({{"opcode", "pt_cb_get_daily_task_award_req"}, {"index_", field(s->baoXiangRenWu["streaktaskinfo"], "index_")}});
}

void BaoXiangRenWuLayerCtrller::failClaim() {
  // The session is taken before the page closes because the message box still needs it afterwards.
  auto s = session();
  if (auto v = getView()) v->onPressClose();
  if (s) s->host().messageBox("请重试", "领取失败");
}

void BaoXiangRenWuLayerCtrller::onOnlineAwardAck(const Json& p) {
  auto s = session();
  if (!s) return;
  bool pending = getAward == 1;
  // Cleared before any return, so a later answer can't be taken for this claim's and advance the
  // record again.
  getAward = 0;
  int ret = getInt(p, "ret_");
  if (pending && ret != 0) {
    failClaim();
    return;
  }
  if (pending) {
    // The next step follows the last step of the claimed amount.
    const Json& steps = field(s->baoXiangRenWu, "onlineItems");
    int64_t money = getInt64(p, "money_");
    int last = -1;
    if (steps.is_array())
      for (size_t i = 0; i < steps.size(); ++i)
        if (getInt64(steps[i], "money_award_") == money) last = int(i);
    // With awards of 100, 200 and 300, a claim of 200 stores the third step. A claim of 300, or of
    // an unlisted amount, stores an empty object, which draws as done.
    if (last >= 0 && size_t(last + 1) < steps.size()) {
      const Json& next = steps[size_t(last + 1)];
      // Steps give their time in minutes and the countdown runs in seconds, so 10 becomes 600.
      s->baoXiangRenWu["onlineInfo"] = {{"remain_", getInt64(next, "award_time_") * 60},
                                        {"money_", getInt64(next, "money_award_")}};
    } else {
      s->baoXiangRenWu["onlineInfo"] = Json::object();
    }
  }
  if (auto v = getView()) v->initBaseInfo();
}

void BaoXiangRenWuLayerCtrller::onTaskAwardAck(const Json& p) {
  auto s = session();
  if (!s) return;
  int ret = getInt(p, "ret_");
  // A progress report (the session has applied it) is no claim's answer.
  if (ret == 1) return;
  // A failure is reported to the player only if a claim was waiting; other failures end silently.
  bool pending = getRoundAward == 1;
  getRoundAward = 0;
  if (ret != 0) {
    if (pending) failClaim();
    return;
  }
  Json& box = s->baoXiangRenWu;
  const Json& steps = field(box, "roundItems");
  // Read before roundInfo is replaced below, since the claimed step is what locates the next one.
  int claimed = getInt(field(box, "roundInfo"), "last_task_index_");
  auto at = roundStepAt(steps, claimed);
  const Json* next = at && *at + 1 < steps.size() ? &steps[*at + 1] : nullptr;
  int64_t cur = getInt64(p, "cur_val_");
  if (next) {
    // next points into the same record that is about to change, so everything needed from it is
    // worked out before the write.
    Json info = {{"task_type_", getInt(*next, "task_type_")}, {"last_task_index_", getInt(*next, "task_index_")}, {"cur_val_", cur}};
    bool ready = getInt64(*next, "award_round_") <= cur;
    box["roundInfo"] = std::move(info);
    // The hand count carries over: with 12 hands played, a next step of 10 is ready at once and
    // raises the finished count, while one of 20 is not.
    if (ready) {
      ++s->roundTaskFinishNum;
      s->dispatchLogicEvent("RefreshTaskNum", Json::object());
    }
  } else {
    box["roundInfo"] = Json::object();
  }
  if (auto v = getView()) v->initBaseInfo();
  // getRoundAward is already 0 here, so a failed answer to this request shows no message.
  s->pt_cb_get_task_award_req(0, 1, 0);
}

void BaoXiangRenWuLayerCtrller::onDailyTaskAwardAck(const Json& p) {
  auto s = session();
  // Enabled ahead of every return, otherwise a failed claim would leave the button dead.
  if (auto v = getView(); v && v->btnAward3) v->btnAward3->setEnabled(true);
  if (!s) return;
  if (p.is_null()) {
    s->host().messageBox("服务器异常\n请稍候再试", "提示");
    return;
  }
  switch (getInt(p, "ret_")) {
    // The record isn't advanced here; the streak state is requested anew, and its answer redraws
    // the third row through the listener set in run.
    case 0: s->pt_cb_get_streak_task_req(); return;
    case -2: s->host().messageBox("任务未完成", "提示"); return;
    case -3: s->host().messageBox("奖励已领取", "提示"); return;
    default: s->host().messageBox("领取出错啦", "提示"); return;
  }
}
