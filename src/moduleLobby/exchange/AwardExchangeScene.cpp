/*
 * Runs a page with two tabs: goods paid for with vouchers or ingots, along with a record list and
 * a gift-code box, and a promotion part with partner codes, partners and awards. The view holds
 * the nodes and balances and reacts to buttons; the controller sends the requests, keeps the
 * promotion lists and flags, and writes replies back into the view. onAssignVars() fills both tabs
 * and starts their first requests, and onInitView() adds the partner-code box. Callbacks that
 * change the page hold it weakly, so a late reply does nothing once the page is gone.
 */
#include "moduleLobby/exchange/AwardExchangeScene.h"

#include <cmath>

#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/exchange/DeveloperCommands.h"
#include "moduleLobby/exchange/ExchangeRules.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/exchange/PromotionRequests.h"
#include "moduleLobby/shared/ServicePictures.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

constexpr const char* kGoodsCell = "interfaces/DuiHuanDaoJu.ccbi";
constexpr const char* kRecordRow = "interfaces/ExchangeRecordItem.ccbi";
constexpr const char* kPartnerRow = "interfaces/tuiguanghuobanLieBiao.ccbi";
constexpr const char* kHistoryRow = "interfaces/tuiguangjiluLiebiao.ccbi";
// A goods row holds two entries, each in a half 1136 / 2 = 568 wide, so cellFor() places the right
// one at x 568.
constexpr float kGoodsRowHeight = 400, kGoodsRowWidth = 1136;
constexpr float kRecordRowHeight = 104, kRecordRowWidth = 1022;
constexpr float kPromotionRowHeight = 113;
// The two x positions of myOwnInfoNode: getPromote() moves it 310 units to the right when it shows
// the binding panel.
constexpr float kAwardInSight = 1858, kAwardOutOfSight = 2168;

void menuSound() { baseAudio().playSound("audio_menu"); }

bool dist(const char* key) {
  auto lobby = lobbyLogic();
  return lobby && lobby->app().dist(key);
}

void blockUI() {
  if (auto lobby = lobbyLogic()) lobby->prompts().blockUI();
}
void unblockUI() {
  if (auto lobby = lobbyLogic()) lobby->prompts().unblockUI();
}
void popUp(const std::string& text) {
  if (auto lobby = lobbyLogic()) lobby->work().showYouXiTanChu({{"type", 1000}, {"msg", text}}, nullptr);
}

// The lookups here give an empty text or 0 while there is no lobby logic, so the page can be built
// without one.
std::string userText(const char* key) {
  auto lobby = lobbyLogic();
  return lobby ? asString(lobby->user().field(key)) : "";
}
int64_t ingotsHeld() {
  auto lobby = lobbyLogic();
  return lobby ? getInt64(lobby->user().field("ply_lobby_data_"), "gift_") : 0;
}

// These small helpers accept a null node, so the page also runs with a layout that lacks some
// outlets. Code that reads from a node, such as its position, has to test it itself.
void setText(const std::shared_ptr<engine::Label>& label, const std::string& text) {
  if (label) label->setString(text);
}
void show(const std::shared_ptr<engine::Node>& node, bool on) {
  if (node) node->setVisible(on);
}
void enable(const std::shared_ptr<engine::ControlButton>& button, bool on) {
  if (button) button->setEnabled(on);
}
void setTitle(const std::shared_ptr<engine::ControlButton>& button, const std::string& title) {
  if (!button) return;
  // A control keeps one title per state; with Normal alone the old title could come back while the
  // button is pressed or disabled.
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setTitleForState(title, s);
}

// The picture of an address, fitted into its holder once it is there.
void putPicture(const std::shared_ptr<engine::Node>& holder, const std::string& url, const char* what) {
  // An entry without a picture is skipped silently, while an address of another kind is logged
  // below.
  if (!holder || url.empty()) return;
  if (!servicepictures::isWebAddress(url)) {
    echoInfo("AwardExchangeScene: %s %s is no http or https address; not fetched", what, url);
    return;
  }
  servicepictures::showIn(holder, url, what, servicepictures::Fill::Inside, "picture");
}

// A table row that keeps its layout owners alive while it shows them.
class OwnerCell : public engine::TableViewCell {
 public:
  // The goods button's handler knows its owner only weakly, so this list is what lets the stock
  // text still be found when the exchange reply comes.
  std::vector<std::shared_ptr<LayoutOwner>> owners;
};

using promotion::weakSelf;

std::shared_ptr<AwardExchangeScene> sceneOf(const std::weak_ptr<BaseView>& weak) {
  // The cast is unchecked, so hand in only pointers made from this page's own weak_from_this(). An
  // expired one gives null.
  return std::static_pointer_cast<AwardExchangeScene>(weak.lock());
}

}  // namespace

// ---- Row owners ---------------------------------------------------------------------------------

DuiHuanDaoJuCell::DuiHuanDaoJuCell() {
  // The names must match those in the layout. They are declared in the constructor because the
  // owner has to know them before loadLayoutForOwner() binds it.
  declareOutlet("iconReference0", iconReference0);
  declareOutlet("typeDescriptionText0", typeDescriptionText0);
  declareOutlet("numberText0", numberText0);
  declareOutlet("requirementText0", requirementText0);
  declareOutlet("exchangeButton0", exchangeButton0);
  // The action is looked up at the press, so cellFor() can set it after the layout has been
  // loaded; until then a press does nothing.
  declareCallback("onPressExchangeButton0", [this] {
    if (onPressExchangeButton0) onPressExchangeButton0();
  });
}

