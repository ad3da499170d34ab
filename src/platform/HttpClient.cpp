/*
 * Runs HTTP requests and downloads side by side on one curl multi handle, driven by poll() from a
 * repeating scheduler timer. Each request is a Transfer held in requests_ from start() until
 * finish() or cancel(). curl hands data to onHeader() and onBody(); finish() turns the result into
 * a response and queues its callback. Queued callbacks run after the curl calls, and only while
 * their id is still in pending_, which is how cancel() stops them. Deadlines are measured on the
 * scheduler's clock, not by curl.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {

namespace {
constexpr size_t kKeptErrorBody = 64 * 1024;  // of a failed download's reply, for the log
constexpr const char* kUserAgent = "ddz-client/1.0";

bool is2xx(long s) { return s >= 200 && s < 300; }

// The URL for a log line: every query value masked, since many of the
// client's URLs carry a ticket or a signature there.
std::string loggableUrl(std::string_view url) {
  const size_t q = url.find('?');
  if (q == std::string_view::npos) return std::string(url);
  const size_t hash = url.find('#', q);
  const size_t end = hash == std::string_view::npos ? url.size() : hash;
  std::string out(url.substr(0, q + 1));
  // True from the first '=' of a parameter to the next '&'. "/p?a=1&b=x=y#f" becomes
  // "/p?a=***&b=***#f": the second '=' belongs to the value and is dropped with it.
  bool inValue = false;
  for (size_t i = q + 1; i < end; ++i) {
    const char c = url[i];
    if (c == '&') {
      inValue = false;
    } else if (c == '=' && !inValue) {
      inValue = true;
      out += "=***";
      continue;
    }
    if (!inValue) out += c;
  }
  out.append(url.substr(end));
  return out;
}

}  // namespace

const char* HttpResponse::eventName() const {
  switch (outcome) {
    case HttpOutcome::Completed: return "completed";
    case HttpOutcome::TimedOut: return "timeout";
    // Leaves the switch, so a value outside the enum also ends as "failed" and the result is never
    // null.
    case HttpOutcome::Failed: break;
  }
  return "failed";
}

// All state of one request. It owns the easy handle, the header list and the file descriptor. curl
// keeps raw pointers to the object and to errbuf, so it must stay at one address: it lives behind
// a unique_ptr and is never copied.
struct HttpClient::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // curl writes its error text here; finish() prefers it to the general text for the code.
  char errbuf[CURL_ERROR_SIZE] = {};
  HttpResponse resp;
  double deadline = -1;  // virtual time; < 0: none
  TimerId deadlineTimer = 0;

  HttpCallback done;  // plain requests
  uint64_t maxBytes = 0;  // body (plain) or file (download) size limit; 0: none

  // Downloads.
  bool isDownload = false;
  std::string filePath;
  uint64_t startSize = 0;   // bytes in the file when the request began (Range start)
  int fd = -1;
  bool decided = false;     // the first body bytes have chosen append / replace / discard
  bool toFile = false;      // the body goes into the file
  uint64_t fileBase = 0;    // bytes already in the file below what this reply writes
  int64_t rangeStart = -1;  // from Content-Range
  int64_t rangeTotal = -1;
  // Once set, finish() reports the request as Failed with this text, whatever outcome curl or the
  // deadline gave.
  std::string localError;   // a fault of ours that aborted the transfer
  DownloadProgressFn progressFn;
  DownloadDoneFn downloadDone;
  // The progress last queued for the caller; poll() compares with it so that only changes are
  // reported.
  DownloadProgress delivered;

  // The easy handle must be out of the multi handle by now; finish(), cancel() and the client's
  // destructor see to that. With the transfer stopped, nothing reads the header list any more.
  ~Transfer() {
    if (fd >= 0) ::close(fd);
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  // Counts in terms of the whole file. With 1000 bytes on disk, a reply "bytes 1000-2999/3000" and
  // 500 bytes received, it gives 1000 + 500 of 3000. Without a total in the range, the content
  // length of 2000 is added to the base and gives 3000 too.
  DownloadProgress progress() const {
    DownloadProgress p;
    p.now = fileBase + resp.downloaded;
    if (rangeTotal >= 0)
      p.total = uint64_t(rangeTotal);
    else if (resp.contentLength >= 0)
      p.total = fileBase + uint64_t(resp.contentLength);
    // Before the first body bytes it is not known whether the file is continued or replaced, so
    // only the size on disk is given, with total 0 for unknown.
    if (!decided) {
      p.now = startSize;
      p.total = 0;
    }
    return p;
  }

  // Chooses, at the first body bytes, where the reply goes.
  bool decide() {
    decided = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t len = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    resp.contentLength = len;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (status == 206 && startSize > 0) {
      // Appending is right only if the reply starts exactly where the file ends. A 206 without a
      // readable Content-Range leaves rangeStart at -1 and is refused as well.
      if (rangeStart != int64_t(startSize)) {
        localError = "the server sent a different range than asked for";
        return false;
      }
      flags |= O_APPEND;
      fileBase = startSize;
    } else if (is2xx(status)) {
      flags |= O_TRUNC;  // a whole reply replaces whatever was there
      fileBase = 0;
    } else {
      toFile = false;  // an error page never lands in the file
      return true;
    }
    fd = ::open(filePath.c_str(), flags, 0644);
    if (fd < 0) {
      localError = "cannot open " + filePath + ": " + std::strerror(errno);
      return false;
    }
    toFile = true;
    return true;
  }

  // Fails the transfer when `bytes` more would pass the size limit. curl
  // hands over decoded data, so a compressed reply counts at its real size.
  bool overLimit(uint64_t have, size_t bytes) {
    // Reaching the limit exactly is allowed: with maxBytes 100 and 90 bytes held, 10 more pass and
    // 11 fail. For a resumed download the caller counts the bytes already on disk too.
    if (maxBytes == 0 || have + bytes <= maxBytes) return false;
    localError = "the reply is larger than " + std::to_string(maxBytes) + " bytes";
    logWarning("http: " + loggableUrl(resp.url) + ": " + localError + "; cut off");
    return true;
  }

  // curl's body callback. Returning a number other than the bytes offered makes curl abort the
  // transfer, so each failure returns 0 after its reason was put into localError.
  static size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    if (!t->isDownload) {
      if (t->overLimit(t->resp.body.size(), bytes)) return 0;
      t->resp.body.append(data, bytes);
      t->resp.downloaded += bytes;
      return bytes;
    }
    if (!t->decided && !t->decide()) return 0;
    if (!t->toFile) {
      // Keeps the start of an error page up to the limit: with 60 KB held and 16 KB arriving, 4 KB
      // are kept. The inner min stops the unsigned subtraction from wrapping.
      size_t keep = std::min(bytes, kKeptErrorBody - std::min(kKeptErrorBody, t->resp.body.size()));
      t->resp.body.append(data, keep);
      // The full count is returned although part was dropped, so that the transfer runs to its end
      // and its status can be reported.
      return bytes;
    }
    if (t->overLimit(t->fileBase + t->resp.downloaded, bytes)) return 0;
    if (!writeFully(t->fd, std::string_view(data, bytes))) {
      t->localError = "cannot write " + t->filePath + ": " + std::strerror(errno);
      return 0;
    }
    // Counted only after the write succeeded, so progress never runs ahead of the file.
    t->resp.downloaded += bytes;
    return bytes;
  }

  // curl's header callback, called with one header line at a time. The line is not
  // zero-terminated, hence the string copy before sscanf below.
  static size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    std::string_view line(data, bytes);
    // A new status line (redirect, 100-continue) starts the headers afresh.
    if (line.rfind("HTTP/", 0) == 0) {
      // Otherwise a range sent along with a redirect could be taken for that of the final reply.
      t->rangeStart = t->rangeTotal = -1;
      return bytes;
    }
    constexpr std::string_view kName = "content-range:";
    if (line.size() > kName.size()) {
      std::string head(line.substr(0, kName.size()));
      std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (head == kName) {
        std::string v(line.substr(kName.size()));
        long long a = -1, b = -1, total = -1;
        if (std::sscanf(v.c_str(), " bytes %lld-%lld/%lld", &a, &b, &total) >= 2) {
          t->rangeStart = a;
          t->rangeTotal = total;
        }
      }
    }
    return bytes;
  }
};

// A request that cannot even be made still calls back once, from the
// scheduler, under an id of its own (so that cancel() can still stop it).
HttpRequestId HttpClient::failSoon(const std::string& url, HttpCallback done) {
  logError("http: cannot make a request for " + loggableUrl(url));
  const HttpRequestId id = nextId_++;
  // Nobody to tell, so nothing is scheduled; the caller still gets an id that was not used before.
  if (!done) return id;
  pending_.insert(id);
  scheduler().scheduleOnce(0, [this, id, url, done = std::move(done)] {
    if (!pending_.erase(id)) return;  // cancelled
    HttpResponse r;
    r.id = id;
    r.url = url;
    r.outcome = HttpOutcome::Failed;
    r.errorCode = CURLE_OUT_OF_MEMORY;
    r.errorText = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
    done(r);
  });
  return id;
}

// Queues the one callback of a finished request. It runs after every curl
// call of this round; a cancel() before it runs suppresses it.
void HttpClient::deliver(HttpRequestId id, std::function<void()> fn, std::vector<std::function<void()>>& out) {
  pending_.insert(id);
  out.push_back([this, id, fn = std::move(fn)] {
    // The id leaves pending_ before fn runs, so fn runs at most once and may itself call cancel()
    // with this id.
    if (pending_.erase(id)) fn();
  });
}

HttpClient& HttpClient::instance() {
  static HttpClient c;
  return c;
}

HttpClient::HttpClient() {
  scheduler();  // made first so that it outlives the client at exit
  // A function-local static, so curl's global set-up runs once however many clients are made.
  static const bool inited = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)inited;
  multi_ = curl_multi_init();
}

// Drops the running requests without calling back. Easy handles leave the multi handle first,
// clear() then destroys them, and the multi handle goes last, the order that curl asks for.
HttpClient::~HttpClient() {
  auto* m = static_cast<CURLM*>(multi_);
  for (auto& [id, t] : requests_) {
    if (t->easy) curl_multi_remove_handle(m, t->easy);
    if (t->deadlineTimer) scheduler().cancel(t->deadlineTimer);
  }
  if (timer_) scheduler().cancel(timer_);
  requests_.clear();
  if (m) curl_multi_cleanup(m);
}

// Percent-encodes everything but the unreserved characters of URLs. A blank becomes %20, not '+',
// and UTF-8 is encoded byte by byte.
std::string HttpClient::urlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so that for bytes from 0x80 up c >> 4 stays within the 16 digits.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string HttpClient::formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    // After the first field out holds at least "=", so the separator is right even when that field
    // has an empty name and value.
    if (!out.empty()) out.push_back('&');
    out += urlEncode(k);
    out.push_back('=');
    out += urlEncode(v);
  }
  return out;
}

namespace {

// Makes an easy handle with the settings common to all requests; null when curl refuses, which the
// callers turn into failSoon(). errbuf must live as long as the handle.
CURL* newEasy(const std::string& url, char* errbuf) {
  CURL* e = curl_easy_init();
  if (!e) return nullptr;
  if (curl_easy_setopt(e, CURLOPT_URL, url.c_str()) != CURLE_OK) {  // e.g. longer than curl takes
    curl_easy_cleanup(e);
    return nullptr;
  }
  // Keeps curl from using signals for its name-lookup time-outs, which would disturb the rest of
  // the program.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same two schemes, so a server cannot send the client on to a file:
  // address.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
  return e;
}

}  // namespace

// Takes over a prepared transfer, ties it to curl's callbacks and enters it in requests_. The
// pointers given to curl stay good when the unique_ptr moves, since the object itself does not.
HttpRequestId HttpClient::start(std::unique_ptr<Transfer> t) {
  auto* m = static_cast<CURLM*>(multi_);
  const HttpRequestId id = t->id;
  t->resp.id = id;
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(t->easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(t->easy, CURLOPT_HEADERDATA, t.get());
  if (t->headers) curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
  Transfer* raw = t.get();
  // t is empty from here on; the code below works through raw.
  requests_.emplace(id, std::move(t));
  if (curl_multi_add_handle(m, raw->easy) != CURLM_OK) {
    // Reported from the next poll so that the callback never runs inside the start call.
    raw->localError = "cannot start the request";
    // A deadline of 0 has already passed at the next poll(), which sees localError and ends the
    // request as Failed, not as TimedOut.
    raw->deadline = 0;
  } else if (raw->deadline >= 0) {
    // The timer takes a delay, while the deadline is a point in time: deadline 22 at time 12
    // schedules 10.
    raw->deadlineTimer = scheduler().scheduleOnce(raw->deadline - scheduler().now(), [this, id] {
      if (polling_ || !isActive(id)) return;  // poll() checks deadlines itself
      std::vector<std::function<void()>> out;
      finish(*requests_.at(id), HttpOutcome::TimedOut, CURLE_OPERATION_TIMEDOUT, out);
      for (auto& f : out) f();
    });
  }
  ensureTimer();
  return id;
}

// Keeps a single repeating timer, and makes a new one if the scheduler no longer holds the old
// one.
void HttpClient::ensureTimer() {
  if (timer_ && scheduler().isScheduled(timer_)) return;
  timer_ = scheduler().scheduleRepeat(0, [this](double) { poll(); });
}

// Without requests there is nothing to poll; the next start() brings the timer back.
void HttpClient::stopTimerIfIdle() {
  if (!requests_.empty() || !timer_) return;
  scheduler().cancel(timer_);
  timer_ = 0;
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->resp.url = request.url;
  t->done = std::move(done);
  t->maxBytes = request.maxBodyBytes;
  t->easy = newEasy(request.url, t->errbuf);
  // failSoon() takes an id of its own and that one is returned; the id given to t is not used
  // again.
  if (!t->easy) return failSoon(request.url, std::move(t->done));
  for (const auto& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  switch (request.method) {
    case HttpMethod::Get:
      curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(t->easy, CURLOPT_ACCEPT_ENCODING, "");  // compressed replies welcome
      break;
    case HttpMethod::Head:
      // A HEAD request: curl reads the headers, the content length among them, and waits for no
      // body.
      curl_easy_setopt(t->easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
      curl_easy_setopt(t->easy, CURLOPT_ACCEPT_ENCODING, "");
      // Must come before COPYPOSTFIELDS, which copies at once: with the size set it takes that
      // many bytes, otherwise it would stop at the first zero byte.
      curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
      curl_easy_setopt(t->easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
      // A header name without a value removes curl's own "Expect: 100-continue", which can hold
      // back a larger body while curl waits for the server's go-ahead.
      t->headers = curl_slist_append(t->headers, "Expect:");
      break;
  }
  // Zero or less leaves the deadline at -1, so the request has no time limit.
  if (request.timeout > 0) t->deadline = scheduler().now() + request.timeout;
  return start(std::move(t));
}

HttpRequestId HttpClient::get(std::string url, double timeout, HttpCallback done, uint64_t maxBodyBytes) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeout = timeout;
  r.maxBodyBytes = maxBodyBytes;
  return send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::postForm(std::string url, std::string body, double timeout, HttpCallback done) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.body = std::move(body);
  r.timeout = timeout;
  return send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::postForm(std::string url, const FormFields& fields, double timeout, HttpCallback done) {
  return postForm(std::move(url), formEncode(fields), timeout, std::move(done));
}

HttpRequestId HttpClient::queryLength(std::string url, double timeout, std::function<void(std::optional<int64_t>)> done) {
  HttpRequest r;
  r.method = HttpMethod::Head;
  r.url = std::move(url);
  r.timeout = timeout;
  // Every ending, a failure to start included, answers through this one callback.
  return send(std::move(r), [done = std::move(done)](const HttpResponse& resp) {
    std::optional<int64_t> len;
    // curl gives -1 when the server names no length, which is passed on as no value; 0 is a real
    // length.
    if (resp.completed() && is2xx(resp.status) && resp.contentLength >= 0) len = resp.contentLength;
    if (done) done(len);
  });
}

// Streams a reply into a file. This only prepares the request: the file is opened by decide() when
// the first body bytes arrive, so a request that fails earlier leaves it untouched.
HttpRequestId HttpClient::download(DownloadRequest request, DownloadProgressFn progress, DownloadDoneFn done) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->resp.url = request.url;
  t->isDownload = true;
  t->maxBytes = request.maxBytes;
  t->filePath = request.filePath;
  t->progressFn = std::move(progress);
  t->downloadDone = std::move(done);
  t->easy = newEasy(request.url, t->errbuf);
  if (!t->easy) {
    auto fn = std::move(t->downloadDone);
    std::string path = request.filePath;
    return failSoon(request.url, [fn, path](const HttpResponse& r) {
      if (fn) fn(DownloadResult{false, r, {}, path});
    });
  }
  for (const auto& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  // Unlike send(), no compression is asked for: the bytes on disk must match the server's own
  // offsets for a later resume.
  curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
  if (request.resume) {
    // A missing or empty file leaves startSize at 0, and the whole file is asked for.
    if (auto size = fileSize(request.filePath); size && *size > 0) {
      t->startSize = *size;
      // A plain Range header: the reply's status decides whether we append.
      std::string range = std::to_string(*size) + "-";
      // Offsets count from 0, so with 1000 bytes on disk "1000-" asks for the first byte still
      // lacking.
      curl_easy_setopt(t->easy, CURLOPT_RANGE, range.c_str());
    }
  }
  // The bytes on disk count as reported already, so they alone bring no progress call.
  t->delivered.now = t->startSize;
  if (request.timeout > 0) t->deadline = scheduler().now() + request.timeout;
  return start(std::move(t));
}

// Ends a transfer for good: fills in the response, takes the handle away from curl, closes the
// file and queues the callback in out. The caller must run out afterwards and must not touch t
// again.
void HttpClient::finish(Transfer& t, HttpOutcome outcome, int code, std::vector<std::function<void()>>& out) {
  auto* m = static_cast<CURLM*>(multi_);
  // Copied, because the erase at the end destroys t together with its own id.
  const HttpRequestId id = t.id;
  HttpResponse& r = t.resp;
  if (t.easy) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    curl_off_t len = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    r.contentLength = len;
    curl_multi_remove_handle(m, t.easy);
  }
  // When onBody() refused data, curl only knows of a write error; localError holds the real reason
  // and wins over a time-out too.
  if (!t.localError.empty()) outcome = HttpOutcome::Failed;
  r.outcome = outcome;
  if (outcome == HttpOutcome::Completed) {
    r.errorCode = 0;
    r.errorText.clear();
  } else {
    // A failure always carries a non-zero code, even if the caller passed 0.
    r.errorCode = code != 0 ? code : int(CURLE_ABORTED_BY_CALLBACK);
    if (!t.localError.empty())
      r.errorText = t.localError;
    else if (outcome == HttpOutcome::TimedOut)
      r.errorText = "Timeout was reached";
    else
      r.errorText = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(CURLcode(r.errorCode)));
  }
  if (t.deadlineTimer) scheduler().cancel(t.deadlineTimer);
  // Closed before the callback is queued, so the receiver may open, move or delete the file.
  if (t.fd >= 0) {
    ::close(t.fd);
    t.fd = -1;
  }

  if (t.isDownload) {
    DownloadResult res;
    res.filePath = t.filePath;
    res.progress = t.progress();
    // Completed only means that a reply came in full: a 404 completes as well, but the download is
    // not ok.
    bool whole = r.completed() && is2xx(r.status);
    // 416 on a resume: the file already holds everything the server has.
    bool already = r.completed() && r.status == 416 && t.startSize > 0;
    // The body of a 416 is an error page, from which progress() would take its numbers; the file's
    // own size is given as both now and total.
    if (already) res.progress = {t.startSize, t.startSize};
    if (whole && !t.decided) {
      // An empty reply body: make sure a whole (empty) reply replaces the file.
      if (!(r.status == 206 && t.startSize > 0)) writeAll(t.filePath, "");
      // The comparison acts as a factor of 1 or 0: 1000 bytes on disk and a 206 give 1000 of 1000,
      // a 200 gives 0 of 0.
      res.progress = {t.startSize * (r.status == 206), t.startSize * (r.status == 206)};
    }
    res.ok = whole || already;
    res.response = std::move(r);
    // Moved out, since the queued callback runs when t no longer exists.
    auto fn = std::move(t.downloadDone);
    if (fn) deliver(id, [fn = std::move(fn), res = std::move(res)] { fn(res); }, out);
  } else if (t.done) {
    auto fn = std::move(t.done);
    deliver(id, [fn = std::move(fn), r = std::move(r)] { fn(r); }, out);
  }
  requests_.erase(id);  // destroys t
}

// Stops a request without calling back; an unknown or finished id does no harm. What a download
// has already written stays on disk, where a later request can resume from it.
void HttpClient::cancel(HttpRequestId id) {
  pending_.erase(id);  // finished, its callback not yet run
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  Transfer& t = *it->second;
  if (t.easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  if (t.deadlineTimer) scheduler().cancel(t.deadlineTimer);
  requests_.erase(it);
  stopTimerIfIdle();
}

void HttpClient::cancelAll() {
  // Collected first, because cancel() erases from requests_ and would break a loop over it.
  std::vector<HttpRequestId> ids;
  for (auto& [id, t] : requests_) ids.push_back(id);
  for (auto id : ids) cancel(id);
  pending_.clear();
}

// Turns false as soon as finish() has run, which can be shortly before the callback does.
bool HttpClient::isActive(HttpRequestId id) const { return requests_.count(id) != 0; }

std::optional<DownloadProgress> HttpClient::progressOf(HttpRequestId id) const {
  auto it = requests_.find(id);
  if (it == requests_.end()) return std::nullopt;
  return it->second->progress();
}

// One round of work in a fixed order: expired requests, curl's transfers, finished ones, progress,
// and the callbacks last.
void HttpClient::poll() {
  // Blocks a second round inside the first; finish() would otherwise erase transfers that the
  // outer round is still walking over.
  if (polling_) return;
  polling_ = true;
  auto* m = static_cast<CURLM*>(multi_);
  std::vector<std::function<void()>> out;

  // Time-outs first: once the virtual clock has passed a deadline, whatever
  // the server sends afterwards is ignored.
  const double now = scheduler().now();
  // Ids are gathered before any finish(), which erases from the map being walked.
  std::vector<HttpRequestId> expired;
  for (auto& [id, t] : requests_)
    if (t->deadline >= 0 && t->deadline <= now) expired.push_back(id);
  for (auto id : expired) {
    Transfer& t = *requests_.at(id);
    if (!t.localError.empty())
      finish(t, HttpOutcome::Failed, CURLE_FAILED_INIT, out);
    else
      finish(t, HttpOutcome::TimedOut, CURLE_OPERATION_TIMEDOUT, out);
  }

  int running = 0;
  // Does not block: it moves what the sockets have ready, and onHeader() and onBody() run inside
  // it.
  curl_multi_perform(m, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    // Gives back the Transfer pointer that start() stored in the handle.
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t || !requests_.count(t->id)) continue;
    // Read before finish(), because msg is no longer valid once the handle is removed from the
    // multi handle.
    CURLcode rc = msg->data.result;
    finish(*t, rc == CURLE_OK ? HttpOutcome::Completed : HttpOutcome::Failed, int(rc), out);
  }

  // Progress of downloads still running.
  for (auto& [id, t] : requests_) {
    if (!t->isDownload || !t->progressFn) continue;
    DownloadProgress p = t->progress();
    if (p.now != t->delivered.now || p.total != t->delivered.total) {
      t->delivered = p;
      out.push_back([this, id = id, p] {
        // Looked up again by id, as a callback run earlier in this round may have cancelled the
        // request and destroyed its Transfer.
        auto it = requests_.find(id);
        if (it == requests_.end() || !it->second->progressFn) return;
        auto fn = it->second->progressFn;  // the callback may cancel its own request
        fn(p);
      });
    }
  }
  // Cleared before the callbacks, so that one of them may call waitForIo() or driveUntil() and get
  // a real round.
  polling_ = false;

  // Callbacks last, outside every curl call: they may start or cancel requests.
  for (auto& f : out) f();
  stopTimerIfIdle();
}

// Sleeps until a socket is ready or ms have passed, then runs a round with its callbacks. A
// negative ms counts as 0, and with no requests it returns at once.
void HttpClient::waitForIo(int ms) {
  if (requests_.empty()) return;
  int fds = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(0, ms), &fds);
  poll();
}

// Pumps requests until done() holds. maxMs is real time on the steady clock, while the requests'
// own deadlines follow the scheduler's.
bool HttpClient::driveUntil(const std::function<bool()>& done, int maxMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
  while (!done()) {
    // With no request left, no further round can change anything, so the answer is final.
    if (requests_.empty()) return done();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    // Waits at most 50 ms at a time, so done() is asked again regularly even when the network is
    // silent; with 30 ms left it waits 30.
    waitForIo(int(std::min<long long>(left, 50)));
  }
  return true;
}

}  // namespace platform
