/*
 * Builds a page's view and controller from registered factories, shows them as a scene, a pop-up
 * or a child of a node, and takes them down again. Creation binds the two halves to each other and
 * to the logic, then loads the layout. A scene page is run when its enter transition finishes,
 * while the other ways run it as soon as it is attached. Removal drops the view and the controller
 * but not the page object, so code that follows a hook has to test both for null again.
 */
#include "qapFW/ui/BasePage.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/NodeData.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

// ---- Registry

PageRegistry& PageRegistry::instance() {
  // A reference to the services' own slot, so the registry made here is the one later calls find.
  auto& slot = qap::services().pages;
  if (!slot) slot = std::make_shared<PageRegistry>();
  return *slot;
}

void PageRegistry::add(const std::string& moduleName, const std::string& pageName, ViewFactory view,
                       CtrllerFactory ctrller) {
  // A second add for the same pair replaces the first entry.
  entries_[{moduleName, pageName}] = Entry{std::move(view), std::move(ctrller)};
}

bool PageRegistry::has(const std::string& moduleName, const std::string& pageName) const {
  return entries_.count({moduleName, pageName}) > 0;
}

std::vector<std::pair<std::string, std::string>> PageRegistry::pages() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, entry] : entries_) out.push_back(key);
  return out;
}

void PageRegistry::remove(const std::string& moduleName, const std::string& pageName) {
  entries_.erase({moduleName, pageName});
}

BaseViewPtr PageRegistry::makeView(const std::string& moduleName, const std::string& pageName,
                                   const Json& initParam) const {
  auto it = entries_.find({moduleName, pageName});
  if (it != entries_.end() && it->second.view) {
    // A factory that returns null falls through to the base view, just like a missing entry.
    if (auto v = it->second.view(pageName, moduleName, initParam)) return v;
  }
  echoError("no view %s.views.%s: using the base view", moduleName, pageName);
  return std::make_shared<BaseView>(pageName, moduleName, initParam);
}

BaseCtrllerPtr PageRegistry::makeCtrller(const std::string& moduleName, const std::string& pageName,
                                         const Json& initParam) const {
  auto it = entries_.find({moduleName, pageName});
  if (it != entries_.end() && it->second.ctrller) {
    if (auto c = it->second.ctrller(pageName, moduleName, initParam)) return c;
  }
  echoError("no controller %s.ctrllers.%s: using the base controller", moduleName, pageName);
  return std::make_shared<BaseCtrller>(pageName, moduleName, initParam);
}

// ---- Construction

void BasePage::resetDisplay(engine::Size baseSize) {
  engine::director().setDesignBaseSize(baseSize.width, baseSize.height);
}

std::shared_ptr<BasePage> BasePage::create(std::shared_ptr<LogicBus> logic, const std::string& pageName,
                                           const std::string& moduleName, PageOptions options) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<BasePage> page(new BasePage());
  page->pageName = pageName;
  page->moduleName = moduleName;
  page->logic = logic;
  if (options.ccbController.empty()) options.ccbController = pageName;
  // Views and controllers get an object or an array: null or 5, for example, becomes {}.
  if (!options.initParam.is_object() && !options.initParam.is_array()) options.initParam = Json::object();
  page->cback = options.cback;

  page->view = PageRegistry::instance().makeView(moduleName, pageName, options.initParam);
  page->ctrller = PageRegistry::instance().makeCtrller(moduleName, pageName, options.initParam);
  // Both halves and the logic are bound before the layout loads, because the onDidLoad hooks below
  // may already use them.
  page->view->bindCtrller(page->ctrller);
  page->view->page = page;
  page->ctrller->bindView(page->view);
  page->ctrller->running = false;
  page->view->bindLogic(logic);
  page->ctrller->logic = logic;

  page->slideIn = options.slideIn;
  page->targetX = options.targetX;
  page->targetY = options.targetY;

  page->isPortrait = options.isPortrait;
  // A width or height that is not positive falls back to 1920 or 1080.
  const engine::Size design(float(DESIGN_WIDTH > 0 ? DESIGN_WIDTH : 1920), float(DESIGN_HEIGHT > 0 ? DESIGN_HEIGHT : 1080));
  if (options.isPortrait) {
    // Portrait is tested first and so wins over the mini-game size: 1920 x 1080 becomes 1080 x
    // 1920, and a design that is upright already stays as it is.
    resetDisplay(engine::Size(std::min(design.width, design.height), std::max(design.width, design.height)));
  } else if (qap::lobby().isMiniGameForScreen()) {
    resetDisplay(engine::Size(1136, 640));
  } else {
    resetDisplay(design);
  }

  // The root's node data gets a weak reference, so a root that outlives the page does not keep the
  // controller alive.
  std::weak_ptr<BaseCtrller> weakCtrller = page->ctrller;
  if (options.pageType == PAGE_TYP_CCB) {
    page->view->rootNode = loadLayoutForOwner(options.ccbFileName, page->view, options.ccbController);
    if (!page->view->rootNode) {
      echoError("page %s: layout %s not loaded", pageName, options.ccbFileName);
      // An empty layer takes the layout's place, so the page can still be shown and removed.
      page->view->rootNode = engine::Layer::create();
    }
    qap::setNodeData(*page->view->rootNode, kCtrllerKey, weakCtrller);
    page->view->onDidLoadFromCCB();
  } else {
    page->view->rootNode = options.isCodeScene ? std::shared_ptr<engine::Node>(engine::Layer::create()) : engine::Node::create();
    qap::setNodeData(*page->view->rootNode, kCtrllerKey, weakCtrller);
    page->view->onDidLoadFromCode();
  }
  // Moved last, since the steps above still read the options.
  page->options = std::move(options);
  return page;
}

