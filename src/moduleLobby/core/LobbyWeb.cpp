// The lobby's web requests (phone binding, double-coin packs, activities,
// recharge rewards, help desk, login notice, push list, nickname count) and
// the task counts with the Wi-Fi pre-download.
#include <algorithm>
#include <ctime>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/Crypto.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/PushStore.h"
#include "qapFW/util/OutsideInput.h"
#include "qapFW/util/UrlTable.h"

// ---- Signed and unsigned requests ---------------------------------------------------

void LobbyShop::reqDoublechestData() {
  auto l = logic();
  if (!l) return;
  const std::string uid = playerId();
  Json params = {{"gameid", MAIN_GAME_ID},
                 {"pn", qap::appPackageName()},
                 {"uid", uid},
                 {"token", platform::md5Hex("uid=" + uid + "&key=" + signingKey("notice"))}};
  // The reply may arrive after the lobby logic has gone, so the callback asks the shop for it
  // again instead of capturing l. The other requests here follow the same rule.
  post(urlTemplate("DoubleChest"), params, [](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l || !reply) return;
    // A failed request leaves the old list in place, while a reply without a boxid array empties
    // it.
    const Json& ids = field(*reply, "boxid");
    s.lists_.doubleChestids = ids.is_array() ? ids : Json::array();
  });
}

void LobbyShop::getMoblieBindStatus() {
  auto l = logic();
  if (!l) return;
  // A package with this switch counts the phone as bound without asking the server.
  if (manager_->dist("disableMoblileBind")) {
    l->playerFacts().setPhoneBound(true);
    return;
  }
  Json params = {{"pid", playerId()}, {"ticket", ticket()}, {"pn", qap::appPackageName()}, {"version", SCRIPT_VERSION}};
  post(urlTemplate("MOBILE_STATUS"), params, [](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l || !reply) return;
    // A reply without ret reads as -1 and so as not bound; the phone is then passed on as null
    // even if the reply carries one.
    const bool bound = getInt(*reply, "ret", -1) == 1;
    const Json phone = bound && has(*reply, "phone") ? field(*reply, "phone") : Json();
    // Stays empty when the reply has no bindReward, so that notePhoneBinding can tell a missing
    // reward from a reward of 0.
    std::optional<int64_t> reward;
    if (has(*reply, "bindReward")) reward = getInt64(*reply, "bindReward");
    l->notePhoneBinding(bound, phone, reward);
  });
}

void LobbyShop::getMoblieBindCode(const std::string& phone, const std::string& flag, HttpJsonCallback callback) {
  auto l = logic();
  if (!l) return;
  std::string pid = playerId(), tk = ticket();
  // The id and the ticket go together: if either is missing, both are replaced by the values of an
  // unknown player. This has to come before the signature, which covers both.
  if (pid.empty() || tk.empty()) pid = "0", tk = "";
  const std::string pn = qap::appPackageName();
  // The digest depends on the order of the fields and on their exact text, so a field changed here
  // must be sent with the same value in params below.
  const std::string sign = platform::md5Hex("pid=" + pid + "&ticket=" + tk + "&pn=" + pn + "&version=" + SCRIPT_VERSION +
                                            "&phone=" + phone + "&flag=" + flag + "&key=" + signingKey("mobileCode"));
  Json params = {{"pid", pid}, {"ticket", tk}, {"pn", pn}, {"version", SCRIPT_VERSION},
                 {"phone", phone}, {"flag", flag}, {"sign", sign}};
  // The callback runs only when a reply came; a caller that shows a waiting state is not told of a
  // failed request.
  post(urlTemplate("MOBILE_CODE_GET"), params, [callback](LobbyShop&, const std::optional<Json>& reply) {
    if (reply && callback) callback(reply);
  });
}

