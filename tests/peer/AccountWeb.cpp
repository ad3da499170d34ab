// The account services of the web half: the phone-binding status, the free
// rename (its count and the commit), the six default faces with the face set
// by number, and the face pictures. Each answers from the account book
// (AccountBook.h) unless a test set the fixture of that answer
// ("bindStatus", "nameCount", "nameCommit", "faces").
#include "peer/AccountBook.h"
#include "peer/WebPeer.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

constexpr int64_t kBindReward = 8000;

std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

}  // namespace

Json WebPeer::sampleFaces() {
  Json faces = Json::object();
  for (int i = 1; i <= 6; ++i) faces["image" + std::to_string(i)] = url("/web/face/" + std::to_string(i) + ".png");
  return faces;
}

void WebPeer::addAccountService() {
  // Accounts that start with a bound phone ("phone" in the accounts file).
  if (auto text = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/settings/test_accounts.json"))
    if (auto j = parseJson(*text))
      for (const Json& a : field(*j, "accounts"))
        if (!getString(a, "phone").empty()) accounts_->setPhone(getString(a, "pid"), getString(a, "phone"));

  auto reply = [](httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); };
  auto noted = [this](const httplib::Request& r) { note(r, true); };

  svr.Post("/web/get/user/info", [=, this](const httplib::Request& r, httplib::Response& res) {
    noted(r);
    if (hasFixture("bindStatus")) return reply(res, fixture("bindStatus"));
    const std::string phone = accounts_->get(param(r, "pid")).phone;
    reply(res, phone.empty() ? Json{{"ret", 0}, {"bindReward", kBindReward}}
                             : Json{{"ret", 1}, {"phone", phone}, {"bindReward", kBindReward}});
  });

  // The rename count: 1 once the free change is used, 0 before; a request
  // without an id gets no count.
  auto count = [=, this](const httplib::Request& r, httplib::Response& res) {
    noted(r);
    if (hasFixture("nameCount")) return reply(res, fixture("nameCount"));
    const std::string uid = param(r, "uid");
    if (uid.empty()) return reply(res, {{"ret", -1}, {"msg", "no uid"}});
    reply(res, {{"count", accounts_->get(uid).renameUsed ? 1 : 0}});
  };
  svr.Get("/web/get/modify/count.do", count);
  svr.Post("/web/get/modify/count.do", count);

  // The commit: refused once the free change is used; an accepted one keeps
  // the new nickname for the lobby half and the next login.
  svr.Post("/login/user/detail/upt", [=, this](const httplib::Request& r, httplib::Response& res) {
    noted(r);
    const std::string pid = param(r, "pid"), nickname = param(r, "nickname");
    Json answer;
    if (hasFixture("nameCommit")) answer = fixture("nameCommit");
    else if (pid.empty() || nickname.empty()) answer = {{"ret", -2}, {"msg", "参数错误"}};
    else if (accounts_->get(pid).renameUsed) answer = {{"ret", -1}, {"msg", "名字只能修改一次"}};
    else answer = {{"ret", 0}};
    if (asInt64(field(answer, "ret"), -1) == 0 && !pid.empty() && !nickname.empty()) accounts_->rename(pid, nickname);
    reply(res, answer);
  });

  // The avatar chooser's six faces and the face set by number; the token is
  // md5("uid=" + uid + "&key=" + the avatar key).
  auto signedOk = [this](const httplib::Request& r) {
    const std::string given = param(r, "token");
    const bool ok = !given.empty() && given == platform::md5Hex("uid=" + param(r, "uid") + "&key=" + key("promotion"));
    note(r, ok);
    return ok;
  };
  auto faces = [this] { return hasFixture("faces") ? fixture("faces") : sampleFaces(); };
  svr.Post("/web/get/face/all", [=](const httplib::Request& r, httplib::Response& res) {
    if (!signedOk(r)) return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    reply(res, faces());
  });
  svr.Post("/web/get/face/url", [=, this](const httplib::Request& r, httplib::Response& res) {
    if (!signedOk(r)) return reply(res, {{"ret", -1}, {"msg", "sign error"}});
    const std::string face = getString(faces(), "image" + param(r, "type"));
    if (face.empty()) return reply(res, {{"ret", -2}});
    accounts_->setFace(param(r, "uid"), face);
    reply(res, {{"ret", 0}, {"faceUrl", face}});
  });
  // The test accounts' default face is the first of the six.
  svr.Get(R"(/web/face/(default|[1-6])\.png)", [=](const httplib::Request& r, httplib::Response& res) {
    noted(r);
    const std::string n = r.matches[1] == "default" ? "1" : std::string(r.matches[1]);
    auto bytes = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/images/TouXiang/face_" + n + ".png");
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.set_content(*bytes, "image/png");
  });
}

}  // namespace ddzpeer
