/*
 * Shows up to four normal packs as a row of cells and sends the one tapped to payment. The
 * controller's run either draws from the packs already held or requests them, and each
 * MSG_HTTP_ShopData event draws the row again. On the way buildPageConfig flattens the shop's
 * packs into small display records, and showCells turns each record into a cell. A record is not
 * what gets paid: onPressConfirm uses it to find the shop's current pack again.
 */
#include "moduleLobby/shop/AddMiniGameMoneyLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/shop/ShopScene.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopRules.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {

// Owner of one cell's layout: it receives the layout's nodes and its button press. The strings are
// the names the layout binds by, so they keep their spelling even where it looks odd.
class MoneyCell : public LayoutOwner {
 public:
  explicit MoneyCell(std::function<void()> buy) {
    declareOutlet("labeItemTitle", labeItemTitle);
    declareOutlet("labelItemDesc", labelItemDesc);
    declareOutlet("spriteGiftIcon", spriteGiftIcon);
    declareOutlet("spriteGiftBg", spriteGiftBg);
    declareOutlet("nodeGiftDesc", nodeGiftDesc);
    declareOutlet("btnConfirm", btnConfirm);
    declareCallback("onPressConfirm", std::move(buy));
  }
  std::shared_ptr<engine::Label> labeItemTitle, labelItemDesc;
  std::shared_ptr<engine::Node> spriteGiftIcon, spriteGiftBg, nodeGiftDesc;
  std::shared_ptr<engine::ControlButton> btnConfirm;
};

// A gift mark: its image at half size on its bottom centre, its label 10.7 below.
std::shared_ptr<engine::Node> giftMark(const std::string& image, const std::string& text) {
  auto mark = engine::Node::create();
  auto icon = engine::Sprite::create(image);
  icon->setScale(0.5f);
  icon->setAnchorPoint({0.5f, 0});
  mark->addChild(icon);
  auto label = engine::Label::createWithSystemFont(text, 18);
  label->setColor({255, 220, 60});
  label->setPosition(0, -10.7f);
  mark->addChild(label);
  return mark;
}

}  // namespace

// Four decimals are enough to show every single coin, since one coin is 0.0001 of the unit: 12345
// gives "1.2345万". Exactly 10000 is still written in full.
std::string addMiniGameMoneyLayerCtrller::coinText(int64_t coins) {
  if (coins <= 10000) return std::to_string(coins);
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", double(coins) / 10000);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the decimal point, so those of the whole part stay: 100000 goes from
  // "10.0000" to "10." and then to "10".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + "万";
}

Json addMiniGameMoneyLayerCtrller::buildPageConfig(const Json& payItemNormal) {
  std::vector<Json> packs;
  if (payItemNormal.is_object())
    for (const auto& [key, pack] : payItemNormal.items()) packs.push_back(pack);
  // The sort is stable, so packs of equal price keep the order in which the object yields them,
  // and the row does not reshuffle between rebuilds.
  std::stable_sort(packs.begin(), packs.end(), [](const Json& a, const Json& b) {
    return asDouble(field(a, "price")) > asDouble(field(b, "price"));
  });
  Json out = Json::array();
  for (size_t i = 0; i < packs.size() && i < 4; ++i) {
    const Json& p = packs[i];
    // The content entries are folded into fixed fields by their idx. Entries of idx 0 with num
    // 100000, idx 2 with num 5 and idx 5 with num 1 give FakeMoneyNum 100000, JiPaiQiNum 5,
    // emotionCatNum 1 and giftNum 2. giftNum counts entries, not amounts; an entry without idx
    // reads as -1 and matches nothing.
    int64_t coins = 0, counters = 0, cats = 0, gifts = 0;
    const Json& content = field(p, "content");
    for (const Json& e : content.is_array() ? content : Json::array()) {
      const int64_t idx = asInt64(field(e, "idx"), -1), num = asInt64(field(e, "num"));
      if (idx == 0) coins = num;
      if (idx == 2) counters = num;
      if (idx == 5) cats = num;
      if (idx == 2 || idx == 5) ++gifts;
    }
    out.push_back({{"boxname", field(p, "boxname")}, {"payMoney", field(p, "price")}, {"icon", field(p, "icon")},
                   {"boxid", field(p, "boxid")}, {"FakeMoneyNum", coins}, {"JiPaiQiNum", counters},
                   {"emotionCatNum", cats}, {"giftNum", gifts}});
  }
  return out;
}

void addMiniGameMoneyLayerCtrller::run() {
  // The listener is set before the request below, so the answer finds it in place.
  listen("MSG_HTTP_ShopData", [this](const LogicEvent&) { rebuild(); });
  auto lobby = lobbyLogic();
  const Json packs = lobby ? lobby->paymentPacks() : Json();
  if (!packs.is_array() || packs.empty()) {
    if (LobbyShop* shop = currentShop()) shop->requestHTTPPaymentItems(0);
    return;
  }
  rebuild();
}

