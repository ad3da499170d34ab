/*
 * Builds and drives the start-up update page in two looks. onAssignVars assembles the nodes; a
 * half-second timer started in onInitView then makes the letters jump and, while state is
 * "downloading", copies the logic's progress to the bar and the percentage. The controller listens
 * for the batch result, starts the update and, on success, marks the view finished, stops the
 * timer and fills the bar. The bar exists for main game 10 alone, so code touching it tests for
 * null. The older view replaces assembly and tick but shares the letters, the timer and the bar
 * arithmetic.
 */
#include "moduleLobby/minigames/UpdaterSceneCode.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Texture.h"
#include "moduleLobby/core/LobbyMedia.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"

namespace {

const char* kBarTrack = "images/Common/loading_bg.png";
const char* kBarFill = "images/Common/loading_bar.png";
const char* kBackground = "images/ShanPing/updater_bg.png";
const char* kDots = "images/DengLu/login_pic_jiazai2.png";
// The tip line: the design's 20 points are too small to read on a 1280-wide
// window, so it is drawn at 30.
constexpr float kTipSize = 30;

// Matches the whole package name, so "images" and "imagesGame" get different wording; a name
// outside the table gets the general one instead of an empty tip.
std::string kindOf(const std::string& name) {
  static const std::map<std::string, std::string> kinds = {
      {"images", "美术资源"}, {"imagesGame", "游戏美术资源"}, {"interfaces", "主界面"}, {"interfacesGame", "游戏界面"},
      {"script", "游戏逻辑"}, {"sounds", "音效"},             {"soundsGame", "游戏音效"}};
  auto it = kinds.find(name);
  return it == kinds.end() ? "其他资源" : it->second;
}

}  // namespace

// Covers a view destroyed without onRemovePage; after that call the id is 0 and nothing is
// cancelled twice.
UpdaterSceneCode::~UpdaterSceneCode() {
  if (loadingSchedule) platform::scheduler().cancel(loadingSchedule);
}

int UpdaterSceneCode::percentOf(double now, double total) {
  // Replacing a zero total avoids 0 / 0, whose NaN would pass through clamp and has no defined
  // conversion to int. Rounding down keeps 100 for a complete download: 999 of 1000 gives 99.
  const double t = total == 0 ? 1e9 : total;
  return int(std::clamp(std::floor(now / t * 100.0), 0.0, 100.0));
}

double UpdaterSceneCode::overlayTime() const {
  auto l = getLogic();
  // The conditional operator binds more loosely than ||, so either condition alone selects 0.1. A
  // missing logic counts as no desktop start.
  return IS_TEST_MODE.has_value() || (l && l->isDesktopStart()) ? 0.1 : 1.5;
}

// The base line of both views: bar, letters, tip and percentage are placed relative to it, so a
// change here moves them together.
float UpdaterSceneCode::barY() const { return 200; }

UpdaterSceneCode::Look UpdaterSceneCode::lookFor(int mainGameId) {
  // For games 11 and 17 the height of 29 shifts just the percentage text, since the bar itself is
  // built for game 10.
  if (mainGameId == 11 || mainGameId == 17) return {.barHeight = 29, .dotsOnly = true, .jumpEvery = 4, .fixedLetters = true};
  return {.barHeight = kBarHeight, .dotsOnly = false, .jumpEvery = 10, .fixedLetters = false};
}

