// Pack lists, payment orders, month cards and one-time packs, the entry
// offers and the rating prompt.
#include "moduleLobby/core/LobbyShop.h"

#include <stdexcept>

#include <algorithm>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/PayFollowUp.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/OutsideInput.h"
#include "qapFW/util/UrlTable.h"

// The empty path is ruled out first, so the file system is asked only about a real name.
bool ShopScreens::isLocalFile(const std::string& path) { return !path.empty() && platform::fileExists(path); }

bool isBrowserUrl(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

namespace {

// The ids keep the order of pmList, which matters to payByFirstMid(): it pays by the first one.
// Anything but an array gives an empty array, so callers can store the result unchecked.
Json payidsOf(const Json& pmList) {
  Json ids = Json::array();
  if (pmList.is_array())
    for (const Json& e : pmList) ids.push_back(asInt64(field(e, "mid")));
  return ids;
}

// INT64_MIN stands in for an element that is no number, so a broken entry does not match an
// ordinary id. A missing list simply holds nothing.
bool holds(const Json& list, int64_t v) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&](const Json& e) { return asInt64(e, INT64_MIN) == v; });
}

// Leaves the pack with a content array in every case: a missing or wrong one becomes [], so later
// loops need no check. The stable sort keeps entries of equal idx in the server's order.
void sortContent(Json& pack) {
  Json& c = pack["content"];
  if (!c.is_array()) {
    c = Json::array();
    return;
  }
  std::stable_sort(c.begin(), c.end(),
                   [](const Json& a, const Json& b) { return asInt64(field(a, "idx")) < asInt64(field(b, "idx")); });
}

// The coins are the first content entry with idx 0. The fallback of -1 keeps an entry without an
// idx from passing as coins. A result of 0 keeps the pack out of the quick-pay tables.
int64_t coinsOf(const Json& pack) {
  const Json& c = field(pack, "content");
  if (c.is_array())
    for (const Json& e : c)
      if (asInt64(field(e, "idx"), -1) == 0) return asInt64(field(e, "num"));
  return 0;
}

