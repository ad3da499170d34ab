#include "moduleLobby/exchange/OlderExchangePages.h"

#include "engine/TableView.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/exchange/DeveloperCommands.h"
#include "moduleLobby/exchange/ExchangeRules.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/exchange/PromotionRequests.h"
#include "moduleLobby/shared/ServicePictures.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

constexpr float kRowHeight = 113, kGoldRowWidth = 1136;

void menuSound() { baseAudio().playSound("audio_menu"); }
void blockUI() {
  if (auto lobby = lobbyLogic()) lobby->prompts().blockUI();
}
void unblockUI() {
  if (auto lobby = lobbyLogic()) lobby->prompts().unblockUI();
}
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}
void enable(const std::shared_ptr<engine::ControlButton>& b, bool on) {
  if (b) b->setEnabled(on);
}
void setText(const std::shared_ptr<engine::Label>& l, const std::string& t) {
  if (l) l->setString(t);
}
std::string userText(const char* key) {
  auto lobby = lobbyLogic();
  return lobby ? asString(lobby->user().field(key)) : "";
}
// A distribution switch that is on unless the distribution turns it off.
bool switchOnByDefault(const char* key) {
  auto pm = qap::services().pluginManager;
  const Json& v = pm ? field(pm->distributions, key) : Json();
  return v.is_null() || asBool(v, true);
}
bool dist(const char* key) {
  auto lobby = lobbyLogic();
  return lobby && lobby->app().dist(key);
}
std::string replaceText(const std::string& text) {
  auto lobby = lobbyLogic();
  return lobby ? lobby->app().replaceText(text) : text;
}
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
void putPicture(const std::shared_ptr<engine::Node>& holder, const std::string& url, const char* what) {
  if (!holder || !servicepictures::isWebAddress(url)) return;
  servicepictures::showIn(holder, url, what, servicepictures::Fill::Inside, "picture");
}

using promotion::weakSelf;

class OwnerCell : public engine::TableViewCell {
 public:
  std::shared_ptr<LayoutOwner> owner;
};

// Row owners of the older pages.
class PartnerRow : public LayoutOwner {
 public:
  PartnerRow() {
    declareOutlet("level", level);
    declareOutlet("nickname", nickname);
    declareOutlet("winnum", winnum);
    declareOutlet("awardtime", awardtime);
    declareOutlet("headImage", headImage);
  }
  std::shared_ptr<engine::Label> level, nickname, winnum, awardtime;
  std::shared_ptr<engine::Node> headImage;
};
class HistoryRow : public LayoutOwner {
 public:
  HistoryRow() {
    declareOutlet("recordtime", recordtime);
    declareOutlet("recordcontent", recordcontent);
  }
  std::shared_ptr<engine::Label> recordtime, recordcontent;
};
class CardRow : public LayoutOwner {
 public:
  CardRow() {
    declareOutlet("labelItemName", labelItemName);
    declareOutlet("labelItemDesc", labelItemDesc);
    declareOutlet("spriteItemIcon", spriteItemIcon);
    declareOutlet("btnExchange", btnExchange);
    declareCallback("onPressExchange", [this] {
      if (onPressExchange) onPressExchange();
    });
  }
  std::shared_ptr<engine::Label> labelItemName, labelItemDesc;
  std::shared_ptr<engine::Node> spriteItemIcon;
  std::shared_ptr<engine::ControlButton> btnExchange;
  std::function<void()> onPressExchange;
};
class RecordRow : public LayoutOwner {
 public:
  RecordRow() {
    declareOutlet("labelItemOrder", labelItemOrder);
    declareOutlet("labelItemDate", labelItemDate);
    declareOutlet("labelItemDesc", labelItemDesc);
    declareOutlet("labelItemSuc", labelItemSuc);
    declareOutlet("labelItemErr", labelItemErr);
    declareOutlet("spriteItemIcon", spriteItemIcon);
  }
  std::shared_ptr<engine::Label> labelItemOrder, labelItemDate, labelItemDesc;
  std::shared_ptr<engine::Node> labelItemSuc, labelItemErr, spriteItemIcon;
};

