/*
 * Shows one pack for purchase and starts paying for it. The constructor settles which pack is
 * meant, describe() turns it into texts and card lines without touching the screen, and
 * onAssignVars puts these into one of two views. The purchase buttons all lead to buy(), which
 * removes the pop-up itself once past its first checks. closed_ is shared with onPressClose, so
 * that a purchase is not followed by a cancel event.
 */
#include "moduleLobby/shop/SaledLayer.h"

#include <charconv>

#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopRules.h"
#include "moduleLobby/shop/ShopScene.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kGiftImage = "images/DaoJu/daoju0.png";

// A whole number written as text (digits only); none for anything else.
std::optional<int64_t> numberText(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  int64_t n = 0;
  // The whole text must be used up: "5000" gives 5000, while "5000金币" stops early and gives none.
  // A value too large for 64 bits sets ec and gives none as well; a leading minus is accepted.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

// Receives the outlets of one card's layout. Its lifetime also tells a pending icon request
// whether the card is still wanted.
class DaoJuKa : public LayoutOwner {
 public:
  DaoJuKa() {
    declareOutlet("labelitem", labelitem);
    declareOutlet("spriteimg", spriteimg);
  }
  std::shared_ptr<engine::Label> labelitem;
  std::shared_ptr<engine::Sprite> spriteimg;
  std::string url;
};

}  // namespace

SaledLayer::Offer SaledLayer::describe(const Json& record, const Json& pack,
                                       const std::function<Json(int)>& itemRecord) {
  Offer o;
  const bool special = getBool(record, "tehuilibao");
  const int typ = getInt(record, "typ", 0);
  // The special offer overrides typ. Otherwise 0 (also the value when typ is missing) and 3 give
  // the quick-recharge title, and other values the title for too few coins.
  o.title = special ? "特惠礼包" : (typ == 0 || typ == 3 ? "快捷充值" : "游戏币不足");
  int64_t coins = 0;
  const Json& content = field(pack, "content");
  for (const Json& e : content.is_array() ? content : Json::array()) {
    // A missing idx becomes -1, since 0 would make the entry pass for the coins.
    const int idx = int(asInt64(field(e, "idx"), -1));
    const int64_t num = asInt64(field(e, "num"));
    // Index 0 is the coin amount: it goes into the money text and never becomes a card. The sum is
    // kept for the gift arithmetic below.
    if (idx == 0) {
      coins = num;
      o.moneyText = std::to_string(num) + "金币";
      continue;
    }
    const Json item = itemRecord ? itemRecord(idx) : Json();
    // The lookup answers an empty record for an item the player never had.
    if (!item.is_object() || getString(item, "name_").empty()) {
      echoInfo("SaledLayer: the player has no record of item %d; no card for it", idx);
      continue;
    }
    // Items 5 and 7 are counted in days and the others in pieces: num 3 puts "3天" after the name
    // of item 5, but "3个" after that of item 6.
    o.lines.push_back({getString(item, "name_") + std::to_string(num) + (idx == 5 || idx == 7 ? "天" : "个"),
                       getString(item, "url_"), ""});
  }
  if (special) {
    const Json& desc = field(pack, "desc");
    std::string gift;
    // A numeric desc is the gift's share of the coins. With 20000 coins and desc "5000" the money
    // text reads 15000 and the gift card 5000. If desc is other text or there are no coins, the
    // card shows desc as it is and the money text stays.
    if (auto n = numberText(desc); n && coins > 0) {
      o.moneyText = std::to_string(coins - *n) + "游戏币";
      gift = "赠送" + std::to_string(*n) + "游戏币";
    } else {
      gift = asString(desc);
    }
    o.lines.push_back({gift, "", kGiftImage});
  } else if (getInt(record, "showtab", 1) == 1 && o.lines.empty()) {
    o.simple = true;
  }
  return o;
}

