/*
 * Shows the exit dialog and the wild-card tip as pop boxes of the current page's view, and decides
 * which step an exit request or a wild-card start leads to. Each box has a layout owner that binds
 * the layout's outlets and buttons and holds the view weakly. The buttons reach the lobby through
 * the LobbyActions service. Closing a box may release its owner, so the handlers work on locals or
 * on the service once they have closed it.
 */
#include "moduleLobby/core/LobbyDialogs.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyHostAdapter.h"
#include "moduleLobby/core/LobbyViews.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {
const char* kActionsName = "moduleLobby.actions";
}  // namespace

// The fallback hooks are stored in the slot, so lobbyLogic() is read once, on the first call that
// finds the slot empty, and later calls reuse the same hooks until the slot is replaced or reset.
LobbyActions& lobbyActions() {
  auto& slot = qap::services().moduleServices[kActionsName];
  // None installed: the hooks of the lobby logic installed now.
  if (!slot) slot = std::shared_ptr<LobbyActions>(makeLobbyHooks(lobbyLogic()));
  return *std::static_pointer_cast<LobbyActions>(slot);
}
void setLobbyActions(std::shared_ptr<LobbyActions> actions) { qap::setModuleService<LobbyActions>(kActionsName, std::move(actions)); }

namespace {

void closeBoxOf(const std::weak_ptr<BaseView>& view, const LayoutOwner* owner) { closePopBoxOf(view, owner); }

// ---- Exit dialog

class ExitDialogOwner : public LayoutOwner {
 public:
  explicit ExitDialogOwner(std::weak_ptr<BaseView> v) : view(std::move(v)) {
    declareOutlet("libao", libao);
    declareOutlet("laba", laba);
    declareOutlet("nodeMinigame", nodeMinigame);
    declareOutlet("nodePay", nodePay);
    declareCallback("onPressCancel", [this] { close(); });
    declareCallback("onPressLibao", [this] { onPressLibao(); });
    declareCallback("onPressYao", [this] { onPressYao(); });
    declareCallback("onPressConfirm", [this] { onPressConfirm(); });
  }

  void onAssignVars() override {
    if (libao) libao->setTouchHandler([](engine::TouchPhase, engine::Vec2) { return false; });
    if (qap::plugins().distribution("nominigame")) {
      if (nodeMinigame) nodeMinigame->setVisible(false);
      if (nodePay) nodePay->setPositionX(0);
    } else if (laba) {
      laba->setTouchHandler([](engine::TouchPhase, engine::Vec2) { return true; });
    }
  }

  void close() { closeBoxOf(view, this); }
  void onPressLibao() {
    close();
    if (!lobbyActions().userHasLogined()) {
      qapMessageBox("暂未登录!", "提示");
    } else {
      lobbyActions().showFreeCoinLayer();
    }
  }
  void onPressYao() {
    if (!lobbyActions().userHasLogined()) {
      // A view shows one pop box: the message replaces this dialog.
      qapMessageBox("暂未登录!", "提示");
      return;
    }
    // The id and its availability are read before the box closes; after that only these two locals
    // are used.
    int id = lobbyActions().defaultminigameid();
    bool has = qap::miniGames().hasMiniGame(id);
    close();
    if (!has) {
      qapMessageBox("暂未开放", "提示");
    } else {
      lobbyActions().startMiniGame(id);
    }
  }
  void onPressConfirm() {
    close();
    echoInfo("will exit game!!!");
    qap::app().endApplication();
  }

  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Sprite> libao, laba;
  std::shared_ptr<engine::Node> nodeMinigame, nodePay;
};

// ---- Wild-card tip

class LaiZiTipOwner : public LayoutOwner {
 public:
  LaiZiTipOwner(int gameType_, int level_, std::weak_ptr<BaseView> v) : gameType(gameType_), level(level_), view(std::move(v)) {
    declareOutlet("spriteNoTipAgain", spriteNoTipAgain);
    declareCallback("onPressNoTipAgain", std::function<void()>([this] {
      if (spriteNoTipAgain) spriteNoTipAgain->setVisible(!spriteNoTipAgain->isVisible());
    }));
    declareCallback("onPressConfirm", [this] { finish(false); });
    declareCallback("onPressBack", [this] { finish(true); });
  }

