#pragma once
// The one recording fake of LobbyPrompts: each wait layer and dialog the
// lobby shows, by name with its texts; the confirm box's actions are kept
// for the test to press. Over FrameworkLobbyPrompts
// (RecordingLobbyPromptsOver<FrameworkLobbyPrompts>) the framework's wait
// layer and boxes are also shown after the call is recorded (the close of
// the confirm box is only recorded).
#include <string>
#include <type_traits>

#include "moduleLobby/core/LobbyPrompts.h"
#include "support/CallRecorder.h"

namespace testutil {

template <class Base>
class RecordingLobbyPromptsOver : public virtual CallRecorder, public Base {
  static constexpr bool kFramework = !std::is_same_v<Base, LobbyPrompts>;

 public:
  void blockUI() override {
    add("blockUI");
    if constexpr (kFramework) Base::blockUI();
  }
  void blockUI(const std::string& text, bool autoUnblock) override {
    add("blockUIText", {text, autoUnblock});
    if constexpr (kFramework) Base::blockUI(text, autoUnblock);
  }
  void unblockUI() override {
    add("unblockUI");
    if constexpr (kFramework) Base::unblockUI();
  }
  void qapMessageBox(const std::string& text, const std::string& title) override {
    add("qapMessageBox", {text, title});
    if constexpr (kFramework) Base::qapMessageBox(text, title);
  }
  void confirmBox(const LobbyConfirmBox& box) override {
    add("confirmBox", {box.msg, box.confirmTitle, box.cancelTitle});
    lastConfirm = box.onConfirm;
    lastCancel = box.onCancel;
    if constexpr (kFramework) Base::confirmBox(box);
  }
  // Recorded only: the tests over the framework keep the box they look at.
  void closeConfirmBox() override { add("closeConfirmBox"); }
};

using RecordingLobbyPrompts = RecordingLobbyPromptsOver<LobbyPrompts>;

}  // namespace testutil
