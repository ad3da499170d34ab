#pragma once
// The lobby's view bases: the home pages (login and lobby), whose back key
// asks to leave the client; the fake loading pages, which keep held-back
// events for the next page; the mini-game loading overlay, over which the
// wait layer is not shown. Also the lobby's dialog art and small view helpers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Node.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/DialogArt.h"

inline constexpr const char* kLobbyModule = "moduleLobby";
// Pages the home routes open themselves when no lobby logic runs.
inline constexpr const char* kDengLuXuanZeLayer = "DengLuXuanZeLayerNew";
inline constexpr const char* kDengLuShouJiLayer = "DengLuShouJiLayer";
inline constexpr const char* kGameList = "GameList";

class LobbyHomeView : public BaseView {
 public:
  using BaseView::BaseView;
  // The lobby page first closes its content panel; then the exit request.
  bool onPressHomeBack() override;
  std::vector<std::shared_ptr<engine::Node>> scrollsBlockedByPopUps() override;

  // The lobby's content panel, closed by the back key.
  virtual bool closeContentPanel() { return false; }
  // The lobby's game lists by name ("mainGameScroll", "minGameScroll"), null when none.
  virtual std::shared_ptr<engine::Node> scrollByName(const std::string& name) { return nullptr; }
  // Closes the open game list.
  virtual bool onPressGameBack() { return false; }
};

class FakeLoadingView : public BaseView {
 public:
  using BaseView::BaseView;
  bool replaysHeldEvents() const override { return false; }
};

// The lobby's art of the framework's shared dialogs.
qap::DialogArt lobbyDialogArt();

// The lobby's logo of the package's edition (editionLogoTag):
// "images/Logo/lobby_pic_logo_" + tag + ".png".
std::string getlogoPath(std::optional<std::string> packageName = std::nullopt);

// The same background image in every state of a button (null: nothing).
void setButtonImage(const std::shared_ptr<engine::ControlButton>& button, const std::string& image);