void LobbyShop::userMoblieBind(const std::string& phone, const std::string& code, const std::string& password,
                               const std::string& flag, HttpJsonCallback callback) {
  auto l = logic();
  if (!l) return;
  std::string pid = "0", tk = "";
  // Only a "bind" request from a player with both id and ticket carries the player's identity;
  // with another flag, or with one of the two missing, pid stays "0" and the ticket empty.
  if (flag == "bind" && !playerId().empty() && !ticket().empty()) pid = playerId(), tk = ticket();
  const std::string pn = qap::appPackageName();
  // Read once, because the signed time and the sent time must be the same text.
  const std::string time = std::to_string(int64_t(std::time(nullptr)));
  const std::string imei;
  // Unlike in getMoblieBindCode, the signing key follows the flag directly, without "&key=" before
  // it, and the fields stand in another order; the two texts can't share one builder as they are.
  const std::string sign =
      platform::md5Hex("pid=" + pid + "&ticket=" + tk + "&phone=" + phone + "&code=" + code + "&password=" + password +
                       "&pn=" + pn + "&imei=" + imei + "&time=" + time + "&flag=" + flag + signingKey("mobileBind"));
  Json params = {{"name", ""},       {"pid", pid},   {"ticket", tk},   {"pn", pn},     {"version", SCRIPT_VERSION},
                 {"phone", phone},   {"sign", sign}, {"password", password},           {"time", time},
                 {"code", code},     {"imei", imei}, {"flag", flag}};
  post(urlTemplate("MOBILE_BIND_USER"), params, [callback](LobbyShop&, const std::optional<Json>& reply) {
    if (reply && callback) callback(reply);
  });
}

void LobbyShop::getHuoDongData(HttpJsonCallback callback) {
  auto l = logic();
  // While the announcements already hold an activity list, nothing is requested and the callback
  // does not run either.
  if (!l || !l->announcements().huoDongData.is_null()) return;
  const std::string uid = playerId();
  Json values = {{"uid", uid},
                 {"gameid", MAIN_GAME_ID},
                 {"sign", platform::md5Hex("uid=" + uid + "&key=" + signingKey("activity"))},
                 {"pn", qap::appPackageName()},
                 {"channel", qap::appPackageName()}};
  get(supplantUrl(urlTemplate("NEWHUODONG"), values), [callback](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l || !reply) return;
    // The reply is const, so a copy is trimmed. Trimming comes before the digest check, so the
    // digest, the noted list and the list given to the callback all have the same content.
    std::optional<Json> list = reply;
    qap::keepAtMost(*list, "activity list");
    l->noteActivities(*list, s.CheckHuoDongSign(*list));
    if (l->announcements().isNewHuoDong) l->dispatchEvent(LogicEvent{"MSG_NEW_HUODONG", Json::object()});
    if (callback) callback(list);
  });
}

// The activity list seen last is kept as a digest of its text (a list may
// be long, and the user defaults are rewritten whole on every change); a
// list stored whole by an earlier version still counts as seen.
bool LobbyShop::CheckHuoDongSign(const Json& data) {
  // Null and an empty array or object never count as new, whatever digest is stored.
  if (data.is_null() || ((data.is_array() || data.is_object()) && data.empty())) return false;
  const std::string seen = platform::userDefaults().getString("onlyhuodong", "");
  // The replace handler puts a substitute character for invalid UTF-8, where the default handler
  // would throw. SaveHuoDongSign must dump with the same arguments, or the digest of an unchanged
  // list would differ and the list would show as new again.
  const std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
  return seen.empty() || (seen != platform::md5Hex(text) && seen != text);
}

