#pragma once
// The one recording fake of the head-picture download: every address asked
// for recorded; it answers with the default head (or fails when told to).
#include <string>
#include <vector>

#include "moduleTable/logics/SeatHost.h"

namespace testutil {

class RecordingHeadImageLoader : public HeadImageLoader {
 public:
  void imgFileDown(const std::string& address, bool, Done done, Fail fail) override {
    addresses.push_back(address);
    if (failing) {
      if (fail) fail(address);
    } else if (done) {
      done(kDefaultHeadImage);
    }
  }
  std::vector<std::string> addresses;
  bool failing = false;
};

}  // namespace testutil
