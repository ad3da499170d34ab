/*
 * Settles a payment order once its outcome is known. shopPayFollowUp closes the order first; a
 * failure then ends in silence, in a message, or in a new order for an equal pack through
 * retryAsNormalPayment. A success clears the payment flags, looks the paid pack up by its box id
 * and builds the text for the player. After that an offline player is credited in the user
 * defaults, while an online one gets an alert and refreshed recharge data.
 */
#include "moduleLobby/core/PayFollowUp.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

const char* kOrderSubmitted = "您的订单已提交，订单处理完成后，会通知您订单结果并发放所购物品";
const char* kOrderSubmittedSigned = "，如有充值问题，请联系客服";
const char* kPaySuccess = "支付成功,您购买了";

// Pack values may arrive as numbers or texts; equal when both read as the same
// number, or else as the same text.
bool sameValue(const Json& a, const Json& b) {
  // The number 6 and the text "6.0" are equal if both read as 6. When only one side reads as a
  // number, the values differ and the texts are not compared.
  auto x = toDouble(a), y = toDouble(b);
  if (x && y) return *x == *y;
  if (x || y) return false;
  return asString(a) == asString(b);
}

std::optional<int64_t> boxIdOf(const Json& pack) { return toInt64(field(pack, "boxid")); }

// Objects are let through because iterating one gives its values, so a list keyed by box id can be
// walked like an array. The result may refer to the argument, which must outlive it.
const Json& listOrEmpty(const Json& list) {
  static const Json empty = Json::array();
  return list.is_array() || list.is_object() ? list : empty;
}

// Same price, same first money, payable by one of the normal methods and the
// same content, entry by entry and in number: a different pack is never
// bought in place of the failed one.
bool equalPack(const Json& candidate, const Json& failed, const std::vector<int64_t>& normalMids) {
  if (!candidate.is_object() || !failed.is_object()) return false;
  if (!sameValue(field(candidate, "firstMoney"), field(failed, "firstMoney"))) return false;
  if (!sameValue(field(candidate, "price"), field(failed, "price"))) return false;
  // At least one of the pack's payment ids must be among the normal ones; a pack without an id
  // array is not payable.
  const Json& ids = field(candidate, "payidList");
  bool payable = false;
  if (ids.is_array())
    for (const Json& id : ids) {
      auto v = toInt64(id);
      if (v && std::find(normalMids.begin(), normalMids.end(), *v) != normalMids.end()) payable = true;
    }
  if (!payable) return false;
  const Json& c = field(candidate, "content");
  const Json& f = field(failed, "content");
  // A missing content counts as 0 entries, so two packs without content match. Entries are
  // compared by position: the same items in another order make a different pack.
  size_t cn = c.is_array() ? c.size() : 0, fn = f.is_array() ? f.size() : 0;
  if (cn != fn) return false;
  for (size_t i = 0; i < cn; ++i) {
    if (!sameValue(field(c[i], "idx"), field(f[i], "idx"))) return false;
    if (!sameValue(field(c[i], "num"), field(f[i], "num"))) return false;
  }
  return true;
}

// A copy of the first pack with this id, or null. A pack whose boxid can't be read matches no id.
Json findPack(const Json& list, int64_t boxId) {
  for (const Json& p : listOrEmpty(list))
    if (boxIdOf(p) == boxId) return p;
  return Json();
}

// The result may be the failed pack itself, if one of its own payment ids is a normal one.
Json firstEqual(const Json& list, const Json& failed, const std::vector<int64_t>& normalMids) {
  for (const Json& p : listOrEmpty(list))
    if (equalPack(p, failed, normalMids)) return p;
  return Json();
}

