/*
 * Shows the framework's confirm box, message box, list tips, version panel and top tip. The two
 * boxes are layout owners: their constructors declare names, the view gets the owner with a layout
 * file, and onAssignVars fills the bound nodes from the caller's data. The tips are built in code
 * and added straight to a view's root or to a scene. The message box factory and the top tip now
 * showing share one state object in the services. Views and tip nodes are held weakly, so code
 * that runs later locks them first and does nothing when they are gone.
 */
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
#include "qapFW/ui/DialogArt.h"
#include "engine/Touch.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/NodeData.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"

using engine::director;

namespace {

BaseViewPtr currentView() { return currentPageView(); }
void closeBoxOf(const std::weak_ptr<BaseView>& view, const LayoutOwner* owner) { closePopBoxOf(view, owner); }

// ---- Confirm box

class ConfirmBoxOwner : public LayoutOwner {
 public:
  // The strings are the names bound against the layout that confirmBox loads, so a rename has to
  // be made in both places.
  ConfirmBoxOwner(ConfirmBoxOptions o, std::weak_ptr<BaseView> v) : opts(std::move(o)), view(std::move(v)) {
    declareOutlet("labelTips", labelTips);
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("tanChuNode", tanChuNode);
    declareOutlet("btnConfirm", btnConfirm);
    declareOutlet("BtnCancel", BtnCancel);
    declareCallback("onPressConfirm", &ConfirmBoxOwner::onConfirm);
    declareCallback("onPressCancel", &ConfirmBoxOwner::onCancel);
  }

  // Runs on bound outlets and tests each one before use. An option left unset keeps the text or
  // size the layout came with.
  void onAssignVars() override {
    if (tanChuNode && qap::lobby().isMiniGameForScreen()) tanChuNode->setScale(0.6f);
    // An empty title would leave a blank button: the layout's "确定" and
    // "取消" stay then.
    auto titled = [](const std::optional<Json>& t) { return t && !t->is_null() && !asString(*t).empty(); };
    if (titled(opts.btnConfirmTitle) && btnConfirm) reSetControlButtonTitle(btnConfirm.get(), *opts.btnConfirmTitle);
    if (titled(opts.btnCancelTitle) && BtnCancel) reSetControlButtonTitle(BtnCancel.get(), *opts.btnCancelTitle);
    if (labelTips && opts.msg) labelTips->setString(*opts.msg);
    if (labelTips && opts.msgSize) labelTips->setFontSize(*opts.msgSize);
    if (labelTitle && opts.title) labelTitle->setString(*opts.title);
    // With one button, confirm moves to the middle: in a parent 500 wide its x becomes 250. The
    // centre anchor is needed for that x to be the button's middle; its y stays as laid out.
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
        close->setBackgroundImageForState(qap::dialogArt().closeButton, st);
      }
      close->setPreferredSize(engine::Size(50, 50));
      close->setPosition(230, 139);
      // The small button counts as cancel, so it runs callbackCancel and follows closeWhenClick
      // too. The handler keeps a bare pointer to this owner, which must therefore live as long as
      // the button can be pressed.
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
    // Closing comes before the callback because closeBoxOf acts only while this box is the current
    // one. If the callback opened another box first, the test would fail and this box would not be
    // closed here. The owner may be gone after this line, so only the local copy is used below.
    if (opts.closeWhenClick) closeBoxOf(view, this);
    if (keepCb) keepCb();
  }
};

// ---- Titled message box (default owner)

