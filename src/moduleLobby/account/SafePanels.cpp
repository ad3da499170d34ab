/*
 * Drives the safe box's four panels (deposit, withdrawal, history, change of password) for either
 * host page. The host has the outlets declared and then calls prepare, which builds the sliders
 * and edit boxes and opens the deposit panel. A button press checks the input, shows the host's
 * progress box and sends a request through the lobby logic. The controller's listeners store the
 * answer in the host's safe data and then call the update methods, which redraw from that data.
 * The open panel is remembered in initlayer, which decides what a reset or a plus or minus press
 * applies to.
 */
#include "moduleLobby/account/SafePanels.h"

#include <cmath>
#include <ctime>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/CCBOwner.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"

namespace {

constexpr const char* kBoxBackground = "images/LieBiao/list_bg_shurujihuo.png";
constexpr float kRowHeight = 70, kRowWidth = 740;

// These helpers accept null, because the hosts' layouts need not contain each of the nodes.
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}
void enable(const std::shared_ptr<engine::Control>& c, bool on) {
  if (c) c->setEnabled(on);
}
std::string textOf(const std::shared_ptr<engine::EditBox>& box) { return box ? box->getText() : ""; }
void setText(const std::shared_ptr<engine::Label>& l, const std::string& s) {
  if (l) l->setString(s);
}

// One row of the history table (layout BaoXianXiangJilu).
class SafeHistoryRow : public LayoutOwner {
 public:
  // The table makes a fresh owner per row, so the labels filled in below belong to that row alone.
  SafeHistoryRow() {
    declareOutlet("labelTime", labelTime);
    declareOutlet("labelOperate", labelOperate);
    declareOutlet("labelOperateMoney", labelOperateMoney);
    declareOutlet("labelRemainMoney", labelRemainMoney);
  }
  std::shared_ptr<engine::Label> labelTime, labelOperate, labelOperateMoney, labelRemainMoney;
};

}  // namespace

// The strings are the names used in the layout and have to match it. The callbacks capture this
// object, so it must live as long as the owner that can call them; the personal centre holds it as
// a member.
void SafePanels::declare(CCBOwner& o) {
  o.declareOutlet("inLayer", inLayer);
  o.declareOutlet("outLayer", outLayer);
  o.declareOutlet("recordLayer", recordLayer);
  o.declareOutlet("modifyLayer", modifyLayer);
  // Declared just for a host whose layout has this separate layer; the other one puts the table
  // into nodeRecordTablePos.
  if (options_.historyInLayer) o.declareOutlet("historyLayer", historyLayer);
  o.declareOutlet("inItem", inItem);
  o.declareOutlet("outItem", outItem);
  o.declareOutlet("recordItem", recordItem);
  o.declareOutlet("modifyItem", modifyItem);
  o.declareOutlet("safeSlider", safeSlider);
  o.declareOutlet("labelCurrentMoney", labelCurrentMoney);
  o.declareOutlet("labelSafeMoney", labelSafeMoney);
  o.declareOutlet("labelVipTip", labelVipTip);
  o.declareOutlet("btnVip", btnVip);
  o.declareOutlet("labelSaveMoney", labelSaveMoney);
  o.declareOutlet("nodeInBarPos", nodeInBarPos);
  o.declareOutlet("btnSaveSub", btnSaveSub);
  o.declareOutlet("btnSaveAdd", btnSaveAdd);
  o.declareOutlet("btnSave", btnSave);
  o.declareOutlet("labelRemoveMoney", labelRemoveMoney);
  o.declareOutlet("nodeOutBarPos", nodeOutBarPos);
  o.declareOutlet("nodeOutEditboxPos", nodeOutEditboxPos);
  o.declareOutlet("btnOutSub", btnOutSub);
  o.declareOutlet("btnOutAdd", btnOutAdd);
  o.declareOutlet("btnOut", btnOut);
  o.declareOutlet("nodeRecordTitlePos", nodeRecordTitlePos);
  o.declareOutlet("nodeRecordTablePos", nodeRecordTablePos);
  o.declareOutlet("nodeModifyEditbox1Pos", nodeModifyEditbox1Pos);
  o.declareOutlet("nodeModifyEditbox2Pos", nodeModifyEditbox2Pos);
  o.declareOutlet("nodeModifyEditbox3Pos", nodeModifyEditbox3Pos);
  o.declareOutlet("labelModifyTip1", labelModifyTip1);
  o.declareOutlet("labelModifyTip2", labelModifyTip2);
  o.declareOutlet("labelModifyTip3", labelModifyTip3);
  o.declareOutlet("sptModifyTip1", sptModifyTip1);
  o.declareOutlet("sptModifyTip2", sptModifyTip2);
  o.declareOutlet("sptModifyTip3", sptModifyTip3);
  o.declareCallback("onPressIn", [this] { onPressIn(); });
  o.declareCallback("onPressOut", [this] { onPressOut(); });
  o.declareCallback("onPressRecord", [this] { onPressRecord(); });
  o.declareCallback("onPressModify", [this] { onPressModify(); });
  o.declareCallback("onPressSub", [this] { onPressSub(); });
  o.declareCallback("onPressAdd", [this] { onPressAdd(); });
  o.declareCallback("onPressSave", [this] { onPressSave(); });
  o.declareCallback("onPressVIP", [this] { onPressVIP(); });
  o.declareCallback("onPressRemove", [this] { onPressRemove(); });
  o.declareCallback("onPressGetPassword", [this] { onPressGetPassword(); });
  o.declareCallback("onPressModifyAffirm", [this] { onPressModifyAffirm(); });
}

