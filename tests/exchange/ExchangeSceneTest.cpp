// The prize exchange in the composed client against the local servers: the
// lobby's buttons open it, the goods grid and the records come from the
// exchange service, exchanges of both paying items move their own labels,
// each refusal shows its text, the records toggle survives a visit to the
// promotion tab, and gift codes reach the service whole and signed, with the
// developer commands answering only in test mode.
#include "ExchangeFixture.h"

namespace exchangetest {
namespace {

using ExchangeSceneTest = ExchangeTest;

// Five goods give three rows, the third with only a left half; goods without
// stock (0 as a number and as text) have a disabled button; the counts are
// the player's vouchers (item 56) and ingots.
TEST_F(ExchangeSceneTest, ExchangeButtonOpensTheGrid) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p);
  EXPECT_EQ(text(p->numTicketsText), "20");
  EXPECT_EQ(text(p->numTicketsText2), "3");
  EXPECT_EQ(p->huafeiquan, 20);
  EXPECT_TRUE(shown(p->ticketExchangeLayer));
  EXPECT_FALSE(shown(p->tuiGuangNode));
  EXPECT_FALSE(p->ticketExchangeButton->isEnabled());
  auto t = table(p->ticketExchangeTableViewReference);
  ASSERT_TRUE(t);
  ASSERT_TRUE(webUntil([&] { return t->numberOfCells() == 3; }, 100));
  EXPECT_TRUE(goodsHalf(2, "left"));
  EXPECT_FALSE(goodsHalf(2, "right"));
  struct Row {
    long row;
    const char* half;
    const char* name;
    const char* requirement;
    const char* stock;
    bool enabled;
  } rows[] = {{0, "left", "10元话费", "10话费券", "剩余：25张", true},
              {0, "right", "20元话费", "20话费券", "剩余：8张", true},
              {1, "left", "50元话费", "50话费券", "剩余：0张", false},
              {1, "right", "精美礼品", "2元宝", "剩余：12张", true},
              {2, "left", "新春红包", "5元宝", "剩余：0张", false}};
  for (const Row& r : rows) {
    auto half = goodsHalf(r.row, r.half);
    ASSERT_TRUE(half) << r.name;
    EXPECT_EQ(labelIn(half, "typeDescriptionText0"), r.name);
    EXPECT_EQ(labelIn(half, "requirementText0"), r.requirement);
    EXPECT_EQ(labelIn(half, "numberText0"), r.stock);
    auto b = std::dynamic_pointer_cast<engine::ControlButton>(half->findDescendantByName("exchangeButton0"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->isEnabled(), r.enabled) << r.name;
  }
  // The goods pictures arrive from the server.
  webUntil([&] { return goodsHalf(0, "left")->findDescendantByName("picture") != nullptr; }, 300);
  EXPECT_TRUE(goodsHalf(0, "left")->findDescendantByName("picture"));
  advance(0.5);
  shot("exchange_grid.png");
}

// A voucher exchange at a price equal to the holding moves the voucher label
// and the cell's stock; an ingot exchange moves the ingot label and leaves
// the vouchers; both carry a ticket the service accepts.
TEST_F(ExchangeSceneTest, BothPayingItemsMoveTheirOwnLabels) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && table(p->ticketExchangeTableViewReference));
  ASSERT_NO_FATAL_FAILURE(pressGoods(0, "right"));  // 20 vouchers, 20 held
  ASSERT_EQ(web->count("/web/vou/goods/charge"), 1u);
  EXPECT_TRUE(web->last("/web/vou/goods/charge").signatureOk);
  EXPECT_EQ(web->last("/web/vou/goods/charge").params["gid"], "12");
  EXPECT_EQ(text(p->numTicketsText), "0");
  EXPECT_EQ(p->huafeiquan, 0);
  EXPECT_EQ(labelIn(goodsHalf(0, "right"), "numberText0"), "剩余：7张");
  EXPECT_EQ(text(p->numTicketsText2), "3");
  EXPECT_TRUE(logged("====兑换成功:::信息"));

  ASSERT_NO_FATAL_FAILURE(pressGoods(1, "right"));  // 2 ingots, 3 held
  ASSERT_EQ(web->count("/web/vou/goods/charge"), 2u);
  EXPECT_EQ(text(p->numTicketsText2), "1");
  EXPECT_EQ(text(p->numTicketsText), "0");
  EXPECT_EQ(labelIn(goodsHalf(1, "right"), "numberText0"), "剩余：11张");
  EXPECT_TRUE(logged("====兑换成功，请到兑换记录中查看发货进度。:::提示"));
  EXPECT_EQ(web->badSignatures(), 0u);

  // With no vouchers left the page refuses voucher goods itself.
  ASSERT_NO_FATAL_FAILURE(pressGoods(0, "left"));
  EXPECT_EQ(web->count("/web/vou/goods/charge"), 2u);
  ASSERT_TRUE(popUp());
  EXPECT_EQ(text(popUp()->labelTips), "您的话费券数量不够！");
  for (const std::string& line : logLines) EXPECT_EQ(line.find(getString(web->last("/web/vou/goods/charge").params, "ticket")), std::string::npos);
}

