/*
 * Applies the online parameters at start, keeps the room list, and starts or re-enters card games,
 * offline games and matches. Room messages are parsed into staged lists and merged into
 * server_datas_, from which the start methods pick a room and build a start record. createGame
 * turns such a record into the running session of the module registry. Match notices wait in
 * matchData_ until a start looks them up by match id. The class works on the LobbyLogic it is part
 * of, reached through self(), and delayed callbacks hold that logic weakly.
 */
#include "moduleLobby/core/LobbyGameLogic.h"

#include <algorithm>
#include <memory>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyTables.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

// Holds parameters that are already at hand. While it is null, getFunctionStatus asks the service;
// any other value is applied without a request.
Json ONLINE_PARAM;
// Entries laid over the served parameters in test mode, where they win over a served value of the
// same key.
Json debugOnlineParamList;

namespace rooms {

// Keeps the digits and drops everything else, so "1,000" gives 1000 and "-5" gives 5.
int64_t digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  // Up to 18 digits fit an int64_t, so stoll cannot overflow; longer runs and texts without a
  // digit give 0.
  if (digits.empty() || digits.size() > 18) return 0;
  return std::stoll(digits);
}

// Copies the record and adds the fields the lobby sorts and filters by, with defaults for what the
// text leaves out. For example "laizi|tax:500|level:2" gives a wild-card room with needMoney 500,
// level 2, maxMoney 0 and max_player_size 1000. Without allFlags only laizi changes the kind. When
// several flags name a kind, the last one stands.
Json parseRoom(const Json& record, bool allFlags) {
  Json room = record;
  room["isLaiZi"] = kClassic;
  room["needMoney"] = 0;
  room["maxMoney"] = 0;
  room["level"] = 0;
  room["max_player_size"] = 1000;
  for (const auto& item : qap::split(getString(record, "ext_param_"), "|")) {
    const auto parts = qap::split(item, ":");
    if (parts.empty()) continue;
    // The flag is compared trimmed, whereas the numeric keys below use the untrimmed part.
    const std::string flag = qap::trim(parts[0]);
    if (flag == "laizi") room["isLaiZi"] = kWildCard;
    else if (allFlags && (flag == "race" || flag == "match")) room["isLaiZi"] = kMatch;
    else if (allFlags && flag == "two") room["isLaiZi"] = kTwoPlayer;
    // Numeric keys match exactly; an item without a value keeps the default.
    if (parts.size() < 2) continue;
    const std::string& key = parts[0];
    if (key == "tax") room["needMoney"] = digitsOf(parts[1]);
    else if (key == "max") room["maxMoney"] = digitsOf(parts[1]);
    else if (key == "level") room["level"] = digitsOf(parts[1]);
    else if (key == "max_player_size") room["max_player_size"] = digitsOf(parts[1]);
  }
  return room;
}

// A negative kind is treated as classic. The result may be empty when no module plays the kind;
// createGame checks for that.
std::string gameModuleOf(int kind) { return qap::modules().moduleOfRoomKind(kind < 0 ? kClassic : kind); }

std::string defaultCardModule() { return gameModuleOf(kClassic); }

// Translates a parsed room into the record a table starts from. Note the change of name:
// max_money_ in the record comes from the maxMoney that parseRoom took from the text, not from a
// field max_money_ of the room.
Json startRecord(const Json& room, const std::string& gameModule, int kind) {
  return {{"gameModule", gameModule},
          {"SocketConfig", {{"socketIp", getString(room, "server_addr_")}, {"socketPort", field(room, "server_port_")}}},
          {"server_name", getString(room, "server_name_")},
          {"isLaiZi", kind},
          {"needMoney", getInt64(room, "needMoney")},
          {"min_money_", getInt64(room, "min_money_")},
          {"max_money_", getInt64(room, "maxMoney")},
          {"level", getInt64(room, "level")}};
}

std::string matchName(int matchType) {
  static const char* const kNames[] = {"3元话费赛",   "10元话费赛", "50元话费赛", "100元话费赛", "300元话费赛",
                                       "500元话费赛", "1千金币赛",  "5千金币赛",  "8千金币赛",   "1元话费赛"};
  // Types count from 1 while the array counts from 0, so type 1 reads the first name and type 10
  // the last. Any other type gives an empty name, and the prompt then simply lacks it.
  return matchType >= 1 && matchType <= 10 ? kNames[matchType - 1] : "";
}

}  // namespace rooms

