/*
 * Runs the personal centre page: four tabs (information, property, mail, safe box) over one
 * visible panel, plus renaming, avatar results and phone binding. The view works on its own copy
 * of the user's lobby data, taken at opening and taken again when a user data notice comes; the
 * controller listens to lobby events, sends the HTTP requests and passes results back to the view.
 * chooseTab switches panels and starts the drawing of the newly shown one, while showIndex tells
 * late answers which tab is in front. Callbacks that may outlive the page hold weak pointers and
 * do nothing once it is gone.
 */
#include "moduleLobby/account/PersonalScene.h"

#include <cmath>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/UrlTable.h"

namespace {

// Tag of the waiting animation on head_icon, by which a later result finds and removes it. It has
// nothing to do with the tabNum value 100 in onInitView.
constexpr int kHeadWaitTag = 100;

// Skips a null node, so callers can pass an outlet that was never filled without testing it first.
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}
void setText(const std::shared_ptr<engine::Label>& l, const std::string& s) {
  if (l) l->setString(s);
}
bool sw(const char* name) { return qap::plugins().distribution(name); }

// A distribution switch that holds a text ("" when unset or not a text).
std::string switchText(const char* name) {
  auto pm = qap::services().pluginManager;
  if (!pm) return "";
  const Json& v = field(pm->distributions, name);
  return v.is_string() ? v.get<std::string>() : "";
}

// Text of a whole number; a value that cannot be read as one gives "0", so a label is never left
// blank.
std::string numberText(const Json& v) { return std::to_string(asInt64(v, 0)); }

}  // namespace

// Ties the names used by the layout to members and handlers; a name changed here must change in
// the layout too. The panels declare their own names first. onPressVip and onPressOpenVip lead to
// the same handler.
PersonalScene::PersonalScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  panels.declare(*this);
  declareOutlet("informationLayer", informationLayer);
  declareOutlet("proertyLayer", proertyLayer);
  declareOutlet("mailLayer", mailLayer);
  declareOutlet("nodeSafe", nodeSafe);
  declareOutlet("informationItem", informationItem);
  declareOutlet("proertyItem", proertyItem);
  declareOutlet("mailItem", mailItem);
  declareOutlet("infosafe", infosafe);
  declareOutlet("personalSlider", personalSlider);
  declareOutlet("mailBg", mailBg);
  declareOutlet("txt_person_name", txt_person_name);
  declareOutlet("txt_person_id", txt_person_id);
  declareOutlet("txt_person_level", txt_person_level);
  declareOutlet("txt_person_money", txt_person_money);
  declareOutlet("txt_person_gift", txt_person_gift);
  declareOutlet("txt_person_win", txt_person_win);
  declareOutlet("txt_person_win_ratio", txt_person_win_ratio);
  declareOutlet("table_change_headimage", table_change_headimage);
  declareOutlet("table_update_headimage", table_update_headimage);
  declareOutlet("head_icon", head_icon);
  declareOutlet("btn_change_name", btn_change_name);
  declareOutlet("btn_person_name", btn_person_name);
  declareOutlet("edit_person_name", edit_person_name);
  declareOutlet("node_vip", node_vip);
  declareOutlet("label_vip", label_vip);
  declareOutlet("btn_open_vip", btn_open_vip);
  declareOutlet("lableVipTab", lableVipTab);
  declareOutlet("NovipNode", NovipNode);
  declareOutlet("node_bind", node_bind);
  declareOutlet("btn_bind", btn_bind);
  declareOutlet("nodeBindPhone", nodeBindPhone);
  declareOutlet("nodeBindTishi", nodeBindTishi);
  declareOutlet("bindtips", bindtips);
  declareOutlet("btnChangeUser", btnChangeUser);
  // Wrapped in a lambda that drops the bool onPressBack returns.
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressInformation", &PersonalScene::onPressInformation);
  declareCallback("onPressProerty", &PersonalScene::onPressProerty);
  declareCallback("onPressMail", &PersonalScene::onPressMail);
  // The safe box's own tab callback names are the panels'; the page's tab is onPressSafe.
  declareCallback("onPressSafe", &PersonalScene::onPressSafe);
  declareCallback("onPressHeadImage", &PersonalScene::onPressHeadImage);
  declareCallback("onPressChangeName", &PersonalScene::onPressChangeName);
  declareCallback("onPressName", &PersonalScene::onPressName);
  declareCallback("onPressVip", &PersonalScene::onPressVip);
  declareCallback("onPressOpenVip", &PersonalScene::onPressVip);
  declareCallback("onPressBind", &PersonalScene::onPressBind);
  declareCallback("onPressAcount", &PersonalScene::onPressAcount);
  declareCallback("onPressCenter", &PersonalScene::onPressCenter);
}