class DefaultMessageRstBox : public LayoutOwner {
 public:
  DefaultMessageRstBox(Json d, std::weak_ptr<BaseView> v) : data(std::move(d)), view(std::move(v)) {
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("labelContent", labelContent);
    declareCallback("onPressClose", [this] { close(); });
  }
  void onAssignVars() override {
    if (labelTitle) labelTitle->setString(getString(data, "title"));
    if (labelContent) labelContent->setString(getString(data, "content"));
  }
  // Acts only while this box is still the view's current one, so a late press can't close a box
  // that replaced it.
  void close() {
    if (auto v = view.lock()) {
      if (v->currentPopBox.get() == this) v->closePopBox();
    }
  }
  // Drops the reference showMessageRstBox stored in popChildren. The identity test leaves it alone
  // when it already belongs to a newer box.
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

// What the dialogs keep between calls, in the framework's one home.
struct DialogState {
  MessageRstBoxFactory messageRstBoxFactory;
  // Weak, since the scene owns the strip: once the scene drops it, this reads as no tip.
  std::weak_ptr<engine::Node> topTips;
};

DialogState& dialogState() {
  // The state is made on first use. The cast below is unchecked, so nothing but a DialogState may
  // be put in this slot.
  auto& slot = qap::services().dialogs;
  if (!slot) slot = std::make_shared<DialogState>();
  return *std::static_pointer_cast<DialogState>(slot);
}

MessageRstBoxFactory& messageRstBoxFactory() { return dialogState().messageRstBoxFactory; }
std::weak_ptr<engine::Node>& topTipsSlot() { return dialogState().topTips; }

// The node-data key of a view's list tip (kept on the view's root).
const char* kNodeTipsKey = "nodeTips";

}  // namespace

// ---- Public services

BaseViewPtr currentPageView() {
  SceneManager* sm = SceneManager::current();
  if (!sm || !sm->currentPage) return nullptr;
  return sm->currentPage->view;
}

// The owner pointer is only compared, never followed, so a call for a box that is no longer
// current does nothing.
void closePopBoxOf(const std::weak_ptr<BaseView>& view, const LayoutOwner* owner) {
  if (auto v = view.lock()) {
    if (v->currentPopBox.get() == owner) v->realClosePopBox();
  }
}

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