void UpdaterSceneCode::openOverlay() {
  auto l = getLogic();
  // The hold must be in place before the closing sequence below is queued, because that sequence
  // releases it.
  if (l) l->overlayBegins();
  const engine::Size size = engine::director().getVisibleSize();
  overlay = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
  auto mark = engine::Sprite::create(logoFileName);
  mark->setPosition({size.width / 2, size.height / 2});
  mark->setScale(1.2f);
  overlay->addChild(mark);
  // The high z-order keeps the overlay above the page's other nodes, which use 0 to 6 and are
  // added later.
  rootNode->addChild(overlay, 65535);
  const bool hidden = !SHOW_SIGNED || IS_TELMAR;
  double time = overlayTime();
  // A hidden overlay still runs the sequence, with no delay, because overlayEnded is what lets a
  // held start go on.
  if (hidden) {
    overlay->setVisible(false);
    time = 0;
  }
  // The action holds a weak reference, so it does not keep a closed page alive, and it does
  // nothing once the view is gone. shared_from_this needs a view already owned by a shared_ptr, so
  // this cannot move into a constructor.
  std::weak_ptr<BaseView> weak = shared_from_this();
  rootNode->runAction(engine::Sequence::create(engine::DelayTime::create(time), engine::CallFunc::create([weak] {
    auto self = std::static_pointer_cast<UpdaterSceneCode>(weak.lock());
    if (!self) return;
    if (self->overlay) self->overlay->removeFromParent();
    self->overlay.reset();
    if (auto logic = self->getLogic()) logic->overlayEnded();
  })));
}

void UpdaterSceneCode::buildLetters() {
  std::vector<std::string> files;
  if (look.dotsOnly) {
    files = {kDots, kDots, kDots};
  } else {
    for (int i = 1; i <= 5; ++i) files.push_back("images/DengLu/popup_pic_loadzi" + std::to_string(i) + ".png");
    files.insert(files.end(), {kDots, kDots, kDots});
  }
  // The order in anis is both the order from left to right and the order in which the letters
  // jump.
  for (const auto& f : files) {
    auto s = engine::Sprite::create(f);
    rootNode->addChild(s, 5);
    anis.push_back(s);
  }
  placeLetters(false);
}

void UpdaterSceneCode::placeLetters(bool barShown) {
  const engine::Size size = engine::director().getVisibleSize();
  // Centres the row by summing the widths plus a gap of 4 per sprite. Three dots 20 wide make 72,
  // so x starts 36 left of the middle and the first dot's centre lies 26 left of it.
  float width = 0;
  for (auto& s : anis) width += s->getContentSize().width + 4;
  float x = size.width / 2 - width / 2;
  // With the base at 200 and lettersAbove at 80 the letters stand at 280, or at 300 while the bar
  // is shown. A look with fixedLetters stays at 280.
  const float y = barY() + lettersAbove + (barShown && !look.fixedLetters ? 20 : 0);
  for (auto& s : anis) {
    // A jump is a relative move; left running, it would carry the letter away from the position
    // set next.
    s->stopAllActions();
    s->setPosition({x + s->getContentSize().width / 2, y});
    x += s->getContentSize().width + 4;
  }
}

void UpdaterSceneCode::onAssignVars() {
  if (!rootNode) return;
  // Chosen before anything is built, since the clipping region, the letters and their height
  // depend on it. onUpdate reads the separate jumpEvery member, so that is copied too.
  look = lookFor(MAIN_GAME_ID);
  jumpEvery = look.jumpEvery;
  openOverlay();
  loadLobbyPicConfig();
  tipsNow = qap::getTipString(1);
  const engine::Size size = engine::director().getVisibleSize();
  const bool logoHidden = !SHOW_SIGNED || IS_TELMAR;
  if (MAIN_GAME_ID == 10) {
    auto bg = engine::Sprite::create(kBackground);
    bg->setPosition({size.width / 2, size.height / 2});
    const auto bs = bg->getContentSize();
    // Stretches each axis on its own to fill the window: a 1280 x 720 picture in a 1600 x 720
    // window is scaled by 1.25 and 1. The test avoids dividing by zero when the sprite has no
    // size.
    if (bs.width > 0 && bs.height > 0) bg->setScale(size.width / bs.width, size.height / bs.height);
    rootNode->addChild(bg, 0);
    logo = engine::Sprite::create(logoFileName);
    logo->setPosition({size.width / 2, size.height / 2 + 120});
    logo->setVisible(!logoHidden);
    rootNode->addChild(logo, 1);
    loadingBgScprite = engine::Sprite::create("images/null.png");
    loadingBgScprite->setPosition({size.width / 2, barY()});
    rootNode->addChild(loadingBgScprite, 2);
    loadingBarBg = engine::Sprite::create(kBarTrack);
    loadingBarBg->setPosition({size.width / 2, barY()});
    rootNode->addChild(loadingBarBg, 3);
    // The fill is revealed by widening this clipping region from zero, not by scaling the sprite.
    // Its lower left corner is the bar's: 248.5 left of the middle and, at height 22, y = 189.
    barClip = engine::ClippingNode::create(engine::Rect(0, 0, 0, look.barHeight));
    barClip->setPosition({size.width / 2 - kBarWidth / 2, barY() - look.barHeight / 2});
    loadingBarBar = engine::Sprite::create(kBarFill);
    loadingBarBar->setAnchorPoint({0, 0});
    loadingBarBar->setPosition({0, 0});
    barClip->addChild(loadingBarBar);
    rootNode->addChild(barClip, 4);
  }
  tips = engine::Label::createWithSystemFont(tipsNow, kTipSize);
  tips->setPosition({size.width / 2, barY() - 100});
  rootNode->addChild(tips, 5);
  buildLetters();
  // Comes last because it hides the bar nodes and places the letters, which must exist by then.
  showHideLoadingBar("hide");
}