std::shared_ptr<engine::EditBox> codeBoxOver(const std::shared_ptr<engine::Node>& host, const char* background,
                                             const char* placeholder, float fontSize, EditBoxHandler handler) {
  if (!host) return nullptr;
  auto box = createEditBox(host, engine::Scale9Sprite::create(background), std::move(handler),
                           {{"maxLen", 8}, {"strHolder", placeholder}, {"cFontSize", fontSize}, {"tag", 2}});
  if (box) box->setName("codeBox");
  return box;
}

}  // namespace

// ---- Older gift-code page -----------------------------------------------------------------------

ActivationCodeScene::ActivationCodeScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("inputBox", inputBox);
  declareOutlet("labelStringMsg", labelStringMsg);
  declareOutlet("labelStringTitle", labelStringTitle);
  declareOutlet("btnBack", btnBack);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressCdkGet", [this] { onPressCdkGet(); });
}

void ActivationCodeScene::onAssignVars() {
  if (switchOnByDefault("showjihuomatips")) {
    if (labelStringMsg) labelStringMsg->setString(replaceText(trim(labelStringMsg->getString())));
  } else {
    show(labelStringMsg, false);
    show(labelStringTitle, false);
  }
}

void ActivationCodeScene::onInitView() {
  if (!inputBox || codeBox) return;
  // The box takes the size of its background.
  auto bg = engine::Scale9Sprite::create("images/LieBiao/list_bg_shurujihuo.png");
  codeBox = engine::EditBox::create(bg->getContentSize(), bg);
  codeBox->setFont("Helvetica", 30);
  codeBox->setPlaceholderFont("Helvetica", 30);
  codeBox->setFontColor(engine::Color3B(60, 30, 10));
  codeBox->setPlaceHolder("点击输入激活码");
  codeBox->setMaxLength(8);
  codeBox->setReturnType(engine::EditBoxReturnType::Done);
  codeBox->setTag(2);
  codeBox->setName("codeBox");
  codeBox->setAnchorPoint({0.5f, 0.5f});
  codeBox->setPosition(inputBox->getContentSize().width / 2, inputBox->getContentSize().height / 2);
  codeBox->setEventHandler([](engine::EditBoxEvent event, engine::EditBox*) { echoInfo("ActivationCodeScene: box event %d", int(event)); });
  inputBox->addChild(codeBox);
}

void ActivationCodeScene::onPressCdkGet() {
  menuSound();
  const std::string text = codeBox ? codeBox->getText() : "";
  const exchange::Command command = exchange::readGiftCodeBox(text, giftCodeBoxRules(true));
  if (command == exchange::Command::Redeem) {
    if (auto c = getCtrller()) c->getAward(text);
    return;
  }
  runDeveloperCommand(command, shared_from_this());
}

bool ActivationCodeScene::onPressBack() {
  menuSound();
  if (auto lobby = lobbyLogic()) lobby->goBackToMain();
  return true;
}

void ActivationCodeSceneCtrller::getAward(const std::string& code) {
  const std::string uid = userText("ply_guid_");
  const Json values = {{"pid", uid},
                       {"ticket", userText("ply_ticket_")},
                       {"cdk", code},
                       {"gameid", MAIN_GAME_ID},
                       {"sign", exchange::giftCodeSign(uid, MAIN_GAME_ID, code, signingKey("giftCode"))}};
  HTTPGetdataRequest(supplantUrl(urlTemplate("CDKAWARD"), {"pid", "ticket", "cdk", "gameid", "sign"}, values), 0,
                     [](const std::optional<Json>& reply) {
                       // No reply is a network failure; a refusal is logged as one.
                       if (!reply) return qapMessageBox("网络错误请重试", "兑换失败");
                       if (!has(*reply, "ret")) return qapMessageBox("无效的激活码", "兑换失败");
                       if (has(*reply, "msg"))
                         qapMessageBox(asString(field(*reply, "msg")),
                                       asInt(field(*reply, "ret"), -1) == 0 ? "兑换成功" : "兑换失败");
                     });
}

// ---- Older promotion page -----------------------------------------------------------------------

