// The shop in the client exactly as `ddz` composes it: desktopMain with the
// test environment, whose lobby is the local lobby server and whose mall and
// web services are the local web half, on the headless stage with a virtual
// clock. A player opens the shop from the lobby's button, the chooser picks
// the first method, a pack is bought through the desktop substitute, the
// coins move and the order is in the charge record; the VIP tab, the pad
// and the per-pack chooser are played the same way.
#include "support/ComposedClient.h"
#include "engine/Action.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/AddMiniGameMoneyLayer.h"
#include "moduleLobby/shop/ChongZhiPopUps.h"
#include "moduleLobby/shop/LiBaoPopUps.h"
#include "moduleLobby/shop/PayMethodChoosers.h"
#include "moduleLobby/shop/SaledLayer.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/shop/SaledMoneyLayer.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BasePage.h"
#include "moduleLobby/shop/ShopScene.h"
#include "moduleLobby/shop/YouXiBiBuZuLayer.h"
#include "peer/ShopWeb.h"
#include "peer/WebPeer.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"

namespace shopuitest {
namespace {

// The desktop substitute whose payments the player cancels.
class CancellingGap : public GapPluginProxy {
 public:
  void pay(const Json&) override {
    platform::scheduler().scheduleOnce(kGapPayDelay, [] {
      qap::session().onPayResult({{"PayResultCode", 2}, {"msg", "支付取消"}, {"payInfo", Json::object()}});
    });
  }
  void paySMS(const Json& dict) override { pay(dict); }
};

class ComposedShopTest : public testutil::ComposedClientTest {
 protected:
  ComposedShopTest() { client.firstLobby = testutil::FirstLobby::SignedInToday; }

  void startClient() {
    ASSERT_NO_FATAL_FAILURE(launchClient());
    ASSERT_TRUE(run([&] { return onLobbyPage(); })) << currentPageName();
    ASSERT_TRUE(run([&] { return !lobby().paymentPacks().is_null(); })) << "the catalogue of the login";
    // The standing offer the lobby opens on its first entry once the month
    // card's status is in, closed as the player would before the case.
    settle(3);
    closeOffers();
  }
  void closeOffers() {
    for (const char* name : {"ShouChongLiBaoLayer", "OnceLiBaoLayer", "YueKaLayer"})
      if (SceneManager::current()->hasPopUp(name)) SceneManager::current()->removePopUp(name);
  }
  // Frames with real web I/O; the mall's credits reach the lobby server,
  // which pushes the player's record, as the local server does.
  bool run(const std::function<bool()>& done, int maxFrames = 1500) {
    return ioFrameUntil(done, maxFrames, [this] {
      for (const auto& c : web->takeCredits())
        if (auto* a = peer->account(c.uid)) {
          if (c.monthCard) a->monthCard = 0;
          a->money += c.coins;
          peer->pushUserDataChange(c.uid);
        }
    });
  }
  bool settleHttp() { return platform::httpClient().activeCount() == 0; }
  void settle(double seconds = 0.6) {
    const double until = platform::scheduler().now() + seconds;
    run([&] { return platform::scheduler().now() >= until; });
  }
  std::shared_ptr<ShopScene> shopView() {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? std::dynamic_pointer_cast<ShopScene>(sm->currentPage->view) : nullptr;
  }
  std::shared_ptr<ShopSceneCtrller> shopCtrl() {
    auto v = shopView();
    return v ? v->getCtrller() : nullptr;
  }
  std::shared_ptr<BaseView> popUpView(const std::string& name) {
    auto page = SceneManager::current()->popUp(name);
    return page ? page->view : nullptr;
  }
  // Calls a layout callback of a view or owner as a press of its control.
  static void press(const LayoutOwner& owner, const std::string& callback) {
    const auto* cb = owner.findCallback(callback);
    ASSERT_TRUE(cb) << callback;
    (*cb)(nullptr, engine::kControlEventTouchUpInside);
  }
  static std::shared_ptr<engine::Node> named(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return root ? root->findDescendantByName(name) : nullptr;
  }
  static std::string text(const std::shared_ptr<engine::Node>& root, const std::string& outlet) {
    auto l = std::dynamic_pointer_cast<engine::Label>(named(root, outlet));
    return l ? l->getString() : "<no " + outlet + ">";
  }
  // The shop opened from the lobby's recharge button.
  void openShop() {
    auto* sm = SceneManager::current();
    ASSERT_TRUE(sm && sm->currentPage && sm->currentPage->view);
    press(*sm->currentPage->view, "onPressJinBiChongZhi");
    ASSERT_TRUE(run([&] { return currentPageName() == "ShopScene" && shopView(); })) << currentPageName();
    settle();
  }
  std::string coinLabel() {
    auto v = shopView();
    return v && v->moneyLabel ? v->moneyLabel->getString() : "";
  }
  void vip(int level, int rate, int need) {
    ASSERT_TRUE(peer->pushVipData(guid(), level, rate, need));
    ASSERT_TRUE(run([&] { return lobby().playerFacts().vipLevel() == level; }));
  }

  static std::shared_ptr<engine::Node> labelWithText(const std::shared_ptr<engine::Node>& node, const std::string& t) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString() == t) {
      for (auto p = node->getParent(); p; p = p->getParent())
        if (dynamic_cast<engine::ControlButton*>(p)) return p->shared_from_this();
      return node;
    }
    for (const auto& ch : node->getChildren())
      if (auto found = labelWithText(ch, t)) return found;
    return nullptr;
  }

  static std::shared_ptr<engine::Label> labelContaining(const std::shared_ptr<engine::Node>& node, const std::string& t) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString().find(t) != std::string::npos)
      return l;
    for (const auto& ch : node->getChildren())
      if (auto found = labelContaining(ch, t)) return found;
    return nullptr;
  }
  // A touch that begins at a world point, moves by (dx, dy) in ten steps
  // with a frame between them, and ends there.
  void drag(engine::Vec2 from, float dx, float dy) {
    auto& d = engine::eventDispatcher();
    d.dispatchTouch(engine::TouchPhase::Began, from);
    for (int i = 1; i <= 10; ++i) {
      d.dispatchTouch(engine::TouchPhase::Moved, {from.x + dx * float(i) / 10, from.y + dy * float(i) / 10});
      frame(0.016);
    }
    d.dispatchTouch(engine::TouchPhase::Ended, {from.x + dx, from.y + dy});
  }
  static engine::Vec2 middleOf(const std::shared_ptr<engine::Node>& n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  }
  // A node of the running scene by name.
  static std::shared_ptr<engine::Node> onStage(const std::string& name) {
    return named(engine::director().getRunningScene(), name);
  }
  // The one-button box a result shows, closed by its button once it is up.
  void closeAlert() {
    std::shared_ptr<engine::Node> ok;
    run([&] { return bool(ok = labelWithText(engine::director().getRunningScene(), "确定")); }, 200);
    if (ok) tapNode(ok);
    settle(0.3);
  }
  size_t orders() { return web->count("/pay/order/notify"); }
};