namespace {

int64_t playerCoins(const LobbyLogic& l) { return l.user().coins(); }

// Test mode depends on IS_TEST_MODE being set at all, not on the value it holds.
bool testMode() { return IS_TEST_MODE.has_value(); }

// A value compared with 1 or 2 counts only as a JSON number.
bool isNumber(const Json& v, int n) { return v.is_number() && v.get<double>() == n; }

void setSwitch(const std::string& key, Json value) { distributionTable()[key] = std::move(value); }

// An online parameter that turns a switch on when it holds the number.
struct OnlineSwitch {
  const char* key;
  // The number can select when a rule applies: needSaled with 2 matches in kOnlineSwitches for
  // every client, with 1 only in kVersionOnlineSwitches, which is read after the version check.
  int value;
  const char* sw;
};

constexpr OnlineSwitch kOnlineSwitches[] = {
    {"hasnewminegame", 1, "hasnewminegame"}, {"forceuseDirectSMS", 1, "forceuseDirectSMS"},
    {"skipQianDaoHuoDon", 1, "skipQianDaoHuoDon"}, {"disablematch", 1, "disablematch"},
    {"disablezjh", 2, "disablezjh"}, {"disableMoblileBind", 1, "disableMoblileBind"}, {"needSaled", 2, "needSaled"},
    {"othergamedownload", 2, "othergamedownload"}, {"skippaySmsConfirm", 1, "skippaySmsConfirm"},
    {"oldLaiZi", 1, "noMergeOldLaizi"}, {"autoPopup", 1, "noAutoPopup"},
    {"lordCardLotteryHide", 1, "lordCardLotteryHide"}, {"smsUseSanWang", 1, "smsUseSanWang"}};

// The rules read only where the client's version is at most ver_codes.
constexpr OnlineSwitch kVersionOnlineSwitches[] = {
    {"minigame", 1, "nominigame"}, {"aliPay", 1, "noAliPay"}, {"skipupgrade", 1, "skipupgrade"},
    {"skipquickpay", 1, "skipquickpay"}, {"disablezjh", 1, "disablezjh"}, {"skipduihuan", 1, "skipduihuan"},
    {"disableMoblileBind", 1, "disableMoblileBind"}, {"disableMoblileBind", 2, "disableMoblileBind"},
    {"disablematch", 2, "disablematch"}, {"needSaled", 1, "needSaled"}, {"othergamedownload", 1, "othergamedownload"},
    {"skipbuyitem", 1, "skipbuyitem"}};

}  // namespace

// A match prompt may still be waiting; its timer must not outlive the object that keeps its id.
LobbyGameLogic::~LobbyGameLogic() {
  if (matchPromptTimer_) platform::scheduler().cancel(matchPromptTimer_);
}

// The cast holds only because this object is always the base part of a LobbyLogic. It is
// unchecked, so the class must not be created by itself.
LobbyLogic& LobbyGameLogic::self() { return static_cast<LobbyLogic&>(*this); }

// ---- Online parameters ----------------------------------------------------------------

void LobbyGameLogic::getFunctionStatus() {
  // Both ways end in continueStart. The parameters are applied first, so that the pay list and the
  // login scene come up with the switches already set.
  if (!ONLINE_PARAM.is_null()) {
    analyseOnlineParam(ONLINE_PARAM);
    continueStart();
    return;
  }
  const std::string url =
      supplantUrl(urlTemplate("GETFUNCTIONSTATUS"), {"pName"}, Json{{"pName", qap::appPackageName() + ".config2"}});
  // The reply can arrive after the lobby is gone; a weak pointer lets the callback notice that and
  // stop.
  std::weak_ptr<LogicBus> weak = self().weak_from_this();
  HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& reply) {
    auto bus = weak.lock();
    if (!bus) return;
    auto& l = static_cast<LobbyLogic&>(*bus);
    // -1: the service keeps no parameters for the package.
    if (reply && reply->is_object()) l.analyseOnlineParam(*reply);
    else echoInfo("online parameters: none applied");
    // Runs whatever the reply was, so a failed request does not keep the player from the login
    // scene.
    l.continueStart();
  });
}

void LobbyGameLogic::continueStart() {
  // The pay list is loaded only when a plug-in manager is installed; the login scene is shown
  // either way.
  if (auto manager = qap::services().pluginManager) manager->LoadpayList();
  self().showLoginScene({{"isFirstRun", true}});
}

