// Pushed messages from the web service reach the push pop-up: the list the
// reply leaves is what the router's check wants.
#include "ShopFixture.h"
#include "qapFW/util/PushStore.h"

using namespace shoptest;

namespace {

class PushShowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    lobby->userData["ply_guid_"] = "1001";
    lobby->userData["ply_ticket_"] = "TICKET-SECRET-1";
  }
};

TEST_F(PushShowTest, AReplyWithEntriesOpensThePushPopUp) {
  web->set("push", {{"ret", 0},
                    {"globalParms", {{"title", "活动"}}},
                    {"pushInfo", Json::array({{{"pushNo", 11}, {"pushType", 0}, {"type", 0}, {"content", "a"}},
                                              {{"pushNo", 12}, {"pushType", 1}, {"type", 2}, {"content", "b"}}})}});
  shop->gettuiSongData();
  ASSERT_TRUE(http([&] { return !lobby->tuiSongData.is_null(); }));
  ASSERT_TRUE(lobby->tuiSongData.is_array());
  ASSERT_EQ(lobby->tuiSongData.size(), 2u);
  EXPECT_EQ(lobby->tuiSongData[1]["pushNo"], 12);
  EXPECT_EQ(lobby->tuiSongGlobalParms["title"], "活动");

  // The router goes on to open the pop-up (its page is not registered in this set-up).
  lobby->showTuiSongZhanShi(Json::object());
  EXPECT_EQ(log.count("TuiSongZhanShiLayer"), 1u);

  // A new request clears both halves first; a refusal leaves them absent.
  web->set("push", {{"ret", -1}});
  shop->gettuiSongData();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(lobby->tuiSongData.is_null());
  EXPECT_TRUE(lobby->tuiSongGlobalParms.is_null());
  log.clear();
  lobby->showTuiSongZhanShi(Json::object());
  EXPECT_EQ(log.count("TuiSongZhanShiLayer"), 0u);
}

}  // namespace
