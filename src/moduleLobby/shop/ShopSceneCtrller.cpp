/*
 * Keeps the shop page's data: the pay method in use, the packs it can sell, the spending-limit
 * text and the charge records. A catalogue or method change first refilters payitemslist and then
 * tells the view to redraw, so a pack position from the view refers to the list filtered last. A
 * purchase goes from that position through payPack to the lobby's shop, with a confirm box in
 * between for some SMS payments. Web replies come back through a weak token, since the page may
 * close before they arrive.
 */
#include "moduleLobby/shop/ShopSceneCtrller.h"

#include "engine/Label.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopRules.h"
#include "moduleLobby/shop/ShopScene.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

LobbyShop* currentShop() {
  auto l = lobbyLogic();
  return l ? lobbyShopOf(*l) : nullptr;
}

// The manager held by the lobby's shop wins; the one in the services is the fallback when there is
// no lobby, no shop or no manager in it. The result can still be null.
MBPluginManager* shopPluginManager() {
  if (LobbyShop* shop = currentShop(); shop && shop->manager()) return shop->manager();
  return qap::services().pluginManager.get();
}

// A switch reads as off when there is no plugin manager.
bool shopSwitch(const char* key) {
  MBPluginManager* m = shopPluginManager();
  return m && m->dist(key);
}

namespace {
// Gives callers a real list to refer to when there is no manager. It is one shared object, emptied
// on each call, so nothing stored in it lasts.
std::vector<PayMethod>& noMethods() {
  static std::vector<PayMethod> none;
  none.clear();
  return none;
}
}  // namespace

std::vector<PayMethod>& ShopSceneCtrller::payTypelist() {
  MBPluginManager* m = shopPluginManager();
  return m ? m->getPayMidList() : noMethods();
}

Json ShopSceneCtrller::catalogue() const {
  auto l = lobbyLogic();
  return l ? l->paymentPacks() : Json();
}

ShopSceneCtrller::ShopSceneCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  shopType = getInt(this->initParam, "type", kShopTabPacks);
  popType = shopSwitch("paySelect") ? 1 : 0;
  auto& methods = payTypelist();
  // payTypelist returns a reference, so this reorders the manager's own list, and methods.front()
  // below is the first one after the sort.
  shoprules::sortSmsFirst(methods);
  if (!methods.empty()) {
    auto& ud = platform::userDefaults();
    payMid = ud.getInteger("UserPayMid", -1);
    // -1 means no method was ever stored. The first method is then used but not saved, and the
    // choice is offered only if both switches are off.
    if (payMid == -1) {
      payMid = methods.front().mid;
      isShowSelectPayMid = !shopSwitch("paySelect") && !shopSwitch("checkapple");
    }
    payType = ud.getString("UserPayType", methods.front().payTyp);
  }
}

void ShopSceneCtrller::run() {
  if (shopType == kShopTabVip) {
    if (auto v = getView()) v->onPressVip();
  } else if (catalogue().is_null()) {
    if (LobbyShop* shop = currentShop()) shop->requestHTTPPaymentItems(0);
    else echoError("shop: no shop installed to ask for the catalogue");
  } else {
    onShopData();
  }
  // The same message serves a later catalogue reply, so a page opened without a catalogue gets its
  // packs here.
  listen("MSG_HTTP_ShopData", [this](const LogicEvent&) { onShopData(); });
  listen("MSG_Socket_pt_lc_send_vip_data_change_not", [this](const LogicEvent&) {
    if (auto v = getView()) v->loadvippageInfo();
  });
  listen("MSG_change_user_money", [this](const LogicEvent&) {
    if (auto v = getView()) v->formatUserMoney();
  });
  // A paid order reaches the coins through the user-data notice too.
  listen("MSG_Socket_pt_lc_send_user_data_change_not", [this](const LogicEvent&) {
    if (auto v = getView()) v->formatUserMoney();
  });
  listen("MSG_select_mid", [this](const LogicEvent&) { onSelectMid(); });
}

