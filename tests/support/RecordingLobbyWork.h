/*
 * Sits in front of another LobbyWork and notes each request before letting it through. Every
 * override hands on() its name, its arguments and a small function that repeats the call on the
 * next object. Without a next object it only records; with one, recordOnly picks the requests that
 * stop here.
 */
#pragma once
// The one recording fake of LobbyWork: every call is recorded; a call whose
// name is not in recordOnly then goes on to `next` when one is given (for
// instance LobbyOwnWork, the lobby logic's own router and game start).
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "moduleLobby/core/LobbyWork.h"
#include "support/CallRecorder.h"

namespace testutil {

class RecordingLobbyWork : public virtual CallRecorder, public LobbyWork {
 public:
  // May stay null, and then nothing is passed on.
  std::shared_ptr<LobbyWork> next;
  // Holds method names as recorded: with "startBigGame" in it, startBigGame is noted and dropped,
  // while goBackToMain still reaches next.
  std::set<std::string> recordOnly;

  void EnterLobby(const Json& init) override { on("EnterLobby", init, [&](LobbyWork& w) { w.EnterLobby(init); }); }
  void showLoginTypeLayer() override { on("showLoginTypeLayer", Json(), [](LobbyWork& w) { w.showLoginTypeLayer(); }); }
  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override {
    // Copied before the call below, whose function moves onConfirm away when it runs. The test can
    // therefore press the button whether or not the request is passed on.
    lastConfirm = onConfirm;
    on("showYouXiTanChu", param, [&](LobbyWork& w) { w.showYouXiTanChu(param, std::move(onConfirm)); });
  }
  void showDengLuJiangLiLayer() override { on("showDengLuJiangLiLayer", Json(), [](LobbyWork& w) { w.showDengLuJiangLiLayer(); }); }
  void showLoadingNullScene(const std::string& kind, int id) override {
    on("showLoadingNullScene", {kind, id}, [&](LobbyWork& w) { w.showLoadingNullScene(kind, id); });
  }
  void startBigGame(const std::string& key) override { on("startBigGame", key, [&](LobbyWork& w) { w.startBigGame(key); }); }
  void showYouXiBiBuZu(const Json& room) override { on("showYouXiBiBuZu", room, [&](LobbyWork& w) { w.showYouXiBiBuZu(room); }); }
  void showLaiZiTips(int level) override { on("showLaiZiTips", level, [&](LobbyWork& w) { w.showLaiZiTips(level); }); }
  void showBiSaiWinScene() override { on("showBiSaiWinScene", Json(), [](LobbyWork& w) { w.showBiSaiWinScene(); }); }
  void showBiSaiFailScene(const Json& init) override {
    on("showBiSaiFailScene", init, [&](LobbyWork& w) { w.showBiSaiFailScene(init); });
  }
  void goBackToMain() override { on("goBackToMain", Json(), [](LobbyWork& w) { w.goBackToMain(); }); }
  void startRobotGame() override { on("startRobotGame", Json(), [](LobbyWork& w) { w.startRobotGame(); }); }
  void reEnterGame(int gameId, int serverId) override {
    on("reEnterGame", {gameId, serverId}, [&](LobbyWork& w) { w.reEnterGame(gameId, serverId); });
  }

 private:
  template <class F>
  void on(const std::string& name, Json args, F&& passOn) {
    // Recorded first, so whatever the passed-on call records in turn comes after it.
    add(name, std::move(args));
    if (!next || recordOnly.count(name)) return;
    // Repeated before each pass, so next works with the logic held here at that moment, even if
    // either was set late.
    next->attachLogic(logic_);
    passOn(*next);
  }
};

}  // namespace testutil