TEST_F(ComposedShopTest, AFirstVisitChoosesMethod2DrawsTheCoinsTabAndAPurchaseMovesTheCoinsIntoTheRecord) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  EXPECT_EQ(platform::userDefaults().getInteger("UserPayMid", -1), -1);
  ASSERT_NO_FATAL_FAILURE(openShop());

  // The chooser opened by itself and chose method 2, ahead of 111.
  auto chooser = std::dynamic_pointer_cast<ZhiFuXuanZe>(popUpView("ZhiFuXuanZe"));
  ASSERT_TRUE(chooser);
  ASSERT_GE(chooser->btnList.size(), 2u);
  EXPECT_EQ(chooser->btnList[0]->getName(), "payMethod2");
  EXPECT_EQ(chooser->btnList[1]->getName(), "payMethod111");
  EXPECT_TRUE(chooser->checkMarks[0]->isVisible());
  EXPECT_TRUE(named(chooser->btnList[0], "badge"));
  EXPECT_EQ(platform::userDefaults().getInteger("UserPayMid", -1), 2);
  EXPECT_EQ(platform::userDefaults().getString("UserPayType"), "Normal");
  shot("shop_chooser.png");

  // The shop heard the choice once it had subscribed: the coins tab of method 2.
  auto c = shopCtrl();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->payMid, 2);
  EXPECT_EQ(c->payType, "Normal");
  ASSERT_EQ(c->payitemslist.size(), 2u) << c->payitemslist.dump();
  EXPECT_EQ(getInt64(c->payitemslist[0], "boxid"), 101);
  auto v = shopView();
  auto cell1 = named(v->tabViewLayer, "packCell1");
  ASSERT_TRUE(cell1);
  EXPECT_EQ(text(cell1, "labelItemName"), "2万游戏币");
  EXPECT_EQ(text(cell1, "labelItemPrice"), "2元");
  EXPECT_EQ(text(cell1, "labelItemDesc"), "含4万金币\n(限购一次)\n") << "box 101 is a double offer";
  EXPECT_TRUE(named(cell1, "nodeshuangbei")->getChildrenCount() == 1);
  EXPECT_EQ(text(named(v->tabViewLayer, "packCell2"), "labelItemDesc"), "含5万金币\n");
  EXPECT_FALSE(named(v->tabViewLayer, "packCell3"));
  EXPECT_TRUE(v->layerZhiFu->isVisible());
  EXPECT_FALSE(v->labelText2->isVisible());
  EXPECT_TRUE(run([&] { return v->labelText->getString() == ddzpeer::ShopWeb::kDefaultTips; }));

  // Closing the chooser keeps the method; the icons came from the mall.
  press(*chooser, "onPressClose");
  settle(0.6);
  EXPECT_FALSE(SceneManager::current()->hasPopUp("ZhiFuXuanZe"));
  settle(3.0);
  shot("shop_coins.png");

  // A purchase through the desktop substitute: the mall credits the pack and
  // the coin label follows the lobby's notice.
  const std::string before = coinLabel();
  ASSERT_EQ(before, std::to_string(lobby().user().coins()));
  tapNode(named(cell1, "btnBuy1"));
  ASSERT_TRUE(run([&] { return web->count("/pay/order/notify") == 1; }));
  // Box 101 is a double offer: the mall credits the 40000 its cell promised.
  ASSERT_TRUE(run([&] { return coinLabel() == std::to_string(std::stoll(before) + 40000); })) << coinLabel();
  settle(2.0);
  EXPECT_EQ(web->count("/pay/order/notify"), 1u) << "one tap, one order";

  // The charge record: the order paid, asked for once.
  press(*v, "onPressChargeRecord");
  ASSERT_TRUE(run([&] { return c->data.historylist.is_array(); }));
  EXPECT_EQ(web->shop().historyAsked(), 1u);
  EXPECT_EQ(web->shop().historyRefused(), 0u);
  settle();
  EXPECT_FALSE(v->tabViewLayer->isVisible());
  ASSERT_EQ(c->data.historylist.size(), 1u);
  EXPECT_EQ(getInt64(c->data.historylist[0], "boxId"), 101);
  EXPECT_TRUE(onScreen("2万游戏币"));
  EXPECT_TRUE(onScreen("成功"));
  shot("shop_record.png");
  press(*v, "onPressCoin");
  press(*v, "onPressChargeRecord");
  settle();
  EXPECT_EQ(web->shop().historyAsked(), 1u) << "the record is kept for the page";
  EXPECT_FALSE(logged(gapAccount().ticket)) << "the ticket of the record's address never reaches the log";
}

// The VIP tab for levels 0, 9 and 10: the progress, the strip and its
// paging, the privileges, the arrows and the month-card button by status.
// A player who opens the shop by the lobby's coin button and leaves it by
// its back button, twice, finds the lobby's buttons on the stage, and they
// answer touches: the coin button and the shop button open the shop again.
TEST_F(ComposedShopTest, BackFromTheShopTheLobbysButtonsAreOnTheStageAndAnswer) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto stage = [] { return engine::director().getRunningScene(); };
  for (const char* entry : {"btnJiaJinBi", "btnShangCheng", "btnJiaJinBi"}) {
    SCOPED_TRACE(entry);
    ASSERT_NO_FATAL_FAILURE(touch(entry));
    ASSERT_TRUE(run([&] { return currentPageName() == "ShopScene" && shopView(); })) << currentPageName();
    settle();
    // The first visit's pay-method chooser, closed by its close button.
    if (auto chooser = popUpView("ZhiFuXuanZe")) {
      ASSERT_NO_FATAL_FAILURE(touch(chooser->rootNode, "onPressClose"));
      settle();
    }
    ASSERT_NO_FATAL_FAILURE(touch(shopView()->rootNode, "onPressBack"));
    ASSERT_TRUE(run([&] { return currentPageName() == "LobbyScene"; })) << currentPageName();
    settle();
    for (const char* name : {"btnJiaJinBi", "btnHead", "btnShangCheng", "btnQuickBig", "btnSuiJi", "btn_more",
                             "btn_chongzhi", "btn_duihuan"}) {
      EXPECT_TRUE(shownNamed(stage(), name)) << name << " is not on the stage";
    }
  }
  shot("shop_back_lobby.png");
}

TEST_F(ComposedShopTest, TheVipTabShowsTheLevelItsStripAndPrivilegesAndTheCardButtonByStatus) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::userDefaults().setInteger("UserPayMid", 2);
  platform::userDefaults().setString("UserPayType", "Normal");
  LobbyShop& shop = *lobbyShopOf(lobby());
  shop.lists().monthCardStatus["currentStatus"] = 0;

  lobby().show("gotoVipShop", Json::object());
  ASSERT_TRUE(run([&] { return currentPageName() == "ShopScene" && shopView(); }));
  settle();
  auto v = shopView();
  EXPECT_FALSE(SceneManager::current()->hasPopUp("ZhiFuXuanZe")) << "a method is remembered";
  EXPECT_TRUE(v->vipNode->isVisible());
  EXPECT_FALSE(v->liBiaoNode->isVisible());
  // Level 0: VIP1 marked and listed, the tip hidden, the need for VIP1.
  EXPECT_EQ(v->SelectVip, 1);
  EXPECT_EQ(v->vip1->getString(), "VIP1 特权");
  EXPECT_EQ(v->vip2->getString(), "1");
  EXPECT_EQ(v->labelVipMoneyDesc->getString(), "还需充值1元可达到VIP1");
  EXPECT_FALSE(v->labelVipTip->isVisible());
  ASSERT_EQ(v->selecttabList.size(), 10u);
  EXPECT_TRUE(v->selecttabList[0]->isVisible());
  EXPECT_TRUE(named(v->vipmiaoshuNode, "vipPrivilege2"));
  EXPECT_FALSE(named(v->vipmiaoshuNode, "vipPrivilege3"));
  EXPECT_FALSE(named(v->nodeLiBao, "monthCardButton")) << "status 0: a running card";
  // Each tab of the strip stands wholly inside its window or wholly outside:
  // no sliver of a tab shows at the window's edges; seven tabs show.
  auto wholeTabs = [&](const char* half) {
    SCOPED_TRACE(half);
    const engine::Node* window = v->viptabBode->getParent();
    ASSERT_TRUE(window);
    const float left = window->convertToWorldSpace({0, 0}).x;
    const float right = window->convertToWorldSpace({window->getContentSize().width, 0}).x;
    int shown = 0;
    for (int level = 1; level <= 10; ++level) {
      auto tab = named(v->viptabBode, "vipTab" + std::to_string(level));
      ASSERT_TRUE(tab) << level;
      const float a = tab->convertToWorldSpace({0, 0}).x;
      const float b = tab->convertToWorldSpace({tab->getContentSize().width, 0}).x;
      const bool inside = a >= left && b <= right, outside = b <= left || a >= right;
      EXPECT_TRUE(inside || outside) << "VIP" << level << " cut at the window's edge";
      shown += inside;
    }
    EXPECT_EQ(shown, 7);
  };
  wholeTabs("first half");

  // The arrows wrap.
  press(*v, "onPressLeft");
  EXPECT_EQ(v->SelectVip, 10);
  press(*v, "onPressRight");
  EXPECT_EQ(v->SelectVip, 1);

  // Paging: 6 stays on the first half, 7 slides to the second, 4 slides back.
  auto strip = v->viptabBode->getChildByName("vipStrip");
  ASSERT_TRUE(strip);
  auto tapTab = [&](int level) {
    tapNode(named(named(strip, "vipTab" + std::to_string(level)), "btnvipcheck"));
    EXPECT_EQ(v->SelectVip, level);
  };
  tapTab(6);
  settle(0.5);
  EXPECT_EQ(v->vipbtnPageid, 1);
  EXPECT_FLOAT_EQ(strip->getPosition().x, 0);
  tapTab(7);
  settle(0.5);
  EXPECT_EQ(v->vipbtnPageid, 2);
  EXPECT_FLOAT_EQ(strip->getPosition().x, -820);
  tapTab(4);
  settle(0.5);
  EXPECT_EQ(v->vipbtnPageid, 1);
  EXPECT_FLOAT_EQ(strip->getPosition().x, 0);

  // Level 9 by the notice: the progress is redrawn, not the selection.
  ASSERT_NO_FATAL_FAILURE(vip(9, 40, 300));
  EXPECT_EQ(v->vip2->getString(), "10");
  EXPECT_EQ(v->vipRate->getString(), "40%");
  EXPECT_NEAR(v->vipSpriteRate->getScaleX(), 0.4, 1e-6);
  EXPECT_EQ(v->labelVipMoneyDesc->getString(), "还需充值300元可达到VIP10");
  // The notice rebuilt the strip on its second half.
  tapNode(named(named(v->viptabBode, "vipTab9"), "btnvipcheck"));
  EXPECT_EQ(v->SelectVip, 9);
  EXPECT_EQ(v->vip1->getString(), "VIP9 特权");
  EXPECT_TRUE(v->labelVipTip->isVisible());
  ASSERT_TRUE(named(v->vipmiaoshuNode, "vipPrivilege8"));
  EXPECT_FALSE(named(v->vipmiaoshuNode, "vipPrivilege9"));
  EXPECT_EQ(named(v->vipmiaoshuNode, "vipPrivilege5")->getPosition().y, v->nodePosion1->getPosition().y);
  EXPECT_EQ(named(v->vipmiaoshuNode, "vipPrivilege6")->getPosition().y, v->nodePosion2->getPosition().y);
  EXPECT_EQ(named(v->vipmiaoshuNode, "vipPrivilege6")->getPosition().x, 200);
  settle(0.5);
  wholeTabs("second half");
  shot("shop_vip.png");

  // Level 10: the top level, a full bar.
  ASSERT_NO_FATAL_FAILURE(vip(10, 100, 0));
  EXPECT_EQ(v->labelVipMoneyDesc->getString(), "达到vip最高等级10");
  EXPECT_EQ(v->vipRate->getString(), "100/100");
  EXPECT_FLOAT_EQ(v->vipSpriteRate->getScaleX(), 1);

  // The card button: none for 0 or -3; the month card for -1 (its pack costs 30).
  for (int status : {0, -3, -1}) {
    shop.lists().monthCardStatus["currentStatus"] = status;
    press(*v, "onPressVip");
    EXPECT_EQ(bool(named(v->nodeLiBao, "monthCardButton")), status == -1) << status;
  }
  EXPECT_FALSE(shop.checkZhouKa());
  // Pressed before the card packs are known: they are asked again, with a note.
  shop.lists().payItemListByMonthCard = Json::array();
  const size_t asked = web->count("/pay/shop/box/list");
  auto card = std::dynamic_pointer_cast<engine::Control>(named(v->nodeLiBao, "monthCardButton"));
  ASSERT_TRUE(card);
  tapNode(card);
  EXPECT_TRUE(run([&] { return web->count("/pay/shop/box/list") == asked + 1; }));
  EXPECT_EQ(web->last("/pay/shop/box/list").params["boxtype"], "8");
  EXPECT_TRUE(onScreen("数据正在读取中，请稍后再试。"));

  // Buying VIP opens the props tab.
  press(*v, "onPressBuyVip");
  EXPECT_TRUE(v->liBiaoNode->isVisible());
  EXPECT_EQ(v->propType, 1);
}

