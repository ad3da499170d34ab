/*
 * Calls that ask for an action are appended to `calls` as the method's name, with arguments after
 * a colon, so a test can compare whole sequences. Queries leave no entry and answer from `err` and
 * `miniGame`, which a test may set beforehand.
 */
#pragma once
// Recording fakes of the screens and the lobby logic.
#include <string>
#include <vector>

#include "moduleLobby/core/LobbyServices.h"
#include "qapFW/logic/Services.h"

struct RecordingApp : qap::Screens {
  std::vector<std::string> calls;
  void showTopTips(const std::string& text) override { calls.push_back("showTopTips:" + text); }
  void unblockUI() override { calls.push_back("unblockUI"); }
  void qapMessageBox(const std::string& text, const std::string& title) override {
    calls.push_back("qapMessageBox:" + text + "|" + title);
  }
};

struct RecordingLobby : LobbyServices {
  std::vector<std::string> calls;
  int err = 0;
  int lobbyErr() override { return err; }
  void showLoginScene(bool showMsg) override { calls.push_back(showMsg ? "showLoginScene:true" : "showLoginScene:false"); }
  void EnterLobby() override { calls.push_back("EnterLobby"); }
  // No bus is provided: a caller gets null.
  std::shared_ptr<LogicBus> lobbyLogic() override { return nullptr; }
  void showDebugLayer() override { calls.push_back("showDebugLayer"); }
  bool miniGame = false;  // isMiniGameForScreen
  bool isMiniGameForScreen() override { return miniGame; }
};
