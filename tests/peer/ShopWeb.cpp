#include "peer/ShopWeb.h"

#include <ctime>

#include "peer/WebPeer.h"
#include "platform/FileUtils.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// The icon art of a pack: coins by the box id's last digit, else the gift box.
std::string iconFile(int64_t box) {
  const char* names[] = {"pack_item", "pack_coin1", "pack_coin2", "pack_coin3"};
  return std::string(DDZ_SOURCE_DIR) + "/res/images/ShangCheng/" + names[box % 4] + ".png";
}

std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

void ShopWeb::loadTickets(const std::string& accountsPath) {
  std::lock_guard<std::mutex> lock(mu_);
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
  o.order = "DD" + std::to_string(100000 + next_++);
  o.desc = boxName.empty() ? "商城充值" : boxName;
  o.time = utcNow();
  orders_.push_back(o);
}

Json ShopWeb::withIcons(Json packs, const std::string& base) const {
  if (!packs.is_array()) return packs;
  for (Json& p : packs) {
    const std::string icon = getString(p, "icon");
    if (!icon.empty() && icon.rfind("http", 0) != 0) p["icon"] = base + icon;
  }
  return packs;
}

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

void ShopWeb::install(WebPeer& web) {
  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  web.svr.Get("/pay/vou/order/list", [this, reply](const httplib::Request& r, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu_);
    ++historyAsked_;
    const std::string pid = param(r, "pid");
    auto it = tickets_.find(pid);
    if (pid.empty() || it == tickets_.end() || it->second.empty() || it->second != param(r, "ticket")) {
      ++historyRefused_;
      return reply(res, {{"ret", -1}, {"msg", "票据无效"}});
    }
    Json list = Json::array();
    for (auto o = orders_.rbegin(); o != orders_.rend(); ++o)
      if (std::to_string(o->uid) == pid)
        list.push_back({{"order", o->order}, {"desc", o->desc}, {"timeStr", o->time}, {"status", 0},
                        {"boxId", o->boxId}});
    reply(res, {{"ret", 0}, {"resultList", list}});
  });
  web.svr.Post("/web/get/consumelimit/tips", [this, &web, reply](const httplib::Request&, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++limitAsked_;
    }
    Json set = web.fixture("consumeLimit");
    reply(res, set.is_object() ? set : Json{{"ret", 0}, {"tips", kDefaultTips}});
  });
  // The cumulative-recharge claim: fixture "payAwardClaim" (unset: granted).
  web.svr.Get("/web/get/pay/award.do", [this, &web, reply](const httplib::Request&, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++claims_;
    }
    Json set = web.fixture("payAwardClaim");
    reply(res, set.is_object() ? set : Json{{"ret", 0}});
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
