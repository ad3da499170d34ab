/*
 * Serves the shop's web routes and works out what a paid order is worth. loadTickets fills the
 * ticket table and notePaid the order list, and the charge-record route reads both under mu_.
 * settleOrder works on the fixtures its caller passes in, looking up the pack, ending a double
 * offer and adding the price to the recharge total. The claim route later compares that total with
 * the award targets. The counters let a test see which routes were asked.
 */
#include "peer/ShopWeb.h"

#include <ctime>

#include "peer/WebPeer.h"
#include "platform/FileUtils.h"

#ifndef DDZ_SOURCE_DIR
// Without a build setting the icon art is looked up relative to the working directory.
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

// A missing parameter reads as an empty string, so callers need only one check.
std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// The icon art of a pack: coins by the box id's last digit, else the gift box.
std::string iconFile(int64_t box) {
  // The index is the remainder by 4: box 13 gives 1 and pack_coin1, box 8 gives 0 and pack_item.
  // The icon route matches digits only, so the id isn't negative.
  const char* names[] = {"pack_item", "pack_coin1", "pack_coin2", "pack_coin3"};
  return std::string(DDZ_SOURCE_DIR) + "/res/images/ShangCheng/" + names[box % 4] + ".png";
}

std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // gmtime_r fills the local tm, whereas gmtime would share one static buffer between threads.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

void ShopWeb::loadTickets(const std::string& accountsPath) {
  std::lock_guard<std::mutex> lock(mu_);
  // Cleared before the file is read, so an unreadable or malformed file leaves no tickets and the
  // charge record then refuses every request.
  tickets_.clear();
  auto text = platform::readAll(accountsPath);
  auto j = text ? parseJson(*text) : std::nullopt;
  if (!j) return;
  for (const Json& a : field(*j, "accounts"))
    tickets_[asString(field(a, "pid"))] = asString(field(a, "ticket"));
}

void ShopWeb::notePaid(int64_t uid, int64_t boxId, const std::string& boxName) {
  std::lock_guard<std::mutex> lock(mu_);
  Order o;
  o.uid = uid;
  o.boxId = boxId;
  // The number is unique within this object: next_ starts at 1, so the first order is DD100001.
  o.order = "DD" + std::to_string(100000 + next_++);
  o.desc = boxName.empty() ? "商城充值" : boxName;
  o.time = utcNow();
  orders_.push_back(o);
}

// Takes no lock of its own and changes the fixtures in place. Without a matching pack it returns
// before the double offers and the recharge record are touched.
std::optional<ShopWeb::Settled> ShopWeb::settleOrder(Json& fixtures, int64_t boxId) {
  std::optional<Settled> out;
  double price = 0;
  for (auto& [name, list] : fixtures.items()) {
    // rfind with position 0 is a prefix test, so only lists named "shop/..." are searched.
    if (name.rfind("shop/", 0) != 0 || !list.is_array()) continue;
    for (Json& p : list) {
      if (asInt64(field(p, "boxid")) != boxId) continue;
      Settled s;
      s.boxName = getString(p, "boxname");
      s.monthCard = name == "shop/8";
      bool coins = false;
      for (const Json& c : field(p, "content"))
        if (asInt64(field(c, "idx"), -1) == 0) {
          // Entry idx 0 holds the coins. An entry without idx reads as -1 and isn't taken for
          // them.
          s.coins = asInt64(field(c, "num"));
          coins = true;
        }
      // A pack that lists no coins owes nothing here, unless it is a month card, which is settled
      // without them.
      if (!coins && !s.monthCard) continue;
      if (s.monthCard) s.coins = 0;
      price = asDouble(field(p, "price"));
      // A first-recharge pack is sold once: later lists show it bought.
      if (name == "shop/7") p["isBuy"] = 1;
      // The search goes on after a match, so if several lists hold the box, the last one sets the
      // result and the price.
      out = s;
    }
  }
  if (!out) return out;
  // A double offer pays twice its coins, once: the offer then ends.
  Json& doubles = fixtures["doubleChest"];
  if (doubles.is_array() && !out->monthCard) {
    Json kept = Json::array();
    for (const Json& id : doubles) {
      // A box of 20000 coins on the list pays 40000 and its id is left out of kept, so the next
      // order pays 20000.
      if (asInt64(id) == boxId) out->coins *= 2;
      else kept.push_back(id);
    }
    if (kept.size() != doubles.size()) doubles = kept;
  }
  Json& record = fixtures["payAward"];
  // The price counts once even when the coins were doubled: a total of 30 and a pack of 10 make
  // 40. Without a record nothing is added.
  if (record.is_array() && !record.empty() && record[0].is_object())
    record[0]["payMoney"] = asDouble(field(record[0], "payMoney")) + price;
  return out;
}

// awardStatus 1 is the state the claim route accepts, and goods with itemIndex 0 are the ones it
// credits as coins.
Json ShopWeb::sampleRechargeRecord() {
  auto goods = [](const char* name, int64_t num, int index) {
    return Json{{"itemName", name}, {"itemNum", num}, {"itemIndex", index}};
  };
  return Json::array(
      {{{"payMoney", 0},
        {"items", Json::array({{{"awardId", 1}, {"awardMoney", 10}, {"awardStatus", 1}, {"awardReval", 12},
                                {"awardMx", Json::array({goods("金币", 20000, 0), goods("记牌器", 2, 2)})}},
                               {{"awardId", 2}, {"awardMoney", 30}, {"awardStatus", 1}, {"awardReval", 38},
                                {"awardMx", Json::array({goods("金币", 50000, 0), goods("超级大喇叭", 3, 1)})}},
                               {{"awardId", 3}, {"awardMoney", 100}, {"awardStatus", 1}, {"awardReval", 128},
                                {"awardMx", Json::array({goods("金币", 200000, 0), goods("记牌器", 10, 2)})}}})}}});
}

