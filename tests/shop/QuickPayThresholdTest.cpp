// Quick pay's offer when a pack is worth exactly the coins needed: an SMS
// pack of exactly the need is enough, a normal pack must give more.
#include "ShopFixture.h"

using namespace shoptest;

namespace {

TEST_F(ShopTest, QuickPayWithAPackWorthExactlyTheNeed) {
  struct Case {
    const char* what;
    std::vector<Json> packs;
    int64_t need;
    std::string payTyp;
    int64_t boxid;
  };
  const Case cases[] = {
      {"SMS: exactly the need", {pack(1, 20000, {7}, 1), pack(2, 50000, {7}, 1)}, 20000, "SMS", 1},
      {"SMS: one coin more than a pack", {pack(1, 20000, {7}, 1), pack(2, 50000, {7}, 1)}, 20001, "SMS", 2},
      {"normal: exactly the need is not enough", {pack(3, 20000, {111}), pack(4, 50000, {111})}, 20000, "Normal", 4},
      {"normal: one coin less than a pack", {pack(3, 20000, {111}), pack(4, 50000, {111})}, 19999, "Normal", 3},
  };
  lobby->user().set("ply_lobby_data_", {{"money_", 100}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshShop();
    shop->onPaymentItems(0, {{"sl", Json(c.packs)}});
    screens->calls.clear();
    shop->quickPay(c.need, 0);
    const Json* r = screens->last("showSaledLayer");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["payTyp"], c.payTyp);
    EXPECT_EQ((*r)["data"]["boxid"], c.boxid);
    EXPECT_EQ((*r)["needGameMoney"], c.need);
  }
}

}  // namespace
