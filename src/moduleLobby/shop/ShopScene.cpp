/*
 * Draws the shop page and passes purchases to its controller. A tab press sets the controller's
 * shopType, switches the visible areas and fills a table through initTableView, whose rows come
 * from packRow or recordRow. watchListTaps feeds the shared tapGuard before the cells act, so a
 * cell's button or image buys only after a tap; the cell then reports its position, counted from
 * 1, to onBuyButton or onBuyImage. While the pay-method pad is open, padOpen and the disabled pack
 * table hold back touches beneath it. cellOwners_ keeps the objects behind the cells alive.
 */
#include "moduleLobby/shop/ShopScene.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyTables.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

constexpr const char* kSmsStem = "zhifufangshi_shoujiduanxin";
constexpr float kPackRowHeight = 380, kRecordRowHeight = 130;

bool exists(const std::string& path) { return !platform::fullPathForFilename(path).empty(); }

// "images/ZhiFu/" + stem + ending, or the same name under "thirdparty/" when
// that file is missing.
std::string methodImage(const std::string& imgPrev, const std::string& ending) {
  // A method without a picture name is shown with the SMS picture.
  const std::string stem = imgPrev.empty() ? kSmsStem : imgPrev;
  const std::string own = "images/ZhiFu/" + stem + ending;
  if (exists(own)) return own;
  const std::string other = "thirdparty/" + stem + ending;
  // When neither file exists, the path under images/ZhiFu/ is answered, so the result is never
  // empty.
  return exists(other) ? other : own;
}

// A node counts only while it and its parents are visible, so a hidden button doesn't claim a
// touch.
bool inside(const engine::Node* node, engine::Vec2 world) {
  return node && node->isVisibleInTree() && node->containsWorldPoint(world);
}

// One pack cell of "interfaces/ShangDianDaoJu".
class ShopPackCell : public LayoutOwner {
 public:
  // The scene is held weakly because it owns the cells through cellOwners_; a shared pointer back
  // would form a cycle. position counts from 1 in the list shown.
  ShopPackCell(std::weak_ptr<ShopScene> view, int position) : view_(std::move(view)), position_(position) {
    declareOutlet("labelItemName", labelItemName);
    declareOutlet("labelItemDesc", labelItemDesc);
    declareOutlet("labelItemPrice", labelItemPrice);
    declareOutlet("labelPhone", labelPhone);
    declareOutlet("spriteItem", spriteItem);
    declareOutlet("btnBuy", btnBuy);
    declareOutlet("btnBuy1", btnBuy1);
    declareOutlet("nodeshuangbei", nodeshuangbei);
    declareCallback("onPressBuy", [this] {
      if (auto v = view_.lock(); v && v->tapGuard->lastWasTap()) v->onBuyButton(position_);
    });
  }

  // Expects self to be set and the cell to hang in its row already: without either, the downloaded
  // icon is dropped.
  void fill(const Json& pack) {
    auto lobby = lobbyLogic();
    if (labelItemName) labelItemName->setString(getString(pack, "boxname"));
    if (labelItemPrice) labelItemPrice->setString(shoprules::priceText(field(pack, "price")) + "元");
    if (labelPhone)
      labelPhone->setString(SHOW_SIGNED && lobby ? "客服热线：" + lobby->contacts().phone : std::string());
    icon = getString(pack, "icon");
    std::weak_ptr<LayoutOwner> weak = self;
    // Besides the owner being alive, the address must still be the one asked for, so a late
    // download can't replace the icon of a newer fill.
    setShopIcon(spriteItem, icon, [weak, url = icon] {
      auto owner = std::static_pointer_cast<ShopPackCell>(weak.lock());
      return owner && owner->icon == url;
    });
    bool doubled = false;
    if (LobbyShop* shop = currentShop()) {
      const Json& ids = shop->lists().doubleChestids;
      // The two fallbacks differ on purpose in value: a pack without a readable boxid gets
      // INT64_MIN and an unreadable list entry INT64_MIN + 1, so two unreadable ids never match.
      const int64_t box = asInt64(field(pack, "boxid"), INT64_MIN);
      for (const Json& id : ids.is_array() ? ids : Json::array())
        if (asInt64(id, INT64_MIN + 1) == box) doubled = true;
    }
    if (doubled && nodeshuangbei) {
      auto mark = engine::Sprite::create("images/ErJi/ShangCheng/shangcheng_zeng.png");
      nodeshuangbei->addChild(mark);
    }
    // An item whose name can't be found answers nothing, and packText then leaves it out of the
    // text.
    const std::string text = shoprules::packText(pack, doubled, [lobby](int index) -> std::optional<std::string> {
      if (!lobby) return std::nullopt;
      auto item = lobby->item(index);
      if (!item) return std::nullopt;
      return item->name;
    });
    if (labelItemDesc) labelItemDesc->setString(shoprules::descLines(text));
    watchBuyImage();
  }