SaledLayer::SaledLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // The table holds pointers to the members, so each outlet is bound to the field itself and not
  // to a copy in the list.
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Label>*>>{
           {"labeltitle", &labeltitle}, {"spriteTitle", &spriteTitle}, {"labelmoney1", &labelmoney1},
           {"labelmsg1", &labelmsg1}, {"labeldec2", &labeldec2}, {"labelprice2", &labelprice2},
           {"labelphone", &labelphone}, {"nodetishi", &nodetishi}})
    declareOutlet(name, *member);
  declareOutlet("sprite1", sprite1);
  declareOutlet("sprite2", sprite2);
  declareOutlet("node1", node1);
  declareOutlet("node2", node2);
  declareOutlet("nodeShenHe", nodeShenHe);
  declareOutlet("btnHuoQuLiBao", btnHuoQuLiBao);
  declareOutlet("nodedaoju", nodedaoju);
  declareCallback("onPress1", [this] { onPress1(); });
  declareCallback("onPress2", [this] { onPress2(); });
  declareCallback("onPressConfirm", [this] { onPressConfirm(); });
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
  data = this->initParam;
  showtab = getInt(data, "showtab", 1);
  payitem = field(data, "data");
  // specialOffer() reads data, which must be set by now. The offer comes from the lobby instead of
  // the parameters; if there is none, payitem becomes null and buy() reports a data error.
  if (specialOffer()) {
    auto lobby = lobbyLogic();
    const Json offers = lobby ? lobby->specialOffers() : Json();
    payitem = offers.is_array() && !offers.empty() ? offers[0] : Json();
  }
}

void SaledLayer::onAssignVars() {
  auto show = [](const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
  };
  show(nodeShenHe, IS_TELMAR);
  show(btnHuoQuLiBao, !IS_TELMAR);
  auto lobby = lobbyLogic();
  // Without a lobby each lookup answers null, so the pack's items get no cards, but its coins are
  // still shown.
  const Offer offer = describe(data, payitem, [lobby](int index) {
    return lobby ? lobby->getItemInfoBuyItemId(index) : Json();
  });
  const std::string icon = getString(payitem, "icon");
  // Taken here because weak_from_this() yields nothing usable inside a constructor. The check
  // holds a weak pointer, so handing it to an icon request does not keep a closed pop-up in
  // memory.
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto alive = [weak] { return !weak.expired(); };
  if (showtab == 1) {
    show(node1, true);
    show(node2, false);
    if (labeltitle) labeltitle->setString(offer.title);
    show(nodetishi, specialOffer());
    show(labelmsg1, false);
    if (labelmoney1) labelmoney1->setString(offer.moneyText);
    if (specialOffer() && nodetishi) nodetishi->setString("(每日限购一次)");
    // Swaps the two views set up just above: a pack of coins alone needs no card row.
    if (offer.simple) {
      show(node1, false);
      show(node2, true);
      setShopIcon(sprite2, icon, alive);
      if (labeldec2) labeldec2->setString(getString(payitem, "desc"));
      if (labelprice2) labelprice2->setString("￥" + shoprules::priceText(field(payitem, "price")));
      if (spriteTitle) spriteTitle->setString("快速充值");
      if (shopSwitch("quickpayBoxName") && labeldec2 && labeldec2->getParent()) {
        auto name = engine::Label::createWithSystemFont(getString(payitem, "boxname"), 30);
        name->setColor(labeldec2->getColor());
        name->setAnchorPoint({0, 0.5f});
        // Starts the name 20 points past the description's right edge, taking that label as
        // centred: at x 300 and 200 wide it gives 420. The description must have its text by now,
        // as its width depends on it.
        name->setPosition(labeldec2->getPosition().x + labeldec2->getContentSize().width / 2 + 20,
                          labeldec2->getPosition().y);
        name->setName("labelBoxName");
        labeldec2->getParent()->addChild(name);
      }
    } else {
      showCards(offer.lines);
    }
    setShopIcon(sprite1, icon, alive);
  } else {
    show(node1, false);
    show(node2, true);
    setShopIcon(sprite2, icon, alive);
    if (labeldec2) labeldec2->setString(getString(payitem, "desc"));
    if (labelprice2) labelprice2->setString("￥" + shoprules::priceText(field(payitem, "price")));
    if (spriteTitle) spriteTitle->setString("道具不足");
  }
  if (labelphone) {
    const std::string price = shoprules::priceText(field(payitem, "price"));
    labelphone->setString(SHOW_SIGNED && lobby ? "支付" + price + "元可获得该礼包 客服热线：" + lobby->contacts().phone
                                                : "支付" + price + "元可获得该礼包 。");
  }
}

