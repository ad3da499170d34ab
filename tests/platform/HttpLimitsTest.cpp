// Replies without an end or with a compressed bomb, from a real local
// server: every kind of request stops at its size limit while the reply
// arrives, and the failure is reported.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "support/LocalHttpServer.h"

using namespace platform;

namespace {

// `size` zero bytes as one gzip stream (a megabyte of it inflates to about a gigabyte).
std::string gzipZeros(size_t size) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper, which is what a "Content-Encoding: gzip" reply needs.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string chunk(1 << 20, '\0');
  std::string out;
  std::vector<unsigned char> buf(1 << 16);
  // Each round feeds at most 1 MiB from the same zero chunk. For 64 MiB that is 64 rounds, and the
  // last one leaves `left` at 0 and so asks for Z_FINISH. A size of 0 never enters the loop and
  // gives an empty string, not an empty gzip stream.
  for (size_t left = size; left > 0 || z.avail_in > 0;) {
    const size_t n = std::min(left, chunk.size());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = uInt(n);
    left -= n;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A completely filled buffer means deflate may still hold output, so it is called again. Once
    // room is left over, the input is used up too, and the next round may point next_in back at
    // the start of the chunk.
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      rc = deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (rc == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return out;
}

// A local server whose replies exceed any sensible limit in two ways: one never ends, the other is
// small on the wire and large once inflated. The bomb is built before the routes that serve it,
// and the handlers read the members while the server runs.
class HostileServer : public testsupport::LocalHttpServer {
 public:
  HostileServer() : bomb(gzipZeros(64u << 20)) {
    // An endless reply: chunks until the client goes away.
    svr.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        sent += chunk.size();
        // A failed write returns false to httplib, which ends the otherwise endless reply once the
        // client has hung up.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // 64 MB of zeros, sent as a small gzip reply.
    svr.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/json");
    });
    svr.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // Started last, so that no request can arrive before its route is registered.
    start();
  }
  // Stopped here rather than left to the base class: the members used by the handlers are
  // destroyed before the base destructor runs.
  ~HostileServer() override { stop(); }
  std::string bomb;
  std::atomic<size_t> sent{0};
};

class HttpLimitsTest : public ::testing::Test {
 protected:
  // The second and third log handlers both collect into `errors`, so sawError() searches the lines
  // of either.
  void SetUp() override {
    scheduler().reset();
    auto keep = [this](std::string_view l) { errors.emplace_back(l); };
    setLogHandlers([](std::string_view) {}, keep, keep);
  }
  // The client outlives the test, while its callbacks refer to locals of the test body. Requests
  // are therefore cancelled first, and the log handlers, which capture this fixture, are dropped
  // last.
  void TearDown() override {
    http.cancelAll();
    scheduler().reset();
    setLogHandlers(nullptr, nullptr);
  }
  bool sawError(const std::string& part) const {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  HttpClient& http = httpClient();
  HostileServer server;
  testutil::TempDir dir;
  std::vector<std::string> errors;
};

TEST_F(HttpLimitsTest, APlainReplyStopsAtItsLimitCompressedOrNot) {
  // The compressed bytes alone fit in the limit, so the failure for "/bomb" below can only come
  // from counting the inflated bytes.
  ASSERT_LT(server.bomb.size(), 1u << 20);
  for (const char* path : {"/endless", "/bomb"}) {
    errors.clear();
    int calls = 0;
    HttpResponse last;
    http.get(server.url(path), 20, [&](const HttpResponse& r) {
      ++calls;
      last = r;
    }, 1u << 20);
    ASSERT_TRUE(http.driveUntil([&] { return calls > 0; }, 10000)) << path;
    EXPECT_EQ(last.outcome, HttpOutcome::Failed) << path;
    EXPECT_LE(last.body.size(), 1u << 20) << path;
    EXPECT_NE(last.errorText.find("larger than 1048576 bytes"), std::string::npos) << last.errorText;
    EXPECT_TRUE(sawError("larger than 1048576 bytes; cut off")) << path;
  }
  // The default limit applies to every request that names none.
  int calls = 0;
  HttpResponse last;
  // This relies on kDefaultMaxBodyBytes being below the 64 MiB (67108864 bytes) that the bomb
  // inflates to.
  http.get(server.url("/bomb"), 20, [&](const HttpResponse& r) {
    ++calls;
    last = r;
  });
  ASSERT_TRUE(http.driveUntil([&] { return calls > 0; }, 10000));
  EXPECT_EQ(last.outcome, HttpOutcome::Failed);
  EXPECT_LE(last.body.size(), kDefaultMaxBodyBytes);
}

TEST_F(HttpLimitsTest, ADownloadStopsAtItsLimitInTheFile) {
  DownloadRequest req;
  req.url = server.url("/endless");
  req.filePath = dir.file("pkg.zip");
  req.resume = false;
  req.maxBytes = 2u << 20;
  int calls = 0;
  DownloadResult result;
  http.download(req, nullptr, [&](const DownloadResult& r) {
    ++calls;
    result = r;
  });
  ASSERT_TRUE(http.driveUntil([&] { return calls > 0; }, 10000));
  EXPECT_FALSE(result.ok);
  // A missing file counts as 0 bytes, so the check holds whether the partial download is kept or
  // removed.
  EXPECT_LE(fileSize(req.filePath).value_or(0), req.maxBytes);
  EXPECT_NE(result.response.errorText.find("larger than"), std::string::npos) << result.response.errorText;
}

// Fourteen senders that start a request and never finish it do not starve
// the server's other clients (they held every worker of the default pool).
TEST_F(HttpLimitsTest, SlowSendersDoNotStarveTheTestServer) {
  std::vector<int> slow;
  for (int i = 0; i < 14; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(server.port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The blank line that ends an HTTP header is left out, so the server keeps waiting for the
    // rest. The -1 keeps the literal's closing NUL off the wire.
    const char part[] = "GET /ok HTTP/1.1\r\nHost: x\r\n";
    ASSERT_GT(::send(fd, part, sizeof part - 1, 0), 0);
    slow.push_back(fd);
  }
  int calls = 0;
  HttpResponse last;
  http.get(server.url("/ok"), 20, [&](const HttpResponse& r) {
    ++calls;
    last = r;
  });
  // The slow sockets are still open here, which is the point of the test. EXPECT is used instead
  // of ASSERT so that a failure still reaches the loop that closes them.
  EXPECT_TRUE(http.driveUntil([&] { return calls > 0; }, 2000));
  EXPECT_TRUE(last.ok());
  for (int fd : slow) ::close(fd);
}

}  // namespace
