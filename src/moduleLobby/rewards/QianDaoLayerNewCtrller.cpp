/*
 * Runs the sign-in pop-up's data side: the month's day states, the streak, the awards and the
 * make-up cards live in one shared data record that the view is redrawn from. Starting up
 * subscribes to the lobby's replies, then shows the record cached on the user object or requests a
 * new one. Sign-in and claim replies change that record, update the view and write the result back
 * to the cache. The date has to be set before a record is read, because the month's length and the
 * current day decide how the states are counted. The live pop-up adds month-card coins, activity
 * pictures and a notice list whose last read text is stored per player.
 */
#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "platform/Crypto.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

// The award list of a reply: the records that are objects with a whole days_
// in 1..31; any other entry is left out (logged).
Json checkedAwards(const Json& list) {
  // A null list gives an empty result without a log line; a value of another type is logged as
  // well.
  Json out = Json::array();
  if (!list.is_array()) {
    if (!list.is_null()) echoError("signin: the award list is not a list; no awards shown");
    return out;
  }
  for (const Json& a : list) {
    const Json& d = field(a, "days_");
    const auto days = toInt64(d);
    // The test for a missing number stands before the range tests, which dereference it.
    if (!a.is_object() || !days || *days < 1 || *days > 31) {
      echoError("signin: an award record without a day of the month is left out: %s", a.dump());
      continue;
    }
    out.push_back(a);
  }
  // The view has four boxes, so a longer list is cut to its first four valid records; the log
  // gives the count before the cut.
  if (out.size() > 4) {
    echoError("signin: %d awards given, the first four are shown", int(out.size()));
    out.erase(out.begin() + 4, out.end());
  }
  return out;
}

}  // namespace

// ---- The calendar's controller ----------------------------------------------------------------

SignInCalendarCtrller::SignInCalendarCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // The platform clock supplies a first date, so that a cached record can be read before a reply
  // brings the server's time.
  initTimeInfo(platform::epochSeconds());
}

// Falls back to the global lobby logic when the page has none of its own. Both can be null, so
// callers test the result.
std::shared_ptr<LobbyLogic> SignInCalendarCtrller::lobby() const {
  auto l = getLogic();
  return l ? l : lobbyLogic();
}

void SignInCalendarCtrller::initTimeInfo(int64_t epochSeconds) {
  const signin::Date d = signin::serviceDate(epochSeconds);
  data.curyear = d.year;
  data.curmonth = d.month;
  data.curday = d.day;
  auto [days, week] = signin::dayAndWeek(d.year, d.month);
  data.totalDay = days;
  data.startWeek = week;
}

// Replaces the record's part of data, using totalDay, curday and ply_items, which must be set
// beforehand. The states are parsed into a local first, so a false return leaves the former record
// untouched.
bool SignInCalendarCtrller::resetData(const Json& info) {
  auto states = signin::readDayStates(field(info, "signin_days_"));
  if (!states) {
    echoError("signin: the record's day states are not a list of numbers; the record is not shown");
    return false;
  }
  if (int(states->size()) != data.totalDay)
    echoError("signin: %d day states for a month of %d days; the missing days count as not signed",
              int(states->size()), data.totalDay);
  // The list is fitted before anything is counted, so that the streak and the missed days are
  // worked out on the same list that is kept.
  signin::fitToMonth(*states, data.totalDay);
  data.signin_days = std::move(*states);
  data.signin_award = checkedAwards(field(field(info, "signin_award_"), "signin_award_"));
  // Despite its name, today holds the length of the streak, not a date or a flag for the current
  // day.
  data.today = signin::streakCount(data.signin_days, data.curday);
  data.kebuqian = int(signin::missedDays(data.signin_days, data.curday).size());
  // Starts at zero so that an item list without the card means no cards; the first matching item
  // counts and a negative number is raised to 0.
  data.buqianka = 0;
  for (const Json& i : data.ply_items)
    if (getInt(i, "index_") == signin::kMakeUpCardItem) {
      data.buqianka = int(std::max<int64_t>(0, getInt64(i, "num_")));
      break;
    }
  data.awarddays = signin::awardDays(data.signin_award, data.totalDay);
  // Set last: until then the state and bar getters answer 0.
  data.loaded = true;
  return true;
}

