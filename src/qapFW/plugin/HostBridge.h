#pragma once
// The host's static bridge: web view, local notifications, the upgrade
// download dialog, start data, channel name and the installed-app check.
// Calls that the host cannot answer report failure through an empty result.
// The desktop default answers nothing (no start data, no channel name).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // JSON text of the host's start data; no value when the call fails.
  virtual std::optional<std::string> getStartData() { return std::nullopt; }
  // The channel's package name (Android); no value when the call fails.
  virtual std::optional<std::string> getChannelName() { return std::nullopt; }

  // A web view over the rectangle (x, y, width, height) with the page's
  // parameters as JSON text; every message of the page reaches onMessage as
  // text. False when the host has no web view.
  virtual bool showWebView(const std::string& url, const std::string& paramJson, int x, int y, int width, int height,
                           std::function<void(const std::string&)> onMessage);
  virtual void closeWebView() {}
  // A local notification with two texts at a time (seconds since the epoch),
  // and its cancellation by that time. False when the call fails.
  virtual bool sendNotifyByTS(const std::string& text1, const std::string& text2, int64_t timestamp);
  virtual bool deleteNotifyByTS(int64_t timestamp);

  // The host's download-and-install dialog; the callback gets JSON text.
  virtual void showUpgradeDialog(const std::string& url, const std::string& title, const std::string& message,
                                 const std::string& fileName, std::function<void(const std::string&)> callback);
  // Whether an app with that package name is installed: the callback gets 1 or 0.
  virtual void isAvilible(const std::string& packageName, std::function<void(int)> callback);
};

// The installed bridge; the desktop default when none is installed.
HostBridge& hostBridge();
void setHostBridge(std::shared_ptr<HostBridge> bridge);  // null restores the default
