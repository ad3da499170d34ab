// A purchase in the assembled client: the controller's start installs the
// shop on the lobby logic and the plug-in manager; the packs come from the
// web half of the local server, the order goes through the desktop
// substitute, and the result comes back through the controller to the
// shop's follow-up. A failed SMS order is ordered again as a normal payment
// of the equal pack, which the mall then credits.
#include <httplib.h>

#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "moduleLobby/core/LobbyShop.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"

namespace ctrltest {
namespace {

constexpr int64_t kSmsMid = 7;

// The desktop substitute with an SMS channel that fails; a wallet payment
// tells the mall first, as a provider does, then succeeds.
class SmsFailingGap : public GapPluginProxy {
 public:
  std::vector<std::pair<std::string, Json>> orders;
  std::string mall;
  std::string uid;
  void pay(const Json& dict) override {
    orders.push_back({"pay", dict});
    httplib::Client(mall).Post("/pay/order/notify", httplib::Params{{"uid", uid}, {"boxId", getString(dict, "boxId")}});
    GapPluginProxy::pay(dict);
  }
  void paySMS(const Json& dict) override {
    orders.push_back({"paySMS", dict});
    platform::scheduler().scheduleOnce(kGapPayDelay, [] {
      qap::session().onPayResult({{"PayResultCode", 1}, {"msg", "短信发送失败"}, {"payInfo", Json::object()}});
    });
  }
};

Json pack(int64_t boxid, int64_t coins, const Json& mids, int havePhone) {
  Json pm = Json::array();
  for (const Json& m : mids) pm.push_back({{"mid", m}, {"serialno", "S" + m.dump()}});
  return {{"boxid", boxid}, {"boxname", std::to_string(coins / 10000) + "万游戏币"}, {"icon", ""}, {"desc", "d"},
          {"serino", "s"}, {"price", coins / 10000}, {"content", Json::array({{{"idx", 0}, {"num", coins}}})},
          {"pmList", pm}, {"havePhone", havePhone}, {"isYd", 1}, {"isLt", 1}, {"isDx", 1}, {"gmDay", 0},
          {"firstMoney", 0}};
}

class PurchaseTest : public CtrlTest {
 protected:
  // Frames with real I/O between them; the mall's credits reach the lobby server.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    return ioFrameUntil(done, maxFrames, [this] {
      for (const auto& credit : web.takeCredits()) {
        peer->account(credit.uid)->money += credit.coins;
        peer->pushUserDataChange(credit.uid);
      }
    });
  }
  std::shared_ptr<engine::Node> popBoxNode(const std::string& name) {
    auto* sm = SceneManager::current();
    auto v = sm && sm->currentPage ? sm->currentPage->view : nullptr;
    return v && v->nodePopBox ? v->nodePopBox->findDescendantByName(name) : nullptr;
  }
  int64_t coins() { return getInt64(field(gBaseLogic->lobbyLogic->user().record(), "ply_lobby_data_"), "money_"); }

  ddzpeer::WebPeer web;
};