// Entries of a map keyed by decimal coin amounts, in ascending amount.
std::vector<std::pair<int64_t, Json>> byAmount(const Json& map) {
  // The amounts are text keys, and text order would put "100000" before "60000"; quickPick() needs
  // them by number to find the smallest pack that is enough. Keys that are no number are passed
  // over.
  std::vector<std::pair<int64_t, Json>> out;
  if (map.is_object())
    for (auto it = map.begin(); it != map.end(); ++it)
      if (auto n = toInt64(Json(it.key()))) out.emplace_back(*n, it.value());
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace

// ---- Set-up ---------------------------------------------------------------------

LobbyShop::LobbyShop(std::weak_ptr<LobbyLogic> logic, std::shared_ptr<MBPluginManager> manager,
                     std::shared_ptr<ShopScreens> screens)
    : logic_(std::move(logic)),
      manager_(manager ? std::move(manager) : MBPluginManager::create()),
      screens_(std::move(screens)) {
  // The screens are used without a null check throughout the class, so a shop without them must
  // not come to exist. A missing manager, in contrast, is replaced by a new one.
  if (!screens_) throw std::invalid_argument("LobbyShop: no screens (ShopScreens)");
}

LobbyShop::~LobbyShop() = default;

// Needs a shop already owned by a shared_ptr, since weak_from_this() is empty before that; hence a
// step of its own and not part of the constructor. The handlers hold the shop weakly, so
// registering them does not keep it alive.
void LobbyShop::start() {
  auto l = logic();
  if (!l) return;
  std::weak_ptr<LobbyShop> weak = weak_from_this();
  // The manager's pay results end in the shop's follow-up.
  manager_->setPayFollowUp([weak](MBPluginManager& m, const MBPluginManager::PayOutcome& outcome) {
    // A pay result can arrive after the shop or its lobby is gone. Then there is nobody to follow
    // it up, and only its code is logged.
    auto s = weak.lock();
    auto lobby = s ? s->logic() : nullptr;
    if (lobby) shopPayFollowUp(*s, *lobby, m, outcome);
    else echoError("onPayResult: no lobby logic for the result (code %d)", outcome.code);
  });
  l->addLogicEvent("MSG_SOCK_pt_lc_get_zzyk_status_ack", [weak](const LogicEvent& e) {
    if (auto s = weak.lock()) s->pt_lc_get_zzyk_status_ack_handler(e.message);
  }, *this);
  l->addLogicEvent("MSG_SOCK_pt_lc_get_zzyk_award_ack", [weak](const LogicEvent& e) {
    if (auto s = weak.lock()) s->pt_lc_get_zzyk_award_ack_handler(e.message);
  }, *this);
  // The cumulative-recharge record is loaded at each login (and again after
  // each paid order, PayFollowUp.cpp), so that its pop-up opens on it.
  l->addLogicEvent("MSG_Socket_UserData", [weak](const LogicEvent&) {
    if (auto s = weak.lock()) s->getChongZhiJiangLiData();
  }, *this);
}

std::shared_ptr<LobbyShop> installLobbyShop(const std::shared_ptr<LobbyLogic>& logic,
                                            std::shared_ptr<MBPluginManager> manager,
                                            std::shared_ptr<ShopScreens> screens) {
  // The order matters: the shared_ptr must exist before start() takes weak pointers from it, and
  // the lobby must know the shop before events can reach it, so that lobbyShopOf() finds it from a
  // handler.
  auto shop = std::make_shared<LobbyShop>(logic, std::move(manager), std::move(screens));
  logic->setShop(shop);
  shop->start();
  return shop;
}

LobbyShop* lobbyShopOf(LobbyLogic& logic) { return logic.shop(); }

std::shared_ptr<LobbyLogic> LobbyShop::logic() { return logic_.lock(); }

// The timer is not cancelled when the shop goes; the job is then dropped at the lock. Jobs get the
// shop as an argument and should not capture this.
void LobbyShop::after(double seconds, std::function<void(LobbyShop&)> job) {
  std::weak_ptr<LobbyShop> weak = weak_from_this();
  platform::scheduler().scheduleOnce(seconds, [weak, job = std::move(job)] {
    if (auto s = weak.lock()) job(*s);
  });
}

// A reply that comes after the shop's end is dropped. The optional is passed on as it came, so
// each done must cope with an empty one. post() works the same way.
void LobbyShop::get(const std::string& url, std::function<void(LobbyShop&, const std::optional<Json>&)> done) {
  std::weak_ptr<LobbyShop> weak = weak_from_this();
  HTTPGetdataRequest(url, 0, [weak, done = std::move(done)](const std::optional<Json>& reply) {
    if (auto s = weak.lock()) done(*s, reply);
  });
}

void LobbyShop::post(const std::string& url, const Json& params,
                     std::function<void(LobbyShop&, const std::optional<Json>&)> done) {
  std::weak_ptr<LobbyShop> weak = weak_from_this();
  HTTPPostRequest(url, params, [weak, done = std::move(done)](const std::optional<Json>& reply) {
    if (auto s = weak.lock()) done(*s, reply);
  });
}

std::string LobbyShop::playerId() {
  auto l = logic();
  return l ? asString(l->user().guid()) : "";
}
std::string LobbyShop::ticket() {
  auto l = logic();
  return l ? l->user().ticket() : "";
}

// ---- Pack lists ---------------------------------------------------------------------

std::set<int64_t> LobbyShop::usableMids() {
  // Built from the manager's list at each call rather than kept, because that list can change, for
  // example through skipSmsPayMidList() in onPaymentItems().
  std::set<int64_t> mids;
  for (const PayMethod& m : manager_->getPayMidList()) mids.insert(m.mid);
  return mids;
}

// A forceusesimtyp other than 0 wins over the type the device reports; 0 counts as not set. An
// unreadable device type becomes 0, which matches none of the carrier flags 1 to 3 tested in
// onPaymentItems().
int LobbyShop::simType() {
  int sim = int(toInt64(manager_->getSimType()).value_or(0));
  if (auto forced = manager_->distNumber("forceusesimtyp"); forced && *forced != 0) sim = int(*forced);
  return sim;
}

// Keeps the pay entries whose mid the manager offers now, in their order. The result is always an
// array, so callers test it with empty() to learn whether a pack can be paid at all.
Json LobbyShop::cutToUsable(const Json& pmList) {
  Json out = Json::array();
  if (!pmList.is_array()) return out;
  auto mids = usableMids();
  for (const Json& e : pmList)
    if (mids.count(asInt64(field(e, "mid"), INT64_MIN))) out.push_back(e);
  return out;
}

void LobbyShop::requestHTTPPaymentItems(int boxType) {
  auto l = logic();
  if (!l) return;
  Json params = {{"boxtype", boxType}, {"pn", qap::appPackageName()},
                 {"uid", asString(l->user().guid())}, {"flag", CONFIG_REFRESH_SHOPITEM}};
  // Only the shop list of box type 0 carries the script version and the device id, and not while
  // checkingpay is set.
  if (boxType == 0 && !manager_->dist("checkingpay")) {
    params["version"] = SCRIPT_VERSION;
    params["imei"] = manager_->getDeviceIMEI();
  }
  // A missing reply is handed on as a null Json, which onPaymentItems() logs as having no list,
  // leaving the stored lists alone.
  post(urlTemplate("SHOPITEMS"), params,
       [boxType](LobbyShop& s, const std::optional<Json>& reply) { s.onPaymentItems(boxType, reply.value_or(Json())); });
  // A one-time wish: it is cleared before the shop opens, so the next list request does not open
  // it again. The shop opens without waiting for the reply.
  if (manager_->showShopSceneAfterLogin.value_or(false)) {
    manager_->showShopSceneAfterLogin.reset();
    screens_->showShopScene(Json::object());
  }
}

// Turns a reply into the lists the rest of the shop works on. The box type picks which list is
// replaced: 0 the coin packs with the quick-pay tables, 1 the VIP packs, 2 and 7 the one-time
// packs, 5 the special offers, 8 the month cards.
void LobbyShop::onPaymentItems(int boxType, const Json& reply) {
  auto l = logic();
  Json sl = field(reply, "sl");
  qap::keepAtMost(sl, "shop list");
  if (!l || !sl.is_array()) {
    echoInfo("shop list %d: no list in the reply", boxType);
    return;
  }
  // Every entry is checked before a list is replaced: a reply with an entry
  // that is not a pack record leaves the earlier lists as they were. (The
  // shop list of box type 0 passes such entries over.)
  if (boxType != 0) {
    for (size_t i = 0; i < sl.size(); ++i) {
      if (sl[i].is_object()) continue;
      echoError("shop list %d: entry %d is not a pack record; the earlier list is kept", boxType, int(i));
      return;
    }
  }
  auto forced = manager_->distNumber("forceusesimtyp");
  // Only 1, 2 and 3 count as a forced type here; with any other number the list is taken as it
  // came.
  const bool simForced = forced && *forced >= 1 && *forced <= 3;
  // Drops whole packs that have no usable pay method but leaves the pmList of the others uncut;
  // the cases that use it cut that themselves.
  auto usableOnly = [&](const Json& list) {
    Json out = Json::array();
    for (const Json& p : list)
      if (!cutToUsable(field(p, "pmList")).empty()) out.push_back(p);
    return out;
  };

  switch (boxType) {
    case 0: {
      Json list = simForced ? usableOnly(sl) : sl;
      lists_.payItemProp = Json::object();
      // The reply is the whole catalogue: a pack the mall withdrew is no
      // longer offered by quick pay or the mini-game packs either.
      lists_.payItemNormal = Json::object();
      lists_.payItemSMS = Json::object();
      // The counters go back with the tables they belong to: quickPick() looks at a counter first
      // and would otherwise search a table that is empty.
      lists_.payItemNormalCounter = lists_.payItemSMSCounter = 0;
      // Packs that lose their last pay method in the cut are left out here, so neither the tables
      // nor the lobby's pack list gets one that cannot be paid.
      Json kept = Json::array();
      for (Json p : list) {
        if (!p.is_object()) continue;
        p["pmList"] = cutToUsable(field(p, "pmList"));
        if (!p["pmList"].empty()) kept.push_back(std::move(p));
      }
      const auto& methods = manager_->getPayMidList();
      int64_t smsMid = 0, normalMid = 0;
      // One mid per kind, the last in the list: with normal 1, SMS 29 and normal 5 the result is
      // smsMid 29 and normalMid 5. Every type other than "SMS" counts as normal, and 0 means there
      // is none.
      for (const PayMethod& m : methods) (m.payTyp == "SMS" ? smsMid : normalMid) = m.mid;
      const int sim = simType();
      bool anySms = false;
      for (Json& p : kept) {
        // Built from the pmList already cut, so a hit in payidList below also means that the
        // method is usable.
        p["payidList"] = payidsOf(p["pmList"]);
        sortContent(p);
        const int64_t coins = coinsOf(p);
        // The pack's carrier flag must belong to the current SIM type: isYd for 1, isLt for 2,
        // isDx for 3. SIM type 0 suits no pack.
        const bool suits = (sim == 1 && getInt(p, "isYd") == 1) || (sim == 2 && getInt(p, "isLt") == 1) ||
                           (sim == 3 && getInt(p, "isDx") == 1);
        if (asInt64(field(p, "havePhone")) == 1 && suits) {
          if (smsMid != 0 && holds(p["payidList"], smsMid)) {
            // Set also for a pack without coins: it does not enter the table, but it can still be
            // paid by SMS, so the SMS methods must stay.
            anySms = true;
            if (coins > 0) {
              // The coin amount is the key, so of two packs with 60000 coins the later one stays,
              // while the counter reaches 2. The counter therefore only answers whether there is
              // anything in the table.
              lists_.payItemSMS[std::to_string(coins)] = p;
              ++lists_.payItemSMSCounter;
            }
          }
        } else {
          // Clearing the flag in the pack itself carries the decision on: pay() takes the SMS way
          // only with havePhone 1, so a pack for another carrier is paid normally.
          p["havePhone"] = 0;
        }
        // Independent of the SMS test, so a pack with both methods stands in both tables.
        if (coins > 0 && normalMid != 0 && holds(p["payidList"], normalMid)) {
          lists_.payItemNormal[std::to_string(coins)] = p;
          ++lists_.payItemNormalCounter;
        }
      }
      // Handed over after the loop, when havePhone, payidList and the sorted content are final.
      // The event goes out last, so that its listeners find tables and packs complete.
      l->notePaymentPacks(kept);
      if (!anySms) manager_->skipSmsPayMidList();
      l->dispatchLogicEvent("MSG_HTTP_ShopData");
      break;
    }
    case 1: {
      lists_.VIPItemList = Json::array();
      lists_.payVIPItemList = Json::object();
      for (Json p : sl) {
        p["payidList"] = payidsOf(field(p, "pmList"));
        // Keyed by the price as a whole number, the key VipPay() looks up. Of two packs at one
        // price the map keeps the later, while VIPItemList keeps both. The map gets a copy first,
        // because the list then takes p by move.
        lists_.payVIPItemList[std::to_string(asInt64(field(p, "price")))] = p;
        lists_.VIPItemList.push_back(std::move(p));
      }
      l->dispatchLogicEvent("MSG_HTTP_ShopDataVip");
      break;
    }
    case 5: {
      Json offers = Json::array();
      for (Json p : sl) {
        p["payidList"] = payidsOf(field(p, "pmList"));
        offers.push_back(std::move(p));
      }
      // These offers are kept by the lobby, not in lists_.
      l->noteSpecialOffers(std::move(offers));
      break;
    }
    case 2: {
      // Box types 2 and 7 fill the same table, so the reply that comes later replaces the other's
      // packs.
      lists_.paySaledOnceitems = Json::object();
      for (Json p : sl) {
        p["payidList"] = payidsOf(field(p, "pmList"));
        lists_.paySaledOnceitems[std::to_string(asInt64(field(p, "boxid")))] = std::move(p);
      }
      // With packs to offer and needSaled not set, the one-time data is asked for next; an empty
      // list or a set switch goes on to onShowQiaodaoLayerlast() at once.
      if (!sl.empty() && !manager_->dist("needSaled")) reqSaledOnceData();
      else l->onShowQiaodaoLayerlast();
      break;
    }
    case 7: {
      lists_.paySaledOnceitems = Json::object();
      lists_.paySaledOnceList = Json::object();
      for (Json p : sl) {
        p["payidList"] = payidsOf(field(p, "pmList"));
        p["pmList"] = cutToUsable(field(p, "pmList"));
        // Taken while p is still whole; the table below takes p by move.
        const std::string key = std::to_string(asInt64(field(p, "boxid")));
        // The list on sale holds only packs with a usable method and isBuy exactly 0; a missing
        // isBuy reads as -1 and keeps the pack out. checkBuyOnce(), onceLiBaoPay() and
        // startOrder() go by this list, while paySaledOnceitems keeps every pack.
        if (!p["pmList"].empty() && asInt64(field(p, "isBuy"), -1) == 0) lists_.paySaledOnceList[key] = p;
        lists_.paySaledOnceitems[key] = std::move(p);
      }
      if (manager_->dist("noMonthCard")) l->dispatchLogicEvent("MSG_Refrush_ShuangTan");
      break;
    }
    case 8: {
      Json list = simForced ? usableOnly(sl) : sl;
      for (Json& p : list) {
        p["boxtype"] = 8;
        p["pmList"] = cutToUsable(field(p, "pmList"));
        // The payidList is rebuilt only for a card with a content array; another card keeps what
        // the server sent, which hasPayIds() tests before a payment.
        if (field(p, "content").is_array()) {
          p["payidList"] = payidsOf(p["pmList"]);
          sortContent(p);
        }
      }
      lists_.payItemListByMonthCard = list;
      filterMonthCardByMid();
      // The online parameters' choice comes back with a usable card.
      Json& d = manager_->distributions;
      if (lists_.payItemListByMonthCard.empty()) d["noMonthCard"] = true;
      else d["noMonthCard"] = field(d, "noMonthCardTmp").is_null() ? Json(false) : field(d, "noMonthCardTmp");
      // Asked only once the cards are stored, because the answer's handler decides on visibility
      // by whether that list is empty.
      pt_cl_get_zzyk_status_req();
      break;
    }
    default:
      echoInfo("shop list %d: box type not handled", boxType);
  }
}

std::pair<bool, int64_t> LobbyShop::getPayInfoForProp(int index) {
  auto l = logic();
  if (!l) return {false, 0};
  const Json& packs = field(lists_.payItemProp, std::to_string(index));
  // No lobby, no pack under this index or no SIM gives {false, 0}. Otherwise the second value is
  // the first pack's price times 10000, so a price of 6 gives 60000.
  if (!packs.is_array() || packs.empty() || !manager_->getSimStatue()) return {false, 0};
  return {true, int64_t(asDouble(field(packs[0], "price")) * 10000)};
}

void LobbyShop::payForProp(int index) {
  auto l = logic();
  if (!l) return;
  const Json& packs = field(lists_.payItemProp, std::to_string(index));
  if (!packs.is_array() || packs.empty() || !manager_->getSimStatue()) return;
  if (asInt64(field(packs[0], "havePhone")) == 1) pay(packs[0], "SMS", 3);
}

void LobbyShop::filterMonthCardByMid() {
  auto l = logic();
  if (!l) return;
  // Collected aside and stored after the loop, since the loop runs over the very list it replaces.
  // The cards that stay are unchanged.
  Json kept = Json::array();
  for (const Json& p : lists_.payItemListByMonthCard)
    if (!cutToUsable(field(p, "pmList")).empty()) kept.push_back(p);
  lists_.payItemListByMonthCard = kept;
}

// ---- Orders ---------------------------------------------------------------------------

void LobbyShop::nativePay(const Json& order, bool sms) {
  if (sms) {
    auto l = logic();
    // The wait layer goes up for SMS orders unless the SMS type is IAPSky; a normal payment gets
    // none here.
    if (l && manager_->IAPSmsType != "IAPSky") l->prompts().blockUI("订单正在处理，请稍后！", false);
    manager_->paySMS(order);
  } else {
    manager_->pay(order);
  }
}

// Takes the purchase lock that pay() tests, and releases it after kOrderWait in case no result
// ever comes. Without that release one lost result would block all further purchases.
void LobbyShop::startOrder(int64_t boxId) {
  orderPending_ = true;
  if (lists_.paySaledOnceList.is_object() && lists_.paySaledOnceList.contains(std::to_string(boxId)))
    shouChongConfirm = true;
  // The serial ties the timer to its own order. If order 1 has ended and order 2 is running when
  // the first timer fires, it finds serial 2 instead of 1 and leaves the lock of order 2 alone.
  const uint64_t serial = ++orderSerial_;
  after(kOrderWait, [serial](LobbyShop& s) {
    if (s.orderPending_ && s.orderSerial_ == serial) {
      echoInfo("pay: no result for the order within %d s; purchases are open again", int(kOrderWait));
      s.orderPending_ = false;
    }
  });
}

// Builds the order record from a pack and starts it by SMS or normally. payType is only a wish: an
// SMS payment also has to meet the conditions below, otherwise the same pack goes the normal way.
void LobbyShop::pay(const Json& pack, const std::string& payType, int status) {
  auto l = logic();
  if (!l) return;
  if (orderPending_) {
    echoInfo("pay: an order waits for its result; box %d is not ordered", asInt64(field(pack, "boxid")));
    return;
  }
  manager_->logEventLabelDurationMyBegin("payDuration");
  // 0 counts as not given and becomes 1. The value reaches the host only with an SMS order; the
  // normal way overwrites it with 0.
  if (status == 0) status = 1;
  const int64_t boxId = asInt64(field(pack, "boxid"));
  Json c = {{"boxId", boxId},
            {"goodsLogo", getString(pack, "icon")},
            {"goodsName", getString(pack, "boxname")},
            {"desc", getString(pack, "desc")},
            {"serialno", getString(pack, "serino")},
            {"saleMoney", field(pack, "price")},
            {"isSmsQuickPay", status}};
  // Each pay method becomes a field of its own in the order: {mid: 29, serialno: "a"} turns into
  // "mid_29": "a".
  const Json& pm = field(pack, "pmList");
  if (pm.is_array())
    for (const Json& e : pm) c["mid_" + asString(field(e, "mid"))] = field(e, "serialno");
  c["havePhone"] = field(pack, "havePhone");
  qap::app().setInPayBox(1);
  // Written for each order, true or false, so that the mark of an earlier pack does not stay on
  // for this one.
  l->state().setDoublePay(holds(lists_.doubleChestids, boxId));

  // All four must hold: SMS wanted, quickpay switched on, the pack still marked havePhone, and the
  // SMS method in use among its pay ids.
  const bool sms = payType == "SMS" && manager_->dist("quickpay") && asInt64(field(pack, "havePhone")) == 1 &&
                   holds(field(pack, "payidList"), manager_->IAPSmsUseMid);
  if (sms) {
    chest = c;
    // The player always confirms an SMS payment, also where the host or a
    // switch would skip the box: nothing is charged without consent.
    std::string text = "尊敬的用户，你将通过短信购买" + getString(pack, "boxname") + "，等同于" +
                       asString(field(pack, "price")) + "元人民币（不含通信费）。点击确认购买";
    text += SHOW_SIGNED ? "，客服电话：" + l->contacts().phone + "。" : "。";
    // payByFirstMid() puts up a wait layer before it calls pay(); it has to go before the player
    // is asked to answer a box.
    l->prompts().unblockUI();
    std::weak_ptr<LobbyShop> weak = weak_from_this();
    l->prompts().confirmBox({text, "确定", "取消",
                         [weak, c] {
                           auto s = weak.lock();
                           // Tested again at the press, because time passes while the box is open
                           // and another order may have started. The lock is taken only now, so a
                           // cancelled box leaves purchases open.
                           if (!s || s->orderPending_) return;
                           s->startOrder(asInt64(field(c, "boxId")));
                           s->nativePay(c, true);
                         },
                         nullptr, ""});
    // Noted when the box is shown, not when it is confirmed. A normal order clears it.
    lastPayBoxId = boxId;
    return;
  }
  lastPayBoxId.reset();
  c["isSmsQuickPay"] = 0;
  chest = c;
  // The lock is taken before the delay, so a second press within kPayDelay is refused and does not
  // start a second payment.
  startOrder(boxId);
  after(kPayDelay, [c](LobbyShop& s) { s.nativePay(c, false); });
}

// Finds the pack for a wanted coin amount and hands it to act: SMS packs first, then normal ones,
// else a message. With skipMonthly, packs whose gmDay is not 0 are passed over. act runs before
// this returns, which is why callers may capture this.
void LobbyShop::quickPick(int64_t need, bool skipMonthly,
                          const std::function<void(const std::string& payType, const Json& pack)>& act) {
  auto l = logic();
  if (!l) return;
  // A player without a coin balance counts as not logged in and gets the login prompt instead of
  // an offer.
  if (field(l->user().lobbyData(), "money_").is_null()) {
    // The offline game's own login prompt (1005) while it runs.
    l->prompts().unblockUI();
    l->work().showYouXiTanChu({{"type", l->state().isRobot() ? 1005 : 1000}, {"msg", "请先登录！"}}, nullptr);
    return;
  }
  const auto fits = [skipMonthly](const Json& p) { return !skipMonthly || asInt64(field(p, "gmDay")) == 0; };
  if (lists_.payItemSMSCounter > 0 && manager_->dist("quickpay")) {
    // pick points into this local copy, so the pack given to act is valid only during the call;
    // whoever needs it longer must copy it.
    const auto packs = byAmount(lists_.payItemSMS);
    const Json* pick = nullptr;
    for (auto it = packs.begin(); it != packs.end() && !pick; ++it)
      if (it->first >= need && fits(it->second)) pick = &it->second;
    // When no pack is large enough the largest is offered, here even a monthly one that
    // skipMonthly would pass over.
    if (!pick && !packs.empty()) pick = &packs.back().second;
    if (pick) return act("SMS", *pick);
  }
  if (lists_.payItemNormalCounter > 0) {
    const auto packs = byAmount(lists_.payItemNormal);
    const Json* pick = nullptr;
    // Strictly more than needed, unlike the SMS search. For a need of 60000 with packs of 60000
    // and 120000, SMS offers the 60000 pack and the normal way the 120000 one.
    for (auto it = packs.begin(); it != packs.end() && !pick; ++it)
      if (it->first > need && fits(it->second)) pick = &it->second;
    // No pack above the need: the largest that passes the monthly test is taken, found from the
    // back of the ascending list. It may hold less than was asked for.
    for (auto it = packs.rbegin(); it != packs.rend() && !pick; ++it)
      if (fits(it->second)) pick = &it->second;
    l->prompts().unblockUI();
    if (pick) return act("Normal", *pick);
  }
  // No pack to offer: a wait layer the caller put up must not outlive the message.
  l->prompts().unblockUI();
  l->prompts().qapMessageBox("金币不足,请至商城充值.", "金币不足！");
}

// Only offers the pack in the sale pop-up, without monthly packs; quickPayByMoney() goes straight
// to pay() and allows them.
void LobbyShop::quickPay(int64_t need, int kind) {
  quickPick(need, true, [this, need, kind](const std::string& payType, const Json& pack) {
    onPayTips(kind, payType, pack, need);
  });
}

void LobbyShop::quickPayByMoney(int64_t amount, int status) {
  quickPick(amount, false, [this, status](const std::string& payType, const Json& pack) { pay(pack, payType, status); });
}

void LobbyShop::onPayTips(int kind, const std::string& payType, const Json& pack, int64_t need, bool signUp) {
  if (auto l = logic()) l->prompts().unblockUI();
  screens_->showSaledLayer(
      {{"typ", kind}, {"payTyp", payType}, {"data", pack}, {"needGameMoney", need}, {"isBaoMing", signUp}});
}

void LobbyShop::setIapTypeByMid(int64_t mid) {
  for (const PayMethod& m : manager_->getPayMidList())
    if (m.mid == mid) {
      // A method without an image prefix leaves IAPType as it was, and so does a mid that is not
      // in the list.
      if (!m.imgPrev.empty()) manager_->IAPType = m.imgPrev;
      return;
    }
}

namespace {
// The pack of the remembered pay method, else the first one.
const Json* choosePack(const std::vector<Json>& packs) {
  // The result points into packs, so the caller must keep that vector alive. Null is returned only
  // for an empty vector; a remembered method that no pack offers falls back to the first pack.
  if (packs.empty()) return nullptr;
  const int64_t mid = platform::userDefaults().getInteger("UserPayMid", -1);
  if (mid != -1)
    for (const Json& p : packs)
      if (holds(field(p, "payidList"), mid)) return &p;
  return &packs.front();
}

// The precondition of payByFirstMid(), which reads payidList[0] without a check of its own. Also
// covers the null of choosePack().
bool hasPayIds(const Json* p) { return p && field(*p, "payidList").is_array() && !field(*p, "payidList").empty(); }
}  // namespace

void LobbyShop::payByFirstMid(const Json& chosen) {
  auto l = logic();
  if (!l) return;
  l->prompts().blockUI();
  const int64_t mid = asInt64(chosen["payidList"][0]);
  setIapTypeByMid(mid);
  bool sms = false;
  // The first id decides the wish: if the manager lists that mid as SMS, pay() is asked for SMS,
  // but it still applies its own conditions.
  for (const PayMethod& m : manager_->getPayMidList()) sms = sms || (m.mid == mid && m.payTyp == "SMS");
  Json pack = chosen;
  pay(pack, sms ? "SMS" : "Normal", 3);
}

// The result tells whether month cards are on offer, not whether a payment began: it is also true
// when only the chooser or the "please wait" message was shown.
bool LobbyShop::monthCardPay() {
  const bool offered = lists_.payItemListByMonthCard.is_array() && !lists_.payItemListByMonthCard.empty();
  auto l = logic();
  if (!l || !offered) return offered;
  if (manager_->dist("paySelect")) {
    screens_->showDaoJuZhiFuXuanZe(lists_.payItemListByMonthCard);
    return true;
  }
  std::vector<Json> packs(lists_.payItemListByMonthCard.begin(), lists_.payItemListByMonthCard.end());
  const Json* p = choosePack(packs);
  if (!hasPayIds(p)) {
    l->prompts().qapMessageBox("数据正在读取中，请稍后再试。", "提示");
    return true;
  }
  payByFirstMid(*p);
  return true;
}

void LobbyShop::onceLiBaoPay() {
  auto l = logic();
  if (!l) return;
  std::vector<Json> packs;
  if (lists_.paySaledOnceList.is_object())
    for (auto& [k, v] : lists_.paySaledOnceList.items()) packs.push_back(v);
  const Json* p = choosePack(packs);
  // Tested before the chooser, so the chooser opens only once the picked pack has pay ids.
  // monthCardPay() opens its chooser without that test.
  if (!hasPayIds(p)) {
    l->prompts().qapMessageBox("数据正在读取中，请稍后再试。", "提示");
    return;
  }
  if (manager_->dist("paySelect")) {
    screens_->showDaoJuZhiFuXuanZe(Json(packs));
    return;
  }
  payByFirstMid(*p);
}

// Offers a pack that contains the item the player lacks. Candidates are the coin packs of box type
// 0 that hold the item and have a usable pay method.
void LobbyShop::buyItemEnough(int index) {
  auto l = logic();
  if (!l) return;
  std::vector<Json> kept;
  auto mids = usableMids();
  const Json coinPacks = l->paymentPacks();
  if (coinPacks.is_array())
    for (const Json& p : coinPacks) {
      const Json& c = field(p, "content");
      bool hasItem = c.is_array() && std::any_of(c.begin(), c.end(), [&](const Json& e) {
                       return asInt64(field(e, "idx"), -1) == index;
                     });
      const Json& pm = field(p, "pmList");
      bool usable = pm.is_array() &&
                    std::any_of(pm.begin(), pm.end(), [&](const Json& e) { return mids.count(asInt64(field(e, "mid"))); });
      if (hasItem && usable) kept.push_back(p);
    }
  const Json* chosen = nullptr;
  // There is no break, so the last candidate with havePhone 1 wins; without one the first
  // candidate is taken. chosen points into kept, which must not change from here on.
  for (const Json& p : kept)
    if (asInt64(field(p, "havePhone")) == 1) chosen = &p;
  if (!chosen && !kept.empty()) chosen = &kept.front();
  int64_t amount = 0;
  if (chosen)
    for (const Json& e : (*chosen)["content"])
      if (asInt64(field(e, "idx"), -1) == index) amount = asInt64(field(e, "num"));
  Json item = l->getItemInfoBuyItemId(index);
  if (!item.is_object() || getString(item, "name_").empty()) {
    screens_->alertbox("道具不存在", 0);
    return;
  }
  // An amount of 0 also covers the case without any candidate, so chosen is not null once this
  // test is passed and can be dereferenced below.
  if (manager_->dist("skipbuyitem") || amount == 0) {
    screens_->alertbox(getString(item, "name_") + "不足", 0);
    return;
  }
  screens_->showSaledLayer({{"showtab", 2}, {"data", *chosen}, {"itemInfo", item}});
}

void LobbyShop::VipPay(int64_t price, int status) {
  auto l = logic();
  if (!l || !lists_.payVIPItemList.is_object() || lists_.payVIPItemList.empty()) return;
  // Looks for the exact price, so 30 looks up the key "30". A price without a pack falls back to
  // the first entry of the map, and the empty map has already been turned away.
  const Json& exact = field(lists_.payVIPItemList, std::to_string(price));
  pay(exact.is_null() ? lists_.payVIPItemList.begin().value() : exact, "Normal", status);
}

void LobbyShop::showKeFupops() {
  auto l = logic();
  if (!l || !SHOW_SIGNED) return;
  screens_->playSound("audio_menu");
  std::string version = "v" + SHOW_VERSION;
  if (!manager_->dist("noScriptVersionName")) version += "." + SCRIPT_VERSION;
  const std::string msg = manager_->distText("showVersionMsg");
  // A text from showVersionMsg replaces the whole version built so far, and the script version
  // then follows even when noScriptVersionName is set. The environment suffix is added in both
  // cases.
  if (!msg.empty()) version = msg + "." + SCRIPT_VERSION;
  version += envVersionSuffix(PLUGIN_ENV);
  const Json guid = l->user().guid();
  Json labels = {{"labelUser", guid.is_null() ? Json(0) : guid}, {"labelVersion", version}, {"labelPhone", l->contacts().phone}};
  const int64_t sim = toInt64(manager_->getSimType()).value_or(0);
  // Stays empty when no call is to be offered. The phone call needs SIM type 1 to 3, no iOS and
  // checkapple off; on a host without calls the tip then takes its place whatever the SIM.
  std::function<void()> call;
  if (!screens_->isIOS() && sim >= 1 && sim <= 3 && !manager_->dist("checkapple")) {
    // Held weakly, so an open box does not keep the manager alive; a press after its end does
    // nothing.
    std::weak_ptr<MBPluginManager> m = manager_;
    std::string number = l->contacts().phone;
    call = [m, number] {
      if (auto mm = m.lock()) mm->callPhone(number);
    };
  }
  // A host without phone calls (this desktop) says so instead of staying silent.
  if (!manager_->offersCallPhone() && !screens_->isIOS() && !manager_->dist("checkapple"))
    call = [] { qap::screens().showTopTips(qap::kNoPhoneCallTip); };
  screens_->showKeFu(labels, call);
}

// ---- Month cards -------------------------------------------------------------------------

void LobbyShop::pt_cl_get_zzyk_status_req() {
  auto l = logic();
  // Without a link to the lobby server nothing is sent and nothing is queued, so the status stays
  // as last known.
  if (l && l->lobbyLink()) l->lobbyLink()->send(Json{{"opcode", "pt_cl_get_zzyk_status_req"}, {"flag_", 1}});
}

void LobbyShop::pt_cl_get_zzyk_award_req() {
  auto l = logic();
  if (l && l->lobbyLink()) l->lobbyLink()->send(Json{{"opcode", "pt_cl_get_zzyk_award_req"}});
}

void LobbyShop::pt_lc_get_zzyk_status_ack_handler(const Json& packet) {
  auto l = logic();
  if (!l) return;
  const int ret = getInt(packet, "ret_");
  Json& st = lists_.monthCardStatus;
  st["currentStatus"] = ret;
  // Visibility is only ever switched on here. With status -1 and a card in the list it becomes
  // true, while remainingDays keeps its earlier value, since only 0 and -3 update the days.
  if (lists_.payItemListByMonthCard.is_array() && !lists_.payItemListByMonthCard.empty()) st["bVisible"] = true;
  if (ret == 0 || ret == -3) {
    st["remainingDays"] = getInt(packet, "remaining_days_");
    st["bVisible"] = true;
  }
  // Sent after the status is stored, so listeners that ask isShowShuangTanLiBao() get the new
  // answer.
  l->dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_status_ack", packet);
}

void LobbyShop::pt_lc_get_zzyk_award_ack_handler(const Json& packet) {
  auto l = logic();
  if (!l) return;
  const int ret = getInt(packet, "ret_");
  // The coins are added locally only for a granted award and only when there is lobby data to add
  // them to. Both events below go out for any result.
  if (ret == 0 && l->user().hasLobbyData()) l->user().setCoins(l->user().coins() + getInt64(packet, "money_"));
  l->dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_award_ack", packet);
  // A refusal is reported as the refusal, not as a granted award.
  l->dispatchLogicEvent("MSG_change_user_money", Json{{"ret", ret}});
}

// ---- Entry offers --------------------------------------------------------------------------

bool LobbyShop::checkBuyOnce() {
  // True means there is no one-time pack to offer, which need not mean one was bought: it is also
  // true with IS_SHOUCHONG off, without a lobby, or before the list has arrived.
  auto l = logic();
  if (!IS_SHOUCHONG || !l) return true;
  const Json& once = lists_.paySaledOnceList;
  if (!once.is_object()) return true;
  return once.empty();
}

// With a one-time pack left the answer is always true. Without one, month cards must be allowed
// and the status must be -1 or -2: -1 gives true, 0 gives false.
bool LobbyShop::isShowShuangTanLiBao() {
  auto l = logic();
  const bool done = checkBuyOnce();
  if (manager_->dist("noMonthCard") && done) return false;
  const int64_t st = l ? getInt64(lists_.monthCardStatus, "currentStatus") : 0;
  if (done && st != -1 && st != -2) return false;
  return true;
}

bool LobbyShop::checkZhouKa() {
  auto l = logic();
  if (!l || manager_->dist("noMonthCard")) return false;
  const Json& list = lists_.payItemListByMonthCard;
  if (!list.is_array() || list.empty()) return false;
  // Only the first card counts, and the limit itself is out: a price of 18 gives true, 19 gives
  // false.
  return asDouble(field(list[0], "price")) < 19;
}

// Picks the offer by two questions. Without month cards only an open one-time pack is shown, else
// nothing. With them an open pack leads to the combined offer, whose gate then passes, and
// otherwise the month card page opens.
void LobbyShop::showNewLiBaoLayer() {
  const bool done = checkBuyOnce();
  if (manager_->dist("noMonthCard")) {
    if (!done) screens_->showOnceLiBaoLayer();
    return;
  }
  if (done) screens_->showYueKaLayer();
  else showShuangTanLiBaoLayer();
}

void LobbyShop::showShuangTanLiBaoLayer() {
  if (isShowShuangTanLiBao()) screens_->showShouChongLiBaoLayer();
}

void LobbyShop::checkEvaluate() {
  if (!screens_->isIOS() || manager_->dist("noevaluate")) return;
  auto& ud = platform::userDefaults();
  const int64_t t = ud.getInteger("evaluate_time", -1);
  const int64_t z = toInt64(Json(ud.getString("evaluate_zeit", "0"))).value_or(0);
  // Seconds between the stamp saved with the last answer and today's. An unreadable stamp counts
  // as 0, which makes the difference large and the prompt due.
  const int64_t d = qap::get00ofday() - z;
  // -1 means never answered. Answers 1, 2 and 3 wait 1, 7 and 30 days: after answer 2, a
  // difference of 518400 (six days) stays quiet and 604800 asks again. Any other stored answer is
  // never asked again.
  if (t == -1 || (t == 1 && d >= 86400) || (t == 2 && d >= 604800) || (t == 3 && d >= 2592000)) reqGetEvaluate();
}

void LobbyShop::reqGetEvaluate() {
  auto l = logic();
  if (!l) return;
  const std::string mac = manager_->getMacAddress();
  // The request names the device by this address, so without one it is not sent.
  if (mac.empty()) return;
  const std::string url = supplantUrl(urlTemplate("GETEVALUATE"), {{"pid", playerId()}, {"ticket", ticket()},
                                                                    {"mac", mac}, {"packageName", qap::appPackageName()}});
  get(url, [](LobbyShop& s, const std::optional<Json>& reply) {
    // A missing ret reads as -1 and counts as a refusal, so only an explicit 0 with a text address
    // goes on.
    if (!reply || getInt(*reply, "ret", -1) != 0 || !field(*reply, "url").is_string()) return;
    const std::string addr = getString(*reply, "url");
    if (!isBrowserUrl(addr)) {
      echoError("rating reply: the address is not http or https; not shown");
      return;
    }
    // Kept in the shop as well as passed to the prompt, and only once the address has been
    // accepted.
    s.order = field(*reply, "order");
    s.screens().showPingJia({{"evaluateUrl", addr}, {"order", s.order}});
  });
}

// Writes the two values checkEvaluate() reads as a pair: the answer selects the waiting time and
// the stamp is where it starts. Changing one without the other would shift the next prompt.
void LobbyShop::setEvaluateTime(int answer) {
  auto& ud = platform::userDefaults();
  ud.setInteger("evaluate_time", answer);
  ud.setString("evaluate_zeit", std::to_string(qap::get00ofday()));
}

void LobbyShop::savePoster(const Json& poster) {
  // Only the store: a value already read stays what loadPoster answers for
  // the life of the shop; the saved record is read at the next start.
  setLocalData("__POSTER__", poster);
}

Json LobbyShop::loadPoster() {
  // A flag of its own marks the read, because -1, the answer for no saved poster, is a valid
  // cached value too. The store is thus read once even when it holds nothing.
  if (!posterLoaded) {
    auto v = getLocalData("__POSTER__");
    _pq_poster = v ? *v : Json(-1);
    posterLoaded = true;
  }
  return _pq_poster;
}
