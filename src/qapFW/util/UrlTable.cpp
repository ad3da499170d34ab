/*
 * Builds the request addresses of the current server environment and fills in their placeholders.
 * getURL joins each path in kTemplates to one of the environment's base addresses and stores the
 * text in DEFAULT.URL, which URL refers to. urlTemplate then reads a template by key, and
 * supplantUrl puts percent-encoded values into it. The stored texts are fixed when getURL runs, so
 * it has to run again after PLUGIN_ENV changes.
 */
#include "qapFW/util/UrlTable.h"

#include "platform/HttpClient.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"

Json& URL = DEFAULT.URL;

namespace {

// Selects the server a template belongs to. baseOf maps each value to a field of EnvBases, so a
// new value needs its own case there, or it gets the activity address.
enum Base { kLogin1, kLogin2, kPay, kWeb, kActivity };

// One row of the table: the key callers look up, the server, and the path with its {name}
// placeholders. Placeholder names differ between rows for similar values ({pid} or {uid},
// {packageName} or {pn}), so a caller's value keys must match the spelling in the row it uses.
struct Template {
  const char* key;
  Base base;
  const char* path;
};

// Each template is its base address followed directly by the path.
const Template kTemplates[] = {
    {"MOBILE_STATUS", kWeb, "get/user/info"},
    {"MOBILE_CODE_GET", kWeb, "get/phone/code"},
    {"MOBILE_BIND_USER", kLogin2, "new/gateway/phone/login"},
    {"GET_EXCHANGE_PERSONAL_INFO", kWeb, "get/user/identify"},
    {"Match_Info", kWeb, "/get/match/info"},
    {"Feedback", kLogin1, "new/gateway/feedback"},
    {"FeedbackList", kLogin1, "new/gateway/feedback/list"},
    {"GONGGAO", kLogin1,
     "new/gateway/game/tips?gameid={gameid}&pn={packageName}&count=5&pid={pid}&pagenow=4&pagesize=1&gametype=0"},
    {"SHOPITEMS", kPay, "shop/box/list"},
    {"SHOP_HISTORY", kPay, "vou/order/list?pid={pid}&ticket={ticket}&pn={packageName}"},
    {"CDKAWARD", kWeb, "gift/key/activation?uid={pid}&ticket={ticket}&giftkey={cdk}&gameid={gameid}&sign={sign}"},
    {"USERBATCH", kLogin1, "new/gateway/user/batch?uids={uids}"},
    {"NAMECHANGE", kWeb, "get/modify/count.do"},
    {"NAMECOMMIT", kLogin2, "user/detail/upt"},
    {"NEWTASK", kLogin2, "task/novice/list?pid={pid}&ticket={ticket}"},
    {"NEWTASKAWARD", kLogin2, "task/draw/award?pid={pid}&ticket={ticket}&taskid={taskid}"},
    {"GOLDEXC_RECHCARD_TYPE", kLogin2, "new/gateway/vou/goods/types?pn={packageName}"},
    {"GOLDEXC_RECHCARD_LIST", kLogin2, "new/gateway/vou/goods/list?type={type}"},
    {"GOLDEXC_EXCGIFT", kLogin2,
     "new/gateway/vou/goods/newcharge?gid={gid}&pid={pid}&ticket={ticket}&pn={packageName}&gameid={gameid}&name={name}&"
     "address={address}&phone={phone}&code={code}"},
    {"GOLDEXC_EXCRECORD", kLogin2, "query/pay/order/list?pid={pid}&ticket={ticket}&pn={packageName}&type={type}"},
    {"DAYTASK", kWeb, "load/panel/image.do"},
    {"MINIGAME_CONFIG", kWeb, "get/smallgame/showlist"},
    {"MAINGAME_VERSION_CTL", kWeb, "get/game/config"},
    {"CHONGZHIJIANGLI_INIT", kWeb, "load/pay/award.do?pn={packageName}&uid={pid}&rm=0"},
    {"CHONGZHIJIANGLI_AWARD", kWeb,
     "get/pay/award.do?pn={packageName}&uid={pid}&awardid={awardid}&money={money}&gameid={gameid}"},
    {"HUODONG", kActivity, "load/activity/list?uid={uid}&gameid={gameid}&sign={sign}&channel={channel}&pn={pn}"},
    {"NEWHUODONG", kActivity, "load/newActivity/data?uid={uid}&gameid={gameid}&sign={sign}&pn={pn}"},
    {"GETPROMOTE", kWeb, "get/promotion/code"},
    {"PROMOTEBINDING", kWeb, "bind/promotion/code.do"},
    {"GETPROMOTEPARTNER", kWeb, "get/bound/friend/info.do"},
    {"GETPROMOTERECORD", kWeb, "get/promotion/record"},
    {"GETPROMOTEAWARD", kWeb, "get/promotion/award"},
    {"IFBINDING", kWeb, "is/promotion/bind"},
    {"GETALLHEADIMAGE", kWeb, "get/face/all"},
    {"SETALLHEADIMAGE", kWeb, "get/face/url"},
    {"SAFTGETPWD", kWeb, "get/casino/safepassword?pid={pid}&phoneno={phoneno}&ticket={ticket}&signMsg={signMsg}"},
    {"XIAOFEIXIANE", kWeb, "get/consumelimit/tips"},
    {"GETFUNCTIONSTATUS", kWeb, "get/online/param?paramname={pName}"},
    {"DoubleChest", kWeb, "get/first/pay/box"},
    {"TOTALUPDATE", kWeb, "version/update"},
    {"APP_UPDATE_INIT_ALL", kWeb, "get/loading/params"},
    {"GET_ITEM_LIST", kWeb, "get/goods/list?pn={pn}&gameid={gameid}&index={index}"},
    {"EXCHANGE_ITEM", kWeb, "vou/goods/charge?pn={pn}&gameid={gameid}&gid={gid}&uid={uid}&ticket={ticket}"},
    {"GET_ITEM_EXCHANGE_RECORD_LIST", kWeb, "get/charge/list?pn={pn}&uid={uid}&ticket={ticket}"},
    {"GETEVALUATE", kLogin2, "new/gateway/evaluate?pid={pid}&ticket={ticket}&mac={mac}&pn={packageName}"},
    {"EVARETURN", kLogin2, "new/gateway/eva/gm?pid={pid}&order={order}"},
    {"MATCHINFODATA", kWeb, "get/match/player"},
    {"MATCHRANKINFO", kWeb, "get/round/rank/info"},
    {"MATCHGETAWARDE", kWeb, "get/player/bonus"},
    {"AWARDEVALUATE", kLogin2, "new/gateway/eva/gm?pid={pid}&order={order}"},
    {"NoticeList", kWeb, "get/activity/notice"},
    {"ActivityImg", kWeb, "get/activity/image"},
    {"SALED_ONCE", kWeb, "get/sale/pay/box"},
    {"PUSH_LIST", kWeb, "get/activity/push"},
    {"GONGGAOCOMMON", kLogin1, "new/gateway/ance?pn="},
    {"HELPDESK", kLogin1, "contact/service"},
};

// Returns a reference into b, so b must outlive its use; getURL keeps the bases in a local
// variable and copies the text while joining.
const std::string& baseOf(const EnvBases& b, Base base) {
  switch (base) {
    case kLogin1: return b.login1;
    case kLogin2: return b.login2;
    case kPay: return b.pay;
    case kWeb: return b.web;
    default: return b.activity;
  }
}

}  // namespace