void LobbyShop::SaveHuoDongSign(const Json& data) {
  auto l = logic();
  // Null data stands for the list the logic holds; without a logic, the digest of the null value
  // itself is stored.
  const Json& d = data.is_null() && l ? l->announcements().huoDongData : data;
  platform::userDefaults().setString("onlyhuodong",
                                     platform::md5Hex(d.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void LobbyShop::getChongZhiJiangLiData() {
  auto l = logic();
  if (!l) return;
  const std::string url =
      supplantUrl(urlTemplate("CHONGZHIJIANGLI_INIT"), {{"pid", playerId()}, {"packageName", qap::appPackageName()}});
  get(url, [](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    // Only the first record of the array is used; an empty or malformed reply leaves the earlier
    // record and amount untouched.
    if (!l || !reply || !reply->is_array() || reply->empty()) return;
    Json rec = (*reply)[0];
    // The [] access adds a null "items" when the record has none, which the erase below takes out
    // again. After that erase the reference is dangling, so every later use of items must stay
    // behind hasItems.
    Json& items = rec["items"];
    const bool hasItems = items.is_array();
    if (!hasItems) rec.erase("items");
    if (hasItems)
      std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
        // Ascending order matters to the loop below, which stops at the first match and so finds
        // the smallest amount.
        return asInt64(field(a, "awardMoney")) < asInt64(field(b, "awardMoney"));
      });
    s.lists_.payInitList = rec;
    // Ends as the lowest awardMoney whose awardStatus is 1, or 0 when there is none. With 50
    // (status 2), 100 (status 1) and 200 (status 1) it becomes 100.
    s.lists_.getPayNum = 0;
    if (hasItems)
      for (const Json& it : items)
        if (getInt(it, "awardStatus") == 1) {
          s.lists_.getPayNum = getInt64(it, "awardMoney");
          break;
        }
    if (hasItems) l->dispatchLogicEvent("MSG_Socket_ChongZhiJiangLi", s.lists_.payInitList);
  });
}

void LobbyShop::requestHTTPHelpDesk() {
  get(urlTemplate("HELPDESK"), [](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l || !reply) return;
    l->setHelpDesk(getString(*reply, "qq"));
    s.pno = getString(*reply, "pno");
    // Sent after setHelpDesk, because the event carries the value held in the contacts, not the
    // one in the reply.
    l->dispatchLogicEvent("MSG_HTTP_HelpDesk", l->contacts().helpDesk);
  });
}

void LobbyShop::requestHTTGongGao(int goOn) {
  auto l = logic();
  if (!l) return;
  l->app().loginStep(LobbyApp::LoginStep::Waiting, LOGIN_LOADING_TIPS0);
  const std::string url = supplantUrl(urlTemplate("GONGGAO"),
                                      {{"pid", 0}, {"packageName", qap::appPackageName()}, {"gameid", MAIN_GAME_ID}});
  get(url, [goOn](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l) return;
    // Comes before the reply is looked at, so a failed request also ends the waiting state set
    // above.
    l->prompts().unblockUI();
    // A failed request goes on as a null body: no notice is noted, but the login check at the end
    // still runs. Returning early here would leave a login with goOn 1 stuck.
    const Json body = reply.value_or(Json());
    const Json& list = field(field(body, "ance"), "resultList");
    if (list.is_array() && !list.empty()) {
      const Json& first = list[0];
      const LobbyAnnouncements& a = l->announcements();
      bool unseen = false;
      if (has(first, "aid")) {
        const int64_t aid = getInt64(first, "aid");
        auto& ud = platform::userDefaults();
        // An id counts as unseen when it differs from the stored one, not only when it is higher.
        // It is stored at once: with 12 stored, a reply with 13 is unseen the first time and seen
        // the next.
        if (aid != ud.getInteger("gongGaoAid", -1)) {
          unseen = true;
          ud.setInteger("gongGaoAid", aid);
        }
      }
      // A notice without content or title keeps the text held so far.
      l->noteNotice(getString(first, "content", a.gongGaoContent), getString(first, "title", a.gongGaotitle), unseen);
    }
    if (goOn == 1) s.screens().checkLogin();
  });
}

void LobbyShop::getCharacterNameChangeHTTP() {
  get(urlTemplate("NAMECHANGE"), [](LobbyShop& s, const std::optional<Json>& reply) {
    // Only the presence of count decides, not its value; a count of 0 also marks the name as
    // changed.
    if (auto l = s.logic(); l && reply) l->playerFacts().setNameChanged(has(*reply, "count"));
  });
}