  // The buy image covers the cell: a touch on it buys only as a tap that
  // ends on the image (the list's watch saw the whole touch first).
  void watchBuyImage() {
    if (!btnBuy) return;
    auto listener = std::make_shared<engine::TouchListener>();
    // The listener hangs on the image itself, so a shared pointer to that image would keep both
    // alive for good.
    std::weak_ptr<engine::Node> image = btnBuy, button = btnBuy1;
    std::weak_ptr<ShopScene> weakView = view_;
    // Answering false declines the touch, and onEnded then doesn't run for it. That happens off
    // the image, on the buy button, or while the pad is open.
    listener->onBegan = [image, button, weakView](engine::Touch& t) {
      auto node = image.lock();
      auto v = weakView.lock();
      if (!node || !v || !inside(node.get(), t.location)) return false;
      // A touch on the buy button is the button's alone: one tap, one order.
      if (auto b = button.lock(); b && inside(b.get(), t.location)) return false;
      return !v->padOpen;
    };
    const int position = position_;
    listener->onEnded = [image, weakView, position](engine::Touch& t) {
      auto v = weakView.lock();
      auto node = image.lock();
      // The position is tested again at the end, because the guard knows the finger's path over
      // the list but not which image it ended on.
      if (v && node && v->tapGuard->lastWasTap() && inside(node.get(), t.location)) v->onBuyImage(position);
    };
    btnBuy->addTouchListener(listener);
  }

  // Filled in by packRow right after make_shared, since the constructor can't yet form a weak
  // pointer to its own object.
  std::weak_ptr<LayoutOwner> self;
  std::string icon;
  std::shared_ptr<engine::Label> labelItemName, labelItemDesc, labelItemPrice, labelPhone;
  std::shared_ptr<engine::Sprite> spriteItem;
  std::shared_ptr<engine::Node> btnBuy, btnBuy1, nodeshuangbei;

 private:
  std::weak_ptr<ShopScene> view_;
  int position_;
};

// One charge record of "interfaces/ShangDianJiLu".
class ShopRecordCell : public LayoutOwner {
 public:
  ShopRecordCell() {
    declareOutlet("labelorder", labelorder);
    declareOutlet("labeldesc", labeldesc);
    declareOutlet("labelday", labelday);
    declareOutlet("labelsuc", labelsuc);
    declareOutlet("labelerr", labelerr);
    declareOutlet("spriteimg", spriteimg);
  }
  // The record has no icon of its own here; it is looked up in the catalogue by box id. Without a
  // match the texts still stand and the icon stays as the layout has it.
  void fill(const Json& record, const Json& catalogue) {
    if (labelorder) labelorder->setString(asString(field(record, "order")));
    if (labeldesc) labeldesc->setString(asString(field(record, "desc")));
    if (labelday) labelday->setString(asString(field(record, "timeStr")));
    // Status 0 means success. A missing or null status must not pass for 0, so it is tested
    // separately and shown as failed.
    const bool ok = asInt64(field(record, "status"), -1) == 0 && !field(record, "status").is_null();
    if (labelsuc) labelsuc->setVisible(ok);
    if (labelerr) labelerr->setVisible(!ok);
    const int64_t box = asInt64(field(record, "boxId"), INT64_MIN);
    if (!catalogue.is_array()) return;
    // The first pack with the box id decides. The unequal fallbacks keep a record without a box id
    // from matching a pack without one.
    for (const Json& pack : catalogue)
      if (asInt64(field(pack, "boxid"), INT64_MIN + 1) == box) {
        icon = getString(pack, "icon");
        std::weak_ptr<LayoutOwner> weak = self;
        setShopIcon(spriteimg, icon, [weak, url = icon] {
          auto owner = std::static_pointer_cast<ShopRecordCell>(weak.lock());
          return owner && owner->icon == url;
        });
        break;
      }
  }
  std::weak_ptr<LayoutOwner> self;
  std::string icon;
  std::shared_ptr<engine::Label> labelorder, labeldesc, labelday, labelsuc, labelerr;
  std::shared_ptr<engine::Sprite> spriteimg;
};