// The pad changes the method; the same method only closes it. With the
// per-pack choice on, the buy button offers the packs of one name, method 2
// first; an SMS pack asks its confirmation, which "checkingpay" fails.
TEST_F(ComposedShopTest, ThePadChangesTheMethodAndThePerPackChooserBuysOrConfirmsBySms) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::userDefaults().setInteger("UserPayMid", 2);
  platform::userDefaults().setString("UserPayType", "Normal");
  ASSERT_NO_FATAL_FAILURE(openShop());
  auto v = shopView();
  auto c = shopCtrl();
  ASSERT_EQ(c->payitemslist.size(), 2u);

  press(*v, "onPressSelectPayType");
  ASSERT_TRUE(v->nodePopBox);
  EXPECT_TRUE(v->padOpen);
  settle();
  shot("shop_pad.png");
  auto wx = std::dynamic_pointer_cast<engine::Control>(named(v->nodePopBox, "payMethod111"));
  ASSERT_TRUE(wx);
  wx->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
  settle(0.2);
  EXPECT_FALSE(v->padOpen);
  EXPECT_EQ(c->payMid, 111);
  EXPECT_EQ(platform::userDefaults().getInteger("UserPayMid", -1), 111);
  EXPECT_EQ(c->payitemslist.size(), 3u) << "method 111 pays every coin pack";
  press(*v, "onPressSelectPayType");
  std::dynamic_pointer_cast<engine::Control>(named(v->nodePopBox, "payMethod111"))
      ->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
  settle(0.2);
  EXPECT_FALSE(v->padOpen) << "the method in use only closes the pad";
  EXPECT_EQ(c->payMid, 111);

  // The buy image: a touch that slides 3 points sideways buys nothing, one
  // of 2 points buys the pack.
  auto image = named(named(v->tabViewLayer, "packCell1"), "btnBuy");
  ASSERT_TRUE(image);
  auto slide = [&](float dx) {
    const auto p = image->convertToWorldSpace({image->getContentSize().width / 2, image->getContentSize().height - 30});
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, {p.x + dx, p.y});
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, {p.x + dx, p.y});
    settle(2.0);
  };
  const size_t paid = web->count("/pay/order/notify");
  slide(3);
  EXPECT_EQ(web->count("/pay/order/notify"), paid);
  slide(2);
  EXPECT_EQ(web->count("/pay/order/notify"), paid + 1);

  // The per-pack choice: one cell per name; the buy button offers both packs.
  web->set("shop/0", Json::array({
                         {{"boxid", 111}, {"boxname", "6万金币"}, {"price", 6}, {"icon", "icon/111.png"},
                          {"content", Json::array({{{"idx", 0}, {"num", 60000}}})},
                          {"pmList", Json::array({{{"mid", 111}, {"serialno", "a"}}})}, {"havePhone", 0}},
                         {{"boxid", 112}, {"boxname", "6万金币"}, {"price", 6}, {"icon", "icon/112.png"},
                          {"content", Json::array({{{"idx", 0}, {"num", 60000}}})},
                          {"pmList", Json::array({{{"mid", 2}, {"serialno", "b"}}})}, {"havePhone", 0}},
                         {{"boxid", 113}, {"boxname", "6万金币"}, {"price", 6}, {"icon", "icon/113.png"},
                          {"content", Json::array({{{"idx", 0}, {"num", 60000}}})},
                          {"pmList", Json::array({{{"mid", 8}, {"serialno", "c"}}})}, {"havePhone", 1},
                          {"isYd", 1}, {"isLt", 1}, {"isDx", 1}},
                     }));
  MBPluginManager& m = *lobbyShopOf(lobby())->manager();
  m.distributions["paySelect"] = true;
  m.distributions["IAPSmsNeedConfirm"] = true;
  m.distributions["checkingpay"] = true;
  // This device sends SMS too (the desktop has no SMS method of its own).
  m.payMidUse.push_back(PayMethod{"SMS", 8, ""});
  m.IAPSmsUseMid = 8;
  web->set("consumeLimit", {{"ret", 0}});  // a limit answer without its text
  press(*v, "onPressBack");
  ASSERT_TRUE(run([&] { return currentPageName() == "LobbyScene"; }));
  lobbyShopOf(lobby())->requestHTTPPaymentItems(0);
  ASSERT_TRUE(run([&] { return lobby().paymentPacks().size() == 3 && getInt64(lobby().paymentPacks()[0], "boxid") == 111; }));
  ASSERT_NO_FATAL_FAILURE(openShop());
  v = shopView();
  c = shopCtrl();
  EXPECT_EQ(c->popType, 1);
  ASSERT_EQ(c->payitemslist.size(), 1u);
  EXPECT_FALSE(v->nodeSelectZhiFu->isVisible());
  EXPECT_TRUE(run([&] { return v->labelText->getString() == ShopSceneCtrller::kDefaultLimit; }))
      << v->labelText->getString();
  tapNode(named(named(v->tabViewLayer, "packCell1"), "btnBuy1"));
  settle(0.3);
  auto chooser = std::dynamic_pointer_cast<DaoJuZhiFuXuanZe>(popUpView("DaoJuZhiFuXuanZe"));
  ASSERT_TRUE(chooser);
  ASSERT_EQ(chooser->infos.size(), 3u);
  EXPECT_EQ(getInt64(chooser->infos[0], "boxid"), 112) << "method 2 first";
  EXPECT_EQ(getInt64(chooser->infos[1], "boxid"), 111) << "then 111";
  shot("shop_pack_chooser.png");

  // The SMS pack asks first; the pop-up is gone and the box usable, no wait layer.
  const size_t orders = web->count("/pay/order/notify");
  std::dynamic_pointer_cast<engine::Control>(named(chooser->nodeItems, "pack3"))
      ->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
  settle(0.3);
  EXPECT_FALSE(SceneManager::current()->hasPopUp("DaoJuZhiFuXuanZe"));
  EXPECT_FALSE(SceneManager::current()->inBlockUI);
  EXPECT_TRUE(onScreen("尊敬的用户，点击确定即同意购买6万金币，信息费6元"));
  auto sms = labelContaining(engine::director().getRunningScene(), "尊敬的用户，点击确定即同意购买6万金币");
  ASSERT_TRUE(sms);
  EXPECT_FLOAT_EQ(sms->getFontSize(), 24) << "the confirmation's text size";
  EXPECT_TRUE(onScreen("返回"));
  tapNode(labelWithText(engine::director().getRunningScene(), "确定"));
  settle(0.3);
  EXPECT_TRUE(onScreen("支付失败")) << "checkingpay fails a confirmed SMS purchase";
  settle(2);
  EXPECT_EQ(web->count("/pay/order/notify"), orders);
}
// The coin-shortage and bankruptcy pop-up: nothing without relief; the
// relief answered 0, -2 and not at all; the shortage mode with the week card
// and the way to the shop; a month-card award answer while it is open.
TEST_F(ComposedShopTest, TheShortagePopUpGrantsReliefOffersTheLowerRoomAndTheWeekCard) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::userDefaults().setInteger("UserPayMid", 2);
  platform::userDefaults().setString("UserPayType", "Normal");
  auto* account = peer->account(guid());
  ASSERT_TRUE(account);
  auto popUp = [&] { return std::dynamic_pointer_cast<YouXiBiBuZuLayer>(popUpView("YouXiBiBuZuLayer")); };

  lobby().playerFacts().setReliefTimes(0);
  lobby().show("showYouXiBiBuZu", Json::object());
  settle(0.2);
  EXPECT_FALSE(popUp()) << "no room and no relief left: nothing opens";

  // Bankruptcy: 500 coins, relief left.
  account->money = 500;
  ASSERT_TRUE(peer->pushUserDataChange(guid()));
  ASSERT_TRUE(run([&] { return lobby().user().coins() == 500; }));
  lobby().playerFacts().setReliefTimes(3);
  const size_t timesAsked = peer->requestCount("pt_cl_get_relief_times_req");
  const size_t reloads = peer->requestCount("pt_cl_reload_user_data_req");
  lobby().show("showYouXiBiBuZu", Json::object());
  settle(0.3);
  auto v = popUp();
  ASSERT_TRUE(v);
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_times_req"), timesAsked + 1);
  EXPECT_EQ(peer->requestCount("pt_cl_reload_user_data_req"), reloads + 1) << "fewer than 1000 coins";
  EXPECT_TRUE(v->nodePoChan->isVisible());
  EXPECT_FALSE(v->nodeBuZhu->isVisible());
  EXPECT_TRUE(v->btnPoChanLingQu->isEnabled());
  EXPECT_FALSE(v->btnDiBeiChang->isEnabled());
  EXPECT_EQ(v->cardOffer, "") << "a 30-yuan card on a desktop: no card offer";
  EXPECT_FALSE(v->btnMaShangLingQu->isVisible());
  EXPECT_FLOAT_EQ(v->btnPoChanLingQu->getPosition().y, 0);
  settle(0.5);
  shot("shortage_relief.png");

  // Not answered: the wait layer goes after 5 s and the pop-up stays.
  account->reliefSilent = true;
  press(*v, "onPressLingQu");
  EXPECT_TRUE(SceneManager::current()->inBlockUI);
  settle(4.5);
  EXPECT_TRUE(SceneManager::current()->inBlockUI);
  settle(1.0);
  EXPECT_FALSE(SceneManager::current()->inBlockUI);
  EXPECT_TRUE(popUp());
  account->reliefSilent = false;

  // -2: none left; the box says so and the pop-up stays.
  account->reliefTimes = 0;
  press(*v, "onPressLingQu");
  ASSERT_TRUE(run([&] { return onScreen("领完了"); }));
  EXPECT_FALSE(SceneManager::current()->inBlockUI);
  EXPECT_TRUE(popUp());
  tapNode(labelWithText(engine::director().getRunningScene(), "确定"));
  settle(0.2);
  EXPECT_FALSE(onScreen("领完了"));

  // 0: granted; the count goes down, the coins are reloaded, the pop-up closes.
  account->reliefTimes = 2;
  const int64_t left = lobby().playerFacts().reliefTimes();
  press(*v, "onPressLingQu");
  ASSERT_TRUE(run([&] { return !popUp(); }));
  EXPECT_EQ(lobby().playerFacts().reliefTimes(), left - 1);
  EXPECT_TRUE(run([&] { return lobby().user().coins() == 2500; })) << lobby().user().coins();

  // Shortage with a room record; the first card costs 6: the week card.
  LobbyShop& shop = *lobbyShopOf(lobby());
  ASSERT_FALSE(shop.lists().payItemListByMonthCard.empty());
  shop.lists().payItemListByMonthCard[0]["price"] = 6;
  shop.lists().monthCardStatus["currentStatus"] = -1;
  const Json room = {{"level", 1}, {"isLaiZi", 0}, {"needMoney", 1000}, {"min_money_", 1000}, {"server_name", "新手场"}};
  lobby().show("showYouXiBiBuZu", room);
  settle(0.3);
  v = popUp();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->nodeBuZhu->isVisible());
  EXPECT_FALSE(v->nodePoChan->isVisible());
  EXPECT_FALSE(v->btnPoChanLingQu->isEnabled());
  EXPECT_TRUE(v->btnDiBeiChang->isEnabled());
  EXPECT_EQ(v->cardOffer, "week");
  EXPECT_TRUE(v->nodeZhouKa->isVisible());
  EXPECT_EQ(v->btnMaShangLingQu->getCurrentTitle(), "领取周卡");
  settle(0.5);
  shot("shortage_room.png");

  // A month-card award answer: its text, and the status asked again.
  const size_t statusAsked = peer->requestCount("pt_cl_get_zzyk_status_req");
  account->monthCard = -3;  // a running card, claimed today
  shop.pt_cl_get_zzyk_award_req();
  ASSERT_TRUE(run([&] { return onScreen("对不起,您已领取今天的奖励,明天继续吧!"); }));
  EXPECT_TRUE(run([&] { return peer->requestCount("pt_cl_get_zzyk_status_req") == statusAsked + 1; }));
  EXPECT_TRUE(run([&] { return getInt64(shop.lists().monthCardStatus, "currentStatus") == -3; }));

  // The card button buys the week card and closes the pop-up (over the
  // double offer that the status answer opened, which is closed first).
  closeAlert();
  ASSERT_NO_FATAL_FAILURE(closeOffers());
  account->monthCard = -1;
  tapNode(v->btnMaShangLingQu);
  ASSERT_TRUE(run([&] { return !popUp() && account->monthCard == 0; }));
  EXPECT_EQ(web->count("/pay/order/notify"), 1u);
  ASSERT_TRUE(run([&] { return onScreen("您购买的月卡即将到账"); }));
  closeAlert();
  lobby().show("showYouXiBiBuZu", room);
  settle(0.3);
  v = popUp();
  ASSERT_TRUE(v);

  // The shop button leads to the shop.
  press(*v, "onPressLingQu");
  EXPECT_TRUE(run([&] { return currentPageName() == "ShopScene"; })) << currentPageName();

  // Back in the lobby, the lower room's button starts the offered room.
  press(*shopView(), "onPressBack");
  ASSERT_TRUE(run([&] { return currentPageName() == "LobbyScene"; }));
  ASSERT_NO_FATAL_FAILURE(closeOffers());
  Json offered = room;
  offered["gameModule"] = "moduleDdz";
  offered["SocketConfig"] = {{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}};
  lobby().show("showYouXiBiBuZu", offered);
  settle(0.3);
  v = popUp();
  ASSERT_TRUE(v);
  tapNode(v->btnDiBeiChang);
  EXPECT_TRUE(run([&] { return qap::modules().currentGame == "moduleDdz"; }));
  EXPECT_EQ(lobby().state().currentState(), stateInRealGame);
}
// The quick-recharge pop-up from a coin check, closed: the cancel event; the
// special offer bought once, then refused while its payment is open.
TEST_F(ComposedShopTest, TheQuickRechargePopUpCancelsOnCloseAndTheSpecialOfferSellsOncePerRun) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto popUp = [&] { return std::dynamic_pointer_cast<SaledLayer>(popUpView("SaledLayer")); };
  std::vector<Json> results;
  EventOwner listener;
  lobby().addLogicEvent("MSG_change_chongzhi_btn", [&](const LogicEvent& e) { results.push_back(e.message); }, listener);

  lobby().quickPay(30000, 2);
  ASSERT_TRUE(run([&] { return bool(popUp()); }));
  auto v = popUp();
  EXPECT_TRUE(v->node2->isVisible()) << "coins only: the simple view";
  EXPECT_EQ(v->spriteTitle->getString(), "快速充值");
  EXPECT_EQ(v->labelprice2->getString().rfind("￥", 0), 0u) << v->labelprice2->getString();
  EXPECT_EQ(v->labeltitle->getString(), "游戏币不足");
  settle(0.5);
  shot("saled_quick.png");
  press(*v, "onPressClose");
  settle(0.2);
  EXPECT_FALSE(popUp());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (Json{{"code", -1}, {"msg", "支付取消！"}}));
  EXPECT_EQ(web->count("/pay/order/notify"), 0u) << "closing pays nothing";

  // The special offer: 10000 coins with a gift of 2000 in its text.
  lobbyShopOf(lobby())->requestHTTPPaymentItems(5);
  ASSERT_TRUE(run([&] { return lobby().specialOffers().is_array() && !lobby().specialOffers().empty(); }));
  Json offers = lobby().specialOffers();
  ASSERT_TRUE(offers.is_array() && !offers.empty());
  offers[0]["desc"] = "2000";
  lobby().noteSpecialOffers(offers);
  lobby().show("showSaledLayer", {{"tehuilibao", true}, {"data", offers[0]}});
  ASSERT_TRUE(run([&] { return bool(popUp()); }));
  v = popUp();
  EXPECT_EQ(v->labeltitle->getString(), "特惠礼包");
  EXPECT_EQ(v->labelmoney1->getString(), "8000游戏币");
  EXPECT_TRUE(v->nodetishi->isVisible());
  EXPECT_EQ(text(named(v->nodedaoju, "itemCard1"), "labelitem"), "赠送2000游戏币");
  settle(1.0);
  shot("saled_special.png");
  press(*v, "onPress1");
  settle(0.2);
  EXPECT_FALSE(popUp());
  EXPECT_TRUE(lobby().specialOfferPaying());
  ASSERT_TRUE(run([&] { return web->count("/pay/order/notify") == 1; }));
  ASSERT_TRUE(run([&] { return results.size() == 2; }));
  EXPECT_EQ(results[1]["code"], 0);
  // A second special offer in the same run: the once-a-day note, the pop-up stays.
  lobby().show("showSaledLayer", {{"tehuilibao", true}, {"data", offers[0]}});
  ASSERT_TRUE(run([&] { return bool(popUp()); }));
  press(*popUp(), "onPress1");
  settle(0.3);
  EXPECT_TRUE(onScreen("特惠礼包每天只能购买一次，请等待支付结果"));
  EXPECT_TRUE(popUp());
  settle(2);
  EXPECT_EQ(web->count("/pay/order/notify"), 1u);
}
// The recharge ladder: 30 of 50 opens the goods list with 20 to go, whose
// second cell offers the second pack; 60 with targets 50 and 100 claims 50
// and moves on to 100; a refused claim reloads the record and closes.
TEST_F(ComposedShopTest, TheRechargeLadderClaimsMovesOnAndSendsTheShortToTheGoodsList) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  auto target = [](int64_t id, int64_t money, int status) {
    return Json{{"awardId", id}, {"awardMoney", money}, {"awardStatus", status}, {"awardReval", money + 38},
                {"awardMx", Json::array({{{"itemName", "超级大喇叭道具包"}, {"itemNum", 3}, {"itemIndex", 1}},
                                         {{"itemName", "记牌器"}, {"itemNum", 2}, {"itemIndex", "2"}},
                                         {{"itemName", "怪东西"}, {"itemNum", 1}, {"itemIndex", "../x"}}})}};
  };
  auto load = [&](double paid, const Json& items) {
    web->set("payAward", Json::array({{{"payMoney", paid}, {"items", items}}}));
    const size_t asked = web->count("/web/load/pay/award.do");
    shop.getChongZhiJiangLiData();
    ASSERT_TRUE(run([&] { return web->count("/web/load/pay/award.do") == asked + 1 && settleHttp(); }));
  };
  auto reward = [&] { return std::dynamic_pointer_cast<ChongZhiJiangLiLayer>(popUpView("ChongZhiJiangLiLayer")); };

  ASSERT_NO_FATAL_FAILURE(load(30, Json::array({target(1, 50, 1)})));
  EXPECT_EQ(shop.lists().getPayNum, 50);
  lobby().show("showChongZhiJiangLiLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(reward()); }));
  auto v = reward();
  EXPECT_EQ(v->labelTitle->getString(), "累计50元充值任务奖励");
  EXPECT_EQ(v->labelTishi->getString(), "您当前累计充值 30 元，再充值 20 元可领取任务奖励");
  EXPECT_EQ(v->labelContent->getString(), "奖励总价值:￥88");
  EXPECT_EQ(text(named(v->nodeDaoju, "goods1"), "labelDaoJu"), "超级大喇叭");
  EXPECT_EQ(text(named(v->nodeDaoju, "goods2"), "labelNum"), "+2个");
  EXPECT_EQ(goodsImage(Json("../x")), "") << "an index that is no number names no file";
  settle(0.5);
  shot("recharge_reward.png");
  press(*v, "onPressAward");
  ASSERT_TRUE(run([&] { return !reward() && popUpView("ChongZhiShangPinLayer"); }));
  auto goods = std::dynamic_pointer_cast<ChongZhiShangPinLayer>(popUpView("ChongZhiShangPinLayer"));
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->lableTishi->getString(), "再充值 20 元领取任务奖励！");
  settle(0.5);
  auto cell2 = named(goods->tabViewLayer, "goodsCell2");
  ASSERT_TRUE(cell2);
  EXPECT_EQ(text(cell2, "labelName"), "5万游戏币    5 元");
  shot("recharge_goods.png");
  auto buy = std::dynamic_pointer_cast<engine::Control>(named(cell2, "btnBuy"));
  ASSERT_TRUE(buy);
  tapNode(buy);
  ASSERT_TRUE(run([&] { return bool(popUpView("SaledLayer")); }));
  auto saled = std::dynamic_pointer_cast<SaledLayer>(popUpView("SaledLayer"));
  EXPECT_EQ(getInt64(saled->payitem, "boxid"), 102);
  EXPECT_EQ(saled->labeltitle->getString(), "快捷充值");
  EXPECT_TRUE(popUpView("ChongZhiShangPinLayer")) << "the goods list stays beneath";
  press(*saled, "onPressClose");
  press(*goods, "onPressClose");
  settle(0.3);

  // 60 yuan, targets 50 and 100: 50 is claimed, then 100 is shown.
  ASSERT_NO_FATAL_FAILURE(load(60, Json::array({target(2, 100, 1), target(1, 50, 1)})));
  lobby().show("showChongZhiJiangLiLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(reward()); }));
  v = reward();
  EXPECT_EQ(v->labelTishi->getString(), "您当前累计充值 60 元，现在可以领取任务奖励啦！");
  press(*v, "onPressAward");
  ASSERT_TRUE(run([&] { return web->shop().claims() == 1 && shop.lists().getPayNum == 100; }));
  settle(0.2);
  EXPECT_EQ(v->labelTishi->getString(), "成功领取了累计50元充值的任务奖励");
  EXPECT_TRUE(v->gouSprite->isVisible());
  EXPECT_FALSE(v->btnConfirm->isVisible());
  auto next = std::dynamic_pointer_cast<engine::ControlButton>(named(v->nodeBtn, "nextTarget"));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->getCurrentTitle(), "查看100元充值任务");
  tapNode(next);
  EXPECT_EQ(v->labelTishi->getString(), "您当前累计充值 60 元，再充值 40 元可领取任务奖励");
  press(*v, "onPressClose");

  // A refused claim: the box, a reload of the record, the pop-up gone.
  ASSERT_NO_FATAL_FAILURE(load(60, Json::array({target(1, 50, 1)})));
  web->set("payAwardClaim", {{"ret", -1}});
  lobby().show("showChongZhiJiangLiLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(reward()); }));
  const size_t loads = web->count("/web/load/pay/award.do");
  press(*reward(), "onPressAward");
  ASSERT_TRUE(run([&] { return !reward(); }));
  EXPECT_TRUE(onScreen("领取奖励失败"));
  EXPECT_TRUE(run([&] { return web->count("/web/load/pay/award.do") == loads + 1; }));
}
// The mini-game coin packs: opened before the pack list, its cells come with
// the list; a buy pays the pack and the pop-up stays.
TEST_F(ComposedShopTest, TheMiniGameCoinPacksWaitForTheListAndPayAPackByTheNormalPayment) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto popUp = [&] { return std::dynamic_pointer_cast<addMiniGameMoneyLayer>(popUpView("addMiniGameMoneyLayer")); };
  lobby().notePaymentPacks(Json());
  const size_t asked = web->count("/pay/shop/box/list");
  lobby().show("showaddMiniGameMoneyLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(popUp()); }));
  auto v = popUp();
  EXPECT_FALSE(named(v->fuzuView, "moneyCell1")) << "no cells before the list";
  ASSERT_TRUE(run([&] { return named(v->fuzuView, "moneyCell1") != nullptr; }));
  EXPECT_EQ(web->count("/pay/shop/box/list"), asked + 1);
  auto first = named(v->fuzuView, "moneyCell1");
  EXPECT_EQ(text(first, "labelItemDesc"), "10万游戏币");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ControlButton>(named(first, "btnConfirm"))->getCurrentTitle(), "￥10");
  EXPECT_TRUE(named(v->fuzuView, "moneyCell3"));
  EXPECT_FALSE(named(v->fuzuView, "moneyCell4")) << "three normal packs";
  settle(0.5);
  shot("mini_game_money.png");
  std::dynamic_pointer_cast<engine::Control>(named(first, "btnConfirm"))
      ->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
  ASSERT_TRUE(run([&] { return web->count("/pay/order/notify") == 1; }));
  EXPECT_TRUE(popUp()) << "the pop-up stays open";
}
// The standing offers: the double pop-up by pack price and card status, the
// month-card pop-up's week card and award answer, the pushes offered on the
// first close only, and a cancelled first-recharge payment that no longer
// costs the first-recharge offer at the next successful purchase.
TEST_F(ComposedShopTest, TheStandingOffersPopUpsAndACancelledFirstRechargeKeepsTheOffer) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  auto textureOf = [](const std::shared_ptr<engine::Sprite>& s, const std::string& image) {
    return s && s->getTexture() == engine::textureCache().addImage(image);
  };
  if (!shop.lists().paySaledOnceList.is_object()) {
    shop.requestHTTPPaymentItems(7);
    ASSERT_TRUE(run([&] { return shop.lists().paySaledOnceList.is_object(); }));
  }
  ASSERT_FALSE(shop.checkBuyOnce());
  auto dbl = [&] { return std::dynamic_pointer_cast<ShouChongLiBaoLayer>(popUpView("ShouChongLiBaoLayer")); };

  // A running card (-3): the card button is disabled; the 6-yuan pack takes the second background.
  shop.lists().monthCardStatus["currentStatus"] = -3;
  lobby().show("showShuangTanLiBaoLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(dbl()); }));
  auto v = dbl();
  EXPECT_TRUE(v->btnBuyShouChong->isEnabled());
  EXPECT_FALSE(v->btnBuyYueKa->isEnabled());
  EXPECT_TRUE(textureOf(v->spriteShouChongBg, "images/ShouChongLiBao/libao_bg_shouchong1.png"));
  EXPECT_TRUE(textureOf(v->spriteYueKaBg, "images/ShouChongLiBao/libao_bg_yueka20.png"));
  settle(0.5);
  shot("offer_double.png");
  press(*v, "onPressClose");
  settle(0.2);
  EXPECT_FALSE(dbl());
  EXPECT_TRUE(shop.isShowTuiSong) << "the first close offers the pushes";

  // Not bought (-1) and a first card of 18 yuan: the week card, enabled.
  shop.lists().monthCardStatus["currentStatus"] = -1;
  shop.lists().payItemListByMonthCard[0]["price"] = 18;
  lobby().show("showShuangTanLiBaoLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(dbl()); }));
  v = dbl();
  EXPECT_TRUE(v->btnBuyYueKa->isEnabled());
  EXPECT_TRUE(textureOf(v->spriteYueKaBg, "images/ShouChongLiBao/libao_bg_zhouka.png"));
  EXPECT_TRUE(textureOf(v->spriteTitleCard, "images/ShouChongLiBao/libao_zhouka.png"));

  // The first-recharge purchase, cancelled by the player in the payment.
  MBPluginManager& m = *shop.manager();
  auto realProxy = m.pluginProxy;
  m.pluginProxy = std::make_shared<CancellingGap>();
  press(*v, "onPressBuyShouChong");
  EXPECT_TRUE(shop.shouChongConfirm);
  settle(0.2);
  EXPECT_FALSE(dbl());
  ASSERT_TRUE(run([&] { return !shop.shouChongConfirm; })) << "a result other than success ends the purchase";
  // A later purchase of a coin pack succeeds: the first-recharge offer stays.
  m.pluginProxy = realProxy;
  shop.pay(lobby().paymentPacks()[1], "Normal", 3);
  ASSERT_TRUE(run([&] { return web->count("/pay/order/notify") == 1; }));
  settle(2.0);
  EXPECT_TRUE(shop.lists().paySaledOnceList.is_object() && !shop.lists().paySaledOnceList.empty());
  EXPECT_FALSE(shop.checkBuyOnce());

  // The month-card pop-up as a week card; an award answer while it is open.
  auto card = [&] { return std::dynamic_pointer_cast<YueKaLayer>(popUpView("YueKaLayer")); };
  // The double offer the lobby opened again after the purchase is closed
  // first: it would ask the status on the award answer too.
  if (SceneManager::current()->hasPopUp("ShouChongLiBaoLayer")) SceneManager::current()->removePopUp("ShouChongLiBaoLayer");
  const size_t statusAsked = peer->requestCount("pt_cl_get_zzyk_status_req");
  shop.lists().payItemListByMonthCard[0]["price"] = 18;
  lobby().show("showYueKaLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(card()); }));
  EXPECT_TRUE(run([&] { return peer->requestCount("pt_cl_get_zzyk_status_req") == statusAsked + 1; }));
  EXPECT_TRUE(textureOf(card()->spriteBg, "images/TanChu/cm_zhouka10.png"));
  EXPECT_FALSE(card()->spriteLight2->isVisible());
  settle(0.5);
  shot("offer_week_card.png");
  ASSERT_TRUE(peer->push(guid(), {{"opcode", "pt_lc_get_zzyk_award_ack"}, {"ret_", -3}, {"money_", 0}}));
  ASSERT_TRUE(run([&] { return onScreen("对不起,您已领取今天的奖励,明天继续吧!"); }));
  EXPECT_TRUE(run([&] { return peer->requestCount("pt_cl_get_zzyk_status_req") >= statusAsked + 2; }));  // the double offer, open again by now, asks too
}
// The coin-pack list pop-up, built as a page that wants it builds it: the
// first-recharge view for a player low on coins, which closing turns into the
// list; the cards of the usable methods; a drag of the row buys nothing.
TEST_F(ComposedShopTest, TheCoinPackListOffersTheFirstRechargeThenTheCardsAndIgnoresADrag) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  if (!shop.lists().paySaledOnceList.is_object()) {
    shop.requestHTTPPaymentItems(7);
    ASSERT_TRUE(run([&] { return shop.lists().paySaledOnceList.is_object(); }));
  }
  PageOptions options;
  options.pageType = PAGE_TYP_CCB;
  options.ccbFileName = kSaledMoneyLayout;
  options.ccbController = "shouchong";
  options.initParam = {{"needOnce", true}, {"typ", 1}};
  options.targetX = engine::director().metrics().cx;
  options.targetY = engine::director().metrics().cy;
  auto page = BasePage::create(lobby().shared_from_this(), "SaledMoneyLayer", kLobbyModule, options);
  ASSERT_TRUE(page);
  page->addToScene(PopUpOptions{});
  settle(0.3);
  auto v = std::dynamic_pointer_cast<SaledMoneyLayer>(page->view);
  ASSERT_TRUE(v);
  // 20000 coins against a 6-yuan pack: the first-recharge view.
  EXPECT_TRUE(v->firstRechargeView);
  EXPECT_TRUE(v->node2->isVisible());
  EXPECT_EQ(v->labelPrice->getString(), "6");
  EXPECT_EQ(v->labelMultiple->getString(), "1");
  EXPECT_TRUE(v->new_sprite_nomoney_tip->isVisible()) << "typ 1: the shortage texts";
  press(*v, "onPressClose");
  EXPECT_FALSE(v->firstRechargeView) << "closing the first-recharge view shows the list";
  EXPECT_TRUE(SceneManager::current()->hasPopUp("SaledMoneyLayer"));
  settle(1.0);
  shot("coin_pack_list.png");
  // Methods 2 and 111 pay 101 and 102, 111 also 103: five cards, the
  // cheapest first as the first recharge was asked for.
  ASSERT_EQ(v->cards.size(), 5u);
  EXPECT_EQ(getInt64(v->cards[0], "boxid"), 101);
  EXPECT_EQ(getInt64(v->cards[4], "boxid"), 103);
  auto first = named(v->awardList, "moneyCard1");
  ASSERT_TRUE(first);
  EXPECT_EQ(text(first, "txt_youxibi"), "20000") << "box 101 pays double";
  EXPECT_EQ(text(first, "txt_shuangbei"), "4W");
  EXPECT_EQ(text(named(v->awardList, "moneyCard5"), "txt_jibenyouxi"), "10W");

  // A drag along the row, or of a few points across it, buys nothing.
  auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(v->awardList);
  ASSERT_TRUE(scroll);
  ASSERT_TRUE(named(first, "cover"));
  for (auto [dx, dy] : {std::pair<float, float>{-60, 0}, {0, -40}, {0, 3}}) {
    // From the middle of the first card, the row at its start.
    scroll->setContentOffset({0, 0});
    settle(0.2);
    drag(middleOf(named(first, "cover")), dx, dy);
    settle(1.0);
    EXPECT_EQ(orders(), 0u) << dx << "," << dy;
    EXPECT_TRUE(SceneManager::current()->hasPopUp("SaledMoneyLayer"));
  }
  // The row back at its start, the first card in view.
  std::dynamic_pointer_cast<engine::ScrollView>(v->awardList)->setContentOffset({0, 0});
  tapNode(named(first, "cover"));
  ASSERT_TRUE(run([&] { return web->count("/pay/order/notify") == 1; }));
  EXPECT_FALSE(SceneManager::current()->hasPopUp("SaledMoneyLayer"));
  ASSERT_TRUE(run([&] { return onScreen("支付成功"); }));
  closeAlert();

  // Opened again: the first-recharge view's buy button pays the
  // first-recharge pack, which then is bought.
  page = BasePage::create(lobby().shared_from_this(), "SaledMoneyLayer", kLobbyModule, options);
  ASSERT_TRUE(page);
  page->addToScene(PopUpOptions{});
  settle(0.3);
  v = std::dynamic_pointer_cast<SaledMoneyLayer>(page->view);
  ASSERT_TRUE(v && v->firstRechargeView);
  const int64_t coins = lobby().user().coins();
  tapNode(named(v->node2, "onPress2"));
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 60000; }));
  EXPECT_FALSE(SceneManager::current()->hasPopUp("SaledMoneyLayer"));
  EXPECT_TRUE(run([&] { return shop.checkBuyOnce(); })) << "the first recharge is bought";
}

