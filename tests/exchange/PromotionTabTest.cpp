// The promotion tab of the prize exchange in the composed client against the
// local promotion service: the lobby's promotion button opens the page on
// the tab; a promoter sees the own code, three partners with the award and
// claims it; the toggle shows the history and the partners again; a player
// who is neither binds a friend's code through the type-1003 pop-up and then
// sees the bound-player panel; the own-code replies leave their texts.
#include "ExchangeFixture.h"

namespace exchangetest {
namespace {

using PromotionTabTest = ExchangeTest;

// Opened on the tab, the marker is placed at once, and the partner and own
// code requests follow the binding query and the goods list.
TEST_F(PromotionTabTest, PromoterSeesCodePartnersAndClaimsTheAward) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby(true));
  auto p = page();
  ASSERT_TRUE(p);
  webUntil([&] { return text(p->promoteLable) == "QH8866"; }, 200);
  EXPECT_EQ(p->type, 2);
  EXPECT_TRUE(shown(p->tuiGuangNode));
  EXPECT_FALSE(shown(p->duiHuanNode));
  EXPECT_FLOAT_EQ(p->shopSlider->getPositionX(), p->codeTuiGuangNode->getPositionX());
  for (const char* path : {"/web/is/promotion/bind", "/web/get/bound/friend/info.do", "/web/get/promotion/code",
                           "/web/get/goods/list"})
    EXPECT_EQ(web->count(path), 1u) << path;
  EXPECT_TRUE(web->last("/web/get/promotion/code").signatureOk);
  EXPECT_EQ(web->last("/web/is/promotion/bind").params.count("sign"), 0u);
  auto c = p->controller();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isPromoteOK);
  EXPECT_TRUE(shown(p->gotoPromote));
  EXPECT_TRUE(shown(p->mypartner));
  EXPECT_FALSE(shown(p->myrecord));
  EXPECT_FALSE(shown(p->gameBeginNode));
  EXPECT_FALSE(shown(p->bindingNode));
  EXPECT_TRUE(shown(p->myOwnInfoNode));
  EXPECT_FLOAT_EQ(p->myOwnInfoNode->getPositionX(), 1858);
  EXPECT_EQ(text(p->awardLabel), "3000");
  EXPECT_TRUE(p->getAwardBut->isEnabled());
  EXPECT_TRUE(c->canaward);
  auto t = table(p->partnertabView);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->numberOfCells(), 3);
  EXPECT_EQ(labelIn(t->cellAtIndex(0), "nickname"), "小明");
  EXPECT_EQ(labelIn(t->cellAtIndex(0), "winnum"), "12000");
  EXPECT_EQ(p->tuiGuangRecord->getCurrentTitle(), "历史记录>>>");
  webUntil([&] { return t->cellAtIndex(0)->findDescendantByName("picture") != nullptr; }, 200);
  advance(0.3);
  shot("promotion_promoter.png");

  // The toggle twice: the history (asked once), then the partners (held, not asked again).
  p->onPressRecord();
  settle(30);
  EXPECT_TRUE(shown(p->myrecord));
  EXPECT_FALSE(shown(p->mypartner));
  EXPECT_EQ(p->tuiGuangRecord->getCurrentTitle(), "伙伴列表>>>");
  ASSERT_TRUE(table(p->recordtabview));
  EXPECT_EQ(table(p->recordtabview)->numberOfCells(), 2);
  p->onPressRecord();
  settle(30);
  EXPECT_TRUE(shown(p->mypartner));
  EXPECT_EQ(p->tuiGuangRecord->getCurrentTitle(), "历史记录>>>");
  EXPECT_EQ(web->count("/web/get/promotion/record"), 1u);
  EXPECT_EQ(web->count("/web/get/bound/friend/info.do"), 1u);

  // The own code cannot be bound.
  ASSERT_TRUE(p->partnerCodeBox);
  p->partnerCodeBox->setText("QH8866");
  p->onPressCdkGet();
  EXPECT_TRUE(logged("====推广码不能绑定自己:::提示"));
  EXPECT_EQ(web->count("/web/bind/promotion/code.do"), 0u);

  // The claim: amount 0, button disabled, the list redrawn from what is held.
  p->realClosePopBox();
  frame();
  tapNode(p->getAwardBut);
  settle(30);
  EXPECT_EQ(web->count("/web/get/promotion/award"), 1u);
  EXPECT_EQ(web->last("/web/get/promotion/award").params["gameid"], "10");
  EXPECT_TRUE(logged("====领取成功，获得3000金币:::提示"));
  EXPECT_EQ(text(p->awardLabel), "0");
  EXPECT_FALSE(p->getAwardBut->isEnabled());
  EXPECT_EQ(table(p->partnertabView)->numberOfCells(), 3);
}

// The award announced is credited: the account the lobby keeps gains the
// coins and the lobby shows the coins the push brings.
TEST_F(PromotionTabTest, TheClaimedAwardReachesTheLobbysCoins) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby(true));
  auto p = page();
  ASSERT_TRUE(p);
  ASSERT_TRUE(webUntil([&] { return p->getAwardBut->isEnabled() && text(p->awardLabel) == "3000"; }, 200));
  auto* account = peer->account(std::stoll(gapAccount().pid));
  ASSERT_TRUE(account);
  const int64_t coins = lobby().coins(), served = account->money;
  tapNode(p->getAwardBut);
  ASSERT_TRUE(webUntil([&] { return lobby().coins() == coins + 3000; }, 200));
  EXPECT_EQ(account->money, served + 3000);
  // A second claim has nothing to give.
  settle(20);
  EXPECT_EQ(account->money, served + 3000);
}

