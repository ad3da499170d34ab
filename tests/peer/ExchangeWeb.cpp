// The exchange half of the web peer: the goods list with goods of both paying
// items, the exchange (its ticket checked; every refusal the service gives),
// the exchange records, the gift codes (signature checked; accepted, refused,
// and a reply without ret), the promotion service in its three states, and
// the login gateway's voucher-goods service of the older exchange page.
#include <sstream>

#include "peer/WebPeer.h"
#include "platform/Crypto.h"

namespace ddzpeer {

namespace {

std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// The stock is a Json so that the samples can give it as a number (25) or as text ("8"); the
// exchange reads both through asInt64.
Json goods(int id, int index, int vou, const std::string& name, const Json& left, const std::string& logo) {
  return {{"id", id}, {"index", index}, {"vou", vou}, {"name", name}, {"left", left}, {"logo", logo}};
}

// The account id of a request's uid; 0 (no account) for anything but digits.
int64_t accountId(const std::string& uid) {
  // Eighteen digits are at most 999999999999999999, which fits in 64 bits, so stoll cannot
  // overflow; the digit test also keeps out signs, spaces and letters, on which it could throw or
  // stop early.
  if (uid.empty() || uid.size() > 18 || uid.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoll(uid);
}

}  // namespace

// The second argument is the paying item and matches the keys of the "holdings" fixture, 56 and
// 80. Both items have goods in stock and one sold out, written once as 0 and once as "0".
Json WebPeer::sampleGoods() {
  const std::string img = url("/activity/img/DuiHuan/");
  return Json::array({goods(11, 56, 10, "10元话费", 25, img + "goods_1.png"),
                      goods(12, 56, 20, "20元话费", "8", img + "goods_1.png"),
                      goods(13, 56, 50, "50元话费", 0, img + "goods_1.png"),
                      goods(21, 80, 2, "精美礼品", 12, img + "goods_2.png"),
                      goods(22, 80, 5, "新春红包", "0", img + "goods_3.png")});
}

void WebPeer::addExchangeService() {
  // Captured by value in the routes, which outlive this call.
  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  auto request = [](const httplib::Request& r) {
    Request out{r.method, r.path, {}, true};
    for (const auto& [k, v] : r.params) out.params[k] = v;
    return out;
  };
  // Each default is set only where no fixture exists yet, so values a test put in earlier survive.
  // Holdings are keyed by the paying item as text: with 20 of item 56 the goods priced 10 and 20
  // can be paid, the one priced 50 cannot.
  if (!hasFixture("holdings")) set("holdings", {{"56", 20}, {"80", 3}});
  if (!hasFixture("exchangeRecords"))
    set("exchangeRecords", Json::array({{{"time", "2026-12-20 10:15"}, {"name", "10元话费"},
                                         {"desc", "手机号138****0000,充值10元,已到账"}, {"status", "已发货"}},
                                        {{"time", "2026-12-28 21:40"}, {"name", "精美礼品"}, {"desc", "等待发货"},
                                         {"status", "处理中"}}}));
  if (!hasFixture("giftCodes"))
    set("giftCodes", {{"XINCHUN2027", {{"ret", 0}, {"msg", "兑换成功，获得2000金币"}, {"coins", 2000}}},
                      {"USED2026", {{"ret", -1}, {"msg", "该激活码已被使用"}}},
                      {"NORET", {{"msg", "激活码服务维护中"}}}});
  if (!hasFixture("promotion")) set("promotion", "promoter");
  if (!hasFixture("promotionAward")) set("promotionAward", {{"status", 0}, {"lwMoney", 3000}});

  // Goods list: every entry whatever index was asked (the page asks with -1).
  svr.Get("/web/get/goods/list", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    // The sample names this server's pictures, so it is made once the port is known.
    if (!hasFixture("goods")) set("goods", sampleGoods());
    reply(res, {{"item", fixture("goods")}});
  });

