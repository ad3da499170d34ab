#pragma once
// Registers the minigames pages of the lobby: the mini-game loading overlay and the updater pages.
void registerMiniGamePages();
