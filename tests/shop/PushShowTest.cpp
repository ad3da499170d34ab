// Pushed messages from the web service reach the push pop-up: the list the
// reply leaves is what the router's check wants.
#include "ShopFixture.h"
#include "platform/Log.h"
#include "qapFW/util/PushStore.h"

using namespace shoptest;

namespace {

class PushShowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    lobby->userData["ply_guid_"] = "1001";
    lobby->userData["ply_ticket_"] = "TICKET-SECRET-1";
    platform::setPrinter([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    platform::setPrinter(nullptr);
    ShopTest::TearDown();
  }
  size_t count(const std::string& part) const {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; }));
  }
  std::vector<std::string> lines;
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
  EXPECT_EQ(count("TuiSongZhanShiLayer"), 1u);

  // A new request clears both halves first; a refusal leaves them absent.
  web->set("push", {{"ret", -1}});
  shop->gettuiSongData();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(lobby->tuiSongData.is_null());
  EXPECT_TRUE(lobby->tuiSongGlobalParms.is_null());
  lines.clear();
  lobby->showTuiSongZhanShi(Json::object());
  EXPECT_EQ(count("TuiSongZhanShiLayer"), 0u);
}

}  // namespace
