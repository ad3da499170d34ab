/*
 * Holds the process's table of switches and reads such tables by fixed rules for truth, numbers
 * and text. The table starts as the defaults, and overlayConfigPlist writes a package's values
 * over it, first as text and then as booleans where the text reads as 1 or 0. The truth and number
 * readers depend on that conversion, so a change to one side must be checked against the other.
 * Text parsing is strict: what does not read fully as a number gives no value.
 */
#include "qapFW/plugin/Distribution.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "qapFW/util/Log.h"

namespace {

// Keys that count as on only when they hold the boolean true.
const std::set<std::string, std::less<>> kTrueOnlySwitches = {
    "quickpayBoxName", "rechargeDefaultGuestLogin", "disableMoblileBind", "disablezjh",
    "onlineConfig",    "developminigame",          "disablematch",       "othergamedownload",
    "brennodonghua",
};
// Keys that count as off only when they hold the boolean false.
const std::set<std::string, std::less<>> kFalseOnlySwitches = {"noevaluate"};

// These keys skip the conversion to booleans, so a word list that is just "1" stays a text and is
// still split into words.
bool isTextKey(std::string_view key) {
  return key == "replace_text" || key == "trumpet_fliter_words" || key == "server_fliter_words";
}

// Returns views into text, so the text must outlive the result. For "a||b" the second chunk starts
// and ends at 2 and is skipped, which leaves a and b. For "a|" the last round starts at the text's
// end and adds nothing.
std::vector<std::string_view> splitSkipEmpty(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(sep, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

Json distributionDefaults() {
  Json d = Json::object();
  // Store review mode.
  d["checkapple"] = false;
  // Payment methods and paying.
  d["banedpay"] = false;
  d["checkingpay"] = false;
  d["quickpay"] = true;
  d["skipquickpay"] = false;
  d["forceuseDirectSMS"] = false;
  d["yidong_sms"] = false;
  d["liantong_sms"] = false;
  d["dianxin_sms"] = false;
  d["noAliPay"] = false;
  d["noPayList"] = Json::array();
  d["payMidDefault"] = -2;
  d["paySelect"] = false;
  d["IAPSmsNeedConfirm"] = false;
  d["quickpayBoxName"] = false;
  // Month cards and offers.
  d["noMonthCard"] = false;
  d["noMonthCardTmp"] = false;
  d["noAutoPopup"] = false;
  d["rechargeDefaultGuestLogin"] = false;
  // Login and account.
  d["removeLogin"] = false;
  d["logoutwhenlogin"] = false;
  d["logoutwhenswitch"] = true;
  d["switchuser"] = true;
  d["usercenter"] = false;
  d["showloginfaildialog"] = true;
  d["disableMoblileBind"] = false;
  // Lobby and table features.
  d["nogonggao"] = false;
  d["noyouxigonggao"] = false;
  d["noactivity"] = false;
  d["noevaluate"] = false;
  d["nopromotion"] = false;
  d["nosafe"] = false;
  d["novip"] = false;
  d["nominigame"] = false;
  d["nominigamedownload"] = false;
  d["hasnewminegame"] = false;
  d["disablezjh"] = true;
  d["noMergeOldLaizi"] = false;
  d["nQuickErRen"] = 0;
  d["skipbuyitem"] = false;
  d["share"] = false;
  d["gamename"] = "青禾斗地主";
  d["jihuomaMsg"] = "";
  d["jumpToExtend"] = false;
  d["showPingCoo"] = false;
  d["toolbar"] = false;
  d["thirdplatformexitpage"] = false;
  d["noScriptVersionName"] = false;
  d["showVersionMsg"] = "";
  d["replace_text"] = "";
  // Only the raw text is set here. The trumpetFilterWords list comes from overlayConfigPlist,
  // which fills it from the file's text and not from this default.
  d["trumpet_fliter_words"] = "麻将|炸金花|赢三张";
  // Start-up.
  d["skipupgrade"] = false;
  d["usetestenv"] = false;
  d["startUpScene"] = false;
  d["brennodonghua"] = false;
  d["sdkUpgradeDelay"] = false;
  d["startdata"] = false;
  // Kept for the packages' files; no effect in this client.
  d["channel"] = "";
  d["searchpath"] = "";
  d["sessionType"] = "";
  d["promotionaddress"] = "http://web.ddz-online.example/promotion/";
  d["yaoyaoleneedmoney"] = "80000";
  d["disableRUVPartFunc"] = true;
  d["refreshConfig"] = false;
  d["quickpay_tips"] = true;
  d["thirdplatformquickpay"] = false;
  d["smsUseSanWang"] = false;
  d["useydmm"] = false;
  d["visitlogin"] = false;
  d["usePayConfirmBox"] = false;
  d["iosenv"] = false;
  d["noguidhelp"] = false;
  d["noexitgame"] = false;
  d["nojihuoma"] = false;
  d["showjihuomatips"] = true;
  d["showloginchoose"] = true;
  d["thirdPartyAbout"] = false;
  return d;
}

Json& distributionTable() {
  // Built on the first call and kept until the process ends, so a reference to it stays usable
  // across a reset, which assigns new contents to the same object.
  static Json table = distributionDefaults();
  return table;
}

// Keeps the object (the manager holds a reference to it); restores its contents.
void resetDistributionTable() { distributionTable() = distributionDefaults(); }

SwitchRule switchRule(std::string_view key) {
  if (kTrueOnlySwitches.count(key)) return SwitchRule::TrueOnly;
  if (kFalseOnlySwitches.count(key)) return SwitchRule::FalseOnly;
  return SwitchRule::SetNotFalse;
}

// Besides null, only the boolean false is off: the number 0, an empty text and the text "false"
// all count as on. A "0" from the file is off because the overlay has already turned it into
// false.
bool switchSetNotFalse(const Json& table, std::string_view key) {
  const Json& v = field(table, key);
  if (v.is_null()) return false;
  return !(v.is_boolean() && !v.get<bool>());
}

bool switchIsTrue(const Json& table, std::string_view key) {
  const Json& v = field(table, key);
  return v.is_boolean() && v.get<bool>();
}

bool switchIsFalse(const Json& table, std::string_view key) {
  const Json& v = field(table, key);
  return v.is_boolean() && !v.get<bool>();
}

// The same value can differ by key: the text "2" is off for quickpayBoxName, but on for noevaluate
// and for a key in neither set.
bool switchOn(const Json& table, std::string_view key) {
  switch (switchRule(key)) {
    case SwitchRule::TrueOnly: return switchIsTrue(table, key);
    case SwitchRule::FalseOnly: return !switchIsFalse(table, key);
    case SwitchRule::SetNotFalse: break;
  }
  return switchSetNotFalse(table, key);
}

std::optional<int64_t> switchNumber(const Json& table, std::string_view key) {
  const Json& v = field(table, key);
  // config.plist turns a "1" into true before a number reader sees it
  // (forceusesimtyp 1 is China Mobile); false stays "not set".
  if (v.is_boolean()) return v.get<bool>() ? std::optional<int64_t>(1) : std::nullopt;
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return int64_t(d);
  }
  if (v.is_string()) {
    auto d = textAsNumber(v.get<std::string>());
    // The limit lies just under the largest int64_t, about 9.22e18, because converting a larger
    // double is undefined. A fraction is cut towards zero, so "2.9" gives 2, and "1e3" gives 1000.
    if (d && std::isfinite(*d) && std::fabs(*d) < 9.2e18) return int64_t(*d);
  }
  return std::nullopt;
}

std::string switchText(const Json& table, std::string_view key) { return asString(field(table, key)); }

// Trims the ends, then reads hexadecimal digits by hand and leaves the rest to strtod. " 0x1F "
// gives 1 * 16 + 15 = 31 and "-1.5e2" gives -150, while an empty text, "0x" and "1 2" give no
// value.
std::optional<double> textAsNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return std::nullopt;
  // strtod needs a terminated text, which a view does not promise, so the trimmed part is copied.
  std::string s(text.substr(b, e - b));
  // strtod also takes "inf", "nan" and hexadecimal floats; only plain
  // decimal forms and hexadecimal integers count as numbers here.
  std::string_view body = s;
  bool neg = false;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    neg = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    double v = 0;
    for (char c : body.substr(2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      // Summing in a double means that many digits cannot overflow an integer here, but values
      // above 2^53 may be rounded.
      v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
    }
    return neg ? -v : v;
  }
  for (char c : body) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return std::nullopt;
  }
  // The character check above lets signs and exponents through anywhere; this one refuses texts
  // such as "+-1" and "e5", which have no number after the sign.
  if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.')) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use. "1.2.3" passes the earlier checks but is
  // read only up to 1.2, so the rest makes it no number; a lone "." fails here too.
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

Json parseReplacePairs(std::string_view text) {
  Json out = Json::object();
  for (auto chunk : splitSkipEmpty(text, '|')) {
    size_t colon = chunk.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view source = chunk.substr(0, colon);
    std::string_view target = chunk.substr(colon + 1);
    // With no second colon, find returns npos and substr keeps the whole target.
    target = target.substr(0, target.find(':'));  // text after a second ':' is ignored
    if (source.empty() || target.empty()) continue;
    // A repeated source keeps its last target: "a:b|a:c" gives only a with c.
    out[std::string(source)] = std::string(target);
  }
  return out;
}

Json splitWords(std::string_view text) {
  Json out = Json::array();
  for (auto chunk : splitSkipEmpty(text, '|')) out.push_back(std::string(chunk));
  return out;
}

void overlayConfigPlist(Json& table, const Json& config) {
  // The derived entries are emptied before the type check, so a config that is not an object, or
  // lacks the text keys, leaves empty containers and no values from an earlier load.
  table["textstr"] = Json::object();
  table["trumpetFilterWords"] = Json::array();
  table["serverFliterWords"] = Json::array();
  if (!config.is_object()) return;
  for (auto it = config.begin(); it != config.end(); ++it) {
    const std::string& key = it.key();
    std::string text = asString(it.value());
    // The text replaces the current value of the key straight away; keys that the file does not
    // name keep theirs.
    table[key] = text;
    echoInfo("key = %s", key);
    if (isTextKey(key)) {
      // The derived entry was already emptied above, so an empty text means no pairs or words.
      if (text.empty()) continue;
      if (key == "replace_text") table["textstr"] = parseReplacePairs(text);
      else if (key == "trumpet_fliter_words") table["trumpetFilterWords"] = splitWords(text);
      else table["serverFliterWords"] = splitWords(text);
      continue;
    }
    // The number is compared, not the spelling: "1", "1.0" and "0x1" all become true. "2" stays
    // the text "2", and "true" is no number and stays a text, which a true-only key reads as off.
    if (auto n = textAsNumber(text)) {
      if (*n == 1) table[key] = true;
      else if (*n == 0) table[key] = false;
    }
  }
}