void UpdaterSceneCode::onInitView() {
  std::weak_ptr<BaseView> weak = shared_from_this();
  // onUpdate is virtual, so the older view gets its own tick from this same timer. The weak
  // reference makes a tick after the view's end harmless.
  loadingSchedule = platform::scheduler().scheduleRepeat(0.5, [weak](double) {
    if (auto v = std::static_pointer_cast<UpdaterSceneCode>(weak.lock())) v->onUpdate();
  });
  // The first jump runs at once; the tick counter alone would delay it by several seconds.
  showAniLoading();
}

void UpdaterSceneCode::onRemovePage() {
  if (loadingSchedule) platform::scheduler().cancel(loadingSchedule);
  // Clearing the id lets this run again, as it may after the controller has already called it,
  // without a second cancel.
  loadingSchedule = 0;
  closeLodingScene = 1;
}

void UpdaterSceneCode::onPressKeyBack() {
  if (auto l = getLogic()) l->exit();
}

void UpdaterSceneCode::showAniLoading() {
  for (size_t i = 0; i < anis.size(); ++i) {
    auto& s = anis[i];
    s->stopAllActions();
    // Letter i waits i tenths of a second, so the jump travels along the row. Up 20 and down 20
    // cancel out, leaving the letter where placeLetters put it. The eighth letter starts at 0.7 s
    // and lands at 1.0 s, before even the older view's round of 1.5 s begins again.
    s->runAction(engine::Sequence::create(
        engine::DelayTime::create(double(i) * 0.1), engine::MoveBy::create(0.15, {0, 20}),
        engine::EaseAction::create(engine::MoveBy::create(0.15, {0, -20}), engine::EaseKind::ExponentialOut),
        engine::DelayTime::create(0.5)));
  }
}

void UpdaterSceneCode::onUpdate() {
  // The counter has to pass jumpEvery: with 10 the letters jump on the 11th tick, every 5.5 s, and
  // with 4 on the 5th, every 2.5 s.
  if (++updateCounter > jumpEvery) {
    showAniLoading();
    updateCounter = 0;
  }
  // The letters jump in any state, but progress is read in this one alone, so "init" and
  // "finished" leave bar and text untouched.
  if (state != "downloading") return;
  auto l = getLogic();
  auto status = l ? l->checkDownloadStatus() : std::nullopt;
  if (!status) return;
  const double now = double(getInt64(*status, "downloadNow"));
  const double total = double(getInt64(*status, "downloadTotal"));
  showLoadingPercent(now, total);
  // Below the bar: 200 - 22 - 22 puts the text at 156 for the usual height.
  setPercentText(std::to_string(percentOf(now, total)) + "%", barY() - look.barHeight - 22);
}

