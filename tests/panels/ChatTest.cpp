// The chat picker and the chat text against the local game server: phrases,
// faces and paid expressions sent and coming back, the tabs, a drag that
// only scrolls, and received texts read against the chat tables.
#include "support/RecordingSeatHost.h"
#include "PanelsFixture.h"
#include "moduleDdz/views/ChatLayer.h"

namespace panelstest {
namespace {

class ChatTest : public PanelsTest {
 protected:
  void open() {
    session->showChat();
    view = popUpView<ChatLayer>("ChatLayer");
    ASSERT_TRUE(view);
  }
  void holdExpressions(int n) {
    Json items = lobby->user().items();
    items.push_back({{"index_", GameLogic::ITEM_EXPRESSION_PARCEL}, {"name_", "表情包"}, {"num_", n}});
    lobby->user().setItems(items);
  }
  // The last chat and prop notices the server sent back to us.
  Json lastChat() { return peer->lastSent(guid(), "pt_bc_chat_not"); }
  std::shared_ptr<ChatLayer> view;
};

TEST_F(ChatTest, PhrasesAndFacesGoToTheServerAndComeBackReadable) {
  seated();
  open();
  EXPECT_EQ(view->currentTab(), 1);
  EXPECT_EQ(view->rowsShown(), 10);
  screenshot("chat_phrases.png");
  // Phrase 10 is the last row: scroll the list to its end, then tap it.
  view->list()->scrollToOffset({0, 0});
  frames(1);
  tapNode(view->items()[9]);
  EXPECT_FALSE(shown("ChatLayer"));  // closed at once
  ASSERT_TRUE(stepUntil([&] { return !lastChat().is_null(); }));
  EXPECT_EQ(peer->lastRequest("pt_cb_chat_req"), (Json{{"opcode", "pt_cb_chat_req"}, {"type_", 0}, {"message_", "<B┃┃10"}}));
  auto phrase = readChatText(getString(lastChat(), "message_"));
  ASSERT_TRUE(phrase);
  EXPECT_EQ(phrase->kind, kChatKindPhrase);
  EXPECT_EQ(*chatPhrase(phrase->number), "哎，怎么会是这样啊");

  // The face tab: rows of 5, 5, 5 and 3; face 18 can be chosen.
  open();
  tapNode(view->btnFace);
  EXPECT_EQ(view->currentTab(), 2);
  EXPECT_EQ(view->rowsShown(), 4);
  ASSERT_EQ(view->items().size(), 18u);
  EXPECT_EQ(view->items()[15]->getPositionY(), view->items()[17]->getPositionY());
  EXPECT_LT(view->items()[15]->getPositionY(), view->items()[14]->getPositionY());
  screenshot("chat_faces.png");
  tapNode(view->items()[17]);
  EXPECT_FALSE(shown("ChatLayer"));
  ASSERT_TRUE(stepUntil([&] { return getString(lastChat(), "message_") == "<A┃┃18"; }));
  auto face = readChatText(getString(lastChat(), "message_"));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->kind, kChatKindFace);
  EXPECT_EQ(face->number, 18);
}

TEST_F(ChatTest, PaidExpressionsNeedTheParcel) {
  seated();
  holdExpressions(2);
  open();
  tapNode(view->btnPay);
  EXPECT_EQ(view->paidCount(), 2);
  EXPECT_EQ(view->rowsShown(), 2);
  screenshot("chat_paid.png");
  tapNode(view->items()[5]);
  ASSERT_TRUE(stepUntil([&] { return peer->sentCount(guid(), "pt_bc_send_prop_not") == 1; }));
  EXPECT_EQ(peer->lastRequest("pt_cb_send_prop_req"),
            (Json{{"opcode", "pt_cb_send_prop_req"}, {"dst_ply_guid_", 0}, {"index_", 5}, {"amount_", 6}}));
  EXPECT_EQ(readChatProp(peer->lastSent(guid(), "pt_bc_send_prop_not"), GameLogic::ITEM_EXPRESSION_PARCEL), 6);

  // Without an expression entry the images are greyed; a tap prompts and sends nothing.
  Json items = lobby->user().items();
  items.erase(items.size() - 1);
  lobby->user().setItems(items);
  open();
  tapNode(view->btnPay);
  EXPECT_EQ(view->paidCount(), 0);
  auto grey = std::dynamic_pointer_cast<engine::Sprite>(view->items()[0]);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->getColor().r, 166);
  tapNode(view->items()[0]);
  settle();
  EXPECT_FALSE(shown("ChatLayer"));
  EXPECT_EQ(peer->requestCount("pt_cb_send_prop_req"), 1u);
  ASSERT_EQ(panelHost->tanchu.size(), 1u);
  EXPECT_EQ(panelHost->tanchu[0], (Json{{"msg", "您未购买礼包，无法使用，请到商品购买！"}, {"needMoney", 10000}, {"type", 2}}));
}

