// The login flow of the application controller: the login at start, the
// wait layer and its cancel button, the native login result and the lobby
// connection that follows it.
#include "app/BaseLogic.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"

// The updater's step timers, reported once by the first remembered login.
Json StartUpdater;

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

// Options for a wait layer that does not close by itself: it stays until unblock runs. The cancel
// button therefore gives the player a way out, through onPressCancelLogin.
BlockUIOptions loginWait(const std::string& text, std::weak_ptr<BaseLogic> weak) {
  BlockUIOptions o;
  o.msg = text;
  o.autoUnblock = false;
  o.showSign = false;
  o.hasCancel = true;
  o.callback = [weak] {
    if (auto self = weak.lock()) self->onPressCancelLogin();
  };
  return o;
}

// The first 32 characters of the ticket (it is ASCII; bytes are characters).
std::string ticketOf(const Json& info) { return getString(info, "ticket").substr(0, 32); }

}  // namespace

void BaseLogic::unblock() {
  if (sceneManager) sceneManager->unblockUI();
}

void BaseLogic::checkLogin() {
  lobbyLogic->setUserHasLogined(false);
  // A remembered login is repeated with its stored type; everything else falls through to autoReg.
  if (defaults().getBool("everLogin", false)) {
    const std::string type = defaults().getString("sessionType", "");
    if (!StartUpdater.is_null()) {
      MBPluginManager->logEventDurationTable(StartUpdater);
      // Back to null, so a later login check in the same run does not report the timers again.
      StartUpdater = Json();
    }
    MBPluginManager->logEventLabelMyBegin("LOGIN_STEP_DURA", "sessionLogin");
    // The stored type may no longer be among the loaded ones, in which case autoReg picks another
    // way in.
    if (!type.empty() && MBPluginManager->allLoginTyp.contains(type)) {
      MBPluginManager->sessionLogin(type);
      return;
    }
  }
  autoReg();
}

void BaseLogic::autoReg() {
  // The loaded login types in file order: the guest type or the default one.
  std::string chosen;
  for (const auto& name : MBPluginManager->pluginOrder) {
    if (!MBPluginManager->allLoginTyp.contains(name)) continue;
    // The first match in plugin order wins, whether it is the guest type or one marked default.
    if (name == "SessionGuest" || toInt64(field(MBPluginManager->allLoginTyp[name], "default")) == 1) {
      chosen = name;
      break;
    }
  }
  // With this distribution flag no type is chosen automatically, and the player gets the login
  // choice.
  if (MBPluginManager->dist("checkapple")) chosen.clear();
  if (!chosen.empty()) {
    std::weak_ptr<::MBPluginManager> weak = MBPluginManager;
    // The delayed call holds the plugin manager weakly and does nothing if it is gone by then.
    platform::scheduler().scheduleOnce(0.1, [weak, chosen] {
      if (auto m = weak.lock()) m->sessionLogin(chosen);
    });
    return;
  }
  unblock();
  lobbyLogic->work().showLoginTypeLayer();
}

void BaseLogic::prepareRelogin() {
  // The link is closed before the user record is cleared. The cancel flag is reset so that the
  // next login result counts again, and the wait layer goes up last; a caller that does not want
  // it has to unblock afterwards.
  lobbyLogic->closeSocket();
  lobbyLogic->resetUserInfo();
  isInCancelLogin = false;
  blockLoginWait(LOGIN_LOADING_TIPS1);
}

void BaseLogic::blockLoginWait(const std::string& text) {
  if (sceneManager) sceneManager->blockUI(loginWait(text, weak_from_this()));
}

void BaseLogic::onPressCancelLogin() {
  unblock();
  // The platform login may still answer after the cancel; the flag makes sessionSucceeded and
  // sessionFailed drop that answer. A user who is already logged in only loses the lobby link.
  if (!lobbyLogic->userHasLogined()) isInCancelLogin = true;
  lobbyLogic->closeSocket();
}