// Order matters here: listeners first, so that a reply finds them; then the items, because reading
// the record counts the cards in them; then the cached record or a request.
void SignInCalendarCtrller::run() {
  auto l = lobby();
  if (!l) {
    echoError("signin: no lobby logic; the pop-up stays empty");
    return;
  }
  // The listeners hold only a weak pointer, so they do not keep the controller alive, and an event
  // that arrives after its end does nothing.
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  auto on = [this, guard](void (SignInCalendarCtrller::*m)(const Json&)) {
    return [this, guard, m](const LogicEvent& e) {
      if (guard.lock()) (this->*m)(e.message);
    };
  };
  listen(l, "MSG_SOCK_pt_lc_get_user_signin_days_ack", on(&SignInCalendarCtrller::pt_lc_get_user_signin_days_ack));
  listen(l, "MSG_SOCK_pt_lc_set_user_signin_days_ack", on(&SignInCalendarCtrller::pt_lc_set_user_signin_days_ack));
  listen(l, "MSG_SOCK_pt_lc_get_user_signin_award_ack", on(&SignInCalendarCtrller::pt_lc_get_user_signin_award_ack));
  listen(l, "MSG_Socket_pt_lc_send_user_data_change_not", on(&SignInCalendarCtrller::pt_lc_send_user_data_change_not));
  listen(l, "MSG_change_chongzhi_btn", on(&SignInCalendarCtrller::buQianKaPayResult));

  // The page's items: the player's, restricted to the item indexes this game uses.
  const Json& items = l->user().items();
  // An empty set of used indexes means no restriction, and every item is kept.
  const auto& used = l->state().gameItems();
  data.ply_items = Json::array();
  if (items.is_array())
    for (const Json& i : items)
      if (used.empty() || used.count(getInt(i, "index_"))) data.ply_items.push_back(i);
  data.payitemslist = l->paymentPacks();
  const Json& cached = l->user().field("signin_info");
  // A record kept from another month (the pop-up was not opened on the
  // first) is that month's: it is asked for again.
  const bool thisMonth = getInt(cached, kRecordMonth) == data.curyear * 100 + data.curmonth;
  // The month mark is year * 100 + month, so March 2025 is 202503. The record is read only if the
  // mark fits, and one that resetData rejects leads to a request like a missing one.
  const bool haveRecord = cached.is_object() && thisMonth && resetData(cached);
  // On the 1st the record is requested even when a cached one was just read.
  if (!haveRecord || data.curday == 1) {
    pt_cl_get_user_signin_days_req();
    afterDaysRequest();
  } else if (auto v = getView()) {
    // With no request under way the buttons are enabled here; otherwise the days reply does it.
    v->enableAllButton();
  }
  // Also drawn without a record, with the getters answering 0; a good days reply draws it again.
  if (auto v = getView()) v->initBaseInfo();
  afterStart();
}

void SignInCalendarCtrller::pt_cl_get_user_signin_days_req() {
  if (auto v = getView()) v->loadingAni();
  if (auto l = lobby()) l->sendLobbySocket({{"opcode", "pt_cl_get_user_signin_days_req"}});
}

// Serves both today and a missed day; the reply handler tells them apart by comparing the day with
// curday. The range is tested before the waiting animation starts, so a rejected day leaves no
// wait behind.
void SignInCalendarCtrller::pt_cl_set_user_signin_days_req(int day) {
  if (day < 1 || day > data.totalDay) {
    echoError("signin: day %d is no day of this month; nothing sent", day);
    return;
  }
  if (auto v = getView()) v->loadingAni();
  if (auto l = lobby()) l->sendLobbySocket({{"opcode", "pt_cl_set_user_signin_days_req"}, {"day", day}});
}

// The argument is an award's days_ value, not a date, although it travels as "day"; the reply's
// "day" is matched against days_ again.
void SignInCalendarCtrller::pt_cl_get_user_signin_award_req(int days) {
  if (auto v = getView()) v->loadingAni();
  if (auto l = lobby()) l->sendLobbySocket({{"opcode", "pt_cl_get_user_signin_award_req"}, {"day", days}});
}

int SignInCalendarCtrller::getQianDaoState(int day) const {
  if (!data.loaded) return 0;
  return signin::dayState(data.signin_days, day);
}

// A 0 can also mean that no record is loaded or that no award has this number of days. A
// successful claim sets the state to 1.
int SignInCalendarCtrller::getAwardState(int days) const {
  if (!data.loaded || data.signin_award.empty()) return 0;
  for (const Json& a : data.signin_award)
    if (getInt(a, "days_") == days) return getInt(a, "state_");
  return 0;
}

