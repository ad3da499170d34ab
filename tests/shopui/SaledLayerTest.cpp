// What the quick-recharge and special-offer pop-up shows of a pack, as a
// table: the title by pay status, the coin text, the gift of a special
// offer, the item lines with their units, and the simple view of a
// coins-only quick recharge.
#include <gtest/gtest.h>

#include "moduleLobby/shop/SaledLayer.h"

namespace {

// Feeds hand-made packs and records to the static builders of three shop layers and compares the
// plain data they return with literals, so no layer is created here. The pop-up test passes a pay
// record, a pack and an item lookup to describe() and reads back its title, coin text, lines and
// simple flag. The mini-game test builds a map of packs and checks which cells come out and in
// what order. The last test pairs a catalogue with pay methods and follows which pack is listed
// under which method. Coins are content index 0 throughout; other indexes are items.
Json pack(const Json& content, const Json& desc = "说明") {
  return {{"boxid", 9}, {"boxname", "礼包"}, {"price", 6}, {"content", content}, {"desc", desc}};
}
// Index 99 is left out of the map on purpose: it yields an empty object, and the table then
// expects no line for it, not a blank one.
Json items(int index) {
  static const std::map<int, std::string> names = {{1, "喇叭"}, {2, "记牌器"}, {5, "表情"}, {7, "会员"}, {58, "好牌卡"}};
  auto it = names.find(index);
  // As the lobby's lookup answers an item the player has no record of.
  if (it == names.end()) return Json::object();
  return {{"index_", index}, {"name_", it->second}, {"url_", "http://img.local/i.png"}};
}

TEST(SaledLayerOffer, TitlesCoinsGiftsAndItemLinesAsATable) {
  const Json coins20000 = Json::array({{{"idx", 0}, {"num", 20000}}});
  struct Case {
    // Printed with a failed expectation, since the loop below checks all rows from the same few
    // lines.
    const char* what;
    Json record;
    Json pack;
    std::string title, money;
    std::vector<std::string> lines;
    // Being coins-only is not enough for the simple view: the showtab 2 row has the same 20000
    // coins as the typ 3 row and still expects false.
    bool simple;
  } cases[] = {
      {"special offer with a number desc", {{"tehuilibao", true}}, pack(coins20000, "5000"), "特惠礼包", "15000游戏币",
       {"赠送5000游戏币"}, false},
      {"special offer with a text desc", {{"tehuilibao", true}}, pack(coins20000, "超值好礼"), "特惠礼包", "20000金币",
       {"超值好礼"}, false},
      {"coins-only quick recharge", {{"typ", 3}}, pack(coins20000), "快捷充值", "20000金币", {}, true},
      {"pay status 2", {{"typ", 2}}, pack(coins20000), "游戏币不足", "20000金币", {}, true},
      {"items in 个 and 天", {{"typ", 0}},
       pack(Json::array({{{"idx", 0}, {"num", 10000}}, {{"idx", 1}, {"num", 2}}, {{"idx", 5}, {"num", 7}},
                         {{"idx", 7}, {"num", 30}}, {{"idx", 58}, {"num", 1}}, {{"idx", 99}, {"num", 1}}})),
       "快捷充值", "10000金币", {"喇叭2个", "表情7天", "会员30天", "好牌卡1个"}, false},
      {"the item offer", {{"showtab", 2}, {"typ", 0}}, pack(coins20000), "快捷充值", "20000金币", {}, false},
  };
  for (const Case& c : cases) {
    // A numeric desc on a special offer is a gift already counted in the pack: 20000 coins with
    // desc "5000" show as 15000 plus a line for 5000. A desc that is not a number leaves the 20000
    // whole and becomes the line itself.
    const auto o = SaledLayer::describe(c.record, c.pack, items);
    EXPECT_EQ(o.title, c.title) << c.what;
    EXPECT_EQ(o.moneyText, c.money) << c.what;
    std::vector<std::string> lines;
    // Compares the wording of the lines alone; the picture path is checked after the loop.
    for (const auto& l : o.lines) lines.push_back(l.msg);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(o.simple, c.simple) << c.what;
  }
  const auto gift = SaledLayer::describe({{"tehuilibao", true}}, pack(coins20000, "5000"), items);
  EXPECT_EQ(gift.lines.back().path, "images/DaoJu/daoju0.png");
}

}  // namespace

#include "moduleLobby/shop/AddMiniGameMoneyLayer.h"