  // The exchange: the ticket over uid and pn; the goods, their stock and the holding decide.
  svr.Get("/web/vou/goods/charge", [=, this](const httplib::Request& r, httplib::Response& res) {
    Request q = request(r);
    q.signatureOk =
        check(platform::md5Hex("uid=" + param(r, "uid") + "&pn=" + param(r, "pn") + "&key=" + key("exchange")), param(r, "ticket"));
    record(q);
    if (!q.signatureOk) return reply(res, {{"ret", -2}, {"msg", "签名错误"}});
    // A number here answers every correctly signed exchange with that ret, before stock, holdings
    // or records are touched.
    const Json forced = fixture("exchangeRet");
    if (forced.is_number()) return reply(res, {{"ret", forced}});
    Json list = fixture("goods");
    // Points into the local copy "list". The copy must not grow or be replaced while the pointer
    // is in use, and the lower stock counts only once the list is stored again with set("goods").
    Json* found = nullptr;
    for (Json& g : list)
      if (asString(field(g, "id")) == param(r, "gid")) found = &g;
    if (!found) return reply(res, {{"ret", -3}});
    const std::string item = std::to_string(getInt(*found, "index"));
    const int64_t price = getInt64(*found, "vou"), left = asInt64(field(*found, "left"));
    // Stock is looked at before payment, so sold-out goods cost nothing. The same -4 also answers
    // a player who cannot pay.
    if (left <= 0) return reply(res, {{"ret", -4}});
    // What the player still holds of the paying item after the exchange, sent back as "gift".
    int64_t rest = 0;
    if (lobbyBook) {
      // The account the lobby keeps pays, and the lobby pushes its new record.
      auto spent = lobbyBook({{"op", "spend"}, {"uid", accountId(param(r, "uid"))}, {"index", getInt(*found, "index")},
                              {"amount", price}});
      // No answer at all from the lobby's book gives -5, while an answer without "ok" is a refused
      // payment. Both return before the stock and the records change.
      if (!spent) return reply(res, {{"ret", -5}});
      if (!getBool(*spent, "ok")) return reply(res, {{"ret", -4}});
      rest = getInt64(*spent, "left");
    } else {
      Json holdings = fixture("holdings");
      // Without a lobby book the fixture pays, one purse for all uids. Goods 11 at price 10 take
      // item 56 from 20 to 10 and the stock from 25 to 24, so the reply carries gift 10 and left
      // 24.
      const int64_t have = getInt64(holdings, item);
      if (have < price) return reply(res, {{"ret", -4}});
      holdings[item] = rest = have - price;
      set("holdings", holdings);
    }
    (*found)["left"] = left - 1;
    set("goods", list);
    // Written only after payment has gone through; the new record goes to the end of the list.
    Json records = fixture("exchangeRecords");
    records.push_back({{"time", "2027-01-01 00:00"}, {"name", getString(*found, "name")}, {"desc", "等待发货"}, {"status", "处理中"}});
    set("exchangeRecords", records);
    reply(res, {{"ret", 0}, {"msg", "兑换成功"}, {"gift", rest}, {"left", left - 1}});
  });

  svr.Get("/web/get/charge/list", [=, this](const httplib::Request& r, httplib::Response& res) {
    Request q = request(r);
    // Same ticket as the exchange itself, over uid and pn.
    q.signatureOk =
        check(platform::md5Hex("uid=" + param(r, "uid") + "&pn=" + param(r, "pn") + "&key=" + key("exchange")), param(r, "ticket"));
    record(q);
    if (!q.signatureOk) return reply(res, {{"ret", -2}});
    reply(res, {{"item", fixture("exchangeRecords")}});
  });

