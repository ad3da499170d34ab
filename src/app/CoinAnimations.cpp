// The application controller's shared screen services: coin rain, coin
// burst, the month-card award image, the button press animation, the coin
// shortage entries and the server-environment switch.
#include <cmath>
#include <numbers>

#include "app/BaseLogic.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Tables.h"
#include "qapFW/util/UrlTable.h"

using namespace engine;

namespace {

// Sheet path used both for the single coins and for the batch node, since the coins added to a
// sprite batch must share its texture.
const char* kCoinSheet = "images/donghua/lobby_coin_ANI.png";
constexpr int kCoinFrames = 6;  // the sheet holds a turning coin in six frames
constexpr int kAnimationZ = 65535;

// The current page's scene, null when no page is shown.
std::shared_ptr<Node> currentScene() {
  // The shown page's scene wins; without a scene manager, page or page scene, the director's
  // running scene is the fallback. Callers still test the result for null.
  auto* sm = SceneManager::current();
  if (sm && sm->currentPage && sm->currentPage->scene) return sm->currentPage->scene;
  return director().getRunningScene();
}

void playCoinSound() {
  // The sound is started from the scheduler, so it comes after the caller has built and added its
  // coins.
  platform::scheduler().scheduleOnce(0.01, [] { baseAudio().playSound("audio_drop_money"); });
}

// Builds a new endless action per call, because an action instance belongs to the one node that
// runs it. The result is null when the animation is not registered; callers then let the coin fall
// without turning.
ActionPtr loopCoin() {
  auto anim = getAnimation("ani_coin_drop");
  if (!anim) return nullptr;
  return RepeatForever::create(Animate::create(anim));
}

}  // namespace

// Thirteen coins fall from fixed offsets around the screen centre. The last coin's action sequence
// ends the rain and reports onDone; without a scene the call returns early and onDone is not
// called.
void BaseLogic::coin_drop(std::function<void()> onDone) {
  auto scene = currentScene();
  if (!scene) return;
  auto container = Node::create();
  scene->addChild(container, kAnimationZ);
  nodeAni = container;
  const auto& m = director().metrics();
  static const float offsets[13][2] = {{105, 40},   {-150, 90},  {55, 160},   {215, 185}, {-165, 245},
                                       {-220, 270}, {135, 270},  {-75, 310},  {220, 370}, {135, 390},
                                       {-135, 390}, {-55, 455},  {65, 430}};
  // The closure below is held by a coin's action inside the container. A strong pointer there
  // would make the container keep itself alive.
  std::weak_ptr<Node> weakContainer = container;
  std::weak_ptr<BaseLogic> weak = weak_from_this();
  for (int i = 1; i <= 13; ++i) {
    auto coin = Sprite::createWithGridCell(kCoinSheet, kCoinFrames, 1, 0);
    coin->setTag(i);
    // x is kept for the end point too, so the coin falls straight down: coin 1 goes from (cx +
    // 105, cy + 40) to (cx + 105, -50). All falls take 1 second, so a coin that starts higher
    // falls faster.
    const float x = m.cx + offsets[i - 1][0];
    coin->setPosition(x, m.cy + offsets[i - 1][1]);
    if (auto loop = loopCoin()) coin->runAction(loop);
    std::vector<ActionPtr> steps = {MoveTo::create(1.0, Vec2{x, -50}), DelayTime::create(0.4)};
    if (i < 13) {
      steps.push_back(RemoveSelf::create());
    } else {
      // The last coin ends the rain: emptying the container removes it too.
      steps.push_back(CallFunc::create([weakContainer, weak, onDone] {
        auto c = weakContainer.lock();
        if (c) {
          c->removeAllChildren();
          c->removeFromParent();
        }
        // A second rain may have put its own container into nodeAni meanwhile; the comparison
        // keeps this rain from clearing that one.
        if (auto self = weak.lock(); self && self->nodeAni == c) self->nodeAni.reset();
        if (onDone) onDone();
      }));
    }
    coin->runAction(Sequence::create(steps));
    container->addChild(coin);
  }
  playCoinSound();
}

