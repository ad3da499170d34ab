/*
 * Loads the three task lists, keeps them, hands them to the scene and carries out claims. Requests
 * return in separate callbacks, so curTaskType tells which tab a list reply may draw, and one
 * index per list tells which card a claim reply belongs to. Those indexes refer to the kept list
 * in the order it got on arrival; a claim changes its record in place and does not sort again. A
 * granted claim credits the player, marks the record taken, redraws the list and tells the lobby.
 */
#include "moduleLobby/rewards/TaskSceneCtrller.h"

#include <tuple>

#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

constexpr const char* kTitle = "提示";
constexpr const char* kHeading = "恭喜您获得如下礼品:\n";

// The record at 1-based position n of a list; null when there is none.
Json* recordAt(Json& list, int n) {
  // The pointer goes into the list itself, so a change made through it is kept, but it is good
  // only until the list is replaced. Index 0, the starting value in data, gives null and so marks
  // nothing.
  if (!list.is_array() || n < 1 || size_t(n) > list.size()) return nullptr;
  return &list[size_t(n - 1)];
}

// Starts the claim of the n-th card of a list: the UI blocks while it runs
// and the card is remembered in idx; null (nothing started) without a lobby
// or that card.
const Json* startClaim(LobbyLogic* l, Json& list, int n, int& idx) {
  const Json* r = recordAt(list, n);
  if (!l || !r) return nullptr;
  l->prompts().blockUI();
  // The claim's reply handler finds the card to mark by this index, not by anything in the
  // message.
  idx = n;
  return r;
}

// The coins and ingots of an award, added to the player's record, as lines
// of the award text.
std::string creditCoinsAndIngots(LobbyLogic& l, int64_t money, int64_t gift) {
  std::string text;
  if (money > 0) {
    text += "金币:" + std::to_string(money) + "\n";
    // Only the credit needs the lobby data; the text line is written either way. 500 coins and no
    // ingots give the single line 金币:500.
    if (l.user().hasLobbyData()) l.user().setCoins(l.user().coins() + money);
  }
  if (gift > 0) {
    text += "元宝:" + std::to_string(gift) + "\n";
    if (l.user().hasLobbyData()) l.user().setLobbyDataField("gift_", getInt64(l.user().lobbyData(), "gift_") + gift);
  }
  return text;
}

}  // namespace

std::shared_ptr<LobbyLogic> TaskSceneCtrller::lobby() const {
  // The controller's own logic comes first, the global lobby is the fallback; callers still test
  // the result for null.
  auto l = getLogic();
  return l ? l : lobbyLogic();
}

void TaskSceneCtrller::box(const std::string& text) {
  if (auto l = lobby()) l->prompts().qapMessageBox(text, kTitle);
}

void TaskSceneCtrller::run() {
  auto l = lobby();
  if (!l) return;
  // The callbacks capture a plain this, so they check the guard first and leave a destroyed
  // controller untouched.
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  auto on = [this, guard](void (TaskSceneCtrller::*m)(const Json&)) {
    return [this, guard, m](const LogicEvent& e) {
      if (guard.lock()) (this->*m)(e.message);
    };
  };
  listen(l, "MSG_SOCK_pt_lc_get_daily_task_list_ack", on(&TaskSceneCtrller::onGetDayTaskData));
  listen(l, "MSG_SOCK_pt_lc_get_daily_task_award_ack", on(&TaskSceneCtrller::onGetDayTaskAward));
  listen(l, "MSG_SOCK_pt_lc_get_achieve_list_ack", on(&TaskSceneCtrller::onGetAchieveData));
  listen(l, "MSG_SOCK_pt_lc_get_achieve_award_ack", on(&TaskSceneCtrller::onGetAchieveAward));
  // Asked for last, when the listeners that take the reply are in place.
  getData(0);
}

const Json& TaskSceneCtrller::listOf(int tab) const {
  // Static because a reference to it is returned; its null value fails pressTab's is_array test.
  static const Json none;
  switch (tab) {
    case 0: return data.dayTaskList;
    case 1: return data.newTaskList;
    case 2: return data.achieveList;
    default: return none;
  }
}

void TaskSceneCtrller::getData(int tab) {
  auto l = lobby();
  if (!l) return;
  if (tab == 0) {
    l->reqTaskListReq();
  } else if (tab == 2) {
    l->reqAchieveListReq();
  } else if (tab == 1) {
    // The address carries the ticket: the request layer logs it masked.
    const std::string url = supplantUrl(urlTemplate("NEWTASK"), {{"pid", asString(l->user().guid())}, {"ticket", l->user().ticket()}});
    std::weak_ptr<BaseCtrller> guard = weak_from_this();
    // An absent reply is passed on as well, so that onGetNewTaskData can unblock the UI and report
    // it.
    HTTPGetdataRequest(url, 0, [this, guard](const std::optional<Json>& reply) {
      if (guard.lock()) onGetNewTaskData(reply);
    });
  }
}