int SignInCalendarCtrller::getReSigninDay() const { return signin::reSigninDay(data.signin_days, data.curday); }

double SignInCalendarCtrller::getJinDuScale() const {
  if (!data.loaded) return 0;
  return signin::barFraction(data.today, data.awarddays);
}

int SignInCalendarCtrller::checkDayRow() const { return signin::checkDayRow(data.startWeek, data.totalDay); }

int64_t SignInCalendarCtrller::expectedDailyCoins() const {
  auto l = lobby();
  // A missing or unreadable level counts as 1.
  const Json& level = l ? field(l->playerFacts().vip(), "vipLevel") : Json();
  const int64_t v = level.is_null() ? 1 : asInt64(level, 1);
  if (v > 10) echoError("signin: VIP level %lld is above the table; counted as 10", static_cast<long long>(v));
  // The level is clamped while still 64 bits wide, so 5000000000 becomes 11 instead of losing its
  // high bits in the cast to int.
  return signin::dailyCoins(int(std::clamp<int64_t>(v, -1, 11)));
}

// The key contains the player's guid, so accounts sharing a device keep separate dates. Callers
// use it only once today is known to be signed.
void SignInCalendarCtrller::writeSignInDate() {
  auto l = lobby();
  if (!l) return;
  platform::UserDefaults::instance().setString(signin::dateKeyName(asString(l->user().guid())),
                                               signin::dateText(platform::epochSeconds()));
}

// The wait ends before the result is looked at, so a failed reply releases the page too. A reply
// without "ret" counts as failed.
void SignInCalendarCtrller::pt_lc_get_user_signin_days_ack(const Json& p) {
  if (auto v = getView()) v->unWaitingAni();
  if (p.is_null() || getInt(p, "ret", -1) != 0) return;
  auto l = lobby();
  const Json& info = field(p, "signin_info_");
  if (!info.is_object()) {
    echoError("signin: the days reply carries no record");
    return;
  }
  if (auto v = getView()) v->enableAllButton();
  // The server's time, carried in "buqianka_", replaces the clock's date before the month mark is
  // written and the states are counted. If it cannot be read, the present date stays.
  if (auto t = signin::serverTimeOf(field(info, "buqianka_"))) initTimeInfo(*t);
  if (l) {
    // The mark goes into a copy, as the reply is const. The copy is cached before the record is
    // checked; if resetData rejects it now, the next start rejects it as well and asks again.
    Json kept = info;
    kept[kRecordMonth] = data.curyear * 100 + data.curmonth;
    l->user().set("signin_info", kept);
  }
  if (!resetData(info)) return;
  if (auto v = getView()) v->initBaseInfo();
  // Covers a day signed earlier, for which this session had no sign-in reply.
  if (getQianDaoState(data.curday) == signin::kSigned) writeSignInDate();
}

void SignInCalendarCtrller::pt_lc_set_user_signin_days_ack(const Json& p) {
  auto v = getView();
  if (v) v->unWaitingAni();
  // The default -99 sends a reply without a code to the general refusal branch, not to one of the
  // known results.
  const int ret = getInt(p, "ret", -99);
  auto l = lobby();
  if (ret == 0) {
    const int day = getInt(p, "day");
    // Keeps the index day - 1 further down within the month.
    if (!data.loaded || day < 1 || day > data.totalDay) {
      echoError("signin: the sign-in reply names day %d, not a day of this month; the page is left as it is", day);
      return;
    }
    // The server's streak is taken over, not recounted from the states.
    data.today = std::max(0, getInt(p, "totalday"));
    if (day == data.curday) {
      onTodaySigned();
      writeSignInDate();
    } else {
      // A make-up uses one missed day and one card: 3 missed days and 2 cards become 2 and 1.
      // Neither goes below 0, and signing today changes neither.
      data.kebuqian = std::max(0, data.kebuqian - 1);
      data.buqianka = std::max(0, data.buqianka - 1);
    }
    if (int(data.signin_days.size()) < day) data.signin_days.resize(size_t(day), signin::kUnsigned);
    // Days count from 1 and the list from 0, so day 12 is entry 11. The data is complete before
    // the view is called, so what it reads back includes this day.
    data.signin_days[size_t(day - 1)] = signin::kSigned;
    if (v) {
      v->showQianDaoAni(day);
      v->changeQianDaoBtnState();
      v->changeLianXuState();
      v->changeGiftBoxState();
    }
    // "money_" is the amount won, not the new balance; a negative value becomes 0 and adds
    // nothing.
    updataPlyLobbyData(0, std::max<int64_t>(0, getInt64(p, "money_")));
    if (l && signInBurst()) l->app().coinAnimation(LobbyApp::CoinAnimation::Burst, Json());
  } else if (ret == -1) {
    if (l) l->prompts().qapMessageBox("已经签到了!", "提示");
    if (v) v->changeQianDaoBtnState();
  } else if (ret == -2) {
    if (l) l->prompts().qapMessageBox("补签卡不足!", "提示");
    // The server's answer overrides the local count, and this happens before the button is
    // redrawn.
    data.buqianka = 0;
    if (v) v->changeQianDaoBtnState();
  } else {
    // Any other refusal (-3: the server does not take that day) is shown
    // with its code; the page keeps its state.
    echoError("signin: the server refused the sign-in of day %d with %d", getInt(p, "day"), ret);
    if (l) l->prompts().qapMessageBox("签到失败，请稍后再试（" + std::to_string(ret) + "）", "提示");
  }
}