// A caption reset may still be pending when the page goes; it is cancelled here so the scheduler
// does not keep it.
PersonalScene::~PersonalScene() {
  if (headLabelTimer_) platform::scheduler().cancel(headLabelTimer_);
}

// Returns a reference, so the case without a controller needs an object that outlives the call:
// the static empty one. Otherwise it is the controller's data, the same object that run() hands to
// listenSafeAnswers.
const Json& PersonalScene::safeData() const {
  static const Json none = Json::object();
  auto c = getCtrller();
  return c ? c->data : none;
}

void PersonalScene::getbackPwd(const std::string& phone) {
  if (auto c = getCtrller()) c->getbackPwd(phone);
}

// ---- Rules

int64_t PersonalScene::winRatio(int64_t won, int64_t lost) {
  // A player with no games has no ratio to show but 0 %.
  if (won + lost <= 0) return 0;
  // Rounds up, so 1 won and 2 lost (33.3) shows 34, and a single win among many losses shows 1
  // rather than 0.
  return int64_t(std::ceil(double(won) / double(won + lost) * 100.0));
}

// Keeps the first three characters and characters 8 to 11: "12345678901" becomes "123****8901".
// Anything past the eleventh is dropped. With 4 to 10 characters there is no full tail to show, so
// only the first three and the stars remain; up to three characters come back unchanged.
std::string PersonalScene::maskedPhone(const std::string& phone) {
  if (phone.size() < 11) return phone.size() <= 3 ? phone : phone.substr(0, 3) + "****";
  return phone.substr(0, 3) + "****" + phone.substr(7, 4);
}

// Reads a list of the form "old:new|old:new" and returns the new text of the first pair whose old
// text is 个人中心. Only the first colon of a pair splits it, so the new text may hold colons itself.
// Pairs without a colon are passed over, and an empty list falls through to the default title.
std::string PersonalScene::centreTitle(const std::string& replacements) {
  size_t start = 0;
  while (start <= replacements.size()) {
    size_t end = replacements.find('|', start);
    if (end == std::string::npos) end = replacements.size();
    const std::string pair = replacements.substr(start, end - start);
    const size_t colon = pair.find(':');
    if (colon != std::string::npos && pair.substr(0, colon) == "个人中心") return pair.substr(colon + 1);
    start = end + 1;
  }
  return "个人中心";
}

// ---- Opening

void PersonalScene::onAssignVars() {
  // Switches come first, then the VIP level is read once; chooseTab later hands this value to the
  // safe box panels.
  applySwitches();
  if (auto l = getLogic()) vipLevel = l->vipLevel();
}

// Adapts the page to the distribution before anything is drawn. What is hidden here must stay
// hidden later, which is why drawLabels tests novip and checkapple again before it shows VIP
// nodes.
void PersonalScene::applySwitches() {
  if (sw("novip")) {
    show(lableVipTab, false);
    show(NovipNode, false);
    show(proertyItem, false);
  }
  if (!sw("switchuser")) show(btnChangeUser, false);
  if (sw("checkapple")) {
    show(lableVipTab, false);
    show(NovipNode, false);
    // These two tabs are made transparent and disabled rather than invisible, so they remain
    // visible nodes as far as the engine is concerned but take no presses.
    for (const auto& b : {infosafe, proertyItem}) {
      if (!b) continue;
      b->setOpacity(0);
      b->setEnabled(false);
    }
  }
  // The extra button borrows its size, place and parent from btnChangeUser, so it is made only
  // when that button is in the tree. It goes into the parent, not into the button, and therefore
  // shows even when the switch above has hidden btnChangeUser.
  if (sw("usercenter") && btnChangeUser && btnChangeUser->getParent()) {
    btnCenter = engine::ControlButton::create(centreTitle(switchText("replace_gerenxinxi_text")), "Helvetica", 36);
    btnCenter->setBackgroundImageForState("images/TanChu/btn_orange.png", engine::ControlState::Normal);
    btnCenter->setPreferredSize(btnChangeUser->getContentSize());
    btnCenter->setPosition(btnChangeUser->getPositionX(), btnChangeUser->getPositionY() - 110);
    btnCenter->addHandler(
        [](engine::Node*, int) {
          baseAudio().playSound("audio_menu");
          if (auto pm = qap::services().pluginManager) pm->enterSocial();
        },
        engine::kControlEventTouchUpInside);
    btnChangeUser->getParent()->addChild(btnCenter);
  }
}

