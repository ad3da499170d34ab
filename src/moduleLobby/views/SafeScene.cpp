/*
 * Runs the safe box as a round trip: a button handler checks the local conditions, opens a
 * progress box and sends a request through the lobby logic. The controller listens for the
 * answers, keeps balances and history in its data and calls the view's update methods. The view
 * reads the balances from that data, and initlayer names the open panel, which decides what a
 * reset touches. After a successful deposit or withdrawal the data is requested again and that
 * answer resets the panel, so new balances are not calculated locally.
 */
#include "moduleLobby/views/SafeScene.h"

#include <cmath>
#include <ctime>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kBoxBackground = "images/LieBiao/list_bg_shurujihuo.png";
constexpr float kRowHeight = 70, kRowWidth = 740;

// These small helpers accept a null pointer and then do nothing, so an outlet or control that was
// not created needs no check at the call.
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}
void enable(const std::shared_ptr<engine::Control>& c, bool on) {
  if (c) c->setEnabled(on);
}
// A missing box reads as empty text, so the password checks treat it like a box left blank.
std::string textOf(const std::shared_ptr<engine::EditBox>& box) { return box ? box->getText() : ""; }

// One row of the history table (layout BaoXianXiangJilu).
class SafeHistoryRow : public LayoutOwner {
 public:
  // The strings are the outlet names loadLayoutForOwner fills from the layout; they have to match
  // the layout's names, not just the members.
  SafeHistoryRow() {
    declareOutlet("labelTime", labelTime);
    declareOutlet("labelOperate", labelOperate);
    declareOutlet("labelOperateMoney", labelOperateMoney);
    declareOutlet("labelRemainMoney", labelRemainMoney);
  }
  std::shared_ptr<engine::Label> labelTime, labelOperate, labelOperateMoney, labelRemainMoney;
};

void setText(const std::shared_ptr<engine::Label>& l, const std::string& s) {
  if (l) l->setString(s);
}

}  // namespace

// Each string ties a name in the layout to a member or handler and must match the layout exactly.
// The deposit and withdrawal panels share onPressSub and onPressAdd, which tell the panels apart
// by initlayer.
SafeScene::SafeScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("inLayer", inLayer);
  declareOutlet("outLayer", outLayer);
  declareOutlet("recordLayer", recordLayer);
  declareOutlet("modifyLayer", modifyLayer);
  declareOutlet("inItem", inItem);
  declareOutlet("outItem", outItem);
  declareOutlet("recordItem", recordItem);
  declareOutlet("modifyItem", modifyItem);
  declareOutlet("safeSlider", safeSlider);
  declareOutlet("labelCurrentMoney", labelCurrentMoney);
  declareOutlet("labelSafeMoney", labelSafeMoney);
  declareOutlet("labelVipTip", labelVipTip);
  declareOutlet("btnVip", btnVip);
  declareOutlet("labelSaveMoney", labelSaveMoney);
  declareOutlet("nodeInBarPos", nodeInBarPos);
  declareOutlet("btnSaveSub", btnSaveSub);
  declareOutlet("btnSaveAdd", btnSaveAdd);
  declareOutlet("btnSave", btnSave);
  declareOutlet("labelRemoveMoney", labelRemoveMoney);
  declareOutlet("nodeOutBarPos", nodeOutBarPos);
  declareOutlet("nodeOutEditboxPos", nodeOutEditboxPos);
  declareOutlet("btnOutSub", btnOutSub);
  declareOutlet("btnOutAdd", btnOutAdd);
  declareOutlet("btnOut", btnOut);
  declareOutlet("nodeRecordTitlePos", nodeRecordTitlePos);
  declareOutlet("nodeRecordTablePos", nodeRecordTablePos);
  declareOutlet("nodeModifyEditbox1Pos", nodeModifyEditbox1Pos);
  declareOutlet("nodeModifyEditbox2Pos", nodeModifyEditbox2Pos);
  declareOutlet("nodeModifyEditbox3Pos", nodeModifyEditbox3Pos);
  declareOutlet("labelModifyTip1", labelModifyTip1);
  declareOutlet("labelModifyTip2", labelModifyTip2);
  declareOutlet("labelModifyTip3", labelModifyTip3);
  declareOutlet("sptModifyTip1", sptModifyTip1);
  declareOutlet("sptModifyTip2", sptModifyTip2);
  declareOutlet("sptModifyTip3", sptModifyTip3);
  // onPressBack returns a bool while the other handlers return nothing, so the lambda drops the
  // result.
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressIn", &SafeScene::onPressIn);
  declareCallback("onPressOut", &SafeScene::onPressOut);
  declareCallback("onPressRecord", &SafeScene::onPressRecord);
  declareCallback("onPressModify", &SafeScene::onPressModify);
  declareCallback("onPressSub", &SafeScene::onPressSub);
  declareCallback("onPressAdd", &SafeScene::onPressAdd);
  declareCallback("onPressSave", &SafeScene::onPressSave);
  declareCallback("onPressVIP", &SafeScene::onPressVIP);
  declareCallback("onPressRemove", &SafeScene::onPressRemove);
  declareCallback("onPressGetPassword", &SafeScene::onPressGetPassword);
  declareCallback("onPressModifyAffirm", &SafeScene::onPressModifyAffirm);
}