void UpdaterSceneCode::setPercentText(const std::string& text, float y) {
  if (!rootNode) return;
  // The label is created on first use and again after removeLoadingPercentText has dropped it, so
  // callers need no set-up.
  if (!loadingPercentText) {
    loadingPercentText = engine::Label::createWithSystemFont(text, 24);
    rootNode->addChild(loadingPercentText, 6);
  }
  loadingPercentText->setPosition({engine::director().getVisibleSize().width / 2, y});
  loadingPercentText->setString(text);
}

void UpdaterSceneCode::showLoadingPercent(double now, double total) {
  // Testing the total first avoids a division by zero. A quarter done gives 0.25 x 497, a clipping
  // width of 124.25; more than the total stays at the full 497.
  const double fraction = total <= 0 ? 0.0 : std::min(1.0, now / total);
  if (barClip) barClip->setClippingRect(engine::Rect(0, 0, float(kBarWidth * fraction), look.barHeight));
}

void UpdaterSceneCode::setTips(const std::string& text) {
  // The text is kept even when there is no label to show it.
  tipsNow = text;
  if (tips) tips->setString(text);
}

void UpdaterSceneCode::showHideLoadingBar(const std::string& how) {
  // Any word other than "show" hides the bar.
  barShown_ = how == "show";
  // The casts give both pointers the one type a braced list needs; a null pointer stays null and
  // is skipped.
  for (auto& n : {std::static_pointer_cast<engine::Node>(loadingBarBg), std::static_pointer_cast<engine::Node>(barClip)})
    if (n) n->setVisible(barShown_);
  if (barShown_ && loadingBgScprite) {
    loadingBgScprite->setPositionY(barY() + look.barHeight * 2);
    loadingBgScprite->setScaleY(2);
  }
  placeLetters(barShown_);
}

void UpdaterSceneCode::removeLoadingPercentText() {
  if (loadingPercentText) loadingPercentText->removeFromParent();
  loadingPercentText.reset();
}

// ---- The older view -------------------------------------------------------------------------------

void UpdaterSceneCodeOld::onAssignVars() {
  if (!rootNode) return;
  loadLobbyPicConfig();
  // The older view always shows the letters and jumps on every third tick.
  look = lookFor(MAIN_GAME_ID);
  // Overrides two fields of the game's look; its bar height and fixedLetters stay in force.
  // lettersAbove must also be set before showHideLoadingBar places the row.
  look.dotsOnly = false;
  look.jumpEvery = jumpEvery = 3;
  lettersAbove = 130;
  tipsNow = "加载中";
  const engine::Size size = engine::director().getVisibleSize();
  auto manager = qap::services().pluginManager;
  // Without a plugin manager the built-in logo is used.
  logoFileName = manager ? manager->getLogoFile("logoloading") : std::string(kLogo);
  auto bg = engine::Scale9Sprite::create("images/DengLu/login_bg.png");
  bg->setCapInsets(engine::Rect(2, 2, 2, 2));
  bg->setPreferredSize(size);
  bg->setPosition({size.width / 2, size.height / 2});
  rootNode->addChild(bg, 0);
  logo = engine::Sprite::create(logoFileName);
  logo->setScale(0.65f);
  logo->setPosition({size.width / 2, size.height / 2 + 140});
  rootNode->addChild(logo, 1);
  if (MAIN_GAME_ID == 13) {
    // Main game 13: the logo rests on its stage.
    stage = engine::Sprite::create("images/DengLu/login_bg6.png");
    stage->setPosition({size.width / 2, size.height / 2 + 40});
    rootNode->addChild(stage, 1);
    // The stage shares the logo's z-order of 1 and was added after it, so the logo is raised to
    // stay in front. It is then lifted by half its drawn height: a logo 200 high at 0.65 moves up
    // 65 from the stage's position.
    logo->setLocalZOrder(2);
    logo->setPositionY(stage->getPositionY() + logo->getContentSize().height * logo->getScale() / 2);
  }
  if (MAIN_GAME_ID == 10) {
    auto deco = engine::Sprite::create("images/DengLu/login_bg3.png");
    deco->setPosition({size.width / 2, barY()});
    rootNode->addChild(deco, 1);
    loadingBarBg = engine::Sprite::create(kBarTrack);
    loadingBarBg->setAnchorPoint({0, 0.5f});
    loadingBarBg->setPosition({size.width / 2 - kBarWidth / 2 - 11, barY()});
    rootNode->addChild(loadingBarBg, 3);
    barClip = engine::ClippingNode::create(engine::Rect(0, 0, 0, look.barHeight));
    barClip->setPosition({size.width / 2 - kBarWidth / 2, barY() - look.barHeight / 2});
    loadingBarBar = engine::Sprite::create(kBarFill);
    loadingBarBar->setAnchorPoint({0, 0});
    barClip->addChild(loadingBarBar);
    rootNode->addChild(barClip, 4);
  }
  tips = engine::Label::createWithSystemFont(tipsNow, kTipSize);
  tips->enableOutline(engine::Color3B(0, 0, 0), 2);
  tips->setPosition({size.width / 2, barY() - 80});
  rootNode->addChild(tips, 5);
  // These sprites get no position here; showHideLoadingBar below places them through placeLetters.
  for (int i = 1; i <= 5; ++i) anis.push_back(engine::Sprite::create("images/DengLu/popup_pic_loadzi" + std::to_string(i) + ".png"));
  for (int i = 0; i < 3; ++i) anis.push_back(engine::Sprite::create(kDots));
  for (auto& s : anis) rootNode->addChild(s, 5);
  showHideLoadingBar("hide");
}