Json& getURL() {
  EnvBases bases = envBases(PLUGIN_ENV);
  // No separator is added, so for a path that starts without a slash the base has to end with one.
  // Entries are assigned key by key rather than the table being replaced, which keeps entries that
  // have no row here, such as DEFAULT_FACE.
  for (const auto& t : kTemplates) DEFAULT.URL[t.key] = baseOf(bases, t.base) + t.path;
  return DEFAULT.URL;
}

std::string urlTemplate(std::string_view key) {
  const Json& v = field(URL, key);
  // An entry that exists but is not a string is treated like a missing one. Callers can test for
  // the empty text before sending a request.
  if (v.is_string()) return v.get<std::string>();
  echoError("URL template %s is not defined", key);
  return "";
}

// Encodes the values only, never the template, whose own "?", "&" and "=" must keep their meaning.
// A gift code typed as "a&pid=7" goes in as "a%26pid%3D7" and remains the single value of giftkey.
// Values must be passed in raw: one already encoded would be encoded twice, "%20" becoming
// "%2520".
std::string supplantUrl(std::string_view tmpl, const std::vector<std::string>& names, const Json& values) {
  Json encoded = Json::object();
  if (values.is_object()) {
    for (auto it = values.begin(); it != values.end(); ++it) {
      // A null is left out, so supplant() finds no value for that name instead of the text of a
      // null.
      if (it->is_null()) continue;
      // The same text supplant() would insert (numbers as whole numbers), encoded.
      encoded[it.key()] = platform::HttpClient::urlEncode(qap::supplantValueText(*it));
    }
  }
  return qap::supplant(tmpl, names, encoded);
}

std::string supplantUrl(std::string_view tmpl, const Json& values) {
  // Names come from the keys of the values, nulls included; those then have no encoded value in
  // the call below. Anything but a record gives no names and no values.
  std::vector<std::string> names;
  if (values.is_object()) {
    for (auto it = values.begin(); it != values.end(); ++it) names.push_back(it.key());
  }
  return supplantUrl(tmpl, names, values);
}
