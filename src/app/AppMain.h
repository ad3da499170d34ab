#pragma once
// The client's two entries and what both share: the desktop entry `main`
// (the desktop substitutes answer for the host, no updater) and the device
// entry `ios_main` (started after the updater; it installs the native
// callbacks and may keep a log file), the framework's set-up (qapFW.init)
// and the global error hook.
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

// The steps the entries took in this process, in order (for the start-up check).
std::vector<std::string>& startupTrace();

// The framework's set-up: keeps or makes the resource manager, makes the
// mini-game state anew, publishes the framework's singletons in qap.
void qapFWInit();

// The global error hook: a line of 40 "-", the label and the message, the
// stack, 40 "-" again; to the log file too when withFileLog and a log file is set.
void installErrorHook(bool withFileLog);
void reportUncaughtError(const std::string& message);

// The desktop entry: configuration, version table, desktop substitutes,
// framework, request templates, search paths, a new controller with the
// configured lobby endpoint, and run().
void desktopMain(const AppOptions& options);
// The device entry, after the updater: the configuration and the framework
// anew, the file log when "superLog" is set, the updater's controller kept
// when it exists, the native callbacks, and run(updaterSuccOrFail).
void iosMain(const AppOptions& options, std::optional<bool> updaterSuccOrFail = std::nullopt);

// Exit status of a run without a display that ended without a login.
inline constexpr int kExitLoginFailed = 3;

// The client as the `ddz` command runs it: the engine, an entry, the frame
// loop. Returns the exit status: 0, 1 when the back end or the screenshot
// failed, kExitLoginFailed when a run that ends once its login is decided
// did not log in.
int runClient(const AppOptions& options);