void BaseLogic::reqLogin() {
  // A wait layer that is already up stays, with its own text.
  if (sceneManager && !sceneManager->inBlockUI) blockLoginWait(LOGIN_LOADING_TIPS2);
  // An open link takes the request at once; otherwise a connection to the configured address is
  // started.
  if (lobbyLogic->lobbyLink()) {
    lobbyLogic->reqLogin();
    return;
  }
  const Json& address = field(socketConfig, "lobbySocketConfig");
  if (!address.is_object() || getString(address, "socketIp").empty()) {
    // No endpoint yet (a device before its first login result): nothing to connect to.
    echoError("reqLogin: no lobby endpoint known yet");
    unblock();
    // Without this reset sessionSucceeded would take the next login result for a duplicate and
    // drop it.
    onLogining = false;
    lobbyLogic->work().showLoginTypeLayer();
    return;
  }
  lobbyLogic->startLobbySocket(address);
}

void BaseLogic::setDefaultUser(const Json& user, const std::string& sessionType, bool remember) {
  lobbyLogic->user().replace(user);
  lobbyLogic->setUserHasLogined(false);
  // Without remember only the running session changes, and the next start still uses the stored
  // account.
  if (!remember) return;
  // One write for the whole identity: a crash leaves the old account or the
  // new one, never one account's id with another's ticket.
  platform::UserDefaults::Batch batch(defaults());
  defaults().setString("ply_guid_", asString(field(user, "ply_guid_")));
  defaults().setString("ply_nickname_", getString(user, "ply_nickname_"));
  defaults().setString("ply_ticket_", getString(user, "ply_ticket_"));
  // The names differ: the user record holds ply_face, the stored key is ply_face_.
  defaults().setString("ply_face_", getString(user, "ply_face"));
  defaults().setBool("everLogin", true);
  defaults().setString("sessionType", sessionType);
}

void BaseLogic::setTestUser(const Json& user) {
  // One write for the whole identity, as setDefaultUser does.
  platform::UserDefaults::Batch batch(defaults());
  // Writes the stored identity only; the running user record and the stored session type stay as
  // they are.
  defaults().setString("ply_guid_", asString(field(user, "ply_guid_")));
  defaults().setString("ply_nickname_", getString(user, "ply_nickname_"));
  defaults().setString("ply_ticket_", getString(user, "ply_ticket_"));
  defaults().setBool("everLogin", true);
}

void BaseLogic::onSessionResult(const Json& result) {
  // The result carries the ticket: only its code is logged.
  const int64_t code = getInt64(result, "SessionResultCode", -1);
  echoInfo("onSessionResult code %d", code);
  const Json& info = field(result, "sessionInfo");
  switch (code) {
    case 0:
      sessionSucceeded(result);
      return;
    case 3:
      lobbyLogic->playerFacts().clearAchievements();
      lobbyLogic->reShowLoginScene(false);
      // prepareRelogin puts up the wait layer, so the unblock has to follow it.
      prepareRelogin();
      unblock();
      return;
    case 4:
      unblock();
      return;
    case 5:
      // Nothing changes here; a wait layer that is up stays up.
      return;
    case 7: {
      const std::string name = getString(info, "nickname");
      // The new name goes to the lobby data, if there is any, and to the stored identity, so both
      // agree before the event goes out.
      if (lobbyLogic->user().hasLobbyData()) lobbyLogic->user().setLobbyDataField("nickname_", name);
      defaults().setString("ply_nickname_", name);
      lobbyLogic->dispatchLogicEvent("MSG_userName_rst_send", result);
      return;
    }
    case 10: {
      ConfirmBoxOptions o;
      o.msg = "重置密码成功";
      o.buttonCount = 1;
      // The box may outlive the plugin manager, hence the weak pointer.
      std::weak_ptr<::MBPluginManager> weak = MBPluginManager;
      o.callbackConfirm = [weak] {
        if (auto m = weak.lock()) m->sessionLogin("SessionPhone");
      };
      ::confirmBox(o);
      return;
    }
    case -100:
      // Shows the message and informs the login screen, but does not go through sessionFailed: the
      // user record and the link are kept.
      unblock();
      MBPluginManager->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");
      ::alertbox(getString(result, "msg"));
      lobbyLogic->dispatchLogicEvent("MSG_login_moblie_err", info);
      return;
    default:
      sessionFailed(result);
      return;
  }
}

