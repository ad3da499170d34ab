// The web-request helpers against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>

#include "UtilTestSupport.h"
#include "support/LocalHttpServer.h"
#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"

namespace {

using utiltest::ConsoleCapture;

// Drives the form-post and get helpers against a loopback server and checks what reaches the
// callback, the server and the console. A test starts a request with a Reply's callback, then
// pumps the client through drive() until a condition holds; the reply arrives during that pumping,
// not inside the start call. Handlers run on the server's side and share lastParams, guarded by a
// mutex, and the atomic lateReplies with the test. Requests to /hold stay parked until release(),
// so a timeout can be forced by moving the scheduler's clock instead of waiting. A Reply must
// outlive its request, because its callback writes through a captured pointer.
class WebServer : public testsupport::LocalHttpServer {
 public:
  WebServer() {
    svr.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The inner block ends the lock before the reply is built. Clearing first means params()
        // shows the latest post alone, so fields of an earlier request cannot satisfy a later
        // check.
        std::lock_guard<std::mutex> lock(mu);
        lastParams.clear();
        for (const auto& [k, v] : req.params) lastParams[k] = v;
      }
      res.set_content(R"({"ret":0,"ticket":"T-REPLY-SECRET","data":{"sign":"S-REPLY","n":1}})", "application/json");
    });
    svr.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ret":0,"list":[1,2]})", "application/json");
    });
    svr.Get("/scalar", [](const httplib::Request&, httplib::Response& res) { res.set_content("42", "text/plain"); });
    svr.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    svr.Get("/bad", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    svr.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content(R"({"ret":0})", "application/json");
    });
    auto hold = [this](const httplib::Request&, httplib::Response& res) {
      holdUntilReleased();
      res.set_content(R"({"late":1})", "application/json");
      // Counted once the handler has been let go, so a test can tell that both held requests got
      // past the wait.
      ++lateReplies;
    };
    svr.Get("/hold", hold);
    svr.Post("/hold", hold);
    start();
  }
  // Stopping here, not in a base destructor, matters: the handlers use lastParams and lateReplies,
  // which are destroyed as soon as this body ends.
  ~WebServer() override { stop(); }
  // Returns a copy made under the lock, so the caller can inspect it while handlers go on writing.
  std::map<std::string, std::string> params() {
    std::lock_guard<std::mutex> lock(mu);
    return lastParams;
  }

  std::atomic<int> lateReplies{0};
  std::map<std::string, std::string> lastParams;
};

struct Reply {
  int calls = 0;
  std::optional<Json> value;
  HttpJsonCallback callback() {
    return [this](const std::optional<Json>& v) {
      ++calls;
      value = v;
    };
  }
};

class UtilHttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    DEBUG = 0;
  }
  void TearDown() override {
    // Cancelling comes before the server member is destroyed, which happens after TearDown, and
    // resetting the scheduler keeps leftover timers out of the next test.
    platform::httpClient().cancelAll();
    platform::scheduler().reset();
    DEBUG = 0;
  }
  bool drive(const std::function<bool()>& done) { return platform::httpClient().driveUntil(done, 5000); }
  WebServer server;
};

TEST_F(UtilHttpRequestTest, GetRepliesDecodedOrNoValue) {
  struct Case {
    const char* path;
    std::optional<Json> expected;
  };
  // The status cases send well-formed JSON, so their lack of a value comes from the status and not
  // from the body. /scalar shows that a bare number counts as a decoded reply.
  const Case cases[] = {
      {"/json", Json{{"ret", 0}, {"list", {1, 2}}}},
      {"/scalar", Json(42)},
      {"/empty", std::nullopt},
      {"/bad", std::nullopt},
      {"/status/404", std::nullopt},
      {"/status/500", std::nullopt},
      {"/status/204", std::nullopt},
  };
  for (const auto& c : cases) {
    Reply r;
    HTTPGetdataRequest(server.url(c.path), 0, r.callback());
    EXPECT_EQ(r.calls, 0);  // never inside the start call
    ASSERT_TRUE(drive([&] { return r.calls > 0; })) << c.path;
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.value, c.expected) << c.path;
  }
}

TEST_F(UtilHttpRequestTest, GetWithModePrefixesBase) {
  // Mode 1 puts httpClient_url in front of the path, so "json" becomes the server's /json; mode 0,
  // used elsewhere, takes the URL as given.
  httpClient_url = server.url("/");
  Reply r;
  HTTPGetdataRequest("json", 1, r.callback());
  ASSERT_TRUE(drive([&] { return r.calls > 0; }));
  EXPECT_EQ(r.value, (Json{{"ret", 0}, {"list", {1, 2}}}));
}

