#pragma once
// Registers the activities pages of the lobby: the activity page and the pushed-message pop-up.
void registerActivityPages();
