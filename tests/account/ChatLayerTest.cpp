// The lobby's trumpet chat against the local lobby server: the broadcast
// lines, a trumpet line sent and echoed, the send gates and the answer codes.
#include "account/AccountFixture.h"
#include "moduleLobby/account/ChatLayer.h"

namespace accounttest {
namespace {

using lobbychat::ChatLayer;

class ChatLayerTest : public AccountTest {
 protected:
  // Opens the chat through a show operation, or with none by touching the
  // lobby's notice strip.
  void openChat(const std::string& operation = "") {
    if (operation.empty()) {
      auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
      ASSERT_TRUE(lobbyView && lobbyView->spriteGonggao);
      tapNode(lobbyView->spriteGonggao);
    } else {
      lobby().show(operation);
    }
    ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kLobbyChatLayer); }, 3));
    chat = std::dynamic_pointer_cast<ChatLayer>(SceneManager::current()->popUp(kLobbyChatLayer)->view);
    ASSERT_TRUE(chat);
    advance(0.3);
  }
  // Closes the message box, which opens on the page under the pop-up.
  void closeMessage() {
    SceneManager::current()->currentPage->view->closePopBox();
    advance(0.2);
    ASSERT_FALSE(onScreen("间隔时间太短"));
  }
  std::shared_ptr<ChatLayer> chat;
};

TEST_F(ChatLayerTest, ATrumpetLineIsSentAndEchoed) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openChat());
  EXPECT_EQ(chat->labelItemNum->getString(), "5");
  EXPECT_EQ(chat->inputchat->getPlaceHolder(), "每条喇叭限50个字");
  EXPECT_EQ(chat->inputchat->getMaxLength(), 50);
  // Empty: a message, nothing sent.
  chat->onPressSubmit();
  EXPECT_TRUE(onScreen("请输入聊天内容"));
  closeMessage();
  const size_t sent = peer->requestCount("pt_cl_trumpet_req");
  chat->inputchat->setText("大家好，一起来斗地主");
  chat->onPressSubmit();
  EXPECT_EQ(chat->inputchat->getText(), "");
  ASSERT_TRUE(frameUntil([&] { return chat->labelItemNum->getString() == "4"; }, 3));
  EXPECT_EQ(peer->requestCount("pt_cl_trumpet_req"), sent + 1);
  EXPECT_EQ(getString(peer->lastRequest("pt_cl_trumpet_req"), "message_"), "大家好，一起来斗地主");
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_trumpet_req"), "game_id_"), 10);
  ASSERT_TRUE(frameUntil([&] { return onScreen("大家好，一起来斗地主"); }, 3));
  EXPECT_EQ(lobby().itemCount(1), 4);
  shot("trumpet_chat.png");
  // Within 3 s: refused on the spot.
  chat->inputchat->setText("再来一条");
  chat->onPressSubmit();
  EXPECT_TRUE(onScreen("间隔时间太短"));
  EXPECT_EQ(peer->requestCount("pt_cl_trumpet_req"), sent + 1);
  closeMessage();
  // The server's count is taken even when it is not the old one minus one.
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_trumpet_ack", {{"ret_", 0}, {"num_", 9}})));
  ASSERT_TRUE(frameUntil([&] { return chat->labelItemNum->getString() == "9"; }, 3));
  struct Case {
    int ret;
    const char* text;
  } cases[] = {{-2, "小喇叭已用完, 请前往商城购买"}, {-1, "间隔时间太短"}, {-3, "间隔时间太短"}, {-4, "GM禁止聊天"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_trumpet_ack", {{"ret_", c.ret}, {"num_", 0}})));
    EXPECT_TRUE(frameUntil([&] { return onScreen(c.text); }, 3)) << c.ret;
    closeMessage();
  }
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_trumpet_ack", {{"ret_", 3}, {"num_", 1}})));
  advance(0.3);
  EXPECT_FALSE(chat->currentPopBox);
  EXPECT_EQ(chat->labelItemNum->getString(), "9");
}

TEST_F(ChatLayerTest, NewLinesComeAtTheEndAndNoTrumpetsStartTheShortage) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openChat("showWorldChannel"));
  for (int i = 0; i < 105; ++i) ASSERT_TRUE(peer->pushHorn("第" + std::to_string(i) + "条", 0, "", 10));
  ASSERT_TRUE(frameUntil([&] { return onScreen("第104条"); }, 5));
  EXPECT_LE(lobby().horns().records().size(), 100u);
  EXPECT_FALSE(onScreen("第0条"));
  // No trumpets: even with an empty box the shortage flow runs, nothing is sent.
  lobby().setItemCount(1, 0);
  const size_t sent = peer->requestCount("pt_cl_trumpet_req");
  chat->onPressSubmit();
  advance(0.3);
  EXPECT_FALSE(onScreen("请输入聊天内容"));
  EXPECT_EQ(peer->requestCount("pt_cl_trumpet_req"), sent);
  // A second open while one is open leaves it in place.
  lobby().show("showChatLayer");
  EXPECT_EQ(SceneManager::current()->popUp(kLobbyChatLayer)->view, chat);
  chat->onPressClose();
  frame();
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kLobbyChatLayer));
}

// The server's count decides: with no trumpet left there (spent on another
// device), a line typed and sent by the button is answered with the
// shortage. A long line wraps at the row's width of 790.
TEST_F(ChatLayerTest, TheServerTellsTheShortageAndLongLinesWrapAtTheRowWidth) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  for (auto& i : account().items)
    if (getInt(i, "index_") == 1) i["num_"] = 0;
  ASSERT_NO_FATAL_FAILURE(openChat());
  EXPECT_EQ(chat->labelItemNum->getString(), "5");
  ASSERT_NO_FATAL_FAILURE(type(chat->inputchat, "还有喇叭吗"));
  ASSERT_NO_FATAL_FAILURE(touch(chat->rootNode, "btnSubmit"));
  ASSERT_TRUE(frameUntil([&] { return onScreen("小喇叭已用完, 请前往商城购买"); }, 3));
  EXPECT_FALSE(onScreen("间隔时间太短"));
  SceneManager::current()->currentPage->view->closePopBox();
  advance(0.2);
  const std::string line(60, 'w');
  ASSERT_TRUE(peer->pushHorn(line, 0, "", 10));
  ASSERT_TRUE(frameUntil([&] { return onScreen(line); }, 3));
  std::shared_ptr<engine::Label> row;
  std::function<void(const std::shared_ptr<engine::Node>&)> find = [&](const std::shared_ptr<engine::Node>& n) {
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n); l && l->getString().find(line) != std::string::npos) row = l;
    for (const auto& c : n->getChildren()) find(c);
  };
  find(chat->ChatTableView);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->getContentSize().width, 790);
  EXPECT_GT(row->getContentSize().height, 40);  // more than one line
}

}  // namespace
}  // namespace accounttest