// Takes the parameters by value, because the test entries are written into them and the caller's
// copy, such as ONLINE_PARAM, must stay as it was. It works in two stages: rules for every client
// first, then rules that depend on the version.
void LobbyGameLogic::analyseOnlineParam(Json p) {
  if (!p.is_object()) return;
  LobbyLogic& l = self();
  if (testMode() && debugOnlineParamList.is_object())
    for (auto it = debugOnlineParamList.begin(); it != debugOnlineParamList.end(); ++it) p[it.key()] = it.value();
  auto manager = qap::services().pluginManager;
  // Without a manager the version is 0, and any positive ver_codes then ends the method before the
  // version rules.
  const int64_t versionCode = manager ? getInt64(manager->getVersionInfo(), "version_code") : 0;
  // A key that is present with a null value counts as absent.
  auto has = [&](const char* k) { return p.contains(k) && !p[k].is_null(); };
  // Only a JSON number matches, so the text "1" does not trigger a rule.
  auto is = [&](const char* k, int n) { return p.contains(k) && isNumber(p[k], n); };
  // Such a rule can only turn its switch on. A parameter that is missing or holds another number
  // leaves the switch as it was.
  auto on = [&](const OnlineSwitch& r) {
    if (is(r.key, r.value)) setSwitch(r.sw, true);
  };

  // Set on each analysis, so a set without ver_codes goes back to 0 and skips the version rules.
  l.features_.ver_codes = has("ver_codes") ? int(asInt64(p["ver_codes"])) : 0;
  if (has("qq")) l.contacts_.helpDesk = asString(p["qq"]);
  if (has("phone")) l.contacts_.phone = asString(p["phone"]);
  if (has("qqqun")) l.contacts_.qqqun = asString(p["qqqun"]);
  if (has("weixin")) l.contacts_.weixin = asString(p["weixin"]);
  // The parameter is the inverse of the flag: 1 hides, 0 shows, and any other value keeps the
  // present setting. telMar and print below also react only to 1 and 0.
  if (is("hideSigned", 1)) SHOW_SIGNED = false;
  else if (is("hideSigned", 0)) SHOW_SIGNED = true;
  if (is("telMar", 1)) IS_TELMAR = true;
  else if (is("telMar", 0)) IS_TELMAR = false;
  if (is("print", 1)) applyPrintSwitch(1);
  else if (is("print", 0)) applyPrintSwitch(0);
  if (has("jihuomaMsg")) setSwitch("jihuomaMsg", p["jihuomaMsg"]);
  if (has("defaultminigameid")) l.defaultminigameid_ = int(asInt64(p["defaultminigameid"]));
  // Download addresses of the other games: only web addresses are kept.
  for (auto [key, slot] : {std::pair{"MajongURL", &MajongURL_}, std::pair{"NiuNiuURL", &NiuNiuURL_}}) {
    if (!has(key)) continue;
    const std::string url = asString(p[key]);
    // A rejected address leaves the slot untouched, so the earlier address stays in use.
    if (isWebAddress(url)) *slot = url;
    else echoError("online parameter %s is no http or https address; ignored", key);
  }
  if (has("MajongPn")) MajongPn_ = asString(p["MajongPn"]);
  if (has("NiuNiuPn")) NiuNiuPn_ = asString(p["NiuNiuPn"]);
  for (const auto& r : kOnlineSwitches) on(r);
  if (has("forceSmsMid")) setSwitch("forceSmsMid", p["forceSmsMid"]);
  // The number 1 turns the month card off here. startGameByTypLevel2 reads noMonthCard and then
  // skips its offer of a cheaper room.
  if (is("monthCard", 1)) {
    setSwitch("noMonthCard", true);
    setSwitch("noMonthCardTmp", true);
  }

  // Keys whose meaning depends on the client version.
  if (l.features_.ver_codes == 0 || l.features_.ver_codes > versionCode) return;
  // Reached only when ver_codes is not 0 and not above the client's version_code: with ver_codes
  // 30, a client of version 35 gets here and one of version 25 does not. Each call records a 1 in
  // its slot and turns on the switch; the slot is never set back here.
  auto field1 = [&](const char* k, int& slot, const char* sw) {
    if (!is(k, 1)) return;
    slot = 1;
    setSwitch(sw, true);
  };
  field1("jihuoma", l.features_.jihuoma, "nojihuoma");
  field1("vip", l.features_.vip, "novip");
  field1("promotion", l.features_.promotion, "nopromotion");
  field1("exitgame", l.features_.exitgame, "noexitgame");
  field1("activity", activity_, "noactivity");
  field1("minigamedownload", l.features_.minigamedownload, "nominigamedownload");
  field1("gonggao", l.features_.gonggao, "nogonggao");
  // Unlike the rules around it, this one writes the switch either way: 1 gives true and any other
  // value false. paySelect below does the same.
  if (has("youxigonggao")) setSwitch("noyouxigonggao", isNumber(p["youxigonggao"], 1));
  field1("safe", l.features_.safe, "nosafe");
  field1("guidhelp", l.features_.guidhelp, "noguidhelp");
  field1("evaluate", evaluate_, "noevaluate");
  field1("checkapple", checkapple_, "checkapple");
  for (const auto& r : kVersionOnlineSwitches) on(r);
  // An empty list is ignored, so it does not clear a list set earlier.
  if (has("noPayList") && p["noPayList"].is_array() && !p["noPayList"].empty()) setSwitch("noPayList", p["noPayList"]);
  for (int n : {1, 2, 3})
    if (is("forceusesimtyp", n)) setSwitch("forceusesimtyp", n);
  if (is("nojumpToExtend", 1)) setSwitch("jumpToExtend", false);
  if (is("noshowPingCoo", 1)) setSwitch("showPingCoo", false);
  if (has("paySelect")) setSwitch("paySelect", isNumber(p["paySelect"], 1));
  if (has("nYueKaType"))
    if (auto n = toInt64(p["nYueKaType"])) setSwitch("nYueKaType", *n);
  if (has("kuaisuerren")) {
    // A value that cannot be read as a number becomes 0. The value 1 is a plain "on" and gives 30;
    // others are taken as they are, so 50 gives 50.
    int64_t n = toInt64(p["kuaisuerren"]).value_or(0);
    setSwitch("nQuickErRen", n == 1 ? 30 : n);
  }
  // An unreadable value is stored as -3, so the switch is set whenever the parameter is present.
  if (has("payMidDefault")) setSwitch("payMidDefault", toInt64(p["payMidDefault"]).value_or(-3));
}

// ---- Room list and server status -------------------------------------------------------

void LobbyGameLogic::readServerStatus(const Json& list) {
  // An answer without a list changes nothing; the rooms known so far stay.
  if (!list.is_array()) return;
  // The staged list is replaced as a whole, so rooms the new list leaves out disappear at the
  // merge.
  server_datas_tmp_ = Json::array();
  // With this switch on, wild-card rooms are taken from the second server message only. This list
  // drops its own, which keeps the merged list from holding wild-card rooms of both sources.
  const bool oldWildCard = self().app().dist("noMergeOldLaizi");
  for (const auto& record : list) {
    // Records without ext_param_ are passed over, since the kind, level and limits are read from
    // it.
    if (!record.is_object() || !record.contains("ext_param_")) continue;
    Json room = rooms::parseRoom(record, true);
    if (getInt(room, "isLaiZi") == rooms::kWildCard && oldWildCard) continue;
    server_datas_tmp_.push_back(std::move(room));
  }
  mergeServerStatus();
}