PromotionScene::PromotionScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  if (has(this->initParam, "type")) type = getInt(this->initParam, "type");
  declareOutlet("rootNode", rootNode);
  for (auto [name, slot] : {std::pair{"promoterNode", &promoterNode}, {"bindingNode", &bindingNode},
                            {"gameBeginNode", &gameBeginNode}, {"inputBox", &inputBox}, {"gotoPromote", &gotoPromote},
                            {"mypartner", &mypartner}, {"myrecord", &myrecord}, {"partnertabView", &partnertabView},
                            {"recordtabview", &recordtabview}, {"myOwnInfoNode", &myOwnInfoNode}, {"promote", &promote},
                            {"partner", &partner}, {"record", &record}, {"slider", &slider},
                            {"tuiguangSlider", &tuiguangSlider}})
    declareOutlet(name, *slot);
  declareOutlet("promoteLable", promoteLable);
  declareOutlet("awardLabel", awardLabel);
  declareOutlet("textLable", textLable);
  declareOutlet("getAwardBut", getAwardBut);
  declareOutlet("btnToSet", btnToSet);
  declareOutlet("promoteButton", promoteButton);
  declareOutlet("bindingButton", bindingButton);
  declareOutlet("btnGotoPromote", btnGotoPromote);
  declareOutlet("btnBack", btnBack);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressCdkGet", [this] { onPressCdkGet(); });
  declareCallback("onPressPromote", [this] { onPressPromote(); });
  declareCallback("onPressBinding", [this] { onPressBinding(); });
  declareCallback("onPressGotoPromote", [this] { onPressGotoPromote(); });
  declareCallback("onPressProm", [this] { onPressProm(); });
  declareCallback("onPressPartner", [this] { onPressPartner(); });
  declareCallback("onPressRecord", [this] { onPressRecord(); });
  declareCallback("onPressGotoAward", [this] { onPressGotoAward(); });
  declareCallback("onPressBeginGame", [this] { onPressBeginGame(); });
}

namespace {
std::shared_ptr<PromotionCtrller> promotionCtrllerOf(const PromotionScene& v) {
  return v.getCtrller();
}
}  // namespace

void PromotionScene::onAssignVars() {
  enable(bindingButton, false);
  show(bindingNode, false);
  if (auto c = promotionCtrllerOf(*this)) c->ifBinding();
  // The share button stays hidden in every configuration.
  show(btnGotoPromote, false);
}

void PromotionScene::onInitView() {
  if (!partnerCodeBox) {
    std::weak_ptr<BaseView> weak = weak_from_this();
    partnerCodeBox = codeBoxOver(inputBox, "images/LieBiao/list_bg_shuru.png", "输入推广码：", 30,
                                 [weak](const std::string&, engine::EditBox* box) {
                                   auto self = std::static_pointer_cast<PromotionScene>(weak.lock());
                                   if (self && box && !box->getText().empty()) enable(self->btnToSet, true);
                                 });
  }
  enable(btnToSet, false);
  if (type == 2) onPressPromote();
}

void PromotionScene::onPressPromote() {
  show(bindingNode, false);
  show(gameBeginNode, false);
  show(promoterNode, true);
  enable(promoteButton, false);
  enable(bindingButton, true);
  auto c = promotionCtrllerOf(*this);
  if (c && !c->isPromoteOK) {
    enable(btnGotoPromote, false);
    c->getPromote();
  } else if (c) {
    enable(btnGotoPromote, qap::services().pluginManager && qap::services().pluginManager->hasSocial);
  }
  if (tuiguangSlider && promoteButton) SliderMoveAction(tuiguangSlider, promoteButton->getPositionX(), std::nullopt, 0.2, nullptr);
}

void PromotionScene::onPressBinding() {
  auto c = promotionCtrllerOf(*this);
  const int bind = c ? c->isBind : -1;
  show(gameBeginNode, bind == 1);
  show(bindingNode, bind == 0);
  show(promoterNode, false);
  enable(bindingButton, false);
  enable(promoteButton, true);
  if (tuiguangSlider && bindingButton) SliderMoveAction(tuiguangSlider, bindingButton->getPositionX(), std::nullopt, 0.2, nullptr);
}

void PromotionScene::sideTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::Node>& control) {
  if (!panel || panel->isVisible()) return;
  for (const auto& p : {gotoPromote, mypartner, myrecord}) show(p, p == panel);
  if (slider && control) SliderMoveAction(slider, std::nullopt, control->getPositionY(), 0.2, nullptr);
}

