// The sign-in pop-up's picture and notice tabs, the older sign-in page and
// the login-reward, relief and must-do pop-ups, in the composed client
// against the local server. The pages no operation opens in this edition
// are built directly, as a later edition would open them.
#include <algorithm>

#include "RewardFixture.h"
#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"
#include "moduleLobby/home/GameList.h"
#include "moduleLobby/rewards/QianDaoLayer.h"
#include "moduleLobby/rewards/QianDaoLayerNew.h"
#include "moduleLobby/rewards/RewardPopUps.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"

namespace rewardtest {
namespace {

class RewardPopUpsTest : public RewardTest {
 protected:
  // A pop-up of the lobby module built from its layout over the current page.
  std::shared_ptr<BasePage> build(const std::string& page, const std::string& layout, const std::string& controller,
                                  const Json& init = Json::object()) {
    PageOptions o;
    o.pageType = PAGE_TYP_CCB;
    o.ccbFileName = layout;
    o.ccbController = controller;
    o.initParam = init;
    auto p = BasePage::create(std::static_pointer_cast<LogicBus>(lobby().shared_from_this()), page, "moduleLobby", o);
    if (p) p->addToScene(PopUpOptions{});
    frame();
    return p;
  }
  std::shared_ptr<QianDaoLayerNew> signIn() { return popUpView<QianDaoLayerNew>("QianDaoLayerNew"); }
  std::shared_ptr<QianDaoLayerNewCtrller> signInCtrl() {
    auto v = signIn();
    return v ? std::dynamic_pointer_cast<QianDaoLayerNewCtrller>(v->ctrller) : nullptr;
  }
  void setSwitch(const char* name, bool on) { qap::services().pluginManager->distributions[name] = on; }
  std::string noticeKey() { return std::to_string(guid()) + "gongGao_Key"; }
  // Packets of that name the client has handed to its lobby link so far
  // (the link's own log line, written as it sends).
  size_t sentCount(const std::string& opcode) const {
    const std::string line = "Socket:send..." + opcode + " tempClose=false";
    return size_t(std::count(logLines.begin(), logLines.end(), line));
  }
};

TEST_F(RewardPopUpsTest, TheNoticeTabShowsTheListStoresItAndTheDotGoes) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::UserDefaults::instance().setString(noticeKey(), "");
  const size_t asked = web->count("/web/get/activity/notice");
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  // No list stored yet: the dot shows once the notice reply is in.
  ASSERT_TRUE(until([&] { return signIn()->newGonggao->isVisible(); }));
  EXPECT_EQ(web->count("/web/get/activity/notice"), asked + 1);
  EXPECT_EQ(web->badSignatures(), 0u);
  signIn()->selectTab(3);
  ASSERT_TRUE(until([&] { return signInCtrl()->NoticeList.size() == 3; }));
  EXPECT_FALSE(signIn()->newGonggao->isVisible());
  EXPECT_TRUE(signIn()->nodeTab3->isVisible());
  EXPECT_FALSE(signIn()->nodeTab1->isVisible());
  EXPECT_EQ(signIn()->labelTab3->getTextColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_TRUE(onScreen("新年签到活动"));
  const std::string stored = platform::UserDefaults::instance().getString(noticeKey());
  EXPECT_EQ(stored, QianDaoLayerNewCtrller::noticeText(web->fixture("noticeList")["notice"]));
  advance(0.5);
  shot("signin_notices.png");
  // Tab 1 and back to tab 3 asks nothing more.
  signIn()->selectTab(1);
  signIn()->selectTab(3);
  until([] { return false; }, 20);
  EXPECT_EQ(web->count("/web/get/activity/notice"), asked + 2);

  // The same list again: the dot stays hidden.
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  until([&] { return web->count("/web/get/activity/notice") == asked + 3; });
  until([] { return false; }, 20);
  EXPECT_FALSE(signIn()->newGonggao->isVisible());

  // The rows' buttons: the notices page and the shop.
  signInCtrl()->onPressTo(1);
  EXPECT_TRUE(reached("HuoDongScene"));
  ASSERT_TRUE(signInCtrl());
  signInCtrl()->onPressTo(2);
  EXPECT_TRUE(reached("ShopScene"));
}

TEST_F(RewardPopUpsTest, PicturesNeedTwoRecordsAndTheirLinksNeverPayAtOnce) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // Three records: ignored, and a press before any leads to the notices page.
  web->set("activityImg", Json::array({{{"position", 1}, {"link", 2}}, {{"position", 2}, {"link", 3}},
                                       {{"position", 1}, {"link", 5}}}));
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 2}}));
  ASSERT_TRUE(until([&] { return web->count("/web/get/activity/image") == 1; }));
  until([] { return false; }, 20);
  EXPECT_TRUE(signInCtrl()->ActiveImgList.empty());
  scenes()->removePopUp("QianDaoLayerNew");
  frame();

  web->set("activityImg", Json::array({{{"position", 1}, {"image", ""}, {"link", 2}},
                                       {{"position", 2}, {"image", ""}, {"link", "4"}}}));
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 2}}));
  ASSERT_TRUE(until([&] { return signInCtrl()->ActiveImgList.size() == 2; }));
  EXPECT_TRUE(signIn()->nodeTab2->isVisible());
  advance(0.3);
  shot("signin_pictures.png");
  // Link "4" (a text) offers the 20000-coin pack in the quick-recharge
  // pop-up, where the player confirms; nothing is paid at the press.
  const Json order = lobbyShopOf(lobby())->chest;
  callback(signIn(), "onPressConfirmAward2");
  EXPECT_TRUE(reached("SaledLayer"));
  EXPECT_EQ(lobbyShopOf(lobby())->chest, order);  // no order was made
  EXPECT_EQ(linkCodeOf({{"link", "4"}}), 4);
  EXPECT_EQ(linkCodeOf({{"link", "x"}}), 0);
  // A picture press without its record leads to the notices page.
  signInCtrl()->ActiveImgList = Json::object();
  callback(signIn(), "onPressConfirmAward1");
  EXPECT_TRUE(reached("HuoDongScene"));
}