// Called by prepare and again when the VIP data changes on an open page. The stored level also
// steers the button presses, so it must be kept current and not merely drawn.
void SafePanels::followVipLevel(int level) {
  vipLevel = level;
  const bool offerVip = vipLevel == 0;
  show(labelVipTip, offerVip);
  show(btnVip, offerVip);
}

// Needs the layout's nodes to be assigned already. It may run again on the same page: the edit
// boxes are built anew and the deposit panel is chosen again.
void SafePanels::prepare(int level) {
  followVipLevel(level);
  // The handlers below capture this object, which belongs to the host. Locking the weak host
  // pointer first tells them whether it still exists.
  std::weak_ptr<BaseView> weak = host_.weak_from_this();
  auto onSlider = [this, weak](bool deposit) {
    return [this, weak, deposit](engine::Node*, int) {
      if (weak.lock()) onSliderChanged(deposit);
    };
  };
  // With slidersOnce the first pair of sliders survives later calls. Otherwise the old pair is
  // taken out by hand, because makeSlider hangs the sliders beside their place nodes and not
  // inside them.
  if (!inSlider || !options_.slidersOnce) {
    if (inSlider) inSlider->removeFromParent();
    if (outSlider) outSlider->removeFromParent();
    inSlider = makeSlider(nodeInBarPos, 100);
    outSlider = makeSlider(nodeOutBarPos, 101);
    if (inSlider) inSlider->addHandler(onSlider(true), engine::kControlEventValueChanged);
    if (outSlider) outSlider->addHandler(onSlider(false), engine::kControlEventValueChanged);
  }
  auto box = [](const std::shared_ptr<engine::Node>& place, const char* holder, int tag, EditBoxHandler handler) {
    // Empties the place first, so that a repeated prepare does not stack a second box on the old
    // one.
    if (place) place->removeAllChildren(true);
    return createEditBox(place, engine::Scale9Sprite::create(kBoxBackground), std::move(handler),
                         {{"strHolder", holder},
                          {"inputMode", "numeric"},
                          {"inputFlag", "password"},
                          {"returnType", "done"},
                          {"maxLen", cPWDLength},
                          {"tag", tag},
                          {"cFontSize", 28}});
  };
  outEditbox = box(nodeOutEditboxPos, "请输入密码", 102, nullptr);
  auto modify = [this, weak](int n) {
    return [this, weak, n](const std::string& event, engine::EditBox*) {
      if (weak.lock()) onModifyBoxEvent(n, event);
    };
  };
  modifyEditbox1 = box(nodeModifyEditbox1Pos, "请输入原密码", 103, modify(1));
  modifyEditbox2 = box(nodeModifyEditbox2Pos, "请输入新密码", 104, modify(2));
  modifyEditbox3 = box(nodeModifyEditbox3Pos, "请确认新密码", 105, modify(3));
  // Has to come after the boxes are made, as it clears them and locks the second and third.
  resetModifyPanel();
  // All four panels hidden, then the deposit panel chosen.
  for (const auto& p : {inLayer, outLayer, recordLayer, modifyLayer}) show(p, false);
  initlayer.reset();
  // safeSlider is the marker next to the tab buttons, moved to the height of the chosen one; the
  // amount sliders are inSlider and outSlider.
  if (safeSlider && inItem) safeSlider->setPositionY(inItem->getPositionY());
  show(inLayer, true);
  initlayer = inLayer;
  // resetLayer acts on initlayer, so the panel must be set before this call.
  resetLayer();
}

