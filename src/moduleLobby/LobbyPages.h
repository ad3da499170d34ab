#pragma once
// The one list of the lobby's pages: installs the lobby's dialog art, then
// each feature folder registers its own pages with the page registry.
void registerLobbyPages();