// The pay-method pad: one button per method of the shared list, three a row.
class ShopPayPad : public BasePopup {
 public:
  explicit ShopPayPad(std::weak_ptr<ShopScene> view) : BasePopup("DaoJuZhiFu", Json(), view), view_(std::move(view)) {
    declareOutlet("spritePaypad", spritePaypad);
  }
  void onAssignVars() override {
    auto v = view_.lock();
    auto c = v ? v->getCtrller() : nullptr;
    if (!spritePaypad || !c) return;
    // Works on a copy of the list, and each button's handler keeps its own PayMethod, so sorting
    // the shared list later doesn't change what a button selects.
    const auto methods = c->payTypelist();
    const engine::Size pad = spritePaypad->getContentSize();
    // Rounds up: 3 methods need one row, 4 need two and 7 need three.
    const int rows = int((methods.size() + 2) / 3);
    // Columns lie at -230, 0 and +230 from the pad's middle. Rows are centred around the middle
    // too: two rows lie at +45 and -45, a single row at 0.
    const float rowGap = 90, colGap = 230;
    for (size_t i = 0; i < methods.size(); ++i) {
      const PayMethod method = methods[i];
      const int row = int(i / 3), col = int(i % 3);
      auto button = engine::ControlButton::create();
      button->setBackgroundImageForState(methodImage(method.imgPrev, "01.png"), engine::ControlState::Normal);
      button->setBackgroundImageForState(methodImage(method.imgPrev, "02.png"), engine::ControlState::Highlighted);
      button->setBackgroundImageForState(methodImage(method.imgPrev, "01.png"), engine::ControlState::Disabled);
      button->setZoomOnTouchDown(false);
      button->setName("payMethod" + std::to_string(method.mid));
      // The first row above the second.
      button->setPosition(pad.width / 2 + (col - 1) * colGap, pad.height / 2 + ((rows - 1) / 2.0f - row) * rowGap);
      std::weak_ptr<ShopScene> weakView = view_;
      button->addHandler(
          [weakView, method](engine::Node*, int) {
            auto view = weakView.lock();
            auto ctrl = view ? view->getCtrller() : nullptr;
            if (!ctrl) return;
            baseAudio().playSound("audio_menu");
            // A method is known by id and type together. Pressing the one already in use changes
            // nothing and just closes the pad.
            if (method.mid != ctrl->payMid || method.payTyp != ctrl->payType) ctrl->choosePayMethod(method);
            view->closePopBox();
          },
          engine::kControlEventTouchUpInside);
      spritePaypad->addChild(button);
    }
  }
  // Frees the pack table here rather than in the button handler, so the back key and a choice both
  // give the list its touches back.
  void onClosePopBox() override {
    if (auto v = view_.lock()) v->setPadOpen(false);
    BasePopup::onClosePopBox();
  }
  // Closes the pad alone and reports the key as handled, so the shop page beneath stays open.
  bool onPressBack() override {
    if (auto v = view_.lock()) v->closePopBox();
    return true;
  }
  std::shared_ptr<engine::Node> spritePaypad;

