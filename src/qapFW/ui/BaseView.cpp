#include "qapFW/ui/BaseView.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

std::shared_ptr<engine::Scale9Sprite> makeFullScreenMask(const std::string& image) {
  const auto& m = engine::director().metrics();
  auto mask = engine::Scale9Sprite::create(image);
  mask->setPreferredSize(m.size);
  mask->setAnchorPoint({0.5f, 0.5f});
  mask->setPosition(m.cx, m.cy);
  return mask;
}

namespace {

// The full-screen mask under a pop box: it takes every touch, and with
// closeOnTouch the end of a touch closes the view's pop box.
std::shared_ptr<engine::Scale9Sprite> popBoxMask(const std::string& image, std::weak_ptr<BaseView> view,
                                                 bool closeOnTouch, bool logTouches) {
  auto mask = makeFullScreenMask(image);
  mask->setTouchHandler(
      [view, closeOnTouch, logTouches](engine::TouchPhase phase, engine::Vec2) {
        if (phase == engine::TouchPhase::Began) return true;
        if (logTouches) echoInfo("%s:MASK!", engine::touchPhaseName(phase));
        if (closeOnTouch) {
          if (auto self = view.lock()) self->closePopBox();
        }
        return true;
      },
      0, true);
  return mask;
}

}  // namespace

bool BaseView::bindCtrller(const std::shared_ptr<BaseCtrller>& c) {
  ctrller = c;
  return true;
}

bool BaseView::bindLogic(const std::shared_ptr<LogicBus>& l) {
  logic = l;
  return true;
}

void BaseView::logWrongKind(const char* what) const {
  echoError("%s: the view's %s is of another kind; the view reads none", pageName, what);
}

BaseView::BaseView(std::string pageName_, std::string moduleName_, Json initParam_)
    : pageName(std::move(pageName_)), moduleName(std::move(moduleName_)), initParam(std::move(initParam_)) {}

BaseView::~BaseView() = default;

// ---- Pop boxes

void BaseView::showPopBoxCCB(const std::string& layoutFile, const std::shared_ptr<LayoutOwner>& ownerArg,
                             bool closeOnMaskTouch, int maskKind, int z, const std::string& parentKind) {
  if (currentPopBox) realClosePopBox();
  // A box always has an owner, so that it can be closed again.
  std::shared_ptr<LayoutOwner> owner = ownerArg ? ownerArg : std::make_shared<LayoutOwner>();
  auto box = loadLayoutForOwner(layoutFile, owner);
  if (!box) {
    echoError("showPopBoxCCB: %s not loaded", layoutFile);
    return;
  }
  nodePopBox = box;

  auto mask = popBoxMask(maskKind == 1 ? "images/null.png" : "images/bg.png", weak_from_this(), closeOnMaskTouch, true);
  popBoxMask_ = mask;

  const auto& m = engine::director().metrics();
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(m.cx, m.cy);
  // The box claims its own touches so they never reach the mask.
  std::weak_ptr<engine::Node> weakBox = box;
  box->setTouchHandler(
      [weakBox](engine::TouchPhase phase, engine::Vec2 p) {
        if (phase != engine::TouchPhase::Began) return true;
        auto b = weakBox.lock();
        if (!b) return false;
        if (!b->getContentSize().empty()) return b->containsWorldPoint(p);
        for (const auto& c : b->getChildren()) {
          if (c->isVisible() && c->containsWorldPoint(p)) return true;
        }
        return false;
      },
      0, true);

  owner->onAssignVars();
  owner->onAddToScene();

  std::shared_ptr<engine::Node> parent;
  if (parentKind == "rootNode") parent = rootNode;
  // The scene that holds this view (it may not run yet while it enters).
  if (!parent && rootNode && rootNode->getRoot()) parent = rootNode->getRoot()->shared_from_this();
  if (!parent) parent = engine::director().getRunningScene();
  if (!parent) parent = rootNode;
  if (!parent) {
    echoError("showPopBoxCCB: nothing to show %s on", layoutFile);
    nodePopBox.reset();
    popBoxMask_.reset();
    return;
  }
  parent->addChild(mask, z >= 0 ? z : 65533);
  parent->addChild(box, z >= 0 ? z + 1 : 65534);
  currentPopBox = owner;
  closing_ = false;
}