// Takes the user data before any tab is drawn, since the tabs read the copies and the items built
// from them. The default tab is drawn directly instead of through chooseTab, so opening the page
// on it plays no click sound.
void PersonalScene::onInitView() {
  auto l = getLogic();
  currentPanel = informationLayer;
  if (l) {
    // Anything but an object is replaced by an empty one, so later field lookups fall back to
    // their defaults.
    ply_lobby_data_ = l->user().lobbyData().is_object() ? l->user().lobbyData() : Json::object();
    ply_vip_ = field(l->user().record(), "ply_vip_");
    haschangename = l->playerFacts().nameChanged();
  }
  rebuildItems();
  // tabNum comes from the caller and has its own numbering: 2 is property, 3 mail, 100 the safe
  // box (showIndex 4). A missing or different value opens the information tab.
  const int tab = int(asInt64(field(initParam, "tabNum"), 1));
  // All panels must be hidden before a tab is chosen: chooseTab does nothing for a panel that is
  // both current and visible.
  for (const auto& p : {informationLayer, proertyLayer, mailLayer, nodeSafe}) show(p, false);
  if (tab == 3) {
    onPressMail();
  } else if (tab == 2) {
    onPressProerty();
  } else if (tab == 100) {
    onPressSafe();
  } else {
    show(informationLayer, true);
    currentPanel = informationLayer;
    drawInformation();
  }
  drawBinding(nodeBindPhone);
}

// Also reached when the mail page sends "CLOSE". The web view is closed before the lobby goes back
// to its main page, so it does not stay on top of it.
bool PersonalScene::onPressBack() {
  baseAudio().playSound("audio_menu");
  closeMail();
  if (auto l = getLogic()) l->goBackToMain();
  return true;
}

void PersonalScene::onPreRemovePage() {
  SafeHostView::onPreRemovePage();
  // Covers the ways of leaving the page that do not pass through onPressBack.
  closeMail();
}

// ---- Tabs

void PersonalScene::chooseTab(int index, const std::shared_ptr<engine::Node>& panel,
                              const std::shared_ptr<engine::ControlButton>& tab) {
  // Set before the early return below, because onMailMsgData and userChange decide by showIndex
  // whether to draw their tab.
  showIndex = index;
  closeMail();
  baseAudio().playSound("audio_menu");
  if (index == 3 && personalSlider && tab) personalSlider->setPositionX(tab->getPositionX());
  // Being current is not enough to skip the work: onInitView makes informationLayer current and
  // then hides it, so its first press must still show and draw it.
  if (!panel || (panel->isVisible() && panel == currentPanel)) return;
  if (personalSlider && tab) personalSlider->setPositionX(tab->getPositionX());
  panel->setVisible(true);
  if (currentPanel && currentPanel != panel) currentPanel->setVisible(false);
  currentPanel = panel;
  if (panel == informationLayer) drawInformation();
  else if (panel == nodeSafe) panels.prepare(vipLevel);
  else if (panel == proertyLayer) initTableView();
  else if (panel == mailLayer) {
    auto c = getCtrller();
    // Null means no mail list has come yet, so it is requested and onMailMsgData draws it if this
    // tab is still in front. An empty inbox is stored as an empty array, not null, and is drawn at
    // once without another request.
    if (c && c->mailMsg.is_null()) {
      if (auto l = getLogic()) l->pt_cl_get_unread_msg_req_send();
    } else {
      initMailInfo();
    }
  }
}

// The first argument becomes showIndex. Other methods compare it with 2 (userChange) and 3
// (onMailMsgData), so renumbering a tab means changing those tests as well.
void PersonalScene::onPressInformation() { chooseTab(1, informationLayer, informationItem); }
void PersonalScene::onPressProerty() { chooseTab(2, proertyLayer, proertyItem); }
void PersonalScene::onPressMail() { chooseTab(3, mailLayer, mailItem); }
void PersonalScene::onPressSafe() { chooseTab(4, nodeSafe, infosafe); }

// ---- The information tab