  void finish(bool back);

  int gameType;
  int level;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Sprite> spriteNoTipAgain;
};

// Type 0 asks the controller of the current page to set up the offline table, and a missing view,
// a missing controller or a refusal is only logged. Any other type is a room kind: goOnLaiZi(1, 2)
// asks the lobby for a room of kind 1 at level 2.
void goOnLaiZi(int gameType, int level) {
  if (gameType == 0) {
    auto v = currentPageView();
    if (!v || !v->ctrller || !v->ctrller->initRobotInfo(1)) echoError("showLaiZiTips: no offline table to start");
  } else {
    lobbyActions().startGameByTypLevel2(gameType, level);
  }
}

void LaiZiTipOwner::finish(bool back) {
  // The visible mark is the skip choice, and it is stored on confirm and on back alike. Without
  // the sprite false is stored, so the tip appears again next time.
  platform::UserDefaults::instance().setBool(kLaiZiTipKey, spriteNoTipAgain && spriteNoTipAgain->isVisible());
  int type = gameType, lvl = level;
  closeBoxOf(view, this);  // this owner may be gone now
  // Back reopens the rule choice only for the offline table; for a room kind it goes on to the
  // start, as confirm does.
  if (back && type == 0) {
    auto v = currentPageView();
    auto table = v ? std::dynamic_pointer_cast<BaseGameLogic>(v->logic) : nullptr;
    if (!table || !table->showWanFa()) echoError("showLaiZiTips: no rule choice to reopen");
    return;
  }
  goOnLaiZi(type, lvl);
}

}  // namespace

// Without a current page view there is nothing to hold the box, and the request is dropped.
void gameExit() {
  auto view = currentPageView();
  if (!view) return;
  view->showPopBoxCCB("interfaces/TuiChu.ccbi", std::make_shared<ExitDialogOwner>(view), false, 0);
}

// The order decides who answers: a forced upgrade swallows the request, then an open game list
// closes, then the channel's own page is asked, and the exit dialog comes last.
void confirmExit() {
  if (qap::app().isForceUpgrade()) return;
  // An open game list of the lobby closes first.
  SceneManager* sm = SceneManager::current();
  auto lobby = lobbyLogic();
  // -1 stands for no open list. If the page's view is not a LobbyHomeView, the request falls
  // through to the exit steps below.
  if (lobby && lobby->state().inGamelist() != -1 && sm && sm->currentPage && sm->currentPage->pageName == "LobbyScene") {
    if (auto home = std::dynamic_pointer_cast<LobbyHomeView>(sm->currentPage->view)) {
      home->onPressGameBack();
      return;
    }
  }
  if (qap::plugins().distribution("thirdplatformexitpage")) {
    qap::plugins().confirmExit();
    return;
  }
  gameExit();
}

void showLaiZiTips(int gameType, int level) {
  if (platform::UserDefaults::instance().getBool(kLaiZiTipKey, false)) {
    goOnLaiZi(gameType, level);
    return;
  }
  auto view = currentPageView();
  if (!view) {
    goOnLaiZi(gameType, level);
    return;
  }
  view->showPopBoxCCB("interfaces/LaiZiTiShi.ccbi", std::make_shared<LaiZiTipOwner>(gameType, level, view), false, 0);
  // The box node is looked up after showPopBoxCCB, since that call is what puts the box on the
  // view.
  if (view->nodePopBox) {
    const auto& m = engine::director().metrics();
    view->nodePopBox->setPosition(m.cx, m.cy);
  }
}