TEST_F(PurchaseTest, FailedSmsOrderIsPaidAgainNormallyAndTheMallCreditsTheCoins) {
  // Box 104 sells by SMS and by wallet; box 105 is the same goods for the wallet only.
  web.set("shop/0", Json::array({pack(104, 60000, {kSmsMid, 2}, 1), pack(105, 60000, {2}, 0)}));
  web.set("doubleChest", Json::array({104}));  // a double-value pack
  web.pointUrlTable();
  auto& c = makeController();
  startPeer();
  c.run();
  auto shopOf = [&] { return lobbyShopOf(*c.lobbyLogic); };
  ASSERT_TRUE(shopOf());

  // The device's pay methods: an SMS channel beside the wallets.
  auto gap = std::make_shared<SmsFailingGap>();
  gap->workingFolder = [] { return std::string("/x"); };
  gap->mall = web.url("");
  auto& m = *c.MBPluginManager;
  m.pluginProxy = gap;
  m.payMidUse = {{"SMS", kSmsMid, ""}, {"Normal", 2, "IAPAlipay"}};
  m.payMidUseBuilt = true;
  m.IAPSmsUseMid = kSmsMid;
  m.IAPSmsType = "SmsAny";
  m.IAPType = "IAPAlipay";
  m.distributions["quickpay"] = true;

  ASSERT_TRUE(runUntil([&] { return c.lobbyLogic->userHasLogined(); }));
  ASSERT_TRUE(runUntil([&] { return lobbyShopOf(*c.lobbyLogic) && lobbyShopOf(*c.lobbyLogic)->lists().payItemSMSCounter > 0; }));
  gap->uid = asString(field(c.lobbyLogic->user().record(), "ply_guid_"));
  const int64_t before = coins();

  // Quick pay offers the SMS pack; the player confirms the SMS box.
  shopOf()->quickPayByMoney(50000, 3);
  EXPECT_EQ(shopOf()->lastPayBoxId, 104);
  EXPECT_TRUE(gap->orders.empty());  // nothing is charged before the confirmation
  tapNode(popBoxNode("btnConfirm"));
  ASSERT_EQ(gap->orders.size(), 1u);
  EXPECT_EQ(gap->orders[0].first, "paySMS");
  EXPECT_EQ(c.inPayBox(), 1);

  // The SMS failure comes back through the controller: the order goes again
  // as a normal payment of the equal pack after the half second.
  ASSERT_TRUE(runUntil([&] { return gap->orders.size() == 2; }));
  EXPECT_EQ(gap->orders[1].first, "pay");
  EXPECT_EQ(getInt64(gap->orders[1].second, "boxId"), 104);
  EXPECT_FALSE(shopOf()->lastPayBoxId.has_value());
  EXPECT_TRUE(logged("ordering box 104 again as a normal payment"));
  EXPECT_FALSE(onScreen("短信发送失败"));  // retried, so no failure box

  // The mall credits the coins, twice over for the double offer; the lobby
  // half pushes the record; the success pop-up names the pack's coins.
  ASSERT_TRUE(runUntil([&] { return coins() == before + 120000; }));
  ASSERT_TRUE(runUntil([&] { return c.inPayBox() == 0; }));
  EXPECT_TRUE(onScreen("支付成功")) << ::testing::PrintToString(screenTexts());
  // The shop's double-value mark of the order doubles the coins named.
  EXPECT_TRUE(onScreen("120000")) << ::testing::PrintToString(screenTexts());
  EXPECT_FALSE(c.lobbyLogic->state().isDoublePay());
  EXPECT_EQ(web.count("/pay/order/notify"), 1u);
}

// Without a second pay method nothing is ordered again: the failure is shown.
TEST_F(PurchaseTest, FailedSmsOrderWithoutAnotherMethodShowsTheFailure) {
  web.set("shop/0", Json::array({pack(104, 60000, {kSmsMid}, 1)}));
  web.pointUrlTable();
  auto& c = makeController();
  startPeer();
  c.run();
  auto gap = std::make_shared<SmsFailingGap>();
  gap->workingFolder = [] { return std::string("/x"); };
  auto& m = *c.MBPluginManager;
  m.pluginProxy = gap;
  m.payMidUse = {{"SMS", kSmsMid, ""}};
  m.payMidUseBuilt = true;
  m.IAPSmsUseMid = kSmsMid;
  m.IAPSmsType = "SmsAny";
  m.distributions["quickpay"] = true;
  ASSERT_TRUE(runUntil([&] { return lobbyShopOf(*c.lobbyLogic) && lobbyShopOf(*c.lobbyLogic)->lists().payItemSMSCounter > 0; }));

  lobbyShopOf(*c.lobbyLogic)->quickPayByMoney(50000, 3);
  tapNode(popBoxNode("btnConfirm"));
  ASSERT_TRUE(runUntil([&] { return c.inPayBox() == 0; }));
  advance(1);
  EXPECT_EQ(gap->orders.size(), 1u);
  EXPECT_TRUE(onScreen("短信发送失败")) << ::testing::PrintToString(screenTexts());
}

}  // namespace
}  // namespace ctrltest