void UpdaterSceneCodeOld::onUpdate() {
  // Reaching the count is enough here, unlike in the base view: with 3 the letters jump every
  // third tick, 1.5 s.
  if (++updateCounter >= jumpEvery) {
    showAniLoading();
    updateCounter = 0;
  }
  if (state != "downloading") return;
  auto l = getLogic();
  auto status = l ? l->checkDownloadStatus() : std::nullopt;
  if (!status) return;
  const double now = double(getInt64(*status, "downloadNow"));
  const double total = double(getInt64(*status, "downloadTotal"));
  showLoadingPercent(now == 0 || total == 0 ? 0 : now, total);
  // The percentage of the two sizes in kilobytes, above the bar.
  const double nowK = std::stod("0" + qap::formatSizeK(now, false)), totalK = std::stod("0" + qap::formatSizeK(total, false));
  setPercentText(std::to_string(percentOf(nowK, totalK)) + "%", barY() + look.barHeight + 40);
  setTips("正在下载最新" + kindOf(getString(*status, "downloadingFile")));
}

void UpdaterSceneCodeOld::setTips(const std::string& text) { UpdaterSceneCode::setTips(text); }

void UpdaterSceneCodeOld::showHideLoadingBar(const std::string& how) {
  barShown_ = how == "show";
  for (auto& n : {std::static_pointer_cast<engine::Node>(loadingBarBg), std::static_pointer_cast<engine::Node>(barClip)})
    if (n) n->setVisible(barShown_);
  placeLetters(barShown_);
}

// ---- Controller ------------------------------------------------------------------------------------

void UpdaterSceneCodeCtrller::run() {
  // Subscribes before runUpdate, so a result reported during that call is not missed. A message
  // without "ret" counts as -1 and is ignored.
  listen("MSG_RES_MODULE_BATCH_DOWNLOAD", [this](const LogicEvent& e) {
    if (getInt(e.message, "ret", -1) == 0) onResDownloadFinish();
  });
  if (auto l = getLogic()) l->runUpdate();
}

void UpdaterSceneCodeCtrller::onResDownloadFinish() {
  auto v = getView();
  if (!v) return;
  // State and timer are settled first, so no later tick can draw an older progress over the full
  // bar.
  v->state = "finished";
  v->onRemovePage();
  v->showLoadingPercent(100, 100);
  v->removeLoadingPercentText();
}
