#pragma once
// Test mode: the test-data module and the test start. With IS_TEST_MODE set
// (`ddz --test-mode N`), start_test_function loads the test data over what
// the servers would send (the test player's record, the room list of the
// environment, the lobby endpoint, the horn list and the mini-game
// catalogue), then starts a game of the kind N names (777 classic, 888 wild
// card, 999 two-player, each of level 1) or shows the carousel of room
// images over the current page.
#include <string>

#include "platform/Json.h"

// The file of the test data (through the resource search paths).
inline constexpr const char* kDebugDataFile = "settings/debug_data.json";
inline constexpr int kTestModeClassic = 777, kTestModeWild = 888, kTestModeTwoPlayer = 999;
// Tag and depth of the carousel on the page's root.
inline constexpr int kTestCarouselTag = 100000;

// The 1-based number of the test account of a working folder: the first
// "player" + i (i from 1 to 5) in the path adds i to the id base; the
// account is ((base - 1) mod count) + 1. 0 without accounts.
int testAccountNumber(const std::string& workingFolder, int idBase, int count);

// The test data as loaded: the file's records, or an empty object (logged)
// when the file is missing or broken.
const Json& debugDataFile();
// Loads the test data over the lobby's records; loading again does nothing.
// False (logged) when no test account or no data file is there.
bool loadDebugData();
// Whether loadDebugData has run in this process (tests start afresh with
// resetDebugData).
bool debugDataLoaded();
void resetDebugData();
// The game port of each room kind on the local server ({"0": port, ...}),
// which serves the test rooms; replaces the file's map (tests whose server
// picks its ports).
void setTestGamePorts(Json ports);

// What start_test_function runs.
void startTestFunction();
// Registers startTestFunction as the test start (before loadConfig).
void registerTestMode();
