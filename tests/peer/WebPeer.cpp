/*
 * Runs a local HTTP server that answers the game's web requests from a table of named JSON
 * fixtures and remembers the recorded requests, with whether their signatures held. The
 * constructor loads the signing keys, registers the routes and only then starts listening. Callers
 * change answers with set and look at the traffic through requests, last, count, takeCredits and
 * takeLog. httplib runs the handlers on its own threads, so fixtures, requests, credits and log
 * lines are shared under the mutex mu. pointUrlTable redirects the client's addresses to this
 * server.
 */
#include "peer/WebPeer.h"
#include "peer/UpdateWeb.h"

#include "peer/ShopWeb.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "peer/RewardWeb.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"

#ifndef DDZ_SOURCE_DIR
// Without a definition from the build, the resource paths are relative to the working directory.
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

// The coins sit in the content entry with idx 0, which is where the payment notice looks them up.
// Serial numbers come from the box id: box 101 with mid 2 gets "S101-2".
Json pack(int64_t boxid, const std::string& name, double price, int64_t coins, const Json& mids, int havePhone = 0) {
  Json pm = Json::array();
  for (const Json& m : mids) pm.push_back({{"mid", m}, {"serialno", "S" + std::to_string(boxid) + "-" + m.dump()}});
  return {{"boxid", boxid}, {"boxname", name}, {"icon", "icon/" + std::to_string(boxid) + ".png"},
          {"desc", name + "，超值"}, {"serino", "SER" + std::to_string(boxid)}, {"price", price},
          {"content", Json::array({{{"idx", 0}, {"num", coins}}})}, {"pmList", pm}, {"havePhone", havePhone},
          {"isYd", 1}, {"isLt", 1}, {"isDx", 1}, {"gmDay", 0}, {"isBuy", 0}, {"firstMoney", 0}};
}

// The number after "shop/" is the boxtype a client asks for. Box ids have to differ across all
// these lists, because the payment notice searches them by id alone.
Json defaultFixtures() {
  Json f = Json::object();
  f["shop/0"] = Json::array({pack(101, "2万游戏币", 2, 20000, {2, 111}), pack(102, "5万游戏币", 5, 50000, {2, 111}),
                             pack(103, "10万游戏币", 10, 100000, {111})});
  f["shop/1"] = Json::array({pack(201, "VIP1", 30, 300000, {2})});
  f["shop/2"] = Json::array();
  f["shop/5"] = Json::array({pack(501, "特惠礼包", 1, 10000, {2, 111})});
  f["shop/7"] = Json::array({pack(701, "首充礼包", 6, 60000, {2, 111})});
  Json card = pack(801, "月卡", 30, 300000, {2, 111});
  f["shop/8"] = Json::array({card});
  f["doubleChest"] = Json::array({101});
  f["bindStatus"] = {{"ret", 1}, {"phone", "13800000000"}, {"bindReward", 8000}};
  f["activity"] = Json::array({{{"id", 1}, {"title", "新年活动"}}});
  f["payAward"] = Json::array({{{"payMoney", 60}, {"items", Json::array({{{"awardMoney", 100}, {"awardStatus", 1}},
                                                                        {{"awardMoney", 50}, {"awardStatus", 0}}})}}});
  f["helpDesk"] = {{"qq", "800000000"}, {"pno", "400-000-0000"}};
  f["notice"] = {{"ance", {{"resultList", Json::array({{{"aid", 7}, {"title", "公告"}, {"content", "欢迎"}}})}}}};
  f["push"] = {{"ret", 0}, {"pushInfo", Json::array()}, {"globalParms", Json::object()}};
  f["evaluate"] = {{"ret", 0}, {"url", "https://store.local/rate"}, {"order", "EV1"}};
  f["nameCount"] = {{"count", 1}};
  f["safeRecovery"] = 0;
  f["nameCommit"] = {{"ret", 0}};
  f["faces"] = Json::object();
  for (int i = 1; i <= 6; ++i) f["faces"]["image" + std::to_string(i)] = "http://127.0.0.1:7280/web/face/" + std::to_string(i) + ".png";
  return f;
}