BasePage::~BasePage() = default;

// ---- Scene page

void BasePage::enterScene(bool blockArg) {
  if (!view || !view->rootNode) {
    echoError("enterScene %s: the page was removed", pageName);
    return;
  }
  isScene = true;
  scene = engine::Scene::create();
  scene->setName(pageName);
  scene->addChild(view->rootNode);
  // The page owns the scene and the scene owns this listener; a strong reference here would be a
  // cycle that keeps both alive.
  std::weak_ptr<BasePage> weak = weak_from_this();
  scene->addNodeEventListener([weak](engine::NodeEvent e) {
    if (auto self = weak.lock()) self->onSceneEvent(e);
  });
  qap::plugins().logEventBegin(analyticsKey());
  SceneManager* sm = SceneManager::current();
  if (!sm) {
    echoError("enterScene %s: no scene manager", pageName);
    return;
  }
  sm->enterScene(shared_from_this(), blockArg);
}

void BasePage::onSceneEvent(engine::NodeEvent e) {
  switch (e) {
    case engine::NodeEvent::EnterTransitionDidFinish:
      onEntryFinished();
      break;
    case engine::NodeEvent::Exit:
    case engine::NodeEvent::Cleanup:
      // Both events lead here; a second call finds view and controller null and skips their
      // teardown.
      removeOnExit();
      break;
    default:
      break;
  }
}

void BasePage::onEntryFinished() {
  // The hooks below may remove the page and drop other references to it; this one keeps it alive
  // to the end of the method.
  auto keep = shared_from_this();
  SceneManager* sm = SceneManager::current();
  if (view && view->rootNode) {
    std::weak_ptr<BasePage> weak = keep;
    view->rootNode->setKeyHandler([weak](engine::KeyCode key) {
      if (auto self = weak.lock()) self->onKeypad(int(key));
    });
    view->rootNode->setKeypadEnabled(true);
    isKeyPadListen = true;
    std::weak_ptr<BaseView> weakView = view;
    view->rootNode->setTouchHandler([weakView](engine::TouchPhase phase, engine::Vec2 p) {
      auto v = weakView.lock();
      return v ? v->onTouch(engine::touchPhaseName(phase), p.x, p.y) : false;
    });
    view->rootNode->setTouchEnabled(true);
  }
  if (block && sm) sm->blockUI();
  // The UI is blocked before run, so the block is in place while the page sets itself up.
  run();
  if (cback) cback();
  // The replay follows run, where the controller registers its listeners; earlier, the held-back
  // events would find none of them. It also happens when the callback has removed the view.
  if ((!view || view->replaysHeldEvents()) && logic) logic->dispatchCachedEvent();
  if (ctrller) ctrller->onEnter();
  if (view) view->onFinishedTransition();
  // A hook above may have started the next scene change: that one keeps
  // holding events back until its own page has entered.
  if (sm && sm->currentPage.get() == this) sm->inTransition = false;
}

void BasePage::removeOnExit() {
  // An exception from a removal hook stops here, so it does not reach the engine's event dispatch
  // and the old page is still released below.
  try {
    removePage();
  } catch (const std::exception& e) {
    echoError("There are Error to BasePage on exit %s", e.what());
  }
  SceneManager* sm = SceneManager::current();
  if (sm && sm->oldPage && sm->oldPage->pageName == pageName) sm->oldPage.reset();
}

// ---- Pop-up page

void BasePage::addToScene(const PopUpOptions& popOptions) {
  isScene = false;
  SceneManager* sm = SceneManager::current();
  if (!sm) {
    echoError("addToScene %s: no scene manager", pageName);
    return;
  }
  // One pop-up per name: a second request leaves the open one as it is.
  if (sm->hasPopUp(pageName)) {
    echoInfo("pop-up %s is open already", pageName);
    return;
  }
  if (!view || !view->rootNode) return;
  if (qap::lobby().isMiniGameForScreen() && qap::modules().shrinksPopUpsForMiniGame(moduleName)) {
    // Multiplies the scale the root already has, so 0.5 becomes 0.3 rather than 0.6.
    view->rootNode->setScale(view->rootNode->getScaleX() * 0.6f, view->rootNode->getScaleY() * 0.6f);
  }
  auto keep = shared_from_this();
  // Not shown: it does not run either, so no listener of it is left behind.
  if (!sm->addToScene(keep, popOptions)) return;
  qap::plugins().logEventBegin(analyticsKey());
  run();
}

