#pragma once
// The match's half-time pop-up: shown over the table between two rounds of a
// match until the next round is dealt. It tells how many tables are still
// playing; the close button and the back key only click (the player waits
// here), and after 300 s without a next round it takes the player back to
// the lobby.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Label.h"
#include "qapFW/ui/BaseView.h"

class HalfTimeLayer : public BaseView {
 public:
  HalfTimeLayer(std::string pageName, std::string moduleName, Json initParam);

  // The waiting text for the count of tables still playing; no count: the
  // general waiting text.
  static std::string remainText(std::optional<int64_t> unfinishedTables);

  void onInitView() override;
  void setRemain(std::optional<int64_t> unfinishedTables);
  void setTips(const std::string& text);
  void onPressClose();
  bool onPressBack() override;

  std::shared_ptr<engine::Label> labelRemain, labelTips;

  // Seconds after which a pop-up still waiting returns to the lobby.
  static constexpr double kMaxWait = 300.0;
};
