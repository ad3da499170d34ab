/*
 * Turns a press on the rating prompt into one stored number and a closed pop-up, and fills the
 * partner page with text built from the settings. The three answer buttons go through answer,
 * which hands the choice to the lobby's shop and then closes; the close button and the back key go
 * straight to onPressClose. The partner page leaves through onPressBack, which its close button
 * calls too. Both pop-ups are removed by page name through the current SceneManager.
 */
#include "moduleLobby/popups/RatingAndAbout.h"

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/UrlOpener.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

// ---- Rating prompt ---------------------------------------------------------------------------

pingjiaLayer::pingjiaLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  evaluateUrl = getString(this->initParam, "evaluateUrl");
  declareCallback("onPressbtn1", &pingjiaLayer::onPressbtn1);
  declareCallback("onPressbtn2", &pingjiaLayer::onPressbtn2);
  declareCallback("onPressbtn3", &pingjiaLayer::onPressbtn3);
  declareCallback("onPressClose", &pingjiaLayer::onPressClose);
}

// Without a lobby or shop the choice is only logged, yet the prompt still closes. keep holds the
// view until the method returns, since the removal in onPressClose may drop the last other
// reference to it.
void pingjiaLayer::answer(int choice) {
  auto keep = shared_from_this();
  auto lobby = lobbyLogic();
  LobbyShop* shop = lobby ? lobbyShopOf(*lobby) : nullptr;
  if (shop) shop->setEvaluateTime(choice);
  else echoError("pingjiaLayer: no shop to keep the answer %d", choice);
  onPressClose();
}

void pingjiaLayer::onPressbtn1() {
  // The store's page: only a web address is handed to the opener.
  if (platform::isOpenableUrl(evaluateUrl)) platform::urlOpener().open(evaluateUrl);
  else echoError("pingjiaLayer: the rating address is no http or https address; not opened");
  // Runs for a refused address too, so the press still counts: 2 is stored, the same value as for
  // the second button.
  answer(2);
}

void pingjiaLayer::onPressbtn2() { answer(2); }
void pingjiaLayer::onPressbtn3() { answer(1); }

void pingjiaLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kPingJiaLayer);
}

bool pingjiaLayer::onPressBack() {
  onPressClose();
  return true;
}

// ---- Partner about page ----------------------------------------------------------------------

ThirdPartyAbout::ThirdPartyAbout(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", box);
  declareOutlet("content", content);
  declareOutlet("title", title);
  declareOutlet("btn_close", btn_close);
  declareCallback("onPressClose", &ThirdPartyAbout::onPressClose);
}

std::string ThirdPartyAbout::aboutText(const std::string& version, const Json& partner) {
  const std::string provider = "上海松岚网络科技有限公司";
  std::string platformName = getString(partner, "platform");
  // The name opens the last clause of the disclaimer, which would lack its subject if the
  // partner's settings gave none.
  if (platformName.empty()) platformName = "游戏平台";
  return "版本号：" + version + "\n" + "内容提供：" + provider + "\n" + "客服邮箱：" + getString(partner, "mail") +
         "\n" + "客服电话：" + getString(partner, "phone") + "\n" + "客服QQ：" + getString(partner, "qq") + "\n" +
         "免责声明：\n" + "本游戏的版权归" + provider + "所有，游戏中的文字、图片等内容仅代表该公司自身的立场，" +
         platformName + "作为发行本游戏的平台，对此不承担任何法律责任。";
}

void ThirdPartyAbout::onAssignVars() {
  if (content) content->setString(aboutText(SHOW_VERSION, settingsSection("partnerAbout")));
  if (title) title->setVisible(true);
  if (btn_close) btn_close->setVisible(true);
}

void ThirdPartyAbout::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

bool ThirdPartyAbout::onPressBack() {
  auto keep = shared_from_this();
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kThirdPartyAbout);
  return true;
}

void ThirdPartyAbout::onPressClose() { onPressBack(); }
