// The activity half of the web peer: the activity list (signed with the
// activity key), the activity pages the list points at (their typeS checked
// as the service checks it, and an entry's sign against the list's), the
// pictures the lists name (icons, message images) and the commands that set
// the activity and push lists.
#include <regex>
#include <sstream>

#include "peer/WebPeer.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

// A parameter that is missing and one sent empty both come back as "", so a signature over an
// absent uid is computed over "uid=&key=...".
std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// Works one character at a time, so the "&" of an entity it has just written is not escaped again:
// a<b&c becomes a&lt;b&amp;c. The single quote is left as it is, so the result fits element text
// and double-quoted attributes.
std::string htmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

Json WebPeer::sampleActivities() {
  const std::string base = url("/activity/");
  // The number n ties an entry together: 2 gives sample_icon_2.png, the address page/2 and the
  // sign "act2". The page route finds the entry by that address and compares the sign, so the two
  // have to change together.
  auto entry = [&](int n, const char* title, const char* begin, const char* end, const char* text) {
    return Json{{"gaTitle", title},
                {"gaBeginStr", begin},
                {"gaEndStr", end},
                {"gaContent", text},
                {"gaImage", base + "img/HuoDong/sample_icon_" + std::to_string(n) + ".png"},
                {"gtUrt", base + "page/" + std::to_string(n)},
                {"sign", "act" + std::to_string(n)}};
  };
  return Json::array({entry(1, "新春登录好礼", "2026.12.25", "2027.01.15", "活动期间每天登录即可领取金币，连续登录奖励翻倍。"),
                      entry(2, "周末欢乐赛", "2026.12.26", "2027.01.31", "每周六、周日晚八点开赛，前十名赢取丰厚奖品。"),
                      entry(3, "首充大礼包", "2026.12.01", "2027.02.28", "首次充值任意金额，额外赠送记牌器三天。")});
}

Json WebPeer::samplePushes() {
  const std::string base = url("/activity/");
  // Larger than a signed 32-bit integer holds (2147483647), hence the 64-bit type.
  const int64_t end = 4102444800;  // 2100-01-01
  return Json{{"ret", 0},
              {"globalParms",
               {{"titleSize", 40}, {"titleColor_r", 255}, {"titleColor_g", 246}, {"titleColor_b", 214},
                {"contentSize", 28}, {"contentColor_r", 90}, {"contentColor_g", 52}, {"contentColor_b", 20},
                {"diymainGameScroll", "setBounceable|1|true"}}},
              {"pushInfo",
               Json::array({{{"pushNo", 9001}, {"pushType", 1}, {"type", 0}, {"title", "系统公告"},
                             {"content", "欢迎来到本地服务器！\n新春活动已经开始，登录即可领取金币，"
                                         "更有周末欢乐赛等你来战。祝您游戏愉快！"},
                             {"isEnter", 1}, {"endTime", end}},
                            {{"pushNo", 9002}, {"pushType", 1}, {"type", 1}, {"title", "新春狂欢"},
                             {"content", base + "img/HuoDong/sample_banner.png"}, {"isEnter", 0}, {"endTime", end}},
                            {{"pushNo", 9003}, {"pushType", 1}, {"type", 2}, {"title", "活动详情"},
                             {"content", base + "page/1"}, {"endTime", end}}})}};
}

