/*
 * Sends form POST and GET requests and hands the outcome to the callback as decoded JSON or as no
 * value. A POST first prepares masked copies of its address and parameters for the log, then
 * builds the form fields from the unmasked originals. When a response arrives, transport failure,
 * status and JSON decoding are checked in that order, and an empty callback is skipped. The
 * masking functions all decide through isSecretField, so a new secret name needs adding only
 * there.
 */
#include "qapFW/util/HttpRequest.h"

#include <cctype>

#include "platform/Log.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kMask = "***";

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can give as plain char.
std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = char(std::tolower((unsigned char)c));
  return out;
}

// Texts go out as they are, because dump() would put quotes around them; lists and records become
// JSON text.
std::string formValue(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_structured()) return v.dump();
  return asString(v);
}

// "name=value&..." of the parameters, secrets masked.
std::string paramText(const Json& params) {
  std::string out;
  if (!params.is_object()) return out;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (it->is_null()) continue;  // not sent, so not logged
    if (!out.empty()) out += '&';
    out += it.key();
    out += '=';
    out += isSecretField(it.key(), true) ? kMask : formValue(*it);
  }
  return out;
}

// The body as a loggable text: the masked JSON when it decodes.
std::string loggableBody(const std::string& body, const std::optional<Json>& decoded) {
  // Masked as a reply, so "code" stays readable: {"code":0,"token":"abc"} is logged as
  // {"code":0,"token":"***"}.
  if (decoded) return maskSecrets(*decoded, false).dump();
  // Without decoded fields there is nothing to mask by name, so only the size is written.
  return "(" + std::to_string(body.size()) + " bytes, not JSON)";
}

}  // namespace

bool isSecretField(std::string_view name, bool inRequest) {
  // Case and trailing underscores do not count: "Token_" is compared as "token".
  std::string n = lower(name);
  while (!n.empty() && n.back() == '_') n.pop_back();
  // These words match anywhere in the name, so "oldPassword" counts. The list below must match the
  // whole name, so "key" does not catch "keyboard".
  if (n.find("password") != std::string::npos || n.find("passwd") != std::string::npos ||
      n.find("ticket") != std::string::npos || n.find("secret") != std::string::npos)
    return true;
  // Phone numbers are the player's own data and stay out of the log too.
  static const char* exact[] = {"pwd",      "sign",     "signmsg", "token", "key", "smscode", "verifycode",
                                "authcode", "phone",    "phoneno", "mobile"};
  for (const char* e : exact) {
    if (n == e) return true;
  }
  return inRequest && n == "code";
}

Json maskSecrets(const Json& value, bool inRequest) {
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      // A secret value is replaced whole, even when it is a record or list. A null stays null,
      // which shows that no value was there.
      if (isSecretField(it.key(), inRequest) && !it->is_null()) out[it.key()] = kMask;
      else out[it.key()] = maskSecrets(*it, inRequest);
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    // List elements have no name of their own, so only named fields inside them can be masked.
    for (const auto& v : value) out.push_back(maskSecrets(v, inRequest));
    return out;
  }
  return value;
}

// Works on the text after the first '?', pair by pair, keeping order and separators:
// "p?uid=5&token=x" becomes "p?uid=5&token=***". An address without '?' comes back unchanged.
std::string maskUrlSecrets(std::string_view url) {
  size_t q = url.find('?');
  if (q == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, q + 1));
  std::string_view query = url.substr(q + 1);
  size_t start = 0;
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    std::string_view pair = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    size_t eq = pair.find('=');
    // A pair without '=' carries no value to hide and is copied as it is.
    if (eq != std::string_view::npos && isSecretField(pair.substr(0, eq), true)) {
      out.append(pair.substr(0, eq + 1));
      out += kMask;
    } else {
      out.append(pair);
    }
    if (amp == std::string_view::npos) break;
    out += '&';
    start = amp + 1;
  }
  return out;
}

platform::HttpRequestId HTTPPostRequest(const std::string& url, const Json& params, HttpJsonCallback callback) {
  std::string shownUrl = maskUrlSecrets(url);
  std::string pairs = paramText(params);
  platform::print("HTTPPostRequest==ack\t" + shownUrl);
  platform::print(shownUrl + "?" + pairs);

  platform::FormFields fields;
  if (params.is_object()) {
    for (auto it = params.begin(); it != params.end(); ++it) {
      // Skips nulls just as paramText does, so the logged pairs name the same fields as the form
      // sent.
      if (it->is_null()) continue;
      fields.emplace_back(it.key(), formValue(*it));
    }
  }
  Json shownParams = maskSecrets(params, true);

  auto id = platform::httpClient().postForm(
      url, fields, kHttpRequestTimeout,
      [shownUrl, shownParams, callback](const platform::HttpResponse& r) {
        platform::print("HTTPPostRequest==ack11\t" + shownUrl);
        // Tested before the status, since a request that did not complete has only an error to
        // report.
        if (!r.completed()) {
          platform::print("HTTPPostRequest==ack11\t" + shownUrl + "\t:\t" + r.eventName());
          echoInfo("HTTP ERROR %s %s %s %s", shownUrl, r.eventName(), r.errorCode, r.errorText);
          if (callback) callback(std::nullopt);
          return;
        }
        platform::print("HTTPPostRequest==ack11\t" + shownUrl + "\t:\tcompleted");
        echoVerb("request %s returns %d", shownUrl, r.status);
        if (r.status != 200) {
          if (callback) callback(std::nullopt);
          return;
        }
        std::optional<Json> decoded = parseJson(r.body);
        // The reply is dumped before the callback runs, so its log lines come ahead of whatever
        // the callback logs.
        if (DEBUG >= 3) {
          platform::print("----HTTP getResponseString---- data for:\t" + shownUrl);
          var_dump(shownParams);
          platform::print("----HTTP getResponseString response----");
          // Wrapped as a JSON text, the body prints as one line instead of being opened level by
          // level.
          var_dump(Json(loggableBody(r.body, decoded)));
          platform::print("----HTTP getResponseString---end");
        }
        if (callback) callback(decoded);
      });

  platform::print("url  start -------");
  platform::print(pairs.empty() ? shownUrl : shownUrl + "?" + pairs);
  return id;
}

platform::HttpRequestId HTTPGetdataRequest(const std::string& url, int mode, HttpJsonCallback callback) {
  echoVerb("BaseLogic:HTTPGetdata");
  // Mode 0 takes url as complete; otherwise it is appended directly to httpClient_url, with no
  // separator added.
  std::string full = mode == 0 ? url : httpClient_url + url;
  return platform::httpClient().get(full, kHttpRequestTimeout, [callback](const platform::HttpResponse& r) {
    if (!r.completed()) {
      echoWarn("HTTP err %s,%s", r.errorCode, r.errorText);
      if (callback) callback(std::nullopt);
      return;
    }
    if (r.status != 200) {
      if (callback) callback(std::nullopt);
      return;
    }
    std::optional<Json> decoded = parseJson(r.body);
    std::string shown = loggableBody(r.body, decoded);
    var_dump(Json(shown));
    platform::print("response\t" + shown);
    // "nil" here marks a body that did not decode; the callback then gets no value.
    platform::print("thistable\t" + (decoded ? shown : std::string("nil")));
    if (callback) callback(decoded);
  });
}
