#include "PluginFakes.h"

using namespace plugintest;

namespace {

Json pack(int64_t box, const Json& price, const Json& content, const Json& payids = Json{2}, int firstMoney = 0) {
  return Json{{"boxid", box}, {"boxname", "包" + std::to_string(box)}, {"price", price}, {"firstMoney", firstMoney},
              {"content", content}, {"payidList", payids}, {"desc", "desc" + std::to_string(box)}};
}
const Json kCoins20k = Json::array({{{"idx", 0}, {"num", 20000}}});

class PayResultTest : public PluginFixture {
 protected:
  std::shared_ptr<MBPluginManager> m;
  void SetUp() override {
    PluginFixture::SetUp();
    proxy->simType = "1";
    m = loaded({{{"name", "IAPSky"}, {"type", "10"}, {"mid", "8"}, {"SmsTyp", "0"}},
                {{"name", "IAPAlipay"}, {"type", "3"}, {"mid", "2"}},
                {{"name", "IAPWeixin"}, {"type", "3"}, {"mid", "111"}}});
    m->LoadpayList();  // SMS 8, Normal 2 and 111
    installLobbyPayFollowUp(*m, host);
    host->items = Json::array({{{"index_", 0}, {"name_", "金币"}}, {{"index_", 58}, {"name_", "好牌卡"}},
                               {{"index_", 1}, {"name_", "喇叭"}}});
  }
  Json result(int code, const std::string& msg = "", int64_t box = 0) {
    return Json{{"PayResultCode", code}, {"msg", msg}, {"payInfo", {{"boxid", std::to_string(box)}}}};
  }
};

TEST_F(PayResultTest, EveryResultReleasesTheWaitLayerAndRaisesTheEvent) {
  struct Case {
    int code;
    bool offline, loggedIn;
    size_t alerts;
  };
  for (const Case c : {Case{5, false, true, 0}, Case{6, false, true, 1}, Case{1, true, true, 0}, Case{1, false, false, 0}}) {
    SCOPED_TRACE(c.code);
    host->events.clear();
    host->alerts.clear();
    host->calls.clear();
    app->payBox = 1;
    host->tehui = true;
    host->offline = c.offline;
    host->loggedIn = c.loggedIn;
    m->onPayResult(result(c.code, "m"));
    EXPECT_TRUE(host->has("unblockUI"));
    EXPECT_EQ(app->payBox, 0);
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].first, "MSG_change_chongzhi_btn");
    EXPECT_EQ(host->events[0].second, (Json{{"code", c.code}, {"msg", "m"}}));
    EXPECT_FALSE(host->tehui);
    EXPECT_EQ(host->alerts.size(), c.alerts);
    EXPECT_TRUE(host->pays.empty());
  }
}

TEST_F(PayResultTest, SubmittedOrderTextEndsWithThePhoneInSignedEditions) {
  m->onPayResult(result(6));
  SHOW_SIGNED = true;
  m->onPayResult(result(6));
  ASSERT_EQ(host->alerts.size(), 2u);
  EXPECT_EQ(host->alerts[0].first, "您的订单已提交，订单处理完成后，会通知您订单结果并发放所购物品");
  EXPECT_EQ(host->alerts[1].first,
            "您的订单已提交，订单处理完成后，会通知您订单结果并发放所购物品，如有充值问题，请联系客服400-000-0000");
}

TEST_F(PayResultTest, FailedSmsOrderIsRetriedAsNormalPaymentOfAnEqualPack) {
  host->coins = Json::array({pack(100, 6, kCoins20k, Json{8}),        // the failed SMS pack
                             pack(101, 6, kCoins20k, Json{8, "2"})});  // the same pack, payable normally
  host->lastBox = 100;
  m->onPayResult(result(1, "扣费失败"));
  ASSERT_EQ(host->pays.size(), 1u);
  EXPECT_EQ(asInt64(std::get<0>(host->pays[0])["boxid"]), 101);
  EXPECT_EQ(std::get<1>(host->pays[0]), "Normal");
  EXPECT_EQ(std::get<2>(host->pays[0]), 3);
  EXPECT_TRUE(host->alerts.empty());
  EXPECT_FALSE(host->lastBox);  // a retried order is not retried again
}