// Names come from the player's item list, so content with an index that is not in that list is
// left out of the text. The result is empty when nothing could be named.
std::string packDescription(LobbyLogic& l, const Json& pack) {
  Json items = l.user().items();
  std::string out;
  if (items.is_array() || items.is_object()) {
    std::map<int64_t, std::string> names;
    for (const Json& it : items) {
      auto idx = toInt64(field(it, "index_"));
      if (idx) names[*idx] = getString(it, "name_");
    }
    // Set after the loop, so that it replaces a name the item list may have for index 7.
    names[7] = "VIP";
    const bool doubled = l.state().isDoublePay();
    const Json& content = field(pack, "content");
    for (const Json& e : content.is_array() ? content : Json::array()) {
      auto idx = toInt64(field(e, "idx"));
      if (!idx || !names.count(*idx)) continue;
      int64_t num = asInt64(field(e, "num"));
      // Index 0 is written without a unit, 5 and 7 in days, the rest in pieces. Only the day
      // counts are never doubled: with double pay, 100 of index 0 is written as 200, but 3 of
      // index 5 stays 3天.
      if (*idx == 0) out += std::to_string(doubled ? num * 2 : num);
      else if (*idx == 5 || *idx == 7) out += std::to_string(num) + "天";
      else out += std::to_string(doubled ? num * 2 : num) + "个";
      out += names[*idx] + "，";
    }
    const std::string comma = "，";
    // The full-width comma takes several bytes in UTF-8, so the last one is cut by its byte length
    // before the full stop is added.
    if (!out.empty()) out = out.substr(0, out.size() - comma.size()) + "。";
  }
  l.state().setDoublePay(false);
  return out;
}

bool retryAsNormalPayment(LobbyShop& shop, LobbyLogic& l, MBPluginManager& m) {
  auto& methods = m.getPayMidList();
  // With a single payment method there is nothing else to try.
  if (methods.size() <= 1) return false;
  std::vector<int64_t> normal;
  for (auto& m : methods)
    if (m.payTyp == "Normal") normal.push_back(m.mid);
  if (normal.empty()) return false;
  auto boxId = shop.lastPayBoxId;
  if (!boxId) return false;
  // The id is used up here, whether or not an equal pack is found; a later failure finds none
  // unless a new order has set it.
  shop.lastPayBoxId.reset();

  const Json coins = l.paymentPacks();
  Json candidate;
  Json failed = findPack(coins, *boxId);
  // Three lists are searched in turn, and a later match replaces an earlier one: month cards win
  // over one-time packs, and those over coin packs.
  if (!failed.is_null()) candidate = firstEqual(coins, failed, normal);

  const Json once = shop.lists().paySaledOnceitems;
  // The one-time packs may be keyed by box id or be a plain list, so the key is tried first and
  // then a search.
  Json onceFailed = field(once, std::to_string(*boxId));
  if (!onceFailed.is_object()) onceFailed = findPack(once, *boxId);
  if (onceFailed.is_object()) {
    Json c = firstEqual(once, onceFailed, normal);
    if (!c.is_null()) candidate = c;
  }

  const Json months = shop.lists().payItemListByMonthCard;
  Json monthFailed = findPack(months, *boxId);
  if (!monthFailed.is_null()) {
    Json c = firstEqual(months, monthFailed, normal);
    if (!c.is_null()) candidate = c;
  }

  if (candidate.is_null() || !has(candidate, "payidList")) return false;
  echoInfo("pay failed, ordering box %d again as a normal payment", asInt64(field(candidate, "boxid")));
  shop.pay(candidate, "Normal", 3);
  return true;
}

}  // namespace