// Embeds the page in a node without the scene manager, so onAddToScene is called here directly
// before run.
void BasePage::addToTargetNode(const std::shared_ptr<engine::Node>& node) {
  if (!node || !view || !view->rootNode) return;
  node->addChild(view->rootNode);
  view->onAddToScene();
  run();
}

void BasePage::addToRootNode(const BaseViewPtr& other) {
  if (other) addToTargetNode(other->rootNode);
}

void BasePage::run() {
  // The view is set up first, so the controller's first requests and listeners meet a view that is
  // ready.
  if (view) view->onInitView();
  if (ctrller) {
    ctrller->run();
    ctrller->running = true;
  }
}

// ---- Removal

void BasePage::removePage() {
  // The scene manager may hold the last reference to this page and lets go of it below. Locking
  // the weak pointer gives null where shared_from_this would throw.
  auto keep = weak_from_this().lock();
  SceneManager* sm = SceneManager::current();
  qap::plugins().logEventEnd(analyticsKey());
  // Pop-ups lie over the scene and go with it; removing a pop-up page leaves the others open.
  if (sm && isScene) sm->removePopUps();
  if (sm) {
    // Only our own entry: a different pop-up of the same name stays listed.
    if (sm->popUp(pageName).get() == this) sm->forgetPopUp(pageName);
  }

  // A page is often removed from one of its own callbacks: view, controller
  // and root go on the next tick, not while that callback runs.
  platform::scheduler().scheduleOnce(0, [v = view, c = ctrller, r = view ? view->rootNode : nullptr] {});

  if (view) {
    BaseViewPtr v = view;
    v->unschedule();
    // Closed at once: closePopBox would wait for an action on the next frame, and the box may be
    // gone from the scene by then.
    if (v->currentPopBox) v->realClosePopBox();
    if (isBlockTouch && v->maskLayerColor) {
      v->maskLayerColor->removeAllNodeEventListeners();
      v->maskLayerColor->removeTouchHandler();
      v->maskLayerColor->removeFromParent(true);
      v->maskLayerColor.reset();
    }
    if (isKeyPadListen && v->rootNode) {
      v->rootNode->removeKeyHandler();
      isKeyPadListen = false;
    }
    // Both hooks run while the root and its children are still in place, so they can reach their
    // nodes.
    v->onPreRemovePage();
    v->onRemovePage();
    if (auto root = v->rootNode) {
      // Listeners go first, so the removal below cannot call them.
      root->removeAllNodeEventListeners();
      root->removeAllChildren(true);
      root->removeFromParent(true);
    }
    v->rootNode.reset();
    view.reset();
  }

  if (ctrller) {
    // The closure scheduled above holds the controller until the next tick; without this call it
    // would still receive logic events until then.
    ctrller->removeAllEvent();
    ctrller->running = false;
    ctrller.reset();
  }

  // The back key must still reach a pop-up that stays open.
  if (sm) {
    if (sm->currentPop.get() == this) sm->currentPop.reset();
    // Picks again after this page's own entries are gone, so that it cannot be chosen itself.
    sm->repickCurrentPop();
  }
}

// ---- Keys

void BasePage::onKeypad(int key) {
  auto code = engine::KeyCode(key);
  if (code == engine::KeyCode::Back) {
    onPressBackKey();
  } else if (code == engine::KeyCode::Menu) {
    if (view) view->onPressKeyMenu();
    // The debug panel answers only in test mode.
    if (IS_TEST_MODE.has_value()) qap::lobby().showDebugLayer();
  }
}

// Offers the back key in turn to the current pop-up, the owner of this view's pop box and the view
// itself; the first that takes it ends the search.
void BasePage::onPressBackKey() {
  auto keep = shared_from_this();
  SceneManager* sm = SceneManager::current();
  if (!sm || sm->inTransition) return;
  // While the current page's view has a box node on screen, the key does nothing.
  if (sm->currentPage && sm->currentPage->view && sm->currentPage->view->nodePopBox) return;
  if (sm->currentPop && sm->currentPop->view) {
    // A local reference, because onPressBack may remove the pop-up and with it the page's hold on
    // the view.
    BaseViewPtr popView = sm->currentPop->view;
    if (popView->onPressBack()) return;
  }
  if (!view) return;
  // Reached for an owner without a box node, such as one set by addMaskLayer. If it does not
  // handle back, it is told to exit.
  if (auto owner = view->currentPopBox) {
    if (!owner->onPressBack()) owner->onPressExit();
    return;
  }
  view->onPressKeyBack();
}