 private:
  std::weak_ptr<ShopScene> view_;
};

}  // namespace

// Downloads a picture and fits it into the space the sprite takes now. alive lets the caller
// withdraw the request; when it is null, the sprite's own state decides. If the download fails,
// the present picture stays.
void setShopIcon(const std::shared_ptr<engine::Sprite>& sprite, const std::string& url, std::function<bool()> alive) {
  if (!sprite || url.empty()) return;
  if (!isBrowserUrl(url)) {
    echoError("shop: icon address is no http or https address; not fetched");
    return;
  }
  auto rm = qap::services().resourceManager;
  if (!rm) return;
  // A pending download must not keep the sprite alive, so the callback takes it only if it still
  // exists.
  std::weak_ptr<engine::Sprite> weak = sprite;
  rm->imgFileDown(
      url, true,
      [weak, alive = std::move(alive)](const std::string& path) {
        auto s = weak.lock();
        // A cell reused or removed since the request sets nothing.
        if (!s || !s->getParent() || (alive && !alive())) return;
        // The size is read before setTexture because the new picture brings its own. A space of
        // 100 by 100 and a picture of 200 by 400 give the factors 0.5 and 0.25; the smaller one
        // fits the whole picture without distortion. Sizes of zero skip the scaling and so the
        // division.
        const engine::Size before = s->getContentSize();
        s->setTexture(path);
        const engine::Size after = s->getContentSize();
        if (after.width > 0 && after.height > 0 && before.width > 0 && before.height > 0)
          s->setScale(std::min(before.width / after.width, before.height / after.height) * s->getScaleX());
      },
      [](const std::string&) {});
}

// Records touches that begin inside the list in the guard and leaves the buying to the controls.
// Guard and list are held weakly, so the listener does nothing once either is gone.
void watchListTaps(const std::shared_ptr<engine::Node>& list, std::weak_ptr<shoprules::TapGuard> guard) {
  if (!list) return;
  auto listener = std::make_shared<engine::TouchListener>();
  std::weak_ptr<engine::Node> node = list;
  listener->onBegan = [node, guard](engine::Touch& t) {
    auto n = node.lock();
    auto g = guard.lock();
    // A touch that begins outside the list is declined, and the guard keeps the result of the
    // touch before it.
    if (!n || !g || !n->containsWorldPoint(t.location)) return false;
    g->began(t.location.x, t.location.y);
    return true;
  };
  listener->onMoved = [guard](engine::Touch& t) {
    if (auto g = guard.lock()) g->moved(t.location.x, t.location.y);
  };
  listener->onEnded = [guard](engine::Touch& t) {
    if (auto g = guard.lock()) g->ended(t.location.x, t.location.y, true);
  };
  // A cancelled touch buys nothing.
  listener->onCancelled = [guard](engine::Touch& t) {
    if (auto g = guard.lock()) g->ended(t.location.x, t.location.y, false);
  };
  // The cells ask lastWasTap when their own touch ends, so this listener has to come before
  // theirs; otherwise they would read the result of the previous touch.
  listener->priority = -1;
  list->addTouchListener(listener);
}

