/*
 * Builds and drives the shop's two pay-method pop-ups, which make their buttons with the same
 * three helpers. Each constructor sorts its list first, and onAssignVars then makes one button per
 * entry, whose handler keeps only the entry's index. The order must therefore stay unchanged while
 * a pop-up is open. ZhiFuXuanZe works on the plugin manager's shared list and only records a
 * choice, while DaoJuZhiFuXuanZe keeps a copy of that list and goes on to buy the pressed pack.
 * Both write the chosen method's image stem to the manager's IAPType.
 */
#include "moduleLobby/shop/PayMethodChoosers.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyTables.h"
#include "moduleLobby/shop/ShopRules.h"
#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kSmsStem = "zhifufangshi_shoujiduanxin";
constexpr float kButtonScale = 1.8f, kBadgeScale = 0.56f;

// An empty path is turned down before the lookup, so a missing image entry counts as a file that
// does not exist.
bool exists(const std::string& path) { return !path.empty() && !platform::fullPathForFilename(path).empty(); }

void removePopUp(const std::string& name) {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(name);
}

}  // namespace

std::shared_ptr<engine::ControlButton> payMethodButton(int64_t mid, const std::string& imgPrev) {
  const Json info = midInfoOf(int(mid));
  std::string normal, highlighted, disabled;
  // The normal image alone decides: once it exists, the highlighted and disabled names come from
  // the same record unchecked.
  if (exists(getString(info, "normal"))) {
    normal = getString(info, "normal");
    highlighted = getString(info, "highlighted");
    disabled = getString(info, "disabled");
  } else {
    const std::string stem = imgPrev.empty() ? kSmsStem : imgPrev;
    // The disabled state shares the normal picture, so a stem "abc" needs just abc01.png and
    // abc02.png.
    normal = disabled = "images/ZhiFu/" + stem + "01.png";
    highlighted = "images/ZhiFu/" + stem + "02.png";
  }
  auto button = engine::ControlButton::create();
  button->setBackgroundImageForState(normal, engine::ControlState::Normal);
  button->setBackgroundImageForState(highlighted, engine::ControlState::Highlighted);
  button->setBackgroundImageForState(disabled, engine::ControlState::Disabled);
  button->setPreferredSize(engine::Sprite::create(normal)->getContentSize());
  button->setScale(kButtonScale);
  button->setZoomOnTouchDown(false);
  button->setName("payMethod" + std::to_string(mid));
  return button;
}

void placeMethodButtons(const std::vector<std::shared_ptr<engine::Node>>& buttons) {
  if (buttons.size() == 1) {
    buttons[0]->setPosition(0, 0);
    return;
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The index counts from 0 and i / 2 is a whole-number division giving the row: 0 and 1 land at
    // (-195, 0) and (195, 0), 2 and 3 at (-195, -200) and (195, -200). An odd last button stays
    // alone on the left.
    const bool left = i % 2 == 0;  // odd places (1, 3, ...) on the left
    buttons[i]->setPosition(left ? -195.f : 195.f, -200.f * float(i / 2));
  }
}

void addRecommendBadge(const std::shared_ptr<engine::Node>& button) {
  auto badge = engine::Sprite::create("images/ZhiFu/tuijian.png");
  badge->setScale(kBadgeScale);
  // Anchoring the badge by its own top left corner lets the position below be simply the button's
  // height, whatever the badge's size.
  badge->setAnchorPoint({0, 1});
  badge->setPosition(0, button->getContentSize().height);
  badge->setName("badge");
  button->addChild(badge, 2);
}

// ---- ZhiFuXuanZe ---------------------------------------------------------------------------

ZhiFuXuanZe::ZhiFuXuanZe(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("nodeItems", nodeItems);
  declareOutlet("spriteItem", spriteItem);
  declareCallback("onPressClose", [this] { onPressClose(); });
  // Choosing has already taken effect in choose(), so confirming has nothing to do but close.
  declareCallback("onPressSelectPayType", [this] { onPressClose(); });
  MBPluginManager* m = shopPluginManager();
  // Sorts the manager's list in place, which has to happen before onAssignVars ties buttons to
  // indexes. -2 stands in when there is no manager or no default id.
  shoprules::sortByPriority(payTypelist(), m ? m->distNumber("payMidDefault").value_or(-2) : -2);
}

// Answers a reference, so that sorting reaches the manager's own list. Without a manager, callers
// share one static vector, emptied on each call because they could have changed it.
std::vector<PayMethod>& ZhiFuXuanZe::payTypelist() {
  static std::vector<PayMethod> none;
  MBPluginManager* m = shopPluginManager();
  if (!m) {
    none.clear();
    return none;
  }
  return m->getPayMidList();
}

void ZhiFuXuanZe::onAssignVars() {
  if (!nodeItems) return;
  std::vector<std::shared_ptr<engine::Node>> placed;
  // A copy, unlike in choose(): the loop raises an event through choose(0), and its references
  // must hold whatever a listener does to the shared list.
  const auto methods = payTypelist();
  for (size_t i = 0; i < methods.size(); ++i) {
    const PayMethod& method = methods[i];
    auto button = payMethodButton(method.mid, method.imgPrev);
    const engine::Size size = button->getContentSize();
    auto check = engine::Sprite::create("images/DaTing/zhifufangshi_xuanzhong.png");
    check->setScale(kBadgeScale);
    check->setAnchorPoint({1, 0.5f});
    check->setPosition(size.width, size.height / 2);
    check->setVisible(false);
    check->setName("check");
    button->addChild(check, 2);
    if (method.mid == 2 || method.mid == 111 || method.mid == 75) addRecommendBadge(button);
    // The sound belongs to the press and not to choose(), so the automatic first choice is silent.
    button->addHandler(
        [this, i](engine::Node*, int) {
          baseAudio().playSound("audio_menu");
          choose(i);
        },
        engine::kControlEventTouchUpInside);
    nodeItems->addChild(button);
    btnList.push_back(button);
    // Has to be filled before choose(0) below, which shows checkMarks[0]; otherwise the first
    // method would be chosen without its mark.
    checkMarks.push_back(check);
    placed.push_back(button);
    // The first method is chosen while it is built, before the others exist.
    if (i == 0) choose(0);
  }
  placeMethodButtons(placed);
}

