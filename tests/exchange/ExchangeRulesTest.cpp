// The prize exchange's rules as tables: grid rows, stock, prices and
// holdings, record contents, refusal texts, the gift-code box's commands in
// each environment with test mode on and off, the signatures, and the older
// exchange's dates and refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "moduleLobby/exchange/ExchangeRules.h"
#include "platform/Crypto.h"

namespace {

using namespace exchange;

// The row count is half the goods rounded up: five goods need three rows, the last with only a
// left half, and an empty list needs none.
TEST(ExchangeRules, GridRowsHoldTwoGoodsEach) {
  const std::pair<long, long> cases[] = {{0, 0}, {1, 1}, {2, 1}, {4, 2}, {5, 3}};
  for (auto [n, rows] : cases) EXPECT_EQ(goodsRows(n), rows) << n;
}

// `index` names the paying item, 56 for vouchers and 80 for ingots. For 57, which is neither, the
// helpers fall back differently: the price still reads as ingots, 99 of each cannot pay a price of
// 1, and the shortage text names both items.
TEST(ExchangeRules, StockPricesAndHoldings) {
  struct Case {
    Json goods;
    bool stock;
    std::string requirement;
    int64_t vouchers, ingots;
    // Independent of stock: the first row is sold out yet affordable, since 20 vouchers cover a
    // price of 10.
    bool affordable;
  } cases[] = {
      {{{"index", 56}, {"vou", 10}, {"left", 0}}, false, "10话费券", 20, 0, true},
      {{{"index", 56}, {"vou", 20}, {"left", "0"}}, false, "20话费券", 20, 0, true},  // price equal to the holding
      {{{"index", 56}, {"vou", 21}, {"left", "3"}}, true, "21话费券", 20, 99, false},
      {{{"index", 80}, {"vou", 3}, {"left", 1}}, true, "3元宝", 0, 3, true},
      {{{"index", 80}, {"vou", 4}, {"left", 1}}, true, "4元宝", 99, 3, false},
      {{{"index", 57}, {"vou", 1}, {"left", 1}}, true, "1元宝", 99, 99, false},  // neither paying item
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inStock(c.goods), c.stock) << c.goods.dump();
    EXPECT_EQ(requirementText(c.goods), c.requirement);
    // Both holdings are plain integers, so swapping them would compile. The rows with 99 of the
    // wrong item catch that: 99 ingots must not pay for 21 vouchers when 20 are held.
    EXPECT_EQ(affordable(c.goods, c.vouchers, c.ingots), c.affordable) << c.goods.dump();
  }
  EXPECT_EQ(shortageText(56), "您的话费券数量不够！");
  EXPECT_EQ(shortageText(80), "您的元宝数量不够！");
  EXPECT_EQ(shortageText(57), "您的话费券和元宝不够！");
  // The count may be a number or a text, like `left` above, and both must read the same.
  EXPECT_EQ(stockText(7), "剩余：7张");
  EXPECT_EQ(stockText("7"), "剩余：7张");
}

// The first comma becomes a line break and everything from the second comma on is dropped, so 已到账
// disappears. Text without a comma, empty included, passes unchanged.
TEST(ExchangeRules, RecordContentShowsTwoPartsAtMost) {
  EXPECT_EQ(recordContent("等待发货"), "等待发货");
  EXPECT_EQ(recordContent("手机号,充值10元"), "手机号\n充值10元");
  EXPECT_EQ(recordContent("手机号,充值10元,已到账"), "手机号\n充值10元");
  EXPECT_EQ(recordContent(""), "");
}

// For -1 the paying item picks the text. The unlisted -9 gets the same ingot text as -1, so an
// unknown code still shows a refusal.
TEST(ExchangeRules, RefusalTexts) {
  const std::tuple<int, bool, const char*> cases[] = {
      {-2, false, "签名错误或者请求过于频繁。"}, {-3, false, "此商品不存在。"}, {-4, true, "不满足兑换条件。"},
      {-5, false, "扣除道具失败。"},           {-1, false, "您没有话费卡了。"}, {-1, true, "您的元宝不够了。"},
      {-9, true, "您的元宝不够了。"}};
  for (auto [ret, ingot, text] : cases) EXPECT_EQ(exchangeRefusalText(ret, ingot), text) << ret;
}