// The pack table by touches: a drag that begins on a cell, down or a few
// points any way, buys nothing, on the cell's image or on its button; a
// tap buys once. The double offer then credits its doubled coins and, being
// once only, shows as an ordinary pack when the shop is opened again.
TEST_F(ComposedShopTest, ADragOnAPackCellBuysNothingATapBuysItAndADoubleOfferEndsOnceBought) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::userDefaults().setInteger("UserPayMid", 2);
  platform::userDefaults().setString("UserPayType", "Normal");
  ASSERT_NO_FATAL_FAILURE(openShop());
  auto v = shopView();
  auto cell1 = named(v->tabViewLayer, "packCell1");
  ASSERT_TRUE(cell1);
  auto image = named(cell1, "btnBuy");
  auto button = named(cell1, "btnBuy1");
  ASSERT_TRUE(image && button);
  const int64_t coins = lobby().user().coins();
  // Near the top of the image, away from its button.
  const auto top = image->convertToWorldSpace({image->getContentSize().width / 2, image->getContentSize().height - 30});
  struct Case {
    const char* what;
    engine::Vec2 from;
    float dx, dy;
  } drags[] = {{"300 down from the image", top, 0, -300}, {"3 up on the image", top, 0, 3},
               {"3 sideways on the image", top, -3, 0},    {"3 up on the button", middleOf(button), 0, 3},
               {"3 sideways on the button", middleOf(button), 3, 0}};
  for (const Case& c : drags) {
    drag(c.from, c.dx, c.dy);
    settle(1.5);
    EXPECT_EQ(orders(), 0u) << c.what;
    EXPECT_FALSE(SceneManager::current()->inBlockUI) << c.what;
  }
  EXPECT_EQ(lobby().user().coins(), coins);

  tapNode(button);
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 40000; })) << lobby().user().coins();
  EXPECT_EQ(orders(), 1u);
  EXPECT_TRUE(run([&] { return onScreen("支付成功,您购买了40000"); }));
  closeAlert();
  // The coins rose by 40000: the lobby asks the double offers again.
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 40000 && settleHttp(); }));
  press(*v, "onPressBack");
  ASSERT_TRUE(run([&] { return currentPageName() == "LobbyScene"; }));
  ASSERT_NO_FATAL_FAILURE(openShop());
  cell1 = named(shopView()->tabViewLayer, "packCell1");
  ASSERT_TRUE(cell1);
  EXPECT_EQ(text(cell1, "labelItemDesc"), "含2万金币\n");
  EXPECT_EQ(named(cell1, "nodeshuangbei")->getChildrenCount(), 0u);
  tapNode(named(cell1, "btnBuy1"));
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 60000; })) << "the offer was once only";
}