void LobbyShop::gettuiSongData() {
  auto l = logic();
  if (!l) return;
  // Cleared before the request, so after a failed or refused one no pushes of an earlier call
  // remain.
  l->clearPushes();
  Json params = {{"pid", playerId()}, {"ticket", ticket()}, {"pn", qap::appPackageName()}, {"version", VERSION}};
  post(urlTemplate("PUSH_LIST"), params, [](LobbyShop& s, const std::optional<Json>& reply) {
    auto l = s.logic();
    if (!l || !reply || getInt(*reply, "ret", -1) != 0) return;
    Json info = field(*reply, "pushInfo");
    qap::keepAtMost(info, "push list");
    Json single = pushstore::getSingleTuiSongInfo(), cycle = pushstore::getCycleTuiSongInfo();
    auto shownOnce = [&](const Json& no) {
      return std::any_of(single.begin(), single.end(), [&](const Json& e) { return field(e, "pushNo") == no; });
    };
    auto shownToday = [&](const Json& no) {
      return std::any_of(cycle.begin(), cycle.end(), [&](const Json& e) {
        // Both times are cut to the start of their day, so this compares calendar days, not 24
        // hours: a push last shown at 23:50 may be shown again at 00:10.
        return field(e, "pushNo") == no && qap::get00ofday(getInt64(e, "lastTime")) == qap::get00ofday();
      });
    };
    Json kept = Json::array();
    if (info.is_array())
      for (const Json& e : info) {
        const int type = getInt(e, "pushType", -1);
        const Json& no = field(e, "pushNo");
        // pushType 0 is kept if it was never shown, pushType 1 if it was not shown today; another
        // or a missing pushType is dropped. The inner test also drops an entry without a type or
        // with a type above 2.
        if ((type == 0 && !shownOnce(no)) || (type == 1 && !shownToday(no))) {
          if (has(e, "type") && getInt(e, "type", 99) <= 2) kept.push_back(e);
        }
      }
    if (kept.empty()) return;
    l->notePushes(kept, field(*reply, "globalParms"));
    const std::string bg = getString(field(*reply, "globalParms"), "backgroundPic");
    if (!bg.empty() && !s.screens().isLocalFile(bg)) s.screens().downloadImage(bg, nullptr);
    // The announcement may run long after this callback, once a picture has loaded, so it holds
    // the shop weakly and does nothing if the shop has gone by then.
    std::weak_ptr<LobbyShop> weak = s.weak_from_this();
    auto announce = [weak] {
      if (auto sh = weak.lock())
        sh->after(kPushEventDelay, [](LobbyShop& s2) {
          if (auto l2 = s2.logic()) l2->dispatchEvent(LogicEvent{"MSG_TUISONG_SHOWDIALOG", Json::object()});
        });
    };
    // Only the picture of the first kept push holds back the event; later pictures load in the
    // background. If the first entry has no picture or its file is local, the event is announced
    // at once.
    bool waits = false;
    for (size_t i = 0; i < kept.size(); ++i) {
      const Json& e = kept[i];
      if (getInt(e, "type") != 1) continue;
      const std::string img = getString(e, "content");
      if (img.empty() || s.screens().isLocalFile(img)) continue;
      if (i == 0) {
        waits = true;
        // The download's result is ignored: a failed picture must not keep the dialog from being
        // announced.
        s.screens().downloadImage(img, [announce](bool) { announce(); });
      } else {
        s.screens().downloadImage(img, nullptr);
      }
    }
    if (!waits) announce();
  });
}

// ---- Task counts ------------------------------------------------------------------------

void LobbyShop::getTaskData() {
  // The login state is taken now and compared again after the delay. A call made while logged out
  // is not stopped by that check.
  auto l = logic();
  const bool loggedIn = l && l->userHasLogined();
  after(kTaskDataDelay, [loggedIn](LobbyShop& s) {
    // A login that ended meanwhile (a kick) is not taken back by the lists'
    // requests, which would log in again without a lobby link.
    if (auto lobby = s.logic(); loggedIn && lobby && !lobby->userHasLogined()) {
      echoInfo("getTaskData: the login ended; the task lists are not asked for");
      return;
    }
    for (int kind = 0; kind < 3; ++kind) s.getTaskListData(kind);
  });
}