ShopScene::ShopScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Node>*>>{
           {"shopSlider", &shopSlider}, {"coinItem", &coinItem}, {"proertyItem", &proertyItem},
           {"vipItem", &vipItem}, {"chargeRecordItem", &chargeRecordItem}, {"coinDi", &coinDi},
           {"liBiaoNode", &liBiaoNode}, {"vipNode", &vipNode}, {"tabViewLayer", &tabViewLayer},
           {"tabViewLayer2", &tabViewLayer2}, {"layerZhiFu", &layerZhiFu}, {"nodeSelectZhiFu", &nodeSelectZhiFu},
           {"nodeMoneyNumber", &nodeMoneyNumber}, {"kefuItem", &kefuItem}, {"spriteBg", &spriteBg},
           {"spriteBg2", &spriteBg2}, {"spriteVipDi", &spriteVipDi}, {"nodeLiBao", &nodeLiBao},
           {"viptabBode", &viptabBode}, {"vipmiaoshuNode", &vipmiaoshuNode}, {"nodePosion1", &nodePosion1},
           {"nodePosion2", &nodePosion2}})
    declareOutlet(name, *member);
  declareOutlet("buttonSelt", buttonSelt);
  declareOutlet("spriteItem", spriteItem);
  declareOutlet("spriteGold", spriteGold);
  declareOutlet("vipSpriteRate", vipSpriteRate);
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Label>*>>{
           {"labelText", &labelText}, {"labelText2", &labelText2}, {"labelPhone", &labelPhone}, {"vip1", &vip1},
           {"vip2", &vip2}, {"labelVipMoneyDesc", &labelVipMoneyDesc}, {"vipRate", &vipRate},
           {"labelVipTip", &labelVipTip}})
    declareOutlet(name, *member);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressCoin", [this] { onPressCoin(); });
  declareCallback("onPressProerty", [this] { onPressProerty(); });
  declareCallback("onPressVip", [this] { onPressVip(); });
  declareCallback("onPressChargeRecord", [this] { onPressChargeRecord(); });
  declareCallback("onPressSelectPayType", [this] { onPressSelectPayType(); });
  declareCallback("onPressKeFu", [this] { onPressKeFu(); });
  declareCallback("onPressBuyVip", [this] { onPressBuyVip(); });
  declareCallback("onPressLeft", [this] { onPressLeft(); });
  declareCallback("onPressRight", [this] { onPressRight(); });
  auto lobby = lobbyLogic();
  // checkedVipLevel brings the level into 0 to 10. A player without a level starts on level 1, as
  // level 0 has no privileges to show.
  SelectVip = lobby ? shoprules::checkedVipLevel(field(lobby->playerFacts().vip(), "vipLevel")) : 0;
  if (SelectVip == 0) SelectVip = 1;
}

// Prepares the parts that don't depend on the open tab: the money digits, the tap watch and the
// buttons that switches hide or move. The tab itself is shown later, in onInitView.
void ShopScene::onAssignVars() {
  auto lobby = lobbyLogic();
  if (nodeMoneyNumber) {
    // The digit image is cut into fields of 24 by 34 starting at '0', and the label has to exist
    // before formatUserMoney writes into it.
    moneyLabel = engine::LabelAtlas::create("0", kMoneyDigits, 24, 34, '0');
    moneyLabel->setAnchorPoint({0, 0.5f});
    nodeMoneyNumber->addChild(moneyLabel);
  }
  formatUserMoney();
  // Only the pack list is watched; the record list has nothing to buy.
  watchListTaps(tabViewLayer, tapGuard);
  if (kefuItem) kefuItem->setVisible(SHOW_SIGNED && !shopSwitch("skipkefu") && !shopSwitch("checkapple"));
  if (shopSwitch("novip")) {
    if (vipItem) vipItem->setVisible(false);
    if (coinDi) coinDi->setVisible(false);
    if (coinItem && proertyItem && vipItem) {
      // Both places are read before anything moves, so coinItem gets the place proertyItem had and
      // proertyItem the one left by vipItem.
      const engine::Vec2 propAt = proertyItem->getPosition(), vipAt = vipItem->getPosition();
      coinItem->setPosition(propAt);
      proertyItem->setPosition(vipAt);
    }
    // Comes after the move, because moveSlider copies the tab's present position.
    moveSlider(proertyItem);
    showPayType();
  }
  if (labelPhone && lobby) labelPhone->setString(lobby->contacts().phone);
  refreshMethodIcon();
  if (shopSwitch("checkapple") && vipItem) {
    // The tab is made transparent and disabled instead of invisible, so the node itself still
    // counts as visible.
    vipItem->setOpacity(0);
    if (auto b = std::dynamic_pointer_cast<engine::ControlButton>(vipItem)) b->setEnabled(false);
  }
  initLiBao();
}

