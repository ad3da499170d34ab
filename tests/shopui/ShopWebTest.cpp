// The local server's shop services as a client sees them over HTTP: the
// charge record checks the ticket and lists the orders the mall credited,
// the limit text comes with or without its tips, the pack lists name icons
// on this server, and the icons are images.
#include <gtest/gtest.h>
#include <httplib.h>

#include "peer/ShopWeb.h"
#include "peer/WebPeer.h"

namespace {

TEST(ShopWeb, TheChargeRecordChecksTheTicketAndListsThePaidOrders) {
  ddzpeer::WebPeer web;
  ASSERT_TRUE(web.listening());
  httplib::Client c(web.url(""));
  const std::string pid = "1000000000000001", ticket = "A1B2C3D4E5F60718293A4B5C6D7E8F01";
  auto record = [&](const std::string& t) {
    auto r = c.Get("/pay/vou/order/list?pid=" + pid + "&ticket=" + t + "&pn=com.ddzonline.ddz");
    return r && r->status == 200 ? *parseJson(r->body) : Json();
  };
  EXPECT_EQ(record(ticket)["resultList"], Json::array()) << "nothing paid yet";
  ASSERT_TRUE(c.Post("/pay/order/notify", httplib::Params{{"uid", pid}, {"boxId", "102"}}));
  ASSERT_TRUE(c.Post("/pay/order/notify", httplib::Params{{"uid", "1000000000000002"}, {"boxId", "101"}}));
  const Json mine = record(ticket);
  ASSERT_EQ(mine["resultList"].size(), 1u) << mine.dump();
  EXPECT_EQ(mine["resultList"][0]["boxId"], 102);
  EXPECT_EQ(mine["resultList"][0]["desc"], "5万游戏币");
  EXPECT_EQ(mine["resultList"][0]["status"], 0);
  EXPECT_FALSE(record("WRONG").contains("resultList"));
  EXPECT_FALSE(record("").contains("resultList"));
  EXPECT_EQ(web.shop().historyAsked(), 4u);
  EXPECT_EQ(web.shop().historyRefused(), 2u);
}

TEST(ShopWeb, TheLimitTextThePackIconsAndTheirAddresses) {
  ddzpeer::WebPeer web;
  ASSERT_TRUE(web.listening());
  httplib::Client c(web.url(""));
  auto limit = [&] {
    auto r = c.Post("/web/get/consumelimit/tips", httplib::Params{{"pn", "x"}, {"version", "1"}});
    return r ? *parseJson(r->body) : Json();
  };
  EXPECT_EQ(limit()["tips"], ddzpeer::ShopWeb::kDefaultTips);
  web.set("consumeLimit", {{"ret", 0}});
  EXPECT_FALSE(limit().contains("tips"));

  auto list = c.Post("/pay/shop/box/list", httplib::Params{{"boxtype", "0"}});
  ASSERT_TRUE(list);
  const Json sl = (*parseJson(list->body))["sl"];
  ASSERT_FALSE(sl.empty());
  const std::string icon = sl[0]["icon"];
  EXPECT_EQ(icon, web.url("/pay/icon/101.png"));
  auto image = c.Get("/pay/icon/101.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  EXPECT_EQ(image->body.substr(1, 3), "PNG");
}

}  // namespace
