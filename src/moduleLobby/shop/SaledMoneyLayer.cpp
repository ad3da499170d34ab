/*
 * Fills the coin-pack pop-up and turns a tap on a card into a purchase. onAssignVars picks one of
 * two views: buildFirstRecharge shows a single pack in node2 and keeps it in payitem, while
 * buildList shows in node1 a row of cards made from listPacks. The row's touch listener writes
 * lastTouch and tapGuard, a touch-down on a card writes downX_, and cardTap reads these when the
 * touch is released. Purchases from both views end in payAndClose, which hands the pack to the
 * lobby shop and then removes the pop-up.
 */
#include "moduleLobby/shop/SaledMoneyLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ControlButton.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopRules.h"
#include "moduleLobby/shop/ShopScene.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {

// Receives the named nodes of one card layout. buildList tests the pointers before use, so a card
// whose layout lacks one of them is still shown.
class ItemCard : public LayoutOwner {
 public:
  ItemCard() {
    for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Node>*>>{
             {"node_shuangbei", &node_shuangbei}, {"node_jiben", &node_jiben}, {"btn_price", &btn_price}})
      declareOutlet(name, *member);
    declareOutlet("txt_youxibi", txt_youxibi);
    declareOutlet("txt_shuangbei", txt_shuangbei);
    declareOutlet("txt_jibenyouxi", txt_jibenyouxi);
    declareOutlet("item_icon", item_icon);
  }
  std::shared_ptr<engine::Node> node_shuangbei, node_jiben, btn_price;
  std::shared_ptr<engine::Label> txt_youxibi, txt_shuangbei, txt_jibenyouxi;
  std::shared_ptr<engine::Sprite> item_icon;
};

// Prints four decimals, then strips zeros from the end and last a bare point: 1.5 gives "1.5000"
// and then "1.5", 2 gives "2.0000", "2." and then "2". The point stops the stripping, so 10 keeps
// its own zero.
std::string plain(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A payidList that is no array lists nothing. INT64_MIN is the fallback for an entry that can't be
// read as a number, so such an entry matches no ordinary id.
bool listsMid(const Json& pack, int64_t mid) {
  const Json& ids = field(pack, "payidList");
  for (const Json& id : ids.is_array() ? ids : Json::array())
    if (asInt64(id, INT64_MIN) == mid) return true;
  return false;
}

}  // namespace

// Exactly 10000 is still written in full; 10001 becomes "1.0001W" and 15000 "1.5W".
// shoprules::coinText differs: it shortens from 10000 on.
std::string SaledMoneyLayer::cardCoins(int64_t coins) {
  return coins > 10000 ? plain(double(coins) / 10000) + "W" : std::to_string(coins);
}

// Walks the methods outside and the catalogue inside, so a pack that two methods can buy appears
// twice, each copy with its own payTyp. The card's handler later passes that payTyp on to
// payAndClose.
Json SaledMoneyLayer::listPacks(const Json& catalogue, const std::vector<PayMethod>& all, int64_t chosenMid,
                                const std::string& chosenType, bool ios, bool needOnce) {
  std::vector<PayMethod> methods = all;
  if (ios) {
    // On iOS one method is left: the exact id and type, else the first of the chosen type, else
    // the first in the list. An empty list leaves none, and the result is empty.
    const PayMethod* keep = shoprules::findMethod(methods, chosenMid, chosenType);
    if (!keep)
      for (const PayMethod& m : methods)
        if (m.payTyp == chosenType) {
          keep = &m;
          break;
        }
    if (!keep && !methods.empty()) keep = &methods.front();
    // keep points into methods, so the new vector copies the method before the assignment drops
    // the old elements.
    methods = keep ? std::vector<PayMethod>{*keep} : std::vector<PayMethod>{};
  }
  std::vector<Json> taken;
  for (const PayMethod& m : methods)
    for (const Json& pack : catalogue.is_array() ? catalogue : Json::array()) {
      if (!listsMid(pack, m.mid) || shoprules::packCoins(pack) <= 0) continue;
      // Off iOS a "Normal" method takes the packs that list it; on iOS it must also be the chosen
      // id. Methods of another type take just the packs with havePhone 1.
      const bool take = m.payTyp == "Normal" ? (m.mid == chosenMid || !ios) : getInt(pack, "havePhone") == 1;
      if (!take) continue;
      Json copy = pack;
      copy["payTyp"] = m.payTyp;
      taken.push_back(copy);
    }
  // The sort is stable: packs of equal price stay in method order, and within a method in
  // catalogue order.
  std::stable_sort(taken.begin(), taken.end(), [needOnce](const Json& a, const Json& b) {
    const double pa = asDouble(field(a, "price")), pb = asDouble(field(b, "price"));
    return needOnce ? pa < pb : pa > pb;
  });
  return Json(taken);
}

