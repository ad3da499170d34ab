#pragma once
// The one recording fake of qap::AppController: the reads answer from the
// fake's fields; the pay-box setter and the end of the application are
// recorded (the setter also keeps the value). Over UiAppController
// (RecordingAppControllerOver<UiAppController>) the page layer's screens are
// the real ones.
#include <memory>
#include <optional>
#include <string>

#include "qapFW/logic/Services.h"
#include "support/CallRecorder.h"

namespace testutil {

template <class Base>
class RecordingAppControllerOver : public virtual CallRecorder, public Base {
 public:
  bool forceUpgrade = false;
  std::string package;       // packageName
  std::string socket = "PacketSocket";  // socketType
  std::optional<std::string> download;  // downloadPath; the writable folder's when unset
  int payBox = 0;            // inPayBox

  bool isForceUpgrade() override { return forceUpgrade; }
  std::string packageName() override { return package; }
  std::string socketType() override { return socket; }
  std::string downloadPath() override { return download ? *download : Base::downloadPath(); }
  int inPayBox() override { return payBox; }
  void setInPayBox(int value) override {
    add("setInPayBox", value);
    payBox = value;
  }
  void endApplication() override { add("endApplication"); }
};

using RecordingAppController = RecordingAppControllerOver<qap::AppController>;

}  // namespace testutil
