#pragma once
// The controller base of the lobby's home pages (login and lobby), typed by
// their view base: a home page's controller reaches its view through
// getView() without a cast.
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"

class LobbyHomeCtrller : public TypedCtrller<LobbyHomeView> {
 public:
  using TypedCtrller::TypedCtrller;
};