// A missing parameter reads as an empty string, so it still takes its place in a signed text.
std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// "a=1&b=2" of the named parameters in the given order, as a service signs them.
std::string signText(const httplib::Request& r, std::initializer_list<const char*> names) {
  // For the names pid and phone, a request with pid=5 and no phone gives "pid=5&phone=". The order
  // of the names matters, since the MD5 is taken over the whole text.
  std::string text;
  for (const char* name : names) text += (text.empty() ? "" : "&") + std::string(name) + "=" + param(r, name);
  return text;
}

// Services that record the request and answer with a fixture, whatever came.
struct FixtureRoute {
  bool post;
  const char* path;
  const char* fixture;
};

// The fixture is looked up at each request, so a later set changes the answer. A name without a
// fixture, as newTask is in the defaults, is answered with an empty array.
constexpr FixtureRoute kFixtureRoutes[] = {
    {true, "/web/get/user/info", "bindStatus"},
    {false, "/web/load/pay/award.do", "payAward"},
    {false, "/web/get/modify/count.do", "nameCount"},
    {true, "/web/get/activity/push", "push"},
    {false, "/login/task/novice/list", "newTask"},
    {false, "/login/new/gateway/evaluate", "evaluate"},
    {false, "/login/new/gateway/game/tips", "notice"},
    {false, "/login/contact/service", "helpDesk"},
};

}  // namespace

std::string WebPeer::defaultKeysPath() { return std::string(DDZ_SOURCE_DIR) + "/res/settings/keys.json"; }

