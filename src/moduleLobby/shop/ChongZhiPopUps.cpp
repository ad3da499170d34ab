/*
 * Drives the claim of a recharge reward and the pack list that leads up to it. The reward layer
 * reads the target and the player's total live from the shop's lists through record and getPayNum.
 * initBaseInfo draws that state, and onPressAward either claims or swaps the layer for the pack
 * list. A successful claim writes the reward's new status and the next target back into the shop's
 * lists before initgetAward redraws, so the order of those steps matters. The pack list works on a
 * snapshot and checks it against the current packs at the moment of buying.
 */
#include "moduleLobby/shop/ChongZhiPopUps.h"

#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shop/ShopRules.h"
#include "moduleLobby/shop/ShopScene.h"
#include "platform/FileUtils.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

class GoodsCell : public LayoutOwner {
 public:
  GoodsCell() {
    declareOutlet("labelDaoJu", labelDaoJu);
    declareOutlet("labelNum", labelNum);
    declareOutlet("daoJuSprite", daoJuSprite);
  }
  std::shared_ptr<engine::Label> labelDaoJu, labelNum;
  std::shared_ptr<engine::Sprite> daoJuSprite;
};

// The press handler is passed in, so the cell itself knows nothing of the pack or its place in the
// list.
class PackCell : public LayoutOwner {
 public:
  explicit PackCell(std::function<void()> buy) {
    declareOutlet("labelName", labelName);
    declareOutlet("labelDesc", labelDesc);
    declareOutlet("spriteImg", spriteImg);
    declareOutlet("btnBuy", btnBuy);
    declareCallback("onPressChongZhi", std::move(buy));
  }
  std::shared_ptr<engine::Label> labelName, labelDesc;
  std::shared_ptr<engine::Sprite> spriteImg;
  std::shared_ptr<engine::Node> btnBuy;
};

void removePopUp(const std::string& name) {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(name);
}

// Returns a reference into the shop's own list, not a copy: the status written after a claim is
// thereby seen by later readers. The static null stands in when there is no shop.
Json& record() {
  static Json none;
  LobbyShop* shop = currentShop();
  return shop ? shop->lists().payInitList : none;
}

// The current target in yuan, also by reference because a claim moves it on. Zero means that no
// open target is left.
int64_t& getPayNum() {
  static int64_t none = 0;
  LobbyShop* shop = currentShop();
  return shop ? shop->lists().getPayNum : none;
}

double payMoney() { return asDouble(field(record(), "payMoney")); }

std::string number(double v) { return shoprules::priceText(Json(v)); }

}  // namespace

std::string goodsImage(const Json& itemIndex) {
  std::optional<int64_t> n;
  if (itemIndex.is_number_integer()) n = itemIndex.get<int64_t>();
  else if (itemIndex.is_string()) {
    const std::string& s = itemIndex.get_ref<const std::string&>();
    // At most nine digits are accepted, so std::stoll can neither overflow nor throw. "12" gives
    // daoju12.png and "007" gives daoju7.png, while "1.5", "-1" and an empty string leave n unset.
    if (!s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string::npos) n = std::stoll(s);
  }
  if (!n || *n < 0) return "";
  return "images/DaoJu/daoju" + std::to_string(*n) + ".png";
}

// ---- ChongZhiJiangLiLayer --------------------------------------------------------------

ChongZhiJiangLiLayer::ChongZhiJiangLiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelAwardDesc", labelAwardDesc);
  declareOutlet("labelTishi", labelTishi);
  declareOutlet("labelContent", labelContent);
  declareOutlet("nodeDaoju", nodeDaoju);
  declareOutlet("btnConfirm", btnConfirm);
  declareOutlet("nodeBtn", nodeBtn);
  declareOutlet("gouSprite", gouSprite);
  declareOutlet("gouBackSprite", gouBackSprite);
  declareCallback("onPressAward", [this] { onPressAward(); });
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

void ChongZhiJiangLiLayer::onAssignVars() { initBaseInfo(); }

