#pragma once
// The three-player game's pages: the table page "GameScene" with its
// controller, registered once per run by the module registry.

inline constexpr const char* kGameScenePage = "GameScene";

// Adds the game's pages to the page registry.
void registerDdzPages();