// The two unnamed floats are ignored. The plain form also ignores kind, title and size.
void showTips(const std::shared_ptr<BaseView>& owner, int kind, const std::vector<std::string>& lines,
              const std::string& title, std::optional<float>, std::optional<float>, std::optional<engine::Size> sizeArg) {
  if (!owner || !owner->rootNode) return;
  const auto& m = director().metrics();
  auto mask = makeFullScreenMask("images/bg.png");
  owner->rootNode->addChild(mask);
  // Lets nodeTipsOf find the tip from its view. The entry is weak, so the node tree alone decides
  // how long the mask lives.
  qap::setNodeData(*owner->rootNode, kNodeTipsKey, std::weak_ptr<engine::Node>(mask));
  std::weak_ptr<engine::Node> weakRoot = owner->rootNode;
  std::weak_ptr<engine::Node> weakMask = mask;
  const bool plain = MAIN_GAME_ID == 13;
  // Shared, because the position stored when a touch begins must still be there in the later call
  // that ends it.
  auto start = std::make_shared<engine::Vec2>();
  mask->setTouchHandler(
      [weakMask, weakRoot, start, plain](engine::TouchPhase phase, engine::Vec2 p) {
        if (phase == engine::TouchPhase::Began) {
          *start = p;
          return true;
        }
        // Only the end of a touch can close the tip. Movement is the sum of both axes: 20 across
        // and 15 up make 35, over 30, so the tip stays, while exactly 30 still closes it. The
        // plain form has no list to scroll and closes on any release.
        if (phase != engine::TouchPhase::Ended) return true;
        // A touch that moved is a scroll of the list, not a close.
        if (!plain && std::abs(p.x - start->x) + std::abs(p.y - start->y) > 30) return true;
        if (auto mk = weakMask.lock()) mk->removeFromParent(true);
        if (auto root = weakRoot.lock()) qap::eraseNodeData(*root, kNodeTipsKey);
        return true;
      },
      0, true);

  if (plain) {
    auto panel = engine::Scale9Sprite::create(qap::dialogArt().plainTipsPanel);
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
  auto panel = engine::Scale9Sprite::create(qap::dialogArt().titledTipsPanel);
  panel->setPreferredSize(size);
  panel->setPosition(m.cx, m.cy);
  mask->addChild(panel);
  auto titleLabel = engine::Label::create(title, "Helvetica", 30);
  titleLabel->setTextColor(engine::Color3B(218, 128, 128));
  titleLabel->setAnchorPoint({0.5f, 1});
  titleLabel->setPosition(size.width / 2, size.height - 5);
  panel->addChild(titleLabel);

  // For the default 600 by 400 panel this gives 590 by 364. Placed at 5,5 the list ends at height
  // 369, which leaves 31 for the title above it.
  engine::Size area(size.width - 10, size.height - 36);
  auto holder = engine::Node::create();
  holder->setContentSize(area);
  holder->setPosition(5, 5);
  panel->addChild(holder);
  // A shared copy, because the table handlers are kept after this call returns and the caller's
  // vector may be gone by then.
  auto data = std::make_shared<std::vector<std::string>>(lines);
  TabViewHandlers h;
  h.numberOfCellsInTableView = [data](engine::TableView*) { return int(data->size()); };
  h.cellSizeForTable = [area](engine::TableView*, int) { return engine::Size(area.width, 32); };
  // Builds a new cell for each request. The index is used unchecked, so it must stay below the
  // count given above. The label's y of 16 is the middle of the 32-high row.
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

// Gives null for a null owner, when no tip was recorded, and when the recorded mask no longer
// exists.
std::shared_ptr<engine::Node> nodeTipsOf(const BaseView* owner) {
  auto* tips = owner ? qap::nodeData<std::weak_ptr<engine::Node>>(owner->rootNode.get(), kNodeTipsKey) : nullptr;
  return tips ? tips->lock() : nullptr;
}

void showVersion(const std::shared_ptr<BaseView>& owner) {
  std::string env = "正式环境";
  if (PLUGIN_ENV == ENV_TEST) env = "测试环境";
  if (PLUGIN_ENV == ENV_MIRROR) env = "镜像环境";
  // Each entry must end with a line break, since the text is split on it below and each piece
  // becomes one row.
  std::string text = formatLine("[INFO] # %s%s on %s ;\n[INFO] # DV:%s; PV:%d; FWV:%d;\n", qap::app().packageName(),
                                SHOW_VERSION, env, VERSION, CASINO_VERSION_DEFAULT, qap::plugins().frameworkVersion());
  for (const auto& p : qap::plugins().plugins()) {
    text += formatLine("[INFO] # %s on SDK %s-%s \n", p.name, p.sdkVersion, p.pluginVersion);
  }
  for (const auto& g : qap::miniGames().catalogue()) {
    text += formatLine("[INFO] # gameID:%d on %s:%s\n", g.gameId, g.gameName, g.version);
  }
  showTips(owner, 1, qap::split(text, "\n"), "游戏版本信息", std::nullopt, std::nullopt, director().metrics().size);
}

void showTopTips(const std::string& text) {
  // One top tip shows at a time. Stopping the old one's actions first keeps its closing step from
  // running later.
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
  node->addChild(engine::Sprite::create(qap::dialogArt().topTipsStrip));
  auto label = engine::Label::createWithSystemFont(text, 28);
  label->setTextColor(engine::Color3B(254, 254, 254));
  node->addChild(label, 1);
  scene->addChild(node);
  topTipsSlot() = node;
  std::weak_ptr<engine::Node> weak = node;
  // The strip starts 20 above the top edge, slides to 20 below it, waits and goes back, about 6
  // seconds in all. On a screen 720 high, y runs 740, 700, 740.
  node->runAction(engine::Sequence::create(
      engine::EaseExponentialOut(engine::MoveTo::create(0.5, engine::Vec2(m.cx, m.height - 20))),
      engine::DelayTime::create(5.0),
      engine::EaseExponentialOut(engine::MoveTo::create(0.5, engine::Vec2(m.cx, m.height + 20))),
      engine::CallFunc::create([weak] {
        auto n = weak.lock();
        // Clears the slot only if it still refers to this strip, so a newer tip stays recorded.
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
  // A factory may return null to decline, and the default box is then used. An empty factory has
  // the same effect.
  if (messageRstBoxFactory()) owner = messageRstBoxFactory()(data, view);
  if (!owner) owner = std::make_shared<DefaultMessageRstBox>(data, view);
  // Set before the box is shown, so the reference is in place whenever onClosePopBox comes to
  // release it.
  view->popChildren = owner;
  view->showPopBoxCCB("interfaces/MessageRstBox.ccbi", owner, true, maskKind, z);
}