// Missing data counts as not bound, so until the first answer with the safe data a VIP is led to
// the binding dialog.
bool SafePanels::bound() const { return asInt64(field(data(), "isBindMobile_"), 0) != 0; }

// Reads the amount back from the label on screen. A missing label or a text that is no number
// gives 0, which the save and remove buttons treat as nothing to send.
int64_t SafePanels::amountOf(const std::shared_ptr<engine::Label>& label) {
  if (!label) return 0;
  auto v = toInt64(Json(label->getString()));
  return v ? *v : 0;
}

// Uses the device's time zone, and %X follows the C locale in force: 0 seconds gives "1970-01-01
// 00:00:00" for UTC and the "C" locale.
std::string SafePanels::historyTime(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "";
  char buf[64];
  // strftime returns 0 when the text does not fit, and the buffer's content is then undefined;
  // hence the empty string.
  return std::strftime(buf, sizeof buf, "%Y-%m-%d %X", &tm) ? std::string(buf) : std::string();
}

std::shared_ptr<engine::Slider> SafePanels::makeSlider(const std::shared_ptr<engine::Node>& place, int tag) {
  // Without a place or a parent there is nowhere to put the slider, and callers must expect null.
  if (!place || !place->getParent()) return nullptr;
  auto slider = engine::Slider::create("images/TanChu/popup_pic_jindu1.png", "images/TanChu/popup_pic_jindu2.png",
                                       "images/LieBiao/list_btn_huadong1.png");
  slider->setAnchorPoint(place->getAnchorPoint());
  slider->setPosition(place->getPosition());
  slider->setMinimumValue(0);
  // A provisional range. The slider stays disabled until resetAmountPanel knows the balance and
  // sets the real number of steps.
  slider->setMaximumValue(1);
  slider->setValue(0);
  slider->setTag(tag);
  slider->setEnabled(false);
  place->getParent()->addChild(slider);
  return slider;
}

// ---- Tabs

void SafePanels::chooseTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::ControlButton>& tab) {
  baseAudio().playSound("audio_menu");
  // A press on the open tab ends here, so it does not wipe an amount or password being entered.
  if (!panel || panel->isVisible()) return;
  if (safeSlider && tab) safeSlider->setPositionY(tab->getPositionY());
  panel->setVisible(true);
  if (initlayer) initlayer->setVisible(false);
  // The old panel must be hidden before this line, as initlayer is the only record of which one
  // was open; resetLayer then needs the new value.
  initlayer = panel;
  resetLayer();
}

void SafePanels::onPressIn() { chooseTab(inLayer, inItem); }
void SafePanels::onPressOut() { chooseTab(outLayer, outItem); }
void SafePanels::onPressModify() { chooseTab(modifyLayer, modifyItem); }
void SafePanels::onPressRecord() {
  // Taken before chooseTab, which makes the layer visible. Asked afterwards it would be false at a
  // first opening, and the history would not be requested.
  const bool opening = recordLayer && !recordLayer->isVisible();
  chooseTab(recordLayer, recordItem);
  if (!opening) return;
  // By now chooseTab has drawn the history stored so far; the answer to this request redraws it
  // through updateRecordLayer.
  host_.showOperateProgress("progress", "his");
  if (auto l = host_.lobby()) l->onSocketSafeHistory();
}

