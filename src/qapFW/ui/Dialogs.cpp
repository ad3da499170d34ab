#include "qapFW/ui/Dialogs.h"

#include <cstdlib>
#include <map>

#include "engine/Action.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/Touch.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/AppServices.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"

using engine::director;

namespace {

BaseViewPtr currentView() {
  SceneManager* sm = SceneManager::current();
  if (!sm || !sm->currentPage) return nullptr;
  return sm->currentPage->view;
}

// Closes the view's pop box at once when it is still this owner's.
void closeBoxOf(const std::weak_ptr<BaseView>& view, const LayoutOwner* owner) {
  if (auto v = view.lock()) {
    if (v->currentPopBox.get() == owner) v->realClosePopBox();
  }
}

// ---- Confirm box

class ConfirmBoxOwner : public LayoutOwner {
 public:
  ConfirmBoxOwner(ConfirmBoxOptions o, std::weak_ptr<BaseView> v) : opts(std::move(o)), view(std::move(v)) {
    declareOutlet("labelTips", labelTips);
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("tanChuNode", tanChuNode);
    declareOutlet("btnConfirm", btnConfirm);
    declareOutlet("BtnCancel", BtnCancel);
    declareCallback("onPressConfirm", std::function<void()>([this] { onConfirm(); }));
    declareCallback("onPressCancel", std::function<void()>([this] { onCancel(); }));
  }

  void onAssignVars() override {
    if (tanChuNode && appController().isMiniGameForScreen()) tanChuNode->setScale(0.6f);
    if (opts.btnConfirmTitle && btnConfirm) reSetControlButtonTitle(btnConfirm.get(), *opts.btnConfirmTitle);
    if (opts.btnCancelTitle && BtnCancel) reSetControlButtonTitle(BtnCancel.get(), *opts.btnCancelTitle);
    if (labelTips && opts.msg) labelTips->setString(*opts.msg);
    if (labelTips && opts.msgSize) labelTips->setFontSize(*opts.msgSize);
    if (labelTitle && opts.title) labelTitle->setString(*opts.title);
    if (opts.buttonCount == 1) {
      if (BtnCancel) BtnCancel->setVisible(false);
      if (btnConfirm && btnConfirm->getParent()) {
        btnConfirm->setAnchorPoint({0.5f, 0.5f});
        btnConfirm->setPositionX(btnConfirm->getParent()->getContentSize().width / 2);
      }
    }
    if (opts.showMiniClose && labelTitle && labelTitle->getParent()) {
      auto close = engine::ControlButton::create("", "Helvetica", 26);
      for (auto st : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled}) {
        close->setBackgroundImageForState("images/Common/popup_btn_guanbi.png", st);
      }
      close->setPreferredSize(engine::Size(50, 50));
      close->setPosition(230, 139);
      close->addHandler([this](engine::Node*, int) { onCancel(); }, engine::kControlEventTouchUpInside);
      labelTitle->getParent()->addChild(close, 1);
      miniClose = close;
    }
  }

  void onConfirm() { act(opts.callbackConfirm); }
  void onCancel() { act(opts.callbackCancel); }

  ConfirmBoxOptions opts;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Label> labelTips, labelTitle;
  std::shared_ptr<engine::Node> tanChuNode;
  std::shared_ptr<engine::ControlButton> btnConfirm, BtnCancel, miniClose;

 private:
  void act(const std::function<void()>& cb) {
    // The callback may open a new box on the view: keep what we need first.
    auto keepCb = cb;
    if (opts.closeWhenClick) closeBoxOf(view, this);
    if (keepCb) keepCb();
  }
};

// ---- Exit dialog

class ExitDialogOwner : public LayoutOwner {
 public:
  explicit ExitDialogOwner(std::weak_ptr<BaseView> v) : view(std::move(v)) {
    declareOutlet("libao", libao);
    declareOutlet("laba", laba);
    declareOutlet("nodeMinigame", nodeMinigame);
    declareOutlet("nodePay", nodePay);
    declareCallback("onPressCancel", std::function<void()>([this] { close(); }));
    declareCallback("onPressLibao", std::function<void()>([this] { onPressLibao(); }));
    declareCallback("onPressYao", std::function<void()>([this] { onPressYao(); }));
    declareCallback("onPressConfirm", std::function<void()>([this] { onPressConfirm(); }));
  }

