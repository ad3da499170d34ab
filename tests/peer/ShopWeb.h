#pragma once
// The mall's shop services of the web half: the charge record
// (GET /pay/vou/order/list, the ticket checked against the test accounts;
// it lists the orders the payment notices paid), the daily spending-limit
// text (POST /web/get/consumelimit/tips, fixture "consumeLimit": the reply;
// unset: a tips text), and the pack icons (GET /pay/icon/<box>.png, our own
// art). Pack lists name their icons "icon/<box>.png"; the box list answers
// them as full addresses on this server.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace ddzpeer {

class WebPeer;

class ShopWeb {
 public:
  // The accounts' tickets by player id, from a test-accounts file.
  void loadTickets(const std::string& accountsPath);
  // Adds the routes to the server.
  void install(WebPeer& web);
  // A paid order (a payment notice credited it).
  void notePaid(int64_t uid, int64_t boxId, const std::string& boxName);

  // What the mall owes for a paid order of a box, from the web half's
  // fixtures (the caller holds their lock): a pack's coins, twice over while
  // it is a double offer ("doubleChest"), which then ends, as the offer is
  // once only; a month-card pack (box type 8) the card instead of its coins.
  // The price counts towards the recharge record ("payAward"). None: no pack.
  struct Settled {
    int64_t coins = 0;
    bool monthCard = false;
    std::string boxName;
  };
  static std::optional<Settled> settleOrder(Json& fixtures, int64_t boxId);
  // The recharge record a new player starts with: nothing paid yet, targets
  // of 10, 30 and 100 yuan, whose goods (coins and items) a claim pays.
  static Json sampleRechargeRecord();
  // The pack list with its relative icon names as addresses on this server.
  Json withIcons(Json packs, const std::string& base) const;

  // Requests of the charge record, and those whose ticket was refused.
  size_t historyAsked();
  size_t historyRefused();
  size_t limitAsked();
  // Claims of the cumulative-recharge reward (GET /web/get/pay/award.do,
  // fixture "payAwardClaim": the reply; unset: the record "payAward"
  // decides: an open target the total reaches is granted, marked claimed
  // and its coins credited; any other claim is refused with ret -1).
  size_t claims();

  static constexpr const char* kDefaultTips = "每日最高限额（3000）元";

 private:
  struct Order {
    int64_t uid = 0, boxId = 0;
    std::string order, desc, time;
  };
  std::mutex mu_;
  std::map<std::string, std::string> tickets_;
  std::vector<Order> orders_;
  size_t historyAsked_ = 0, historyRefused_ = 0, limitAsked_ = 0, claims_ = 0;
  int64_t next_ = 1;
};

}  // namespace ddzpeer
