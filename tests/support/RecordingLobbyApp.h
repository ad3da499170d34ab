#pragma once
// The one recording fake of LobbyApp: every call is recorded and answered
// from the fake's fields. Over FrameworkLobbyApp (RecordingLobbyAppOver)
// the framework's half (the plug-in manager's analytics, switches and
// texts) also runs after it is recorded.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "moduleLobby/core/LobbyApp.h"
#include "qapFW/util/Config.h"
#include "support/CallRecorder.h"

namespace testutil {

template <class Base>
class RecordingLobbyAppOver : public virtual CallRecorder, public Base {
  static constexpr bool kFramework = !std::is_same_v<Base, LobbyApp>;

 public:
  // What the fake answers (its setters only record: a test sets these).
  std::map<std::string, bool> switches;  // dist
  std::vector<std::string> filterWords;  // trumpetFilterWords
  std::optional<Json> miniGame;          // getMiniGame
  std::function<void()> onReqLogin;

  // Recorded as before the login flow took one call: the end of the login
  // as setOnLogining(false), the wait layer as that text staying until it is closed.
  void loginStep(LobbyApp::LoginStep step, const std::string& text) override {
    if (step == LobbyApp::LoginStep::Waiting) add("blockUIText", {text, false});
    else add("setOnLogining", false);
  }
  void reqLogin() override {
    add("reqLogin");
    if (onReqLogin) onReqLogin();
  }

  // Recorded by kind: logEventLabelMyBegin / MyEnd {event, label},
  // logEventLabelDuration {event, label, phase}.
  void logEventLabel(LobbyApp::LabelEvent kind, const std::string& e, const std::string& l, int64_t value) override {
    if (kind == LobbyApp::LabelEvent::Duration) return add("logEventLabelDuration", {e, l, value});
    add(kind == LobbyApp::LabelEvent::Begin ? "logEventLabelMyBegin" : "logEventLabelMyEnd", {e, l});
    if constexpr (kFramework) Base::logLabelToPlugins(kind, e, l);
  }
  void logEventEnd(const std::string& e) override {
    add("logEventEnd", e);
    if constexpr (kFramework) Base::logEventEnd(e);
  }
  void addLogDdefine(const std::string& event, const std::string& key, int value) override {
    add("addLogDdefine", {event, key, value});
  }
  void addLogCounter(const std::string& name, int step) override { add("addLogCounter", {name, step}); }
  // Recorded under the controller's names: coin_drop, bomb_coin_drop, month_drop {award}.
  void coinAnimation(LobbyApp::CoinAnimation kind, const Json& award) override {
    if (kind == LobbyApp::CoinAnimation::Drop) add("coin_drop");
    else if (kind == LobbyApp::CoinAnimation::Burst) add("bomb_coin_drop");
    else add("month_drop", {award});
  }
  // Recorded as onNeedMoneyMainGame {reason, minimum, kind} with a kind, else onNeedMoney {reason, minimum}.
  void onNeedMoney(const std::string& reason, int64_t minimum, std::optional<int> kind) override {
    if (kind) add("onNeedMoneyMainGame", {reason, minimum, *kind});
    else add("onNeedMoney", {reason, minimum});
  }

  bool dist(const std::string& key) override {
    if (auto it = switches.find(key); it != switches.end()) return it->second;
    if constexpr (kFramework) return Base::dist(key);
    else return false;
  }
  std::vector<std::string> trumpetFilterWords() override {
    if constexpr (kFramework)
      if (filterWords.empty()) return Base::trumpetFilterWords();
    return filterWords;
  }
  std::string replaceText(const std::string& text) override {
    if constexpr (kFramework) return Base::replaceText(text);
    else return text;
  }

  void miniGameInit() override { add("miniGameInit"); }
  void miniGameOnSockConfig(const Json&) override { add("miniGameOnSockConfig"); }
  void initBigGameInfo(int gameId, const Json& entry) override { add("initBigGameInfo", {gameId, entry}); }
  std::optional<Json> getMiniGame(int) override { return miniGame; }
};

using RecordingLobbyApp = RecordingLobbyAppOver<LobbyApp>;

}  // namespace testutil