// The result is a reference, so the fallback used when there is no controller is static and
// outlives the call. Callers then find no fields and use their defaults, such as a balance of 0.
const Json& SafeScene::safeData() const {
  static const Json none = Json::object();
  auto c = getCtrller();
  return c ? c->data : none;
}

// Until the first safe-data answer arrives the flag is 0, so the phone counts as not bound.
bool SafeScene::bound() const { return asInt64(field(safeData(), "isBindMobile_"), 0) != 0; }

int64_t SafeScene::amountOf(const std::shared_ptr<engine::Label>& label) {
  if (!label) return 0;
  auto v = toInt64(Json(label->getString()));
  return v ? *v : 0;
}

std::string SafeScene::historyTime(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  // A time that cannot be converted gives an empty string, and so does a strftime result of 0,
  // after which the buffer's content must not be used.
  if (!localtime_r(&t, &tm)) return "";
  char buf[64];
  return std::strftime(buf, sizeof buf, "%Y-%m-%d %X", &tm) ? std::string(buf) : std::string();
}

void SafeScene::onAssignVars() {
  // The level is copied once, and onInitView and the button handlers use this copy, so it has to
  // be set before the view is built.
  if (auto l = getLogic()) vipLevel = l->vipLevel();
}

std::shared_ptr<engine::Slider> SafeScene::makeSlider(const std::shared_ptr<engine::Node>& place, int tag) {
  // The layout only holds a placeholder for the slider. The slider joins the placeholder's parent
  // with the same anchor and position, so without a parent there is nowhere to put it and the
  // result is null.
  if (!place || !place->getParent()) return nullptr;
  auto slider = engine::Slider::create("images/TanChu/popup_pic_jindu1.png", "images/TanChu/popup_pic_jindu2.png",
                                       "images/LieBiao/list_btn_huadong1.png");
  slider->setAnchorPoint(place->getAnchorPoint());
  slider->setPosition(place->getPosition());
  slider->setMinimumValue(0);
  slider->setMaximumValue(1);
  slider->setValue(0);
  slider->setTag(tag);
  // The slider stays disabled until resetAmountPanel finds a balance of at least one step.
  slider->setEnabled(false);
  place->getParent()->addChild(slider);
  return slider;
}