// The mini-game coin packs by touches: a reload of the catalogue that drops
// a pack drops its cell; two quick taps make one order, and a drag along
// the row none.
TEST_F(ComposedShopTest, TheMiniGamePacksFollowAReloadAndTwoQuickTapsMakeOneOrder) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  // The mall withdraws box 103 (10万游戏币); the catalogue is asked again.
  Json packs = web->fixture("shop/0");
  packs.erase(2);
  web->set("shop/0", packs);
  shop.requestHTTPPaymentItems(0);
  ASSERT_TRUE(run([&] { return lobby().paymentPacks().size() == 2 && settleHttp(); }));
  lobby().show("showaddMiniGameMoneyLayer", Json::object());
  auto popUp = [&] { return std::dynamic_pointer_cast<addMiniGameMoneyLayer>(popUpView("addMiniGameMoneyLayer")); };
  ASSERT_TRUE(run([&] { return popUp() && named(popUp()->fuzuView, "moneyCell1"); }));
  auto v = popUp();
  auto first = named(v->fuzuView, "moneyCell1");
  EXPECT_EQ(text(first, "labelItemDesc"), "5万游戏币") << "no cell for the withdrawn pack";
  EXPECT_FALSE(named(v->fuzuView, "moneyCell3"));
  EXPECT_FALSE(shop.lists().payItemNormal.contains("100000"));
  settle(0.5);

  auto buy = named(first, "btnConfirm");
  const int64_t coins = lobby().user().coins();
  drag(middleOf(buy), 0, -40);
  settle(1.5);
  EXPECT_EQ(orders(), 0u) << "a drag is no tap";
  tapNode(buy);
  settle(0.1);
  tapNode(buy);
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 50000; }));
  settle(3.0);
  EXPECT_EQ(orders(), 1u) << "one order until its result";
  EXPECT_EQ(lobby().user().coins(), coins + 50000);
  closeAlert();
  // The result is in: the next tap orders again.
  tapNode(buy);
  ASSERT_TRUE(run([&] { return orders() == 2; }));
}