TEST_F(ChatTest, DragScrollsWithoutSendingAndTabsRebuildOnlyOnChange) {
  seated();
  open();
  tapNode(view->btnFace);
  auto first = view->items()[0];
  // Pressing the current tab rebuilds nothing.
  tapNode(view->btnFace);
  EXPECT_EQ(view->items()[0], first);
  engine::Vec2 p = centre(first);
  touch(engine::TouchPhase::Began, p);
  touch(engine::TouchPhase::Moved, {p.x + 10, p.y + 20});
  touch(engine::TouchPhase::Ended, {p.x + 10, p.y + 20});
  settle();
  EXPECT_TRUE(shown("ChatLayer"));
  EXPECT_EQ(peer->requestCount("pt_cb_chat_req"), 0u);
  // Without the expression pictures only the phrase tab can be chosen.
  backKey();
  EXPECT_FALSE(shown("ChatLayer"));
  panelHost->biaoqing = false;
  open();
  EXPECT_FALSE(view->btnFace->isVisible());
  EXPECT_FALSE(view->btnPay->isVisible());
  // Offline nothing is sent; the choice only closes the picker.
  panelHost->robot = 1;
  tapNode(view->items()[0]);
  settle();
  EXPECT_FALSE(shown("ChatLayer"));
  EXPECT_EQ(peer->requestCount("pt_cb_chat_req"), 0u);
}

TEST_F(ChatTest, OtherPlayersChatOutsideTheTablesIsLoggedAndDropped) {
  seated();
  gametest::Events ev(*session, {"MSG_SOCK_pt_bc_chat_not", "MSG_SOCK_pt_bc_send_prop_not"});
  // A server-side player: a face past the table, a long text with a split character, a good phrase.
  std::string longText = "<B┃┃" + std::string("很") + std::string(60, 'z') + "\xe5\xa4";
  ASSERT_TRUE(peer->chatFromSeat(guid(), 1, "<A┃┃25"));
  ASSERT_TRUE(peer->chatFromSeat(guid(), 2, longText));
  ASSERT_TRUE(peer->chatFromSeat(guid(), 1, "<B┃┃6"));
  ASSERT_TRUE(peer->propFromSeat(guid(), 2, 5, 40));
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_bc_chat_not") == 3 && ev.count("MSG_SOCK_pt_bc_send_prop_not") == 1; }));
  std::vector<std::optional<ChatNotice>> read;
  for (const auto& e : ev.events)
    if (e.name == "MSG_SOCK_pt_bc_chat_not") read.push_back(readChatText(getString(e.message, "message_")));
  EXPECT_FALSE(read[0]);
  EXPECT_FALSE(read[1]);
  ASSERT_TRUE(read[2]);
  EXPECT_EQ(read[2]->number, 6);
  EXPECT_FALSE(readChatProp(ev.last("MSG_SOCK_pt_bc_send_prop_not")->message, GameLogic::ITEM_EXPRESSION_PARCEL));
  EXPECT_TRUE(log.has("chat number 25 outside the table (1..18) dropped"));
  EXPECT_TRUE(log.has("paid expression 40 outside the table (1..6) dropped"));
  // The long text is logged cut to whole characters.
  EXPECT_TRUE(log.has("chat text without a number dropped: \"<B┃┃很zzzzzzzzzzzzzzzzzzz…\""));
}

TEST(ChatText, ReceivedTextsAreReadAgainstTheTables) {
  platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
  ASSERT_TRUE(loadChatTables());
  struct Case {
    std::string text;
    std::optional<std::pair<int, int>> read;
  } cases[] = {
      {"<B┃┃3", std::pair{kChatKindPhrase, 3}},
      {"<A┃┃1", std::pair{kChatKindFace, 1}},
      {"<A┃┃18", std::pair{kChatKindFace, 18}},
      {"<D┃┃2", std::pair{kChatKindPayAni, 2}},
      {"<C┃┃", std::pair{kChatKindInput, 0}},
      {"x<B┃┃3", std::nullopt},   // a tag counts only at the start
      {"<B┃┃11", std::nullopt},   // no phrase 11
      {"<A┃┃19", std::nullopt},   // no face 19
      {"<A┃┃0", std::nullopt},
      {"<B┃┃-1", std::nullopt},
      {"<B┃┃3x", std::nullopt},
      {"<B┃┃", std::nullopt},
      {"<B┃┃99999999999999999999", std::nullopt},
      {"<B", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = readChatText(c.text);
    ASSERT_EQ(r.has_value(), c.read.has_value()) << c.text;
    if (r) {
      EXPECT_EQ(std::pair(r->kind, r->number), *c.read) << c.text;
    }
  }
  // A seat's host without phrases of its own answers from the tables.
  testutil::RecordingSeatHost bare(engine::Node::create());
  bare.ownPhrases = false;
  EXPECT_EQ(bare.chatPhrase(3), "你的牌打得忒好了呀");
  EXPECT_EQ(bare.chatPhrase(11), std::nullopt);
  EXPECT_EQ(readChatProp({{"index_", 5}, {"amount_", 7}}, 5), std::nullopt);
  EXPECT_EQ(readChatProp({{"index_", 1}, {"amount_", 2}}, 5), std::nullopt);
  EXPECT_EQ(readChatProp({{"index_", 5}, {"amount_", 1}}, 5), 1);
}

TEST(ChatText, OutsideTextsAreCutByWholeCharacters) {
  std::string name = "大家好很高兴见到各位朋友";  // 12 characters of 3 bytes
  EXPECT_EQ(clipChatText(name, 5), "大家好很高…");
  EXPECT_EQ(clipChatText(name, 12), name);
  // A character split by the sender and stray bytes show as "?", never as half a character.
  std::string broken = std::string("ab") + "\xe5\xa4" + "c\xff";
  EXPECT_EQ(clipChatText(broken, 10), "ab??c?");
  EXPECT_EQ(clipChatText(std::string(40, 'x'), 24), std::string(24, 'x') + "…");
}

}  // namespace
}  // namespace panelstest
