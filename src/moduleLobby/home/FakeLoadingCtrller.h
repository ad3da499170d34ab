#pragma once
// The controller of the loading pages of a game start: when the game ends
// before the table shows (MSG_GAME_FINISH on the page's logic), the page
// closes; a pop-up goes, a scene page leaves for the lobby home.
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"

class FakeLoadingCtrller : public TypedCtrller<FakeLoadingView> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;

 private:
  void close();
};