// Runs when the layer opens and again from the button that initgetAward adds. It therefore first
// undoes the claimed state: ticks hidden, that button removed, the confirm button back.
void ChongZhiJiangLiLayer::initBaseInfo() {
  auto show = [](const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
  };
  show(gouSprite, false);
  show(gouBackSprite, false);
  if (nodeBtn) {
    nodeBtn->removeAllChildren();
    nodeBtn->setVisible(false);
  }
  show(btnConfirm, true);
  const Json& rec = record();
  auto set = [](const std::shared_ptr<engine::Label>& l, const std::string& t) {
    if (l) l->setString(t);
  };
  // Without a record there is nothing to claim, so the texts are blanked and the confirm button
  // goes as well.
  if (!rec.is_object()) {
    set(labelTitle, "暂无充值任务奖励");
    set(labelAwardDesc, "");
    set(labelTishi, "");
    set(labelContent, "");
    show(btnConfirm, false);
    return;
  }
  const int64_t target = getPayNum();
  const double paid = payMoney();
  set(labelTitle, "累计" + std::to_string(target) + "元充值任务奖励");
  set(labelAwardDesc, "累计" + std::to_string(target) + "元充值任务奖励内含：");
  // With a target of 100 and 30 paid, the else branch names 30 as paid and 70 as missing. Reaching
  // the target exactly counts as enough, by the same comparison as in onPressAward.
  if (paid >= double(target))
    set(labelTishi, "您当前累计充值 " + number(paid) + " 元，现在可以领取任务奖励啦！");
  else
    set(labelTishi, "您当前累计充值 " + number(paid) + " 元，再充值 " + number(double(target) - paid) +
                        " 元可领取任务奖励");
  // The first item whose awardMoney equals the target is copied here. If none matches, shown stays
  // null: the value reads 0 and no goods are listed.
  Json shown;
  const Json& items = field(rec, "items");
  for (const Json& it : items.is_array() ? items : Json::array())
    if (asInt64(field(it, "awardMoney")) == target) {
      shown = it;
      break;
    }
  curAwardId = asInt64(field(shown, "awardId"));
  // Status 1 is the one getChongZhiJiangLiAward lets through, and a missing status counts as 1. A
  // claim sets 2.
  curAwardStatus = shown.is_null() ? 1 : getInt(shown, "awardStatus", 1);
  set(labelContent, "奖励总价值:￥" + (shown.is_null() ? std::string("0") : asString(field(shown, "awardReval"))));
  if (!nodeDaoju) return;
  nodeDaoju->removeAllChildren();
  cells_.clear();
  const Json& goods = field(shown, "awardMx");
  size_t k = 0;
  // k advances only for cells that loaded, so a failed one leaves no gap in the row. The places
  // run -239, -88, 63, 214 and onward in steps of 151.
  for (const Json& g : goods.is_array() ? goods : Json::array()) {
    auto owner = std::make_shared<GoodsCell>();
    auto cell = CCBuilderReaderLoad("interfaces/ChongZhiJiangLiNode.ccbi", CCBProxy::create(), owner.get());
    if (!cell) continue;
    cell->setName("goods" + std::to_string(k + 1));
    cell->setPosition(-239 + 151 * float(k), -33);
    nodeDaoju->addChild(cell);
    if (owner->labelDaoJu) {
      owner->labelDaoJu->setString(qap::UTF8.sub(getString(g, "itemName"), 1, 5));
      owner->labelDaoJu->setFontSize(16);
    }
    if (owner->labelNum) owner->labelNum->setString("+" + asString(field(g, "itemNum")) + "个");
    const std::string image = goodsImage(field(g, "itemIndex"));
    // Two cases are kept apart: an index that is no valid number hides the sprite and is logged,
    // while a valid index without a file on disk leaves the layout's own picture showing.
    if (image.empty()) {
      echoError("ChongZhiJiangLi: item index %s is no number; no image", field(g, "itemIndex").dump());
      if (owner->daoJuSprite) owner->daoJuSprite->setVisible(false);
    }
    else if (owner->daoJuSprite && !platform::fullPathForFilename(image).empty()) owner->daoJuSprite->setTexture(image);
    cells_.push_back(owner);
    ++k;
  }
}

void ChongZhiJiangLiLayer::onPressAward() {
  baseAudio().playSound("audio_menu");
  auto lobby = lobbyLogic();
  if (!lobby) return;
  const int64_t target = getPayNum();
  const double paid = payMoney();
  if (paid >= double(target)) {
    // Blocks input until the claim is settled. The claim lifts the block itself, both when it
    // refuses a repeated claim and as soon as a reply arrives.
    lobby->prompts().blockUI();
    getChongZhiJiangLiAward();
    return;
  }
  // The shortfall and the page name are taken into locals first, so nothing below reads the layer
  // once its pop-up has been removed. For a target of 100 with 30 paid, the pack list opens with
  // money 70.
  const std::string missing = number(double(target) - paid);
  const std::string name = pageName;
  removePopUp(name);
  lobby->show("showChongZhiShangPin", {{"money", double(target) - paid}, {"msg", "再充值 " + missing + " 元领取任务奖励！"}});
}