TEST(ExchangeRules, GiftCodeBoxCommands) {
  struct Case {
    std::string text;
    // The same order as the braces handed to readGiftCodeBox below; all three are bools, so a swap
    // would compile unnoticed.
    bool testMode, official, older;
    Command expected;
  } cases[] = {
      // Test mode off: every command and bare word is an ordinary code.
      {"~~#~~qxk", false, true, false, Command::Redeem},
      {"~~#~~zdn", false, false, false, Command::Redeem},
      {"qxj", false, false, false, Command::Redeem},
      {"wqz", false, false, false, Command::Redeem},
      // Test mode on: the prefixed commands in any environment.
      {"~~#~~qxj", true, true, false, Command::SwitchOfficial},
      {"~~#~~qxk", true, true, false, Command::SwitchTest},
      {"~~#~~qxw", true, false, false, Command::SwitchMirror},
      {"~~#~~qwv", true, true, false, Command::ShowVersion},
      {"~~#~~pja", true, true, false, Command::UpgradeOfficial},
      {"~~#~~pjb", true, true, false, Command::UpgradeTest},
      {"~~#~~pjc", true, true, false, Command::UpgradeMirror},
      {"~~#~~zdn", true, true, false, Command::SuperLogOn},
      {"~~#~~zdf", true, true, false, Command::SuperLogOff},
      {"~~#~~xyz", true, false, false, Command::Redeem},
      // Bare words only outside the official environment.
      {"qxj", true, true, false, Command::Redeem},
      {"qxj", true, false, false, Command::SwitchOfficial},
      {"qxk", true, false, false, Command::SwitchTest},
      {"qxw", true, false, false, Command::SwitchMirror},
      {"wqz", true, true, false, Command::Redeem},
      {"wqz", true, false, false, Command::VersionBox},
      // Blanks and empty text.
      {"", true, true, false, Command::Invalid},
      {"", false, true, false, Command::Invalid},
      {" ABC", false, true, false, Command::Invalid},
      {"AB C", true, false, false, Command::Invalid},
      {"AB\xe3\x80\x80" "C", false, true, false, Command::Invalid},
      {"A&B#C", false, true, false, Command::Redeem},
      // The older screen: no validation and no bare words.
      {"", false, true, true, Command::Redeem},
      {"A B", false, true, true, Command::Redeem},
      {"qxj", true, false, true, Command::Redeem},
      {"~~#~~qwv", true, true, true, Command::ShowVersion},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readGiftCodeBox(c.text, {c.testMode, c.official, c.older}), c.expected)
        << '"' << c.text << "\" test " << c.testMode << " official " << c.official << " older " << c.older;
  // Upgrades and log switches end the client, while an environment switch keeps it running and
  // returns to the login.
  EXPECT_TRUE(endsClient(Command::UpgradeTest));
  EXPECT_TRUE(endsClient(Command::SuperLogOff));
  EXPECT_FALSE(endsClient(Command::SwitchTest));
}

TEST(ExchangeRules, SignaturesCoverTheTextsAsTyped) {
  // The key follows the code directly, without a separator or name, and "&" and "#" are signed
  // raw. Escaping the code before signing would give another digest.
  EXPECT_EQ(giftCodeSign("1001", 10, "A&B#C", "KEY"), platform::md5Hex("uid=1001&gameid=10&giftkey=A&B#CKEY"));
  EXPECT_EQ(exchangeTicket("1001", "com.pkg", "K"), platform::md5Hex("uid=1001&pn=com.pkg&key=K"));
  EXPECT_EQ(promotionSign("1001", "abc"), platform::md5Hex("uid=1001&key=abc"));
  EXPECT_EQ(promotionSign("1001", "abc").size(), 32u);
}

TEST(ExchangeRules, OlderExchangeDatesAndRefusals) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv; afterwards `old` only
  // tells whether TZ was set at all.
  const std::string saved = old ? old : "";
  setenv("TZ", "Asia/Shanghai", 1);
  // Makes the C library reread TZ, so the expected local times don't depend on the machine's zone.
  tzset();
  // 2027-01-03 09:05:00 in Shanghai (UTC+8) is 01:05 UTC.
  EXPECT_EQ(recordDate(1798938300), "1-3 9:5");
  // 3 h 50 min after 9:5 is 12:55; month, day, hour and minute carry no leading zeros.
  EXPECT_EQ(recordDate(1798938300 + 3 * 3600 + 50 * 60), "1-3 12:55");
  // An unset TZ is removed again, as an empty value is a different setting. The checks before this
  // are EXPECTs, which continue after a failure; an ASSERT would return early and leave Shanghai
  // time to later tests.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();

  // For -2 the flag decides whether the customer-service hint is appended; the older exchange
  // page's test drives it through SHOW_SIGNED.
  EXPECT_EQ(goldRefusalText(-2, true), "不存在该ID的实物 或者实物剩余数为0 请联系客服");
  EXPECT_EQ(goldRefusalText(-2, false), "不存在该ID的实物 或者实物剩余数为0");
  EXPECT_EQ(goldRefusalText(-3, false), "您的元宝不够,游戏中完成任务可获得元宝");
  EXPECT_EQ(goldRefusalText(-4, true), "兑换失败,请重试");
  EXPECT_EQ(goldRefusalText(-1, true), "您的元宝不够或者没有话费卡了");
}

}  // namespace