// The recharge ladder as a new player meets it: the record of the local
// mall is there after the login; the short total leads to the goods list,
// whose first and last cells open the quick recharge for their packs; the
// last one, bought, brings the total to exactly the 10-yuan target, and the
// claim pays the target's coins and shows the next target.
TEST_F(ComposedShopTest, TheLadderIsLoadedAtLoginAPurchaseReachingTheTargetExactlyLetsItBeClaimed) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  ASSERT_TRUE(run([&] { return shop.lists().payInitList.is_object(); })) << "loaded after the login";
  EXPECT_EQ(shop.lists().getPayNum, 10);
  auto reward = [&] { return std::dynamic_pointer_cast<ChongZhiJiangLiLayer>(popUpView("ChongZhiJiangLiLayer")); };
  auto goodsList = [&] { return std::dynamic_pointer_cast<ChongZhiShangPinLayer>(popUpView("ChongZhiShangPinLayer")); };
  auto saled = [&] { return std::dynamic_pointer_cast<SaledLayer>(popUpView("SaledLayer")); };

  tapNode(onStage("btnChongZhiJiangLi"));
  ASSERT_TRUE(run([&] { return bool(reward()); }));
  settle(0.3);
  EXPECT_EQ(reward()->labelTitle->getString(), "累计10元充值任务奖励");
  EXPECT_EQ(reward()->labelTishi->getString(), "您当前累计充值 0 元，再充值 10 元可领取任务奖励");
  tapNode(reward()->btnConfirm);
  ASSERT_TRUE(run([&] { return !reward() && goodsList(); }));
  settle(0.5);
  auto goods = goodsList();
  EXPECT_EQ(goods->lableTishi->getString(), "再充值 10 元领取任务奖励！");
  const Json packs = lobby().paymentPacks();
  ASSERT_EQ(packs.size(), 3u);
  // The first cell, then the last one.
  tapNode(named(named(goods->tabViewLayer, "goodsCell1"), "btnBuy"));
  ASSERT_TRUE(run([&] { return bool(saled()); }));
  EXPECT_EQ(getInt64(saled()->payitem, "boxid"), 101);
  settle(0.3);
  tapNode(named(saled()->rootNode, "onPressClose"));
  ASSERT_TRUE(run([&] { return !saled(); }));
  tapNode(named(named(goods->tabViewLayer, "goodsCell3"), "btnBuy"));
  ASSERT_TRUE(run([&] { return bool(saled()); }));
  EXPECT_EQ(getInt64(saled()->payitem, "boxid"), 103);
  EXPECT_EQ(saled()->labeltitle->getString(), "快捷充值");
  settle(0.3);
  shot("recharge_goods_last.png");
  const int64_t coins = lobby().user().coins();
  // Coins only: the simple view and its buy button.
  EXPECT_TRUE(saled()->node2->isVisible());
  tapNode(named(saled()->node2, "onPress2"));
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 100000; }));
  closeAlert();
  // The paid order reloads the record: 10 of 10.
  ASSERT_TRUE(run([&] { return asDouble(field(shop.lists().payInitList, "payMoney")) == 10 && settleHttp(); }));
  tapNode(named(goods->rootNode, "onPressClose"));
  settle(0.3);
  tapNode(onStage("btnChongZhiJiangLi"));
  ASSERT_TRUE(run([&] { return bool(reward()); }));
  settle(0.3);
  auto v = reward();
  EXPECT_EQ(v->labelTishi->getString(), "您当前累计充值 10 元，现在可以领取任务奖励啦！");
  tapNode(v->btnConfirm);
  ASSERT_TRUE(run([&] { return web->shop().claims() == 1 && shop.lists().getPayNum == 30; }));
  settle(0.2);
  EXPECT_EQ(v->labelTishi->getString(), "成功领取了累计10元充值的任务奖励");
  EXPECT_TRUE(v->gouSprite->isVisible());
  EXPECT_FALSE(v->btnConfirm->isVisible());
  auto next = std::dynamic_pointer_cast<engine::ControlButton>(named(v->nodeBtn, "nextTarget"));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->getCurrentTitle(), "查看30元充值任务");
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 100000 + 20000; })) << "the target's coins";
  settle(0.5);
  shot("recharge_claimed.png");
}