void ZhiFuXuanZe::choose(size_t index) {
  const auto& methods = payTypelist();
  if (index >= methods.size()) return;
  const PayMethod method = methods[index];
  payType = method.payTyp;
  if (MBPluginManager* m = shopPluginManager()) m->IAPType = method.imgPrev;
  payMid = method.mid;
  auto& ud = platform::userDefaults();
  ud.setInteger("UserPayMid", method.mid);
  ud.setString("UserPayType", method.payTyp);
  if (spriteItem) {
    const std::string name = method.imgPrev.empty() ? kSmsStem : method.imgPrev;
    const std::string own = "images/ZhiFu/" + name + ".png";
    // The shop's own picture wins if it exists, and also if neither file does; the thirdparty one
    // is used only when it alone is present.
    spriteItem->setTexture(exists(own) || !exists("thirdparty/" + name + ".png") ? own : "thirdparty/" + name + ".png");
  }
  for (auto& c : checkMarks) c->setVisible(false);
  if (index < checkMarks.size()) checkMarks[index]->setVisible(true);
  // Raised last, so a listener that reads the members, IAPType or the user defaults finds the new
  // choice there; the event itself carries no data.
  if (logic) logic->dispatchLogicEvent("MSG_select_mid", Json());
}

void ZhiFuXuanZe::onPressClose() {
  baseAudio().playSound("audio_menu");
  // The pop-up stays on screen for the 0.4 seconds of the animation, and closing_ keeps a second
  // press from starting another one.
  if (closing_ || !rootNode) return;
  closing_ = true;
  const auto& m = engine::director().metrics();
  const std::string name = pageName;
  // Moving and shrinking run together, and removal follows when both are done. With right 1280 and
  // top 720 the pop-up ends at (1060, 500). The last step captures a copy of the name and not this
  // object.
  rootNode->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::MoveTo::create(0.4, {m.right - 220, m.top - 220}),
                              engine::ScaleTo::create(0.4, 0.05f)}),
       engine::CallFunc::create([name] { removePopUp(name); })}));
}

bool ZhiFuXuanZe::onPressBack() {
  onPressClose();
  return true;
}

// ---- DaoJuZhiFuXuanZe ----------------------------------------------------------------------

DaoJuZhiFuXuanZe::DaoJuZhiFuXuanZe(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("nodeItems", nodeItems);
  declareCallback("onPressClose", [this] { onPressClose(); });
  // The constructor's parameter was moved into the base class, so the list has to be read from the
  // member of the same name.
  const Json& list = field(this->initParam, "data");
  infos = list.is_array() ? list : Json::array();
  shoprules::sortPacksByFirstMid(infos);
}

void DaoJuZhiFuXuanZe::onAssignVars() {
  MBPluginManager* m = shopPluginManager();
  if (m) payTypelist = m->getPayMidList();
  if (!nodeItems) return;
  std::vector<std::shared_ptr<engine::Node>> placed;
  for (size_t i = 0; i < infos.size(); ++i) {
    const int64_t mid = shoprules::firstMid(infos[i]);
    const PayMethod* method = shoprules::findMethod(payTypelist, mid);
    // A pack whose method is not in the list still gets a button, with the SMS stem unless
    // MID_INFO supplies an image.
    auto button = payMethodButton(mid, method ? method->imgPrev : "");
    if (mid == 2 || mid == 111) addRecommendBadge(button);
    // Replaces the name given by payMethodButton, since several packs can have the same first
    // method; index 0 becomes "pack1".
    button->setName("pack" + std::to_string(i + 1));
    button->addHandler([this, i](engine::Node*, int) { onPressPack(i); }, engine::kControlEventTouchUpInside);
    nodeItems->addChild(button);
    placed.push_back(button);
  }
  placeMethodButtons(placed);
}

void DaoJuZhiFuXuanZe::onPressPack(size_t index) {
  if (index >= infos.size()) return;
  // Copied because the pop-up is removed before the purchase; after onPressClose() only the locals
  // pack and type are used.
  const Json pack = infos[index];
  const int64_t mid = shoprules::firstMid(pack);
  const PayMethod* method = shoprules::findMethod(payTypelist, mid);
  payType = method ? method->payTyp : "";
  if (MBPluginManager* m = shopPluginManager()) m->IAPType = method ? method->imgPrev : "";
  payMid = mid;
  // Worked out while the members it reads are still there, hence ahead of the closing.
  const auto type = shoprules::selectPayType(payMid, payType, payTypelist);
  // The pop-up goes first, so that an SMS confirmation opened by the
  // purchase stays on the page below and usable.
  onPressClose();
  if (ShopSceneCtrller::payPack(pack, type))
    if (auto lobby = lobbyLogic()) lobby->prompts().blockUI();
}

void DaoJuZhiFuXuanZe::onPressClose() {
  baseAudio().playSound("audio_menu");
  removePopUp(pageName);
}

bool DaoJuZhiFuXuanZe::onPressBack() {
  onPressClose();
  return true;
}
