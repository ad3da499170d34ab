/*
 * Switches scene pages, keeps the list of pop-ups open over them and puts up the wait layer that
 * holds back touches. A pop-up enters through addToScene, which records it in popUps and as
 * currentPop, and leaves through removePopUp by name or through removePopUps when its page is no
 * longer the current one. The list order matters: its last entry becomes currentPop when the
 * present one closes. Scroll areas of the current page are switched off when a pop-up opens and on
 * again only once the list is empty. The wait layer is separate from this list, and there is one
 * at most.
 */
#include "qapFW/ui/SceneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/DialogArt.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

using engine::director;

// A key the record lacks keeps the default set in the struct, because each read passes the present
// value as its fallback.
PopUpOptions PopUpOptions::fromJson(const Json& j) {
  PopUpOptions o;
  o.isBlockTouch = getBool(j, "isBlockTouch", o.isBlockTouch);
  o.isTransBlock = getBool(j, "isTransBlock", o.isTransBlock);
  o.clickMaskToClose = getBool(j, "clickMaskToClose", o.clickMaskToClose);
  o.isAddToView = getBool(j, "isAddToView", o.isAddToView);
  o.block = getBool(j, "block", o.block);
  o.slideIn = getString(j, "slideIn", o.slideIn);
  return o;
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
  // The layer is a child of a scene and may outlive the manager. Its handler answers true even
  // when the manager is gone, so left in place it would go on swallowing touches.
  if (blockUILayer) blockUILayer->removeTouchHandler();
}

SceneManager* SceneManager::current() { return dynamic_cast<SceneManager*>(SceneState::current()); }

// ---- Scene pages

void SceneManager::enterScene(const BasePagePtr& page, bool block) {
  if (!page || !page->scene) {
    echoError("SceneManager:enterScene without a scene page");
    return;
  }
  if (director().getRunningScene()) {
    // A page whose scene is still waiting to replace the running one never
    // shows: the new page takes its place, and it is removed here because no
    // scene event of its own will ever remove it.
    BasePagePtr dropped;
    // Say A runs, B waits and C is entered: currentPage is B but its scene is not the running one,
    // so B is dropped and oldPage still holds A from the time B was entered.
    if (currentPage && currentPage != page && currentPage->scene != director().getRunningScene()) {
      dropped = currentPage;
    } else {
      oldPage = currentPage;
    }
    currentPage = page;
    director().replaceScene(page->scene);
    // Over a running scene the wish to block is only noted on the page; the first-scene branch
    // below acts on it at once.
    page->block = block;
    inTransition = true;
    // Done last, when currentPage and the director already hold the new page, so the removal does
    // not run against a page that still counts as current.
    if (dropped) dropped->removePage();
  } else {
    oldPage = currentPage;
    currentPage = page;
    // The first scene: its entry finishes at once and holds nothing back.
    director().runWithScene(page->scene);
    // Must follow the assignment of currentPage, whose scene is where blockUI puts its layer.
    if (block) blockUI();
  }
}

// ---- Pop-ups

BasePagePtr SceneManager::popUp(const std::string& pageName) const {
  for (const auto& [name, page] : popUps) {
    if (name == pageName) return page;
  }
  return nullptr;
}

void SceneManager::forgetPopUp(const std::string& pageName) {
  // Only the list entry goes; the page itself is not removed from the scene here.
  popUps.erase(std::remove_if(popUps.begin(), popUps.end(), [&](const auto& e) { return e.first == pageName; }),
               popUps.end());
}

void SceneManager::repickCurrentPop() {
  // With A, B and C open and C current, closing A keeps C, while closing C hands over to B, the
  // latest one still listed.
  if (currentPop) {
    for (const auto& e : popUps) {
      if (e.second == currentPop) return;  // still open: keep it
    }
  }
  currentPop = popUps.empty() ? nullptr : popUps.back().second;
}

namespace {

// Whether a world point falls on the node's content or on a visible child's.
bool hitsNode(const engine::Node* node, engine::Vec2 p) {
  // A hidden node ends the search for its whole subtree, so visible children under it do not count
  // either.
  if (!node || !node->isVisible()) return false;
  // A node without a size of its own cannot be hit, but its children are still tried; a plain
  // container root is therefore hit through what it holds.
  if (!node->getContentSize().empty() && node->containsWorldPoint(p)) return true;
  for (const auto& c : node->getChildren()) {
    if (hitsNode(c.get(), p)) return true;
  }
  return false;
}

}  // namespace