ExchangeRecordItemRow::ExchangeRecordItemRow() {
  declareOutlet("timeText", timeText);
  declareOutlet("typeText", typeText);
  declareOutlet("contentText", contentText);
  declareOutlet("statusText", statusText);
}

PromotePartnerRow::PromotePartnerRow() {
  declareOutlet("level", level);
  declareOutlet("nickname", nickname);
  declareOutlet("winnum", winnum);
  declareOutlet("awardtime", awardtime);
  declareOutlet("headImage", headImage);
}

PromoteRecordRow::PromoteRecordRow() {
  declareOutlet("recordtime", recordtime);
  declareOutlet("recordcontent", recordcontent);
}

// ---- The page -----------------------------------------------------------------------------------

AwardExchangeScene::AwardExchangeScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // The parameter of the same name has been moved into the base class, so the member is read
  // through this->. Type 2 makes onInitView() open the promotion tab; without a type the field's
  // default stays.
  if (has(this->initParam, "type")) type = getInt(this->initParam, "type");
  declareOutlet("rootNode", rootNode);
  declareOutlet("spriteBg", spriteBg);
  declareOutlet("ticketExchangeNode", ticketExchangeNode);
  declareOutlet("codeTuiGuangNode", codeTuiGuangNode);
  declareOutlet("ticketExchangeButton", ticketExchangeButton);
  declareOutlet("shopSlider", shopSlider);
  declareOutlet("duiHuanNode", duiHuanNode);
  declareOutlet("tuiGuangNode", tuiGuangNode);
  declareOutlet("ticketExchangeLayer", ticketExchangeLayer);
  declareOutlet("exchangeRecordLayer", exchangeRecordLayer);
  declareOutlet("exchangeRecordButton", exchangeRecordButton);
  declareOutlet("ticketExchangeTableViewReference", ticketExchangeTableViewReference);
  declareOutlet("exchangeRecordTableViewReference", exchangeRecordTableViewReference);
  declareOutlet("numTicketsText", numTicketsText);
  declareOutlet("numTicketsText2", numTicketsText2);
  declareOutlet("codeExchangeLayer", codeExchangeLayer);
  declareOutlet("inputTextReference", inputTextReference);
  declareOutlet("helpDescriptionTitle", helpDescriptionTitle);
  declareOutlet("helpDescriptionText", helpDescriptionText);
  declareOutlet("btnBack", btnBack);
  declareOutlet("inputBox", inputBox);
  declareOutlet("btnToSet", btnToSet);
  declareOutlet("bindingNode", bindingNode);
  declareOutlet("gameBeginNode", gameBeginNode);
  declareOutlet("textLable", textLable);
  declareOutlet("promoterNode", promoterNode);
  declareOutlet("tuiGuangCommonNode", tuiGuangCommonNode);
  declareOutlet("promoteButton", promoteButton);
  declareOutlet("tuiguangSlider", tuiguangSlider);
  declareOutlet("promoteLable", promoteLable);
  declareOutlet("gotoPromote", gotoPromote);
  declareOutlet("mypartner", mypartner);
  declareOutlet("myrecord", myrecord);
  declareOutlet("tuiGuangRecord", tuiGuangRecord);
  declareOutlet("myOwnInfoNode", myOwnInfoNode);
  declareOutlet("awardLabel", awardLabel);
  declareOutlet("getAwardBut", getAwardBut);
  declareOutlet("partnertabView", partnertabView);
  declareOutlet("recordtabview", recordtabview);
  declareOutlet("btnBeginGame", btnBeginGame);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressTicketExchangeButton", [this] { onPressTicketExchangeButton(); });
  declareCallback("onPressCodeTuiGuangButton", [this] { onPressCodeTuiGuangButton(); });
  declareCallback("onPressExchangeRecordButton", [this] { onPressExchangeRecordButton(); });
  declareCallback("onPressExchangeButton", [this] { onPressExchangeButton(); });
  declareCallback("onPressCdkGet", [this] { onPressCdkGet(); });
  // Not to be confused with onPressProm: this one switches the tab to the promoter side, the other
  // swaps the two lists for gotoPromote.
  declareCallback("onPressPromote", [this] { onPressPromote(); });
  declareCallback("onPressBinding", [this] { onPressBinding(); });
  declareCallback("onPressProm", [this] { onPressProm(); });
  declareCallback("onPressPartner", [this] { onPressPartner(); });
  declareCallback("onPressRecord", [this] { onPressRecord(); });
  declareCallback("onPressGotoAward", [this] { onPressGotoAward(); });
  declareCallback("onPressBeginGame", [this] { onPressBeginGame(); });
}

std::shared_ptr<AwardExchangeSceneController> AwardExchangeScene::controller() const {
  return getCtrller();
}