void SafeScene::onInitView() {
  const bool offerVip = vipLevel == 0;
  show(labelVipTip, offerVip);
  show(btnVip, offerVip);
  // Names the deposit panel as the open one; the resetLayer call at the end of this method depends
  // on it.
  initlayer = inLayer;
  inSlider = makeSlider(nodeInBarPos, 100);
  outSlider = makeSlider(nodeOutBarPos, 101);
  // The scene owns the sliders and edit boxes, and these own their handlers. A shared pointer in a
  // handler would close a cycle and keep the scene alive, so the handlers hold a weak one and do
  // nothing once the scene is gone.
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto onSlider = [weak](bool deposit) {
    return [weak, deposit](engine::Node*, int) {
      if (auto self = std::static_pointer_cast<SafeScene>(weak.lock())) self->onSliderChanged(deposit);
    };
  };
  if (inSlider) inSlider->addHandler(onSlider(true), engine::kControlEventValueChanged);
  if (outSlider) outSlider->addHandler(onSlider(false), engine::kControlEventValueChanged);
  // All four password boxes are built alike: numeric, masked and limited to cPWDLength characters.
  // They differ in place, hint, tag and handler.
  auto box = [](const std::shared_ptr<engine::Node>& place, const char* holder, int tag, EditBoxHandler handler) {
    return createEditBox(place, engine::Scale9Sprite::create(kBoxBackground), std::move(handler),
                         {{"strHolder", holder},
                          {"inputMode", "numeric"},
                          {"inputFlag", "password"},
                          {"returnType", "done"},
                          {"maxLen", cPWDLength},
                          {"tag", tag},
                          {"cFontSize", 28}});
  };
  // No handler is needed here, because the withdrawal password is read only when the button is
  // pressed.
  outEditbox = box(nodeOutEditboxPos, "请输入密码", 102, nullptr);
  auto modify = [weak](int n) {
    return [weak, n](const std::string& event, engine::EditBox*) {
      if (auto self = std::static_pointer_cast<SafeScene>(weak.lock())) self->onModifyBoxEvent(n, event);
    };
  };
  modifyEditbox1 = box(nodeModifyEditbox1Pos, "请输入原密码", 103, modify(1));
  modifyEditbox2 = box(nodeModifyEditbox2Pos, "请输入新密码", 104, modify(2));
  modifyEditbox3 = box(nodeModifyEditbox3Pos, "请确认新密码", 105, modify(3));
  // The boxes open in order: a valid old password enables the second, and a valid new one enables
  // the third.
  enable(modifyEditbox2, false);
  enable(modifyEditbox3, false);
  // The element type is spelled out because labels and sprites are different types, and a bare
  // braced list would not compile.
  for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{labelModifyTip1, labelModifyTip2,
                                                                           labelModifyTip3, sptModifyTip1,
                                                                           sptModifyTip2, sptModifyTip3})
    show(n, false);
  resetLayer();
}

bool SafeScene::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto l = getLogic()) l->goBackToMain();
  return true;
}

void SafeScene::getbackPwd(const std::string& phone) {
  if (auto c = getCtrller()) c->getbackPwd(phone);
}

// ---- Tabs

void SafeScene::chooseTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::ControlButton>& tab) {
  baseAudio().playSound("audio_menu");
  // A press on the tab already open ends here after the sound, so an amount or password being
  // entered is kept.
  if (!panel || panel->isVisible()) return;
  if (safeSlider && tab) safeSlider->setPositionY(tab->getPositionY());
  panel->setVisible(true);
  if (initlayer) initlayer->setVisible(false);
  // Must change before resetLayer, which picks the panel to reset by this pointer; otherwise the
  // panel just left would be reset.
  initlayer = panel;
  resetLayer();
}

void SafeScene::onPressIn() { chooseTab(inLayer, inItem); }
void SafeScene::onPressOut() { chooseTab(outLayer, outItem); }
void SafeScene::onPressModify() { chooseTab(modifyLayer, modifyItem); }
void SafeScene::onPressRecord() {
  // Read before chooseTab makes the panel visible. Afterwards a first press could not be told from
  // a repeated one, and the history would not be requested.
  const bool opening = recordLayer && !recordLayer->isVisible();
  chooseTab(recordLayer, recordItem);
  if (!opening) return;
  // chooseTab has already listed the history held from an earlier answer; the progress box covers
  // the wait for the new one, and updateRecordLayer closes or replaces it.
  showOperateProgress("progress", "his");
  if (auto l = getLogic()) l->onSocketSafeHistory();
}