bool SceneManager::addToScene(const BasePagePtr& page, const PopUpOptions& opts) {
  if (!page || !page->view || !page->view->rootNode) {
    echoError("SceneManager:addToScene without a page root");
    return false;
  }
  PopUpOptions options = opts;
  options.slideIn = "none";

  std::shared_ptr<engine::Node> parent;
  // The choice of parent goes from the current view's root, when asked for, to the current page's
  // scene and last to the running scene. A pop-up can thus be shown even when there is no current
  // page.
  if (options.isAddToView && currentPage && currentPage->view) parent = currentPage->view->rootNode;
  if (!parent && currentPage) parent = currentPage->scene;
  if (!parent) parent = director().getRunningScene();
  if (!parent) {
    echoError("SceneManager:addToScene %s: no scene to show it on", page->pageName);
    return false;
  }

  page->targetPageName = currentPage ? currentPage->pageName : "";
  // Held weakly, so a pop-up does not keep the page under it alive. removePopUps compares this
  // link with currentPage to find the pop-ups to sweep.
  page->targetPage = currentPage;
  currentPop = page;
  // Dropping an older entry of the same name keeps names unique, which the lookup in popUp relies
  // on, and lets the new page take the last place, where repickCurrentPop looks.
  forgetPopUp(page->pageName);
  popUps.emplace_back(page->pageName, page);

  // The closures below are stored on nodes that the page's view holds, so a strong reference to
  // the page would form a cycle and keep it alive for good.
  std::weak_ptr<SceneManager> weakSelf = weak_from_this();
  std::weak_ptr<BasePage> weakPage = page;
  std::string name = page->pageName;
  auto root = page->view->rootNode;

  if (options.isBlockTouch) {
    page->isBlockTouch = true;
    auto mask = makeFullScreenMask(options.isTransBlock ? "images/null.png" : "images/bg.png");
    page->view->maskLayerColor = mask;
    bool closeOnTouch = options.clickMaskToClose;
    mask->setTouchHandler(
        [weakSelf, weakPage, name, closeOnTouch](engine::TouchPhase phase, engine::Vec2) {
          echoInfo("%s:MASK!", engine::touchPhaseName(phase));
          if (phase == engine::TouchPhase::Began) return true;
          if (phase == engine::TouchPhase::Ended && closeOnTouch) {
            echoInfo("click MASK to close");
            auto p = weakPage.lock();
            // The view gets the first say: when onPressBack returns true it has dealt with the
            // touch itself, and the pop-up is not removed here.
            if (p && p->view && p->view->onPressBack()) return true;
            if (auto self = weakSelf.lock()) self->removePopUp(name);
          }
          return true;
        },
        0, true);
    parent->addChild(mask, 0);
  }

  // The pop-up's own touches never reach the mask under it.
  std::weak_ptr<engine::Node> weakRoot = root;
  root->setTouchHandler(
      [weakRoot](engine::TouchPhase phase, engine::Vec2 p) {
        auto r = weakRoot.lock();
        if (phase == engine::TouchPhase::Began) {
          // A touch that misses all visible content is declined, so it can go on to the mask,
          // where clickMaskToClose may act on it.
          if (!r || !hitsNode(r.get(), p)) return false;
        }
        echoInfo("%s:clickSprite!", engine::touchPhaseName(phase));
        return true;
      },
      0, true);
  parent->addChild(root, 65534);
  root->setPosition(page->targetX, page->targetY);
  // The hook waits for the next frame, so it runs after addToScene has finished and its caller has
  // gone on. A page released in the meantime is skipped.
  root->runAction(engine::NextFrame::create([weakPage] {
    auto p = weakPage.lock();
    if (p && p->view) p->view->onAddToScene();
  }));

  disableGameScrolls();
  if (options.block) blockUI();
  return true;
}