void LobbyShop::getTaskListData(int kind) {
  auto l = logic();
  if (!l) return;
  // Kinds 0 and 2 are asked over the lobby socket, kind 1 over HTTP and only with a player id, as
  // its URL is built from it.
  if (kind == 0) l->sendLobbySocket(Json{{"opcode", "pt_cl_get_daily_task_list_req"}});
  else if (kind == 2) l->sendLobbySocket(Json{{"opcode", "pt_cl_get_achieve_list_req"}});
  else if (kind == 1 && !playerId().empty()) {
    const std::string url = supplantUrl(urlTemplate("NEWTASK"), {{"pid", playerId()}, {"ticket", ticket()}});
    get(url, [](LobbyShop& s, const std::optional<Json>& reply) { s.onGetNewTaskData(reply); });
  }
}

void LobbyShop::countList(const std::string& entry, const Json& items) {
  auto l = logic();
  if (!l) return;
  int n = 0;
  // A copy, because keepAtMost trims in place and the caller's answer is const.
  Json bounded = items;
  qap::keepAtMost(bounded, entry);
  if (bounded.is_array())
    for (const Json& e : bounded) {
      // A "newTask" entry counts when its taskstatus is -1. The other lists count an entry with
      // status_ 0 whose value has reached its maximum: 5 of 5 counts, 4 of 5 does not, and a
      // missing status_ reads as -1 and does not count.
      if (entry == "newTask") n += getInt(e, "taskstatus") == -1;
      else n += getInt(e, "status_", -1) == 0 && getInt64(e, "value_") >= getInt64(e, "max_");
    }
  // The count must be noted before the total is settled, or the total would be made from the old
  // number.
  l->noteTaskList(entry, n);
  countUnReceivedTaskNum();
}

void LobbyShop::onGetDayTaskData(const Json& answer) { countList("dayTask", field(answer, "items_")); }
void LobbyShop::onGetAchieveData(const Json& answer) { countList("achieveTask", field(answer, "items_")); }

void LobbyShop::onGetNewTaskData(const std::optional<Json>& reply) {
  auto l = logic();
  if (!l) return;
  // Without a list, 0 is noted with false as the last argument, and the total is not settled from
  // here.
  if (!reply || !has(*reply, "list")) {
    l->noteTaskList("newTask", 0, false);
    return;
  }
  countList("newTask", field(*reply, "list"));
}

void LobbyShop::countUnReceivedTaskNum() {
  auto l = logic();
  if (!l) return;
  // No total means that the counts are not settled yet, and no event goes out.
  const std::optional<int> total = l->settleTaskCounts();
  if (!total) return;
  // A total of 3 is sent as {"count": 3}; a total of 0 is sent as null, not as a count of 0.
  l->dispatchEvent(LogicEvent{"MSG_NEW_TASK", *total > 0 ? Json{{"count", *total}} : Json()});
}

// ---- Wi-Fi pre-download -------------------------------------------------------------------

void LobbyShop::wifiDownload() {
  if (manager_->dist("nominigame") || screens_->platformName() == "windows") return;
  if (!platform::isWifiReachable()) return;
  // The order is the download order: these three games come before those of the catalogue.
  std::vector<int> ids = {106, 108, 101};
  for (int id : screens_->miniGameCatalogue()) ids.push_back(id);
  // Stops at the first game that reports true, so one pass starts at most one download.
  // onWiFiDownload runs the pass again when a download ends, which makes the chain.
  for (int id : ids)
    if (wifiDownloading(id)) return;
}

void LobbyShop::onWiFiDownload(const Json& result) {
  // A result without ret counts as failed. The id has to be recorded before the next pass, or a
  // game still marked as downloading would end the chain there.
  if (getInt(result, "ret", -1) != 0 && has(result, "gameId")) failedDownloads_.insert(getInt(result, "gameId"));
  wifiDownload();
}

// True means that the chain should wait at this game; false lets wifiDownload go on to the next
// one, as for a game with no record or one whose version is ready.
bool LobbyShop::wifiDownloading(int gameId) {
  auto l = logic();
  if (!l) return false;
  auto rec = l->app().getMiniGame(gameId);
  if (!rec) return false;
  if (getBool(*rec, "versionReady")) return false;
  // A game whose last download failed stays marked as downloading; the chain
  // goes on past it to the next game instead of stopping for the whole run.
  if (getBool(*rec, "isDownloading")) return !failedDownloads_.count(gameId);
  return screens_->startMiniGameDownload(gameId, *rec);
}
