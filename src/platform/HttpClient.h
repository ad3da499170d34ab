#pragma once
// HTTP over libcurl's multi interface on the client's one thread. Requests
// are driven by poll(): the client keeps a repeating scheduler timer while
// requests are in flight, so every scheduler advance (each frame) polls once.
// Callbacks run inside poll(), on the main thread, never inside a start call.
//
// Time-outs are measured on the scheduler's virtual clock: a request whose
// time-out passes fails with "timeout"; anything the server sends later is
// ignored. Every request calls back exactly once: completed (any HTTP status)
// or failed; cancel() ends a request without calling back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Scheduler.h"

namespace platform {

using HttpRequestId = uint64_t;  // 0 is never a valid id
using FormFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post, Head };

// How a request ended.
enum class HttpOutcome {
  Completed,  // a full reply arrived (look at status)
  Failed,     // transport failure: connect, DNS, reset, bad reply, local file
  TimedOut,   // the time-out passed first
};

// The largest reply body a plain request keeps in memory by default (the
// decoded size of a compressed reply). A longer reply fails while it arrives.
constexpr uint64_t kDefaultMaxBodyBytes = 8u << 20;
// The largest file a download writes by default.
constexpr uint64_t kDefaultMaxDownloadBytes = 256u << 20;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;  // POST body (form: url-encoded)
  std::string contentType = "application/x-www-form-urlencoded";
  std::vector<std::string> headers;  // "Name: value"
  double timeout = 20.0;  // seconds of virtual time; 0 or less: none
  uint64_t maxBodyBytes = kDefaultMaxBodyBytes;  // a longer body fails the request
};

struct HttpResponse {
  HttpRequestId id = 0;
  std::string url;
  HttpOutcome outcome = HttpOutcome::Failed;
  long status = 0;  // HTTP status of the final reply; 0 when none came
  std::string body;  // reply body (empty for downloads and HEAD)
  int errorCode = 0;  // CURLcode; 0 when the transfer completed
  std::string errorText;  // curl's description of errorCode
  int64_t contentLength = -1;  // from the reply headers, -1 when unknown
  uint64_t downloaded = 0;  // body bytes received by this request

  bool completed() const { return outcome == HttpOutcome::Completed; }
  // Completed with status 200.
  bool ok() const { return completed() && status == 200; }
  // Name of the ending: "completed", "failed" or "timeout".
  const char* eventName() const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Download of a URL into a file.
struct DownloadRequest {
  std::string url;
  std::string filePath;
  // Resume from the file's present size with a Range header; the reply is
  // appended when the server answers 206 and replaces the file when it
  // answers 200. Without resume the file is replaced.
  bool resume = true;
  double timeout = 3600.0;
  std::vector<std::string> headers;
  // The largest the file may grow (resumed part included); past it the
  // download fails and the file is left as the failure found it.
  uint64_t maxBytes = kDefaultMaxDownloadBytes;
};

struct DownloadProgress {
  uint64_t now = 0;    // bytes in the file so far (resumed part included)
  uint64_t total = 0;  // expected full size; 0 while unknown
};

// Called on the main thread with the latest figures, at most once per poll.
using DownloadProgressFn = std::function<void(const DownloadProgress&)>;
// Final result: `ok` is true when the file holds the full resource (status
// 200/206, or 416 on a resume whose file is already complete). The body of
// a failed reply is never written into the file.
struct DownloadResult {
  bool ok = false;
  HttpResponse response;
  DownloadProgress progress;
  std::string filePath;
};
using DownloadDoneFn = std::function<void(const DownloadResult&)>;

class HttpClient {
 public:
  static HttpClient& instance();
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestId send(HttpRequest request, HttpCallback done);
  HttpRequestId get(std::string url, double timeout, HttpCallback done,
                    uint64_t maxBodyBytes = kDefaultMaxBodyBytes);
  // Form POST with a ready url-encoded body, or with fields to encode.
  HttpRequestId postForm(std::string url, std::string body, double timeout, HttpCallback done);
  HttpRequestId postForm(std::string url, const FormFields& fields, double timeout, HttpCallback done);
  // HEAD request: the content length of the URL, or no value on any failure.
  HttpRequestId queryLength(std::string url, double timeout, std::function<void(std::optional<int64_t>)> done);
  // Download into a file (see DownloadRequest).
  HttpRequestId download(DownloadRequest request, DownloadProgressFn progress, DownloadDoneFn done);

  // Ends a request silently (no callback), also one that has finished but
  // whose callback has not run yet (another callback of the same round
  // cancels it). Unknown ids are ignored. Safe from inside any callback.
  void cancel(HttpRequestId id);
  void cancelAll();
  bool isActive(HttpRequestId id) const;
  size_t activeCount() const { return requests_.size(); }
  // Progress of a request in flight (download or not).
  std::optional<DownloadProgress> progressOf(HttpRequestId id) const;

  // Moves transfers on, then delivers finished requests and time-outs. Never
  // blocks. Called by the client's own scheduler timer; may be called directly.
  void poll();
  // Tests and tools: waits up to `ms` milliseconds of real time for socket
  // activity on any request (curl_multi_poll, no sleeping), then polls.
  // Returns at once when nothing is in flight.
  void waitForIo(int ms);
  // Tests: waits for real I/O and polls until `done()` holds or `maxMs` of
  // real time pass; true when it holds.
  bool driveUntil(const std::function<bool()>& done, int maxMs = 5000);

  // Percent-encoding of one value (RFC 3986 unreserved kept) and a form body.
  static std::string urlEncode(std::string_view text);
  static std::string formEncode(const FormFields& fields);

 private:
  struct Transfer;
  HttpRequestId start(std::unique_ptr<Transfer> t);
  void ensureTimer();
  void stopTimerIfIdle();  // no request in flight: the per-frame poll stops
  void finish(Transfer& t, HttpOutcome outcome, int code, std::vector<std::function<void()>>& out);
  void deliver(HttpRequestId id, std::function<void()> fn, std::vector<std::function<void()>>& out);
  HttpRequestId failSoon(const std::string& url, HttpCallback done);

  void* multi_ = nullptr;  // CURLM*
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> requests_;
  std::unordered_set<HttpRequestId> pending_;  // finished, callback not yet run
  TimerId timer_ = 0;
  bool polling_ = false;
};

inline HttpClient& httpClient() { return HttpClient::instance(); }

}  // namespace platform