void AwardExchangeScene::onAssignVars() {
  // 1. The distribution's switches hide tabs.
  const bool checkapple = dist("checkapple");
  if (checkapple || dist("skipduihuan")) {
    // The promotion tab takes the place of the hidden exchange tab, so no gap is left.
    if (ticketExchangeNode && codeTuiGuangNode) codeTuiGuangNode->setPositionX(ticketExchangeNode->getPositionX());
    show(ticketExchangeNode, false);
  }
  // checkapple hides both tabs, while skipduihuan and nopromotion hide one each.
  if (checkapple || dist("nopromotion")) show(codeTuiGuangNode, false);
  // 2. The background fills the screen.
  if (spriteBg) autoScaleBg(spriteBg);
  // 3. The exchange tab, then 4. the promotion tab.
  initDuiHuan();
  initTuiGuang();
}

void AwardExchangeScene::initDuiHuan() {
  // Set first, as the item list may have no voucher entry. The label is written only when that
  // entry is found; otherwise it keeps the text it has.
  huafeiquan = 0;
  if (auto lobby = lobbyLogic()) {
    const Json& items = lobby->user().field("ply_items_");
    if (items.is_array())
      for (const Json& item : items)
        if (getInt(item, "index_") == exchange::kVoucherItem) {
          huafeiquan = getInt64(item, "num_");
          setText(numTicketsText, std::to_string(huafeiquan));
        }
  }
  // Ingots are read from the lobby data and not from ply_items_ like the vouchers, so a changed
  // ingot balance must reach the lobby data too.
  yuanbao = ingotsHeld();
  setText(numTicketsText2, std::to_string(yuanbao));

  // The gift-code box over its reference, inside the code panel.
  if (codeExchangeLayer && inputTextReference && !inputText) {
    // Made once: a second run of this method keeps the existing box and the text in it.
    auto bg = engine::Scale9Sprite::create("images/LieBiao/list_bg_shurujihuo.png");
    inputText = engine::EditBox::create(inputTextReference->getContentSize(), bg);
    inputText->setAnchorPoint(inputTextReference->getAnchorPoint());
    // Copied as it is, so inputTextReference must be placed in the coordinates of
    // codeExchangeLayer, which becomes the box's parent.
    inputText->setPosition(inputTextReference->getPosition());
    inputText->setFont("Helvetica", 30);
    inputText->setPlaceholderFont("Helvetica", 30);
    inputText->setFontColor(engine::Color3B(60, 30, 10));
    inputText->setPlaceHolder(" 输入激活码");
    inputText->setMaxLength(128);
    inputText->setReturnType(engine::EditBoxReturnType::Done);
    inputText->setName("inputText");
    codeExchangeLayer->addChild(inputText);
  }
  // The help texts.
  if (SHOW_SIGNED) {
    // Three sources in order, and the first that is not empty wins: the online parameter, the
    // distribution's text, and last a text made from the lobby's contacts.
    std::string text = getString(ONLINE_PARAM, "jihuomaMsg");
    if (text.empty())
      if (auto pm = qap::services().pluginManager) text = pm->distText("jihuomaMsg");
    if (text.empty()) {
      auto lobby = lobbyLogic();
      const std::string weixin = lobby ? lobby->contacts().weixin : "", qqqun = lobby ? lobby->contacts().qqqun : "";
      text = "关注微信号    " + weixin + " \n加入 QQ 群    " + qqqun;
    }
    setText(helpDescriptionText, text);
  } else {
    setText(helpDescriptionTitle, "");
    setText(helpDescriptionText, "");
  }
  // Has to come first, as showTicketExchangeLayer() only switches nodes on and would leave the
  // other layers visible.
  hideAllLayer();
  showTicketExchangeLayer(-1);
  // The disabled button marks the open tab; onPressCodeTuiGuangButton() enables it again.
  enable(ticketExchangeButton, false);
}

void AwardExchangeScene::onInitView() {
  // The partner-code box; any edit that leaves text in it enables the bind button.
  if (inputBox && !partnerCodeBox) {
    std::weak_ptr<BaseView> weak = weak_from_this();
    auto bg = engine::Scale9Sprite::create("images/ErJi/Commond/tongyong_shurukuang.png");
    partnerCodeBox = createEditBox(inputBox, bg,
                                   [weak](const std::string&, engine::EditBox* box) {
                                     // The box is part of the page and keeps this callback, so a
                                     // strong reference would keep the page alive through its own
                                     // child.
                                     auto self = sceneOf(weak);
                                     if (self && box && !box->getText().empty()) enable(self->btnToSet, true);
                                   },
                                   {{"maxLen", 8}, {"strHolder", " 输入伙伴的推广码"}, {"cFontSize", 40}, {"tag", 2}});
    if (partnerCodeBox) partnerCodeBox->setName("partnerCodeBox");
  }
  // Disabled until text is entered. Emptying the box later does not disable it again, so
  // onPressCdkGet() has the text checked before it binds.
  enable(btnToSet, false);
  if (type == 2) onPressCodeTuiGuangButton(true);
}

// Hides both tabs and the two panels of the exchange tab; callers then switch on just what they
// need. codeExchangeLayer is left alone.
void AwardExchangeScene::hideAllLayer() {
  show(tuiGuangNode, false);
  show(duiHuanNode, false);
  show(ticketExchangeLayer, false);
  show(exchangeRecordLayer, false);
}

void AwardExchangeScene::showTicketExchangeLayer(int index) {
  show(duiHuanNode, true);
  show(ticketExchangeLayer, true);
  // Showing the grid asks the server again and does not reuse an earlier reply, so the stock
  // numbers are renewed.
  if (auto c = controller()) c->getTicketExchangeData(index);
}

