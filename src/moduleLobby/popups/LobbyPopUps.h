#pragma once
// Registers the lobby's small pages: the generic pop-up, the newbie tips,
// the settings pop-up, the help page, the rating prompt and the partner's
// about page.
void registerLobbyPopUpPages();