void ShopScene::onInitView() {
  auto c = getCtrller();
  if (!c) return;
  // Shows the areas that fit the controller's current tab; the table is filled elsewhere.
  showAreas(c->shopType);
  if (c->isShowSelectPayMid)
    if (auto lobby = lobbyLogic()) lobby->show("ShowZhiFuXuanZe", Json::object());
}

bool ShopScene::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto lobby = lobbyLogic()) lobby->work().goBackToMain();
  return true;
}

void ShopScene::onPressKeFu() {
  baseAudio().playSound("audio_menu");
  if (LobbyShop* shop = currentShop()) shop->showKeFupops();
}

// Copies the position as it stands, which lines up as long as the slider and the tabs share one
// coordinate space.
void ShopScene::moveSlider(const std::shared_ptr<engine::Node>& under) {
  if (shopSlider && under) shopSlider->setPosition(under->getPosition());
}

// Switches visibility and loads no data; the callers fill the tables. A kind other than record or
// VIP is treated as a pack tab, where showPayType decides about the payment area.
void ShopScene::showAreas(int kind) {
  auto show = [](const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
  };
  if (kind == kShopTabRecord) {
    show(liBiaoNode, true);
    show(vipNode, false);
    show(tabViewLayer2, true);
    show(tabViewLayer, false);
    show(labelText2, false);
    show(layerZhiFu, false);
  } else if (kind == kShopTabVip) {
    show(liBiaoNode, false);
    show(vipNode, true);
  } else {
    show(liBiaoNode, true);
    show(vipNode, false);
    show(tabViewLayer2, false);
    show(tabViewLayer, true);
    showPayType();
  }
}

// Serves the coin and prop tabs, which differ in the filter, the slider's place and propType.
void ShopScene::fillPackTab(bool coins) {
  auto c = getCtrller();
  if (!c) return;
  c->shopType = kShopTabPacks;
  showAreas(kShopTabPacks);
  propType = coins ? 0 : 1;
  moveSlider(coins ? coinItem : proertyItem);
  // Has to run before tabPacks, which overwrites payitemslist with one tab's share. Otherwise the
  // prop tab would be cut from what the coin tab had left.
  c->checkPayType();
  c->payitemslist = shoprules::tabPacks(c->payitemslist, coins);
  // The table shows exactly payitemslist, in its order, because the cells report just a position
  // and onBuyButton looks the pack up there.
  initTableView(tabViewLayer, 0, c->payitemslist);
}

void ShopScene::onPressCoin(bool sound) {
  if (sound) baseAudio().playSound("audio_menu");
  fillPackTab(true);
}

void ShopScene::onPressProerty(bool sound) {
  if (sound) baseAudio().playSound("audio_menu");
  fillPackTab(false);
}

// An array already held by the controller is shown at once, even an empty one, which brings the
// "no records" tip. Anything else starts a request.
void ShopScene::onPressChargeRecord() {
  baseAudio().playSound("audio_menu");
  auto c = getCtrller();
  if (!c) return;
  c->shopType = kShopTabRecord;
  showAreas(kShopTabRecord);
  moveSlider(chargeRecordItem);
  if (c->data.historylist.is_array()) showRecords(c->data.historylist);
  else c->requestHTTShopHistory();
}

void ShopScene::showRecords(const Json& list) { initTableView(tabViewLayer2, 2, list); }

// Chooses between the plain text (no method, id 0) and the panel with the method's icon. The novip
// switch hides both and returns early.
void ShopScene::showPayType() {
  auto c = getCtrller();
  if (!c) return;
  auto show = [](const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
  };
  if (shopSwitch("novip")) {
    show(labelText2, false);
    show(layerZhiFu, false);
    return;
  }
  if (c->payMid == 0) {
    show(labelText2, true);
    c->getMaxPayMoney(labelText2);
    show(layerZhiFu, false);
  } else {
    show(labelText2, false);
    show(layerZhiFu, true);
    // With popType 1 the method is chosen for each pack in onBuyButton, so the general selector is
    // hidden.
    show(nodeSelectZhiFu, c->popType != 1);
    c->getMaxPayMoney(labelText);
    refreshMethodIcon();
  }
  // Stands last so that it overrides whatever the branches above made visible.
  if (shopSwitch("checkapple")) show(layerZhiFu, false);
}