void AwardExchangeScene::showExchangeRecordLayer() {
  show(duiHuanNode, true);
  show(exchangeRecordLayer, true);
  if (auto c = controller()) c->getExchangeRecordData();
}

void AwardExchangeScene::onPressTicketExchangeButton() {
  menuSound();
  hideAllLayer();
  showTicketExchangeLayer(-1);
  enable(ticketExchangeButton, false);
  if (shopSlider && ticketExchangeNode) SliderMoveAction(shopSlider, ticketExchangeNode->getPositionX(), std::nullopt, 0.2, nullptr);
}

void AwardExchangeScene::onPressExchangeRecordButton() {
  menuSound();
  // Has to be read before hideAllLayer(), which hides the grid and would make the answer false.
  // One button serves both ways: from the visible grid to the records, otherwise back to the grid.
  const bool gridShown = ticketExchangeLayer && ticketExchangeLayer->isVisible();
  hideAllLayer();
  if (gridShown) {
    setTitle(exchangeRecordButton, "关闭明细");
    showExchangeRecordLayer();
  } else {
    setTitle(exchangeRecordButton, "兑换明细");
    showTicketExchangeLayer(-1);
  }
}

bool AwardExchangeScene::onPressBack() {
  menuSound();
  // Emptied before leaving, so that the checks for an empty list ask the server again if this
  // controller is used once more.
  if (auto c = controller()) c->dropLists();
  if (auto lobby = lobbyLogic()) lobby->goBackToMain();
  return true;
}

void AwardExchangeScene::initTableView(int kind, const Json& list) {
  std::shared_ptr<engine::Node> area;
  std::string empty;
  // The kinds are 0 goods, 1 exchange records, 2 partners and 3 promotion records; requestList()
  // passes the first two as its tab. Another number does nothing.
  switch (kind) {
    case 0: area = ticketExchangeTableViewReference, empty = "没有可兑换的物品"; break;
    case 1: area = exchangeRecordTableViewReference, empty = "没有兑换记录"; break;
    case 2: area = partnertabView; break;
    case 3: area = recordtabview; break;
    default: return;
  }
  if (!area) return;
  // Anything but an array counts as an empty list. The copy also goes into the handlers, so the
  // table keeps its rows when the controller empties or replaces its own list.
  const Json rows = list.is_array() ? list : Json::array();
  // Goods and records without entries show their empty text; the promotion
  // lists draw a table without rows.
  if (rows.empty() && kind < 2) {
    ShowNoContentTip(area, empty);
    return;
  }
  std::weak_ptr<BaseView> weak = weak_from_this();
  const engine::Size size = area->getContentSize();
  TabViewHandlers h;
  // For goods the table counts rows and not entries: 5 entries need 3 rows, the last with only its
  // left half filled.
  h.numberOfCellsInTableView = [kind, n = long(rows.size())](engine::TableView*) {
    return int(kind == 0 ? exchange::goodsRows(n) : n);
  };
  h.cellSizeForTable = [kind, size](engine::TableView*, int) {
    if (kind == 0) return engine::Size(kGoodsRowWidth, kGoodsRowHeight);
    if (kind == 1) return engine::Size(kRecordRowWidth, kRecordRowHeight);
    return engine::Size(size.width, kPromotionRowHeight);
  };
  h.tableCellAtIndex = [weak, kind, rows, width = size.width](engine::TableView*, int row) -> std::shared_ptr<engine::Node> {
    // The table asks for rows long after initTableView() has ended, so the page may be gone by
    // then; an empty cell still gives the table something to show.
    auto self = sceneOf(weak);
    return self ? self->cellFor(kind, rows, row, width) : engine::TableViewCell::create();
  };
  auto table = createTabView(area, size, kind, rows, h);
  if (table) table->setName("list" + std::to_string(kind));
}