void PersonalScene::drawInformation() {
  if (auto l = getLogic()) showHead(l->faceUrl());
  show(table_update_headimage, false);
  show(table_change_headimage, true);
  closeNameEditor();
  drawLabels();
}

// Tries the address as a local file first, then as a web address to download. In every failing
// case the head already shown is kept.
void PersonalScene::showHead(const std::string& face) {
  if (face.empty() || !head_icon) return;
  const std::string path = platform::fullPathForFilename(face);
  if (platform::fileExists(path)) {
    head_icon->setTexture(path);
    return;
  }
  if (!isWebAddress(face)) {
    echoInfo("PersonalScene: the head %s is neither a file nor a web address; head kept", face);
    return;
  }
  auto rm = qap::services().resourceManager;
  if (!rm) return;
  // The download may end after the page or the sprite is gone, so both are held weakly and both
  // are checked before the texture is set.
  std::weak_ptr<engine::Sprite> head = head_icon;
  std::weak_ptr<BaseView> alive = weak_from_this();
  rm->imgFileDown(face, true, [head, alive](const std::string& file) {
    auto sprite = head.lock();
    if (!sprite || !alive.lock()) return;
    // The content is checked because a finished download need not be an image.
    if (platform::detectImageType(file) == platform::ImageType::None) {
      echoError("PersonalScene: the fetched head %s is no image; head kept", file);
      return;
    }
    sprite->setTexture(file);
  });
}

// Puts the nickname back, since the label showed the prompt or the typed text while the editor was
// open. nameBox is kept for the next time.
void PersonalScene::closeNameEditor() {
  show(btn_person_name, false);
  show(edit_person_name, false);
  setText(txt_person_name, getString(ply_lobby_data_, "nickname_"));
  show(btn_change_name, true);
}

// Refreshes the figures only. It touches neither the nickname nor the head, so userChange can call
// it while the name editor is open without disturbing the typing.
void PersonalScene::drawLabels() {
  auto l = getLogic();
  if (!sw("novip")) {
    // The VIP label shows the level of now (the safe box keeps the one read at opening).
    const int level = l ? l->vipLevel() : vipLevel;
    show(node_vip, !sw("checkapple"));
    setText(label_vip, std::to_string(level));
    // The hint for players without VIP shows at level 0 only; from level 1 the button offers an
    // upgrade instead.
    show(NovipNode, level == 0 && !sw("checkapple"));
    if (level >= 1) {
      if (btn_open_vip) btn_open_vip->setTitleForState("升级VIP", engine::ControlState::Normal);
    }
  }
  setText(txt_person_level, "Lv " + numberText(field(ply_lobby_data_, "param_2_")));
  setText(txt_person_id, "ID: " + (l ? asString(l->user().guid()) : std::string()));
  setText(txt_person_money, numberText(field(ply_lobby_data_, "money_")));
  setText(txt_person_gift, numberText(field(ply_lobby_data_, "gift_")));
  // With 3 won and 1 lost the two labels read "3 胜/1 败" and "75%". Missing counts are taken as 0.
  const int64_t won = asInt64(field(ply_lobby_data_, "won_"), 0), lost = asInt64(field(ply_lobby_data_, "lost_"), 0);
  setText(txt_person_win, std::to_string(won) + " 胜/" + std::to_string(lost) + " 败");
  setText(txt_person_win_ratio, std::to_string(winRatio(won, lost)) + "%");
}

