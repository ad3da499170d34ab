#pragma once
// The shop's screens in the running client: the lobby router's pages (a page
// that is not registered yet logs the router's line), the framework's dialogs,
// the controller's login check and sound, and the resource manager's image
// cache.
#include <memory>

#include "moduleLobby/core/LobbyShop.h"

class BaseLogic;

std::shared_ptr<ShopScreens> makeAppShopScreens(std::weak_ptr<BaseLogic> controller);