// Brings the open panel back to its starting state from the controller's data. It runs on opening
// a tab and, for the two amount panels, whenever new balances arrive.
void SafeScene::resetLayer() {
  if (!initlayer) return;
  if (initlayer == inLayer) resetAmountPanel(true);
  else if (initlayer == outLayer) resetAmountPanel(false);
  else if (initlayer == modifyLayer) resetModifyPanel();
  else if (initlayer == recordLayer) rebuildHistory();
}

// ---- Amount panels

void SafeScene::resetAmountPanel(bool deposit) {
  auto& slider = deposit ? inSlider : outSlider;
  setText(deposit ? labelSaveMoney : labelRemoveMoney, "0");
  enable(deposit ? btnSaveSub : btnOutSub, false);
  // A deposit is limited by the coins carried (money_), a withdrawal by the coins in the box
  // (amount_).
  const int64_t source = asInt64(field(safeData(), deposit ? "money_" : "amount_"), 0);
  if (slider) slider->setValue(0);
  if (source >= cSaveMoenyUnit) {
    // The slider counts whole steps, not coins. With steps of 10,000 and a balance of 35,000 its
    // maximum is 3, and the remaining 5,000 cannot be moved.
    if (slider) slider->setMaximumValue(float(source / cSaveMoenyUnit));
    // 1 lets the plus and minus buttons work, 0 blocks them when the balance is below one step.
    // Both amount panels share this field, which is why it is set again on each reset.
    tProgressBarUnit = 1;
    enable(slider, true);
  } else {
    tProgressBarUnit = 0;
    enable(slider, false);
  }
  if (!deposit && outEditbox) outEditbox->setText("");
  // Called directly, so the label and buttons match the new balance whether or not setting the
  // slider raised an event.
  onSliderChanged(deposit);
}

void SafeScene::onSliderChanged(bool deposit) {
  auto& slider = deposit ? inSlider : outSlider;
  // The slider can rest between two steps, so the value is rounded down: 2.7 becomes 2 and the
  // amount 20,000.
  const int64_t amount = slider ? int64_t(std::floor(slider->getValue())) * cSaveMoenyUnit : 0;
  setText(deposit ? labelSaveMoney : labelRemoveMoney, std::to_string(amount));
  enable(deposit ? btnSaveSub : btnOutSub, amount > 0);
  enable(deposit ? btnSave : btnOut, amount > 0);
  const int64_t source = asInt64(field(safeData(), deposit ? "money_" : "amount_"), 0);
  // Plus stays enabled while one more whole step fits. With a balance of 35,000, at 20,000 the
  // test is 25,000 < 20,000, so it is enabled; at 30,000 it is 25,000 < 30,000, so it is disabled.
  enable(deposit ? btnSaveAdd : btnOutAdd, !(source - cSaveMoenyUnit < amount));
}

void SafeScene::onPressSub() {
  baseAudio().playSound("audio_menu");
  if (tProgressBarUnit != 1) return;
  const bool deposit = initlayer == inLayer;
  auto& slider = deposit ? inSlider : outSlider;
  const int64_t amount = amountOf(deposit ? labelSaveMoney : labelRemoveMoney);
  // Only the slider is set; the label is written by onSliderChanged. The amount check keeps the
  // value from going below 0: 20,000 gives 2 - 1 = 1.
  if (slider && amount >= cSaveMoenyUnit) slider->setValue(float(amount / cSaveMoenyUnit - 1));
}

void SafeScene::onPressAdd() {
  baseAudio().playSound("audio_menu");
  if (tProgressBarUnit != 1) return;
  const bool deposit = initlayer == inLayer;
  auto& slider = deposit ? inSlider : outSlider;
  const int64_t amount = amountOf(deposit ? labelSaveMoney : labelRemoveMoney);
  const int64_t source = asInt64(field(safeData(), deposit ? "money_" : "amount_"), 0);
  if (slider && amount < source) slider->setValue(float(amount / cSaveMoenyUnit + 1));
}