void SceneManager::removePopUp(const std::string& pageName) {
  BasePagePtr page = popUp(pageName);
  if (page) {
    // A throw from removePage is only logged, so the entry still leaves the list and the scrolls
    // can come back; otherwise a failed removal would leave them disabled.
    try {
      page->removePage();
    } catch (const std::exception& e) {
      echoError("removePopUp %s: %s", pageName, e.what());
    }
    if (currentPop == page) currentPop = nullptr;
    forgetPopUp(pageName);
    repickCurrentPop();
  } else {
    std::string open;
    for (const auto& e : popUps) open += e.first + " ";
    echoInfo("removePopUp %s open: [%s] don't have this ", pageName, open);
  }
  // Runs even when the name was not found. It changes nothing while another pop-up is open, since
  // ScrollsetTouchEnabled checks that the list is empty.
  enableGameScrolls();
}

void SceneManager::removePopUps() {
  // Gathered first and removed afterwards, because erasing from popUps while walking it would
  // invalidate the loop's iterators.
  std::vector<BasePagePtr> sweep;
  for (const auto& [name, page] : popUps) {
    // A pop-up belongs to the page it was opened over; also when a new scene
    // page of the same name replaced that page.
    if (page->targetPage.lock() != currentPage) sweep.push_back(page);
  }
  for (const auto& page : sweep) {
    try {
      page->removePage();
    } catch (const std::exception& e) {
      echoError("removePopUps %s: %s", page->pageName, e.what());
    }
    // Matched by page rather than by name, so another page listed under the same name would stay.
    popUps.erase(std::remove_if(popUps.begin(), popUps.end(), [&](const auto& e) { return e.second == page; }),
                 popUps.end());
  }
  repickCurrentPop();
}

void SceneManager::ScrollsetTouchEnabled(const std::shared_ptr<engine::Node>& scroll) {
  if (scroll && popUps.empty()) scroll->setTouchEnabled(true);
}

void SceneManager::disableGameScrolls() {
  if (!currentPage || !currentPage->view) return;
  for (const auto& s : currentPage->view->scrollsBlockedByPopUps()) {
    if (s) s->setTouchEnabled(false);
  }
}

void SceneManager::enableGameScrolls() {
  if (!currentPage || !currentPage->view) return;
  for (const auto& s : currentPage->view->scrollsBlockedByPopUps()) ScrollsetTouchEnabled(s);
}

// ---- Wait layer

void SceneManager::blockUI() { blockUI(BlockUIOptions{}); }