// Leaves the icon alone when the controller's method is not in the list. IAPType is updated only
// when the method's own picture was found; with the SMS picture as a substitute it keeps its
// value.
void ShopScene::refreshMethodIcon() {
  auto c = getCtrller();
  if (!c || !spriteItem) return;
  const PayMethod* method = shoprules::findMethod(c->payTypelist(), c->payMid, c->payType);
  if (!method) return;
  const std::string image = getString(midInfoOf(int(c->payMid)), "default");
  if (!image.empty() && exists(image)) {
    spriteItem->setTexture(image);
    if (MBPluginManager* m = shopPluginManager()) m->IAPType = method->imgPrev;
  } else {
    spriteItem->setTexture("images/ZhiFu/zhifufangshi_shoujiduanxin.png");
  }
}

void ShopScene::formatUserMoney() {
  auto lobby = lobbyLogic();
  if (!moneyLabel || !lobby) return;
  const std::string text = std::to_string(lobby->user().coins());
  moneyLabel->setString(text);
  // The gold icon makes room for long numbers: 99999999 has 8 digits and keeps it, 100000000 has 9
  // and hides it.
  if (spriteGold) spriteGold->setVisible(text.size() <= 8);
}

void ShopScene::onPressSelectPayType() {
  baseAudio().playSound("audio_menu");
  if (!buttonSelt) return;
  auto self = std::static_pointer_cast<ShopScene>(shared_from_this());
  auto pad = std::make_shared<ShopPayPad>(self);
  // The list is blocked before the pad appears. If no box came up, the block is lifted below,
  // since no pad would ever close and lift it.
  setPadOpen(true);
  showPopBoxCCB("interfaces/DaoJuZhiFu.ccbi", pad, true, 1);
  if (!nodePopBox) {
    setPadOpen(false);
    return;
  }
  // 470 points left of and 45 above the button, in the box's own parent.
  engine::Vec2 at = buttonSelt->getPosition();
  // Button and box may have different parents, so the point goes through world space before the
  // offset is applied.
  if (auto* parent = buttonSelt->getParent()) at = parent->convertToWorldSpace(at);
  if (auto* boxParent = nodePopBox->getParent()) at = boxParent->convertToNodeSpace(at);
  nodePopBox->setPosition(at.x - 470, at.y + 45);
}

// Two locks are needed: the flag stops new touches on the buy images, and the table setting stops
// scrolling. packTable_ is null while no pack list is shown.
void ShopScene::setPadOpen(bool open) {
  padOpen = open;
  if (packTable_) packTable_->setTouchEnabled(!open);
}

// With popType 1 the image buys nothing; the buy button alone opens the choice of methods.
void ShopScene::onBuyImage(int position) {
  auto c = getCtrller();
  if (!c || c->popType == 1) return;
  c->sendPluginPayRequest(position);
}

// With one method for the whole shop the purchase starts at once. With popType 1 the packs of the
// same name are collected from the full catalogue, because the list shown holds one per name, and
// the chooser opens with them, sorted by first method.
void ShopScene::onBuyButton(int position) {
  auto c = getCtrller();
  if (!c) return;
  if (c->popType != 1) {
    c->sendPluginPayRequest(position);
    return;
  }
  // position counts from 1, so 0 or a value past the end is refused before 1 is subtracted.
  if (!c->payitemslist.is_array() || position < 1 || size_t(position) > c->payitemslist.size()) return;
  const std::string name = getString(c->payitemslist[size_t(position - 1)], "boxname");
  Json same = Json::array();
  const Json all = c->catalogue();
  for (const Json& pack : all.is_array() ? all : Json::array())
    if (getString(pack, "boxname") == name) same.push_back(pack);
  shoprules::sortPacksByFirstMid(same);
  if (auto lobby = lobbyLogic()) lobby->show("ShowDaoJuZhiFuXuanZe", {{"data", same}});
}

