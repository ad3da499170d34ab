/*
 * Runs one pop-up whose integer type, read from the start record, selects the work done on confirm
 * and on close. Confirming starts a room for type 1, calls the caller's callback and then takes
 * the same path as the close button. That path ends in close, which marks the pop-up closed,
 * removes it and only then calls runCloseAction, so anything the action opens comes after the
 * removal. closed_ is the shared guard that makes later presses do nothing.
 */
#include "moduleLobby/popups/YouXiTanChuLayer.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

YouXiTanChuLayer::YouXiTanChuLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  type = getInt(this->initParam, "type");
  declareOutlet("rootNode", box);
  declareOutlet("labelTips", labelTips);
  declareOutlet("labelTitile", labelTitile);
  declareOutlet("btnConfirm", btnConfirm);
  declareCallback("onPressConfirm", &YouXiTanChuLayer::onPressConfirm);
  declareCallback("onPressClose", &YouXiTanChuLayer::onPressClose);
}

// Both limits are exclusive: 50000 coins give level 2 and 10000 give level 1.
int YouXiTanChuLayer::levelForCoins(int64_t coins) { return coins > 50000 ? 3 : coins > 10000 ? 2 : 1; }

// Sorts a copy and leaves the caller's list as it was; entries that are not objects are skipped.
// With prices 30, 6 and 12, a need of 10 picks 12, and a need of 50 picks 30 because no price
// reaches it.
Json YouXiTanChuLayer::vipPackFor(const Json& packs, double yuanNeeded) {
  std::vector<Json> list;
  if (packs.is_object() || packs.is_array())
    for (const Json& p : packs)
      if (p.is_object()) list.push_back(p);
  if (list.empty()) return Json();
  std::stable_sort(list.begin(), list.end(),
                   [](const Json& a, const Json& b) { return asDouble(field(a, "price")) < asDouble(field(b, "price")); });
  for (const Json& p : list)
    if (asDouble(field(p, "price")) >= yuanNeeded) return p;
  return list.back();
}

const char* YouXiTanChuLayer::offlineOutcome(int t) {
  switch (t) {
    case 1004: return "START";
    case 1005: return "COLSE";
    case 1006: return "OK";
    case 1008: return "BEETERSEAT";
    // Null tells runCloseAction that there is nothing to send; 1007 ends here although its
    // neighbours have outcomes.
    default: return nullptr;
  }
}

void YouXiTanChuLayer::onInitView() {
  // The caller's confirm action, handed over with the pop-up.
  if (auto lobby = lobbyLogic()) cback_ = lobby->takePopUpConfirm();
  if (labelTips) labelTips->setString(getString(initParam, "msg"));
  // A caller may name what confirming does ("回到牌桌"); else the layout's caption.
  if (const std::string title = getString(initParam, "btnTitle"); btnConfirm && !title.empty())
    for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
      btnConfirm->setTitleForState(title, s);
}

void YouXiTanChuLayer::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

void YouXiTanChuLayer::onPressConfirm() {
  if (closed_) return;
  auto keep = shared_from_this();
  if (type == 1) {
    if (auto lobby = lobbyLogic())
      lobby->startGameByTypLevel2(getInt(initParam, "gameType"), levelForCoins(lobby->user().coins()));
    else echoError("YouXiTanChuLayer: no lobby logic to start a room");
  }
  // The callback is moved out of the member before it runs. If it closes this pop-up itself, close
  // clears only the empty member and not the function being executed, and the onPressClose below
  // returns at once.
  if (auto cb = std::exchange(cback_, nullptr)) cb();
  onPressClose();
}

void YouXiTanChuLayer::onPressClose() {
  if (closed_) return;
  baseAudio().playSound("audio_menu");
  close();
}

bool YouXiTanChuLayer::onPressBack() {
  if (closed_) return true;
  baseAudio().playSound("audio_menu");
  onPressClose();
  return true;
}

void YouXiTanChuLayer::close() {
  if (closed_) return;
  // Set ahead of the removal, so a call that comes back here while the page is being taken down
  // ends at the check above.
  closed_ = true;
  cback_ = nullptr;
  // runCloseAction still reads type and initParam after the page has let go of the view.
  auto keep = shared_from_this();
  // Only this pop-up goes: a newer one that took the name meanwhile stays.
  SceneManager* scenes = SceneManager::current();
  auto registered = scenes ? scenes->popUp(pageName) : nullptr;
  if (registered && registered->view.get() == this) {
    scenes->removePopUp(pageName);
  } else if (auto own = page.lock()) {
    own->removePage();
  }
  runCloseAction();
}

void YouXiTanChuLayer::runCloseAction() {
  auto lobby = lobbyLogic();
  switch (type) {
    case 2: {
      // A negative or missing amount must not reach the offer as a debt: -500 becomes 0.
      const int64_t need = std::max<int64_t>(0, asInt64(field(initParam, "needMoney")));
      const int status = asInt(field(initParam, "subtyp"));
      // The pop-up may be destroyed before the delay ends, so the lambda copies the two numbers
      // instead of capturing this, and looks the lobby up again when it fires.
      platform::scheduler().scheduleOnce(0.1, [need, status] {
        if (auto l = lobbyLogic()) l->app().onNeedMoney("gameenter", need, status);
        else echoError("YouXiTanChuLayer: no lobby logic for the coin offer");
      });
      return;
    }
    case 4: {
      LobbyShop* shop = lobby ? lobbyShopOf(*lobby) : nullptr;
      if (!shop) {
        echoError("YouXiTanChuLayer: no shop for the VIP pack offer");
        return;
      }
      // The yuan still missing to the next VIP level, taken from the player's facts, is the price
      // the pack has to reach.
      const double needed = asDouble(field(lobby->playerFacts().vip(), "nextVipneedMoney"));
      const Json pack = vipPackFor(shop->lists().payItemNormal, needed);
      if (pack.is_null()) {
        echoInfo("YouXiTanChuLayer: no coin packs to reach the next VIP level; no offer opened");
        return;
      }
      shop->onPayTips(3, "SMS", pack, 0);
      return;
    }
    case 1003:
      if (lobby) lobby->dispatchLogicEvent("MSG_ifBinding_send", Json(""));
      return;
    default:
      break;
  }
  // Types without a case above arrive here; 0 and 1, for example, have no outcome and so end
  // without an event.
  if (const char* outcome = offlineOutcome(type)) {
    // The outcome goes to the running table's session and not to the lobby logic, so it is logged
    // and dropped when no table is running.
    auto session = qap::modules().runningTable();
    if (!session) {
      echoInfo("YouXiTanChuLayer: type %d closed with no game session running; %s not sent", type, outcome);
      return;
    }
    session->dispatchLogicEvent("MSG_robotMonery_rst_send", Json(outcome));
  }
}