void TaskSceneCtrller::sortListData(Json& list) {
  if (!list.is_array()) return;
  for (Json& r : list) {
    // At the target, 5 of 5 gives 1 with status_ 0 and 4 otherwise. Below it, 2 of 5 gives 2 and 0
    // of 5 gives 3; a negative value below the target stays at 4.
    const int64_t value = getInt64(r, "value_"), max = getInt64(r, "max_");
    int priority = 4;
    if (value >= max) priority = getInt(r, "status_") == 0 ? 1 : 4;
    else if (value > 0) priority = 2;
    else if (value == 0) priority = 3;
    r["priority"] = priority;
  }
  // Stable, so records of equal priority keep the order in which they arrived.
  std::stable_sort(list.begin(), list.end(),
                   [](const Json& a, const Json& b) { return getInt(a, "priority") < getInt(b, "priority"); });
}

std::string TaskSceneCtrller::newTaskName(const std::string& name) {
  std::string out, run;
  bool first = true;
  // Closes the part read so far. The first part goes out as it is; later ones get a line break and
  // the bracket that the loop swallowed, so "Win(3 games)" becomes "Win" with "(3 games)" below
  // it.
  auto flush = [&] {
    if (run.empty()) return;
    out += first ? run : "\n(" + run;
    first = false;
    run.clear();
  };
  // Going byte by byte suits UTF-8, where '(' never occurs inside a multi-byte character. A
  // full-width bracket does not split the name.
  for (char ch : name) {
    if (ch == '(') flush();
    else run += ch;
  }
  flush();
  return out;
}

void TaskSceneCtrller::showList(int tab, Json list) {
  // Done before the empty test, so both outcomes release the block that pressTab set.
  if (auto l = lobby()) l->prompts().unblockUI();
  auto v = getView();
  if (!list.is_array() || list.empty()) {
    // An empty list is no failure: the tab says so and asks again on the next visit.
    if (v) v->showEmptyTip();
    return;
  }
  // Newbie records are judged by taskstatus, not by the value_ and max_ this sort reads, so they
  // keep the order of the reply.
  if (tab != 1) sortListData(list);
  Json& kept = tab == 0 ? data.dayTaskList : tab == 1 ? data.newTaskList : data.achieveList;
  kept = std::move(list);
  // The view gets the kept, sorted list, so the positions on its cards match those recordAt looks
  // up later.
  if (v) v->initTableView(tab, kept);
}

void TaskSceneCtrller::onGetDayTaskData(const Json& m) {
  // A reply that arrives after a change of tab must not replace the other tab's table.
  if (data.curTaskType != 0) return;
  if (!m.is_object()) {
    if (auto l = lobby()) l->prompts().unblockUI();
    box(kNoReply);
    return;
  }
  showList(0, field(m, "items_"));
}

void TaskSceneCtrller::onGetAchieveData(const Json& m) {
  if (data.curTaskType != 2) return;
  if (!m.is_object()) {
    if (auto l = lobby()) l->prompts().unblockUI();
    box(kNoReply);
    return;
  }
  showList(2, field(m, "items_"));
}

void TaskSceneCtrller::onGetNewTaskData(const std::optional<Json>& reply) {
  if (data.curTaskType != 1) return;
  // A failed request and a body without a list array both count as no reply; an empty array passes
  // and gets the tip from showList.
  if (!reply || !field(*reply, "list").is_array()) {
    if (auto l = lobby()) l->prompts().unblockUI();
    box(kNoReply);
    return;
  }
  showList(1, (*reply)["list"]);
}

void TaskSceneCtrller::getDayTaskAward(int n) {
  auto l = lobby();
  // The position only finds the record. The request carries the record's own index_, because
  // sorting may have moved it.
  if (const Json* r = startClaim(l.get(), data.dayTaskList, n, data.dayTaskidx)) l->reqTaskAwardReq(getInt(*r, "index_"));
}

void TaskSceneCtrller::getAchieveAward(int n) {
  auto l = lobby();
  if (const Json* r = startClaim(l.get(), data.achieveList, n, data.achieveidx)) l->reqAchieveAwardReq(getInt(*r, "index_"));
}

void TaskSceneCtrller::getNewTaskAward(int n) {
  auto l = lobby();
  const Json* r = startClaim(l.get(), data.newTaskList, n, data.newTaskidx);
  // A null lobby also gives a null record, so l can be used from here on.
  if (!r) return;
  const std::string url = supplantUrl(urlTemplate("NEWTASKAWARD"), {{"pid", asString(l->user().guid())},
                                                                    {"ticket", l->user().ticket()},
                                                                    {"taskid", asString(field(*r, "taskid"))}});
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  HTTPGetdataRequest(url, 0, [this, guard](const std::optional<Json>& reply) {
    if (guard.lock()) onGetNewTaskAward(reply);
  });
}

bool TaskSceneCtrller::refused(int code) {
  switch (code) {
    case 0: return false;
    case -2: box("任务未完成"); return true;
    case -3: box("奖励已领取"); return true;
    default: box("领取出错啦"); return true;
  }
}