// The VIP level tabs answer a touch from the start through gotoVipShop,
// after a switch to the coins tab and after a new catalogue refilled it.
TEST_F(ComposedShopTest, TheVipLevelTabsAnswerTouchesAfterEveryRefill) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  platform::userDefaults().setInteger("UserPayMid", 2);
  platform::userDefaults().setString("UserPayType", "Normal");
  lobby().show("gotoVipShop", Json::object());
  ASSERT_TRUE(run([&] { return currentPageName() == "ShopScene" && shopView(); }));
  settle();
  auto v = shopView();
  auto tab = [&](int level) { return named(named(v->viptabBode, "vipTab" + std::to_string(level)), "btnvipcheck"); };
  tapNode(tab(2));
  EXPECT_EQ(v->SelectVip, 2);
  EXPECT_EQ(v->vip1->getString(), "VIP2 特权");
  EXPECT_TRUE(v->selecttabList[1]->isVisible());

  tapNode(v->coinItem);
  settle(0.3);
  EXPECT_TRUE(named(v->tabViewLayer, "packCell1"));
  tapNode(v->vipItem);
  settle(0.3);
  tapNode(tab(5));
  EXPECT_EQ(v->SelectVip, 5);
  EXPECT_EQ(v->vip1->getString(), "VIP5 特权");

  // A new catalogue draws the coins tab again.
  lobbyShopOf(lobby())->requestHTTPPaymentItems(0);
  ASSERT_TRUE(run([&] { return v->liBiaoNode->isVisible() && settleHttp(); }));
  settle(0.3);
  tapNode(v->vipItem);
  settle(0.3);
  tapNode(tab(3));
  EXPECT_EQ(v->SelectVip, 3);
  EXPECT_EQ(v->vip1->getString(), "VIP3 特权");
}