SaledMoneyLayer::SaledMoneyLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Label>*>>{
           {"labelphone1", &labelphone1}, {"labelPrice", &labelPrice}, {"labelMultiple", &labelMultiple},
           {"labelAward1", &labelAward1}, {"labelAward2", &labelAward2}})
    declareOutlet(name, *member);
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Node>*>>{
           {"awardList", &awardList}, {"awardIcon1", &awardIcon1}, {"awardIcon2", &awardIcon2}, {"node1", &node1},
           {"node2", &node2}, {"sprite_shangcheng", &sprite_shangcheng}, {"sprite_nomoney_tip", &sprite_nomoney_tip},
           {"new_sprite_shangcheng", &new_sprite_shangcheng}, {"new_sprite_nomoney_tip", &new_sprite_nomoney_tip}})
    declareOutlet(name, *member);
  declareCallback("onPressConfirm", [this] { onPressConfirm(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPress1", [this] { onPress1(); });
  declareCallback("onPress2", [this] { onPress2(); });
}

// Chooses the view once the outlets are set. The first-recharge view needs needOnce, a pack in
// paySaledOnceList and a player poor enough in coins; if one of these is missing, the list is
// built.
void SaledMoneyLayer::onAssignVars() {
  auto lobby = lobbyLogic();
  LobbyShop* shop = currentShop();
  if (labelphone1 && lobby) labelphone1->setString("客服热线：" + lobby->contacts().phone);
  Json once;
  if (shop) {
    const Json& list = shop->lists().paySaledOnceList;
    if (list.is_object() && !list.empty()) once = list.begin().value();
  }
  // The limit is 10000 coins per unit of price: with a pack of price 6, a player holding 60000
  // coins gets the first-recharge view and one holding 60001 gets the list.
  const bool firstView = getBool(initParam, "needOnce") && once.is_object() && lobby &&
                         double(lobby->user().coins()) <= asDouble(field(once, "price")) * 10000;
  if (firstView) buildFirstRecharge(once);
  else buildList();
  const int typ = getInt(initParam, "typ", 0);
  if (typ == 1 || typ == 2) {
    for (auto& n : {sprite_shangcheng, sprite_nomoney_tip})
      if (n) n->setVisible(false);
    for (auto& n : {new_sprite_shangcheng, new_sprite_nomoney_tip})
      if (n) n->setVisible(true);
  }
  // The shift is relative, so it stays out of buildList, which can run again from onPressClose and
  // would move the row another 20 points.
  if (awardList) awardList->setPositionY(awardList->getPosition().y + 20);
}

// Shows one pack with at most two awards. payitem keeps the pack because the buy buttons of this
// view read it later.
void SaledMoneyLayer::buildFirstRecharge(const Json& pack) {
  firstRechargeView = true;
  if (node1) node1->setVisible(false);
  if (node2) node2->setVisible(true);
  payitem = pack;
  Json content = field(pack, "content");
  if (!content.is_array()) content = Json::array();
  // Sorts a copy, so payitem keeps its own order. With indices from 0 up, the coins entry (idx 0)
  // comes first and takes the first award slot.
  std::stable_sort(content.begin(), content.end(),
                   [](const Json& a, const Json& b) { return asInt64(field(a, "idx")) < asInt64(field(b, "idx")); });
  auto lobby = lobbyLogic();
  const Json items = lobby ? lobby->user().field("ply_items_") : Json();
  const double price = asDouble(field(pack, "price"));
  for (size_t k = 0; k < 2 && k < content.size(); ++k) {
    // A missing idx becomes -1, which finds no record and leads to the general item name below.
    const int64_t idx = asInt64(field(content[k], "idx"), -1), num = asInt64(field(content[k], "num"));
    // The item record at position idx + 1 of the list (from 1).
    const Json record = items.is_array() && idx >= 0 && size_t(idx) < items.size() ? items[size_t(idx)] : Json();
    const std::string name = getString(record, "name_", idx == 0 ? "金币" : "道具");
    auto label = k == 0 ? labelAward1 : labelAward2;
    if (label) label->setString(idx == 0 ? std::to_string(num) + name : std::to_string(num) + "个" + name);
    auto holder = k == 0 ? awardIcon1 : awardIcon2;
    if (holder) {
      auto icon = engine::Sprite::create();
      icon->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(icon);
      // The icon must already have its parent here, because setShopIcon's download callback skips
      // a sprite without one.
      setShopIcon(icon, getString(record, "url_"), nullptr);
    }
    // The multiple is coins in ten-thousands per unit of price: 120000 coins at price 6 give 12 /
    // 6, shown as "2". The test on price also keeps the division from a zero.
    if (idx == 0 && price > 0) {
      if (labelPrice) labelPrice->setString(shoprules::priceText(field(pack, "price")));
      if (labelMultiple) labelMultiple->setString(plain(double(num) / 10000 / price));
    }
  }
}

// Builds the card row from scratch, so it can run again when onPressClose leaves the
// first-recharge view. The nodes are switched before the services are checked; without a service
// the old cards stay.
void SaledMoneyLayer::buildList() {
  firstRechargeView = false;
  if (node1) node1->setVisible(true);
  if (node2) node2->setVisible(false);
  MBPluginManager* m = shopPluginManager();
  LobbyShop* shop = currentShop();
  auto lobby = lobbyLogic();
  if (!m || !shop || !lobby) return;
  const std::vector<PayMethod> methods = m->getPayMidList();
  // There is no break, so the last method with a matching imgPrev wins; -1 means none matched.
  int64_t defaultMid = -1;
  for (const PayMethod& pm : methods)
    if (pm.imgPrev == m->defaultIAPType) defaultMid = pm.mid;
  auto& ud = platform::userDefaults();
  // With either switch on, the stored choice is ignored. A stored id that is gone from the list,
  // or whose method isn't "Normal", is replaced by the default below.
  int64_t chosen = shopSwitch("checkapple") || shopSwitch("noalipay") ? defaultMid : ud.getInteger("UserPayMid", defaultMid);
  const PayMethod* method = shoprules::findMethod(methods, chosen);
  if (!method || method->payTyp != "Normal") chosen = defaultMid;
  const bool ios = shop->screens().isIOS();
  cards = listPacks(lobby->paymentPacks(), methods, chosen, ud.getString("UserPayType", "Normal"), ios,
                    getBool(initParam, "needOnce"));
  auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(awardList);
  auto container = scroll ? scroll->getContainer() : awardList;
  if (!container) return;
  // The cards go before their owners. Releasing the owners expires the weak pointers held by icon
  // downloads still under way, which then set nothing.
  container->removeAllChildren();
  owners_.clear();
  const Json doubles = shop->lists().doubleChestids;
  float x = 15, cardW = 0;
  size_t shown = 0;
  for (const Json& pack : cards) {
    const int64_t coins = shoprules::packCoins(pack);
    if (coins <= 0) continue;
    auto owner = std::make_shared<ItemCard>();
    auto card = CCBuilderReaderLoad("interfaces/ShouChongItem.ccbi", CCBProxy::create(), owner.get());
    if (!card) continue;
    cardW = card->getContentSize().width;
    card->setAnchorPoint({0, 0});
    card->setPosition(x, 20);
    card->setName("moneyCard" + std::to_string(++shown));
    container->addChild(card);
    // With cards 200 wide, the left edges fall at 15, 243 and 471.
    x += cardW + 28;
    bool dbl = false;
    for (const Json& id : doubles.is_array() ? doubles : Json::array())
      if (asInt64(id, INT64_MIN) == asInt64(field(pack, "boxid"))) dbl = true;
    if (owner->node_shuangbei) owner->node_shuangbei->setVisible(dbl);
    if (owner->node_jiben) owner->node_jiben->setVisible(!dbl);
    // A doubled pack shows its plain amount in full and twice the amount shortened: 30000 coins
    // give "30000" and "6W".
    if (dbl) {
      if (owner->txt_youxibi) owner->txt_youxibi->setString(std::to_string(coins));
      if (owner->txt_shuangbei) owner->txt_shuangbei->setString(cardCoins(coins * 2));
    } else if (owner->txt_jibenyouxi) {
      owner->txt_jibenyouxi->setString(cardCoins(coins));
    }
    std::weak_ptr<LayoutOwner> weak = owner;
    setShopIcon(owner->item_icon, getString(pack, "icon"), [weak] { return !weak.expired(); });
    if (auto price = std::dynamic_pointer_cast<engine::ControlButton>(owner->btn_price))
      for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
        price->setTitleForState("￥" + shoprules::priceText(field(pack, "price")), s);
    // The transparent cover of the card: a tap buys, a drag of the row does not.
    auto cover = engine::ControlButton::create();
    cover->setPreferredSize(card->getContentSize());
    cover->setAnchorPoint({0, 0});
    cover->setPosition(0, 0);
    cover->setZoomOnTouchDown(false);
    cover->setName("cover");
    cover->addHandler([this](engine::Node*, int) { cardDown(); }, engine::kControlEventTouchDown);
    // The handler keeps its own copy, since pack refers into cards, which a later buildList
    // replaces.
    const Json bought = pack;
    cover->addHandler(
        [this, bought](engine::Node*, int) {
          if (cardTap()) payAndClose(bought, getString(bought, "payTyp"), 0);
        },
        engine::kControlEventTouchUpInside);
    card->addChild(cover, 10);
    owners_.push_back(owner);
  }
  // Three cards of 200 give a width of 684; the last card ends at 671.
  container->setContentSize({(cardW + 28) * float(shown), container->getContentSize().height});
  // The last touch point over the list, let through to the cards.
  if (scroll) {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onBegan = [this](engine::Touch& t) {
      lastTouch = t.location;
      tapGuard.began(t.location.x, t.location.y);
      return true;
    };
    listener->onMoved = [this](engine::Touch& t) {
      lastTouch = t.location;
      tapGuard.moved(t.location.x, t.location.y);
    };
    listener->onEnded = [this](engine::Touch& t) {
      lastTouch = t.location;
      // Passes true because the cover's touch-up-inside event and cardTap's view test decide where
      // the touch ended.
      tapGuard.ended(t.location.x, t.location.y, true);
    };
    // cardTap reads what this listener stored, so it has to see the end of the touch before the
    // cover's handler runs.
    listener->priority = -1;
    scroll->addTouchListener(listener);
  }
}

void SaledMoneyLayer::cardDown() {
  auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(awardList);
  downX_ = scroll ? scroll->getContentOffset().x : 0;
}

// Three tests beyond the button's own: the finger strayed no further than TapGuard allows, the row
// itself moved at most 10 points (from -100 to -110 passes, to -111 fails), and the touch ended in
// the visible window, not on a clipped part of a card. Without a scroll view nothing can slide, so
// the press counts.
bool SaledMoneyLayer::cardTap() const {
  auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(awardList);
  if (!scroll) return true;
  if (!tapGuard.lastWasTap()) return false;
  if (std::fabs(scroll->getContentOffset().x - downX_) > 10) return false;
  const engine::Vec2 local = scroll->convertToNodeSpace(lastTouch);
  const engine::Size view = scroll->getViewSize();
  return local.x >= 0 && local.y >= 0 && local.x <= view.width && local.y <= view.height;
}

// Without a shop nothing happens and the pop-up stays. A pack that is no object brings an alert
// instead of a payment, and the pop-up closes as well. pack may refer to the member payitem, so it
// is used before the removal.
void SaledMoneyLayer::payAndClose(const Json& pack, const std::string& type, int status) {
  LobbyShop* shop = currentShop();
  if (!shop) return;
  if (!pack.is_object()) shop->screens().alertbox("数据出错", 0);
  else shop->pay(pack, type, status);
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void SaledMoneyLayer::onPress1() {
  baseAudio().playSound("audio_menu");
  payAndClose(payitem, "SMS", getInt(initParam, "typ", 0));
}

// Differs from onPress1 in the flag, which is set before payAndClose so that it is in place when
// pay runs.
void SaledMoneyLayer::onPress2() {
  baseAudio().playSound("audio_menu");
  // The first-recharge purchase starts only with a pack to pay.
  if (payitem.is_object())
    if (LobbyShop* shop = currentShop()) shop->shouChongConfirm = true;
  payAndClose(payitem, "SMS", getInt(initParam, "typ", 0));
}

// Sends the fixed status 3, where the other two buttons send typ from the opening record.
void SaledMoneyLayer::onPressConfirm() {
  baseAudio().playSound("audio_menu");
  if (auto lobby = lobbyLogic()) lobby->app().addLogCounter("newQuickpayConfirm", 1);
  payAndClose(payitem, "SMS", 3);
}

// The exits are tried in order: gotoShop opens the shop, the first-recharge view falls back to the
// list, and otherwise the pop-up closes. buildList clears firstRechargeView, so a second press
// gets past that step.
void SaledMoneyLayer::onPressClose() {
  auto lobby = lobbyLogic();
  if (getBool(initParam, "gotoShop")) {
    if (lobby) lobby->show("showShopScene", Json::object());
    return;
  }
  if (firstRechargeView) {
    buildList();
    return;
  }
  baseAudio().playSound("audio_menu");
  // A missing showtab counts as 1, so the cancel event goes out unless the opening record says
  // otherwise.
  if (lobby && getInt(initParam, "showtab", 1) == 1)
    lobby->dispatchLogicEvent("MSG_change_chongzhi_btn", Json{{"code", -1}, {"msg", "支付取消！"}});
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
  if (lobby && getInt(initParam, "from", 0) == 1) lobby->onShowQiaodaoLayerlast();
}

bool SaledMoneyLayer::onPressBack() {
  onPressClose();
  return true;
}