void BaseView::realClosePopBox() {
  if (!currentPopBox) return;
  if (nodePopBox) {
    nodePopBox->removeFromParent(true);
    nodePopBox.reset();
  }
  if (popBoxMask_) {
    popBoxMask_->removeAllNodeEventListeners();
    popBoxMask_->removeFromParent(true);
    popBoxMask_.reset();
  }
  std::shared_ptr<LayoutOwner> owner = std::move(currentPopBox);
  currentPopBox.reset();
  closing_ = false;
  owner->onClosePopBox();
  // The box is often closed from one of its owner's own callbacks: the owner
  // goes on the next tick, not while that callback runs.
  platform::scheduler().scheduleOnce(0, [owner] {});
}

void BaseView::closePopBox() {
  if (!currentPopBox) return;
  if (!nodePopBox) {
    realClosePopBox();
    return;
  }
  if (closing_) return;  // closing twice in one frame closes once
  closing_ = true;
  std::weak_ptr<BaseView> weak = weak_from_this();
  std::weak_ptr<LayoutOwner> owner = currentPopBox;
  nodePopBox->runAction(engine::NextFrame::create([weak, owner] {
    auto self = weak.lock();
    // Only the box this close was asked for.
    if (self && self->currentPopBox && self->currentPopBox == owner.lock()) self->realClosePopBox();
  }));
}

void BaseView::addMaskLayer(const std::shared_ptr<LayoutOwner>& owner, bool closeOnMaskTouch) {
  // The open box goes at once: a close deferred to the next frame would find
  // the new owner in place and leave the old box and its mask on the screen.
  if (currentPopBox) realClosePopBox();
  auto mask = popBoxMask("images/bg.png", weak_from_this(), closeOnMaskTouch, false);
  if (rootNode) rootNode->addChild(mask);
  popBoxMask_ = mask;
  currentPopBox = owner;
}

void BaseView::setCurrentPopBox(const std::shared_ptr<LayoutOwner>& owner) { currentPopBox = owner; }

// ---- Keys

void BaseView::onPressKeyBack() {
  SceneManager* sm = SceneManager::current();
  if (sm && (sm->inTransition || sm->inBlockUI)) return;
  if (auto game = qap::modules().runningTable()) {
    if (game->gamePage) {
      game->judgeExitGame();
      return;
    }
  }
  if (onPressHomeBack()) return;
  if (!onPressBack()) onPressExit();
}

// ---- Small services

void BaseView::showVipIcon(const std::shared_ptr<engine::Sprite>& sprite, int level, int kind) {
  if (!sprite) return;
  if (qap::plugins().distribution("novip") || level <= 0) {
    sprite->setVisible(false);
    return;
  }
  if (level > 12) level = 12;
  std::string file = (kind == 0 ? "images/VIP/viplblx" : "images/VIP/viplbl") + std::to_string(level) + ".png";
  sprite->setTexture(file);
  sprite->setVisible(true);
}

void BaseView::SliderMoveAction(const std::shared_ptr<engine::Node>& node, std::optional<float> x,
                                std::optional<float> y, double duration, std::function<void()> callback) {
  if (!node) return;
  engine::Vec2 to(x.value_or(node->getPositionX()), y.value_or(node->getPositionY()));
  // The tab sliders jump to their place: the move always takes no time.
  node->runAction(engine::Sequence::create(engine::EaseExponentialOut(engine::MoveTo::create(0, to)),
                                           engine::CallFunc::create([callback] {
                                             if (callback) callback();
                                           })));
}