// The counterpart of the filter in readServerStatus: it works only with the switch on and keeps
// only wild-card rooms. The text is read without the match and two-player flags, so laizi is the
// one flag that can set the kind.
void LobbyGameLogic::pt_lc_server_data_not2_handler(const Json& packet) {
  if (!self().app().dist("noMergeOldLaizi")) return;
  server_not2_tmp_ = Json::array();
  for (const auto& record : field(packet, "server_datas_")) {
    if (!record.is_object() || !record.contains("ext_param_")) continue;
    Json room = rooms::parseRoom(record, false);
    if (getInt(room, "isLaiZi") == rooms::kWildCard) server_not2_tmp_.push_back(std::move(room));
  }
  mergeServerStatus();
}

// Rebuilds server_datas_ from both staged lists, so the two messages may come in either order and
// a new one of either kind does not lose the rooms of the other. A staged list that is no array
// adds nothing.
void LobbyGameLogic::mergeServerStatus() {
  LobbyLogic& l = self();
  Json merged = Json::array();
  for (const Json* list : {&server_datas_tmp_, &server_not2_tmp_})
    if (list->is_array())
      for (const auto& room : *list) merged.push_back(room);
  // The list starts over here: online counts patched in by status notices and the order left by
  // the start methods' sorting are gone.
  l.server_datas_ = std::move(merged);
  registerPluginGames();
  // The rest concerns a game the player still has to return to, which had to wait for the room
  // list.
  if (!l.marks_.gameToReEnter()) return;
  l.prompts().unblockUI();
  // A player who already sits in a real game is not moved; the pending re-entry is just settled.
  if (l.state().currentState() != stateInRealGame) {
    const Json& status = l.user().field("ply_status_");
    l.work().reEnterGame(getInt(status, "game_id_"), getInt(status, "game_server_id_"));
  } else {
    l.marks_.reEnterSettled();
  }
}

// Offers a plug-in game only when the merged list has at least one room with its game id, so it
// must run after server_datas_ is replaced.
void LobbyGameLogic::registerPluginGames() {
  LobbyLogic& l = self();
  if (l.app().dist("disablezjh")) return;
  for (auto it = PLUGINS_GAMES.begin(); it != PLUGINS_GAMES.end(); ++it) {
    const Json& g = it.value();
    const int64_t id = getInt64(g, "GAME_ID");
    const bool hasServers = std::any_of(l.server_datas_.begin(), l.server_datas_.end(),
                                        [id](const Json& room) { return getInt64(room, "game_id_") == id; });
    if (!hasServers) continue;
    l.app().initBigGameInfo(int(id), {{"key", it.key()},
                                      {"order", 1},
                                      {"game_module", getString(g, "GAME_Module")},
                                      {"game_name", getString(g, "GAME_NAME")},
                                      {"version", getString(g, "version")},
                                      {"icon", getString(g, "iconFile")}});
  }
}

void LobbyGameLogic::pt_lc_get_server_status_ack_handler(const Json& packet) {
  // An answer without ret_ counts as -1 and so as a failure; the known room list is kept.
  if (getInt(packet, "ret_", -1) != 0) {
    self().prompts().qapMessageBox("服务器异常", "网络错误");
    return;
  }
  readServerStatus(field(packet, "server_status_"));
}

void LobbyGameLogic::pt_lc_server_data_not_handler(const Json& packet) {
  // Parsed and merged like the status answer's list, so that every reader
  // finds the kind, level and money fields it needs.
  readServerStatus(field(packet, "server_datas_"));
}

void LobbyGameLogic::pt_lc_server_status_not_handler(const Json& packet) {
  LobbyLogic& l = self();
  const Json& list = field(packet, "server_status_");
  l.server_status_ = list.is_array() ? list : Json::array();
  // Collects the counts by server id first, so each room needs a single lookup. If a server is
  // named twice, its last count stands.
  std::map<int64_t, int64_t> online;
  for (const auto& s : l.server_status_) online[getInt64(s, "server_id_")] = getInt64(s, "online_num_");
  for (auto& room : l.server_datas_) {
    // A room the notice does not name keeps its count.
    auto it = online.find(getInt64(room, "server_id_"));
    if (it == online.end()) continue;
    room["online_player_num_"] = it->second;
    // A room is nearly full when fewer than 10 places are left: with a capacity of 1000, 990
    // players pass and 991 trigger a request for a new list. One request is enough, so the loop
    // ends there and later rooms keep the counts they had.
    if (it->second > getInt64(room, "max_player_size", 1000) - 10) {
      l.sendLobbySocket({{"opcode", "pt_cl_server_data_req"}});
      break;
    }
  }
}

// Finds the room with the highest entry sum the player can pay. Sorting by min_money_ downwards
// makes the first fitting room the right one: with rooms at 20000, 5000 and 1000 and 6000 coins it
// is the one at 5000. The sort works on the shared list, so the order stays changed for later
// readers.
Json LobbyGameLogic::findSockconfig(const std::string& gameModule, int kind) {
  LobbyLogic& l = self();
  auto& list = l.server_datas_;
  std::stable_sort(list.begin(), list.end(),
                   [](const Json& a, const Json& b) { return getInt64(a, "min_money_") > getInt64(b, "min_money_"); });
  // Kinds other than wild-card and two-player are looked up as classic.
  const int wanted = (kind == rooms::kWildCard || kind == rooms::kTwoPlayer) ? kind : rooms::kClassic;
  const int64_t coins = playerCoins(l);
  for (const auto& room : list)
    if (getInt(room, "isLaiZi") == wanted && getInt64(room, "min_money_") <= coins)
      return rooms::startRecord(room, gameModule, wanted);
  // No room fits: SocketConfig is the number -1 instead of an object, which startGame tests before
  // it starts anything.
  return {{"gameModule", gameModule}, {"SocketConfig", -1}, {"server_name", ""}, {"isLaiZi", wanted},
          {"needMoney", 0},           {"min_money_", 0},    {"max_money_", 0},   {"level", 0}};
}

