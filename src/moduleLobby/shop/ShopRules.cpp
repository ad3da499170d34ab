/*
 * Holds the shop's decisions as free functions that work on Json packs and PayMethod lists and
 * touch no screen. Ordering rests on rankOf and stable sorts, so entries of equal rank keep their
 * places. Pack contents are read through content(), where idx 0 stands for coins and other indices
 * for items. A pack list typically passes through checkPayType, which filters by method, and then
 * tabPacks, which splits it by tab and sorts by price.
 */
#include "moduleLobby/shop/ShopRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "qapFW/util/Log.h"

namespace shoprules {

namespace {

// Rank of an id in a priority list: its position, or the list's length.
int rankOf(int64_t mid, const std::vector<int64_t>& priority) {
  for (size_t i = 0; i < priority.size(); ++i)
    if (priority[i] == mid) return int(i);
  return int(priority.size());
}

// Answers a reference in either case; the static empty array outlives the call, so callers can
// loop over the result directly.
const Json& content(const Json& pack) {
  static const Json empty = Json::array();
  const Json& c = field(pack, "content");
  return c.is_array() ? c : empty;
}

bool listsMid(const Json& pack, int64_t mid) {
  const Json& ids = field(pack, "payidList");
  if (!ids.is_array()) return false;
  for (const Json& id : ids)
    if (asInt64(id, INT64_MIN) == mid) return true;
  return false;
}

}  // namespace

void sortSmsFirst(std::vector<PayMethod>& methods) {
  std::stable_partition(methods.begin(), methods.end(), [](const PayMethod& m) { return m.payTyp == "SMS"; });
}

// Unlisted ids share the last rank. With default 7, the ids 111, 5, 7, 2 become 7, 2, 111, 5. A
// default of 2 or 111 is harmless, as rankOf takes the first position.
void sortByPriority(std::vector<PayMethod>& methods, int64_t payMidDefault) {
  const std::vector<int64_t> priority{payMidDefault, 2, 111};
  std::stable_sort(methods.begin(), methods.end(), [&](const PayMethod& a, const PayMethod& b) {
    return rankOf(a.mid, priority) < rankOf(b.mid, priority);
  });
}

// The pointer refers into the given vector and goes stale once that vector is changed, sorted or
// destroyed.
const PayMethod* findMethod(const std::vector<PayMethod>& methods, int64_t mid, const std::string& payTyp) {
  for (const PayMethod& m : methods)
    if (m.mid == mid && m.payTyp == payTyp) return &m;
  return nullptr;
}

const PayMethod* findMethod(const std::vector<PayMethod>& methods, int64_t mid) {
  for (const PayMethod& m : methods)
    if (m.mid == mid) return &m;
  return nullptr;
}

// Method 0 is settled before the list is looked at. An empty result makes checkPayType fall to its
// strictest case, the one that asks for havePhone.
std::optional<std::string> selectPayType(int64_t payMid, const std::string& payType,
                                         const std::vector<PayMethod>& methods) {
  if (payMid == 0) return "Normal";
  if (findMethod(methods, payMid, payType)) return payType;
  return std::nullopt;
}

int64_t firstMid(const Json& pack) {
  const Json& pm = field(pack, "pmList");
  if (!pm.is_array() || pm.empty()) return 0;
  return asInt64(field(pm[0], "mid"));
}

// Sorts a copy and writes it back. A pack without a pay method has first id 0, which is unlisted
// and so ranks last.
void sortPacksByFirstMid(Json& packs) {
  if (!packs.is_array()) return;
  const std::vector<int64_t> priority{2, 111};
  std::vector<Json> list(packs.begin(), packs.end());
  std::stable_sort(list.begin(), list.end(), [&](const Json& a, const Json& b) {
    return rankOf(firstMid(a), priority) < rankOf(firstMid(b), priority);
  });
  packs = Json(list);
}

Json checkPayType(const Json& catalogue, int64_t payMid, bool perPackChoice, const std::optional<std::string>& type) {
  Json out = Json::array();
  if (!catalogue.is_array()) return out;
  // With the per-pack choice, insert().second is true just for the first pack of a name, so later
  // packs of that name are left out. onBuyButton in the shop scene gathers them again from the
  // catalogue.
  std::set<std::string> names;
  for (const Json& pack : catalogue) {
    bool take = false;
    if (payMid == 0) take = true;
    else if (perPackChoice) take = names.insert(getString(pack, "boxname")).second;
    else if (type && *type == "Normal") take = listsMid(pack, payMid);
    else take = listsMid(pack, payMid) && getInt(pack, "havePhone") == 1;
    if (take) out.push_back(pack);
  }
  return out;
}

// The first entry with idx 0 counts. An entry without idx reads as -1 and isn't taken for coins.
int64_t packCoins(const Json& pack) {
  for (const Json& e : content(pack))
    if (asInt64(field(e, "idx"), -1) == 0) return asInt64(field(e, "num"));
  return 0;
}

Json tabPacks(const Json& list, bool coins) {
  std::vector<Json> out;
  if (list.is_array())
    for (const Json& pack : list) {
      bool hasCoins = false, hasItems = false;
      // The conditional picks which of the two flags to set. A pack with coins and items sets both
      // and appears in both tabs.
      for (const Json& e : content(pack)) (asInt64(field(e, "idx"), -1) == 0 ? hasCoins : hasItems) = true;
      if (coins ? hasCoins : hasItems) out.push_back(pack);
    }
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    return asDouble(field(a, "price")) < asDouble(field(b, "price"));
  });
  return Json(out);
}

