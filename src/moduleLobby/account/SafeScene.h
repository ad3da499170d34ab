#pragma once
// The safe-box scene (page SafeScene, layout BaoXianXiang): coins move
// between the coins carried and the safe box in steps of 10,000, the box's
// history is listed and its password changed, on four panels chosen by
// tabs (SafePanels). Deposits need VIP level 1 and a bound phone and are
// refused while a left game still runs; everything else the server decides.
// It hosts the safe box's pop-ups (SafeBox.h).
#include <memory>
#include <string>

#include "moduleLobby/account/SafeBox.h"
#include "moduleLobby/account/SafePanels.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kSafeScene = "SafeScene";

class SafeSceneCtrller;

class SafeScene : public TypedView<SafeSceneCtrller, LobbyLogic, SafeHostView> {
 public:
  SafeScene(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;
  void getbackPwd(const std::string& phone) override;
  const Json& safeData() const override;
  std::shared_ptr<LobbyLogic> lobby() const override { return getLogic(); }

  // The VIP level read when the page was built.
  int vipLevel = 0;
  SafePanels panels{*this, {}};
};

class SafeSceneCtrller : public TypedCtrller<SafeScene, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  // The recovery request; its reply shows the result box "getbackPwd".
  void getbackPwd(const std::string& phone);

  // amount_, money_, isBindMobile_, history_.
  Json data = {{"amount_", 0}, {"money_", 0}, {"isBindMobile_", 0}, {"history_", Json::array()}};
};
