// The shop's rules without a screen: which packs a pay method may buy on the
// coin and prop tabs, the order of the shared method list for the shop and
// the chooser, a pack's text, the VIP privileges and arrows, and the buy
// image's tap guard.
#include <gtest/gtest.h>

#include "moduleLobby/shop/ShopRules.h"

namespace {

using namespace shoprules;

// Calls the shop's rule functions directly on a small catalogue and three pay methods, comparing
// results mostly as lists of box ids so that order counts too. For the tabs, selectPayType() first
// settles the type of the remembered method, checkPayType() narrows the catalogue with it, and
// tabPacks() splits the result into coins and props. The sorting, text and VIP rules are checked
// on their own with literal values. TapGuard is the one piece that keeps state between calls:
// began() starts a touch, moved() and ended() follow it, and lastWasTap() can be asked afterwards.
Json pack(int64_t box, const std::string& name, double price, const Json& content, const Json& mids, int phone = 0) {
  Json pm = Json::array();
  for (const Json& m : mids) pm.push_back({{"mid", m}, {"serialno", "S"}});
  return {{"boxid", box}, {"boxname", name}, {"price", price}, {"content", content}, {"pmList", pm},
          {"payidList", mids}, {"havePhone", phone}, {"desc", "说明" + std::to_string(box)}};
}
Json coins(int64_t n) { return Json::array({{{"idx", 0}, {"num", n}}}); }

// Reduces packs to their ids in list order, so a comparison catches a wrong order as well as a
// wrong choice.
std::vector<int64_t> boxes(const Json& list) {
  std::vector<int64_t> out;
  for (const Json& p : list) out.push_back(getInt64(p, "boxid"));
  return out;
}

// A catalogue with coin packs, prop packs, a pack of both and one name twice.
Json catalogue() {
  // Boxes 1 and 5 share a name and price but not a method, which is what the one-pack-per-name row
  // needs. Box 4 holds coins and an item, so it belongs on both tabs.
  return Json::array({
      pack(1, "6万金币", 6, coins(60000), {2, 111}),
      pack(2, "记牌器", 3, Json::array({{{"idx", 2}, {"num", 5}}}), {2}),
      pack(3, "2万金币", 2, coins(20000), {8}, 1),
      pack(4, "大礼包", 10, Json::array({{{"idx", 0}, {"num", 100000}}, {{"idx", 1}, {"num", 3}}}), {111, 8}, 1),
      pack(5, "6万金币", 6, coins(60000), {8}, 1),
  });
}

// Gives the tests a vector they can keep in a variable, as the sort functions reorder their
// argument in place.
std::vector<PayMethod> methods(std::initializer_list<PayMethod> list) { return list; }
// The ids 8, 2 and 111 are the ones the catalogue's packs list, so changing one here changes which
// packs match.
const PayMethod kSms{"SMS", 8, ""}, kAli{"Normal", 2, "IAPAlipay"}, kWx{"Normal", 111, "IAPWeixin"};

TEST(ShopTabs, PacksOfTheMethodInUseAsATableOverTheDevicesMethods) {
  struct Case {
    const char* what;
    std::vector<PayMethod> device;
    int64_t payMid;
    std::string payType;
    bool perPack;
    // Expected ids run by rising price, and equal prices keep catalogue order: with no method the
    // coin tab is 3, 1, 5, 4 for prices 2, 6, 6, 10.
    std::vector<int64_t> coinTab, propTab;
  } cases[] = {
      {"no method: the whole catalogue", {}, 0, "", false, {3, 1, 5, 4}, {2, 4}},
      {"SMS only: SMS-payable packs of the SMS method", {kSms}, 8, "SMS", false, {3, 5, 4}, {4}},
      {"a normal method: its packs, SMS or not", {kSms, kAli, kWx}, 111, "Normal", false, {1, 4}, {4}},
      {"a remembered method the device lacks: none", {kSms, kAli}, 75, "Normal", false, {}, {}},
      {"per-pack choice: one pack per name", {kSms, kAli}, 2, "Normal", true, {3, 1, 4}, {2, 4}},
  };
  for (const Case& c : cases) {
    const auto type = selectPayType(c.payMid, c.payType, c.device);
    // For id 0 the type is given outright, so that row does not depend on selectPayType(). An id
    // the device lacks gives no type, and the list comes out empty. With perPack the id does not
    // filter: box 3 accepts just 8 yet stays in the row for method 2, while box 5 goes because box
    // 1 already has its name.
    const Json list = checkPayType(catalogue(), c.payMid, c.perPack, c.payMid == 0 ? std::optional<std::string>("Normal") : type);
    EXPECT_EQ(boxes(tabPacks(list, true)), c.coinTab) << c.what;
    EXPECT_EQ(boxes(tabPacks(list, false)), c.propTab) << c.what;
  }
  // A null catalogue must come back as an empty array, not as null.
  EXPECT_EQ(checkPayType(Json(), 0, false, "Normal"), Json::array()) << "no catalogue yet";
}

TEST(ShopTabs, SelectPayTypeIsNormalWithoutAMethodAndNoneForAMethodNotOnTheDevice) {
  EXPECT_EQ(selectPayType(0, "", {}), "Normal");
  EXPECT_EQ(selectPayType(8, "SMS", {kSms, kAli}), "SMS");
  // Id and type have to match together: 2 is on the device, but as Normal.
  EXPECT_EQ(selectPayType(2, "SMS", {kSms, kAli}), std::nullopt) << "the id with another type";
  EXPECT_EQ(selectPayType(111, "Normal", {kSms, kAli}), std::nullopt);
}

TEST(ShopMethods, TheShopPutsSmsFirstAndTheChooserTheDefaultThen2Then111) {
  auto shop = methods({kWx, kAli, kSms});
  sortSmsFirst(shop);
  EXPECT_EQ(shop[0].mid, 8);
  // The Normal methods keep the order they were given in, 111 before 2, so this sort does nothing
  // but bring SMS forward.
  EXPECT_EQ(shop[1].mid, 111);

  auto chooser = methods({kWx, kSms, kAli});
  // No method has the id -2, so the fixed order 2, 111, then the rest shows by itself.
  sortByPriority(chooser, -2);
  EXPECT_EQ(chooser[0].mid, 2);
  EXPECT_EQ(chooser[1].mid, 111);
  EXPECT_EQ(chooser[2].mid, 8);
  sortByPriority(chooser, 8);
  EXPECT_EQ(chooser[0].mid, 8) << "payMidDefault of a method the device has comes first";
  EXPECT_EQ(chooser[1].mid, 2);

  // Name, price and coins are the same in all three, leaving the first method id to decide: 111,
  // 8, 2 becomes 2, 111, 8, which is boxes 3, 1, 2.
  Json packs = Json::array({pack(1, "a", 1, coins(1), {111}), pack(2, "a", 1, coins(1), {8}),
                            pack(3, "a", 1, coins(1), {2})});
  sortPacksByFirstMid(packs);
  EXPECT_EQ(boxes(packs), (std::vector<int64_t>{3, 1, 2}));
}

TEST(ShopPackText, CoinsItemsAndDoubleOffers) {
  // The return type is spelled out because the branches return string literals and nullopt, from
  // which a lambda cannot deduce one type. An index without a name, such as 99, is left out of the
  // text.
  auto names = [](int index) -> std::optional<std::string> {
    if (index == 2) return "记牌器";
    if (index == 1) return "喇叭";
    if (index == 5) return "表情";
    return std::nullopt;
  };
  struct Case {
    Json content;
    // Doubling applies to coins and items alike: 15000 coins and 3 of index 2 read as 3万 and 6,
    // followed by the once-only note.
    bool doubled;
    std::string text;
  } cases[] = {
      {coins(5000), false, "含5000金币"},
      {coins(15000), false, "含1.5万金币"},
      {coins(20000), false, "含2万金币"},
      {coins(12345), false, "含1.2345万金币"},
      {Json::array({{{"idx", 0}, {"num", 15000}}, {{"idx", 2}, {"num", 3}}}), true, "含3万金币,记牌器6个\n(限购一次)"},
      {Json::array({{{"idx", 0}, {"num", 10000}}, {{"idx", 1}, {"num", 2}}, {{"idx", 5}, {"num", 1}}}), false,
       "含1万金币,喇叭2个,招财猫表情包"},
      {Json::array({{{"idx", 0}, {"num", 10000}}, {{"idx", 99}, {"num", 2}}}), false, "含1万金币"},
      {Json::array({{{"idx", 2}, {"num", 3}}}), false, "说明7"},
      {Json::array({{{"idx", 2}, {"num", 3}}}), true, "含,记牌器6个\n(限购一次)"},
  };
  // The box id 7 matters: an undoubled pack without coins falls back to its desc, which pack()
  // makes from the id, hence "说明7".
  for (const Case& c : cases)
    EXPECT_EQ(packText(pack(7, "p", 1, c.content, {2}), c.doubled, names), c.text) << c.content.dump();
  // The comma turns into a line break, the break already there stays, and one more closes the
  // text.
  EXPECT_EQ(descLines("含3万金币,记牌器6个\n(限购一次)"), "含3万金币\n记牌器6个\n(限购一次)\n");
  // The price is used twice, as the total fee and as the fee per message, since one message is
  // sent.
  EXPECT_EQ(smsConfirmText("2万金币", "2", ""),
            "尊敬的用户，点击确定即同意购买2万金币，信息费2元，需发送1条短信，2元/条（不含通信费）。确认购买？");
  // A service number adds its own clause and changes the punctuation before the closing question.
  EXPECT_EQ(smsConfirmText("2万金币", "2", "400"),
            "尊敬的用户，点击确定即同意购买2万金币，信息费2元，需发送1条短信，2元/条（不含通信费），客服电话：400，确认购买？");
}

TEST(ShopVip, PrivilegesArrowsAndCheckedServerValues) {
  EXPECT_EQ(vipPrivileges(1).size(), 2u);
  EXPECT_EQ(vipPrivileges(4).back().desc, "签到奖励多1千");
  EXPECT_EQ(vipPrivileges(5).back().icon, "vipicon11");
  EXPECT_EQ(vipPrivileges(9).size(), 8u);
  EXPECT_EQ(vipPrivileges(10)[4].desc, "签到奖励多1万");
  // Levels run from 1 to 10; outside that range the list is empty, not that of the nearest level.
  EXPECT_TRUE(vipPrivileges(0).empty());
  EXPECT_TRUE(vipPrivileges(11).empty());
  // The arrows go round: left of 1 is 10, and right of 10 is 1.
  EXPECT_EQ(vipLeft(1), 10);
  EXPECT_EQ(vipLeft(5), 4);
  EXPECT_EQ(vipRight(10), 1);
  EXPECT_EQ(vipRight(3), 4);
  // Server values are clamped to 0 to 10, and numeric text is accepted. Text that is no number
  // becomes 0, a level without privileges.
  EXPECT_EQ(checkedVipLevel(Json(12)), 10);
  EXPECT_EQ(checkedVipLevel(Json(-3)), 0);
  EXPECT_EQ(checkedVipLevel(Json("7")), 7);
  EXPECT_EQ(checkedVipLevel(Json("x")), 0);
  // The rate is held within 0 to 100 but keeps its fraction, so 42.5 passes unchanged.
  EXPECT_EQ(checkedVipRate(Json(250)), 100);
  EXPECT_EQ(checkedVipRate(Json(-1)), 0);
  EXPECT_EQ(checkedVipRate(Json(42.5)), 42.5);
}

TEST(ShopTapGuard, ATouchThatStraysMoreThanTwoPointsAnyWayOrEndsOffTheControlIsNoTap) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> path;  // began, moved..., ended
    bool onControl, tap;
  } cases[] = {
      {"still", {{100, 100}, {100, 100}}, true, true},
      {"2 right", {{100, 100}, {102, 100}, {102, 100}}, true, true},
      {"2 left, 2 up", {{100, 100}, {98, 102}, {98, 102}}, true, true},
      {"3 right", {{100, 100}, {103, 100}, {103, 100}}, true, false},
      {"3 left", {{100, 100}, {97, 100}, {97, 100}}, true, false},
      {"3 down", {{100, 100}, {100, 97}, {100, 97}}, true, false},
      {"300 down", {{100, 400}, {100, 250}, {100, 100}}, true, false},
      {"away and back", {{100, 100}, {100, 140}, {100, 100}}, true, false},
      {"ends 3 up without a move", {{100, 100}, {100, 103}}, true, false},
      {"ends off the control", {{100, 100}, {100, 100}}, false, false},
  };
  for (const Case& c : cases) {
    // A fresh guard for each row, so a stray in one path cannot affect the next.
    TapGuard g;
    g.began(c.path.front().first, c.path.front().second);
    // Passes on just the points between first and last. A two-point path therefore makes no
    // moved() call, and ended() must measure the distance itself, as in the row that ends 3 up.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) g.moved(c.path[i].first, c.path[i].second);
    // The limit of 2 is inclusive and applies to each axis: 2 left and 2 up is about 2.8 in a
    // straight line and still a tap. Coming back does not undo a stray: the path that goes 40 away
    // and returns to its start is refused.
    EXPECT_EQ(g.ended(c.path.back().first, c.path.back().second, c.onControl), c.tap) << c.what;
    EXPECT_EQ(g.lastWasTap(), c.tap) << c.what;
  }
  TapGuard g;
  // True by default, so a click that arrives with no touch before it is not turned down.
  EXPECT_TRUE(g.lastWasTap()) << "before any touch";
  g.began(100, 100);
  g.moved(100, 110);
  EXPECT_FALSE(g.ended(100, 110, true));
  // began() has to clear the stray of 10 left by the touch before, or one drag would block the
  // taps after it.
  g.began(200, 200);
  EXPECT_TRUE(g.ended(200, 200, true)) << "a new touch starts afresh";
}

}  // namespace