WebPeer::WebPeer(const std::string& keysPath, int port)
    : fixtures_(defaultFixtures()), shop_(std::make_shared<ShopWeb>()) {
  shop_->loadTickets(std::string(DDZ_SOURCE_DIR) + "/res/settings/test_accounts.json");
  shop_->install(*this);
  // An unreadable or unparsable key file is passed over silently and keys_ keeps its initial
  // value; it shows only later, when signatures do not match.
  if (auto text = platform::readAll(keysPath))
    if (auto j = parseJson(*text)) keys_ = field(*j, "signingKeys");

  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  // Unsigned requests are marked as having a good signature, so badSignatures counts only checks
  // that failed.
  auto req = [](const httplib::Request& r) {
    Request out{r.method, r.path, {}, true};
    for (const auto& [k, v] : r.params) out.params[k] = v;
    return out;
  };
  // Records a signed request, with whether its signature (the MD5 of text,
  // in the parameter signParam) holds.
  auto signedReq = [=, this](const httplib::Request& r, const std::string& text, const char* signParam) {
    Request q = req(r);
    // The request is recorded whatever the outcome, so a refused one can still be found in the
    // history.
    q.signatureOk = check(platform::md5Hex(text), param(r, signParam));
    record(q);
    return q.signatureOk;
  };
  for (const FixtureRoute& route : kFixtureRoutes) {
    // The handler outlives this loop, so it carries its own copy of the fixture name.
    auto answer = [=, this, name = std::string(route.fixture)](const httplib::Request& r, httplib::Response& res) {
      record(req(r));
      reply(res, fixture(name));
    };
    if (route.post)
      svr.Post(route.path, answer);
    else
      svr.Get(route.path, answer);
  }

  feedback.install(svr, [=, this](const httplib::Request& r) { record(req(r)); });

  // Mall: pack lists, and the payment notice that credits the coins.
  svr.Post("/pay/shop/box/list", [=, this](const httplib::Request& r, httplib::Response& res) {
    // boxtype=1 reads "shop/1"; a type without a fixture gives an empty list.
    record(req(r));
    reply(res, {{"sl", shop_->withIcons(fixture("shop/" + param(r, "boxtype")), url("/pay/"))}});
  });
  svr.Post("/pay/order/notify", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(req(r));
    // The leading "0" makes a missing parameter parse as 0 instead of making stoll throw; "0102"
    // is still 102, as the base is ten.
    const int64_t box = std::stoll("0" + param(r, "boxId"));
    const int64_t uid = std::stoll("0" + param(r, "uid"));
    // -1 stands for "not found", so a pack worth 0 coins would still count as found.
    int64_t coins = -1;
    std::string boxName;
    // The handler walks fixtures_ itself and so takes the lock directly. Until it returns, nothing
    // it calls, notePaid included, may use fixture, set or another method that locks mu, as the
    // mutex is not recursive.
    std::lock_guard<std::mutex> lock(mu);
    for (auto& [name, list] : fixtures_.items()) {
      if (name.rfind("shop/", 0) != 0 || !list.is_array()) continue;
      for (const Json& p : list)
        if (asInt64(field(p, "boxid")) == box)
          for (const Json& c : field(p, "content"))
            if (asInt64(field(c, "idx"), -1) == 0) {
              // The default of -1 in the test above keeps an entry without idx from passing as idx
              // 0. With the default packs, boxId=102 and uid=7 give the credit {7, 102, 50000}.
              coins = asInt64(field(c, "num"));
              boxName = getString(p, "boxname");
            }
    }
    if (coins < 0) return reply(res, {{"ret", -1}, {"msg", "no such pack"}});
    credits_.push_back({uid, box, coins});
    shop_->notePaid(uid, box, boxName);
    reply(res, {{"ret", 0}});
  });

  // Web service.
  svr.Post("/web/get/first/pay/box", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!signedReq(r, signText(r, {"uid"}) + "&key=" + key("notice"), "token"))
      return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    reply(res, {{"ret", 0}, {"boxid", fixture("doubleChest")}});
  });
  svr.Post("/web/get/phone/code", [=, this](const httplib::Request& r, httplib::Response& res) {
    const std::string text = signText(r, {"pid", "ticket", "pn", "version", "phone", "flag"}) + "&key=" + key("mobileCode");
    if (!signedReq(r, text, "sign")) return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    // hasFixture decides here because fixture would turn a missing "phoneCode" into an empty array
    // instead of the success answer.
    reply(res, hasFixture("phoneCode") ? fixture("phoneCode") : Json{{"ret", 0}, {"msg", "验证码已发送"}});
  });

  // Safe-box password recovery: a signed GET; the fixture "safeRecovery" is
  // the service's result (0 the SMS went out), -4 for a bad signature or number.
  svr.Get("/web/get/casino/safepassword", [=, this](const httplib::Request& r, httplib::Response& res) {
    // This text spells "&Key=" with a capital K, unlike the other signed routes; the digest
    // depends on it.
    const std::string text = signText(r, {"pid", "phoneno", "ticket"}) + "&Key=" + key("recovery");
    const bool ok = signedReq(r, text, "signMsg");
    const std::string phone = param(r, "phoneno");
    // A valid number is exactly eleven digits. The check comes after signedReq, so a bad number is
    // recorded too.
    const bool digits = phone.size() == 11 && phone.find_first_not_of("0123456789") == std::string::npos;
    reply(res, {{"result", ok && digits ? fixture("safeRecovery") : Json(-4)}});
  });
  // The nickname's free change: the count (POST, as the personal centre asks)
  // and the commit, after which the count is 1.
  svr.Post("/web/get/modify/count.do", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(req(r));
    reply(res, fixture("nameCount"));
  });
  svr.Post("/login/user/detail/upt", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(req(r));
    const Json answer = fixture("nameCommit");
    // An answer without ret counts as -1 and leaves the count alone. A scripted refusal of the
    // commit therefore does not use up the free change.
    if (asInt64(field(answer, "ret"), -1) == 0) set("nameCount", {{"count", 1}});
    reply(res, answer);
  });
  // The avatar chooser's six faces and the face set by number; the token is
  // md5("uid=" + uid + "&key=" + the avatar key).
  svr.Post("/web/get/face/all", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!signedReq(r, signText(r, {"uid"}) + "&key=" + key("promotion"), "token"))
      return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    reply(res, fixture("faces"));
  });
  svr.Post("/web/get/face/url", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!signedReq(r, signText(r, {"uid"}) + "&key=" + key("promotion"), "token"))
      return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    const Json faces = fixture("faces");
    // type=3 looks up "image3"; a number with no such entry gives an empty address and the result
    // -2.
    const std::string url = getString(faces, "image" + param(r, "type"));
    reply(res, url.empty() ? Json{{"ret", -2}} : Json{{"ret", 0}, {"faceUrl", url}});
  });
  // The pictures those addresses name, and the test accounts' default face:
  // head pictures of our own art.
  svr.Get(R"(/web/face/(default|[1-6])\.png)", [](const httplib::Request& r, httplib::Response& res) {
    // The route's pattern admits only "default" and 1 to 6, so the file name is limited to six
    // pictures: "default" reads 10001.png and 4 reads 10004.png.
    const std::string n = r.matches[1] == "default" ? "1" : std::string(r.matches[1]);
    auto png = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/images/YouXi/1000" + n + ".png");
    if (!png) {
      res.status = 404;
      return;
    }
    res.set_content(*png, "image/png");
  });
  svr.Get("/web/get/online/param", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(req(r));
    // fixtures_ is read directly because fixture would hide a missing parameter behind an empty
    // array, while this service answers -1. v refers into fixtures_, so the lock has to last until
    // the reply is written.
    std::lock_guard<std::mutex> lock(mu);
    const Json& v = field(fixtures_, "onlineParam/" + param(r, "paramname"));
    reply(res, v.is_null() ? Json(-1) : v);
  });

  // Login gateway.
  svr.Post("/login/new/gateway/phone/login", [=, this](const httplib::Request& r, httplib::Response& res) {
    // The gateway appends its key without a name.
    const std::string text =
        signText(r, {"pid", "ticket", "phone", "code", "password", "pn", "imei", "time", "flag"}) + key("mobileBind");
    // The key follows the value of flag directly: flag=1 ends the text in "flag=1" and then the
    // key, with no "&key=" between.
    const bool ok = signedReq(r, text, "sign");
    reply(res, ok ? Json{{"ret", 0}, {"msg", "绑定成功"}} : Json{{"ret", -1}, {"msg", "sign error"}});
  });
  svr.Get("/login/new/gateway/eva/gm", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(req(r));
    reply(res, {{"ret", 0}});
  });

  addActivityService();
  addExchangeService();
  registerUpdateService(*this);
  addRewardWebRoutes(*this);
  // httplib calls this once a response is done, so a line such as "GET /web/face/1.png 404" holds
  // the final status.
  svr.set_logger([this](const httplib::Request& r, const httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    log_.push_back(r.method + " " + r.path + " " + std::to_string(res.status));
  });
  // Listening comes last: from here on requests can arrive on other threads, and they need the
  // complete set of routes, keys and fixtures.
  listening_ = start(port);
}