// ---- Tables -----------------------------------------------------------------------------------

void ShopScene::initTableView(const std::shared_ptr<engine::Node>& layer, int kind, const Json& list) {
  if (!layer) return;
  // Releasing the owners expires the weak pointers of icon downloads still running for the former
  // cells.
  cellOwners_.clear();
  // Forgotten before the empty-list exit, so setPadOpen doesn't go on switching a table that no
  // longer belongs to the list.
  if (kind == 0) packTable_.reset();
  if (!list.is_array() || list.empty()) {
    ShowNoContentTip(layer, kind == 2 ? "没有充值记录" : "暂无商品");
    return;
  }
  const engine::Size size = layer->getContentSize();
  TabViewHandlers h;
  // The handlers keep this copy, so rows built while scrolling match the list as it was when the
  // table was made.
  const Json data = list;
  // Three packs share a row: 7 packs need (7 + 2) / 3 = 3 rows. Records take a row each.
  h.numberOfCellsInTableView = [kind, n = int(list.size())](engine::TableView*) {
    return kind == 0 ? (n + 2) / 3 : n;
  };
  h.cellSizeForTable = [kind, size](engine::TableView*, int) {
    return engine::Size(size.width, kind == 0 ? kPackRowHeight : kRecordRowHeight);
  };
  h.tableCellAtIndex = [this, kind, data](engine::TableView*, int idx) {
    return kind == 0 ? packRow(data, idx) : recordRow(data[size_t(idx)]);
  };
  auto table = createTabView(layer, size, kind, data, h);
  if (kind == 0) packTable_ = table;
}

// Row 1 (the second) holds the indices 3 to 5, reported as positions 4 to 6. The last row may be
// shorter.
std::shared_ptr<engine::Node> ShopScene::packRow(const Json& list, int row) {
  auto node = engine::Node::create();
  const float width = tabViewLayer ? tabViewLayer->getContentSize().width : 1500;
  auto self = std::static_pointer_cast<ShopScene>(shared_from_this());
  for (int col = 0; col < 3; ++col) {
    const size_t i = size_t(row) * 3 + size_t(col);
    if (i >= list.size()) break;
    auto owner = std::make_shared<ShopPackCell>(self, int(i) + 1);
    owner->self = owner;
    auto cell = CCBuilderReaderLoad("interfaces/ShangDianDaoJu.ccbi", CCBProxy::create(), owner.get());
    if (!cell) continue;
    cell->setName("packCell" + std::to_string(i + 1));
    // Each cell is centred in its third of the width: 250, 750 and 1250 for a width of 1500.
    cell->setPosition(width / 3 * (col + 0.5f), kPackRowHeight / 2);
    node->addChild(cell);
    // Comes after addChild and after self is set, as setShopIcon's callback needs the sprite's
    // parent and the owner.
    owner->fill(list[i]);
    // The layout reader got a bare pointer, so this list is what keeps the owner and its callbacks
    // alive after the function returns.
    cellOwners_.push_back(owner);
  }
  return node;
}

std::shared_ptr<engine::Node> ShopScene::recordRow(const Json& record) {
  auto node = engine::Node::create();
  auto owner = std::make_shared<ShopRecordCell>();
  owner->self = owner;
  auto cell = CCBuilderReaderLoad("interfaces/ShangDianJiLu.ccbi", CCBProxy::create(), owner.get());
  // A layout that fails to load leaves an empty row, so the row count still matches the data.
  if (!cell) return node;
  const float width = tabViewLayer2 ? tabViewLayer2->getContentSize().width : 1500;
  cell->setPosition(width / 2, kRecordRowHeight / 2);
  node->addChild(cell);
  auto c = getCtrller();
  // Without a controller the catalogue is null, and the record is shown without its icon.
  owner->fill(record, c ? c->catalogue() : Json());
  cellOwners_.push_back(owner);
  return node;
}