// Has three outcomes: the whole binding area hidden by a switch, a label with the bound number in
// place of the button, or the button with the reward offered for binding. The label is added to
// the given node; without one it is not shown, but the button is hidden all the same.
void PersonalScene::drawBinding(const std::shared_ptr<engine::Node>& into) {
  if (!btn_bind) return;
  auto l = getLogic();
  if (!l) return;
  if (sw("disableMoblileBind") || sw("checkapple")) {
    show(node_bind, false);
    return;
  }
  if (l->hasBoundPhone()) {
    const Json& phone = l->phoneBinding().BindPhone;
    const std::string number = asString(phone);
    // An empty number or "0" means the phone is bound but its number is not known; the label then
    // only says so, in larger type because the text is shorter.
    const bool known = !number.empty() && number != "0";
    auto label = engine::Label::create(known ? "已绑定手机号：" + maskedPhone(number) : "已绑定手机", "Helvetica",
                                       known ? 26 : 38);
    // The name is how the next call finds this label to replace it.
    label->setName("boundPhone");
    if (txt_person_id) label->setColor(txt_person_id->getColor());
    label->setAnchorPoint({0, 0.5f});
    if (into) {
      // Both possible parents are searched, because onInitView draws into nodeBindPhone and
      // changeBindBtn into node_bind. Clearing just the new parent could leave two labels.
      for (const auto& n : {node_bind, nodeBindPhone})
        if (n)
          if (auto old = n->getChildByName("boundPhone")) old->removeFromParent();
      // In node_bind the label stands where nodeBindPhone does, after "手机：".
      engine::Vec2 at(0, into->getContentSize().height / 2);
      if (into == node_bind && nodeBindPhone && nodeBindPhone->getParent() == node_bind.get())
        at = {nodeBindPhone->getPositionX(), nodeBindPhone->getPositionY() + nodeBindPhone->getContentSize().height / 2};
      label->setPosition(at);
      into->addChild(label);
    }
    show(btn_bind, false);
    show(nodeBindTishi, false);
    return;
  }
  setText(bindtips, "赠" + std::to_string(l->phoneBinding().bindReward) + "金币");
}

void PersonalScene::changeBindBtn() {
  // Tested here as well as in drawBinding, which returns before its own test when btn_bind is
  // missing. The checkapple switch is left to drawBinding.
  if (sw("disableMoblileBind")) return show(node_bind, false);
  drawBinding(node_bind);
}

// The page holds copies, so a change in the lobby's user data must be fetched again here. The
// items are rebuilt before the table that shows them. If the property tab is not in front the
// table is left alone, as chooseTab builds it on opening.
void PersonalScene::userChange() {
  auto l = getLogic();
  if (!l) return;
  ply_lobby_data_ = l->user().lobbyData().is_object() ? l->user().lobbyData() : Json::object();
  ply_vip_ = field(l->user().record(), "ply_vip_");
  rebuildItems();
  drawLabels();
  if (showIndex == 2) initTableView();
}

void PersonalScene::onPressHeadImage() {
  baseAudio().playSound("audio_menu");
  if (auto l = getLogic()) l->show("showTouXiangGengXin");
}

// Opens the editor unless the one allowed change is used up. The name label doubles as prompt and
// preview: it shows the hint first and then whatever is typed.
void PersonalScene::onPressChangeName() {
  if (haschangename) {
    qapMessageBox("名字只能修改一次哦，您已经修改过了。", "温馨提示");
    return;
  }
  setText(txt_person_name, "首次修改昵称免费");
  show(btn_person_name, true);
  show(edit_person_name, true);
  show(btn_change_name, false);
  // The edit box is created on the first use and reused afterwards; creating it each time would
  // stack boxes on edit_person_name.
  if (nameBox || !edit_person_name) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  nameBox = createEditBox(edit_person_name, engine::Scale9Sprite::create("images/LieBiao/list_bg_shurujihuo.png"),
                          [weak](const std::string&, engine::EditBox* box) {
                            auto self = std::static_pointer_cast<PersonalScene>(weak.lock());
                            if (self && box) setText(self->txt_person_name, box->getText());
                          },
                          {{"maxLen", 8}, {"strHolder", "请输入您的昵称"}, {"cFontSize", 32}});
}

void PersonalScene::onPressName() {
  baseAudio().playSound("audio_menu");
  // No edit box and an empty one are treated alike. A name equal to the present one is also turned
  // down here, so neither case sends a request.
  const std::string name = nameBox ? nameBox->getText() : "";
  if (name.empty()) return qapMessageBox("没有输入昵称", "温馨提示");
  if (name == getString(ply_lobby_data_, "nickname_")) return qapMessageBox("输入昵称相同", "温馨提示");
  if (auto c = getCtrller()) c->setCharacterNameCommit(name);
}

// Any count but 0 uses up the change. The result is also kept in the lobby's player facts, so the
// next opening of the page starts from it and run() need not ask again.
void PersonalScene::updateNameChange(int64_t count) {
  haschangename = count != 0;
  if (auto l = getLogic()) l->playerFacts().setNameChanged(haschangename);
}