std::vector<std::string> WebPeer::takeLog() {
  std::lock_guard<std::mutex> lock(mu);
  // Taking and emptying happen under one lock, so no line is lost or returned twice between two
  // calls.
  return std::exchange(log_, {});
}

// Rewrites the URL table in place: an address that begins with a known base gets this server's
// matching folder instead, and the rest of the address is kept.
void WebPeer::pointUrlTable() {
  // Called for its effect on the table, before the loop below walks it; the result is not used.
  getURL();
  // Every environment's bases, longest first, so that a base that begins
  // another one is not taken for it.
  std::vector<std::pair<std::string, std::string>> bases;
  for (int env = 0; env < 3; ++env) {
    EnvBases b = envBases(env);
    bases.push_back({b.login1, "/login/"});
    bases.push_back({b.login2, "/login/"});
    bases.push_back({b.pay, "/pay/"});
    bases.push_back({b.web, "/web/"});
    bases.push_back({b.activity, "/activity/"});
  }
  std::sort(bases.begin(), bases.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
  for (auto it = URL.begin(); it != URL.end(); ++it) {
    // The default face address keeps its value, and entries that are not strings have no base to
    // replace.
    if (it.key() == "DEFAULT_FACE" || !it.value().is_string()) continue;
    std::string v = it.value().get<std::string>();
    for (auto& [base, folder] : bases)
      if (!base.empty() && v.rfind(base, 0) == 0) {
        // A base for the web service followed by "get/x" becomes url("/web/") followed by "get/x".
        // The break stops after the first, longest match, so the rewritten address is not matched
        // again.
        it.value() = url(folder) + v.substr(base.size());
        break;
      }
  }
}

// For handlers that check a signature themselves and pass in the verdict. It locks mu through
// record, so the caller must not hold it.
void WebPeer::note(const httplib::Request& r, bool signatureOk) {
  Request q{r.method, r.path, {}, signatureOk};
  for (const auto& [k, v] : r.params) q.params[k] = v;
  record(std::move(q));
}

void WebPeer::record(Request r) {
  std::lock_guard<std::mutex> lock(mu);
  // A limit of 0 keeps nothing. Without this return the next line would erase from an empty list,
  // since 0 >= 0 holds.
  if (history_ == 0) return;
  // With a limit of 3 and three requests kept, the oldest goes before the new one is added.
  if (requests_.size() >= history_) requests_.erase(requests_.begin());
  requests_.push_back(std::move(r));
}

void WebPeer::setHistoryLimit(size_t n) {
  std::lock_guard<std::mutex> lock(mu);
  history_ = n;
  // Keeps the newest n: with five requests and n = 2, the first three are erased.
  if (requests_.size() > n) requests_.erase(requests_.begin(), requests_.end() - std::ptrdiff_t(n));
}

size_t WebPeer::keptRequests() {
  std::lock_guard<std::mutex> lock(mu);
  return requests_.size();
}

// An absent signature never matches, and a digest in upper case fails as well.
bool WebPeer::check(const std::string& expected, const std::string& given) {
  // The services compare the digest in lower case.
  return !given.empty() && given == expected;
}

std::string WebPeer::key(const std::string& role) { return asString(field(keys_, role)); }

// Returns a copy, so the caller can go through it while handlers record more requests.
std::vector<WebPeer::Request> WebPeer::requests() {
  std::lock_guard<std::mutex> lock(mu);
  return requests_;
}

WebPeer::Request WebPeer::last(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu);
  // Searches from the newest back. When no kept request has this path, the result is an empty
  // Request, whose own path is empty.
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->path == path) return *it;
  return {};
}

