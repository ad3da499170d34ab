// The shop's VIP tab: the player's level and its progress, the strip of the
// ten levels in two halves, the privileges of the selected level, and the
// month-card (or week-card) button while the player has no running card.
#include <cstdio>

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopScene.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/util/Log.h"

namespace {

// Tab i sits at first + 180 * (i - 1) inside the strip. Built on page 1 the strip starts at 120,
// so VIP1 lands at 120 and VIP5 at 840; built on page 2 it starts at -420, so VIP4 lands at 120
// and VIP6 at 480.
constexpr float kTabStep = 180, kFirstTabPage1 = 120, kFirstTabPage2 = -420, kSlide = 820;
// initVipBtnList gives the strip this name and initVip finds it again by it, so both must use the
// same text.
constexpr const char* kStripName = "vipStrip";

// One level tab of "interfaces/VipTab".
class VipTabOwner : public LayoutOwner {
 public:
  // The view holds these owners in vipTabOwners_, so a strong pointer back to the view would form
  // a cycle and neither would ever be freed.
  VipTabOwner(std::weak_ptr<ShopScene> view, int level) : view_(std::move(view)), level_(level) {
    declareOutlet("btnvipcheck", btnvipcheck);
    declareOutlet("labelVip", labelVip);
    declareOutlet("selectedNode", selectedNode);
    // The callback reads level_ from this owner, so the owner has to live as long as its tab can
    // be pressed.
    declareCallback("onPressvipSelect", [this] {
      if (auto v = view_.lock()) v->onPressvipSelect(level_);
    });
  }
  std::shared_ptr<engine::ControlButton> btnvipcheck;
  std::shared_ptr<engine::Label> labelVip;
  std::shared_ptr<engine::Node> selectedNode;

 private:
  std::weak_ptr<ShopScene> view_;
  int level_;
};

// One privilege of "interfaces/VipGongNeng".
class VipGongNengOwner : public LayoutOwner {
 public:
  // There are outlets but no callback here, so initVipDescList can drop the owner once the cell is
  // filled.
  VipGongNengOwner() {
    declareOutlet("labelVIpDesc", labelVIpDesc);
    declareOutlet("spriteVipicon", spriteVipicon);
  }
  std::shared_ptr<engine::Label> labelVIpDesc;
  std::shared_ptr<engine::Sprite> spriteVipicon;
};

// The format must hold exactly two %lld; the casts make the arguments match it on platforms where
// int64_t is not long long. Text beyond 159 bytes is cut off.
std::string format2(const char* fmt, int64_t a, int64_t b) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, static_cast<long long>(a), static_cast<long long>(b));
  return text;
}

}  // namespace

// The card button is rebuilt on every press, so it follows the current card status, while the
// level data and the strip are loaded only while loadVipPage is 0. Loading has to come before
// initVip, which uses the strip, selecttabList and vipbtnPageid set up there.
void ShopScene::onPressVip() {
  baseAudio().playSound("audio_menu");
  if (auto c = getCtrller()) c->shopType = kShopTabVip;
  initLiBao();
  showAreas(kShopTabVip);
  moveSlider(vipItem);
  if (loadVipPage == 0) loadvippageInfo();
  initVip();
}

