#include "moduleLobby/exchange/ExchangeRules.h"

#include <ctime>

#include "platform/Crypto.h"

namespace exchange {

std::string exchangeTicket(std::string_view uid, std::string_view pn, std::string_view key) {
  return platform::md5Hex("uid=" + std::string(uid) + "&pn=" + std::string(pn) + "&key=" + std::string(key));
}

std::string giftCodeSign(std::string_view uid, int gameId, std::string_view code, std::string_view key) {
  return platform::md5Hex("uid=" + std::string(uid) + "&gameid=" + std::to_string(gameId) + "&giftkey=" +
                          std::string(code) + std::string(key));
}

std::string promotionSign(std::string_view uid, std::string_view key) {
  return platform::md5Hex("uid=" + std::string(uid) + "&key=" + std::string(key));
}

long goodsRows(long n) { return n <= 0 ? 0 : (n + 1) / 2; }

std::string stockText(const Json& left) { return "剩余：" + asString(left) + "张"; }

std::string requirementText(const Json& goods) {
  return asString(field(goods, "vou")) + (getInt(goods, "index") == kVoucherItem ? "话费券" : "元宝");
}

bool inStock(const Json& goods) { return asDouble(field(goods, "left")) > 0; }

bool affordable(const Json& goods, int64_t vouchers, int64_t ingots) {
  const int64_t price = asInt64(field(goods, "vou"));
  switch (getInt(goods, "index")) {
    case kVoucherItem: return vouchers >= price;
    case kIngotItem: return ingots >= price;
    default: return false;
  }
}

std::string shortageText(int index) {
  if (index == kVoucherItem) return "您的话费券数量不够！";
  if (index == kIngotItem) return "您的元宝数量不够！";
  return "您的话费券和元宝不够！";
}

std::string recordContent(const std::string& desc) {
  const size_t first = desc.find(',');
  if (first == std::string::npos) return desc;
  const size_t second = desc.find(',', first + 1);
  return desc.substr(0, first) + "\n" + desc.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string exchangeRefusalText(int ret, bool ingot) {
  switch (ret) {
    case -2: return "签名错误或者请求过于频繁。";
    case -3: return "此商品不存在。";
    case -4: return "不满足兑换条件。";
    case -5: return "扣除道具失败。";
    default: return ingot ? "您的元宝不够了。" : "您没有话费卡了。";
  }
}

Command readGiftCodeBox(const std::string& text, const BoxRules& rules) {
  // A blank is an ASCII blank or the full-width one (U+3000).
  const bool blank = text.find_first_of(" \t\r\n") != std::string::npos || text.find("\xe3\x80\x80") != std::string::npos;
  if (!rules.older && (text.empty() || blank)) return Command::Invalid;
  if (!rules.testMode) return Command::Redeem;
  std::string t = text;
  if (!rules.older && !rules.official) {
    if (t == "qxj" || t == "qxk" || t == "qxw") t = "~~#~~" + t;
    else if (t == "wqz") return Command::VersionBox;
  }
  static const std::pair<const char*, Command> kCommands[] = {
      {"~~#~~qxj", Command::SwitchOfficial}, {"~~#~~qxk", Command::SwitchTest},
      {"~~#~~qxw", Command::SwitchMirror},   {"~~#~~qwv", Command::ShowVersion},
      {"~~#~~pjb", Command::UpgradeTest},    {"~~#~~pjc", Command::UpgradeMirror},
      {"~~#~~pja", Command::UpgradeOfficial}, {"~~#~~zdn", Command::SuperLogOn},
      {"~~#~~zdf", Command::SuperLogOff},
  };
  for (const auto& [word, command] : kCommands)
    if (t == word) return command;
  return Command::Redeem;
}

bool endsClient(Command c) {
  switch (c) {
    case Command::UpgradeOfficial:
    case Command::UpgradeTest:
    case Command::UpgradeMirror:
    case Command::SuperLogOn:
    case Command::SuperLogOff: return true;
    default: return false;
  }
}

std::string recordDate(int64_t unixSeconds) {
  const std::time_t t = std::time_t(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return std::to_string(tm.tm_mon + 1) + "-" + std::to_string(tm.tm_mday) + " " + std::to_string(tm.tm_hour) + ":" +
         std::to_string(tm.tm_min);
}

std::string goldRefusalText(int ret, bool showSigned) {
  switch (ret) {
    case -2:
      return showSigned ? "不存在该ID的实物 或者实物剩余数为0 请联系客服" : "不存在该ID的实物 或者实物剩余数为0";
    case -3: return "您的元宝不够,游戏中完成任务可获得元宝";
    case -4: return "兑换失败,请重试";
    default: return "您的元宝不够或者没有话费卡了";
  }
}

}  // namespace exchange
