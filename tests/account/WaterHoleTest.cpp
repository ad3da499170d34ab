// The chat-bubble widget: its UTF-8 text functions on ASCII, Chinese and
// malformed text, and the widget built by a screen over the lobby (against
// the local lobby server): sending with its 5 s gate, notices of this and
// another game, the own echo, a refusal's system line, and the avatar rule.
#include "account/AccountFixture.h"
#include "moduleLobby/account/WaterHole.h"
#include "qapFW/ui/BasePage.h"

namespace accounttest {
namespace {

TEST(WaterHoleText, CountsAndCutsNeverSplitACharacter) {
  EXPECT_EQ(WaterHole::CalcCharCount("abc"), 3u);
  EXPECT_EQ(WaterHole::CalcCharCount("斗地主"), 3u);
  EXPECT_EQ(WaterHole::CalcCharCount("a斗b"), 3u);
  EXPECT_EQ(WaterHole::CalcCharCount(""), 0u);
  EXPECT_EQ(WaterHole::CalcCharCount(std::string("\xE6\x96")), 1u);  // cut short: one, no read past the end
  EXPECT_EQ(WaterHole::CalcCharCount(std::string("\xFF\xFE")), 1u);  // 6-byte lead at the end
  struct Case {
    std::string text;
    int width;
    std::string head, rest;
  } cases[] = {{"abcdefghij", 7, "abcdefg", "hij"},
               {"斗地主好玩", 4, "斗地", "主好玩"},
               {"a斗地", 2, "a斗", "地"},  // one unit past the width, the character whole
               {"斗", 10, "斗", ""},
               {"", 5, "", ""},
               {"abc", 0, "", ""},
               {std::string("ab\xE6\x96"), 3, std::string("ab\xE6\x96"), ""},
               {std::string("\x80\x80x"), 2, std::string("\x80\x80"), "x"}};
  for (const auto& c : cases) {
    auto [head, rest] = WaterHole::SplitString(c.text, c.width);
    EXPECT_EQ(head, c.head) << c.text << " " << c.width;
    EXPECT_EQ(rest, c.rest) << c.text << " " << c.width;
  }
  // The bubble line: a 12-byte name shows 7 characters and "..."; a 30-byte
  // line 20 characters and "...".
  EXPECT_EQ(WaterHole::bubbleText({{"ply_nickname_", "abcdefghijkl"}, {"message_", "hi"}}), "abcdefg...:hi");
  EXPECT_EQ(WaterHole::bubbleText({{"ply_nickname_", "ab"}, {"message_", std::string(27, 'x')}}),
            "ab:" + std::string(17, 'x') + "...");
  EXPECT_EQ(WaterHole::bubbleText({{"ply_nickname_", "玩家"}, {"message_", "你好"}}), "玩家:你好");
}

class WaterHoleTest : public AccountTest {
 protected:
  void build(int gameId) {
    PageOptions o;
    o.pageType = PAGE_TYP_CCB;
    o.ccbFileName = "interfaces/WaterHole.ccbi";
    o.ccbController = "WaterHole";
    o.initParam = {{"cur_game_id_", gameId}, {"cur_point_", {300, 200}}};
    page = BasePage::create(gBaseLogic->lobbyLogic, kWaterHole, kLobbyModule, o);
    ASSERT_TRUE(page);
    // Placed on the lobby page, as a screen places the widget.
    page->addToRootNode(SceneManager::current()->currentPage->view);
    frame();
    widget = std::dynamic_pointer_cast<WaterHole>(page->view);
    ASSERT_TRUE(widget);
    ctrl = std::dynamic_pointer_cast<WaterHoleCtrller>(page->ctrller);
    ASSERT_TRUE(ctrl);
  }
  size_t listed() const { return ctrl->data["message_list"].size(); }
  std::shared_ptr<BasePage> page;
  std::shared_ptr<WaterHole> widget;
  std::shared_ptr<WaterHoleCtrller> ctrl;
};

TEST_F(WaterHoleTest, MessagesOfTheGameComeAndGo) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(build(106));
  EXPECT_EQ(widget->activation_node->getPosition(), engine::Vec2(300, 200));
  EXPECT_FALSE(widget->panelOpen());
  // Nothing typed: nothing sent.
  widget->onPressSend();
  EXPECT_EQ(peer->requestCount("pt_cl_spec_trumpet_req"), 0u);
  // The player's own avatar is a local file; so is the one another player's notice names.
  const std::string localFace = std::string(DDZ_SOURCE_DIR) + "/res/images/TanChu/icon_coin.png";
  lobby().setFaceUrl(localFace);
  widget->sendMsg = "一起来玩";
  widget->onPressSend();
  frame();
  ASSERT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_spec_trumpet_req") == 1; }, 3));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_spec_trumpet_req"), "game_id_"), 106);
  EXPECT_EQ(listed(), 1u);
  EXPECT_EQ(widget->txt_message->getString(),
            WaterHole::bubbleText({{"ply_nickname_", gapAccount().nickname}, {"message_", "一起来玩"}}));
  // Within 5 s: the tip, nothing sent.
  widget->sendMsg = "再说一句";
  widget->onPressSend();
  EXPECT_TRUE(onScreen("你说话太快，歇一会在说"));
  EXPECT_EQ(listed(), 1u);
  advance(5.1);
  EXPECT_FALSE(widget->sendInterval);
  // The own echo is not listed twice; another game's line is listed but not bubbled.
  auto notice = [&](int64_t guid, int game, const std::string& text, const std::string& image = "") {
    ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_spec_trumpet_not",
                                                         {{"game_id_", game}, {"ply_guid_", guid},
                                                          {"ply_nickname_", "对手"}, {"message_", text},
                                                          {"image_", image}})));
    advance(0.2);
  };
  notice(account().guid, 106, "一起来玩");
  EXPECT_EQ(listed(), 1u);
  notice(42, 107, "别的游戏");
  EXPECT_EQ(listed(), 2u);
  EXPECT_EQ(widget->txt_message->getString(),
            WaterHole::bubbleText({{"ply_nickname_", gapAccount().nickname}, {"message_", "一起来玩"}}));
  notice(42, 106, "来了", localFace);
  EXPECT_EQ(listed(), 3u);
  EXPECT_EQ(widget->txt_message->getString(), "对手:来了");
  EXPECT_EQ(getString(ctrl->data["message_list"][2], "ply_guid_"), "42");
  // A refusal adds a system line; 0 and -1 add nothing.
  for (int ret : {0, -1, -2}) {
    ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_spec_trumpet_ack", {{"ret_", ret}, {"msg_", "禁止发言"}})));
    advance(0.2);
  }
  EXPECT_EQ(listed(), 4u);
  EXPECT_EQ(getString(ctrl->data["message_list"][3], "ply_guid_"), "1000");
  // The panel opens by a touch on the icon, over a dimmed screen, and lists
  // every line; another player's local path is never opened.
  const engine::Vec2 away{1800, 1000};
  const auto before = engine::director().pixelAtWorld(away);
  ASSERT_NO_FATAL_FAILURE(touch(widget->rootNode, "btnIcon"));
  EXPECT_TRUE(widget->panelOpen());
  EXPECT_FALSE(widget->message_node->isVisible());
  EXPECT_TRUE(onScreen("禁止发言"));
  EXPECT_TRUE(onScreen("对手:来了"));
  // Only the own line shows the local file; the other's keeps the stand-in.
  int local = 0, standIn = 0;
  std::function<void(const std::shared_ptr<engine::Node>&)> count = [&](const std::shared_ptr<engine::Node>& n) {
    if (auto sp = std::dynamic_pointer_cast<engine::Sprite>(n); sp && sp->getTexture()) {
      if (sp->getTexture()->key().find("icon_coin.png") != std::string::npos) ++local;
      if (sp->getTexture()->key().find("popup_bg_shangpin.png") != std::string::npos) ++standIn;
    }
    for (const auto& c : n->getChildren()) count(c);
  };
  count(widget->chat_area);
  EXPECT_EQ(local, 1);
  EXPECT_EQ(standIn, 2);  // the other player's two lines
  advance(0.3);
  shot("water_hole_panel.png");
  const auto dimmed = engine::director().pixelAtWorld(away);
  EXPECT_LT(int(dimmed.r) + dimmed.g + dimmed.b, int(before.r) + before.g + before.b - 60)
      << int(before.r) << "," << int(before.g) << "," << int(before.b) << " -> " << int(dimmed.r) << "," << int(dimmed.g)
      << "," << int(dimmed.b);
  // A touch inside the frame keeps the panel; one outside closes it and
  // reaches nothing under the mask.
  int under = 0;
  auto below = engine::Node::create();
  widget->rootNode->addChild(below, -1000);
  below->setTouchHandler([&](engine::TouchPhase phase, engine::Vec2) {
    if (phase == engine::TouchPhase::Began) ++under;
    return true;
  });
  auto tapAt = [&](engine::Vec2 p) {
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
    frame();
  };
  tapAt(widget->sprite_frame->convertToWorldSpace({20, 20}));
  EXPECT_TRUE(widget->panelOpen());
  tapAt(away);
  EXPECT_FALSE(widget->panelOpen());
  EXPECT_TRUE(widget->message_node->isVisible());
  EXPECT_EQ(under, 0);
  // Closed: touches reach the screen again.
  tapAt(away);
  EXPECT_EQ(under, 1);
  below->removeFromParent();
}

}  // namespace
}  // namespace accounttest