TEST_F(PayResultTest, RetrySearchRefusesPacksThatDiffer) {
  const Json twoEntries = Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 1}, {"num", 2}}});
  struct Case {
    const char* what;
    Json candidate;
  };
  const Case cases[] = {
      {"other price", pack(101, 8, kCoins20k, Json{2})},
      {"other first money", pack(101, 6, kCoins20k, Json{2}, 1)},
      {"other amount", pack(101, 6, Json::array({{{"idx", 0}, {"num", 10000}}}), Json{2})},
      {"more entries", pack(101, 6, twoEntries, Json{2})},
      {"fewer entries", pack(101, 6, Json::array(), Json{2})},
      {"no normal method", pack(101, 6, kCoins20k, Json{8})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host->alerts.clear();
    host->pays.clear();
    host->coins = Json::array({pack(100, 6, kCoins20k, Json{8}), c.candidate});
    host->coins[0]["payidList"] = Json{8};
    host->lastBox = 100;
    m->onPayResult(result(1, "扣费失败"));
    EXPECT_TRUE(host->pays.empty());
    ASSERT_EQ(host->alerts.size(), 1u);
    EXPECT_EQ(host->alerts[0], (std::pair<std::string, std::string>{"扣费失败", "支付提示"}));
  }
}

TEST_F(PayResultTest, FailedSmsOrderWithLongerContentIsNotMatchedByAShorterPack) {
  // The failed pack has more entries than the candidate: the candidate's own
  // entries all match, but it is still a different pack.
  const Json twoEntries = Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 58}, {"num", 1}}});
  host->coins = Json::array({pack(100, 6, twoEntries, Json{8}), pack(101, 6, kCoins20k, Json{2})});
  host->lastBox = 100;
  m->onPayResult(result(1, "扣费失败"));
  EXPECT_TRUE(host->pays.empty());
  EXPECT_EQ(host->alerts.size(), 1u);
}

TEST_F(PayResultTest, OneTimeAndMonthCardPacksReplaceTheCandidate) {
  host->coins = Json::array({pack(100, 6, kCoins20k, Json{2})});
  host->once = Json{{"200", pack(200, 1, kCoins20k, Json{8})}, {"201", pack(201, 1, kCoins20k, Json{111})}};
  host->lastBox = 200;
  m->onPayResult(result(1, "x"));
  ASSERT_EQ(host->pays.size(), 1u);
  EXPECT_EQ(asInt64(std::get<0>(host->pays[0])["boxid"]), 201);

  host->pays.clear();
  host->months = Json::array({pack(300, 30, kCoins20k, Json{8}), pack(301, 30, kCoins20k, Json{2})});
  host->lastBox = 300;
  m->onPayResult(result(1, "x"));
  ASSERT_EQ(host->pays.size(), 1u);
  EXPECT_EQ(asInt64(std::get<0>(host->pays[0])["boxid"]), 301);
}

TEST_F(PayResultTest, FailureAlertWithoutRetry) {
  host->coins = Json::array({pack(100, 6, kCoins20k, Json{8, 2})});
  // A normal order: lastPayBoxId unset.
  m->onPayResult(result(2, "取消"));
  EXPECT_EQ(host->alerts.size(), 1u);
  // Only one pay method.
  m->skipSmsPayMidList();
  m->payMidUse.resize(1);
  host->lastBox = 100;
  m->onPayResult(result(2, "取消"));
  EXPECT_EQ(host->alerts.size(), 2u);
  EXPECT_TRUE(host->pays.empty());
  EXPECT_TRUE(host->lastBox);  // the check stops before the box id is taken
}

TEST_F(PayResultTest, SuccessTextDescribesTheDoubledPack) {
  host->coins = Json::array({pack(100, 6, Json::array({{{"idx", 0}, {"num", 20000}}, {{"idx", 1}, {"num", 3}},
                                                      {{"idx", 99}, {"num", 1}}}))});
  host->shuangbei = 1;
  host->lastBox = 100;
  host->tehui = true;
  m->onPayResult(result(0, "ok", 100));
  ASSERT_EQ(host->alerts.size(), 1u);
  EXPECT_EQ(host->alerts[0].first, "支付成功,您购买了40000金币，6个喇叭。。");
  EXPECT_EQ(host->shuangbei, 0);
  EXPECT_FALSE(host->lastBox);
  EXPECT_TRUE(host->has("reqSaledOnceData"));
  EXPECT_TRUE(host->has("clearGameCoinShortage"));
  EXPECT_EQ(platform::userDefaults().getString("payday1001"), "0");
  EXPECT_EQ(platform::userDefaults().getInteger("paydayNeedMoney1001", -1), 0);

  SHOW_SIGNED = true;
  m->onPayResult(result(0, "ok", 100));
  EXPECT_EQ(host->alerts[1].first, "支付成功,您购买了20000金币，3个喇叭。,客服电话：400-000-0000");
}