// Called both for a successful reply to the rename request and for the lobby's user name event.
// The new name is written into the local copy even after the reload, which covers lobby data that
// is not an object. This must precede closeNameEditor, which takes the label's text from that
// copy.
void PersonalScene::nickNameTaken(const std::string& name) {
  auto l = getLogic();
  if (l) {
    l->setNickname(name);
    ply_lobby_data_ = l->user().lobbyData().is_object() ? l->user().lobbyData() : ply_lobby_data_;
  }
  ply_lobby_data_["nickname_"] = name;
  closeNameEditor();
  haschangename = true;
  if (l) l->playerFacts().setNameChanged(true);
  qapMessageBox("修改昵称成功", "成功");
  if (l) l->requestTaskData();
}

void PersonalScene::onPressVip() {
  baseAudio().playSound("audio_menu");
  if (auto l = getLogic()) l->gotoVipShop();
}

void PersonalScene::onPressBind() {
  if (auto l = getLogic()) l->show("showBangDingLayer");
}

void PersonalScene::onPressAcount() {
  baseAudio().playSound("audio_menu");
  auto l = getLogic();
  if (!l) return;
  // The logout is marked before the login scene is shown again.
  if (sw("logoutwhenswitch")) l->sessionMarks().markSessionLogout();
  l->reShowLoginScene(false);
}

void PersonalScene::onPressCenter() { baseAudio().playSound("audio_menu"); }

// ---- Avatar results

