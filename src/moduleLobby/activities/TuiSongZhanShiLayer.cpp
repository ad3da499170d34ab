#include "moduleLobby/activities/TuiSongZhanShiLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/activities/HuoDongScene.h"
#include "moduleLobby/activities/PushStyle.h"
#include "moduleLobby/shared/ServicePictures.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/PushStore.h"

namespace {

constexpr float kTextWidth = 650, kTextTop = 385;
constexpr float kImageWidth = 680, kImageTop = 394, kImageMinHeight = 197, kImageX = 339;
constexpr const char* kBackgroundName = "tuisongBackground";
// The layout's own background, which a picture of the push service replaces.
constexpr const char* kPanelName = "spritePanel";
// The prefixes of the element keys and the elements they may name.
constexpr const char* kPrefixes[] = {"cpx", "cpy", "csf", "ctx", "ccr", "ccg", "ccb", "diy"};
constexpr const char* kElements[] = {"rootNode",       "labelTitle", "labelContent", "nodeTuiSong",
                                     "fuzuView",       "mainGameScroll", "btnClose",  "btnConfirm"};

}  // namespace

TuiSongZhanShiLayer::TuiSongZhanShiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", rootNode);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelContent", labelContent);
  declareOutlet("nodeTuiSong", nodeTuiSong);
  declareOutlet("mainGameScroll", mainGameScroll);
  declareOutlet("fuzuView", fuzuView);
  declareOutlet("btnClose", btnClose);
  declareOutlet("btnConfirm", btnConfirm);
  declareOutlet("btnPhone", btnPhone);
  declareCallback("onPressClose", [this] { onPressClose(false); });
  declareCallback("onPressConfirm", [this] { onPressConfirm(); });
  declareCallback("onPressPhone", [this] { onPressPhone(); });
}

void TuiSongZhanShiLayer::onAssignVars() {
  if (auto lobby = lobbyLogic()) {
    const LobbyAnnouncements& a = lobby->announcements();
    listDatas = a.tuiSongData.is_array() ? a.tuiSongData : Json::array();
    globalParms = a.tuiSongGlobalParms.is_object() ? a.tuiSongGlobalParms : Json::object();
  }
  if (labelTitle) layoutTitleColor_ = labelTitle->getTextColor();
  if (labelContent) layoutContentColor_ = labelContent->getTextColor();
  if (btnPhone) btnPhone->setVisible(SHOW_SIGNED);
}

void TuiSongZhanShiLayer::onAddToScene() { showMessage(); }

std::shared_ptr<engine::Node> TuiSongZhanShiLayer::element(const std::string& name) const {
  if (name == "rootNode") return rootNode;
  if (name == "labelTitle") return labelTitle;
  if (name == "labelContent") return labelContent;
  if (name == "nodeTuiSong") return nodeTuiSong;
  if (name == "fuzuView") return fuzuView;
  if (name == "mainGameScroll") return mainGameScroll;
  if (name == "btnClose") return btnClose;
  if (name == "btnConfirm") return btnConfirm;
  return nullptr;
}

void TuiSongZhanShiLayer::showMessage() {
  if (showTuisongIndex < 1 || size_t(showTuisongIndex) > listDatas.size() || !rootNode) return;
  data = listDatas[size_t(showTuisongIndex - 1)];
  applyStyle(globalParms);
  const int kind = getInt(data, "type", -1);
  if (kind == 0) showText();
  else if (kind == 1) showImage();
  std::weak_ptr<BaseView> weak = weak_from_this();
  const int shown = showTuisongIndex;
  DialogAniOptions pop;
  pop.node = rootNode;
  pop.pos = engine::Vec2(kTuiSongFromX, kTuiSongFromY);
  pop.scale = kTuiSongScale;
  // The web page opens once the pop-up stands at its place, over its message area.
  pop.callback = [weak, shown, kind] {
    auto self = std::static_pointer_cast<TuiSongZhanShiLayer>(weak.lock());
    if (self && self->up() && !self->closing_ && self->showTuisongIndex == shown && kind == 2) self->openWebMessage();
  };
  showDialogAni(pop);
}

void TuiSongZhanShiLayer::applyStyle(const Json& parms) {
  const Json& p = parms.is_object() ? parms : Json::object();
  if (btnConfirm) {
    btnConfirm->setLocalZOrder(100);
    btnConfirm->setVisible(getInt(data, "isEnter", 0) == 1);
  }
  const int kind = getInt(data, "type", -1);
  if (labelTitle) {
    labelTitle->setString(getString(data, "title"));
    labelTitle->setFontSize(float(pushstyle::styleNumber(field(p, "titleSize"), 1, 200).value_or(40)));
    labelTitle->setTextColor(pushstyle::styleColor(p, "titleColor").value_or(layoutTitleColor_));
  }
  if (labelContent) {
    labelContent->setVisible(kind == 0);
    labelContent->setFontSize(float(pushstyle::styleNumber(field(p, "contentSize"), 1, 200).value_or(26)));
    labelContent->setTextColor(pushstyle::styleColor(p, "contentColor").value_or(layoutContentColor_));
  }
  if (nodeTuiSong) nodeTuiSong->setVisible(kind == 1);
  // Element keys: a prefix and the name of an element; others are ignored.
  for (auto it = p.begin(); it != p.end(); ++it) {
    const std::string& key = it.key();
    if (key.size() <= 3) continue;
    const std::string prefix = key.substr(0, 3);
    if (std::none_of(std::begin(kPrefixes), std::end(kPrefixes), [&](const char* x) { return prefix == x; })) continue;
    const std::string name = key.substr(3);
    if (std::none_of(std::begin(kElements), std::end(kElements), [&](const char* x) { return name == x; })) continue;
    auto node = element(name);
    if (node && !pushstyle::applyElementKey(*node, prefix, it.value()))
      echoInfo("TuiSongZhanShiLayer: styling key %s not applied", key);
  }
  applyPictures(p);
}

