#pragma once
// The one recording stand-in of the platform's opener of web addresses: it
// keeps each address handed to it and opens nothing.
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace testutil {

class RecordingUrlOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace testutil