void PromotionScene::onPressProm() { sideTab(gotoPromote, promote); }

void PromotionScene::onPressPartner() {
  if (!mypartner || mypartner->isVisible()) return;
  sideTab(mypartner, partner);
  auto c = promotionCtrllerOf(*this);
  if (c && c->partnerdata.empty()) c->getPromotePartner();
}

void PromotionScene::onPressRecord() {
  if (!myrecord || myrecord->isVisible()) return;
  sideTab(myrecord, record);
  auto c = promotionCtrllerOf(*this);
  if (c && c->recorddata.empty()) c->getPromoteRecord();
}

void PromotionScene::onPressCdkGet() {
  menuSound();
  const std::string code = partnerCodeBox ? partnerCodeBox->getText() : "";
  if (!promotion::mayBind(code, promoteLable ? promoteLable->getString() : "")) return;
  if (auto c = promotionCtrllerOf(*this)) c->promotebinding(code);
}

void PromotionScene::onPressGotoAward() {
  menuSound();
  auto c = promotionCtrllerOf(*this);
  if (c && c->canaward) c->getPromoteaward();
}

void PromotionScene::onPressBeginGame() {
  menuSound();
  if (auto lobby = lobbyLogic()) lobby->startGame("moduleDdz", -1);
}

std::string PromotionScene::shareText(const std::string& nickname, const std::string& code, const std::string& downloadPage) {
  return replaceText("您的好友 " + nickname + " 邀请您加入青禾斗地主，邀请码：" + code + " 游戏下载地址：" + downloadPage +
                     "，快和你的小伙伴一决高低吧！");
}

void PromotionScene::onPressGotoPromote() {
  menuSound();
  if (!dist("share")) return qapMessageBox("您的游戏版本较低，请安装新版本", "提示");
  auto c = promotionCtrllerOf(*this);
  if (!c || !c->isPromoteOK) return qapMessageBox("获取推广码无效", "提示");
  auto lobby = lobbyLogic();
  const std::string nickname = lobby ? getString(lobby->user().field("ply_lobby_data_"), "nickname_") : "";
  const std::string page = asString(settingsSection("gameDownloadPage"));
  if (auto pm = qap::services().pluginManager)
    pm->share(std::nullopt, shareText(nickname, promoteLable ? promoteLable->getString() : "", page), std::nullopt);
}

bool PromotionScene::onPressBack() {
  if (auto c = promotionCtrllerOf(*this)) {
    c->partnerdata = Json::array();
    c->recorddata = Json::array();
  }
  if (auto lobby = lobbyLogic()) lobby->goBackToMain();
  return true;
}

void PromotionScene::initMyOwnInfo(bool on) { show(myOwnInfoNode, on); }

void PromotionScene::refreshPartner(int status, const Json& amount) {
  show(myOwnInfoNode, true);
  setText(awardLabel, asString(amount));
  auto c = promotionCtrllerOf(*this);
  if (status == 0 && c) c->canaward = true;
  enable(getAwardBut, status == 0);
  showList(0);
}

void PromotionScene::refreshRecord() { showList(1); }

void PromotionScene::showList(int kind) {
  auto c = promotionCtrllerOf(*this);
  auto area = kind == 0 ? partnertabView : recordtabview;
  if (!c || !area) return;
  const Json rows = kind == 0 ? c->partnerdata : c->recorddata;
  const float width = area->getContentSize().width;
  TabViewHandlers h;
  h.numberOfCellsInTableView = [n = int(rows.size())](engine::TableView*) { return n; };
  h.cellSizeForTable = [width](engine::TableView*, int) { return engine::Size(width, kRowHeight); };
  h.tableCellAtIndex = [kind, rows](engine::TableView*, int row) -> std::shared_ptr<engine::Node> {
    auto cell = std::make_shared<OwnerCell>();
    if (row < 0 || size_t(row) >= rows.size()) return cell;
    const Json& e = rows[size_t(row)];
    if (kind == 0) {
      auto owner = std::make_shared<PartnerRow>();
      if (auto content = loadLayoutForOwner("interfaces/tuiguanghuobanLieBiao.ccbi", owner)) cell->addChild(content);
      cell->owner = owner;
      setText(owner->level, asString(field(e, "level")));
      setText(owner->nickname, asString(field(e, "nickname")));
      setText(owner->winnum, asString(field(e, "twMoney")));
      setText(owner->awardtime, asString(field(e, "time")));
      putPicture(owner->headImage, getString(e, "faceurl"), "friend's face");
    } else {
      auto owner = std::make_shared<HistoryRow>();
      if (auto content = loadLayoutForOwner("interfaces/tuiguangjiluLiebiao.ccbi", owner)) cell->addChild(content);
      cell->owner = owner;
      setText(owner->recordtime, asString(field(e, "time")));
      setText(owner->recordcontent, asString(field(e, "money")));
    }
    return cell;
  };
  createTabView(area, area->getContentSize(), kind, rows, h);
}

