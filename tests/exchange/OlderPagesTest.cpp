// The older gift-code, promotion and exchange pages in the composed client,
// opened through their show operations against the local servers.
#include "ExchangeFixture.h"
#include "moduleLobby/exchange/OlderExchangePages.h"

#include <set>

namespace exchangetest {
namespace {

class OlderPagesTest : public ExchangeTest {
 protected:
  template <class V>
  std::shared_ptr<V> open(const std::string& show, const std::string& pageName) {
    lobby().show(show);
    EXPECT_TRUE(frameUntil([&] { return currentPageName() == pageName; }, 3)) << currentPageName();
    advance(0.5);
    settle(60);
    return std::dynamic_pointer_cast<V>(currentView());
  }
};

// No validation: an empty box is sent; the box takes eight characters; the
// tip has its blanks trimmed; a refusal is logged as a failure; the version
// command answers in test mode only.
TEST_F(OlderPagesTest, GiftCodePage) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto p = open<ActivationCodeScene>("showActivationCodeScene", "ActivationCodeScene");
  ASSERT_TRUE(p && p->codeBox);
  EXPECT_EQ(p->codeBox->getMaxLength(), 8);
  p->codeBox->setText("123456789");
  EXPECT_EQ(p->codeBox->getText(), "12345678");
  EXPECT_EQ(text(p->labelStringMsg), "激活码可在官方活动中获得，每个激活码只能使用一次。");
  p->codeBox->setText("");
  p->onPressCdkGet();
  settle(30);
  ASSERT_EQ(web->count("/web/gift/key/activation"), 1u);
  EXPECT_EQ(web->last("/web/gift/key/activation").params["giftkey"], "");
  EXPECT_TRUE(web->last("/web/gift/key/activation").signatureOk);
  EXPECT_TRUE(logged("====激活码无效:::兑换失败"));
  p->realClosePopBox();
  p->codeBox->setText("NORET");
  p->onPressCdkGet();
  settle(30);
  EXPECT_TRUE(logged("====无效的激活码:::兑换失败"));
  p->realClosePopBox();
  p->codeBox->setText("~~#~~qwv");
  p->onPressCdkGet();
  settle(30);
  EXPECT_EQ(web->count("/web/gift/key/activation"), 3u);
  IS_TEST_MODE = 1;
  p->realClosePopBox();
  p->onPressCdkGet();
  settle(10);
  EXPECT_EQ(web->count("/web/gift/key/activation"), 3u);
  EXPECT_TRUE(onScreen("游戏版本信息"));
}

// The own code is asked once at the opening and not again by the promotion
// tab once it arrived; the share button stays hidden; the side tabs load
// their lists once.
TEST_F(OlderPagesTest, PromotionPage) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto p = open<PromotionScene>("showPromotionScene", "PromotionScene");
  ASSERT_TRUE(p);
  webUntil([&] { return text(p->promoteLable) == "QH8866"; }, 200);
  EXPECT_EQ(web->count("/web/get/promotion/code"), 1u);
  EXPECT_FALSE(p->btnGotoPromote->isVisible());
  p->onPressPromote();
  settle(20);
  EXPECT_EQ(web->count("/web/get/promotion/code"), 1u);
  EXPECT_FALSE(p->btnGotoPromote->isVisible());
  p->onPressPartner();
  settle(30);
  EXPECT_TRUE(p->mypartner->isVisible());
  EXPECT_FALSE(p->gotoPromote->isVisible());
  EXPECT_FLOAT_EQ(p->slider->getPositionY(), p->partner->getPositionY());
  ASSERT_TRUE(table(p->partnertabView));
  EXPECT_EQ(table(p->partnertabView)->numberOfCells(), 3);
  p->onPressRecord();
  settle(30);
  EXPECT_EQ(table(p->recordtabview)->numberOfCells(), 2);
  p->onPressPartner();
  settle(20);
  EXPECT_EQ(web->count("/web/get/bound/friend/info.do"), 1u);
  EXPECT_EQ(PromotionScene::shareText("小明", "QH8866", "https://d.example/"),
            "您的好友 小明 邀请您加入青禾斗地主，邀请码：QH8866 游戏下载地址：https://d.example/，快和你的小伙伴一决高低吧！");
  // Binding: the older page's bound text after the pop-up.
  p->onPressBinding();
  EXPECT_TRUE(p->bindingNode->isVisible());
  p->partnerCodeBox->setText("HY2027");
  p->onPressCdkGet();
  settle(30);
  ASSERT_TRUE(popUp());
  closePopUp();
  settle(30);
  EXPECT_EQ(text(p->textLable), "你是欢乐豆豆的游戏伙伴，快去游戏吧！");
}