void addMiniGameMoneyLayerCtrller::rebuild() {
  LobbyShop* shop = currentShop();
  // Without a shop the null value yields an empty array, and showCells then just clears the row.
  pageConfig = buildPageConfig(shop ? shop->lists().payItemNormal : Json());
  if (auto v = getView()) v->showCells(pageConfig);
}

addMiniGameMoneyLayer::addMiniGameMoneyLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("scrollShopItem", scrollShopItem);
  declareOutlet("fuzuView", fuzuView);
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

// Can run many times in the life of the view, once for each rebuild, so it starts by dropping the
// old nodes and then their owners.
void addMiniGameMoneyLayer::showCells(const Json& pageConfig) {
  if (!fuzuView) return;
  fuzuView->removeAllChildren();
  cells_.clear();
  fuzuView->setContentSize({1000, 310});
  if (auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(scrollShopItem)) scroll->setPagingEnabled(false);
  // The touch watch is added once; the scroll node stays the same across rebuilds.
  if (!watched_) watchListTaps(scrollShopItem, tapGuard);
  watched_ = true;
  for (size_t k = 0; k < pageConfig.size(); ++k) {
    // A copy, because the button's callback outlives this loop and the controller replaces its
    // pageConfig on the next rebuild.
    const Json cellRecord = pageConfig[k];
    auto owner = std::make_shared<MoneyCell>([this, cellRecord] {
      if (tapGuard->lastWasTap()) onPressConfirm(cellRecord);
    });
    auto cell = CCBuilderReaderLoad("interfaces/ChongZhiYouxibi1.ccbi", CCBProxy::create(), owner.get());
    if (!cell) continue;
    cell->setName("moneyCell" + std::to_string(k + 1));
    // The centres fall at 130, 370, 610 and 850, which fits four cells into the width of 1000 set
    // above.
    cell->setPosition(130 + 240 * float(k), 175);
    fuzuView->addChild(cell);
    if (owner->labeItemTitle) owner->labeItemTitle->setString(getString(cellRecord, "boxname"));
    if (owner->labelItemDesc)
      owner->labelItemDesc->setString(
          addMiniGameMoneyLayerCtrller::coinText(getInt64(cellRecord, "FakeMoneyNum")) + "游戏币");
    if (owner->btnConfirm) {
      const std::string title = "￥" + shoprules::priceText(field(cellRecord, "payMoney"));
      for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
        owner->btnConfirm->setTitleForState(title, s);
      owner->btnConfirm->setTag(int(k) + 1);
    }
    const int64_t counters = getInt64(cellRecord, "JiPaiQiNum"), cats = getInt64(cellRecord, "emotionCatNum");
    if (counters == 0 && cats == 0) {
      if (owner->spriteGiftIcon) owner->spriteGiftIcon->setVisible(false);
      if (owner->spriteGiftBg) owner->spriteGiftBg->setVisible(false);
    }
    if (owner->nodeGiftDesc) {
      float x = 0;
      if (counters > 0) {
        auto mark = giftMark("images/DaoJu/beibao_jipaiqi.png", "记牌器x" + std::to_string(counters));
        mark->setName("giftCounter");
        owner->nodeGiftDesc->addChild(mark);
        x = 86;
      }
      if (cats > 0) {
        auto mark = giftMark("images/DaoJu/beibao_zhaocaimao.png", "表情包");
        mark->setName("giftEmotion");
        // With both gifts the marks sit at 0 and 86, and the shift by 43 below, half that
        // distance, centres the pair on the spot a single mark would take.
        mark->setPosition(getInt(cellRecord, "giftNum") == 2 ? x : 0, 0);
        owner->nodeGiftDesc->addChild(mark);
      }
      if (getInt(cellRecord, "giftNum") == 2)
        owner->nodeGiftDesc->setPositionX(owner->nodeGiftDesc->getPosition().x - 43);
    }
    // The loader was given a bare pointer to the owner, so the view has to hold the owner for as
    // long as the cell is shown.
    cells_.push_back(owner);
  }
}

void addMiniGameMoneyLayer::onPressConfirm(const Json& cell) {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  if (!shop) return;
  // Normal packs are keyed by their coin count as text, so a record of 100000 coins looks up
  // "100000". The box id then has to agree too, since another pack may have taken over that coin
  // count after the cell was built.
  const std::string key = std::to_string(getInt64(cell, "FakeMoneyNum"));
  const Json& pack = field(shop->lists().payItemNormal, key);
  // The cell's key is checked against the packs as they are now.
  if (!pack.is_object() || asInt64(field(pack, "boxid")) != getInt64(cell, "boxid")) {
    echoError("addMiniGameMoneyLayer: no normal pack of %s coins as the cell showed it; nothing bought", key);
    return;
  }
  shop->pay(pack, "Normal", 3);
}

void addMiniGameMoneyLayer::onPressClose() {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

bool addMiniGameMoneyLayer::onPressBack() {
  onPressClose();
  return true;
}