// The tab's sub-tab buttons, pressed as a player does: 我的推广 disables
// itself; the binding button enables it again and shows the panel of the
// player's binding; the own-code and partner buttons switch the panels.
TEST_F(PromotionTabTest, TheSubTabButtonsAnswer) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby(true));
  auto p = page();
  ASSERT_TRUE(p);
  ASSERT_TRUE(webUntil([&] { return text(p->promoteLable) == "QH8866"; }, 200));
  auto button = [&](const char* name) {
    return std::dynamic_pointer_cast<engine::ControlButton>(p->tuiGuangNode->findDescendantByName(name));
  };
  for (const char* name : {"bindingButton", "ownCodeButton", "partnerButton"}) ASSERT_TRUE(button(name)) << name;
  tapNode(p->promoteButton);
  settle(10);
  EXPECT_FALSE(p->promoteButton->isEnabled());
  tapNode(button("bindingButton"));
  frame();
  EXPECT_TRUE(p->promoteButton->isEnabled());
  EXPECT_TRUE(shown(p->promoterNode));  // not bound: the promoter's panel
  EXPECT_FALSE(shown(p->gameBeginNode));
  // From the history, the partner button brings the partners back alone,
  // and the own-code button the own code alone.
  tapNode(p->tuiGuangRecord);
  settle(30);
  ASSERT_TRUE(shown(p->myrecord));
  tapNode(button("partnerButton"));
  frame();
  EXPECT_TRUE(shown(p->mypartner));
  EXPECT_FALSE(shown(p->gotoPromote));
  EXPECT_FALSE(shown(p->myrecord));
  tapNode(button("ownCodeButton"));
  frame();
  EXPECT_TRUE(shown(p->gotoPromote));
  EXPECT_FALSE(shown(p->mypartner));
  EXPECT_FALSE(shown(p->myrecord));
  advance(0.3);
  shot("promotion_subtabs.png");
}

// Neither bound nor a promoter: the bind panel; an empty box and a wrong code
// are refused; the right code opens the type-1003 pop-up, whose closing asks
// for the binding again and shows the promoter's name.
TEST_F(PromotionTabTest, BindingAFriendsCode) {
  web->set("promotion", "neither");
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby(true));
  auto p = page();
  ASSERT_TRUE(p && p->partnerCodeBox);
  webUntil([&] { return shown(p->bindingNode); }, 200);
  EXPECT_TRUE(shown(p->bindingNode));
  EXPECT_FALSE(shown(p->tuiGuangRecord));
  EXPECT_FLOAT_EQ(p->myOwnInfoNode->getPositionX(), 2168);
  EXPECT_FALSE(p->btnToSet->isEnabled());
  EXPECT_EQ(p->partnerCodeBox->getMaxLength(), 8);
  // An edit that leaves text enables the button; clearing it does not disable it.
  p->partnerCodeBox->insertText("HY");
  EXPECT_TRUE(p->btnToSet->isEnabled());
  p->partnerCodeBox->setText("");
  EXPECT_TRUE(p->btnToSet->isEnabled());
  tapNode(p->btnToSet);
  EXPECT_TRUE(logged("====请输入有效推广码:::提示"));
  p->realClosePopBox();
  p->partnerCodeBox->setText("WRONG1");
  tapNode(p->btnToSet);
  settle(30);
  EXPECT_TRUE(logged("====推广码有误，请重新输入:::提示"));
  EXPECT_TRUE(web->last("/web/bind/promotion/code.do").signatureOk);
  p->realClosePopBox();
  frame();
  p->partnerCodeBox->setText("HY2027");
  tapNode(p->btnToSet);
  settle(30);
  ASSERT_TRUE(popUp());
  EXPECT_EQ(popUp()->type, 1003);
  EXPECT_EQ(text(popUp()->labelTips), "绑定成功！您已成为欢乐豆豆的游戏伙伴");
  const size_t asked = web->count("/web/is/promotion/bind");
  closePopUp();
  settle(30);
  EXPECT_EQ(web->count("/web/is/promotion/bind"), asked + 1);
  EXPECT_EQ(p->controller()->isBind, 1);
  EXPECT_TRUE(shown(p->gameBeginNode));
  EXPECT_FALSE(shown(p->promoterNode));
  EXPECT_EQ(text(p->textLable), "恭喜您成功绑定推广码，成为欢乐豆豆的小伙伴，快去游戏吧！");
  // The later of the two replies decides: a successful own code now shows the promoter panel.
  web->set("promoteReply", {{"ret", 0}, {"code", "NEW001"}});
  p->controller()->getPromote();
  settle(30);
  EXPECT_TRUE(shown(p->promoterNode));
  EXPECT_FALSE(shown(p->gameBeginNode));
  EXPECT_EQ(text(p->promoteLable), "NEW001");
}

// The own-code replies other than success leave their texts.
TEST_F(PromotionTabTest, OwnCodeRefusals) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p);
  const std::pair<Json, const char*> cases[] = {
      {{{"ret", -2}}, "用户Uid不存在"},
      {{{"ret", -3}}, "签名错误"},
      {{{"ret", -1}, {"msg", "服务维护中"}}, "服务维护中"},
  };
  for (const auto& [reply, shownText] : cases) {
    web->set("promoteReply", reply);
    p->controller()->getPromote();
    settle(30);
    EXPECT_EQ(text(p->promoteLable), shownText) << reply.dump();
    EXPECT_FALSE(p->controller()->isPromoteOK);
  }
  EXPECT_TRUE(logged("====服务维护中:::提示"));
}

}  // namespace
}  // namespace exchangetest