TEST_F(PayResultTest, SuccessTextsOfMonthCardVipAndUnknownPacks) {
  host->coins = Json::array({pack(100, 6, kCoins20k)});
  host->months = Json::array({pack(100, 30, kCoins20k)});
  host->vips = Json::array({pack(400, 50, Json::array())});
  m->onPayResult(result(0, "ok", 100));
  m->onPayResult(result(0, "ok", 400));
  m->onPayResult(result(0, "ok", 999));
  ASSERT_EQ(host->alerts.size(), 3u);
  EXPECT_EQ(host->alerts[0].first, "支付成功,您购买了您购买的包100即将到账，请注意查收。");
  EXPECT_EQ(host->alerts[1].first, "支付成功,您购买了desc400。");
  EXPECT_EQ(host->alerts[2].first, "支付成功,您购买了。");
}

TEST_F(PayResultTest, FirstRechargeSuccessRaisesItsEventAtOnce) {
  host->shouChong = true;
  m->onPayResult(result(0, "ok", 1));
  EXPECT_FALSE(host->shouChong);
  EXPECT_TRUE(host->has("dropPaySaledOnceList"));
  ASSERT_EQ(host->eventsNow.size(), 1u);
  EXPECT_EQ(host->eventsNow[0].first, "MSG_BUY_ONCELIBAO");
}

TEST_F(PayResultTest, OfflineGameCreditsCoinsAndGoodCards) {
  host->offline = true;
  host->coins = Json::array({pack(100, 6, Json::array({{{"idx", 1}, {"num", 5}}, {{"idx", 0}, {"num", 20000}},
                                                      {{"idx", 58}, {"num", 3}}})),
                             pack(101, 6, Json::array({{{"idx", 58}, {"num", 2}}}))});
  platform::userDefaults().setInteger("p_money_4", -50);
  platform::userDefaults().setString("ply_guid_", "77");
  m->onPayResult(result(0, "ok", 100));
  EXPECT_EQ(platform::userDefaults().getInteger("p_money_4"), 20000);
  EXPECT_EQ(platform::userDefaults().getInteger("better_seat77"), 0);  // only the first counting entry
  m->onPayResult(result(0, "ok", 101));
  EXPECT_EQ(platform::userDefaults().getInteger("better_seat77"), 2);
  m->onPayResult(result(0, "ok", 555));  // no such pack: nothing credited
  EXPECT_EQ(platform::userDefaults().getInteger("p_money_4"), 20000);
  ASSERT_EQ(host->popups.size(), 2u);
  EXPECT_EQ(host->popups[0]["type"], 1006);
  EXPECT_EQ(host->popups[0]["msg"], "支付成功,您购买了5个喇叭，20000金币，3个好牌卡。");
  EXPECT_EQ(host->popups[1]["type"], 1008);
  EXPECT_TRUE(host->alerts.empty());
}

TEST_F(PayResultTest, SuccessAtTheTableClosesTheSpecialOffer) {
  host->page = "GameScene";
  host->specialOffers = true;
  m->onPayResult(result(0, "ok", 1));
  EXPECT_TRUE(host->has("reqSaledOnceData"));
  EXPECT_TRUE(host->has("removePopUp:SaledLayer"));
}

TEST_F(PayResultTest, PayDurationTimerEndsWithTheCode) {
  proxy->millis = 10;
  m->logEventLabelDurationMyBegin("payDuration");
  proxy->millis = 60;
  m->onPayResult(result(5));
  ASSERT_FALSE(proxy->events.empty());
  EXPECT_EQ(proxy->events[0], (std::tuple<int, std::string, std::string>{3, "payDuration", R"({"duration":50,"label":"res5"})"}));
}

TEST_F(PayResultTest, WithoutAFollowUpOnlyTheFrameworkStepsRun) {
  m->setPayFollowUp(nullptr);
  host->coins = Json::array({pack(1, 6, kCoins20k)});
  m->onPayResult(result(0, "ok", 1));
  EXPECT_TRUE(host->has("unblockUI"));
  EXPECT_EQ(app->payBox, 0);
  EXPECT_TRUE(host->events.empty());
  EXPECT_TRUE(host->alerts.empty());
  EXPECT_TRUE(logged("no follow-up registered"));

  // A follow-up whose lobby is gone drops the result with a line.
  auto gone = std::make_shared<RecordingHost>();
  installLobbyPayFollowUp(*m, gone);
  gone.reset();
  m->onPayResult(result(1, "x"));
  EXPECT_TRUE(logged("no lobby logic for the result"));
  EXPECT_TRUE(host->events.empty());
}

}  // namespace
