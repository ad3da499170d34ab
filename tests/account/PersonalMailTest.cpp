// The personal centre's mail tab: the request when the tab opens, the web
// page with the list, the seen-mail set written only when the mails are
// shown, "CLOSE" from the page, and the list drawn on the tab where the host
// has no web view.
#include "account/AccountFixture.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/HostBridge.h"
#include "support/RecordingHostBridge.h"

namespace accounttest {
namespace {

class PersonalMailTest : public AccountTest {
 protected:
  void TearDown() override {
    setHostBridge(nullptr);
    AccountTest::TearDown();
  }
  void openPersonal(const std::string& button, int tabNum = 1) {
    if (button.empty()) lobby().show("showPersonalInformationScene", {{"tabNum", tabNum}});
    else ASSERT_NO_FATAL_FAILURE(lobbyButton(button));
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kPersonalScene; }, 3)) << currentPageName();
    personal = std::dynamic_pointer_cast<PersonalScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(personal);
    advance(0.3);
  }
  std::string seenSet() const {
    return platform::UserDefaults::instance().getString("mailMsg" + gapAccount().pid, "");
  }
  Json mails(std::initializer_list<std::pair<int64_t, std::string>> list) {
    Json out = Json::array();
    for (const auto& [time, text] : list) out.push_back({{"snd_ply_guid_", 1000}, {"time_", time}, {"message_", text}});
    return out;
  }
  std::shared_ptr<testutil::RecordingHostBridge> bridge = std::make_shared<testutil::RecordingHostBridge>();
};

TEST(PersonalMail, SeenSetAndPageParameters) {
  const Json list = Json::array({{{"snd_ply_guid_", 1000}, {"time_", 10}, {"message_", "a"}},
                                 {{"snd_ply_guid_", 1000}, {"time_", 20}, {"message_", "b"}}});
  EXPECT_EQ(PersonalScene::seenMailSet(list), (Json{{"1000_10", 1}, {"1000_20", 1}}));
  EXPECT_EQ(PersonalScene::mailParams(list),
            (Json::array({{{"reply", "a"}, {"rptimeStr", 10}}, {{"reply", "b"}, {"rptimeStr", 20}}})));
  EXPECT_EQ(PersonalScene::mailParams(Json::array()), Json::array());
}

// The mail button: the request goes out, the notice opens the page with the
// list, the new-mail mark is cleared and the seen set written; "CLOSE"
// returns to the lobby.
TEST_F(PersonalMailTest, TheMailButtonShowsTheListAndThePageClosesIt) {
  setHostBridge(bridge);
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  platform::UserDefaults::instance().setString("mailMsg" + gapAccount().pid, "");
  lobby().horns().markNewMail();
  const size_t asked = peer->requestCount("pt_cl_get_unread_msg_req");
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressXiaoXiHot"));
  EXPECT_EQ(personal->showIndex, 3);
  ASSERT_TRUE(frameUntil([&] { return bridge->count("showWebView") > 0; }, 3));
  EXPECT_GT(peer->requestCount("pt_cl_get_unread_msg_req"), asked);
  const auto* shown = bridge->last("showWebView");
  EXPECT_NE(getString(shown->args, "url").find("interfaces/webRes/mail.html"), std::string::npos);
  EXPECT_EQ(*parseJson(getString(shown->args, "params")),
            (Json::array({{{"reply", "欢迎来到斗地主！"}, {"rptimeStr", 1767139200}}})));
  EXPECT_GT(getInt(shown->args, "width"), 0);
  EXPECT_FALSE(lobby().horns().hasNewMail());
  EXPECT_EQ(*parseJson(seenSet()), (Json{{"1000_1767139200", 1}}));
  // A second notice replaces the set.
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_send_friend_msg_not",
                                                       {{"content_", mails({{30, "x"}, {40, "y"}})}})));
  ASSERT_TRUE(frameUntil([&] { return bridge->count("showWebView") > 1; }, 3));
  EXPECT_EQ(*parseJson(seenSet()), (Json{{"1000_30", 1}, {"1000_40", 1}}));
  bridge->send("CLOSE");
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3)) << currentPageName();
  EXPECT_GT(bridge->count("closeWebView"), 0u);
}

// A notice while the information tab shows marks nothing seen and opens
// nothing; the tab opened later shows the held list without a new request.
TEST_F(PersonalMailTest, ANoticeOnAnotherTabMarksNothingSeen) {
  setHostBridge(bridge);
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  platform::UserDefaults::instance().setString("mailMsg" + gapAccount().pid, "");
  lobby().horns().markNewMail();
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_send_friend_msg_not",
                                                       {{"content_", mails({{50, "新邮件"}})}})));
  advance(0.5);
  EXPECT_EQ(seenSet(), "");
  EXPECT_TRUE(lobby().horns().hasNewMail());
  EXPECT_EQ(bridge->count("showWebView"), 0u);
  const size_t asked = peer->requestCount("pt_cl_get_unread_msg_req");
  personal->onPressMail();
  advance(0.3);
  EXPECT_EQ(peer->requestCount("pt_cl_get_unread_msg_req"), asked);
  ASSERT_EQ(bridge->count("showWebView"), 1u);
  EXPECT_EQ(*parseJson(seenSet()), (Json{{"1000_50", 1}}));
  // Leaving the tab closes the web view.
  personal->onPressInformation();
  EXPECT_FALSE(bridge->open);
}

// Without a web view (the desktop) the tab lists the mails itself, their
// texts as plain text.
TEST_F(PersonalMailTest, WithoutAWebViewTheTabListsTheMails) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("", 3));
  ASSERT_TRUE(frameUntil([&] { return onScreen("欢迎来到斗地主！"); }, 3));
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_send_friend_msg_not",
                                                       {{"content_", mails({{1767150000, "<b>活动</b>开始了"}})}})));
  ASSERT_TRUE(frameUntil([&] { return onScreen("<b>活动</b>开始了"); }, 3));
  advance(0.3);
  shot("personal_mail.png");
}

}  // namespace
}  // namespace accounttest