void SafeScene::onPressSave() {
  baseAudio().playSound("audio_menu");
  auto l = getLogic();
  if (!l) return;
  // The checks run in a fixed order and the first that fails decides which dialog appears: VIP
  // level, bound phone, running game, then the amount.
  if (vipLevel == 0) {
    l->show("showYouXiTanChu", {{"type", 4},
                                {"needMoney", 1},
                                {"msg", "保险箱能够防止帐号被盗后金币丢失，随时随地存取，还可查看历史记录，购买VIP！"}});
    return;
  }
  if (!bound()) return showBindDialog();
  if (l->sessionMarks().onGameExit()) {
    l->show("showYouXiTanChu", {{"type", 1000}, {"msg", "您正在游戏中,无法存取金币!请游戏结束后再尝试。"}});
    return;
  }
  // The amount is taken from the label, so the request carries exactly the number the player sees.
  const int64_t amount = amountOf(labelSaveMoney);
  if (amount <= 0) return;
  showOperateProgress("progress", "save");
  l->onSocketSafeSaveMoney(amount);
}

void SafeScene::onPressRemove() {
  baseAudio().playSound("audio_menu");
  // Only players of VIP level 1 or more are asked to bind a phone here; level 0 goes on to the
  // request, so coins in the box do not depend on keeping the level.
  if (!bound() && vipLevel >= 1) return showBindDialog();
  const int64_t amount = amountOf(labelRemoveMoney);
  if (amount <= 0) return;
  showOperateProgress("progress", "remove");
  // The password is sent as typed, and the ret_ code of the answer tells whether the withdrawal
  // went through.
  if (auto l = getLogic()) l->onSocketSafeRemoveMoney(amount, textOf(outEditbox));
}

void SafeScene::onPressGetPassword() {
  baseAudio().playSound("audio_menu");
  if (!bound() && vipLevel >= 1) return showBindDialog();
  showGetPasswordDialog();
}

void SafeScene::onPressVIP() {
  baseAudio().playSound("audio_menu");
  if (auto l = getLogic()) l->gotoVipShop();
}

// ---- Change of password

void SafeScene::resetModifyPanel() {
  // Clears the entries and marks and locks the second and third box again, so a new change has to
  // start with the old password.
  for (const auto& b : {modifyEditbox1, modifyEditbox2, modifyEditbox3})
    if (b) b->setText("");
  enable(modifyEditbox2, false);
  enable(modifyEditbox3, false);
  for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{labelModifyTip1, labelModifyTip2,
                                                                           labelModifyTip3, sptModifyTip1,
                                                                           sptModifyTip2, sptModifyTip3})
    show(n, false);
}

void SafeScene::onModifyBoxEvent(int box, const std::string& event) {
  if (event == "began") {
    if (box == 1) {
      show(sptModifyTip1, false);
      show(labelModifyTip1, false);
    } else if (box == 2) {
      // The third box is judged against the second, so editing the second also makes the third's
      // mark out of date.
      for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{sptModifyTip2, labelModifyTip2,
                                                                               sptModifyTip3, labelModifyTip3})
        show(n, false);
    } else {
      show(sptModifyTip3, false);
      show(labelModifyTip3, false);
    }
    return;
  }
  if (event != "ended") return;
  const std::string one = textOf(modifyEditbox1), two = textOf(modifyEditbox2), three = textOf(modifyEditbox3);
  if (box == 1) {
    const bool ok = isDigits(one, cPWDLength);
    show(sptModifyTip1, ok);
    show(labelModifyTip1, !ok);
    // A later invalid entry does not lock the next box again; onPressModifyAffirm therefore checks
    // all three once more.
    if (ok) enable(modifyEditbox2, true);
  } else if (box == 2) {
    const bool ok = isDigits(two, cPWDLength);
    show(sptModifyTip2, ok);
    show(labelModifyTip2, !ok);
    if (ok) enable(modifyEditbox3, true);
  } else if (isDigits(two, cPWDLength)) {
    show(sptModifyTip3, three == two);
    show(labelModifyTip3, three != two);
  }
}