void SafePanels::resetLayer() {
  if (!initlayer) return;
  if (initlayer == inLayer) resetAmountPanel(true);
  else if (initlayer == outLayer) resetAmountPanel(false);
  else if (initlayer == modifyLayer) resetModifyPanel();
  else if (initlayer == recordLayer) rebuildHistory();
}

// ---- Amount panels

void SafePanels::resetAmountPanel(bool deposit) {
  auto& slider = deposit ? inSlider : outSlider;
  setText(deposit ? labelSaveMoney : labelRemoveMoney, "0");
  enable(deposit ? btnSaveSub : btnOutSub, false);
  // A deposit is limited by the coins in hand, a withdrawal by the amount in the safe.
  const int64_t source = asInt64(field(data(), deposit ? "money_" : "amount_"), 0);
  if (slider) slider->setValue(0);
  if (source >= cSaveMoenyUnit) {
    // One slider step is one unit of 10000, and the division drops the rest: a balance of 25000
    // gives 2 steps, so at most 20000 can be chosen.
    if (slider) slider->setMaximumValue(float(source / cSaveMoenyUnit));
    tProgressBarUnit = 1;
    enable(slider, true);
  } else {
    // Below one unit nothing can be moved. The 0 also makes the plus and minus presses return
    // early.
    tProgressBarUnit = 0;
    enable(slider, false);
  }
  if (!deposit && outEditbox) outEditbox->setText("");
  // Called directly so that the label and buttons match the new balance even if setting the slider
  // to 0 changed nothing.
  onSliderChanged(deposit);
}

void SafePanels::onSliderChanged(bool deposit) {
  auto& slider = deposit ? inSlider : outSlider;
  // The slider moves smoothly, so the value is rounded down to whole steps before multiplying: 1.7
  // gives 10000. A missing slider counts as 0.
  const int64_t amount = slider ? int64_t(std::floor(slider->getValue())) * cSaveMoenyUnit : 0;
  setText(deposit ? labelSaveMoney : labelRemoveMoney, std::to_string(amount));
  enable(deposit ? btnSaveSub : btnOutSub, amount > 0);
  enable(deposit ? btnSave : btnOut, amount > 0);
  const int64_t source = asInt64(field(data(), deposit ? "money_" : "amount_"), 0);
  // Plus stays enabled while another full unit fits. With a balance of 25000, an amount of 10000
  // allows it (15000 is not below 10000), while 20000 does not.
  enable(deposit ? btnSaveAdd : btnOutAdd, !(source - cSaveMoenyUnit < amount));
}

void SafePanels::onPressSub() {
  baseAudio().playSound("audio_menu");
  if (tProgressBarUnit != 1) return;
  // Both amount panels share these callbacks, so the open panel decides which slider is meant.
  const bool deposit = initlayer == inLayer;
  auto& slider = deposit ? inSlider : outSlider;
  const int64_t amount = amountOf(deposit ? labelSaveMoney : labelRemoveMoney);
  // Starts from the label, which holds whole units: 30000 / 10000 - 1 sets the slider to 2. The
  // label and buttons are then brought up to date by onSliderChanged, the slider's handler.
  if (slider && amount >= cSaveMoenyUnit) slider->setValue(float(amount / cSaveMoenyUnit - 1));
}

void SafePanels::onPressAdd() {
  baseAudio().playSound("audio_menu");
  if (tProgressBarUnit != 1) return;
  const bool deposit = initlayer == inLayer;
  auto& slider = deposit ? inSlider : outSlider;
  const int64_t amount = amountOf(deposit ? labelSaveMoney : labelRemoveMoney);
  const int64_t source = asInt64(field(data(), deposit ? "money_" : "amount_"), 0);
  // The counterpart of onPressSub: from a shown 10000 the slider goes to 1 + 1 = 2.
  if (slider && amount < source) slider->setValue(float(amount / cSaveMoenyUnit + 1));
}

