/*
 * Checks a web address and starts xdg-open on it as a separate process. Callers reach the opener
 * through urlOpener(), which prefers the one held in a shared static slot and falls back to a
 * built-in desktop opener.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace platform {

namespace {
std::shared_ptr<UrlOpener>& installed() {
  static std::shared_ptr<UrlOpener> opener;
  return opener;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  size_t host = 0;
  if (url.rfind("http://", 0) == 0) host = 7;
  else if (url.rfind("https://", 0) == 0) host = 8;
  else return false;
  if (url.size() <= host || url[host] == '/') return false;
  // Unsigned, so that bytes from 0x80 up do not turn negative and fail the control-character test.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f || c == ' ') return false;
  return true;
}

bool DesktopUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    printError("open URL: not an http or https address; refused");
    return false;
  }
  std::string arg = url;
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value here, not errno, hence strerror(rc).
  const int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    printError(std::string("open URL: xdg-open could not be started: ") + std::strerror(rc));
    return false;
  }
  // The opener is not waited for on the frame loop: a thread of its own
  // reaps it when it ends.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

UrlOpener& urlOpener() {
  static DesktopUrlOpener desktop;
  auto& opener = installed();
  return opener ? *opener : desktop;
}

void setUrlOpener(std::shared_ptr<UrlOpener> opener) { installed() = std::move(opener); }

}  // namespace platform