void SignInCalendarCtrller::pt_lc_get_user_signin_award_ack(const Json& p) {
  auto v = getView();
  if (v) v->unWaitingAni();
  if (p.is_null() || getInt(p, "ret", -1) != 0) return;
  auto l = lobby();
  const int day = getInt(p, "day");
  if (l && claimEffects()) l->dispatchLogicEvent("MSG_change_freecoinNewhint_btn", Json{{"rst", 1}});
  // Marked before the view is told, because the live view's showDaLiBaoAni chooses its panel anew
  // and a claimed gift must no longer count as claimable.
  for (Json& a : data.signin_award)
    if (getInt(a, "days_") == day) a["state_"] = 1;
  if (l && claimEffects()) l->app().coinAnimation(LobbyApp::CoinAnimation::Burst, Json());
  if (v) {
    v->showDaLiBaoAni();
    v->showLingQuAni(day);
  }
  // Mode 1 stores only the award list and ignores the money argument, so no coins are added here.
  updataPlyLobbyData(1, 0);
}

// Writes the page's data back to the cached record: mode 0 after a sign-in (coins, day states,
// streak, cards), any other mode after a claim (awards). It edits a copy, so fields not named here
// survive.
void SignInCalendarCtrller::updataPlyLobbyData(int mode, int64_t money) {
  auto l = lobby();
  if (!l) return;
  Json info = l->user().field("signin_info");
  if (!info.is_object()) info = Json::object();
  // The outer "signin_award_" is an object that holds the streak and, under the same name, the
  // award list; resetData reads that nested path.
  if (!info["signin_award_"].is_object()) info["signin_award_"] = Json::object();
  info[kRecordMonth] = data.curyear * 100 + data.curmonth;
  if (mode == 0) {
    if (money > 0 && l->user().hasLobbyData()) {
      l->user().setCoins(l->user().coins() + money);
      l->dispatchLogicEvent("MSG_change_user_money", Json{{"ret", 0}});
    }
    info["signin_days_"] = data.signin_days;
    info["signin_award_"]["today_"] = data.today;
    l->setItemCount(signin::kMakeUpCardItem, data.buqianka);
  } else {
    info["signin_award_"]["signin_award_"] = data.signin_award;
  }
  l->user().set("signin_info", info);
}

void SignInCalendarCtrller::refreshItems(const Json& items) {
  data.ply_items = items.is_array() ? items : Json::array();
  data.buqianka = 0;
  for (const Json& i : data.ply_items)
    if (getInt(i, "index_") == signin::kMakeUpCardItem) {
      data.buqianka = int(std::max<int64_t>(0, getInt64(i, "num_")));
      break;
    }
  if (auto v = getView()) {
    v->showCardCount();
    v->changeQianDaoBtnState();
  }
}

// A change notice without an item list leaves the items and the card count as they are.
void SignInCalendarCtrller::pt_lc_send_user_data_change_not(const Json& m) {
  const Json& items = field(m, "ply_items_");
  if (items.is_array()) refreshItems(items);
}

// The message only reports success; the count comes from the user object's items.
void SignInCalendarCtrller::buQianKaPayResult(const Json& m) {
  if (getInt(m, "code", -1) != 0) return;
  if (auto l = lobby()) refreshItems(l->user().items());
}