void SafePanels::onPressSave() {
  baseAudio().playSound("audio_menu");
  auto l = host_.lobby();
  if (!l) return;
  // The order of the checks decides what the player sees: first the VIP offer, then the binding
  // dialog, then the notice about a running game. Nothing is sent until all have passed.
  if (vipLevel == 0) {
    l->show("showYouXiTanChu", {{"type", 4},
                                {"needMoney", 1},
                                {"msg", "保险箱能够防止帐号被盗后金币丢失，随时随地存取，还可查看历史记录，购买VIP！"}});
    return;
  }
  if (!bound()) return host_.showBindDialog();
  if (l->sessionMarks().onGameExit()) {
    l->show("showYouXiTanChu", {{"type", 1000}, {"msg", "您正在游戏中,无法存取金币!请游戏结束后再尝试。"}});
    return;
  }
  const int64_t amount = amountOf(labelSaveMoney);
  if (amount <= 0) return;
  // The progress box goes up before the request, so that an answer finds it open and replaces it
  // with the result.
  host_.showOperateProgress("progress", "save");
  l->onSocketSafeSaveMoney(amount);
}

void SafePanels::onPressRemove() {
  baseAudio().playSound("audio_menu");
  // Unlike a deposit, a withdrawal is open to players of VIP level 0, who also pass without a
  // binding; an unbound VIP has to bind first.
  if (!bound() && vipLevel >= 1) return host_.showBindDialog();
  const int64_t amount = amountOf(labelRemoveMoney);
  if (amount <= 0) return;
  host_.showOperateProgress("progress", "remove");
  // The password goes out as typed, with no length check here. A wrong one comes back as code -3
  // and a running game as -1, both shown by updateOutLayer.
  if (auto l = host_.lobby()) l->onSocketSafeRemoveMoney(amount, textOf(outEditbox));
}

void SafePanels::onPressGetPassword() {
  baseAudio().playSound("audio_menu");
  if (!bound() && vipLevel >= 1) return host_.showBindDialog();
  host_.showGetPasswordDialog();
}

void SafePanels::onPressVIP() {
  baseAudio().playSound("audio_menu");
  if (auto l = host_.lobby()) l->gotoVipShop();
}

// ---- Change of password

void SafePanels::resetModifyPanel() {
  for (const auto& b : {modifyEditbox1, modifyEditbox2, modifyEditbox3})
    if (b) b->setText("");
  // The boxes open one after another: a valid old password unlocks the second, a valid new one the
  // third.
  enable(modifyEditbox2, false);
  enable(modifyEditbox3, false);
  for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{labelModifyTip1, labelModifyTip2,
                                                                           labelModifyTip3, sptModifyTip1,
                                                                           sptModifyTip2, sptModifyTip3})
    show(n, false);
}

void SafePanels::onModifyBoxEvent(int box, const std::string& event) {
  if (event == "began") {
    if (box == 1) {
      show(sptModifyTip1, false);
      show(labelModifyTip1, false);
    } else if (box == 2) {
      // Editing the new password also removes the marks of the confirmation, since a tick there
      // referred to the previous text.
      for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{sptModifyTip2, labelModifyTip2,
                                                                               sptModifyTip3, labelModifyTip3})
        show(n, false);
    } else {
      show(sptModifyTip3, false);
      show(labelModifyTip3, false);
    }
    return;
  }
  // These boxes are judged on "ended", while the binding dialog reacts to "return".
  if (event != "ended") return;
  const std::string one = textOf(modifyEditbox1), two = textOf(modifyEditbox2), three = textOf(modifyEditbox3);
  if (box == 1) {
    const bool ok = isDigits(one, cPWDLength);
    show(sptModifyTip1, ok);
    show(labelModifyTip1, !ok);
    // A later bad entry does not lock the next box again, which is one reason why
    // onPressModifyAffirm checks everything anew.
    if (ok) enable(modifyEditbox2, true);
  } else if (box == 2) {
    const bool ok = isDigits(two, cPWDLength);
    show(sptModifyTip2, ok);
    show(labelModifyTip2, !ok);
    if (ok) enable(modifyEditbox3, true);
  } else if (isDigits(two, cPWDLength)) {
    // The confirmation is judged only against a valid new password; otherwise two empty boxes
    // would count as equal.
    show(sptModifyTip3, three == two);
    show(labelModifyTip3, three != two);
  }
}