void ShopScene::loadvippageInfo() {
  auto lobby = lobbyLogic();
  const Json vip = lobby ? lobby->playerFacts().vip() : Json::object();
  const int level = shoprules::checkedVipLevel(field(vip, "vipLevel"));
  if (vip1) vip1->setString(std::to_string(level));
  // Decides which half the strip is built on, so it must be set before initVipBtnList reads it:
  // level 5 opens page 1, level 6 page 2.
  vipbtnPageid = level <= 5 ? 1 : 2;
  // Level 10 has no next level, so the bar is shown full and the amount still to pay is not looked
  // up.
  if (level == 10) {
    if (vip2) vip2->setString("10");
    if (labelVipMoneyDesc) labelVipMoneyDesc->setString("达到vip最高等级10");
    if (vipRate) vipRate->setString("100/100");
    if (vipSpriteRate) vipSpriteRate->setScaleX(1);
  } else {
    // The rate is a percentage, while the bar is scaled from 0 to 1: a rate of 45 gives a scale of
    // 0.45.
    const double rate = shoprules::checkedVipRate(field(vip, "vipRate"));
    if (vip2) vip2->setString(std::to_string(level + 1));
    if (labelVipMoneyDesc)
      labelVipMoneyDesc->setString(
          format2("还需充值%lld元可达到VIP%lld", asInt64(field(vip, "nextVipneedMoney")), level + 1));
    if (vipRate) vipRate->setString(shoprules::priceText(rate) + "%");
    if (vipSpriteRate) vipSpriteRate->setScaleX(float(rate / 100));
  }
  // There is no tab for level 0, so such a player is shown VIP1.
  const int shown = level == 0 ? 1 : level;
  initVipBtnList(shown);
  initVipDescList(shown);
  loadVipPage = 1;
}

// Rebuilds the strip from nothing. The two lists are emptied together with the old tabs, because
// they refer to nodes and owners of the strip being removed.
void ShopScene::initVipBtnList(int level) {
  if (!viptabBode) return;
  viptabBode->removeAllChildren();
  selecttabList.clear();
  vipTabOwners_.clear();
  auto strip = engine::Node::create();
  strip->setName(kStripName);
  viptabBode->addChild(strip);
  const float first = vipbtnPageid == 1 ? kFirstTabPage1 : kFirstTabPage2;
  const float y = viptabBode->getContentSize().height / 2;
  auto self = std::static_pointer_cast<ShopScene>(shared_from_this());
  for (int i = 1; i <= 10; ++i) {
    auto owner = std::make_shared<VipTabOwner>(self, i);
    auto tab = CCBuilderReaderLoad("interfaces/VipTab.ccbi", CCBProxy::create(), owner.get());
    if (!tab) continue;
    tab->setName("vipTab" + std::to_string(i));
    tab->setPosition(first + kTabStep * (i - 1), y);
    strip->addChild(tab);
    const std::string title = "VIP" + std::to_string(i);
    if (owner->btnvipcheck) {
      for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
        owner->btnvipcheck->setTitleForState(title, s);
      owner->btnvipcheck->setTag(i);
    }
    if (owner->labelVip) owner->labelVip->setString(title);
    if (owner->selectedNode) owner->selectedNode->setVisible(i == level);
    // The order matters: initVip takes entry i of selecttabList as the mark of level i + 1.
    selecttabList.push_back(owner->selectedNode);
    vipTabOwners_.push_back(owner);
  }
}

void ShopScene::initVipDescList(int level) {
  if (!vipmiaoshuNode) return;
  vipmiaoshuNode->removeAllChildren();
  const auto list = shoprules::vipPrivileges(level);
  for (size_t k = 1; k <= list.size(); ++k) {
    auto owner = std::make_shared<VipGongNengOwner>();
    auto cell = CCBuilderReaderLoad("interfaces/VipGongNeng.ccbi", CCBProxy::create(), owner.get());
    if (!cell) continue;
    if (owner->labelVIpDesc) owner->labelVIpDesc->setString(list[k - 1].desc);
    if (owner->spriteVipicon) owner->spriteVipicon->setTexture("images/VIP/" + list[k - 1].icon + ".png");
    // Five cells to a row, with k counted from 1. For k = 5 the row is 9 / 5 = 1; for k = 7 the
    // column is 2 and the row 11 / 5 = 2, so x is 200 + 220 = 420 and y comes from nodePosion2.
    const int column = int((k - 1) % 5) + 1, row = int((k + 4) / 5);
    const auto& anchor = row == 1 ? nodePosion1 : nodePosion2;
    cell->setName("vipPrivilege" + std::to_string(k));
    cell->setPosition(200 + 220 * (column - 1), anchor ? anchor->getPosition().y : 0);
    vipmiaoshuNode->addChild(cell);
  }
}