void TuiSongZhanShiLayer::applyPictures(const Json& p) {
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto alive = [weak] {
    auto self = std::static_pointer_cast<TuiSongZhanShiLayer>(weak.lock());
    return self && self->up() ? self : nullptr;
  };
  const std::string bg = getString(p, "backgroundPic");
  if (!bg.empty())
    servicepictures::fetch(bg, "push background", [alive](const std::string& path) {
      auto self = alive();
      if (!self || !self->rootNode) return;
      // The picture takes the place and size of the layout's panel, whose
      // centre is the pop-up's origin, and is drawn in its stead.
      auto panel = self->rootNode->getChildByName(kPanelName);
      auto sprite = engine::Sprite::create(path);
      const engine::Size box = panel ? panel->getContentSize() : engine::Size(), have = sprite->getContentSize();
      if (have.width <= 0 || have.height <= 0 || box.width <= 0 || box.height <= 0) return;
      if (auto old = self->rootNode->getChildByName(kBackgroundName)) old->removeFromParent(true);
      sprite->setName(kBackgroundName);
      sprite->setPosition(panel->getPosition());
      sprite->setScale(box.width / have.width, box.height / have.height);
      self->rootNode->addChild(sprite, -100);
      panel->setVisible(false);
    });
  setButtonPictures(btnClose, p, "closeBtnPicNormal", "closeBtnPicHighlighted");
  setButtonPictures(btnConfirm, p, "confirmBtnPicNormal", "confirmBtnPicHighlighted");
}

void TuiSongZhanShiLayer::setButtonPictures(const std::shared_ptr<engine::ControlButton>& button, const Json& p,
                                            const std::string& normalKey, const std::string& pressedKey) {
  if (!button) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  std::weak_ptr<engine::ControlButton> target = button;
  auto apply = [weak, target](bool normal) {
    return [weak, target, normal](const std::string& path) {
      auto self = std::static_pointer_cast<TuiSongZhanShiLayer>(weak.lock());
      auto b = target.lock();
      if (!self || !self->up() || !b) return;
      if (normal) {
        b->setBackgroundImageForState(path, engine::ControlState::Normal);
        auto probe = engine::Sprite::create(path);
        if (probe->getContentSize().width > 0) b->setPreferredSize(probe->getContentSize());
      } else {
        b->setBackgroundImageForState(path, engine::ControlState::Highlighted);
        b->setBackgroundImageForState(path, engine::ControlState::Disabled);
      }
    };
  };
  if (const std::string v = getString(p, normalKey); !v.empty()) servicepictures::fetch(v, normalKey, apply(true));
  if (const std::string v = getString(p, pressedKey); !v.empty()) servicepictures::fetch(v, pressedKey, apply(false));
}

void TuiSongZhanShiLayer::showText() {
  if (!labelContent || !fuzuView || !mainGameScroll) return;
  labelContent->setDimensions(engine::Size(kTextWidth, 0));
  labelContent->setString(getString(data, "content"));
  const float height = labelContent->getMeasuredSize().height + 100;
  labelContent->setDimensions(engine::Size(kTextWidth, height));
  labelContent->setAnchorPoint({0.5f, 0});
  labelContent->setPosition(kTextWidth / 2, 0);
  const float content = height + 20;
  mainGameScroll->setContentSize(engine::Size(kTextWidth, content));
  mainGameScroll->setContentOffset({0, kTextTop - content});
}

void TuiSongZhanShiLayer::showImage() {
  if (!nodeTuiSong || !mainGameScroll) return;
  nodeTuiSong->removeAllChildren();
  auto layoutFor = [](TuiSongZhanShiLayer& self, float pictureHeight) {
    const float height = std::max(pictureHeight, kImageMinHeight);
    self.mainGameScroll->setContentSize(engine::Size(kImageWidth, height));
    self.nodeTuiSong->setPosition(kImageX, height / 2);
    self.mainGameScroll->setContentOffset({0, kImageTop - height});
  };
  layoutFor(*this, 0);
  const std::string picture = getString(data, "content");
  if (picture.empty()) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  const int shown = showTuisongIndex;
  servicepictures::fetch(picture, "push image", [weak, shown, layoutFor](const std::string& path) {
    auto self = std::static_pointer_cast<TuiSongZhanShiLayer>(weak.lock());
    if (!self || !self->up() || self->showTuisongIndex != shown || !self->nodeTuiSong) return;
    auto sprite = engine::Sprite::create(path);
    sprite->setName("picture");
    self->nodeTuiSong->removeAllChildren();
    self->nodeTuiSong->addChild(sprite);
    layoutFor(*self, sprite->getContentSize().height);
  });
}