std::shared_ptr<engine::Node> AwardExchangeScene::cellFor(int kind, const Json& list, int row, float width) {
  // A new cell is made on each call and no old one is reused, so no text or handler of another row
  // can linger in it.
  auto cell = std::make_shared<OwnerCell>();
  cell->setName("row" + std::to_string(row));
  std::weak_ptr<BaseView> weak = weak_from_this();
  if (kind == 0) {
    // Entries 2r and 2r + 1 (from 0): the left and the right half.
    for (int half = 0; half < 2; ++half) {
      // With 5 entries row 2 takes entry 4 on the left; entry 5 is past the end and stops the
      // loop.
      const size_t i = size_t(row) * 2 + size_t(half);
      if (i >= list.size()) break;
      const Json goods = list[i];
      auto owner = std::make_shared<DuiHuanDaoJuCell>();
      auto content = loadLayoutForOwner(kGoodsCell, owner);
      // A half whose layout does not load is left out, and the other half is still tried.
      if (!content) continue;
      content->setPosition(half * kGoodsRowWidth / 2, 0);
      content->setName(half ? "right" : "left");
      cell->addChild(content);
      cell->owners.push_back(owner);
      setText(owner->typeDescriptionText0, getString(goods, "name"));
      setText(owner->numberText0, exchange::stockText(field(goods, "left")));
      setText(owner->requirementText0, exchange::requirementText(goods));
      enable(owner->exchangeButton0, exchange::inStock(goods));
      putPicture(owner->iconReference0, getString(goods, "logo"), "goods picture");
      // The handler below is stored in the owner itself, so a shared pointer in it would be a
      // cycle and the owner would not be freed.
      std::weak_ptr<DuiHuanDaoJuCell> weakOwner = owner;
      owner->onPressExchangeButton0 = [weak, goods, weakOwner] {
        if (auto self = sceneOf(weak)) self->onPressGoodsExchange(goods, weakOwner);
      };
    }
    return cell;
  }
  // The other kinds have one entry per row. A row outside the list yields an empty cell instead of
  // a read past the end.
  if (row < 0 || size_t(row) >= list.size()) return cell;
  const Json& entry = list[size_t(row)];
  if (kind == 1) {
    auto owner = std::make_shared<ExchangeRecordItemRow>();
    if (auto content = loadLayoutForOwner(kRecordRow, owner)) cell->addChild(content);
    // Kept even if the layout did not load: the labels are then null, setText() skips them and the
    // row stays blank.
    cell->owners.push_back(owner);
    setText(owner->timeText, asString(field(entry, "time")));
    setText(owner->typeText, asString(field(entry, "name")));
    setText(owner->contentText, exchange::recordContent(asString(field(entry, "desc"))));
    setText(owner->statusText, asString(field(entry, "status")));
  } else if (kind == 2) {
    auto owner = std::make_shared<PromotePartnerRow>();
    if (auto content = loadLayoutForOwner(kPartnerRow, owner)) {
      content->setContentSize({width, kPromotionRowHeight});
      cell->addChild(content);
    }
    cell->owners.push_back(owner);
    setText(owner->level, asString(field(entry, "level")));
    setText(owner->nickname, asString(field(entry, "nickname")));
    setText(owner->winnum, asString(field(entry, "twMoney")));
    setText(owner->awardtime, asString(field(entry, "time")));
    putPicture(owner->headImage, getString(entry, "faceurl"), "friend's face");
  } else {
    auto owner = std::make_shared<PromoteRecordRow>();
    if (auto content = loadLayoutForOwner(kHistoryRow, owner)) cell->addChild(content);
    cell->owners.push_back(owner);
    setText(owner->recordtime, asString(field(entry, "time")));
    setText(owner->recordcontent, asString(field(entry, "money")));
  }
  return cell;
}

// Checks the price against the balances the page holds and refuses without a request if they are
// too low. The replies renew these balances, so the next press is checked against the new amount.
void AwardExchangeScene::onPressGoodsExchange(const Json& goods, const std::weak_ptr<DuiHuanDaoJuCell>& cell) {
  menuSound();
  const int index = getInt(goods, "index");
  if (!exchange::affordable(goods, huafeiquan, yuanbao)) {
    popUp(exchange::shortageText(index));
    return;
  }
  auto c = controller();
  if (!c) return;
  // Blocked before the request goes out, so that a second press cannot order again meanwhile; both
  // request methods unblock first thing in their callbacks.
  blockUI();
  // Ingot goods go through the ingot variant, which moves the ingot label.
  if (index == exchange::kIngotItem) c->exchargingGift(field(goods, "id"), cell);
  else c->exchargingTicket(field(goods, "id"), cell);
}

void AwardExchangeScene::onPressExchangeButton() {
  menuSound();
  const std::string text = inputText ? inputText->getText() : "";
  // The text falls into one of three cases: invalid, a code to redeem, or a developer command,
  // which is what remains at the end of the method. A code is sent on just as it was typed.
  const exchange::Command command = exchange::readGiftCodeBox(text, giftCodeBoxRules(false));
  if (command == exchange::Command::Invalid) {
    qapMessageBox("无效的激活码，\n请重新输入。", "提示");
    return;
  }
  if (command == exchange::Command::Redeem) {
    if (auto c = controller()) c->exchangeAward(text);
    return;
  }
  runDeveloperCommand(command, shared_from_this());
}

// ---- Promotion tab ------------------------------------------------------------------------------

void AwardExchangeScene::initTuiGuang() {
  // The binding panel stays hidden until getPromote() gets the result -1. Which other panels show
  // depends on the reply to ifBinding().
  show(bindingNode, false);
  if (auto c = controller()) c->ifBinding();
}

void AwardExchangeScene::onPressCodeTuiGuangButton(bool placeAtOnce) {
  menuSound();
  hideAllLayer();
  show(tuiGuangNode, true);
  enable(ticketExchangeButton, true);
  if (shopSlider && codeTuiGuangNode) {
    if (placeAtOnce) shopSlider->setPositionX(codeTuiGuangNode->getPositionX());
    else SliderMoveAction(shopSlider, codeTuiGuangNode->getPositionX(), std::nullopt, 0.2, nullptr);
  }
  auto c = controller();
  if (!c) return;
  // Partners are asked for only while none are held, so after an empty reply the next opening asks
  // again. The player's code is asked for until one request has succeeded.
  if (!c->partnerdata.is_array() || c->partnerdata.empty()) c->getPromotePartner();
  if (!c->isPromoteOK) c->getPromote();
}

void AwardExchangeScene::showTuiGuangGameBegin(std::optional<bool> on) {
  // Three cases: true shows the panel for a bound player, false the promoter panel with the common
  // part, and no value hides all three because the binding state is unknown.
  if (!on) {
    show(gameBeginNode, false);
    show(promoterNode, false);
    show(tuiGuangCommonNode, false);
    return;
  }
  show(gameBeginNode, *on);
  show(promoterNode, !*on);
  show(tuiGuangCommonNode, !*on);
}