  // Gift codes: the signature over uid, gameid and the code as it arrived, the key straight after.
  svr.Get("/web/gift/key/activation", [=, this](const httplib::Request& r, httplib::Response& res) {
    Request q = request(r);
    q.signatureOk = check(platform::md5Hex("uid=" + param(r, "uid") + "&gameid=" + param(r, "gameid") + "&giftkey=" +
                                           param(r, "giftkey") + key("giftCode")),
                          param(r, "sign"));
    record(q);
    if (!q.signatureOk) return reply(res, {{"ret", -2}, {"msg", "签名错误"}});
    const Json codes = fixture("giftCodes");
    // A copy, so taking "coins" out below leaves the fixture complete for the next account that
    // enters the code.
    Json known = field(codes, param(r, "giftkey"));
    if (!known.is_object()) return reply(res, {{"ret", -3}, {"msg", "激活码无效"}});
    // A code is used once per account; its coins ("coins", kept from the
    // reply) go to the account the lobby keeps.
    const int64_t coins = getInt64(known, "coins");
    known.erase("coins");
    // A code without ret reads as -1 here. It is therefore neither credited nor marked as used,
    // and its reply goes out as it stands, as with NORET.
    if (getInt(known, "ret", -1) == 0) {
      Json used = hasFixture("giftCodesUsed") ? fixture("giftCodesUsed") : Json::object();
      // Used codes are kept as one array per uid. For a new uid the index creates a null entry,
      // which the loop treats as an empty array and push_back turns into a real one.
      Json& mine = used[param(r, "uid")];
      for (const Json& c : mine.is_array() ? mine : Json::array())
        if (asString(c) == param(r, "giftkey")) return reply(res, {{"ret", -1}, {"msg", "该激活码已被使用"}});
      // The credit comes before the code is marked as used, so when the lobby gives no answer the
      // player can enter the code again. Without a lobby book the code is used up and no account
      // is credited.
      if (coins > 0 && lobbyBook && !lobbyBook({{"op", "credit"}, {"uid", accountId(param(r, "uid"))}, {"coins", coins}}))
        return reply(res, {{"ret", -5}, {"msg", "服务器繁忙，请稍后再试"}});
      mine.push_back(param(r, "giftkey"));
      set("giftCodesUsed", used);
    }
    reply(res, known);
  });