// Picture link 5 on slot 1 puts up a wait layer before the quick purchase;
// with no pack to offer, the purchase's message comes and the screen is free.
TEST_F(RewardPopUpsTest, PictureLinkFiveWithoutPacksFreesTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  web->set("activityImg", Json::array({{{"position", 1}, {"image", ""}, {"link", 5}},
                                       {{"position", 2}, {"image", ""}, {"link", 1}}}));
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 2}}));
  ASSERT_TRUE(until([&] { return signInCtrl() && signInCtrl()->ActiveImgList.size() == 2; }));
  auto& lists = lobbyShopOf(lobby())->lists();
  lists.payItemNormalCounter = 0;
  lists.payItemSMSCounter = 0;
  gBaseLogic->lastLobbyDialog.clear();
  tapNode(signIn()->spriteImg1);
  frame();
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "金币不足,请至商城充值.");
  EXPECT_FALSE(scenes()->inBlockUI);
  advance(30);
  EXPECT_FALSE(scenes()->inBlockUI);
}

TEST_F(RewardPopUpsTest, TheLoginRewardDrawsSevenDaysAndItsClaimCloses) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  Json days = Json::array();
  for (int d = 1; d <= 7; ++d) days.push_back({{"login_days_", d}, {"money_", d * 100}});
  lobby().user().set("ply_login_award2_", {{"today_", 3}, {"login_award_", days}});
  lobby().user().set("ply_vip_", {{"status_", 0}, {"login_award_", 500}});
  auto page = build("DengLuJiangLiLayer", "interfaces/DengLuJiangLi.ccbi", "loginReward");
  auto v = popUpView<DengLuJiangLiLayer>("DengLuJiangLiLayer");
  ASSERT_TRUE(v);
  for (int d = 1; d <= 7; ++d) {
    auto slot = v->nodeDays->getChildByTag(d);
    ASSERT_TRUE(slot) << d;
    EXPECT_EQ(slot->getChildByName("taken") != nullptr, d < 3) << d;
  }
  EXPECT_EQ(v->labelTitle->getString(), "已连续登录 3 天，今日领 300 金币！");
  EXPECT_FALSE(v->btnVipTu->isEnabled());
  EXPECT_TRUE(v->btnVip->isEnabled());
  shot("login_reward.png");
  // With the VIP bonus active the title adds it; past day 7 the last entry's coins count.
  v->initBaseInfo({{"today_", 10}, {"login_award_", days}}, {{"status_", 1}, {"login_award_", 500}});
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(v->nodeDays->getChildByTag(d)->getChildByName("taken")) << d;
  EXPECT_EQ(v->labelTitle->getString(), "已连续登录 10 天，今日领 1200 金币！");
  EXPECT_FALSE(v->btnVip->isEnabled());
  // The claim asks the lobby and closes the pop-up.
  const int64_t coins = peer->account(guid())->money;
  callback(v, "onPressConfirm");
  EXPECT_FALSE(scenes()->hasPopUp("DengLuJiangLiLayer"));
  ASSERT_TRUE(until([&] { return lobby().coins() == coins + 500; }));
  EXPECT_EQ(peer->requestCount("pt_cl_get_continuous_game_award_req"), 1u);

  // In this edition the login-award request opens the sign-in pop-up instead.
  lobby().work().showDengLuJiangLiLayer();
  frame();
  EXPECT_TRUE(scenes()->hasPopUp("QianDaoLayerNew"));
  EXPECT_FALSE(scenes()->hasPopUp("DengLuJiangLiLayer"));
}

