#include "moduleLobby/home/DengLuXuanZeLayerNew.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/ControlButton.h"
#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

struct Slot {
  float x, y;
  bool wide;
};
// Button places by the number of entries, offsets from the centre of the button area.
const std::vector<std::vector<Slot>> kSlots = {
    {{0, -25, true}},
    {{0, 60, true}, {0, -115, true}},
    {{0, 60, true}, {-201, -115, false}, {201, -115, false}},
    {{0, 104, true}, {0, -28, true}, {-201, -160, false}, {201, -160, false}},
    {{0, 104, true}, {-201, -28, false}, {201, -28, false}, {-201, -160, false}, {201, -160, false}},
};

std::optional<double> orderOf(const Json& entry) {
  if (!entry.is_object() || !entry.contains("order")) return std::nullopt;
  const Json& o = entry["order"];
  if (o.is_number()) return o.get<double>();
  if (!o.is_string()) return std::nullopt;
  const std::string s = o.get<std::string>();
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

DengLuXuanZeLayerNew::DengLuXuanZeLayerNew(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("labelVersion", labelVersion);
  declareOutlet("labelVersionqq", labelVersionqq);
  declareOutlet("labelPhone", labelPhone);
  declareOutlet("spriteLogo", spriteLogo);
  declareOutlet("dengLuNode", dengLuNode);
  declareCallback("onPressClose", &DengLuXuanZeLayerNew::onPressClose);
  declareCallback("onPressBack", [this] { onPressBack(); });
}

std::string DengLuXuanZeLayerNew::versionText() {
  std::string env;
  if (PLUGIN_ENV == ENV_TEST) env = "测试环境";
  else if (PLUGIN_ENV == ENV_MIRROR) env = "镜像环境";
  std::string msg;
  if (auto manager = qap::services().pluginManager) {
    const Json v = manager->distributions.value("showVersionMsg", Json(""));
    if (v.is_string()) msg = v.get<std::string>();
  }
  if (!msg.empty()) return msg + "." + SCRIPT_VERSION + env;
  std::string text = "v" + SHOW_VERSION;
  if (!qap::plugins().distribution("noScriptVersionName")) text += "." + SCRIPT_VERSION;
  return text + env;
}

void DengLuXuanZeLayerNew::sortLoginTypes(Json& entries) {
  if (!entries.is_array()) return;
  std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
    auto oa = orderOf(a), ob = orderOf(b);
    if (oa && ob) return *oa < *ob;
    return oa.has_value() && !ob.has_value();
  });
}

void DengLuXuanZeLayerNew::onAssignVars() {
  if (labelVersion) labelVersion->setString(versionText());
  auto lobby = lobbyLogic();
  if (labelVersionqq) labelVersionqq->setString(SHOW_SIGNED && lobby ? "客服QQ:" + lobby->contacts().helpDesk : "");
  if (labelPhone) labelPhone->setString(SHOW_SIGNED && lobby ? "客服电话:" + lobby->contacts().phone : "");
  if (auto manager = qap::services().pluginManager; manager && spriteLogo) {
    auto logo = spriteLogo;
    manager->replacelogo("logodenglu", [logo](const std::string& path) { logo->setTexture(path); });
  }
}

void DengLuXuanZeLayerNew::onInitView() {
  auto manager = qap::services().pluginManager;
  if (!manager) return;
  Json& entries = manager->allLoginTypArr;
  sortLoginTypes(entries);
  const size_t n = entries.is_array() ? entries.size() : 0;
  if (n < 1 || n > kSlots.size()) return;
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = kSlots[n - 1][i];
    Json slot = {{"x", s.x}, {"y", s.y}, {"wide", s.wide}, {"red", i == 0}};
    if (entries[i].is_object() && entries[i].contains("name")) slot["sessionType"] = entries[i]["name"];
    createDengLuNode(slot);
  }
}

void DengLuXuanZeLayerNew::createDengLuNode(const Json& slot) {
  if (!dengLuNode || !slot.contains("sessionType") || !slot["sessionType"].is_string()) return;
  const std::string type = slot["sessionType"].get<std::string>();
  const bool red = slot.value("red", false);
  const engine::Size size = slot.value("wide", true) ? engine::Size{770, 122} : engine::Size{370, 122};
  const engine::Rect insets(40, 40, 40, 40);
  auto button = engine::ControlButton::create();
  button->setBackgroundImageForState(red ? "images/DengLu/login_btn_hong01.png" : "images/DengLu/login_btn_lan01.png",
                                     engine::ControlState::Normal, insets);
  for (auto state : {engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setBackgroundImageForState(red ? "images/DengLu/login_btn_hong02.png" : "images/DengLu/login_btn_lan02.png",
                                       state, insets);
  button->setPreferredSize(size);
  button->setName("btn" + type);
  const auto area = dengLuNode->getContentSize();
  button->setPosition(area.width / 2 + slot.value("x", 0.0f), area.height / 2 + slot.value("y", 0.0f));
  std::string label = "thirdparty/btn_" + type + ".png";
  if (!platform::fileExists(platform::fullPathForFilename(label))) label = "images/DengLu/login_btn_youke.png";
  auto text = engine::Sprite::create(label);
  text->setScale(1.5f);
  text->setPosition(size.width / 2, size.height / 2);
  button->addChild(text, 1);
  std::weak_ptr<BaseView> weak = weak_from_this();
  button->addHandler(
      [weak, type](engine::Node*, int) {
        if (auto self = std::static_pointer_cast<DengLuXuanZeLayerNew>(weak.lock())) self->onPressLoginType(type);
      },
      engine::kControlEventTouchUpInside);
  dengLuNode->addChild(button);
}

void DengLuXuanZeLayerNew::onPressLoginType(const std::string& sessionType) {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kDengLuXuanZeLayer);
  if (sessionType == "SessionPhone") lobbyHomeRoutes().showDengLuShouJiLayer();
  else lobbyHomeRoutes().sessionLogin(sessionType);
}

void DengLuXuanZeLayerNew::onAddToScene() {
  // The layout fills the design screen with the panel in its middle.
  if (rootNode) rootNode->setPosition(0, 0);
}

bool DengLuXuanZeLayerNew::onPressBack() {
  onPressClose();
  return true;
}

void DengLuXuanZeLayerNew::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kDengLuXuanZeLayer);
}