void SafePanels::onPressModifyAffirm() {
  baseAudio().playSound("audio_menu");
  if (!bound() && vipLevel >= 1) return host_.showBindDialog();
  // The texts are copied before the progress box opens, and it is these checked copies that are
  // sent.
  const std::string one = textOf(modifyEditbox1), two = textOf(modifyEditbox2), three = textOf(modifyEditbox3);
  if (!isDigits(one, cPWDLength)) return show(labelModifyTip1, true);
  if (!isDigits(two, cPWDLength)) return show(labelModifyTip2, true);
  if (three != two) return show(labelModifyTip3, true);
  for (const auto& t : {labelModifyTip1, labelModifyTip2, labelModifyTip3}) show(t, false);
  // Sets the ticks by hand, as the button may be pressed before the boxes have reported their last
  // edit.
  for (const auto& t : {sptModifyTip1, sptModifyTip2, sptModifyTip3}) show(t, true);
  host_.showOperateProgress("progress", "modify");
  if (auto l = host_.lobby()) l->onSocketSafeModifyPassword(one, two);
}

// ---- Answers

void SafePanels::updateBaseView() {
  const int64_t money = asInt64(field(data(), "money_"), 0);
  setText(labelCurrentMoney, std::to_string(money));
  // The safe's answer carries the current coins too, so the lobby's own count is brought into line
  // with it.
  if (auto l = host_.lobby()) l->setCoins(money);
  setText(labelSafeMoney, std::to_string(asInt64(field(data(), "amount_"), 0)));
  // New balances mean new slider limits, so an open amount panel starts again at 0. The password
  // panel is left out, because a reset would erase what is being typed there.
  if (initlayer == inLayer || initlayer == outLayer) resetLayer();
}

void SafePanels::updateInLayer(int code) {
  host_.showOperateProgress("updateInLayer", code);
  // The answer holds just a result code. The new balances are asked for separately and arrive
  // through updateBaseView.
  if (code == 0)
    if (auto l = host_.lobby()) l->onSocketSafeDataReq();
}

void SafePanels::updateOutLayer(int code) {
  host_.showOperateProgress("updateOutLayer", code);
  if (code == 0)
    if (auto l = host_.lobby()) l->onSocketSafeDataReq();
}

void SafePanels::updateRecordLayer(int code) {
  const Json& history = field(data(), "history_");
  // The stored list decides here, not the code: an empty one shows "记录为空" even for code 0. With
  // records the progress box simply closes, as the table itself is the result.
  if (!history.is_array() || history.empty()) host_.showOperateProgress("updateRecordLayer", -1);
  else host_.closePopBox();
  // The player may have changed tabs while waiting; the table is then drawn from the stored list
  // at the next opening.
  if (code == 0 && initlayer == recordLayer) rebuildHistory();
}

void SafePanels::updateModifyLayer(int code) {
  host_.showOperateProgress("updateModifyLayer", code);
  if (code == 0) {
    if (initlayer == modifyLayer) resetModifyPanel();
  } else if (code == -2) {
    // Code -2 is a wrong old password. That box alone is cleared, so the new password need not be
    // typed twice; with other errors the boxes stay as they are.
    if (modifyEditbox1) modifyEditbox1->setText("");
    show(sptModifyTip1, false);
  }
}