TEST_F(RewardPopUpsTest, TheReliefPopUpDarkensOnceAndReportsTheMonthCardAward) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto page = build("JiuJiLayer", "interfaces/JiuJi.ccbi", "");
  auto v = popUpView<JiuJiLayer>("JiuJiLayer");
  ASSERT_TRUE(v);
  auto deepen = [&] {
    int n = 0;
    for (const auto& c : v->rootNode->getChildren()) n += c->getZOrder() == -5;
    return n;
  };
  EXPECT_EQ(deepen(), 1);
  // Each month-card status answer redraws, without another darkening layer.
  lobby().dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_status_ack", Json{{"ret_", -1}});
  lobby().dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_status_ack", Json{{"ret_", -1}});
  EXPECT_EQ(deepen(), 1);
  EXPECT_TRUE(v->btnMaShangLingQu->isVisible());
  // Without a month-card pack the button does nothing and the pop-up stays.
  lobbyShopOf(lobby())->lists().payItemListByMonthCard = Json::array();
  callback(v, "onPressMaShangLingQu");
  EXPECT_TRUE(scenes()->hasPopUp("JiuJiLayer"));
  // An award answer shows its text and asks for the status again: counted
  // where the client sends it, at once, whenever the server reads it.
  const size_t asked = sentCount("pt_cl_get_zzyk_status_req");
  lobby().dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_award_ack", Json{{"ret_", -3}, {"money_", 0}});
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "对不起,您已领取今天的奖励,明天继续吧!");
  EXPECT_EQ(sentCount("pt_cl_get_zzyk_status_req"), asked + 1);
  EXPECT_EQ(JiuJiLayerCtrller::awardText(0, 3000), "恭喜您成功领取3000游戏币!");
  shot("relief_popup.png");
  callback(v, "onPressClose");
  EXPECT_FALSE(scenes()->hasPopUp("JiuJiLayer"));

  // In review mode there is no month-card button.
  setSwitch("checkapple", true);
  build("JiuJiLayer", "interfaces/JiuJi.ccbi", "");
  EXPECT_FALSE(popUpView<JiuJiLayer>("JiuJiLayer")->btnMaShangLingQu->isVisible());
}