void SceneManager::blockUI(const BlockUIOptions& options) {
  for (const auto& [name, page] : popUps) {
    // One such open pop-up cancels the whole call, before a wait layer already on show is touched.
    if (page && page->view && page->view->suppressesWaitLayer()) return;
  }
  echoInfo("SceneManager:blockUI");
  std::shared_ptr<engine::Node> scene = options.scene;
  if (!scene && currentPage) scene = currentPage->scene;
  if (!scene) {
    echoInfo("blockUI: no scene to block");
    return;
  }
  // Replaces the earlier layer, so one is up at a time. This comes after the scene check, so a
  // call that finds no scene leaves the old layer standing.
  if (blockUILayer) unblockUI();

  const auto& m = director().metrics();
  const bool variant13 = MAIN_GAME_ID == 13;
  std::shared_ptr<engine::Node> layer;
  if (options.hasCancel) {
    auto bg = makeFullScreenMask("images/bg.png");
    layer = bg;
  } else {
    layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 130));
  }
  layer->setScale(1.69f);
  layer->setTag(1000);
  scene->addChild(layer, 0);
  std::weak_ptr<SceneManager> weakSelf = weak_from_this();
  // Lower priorities are asked first, so at -100 the wait layer takes touches before the pop-up
  // roots and masks, which use 0. If the manager is gone the touch is still swallowed.
  layer->setTouchHandler([weakSelf](engine::TouchPhase, engine::Vec2) {
    auto self = weakSelf.lock();
    return self ? self->onBlockMaskTouch() : true;
  }, -100, true);

  // What stands on the layer is laid out in display coordinates and drawn
  // with the layer's scale.
  auto content = engine::Node::create();
  content->setContentSize(m.size);
  layer->addChild(content);

  std::shared_ptr<engine::Scale9Sprite> panel;
  if (options.hasCancel) {
    const qap::DialogArt& art = qap::dialogArt();
    panel = engine::Scale9Sprite::create(variant13 ? art.waitPanel13 : art.waitPanel);
    panel->setPreferredSize(variant13 ? engine::Size(515, 403) : engine::Size(353, 209));
    panel->setPosition(m.cx, m.cy);
    content->addChild(panel);
  }

  std::shared_ptr<engine::Sprite> sprite;
  if (options.showSign) {
    // The sign carries no timer: autoUnblock has its effect only in the other branch, so a layer
    // with the sign stays until unblockUI is called.
    showAniSign(content);
  } else {
    engine::AnimationPtr anim = getAnimation(options.hasCancel ? "blockUI" : "newLoading");
    sprite = firstFrameSprite(anim);
    engine::Vec2 at(m.cx, m.cy + 30);
    if (variant13) at = options.hasCancel ? engine::Vec2(m.cx + 15, m.cy - 15) : engine::Vec2(m.cx, m.cy + 40);
    sprite->setPosition(at);
    content->addChild(sprite);
    if (options.autoUnblock) {
      // Without an animation a plain delay of the same number of runs, each counted as
      // kWaitRunFallback, keeps the timeout working. onBlockUIFail follows 0.2 seconds after
      // either one.
      engine::ActionPtr runs = anim ? engine::ActionPtr(engine::Repeat::create(engine::Animate::create(anim), kWaitRuns))
                                    : engine::ActionPtr(engine::DelayTime::create(kWaitRuns * kWaitRunFallback));
      sprite->runAction(engine::Sequence::create(runs, engine::DelayTime::create(0.2),
                                                 engine::CallFunc::create([] { onBlockUIFail(); })));
    } else if (anim) {
      sprite->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
    }
  }

  inBlockUI = true;

  // Anything but a string, a missing message included, gives the default text.
  std::string text = options.msg.is_string() ? options.msg.get<std::string>() : std::string("请稍候...");
  auto label = engine::Label::createWithSystemFont(text, 28);
  label->setTextColor(engine::Color3B(254, 254, 254));
  label->setDimensions(engine::Size(380, 100));
  label->setHorizontalAlignment(engine::TextHAlignment::Center);
  label->setVerticalAlignment(engine::TextVAlignment::Center);
  label->setPosition(variant13 ? (options.hasCancel ? engine::Vec2(m.cx + 12, m.cy - 20) : engine::Vec2(m.cx, m.cy - 50))
                               : engine::Vec2(m.cx, m.cy - 55));
  content->addChild(label);

  if (options.hasCancel && panel) {
    auto button = engine::ControlButton::create();
    const qap::DialogArt& art = qap::dialogArt();
    const std::string& normal = variant13 ? art.waitClose13 : art.waitClose;
    const std::string& pressed = variant13 ? art.waitClose13Pressed : normal;
    button->setBackgroundImageForState(normal, engine::ControlState::Normal);
    button->setBackgroundImageForState(pressed, engine::ControlState::Highlighted);
    button->setBackgroundImageForState(pressed, engine::ControlState::Disabled);
    engine::Size ps = panel->getContentSize();
    button->setPosition(variant13 ? engine::Vec2(ps.width - 10, ps.height - 90) : engine::Vec2(ps.width - 28, ps.height - 24));
    // Asked before the layer's own handler, which swallows every touch.
    button->setTouchPriority(-101);
    auto cb = options.callback;
    // A press only runs the caller's callback. The layer is not taken down here, so the callback
    // has to see to that.
    button->addHandler([cb](engine::Node*, int) {
      if (cb) cb();
    }, engine::kControlEventTouchUpInside);
    panel->addChild(button);
  }
  blockUILayer = layer;
}

void SceneManager::unblockUI() {
  echoInfo("SceneManager:unblockUI");
  if (blockUILayer) {
    blockUILayer->removeTouchHandler();
    blockUILayer->removeFromParent(true);
    blockUILayer.reset();
  } else {
    echoInfo("unblockUI: no wait layer");
  }
  // Cleared even when there was no layer, so the flag cannot stay set after this call.
  inBlockUI = false;
}

