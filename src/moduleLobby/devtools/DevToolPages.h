#pragma once
// Registers the devtools pages of the lobby: the debug panel of test builds.
void registerDevToolPages();