void ShopSceneCtrller::onShopData() {
  if (auto l = lobbyLogic()) l->prompts().unblockUI();
  // Filter before drawing: the view must not draw from the list of an earlier catalogue or method.
  checkPayType();
  if (auto v = getView()) v->onPressCoin(false);
}

void ShopSceneCtrller::redrawPackTab() {
  checkPayType();
  auto v = getView();
  if (!v) return;
  // propType is 1 only after the props tab; both 0 and the initial -1 redraw the coins tab.
  if (v->propType == 1) v->onPressProerty(false);
  else v->onPressCoin(false);
  v->showPayType();
}

void ShopSceneCtrller::onSelectMid() {
  auto& methods = payTypelist();
  auto& ud = platform::userDefaults();
  // Reads the stored choice back. With nothing stored the first method counts, and with no methods
  // at all payMid becomes 0, which checkPayType treats as "Normal".
  payMid = ud.getInteger("UserPayMid", methods.empty() ? 0 : methods.front().mid);
  payType = ud.getString("UserPayType", methods.empty() ? "" : methods.front().payTyp);
  if (payMid == -1) payMid = methods.empty() ? 0 : methods.front().mid;
  redrawPackTab();
}

void ShopSceneCtrller::choosePayMethod(const PayMethod& method) {
  auto& ud = platform::userDefaults();
  // Stored as well as kept in the fields, because onSelectMid reloads both values from the user
  // defaults.
  ud.setInteger("UserPayMid", method.mid);
  ud.setString("UserPayType", method.payTyp);
  payMid = method.mid;
  payType = method.payTyp;
  if (!method.imgPrev.empty())
    if (MBPluginManager* m = shopPluginManager()) m->IAPType = method.imgPrev;
  redrawPackTab();
}

void ShopSceneCtrller::checkPayType() {
  payitemslist = shoprules::checkPayType(catalogue(), payMid, popType == 1,
                                         payMid == 0 ? std::optional<std::string>("Normal") : selectPayType());
}

std::optional<std::string> ShopSceneCtrller::selectPayType() {
  auto type = shoprules::selectPayType(payMid, payType, payTypelist());
  if (payMid != 0) echoInfo("shopPay payType %s", type.value_or("none"));
  return type;
}

// Returns false only when a confirm box now decides about the payment; true means the order was
// handed on, or that there was no lobby or shop to take it.
bool ShopSceneCtrller::payPack(const Json& pack, const std::optional<std::string>& type) {
  auto l = lobbyLogic();
  LobbyShop* shop = currentShop();
  if (!l || !shop) {
    echoError("shop: no lobby or shop to pay box %s", getString(pack, "boxid"));
    return true;
  }
  MBPluginManager* m = shopPluginManager();
  const bool sms = type && *type == "SMS";
  if (!(m && m->IAPSmsType == "IAPSky" && sms)) l->prompts().blockUI("", false);
  const std::string price = shoprules::priceText(field(pack, "price"));
  // The log takes whole units: a price of 6.5 is logged as 6.
  l->app().addLogDdefine("shopPay", "payMonery", int(asDouble(field(pack, "price"))));
  const std::string payTyp = type.value_or("");
  if (shopSwitch("IAPSmsNeedConfirm") && sms) {
    // The block set above has to go before the box is shown, or the player could not answer it.
    l->prompts().unblockUI();
    std::string hotline = SHOW_SIGNED ? getString(settingsSection("help"), "SMS_HOTLINE", CONFIG_PHONE) : "";
    LobbyConfirmBox box;
    box.msg = shoprules::smsConfirmText(getString(pack, "boxname"), price, hotline);
    box.cancelTitle = "返回";
    box.msgSize = 24;
    // The pack and type are captured by value because the box is answered after this call has
    // returned. Lobby, shop and the "checkingpay" switch are looked up again at that moment, as
    // they may have changed.
    box.onConfirm = [pack, payTyp] {
      auto lobby = lobbyLogic();
      if (shopSwitch("checkingpay")) {
        if (lobby) lobby->prompts().qapMessageBox("支付失败", "");
        return;
      }
      if (LobbyShop* s = currentShop()) s->pay(pack, payTyp, 3);
    };
    l->prompts().confirmBox(box);
    return false;
  }
  shop->pay(pack, payTyp, 3);
  return true;
}