TEST_F(UtilHttpRequestTest, PostSendsFormFieldsAndNeverLogsSecrets) {
  ConsoleCapture cap;
  DEBUG = 3;  // the most detailed logging
  Reply r;
  std::string url = server.url("/form");
  // The nick holds a space, an ampersand, an equals sign and non-ASCII text, so it comes back
  // intact only if the form body is escaped. The number 12 arrives as the text "12".
  Json params = {{"pid", 12}, {"password", "P-SECRET"}, {"ticket", "T-SECRET"}, {"sign", "S-SECRET"},
                 {"code", "C-SECRET"}, {"nick", "玩 家&x=1"}};
  HTTPPostRequest(url, params, r.callback());
  ASSERT_TRUE(drive([&] { return r.calls > 0; }));
  ASSERT_TRUE(r.value);
  EXPECT_EQ((*r.value)["ticket"], "T-REPLY-SECRET");  // the caller gets the reply whole
  auto p = server.params();
  EXPECT_EQ(p["pid"], "12");
  EXPECT_EQ(p["password"], "P-SECRET");
  EXPECT_EQ(p["nick"], "玩 家&x=1");

  // Guards the indexed reads below, which would otherwise run past the end of a short capture.
  ASSERT_GE(cap.lines.size(), 6u);
  EXPECT_EQ(cap.lines[0], "HTTPPostRequest==ack\t" + url);
  // The logged fields stand in key order with nick unescaped. This text is for reading and differs
  // from the encoded body the server receives.
  EXPECT_EQ(cap.lines[1], url + "?code=***&nick=玩 家&x=1&password=***&pid=12&sign=***&ticket=***");
  EXPECT_EQ(cap.lines[2], "url  start -------");
  EXPECT_EQ(cap.lines[3], cap.lines[1]);
  EXPECT_TRUE(cap.has("HTTPPostRequest==ack11\t" + url + "\t:\tcompleted"));
  EXPECT_TRUE(cap.has("request " + url + " returns 200"));
  EXPECT_TRUE(cap.has("----HTTP getResponseString---end"));
  for (const auto& line : cap.lines) {
    for (const char* secret : {"P-SECRET", "T-SECRET", "S-SECRET", "C-SECRET", "T-REPLY-SECRET", "S-REPLY"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(UtilHttpRequestTest, PostWithoutParameters) {
  ConsoleCapture cap;
  Reply r;
  std::string url = server.url("/form");
  HTTPPostRequest(url, nullptr, r.callback());
  ASSERT_TRUE(drive([&] { return r.calls > 0; }));
  EXPECT_TRUE(r.value);
  EXPECT_TRUE(server.params().empty());
  EXPECT_EQ(cap.lines[1], url + "?");
  EXPECT_EQ(cap.lines[3], url);
  // Without a callback the request is made all the same.
  HTTPPostRequest(url, Json{{"pid", 5}});
  // With no callback to watch, the server's own record is the signal. The first post left it
  // empty, so a pid can come only from this one.
  ASSERT_TRUE(drive([&] { return server.params().count("pid") > 0; }));
}

TEST_F(UtilHttpRequestTest, TimeOutThenLateReplyIsIgnored) {
  ConsoleCapture cap;
  Reply post, get;
  HTTPPostRequest(server.url("/hold"), Json{{"ticket", "T-SECRET"}}, post.callback());
  HTTPGetdataRequest(server.url("/hold?ticket=T-SECRET"), 0, get.callback());
  // Both requests have to be parked at the server before the clock moves, so that the timeout
  // strikes requests already under way.
  ASSERT_TRUE(drive([&] { return server.heldCount() == 2; }));
  platform::scheduler().advance(19.9);
  EXPECT_EQ(post.calls + get.calls, 0);
  // The clock now stands at 20.1 after 19.9 without a call, which pins the timeout between those
  // two values for post and get alike.
  platform::scheduler().advance(0.2);
  EXPECT_EQ(post.calls, 1);
  EXPECT_EQ(get.calls, 1);
  EXPECT_FALSE(post.value);
  EXPECT_FALSE(get.value);
  int httpError = 0, httpErr = 0;
  for (const auto& l : cap.lines) {
    // The prefix needs a blank right after /hold, so a line that carries the get's query string
    // does not count here.
    if (l.rfind("[INFO] HTTP ERROR " + server.url("/hold") + " timeout ", 0) == 0) ++httpError;
    if (l.rfind("[WARN] HTTP err ", 0) == 0) ++httpErr;  // an expected failure: no stack trace
    EXPECT_EQ(l.find("T-SECRET"), std::string::npos) << l;
  }
  EXPECT_EQ(httpError, 1);
  EXPECT_EQ(httpErr, 1);

  server.release();
  Reply after;
  HTTPGetdataRequest(server.url("/json"), 0, after.callback());
  ASSERT_TRUE(drive([&] { return after.calls > 0; }));
  // Waits in short steps, 40 at most, for both released handlers; the advance that follows would
  // fire any timer still pending. The call counts must stay at 1 through all of it.
  for (int i = 0; i < 40 && server.lateReplies < 2; ++i) platform::httpClient().waitForIo(5);
  platform::scheduler().advance(100);
  EXPECT_EQ(post.calls, 1);
  EXPECT_EQ(get.calls, 1);
}

TEST_F(UtilHttpRequestTest, ConnectionRefusedIsNoValue) {
  Reply r;
  // Port 1 on loopback: nothing listens there.
  HTTPPostRequest("http://127.0.0.1:1/x", Json{{"a", 1}}, r.callback());
  ASSERT_TRUE(drive([&] { return r.calls > 0; }));
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.value);
}

TEST(UtilHttpMasking, UrlsAndRecords) {
  // Names that contain a secret word are masked as well, as signMsg and ply_ticket_ show, while
  // giftkey passes. Nested records inside lists are covered too.
  EXPECT_EQ(maskUrlSecrets("http://h/a?pid=1&ticket=abc&signMsg=x&giftkey=G"), "http://h/a?pid=1&ticket=***&signMsg=***&giftkey=G");
  EXPECT_EQ(maskUrlSecrets("http://h/a"), "http://h/a");
  Json masked = maskSecrets(Json{{"ply_ticket_", "t"}, {"old_password_", "p"}, {"code", 0}, {"list", {{{"token", "x"}}}}}, false);
  EXPECT_EQ(masked, (Json{{"ply_ticket_", "***"}, {"old_password_", "***"}, {"code", 0}, {"list", {{{"token", "***"}}}}}));
  // The flag decides the fate of "code": masked when true, as in the posted fields above, and left
  // readable when false, as with the 0 in the record.
  EXPECT_TRUE(isSecretField("code", true));
  EXPECT_FALSE(isSecretField("code", false));
  EXPECT_FALSE(isSecretField("pid", true));
}

}  // namespace