void TaskSceneCtrller::onGetDayTaskAward(const Json& m) {
  auto l = lobby();
  if (l) l->prompts().unblockUI();
  if (!m.is_object()) return box(kNoReply);
  // A reply without ret_ reads as -1 and takes the general error text, never the granting path
  // below.
  if (refused(getInt(m, "ret_", -1)) || !l) return;
  const int64_t money = getInt64(m, "money_"), gift = getInt64(m, "gift_");
  // The numbering crosses over when the props are credited: prop_1_ goes to item 2 and prop_2_ to
  // item 1, while prop_3_ keeps 3. A prop_1_ of 4 thus adds 4 记牌器 under index 2.
  const int64_t p1 = getInt64(m, "prop_1_"), p2 = getInt64(m, "prop_2_"), p3 = getInt64(m, "prop_3_");
  std::string text = creditCoinsAndIngots(*l, money, gift);
  if (p1 > 0) text += "记牌器:" + std::to_string(p1) + "\n";
  if (p2 > 0) text += "小喇叭:" + std::to_string(p2) + "\n";
  if (p3 > 0) text += "参赛券:" + std::to_string(p3) + "\n";
  // The props count for the player even when they held none of that item.
  for (auto [index, amount, name] : {std::tuple{1, p2, "小喇叭"}, {2, p1, "记牌器"}, {3, p3, "参赛券"}})
    if (amount > 0 && !l->user().addItemCount(index, amount, name))
      echoError("tasks: the player's record has no item list; %s not added", name);
  // The lobby's item counts are updated besides the player's record, ingots under 80 and coins
  // under 0; an item the lobby does not have is skipped.
  for (auto [index, amount] : {std::pair{80, gift}, {0, money}})
    if (amount > 0 && l->item(index)) l->setItemCount(index, l->itemCount(index) + amount);
  box(kHeading + text);
  // Marked before the redraw, since the table works on a copy; the other way round the card would
  // still offer its claim.
  if (Json* r = recordAt(data.dayTaskList, data.dayTaskidx)) (*r)["status_"] = 1;
  if (auto v = getView()) v->initTableView(0, data.dayTaskList);
  refreshTaskNum();
}

void TaskSceneCtrller::onGetAchieveAward(const Json& m) {
  auto l = lobby();
  if (l) l->prompts().unblockUI();
  if (!m.is_object()) return box(kNoReply);
  if (refused(getInt(m, "ret_", -1)) || !l) return;
  const int64_t money = getInt64(m, "money_"), gift = getInt64(m, "gift_");
  std::string text = creditCoinsAndIngots(*l, money, gift);
  box(kHeading + text);
  if (Json* r = recordAt(data.achieveList, data.achieveidx)) (*r)["status_"] = 1;
  if (auto v = getView()) v->initTableView(2, data.achieveList);
  refreshTaskNum();
}

void TaskSceneCtrller::onGetNewTaskAward(const std::optional<Json>& reply) {
  auto l = lobby();
  if (l) l->prompts().unblockUI();
  if (!reply || !reply->is_object()) return box(kNoReply);
  if (refused(getInt(*reply, "ret", -1)) || !l) return;
  const int mt = getInt(*reply, "mt", -1);
  const int64_t num = getInt64(*reply, "num");
  // A num of 0 shows no box, yet the card is still marked as taken below.
  if (num != 0) {
    static const char* const kLines[] = {"金币:", "元宝:", "小喇叭:", "记牌器:", "参赛券:", "踢人卡:"};
    // Runs parallel to kLines, both indexed by mt: mt 3 with num 2 shows 记牌器:2 and adds 2 to item
    // 2. An entry of -1 has no item count to raise.
    static const int kItems[] = {0, 80, 1, 2, 3, -1};
    std::string line;
    if (mt >= 0 && mt <= 5) {
      line = kLines[mt] + std::to_string(num);
      if (num > 0 && l->user().hasLobbyData()) {
        if (mt == 0) l->user().setCoins(l->user().coins() + num);
        if (mt == 1) l->user().setLobbyDataField("gift_", getInt64(l->user().lobbyData(), "gift_") + num);
      }
      if (num > 0 && kItems[mt] >= 0 && l->item(kItems[mt])) l->setItemCount(kItems[mt], l->itemCount(kItems[mt]) + num);
    } else {
      echoError("tasks: award kind %d of a newbie task is unknown", mt);
    }
    box(kHeading + line);
  }
  // Taken is 0 in a newbie record, where the other two lists use status_ 1.
  if (Json* r = recordAt(data.newTaskList, data.newTaskidx)) (*r)["taskstatus"] = 0;
  if (auto v = getView()) v->initTableView(1, data.newTaskList);
  refreshTaskNum();
}

void TaskSceneCtrller::refreshTaskNum() {
  if (auto l = lobby()) l->taskClaimed();
}