  void onAssignVars() override {
    if (libao) libao->setTouchHandler([](engine::TouchPhase, engine::Vec2) { return false; });
    if (pluginHooks().distribution("nominigame")) {
      if (nodeMinigame) nodeMinigame->setVisible(false);
      if (nodePay) nodePay->setPositionX(0);
    } else if (laba) {
      laba->setTouchHandler([](engine::TouchPhase, engine::Vec2) { return true; });
    }
  }

  void close() { closeBoxOf(view, this); }
  void onPressLibao() {
    close();
    if (!lobbyHooks().userHasLogined()) {
      qapMessageBox("暂未登录!", "提示");
    } else {
      lobbyHooks().showFreeCoinLayer();
    }
  }
  void onPressYao() {
    if (!lobbyHooks().userHasLogined()) {
      // A view shows one pop box: the message replaces this dialog.
      qapMessageBox("暂未登录!", "提示");
      return;
    }
    int id = lobbyHooks().defaultminigameid();
    bool has = miniGameHooks().hasMiniGame(id);
    close();
    if (!has) {
      qapMessageBox("暂未开放", "提示");
    } else {
      lobbyHooks().startMiniGame(id);
    }
  }
  void onPressConfirm() {
    close();
    echoInfo("will exit game!!!");
    appController().endApplication();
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
    declareCallback("onPressConfirm", std::function<void()>([this] { finish(false); }));
    declareCallback("onPressBack", std::function<void()>([this] { finish(true); }));
  }

  void finish(bool back);

  int gameType;
  int level;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Sprite> spriteNoTipAgain;
};

void goOnLaiZi(int gameType, int level) {
  if (gameType == 0) {
    auto v = currentView();
    if (!v || !v->ctrller || !v->ctrller->initRobotInfo(1)) echoError("showLaiZiTips: no offline table to start");
  } else {
    lobbyHooks().startGameByTypLevel2(gameType, level);
  }
}

void LaiZiTipOwner::finish(bool back) {
  platform::UserDefaults::instance().setBool(kLaiZiTipKey, spriteNoTipAgain && spriteNoTipAgain->isVisible());
  int type = gameType, lvl = level;
  closeBoxOf(view, this);  // this owner may be gone now
  if (back && type == 0) {
    auto v = currentView();
    auto table = v ? std::dynamic_pointer_cast<BaseGameLogic>(v->logic) : nullptr;
    if (!table || !table->showWanFa()) echoError("showLaiZiTips: no rule choice to reopen");
    return;
  }
  goOnLaiZi(type, lvl);
}

// ---- Titled message box (default owner)

class DefaultMessageRstBox : public LayoutOwner {
 public:
  DefaultMessageRstBox(Json d, std::weak_ptr<BaseView> v) : data(std::move(d)), view(std::move(v)) {
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("labelContent", labelContent);
    declareCallback("onPressClose", std::function<void()>([this] { close(); }));
  }
  void onAssignVars() override {
    if (labelTitle) labelTitle->setString(getString(data, "title"));
    if (labelContent) labelContent->setString(getString(data, "content"));
  }
  void close() {
    if (auto v = view.lock()) {
      if (v->currentPopBox.get() == this) v->closePopBox();
    }
  }
  void onClosePopBox() override {
    baseAudio().playSound("audio_menu");
    if (auto v = view.lock()) {
      if (v->popChildren.get() == this) v->popChildren.reset();  // may destroy this owner: last step
    }
  }

  Json data;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Label> labelTitle, labelContent;
};

MessageRstBoxFactory& messageRstBoxFactory() {
  static MessageRstBoxFactory f;
  return f;
}

std::weak_ptr<engine::Node>& topTipsSlot() {
  static std::weak_ptr<engine::Node> n;
  return n;
}

std::map<const BaseView*, std::weak_ptr<engine::Node>>& nodeTipsMap() {
  static std::map<const BaseView*, std::weak_ptr<engine::Node>> m;
  return m;
}

}  // namespace

// ---- Public services

void confirmBox(const ConfirmBoxOptions& options) {
  auto view = currentView();
  if (!view) {
    echoError("confirmBox: no page to show it on: %s", options.msg.value_or(""));
    return;
  }
  auto owner = std::make_shared<ConfirmBoxOwner>(options, view);
  view->showPopBoxCCB("interfaces/TanChu.ccbi", owner, options.clickMaskToClose, 0);
}