// ---- Game start and re-entry ---------------------------------------------------------------

void LobbyGameLogic::startGameByTypLevel(int kind, int level) {
  LobbyLogic& l = self();
  // While a game exit is still marked, the player is taken back to that game and no new one
  // starts.
  if (l.marks_.onGameExit()) {
    l.prompts().unblockUI();
    l.gobackGameforonExitConfirm();
    return;
  }
  // A wild-card start goes by way of the rule tip; the start itself follows from there, with
  // goOnLaiZi calling startGameByTypLevel2.
  if (kind == rooms::kWildCard) {
    l.work().showLaiZiTips(level);
    return;
  }
  startGameByTypLevel2(kind, level);
}

// Takes the first room of the kind and level and lets it decide the outcome: a start, a shortage
// prompt or a refusal for too many coins. No second room is tried.
void LobbyGameLogic::startGameByTypLevel2(int kind, int level) {
  LobbyLogic& l = self();
  auto& list = l.server_datas_;
  // Sorting by players online, upwards, makes the first match the emptiest room and so spreads the
  // players. The shared list is reordered by this.
  std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
    return getInt64(a, "online_player_num_") < getInt64(b, "online_player_num_");
  });
  const int64_t coins = playerCoins(l);
  for (const auto& room : list) {
    if (getInt(room, "isLaiZi") != kind || getInt64(room, "level") != level) continue;
    const int64_t minMoney = getInt64(room, "min_money_");
    if (coins < minMoney) {
      // Keeps the name of the room the player could not enter.
      l.gotoGameName_ = getString(room, "server_name_");
      // Without the month card the shortage goes straight to the pay offer for this room's entry
      // sum.
      if (l.app().dist("noMonthCard")) {
        l.app().onNeedMoney("gameenter", minMoney, 1);
        return;
      }
      // The richest room of the kind that the player can afford.
      const Json* cheaper = nullptr;
      // With 800 coins and rooms of the kind at 100, 500 and 5000, the room at 500 is chosen. The
      // level is not compared, as a cheaper room normally has another one.
      for (const auto& other : list)
        if (getInt(other, "isLaiZi") == kind && getInt64(other, "min_money_") <= coins &&
            (!cheaper || getInt64(other, "min_money_") > getInt64(*cheaper, "min_money_")))
          cheaper = &other;
      // With no cheaper room and no relief left, all that remains is an offer: the gift pack if it
      // is due, else the pay offer.
      if (!cheaper && l.facts_.reliefTimes() <= 0) {
        if (l.giftOfferDue()) l.showGiftOffer();
        else l.app().onNeedMoney("gameenter", minMoney, 1);
        return;
      }
      // An empty record tells the prompt that there is no cheaper room, which happens only while
      // relief is still left.
      l.work().showYouXiBiBuZu(cheaper ? rooms::startRecord(*cheaper, rooms::gameModuleOf(kind), kind) : Json());
      return;
    }
    const int64_t ceiling = getInt64(room, "maxMoney");
    // Keeps rich players out of low rooms. With maxMoney 10000, a player with 10000 coins may
    // enter and one with 10001 is sent to a higher room. Level 3, a limit of 0 and test mode are
    // exempt.
    if (level != 3 && ceiling != 0 && !testMode() && ceiling < coins) {
      l.work().showYouXiTanChu(
          {{"type", 1}, {"msg", "别在低倍率场欺负小农民啦，赶快去高倍率场劫富济贫吧！"}, {"gameType", kind}}, nullptr);
      return;
    }
    realStartGame(rooms::startRecord(room, rooms::gameModuleOf(kind), kind));
    return;
  }
  l.prompts().qapMessageBox("服务器配置出错", "服务器错误");
}

// Starts the best room the player can pay for, without a level being chosen.
void LobbyGameLogic::startGame(const std::string& gameModule, int kind) {
  LobbyLogic& l = self();
  l.prompts().blockUI();
  if (l.marks_.onGameExit()) {
    l.prompts().unblockUI();
    l.gobackGameforonExitConfirm();
    return;
  }
  Json record = findSockconfig(gameModule, kind);
  // Nothing affordable was found, so the classic level 1 start takes over; it has the prompts for
  // a shortage that this method lacks.
  if (record["SocketConfig"] == -1) {
    startGameByTypLevel(rooms::kClassic, 1);
    return;
  }
  realStartGame(record);
}

// The common step of every online start: end the old session, make the new one from the record's
// module, register it, then hand it the record. If the module cannot be loaded or makes no
// session, the player gets a message and no session is registered, which callers can tell from the
// registry.
void LobbyGameLogic::createGame(const Json& record) {
  LobbyLogic& l = self();
  // The old session ends before the new module is loaded, so two sessions never run side by side.
  qap::modules().endRunning();
  l.LobbyRouter::showFakeLoadingScene("moduleMainGame");
  const std::string module = getString(record, "gameModule");
  auto& modules = qap::modules();
  std::shared_ptr<qap::GameLogic> game;
  // makeGameLogic is called only after the module has loaded; an empty name is not tried at all.
  if (!module.empty() && modules.load(module)) game = modules.makeGameLogic(module);
  if (!game) {
    // The player stays in the lobby instead of waiting for a table that never comes.
    if (module.empty())
      echoError("realStartGame: no game module plays rooms of kind %d; not started", int64_t(getInt(record, "isLaiZi")));
    else
      echoError("realStartGame: module %s has no game session; not started", module);
    l.prompts().unblockUI();
    l.prompts().qapMessageBox(kGameNotBuiltYet, "提示");
    return;
  }
  // The session is registered and the state switched before it receives its record, so code that
  // runs on receiving it already finds the game as the running one.
  qap::modules().setRunning(game, module);
  l.state().setCurrentState(stateInRealGame);
  // A card table takes the room's start record; another session takes it as its configuration.
  if (LobbyTable* table = lobbyTableOf(game.get())) table->setCurSocketConfigList(record);
  else game->setGameConfig(record);
}