// Works on its own copy, so the caller's list keeps the relative names. The base is joined without
// a separator and must bring its own slash; names that start with "http" and empty ones stay as
// they are.
Json ShopWeb::withIcons(Json packs, const std::string& base) const {
  if (!packs.is_array()) return packs;
  for (Json& p : packs) {
    const std::string icon = getString(p, "icon");
    if (!icon.empty() && icon.rfind("http", 0) != 0) p["icon"] = base + icon;
  }
  return packs;
}

// The counters are read under mu_ because the route handlers raise them on the server's threads.
size_t ShopWeb::historyAsked() {
  std::lock_guard<std::mutex> lock(mu_);
  return historyAsked_;
}
size_t ShopWeb::historyRefused() {
  std::lock_guard<std::mutex> lock(mu_);
  return historyRefused_;
}
size_t ShopWeb::claims() {
  std::lock_guard<std::mutex> lock(mu_);
  return claims_;
}
size_t ShopWeb::limitAsked() {
  std::lock_guard<std::mutex> lock(mu_);
  return limitAsked_;
}

// The handlers keep this object and web by reference, so both must outlive the server's last
// request.
void ShopWeb::install(WebPeer& web) {
  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  web.svr.Get("/pay/vou/order/list", [this, reply](const httplib::Request& r, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu_);
    ++historyAsked_;
    const std::string pid = param(r, "pid");
    auto it = tickets_.find(pid);
    // An account with an empty ticket is refused too; otherwise a request without a ticket would
    // match it.
    if (pid.empty() || it == tickets_.end() || it->second.empty() || it->second != param(r, "ticket")) {
      ++historyRefused_;
      return reply(res, {{"ret", -1}, {"msg", "票据无效"}});
    }
    Json list = Json::array();
    // Orders are appended as they are paid, so walking backwards lists the newest first.
    for (auto o = orders_.rbegin(); o != orders_.rend(); ++o)
      if (std::to_string(o->uid) == pid)
        list.push_back({{"order", o->order}, {"desc", o->desc}, {"timeStr", o->time}, {"status", 0},
                        {"boxId", o->boxId}});
    reply(res, {{"ret", 0}, {"resultList", list}});
  });
  web.svr.Post("/web/get/consumelimit/tips", [this, &web, reply](const httplib::Request&, httplib::Response& res) {
    {
      // mu_ covers the counter only and is released before the call into web, so the two objects'
      // locks don't nest here.
      std::lock_guard<std::mutex> lock(mu_);
      ++limitAsked_;
    }
    Json set = web.fixture("consumeLimit");
    reply(res, set.is_object() ? set : Json{{"ret", 0}, {"tips", kDefaultTips}});
  });
  // The cumulative-recharge claim: fixture "payAwardClaim" (unset: granted).
  web.svr.Get("/web/get/pay/award.do", [this, &web, reply](const httplib::Request& r, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++claims_;
    }
    Json set = web.fixture("payAwardClaim");
    if (set.is_object()) return reply(res, set);
    // The record decides: an open target that the total reaches.
    Json record = web.fixture("payAward");
    if (!record.is_array() || record.empty() || !record[0].is_object()) return reply(res, {{"ret", -1}});
    // The leading 0 gives stoll a digit to read when the parameter is missing or not a number, so
    // it yields 0 instead of throwing. Twelve characters at most keep the value within range.
    const int64_t awardId = std::stoll("0" + param(r, "awardid").substr(0, 12));
    const double paid = asDouble(field(record[0], "payMoney"));
    Json& items = record[0]["items"];
    for (Json& it : items.is_array() ? items : Json::array()) {
      if (asInt64(field(it, "awardId")) != awardId) continue;
      // Reaching the target exactly is enough: 30 paid opens the target of 30. A target not open
      // or not reached leaves the loop for the refusal below.
      if (asInt64(field(it, "awardStatus")) != 1 || paid < asDouble(field(it, "awardMoney"))) break;
      it["awardStatus"] = 2;
      int64_t coins = 0;
      // Only goods with itemIndex 0 are summed: the first sample award gives 20000, and its 2
      // items of index 2 add nothing.
      for (const Json& g : field(it, "awardMx"))
        if (asInt64(field(g, "itemIndex"), -1) == 0) coins += asInt64(field(g, "itemNum"));
      web.set("payAward", record);
      const int64_t uid = std::stoll("0" + param(r, "uid").substr(0, 18));
      if (coins > 0) web.credit({uid, 0, coins, false});
      return reply(res, {{"ret", 0}});
    }
    reply(res, {{"ret", -1}, {"msg", "不能领取"}});
  });
  web.svr.Get(R"(/pay/icon/(\d+)\.png)", [](const httplib::Request& r, httplib::Response& res) {
    const int64_t box = std::stoll("0" + std::string(r.matches[1]));
    auto bytes = platform::readAll(iconFile(box));
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.set_content(*bytes, "image/png");
  });
}

}  // namespace ddzpeer