void PersonalScene::labelBack(double delay) {
  // Keeps a single reset pending. If a second result comes 0.6 s after the first, each with a
  // delay of 1 s, the caption returns at 1.6 s; without the cancel the first timer would wipe the
  // second message after 0.4 s.
  if (headLabelTimer_) platform::scheduler().cancel(headLabelTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  headLabelTimer_ = platform::scheduler().scheduleOnce(delay, [weak] {
    auto self = std::static_pointer_cast<PersonalScene>(weak.lock());
    if (!self) return;
    // The timer has fired, so its id is cleared and neither the destructor nor a later labelBack
    // cancels it.
    self->headLabelTimer_ = 0;
    setText(self->table_change_headimage, "点此更新头像");
  });
}

// Shows the waiting state first and then judges the result code. Codes 0 and 2 mean success, 1 and
// 3 failure, and both end the wait at once. For any other code the waiting animation stays until
// its own callback restores the captions.
void PersonalScene::updataHeadInfo(const Json& result) {
  show(table_update_headimage, true);
  show(table_change_headimage, false);
  std::weak_ptr<BaseView> weak = weak_from_this();
  if (auto sm = SceneManager::current(); sm && head_icon) {
    // Removes the animation of an earlier result so that two never run on the head together.
    if (auto old = head_icon->getChildByTag(kHeadWaitTag)) old->removeFromParent();
    sm->waitingAni(
        head_icon,
        [weak](const Json&, engine::Node*, engine::Sprite* sprite) {
          if (sprite) sprite->removeFromParent();
          auto self = std::static_pointer_cast<PersonalScene>(weak.lock());
          if (!self) return;
          show(self->table_update_headimage, false);
          show(self->table_change_headimage, true);
          setText(self->table_change_headimage, "点此更新头像");
        },
        kHeadWaitTag, Json());
  }
  // A result without a code becomes -1, which matches neither branch below.
  const int64_t code = asInt64(field(result, "PlatformResultCode"), -1);
  // Captures this directly because it runs only within this call, unlike the animation callback
  // above.
  auto stopWait = [this] {
    if (head_icon)
      if (auto w = head_icon->getChildByTag(kHeadWaitTag)) w->removeFromParent();
    show(table_update_headimage, false);
    show(table_change_headimage, true);
  };
  if (code == 0 || code == 2) {
    const std::string url = getString(result, "url");
    // The lobby is given the new address too, because drawInformation asks it for the head
    // whenever the tab is drawn again.
    if (auto l = getLogic()) l->setFaceUrl(url);
    showHead(url);
    stopWait();
    setText(table_change_headimage, "更新头像成功");
    labelBack(1.0);
    if (auto l = getLogic()) l->requestTaskData();
  } else if (code == 1 || code == 3) {
    stopWait();
    setText(table_change_headimage, "更新头像失败");
    labelBack(1.0);
  }
}

// ---- Controller

void PersonalSceneCtrller::run() {
  auto lobby = getLogic();
  if (!lobby) return;
  listen(lobby, "MSG_headImage_rst_send", [this](const LogicEvent& e) { onHeadImageData(e); });
  listen(lobby, "MSG_userName_rst_send", [this](const LogicEvent& e) { onUserNameUpdate(e); });
  listen(lobby, "MSG_change_bind_btn", [this](const LogicEvent&) {
    if (auto v = getView()) v->changeBindBtn();
  });
  listen(lobby, "MSG_Socket_pt_lc_send_user_data_change_not", [this](const LogicEvent&) {
    if (auto v = getView()) v->userChange();
  });
  listen(lobby, "MSG_SOCK_pt_lc_send_friend_msg_not", [this](const LogicEvent& e) { onMailMsgData(e); });
  // The panels are looked up anew for each answer, and null is returned once the view is gone.
  listenSafeAnswers(*this, lobby, data, [this]() -> SafePanels* {
    auto v = getView();
    return v ? &v->panels : nullptr;
  });
  // Asked only while the name is not known to have been changed; once it has, the answer cannot
  // open the editor again.
  if (!lobby->playerFacts().nameChanged()) getCharacterNameChange();
  lobby->onSocketSafeDataReq();
  showDevelopmentSwitches();
}

void PersonalSceneCtrller::getbackPwd(const std::string& phone) {
  auto lobby = getLogic();
  if (!lobby) return;
  std::weak_ptr<PersonalScene> weakView = getView();
  requestSafePassword(*lobby, phone, [weakView](int code) {
    if (auto v = weakView.lock()) v->showOperateProgress("getbackPwd", code);
  });
}

void PersonalSceneCtrller::getCharacterNameChange() {
  auto lobby = getLogic();
  if (!lobby) return;
  std::weak_ptr<PersonalScene> weakView = getView();
  // The reply reaches the controller through the view, so one weak pointer guards both and this is
  // not captured.
  HTTPPostRequest(urlTemplate("NAMECHANGE"), {{"uid", asString(lobby->user().guid())}},
                  [weakView](const std::optional<Json>& reply) {
                    auto v = weakView.lock();
                    if (!v) return;
                    if (auto c = v->getCtrller()) c->OnGetCharacterNameChange(reply);
                  });
}

void PersonalSceneCtrller::OnGetCharacterNameChange(const std::optional<Json>& reply) {
  // No reply, or one without a count, counts as a change made.
  int64_t count = 1;
  // Only a readable count of 0 leaves the rename open; a count that cannot be read keeps the 1 set
  // above.
  if (reply && reply->is_object())
    if (auto n = toInt64(field(*reply, "count"))) count = *n;
  if (auto v = getView()) v->updateNameChange(count);
}

void PersonalSceneCtrller::setCharacterNameCommit(const std::string& name) {
  auto lobby = getLogic();
  if (!lobby) return;
  // Kept because the success reply is not read for a name: onUpdateNickNameAck applies this one.
  nikename = name;
  std::weak_ptr<PersonalScene> weakView = getView();
  HTTPPostRequest(urlTemplate("NAMECOMMIT"),
                  {{"pid", asString(lobby->user().guid())}, {"ticket", lobby->user().ticket()}, {"nickname", name}},
                  [weakView](const std::optional<Json>& reply) {
                    auto v = weakView.lock();
                    if (!v) return;
                    if (auto c = v->getCtrller()) c->onUpdateNickNameAck(reply);
                  });
}

void PersonalSceneCtrller::onUpdateNickNameAck(const std::optional<Json>& reply) {
  // No reply: nothing shown, the editor stays open.
  if (!reply) return;
  auto v = getView();
  if (!v) return;
  // A reply without "ret" reads as -1 and is reported as a failure, leaving the editor open for
  // another try.
  if (asInt64(field(*reply, "ret"), -1) == 0) v->nickNameTaken(nikename);
  else qapMessageBox("修改昵称失败", "失败");
}

void PersonalSceneCtrller::onHeadImageData(const LogicEvent& e) {
  auto lobby = getLogic();
  if (lobby)
    platform::UserDefaults::instance().setString(asString(lobby->user().guid()) + "_faceUrl",
                                                 getString(e.message, "url"));
  if (auto v = getView()) v->updataHeadInfo(e.message);
}

// A name announced by the lobby, applied like a successful rename. An event without a nickname is
// ignored, so it cannot blank the name.
void PersonalSceneCtrller::onUserNameUpdate(const LogicEvent& e) {
  const std::string name = getString(field(e.message, "sessionInfo"), "nickname");
  if (name.empty()) return;
  nikename = name;
  if (auto v = getView()) v->nickNameTaken(name);
}