void ShopSceneCtrller::sendPluginPayRequest(int buyIndex) {
  // Positions count from 1: with 6 packs, 1 to 6 map to indexes 0 to 5, and 0 or 7 is refused. The
  // test for values below 1 must come before the cast, which would turn a negative into a huge
  // size.
  if (!payitemslist.is_array() || buyIndex < 1 || size_t(buyIndex) > payitemslist.size()) {
    echoError("shop: no pack at position %d", buyIndex);
    return;
  }
  payPack(payitemslist[size_t(buyIndex - 1)], selectPayType());
}

void ShopSceneCtrller::getMaxPayMoney(const std::shared_ptr<engine::Label>& label) {
  if (!label) return;
  if (!maxMoney.empty()) {
    label->setString(maxMoney);
    return;
  }
  // Labels wait here while one request is under way: three labels asking before the reply cause
  // one request and are all filled by it. They are held weakly, so one that has gone is skipped.
  limitLabels_.push_back(label);
  if (limitAsked_) return;
  limitAsked_ = true;
  std::weak_ptr<ShopSceneCtrller*> weak = token_;
  HTTPPostRequest(urlTemplate("XIAOFEIXIANE"), {{"pn", qap::appPackageName()}, {"version", SCRIPT_VERSION}},
                  [weak](const std::optional<Json>& reply) {
                    auto token = weak.lock();
                    if (!token) return;
                    ShopSceneCtrller* self = *token;
                    const Json& tips = reply ? field(*reply, "tips") : Json();
                    // A failed request or an empty text stores the default limit, so maxMoney is
                    // filled either way and later calls answer at once.
                    self->maxMoney = tips.is_string() && !tips.get_ref<const std::string&>().empty()
                                         ? tips.get<std::string>()
                                         : kDefaultLimit;
                    for (auto& w : self->limitLabels_)
                      if (auto l = w.lock()) l->setString(self->maxMoney);
                    self->limitLabels_.clear();
                  });
}

void ShopSceneCtrller::requestHTTShopHistory() {
  auto l = lobbyLogic();
  // The flag stops a second request both while one is running and after a list has arrived.
  if (!l || historyAsked_) return;
  historyAsked_ = true;
  l->prompts().blockUI();
  const std::string url =
      supplantUrl(urlTemplate("SHOP_HISTORY"), {{"pid", asString(l->user().guid())},
                                                {"ticket", l->user().ticket()},
                                                {"packageName", qap::appPackageName()}});
  std::weak_ptr<ShopSceneCtrller*> weak = token_;
  HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& reply) {
    // Unblock before the token check: the block belongs to the lobby and must be lifted even if
    // the shop has closed meanwhile.
    if (auto lobby = lobbyLogic()) lobby->prompts().unblockUI();
    auto token = weak.lock();
    if (!token) return;
    ShopSceneCtrller* self = *token;
    if (!reply) {
      // No answer: the tab stays empty; opening it again asks again.
      self->historyAsked_ = false;
      return;
    }
    const Json& list = field(*reply, "resultList");
    // A reply without a list counts as an empty history and is not asked for again, unlike a
    // failed request.
    self->data.historylist = list.is_array() ? list : Json::array();
    auto v = self->getView();
    // The player may have changed tabs while waiting; the records are kept, but drawn only if
    // their tab is still open.
    if (v && self->shopType == kShopTabRecord) v->showRecords(self->data.historylist);
  });
}