namespace {
template <class F>
HttpJsonCallback forPromotionView(const std::weak_ptr<PromotionCtrller>& weak, F f) {
  return promotion::whileShown(weak, std::move(f));
}
}  // namespace

void PromotionCtrller::run() {
  auto weak = weakSelf(this);
  listen("MSG_ifBinding_send", [weak](const LogicEvent&) {
    if (auto self = weak.lock()) self->ifBinding();
  });
}

void PromotionCtrller::getPromote() {
  promotion::getPromote(forPromotionView(weakSelf(this), [](PromotionCtrller& c, PromotionScene& v, const std::optional<Json>& reply) {
    if (!reply) return;
    const int ret = asInt(field(*reply, "ret"), -99);
    if (has(*reply, "ret") && ret == 0) {
      c.isPromoteOK = true;
      enable(v.btnGotoPromote, qap::services().pluginManager && qap::services().pluginManager->hasSocial);
      setText(v.promoteLable, asString(field(*reply, "code")));
    } else if (has(*reply, "msg")) {
      setText(v.promoteLable, asString(field(*reply, "msg")));
      qapMessageBox(asString(field(*reply, "msg")), "提示");
    } else if (ret == -2) {
      setText(v.promoteLable, "用户Uid不存在");
    } else if (ret == -3) {
      setText(v.promoteLable, "签名错误");
    }
  }));
}

void PromotionCtrller::promotebinding(const std::string& code) {
  promotion::promotebinding(code, [](const std::optional<Json>& reply) { promotion::showBindingReply(reply); });
}

void PromotionCtrller::getPromotePartner() { promotion::loadPartners(*this); }
void PromotionCtrller::getPromoteRecord() { promotion::loadRecords(*this); }
void PromotionCtrller::getPromoteaward() { promotion::claimAward(*this); }

void PromotionCtrller::ifBinding() {
  blockUI();
  promotion::ifBinding(forPromotionView(weakSelf(this), [](PromotionCtrller& c, PromotionScene& v, const std::optional<Json>& reply) {
    if (!reply) return;
    unblockUI();
    c.isBind = asInt(field(*reply, "isBind"), 0);
    if (c.isBind == 1) {
      show(v.bindingNode, false);
      show(v.gameBeginNode, true);
      setText(v.textLable, "你是" + asString(field(*reply, "binder")) + "的游戏伙伴，快去游戏吧！");
    } else {
      show(v.bindingNode, true);
    }
  }));
}

// ---- Older exchange page ------------------------------------------------------------------------

engine::Size TableViewLayer::cellSizeForTable() const { return {kGoldRowWidth, kRowHeight}; }

void TableViewLayer::init(int type, const Json& list) {
  if (!area_) return;
  area_->removeAllChildren();
  if (!list.is_array() || list.empty()) {
    ShowNoContentTip(area_, "您还没有兑换过礼物！");
    return;
  }
  type_ = type;
  list_ = list;
  TabViewHandlers h;
  h.numberOfCellsInTableView = [this](engine::TableView*) { return int(numberOfCellsInTableView()); };
  h.cellSizeForTable = [this](engine::TableView*, int) { return cellSizeForTable(); };
  h.tableCellAtIndex = [this](engine::TableView*, int row) { return tableCellAtIndex(row); };
  createTabView(area_, area_->getContentSize(), type, list, h);
}

