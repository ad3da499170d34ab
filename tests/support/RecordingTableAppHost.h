#pragma once
// The one recording fake of the table's application host: the lobby's
// message pop-ups, the coin bursts and the offline flag recorded, the
// controller's answers set by the test.
#include <cstdint>
#include <string>
#include <vector>

#include "moduleTable/ctrllers/TableAppHost.h"

namespace testutil {

struct RecordingTableAppHost : TableAppHost {
  std::vector<Json> popups;
  int coinBursts = 0;
  bool pictures = true;
  int robotFlag = -1;
  int64_t backgroundSeconds = 0;
  // Pop-ups go to the lobby's real one instead of the record.
  bool realPopups = false;
  bool hasDownloadBiaoqing() override { return pictures; }
  int64_t onbackGroundtime() override { return backgroundSeconds; }
  void bomb_coin_drop() override { ++coinBursts; }
  void setIsRobot(int v) override { robotFlag = v; }
  std::string gb2utf8(const std::string& text) override { return text; }
  void showMessagePopup(int type, const std::string& text, int64_t need) override {
    popups.push_back({{"type", type}, {"text", text}, {"need", need}});
    if (realPopups) TableAppHost::showMessagePopup(type, text, need);
  }
};

}  // namespace testutil
