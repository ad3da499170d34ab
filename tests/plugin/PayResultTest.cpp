// The manager's own steps of a pay result, whatever follow-up the lobby
// registers: the wait layer released, the pay box closed, the pay-duration
// timer ended; the follow-up itself is the shop's (tests/shop/PayResultTest).
#include "PluginFakes.h"

using namespace plugintest;

namespace {

class PayResultTest : public PluginFixture {
 protected:
  std::shared_ptr<MBPluginManager> m;
  std::vector<int64_t> followedUp;
  void SetUp() override {
    PluginFixture::SetUp();
    proxy->simType = "1";
    m = loaded({{{"name", "IAPSky"}, {"type", "10"}, {"mid", "8"}, {"SmsTyp", "0"}},
                {{"name", "IAPAlipay"}, {"type", "3"}, {"mid", "2"}},
                {{"name", "IAPWeixin"}, {"type", "3"}, {"mid", "111"}}});
    m->LoadpayList();
    m->setPayFollowUp([this](MBPluginManager&, const MBPluginManager::PayOutcome& o) { followedUp.push_back(o.code); });
  }
  Json result(int code, const std::string& msg = "", int64_t box = 0) {
    return Json{{"PayResultCode", code}, {"msg", msg}, {"payInfo", {{"boxid", std::to_string(box)}}}};
  }
};

TEST_F(PayResultTest, EveryResultReleasesTheWaitLayerAndClosesThePayBox) {
  for (const int code : {5, 6, 1, 0}) {
    SCOPED_TRACE(code);
    host->calls.clear();
    followedUp.clear();
    app->payBox = 1;
    m->onPayResult(result(code, "m"));
    EXPECT_TRUE(host->has("unblockUI"));
    EXPECT_EQ(app->payBox, 0);
    EXPECT_EQ(followedUp, std::vector<int64_t>{code});
  }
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
  m->onPayResult(result(0, "ok", 1));
  EXPECT_TRUE(host->has("unblockUI"));
  EXPECT_EQ(app->payBox, 0);
  EXPECT_TRUE(followedUp.empty());
  EXPECT_TRUE(logged("no follow-up registered"));
}

}  // namespace