// Counts only what the history limit has kept, so the number can fall behind the requests really
// received.
size_t WebPeer::count(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu);
  return size_t(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

size_t WebPeer::badSignatures() {
  std::lock_guard<std::mutex> lock(mu);
  return size_t(std::count_if(requests_.begin(), requests_.end(), [](const Request& r) { return !r.signatureOk; }));
}

std::vector<WebPeer::Credit> WebPeer::takeCredits() {
  std::lock_guard<std::mutex> lock(mu);
  // Hands out the credits in the order they were paid and empties the list, so that each is
  // returned once.
  return std::exchange(credits_, {});
}

void WebPeer::set(const std::string& name, const Json& value) {
  std::lock_guard<std::mutex> lock(mu);
  // Replaces the whole value; to change one part, as the cut counter does, read the fixture, edit
  // the copy and set it again.
  fixtures_[name] = value;
}

bool WebPeer::hasFixture(const std::string& name) {
  std::lock_guard<std::mutex> lock(mu);
  // A fixture that was set to null counts as present here, although fixture returns an empty array
  // for it.
  return fixtures_.contains(name);
}

Json WebPeer::fixture(const std::string& name) {
  std::lock_guard<std::mutex> lock(mu);
  const Json& v = field(fixtures_, name);
  // The returned copy is made while the lock is still held, so a later set does not affect it.
  return v.is_null() ? Json::array() : v;
}

}  // namespace ddzpeer