std::pair<engine::Vec2, engine::Vec2> TuiSongZhanShiLayer::webRect() const {
  if (!mainGameScroll || !rootNode) return {};
  // The message area in the pop-up's own space, scaled about the pop-up's
  // anchor to its full size at the screen centre.
  const auto& m = engine::director().metrics();
  const engine::Size root = rootNode->getContentSize();
  const engine::Vec2 anchor = rootNode->getAnchorPoint();
  const engine::Vec2 at = mainGameScroll->getPosition();
  const engine::Size view = mainGameScroll->getViewSize();
  auto world = [&](float x, float y) {
    return engine::Vec2(m.cx + (x - anchor.x * root.width) * kTuiSongScale, m.cy + (y - anchor.y * root.height) * kTuiSongScale);
  };
  const engine::Vec2 topLeft = engine::director().worldToScreen(world(at.x, at.y + view.height));
  const engine::Vec2 bottomRight = engine::director().worldToScreen(world(at.x + view.width, at.y));
  return {topLeft, bottomRight};
}

void TuiSongZhanShiLayer::openWebMessage() {
  std::string address = getString(data, "content");
  if (address.empty()) address = kTuiSongDefaultPage;
  if (!servicepictures::isWebAddress(address)) {
    echoInfo("TuiSongZhanShiLayer: message %s names no http or https page; nothing opened", getString(data, "pushNo"));
    return;
  }
  const auto [from, to] = webRect();
  // The page's messages are outside data: the pop-up acts on none of them.
  webViewOpen = openWebview(from, to, address, false, Json(""), [](const std::string&) {});
  if (!webViewOpen) qap::screens().showTopTips(kNoWebViewTip);
}

void TuiSongZhanShiLayer::onPressClose(bool confirm) {
  if (closing_) return;
  closing_ = true;
  baseAudio().playSound("audio_menu");
  // The shown message is seen: it leaves the front of the push list and goes to its store.
  if (auto lobby = lobbyLogic()) {
    Json rest = lobby->announcements().tuiSongData;
    if (rest.is_array() && !rest.empty()) rest.erase(rest.begin());
    if (rest.is_array()) lobby->notePushes(rest, lobby->announcements().tuiSongGlobalParms);
  }
  const int pushType = getInt(data, "pushType", -1);
  if (pushType == 0) pushstore::addSingleTuiSongInfo(Json::array({data}));
  else if (pushType == 1) pushstore::addCycleTuiSongInfo(Json::array({data}));
  if (webViewOpen) closeWebview();
  webViewOpen = false;
  std::weak_ptr<BaseView> weak = weak_from_this();
  DialogAniOptions out;
  out.node = rootNode;
  out.pos = engine::Vec2(kTuiSongFromX, kTuiSongFromY);
  // What follows the pop-out runs on the next tick, outside the action that
  // ends on the pop-up's own root.
  out.callback = [weak, confirm] {
    platform::scheduler().scheduleOnce(0, [weak, confirm] {
      auto self = std::static_pointer_cast<TuiSongZhanShiLayer>(weak.lock());
      if (!self || !self->up()) return;
      self->closing_ = false;
      if (!confirm && size_t(self->showTuisongIndex) < self->listDatas.size()) {
        ++self->showTuisongIndex;
        self->showMessage();
        return;
      }
      if (auto* scenes = SceneManager::current()) scenes->removePopUp(self->pageName);
      if (confirm)
        if (auto lobby = lobbyLogic()) lobby->dispatchEvent(LogicEvent{"MSG_TUISONG_ENTER", Json::object()});
    });
  };
  hideDialogAni(out);
}

bool TuiSongZhanShiLayer::onPressBack() {
  onPressClose(false);
  return true;
}

void TuiSongZhanShiLayer::onPressPhone() {
  if (!SHOW_SIGNED) return;
  auto lobby = lobbyLogic();
  auto manager = qap::services().pluginManager;
  if (!lobby || !manager) return;
  // A host without phone calls (this desktop) says so instead of staying silent.
  if (!manager->offersCallPhone() && platformType() != "ios" && !qap::plugins().distribution("checkapple")) {
    qap::screens().showTopTips(qap::kNoPhoneCallTip);
    return;
  }
  const int sim = int(asInt64(manager->getSimType(), 0));
  if (platformType() == "ios" || sim < 1 || sim > 3 || qap::plugins().distribution("checkapple")) return;
  manager->callPhone(lobby->contacts().phone);
}

void TuiSongZhanShiLayer::onRemovePage() {
  removed_ = true;
  if (webViewOpen) closeWebview();
  webViewOpen = false;
}