// With the per-pack choice on, the first-recharge button opens the chooser;
// closing it marks no first-recharge purchase, so a coin pack bought next
// keeps the offer. A pack of a normal method pressed in the chooser is the
// first-recharge purchase: the wait layer stays until its result, which
// ends the offer.
TEST_F(ComposedShopTest, AClosedFirstRechargeChooserKeepsTheOfferAndItsPackPaidEndsIt) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  if (!shop.lists().paySaledOnceList.is_object()) {
    shop.requestHTTPPaymentItems(7);
    ASSERT_TRUE(run([&] { return shop.lists().paySaledOnceList.is_object(); }));
  }
  shop.manager()->distributions["paySelect"] = true;
  shop.lists().monthCardStatus["currentStatus"] = -1;
  auto dbl = [&] { return std::dynamic_pointer_cast<ShouChongLiBaoLayer>(popUpView("ShouChongLiBaoLayer")); };
  auto chooser = [&] { return std::dynamic_pointer_cast<DaoJuZhiFuXuanZe>(popUpView("DaoJuZhiFuXuanZe")); };
  lobby().show("showShuangTanLiBaoLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(dbl()); }));
  settle(0.3);
  tapNode(dbl()->btnBuyShouChong);
  ASSERT_TRUE(run([&] { return bool(chooser()); }));
  settle(0.3);
  EXPECT_FALSE(shop.shouChongConfirm);
  tapNode(named(chooser()->rootNode, "onPressClose"));
  ASSERT_TRUE(run([&] { return !chooser(); }));
  // A coin pack, bought and paid: the first-recharge offer stays.
  const int64_t coins = lobby().user().coins();
  shop.pay(lobby().paymentPacks()[1], "Normal", 3);
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 50000; }));
  closeAlert();
  EXPECT_FALSE(shop.checkBuyOnce()) << "the offer is still on";

  if (!dbl()) lobby().show("showShuangTanLiBaoLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(dbl()); }));
  settle(0.3);
  tapNode(dbl()->btnBuyShouChong);
  ASSERT_TRUE(run([&] { return bool(chooser()); }));
  settle(0.3);
  ASSERT_FALSE(chooser()->infos.empty());
  EXPECT_EQ(shoprules::firstMid(chooser()->infos[0]), 2);
  tapNode(named(chooser()->nodeItems, "pack1"));
  settle(0.2);
  EXPECT_FALSE(chooser());
  EXPECT_TRUE(SceneManager::current()->inBlockUI) << "until the result";
  EXPECT_TRUE(shop.shouChongConfirm);
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 50000 + 60000; }));
  EXPECT_TRUE(run([&] { return shop.checkBuyOnce(); })) << "the first recharge is bought";
  EXPECT_FALSE(shop.shouChongConfirm);
  // The lists of a later login no longer hold it; with the month card bought
  // too, the double offer is over.
  shop.requestHTTPPaymentItems(7);
  ASSERT_TRUE(run([&] { return shop.lists().paySaledOnceList.is_object(); }));
  EXPECT_TRUE(shop.checkBuyOnce()) << shop.lists().paySaledOnceList.dump();
  shop.lists().monthCardStatus["currentStatus"] = 0;
  EXPECT_FALSE(shop.isShowShuangTanLiBao());
}

// The quick recharge of a pack with an item the player has no record of
// shows no card for it; the month card bought in its pop-up runs as a card:
// no coins at once, 20000 a day by its claim.
TEST_F(ComposedShopTest, AnUnknownItemShowsNoCardAndABoughtMonthCardPaysByTheDay) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  LobbyShop& shop = *lobbyShopOf(lobby());
  Json pack = lobby().paymentPacks()[1];
  pack["content"] = Json::array({{{"idx", 0}, {"num", 50000}}, {{"idx", 2}, {"num", 2}}, {{"idx", 77}, {"num", 3}}});
  lobby().show("showSaledLayer", {{"typ", 3}, {"payTyp", "Normal"}, {"data", pack}, {"needGameMoney", 0}});
  auto saled = [&] { return std::dynamic_pointer_cast<SaledLayer>(popUpView("SaledLayer")); };
  ASSERT_TRUE(run([&] { return bool(saled()); }));
  settle(0.5);
  EXPECT_TRUE(named(saled()->nodedaoju, "itemCard1")) << "the card counter";
  EXPECT_FALSE(named(saled()->nodedaoju, "itemCard2")) << "no card for item 77";
  EXPECT_FALSE(onScreen("3个"));
  shot("saled_unknown_item.png");
  tapNode(named(saled()->rootNode, "onPressClose"));
  ASSERT_TRUE(run([&] { return !saled(); }));

  auto* account = peer->account(guid());
  ASSERT_TRUE(account);
  account->monthCard = -1;
  shop.lists().monthCardStatus["currentStatus"] = -1;
  const int64_t coins = lobby().user().coins();
  // The double pop-up's card button, then the month-card pop-up's.
  auto dbl = [&] { return std::dynamic_pointer_cast<ShouChongLiBaoLayer>(popUpView("ShouChongLiBaoLayer")); };
  lobby().show("showShuangTanLiBaoLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(dbl()); }));
  settle(0.5);
  ASSERT_TRUE(dbl()->btnBuyYueKa->isEnabled());
  tapNode(dbl()->btnBuyYueKa);
  ASSERT_TRUE(run([&] { return !dbl() && orders() == 1 && account->monthCard == 0; }));
  ASSERT_TRUE(run([&] { return onScreen("您购买的月卡即将到账"); }));
  closeAlert();
  account->monthCard = -1;
  shop.lists().monthCardStatus["currentStatus"] = -1;
  auto card = [&] { return std::dynamic_pointer_cast<YueKaLayer>(popUpView("YueKaLayer")); };
  if (SceneManager::current()->hasPopUp("ShouChongLiBaoLayer")) SceneManager::current()->removePopUp("ShouChongLiBaoLayer");
  lobby().show("showYueKaLayer", Json::object());
  ASSERT_TRUE(run([&] { return bool(card()); }));
  settle(0.5);
  // The status answer the pop-up asked for may open the double offer too.
  if (SceneManager::current()->hasPopUp("ShouChongLiBaoLayer")) SceneManager::current()->removePopUp("ShouChongLiBaoLayer");
  settle(0.2);
  tapNode(card()->btnBuy);
  ASSERT_TRUE(run([&] { return orders() == 2 && account->monthCard == 0; }));
  ASSERT_TRUE(run([&] { return onScreen("您购买的月卡即将到账"); }));
  settle(1.0);
  EXPECT_EQ(lobby().user().coins(), coins) << "the card pays by the day";
  closeAlert();
  shop.pt_cl_get_zzyk_status_req();
  ASSERT_TRUE(run([&] { return getInt64(shop.lists().monthCardStatus, "currentStatus") == 0; }));
  shop.pt_cl_get_zzyk_award_req();
  ASSERT_TRUE(run([&] { return lobby().user().coins() == coins + 20000; }));
  closeAlert();

  // The partner edition's buy button of the first view buys the pack.
  IS_TELMAR = true;
  lobby().show("showSaledLayer", {{"typ", 1}, {"payTyp", "Normal"}, {"data", pack}, {"needGameMoney", 0}});
  ASSERT_TRUE(run([&] { return bool(saled()); }));
  settle(0.5);
  auto confirm = named(saled()->nodeShenHe, "onPressConfirm");
  IS_TELMAR = false;
  ASSERT_TRUE(confirm && confirm->isVisibleInTree());
  tapNode(confirm);
  ASSERT_TRUE(run([&] { return !saled() && orders() == 3; }));
  EXPECT_EQ(web->last("/pay/order/notify").params["boxId"], "102");
  EXPECT_TRUE(run([&] { return lobby().user().coins() == coins + 20000 + 50000; }));
}
}  // namespace
}  // namespace shopuitest