TEST_F(RewardPopUpsTest, TheMustDoPopUpOpensTheListsOrAsksForALogin) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The lobby's operation creates nothing in this edition.
  const size_t pops = scenes()->popUpCount();
  EXPECT_TRUE(lobby().show("showMeiRiLayer"));
  EXPECT_EQ(scenes()->popUpCount(), pops);
  build("MeiRiLayer", "interfaces/MeiRiBiZuo.ccbi", "MeiRi");
  ASSERT_TRUE(scenes()->hasPopUp("MeiRiLayer"));
  shot("must_do.png");
  callback(popUpView<MeiRiLayer>("MeiRiLayer"), "onPressGoDDZ");
  EXPECT_FALSE(scenes()->hasPopUp("MeiRiLayer"));
  EXPECT_TRUE(until([&] { return scenes()->hasPopUp(kGameList); }));
  EXPECT_EQ(lobby().state().inGamelist(), 0);
  scenes()->removePopUp(kGameList);
  frame();
  // Its close button clicks like every button (one effect between two of ours).
  {
    build("MeiRiLayer", "interfaces/MeiRiBiZuo.ccbi", "MeiRi");
    auto v = popUpView<MeiRiLayer>("MeiRiLayer");
    ASSERT_TRUE(v);
    const auto before = baseAudio().playSound("audio_menu");
    ASSERT_TRUE(before && *before > 0) << "the click sound is there";
    ASSERT_NO_FATAL_FAILURE(touch(v->rootNode, "btnClose"));
    const auto after = baseAudio().playSound("audio_menu");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before + 2);
    frame();
    EXPECT_FALSE(scenes()->hasPopUp("MeiRiLayer"));
  }
  // Logged out: the login prompt instead.
  lobby().setUserHasLogined(false);
  build("MeiRiLayer", "interfaces/MeiRiBiZuo.ccbi", "MeiRi");
  callback(popUpView<MeiRiLayer>("MeiRiLayer"), "onPressGoYuLe");
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "使用该功能需要登录，你现在登录吗？");
  EXPECT_FALSE(scenes()->hasPopUp("MeiRiLayer"));
}

TEST_F(RewardPopUpsTest, TheOlderPageShowsTheAnnouncementAndItsButtonMakesUpTheLatestDay) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().user().erase("signin_info");
  lobby().user().erase("anceInfo_");
  platform::UserDefaults::instance().setInteger("gongGaoAid", 7);  // the fixture's notice was seen
  build("QianDaoLayer", "interfaces/QianDao.ccbi", "QianDao", {{"type", 2}});
  auto v = popUpView<QianDaoLayer>("QianDaoLayer");
  ASSERT_TRUE(v);
  // Before the announcement: the placeholders.
  EXPECT_EQ(v->labelTitle->getString(), "温馨提示");
  EXPECT_EQ(v->labelContent->getString(), "暂无活动内容");
  auto c = std::dynamic_pointer_cast<QianDaoLayerCtrller>(v->ctrller);
  ASSERT_TRUE(until([&] { return c->pageData().loaded && c->anceInfo.is_object(); }));
  EXPECT_EQ(v->labelContent->getString(), "欢迎");
  EXPECT_EQ(lobby().announcements().hasqiangtuigonggao, 0);
  EXPECT_EQ(web->count("/login/new/gateway/game/tips"), 1u);

  // Today signed, then the one button makes up the latest missed day.
  const int today = c->pageData().curday;
  v->switchTab(1);
  callback(v, "onPressQianDao");
  ASSERT_TRUE(until([&] { return c->todaySigned(); }));
  callback(v, "onPressQianDao");
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), today - 2);
  ASSERT_TRUE(until([&] { return c->getQianDaoState(today - 2) == 2; }));
  // Future days in the second colour.
  if (today < c->pageData().totalDay) {
    auto later = std::dynamic_pointer_cast<engine::Label>(v->nodeRiLi->getChildByTag(today + 1));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->getTextColor(), (engine::Color3B{170, 150, 130}));
  }
  shot("signin_older.png");
  // A failed payment is told.
  lobby().dispatchLogicEvent("MSG_change_chongzhi_btn", Json{{"code", -1}, {"msg", "x"}});
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "支付失败");
  // The card purchase opens the page's own pay box when a pack holds cards.
  Json packs = Json::array({{{"boxid", 9}, {"price", 2}, {"content", Json::array({{{"idx", 57}, {"num", 3}}})},
                             {"pmList", Json::array()}}});
  lobby().notePaymentPacks(packs);
  callback(v, "onPressKaPay");
  EXPECT_TRUE(onScreen("补签卡（3张）"));
  EXPECT_TRUE(onScreen("¥2.00"));
}

}  // namespace
}  // namespace rewardtest