void BaseLogic::sessionSucceeded(const Json& result) {
  const int64_t now = platform::epochSeconds();
  // After a result accepted at second 100, one at 102 is ignored and one at 103 is taken. Ignored
  // results do not move the time, so they cannot extend the window.
  if (now - SessionResultLastTime <= 2) {
    echoInfo("onSessionResult: a second login result within 2 s, ignored");
    return;
  }
  SessionResultLastTime = now;
  MBPluginManager->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");
  // A cancelled login stops here, after its timer has ended but before the user record is touched.
  if (isInCancelLogin) return;
  // Covers the time beyond the 2 seconds: while a login is under way, a further result is dropped.
  if (onLogining) return;
  onLogining = true;

  const Json& info = field(result, "sessionInfo");
  Json user = Json::object();
  user["ply_guid_"] = field(info, "pid");
  user["ply_nickname_"] = getString(info, "nickname");
  user["ply_ticket_"] = ticketOf(info);
  // The sex is left out when the platform gives no number, while a missing age becomes 18.
  if (auto sex = toInt64(field(info, "sex"))) user["ply_sex"] = *sex;
  user["ply_age"] = toInt64(field(info, "age")).value_or(18);
  user["ply_Level"] = 0;

  // Except on desktop, the lobby address arrives with the login result. It must be set before
  // reqLogin, which reads it to connect.
  if (!isDesktop) {
    setSocketConfig({{"socketType", "PacketSocket"},
                     {"lobbySocketConfig", {{"socketIp", field(info, "ip")}, {"socketPort", asString(field(info, "port"))}}}});
  }
  // Set before the face lookup, which uses it as part of its key.
  ply_guid_ = asString(field(info, "pid"));

  // The face comes from the result, else from the address stored for this player, else from the
  // default.
  std::string face = getString(info, "face");
  if (face.empty()) face = defaults().getString(ply_guid_ + "_faceUrl", "");
  if (face.empty()) face = getString(DEFAULT.URL, "DEFAULT_FACE");
  lobbyLogic->setFaceUrl(face);
  user["ply_face"] = face;

  // The record has to hold the new user before reqLogin sends or starts anything for it.
  setDefaultUser(user, MBPluginManager->sessionType, true);
  reqLogin();
  MBPluginManager->m_bPlatformLogined = true;
  MBPluginManager->StartPushSDK();
  if (sceneManager) {
    sceneManager->removePopUp("DengLuXuanZeLayerNew");
    sceneManager->removePopUp("DengLuShouJiLayer");
  }
  if (MBPluginManager->sessionType == "SessionPhone" && has(result, "phone"))
    setSingleLocalData("bindphone", getString(info, "phonenumber"));
}

void BaseLogic::sessionFailed(const Json& result) {
  unblock();
  MBPluginManager->logEventLabelMyEnd("LOGIN_STEP_DURA", "sessionLogin");
  // After a cancel only the wait layer and the timer are closed; no login choice or message
  // appears.
  if (isInCancelLogin) return;
  lobbyLogic->playerFacts().clearAchievements();
  prepareRelogin();
  lobbyLogic->work().showLoginTypeLayer();
  if (MBPluginManager->dist("showloginfaildialog")) {
    const std::string msg = getString(result, "msg");
    // An empty message is passed as no value rather than as an empty text.
    lobbyLogic->onNoNet(2, msg.empty() ? std::nullopt : std::optional<std::string>(msg));
  }
}
