// The lobby's choice among the standing offers, as a table: the first-recharge
// switch, the once-pack list absent, empty and full, month cards off, the
// month-card status and the price of the first card.
#include "shop/ShopFixture.h"
#include "qapFW/util/Config.h"

namespace shoptest {
namespace {

class OfferChoiceTest : public ShopTest {
 protected:
  void TearDown() override {
    IS_SHOUCHONG = saved;
    ShopTest::TearDown();
  }
  bool saved = IS_SHOUCHONG;
};

TEST_F(OfferChoiceTest, TheOfferPopUpsByFirstRechargeListCardStatusAndPrice) {
  const Json once = {{"701", pack(701, 60000, {2})}};
  struct Case {
    const char* what;
    bool shouChong;
    Json onceList;  // null: absent
    bool noMonthCard;
    int status;
    bool buyOnceDone, showDouble;
    const char* newLiBao;  // what showNewLiBaoLayer opens ("" nothing)
  } cases[] = {
      {"switch off", false, once, false, -1, true, true, "YueKaLayer"},
      {"list absent", true, Json(), false, -3, true, false, "YueKaLayer"},
      {"list empty", true, Json::object(), false, -2, true, true, "YueKaLayer"},
      {"a pack left", true, once, false, 0, false, true, "ShouChongLiBaoLayer"},
      {"a pack left, cards off", true, once, true, -1, false, true, "OnceLiBaoLayer"},
      {"nothing left, cards off", true, Json(), true, -1, true, false, ""},
      {"nothing left, card running", true, Json::object(), false, 0, true, false, "YueKaLayer"},
  };
  for (const Case& c : cases) {
    IS_SHOUCHONG = c.shouChong;
    shop->lists().paySaledOnceList = c.onceList;
    manager->distributions["noMonthCard"] = c.noMonthCard;
    shop->lists().monthCardStatus["currentStatus"] = c.status;
    EXPECT_EQ(shop->checkBuyOnce(), c.buyOnceDone) << c.what;
    EXPECT_EQ(shop->isShowShuangTanLiBao(), c.showDouble) << c.what;
    screens->calls.clear();
    shop->showNewLiBaoLayer();
    const std::string opened = screens->calls.empty() ? "" : screens->calls.back().first;
    EXPECT_EQ(opened, c.newLiBao) << c.what;
  }
  // The week card: a first card below 19 yuan, with month cards on.
  manager->distributions["noMonthCard"] = false;
  for (auto [price, week] : {std::pair{18, true}, std::pair{19, false}}) {
    shop->lists().payItemListByMonthCard = Json::array({pack(801, 10000, {2})});
    shop->lists().payItemListByMonthCard[0]["price"] = price;
    EXPECT_EQ(shop->checkZhouKa(), week) << price;
  }
  shop->lists().payItemListByMonthCard = Json::array();
  EXPECT_FALSE(shop->checkZhouKa()) << "no card pack";
}

}  // namespace
}  // namespace shoptest
