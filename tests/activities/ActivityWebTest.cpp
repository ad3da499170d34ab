// The local server's activity service: the lists set by command, the
// pictures it serves from the art and the pages' checks.
#include <gtest/gtest.h>
#include <httplib.h>

#include "peer/WebPeer.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"

namespace {

// Each test starts its own WebPeer and sets the lists it needs. The first sends command strings
// and reads the stored JSON back through fixture(); the second makes real HTTP requests to the
// peer's port and checks status, body and the tally of bad signatures. pushNosOf cuts a push reply
// down to its pushNo values, in order, so one comparison covers the whole list.
Json pushNosOf(const Json& reply) {
  Json out = Json::array();
  for (const Json& m : field(reply, "pushInfo")) out.push_back(field(m, "pushNo"));
  return out;
}

TEST(ActivityWeb, CommandsSetTheListsAndTheSamplesNameThisServer) {
  ddzpeer::WebPeer web;
  ASSERT_TRUE(web.listening());
  // A command of another kind gives a false result, unlike a malformed list, which is answered
  // with text.
  EXPECT_FALSE(web.activityCommand("horn hello"));
  EXPECT_EQ(web.activityCommand("activities sample"), "activity list set");
  const Json list = web.fixture("activity");
  ASSERT_EQ(list.size(), 3u);
  for (const Json& e : list) {
    // With a start position of 0, rfind matches only at the front, so 0 means the address begins
    // with this server's own.
    EXPECT_EQ(getString(e, "gtUrt").rfind(web.url("/activity/page/"), 0), 0u);
    EXPECT_EQ(getString(e, "gaImage").rfind(web.url("/activity/img/"), 0), 0u);
  }
  EXPECT_EQ(web.activityCommand("push sample"), "push list set");
  const Json push = web.fixture("push");
  ASSERT_EQ(field(push, "pushInfo").size(), 3u);
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(getInt(push["pushInfo"][size_t(kind)], "type"), kind);
  // An array replaces the messages and keeps the styling.
  EXPECT_EQ(web.activityCommand(R"(push [{"pushNo":5,"pushType":0,"type":0}])"), "push list set");
  EXPECT_EQ(pushNosOf(web.fixture("push")), Json::array({5}));
  EXPECT_EQ(web.fixture("push")["globalParms"], push["globalParms"]);
  EXPECT_EQ(web.activityCommand("activities none"), "activity list set");
  EXPECT_EQ(web.fixture("activity"), Json::array());
  // A list that fails to parse leaves the stored one as it was, here the empty array.
  EXPECT_EQ(web.activityCommand("activities [oops"), "not a list (sample, none or JSON)");
  EXPECT_EQ(web.fixture("activity"), Json::array());
}

TEST(ActivityWeb, PicturesComeFromTheArtAndPagesCheckTheirToken) {
  ddzpeer::WebPeer web;
  web.set("activity", web.sampleActivities());
  httplib::Client client("127.0.0.1", web.port);
  auto res = client.Get("/activity/img/HuoDong/sample_icon_1.png");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // A PNG file begins with the byte 0x89, so its letters start at offset 1.
  EXPECT_EQ(res->body.substr(1, 3), "PNG");
  for (const char* bad : {"/activity/img/HuoDong/none.png", "/activity/img/../settings/keys.json",
                          "/activity/img/HuoDong/%2e%2e/x.png"}) {
    res = client.Get(bad);
    ASSERT_TRUE(res) << bad;
    EXPECT_EQ(res->status, 404) << bad;
  }
  // The activity key of the client's settings, which the server checks with.
  auto keys = parseJson(platform::readAll(ddzpeer::WebPeer::defaultKeysPath()).value_or(""));
  ASSERT_TRUE(keys);
  const std::string key = getString(field(*keys, "signingKeys"), "activity");
  ASSERT_FALSE(key.empty());
  // The hash covers the uid but not the sign: the same token fails for uid=8.
  const std::string token = platform::md5Hex("uid=7&key=" + key);
  res = client.Get("/activity/page/1?uid=7&typeS=" + token + "&sign=act1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("新春登录好礼"), std::string::npos);
  res = client.Get("/activity/page/1?uid=7&typeS=" + token);  // without a sign
  EXPECT_EQ(res->status, 200);
  res = client.Get("/activity/page/1?uid=8&typeS=" + token);
  EXPECT_EQ(res->status, 403);
  res = client.Get("/activity/page/1?uid=7&typeS=" + token + "&sign=act2");
  EXPECT_EQ(res->status, 403);
  // The two 403 replies count; the 404s and the request without a sign do not.
  EXPECT_EQ(web.badSignatures(), 2u);
}

}  // namespace