// Returns the first pack with a make-up card among its contents, or null. The default -1 keeps an
// entry without "idx" from matching.
Json SignInCalendarCtrller::findPayItemData() const {
  if (!data.payitemslist.is_array()) return Json();
  for (const Json& p : data.payitemslist) {
    const Json& c = field(p, "content");
    if (!c.is_array()) continue;
    for (const Json& e : c)
      if (asInt64(field(e, "idx"), -1) == signin::kMakeUpCardItem) return p;
  }
  return Json();
}

void SignInCalendarCtrller::getQianDaoKaPayInfo() {
  auto l = lobby();
  if (!l) return;
  // Fetched again at each press, so packs that arrived after the page started are found. The pack
  // found only decides whether to go on; the shop is given the item index.
  data.payitemslist = l->paymentPacks();
  if (findPayItemData().is_null()) {
    l->prompts().qapMessageBox("暂时没有该商品！", "温馨提示");
    return;
  }
  if (LobbyShop* shop = lobbyShopOf(*l)) shop->buyItemEnough(signin::kMakeUpCardItem);
  else echoError("signin: no shop to buy make-up cards");
}

// ---- The live pop-up: month card, pictures, notices ------------------------------------------

std::shared_ptr<QianDaoLayerNew> QianDaoLayerNewCtrller::newView() const {
  return std::dynamic_pointer_cast<QianDaoLayerNew>(getView());
}

void QianDaoLayerNewCtrller::run() {
  // The view reaches this page's own operations (pictures, notices) through it.
  if (auto v = newView()) {
    // The aliasing constructor shares ownership with the base pointer while pointing at this
    // class; the view keeps only a weak pointer, so the two do not hold each other alive.
    v->setLive(std::shared_ptr<QianDaoLayerNewCtrller>(shared_from_this(), this));
    // A pop-up opened on tab 2 or 3 asks for its content now.
    if (v->initTab == 2) requestHTTPActiveImg();
    if (v->initTab == 3) requestHTTPNoticeList();
  }
  if (auto l = lobby()) {
    std::weak_ptr<BaseCtrller> guard = weak_from_this();
    listen(l, "MSG_Socket_pt_lc_get_zzyk_award_ack", [this, guard](const LogicEvent& e) {
      if (guard.lock()) pt_lc_get_zzyk_award_ack(e.message);
    });
  }
  SignInCalendarCtrller::run();
}

// Goes through the shop if there is one, otherwise sends the same opcode directly.
void QianDaoLayerNewCtrller::pt_cl_get_zzyk_award_req() {
  auto l = lobby();
  if (LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr) shop->pt_cl_get_zzyk_award_req();
  else if (l) l->sendLobbySocket({{"opcode", "pt_cl_get_zzyk_award_req"}});
}

void QianDaoLayerNewCtrller::pt_lc_get_zzyk_award_ack(const Json& p) {
  auto l = lobby();
  if (!l) return;
  if (getInt(p, "ret_", -1) == 0) l->app().coinAnimation(LobbyApp::CoinAnimation::MonthCard, p);
  // The status is asked for after a refusal too; only the animation depends on the result.
  if (LobbyShop* shop = lobbyShopOf(*l)) shop->pt_cl_get_zzyk_status_req();
  else l->sendLobbySocket({{"opcode", "pt_cl_get_zzyk_status_req"}, {"flag_", 1}});
}

std::string QianDaoLayerNewCtrller::noticeKeyName() const {
  auto l = lobby();
  return (l ? asString(l->user().guid()) : std::string()) + "gongGao_Key";
}

std::string QianDaoLayerNewCtrller::noticeText(const Json& list) {
  // nlohmann's dump writes object keys in sorted order, so the same list
  // always gives the same text.
  try {
    return list.dump();
  } catch (const std::exception& e) {
    // Empty text never matches a stored list, so the notice dot shows for a list that cannot be
    // encoded.
    echoError("signin: the notice list cannot be encoded: %s", e.what());
    return "";
  }
}

namespace {
Json noticeForm() {
  // The digest covers the game id and the key in exactly this order and spelling; the id must
  // equal the "gameid" sent beside it.
  return {{"gameid", MAIN_GAME_ID},
          {"sign", platform::md5Hex("gameid=" + std::to_string(MAIN_GAME_ID) + "&key=" + signingKey("notice"))}};
}
}  // namespace

// Only decides the dot: it neither fills NoticeList nor marks anything as read, so the tab can
// still load its list.
void QianDaoLayerNewCtrller::checkGongGaoRedPointVisible() {
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  HTTPPostRequest(urlTemplate("NoticeList"), noticeForm(), [this, guard](const std::optional<Json>& reply) {
    if (guard.lock()) onNoticeReply(reply, false);
  });
}