void SafePanels::rebuildHistory() {
  auto holder = options_.historyInLayer ? historyLayer : nodeRecordTablePos;
  if (!holder) return;
  // A copy, because the table's handlers below keep it and may run after a later answer has
  // replaced the host's list.
  const Json history = field(data(), "history_");
  const bool empty = !history.is_array() || history.empty();
  // The personal centre leaves its table as it was for an empty history.
  if (empty && options_.historyInLayer) return;
  holder->removeAllChildren(true);
  // Released together with the removed children, so tabView does not point to a table that is no
  // longer shown.
  tabView.reset();
  if (empty) return;
  const bool coloured = options_.historyInLayer;
  TabViewHandlers h;
  h.cellSizeForTable = [](engine::TableView*, int) { return engine::Size(kRowWidth, kRowHeight); };
  h.numberOfCellsInTableView = [history](engine::TableView*) { return int(history.size()); };
  h.tableCellAtIndex = [history, coloured](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    auto row = std::make_shared<SafeHistoryRow>();
    auto node = loadLayoutForOwner("interfaces/BaoXianXiangJilu.ccbi", row);
    // An index outside the list yields the row as laid out, without data filled in.
    if (!node || idx < 0 || size_t(idx) >= history.size()) return node;
    const Json& e = history[size_t(idx)];
    // Type 0 is a deposit and other values a withdrawal; an entry without the field counts as a
    // deposit.
    const bool deposit = asInt64(field(e, "type_"), 0) == 0;
    setText(row->labelTime, historyTime(asInt64(field(e, "op_time_"), 0)));
    setText(row->labelOperate, deposit ? "存入" : "取现");
    if (coloured && row->labelOperate)
      row->labelOperate->setTextColor(deposit ? engine::Color3B(25, 139, 117) : engine::Color3B(255, 38, 0));
    setText(row->labelOperateMoney, std::to_string(asInt64(field(e, "amount_"), 0)));
    setText(row->labelRemainMoney, std::to_string(asInt64(field(e, "remaining_sum_"), 0)));
    return node;
  };
  tabView = createTabView(holder, holder->getContentSize(), "history", history, std::move(h));
}
// ---- The controller's side

void listenSafeAnswers(BaseCtrller& c, const std::shared_ptr<LobbyLogic>& lobby, Json& data,
                       std::function<SafePanels*()> panels) {
  if (!lobby) return;
  // The listeners keep this bare pointer, so the data must outlive them; it is meant to be a
  // member of the listening controller. The panels are looked up anew at each event and may be
  // null, in which case the data is still stored.
  Json* d = &data;
  c.listen(lobby, "MSG_SOCK_pt_lc_get_safe_data_ack", [d, panels](const LogicEvent& e) {
    // Stored before the panels are told, because updateBaseView reads the balances from this data.
    // A missing field becomes 0.
    for (const char* key : {"amount_", "money_", "isBindMobile_"}) (*d)[key] = asInt64(field(e.message, key), 0);
    if (auto* p = panels()) p->updateBaseView();
  });
  c.listen(lobby, "MSG_SOCK_pt_lc_store_safe_amount_ack", [panels](const LogicEvent& e) {
    // An answer without ret_ counts as -1, a failure, since 0 would report a success.
    if (auto* p = panels()) p->updateInLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  c.listen(lobby, "MSG_SOCK_pt_lc_remove_safe_amount_ack", [panels](const LogicEvent& e) {
    if (auto* p = panels()) p->updateOutLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  c.listen(lobby, "MSG_SOCK_pt_lc_get_safe_history_ack", [d, panels](const LogicEvent& e) {
    const Json& history = field(e.message, "history_");
    (*d)["history_"] = history.is_array() ? history : Json::array();
    // updateRecordLayer looks at the stored list, so this has to follow the assignment above.
    if (auto* p = panels()) p->updateRecordLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  c.listen(lobby, "MSG_SOCK_pt_lc_modify_password_safe_ack", [panels](const LogicEvent& e) {
    if (auto* p = panels()) p->updateModifyLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  // Captured weakly, because the listeners are registered for this same lobby and should not be
  // what keeps it alive.
  std::weak_ptr<LobbyLogic> weakLobby = lobby;
  c.listen(lobby, "MSG_SOCK_pt_lc_set_password_safe_ack", [panels, weakLobby](const LogicEvent& e) {
    const int code = setPwdResultCode(int(asInt64(field(e.message, "ret_"), -1)));
    if (auto* p = panels()) p->host().showOperateProgress("onSetPwdAck", code);
    // Asks for the safe data whatever the code was. Its answer renews isBindMobile_, which bound()
    // reads, so a new binding takes effect without reopening the page.
    if (auto l = weakLobby.lock()) l->onSocketSafeDataReq();
  });
  // An open page follows a VIP change: the offer goes once the player is a VIP.
  c.listen(lobby, "MSG_Socket_pt_lc_send_vip_data_change_not", [panels, weakLobby](const LogicEvent&) {
    auto l = weakLobby.lock();
    if (auto* p = panels(); p && l) p->followVipLevel(l->vipLevel());
  });
}
