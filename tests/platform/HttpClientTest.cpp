/*
 * Runs the shared HTTP client against servers on the loopback address and checks what its
 * callbacks report. Requests start from the test thread, servers answer on threads of their own,
 * and callbacks run only while the test drives the client or advances the scheduler. Time-outs
 * follow the scheduler's virtual clock, so a test can pass 20 seconds without waiting. Handlers
 * that hold their reply until release() let a test act while a request is surely in flight. State
 * touched by both sides is atomic or behind a mutex.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "support/LocalHttpServer.h"

using namespace platform;

namespace {

// Fills the text with letters in a pattern that repeats only every 91 bytes, so a block written at
// the wrong offset shows up unless the shift is a multiple of 91. For example, index 0 gives A,
// index 1 gives F (31 % 26 = 5) and index 7 gives K (218 % 26 = 10).
std::string makeContent(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char('A' + (i * 31 + i / 7) % 26);
  return s;
}

// A real HTTP server on 127.0.0.1 (ephemeral port), run in its own thread.
class TestServer : public testsupport::LocalHttpServer {
 public:
  TestServer() : content(makeContent(300000)) {
    svr.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ret":0})", "application/json");
    });
    svr.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    });
    // Sends a first part at once and the rest only after release().
    svr.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // The provider is called with the number of bytes sent so far. The first call writes 1000
      // bytes; the next one, at offset 1000, blocks until the release and then ends the body, so a
      // client sees data arrive while the transfer is still open.
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(content.data(), 1000);
        waitForRelease();
        sink.done();
        return true;
      });
    });
    // Redirects to itself, so a client that follows redirects must run into its limit.
    svr.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    svr.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    svr.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // The reply holds the content type, the raw body and then the fields as the server parsed
      // them, so a test sees both the encoded and the decoded form.
      std::string out = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
      for (const auto& [k, v] : req.params) out += k + "=" + v + ";";
      res.set_content(out, "text/plain");
    });
    svr.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      holdUntilReleased();
      res.set_content("late", "text/plain");
      // Counted when the handler has filled in its reply, which is before the library sends it.
      ++lateReplies;
    });
    // Honours "Range: bytes=N-" (the server library cuts the range itself).
    svr.Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
      // A request without the header is recorded as an empty string.
      std::string range = req.get_header_value("Range");
      {
        std::lock_guard<std::mutex> lock(mu);
        ranges.push_back(range);
      }
      size_t from = 0;
      // With 300000 bytes of content, "bytes=300000-" asks for nothing that exists and gets 416.
      // An empty header does not match the format and falls through to the whole content.
      if (std::sscanf(range.c_str(), "bytes=%zu-", &from) == 1 && from >= content.size()) {
        res.status = 416;
        return;
      }
      res.set_content(content, "application/octet-stream");
    });
    // Started last, once every route is registered.
    start();
  }
  // Stopped here and not left to the base class, because the handlers use members of this class,
  // which are destroyed before the base destructor runs.
  ~TestServer() override { stop(); }
  std::vector<std::string> rangesSeen() {
    // Handlers append on server threads, so the list is copied out under the lock.
    std::lock_guard<std::mutex> lock(mu);
    return ranges;
  }

  const std::string content;
  std::atomic<int> lateReplies{0};
  std::vector<std::string> ranges;
};

// Binds the socket to a port of 127.0.0.1 the kernel picks; the port.
int bindLoopback(int fd) {
  // The zeroed port asks the kernel to choose a free one; getsockname then reads back which it
  // was.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

// A server that ignores Range: it answers every request with the whole body
// and status 200 (or the given status line and headers), then closes the
// connection.
class PlainServer {
 public:
  // The head must end with a line break, since serve() puts its own Content-Length line directly
  // after it.
  explicit PlainServer(std::string body, std::string head = "HTTP/1.1 200 OK\r\n")
      : body_(std::move(body)), head_(std::move(head)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    port_ = bindLoopback(fd_);
    ::listen(fd_, 4);
    // Started after listen(), and from the constructor body, so the mutex and the request text
    // declared below the thread already exist when serve() uses them.
    thread_ = std::thread([this] { serve(); });
  }
  // The shutdown makes the blocked accept() fail, which ends serve(). The descriptor is closed
  // only after the join, so its number cannot be reused while the thread still works with it.
  ~PlainServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/whole"; }
  std::string lastRequest() {
    std::lock_guard<std::mutex> lock(mu_);
    return request_;
  }

 private:
  // Handles one connection at a time until accept() fails. It reads up to the blank line that ends
  // the headers and does not look at a request body.
  void serve() {
    for (;;) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[4096];
      // The blank line may be split between two reads, so the search covers everything received so
      // far.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
      }
      {
        std::lock_guard<std::mutex> lock(mu_);
        // Stored before the reply goes out, so a test that has its answer can already read the
        // request behind it.
        request_ = req;
      }
      std::string out = head_ + "Content-Length: " + std::to_string(body_.size()) +
                        "\r\nConnection: close\r\n\r\n" + body_;
      size_t off = 0;
      while (off < out.size()) {
        // A send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a client
        // that hung up into an error result instead of a signal that would end the test program.
        ssize_t n = ::send(c, out.data() + off, out.size() - off, MSG_NOSIGNAL);
        if (n <= 0) break;
        off += size_t(n);
      }
      ::close(c);
    }
  }
  std::string body_, head_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::string request_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
  // The socket is bound just to learn a free port number and closed without ever listening, so a
  // connection to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int port = bindLoopback(fd);
  ::close(fd);
  return port;
}

// Fields not set here keep their defaults, and DownloadResumesWithRange relies on those to
// continue a file that already exists.
DownloadRequest dl(std::string url, std::string file) {
  DownloadRequest r;
  r.url = std::move(url);
  r.filePath = std::move(file);
  return r;
}

// Gives each test a fresh server but the one shared client and scheduler, so both are cleared
// between tests. Callbacks often refer to locals of the test body, which are gone by TearDown();
// cancelling there keeps a leftover request from calling into them.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { scheduler().reset(); }
  void TearDown() override {
    http.cancelAll();
    scheduler().reset();
  }
  // Records every callback of one request.
  struct Result {
    // A count and not a flag, so that a second callback for the same request is noticed.
    int calls = 0;
    HttpResponse last;
  };
  // The callback keeps a reference to r, so r must outlive the request or the request must be
  // cancelled first.
  HttpCallback record(Result& r) {
    return [&r](const HttpResponse& resp) {
      ++r.calls;
      r.last = resp;
    };
  }
  // Returns false if the condition did not come true within the limit, so callers assert on it or
  // handle that case.
  bool drive(const std::function<bool()>& done) { return http.driveUntil(done, 5000); }

  TestServer server;
  HttpClient& http = httpClient();
};

}  // namespace

TEST_F(HttpClientTest, GetReportsStatusAndBody) {
  struct Case {
    std::string path;
    long status;
    std::string body;
  } cases[] = {{"/ok", 200, R"({"ret":0})"}, {"/status/404", 404, "error page"}, {"/status/500", 500, "error page"},
               {"/status/204", 204, ""}};
  for (const auto& c : cases) {
    Result r;
    http.get(server.url(c.path), 20, record(r));
    ASSERT_TRUE(drive([&] { return r.calls > 0; })) << c.path;
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last.completed()) << c.path;
    EXPECT_STREQ(r.last.eventName(), "completed");
    EXPECT_EQ(r.last.status, c.status);
    // completed() only means that a reply arrived, so a 404 or 500 counts. ok() asks for more:
    // among these cases it holds for 200 alone, and not for 204.
    EXPECT_EQ(r.last.ok(), c.status == 200);
    EXPECT_EQ(r.last.body, c.body);
    EXPECT_EQ(r.last.errorCode, 0);
  }
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, FormPostSendsEncodedFields) {
  Result a, b;
  // Fields are sent in the order given, and a space becomes %20 and not a plus sign. The & and =
  // inside the nickname are escaped too, or the server would see a separate field x.
  http.postForm(server.url("/echo"), FormFields{{"pid", "12"}, {"nick", "玩 家&x=1"}}, 20, record(a));
  // The overload that takes a ready-made body still sends the form content type, even when the
  // body is empty.
  http.postForm(server.url("/echo"), std::string(), 20, record(b));
  ASSERT_TRUE(drive([&] { return a.calls && b.calls; }));
  EXPECT_EQ(a.last.body,
            "application/x-www-form-urlencoded\npid=12&nick=%E7%8E%A9%20%E5%AE%B6%26x%3D1\nnick=玩 家&x=1;pid=12;");
  EXPECT_EQ(b.last.body, "application/x-www-form-urlencoded\n\n");
  EXPECT_EQ(a.calls + b.calls, 2);
}

TEST_F(HttpClientTest, TimeOutRunsOnTheVirtualClockAndALateReplyIsIgnored) {
  Result r;
  http.get(server.url("/hold"), 20, record(r));
  // Waits until the server holds the request, so the time-out strikes one that is really in
  // flight.
  ASSERT_TRUE(drive([&] { return server.heldCount() == 1; }));
  scheduler().advance(19.9);
  EXPECT_EQ(r.calls, 0);  // not before its time
  // 19.9 + 0.2 = 20.1 seconds, just past the limit of 20.
  scheduler().advance(0.2);
  ASSERT_EQ(r.calls, 1);
  EXPECT_EQ(r.last.outcome, HttpOutcome::TimedOut);
  EXPECT_STREQ(r.last.eventName(), "timeout");
  EXPECT_EQ(r.last.errorCode, 28);  // CURLE_OPERATION_TIMEDOUT
  EXPECT_FALSE(r.last.errorText.empty());
  EXPECT_EQ(http.activeCount(), 0u);

  // The server answers now; the client has let the request go.
  server.release();
  // A second request keeps the client working while the late reply to the first may arrive.
  Result after;
  http.get(server.url("/ok"), 20, record(after));
  ASSERT_TRUE(drive([&] { return after.calls > 0; }));
  for (int i = 0; i < 20 && server.lateReplies == 0; ++i) http.waitForIo(5);
  scheduler().advance(100);
  EXPECT_EQ(r.calls, 1);
}

TEST_F(HttpClientTest, FailuresCallBackOnceAndNeverInsideTheStartCall) {
  Result refused, badScheme;
  http.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", 20, record(refused));
  http.get("gopher://127.0.0.1/x", 20, record(badScheme));
  EXPECT_EQ(refused.calls + badScheme.calls, 0);  // nothing yet
  ASSERT_TRUE(drive([&] { return refused.calls && badScheme.calls; }));
  // Together with the call counts below, this shows that finishing a request also disarms its 20
  // second timer.
  scheduler().advance(30);  // the time-out of a finished request never fires
  EXPECT_EQ(refused.calls, 1);
  EXPECT_EQ(badScheme.calls, 1);
  EXPECT_EQ(refused.last.outcome, HttpOutcome::Failed);
  EXPECT_STREQ(refused.last.eventName(), "failed");
  EXPECT_EQ(refused.last.errorCode, 7);  // CURLE_COULDNT_CONNECT
  EXPECT_FALSE(refused.last.errorText.empty());
  EXPECT_EQ(refused.last.status, 0);
  EXPECT_EQ(badScheme.last.outcome, HttpOutcome::Failed);
  EXPECT_NE(badScheme.last.errorCode, 0);
}

// Every way a request can fail answers exactly once, with a failure, and
// only after the start call has returned.
TEST_F(HttpClientTest, EveryFailureCallsBackOnceWithTheFailure) {
  struct Case {
    std::string url;
    int code;  // expected CURLcode; 0: a resolver failure or a time-out, whichever comes first
  } cases[] = {
      {"http://no-such-host.invalid/x", 0},           // DNS failure
      {server.url("/loop"), 47},                      // CURLE_TOO_MANY_REDIRECTS
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", 7},  // refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Result r;
    auto id = http.get(c.url, 20, record(r));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(r.calls, 0);
    // Advancing by the full time-out ends a request whose name lookup is still running. Either
    // ending is a failure, so that case names no exact code.
    if (!drive([&] { return r.calls > 0; })) scheduler().advance(20);  // a resolver that is slow to give up
    scheduler().advance(30);
    ASSERT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last.completed());
    EXPECT_NE(r.last.errorCode, 0);
    EXPECT_FALSE(r.last.errorText.empty());
    if (c.code) {
      EXPECT_EQ(r.last.errorCode, c.code);
    }
  }
  // The length query answers every failure too, with no value.
  int calls = 0;
  // Starts with a value so that the final check proves the callback cleared it.
  std::optional<int64_t> len = 5;
  http.queryLength(server.url("/loop"), 20, [&](std::optional<int64_t> n) {
    ++calls;
    len = n;
  });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(drive([&] { return calls > 0; }));
  EXPECT_FALSE(len);
  // An empty body is a completed reply, not a failure.
  Result empty;
  http.get(server.url("/empty"), 20, record(empty));
  ASSERT_TRUE(drive([&] { return empty.calls > 0; }));
  EXPECT_TRUE(empty.last.ok());
  EXPECT_EQ(empty.last.body, "");
}

// Two requests that may end in the same round, each cancelling the other
// from its callback: whichever answers first, the other stays silent.
TEST_F(HttpClientTest, CancelFromACallbackSilencesARequestThatAlsoEnded) {
  // Which request ends first can differ from run to run, so the scene is repeated.
  for (int round = 0; round < 5; ++round) {
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    int calls = 0;
    // Both ids are captured by reference. The callbacks never run inside get(), so b has its real
    // value by the time the first one cancels it.
    HttpRequestId a = 0, b = 0;
    a = http.get(url, 20, [&](const HttpResponse&) {
      ++calls;
      http.cancel(b);
    });
    b = http.get(url, 20, [&](const HttpResponse&) {
      ++calls;
      http.cancel(a);
    });
    // cancelAll() from a callback silences every other ending as well.
    int others = 0;
    http.get(url, 20, [&](const HttpResponse&) {
      ++others;
      http.cancelAll();
    });
    http.get(url, 20, [&](const HttpResponse&) { ++others; });
    drive([&] { return calls > 0 && others > 0 && http.activeCount() == 0; });
    scheduler().advance(30);
    http.waitForIo(10);
    EXPECT_EQ(calls, 1);
    // The count is 1 if the request that calls cancelAll() answers first, and 2 if the other one
    // gets in before it.
    EXPECT_GE(others, 1);
    EXPECT_EQ(http.activeCount(), 0u);
  }
}

TEST_F(HttpClientTest, RequestsInFlightCompleteIndependentlyAndCancelIsSilent) {
  Result held, quick, cancelled;
  http.get(server.url("/hold"), 20, record(held));
  auto id = http.get(server.url("/ok"), 20, record(cancelled));
  http.get(server.url("/ok"), 20, record(quick));
  EXPECT_TRUE(http.isActive(id));
  http.cancel(id);
  http.cancel(id);  // twice: ignored
  EXPECT_FALSE(http.isActive(id));
  ASSERT_TRUE(drive([&] { return quick.calls > 0; }));
  // The held request started first, yet the quick one finishes without waiting for it.
  EXPECT_EQ(held.calls, 0);
  ASSERT_TRUE(drive([&] { return server.heldCount() == 1; }));
  server.release();
  ASSERT_TRUE(drive([&] { return held.calls > 0; }));
  EXPECT_EQ(held.last.body, "late");
  EXPECT_EQ(quick.calls, 1);
  EXPECT_EQ(held.calls, 1);
  EXPECT_EQ(cancelled.calls, 0);
}

TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
  Result second;
  HttpRequestId other = http.get(server.url("/hold"), 20, [](const HttpResponse&) { FAIL() << "cancelled"; });
  http.get(server.url("/ok"), 20, [&](const HttpResponse&) {
    // Cancels one request and starts another from inside a callback, so the client must cope with
    // its set of requests changing while it delivers results.
    http.cancel(other);
    http.get(server.url("/status/404"), 20, record(second));
  });
  ASSERT_TRUE(drive([&] { return second.calls > 0; }));
  EXPECT_EQ(second.last.status, 404);
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, SchedulerDrivesRequestsWithoutExplicitPolls) {
  Result r;
  http.get(server.url("/ok"), 20, record(r));
  // Each advance is one frame: the client's timer polls once per frame.
  for (int i = 0; i < 2000 && r.calls == 0; ++i) {
    // 2000 steps of 0.001 make 2 virtual seconds at most, well below the time-out of 20, so the
    // loop cannot end the request by itself.
    scheduler().advance(0.001);
    if (r.calls == 0) http.waitForIo(2);
  }
  EXPECT_EQ(r.calls, 1);
  EXPECT_TRUE(r.last.ok());
}

TEST_F(HttpClientTest, ADownloadMayCancelItselfFromItsProgressCallback) {
  testutil::TempDir dir;
  int progressCalls = 0, doneCalls = 0;
  HttpRequestId id = 0;
  id = http.download(
      dl(server.url("/slow"), dir.file("f")),
      [&](const DownloadProgress&) {
        // The server has sent 1000 bytes and is holding the end back, so the download is still
        // active when it gets cancelled.
        http.cancel(id);
        ++progressCalls;  // the callback's own state is still there
      },
      [&](const DownloadResult&) { ++doneCalls; });
  ASSERT_TRUE(drive([&] { return progressCalls > 0; }));
  EXPECT_FALSE(http.isActive(id));
  // Lets the server end the body; the checks below show that a cancelled download reports neither
  // progress nor a result.
  server.release();
  scheduler().advance(1);
  EXPECT_EQ(progressCalls, 1);
  EXPECT_EQ(doneCalls, 0);
}

TEST_F(HttpClientTest, DownloadWritesTheFileAndReportsProgress) {
  testutil::TempDir dir;
  const std::string file = dir.file("pkg.zip");
  std::vector<DownloadProgress> progress;
  std::optional<DownloadResult> result;
  int calls = 0;
  http.download(dl(server.url("/file"), file), [&](const DownloadProgress& p) { progress.push_back(p); },
                [&](const DownloadResult& r) {
                  ++calls;
                  result = r;
                });
  ASSERT_TRUE(drive([&] { return calls > 0; }));
  ASSERT_TRUE(result->ok) << result->response.errorText;
  // Compared inside EXPECT_TRUE so that a mismatch does not print both 300000 byte texts.
  EXPECT_TRUE(readAll(file) == server.content);
  EXPECT_EQ(result->progress.now, server.content.size());
  EXPECT_EQ(result->progress.total, server.content.size());
  // No file existed, so there was nothing to resume and the request carried no Range header.
  EXPECT_EQ(server.rangesSeen(), std::vector<std::string>{""});
  // Progress may repeat a value but must not go back.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].now, progress[i - 1].now);
}

TEST_F(HttpClientTest, DownloadResumesWithRange) {
  testutil::TempDir dir;
  PlainServer plain(server.content);
  struct Case {
    std::string url;
    size_t have;
    std::string range;
  } cases[] = {
      {server.url("/file"), 100000, "bytes=100000-"},  // 206: appended
      {plain.url(), 100000, "bytes=100000-"},          // 200 (Range ignored): replaced
      {server.url("/file"), 300000, "bytes=300000-"},  // 416: already complete
  };
  for (const auto& c : cases) {
    const std::string file = dir.file("part");
    // The part on disk is a true prefix of the content, so a correct resume ends in an exact copy.
    // With 100000 bytes present, the 206 reply brings the other 200000.
    ASSERT_TRUE(writeAll(file, server.content.substr(0, c.have)));
    std::optional<DownloadResult> result;
    http.download(dl(c.url, file), nullptr, [&](const DownloadResult& r) { result = r; });
    ASSERT_TRUE(drive([&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok) << c.url << " " << result->response.status << " " << result->response.errorText;
    EXPECT_TRUE(readAll(file) == server.content) << c.url;
    // Progress counts the bytes already on disk, so a resumed download also ends at 300000 of
    // 300000.
    EXPECT_EQ(result->progress.now, server.content.size()) << c.url;
    EXPECT_EQ(result->progress.total, server.content.size()) << c.url;
  }
  auto ranges = server.rangesSeen();
  // Two and not three, because the middle case goes to the other server, which keeps its own
  // record.
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "bytes=100000-");
  EXPECT_EQ(ranges[1], "bytes=300000-");
  EXPECT_NE(plain.lastRequest().find("Range: bytes=100000-"), std::string::npos);
}

// A 206 reply that starts elsewhere than the file's end would corrupt it if
// appended: the download fails and the file keeps its bytes.
TEST_F(HttpClientTest, ResumeRefusesAPartialReplyFromAnotherOffset) {
  testutil::TempDir dir;
  const std::string& all = server.content;
  // The reply covers bytes 50000 to 299999, while the file holds 100000 and asks to go on from
  // there. Appending these 250000 bytes would make a file of 350000 with a repeated middle.
  PlainServer shifted(all.substr(50000),
                      "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 50000-" + std::to_string(all.size() - 1) +
                          "/" + std::to_string(all.size()) + "\r\n");
  const std::string file = dir.file("part");
  ASSERT_TRUE(writeAll(file, all.substr(0, 100000)));
  std::optional<DownloadResult> result;
  DownloadRequest req = dl(shifted.url(), file);
  req.resume = true;
  http.download(req, nullptr, [&](const DownloadResult& r) { result = r; });
  ASSERT_TRUE(drive([&] { return result.has_value(); }));
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->response.errorText, "the server sent a different range than asked for");
  EXPECT_TRUE(readAll(file) == all.substr(0, 100000));
  EXPECT_NE(shifted.lastRequest().find("Range: bytes=100000-"), std::string::npos);
}

TEST_F(HttpClientTest, FailedDownloadKeepsTheFileAndWritesNoErrorPage) {
  testutil::TempDir dir;
  const std::string file = dir.file("part");
  ASSERT_TRUE(writeAll(file, "partial"));
  std::optional<DownloadResult> notFound, refused;
  http.download(dl(server.url("/status/404"), file), nullptr, [&](const DownloadResult& r) { notFound = r; });
  http.download(dl("http://127.0.0.1:" + std::to_string(closedPort()) + "/f", dir.file("other")), nullptr,
                [&](const DownloadResult& r) { refused = r; });
  ASSERT_TRUE(drive([&] { return notFound && refused; }));
  EXPECT_FALSE(notFound->ok);
  EXPECT_EQ(notFound->response.status, 404);
  // The 404 came with a body of its own, which must not be appended to the part or replace it.
  EXPECT_EQ(readAll(file), "partial");
  EXPECT_FALSE(refused->ok);
  EXPECT_EQ(refused->response.outcome, HttpOutcome::Failed);
  // A download that never got a reply must not leave an empty file behind.
  EXPECT_FALSE(pathExists(dir.file("other")));

  // A download times out on the virtual clock like any request.
  std::optional<DownloadResult> held;
  int calls = 0;
  auto req = dl(server.url("/hold"), file);
  req.timeout = 60;
  http.download(req, nullptr, [&](const DownloadResult& r) {
    ++calls;
    held = r;
  });
  // Once the server holds the request, advancing by the whole 60 seconds is enough to end it.
  ASSERT_TRUE(drive([&] { return server.heldCount() == 1; }));
  scheduler().advance(60);
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(held->ok);
  EXPECT_EQ(held->response.outcome, HttpOutcome::TimedOut);
  EXPECT_EQ(readAll(file), "partial");
}

TEST_F(HttpClientTest, QueryLengthUsesHead) {
  std::optional<int64_t> len, missing;
  int calls = 0;
  http.queryLength(server.url("/file"), 20, [&](std::optional<int64_t> n) {
    ++calls;
    len = n;
  });
  http.queryLength(server.url("/status/404"), 20, [&](std::optional<int64_t> n) {
    ++calls;
    missing = n;
  });
  ASSERT_TRUE(drive([&] { return calls == 2; }));
  EXPECT_EQ(len, int64_t(server.content.size()));
  // The 404 reply has a body, and so a length, but a failed request must not pass that off as the
  // size of the file.
  EXPECT_FALSE(missing);
}

// A request curl will not take is reported with its query values masked:
// the client's URLs carry tickets and signatures there.
TEST_F(HttpClientTest, ARequestThatCannotBeMadeLogsItsUrlMasked) {
  std::vector<std::string> errors;
  // The first handler drops ordinary messages and the second copies error lines, since a
  // string_view need not outlive the call.
  setLogHandlers([](std::string_view) {}, [&](std::string_view l) { errors.emplace_back(l); });
  // 8 << 20 is 8388608 characters. They follow the # sign and so belong to the fragment, which the
  // log line must show unchanged.
  const std::string pad(8u << 20, 'a');  // longer than curl accepts for a URL
  Result r;
  http.get("http://127.0.0.1:1/x?ticket=T0P5ECRET&flag&pid=7#top" + pad, 20, record(r));
  // The handlers are removed at once because the second refers to a local list. The error must
  // therefore be logged during get(), although the callback comes later.
  setLogHandlers(nullptr, nullptr);
  EXPECT_EQ(r.calls, 0);  // never inside the start call
  // A small step of the clock is enough to deliver the failure; no network traffic is needed.
  scheduler().advance(0.01);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.last.outcome, HttpOutcome::Failed);
  ASSERT_EQ(errors.size(), 1u);
  // Names stay readable and only what follows an equals sign is masked, so "flag", which has no
  // value, is left alone.
  EXPECT_EQ(errors[0], "http: cannot make a request for http://127.0.0.1:1/x?ticket=***&flag&pid=***#top" + pad);
}

TEST(HttpClientEncoding, PercentEncodesEverythingButUnreserved) {
  EXPECT_EQ(HttpClient::urlEncode("aZ09-_.~"), "aZ09-_.~");
  EXPECT_EQ(HttpClient::urlEncode("a b&c=d/?#%+"), "a%20b%26c%3Dd%2F%3F%23%25%2B");
  // Encoding works on UTF-8 bytes and not on characters: this one character is three bytes and
  // gives three escapes with upper-case digits.
  EXPECT_EQ(HttpClient::urlEncode("万"), "%E4%B8%87");
  // Names are encoded like values, and an empty value keeps its equals sign.
  EXPECT_EQ(HttpClient::formEncode({{"a", "1"}, {"b c", ""}}), "a=1&b%20c=");
}