void WebPeer::addActivityService() {
  // The routes below run after this function has returned, so they capture these helper lambdas by
  // value.
  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  auto request = [](const httplib::Request& r) {
    // signatureOk starts out true, which is what a route without a signature records; a signed
    // route must overwrite it before calling record().
    Request out{r.method, r.path, {}, true};
    for (const auto& [k, v] : r.params) out.params[k] = v;
    return out;
  };

  // The list, signed with the activity key over the player id.
  svr.Get("/activity/load/newActivity/data", [=, this](const httplib::Request& r, httplib::Response& res) {
    Request q = request(r);
    q.signatureOk = check(platform::md5Hex("uid=" + param(r, "uid") + "&key=" + key("activity")), param(r, "sign"));
    // Recorded before the refusal, so a request with a bad sign is logged too, with signatureOk
    // false.
    record(q);
    if (!q.signatureOk) return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    reply(res, fixture("activity"));
  });

  // An activity's page: typeS is the list's token; an entry's own sign, when
  // the address carries one, must be the list's sign of that page.
  svr.Get(R"(/activity/page/([A-Za-z0-9_]+))", [=, this](const httplib::Request& r, httplib::Response& res) {
    Request q = request(r);
    bool ok = check(platform::md5Hex("uid=" + param(r, "uid") + "&key=" + key("activity")), param(r, "typeS"));
    std::string title = "活动";
    const Json list = fixture("activity");
    // The request path is looked for anywhere inside gtUrt, so the host in front and a query
    // behind do not matter. The loop runs to the end: the last matching entry gives the title, and
    // every matching entry must agree with a sign that was sent. A page with no entry keeps the
    // default title.
    for (const Json& e : list) {
      if (!e.is_object() || getString(e, "gtUrt").find(r.path) == std::string::npos) continue;
      title = getString(e, "gaTitle", title);
      if (r.has_param("sign")) ok = ok && param(r, "sign") == asString(field(e, "sign"));
    }
    q.signatureOk = ok;
    record(q);
    if (!ok) {
      res.status = 403;
      return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    }
    res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
                        "</title></head><body><h1>" + htmlEscape(title) + "</h1><p>玩家 " + htmlEscape(param(r, "uid")) +
                        "</p></body></html>",
                    "text/html; charset=utf-8");
  });

  // Pictures of the lists: PNG files of the source tree's art by their path
  // under res/images (letters, digits, "_" and "/" only).
  svr.Get(R"(/activity/img/([A-Za-z0-9_/]+\.png))", [=, this](const httplib::Request& r, httplib::Response& res) {
    record(request(r));
    const std::string rel = r.matches[1];
    // The route pattern admits no dot but the one before "png". Should it be widened, this test
    // still turns a path with ".." into the 404 below.
    auto bytes = rel.find("..") == std::string::npos
                     ? platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/images/" + rel)
                     : std::nullopt;
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.set_content(*bytes, "image/png");
  });
}

std::optional<std::string> WebPeer::activityCommand(const std::string& line) {
  std::istringstream in(line);
  std::string cmd, what;
  in >> cmd;
  // No value means the line belongs to some other command; a line handled here gets a text,
  // whether it worked or not.
  if (cmd != "activities" && cmd != "push") return std::nullopt;
  std::getline(in, what);
  // The rest of the line is taken whole because JSON may hold spaces. When only spaces follow the
  // command, the search returns npos and the erase empties the text. Trailing spaces stay, so
  // "sample " is not the word "sample".
  what.erase(0, what.find_first_not_of(' '));
  Json value;
  if (what == "sample") value = cmd == "push" ? samplePushes() : sampleActivities();
  else if (what == "none") value = cmd == "push" ? Json{{"ret", 0}, {"pushInfo", Json::array()}} : Json::array();
  else if (auto j = parseJson(what)) value = *j;
  else return std::string("not a list (sample, none or JSON)");
  // A bare array replaces only the messages. The rest of the current reply stays, so after "push
  // sample" a "push [...]" keeps the title and content colours of globalParms. An object is taken
  // as the whole reply instead.
  if (cmd == "push" && value.is_array()) {
    Json reply = fixture("push");
    if (!reply.is_object()) reply = Json{{"ret", 0}};
    reply["pushInfo"] = value;
    value = reply;
  }
  set(cmd == "push" ? "push" : "activity", value);
  return std::string(cmd == "push" ? "push list set" : "activity list set");
}

const char* WebPeer::activityCommandHelp() {
  return "  activities sample|none|JSON   the activity list (JSON: an array of entries)\n"
         "  push sample|none|JSON         the push list (JSON: the whole reply, or an array of messages)\n";
}

}  // namespace ddzpeer
