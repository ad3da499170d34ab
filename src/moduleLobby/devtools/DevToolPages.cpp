/*
 * Registers the debug panel's view and controller classes as one page of the lobby module in the
 * shared registry.
 */
#include "moduleLobby/devtools/DevToolPages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/devtools/XinShouZhanShi.h"
#include "qapFW/ui/BasePage.h"

void registerDevToolPages() {
  auto& pages = PageRegistry::instance();
  pages.add<XinShouZhanShi, XinShouZhanShiCtrller>(kLobbyModule, kXinShouZhanShi);
}