void SceneManager::waitingAni(const std::shared_ptr<engine::Node>& node,
                              std::function<void(const Json&, engine::Node*, engine::Sprite*)> callback, int tag,
                              Json arg) {
  if (!node) return;
  engine::AnimationPtr anim = getAnimation("blockUI");
  auto sprite = firstFrameSprite(anim);
  sprite->setTag(tag);
  sprite->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
  node->addChild(sprite);
  engine::ActionPtr runs = anim ? engine::ActionPtr(engine::Repeat::create(engine::Animate::create(anim), 6))
                                : engine::ActionPtr(engine::DelayTime::create(6 * kWaitRunFallback));
  std::weak_ptr<engine::Node> weakNode = node;
  std::weak_ptr<engine::Sprite> weakSprite = sprite;
  // With a callback the sprite is left in place for it to deal with; without one it removes
  // itself. The node and sprite are passed as raw pointers, null if already destroyed, and are
  // kept alive only for the length of the call.
  sprite->runAction(engine::Sequence::create(runs, engine::DelayTime::create(0.2), engine::CallFunc::create([=] {
    auto n = weakNode.lock();
    auto s = weakSprite.lock();
    if (callback) {
      callback(arg, n.get(), s.get());
    } else if (s) {
      s->removeFromParent(true);
    }
  })));
}

// ---- The signal sign

std::shared_ptr<engine::Node> showAniSign(const std::shared_ptr<engine::Node>& parent) {
  const auto& m = director().metrics();
  auto holder = engine::Node::create();
  holder->setPosition(m.cx, m.cy);
  if (parent) parent->addChild(holder);

  // Index 0 is the centre; the four arcs use 1 to 4, which is why the loops below start at 1.
  const float radii[5] = {0, 12.5f, 25, 37.5f, 50};
  std::vector<std::vector<std::shared_ptr<engine::Sprite>>> arcs(5);
  auto dot = [&](float r, float deg) {
    auto s = engine::Sprite::create("images/donghua/point.png");
    s->setScale(0.5f);
    float rad = deg * 3.14159265f / 180.0f;
    s->setPosition(r * std::sin(rad), r * std::cos(rad));  // 0 degrees is straight up
    holder->addChild(s);
    return s;
  };
  // At radius 0 the angle has no effect, so both dots fall on the centre. They are not part of the
  // cycle and stay visible throughout.
  dot(0, -45);
  dot(0, 45);
  for (int a = 1; a < 5; ++a) {
    for (int i = 0; i < 37; ++i) {
      // 37 dots at steps of 2.5 degrees run from -45 on the left to -45 + 90 = 45 on the right.
      // They start transparent, since the cycle opens with a fade-in.
      auto s = dot(radii[a], -45 + 2.5f * i);
      s->setOpacity(0);
      arcs[a].push_back(s);
    }
  }

  // One cycle: arcs fade in (alternating directions, 0.2 s before each arc),
  // 1 s pause, the same dots fade out in reverse order, 1 s pause.
  std::vector<std::shared_ptr<engine::Sprite>> order;
  // One cycle lasts about 7.24 seconds: 4 x 0.2 + 148 x 0.015 = 3.02 to light the arcs, 1 of
  // pause, 148 x 0.015 = 2.22 to put them out and 1 more of pause.
  std::vector<engine::ActionPtr> steps;
  for (int a = 1; a < 5; ++a) {
    steps.push_back(engine::DelayTime::create(0.2));
    bool rightToLeft = (a % 2) == 1;
    for (int i = 0; i < 37; ++i) {
      // Odd arcs begin at index 36, the right end, and even ones at index 0, so the light sweeps
      // back and forth outwards.
      auto s = arcs[a][rightToLeft ? 36 - i : i];
      order.push_back(s);
      std::weak_ptr<engine::Sprite> w = s;
      // The sequence runs on the holder and starts a short fade on each dot in turn. The weak
      // reference keeps the holder's action from owning the dots, which belong to the holder as
      // children.
      steps.push_back(engine::CallFunc::create([w] {
        if (auto p = w.lock()) p->runAction(engine::FadeIn::create(0.015));
      }));
      steps.push_back(engine::DelayTime::create(0.015));
    }
  }
  steps.push_back(engine::DelayTime::create(1.0));
  // Walking the recorded order backwards puts out the dot lit last first, so the sign shrinks
  // towards the centre.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::weak_ptr<engine::Sprite> w = *it;
    steps.push_back(engine::CallFunc::create([w] {
      if (auto p = w.lock()) p->runAction(engine::FadeOut::create(0.015));
    }));
    steps.push_back(engine::DelayTime::create(0.015));
  }
  steps.push_back(engine::DelayTime::create(1.0));
  // Repeats without end, so the caller stops the sign by removing the returned holder or the
  // parent it stands on.
  holder->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
  return holder;
}