// The player's record, the pack lists and the offers are the lobby logic's;
// the order state is the shop's; the alert goes to the shop's screens.
void shopPayFollowUp(LobbyShop& shop, LobbyLogic& l, MBPluginManager& m, const MBPluginManager::PayOutcome& outcome) {
  const int64_t code = outcome.code;
  const std::string& msg = outcome.msg;
  const Json& result = outcome.result;
  const bool offline = l.state().currentState() == stateInSingleGame;
  shop.orderEnded();
  l.dispatchLogicEvent("MSG_change_chongzhi_btn", Json{{"code", code}, {"msg", msg}});

  if (code != 0) {
    l.setSpecialOfferPaying(false);
    // A first-recharge purchase that did not succeed is over: a later
    // purchase of another pack must not drop the first-recharge offer.
    shop.shouChongConfirm = false;
    // Without a login, or in an offline game, a failure gives neither a message nor a new order.
    if (offline || !l.userHasLogined()) return;
    if (code == 6) {
      std::string text = kOrderSubmitted;
      if (SHOW_SIGNED) text += std::string(kOrderSubmittedSigned) + l.contacts().phone;
      shop.screens().alertbox(text, 0);
      return;
    }
    // Code 5 ends without an alert and without a retry.
    if (code == 5) return;
    if (!retryAsNormalPayment(shop, l, m)) shop.screens().alertbox(msg, 0);
    return;
  }

  // A paid order must not leave its box id behind, or a later failure could order that pack again.
  shop.lastPayBoxId.reset();
  if (l.specialOfferPaying()) shop.reqSaledOnceData();
  if (l.user().has("ply_guid_")) {
    const std::string pid = asString(l.user().guid());
    if (!pid.empty()) {
      platform::userDefaults().setString("payday" + pid, "0");
      platform::userDefaults().setInteger("paydayNeedMoney" + pid, 0);
    }
  }
  // Without a readable box id the lookups run with -1; when they find no pack, the success alert
  // goes out without a description.
  const int64_t boxId = toInt64(field(field(result, "payInfo"), "boxid")).value_or(-1);

  Json pack;
  std::string text;
  if (MAIN_GAME_ID == 10) {
    if (shop.shouChongConfirm) {
      shop.dropPaySaledOnceList();
      shop.shouChongConfirm = false;
      l.dispatchEvent(LogicEvent{"MSG_BUY_ONCELIBAO", Json()});
    }
    Json once = findPack(shop.lists().paySaledOnceitems, boxId);
    Json coin = findPack(l.paymentPacks(), boxId);
    Json month = findPack(shop.lists().payItemListByMonthCard, boxId);
    // When several lists hold the id, the month card comes first, then the coin pack, then the
    // one-time pack.
    if (!month.is_null()) {
      pack = month;
      text = "您购买的" + getString(month, "boxname") + "即将到账，请注意查收";
    } else if (!coin.is_null() || !once.is_null()) {
      pack = coin.is_null() ? once : coin;
      text = packDescription(l, pack);
    }
    // The VIP list is asked only while there is no text, which also happens when a pack was found
    // but none of its content could be named.
    if (text.empty()) {
      Json vip = findPack(shop.lists().payVIPItemList, boxId);
      if (!vip.is_null()) {
        pack = vip;
        text = getString(vip, "desc");
      }
    }
  } else {
    pack = findPack(l.paymentPacks(), boxId);
    if (!pack.is_null()) text = packDescription(l, pack);
  }
  // Needed besides the reset in packDescription, which is not called for month cards, VIP packs or
  // an unknown box id; a flag left set would double the text of the next purchase.
  l.state().setDoublePay(false);
  if (auto table = qap::modules().runningTable()) table->dibaomoneyNotEnough = 0;

  if (offline) {
    const Json& content = field(pack, "content");
    for (const Json& e : content.is_array() ? content : Json::array()) {
      int64_t idx = asInt64(field(e, "idx"), -1);
      if (idx != 0 && idx != 58) continue;
      int64_t num = asInt64(field(e, "num"));
      auto& ud = platform::userDefaults();
      std::string key = idx == 0 ? "p_money_4" : "better_seat" + ud.getString("ply_guid_");
      // A negative stored value counts as 0: with -50 stored, a pack of 100 leaves 100, not 50.
      int64_t have = std::max<int64_t>(0, ud.getInteger(key, 0));
      ud.setInteger(key, have + num);
      l.work().showYouXiTanChu(Json{{"type", idx == 0 ? 1006 : 1008}, {"msg", kPaySuccess + text}}, nullptr);
      break;
    }
    return;
  }

  // The paid order counts towards the cumulative-recharge targets.
  shop.getChongZhiJiangLiData();
  if (SHOW_SIGNED) shop.screens().alertbox(kPaySuccess + text + ",客服电话：" + l.contacts().phone, 0);
  else shop.screens().alertbox(kPaySuccess + text + "。", 0);
  // Taken after the alert, as the offer is only of interest on the game page, where its pop-up is
  // removed below.
  const bool offers = l.specialOffer().has_value();
  if (currentPageName() == "GameScene" && offers) {
    shop.reqSaledOnceData();
    if (auto* sm = SceneManager::current()) sm->removePopUp("SaledLayer");
  }
}