std::shared_ptr<engine::Node> TableViewLayer::tableCellAtIndex(long row) {
  auto cell = std::make_shared<OwnerCell>();
  if (row < 0 || size_t(row) >= list_.size()) return cell;
  const Json& e = list_[size_t(row)];
  if (type_ == 1) {
    auto owner = std::make_shared<CardRow>();
    if (auto content = loadLayoutForOwner("interfaces/DuiHuanChongZhiKa.ccbi", owner)) cell->addChild(content);
    cell->owner = owner;
    setText(owner->labelItemName, asString(field(e, "sn")));
    setText(owner->labelItemDesc, asString(field(e, "desc")));
    putPicture(owner->spriteItemIcon, getString(e, "logo"), "card picture");
    if (owner->btnExchange) owner->btnExchange->setTag(int(row) + 1);
    std::weak_ptr<GoldExchangeSceneCtrller> weak = ctrller_;
    owner->onPressExchange = [weak, position = int(row) + 1] {
      auto c = weak.lock();
      if (!c) return;
      blockUI();
      c->exchargingGift(1, position);
    };
  } else {
    auto owner = std::make_shared<RecordRow>();
    if (auto content = loadLayoutForOwner("interfaces/DuiHuanJiLu.ccbi", owner)) cell->addChild(content);
    cell->owner = owner;
    setText(owner->labelItemOrder, asString(field(e, "order")));
    setText(owner->labelItemDate, exchange::recordDate(asInt64(field(e, "timeStr"))));
    setText(owner->labelItemDesc, asString(field(e, "desc")));
    const bool ok = asInt64(field(e, "status")) >= 0;
    show(owner->labelItemSuc, ok);
    show(owner->labelItemErr, !ok);
  }
  return cell;
}

GoldExchangeScene::GoldExchangeScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("exchangeSlider", exchangeSlider);
  declareOutlet("proertyItem", proertyItem);
  declareOutlet("cardItem", cardItem);
  declareOutlet("recordItem", recordItem);
  declareOutlet("tabViewLayer", tabViewLayer);
  declareOutlet("btnBack", btnBack);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressProerty", [this] { onPressProerty(); });
  declareCallback("onPressCard", [this] { onPressCard(); });
  declareCallback("onPressRecord", [this] { onPressRecord(); });
}

void GoldExchangeScene::onInitView() {
  list = std::make_unique<TableViewLayer>(tabViewLayer, getCtrller());
  onPressCard();
}

void GoldExchangeScene::onPressProerty() {
  menuSound();
  qapMessageBox("正在开发中，请稍候！", "即将推出");
}

namespace {
// A list tab of the older exchange page (1 cards, 2 records): the slider
// moves under its item, and the kept list shows, or is asked for when empty.
void showGoldTab(GoldExchangeScene& v, int tab, const std::shared_ptr<engine::Node>& item) {
  menuSound();
  if (v.exchangeSlider && item) v.SliderMoveAction(v.exchangeSlider, item->getPositionX(), std::nullopt, 0.2, nullptr);
  auto c = v.getCtrller();
  if (!c || !v.list) return;
  const Json& kept = tab == 1 ? c->data.rechargeCardDataList : c->data.rechargeRecordDataList;
  if (kept.empty()) {
    blockUI();
    c->getData(tab);
  } else {
    v.list->init(tab, kept);
  }
}
}  // namespace

void GoldExchangeScene::onPressCard() { showGoldTab(*this, 1, cardItem); }
void GoldExchangeScene::onPressRecord() { showGoldTab(*this, 2, recordItem); }

bool GoldExchangeScene::onPressBack() {
  menuSound();
  if (auto lobby = lobbyLogic()) lobby->goBackToMain();
  return true;
}

void GoldExchangeSceneCtrller::run() {
  if (auto lobby = lobbyLogic()) data.userData = lobby->user().record();
}

namespace {
std::shared_ptr<GoldExchangeSceneCtrller> goldOf(const std::weak_ptr<GoldExchangeSceneCtrller>& weak) { return weak.lock(); }
Json ticketValues() {
  return {{"pid", userText("ply_guid_")}, {"ticket", userText("ply_ticket_")}, {"packageName", qap::appPackageName()}};
}
}  // namespace