// Exchanges spend the account the lobby keeps: after all 20 vouchers the
// lobby's record and the server's hold 0, the reopened page shows 0 and
// refuses voucher goods itself; after an ingot exchange the page checks the
// ingots its label shows.
TEST_F(ExchangeSceneTest, ExchangesStaySpentInTheLobbysRecord) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && table(p->ticketExchangeTableViewReference));
  ASSERT_NO_FATAL_FAILURE(pressGoods(0, "right"));  // 20 vouchers, 20 held
  EXPECT_EQ(text(p->numTicketsText), "0");
  auto* account = peer->account(std::stoll(gapAccount().pid));
  ASSERT_TRUE(account);
  int64_t served = -1;
  for (const auto& i : account->items)
    if (getInt(i, "index_") == 56) served = getInt64(i, "num_");
  EXPECT_EQ(served, 0);
  ASSERT_TRUE(webUntil([&] { return lobby().itemCount(56) == 0; }, 100));

  // Two ingot goods of 2 with 3 held: the first passes, the second is refused
  // on the page, which checks the 1 its label shows.
  ASSERT_NO_FATAL_FAILURE(pressGoods(1, "right"));
  EXPECT_EQ(text(p->numTicketsText2), "1");
  EXPECT_EQ(account->gift, 1);
  const size_t asked = web->count("/web/vou/goods/charge");
  ASSERT_NO_FATAL_FAILURE(pressGoods(1, "right"));
  EXPECT_EQ(web->count("/web/vou/goods/charge"), asked);
  ASSERT_TRUE(popUp());
  closePopUp();
  ASSERT_TRUE(webUntil([&] { return getInt64(lobby().user().lobbyData(), "gift_") == 1; }, 100));

  // Reopened, the page shows what is left and asks the service for nothing it would refuse.
  tapNode(p->btnBack);
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));
  advance(2);
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  p = page();
  ASSERT_TRUE(p);
  EXPECT_EQ(text(p->numTicketsText), "0");
  EXPECT_EQ(text(p->numTicketsText2), "1");
  ASSERT_NO_FATAL_FAILURE(pressGoods(0, "left"));
  EXPECT_EQ(web->count("/web/vou/goods/charge"), asked);
}

// A gift code credits its coins to the account the lobby keeps, once: the
// lobby shows the coins the push brings; the same code a second time is refused.
TEST_F(ExchangeSceneTest, AGiftCodeCreditsItsCoinsOnce) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && p->inputText);
  const int64_t coins = lobby().coins();
  auto* account = peer->account(std::stoll(gapAccount().pid));
  ASSERT_TRUE(account);
  const int64_t served = account->money;
  p->inputText->setText("XINCHUN2027");
  ASSERT_NO_FATAL_FAILURE(touch(p->rootNode, "btnExchangeCode"));
  // The lobby's push of the coins and the web reply arrive in either order.
  ASSERT_TRUE(webUntil([&] { return lobby().coins() == coins + 2000 && logged("====兑换成功，获得2000金币:::兑换成功"); }));
  EXPECT_EQ(account->money, served + 2000);
  p->realClosePopBox();
  frame();
  p->inputText->setText("XINCHUN2027");
  ASSERT_NO_FATAL_FAILURE(touch(p->rootNode, "btnExchangeCode"));
  ASSERT_TRUE(webUntil([&] { return logged("====该激活码已被使用:::兑换失败"); }));
  settle(20);
  EXPECT_EQ(account->money, served + 2000);
  EXPECT_EQ(lobby().coins(), coins + 2000);
}