void AwardExchangeScene::initMyOwnInfo(bool on) { show(myOwnInfoNode, on); }

void AwardExchangeScene::refreshPartner(int status, const Json& amount) {
  show(myOwnInfoNode, true);
  setText(awardLabel, asString(amount));
  auto c = controller();
  // Status 0 opens the award: canaward is what onPressGotoAward() tests before it sends a request,
  // and the button is enabled to match.
  if (status == 0) {
    if (c) c->canaward = true;
    enable(getAwardBut, true);
  } else {
    enable(getAwardBut, false);
  }
  // The rows come from the controller, so the partner list must be stored there before this method
  // is called.
  initTableView(2, c ? c->partnerdata : Json::array());
}

void AwardExchangeScene::refreshRecord() {
  auto c = controller();
  initTableView(3, c ? c->recorddata : Json::array());
}

void AwardExchangeScene::onPressCdkGet() {
  menuSound();
  const std::string code = partnerCodeBox ? partnerCodeBox->getText() : "";
  // promoteLable shows the player's own code once getPromote() has succeeded, so mayBind() gets
  // both texts. A refusal ends here without a request.
  if (!promotion::mayBind(code, promoteLable ? promoteLable->getString() : "")) return;
  if (auto c = controller()) c->promotebinding(code);
}

void AwardExchangeScene::onPressPromote() {
  menuSound();
  show(bindingNode, false);
  show(gameBeginNode, false);
  show(promoterNode, true);
  // Disabled to mark the open side; onPressBinding() enables it again.
  enable(promoteButton, false);
  auto c = controller();
  if (c && !c->isPromoteOK) c->getPromote();
  if (tuiguangSlider && promoteButton) SliderMoveAction(tuiguangSlider, promoteButton->getPositionX(), std::nullopt, 0.2, nullptr);
}

void AwardExchangeScene::onPressBinding() {
  menuSound();
  auto c = controller();
  // Without a controller the state counts as -1, which hides the panels. 0 leads to the promoter
  // side and 1 to the panel for a bound player.
  const int bind = c ? c->isBind : -1;
  if (bind == 0) showTuiGuangGameBegin(false);
  else if (bind == 1) showTuiGuangGameBegin(true);
  else showTuiGuangGameBegin(std::nullopt);
  enable(promoteButton, true);
}

void AwardExchangeScene::onPressProm() {
  menuSound();
  // gotoPromote, mypartner and myrecord share one place, so showing one hides the other two. A
  // press for the one already visible changes nothing.
  if (gotoPromote && !gotoPromote->isVisible()) {
    show(gotoPromote, true);
    show(mypartner, false);
    show(myrecord, false);
  }
}

void AwardExchangeScene::onPressPartner() {
  menuSound();
  if (mypartner && !mypartner->isVisible()) {
    show(mypartner, true);
    show(gotoPromote, false);
    show(myrecord, false);
  }
  auto c = controller();
  // Runs even if the panel was visible before, so a further press tries again while the list is
  // still empty.
  if (c && (!c->partnerdata.is_array() || c->partnerdata.empty())) c->getPromotePartner();
}

void AwardExchangeScene::onPressRecord(std::optional<int> tag) {
  // A tag comes from code, as in getPromote(), and picks the side without a sound. A press carries
  // none and uses the side stored by the last call.
  if (tag) recordTag = *tag;
  else menuSound();
  auto c = controller();
  // recordTag says what this call shows: 0 the partners, otherwise the records. Each branch stores
  // the opposite value, so presses alternate. It also asks for the other side's list if that is
  // empty, ahead of the press that will show it, and the button's title names that other side.
  if (recordTag == 0) {
    if (c && (!c->recorddata.is_array() || c->recorddata.empty())) c->getPromoteRecord();
    show(mypartner, true);
    show(myrecord, false);
    setTitle(tuiGuangRecord, "历史记录>>>");
    recordTag = 1;
  } else {
    if (c && (!c->partnerdata.is_array() || c->partnerdata.empty())) c->getPromotePartner();
    show(mypartner, false);
    show(myrecord, true);
    setTitle(tuiGuangRecord, "伙伴列表>>>");
    recordTag = 0;
  }
}

void AwardExchangeScene::onPressGotoAward() {
  menuSound();
  auto c = controller();
  if (c && c->canaward) c->getPromoteaward();
}

void AwardExchangeScene::onPressBeginGame() {
  menuSound();
  if (auto lobby = lobbyLogic()) lobby->startGame("moduleDdz", -1);
}

// ---- Controller ---------------------------------------------------------------------------------

void AwardExchangeSceneController::run() {
  // The listener holds the controller weakly, so being registered for the event does not keep it
  // alive.
  auto weak = weakSelf(this);
  listen("MSG_ifBinding_send", [weak](const LogicEvent&) {
    if (auto self = weak.lock()) self->ifBinding();
  });
}