// Throws coins from one point up along a half circle and lets them fall off the bottom edge. A
// count of zero or less, or no scene, returns without calling the callback.
void BaseLogic::bomb_coin_drop(const BombOptions& opts) {
  const int num = opts.num.value_or(200);
  if (num <= 0) return;
  auto scene = currentScene();
  if (!scene) return;
  const auto& m = director().metrics();
  const Json& p = opts.pos_start;
  const float sx = has(p, "x") ? float(asDouble(field(p, "x"))) : m.cx;
  // A given x without y starts at the centre height; with neither, the start lies a third higher,
  // at 4/3 of cy.
  const float sy = has(p, "y") ? float(asDouble(field(p, "y"))) : (has(p, "x") ? m.cy : m.cy * 4 / 3);
  // w and h shift the points the coins fly to, not the point they start from.
  const float w = has(p, "w") ? float(asDouble(field(p, "w"))) : 0;
  const float h = has(p, "h") ? float(asDouble(field(p, "h"))) : 0;
  const float scale = opts.scale.value_or(1.2f);

  // All coins share one batch of the coin sheet.
  std::shared_ptr<Node> container = SpriteBatchNode::create(kCoinSheet, size_t(num + 10));
  scene->addChild(container, kAnimationZ);
  std::weak_ptr<Node> weakContainer = container;
  auto callback = opts.callback;
  // The bound is inclusive: num 200 makes 201 coins, which fits the batch capacity of 210. The
  // extra coin, i == num, ends the burst.
  for (int i = 0; i <= num; ++i) {
    const bool last = i == num;
    // The last coin takes the upper limit in place of a random number: 0.10 s delay, 0.6 s rise
    // and 1.1 s fall, 1.8 s in total. The others draw from 1 up to the same limits, so the
    // container is not removed while they still have time to run.
    auto r = [last](int k) { return last ? k : int(qap::randomInt(1, k)); };
    // Spreads the coins from -90 to 90 degrees. With num 200, coin 0 points left, coin 100
    // straight up (sin 0, cos 1, so dy starts at 180) and coin 200 right; the random parts then
    // blur the circle.
    const double a = (double(i) * 180 / num - 90) * std::numbers::pi / 180;
    const float dx = float(std::sin(a) * 180 + qap::randomInt(1, 1100) - 550 + w);
    const float dy = float(std::cos(a) * 180 + qap::randomInt(1, 120) + h);
    auto coin = Sprite::createWithGridCell(kCoinSheet, kCoinFrames, 1, 0);
    coin->setTag(i);
    coin->setPosition(sx, sy);
    coin->setScale(scale);
    // Hidden until its own delay has passed; otherwise the whole pile would show at the start
    // point first.
    coin->setVisible(false);
    if (auto loop = loopCoin()) coin->runAction(loop);
    // The fall ends at 1.2 times the sideways distance, so a coin keeps drifting outwards: with dx
    // 100 it peaks at sx + 100 and leaves at sx + 120.
    std::vector<ActionPtr> steps = {
        DelayTime::create(r(10) / 100.0), Show::create(),
        EaseSineOut(MoveTo::create(r(20) / 100.0 + 0.4, Vec2{sx + dx, sy + dy})),
        EaseSineIn(MoveTo::create(r(50) / 100.0 + 0.6, Vec2{sx + 1.2f * dx, -50}))};
    if (last) {
      steps.push_back(CallFunc::create([weakContainer, callback] {
        if (callback) callback();
        if (auto c = weakContainer.lock()) c->removeFromParent();
      }));
    } else {
      steps.push_back(RemoveSelf::create());
    }
    coin->runAction(Sequence::create(steps));
    container->addChild(coin);
  }
  playCoinSound();
}

void BaseLogic::month_drop(const Json& award) {
  auto scene = currentScene();
  if (!scene) return;
  const auto& m = director().metrics();
  // Exactly 15000 selects the first image; a different or missing amount gets the 20000 one.
  const bool small = toInt64(field(award, "money_")) == 15000;
  auto image = Sprite::create(small ? "images/DaTing/yueka_15000.png" : "images/DaTing/yueka_20000.png");
  image->setAnchorPoint({0.5f, 0.5f});
  image->setPosition(m.cx, m.height + 10);
  scene->addChild(image, kAnimationZ);
  image->runAction(Sequence::create(MoveTo::create(1.2, Vec2{m.cx, 0}), RemoveSelf::create()));
}

void BaseLogic::showButtonCommonAction(const std::shared_ptr<Node>& node, std::function<void()> onComplete, int kind,
                                       std::optional<float> scale) {
  if (!node) return;
  // Ends a press animation still running when the release comes, so that two scalings do not work
  // against each other. It stops the node's other actions too, and a sequence cut off here does
  // not reach its onComplete.
  node->stopAllActions();
  ActionPtr body;
  // Kind 1 shrinks and darkens, kind 2 restores size and colour, and other kinds bounce to 1.1 and
  // back. Only kind 1 uses the scale argument.
  if (kind == 1)
    body = Spawn::create(ScaleTo::create(0.08, scale.value_or(0.9f)), TintTo::create(0.08, 200, 200, 200));
  else if (kind == 2)
    body = Spawn::create(ScaleTo::create(0.07, 1.0f), TintTo::create(0.07, 255, 255, 255));
  else
    body = Sequence::create(ScaleTo::create(0.08, 1.1f), ScaleTo::create(0.07, 1.0f));
  node->runAction(Sequence::create(body, CallFunc::create([onComplete] {
    if (onComplete) onComplete();
  })));
}

void BaseLogic::onNeedMoneyMainGame(const std::string&, int64_t money, int kind) {
  if (kind != 3 && MBPluginManager) MBPluginManager->logEvent("showPayTip");
  const Json& data = lobbyLogic->user().lobbyData();
  // Without a known balance no shortage can be worked out, so the player is asked to log in and no
  // payment starts.
  if (!has(data, "money_")) {
    lobbyLogic->work().showYouXiTanChu({{"msg", "请先登录！"}, {"type", lobbyLogic->state().isRobot() ? 1005 : 1000}}, nullptr);
    return;
  }
  // Passes on the missing amount, not the price: needing 5000 with 3200 in hand asks for 1800.
  lobbyLogic->quickPay(money - getInt64(data, "money_"), kind);
}

// Ignores its arguments: the amount is 0 and the kind is fixed at 3.
void BaseLogic::onNeedMoney(const std::string&, int64_t, int) { lobbyLogic->quickPay(0, 3); }

void BaseLogic::switchEnv(int env) {
  PLUGIN_ENV = env;
  // Stored with an offset of 10, so environment 2 is saved as 12; code that reads this key has to
  // subtract it.
  platform::UserDefaults::instance().setInteger("LAST_PLUGIN_ENV", env + 10);
  getURL();
  setSocketConfig(socketConfigOf(env));
  if (MBPluginManager) {
    MBPluginManager->loadPluginsConfig();
    MBPluginManager->switchPluginXRunEnv(env);
  }
  // The old environment's lobby link goes before its user record, so that
  // no answer of the old server lands in the new session.
  lobbyLogic->closeSocket();
  lobbyLogic->reShowLoginScene(false);
}