// Every ret of the exchange shows its own text, for voucher and ingot goods.
TEST_F(ExchangeSceneTest, EachRefusalShowsItsText) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && table(p->ticketExchangeTableViewReference));
  const std::tuple<int, const char*, const char*> cases[] = {
      {-2, "left", "签名错误或者请求过于频繁。"}, {-3, "left", "此商品不存在。"}, {-4, "left", "不满足兑换条件。"},
      {-5, "left", "扣除道具失败。"},           {-1, "left", "您没有话费卡了。"}, {-1, "right", "您的元宝不够了。"},
      {-4, "right", "不满足兑换条件。"}};
  for (auto [ret, half, expected] : cases) {
    web->set("exchangeRet", ret);
    ASSERT_NO_FATAL_FAILURE(pressGoods(half == std::string("left") ? 0 : 1, half));
    ASSERT_TRUE(popUp()) << ret << half;
    EXPECT_EQ(text(popUp()->labelTips), expected) << ret << half;
    closePopUp();
  }
  // Refusals leave the counts as they were.
  EXPECT_EQ(text(p->numTicketsText), "20");
  EXPECT_EQ(text(p->numTicketsText2), "3");
}

// Records, then the promotion tab, then the exchange tab button: the grid is
// shown while the toggle still reads "关闭明细", and its next press shows the
// records; every showing asks the service again.
TEST_F(ExchangeSceneTest, RecordsToggleAfterThePromotionTab) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p);
  tapNode(p->exchangeRecordButton);
  settle(40);
  EXPECT_EQ(p->exchangeRecordButton->getCurrentTitle(), "关闭明细");
  EXPECT_TRUE(shown(p->exchangeRecordLayer));
  EXPECT_FALSE(shown(p->ticketExchangeLayer));
  auto t = table(p->exchangeRecordTableViewReference);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->numberOfCells(), 2);
  EXPECT_EQ(labelIn(t->cellAtIndex(0), "contentText"), "手机号138****0000\n充值10元");
  EXPECT_EQ(labelIn(t->cellAtIndex(0), "statusText"), "已发货");
  EXPECT_EQ(labelIn(t->cellAtIndex(1), "contentText"), "等待发货");
  EXPECT_TRUE(web->last("/web/get/charge/list").signatureOk);

  p->onPressCodeTuiGuangButton();
  settle(40);
  EXPECT_TRUE(shown(p->tuiGuangNode));
  EXPECT_FALSE(shown(p->duiHuanNode));
  EXPECT_TRUE(p->ticketExchangeButton->isEnabled());
  const size_t goodsAsked = web->count("/web/get/goods/list");
  tapNode(p->ticketExchangeButton);
  settle(40);
  EXPECT_TRUE(shown(p->ticketExchangeLayer));
  EXPECT_FALSE(shown(p->exchangeRecordLayer));
  EXPECT_EQ(p->exchangeRecordButton->getCurrentTitle(), "关闭明细");
  EXPECT_EQ(web->count("/web/get/goods/list"), goodsAsked + 1);
  tapNode(p->exchangeRecordButton);
  settle(40);
  EXPECT_TRUE(shown(p->exchangeRecordLayer));
  EXPECT_EQ(web->count("/web/get/charge/list"), 2u);
  tapNode(p->exchangeRecordButton);
  settle(40);
  EXPECT_EQ(p->exchangeRecordButton->getCurrentTitle(), "兑换明细");
  EXPECT_TRUE(shown(p->ticketExchangeLayer));
  // Back to the lobby.
  tapNode(p->btnBack);
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3)) << currentPageName();
}