  // Promotion: "promoter" (own code, three friends, an award), "bound" (bound
  // to a promoter) or "neither"; signed requests carry md5("uid=" + uid + "&key=" + key).
  auto promoSigned = [=, this](const httplib::Request& r) {
    // Does the recording as well as the check, so a route that calls this must not record the
    // request a second time.
    Request q = request(r);
    q.signatureOk = check(platform::md5Hex("uid=" + param(r, "uid") + "&key=" + key("promotion")), param(r, "sign"));
    record(q);
    return q.signatureOk;
  };
  svr.Post("/web/get/promotion/code", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!promoSigned(r)) return reply(res, {{"ret", -3}});
    // An object set here replaces the answer in every promotion state, but only for requests with
    // a good sign.
    const Json forced = fixture("promoteReply");
    if (forced.is_object()) return reply(res, forced);
    if (fixture("promotion") == "promoter") return reply(res, {{"ret", 0}, {"code", "QH8866"}});
    // Both "bound" and "neither" end here: neither has a code of its own.
    reply(res, {{"ret", -1}});
  });
  svr.Post("/web/bind/promotion/code.do", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!promoSigned(r)) return reply(res, {{"ret", -3}, {"msg", "签名错误"}});
    // One fixed code is accepted. The state it sets is shared by all uids, so from then on the
    // binding query answers isBind 1 and the code query -1.
    if (param(r, "code") != "HY2027") return reply(res, {{"ret", -1}, {"msg", "推广码不存在"}});
    set("promotion", "bound");
    reply(res, {{"ret", 0}, {"msg", "绑定成功！您已成为欢乐豆豆的游戏伙伴"}});
  });
  svr.Post("/web/get/bound/friend/info.do", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!promoSigned(r)) return reply(res, {{"ret", -3}});
    if (fixture("promotion") != "promoter") return reply(res, {{"friends", Json::array()}, {"status", 1}, {"lwMoney", 0}});
    const std::string face = url("/activity/img/DuiHuan/face_default.png");
    // Status and amount come from the award fixture, so once the award is claimed this page shows
    // status 1 and 0 coins.
    const Json award = fixture("promotionAward");
    reply(res, {{"friends", Json::array({{{"level", 3}, {"nickname", "小明"}, {"twMoney", 12000}, {"time", "2026-12-30"}, {"faceurl", face}},
                                         {{"level", 2}, {"nickname", "阿花"}, {"twMoney", 8600}, {"time", "2026-12-29"}, {"faceurl", face}},
                                         {{"level", 1}, {"nickname", "大壮"}, {"twMoney", 1500}, {"time", "2026-12-27"}, {"faceurl", face}}})},
                {"status", field(award, "status")},
                {"lwMoney", field(award, "lwMoney")}});
  });
  svr.Post("/web/get/promotion/record", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!promoSigned(r)) return reply(res, {{"ret", -3}});
    if (fixture("promotion") != "promoter") return reply(res, {{"records", Json::array()}});
    reply(res, {{"records", Json::array({{{"time", "2026-12-25"}, {"money", 2000}}, {{"time", "2026-12-18"}, {"money", 1200}}})}});
  });
  // The claim and the binding query carry only uid: the service signs neither.
  svr.Post("/web/get/promotion/award", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    const Json award = fixture("promotionAward");
    // Status 0 means the award is still open. A successful claim sets it to 1, so a second claim
    // ends here.
    if (getInt(award, "status") != 0) return reply(res, {{"msg", "暂无可领取的奖励"}});
    const int64_t coins = getInt64(award, "lwMoney");
    // Credit first, then close the award: if the lobby gives no answer, the award stays open for
    // another try.
    if (coins > 0 && lobbyBook && !lobbyBook({{"op", "credit"}, {"uid", accountId(param(r, "uid"))}, {"coins", coins}}))
      return reply(res, {{"msg", "服务器繁忙，请稍后再试"}});
    set("promotionAward", {{"status", 1}, {"lwMoney", 0}});
    // "award" was copied before the reset, so the message still names the 3000 coins and not 0.
    reply(res, {{"msg", "领取成功，获得" + asString(field(award, "lwMoney")) + "金币"}});
  });
  svr.Post("/web/is/promotion/bind", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    if (fixture("promotion") == "bound") return reply(res, {{"isBind", 1}, {"binder", "欢乐豆豆"}});
    reply(res, {{"isBind", 0}});
  });

  // The login gateway's voucher goods (older exchange page): types, cards per
  // type, the exchange with the login ticket, and two record lists.
  if (!hasFixture("cardTypes")) set("cardTypes", Json::array({{{"type", 1}}, {{"type", 2}}}));
  // The ret of every exchange on the older page, whatever goods are asked for; a test sets another
  // value to get a refusal.
  if (!hasFixture("goldRet")) set("goldRet", 0);
  svr.Get("/login/new/gateway/vou/goods/types", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    reply(res, {{"list", fixture("cardTypes")}});
  });
  svr.Get("/login/new/gateway/vou/goods/list", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    const std::string type = param(r, "type");
    const std::string logo = url("/activity/img/DuiHuan/goods_1.png");
    // Ids and names are built from the type asked for: type 2 gives G21 and G22.
    reply(res, {{"list", Json::array({{{"gid", "G" + type + "1"}, {"sn", type + "号话费卡 10元"}, {"desc", "100元宝兑换"}, {"logo", logo}},
                                      {{"gid", "G" + type + "2"}, {"sn", type + "号话费卡 30元"}, {"desc", "300元宝兑换"}, {"logo", logo}}})}});
  });
  svr.Get("/login/new/gateway/vou/goods/newcharge", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    reply(res, {{"ret", fixture("goldRet")}});
  });
  svr.Get("/login/query/pay/order/list", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    const std::string type = param(r, "type");
    // A test can set the records of one type alone, for example "orderRecords/0"; other types keep
    // the sample below.
    if (hasFixture("orderRecords/" + type)) return reply(res, {{"resultList", fixture("orderRecords/" + type)}});
    // Type 0 gives order NO001 with status 0; any other type gets status -1.
    reply(res, {{"resultList", Json::array({{{"order", "NO" + type + "01"}, {"timeStr", 1798765200}, {"desc", "话费卡 类型" + type},
                                             {"status", type == "0" ? 0 : -1}}})}});
  });
}

std::optional<std::string> WebPeer::exchangeCommand(const std::string& line) {
  std::istringstream in(line);
  std::string cmd, what;
  in >> cmd >> what;
  // No value passes the line on as not meant for this half; a known command with a wrong state
  // gets its usage text and changes nothing.
  if (cmd != "promotion") return std::nullopt;
  if (what != "promoter" && what != "bound" && what != "neither") return std::string("promotion promoter|bound|neither");
  set("promotion", what);
  // Going back to "promoter" opens the award again, so the claim can be repeated. The other two
  // states leave the award as it was.
  if (what == "promoter") set("promotionAward", {{"status", 0}, {"lwMoney", 3000}});
  return "promotion state " + what;
}

const char* WebPeer::exchangeCommandHelp() {
  return "  promotion promoter|bound|neither   the player's state in the promotion service\n";
}

}  // namespace ddzpeer