namespace {

Json exchangeValues() {
  // The ticket is computed from this uid and package name, and both also go into the address, so
  // they are read once and used for both.
  const std::string uid = userText("ply_guid_");
  const std::string pn = qap::appPackageName();
  return {{"pn", pn}, {"gameid", MAIN_GAME_ID}, {"uid", uid},
          {"ticket", exchange::exchangeTicket(uid, pn, signingKey("exchange"))}};
}

// Asks for one of the page's two lists and hands it to the view's table
// `tab` (0 the goods, 1 the records); a reply without its list logs
// `noList` and leaves the table as it is.
void requestList(AwardExchangeSceneController* c, const std::string& url, int tab, const char* noList) {
  blockUI();
  auto weak = weakSelf(c);
  // noList is kept as a bare pointer until the reply comes, so callers must pass a literal or
  // another text that lasts as long.
  HTTPGetdataRequest(url, 0, [weak, tab, noList](const std::optional<Json>& reply) {
    // Comes before the checks, so a missing reply or a closed page does not leave the lobby
    // blocked.
    unblockUI();
    auto self = weak.lock();
    auto view = self ? self->getView() : nullptr;
    if (!view || !reply) return;
    const Json& items = field(*reply, "item");
    // An empty list still goes to the table, which then shows its empty text; only a reply without
    // an array counts as an error.
    if (items.is_array()) view->initTableView(tab, items);
    else echoError(noList);
  });
}

}  // namespace

void AwardExchangeSceneController::getTicketExchangeData(int index) {
  requestList(this,
              supplantUrl(urlTemplate("GET_ITEM_LIST"), {"pn", "gameid", "index"},
                          {{"pn", qap::appPackageName()}, {"gameid", MAIN_GAME_ID}, {"index", index}}),
              0, "AwardExchangeScene: the goods reply has no item list; the grid stays");
}

void AwardExchangeSceneController::getExchangeRecordData() {
  requestList(this, supplantUrl(urlTemplate("GET_ITEM_EXCHANGE_RECORD_LIST"), {"pn", "uid", "ticket"}, exchangeValues()),
              1, "AwardExchangeScene: the records reply has no item list; the records stay");
}

namespace {

std::string exchangeUrl(const Json& gid) {
  // Starts from the values shared with the records request and adds the goods id, so a change in
  // exchangeValues() affects both addresses.
  Json v = exchangeValues();
  v["gid"] = gid;
  return supplantUrl(urlTemplate("EXCHANGE_ITEM"), {"pn", "gameid", "gid", "uid", "ticket"}, v);
}

}  // namespace

void AwardExchangeSceneController::exchargingTicket(const Json& gid, std::weak_ptr<DuiHuanDaoJuCell> cell) {
  auto weak = weakSelf(this);
  HTTPGetdataRequest(exchangeUrl(gid), 0, [weak, cell](const std::optional<Json>& reply) {
    unblockUI();
    auto self = weak.lock();
    auto view = self ? self->getView() : nullptr;
    if (!view || !reply) return;
    // The server's message is shown whatever the result is; the result code below decides about
    // the balance.
    if (has(*reply, "msg")) qapMessageBox(asString(field(*reply, "msg")), "信息");
    // A reply without ret counts as -1 and so as a refusal.
    const int ret = asInt(field(*reply, "ret"), -1);
    if (ret == 0) {
      // gift is taken as the balance after the exchange and not as a difference: a reply with gift
      // 30 sets the field, the label and the item count to 30.
      view->huafeiquan = asInt64(field(*reply, "gift"));
      setText(view->numTicketsText, asString(field(*reply, "gift")));
      // The lobby's record holds what is left until the server's push confirms it.
      if (auto lobby = lobbyLogic()) lobby->setItemCount(exchange::kVoucherItem, view->huafeiquan);
      // The row may have been scrolled away or rebuilt since the press; its owner is then gone and
      // the stock text is skipped.
      if (auto c = cell.lock()) setText(c->numberText0, exchange::stockText(field(*reply, "left")));
    } else {
      popUp(exchange::exchangeRefusalText(ret, false));
    }
  });
}

void AwardExchangeSceneController::exchargingGift(const Json& gid, std::weak_ptr<DuiHuanDaoJuCell> cell) {
  auto weak = weakSelf(this);
  HTTPGetdataRequest(exchangeUrl(gid), 0, [weak, cell](const std::optional<Json>& reply) {
    unblockUI();
    auto self = weak.lock();
    if (!self || !self->getView()) return;
    if (!reply) {
      qapMessageBox("网络错误请重试", "提示");
      return;
    }
    // Only the stock text is handled here, as it needs the row; the balance and the messages are
    // left to onGetExchargingGiftData().
    if (asInt(field(*reply, "ret"), -1) == 0)
      if (auto c = cell.lock()) setText(c->numberText0, exchange::stockText(field(*reply, "left")));
    self->onGetExchargingGiftData(*reply);
  });
}

void AwardExchangeSceneController::onGetExchargingGiftData(const Json& reply) {
  auto view = getView();
  if (!view) return;
  const int ret = asInt(field(reply, "ret"), -1);
  if (ret == 0) {
    view->yuanbao = asInt64(field(reply, "gift"));
    setText(view->numTicketsText2, asString(field(reply, "gift")));
    // The balance is written both to the lobby data and to the item count. ingotsHeld() reads the
    // lobby data, so without the first write the next opening would start from the old number.
    if (auto lobby = lobbyLogic(); lobby && lobby->user().hasLobbyData()) {
      lobby->user().setLobbyDataField("gift_", view->yuanbao);
      lobby->setItemCount(exchange::kIngotItem, view->yuanbao);
    }
    qapMessageBox("兑换成功，请到兑换记录中查看发货进度。", "提示");
  } else {
    popUp(exchange::exchangeRefusalText(ret, true));
  }
}