namespace {

TEST(MiniGameMoney, TheFourDearestNormalPacksWithTheirGiftsAndCoinTexts) {
  // Amounts above ten thousand are divided by 10000, so 15000 gives 1.5万, but exactly 10000 is
  // still written out in full.
  EXPECT_EQ(addMiniGameMoneyLayerCtrller::coinText(100000), "10万");
  EXPECT_EQ(addMiniGameMoneyLayerCtrller::coinText(15000), "1.5万");
  EXPECT_EQ(addMiniGameMoneyLayerCtrller::coinText(8000), "8000");
  EXPECT_EQ(addMiniGameMoneyLayerCtrller::coinText(10000), "10000");
  Json normal = Json::object();
  // The prices are shuffled and the keys are text, where "100000" sorts before "20000", so neither
  // insertion nor key order can pass for order by price.
  for (int price : {1, 6, 30, 2, 50, 10}) {
    Json content = Json::array({{{"idx", 0}, {"num", price * 10000}}});
    // The comma keeps both pushes under the one if; with a semicolon the second item would go into
    // all six packs.
    if (price == 50) content.push_back({{"idx", 2}, {"num", 3}}), content.push_back({{"idx", 5}, {"num", 1}});
    normal[std::to_string(price * 10000)] = {{"boxid", price}, {"boxname", "包"}, {"price", price}, {"content", content}};
  }
  const Json cells = addMiniGameMoneyLayerCtrller::buildPageConfig(normal);
  // Asserted rather than expected because the lines below index into cells. Six packs go in, and
  // those priced 2 and 1 drop out.
  ASSERT_EQ(cells.size(), 4u);
  std::vector<int64_t> prices;
  for (const Json& c : cells) prices.push_back(getInt64(c, "payMoney"));
  EXPECT_EQ(prices, (std::vector<int64_t>{50, 30, 10, 6}));
  EXPECT_EQ(cells[0]["JiPaiQiNum"], 3);
  EXPECT_EQ(cells[0]["emotionCatNum"], 1);
  // Counts kinds of item, not units: three of index 2 and one of index 5 make 2, and the coins are
  // not counted.
  EXPECT_EQ(cells[0]["giftNum"], 2);
  EXPECT_EQ(cells[1]["giftNum"], 0);
  EXPECT_EQ(cells[1]["FakeMoneyNum"], 300000);
}

}  // namespace

#include "moduleLobby/shop/SaledMoneyLayer.h"

namespace {

TEST(SaledMoney, CardCoinsAndThePacksOfTheUsableMethods) {
  EXPECT_EQ(SaledMoneyLayer::cardCoins(15000), "1.5W");
  EXPECT_EQ(SaledMoneyLayer::cardCoins(8000), "8000");
  // cardCoins() takes a single amount, so the doubling to 30000 happens before the call.
  EXPECT_EQ(SaledMoneyLayer::cardCoins(30000), "3W") << "a double pack of 15000";
  EXPECT_EQ(SaledMoneyLayer::cardCoins(20000), "2W");
  // Makes a pack worth 10000 coins per unit of price; phone defaults to 0, meaning not payable by
  // SMS.
  auto pk = [](int64_t box, double price, const Json& mids, int phone = 0) {
    return Json{{"boxid", box}, {"price", price}, {"payidList", mids}, {"havePhone", phone},
                {"content", Json::array({{{"idx", 0}, {"num", int64_t(price * 10000)}}})}};
  };
  const Json catalogue = Json::array({pk(1, 2, {2, 111}), pk(2, 6, {8}, 1), pk(3, 10, {111}), pk(4, 1, {8}, 0)});
  const std::vector<PayMethod> methods{{"SMS", 8, ""}, {"Normal", 2, "IAPAlipay"}, {"Normal", 111, "IAPWeixin"}};
  auto boxes = [](const Json& list) {
    std::vector<std::string> out;
    // Joins box id and payTyp, so "2SMS" is box 2 offered through SMS. pk() sets no payTyp;
    // listPacks() adds it.
    for (const Json& p : list) out.push_back(std::to_string(getInt64(p, "boxid")) + getString(p, "payTyp"));
    return out;
  };
  // Box 1 appears twice because it accepts both 2 and 111, and both are in methods. Box 4 accepts
  // 8 but has havePhone 0, so SMS does not take it. Prices run 10, 6, 2, 2.
  EXPECT_EQ(boxes(SaledMoneyLayer::listPacks(catalogue, methods, 2, "Normal", false, false)),
            (std::vector<std::string>{"3Normal", "2SMS", "1Normal", "1Normal"}))
      << "each method takes its packs; SMS only those payable by phone";
  EXPECT_EQ(boxes(SaledMoneyLayer::listPacks(catalogue, methods, 2, "Normal", false, true)),
            (std::vector<std::string>{"1Normal", "1Normal", "2SMS", "3Normal"}))
      << "cheapest first with needOnce";
  // With method 111 alone, box 1 is listed once and SMS box 2 disappears; the order is still
  // dearest first.
  EXPECT_EQ(boxes(SaledMoneyLayer::listPacks(catalogue, methods, 111, "Normal", true, false)),
            (std::vector<std::string>{"3Normal", "1Normal"}))
      << "iOS: the chosen method alone";
}

}  // namespace
