/*
 * Runs the gift pop-ups: one for the first-recharge pack, with or without a card offer beside it,
 * and one for the card alone. The layers pick their artwork and button states from the shop's
 * lists when they open, and hand each purchase to LobbyShop, which does the paying. Their
 * controllers react to the card award answer by showing its text and asking for the card status
 * again. Closing is shared through LiBaoPopUp and leads once to the pushed messages.
 */
#include "moduleLobby/shop/LiBaoPopUps.h"

#include <algorithm>

#include "engine/Action.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {

// The noMonthCard switch overrides the status; otherwise the card can be bought only at status -1
// or -2.
bool cardOnOffer(LobbyShop& shop) {
  const int64_t status = getInt64(shop.lists().monthCardStatus, "currentStatus");
  return !shopSwitch("noMonthCard") && (status == -1 || status == -2);
}

void setImages(const std::shared_ptr<engine::ControlButton>& b, const std::string& normal, const std::string& pressed) {
  if (!b) return;
  b->setBackgroundImageForState(normal, engine::ControlState::Normal);
  b->setBackgroundImageForState(pressed, engine::ControlState::Highlighted);
  // The disabled state reuses the normal image, so disabling the button does not change its
  // background.
  b->setBackgroundImageForState(normal, engine::ControlState::Disabled);
}

}  // namespace

// An empty text means that there is nothing to show, and both callers then skip the box. That
// covers unknown codes and an answer without ret_, which reads as 1. A ret_ of 0 with money_ 5000
// gives "恭喜您成功领取5000游戏币!".
std::string monthCardAwardText(const Json& answer) {
  switch (asInt64(field(answer, "ret_"), 1)) {
    case 0: return "恭喜您成功领取" + asString(field(answer, "money_")) + "游戏币!";
    case -1: return "对不起,您还未购买至尊月卡,赶快购买吧!惊喜多多哦!";
    case -2: return "对不起,您购买的至尊月卡已过期,希望您继续关注其他活动!";
    case -3: return "对不起,您已领取今天的奖励,明天继续吧!";
    default: return "";
  }
}

// ---- Close, shared -------------------------------------------------------------------------

void LiBaoPopUp::onPressClose() {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  auto lobby = lobbyLogic();
  // The shop, the lobby and the name are fetched before the removal, so the rest of the method
  // does not depend on the layer still existing.
  const std::string name = pageName;
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(name);
  // The first close of a run offers the pushed messages.
  if (shop && lobby && !shop->isShowTuiSong) {
    // The flag is kept in the shop, so all pop-ups that close through here share the one offer. It
    // is set before the messages open; a close without shop or lobby leaves it unset for a later
    // one.
    shop->isShowTuiSong = true;
    lobby->show("showTuiSongZhanShi", Json::object());
  }
}

bool LiBaoPopUp::onPressBack() {
  onPressClose();
  return true;
}

// ---- The double and the first-recharge pop-ups ---------------------------------------------