void SaledLayer::showCards(const std::vector<ItemLine>& lines) {
  if (!nodedaoju) return;
  nodedaoju->removeAllChildren();
  // Dropping the owners makes the checks of earlier cards' icon requests answer false.
  cards_.clear();
  nodedaoju->setScale(1.3f);
  const size_t n = std::min<size_t>(lines.size(), 3);
  // One row per number of cards, read as offsets[n - 1]: two cards stand at -83 and 83. With no
  // lines the loop never runs, so row -1 is not touched.
  static const float offsets[3][3] = {{0, 0, 0}, {-83, 83, 0}, {-115, 0, 115}};
  for (size_t i = 0; i < n; ++i) {
    auto owner = std::make_shared<DaoJuKa>();
    auto card = CCBuilderReaderLoad("interfaces/DaoJuKa.ccbi", CCBProxy::create(), owner.get());
    // A card that fails to load leaves its place empty; the others keep theirs, as places go by
    // index.
    if (!card) continue;
    card->setName("itemCard" + std::to_string(i + 1));
    card->setPosition(offsets[n - 1][i], 0);
    nodedaoju->addChild(card);
    if (owner->labelitem) owner->labelitem->setString(lines[i].msg);
    if (!lines[i].path.empty()) {
      if (owner->spriteimg) owner->spriteimg->setTexture(lines[i].path);
    } else {
      owner->url = lines[i].url;
      std::weak_ptr<LayoutOwner> weak = owner;
      setShopIcon(owner->spriteimg, lines[i].url, [weak] { return !weak.expired(); });
    }
    // Keeps the owner alive after this pass of the loop. Without it the weak pointer above would
    // expire at once and the icon's check would fail.
    cards_.push_back(owner);
  }
}

// With no lobby or shop, or with a special offer still being paid, it returns early and leaves the
// pop-up open. Every other path ends by removing it, the data error included.
void SaledLayer::buy(int status, bool special) {
  auto lobby = lobbyLogic();
  LobbyShop* shop = currentShop();
  if (!lobby || !shop) return;
  if (special && lobby->specialOfferPaying()) {
    lobby->prompts().qapMessageBox("特惠礼包每天只能购买一次，请等待支付结果", "提示");
    return;
  }
  const Json pack = payitem;
  if (!pack.is_object()) {
    shop->screens().alertbox("数据出错", 0);
  } else {
    // Set only once the pack has proved to be a record, so bad data does not mark the offer as
    // being paid.
    if (special) lobby->setSpecialOfferPaying(true);
    if (shopSwitch("paySelect")) {
      // With paySelect on, nothing is paid here: the packs sharing this boxname go to the chooser,
      // where a press buys one. status is used only by the direct SMS purchase.
      Json same = Json::array();
      const Json all = lobby->paymentPacks();
      for (const Json& p : all.is_array() ? all : Json::array())
        if (getString(p, "boxname") == getString(pack, "boxname")) same.push_back(p);
      lobby->show("ShowDaoJuZhiFuXuanZe", {{"data", same}});
    } else {
      shop->pay(pack, "SMS", status);
    }
  }
  closed_ = true;
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void SaledLayer::onPress1() {
  baseAudio().playSound("audio_menu");
  buy(getInt(data, "typ", 0), specialOffer());
}

// Passes false even for a special offer, so this button neither checks nor sets the paying mark.
void SaledLayer::onPress2() {
  baseAudio().playSound("audio_menu");
  buy(getInt(data, "typ", 0), false);
}

void SaledLayer::onPressConfirm() {
  baseAudio().playSound("audio_menu");
  if (auto lobby = lobbyLogic()) lobby->app().addLogCounter("newQuickpayConfirm", 1);
  // Uses the fixed status 3 in place of the record's typ.
  buy(3, false);
}

void SaledLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (closed_) return;
  closed_ = true;
  auto lobby = lobbyLogic();
  // Only the first kind of offer reports the cancelled payment; an item offer (showtab 2) closes
  // without an event.
  if (lobby && showtab == 1) lobby->dispatchLogicEvent("MSG_change_chongzhi_btn", Json{{"code", -1}, {"msg", "支付取消！"}});
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

bool SaledLayer::onPressBack() {
  onPressClose();
  return true;
}