// Redraws everything that depends on SelectVip; the tab presses and both arrows set that field and
// then call this. A value of 0 means nothing was chosen yet and becomes 1.
void ShopScene::initVip() {
  const int n = SelectVip == 0 ? 1 : SelectVip;
  char title[64];
  std::snprintf(title, sizeof title, "VIP%d 特权", n);
  if (vip1) vip1->setString(title);
  initVipDescList(n);
  for (size_t i = 0; i < selecttabList.size(); ++i)
    if (selecttabList[i]) selecttabList[i]->setVisible(int(i) + 1 == n);
  auto strip = viptabBode ? viptabBode->getChildByName(kStripName) : nullptr;
  // The move is relative to where the strip stands, so running it twice for one page would push
  // the strip too far. vipbtnPageid guards against that and has to change with each slide.
  auto slide = [&](float dx) {
    if (strip) strip->runAction(engine::EaseExponentialOut(engine::MoveBy::create(0.4, {dx, 0})));
  };
  // The strip moves only when the choice is well inside the other half. Going from 4 to 5 to 6
  // stays on page 1 and 7 slides; on the way back 6 and 5 stay on page 2 and 4 slides.
  if (vipbtnPageid == 1 && (n == 7 || n == 8)) {
    slide(-kSlide);
    vipbtnPageid = 2;
  } else if (vipbtnPageid == 2 && (n == 3 || n == 4)) {
    slide(kSlide);
    vipbtnPageid = 1;
  }
  SelectVip = n;
  auto lobby = lobbyLogic();
  const int level = lobby ? shoprules::checkedVipLevel(field(lobby->playerFacts().vip(), "vipLevel")) : 0;
  // The tip marks the player's own level. n is never 0, so a player at level 0 does not see it on
  // any tab.
  if (labelVipTip) labelVipTip->setVisible(level == SelectVip);
}

void ShopScene::onPressvipSelect(int level) {
  baseAudio().playSound("audio_menu");
  SelectVip = level;
  initVip();
}

void ShopScene::onPressLeft() {
  baseAudio().playSound("audio_menu");
  SelectVip = shoprules::vipLeft(SelectVip);
  initVip();
}

void ShopScene::onPressRight() {
  baseAudio().playSound("audio_menu");
  SelectVip = shoprules::vipRight(SelectVip);
  initVip();
}

void ShopScene::onPressBuyVip() { onPressProerty(); }

// The old button is removed before the checks, so a player whose card has started running, or who
// lost the shop, is left with no button.
void ShopScene::initLiBao() {
  if (!nodeLiBao) return;
  nodeLiBao->removeAllChildren();
  LobbyShop* shop = currentShop();
  if (!shop || shopSwitch("noMonthCard")) return;
  const int64_t status = getInt64(shop->lists().monthCardStatus, "currentStatus");
  // Only -1 and -2 lead to an offer; with any other status the node stays empty.
  if (status != -1 && status != -2) return;
  const std::string image = shop->checkZhouKa() ? "images/VIP/vip_zhouka.png" : "images/VIP/vip_yueka.png";
  auto button = engine::ControlButton::create();
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setBackgroundImageForState(image, s);
  // This sprite is never added to the scene; it only supplies the image's size for the button.
  auto look = engine::Sprite::create(image);
  button->setPreferredSize(look->getContentSize());
  button->setName("monthCardButton");
  button->addHandler(
      [](engine::Node*, int) {
        baseAudio().playSound("audio_menu");
        // The shop is looked up again at the press instead of being captured, since the one found
        // while building may no longer be installed.
        LobbyShop* s = currentShop();
        if (!s) return;
        // When the purchase could not start, the payment items are requested and the player is
        // told to wait. Nothing here repeats the purchase when they arrive, so the player has to
        // press again.
        if (!s->monthCardPay()) {
          s->requestHTTPPaymentItems(8);
          s->screens().alertbox("数据正在读取中，请稍后再试。", 0);
        }
      },
      engine::kControlEventTouchUpInside);
  nodeLiBao->addChild(button);
}
