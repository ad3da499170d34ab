#pragma once
// The wait layer and the dialogs the lobby shows: the framework's scene
// manager and shared dialogs (FrameworkLobbyPrompts), the one seam through
// which the lobby logic, its shop and its routes reach them, so that tests
// can record what the player is shown. A lobby logic is given its prompts
// when it is made (LobbyLogic::create); the running client passes the
// framework's, tests the recording fake of tests/support.
#include <string>

#include "moduleLobby/GameLobby.h"

class LobbyPrompts {
 public:
  virtual ~LobbyPrompts() = default;
  virtual void blockUI() = 0;
  virtual void blockUI(const std::string& text, bool autoUnblock) = 0;
  virtual void unblockUI() = 0;
  virtual void qapMessageBox(const std::string& text, const std::string& title) = 0;
  virtual void confirmBox(const LobbyConfirmBox& box) = 0;
  // Closes the confirm box of the current page when one is open.
  virtual void closeConfirmBox() = 0;
};

// The framework's wait layer (the current scene manager; nothing where none
// exists) and its shared confirm and message boxes.
class FrameworkLobbyPrompts : public LobbyPrompts {
 public:
  void blockUI() override;
  void blockUI(const std::string& text, bool autoUnblock) override;
  void unblockUI() override;
  void qapMessageBox(const std::string& text, const std::string& title) override;
  void confirmBox(const LobbyConfirmBox& box) override;
  void closeConfirmBox() override;
};