void GoldExchangeSceneCtrller::getData(int tab) {
  blockUI();
  auto weak = weakSelf(this);
  if (tab == 1) {
    const std::string url = supplantUrl(urlTemplate("GOLDEXC_RECHCARD_TYPE"), {"packageName"}, {{"packageName", qap::appPackageName()}});
    HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& reply) {
      if (auto self = goldOf(weak)) self->onGetRechargeCardData(reply);
    });
    return;
  }
  if (tab != 2) return;
  data.recordTypeNum = 0;
  for (int type : {0, 1}) {
    Json v = ticketValues();
    v["type"] = type;
    const std::string url = supplantUrl(urlTemplate("GOLDEXC_EXCRECORD"), {"pid", "ticket", "packageName", "type"}, v);
    HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& reply) {
      if (auto self = goldOf(weak)) self->onGetRechargeRecordData(reply);
    });
  }
}

void GoldExchangeSceneCtrller::onGetRechargeCardData(const std::optional<Json>& reply) {
  if (!reply) return;  // the wait layer releases itself
  unblockUI();
  const Json& types = field(*reply, "list");
  data.rechargeCardTypeNum = types.is_array() ? int(types.size()) : 0;
  data.num = 0;
  data.rechargeCardDataList = Json::array();
  if (data.rechargeCardTypeNum == 0) return;
  auto weak = weakSelf(this);
  for (const Json& t : types) {
    const std::string url = supplantUrl(urlTemplate("GOLDEXC_RECHCARD_LIST"), {"type"}, {{"type", field(t, "type")}});
    HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& cards) {
      auto self = goldOf(weak);
      if (!self) return;
      // A list without reply still counts, so that the lists that came are drawn.
      if (cards && field(*cards, "list").is_array())
        for (const Json& card : field(*cards, "list")) self->data.rechargeCardDataList.push_back(card);
      if (++self->data.num < self->data.rechargeCardTypeNum) return;
      unblockUI();
      auto view = self->getView();
      if (view && view->list) view->list->init(1, self->data.rechargeCardDataList);
    });
  }
}

void GoldExchangeSceneCtrller::onGetRechargeRecordData(const std::optional<Json>& reply) {
  unblockUI();
  // A list without reply still counts as one of the two.
  if (reply && field(*reply, "resultList").is_array())
    for (const Json& r : field(*reply, "resultList")) data.rechargeRecordDataList.push_back(r);
  if (++data.recordTypeNum < 2) return;
  data.recordTypeNum = 0;
  auto view = getView();
  if (view && view->list) view->list->init(2, data.rechargeRecordDataList);
}

void GoldExchangeSceneCtrller::exchargingGift(int kind, int position) {
  if (kind != 1) return;
  data.rechargeCardListIdx = position;
  if (position < 1 || size_t(position) > data.rechargeCardDataList.size()) return;
  const Json& card = data.rechargeCardDataList[size_t(position - 1)];
  Json v = ticketValues();
  v["gid"] = field(card, "gid");
  v["gameid"] = MAIN_GAME_ID;
  // The delivery details are not asked for on this page: they go empty, never invented.
  for (const char* k : {"name", "address", "phone", "code"}) v[k] = "";
  const std::string url = supplantUrl(urlTemplate("GOLDEXC_EXCGIFT"),
                                      {"gid", "pid", "ticket", "packageName", "gameid", "name", "address", "phone", "code"}, v);
  auto weak = weakSelf(this);
  HTTPGetdataRequest(url, 0, [weak](const std::optional<Json>& reply) {
    auto self = goldOf(weak);
    if (!self) return;
    if (!reply) return qapMessageBox("网络错误请重试", "提示");
    self->onGetExchargingGiftData(*reply);
  });
}

void GoldExchangeSceneCtrller::onGetExchargingGiftData(const Json& reply) {
  unblockUI();
  const int ret = asInt(field(reply, "ret"), -1);
  if (ret == 0) return qapMessageBox("兑换成功", "提示");
  if (auto lobby = lobbyLogic())
    lobby->work().showYouXiTanChu({{"type", 1000}, {"msg", exchange::goldRefusalText(ret, SHOW_SIGNED)}}, nullptr);
}
