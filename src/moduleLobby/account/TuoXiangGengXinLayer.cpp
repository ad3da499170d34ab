/*
 * Offers six default faces and a way to the native picture picker. The controller requests the
 * face list as soon as it runs, and the view fills its sprites from the reply and only then
 * accepts a press on a face. A chosen face is sent to the web service, and on success the pop-up
 * closes and the session receives the head-image result. Replies reach the controller through a
 * weak view, so one that arrives after the pop-up is gone changes no sprite.
 */
#include "moduleLobby/account/TuoXiangGengXinLayer.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/UrlTable.h"

namespace {
constexpr double kFacesWait = 5;
bool sw(const char* name) { return qap::plugins().distribution(name); }
}  // namespace

TuoXiangGengXinLayer::TuoXiangGengXinLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  for (int i = 0; i < 6; ++i) {
    declareOutlet("spriteHeadImage" + std::to_string(i + 1), spriteHeadImage[i]);
    declareCallback("onPressHead" + std::to_string(i + 1), [this, i] { setHeadIamge(i + 1); });
  }
  declareOutlet("checkAppNode", checkAppNode);
  declareCallback("onPressUpload", &TuoXiangGengXinLayer::onPressUpload);
  declareCallback("onPressBack", [this] { onPressBack(); });
}

void TuoXiangGengXinLayer::onAssignVars() {
  if (sw("checkapple") && checkAppNode) checkAppNode->setVisible(false);
}

void TuoXiangGengXinLayer::close() {
  if (auto sm = SceneManager::current()) sm->removePopUp(kTouXiangGengXinLayer);
}

bool TuoXiangGengXinLayer::onPressBack() {
  baseAudio().playSound("audio_menu");
  close();
  return true;
}

void TuoXiangGengXinLayer::onPressUpload() {
  baseAudio().playSound("audio_menu");
  auto l = getLogic();
  // With no logic or no stored level, this reads 0 and the upload is refused; level 2 is refused
  // as well, while level 3 goes on to the picker.
  const int64_t level = l ? asInt64(field(l->user().lobbyData(), "param_2_"), 0) : 0;
  if (level < 3) {
    qapMessageBox("等级未达3级，暂未开放此功能", "提示");
    return;
  }
  close();
  if (auto pm = qap::services().pluginManager) pm->initHeadFace();
}

void TuoXiangGengXinLayer::setHeadIamge(int n) {
  // The flag stays false until updateDefaultHeadIamge has run, so an earlier press only shows the
  // request to wait.
  if (!enblieclick) {
    qapMessageBox("头像获取中，请稍等！", "提示");
    return;
  }
  baseAudio().playSound("audio_menu");
  if (auto c = getCtrller()) c->setDefaultHeadIamge(n);
}

void TuoXiangGengXinLayer::updateDefaultHeadIamge(const Json& reply) {
  enblieclick = true;
  auto rm = qap::services().resourceManager;
  for (int i = 0; i < 6; ++i) {
    const std::string url = getString(reply, "image" + std::to_string(i + 1));
    // Each face is judged alone: one without a web address or a sprite is skipped, and the others
    // still load.
    if (!rm || !isWebAddress(url) || !spriteHeadImage[i]) continue;
    // The download may finish after the pop-up closes, so it must not keep the sprite alive. The
    // file's type is checked before use, so a download that is no image leaves the old texture in
    // place.
    std::weak_ptr<engine::Sprite> face = spriteHeadImage[i];
    rm->imgFileDown(url, true, [face](const std::string& file) {
      if (auto s = face.lock(); s && platform::detectImageType(file) != platform::ImageType::None) s->setTexture(file);
    });
  }
}

std::string TouXiangGengXinLayerCtrller::token(const std::string& uid) {
  return platform::md5Hex("uid=" + uid + "&key=" + signingKey("promotion"));
}

void TouXiangGengXinLayerCtrller::run() {
  getDefaultHeadIamge();
  // The global timer may fire after the pop-up closed: it speaks only when
  // the faces never arrived, which the shared flag tells without the view.
  std::shared_ptr<bool> arrived = facesArrived;
  platform::scheduler().scheduleOnce(kFacesWait, [arrived] {
    if (!*arrived) qapMessageBox("获取默认头像失败！", "提示");
  });
}

void TouXiangGengXinLayerCtrller::getDefaultHeadIamge() {
  auto l = getLogic();
  if (!l) return;
  const std::string uid = asString(l->user().guid());
  std::weak_ptr<TuoXiangGengXinLayer> weakView = getView();
  std::shared_ptr<bool> arrived = facesArrived;
  HTTPPostRequest(urlTemplate("GETALLHEADIMAGE"), {{"uid", uid}, {"token", token(uid)}},
                  [weakView, arrived](const std::optional<Json>& reply) {
                    // The flag is set before the view is looked up, so a list that arrives after
                    // closing still keeps the timer's failure message from showing.
                    if (reply && reply->is_object()) *arrived = true;
                    auto v = weakView.lock();
                    if (!v) return;
                    if (auto c = v->getCtrller()) c->onUpdateDefaultHeadIamge(reply);
                  });
}

void TouXiangGengXinLayerCtrller::onUpdateDefaultHeadIamge(const std::optional<Json>& reply) {
  if (!reply || !reply->is_object()) {
    qapMessageBox("获取默认头像失败！", "提示");
    return;
  }
  defaultHeadIamge = *reply;
  *facesArrived = true;
  if (auto v = getView()) v->updateDefaultHeadIamge(*reply);
}

void TouXiangGengXinLayerCtrller::setDefaultHeadIamge(int n) {
  auto l = getLogic();
  if (!l) return;
  const std::string uid = asString(l->user().guid());
  std::weak_ptr<TuoXiangGengXinLayer> weakView = getView();
  HTTPPostRequest(urlTemplate("SETALLHEADIMAGE"), {{"type", n}, {"uid", uid}, {"token", token(uid)}},
                  [weakView](const std::optional<Json>& reply) {
                    auto v = weakView.lock();
                    if (!v) return;
                    if (auto c = v->getCtrller()) c->onSetDefaultHeadIamge(reply);
                  });
}

void TouXiangGengXinLayerCtrller::onSetDefaultHeadIamge(const std::optional<Json>& reply) {
  if (!reply) return;
  // A reply without ret reads as -1 and counts as a failure; only 0 goes on.
  if (asInt64(field(*reply, "ret"), -1) != 0) {
    qapMessageBox("更新头像失败！", "提示");
    return;
  }
  selectHeadIamge = getString(*reply, "faceUrl");
  // The address is copied into a local before the view closes, so the result sent afterwards
  // depends on no member of this controller.
  const std::string url = selectHeadIamge;
  if (auto v = getView()) v->close();
  qap::session().onHeadImageResult({{"PlatformResultCode", 0}, {"msg", "更新头像成功"}, {"url", url}});
}