void SafeScene::onPressModifyAffirm() {
  baseAudio().playSound("audio_menu");
  if (!bound() && vipLevel >= 1) return showBindDialog();
  const std::string one = textOf(modifyEditbox1), two = textOf(modifyEditbox2), three = textOf(modifyEditbox3);
  // Checks in the order of the boxes and stops at the first failure, showing only that box's tip.
  // Nothing is sent until all three pass.
  if (!isDigits(one, cPWDLength)) return show(labelModifyTip1, true);
  if (!isDigits(two, cPWDLength)) return show(labelModifyTip2, true);
  if (three != two) return show(labelModifyTip3, true);
  for (const auto& t : {labelModifyTip1, labelModifyTip2, labelModifyTip3}) show(t, false);
  for (const auto& t : {sptModifyTip1, sptModifyTip2, sptModifyTip3}) show(t, true);
  showOperateProgress("progress", "modify");
  if (auto l = getLogic()) l->onSocketSafeModifyPassword(one, two);
}

// ---- Answers

void SafeScene::updateBaseView() {
  const int64_t money = asInt64(field(safeData(), "money_"), 0);
  setText(labelCurrentMoney, std::to_string(money));
  // Passes the carried coins on to the lobby logic, so its count agrees with the one shown here.
  if (auto l = getLogic()) l->setCoins(money);
  setText(labelSafeMoney, std::to_string(asInt64(field(safeData(), "amount_"), 0)));
  // The amount panels depend on the balances and go back to 0. The other two are left alone, so a
  // password being typed survives a balance update.
  if (initlayer == inLayer || initlayer == outLayer) resetLayer();
}

void SafeScene::updateInLayer(int code) {
  showOperateProgress("updateInLayer", code);
  // Code 0 is success. The fresh data then reaches updateBaseView, which shows the new balances
  // and resets the panel.
  if (code == 0)
    if (auto l = getLogic()) l->onSocketSafeDataReq();
}

void SafeScene::updateOutLayer(int code) {
  showOperateProgress("updateOutLayer", code);
  // On any other code no data is requested, so the chosen amount is not reset by a new balance.
  if (code == 0)
    if (auto l = getLogic()) l->onSocketSafeDataReq();
}

void SafeScene::updateRecordLayer(int code) {
  const Json& history = field(safeData(), "history_");
  // An empty history shows the result box with -1 whatever the answer's code; with entries, the
  // progress box simply closes.
  if (!history.is_array() || history.empty()) showOperateProgress("updateRecordLayer", -1);
  else closePopBox();
  // If the player has moved to another tab, nothing is built now; chooseTab builds the table from
  // the stored data on the next visit.
  if (code == 0 && initlayer == recordLayer) rebuildHistory();
}

void SafeScene::updateModifyLayer(int code) {
  showOperateProgress("updateModifyLayer", code);
  if (code == 0) {
    if (initlayer == modifyLayer) resetModifyPanel();
  } else if (code == -2) {
    // Code -2 clears only the old password and its mark, so both entries of the new password stay
    // for another try.
    if (modifyEditbox1) modifyEditbox1->setText("");
    show(sptModifyTip1, false);
  }
}

void SafeScene::rebuildHistory() {
  if (!nodeRecordTablePos) return;
  // The old table is removed first, so an empty history leaves an empty panel instead of outdated
  // rows.
  nodeRecordTablePos->removeAllChildren(true);
  tabView.reset();
  // Copied on purpose: the table's handlers run later, when another answer may have replaced the
  // controller's history. Each handler keeps its own copy, so row count and row content stay in
  // agreement.
  const Json history = field(safeData(), "history_");
  if (!history.is_array() || history.empty()) return;
  TabViewHandlers h;
  h.cellSizeForTable = [](engine::TableView*, int) { return engine::Size(kRowWidth, kRowHeight); };
  h.numberOfCellsInTableView = [history](engine::TableView*) { return int(history.size()); };
  h.tableCellAtIndex = [history](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    auto row = std::make_shared<SafeHistoryRow>();
    auto node = loadLayoutForOwner("interfaces/BaoXianXiangJilu.ccbi", row);
    // An index outside the history returns the row without texts instead of reading past the
    // array.
    if (!node || idx < 0 || size_t(idx) >= history.size()) return node;
    const Json& e = history[size_t(idx)];
    setText(row->labelTime, historyTime(asInt64(field(e, "op_time_"), 0)));
    setText(row->labelOperate, asInt64(field(e, "type_"), 0) == 0 ? "存入" : "取现");
    setText(row->labelOperateMoney, std::to_string(asInt64(field(e, "amount_"), 0)));
    setText(row->labelRemainMoney, std::to_string(asInt64(field(e, "remaining_sum_"), 0)));
    return node;
  };
  tabView = createTabView(nodeRecordTablePos, nodeRecordTablePos->getContentSize(), "history", history, std::move(h));
}