// Cards of both types in one list, drawn once all replies are in; a second
// press draws the held list; records of both kinds; the exchange sends no
// invented delivery details, and each refusal shows its text.
TEST_F(OlderPagesTest, ExchangePage) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto p = open<GoldExchangeScene>("showGoldExchangeScene", "GoldExchangeScene");
  ASSERT_TRUE(p && p->list);
  webUntil([&] { return table(p->tabViewLayer) != nullptr; }, 200);
  auto t = table(p->tabViewLayer);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->numberOfCells(), 4);
  EXPECT_EQ(web->count("/login/new/gateway/vou/goods/list"), 2u);
  p->onPressCard();
  settle(10);
  EXPECT_EQ(web->count("/login/new/gateway/vou/goods/types"), 1u);
  t = table(p->tabViewLayer);  // drawn again from the held list
  ASSERT_TRUE(t);
  EXPECT_EQ(t->numberOfCells(), 4);

  auto card = t->cellAtIndex(0);
  ASSERT_TRUE(card);
  auto button = std::dynamic_pointer_cast<engine::ControlButton>(card->findDescendantByName("btnExchange"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getTag(), 1);
  tapNode(button);
  settle(30);
  auto q = web->last("/login/new/gateway/vou/goods/newcharge");
  // The card lists keep their arrival order: the first row is the first card that came.
  auto held = p->getCtrller();
  ASSERT_TRUE(held);
  EXPECT_EQ(q.params["gid"], getString(held->data.rechargeCardDataList[0], "gid"));
  EXPECT_EQ(labelIn(card, "labelItemName"), getString(held->data.rechargeCardDataList[0], "sn"));
  for (const char* k : {"name", "address", "phone", "code"}) {
    EXPECT_TRUE(q.params.count(k)) << k;
    EXPECT_EQ(q.params[k], "") << k;
  }
  EXPECT_TRUE(logged("====兑换成功:::提示"));
  p->realClosePopBox();
  auto c = held;
  const bool signedBefore = SHOW_SIGNED;
  const std::tuple<int, bool, const char*> cases[] = {
      {-2, true, "不存在该ID的实物 或者实物剩余数为0 请联系客服"}, {-2, false, "不存在该ID的实物 或者实物剩余数为0"},
      {-3, false, "您的元宝不够,游戏中完成任务可获得元宝"}, {-4, false, "兑换失败,请重试"}, {-7, false, "您的元宝不够或者没有话费卡了"}};
  for (auto [ret, showSigned, expected] : cases) {
    SHOW_SIGNED = showSigned;
    web->set("goldRet", ret);
    c->exchargingGift(1, 2);
    settle(30);
    ASSERT_TRUE(popUp()) << ret;
    EXPECT_EQ(text(popUp()->labelTips), expected);
    closePopUp();
  }
  SHOW_SIGNED = signedBefore;

  // Records: both kinds together, each reply's rows in its own order, the
  // replies in the order they came (either may come first).
  auto record = [](const char* order, int status) {
    return Json{{"order", order}, {"timeStr", 1798765200}, {"desc", "话费卡"}, {"status", status}};
  };
  web->set("orderRecords/0", Json::array({record("NO003", 0), record("NO001", 0)}));
  web->set("orderRecords/1", Json::array({record("NO102", -1), record("NO101", -1), record("NO103", -1)}));
  p->onPressRecord();
  webUntil([&] { return table(p->tabViewLayer) && table(p->tabViewLayer)->numberOfCells() == 5; }, 200);
  ASSERT_TRUE(table(p->tabViewLayer));
  ASSERT_EQ(table(p->tabViewLayer)->numberOfCells(), 5);
  EXPECT_EQ(web->count("/login/query/pay/order/list"), 2u);
  std::vector<std::string> rows;
  auto records = table(p->tabViewLayer);
  for (long i = 0; i < 5; ++i) {
    records->setContentOffset(i < 3 ? records->minContainerOffset() : records->maxContainerOffset());
    rows.push_back(labelIn(records->cellAtIndex(i), "labelItemOrder"));
  }
  records->setContentOffset(records->minContainerOffset());
  const std::vector<std::string> type0First = {"NO003", "NO001", "NO102", "NO101", "NO103"};
  const std::vector<std::string> type1First = {"NO102", "NO101", "NO103", "NO003", "NO001"};
  EXPECT_TRUE(rows == type0First || rows == type1First) << testing::PrintToString(rows);
  advance(0.3);
  shot("older_exchange_records.png");
}

}  // namespace
}  // namespace exchangetest