void AwardExchangeSceneController::exchangeAward(const std::string& code) {
  const std::string uid = userText("ply_guid_");
  // sign is computed over the same user id, game id and code that are sent beside it, so a change
  // to one of them must reach both places.
  const Json values = {{"pid", uid},
                       {"ticket", userText("ply_ticket_")},
                       {"cdk", code},
                       {"gameid", MAIN_GAME_ID},
                       {"sign", exchange::giftCodeSign(uid, MAIN_GAME_ID, code, signingKey("giftCode"))}};
  const std::string url = supplantUrl(urlTemplate("CDKAWARD"), {"pid", "ticket", "cdk", "gameid", "sign"}, values);
  blockUI();
  // Captures nothing of the page, so the player still gets the result after leaving it.
  HTTPGetdataRequest(url, 0, [](const std::optional<Json>& reply) {
    unblockUI();
    // No reply is a network failure; a refusal (ret other than 0) is logged as one.
    if (!reply) {
      qapMessageBox("网络错误请重试", "兑换失败");
      return;
    }
    // A reply without ret counts as refused. The flag only chooses the title of the box; the text
    // is the server's.
    const bool accepted = has(*reply, "ret") && asInt(field(*reply, "ret"), -1) == 0;
    if (has(*reply, "msg")) qapMessageBox(asString(field(*reply, "msg")), accepted ? "兑换成功" : "兑换失败");
  });
}

// ---- Promotion requests -------------------------------------------------------------------------

namespace {

using Ctrl = AwardExchangeSceneController;
// Lets the callbacks below take controller, view and reply as arguments instead of locking weak
// pointers themselves.
template <class F>
HttpJsonCallback forView(const std::weak_ptr<Ctrl>& weak, F f) {
  return promotion::whileShown(weak, std::move(f));
}

}  // namespace

void AwardExchangeSceneController::getPromote() {
  promotion::getPromote(forView(weakSelf(this), [](Ctrl& c, AwardExchangeScene& v, const std::optional<Json>& reply) {
    if (!reply) return;
    // -99 is used for a missing code, so it matches none of the cases below.
    const int ret = asInt(field(*reply, "ret"), -99);
    if (has(*reply, "ret") && ret == 0) {
      // Ends the asking: the tab and onPressPromote() request the code only while this is false.
      c.isPromoteOK = true;
      setText(v.promoteLable, asString(field(*reply, "code")));
      v.showTuiGuangGameBegin(false);
      show(v.gotoPromote, true);
      // Puts the lists back to the partner side without the click sound, whatever side was shown
      // before.
      v.onPressRecord(0);
      show(v.tuiGuangRecord, true);
      if (v.myOwnInfoNode) v.myOwnInfoNode->setPositionX(kAwardInSight);
    } else if (has(*reply, "msg")) {
      // A message wins over the codes that follow: ret -1 with a msg shows only the message and
      // does not open the binding panel.
      const std::string msg = asString(field(*reply, "msg"));
      setText(v.promoteLable, msg);
      qapMessageBox(msg, "提示");
    } else if (ret == -2) {
      setText(v.promoteLable, "用户Uid不存在");
    } else if (ret == -3) {
      setText(v.promoteLable, "签名错误");
    } else if (ret == -1) {
      v.showTuiGuangGameBegin(false);
      show(v.bindingNode, true);
      show(v.tuiGuangRecord, false);
      // Moved away and not just hidden, because refreshPartner() makes this node visible again
      // when it runs.
      if (v.myOwnInfoNode) v.myOwnInfoNode->setPositionX(kAwardOutOfSight);
    }
  }));
}

void AwardExchangeSceneController::promotebinding(const std::string& code) {
  promotion::promotebinding(code, forView(weakSelf(this), [](Ctrl&, AwardExchangeScene&, const std::optional<Json>& reply) {
    promotion::showBindingReply(reply);
  }));
}

void AwardExchangeSceneController::getPromotePartner() { promotion::loadPartners(*this); }
void AwardExchangeSceneController::getPromoteRecord() { promotion::loadRecords(*this); }
void AwardExchangeSceneController::getPromoteaward() { promotion::claimAward(*this); }

void AwardExchangeSceneController::ifBinding() {
  blockUI();
  promotion::ifBinding(forView(weakSelf(this), [](Ctrl& c, AwardExchangeScene& v, const std::optional<Json>& reply) {
    if (!reply) return;
    unblockUI();
    // A reply without isBind counts as not bound. The value is stored because onPressBinding()
    // later picks the panels from it without a new request.
    c.isBind = asInt(field(*reply, "isBind"), 0);
    if (c.isBind == 1) {
      v.showTuiGuangGameBegin(true);
      setText(v.textLable, "恭喜您成功绑定推广码，成为" + asString(field(*reply, "binder")) + "的小伙伴，快去游戏吧！");
    } else {
      v.showTuiGuangGameBegin(false);
    }
  }));
}

void AwardExchangeSceneController::dropLists() {
  // An empty list is what makes the promotion handlers ask the server again. The flags isPromoteOK
  // and canaward are not touched here.
  partnerdata = Json::array();
  recorddata = Json::array();
}