void LobbyGameLogic::realStartGame(const Json& record) {
  createGame(record);
  const int kind = getInt(record, "isLaiZi");
  // Classic and any kind not named here are counted as happy; a two-player room of level 1 is
  // counted as two1.
  const std::string name = kind == rooms::kWildCard ? "laizi" : kind == rooms::kTwoPlayer ? "two" : "happy";
  // Counted as the name followed by the level (laizi2).
  self().app().addLogDdefine("gameType", name, getInt(record, "level"));
}

// Returns the player to the very server named by the status, with no check of coins or limits as
// in a fresh start.
void LobbyGameLogic::reEnterGame(int gameId, int serverId) {
  LobbyLogic& l = self();
  l.prompts().unblockUI();
  for (const auto& room : l.server_datas_) {
    if (getInt(room, "game_id_") != gameId || getInt(room, "server_id_") != serverId) continue;
    const int kind = getInt(room, "isLaiZi");
    Json record = rooms::startRecord(room, rooms::gameModuleOf(kind), kind);
    // A re-entry differs from a normal start in the record: it carries no server name and is
    // marked with isErrjoin.
    record.erase("server_name");
    record["isErrjoin"] = 1;
    realStartGame(record);
    l.marks_.reEnterSettled();
    return;
  }
  echoInfo("reEnterGame: room %d of game %d is not listed", int64_t(serverId), int64_t(gameId));
  // Settled here as well as after a start, so that a room that is gone does not leave the re-entry
  // pending for the next merge.
  l.marks_.reEnterSettled();
}

// Starts the offline three-player table. The caller has set the robot flag beforehand, so each way
// out without a game takes it back.
void LobbyGameLogic::startRobotGame() {
  LobbyLogic& l = self();
  // Clears the registered session first, so that a failed start leaves none behind.
  qap::modules().setRunning(nullptr, "");
  if (l.app().dist("checkapple") && !l.userHasLogined()) {
    // No offline game before login here: the flag set by the caller goes too.
    l.state().setRobot(false);
    // The box can stay open for as long as the player likes, so its button holds the logic weakly.
    std::weak_ptr<LogicBus> weak = l.weak_from_this();
    l.prompts().confirmBox({"使用该功能需要登录，你现在登录吗？", "登录", "暂时不",
                        [weak] {
                          if (auto bus = weak.lock()) static_cast<LobbyLogic&>(*bus).work().showLoginTypeLayer();
                        },
                        nullptr, ""});
    return;
  }
  auto& modules = qap::modules();
  const std::string module = rooms::defaultCardModule();
  std::shared_ptr<qap::GameLogic> game;
  if (!module.empty() && modules.load(module)) game = modules.makeGameLogic(module);
  if (!game) {
    echoError("startRobotGame: no three-player game session; not started");
    l.state().setRobot(false);
    return;
  }
  qap::modules().setRunning(game, module);
  l.state().setCurrentState(stateInSingleGame);
  if (LobbyTable* table = lobbyTableOf(game.get())) {
    // The table must know it is an offline one before its scene is shown.
    table->setIsRobot(1);
    table->showGameScene();
  }
  l.app().addLogDdefine("gameType", "robot", 1);
}

// ---- Matches -------------------------------------------------------------------------------

void LobbyGameLogic::pt_lc_match_perpare_notf_handler(const Json& packet) {
  LobbyLogic& l = self();
  match_totoal_round_ = getInt64(packet, "totoal_round_");
  l.matchState().setCurrentScore(getInt64(packet, "current_score_"));
  Json notice = packet;
  // Assumes a changed server until the loop finds the earlier notice of this match naming the same
  // one; a match seen for the first time therefore also carries 1.
  notice["server_id_change"] = 1;
  bool removed = false;
  if (matchData_.is_array()) {
    Json kept = Json::array();
    for (const auto& entry : matchData_) {
      // Earlier entries of the same match are left out of the kept list, so that after the push
      // below the match is listed once, with its newest data.
      if (getInt64(entry, "match_id_") != getInt64(packet, "match_id_")) {
        kept.push_back(entry);
        continue;
      }
      removed = true;
      if (getInt64(field(entry, "data_"), "server_id_") == getInt64(field(packet, "data_"), "server_id_"))
        notice["server_id_change"] = 0;
    }
    matchData_ = std::move(kept);
  } else {
    matchData_ = Json::array();
  }
  // A match counts as new when no earlier notice of it was waiting.
  notice["newMatch"] = !removed;
  // The notice has to be in matchData_ before the prompt is shown, because startMatchGame finds
  // the match there by its id.
  matchData_.push_back(notice);
  showMatchTips(notice);
  matchLost_ = nullptr;
}

