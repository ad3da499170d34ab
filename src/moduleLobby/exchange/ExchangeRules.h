#pragma once
// The rules of the prize exchange, the gift codes and the invitation scheme
// as plain functions: the signatures the services check, the goods grid's
// rows and texts, the refusal texts, the gift-code box's commands and the
// older exchange's record dates. The pages call these; tests read them as
// tables.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace exchange {

// ---- Signatures (lower-case hexadecimal MD5) --------------------------------
// The exchange ticket: "uid=" + uid + "&pn=" + pn + "&key=" + key.
std::string exchangeTicket(std::string_view uid, std::string_view pn, std::string_view key);
// The gift-code signature: "uid=" + uid + "&gameid=" + gameId + "&giftkey="
// + the code as typed, the key straight after it.
std::string giftCodeSign(std::string_view uid, int gameId, std::string_view code, std::string_view key);
// The promotion signature: "uid=" + uid + "&key=" + key.
std::string promotionSign(std::string_view uid, std::string_view key);

// ---- Goods grid and records --------------------------------------------------
inline constexpr int kVoucherItem = 56;
inline constexpr int kIngotItem = 80;
// Rows of a grid of n goods, two to a row.
long goodsRows(long n);
// "剩余：" + left + "张".
std::string stockText(const Json& left);
// The price with its paying item: vou + "话费券" for index 56, else vou + "元宝".
std::string requirementText(const Json& goods);
// Whether the goods' stock, read as a number, is above 0.
bool inStock(const Json& goods);
// Whether the player's holding pays for the goods (index 56 against the
// vouchers, 80 against the ingots; other indexes never).
bool affordable(const Json& goods, int64_t vouchers, int64_t ingots);
// The refusal of goods the player cannot pay for.
std::string shortageText(int index);
// A record's content: desc whole when it has fewer than two comma-separated
// parts, else its first two parts on two lines.
std::string recordContent(const std::string& desc);
// The refusal text of an exchange reply's ret; ingot: the ingot variant's
// text for the codes without a text of their own.
std::string exchangeRefusalText(int ret, bool ingot);

// ---- Gift-code box -----------------------------------------------------------
enum class Command {
  Redeem,        // send the text as a gift code
  Invalid,       // empty or with a blank: the invalid-code box
  SwitchOfficial,
  SwitchTest,
  SwitchMirror,
  ShowVersion,
  UpgradeOfficial,  // testUpgradeNew = 1, then end
  UpgradeTest,      // 2
  UpgradeMirror,    // 3
  SuperLogOn,
  SuperLogOff,
  VersionBox,  // the bare wqz box
};
struct BoxRules {
  bool testMode = false;    // developer commands answer only in test mode
  bool official = true;     // PLUGIN_ENV is ENV_OFFICIAL
  bool older = false;       // the older gift-code screen: no validation, no bare words
};
Command readGiftCodeBox(const std::string& text, const BoxRules& rules);
// Whether the command ends the application after storing its user default.
bool endsClient(Command c);

// ---- Older exchange ----------------------------------------------------------
// "month-day hour:minute" of a Unix time in local time, without leading zeros.
std::string recordDate(int64_t unixSeconds);
// The older exchange's refusal text of a ret.
std::string goldRefusalText(int ret, bool showSigned);

}  // namespace exchange
