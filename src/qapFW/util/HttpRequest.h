#pragma once
// The web-service requests of the client over the platform's HTTP client:
// a form POST (HTTPPostRequest) and a GET (the body of the application
// controller's HTTPGetdata). Both answer once, later, on the client's
// thread, with the reply decoded from JSON, or with no value on any failure
// (transport error, time-out, status other than 200, body that is no JSON).
//
// Secrets never reach the log: values of password, ticket, signature, token,
// key and SMS-code fields are written as "***", in request parameters, in
// query texts of logged addresses and in logged replies.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HttpClient.h"
#include "platform/Json.h"

using HttpJsonCallback = std::function<void(const std::optional<Json>& reply)>;

// Time-out of every web request, in seconds.
inline constexpr double kHttpRequestTimeout = 20.0;

// POST of the parameters (a record of texts and numbers; null for none) as
// form fields to url. The callback may be empty.
platform::HttpRequestId HTTPPostRequest(const std::string& url, const Json& params = nullptr,
                                        HttpJsonCallback callback = nullptr);

// GET of url (mode 0) or of httpClient_url followed by url (any other mode).
// gBaseLogic's HTTPGetdata calls this; gBaseLogic's HTTPRequest calls
// HTTPPostRequest.
platform::HttpRequestId HTTPGetdataRequest(const std::string& url, int mode, HttpJsonCallback callback = nullptr);

// ---- Masking (also for other logs of requests) -----------------------------
// Whether a field of that name holds a secret. `inRequest` also counts
// "code" (the SMS code of phone binding), which in replies is a result code.
bool isSecretField(std::string_view name, bool inRequest);
// A copy with the values of secret fields replaced by "***", at every depth.
Json maskSecrets(const Json& value, bool inRequest);
// The address with the values of secret query parameters replaced by "***".
std::string maskUrlSecrets(std::string_view url);