void LobbyGameLogic::showMatchTips(const Json& notice) {
  LobbyLogic& l = self();
  l.prompts().unblockUI();
  const std::string name = rooms::matchName(getInt(notice, "match_type_"));
  // A running session must not be broken off by a match. In a real game the player is told to go
  // back to the lobby; otherwise nothing is shown.
  if (qap::modules().gameLogic) {
    // The offline game or a mini-game: the notice waits in matchData_.
    if (l.state().currentState() != stateInRealGame) return;
    l.matchState().announce(notice);
    l.prompts().qapMessageBox("您有一场" + name + "即将开始，返回大厅立即进入比赛！", "提示");
    return;
  }
  // The box starts the match on its button or, at the latest, after 2 s; once.
  auto started = std::make_shared<bool>(false);
  std::weak_ptr<LogicBus> weak = l.weak_from_this();
  const int64_t matchId = getInt64(notice, "match_id_");
  auto start = [weak, started, matchId] {
    if (*started) return;
    *started = true;
    if (auto bus = weak.lock()) {
      auto& lobby = static_cast<LobbyLogic&>(*bus);
      // After a press on the button the timer is no longer needed; cancelling it also keeps it
      // from closing a box that is shown later.
      if (lobby.matchPromptTimer_) platform::scheduler().cancel(lobby.matchPromptTimer_);
      lobby.matchPromptTimer_ = 0;
      lobby.startMatchGame(rooms::gameModuleOf(rooms::kMatch), matchId, 0);
    }
  };
  // A newer notice takes over the prompt: the older timer is dropped, and only the newest match
  // starts by itself.
  if (matchPromptTimer_) platform::scheduler().cancel(matchPromptTimer_);
  l.prompts().confirmBox({"您有一场" + name + "即将开始，准备进入比赛界面。", "确定", "", start, nullptr, "通知信息"});
  matchPromptTimer_ = platform::scheduler().scheduleOnce(kMatchPromptWait, [weak, start] {
    if (auto bus = weak.lock()) {
      auto& lobby = static_cast<LobbyLogic&>(*bus);
      // The timer has fired, so its id is cleared before start() runs and nothing tries to cancel
      // a spent timer.
      lobby.matchPromptTimer_ = 0;
      lobby.prompts().closeConfirmBox();
    }
    start();
  });
}

// Builds the start record of a match from its notice. The address and name come from the nested
// data_, the match fields from the notice itself. Coin limits play no part in a match, so level
// and sums are fixed values, and totoal_round keeps the spelling the table's fields are filled
// from.
Json LobbyGameLogic::matchStartRecord(const Json& notice, int kind) const {
  const Json& server = field(notice, "data_");
  return {{"gameModule", rooms::gameModuleOf(rooms::kMatch)},
          {"level", 0},
          {"min_money_", 1},
          {"max_money_", 1},
          {"needMoney", 0},
          {"SocketConfig", {{"socketIp", getString(server, "server_addr_")}, {"socketPort", field(server, "server_port_")}}},
          {"server_name", getString(server, "server_name_")},
          {"isLaiZi", kind},
          {"match_id", getInt64(notice, "match_id_")},
          {"match_order_id", getInt64(notice, "match_order_id_")},
          {"current_score", getInt64(notice, "current_score_")},
          {"round_index", getInt64(notice, "round_index_")},
          {"totoal_round", getInt64(notice, "totoal_round_")}};
}

void LobbyGameLogic::startMatchGame(const std::string& gameModule, int64_t matchId, int wildCardFlag) {
  if (matchData_.is_array())
    for (const auto& entry : matchData_) {
      if (getInt64(entry, "match_id_") != matchId) continue;
      // Only a flag of exactly 1 gives kind 1; every other value gives 0.
      Json record = matchStartRecord(entry, wildCardFlag == 1 ? 1 : 0);
      // The caller's module replaces the one matchStartRecord puts in.
      record["gameModule"] = gameModule;
      realStartMatchGame(record);
      return;
    }
  self().prompts().qapMessageBox("进入比赛错误，不存在本场比赛。", "温馨提示");
}

// Starts from the notice passed in and does not look into matchData_, so the match need not be
// listed there.
void LobbyGameLogic::startMatchGames(const Json& notice) { realStartMatchGame(matchStartRecord(notice, rooms::kMatch)); }

void LobbyGameLogic::realStartMatchGame(const Json& record) {
  createGame(record);
  // The table is fetched from the registry, since createGame reports no result. After a failed
  // start, or with a session that is no card table, there is nothing to receive the match fields.
  LobbyTable* table = lobbyTableOf(qap::modules().gameLogic.get());
  if (!table) return;
  // A field the server left out stays null rather than stopping the start.
  table->setMatchFields({{"isMatch", 1},
                        {"curMatchID", field(record, "match_id")},
                        {"curMatchOrderID", field(record, "match_order_id")},
                        {"curMatchScore", field(record, "current_score")},
                        {"curMatchRound", field(record, "round_index")},
                        {"curMatchTRound", field(record, "totoal_round")}});
}