void alertbox(const std::string& msg, int) {
  ConfirmBoxOptions o;
  o.buttonCount = 1;
  o.msg = msg;
  confirmBox(o);
}

void gameExit() {
  auto view = currentView();
  if (!view) return;
  view->showPopBoxCCB("interfaces/TuiChu.ccbi", std::make_shared<ExitDialogOwner>(view), false, 0);
}

void confirmExit() {
  if (appController().isForceUpgrade()) return;
  SceneManager* sm = SceneManager::current();
  if (appController().inGamelist() != -1 && sm && sm->currentPage && sm->currentPage->pageName == "LobbyScene" &&
      sm->currentPage->view) {
    sm->currentPage->view->onPressGameBack();
    return;
  }
  if (pluginHooks().distribution("thirdplatformexitpage")) {
    pluginHooks().confirmExit();
    return;
  }
  gameExit();
}

void showLaiZiTips(int gameType, int level) {
  if (platform::UserDefaults::instance().getBool(kLaiZiTipKey, false)) {
    goOnLaiZi(gameType, level);
    return;
  }
  auto view = currentView();
  if (!view) {
    goOnLaiZi(gameType, level);
    return;
  }
  view->showPopBoxCCB("interfaces/LaiZiTiShi.ccbi", std::make_shared<LaiZiTipOwner>(gameType, level, view), false, 0);
  if (view->nodePopBox) {
    const auto& m = director().metrics();
    view->nodePopBox->setPosition(m.cx, m.cy);
  }
}

void showTips(const std::shared_ptr<BaseView>& owner, int kind, const std::vector<std::string>& lines,
              const std::string& title, std::optional<float>, std::optional<float>, std::optional<engine::Size> sizeArg) {
  if (!owner || !owner->rootNode) return;
  const auto& m = director().metrics();
  auto mask = makeFullScreenMask("images/bg.png");
  owner->rootNode->addChild(mask);
  nodeTipsMap()[owner.get()] = mask;
  const BaseView* key = owner.get();
  std::weak_ptr<engine::Node> weakMask = mask;
  const bool plain = MAIN_GAME_ID == 13;
  auto start = std::make_shared<engine::Vec2>();
  mask->setTouchHandler(
      [weakMask, key, start, plain](engine::TouchPhase phase, engine::Vec2 p) {
        if (phase == engine::TouchPhase::Began) {
          *start = p;
          return true;
        }
        if (phase != engine::TouchPhase::Ended) return true;
        // A touch that moved is a scroll of the list, not a close.
        if (!plain && std::abs(p.x - start->x) + std::abs(p.y - start->y) > 30) return true;
        if (auto mk = weakMask.lock()) mk->removeFromParent(true);
        nodeTipsMap().erase(key);
        return true;
      },
      0, true);

  if (plain) {
    auto panel = engine::Scale9Sprite::create("images/TongYong/list_btn_lan1.png");
    panel->setPreferredSize(engine::Size(400, 120));
    panel->setPosition(m.cx, m.cy);
    mask->addChild(panel);
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    auto label = engine::Label::create(text, "Helvetica", 28);
    label->setDimensions(engine::Size(400, 120));
    label->setHorizontalAlignment(engine::TextHAlignment::Left);
    label->setVerticalAlignment(engine::TextVAlignment::Top);
    label->setPosition(200, 60);
    panel->addChild(label);
    return;
  }

  engine::Size size = sizeArg.value_or(engine::Size(600, 400));
  auto panel = engine::Scale9Sprite::create("images/TanChu/popup_bg_qianhong.png");
  panel->setPreferredSize(size);
  panel->setPosition(m.cx, m.cy);
  mask->addChild(panel);
  auto titleLabel = engine::Label::create(title, "Helvetica", 30);
  titleLabel->setTextColor(engine::Color3B(218, 128, 128));
  titleLabel->setAnchorPoint({0.5f, 1});
  titleLabel->setPosition(size.width / 2, size.height - 5);
  panel->addChild(titleLabel);

  engine::Size area(size.width - 10, size.height - 36);
  auto holder = engine::Node::create();
  holder->setContentSize(area);
  holder->setPosition(5, 5);
  panel->addChild(holder);
  auto data = std::make_shared<std::vector<std::string>>(lines);
  TabViewHandlers h;
  h.numberOfCellsInTableView = [data](engine::TableView*) { return int(data->size()); };
  h.cellSizeForTable = [area](engine::TableView*, int) { return engine::Size(area.width, 32); };
  h.tableCellAtIndex = [data, area](engine::TableView* tv, int idx) -> std::shared_ptr<engine::Node> {
    auto cell = engine::TableViewCell::create();
    auto label = engine::Label::create((*data)[size_t(idx)], "Helvetica", 28);
    label->setTextColor(engine::Color3B(219, 128, 128));
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(0, 16);
    cell->addChild(label);
    return cell;
  };
  createTabView(holder, area, Json(kind), Json(lines), h);
}