// ---- Controller

void SafeSceneCtrller::run() {
  auto lobby = getLogic();
  if (!lobby) return;
  // The listeners are registered before the request at the end of this method, so its answer finds
  // them in place.
  listen(lobby, "MSG_SOCK_pt_lc_get_safe_data_ack", [this](const LogicEvent& e) {
    // Only these three values are replaced, a missing one by 0; the stored history is left as it
    // is.
    for (const char* key : {"amount_", "money_", "isBindMobile_"}) data[key] = asInt64(field(e.message, key), 0);
    if (auto v = getView()) v->updateBaseView();
  });
  listen(lobby, "MSG_SOCK_pt_lc_store_safe_amount_ack", [this](const LogicEvent& e) {
    // An answer without ret_ counts as -1, so it is not taken for success; the other answers read
    // their code the same way.
    if (auto v = getView()) v->updateInLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  listen(lobby, "MSG_SOCK_pt_lc_remove_safe_amount_ack", [this](const LogicEvent& e) {
    if (auto v = getView()) v->updateOutLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  listen(lobby, "MSG_SOCK_pt_lc_get_safe_history_ack", [this](const LogicEvent& e) {
    const Json& history = field(e.message, "history_");
    // Stores an empty array for anything that is not one, and does so before the view is told,
    // because the view reads the list from here.
    data["history_"] = history.is_array() ? history : Json::array();
    if (auto v = getView()) v->updateRecordLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  listen(lobby, "MSG_SOCK_pt_lc_modify_password_safe_ack", [this](const LogicEvent& e) {
    if (auto v = getView()) v->updateModifyLayer(int(asInt64(field(e.message, "ret_"), -1)));
  });
  listen(lobby, "MSG_SOCK_pt_lc_set_password_safe_ack", [this](const LogicEvent& e) { onSetPwdAck(e.message); });
  lobby->onSocketSafeDataReq();
  // The development switches a test build may leave set, told at once.
  if (IS_TEST_MODE && *IS_TEST_MODE) {
    if (!CONFIG_USE_SOUND) qapMessageBox("CONFIG_USE_SOUND==false", "notic");
    if (SKIP_PLUGIN) qapMessageBox("SKIP_PLUGIN==true", "notic");
    if (SKIP_UPGRADE) qapMessageBox("SKIP_UPGRADE==true", "notic");
  }
}

void SafeSceneCtrller::getbackPwd(const std::string& phone) {
  auto lobby = getLogic();
  if (!lobby) return;
  // The reply may come after the scene has closed; the weak pointer lets it go and the reply is
  // then ignored.
  std::weak_ptr<SafeScene> weakView = getView();
  requestSafePassword(*lobby, phone, [weakView](int code) {
    if (auto v = weakView.lock()) v->showOperateProgress("getbackPwd", code);
  });
}

void SafeSceneCtrller::onSetPwdAck(const Json& message) {
  const int code = setPwdResultCode(int(asInt64(field(message, "ret_"), -1)));
  if (auto v = getView()) v->showOperateProgress("onSetPwdAck", code);
  // The answer to this request refreshes the bound flag as well as the balances.
  if (auto lobby = getLogic()) lobby->onSocketSafeDataReq();
}