// 15000 gives whole 1 and rest 5000, hence "1.5万". The rest is padded to four digits so that 10050
// becomes "1.005万" and not "1.5万". The sign stays with the whole part: -15000 gives "-1.5万".
std::string coinText(int64_t coins) {
  if (coins < 10000 && coins > -10000) return std::to_string(coins);
  const int64_t whole = coins / 10000;
  int64_t rest = std::llabs(coins % 10000);
  std::string text = std::to_string(whole);
  if (rest != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(rest));
    std::string frac = digits;
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    text += "." + frac;
  }
  return text + "万";
}

// A double offer doubles the coins and item 2; other items keep their number. Pieces are joined by
// ",", which descLines later turns into line breaks. For 60000 doubled coins the text starts with
// "含12万金币". Without coins or a double offer, the gathered items are dropped and the pack's own
// desc is used.
std::string packText(const Json& pack, bool doubleOffer,
                     const std::function<std::optional<std::string>(int index)>& itemName) {
  const int multiplier = doubleOffer ? 2 : 1;
  int64_t coins = packCoins(pack);
  std::string items;
  for (const Json& e : content(pack)) {
    const int idx = int(asInt64(field(e, "idx"), -1));
    if (idx == 0) continue;
    auto name = itemName ? itemName(idx) : std::nullopt;
    if (!name) continue;
    const int64_t num = asInt64(field(e, "num"));
    if (idx == 5) items += ",招财猫表情包";
    else if (idx == 2) items += "," + *name + std::to_string(num * multiplier) + "个";
    else items += "," + *name + std::to_string(num) + "个";
  }
  if (doubleOffer) {
    coins *= 2;
    return coins != 0 ? "含" + coinText(coins) + "金币" + items + "\n(限购一次)" : "含" + items + "\n(限购一次)";
  }
  if (coins != 0) return "含" + coinText(coins) + "金币" + items;
  return getString(pack, "desc");
}

// Empty pieces are skipped: "a,,b" gives "a" and "b", each with a line break. The last piece has
// no comma, so the end of the text stands in for one, and start then passes the size and ends the
// loop.
std::string descLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) out += text.substr(start, comma - start) + "\n";
    start = comma + 1;
  }
  return out;
}

// Text prices pass unchanged. Whole numbers are printed as integers because %g keeps six digits
// and would turn 1234567 into "1.23457e+06".
std::string priceText(const Json& price) {
  if (price.is_string()) return price.get<std::string>();
  const double v = asDouble(price);
  if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string smsConfirmText(const std::string& boxname, const std::string& price, const std::string& hotline) {
  std::string text = "尊敬的用户，点击确定即同意购买" + boxname + "，信息费" + price + "元，需发送1条短信，" + price +
                     "元/条（不含通信费）";
  if (!hotline.empty()) return text + "，客服电话：" + hotline + "，确认购买？";
  return text + "。确认购买？";
}

// Two privileges are common to levels 1 to 10, and levels 2 and 3 each add one that higher levels
// keep. The switch entries don't add up from level to level: level 7 has the four shared ones plus
// its own two.
std::vector<VipPrivilege> vipPrivileges(int level) {
  if (level < 1 || level > 10) return {};
  std::vector<VipPrivilege> list{{"VIP标识", "vipicon1"}, {"现金保险箱", "vipicon2"}};
  if (level >= 2) list.push_back({"每日破产救助+1", "vipicon3"});
  if (level >= 3) list.push_back({"牌桌橙色昵称", "vipicon4"});
  switch (level) {
    case 4: list.push_back({"签到奖励多1千", "vipicon5"}); break;
    case 5: list.push_back({"签到奖励多2千", "vipicon11"}); break;
    case 6: list.insert(list.end(), {{"签到奖励多3千", "vipicon12"}, {"银色头像", "vipicon6"}}); break;
    case 7: list.insert(list.end(), {{"签到奖励多5千", "vipicon13"}, {"金色头像", "vipicon7"}}); break;
    case 8:
      list.insert(list.end(), {{"签到奖励多8千", "vipicon14"}, {"金色头像", "vipicon7"}, {"VIP炸弹", "vipicon8"}});
      break;
    case 9:
      list.insert(list.end(), {{"签到奖励多8千", "vipicon14"}, {"钻石头像", "vipicon9"}, {"VIP炸弹", "vipicon8"},
                               {"免费记牌器", "vipicon10"}});
      break;
    case 10:
      list.insert(list.end(), {{"签到奖励多1万", "vipicon15"}, {"钻石头像", "vipicon9"}, {"VIP炸弹", "vipicon8"},
                               {"免费记牌器", "vipicon10"}});
      break;
    default: break;
  }
  return list;
}

// Null counts as level 0 without a log entry; other values that are no number are logged. A level
// of 12 becomes 10.
int checkedVipLevel(const Json& value) {
  auto level = toInt64(value);
  if (!level) {
    if (!value.is_null()) echoError("shop: VIP level %s is no number; 0 shown", value.dump());
    return 0;
  }
  if (*level < 0 || *level > 10) {
    echoError("shop: VIP level %d is outside 0 to 10; %d shown", *level, *level < 0 ? 0 : 10);
    return *level < 0 ? 0 : 10;
  }
  return int(*level);
}

double checkedVipRate(const Json& value) {
  auto rate = toDouble(value);
  // NaN needs its own test: it is neither below 0 nor above 100 and would pass the range check.
  if (!rate || std::isnan(*rate)) {
    if (!value.is_null()) echoError("shop: VIP rate %s is no number; 0 shown", value.dump());
    return 0;
  }
  if (*rate < 0 || *rate > 100) {
    echoError("shop: VIP rate %s is outside 0 to 100", value.dump());
    return *rate < 0 ? 0 : 100;
  }
  return *rate;
}

}  // namespace shoprules