std::shared_ptr<engine::Node> nodeTipsOf(const BaseView* owner) {
  auto it = nodeTipsMap().find(owner);
  return it == nodeTipsMap().end() ? nullptr : it->second.lock();
}

void showVersion(const std::shared_ptr<BaseView>& owner) {
  std::string env = "正式环境";
  if (PLUGIN_ENV == ENV_TEST) env = "测试环境";
  if (PLUGIN_ENV == ENV_MIRROR) env = "镜像环境";
  std::string text = formatLine("[INFO] # %s%s on %s ;\n[INFO] # DV:%s; PV:%d; FWV:%d;\n", appController().packageName(),
                                SHOW_VERSION, env, VERSION, CASINO_VERSION_DEFAULT, pluginHooks().frameworkVersion());
  for (const auto& p : pluginHooks().plugins()) {
    text += formatLine("[INFO] # %s on SDK %s-%s \n", p.name, p.sdkVersion, p.pluginVersion);
  }
  for (const auto& g : miniGameHooks().catalogue()) {
    text += formatLine("[INFO] # gameID:%d on %s:%s\n", g.gameId, g.gameName, g.version);
  }
  showTips(owner, 1, split(text, "\n"), "游戏版本信息", std::nullopt, std::nullopt, director().metrics().size);
}

void showTopTips(const std::string& text) {
  if (auto old = topTipsSlot().lock()) {
    old->stopAllActions();
    old->removeFromParent(true);
  }
  topTipsSlot().reset();
  SceneManager* sm = SceneManager::current();
  std::shared_ptr<engine::Node> scene = (sm && sm->currentPage) ? sm->currentPage->scene : nullptr;
  if (!scene) scene = director().getRunningScene();
  if (!scene) {
    echoInfo("showTopTips: no scene: %s", text);
    return;
  }
  const auto& m = director().metrics();
  auto node = engine::Node::create();
  node->setPosition(m.cx, m.height + 20);
  node->addChild(engine::Sprite::create("images/DaTing/lobby_bg_gonggao.png"));
  auto label = engine::Label::createWithSystemFont(text, 28);
  label->setTextColor(engine::Color3B(254, 254, 254));
  node->addChild(label, 1);
  scene->addChild(node);
  topTipsSlot() = node;
  std::weak_ptr<engine::Node> weak = node;
  node->runAction(engine::Sequence::create(
      engine::EaseExponentialOut(engine::MoveTo::create(0.5, engine::Vec2(m.cx, m.height - 20))),
      engine::DelayTime::create(5.0),
      engine::EaseExponentialOut(engine::MoveTo::create(0.5, engine::Vec2(m.cx, m.height + 20))),
      engine::CallFunc::create([weak] {
        auto n = weak.lock();
        if (topTipsSlot().lock() == n) topTipsSlot().reset();
        if (n) n->removeFromParent(true);
      })));
}

std::shared_ptr<engine::Node> topTips() { return topTipsSlot().lock(); }

void setMessageRstBoxFactory(MessageRstBoxFactory factory) { messageRstBoxFactory() = std::move(factory); }

void showMessageRstBox(const Json& data, int maskKind, int z) {
  auto view = currentView();
  if (!view) return;
  std::shared_ptr<LayoutOwner> owner;
  if (messageRstBoxFactory()) owner = messageRstBoxFactory()(data, view);
  if (!owner) owner = std::make_shared<DefaultMessageRstBox>(data, view);
  view->popChildren = owner;
  view->showPopBoxCCB("interfaces/MessageRstBox.ccbi", owner, true, maskKind, z);
}