ShouChongLiBaoLayer::ShouChongLiBaoLayer(std::string pageName, std::string moduleName, Json initParam, bool onceOnly)
    : LiBaoPopUp(std::move(pageName), std::move(moduleName), std::move(initParam)), once(onceOnly) {
  declareOutlet("btnBuyShouChong", btnBuyShouChong);
  declareOutlet("btnBuyYueKa", btnBuyYueKa);
  declareOutlet("spriteShouChongBg", spriteShouChongBg);
  declareOutlet("spriteYueKaBg", spriteYueKaBg);
  declareOutlet("spriteTitleCard", spriteTitleCard);
  declareCallback("onPressBuyShouChong", [this] { onPressBuyShouChong(); });
  declareCallback("onPressBuyYueKa", [this] { onPressBuyYueKa(); });
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

void ShouChongLiBaoLayer::onAssignVars() {
  if (rootNode) insertDeepenBg(rootNode);
  LobbyShop* shop = currentShop();
  if (!shop) return;
  const Json& onceList = shop->lists().paySaledOnceList;
  if (onceList.is_object() && !onceList.empty()) {
    // Takes the first pack of the list as a copy, so the sorting below leaves the shop's own list
    // untouched. Content with idx 5, 0, 2 ends up as 0, 2, 5.
    payitem = onceList.begin().value();
    Json& content = payitem["content"];
    if (content.is_array())
      std::stable_sort(content.begin(), content.end(), [](const Json& a, const Json& b) {
        return asInt64(field(a, "idx")) < asInt64(field(b, "idx"));
      });
  }
  // Without a pack the buy button is disabled and the layout's own background stays.
  if (payitem.is_null()) {
    if (btnBuyShouChong) btnBuyShouChong->setEnabled(false);
  } else if (spriteShouChongBg) {
    // The artwork depends on the price: exactly 10 takes one image of the pair, any other price
    // the second.
    const bool ten = asDouble(field(payitem, "price")) == 10;
    if (once)
      spriteShouChongBg->setTexture(ten ? "images/ShouChongLiBao/shouchong_bg.png"
                                        : "images/ShouChongLiBao/shouchong_2_bg.png");
    else
      spriteShouChongBg->setTexture(ten ? "images/ShouChongLiBao/libao_bg_shouchong.png"
                                        : "images/ShouChongLiBao/libao_bg_shouchong1.png");
  }
  // The rest concerns the card half, which the single-offer form does not use.
  if (once) return;
  if (btnBuyYueKa && !cardOnOffer(*shop)) btnBuyYueKa->setEnabled(false);
  const bool ios = shop->screens().isIOS();
  if (shop->checkZhouKa()) {
    if (spriteYueKaBg)
      spriteYueKaBg->setTexture(ios ? "images/ShouChongLiBao/libao_bg_zhouka12.png"
                                    : "images/ShouChongLiBao/libao_bg_zhouka.png");
    if (spriteTitleCard) spriteTitleCard->setTexture("images/ShouChongLiBao/libao_zhouka.png");
  } else if (spriteYueKaBg) {
    spriteYueKaBg->setTexture(ios ? "images/ShouChongLiBao/libao_bg_yueka.png"
                                  : "images/ShouChongLiBao/libao_bg_yueka20.png");
  }
}

void ShouChongLiBaoLayer::onPressBuyShouChong() {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  auto lobby = lobbyLogic();
  if (!shop || !lobby) return;
  if (payitem.is_null()) {
    lobby->prompts().qapMessageBox("数据出错", "温馨提示");
  } else {
    // The order of a first-recharge pack marks the purchase as it goes out
    // (LobbyShop::pay): a per-pack chooser closed without paying leaves no mark.
    shop->onceLiBaoPay();
  }
  // Closes after the error box as well as after a purchase. It goes straight to the scene manager
  // instead of onPressClose, so buying does not bring up the pushed messages.
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void ShouChongLiBaoLayer::onPressBuyYueKa() {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  // When monthCardPay reports false the pop-up stays open, so the player can still choose the
  // other offer.
  if (!shop || !shop->monthCardPay()) return;
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void ShouChongLiaoLayerCtrller::run() {
  listen("MSG_Socket_pt_lc_get_zzyk_award_ack", [](const LogicEvent& e) {
    auto lobby = lobbyLogic();
    const std::string text = monthCardAwardText(e.message);
    if (lobby && !text.empty()) lobby->prompts().qapMessageBox(text, "温馨提示");
    // The status is asked for after every answer, even one without a text, because an award can
    // change what the shop knows of the card.
    if (LobbyShop* shop = currentShop()) shop->pt_cl_get_zzyk_status_req();
  });
}

// ---- The month-card pop-up -----------------------------------------------------------------

YueKaLayer::YueKaLayer(std::string pageName, std::string moduleName, Json initParam)
    : LiBaoPopUp(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("btnBuy", btnBuy);
  declareOutlet("spriteBg", spriteBg);
  declareOutlet("spriteLight1", spriteLight1);
  declareOutlet("spriteLight2", spriteLight2);
  declareCallback("onPressBuy", [this] { onPressBuy(); });
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
  if (LobbyShop* shop = currentShop()) {
    const Json& cards = shop->lists().payItemListByMonthCard;
    // The first card is taken. If none is held, boxInfo stays null, which onPressBuy treats as
    // data still loading.
    if (cards.is_array() && !cards.empty()) boxInfo = cards[0];
  }
}

void YueKaLayer::onAssignVars() {
  if (rootNode) insertDeepenBg(rootNode);
  LobbyShop* shop = currentShop();
  const bool ios = shop && shop->screens().isIOS();
  // This case swaps the button images along with the background; the other one changes the
  // background and leaves the button as the layout has it.
  if (shop && shop->checkZhouKa()) {
    if (spriteBg) spriteBg->setTexture(ios ? "images/TanChu/cm_zhouka12.png" : "images/TanChu/cm_zhouka10.png");
    setImages(btnBuy, "images/TanChu/btn_goumai03.png", "images/TanChu/btn_goumai04.png");
  } else if (spriteBg) {
    spriteBg->setTexture(ios ? "images/TanChu/cm_yueka30.png" : "images/TanChu/cm_yueka20.png");
  }
  if (spriteLight2) spriteLight2->setVisible(false);
  if (spriteLight1) {
    spriteLight1->setScale(0.8f);
    // Both parts last one second: a turn of 27 degrees, and a swell from 0.8 to 0.9 and back. The
    // scale ends where it began, so the loop shows no jump, while the turns add up to a full
    // circle in about 13 seconds.
    spriteLight1->runAction(engine::RepeatForever::create(engine::Spawn::create(
        {engine::RotateBy::create(1.0, 27),
         engine::Sequence::create({engine::ScaleTo::create(0.5, 0.9f), engine::ScaleTo::create(0.5, 0.8f)})})));
  }
}

void YueKaLayer::onInitView() {
  if (LobbyShop* shop = currentShop()) shop->pt_cl_get_zzyk_status_req();
}

void YueKaLayer::onPressBuy() {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  if (!shop) return;
  // No card data yet: it is requested and the pop-up stays open, so the player can press again.
  if (boxInfo.is_null()) {
    shop->requestHTTPPaymentItems(8);
    shop->screens().alertbox("数据正在读取中，请稍后再试。", 0);
    return;
  }
  // The result is not looked at, so unlike onPressBuyYueKa this pop-up closes either way.
  shop->monthCardPay();
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void YueKaLayerCtrller::run() {
  listen("MSG_Socket_pt_lc_get_zzyk_award_ack", [](const LogicEvent& e) {
    // Shows the same texts as the other controller, but through the shop's alertbox, so without a
    // shop neither the text nor the status request happens.
    LobbyShop* shop = currentShop();
    const std::string text = monthCardAwardText(e.message);
    if (shop && !text.empty()) shop->screens().alertbox(text, 0);
    if (shop) shop->pt_cl_get_zzyk_status_req();
  });
}