void LobbyGameLogic::reEnterMatchGame(int gameId, int serverId) {
  LobbyLogic& l = self();
  l.prompts().unblockUI();
  // The match to re-enter: the one set aside for it, else the pending
  // notice that named this server.
  Json source = rematchData_;
  // The search does not stop at the first hit, so if several pending notices name the server, the
  // last one is used. It is skipped when rematchData_ holds a match.
  if (!source.is_object() && matchData_.is_array())
    for (const auto& entry : matchData_)
      if (getInt(field(entry, "data_"), "server_id_") == serverId) source = entry;
  const Json* room = nullptr;
  for (const auto& r : l.server_datas_)
    if (getInt(r, "game_id_") == gameId && getInt(r, "server_id_") == serverId) room = &r;
  // Both parts are needed: the room gives the address and the notice the match. If either is
  // missing, the re-entry is settled so it is not tried again, and the message comes after the
  // move to the lobby.
  if (!room || !source.is_object()) {
    // The lobby link is fine: the player goes back to the lobby, told why.
    echoError("reEnterMatchGame: no room %d of game %d or no match of it; not re-entered", int64_t(serverId),
              int64_t(gameId));
    l.marks_.reEnterSettled();
    l.work().goBackToMain();
    l.prompts().qapMessageBox("进入比赛错误，不存在本场比赛。", "温馨提示");
    return;
  }
  Json record = matchStartRecord(source, rooms::kClassic);
  // Address and name come from the present room list and replace those of the notice, which may
  // name another server when the match came from rematchData_.
  record["SocketConfig"] = {{"socketIp", getString(*room, "server_addr_")}, {"socketPort", field(*room, "server_port_")}};
  record["server_name"] = getString(*room, "server_name_");
  record["isErrjoin"] = 1;
  realStartMatchGame(record);
  // Settled only after the start has been made, as in reEnterGame.
  l.marks_.reEnterSettled();
}

// Asks for the state of one round; match, order and round together identify it, all three taken
// from the notice.
void LobbyGameLogic::pt_cl_match_require_status_req(const Json& notice) {
  self().sendLobbySocket({{"opcode", "pt_cl_match_require_status_req"},
                          {"match_id_", getInt64(notice, "match_id_")},
                          {"match_order_id_", getInt64(notice, "match_order_id_")},
                          {"round_index_", getInt64(notice, "round_index_")}});
}

void LobbyGameLogic::pt_cl_get_match_sign_count_req(int64_t matchId) {
  self().sendLobbySocket({{"opcode", "pt_cl_get_match_sign_count_req"}, {"match_id_", matchId}});
}

void LobbyGameLogic::pt_lc_match_result_notf_handler(const Json& packet) {
  LobbyLogic& l = self();
  // A match with a result is over, so its notice is removed and startMatchGame can no longer find
  // it.
  if (matchData_.is_array()) {
    Json kept = Json::array();
    for (const auto& entry : matchData_)
      if (getInt64(entry, "match_id_") != getInt64(packet, "match_id_")) kept.push_back(entry);
    matchData_ = std::move(kept);
  }
  // Stored before anything is shown or sent, so the result is there for the scene and for the
  // listeners.
  matchResult_ = packet;
  // In the lobby the result scene opens at once. In any other state the result is marked as
  // waiting and announced as an event, and the running screen is left alone.
  if (l.state().currentState() == stateInLobby) {
    l.work().showBiSaiWinScene();
    return;
  }
  l.matchState().setResultWaiting(true);
  l.dispatchLogicEvent("MSG_Socket_pt_lc_match_result_notf_notf", packet);
}

void LobbyGameLogic::pt_lc_match_unfinished_notf_handler(const Json& packet) {
  const Json& info = field(packet, "match_info_");
  // Keeps the match details beyond the call; the scene gets only the fields it needs, and one that
  // the server left out is passed as null.
  matchInfoNot_ = info;
  self().work().showBiSaiFailScene({{"noti", 1},
                                    {"typ", 0},
                                    {"match_id_", field(info, "match_id_")},
                                    {"match_type_", field(info, "match_type_")},
                                    {"match_order_id_", field(info, "match_order_id_")},
                                    {"matchsystype", field(info, "match_start_type_")}});
}

void LobbyGameLogic::pt_lc_match_status_notf_handler(const Json& packet) {
  LobbyLogic& l = self();
  LobbyMatch& match = l.matchState();
  // The match state is filled before the event goes out, so a listener that reads it sees the new
  // score, rank and number of unfinished tables.
  match.set("waitEnd", 1);
  for (const char* k : {"current_score_", "current_rank_", "unfinished_number_"}) match.set(k, field(packet, k));
  l.dispatchLogicEvent("MSG_SOCK_pt_lc_match_status_notf", packet);
}

void LobbyGameLogic::pt_lc_player_lost_per_match_notf_handler(const Json& packet) {
  LobbyLogic& l = self();
  const int result = getInt(packet, "fail_or_success_");
  LobbyMatch& match = l.matchState();
  match.set("fail_or_success_", result);
  // The result is tested first: 0 gives waitEnd 2 whatever the round says. Otherwise is_per_round_
  // decides, with 0 giving 0 and any other value 1. So result 1 with is_per_round_ 1 gives 1.
  match.set("waitEnd", result == 0 ? 2 : getInt(packet, "is_per_round_") == 0 ? 0 : 1);
  match.set("end_rank_", field(packet, "rank_"));
}

void LobbyGameLogic::pt_lc_match_round_avoid_notf_handler(const Json& packet) {
  self().dispatchLogicEvent("MSG_Socket_pt_lc_match_round_avoid_notf", packet);
}

void LobbyGameLogic::pt_lc_match_round_end_notf_handler(const Json& packet) {
  self().dispatchLogicEvent("MSG_Socket_pt_lc_match_round_end_notf", packet);
}

void LobbyGameLogic::pt_lc_match_lost_notf_handler(const Json& packet) {
  // Kept for those who ask after the event; the next prepare notice sets it back to null.
  matchLost_ = packet;
  self().dispatchLogicEvent("MSG_Socket_pt_lc_match_lost_notf", packet);
}