void ChongZhiJiangLiLayer::getChongZhiJiangLiAward() {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  if (curAwardStatus != 1) {
    lobby->prompts().unblockUI();
    lobby->prompts().qapMessageBox("不能重复领取", "已经领取过该奖励");
    return;
  }
  const std::string url = supplantUrl(urlTemplate("CHONGZHIJIANGLI_AWARD"),
                                      {{"packageName", qap::appPackageName()},
                                       {"pid", asString(lobby->user().guid())},
                                       {"awardid", curAwardId},
                                       {"money", getPayNum()},
                                       {"gameid", MAIN_GAME_ID}});
  // token_ lives exactly as long as the layer, so the weak pointer tells the reply whether the
  // layer still stands. A reply that comes after closing still updates the shop's lists and skips
  // only the redraw. The award id is captured by value, because curAwardId belongs to the layer.
  std::weak_ptr<ChongZhiJiangLiLayer*> weak = token_;
  const int64_t awardId = curAwardId;
  HTTPGetdataRequest(url, 0, [weak, awardId](const std::optional<Json>& reply) {
    auto l = lobbyLogic();
    // Comes before any look at the reply, so that a failed request does not leave the screen
    // blocked.
    if (l) l->prompts().unblockUI();
    if (!l) return;
    if (!reply) {
      l->prompts().qapMessageBox("网络出错或操作错误，请稍后重试！", "领取奖励失败");
      return;
    }
    // A reply without ret reads as -1 and is handled as a failure.
    if (asInt64(field(*reply, "ret"), -1) >= 0) {
      Json& rec = record();
      Json& items = rec["items"];
      if (!items.is_array()) items = Json::array();
      for (Json& it : items)
        if (asInt64(field(it, "awardId")) == awardId) it["awardStatus"] = 2;
      // The claimed target is saved before it is overwritten, as initgetAward still has to name
      // it. The next one is the first item in list order with status 1. With 50 already claimed,
      // 100 just claimed and 200 open, claimed is 100 and the new target 200; with nothing open it
      // stays 0.
      const int64_t claimed = getPayNum();
      getPayNum() = 0;
      for (const Json& it : items)
        if (getInt(it, "awardStatus") == 1) {
          getPayNum() = asInt64(field(it, "awardMoney"));
          break;
        }
      l->dispatchLogicEvent("MSG_Socket_ChongZhiJiangLi", rec);
      // The token is locked after the event went out, so a listener that closed the layer is
      // allowed for.
      if (auto token = weak.lock()) (*token)->initgetAward(claimed);
      return;
    }
    l->prompts().qapMessageBox("领取奖励失败", "操作错误");
    // After a refusal the recharge data is requested again and the layer closes, so the player
    // does not go on with a state the server rejected.
    if (LobbyShop* shop = currentShop()) shop->getChongZhiJiangLiData();
    if (auto token = weak.lock()) removePopUp((*token)->pageName);
  });
}

// Takes the claimed amount as a parameter because getPayNum already points at the next target by
// now.
void ChongZhiJiangLiLayer::initgetAward(int64_t claimed) {
  if (gouSprite) gouSprite->setVisible(true);
  if (gouBackSprite) gouBackSprite->setVisible(true);
  if (btnConfirm) btnConfirm->setVisible(false);
  if (labelTishi) labelTishi->setString("成功领取了累计" + std::to_string(claimed) + "元充值的任务奖励");
  if (!nodeBtn) return;
  nodeBtn->removeAllChildren();
  nodeBtn->setVisible(true);
  const int64_t next = getPayNum();
  // No further target is open, so the button leading to the next one is left out.
  if (next == 0) return;
  auto bg = engine::Scale9Sprite::create("images/TanChu/popup_btn_huang1.png");
  auto button = engine::ControlButton::create(bg);
  button->setPreferredSize({159, 55});
  const std::string title = "查看" + std::to_string(next) + "元充值任务";
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setTitleForState(title, s);
  button->setTitleTTFSizeForState(16, engine::ControlState::Normal);
  button->setTitleTTFSizeForState(16, engine::ControlState::Highlighted);
  button->setTitleTTFSizeForState(16, engine::ControlState::Disabled);
  button->setTitleColorForState({90, 40, 0}, engine::ControlState::Normal);
  button->setTitleColorForState({255, 255, 255}, engine::ControlState::Highlighted);
  button->setTitleColorForState({0, 0, 0}, engine::ControlState::Disabled);
  button->setName("nextTarget");
  std::weak_ptr<ChongZhiJiangLiLayer*> weak = token_;
  button->addHandler(
      [weak](engine::Node*, int) {
        baseAudio().playSound("audio_menu");
        // initBaseInfo reads the target anew, which is all it takes to move the display on to the
        // next reward.
        if (auto token = weak.lock()) (*token)->initBaseInfo();
      },
      engine::kControlEventTouchUpInside);
  nodeBtn->addChild(button);
}

void ChongZhiJiangLiLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  removePopUp(pageName);
}

bool ChongZhiJiangLiLayer::onPressBack() {
  onPressClose();
  return true;
}

// ---- ChongZhiShangPinLayer -------------------------------------------------------------

ChongZhiShangPinLayer::ChongZhiShangPinLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("lableTishi", lableTishi);
  declareOutlet("tabViewLayer", tabViewLayer);
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

void ChongZhiShangPinLayer::onAssignVars() {
  if (lableTishi) lableTishi->setString(getString(initParam, "msg"));
}

// The table works on a copy of the packs held by its handlers, so the row count and the rows stay
// in step even if the shop's list changes. When there is no list at all, the table is built empty
// and the packs are requested.
void ChongZhiShangPinLayer::onInitView() {
  auto lobby = lobbyLogic();
  if (!tabViewLayer || !lobby) return;
  const Json packs = lobby->paymentPacks();
  const Json list = packs.is_array() ? packs : Json::array();
  const engine::Size size = tabViewLayer->getContentSize();
  TabViewHandlers h;
  h.numberOfCellsInTableView = [n = int(list.size())](engine::TableView*) { return n; };
  h.cellSizeForTable = [size](engine::TableView*, int) { return engine::Size(size.width, 130); };
  // The table counts from 0, while cell numbers, tags and names count from 1.
  h.tableCellAtIndex = [this, list](engine::TableView*, int idx) { return cell(list[size_t(idx)], idx + 1); };
  createTabView(tabViewLayer, size, 0, list, h);
  watchListTaps(tabViewLayer, tapGuard);
  if (!packs.is_array()) {
    lobby->prompts().blockUI();
    if (LobbyShop* shop = currentShop()) shop->requestHTTPPaymentItems(0);
  }
}

std::shared_ptr<engine::Node> ChongZhiShangPinLayer::cell(const Json& pack, int n) {
  auto node = engine::Node::create();
  const int64_t boxId = asInt64(field(pack, "boxid"));
  // The button remembers the cell's number and box id instead of the whole pack, and
  // onPressChongZhi uses the two to find the current pack.
  auto owner = std::make_shared<PackCell>([this, n, boxId] {
    if (tapGuard->lastWasTap()) onPressChongZhi(n, boxId);
  });
  auto c = CCBuilderReaderLoad("interfaces/ChongZhiShangPinNode.ccbi", CCBProxy::create(), owner.get());
  // The bare node is returned when the layout does not load, so the table still gets a cell for
  // that row.
  if (!c) return node;
  c->setName("goodsCell" + std::to_string(n));
  // 65 is half the row height of 130 given to the table.
  c->setPosition(tabViewLayer ? tabViewLayer->getContentSize().width / 2 : 0, 65);
  node->addChild(c);
  if (owner->labelName)
    owner->labelName->setString(getString(pack, "boxname") + "    " + shoprules::priceText(field(pack, "price")) + " 元");
  if (owner->labelDesc) owner->labelDesc->setString(getString(pack, "desc"));
  if (owner->btnBuy) owner->btnBuy->setTag(n);
  // The weak pointer lets the icon code ask whether this cell's owner still exists before it
  // touches the sprite.
  std::weak_ptr<LayoutOwner> weak = owner;
  setShopIcon(owner->spriteImg, getString(pack, "icon"), [weak] { return !weak.expired(); });
  cells_.push_back(owner);
  return node;
}

void ChongZhiShangPinLayer::onPressChongZhi(int n, int64_t boxId) {
  baseAudio().playSound("audio_menu");
  auto lobby = lobbyLogic();
  LobbyShop* shop = currentShop();
  if (!lobby || !shop) return;
  const Json packs = lobby->paymentPacks();
  // The cell's place is checked against the list as it is now.
  if (!packs.is_array() || n < 1 || size_t(n) > packs.size() || asInt64(field(packs[size_t(n - 1)], "boxid")) != boxId) {
    echoError("ChongZhiShangPin: cell %d names box %d, which the pack list no longer holds there; nothing bought", n,
              boxId);
    return;
  }
  shop->onPayTips(3, "SMS", packs[size_t(n - 1)], 0);
}

void ChongZhiShangPinLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  removePopUp(pageName);
}

bool ChongZhiShangPinLayer::onPressBack() {
  onPressClose();
  return true;
}