// Gift codes: "&" and "#" reach the service whole and signed over the code as
// typed; a refusal and a reply without ret are logged as failures; blanks and
// empty text are refused without a request; no reply is a network failure.
TEST_F(ExchangeSceneTest, GiftCodesReachTheServiceWhole) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && p->inputText);
  EXPECT_EQ(p->inputText->getMaxLength(), 128);
  auto redeem = [&](const std::string& code) {
    p->inputText->setText(code);
    p->onPressExchangeButton();
    settle(40);
  };
  const std::pair<const char*, const char*> cases[] = {
      {"XINCHUN2027", "====兑换成功，获得2000金币:::兑换成功"},
      {"USED2026", "====该激活码已被使用:::兑换失败"},
      {"NORET", "====激活码服务维护中:::兑换失败"},
      {"A&B#C=1", "====激活码无效:::兑换失败"}};
  size_t asked = 0;
  for (auto [code, line] : cases) {
    redeem(code);
    ASSERT_EQ(web->count("/web/gift/key/activation"), ++asked) << code;
    auto q = web->last("/web/gift/key/activation");
    EXPECT_EQ(q.params["giftkey"], code);
    EXPECT_TRUE(q.signatureOk) << code;
    EXPECT_TRUE(logged(line)) << line;
  }
  for (const char* bad : {"", " XINCHUN", "XIN CHUN"}) {
    redeem(bad);
    EXPECT_EQ(web->count("/web/gift/key/activation"), asked) << '"' << bad << '"';
  }
  EXPECT_TRUE(logged("====无效的激活码，\n请重新输入。:::提示"));
  // No reply.
  URL["CDKAWARD"] = "http://127.0.0.1:1/gift/key/activation?uid={pid}&ticket={ticket}&giftkey={cdk}&gameid={gameid}&sign={sign}";
  redeem("XINCHUN2027");
  webUntil([&] { return logged("====网络错误请重试:::兑换失败"); }, 200);
  EXPECT_TRUE(logged("====网络错误请重试:::兑换失败"));
  EXPECT_FALSE(logged("无效的激活码:::兑换失败"));
  // The ticket and the signature never reach the log.
  const auto q = web->last("/web/gift/key/activation");
  for (const std::string& l : logLines) {
    EXPECT_EQ(l.find(getString(q.params, "sign")), std::string::npos) << l;
    EXPECT_EQ(l.find(getString(q.params, "ticket")), std::string::npos) << l;
  }
}

// Developer commands: with test mode off every command is an ordinary gift
// code; with it on, a switch leaves for the login on the new environment and
// a start-up switch stores its user default and ends the client.
TEST_F(ExchangeSceneTest, DeveloperCommandsAnswerOnlyInTestMode) {
  IS_TEST_MODE.reset();
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && p->inputText);
  for (const char* code : {"~~#~~qxj", "~~#~~zdn", "qxj", "wqz"}) {
    p->inputText->setText(code);
    p->onPressExchangeButton();
    settle(30);
    EXPECT_EQ(web->last("/web/gift/key/activation").params["giftkey"], code);
  }
  EXPECT_EQ(web->count("/web/gift/key/activation"), 4u);
  EXPECT_FALSE(engine::director().endRequested());
  EXPECT_EQ(PLUGIN_ENV, ENV_TEST);

  IS_TEST_MODE = 1;
  p->inputText->setText("wqz");
  p->onPressExchangeButton();
  settle(10);
  EXPECT_TRUE(logged(":::网络错误"));
  p->inputText->setText("~~#~~zdn");
  p->onPressExchangeButton();
  EXPECT_EQ(web->count("/web/gift/key/activation"), 4u);
  EXPECT_TRUE(platform::userDefaults().getBool("superLog", false));
  EXPECT_TRUE(engine::director().endRequested());
}

// In the test environment with test mode on, the bare word switches to the
// official environment and the lobby shows the login again.
TEST_F(ExchangeSceneTest, BareWordSwitchesTheEnvironmentInTestMode) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  IS_TEST_MODE = 1;
  ASSERT_NO_FATAL_FAILURE(openFromLobby());
  auto p = page();
  ASSERT_TRUE(p && p->inputText);
  p->inputText->setText("qxj");
  p->onPressExchangeButton();
  frame();
  EXPECT_EQ(web->count("/web/gift/key/activation"), 0u);
  EXPECT_EQ(PLUGIN_ENV, ENV_OFFICIAL);
  EXPECT_EQ(platform::userDefaults().getInteger("LAST_PLUGIN_ENV", 0), ENV_OFFICIAL + 10);
  EXPECT_FALSE(lobby().userHasLogined());
}

}  // namespace
}  // namespace exchangetest
