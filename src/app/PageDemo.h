#pragma once
// A demo page and pop-up of the page framework: a layout scene page with
// buttons that open a pop-up page, a confirm box and the top banner, on a
// small logic of its own. Used by `ddz --headless --screenshot` and tests.
#include <memory>

#include "engine/Director.h"
#include "qapFW/logic/LogicBus.h"

class BasePage;

// The module and page names under which the demo is registered.
inline constexpr const char* kPageDemoModule = "appDemo";
inline constexpr const char* kPageDemoPage = "PageDemo";
inline constexpr const char* kPageDemoPopup = "PageDemoPopup";

// Registers the demo's views and controllers (once is enough; again is harmless).
void registerPageDemo();
// Enters the demo page as a scene on the logic (a new one when null); returns the page.
std::shared_ptr<BasePage> showPageDemo(std::shared_ptr<LogicBus> logic = nullptr);
// Opens the demo pop-up over the current page; returns it (null when one is open).
std::shared_ptr<BasePage> showPageDemoPopup();
// The demo page with its message box open, for a screenshot: needs a scene
// manager and an initialised director.
void showPageDemoWithMessageBox();

// Installs the demos' application controller (the page layer's services over
// a run with no game, game list or package of its own) when none is installed.
void installDemoController();

// The whole demo run: opens the director's back end, makes a scene manager
// (and page-layer services when none are installed), shows the demo page
// with its message box and runs the frame loop with the options (headless,
// frames, screenshot). Returns the loop's exit code.
int runPageDemo(const engine::RunOptions& options);
