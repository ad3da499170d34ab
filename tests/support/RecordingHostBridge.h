#pragma once
// The phone host's static bridge with a web view, recording what the client
// asks of it: each web view opened (address, parameter text, pixel
// rectangle) and each close. send() is the page's text back through the web
// view's callback. With hasWebView false it answers as a desktop does.
#include <functional>
#include <string>

#include "qapFW/plugin/HostBridge.h"
#include "support/CallRecorder.h"

namespace testutil {

class RecordingHostBridge : public virtual CallRecorder, public HostBridge {
 public:
  bool showWebView(const std::string& url, const std::string& paramJson, int x, int y, int width, int height,
                   std::function<void(const std::string&)> onMessage) override {
    add("showWebView", {{"url", url}, {"params", paramJson}, {"x", x}, {"y", y}, {"width", width}, {"height", height}});
    if (!hasWebView) return false;
    open = true;
    onMessage_ = std::move(onMessage);
    return true;
  }
  void closeWebView() override {
    add("closeWebView");
    open = false;
  }
  // A text the page sends back; nothing when no web view is open.
  void send(const std::string& text) {
    if (open && onMessage_) onMessage_(text);
  }

  bool hasWebView = true;
  bool open = false;

 private:
  std::function<void(const std::string&)> onMessage_;
};

}  // namespace testutil