void QianDaoLayerNewCtrller::requestHTTPNoticeList() {
  // Null means not asked yet. The empty array set before sending stops a second press from sending
  // the request again.
  if (!NoticeList.is_null()) return;
  NoticeList = Json::array();
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  HTTPPostRequest(urlTemplate("NoticeList"), noticeForm(), [this, guard](const std::optional<Json>& reply) {
    if (guard.lock()) onNoticeReply(reply, true);
  });
}

void QianDaoLayerNewCtrller::onNoticeReply(const std::optional<Json>& reply, bool forTab) {
  // A reply that arrives once the page has stopped and its view is gone is dropped, so it cannot
  // mark notices as read.
  if (!running && !getView()) return;
  if (!reply || !field(*reply, "notice").is_array()) {
    if (reply) echoError("signin: the notice reply has no notice list");
    return;
  }
  const Json& list = (*reply)["notice"];
  const std::string text = noticeText(list);
  auto& defaults = platform::UserDefaults::instance();
  const std::string stored = defaults.getString(noticeKeyName(), "");
  auto v = newView();
  if (!forTab) {
    // If the player has read notice A and the list is now A and B, the texts differ and the dot
    // shows.
    if (v) v->setNoticeDot(stored.empty() || stored != text);
    return;
  }
  // Opening the tab counts as reading: the dot goes out, the list is shown and its text is stored
  // for the next comparison.
  NoticeList = list;
  if (v) {
    v->setNoticeDot(false);
    v->initTableView(0, list);
  }
  if (stored.empty() || stored != text) defaults.setString(noticeKeyName(), text);
}

void QianDaoLayerNewCtrller::requestHTTPActiveImg() {
  // The flag is set before sending, so changing tabs back and forth sends one request.
  if (ActiveImg) return;
  ActiveImg = true;
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  HTTPPostRequest(urlTemplate("ActivityImg"), Json{{"gameid", MAIN_GAME_ID}}, [this, guard](const std::optional<Json>& reply) {
    if (guard.lock()) onActiveImgReply(reply);
  });
}

void QianDaoLayerNewCtrller::onActiveImgReply(const std::optional<Json>& reply) {
  if (!reply) return;
  if (!reply->is_array() || reply->size() != 2) {
    echoError("signin: the picture reply is not a list of two records; ignored");
    return;
  }
  for (const Json& r : *reply) {
    const auto pos = toInt64(field(r, "position"));
    if (!r.is_object() || !pos || (*pos != 1 && *pos != 2)) {
      echoError("signin: a picture record without slot 1 or 2 is left out");
      continue;
    }
    // Slots become the keys "pos1" and "pos2", which onPressConfirmAward looks up. If both records
    // name the same slot, the later one stays.
    ActiveImgList["pos" + std::to_string(*pos)] = r;
  }
  if (auto v = newView()) v->initActiveImg(ActiveImgList);
}

int linkCodeOf(const Json& record) {
  const auto v = toInt64(field(record, "link"));
  // A link that cannot be read gives 0, which runLink answers with the notice scene.
  return v ? int(*v) : 0;
}

void QianDaoLayerNewCtrller::onPressConfirmAward(int slot) {
  const Json& record = field(ActiveImgList, "pos" + std::to_string(slot));
  runLink(record.is_object() ? linkCodeOf(record) : 0, slot);
}

// Codes 2 to 5 have their own targets; every other code, including 0 for an empty slot, opens the
// notice scene.
void QianDaoLayerNewCtrller::runLink(int code, int slot) {
  auto l = lobby();
  if (!l) return;
  switch (code) {
    case 2:
      l->show("showShopScene");
      break;
    case 3:
      l->startGame("moduleDdz", -1);
      break;
    case 4:
    case 5:
      // The pack is offered in the quick-recharge pop-up, where the player
      // sees it and confirms; nothing is paid at the press.
      if (code == 5 && slot == 1) l->prompts().blockUI("", false);
      l->quickPay(code == 4 ? 20000 : 100000, 3);
      break;
    default:
      l->show("showNoticeScene");
      break;
  }
}

// Passes on only tags 2 and 3; any other, even 4 or 5, becomes 1 and opens the notice scene, so
// this path cannot reach the recharge pop-up.
void QianDaoLayerNewCtrller::onPressTo(int tag) { runLink(tag == 2 || tag == 3 ? tag : 1, 0); }
