#include "moduleLobby/exchange/PromotionRequests.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/exchange/ExchangeRules.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"

namespace promotion {

namespace {

void post(const char* key, Json fields, HttpJsonCallback done) {
  const std::string url = urlTemplate(key);
  if (url.empty()) {
    if (done) done(std::nullopt);
    return;
  }
  HTTPPostRequest(url, fields, std::move(done));
}

Json signedFields() {
  const std::string uid = playerId();
  return {{"uid", uid}, {"sign", exchange::promotionSign(uid, signingKey("promotion"))}};
}

}  // namespace

std::string playerId() {
  auto lobby = lobbyLogic();
  return lobby ? asString(lobby->user().field("ply_guid_")) : "";
}

void getPromote(HttpJsonCallback done) { post("GETPROMOTE", signedFields(), std::move(done)); }

void promotebinding(const std::string& code, HttpJsonCallback done) {
  Json f = signedFields();
  f["code"] = code;
  post("PROMOTEBINDING", f, std::move(done));
}

void getPromotePartner(HttpJsonCallback done) { post("GETPROMOTEPARTNER", signedFields(), std::move(done)); }
void getPromoteRecord(HttpJsonCallback done) { post("GETPROMOTERECORD", signedFields(), std::move(done)); }
void getPromoteaward(HttpJsonCallback done) {
  post("GETPROMOTEAWARD", {{"uid", playerId()}, {"gameid", MAIN_GAME_ID}}, std::move(done));
}
void ifBinding(HttpJsonCallback done) { post("IFBINDING", {{"uid", playerId()}}, std::move(done)); }

bool mayBind(const std::string& code, const std::string& ownCode) {
  if (code.empty()) {
    qapMessageBox("请输入有效推广码", "提示");
    return false;
  }
  if (!ownCode.empty() && code == ownCode) {
    qapMessageBox("推广码不能绑定自己", "提示");
    return false;
  }
  return true;
}

void showBindingReply(const std::optional<Json>& reply) {
  auto lobby = lobbyLogic();
  if (reply && has(*reply, "ret") && asInt(field(*reply, "ret"), -1) == 0) {
    if (lobby) lobby->work().showYouXiTanChu({{"type", 1003}, {"msg", asString(field(*reply, "msg"))}}, nullptr);
  } else {
    qapMessageBox("推广码有误，请重新输入", "提示");
  }
}

}  // namespace promotion
