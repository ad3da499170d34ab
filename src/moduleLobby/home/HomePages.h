#pragma once
// Registers the home pages of the lobby: the login page, the lobby page, the login choice and
// phone login pop-ups, the room list, the fake loading pages, the half-time page and the match
// pages.
void registerHomePages();
