// The platform's opener of web addresses takes http and https addresses
// with a host only; anything else is refused before a program is started.
#include <gtest/gtest.h>

#include "platform/UrlOpener.h"
#include "support/RecordingUrlOpener.h"

namespace popupstest {
namespace {

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  for (const Case& c : {Case{"https://store.local/rate", true}, Case{"http://127.0.0.1:7280/x?a=1", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"https://", false}, Case{"https:///path", false}, Case{"ftp://host/", false},
                        Case{"https://host/a b", false}, Case{"https://host/\n-x", false}, Case{"", false},
                        Case{"HTTPS://host/", false}, Case{"--help", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(platform::isOpenableUrl(c.url), c.openable);
    // The desktop opener refuses what is not openable without starting anything.
    if (!c.openable) {
      EXPECT_FALSE(platform::DesktopUrlOpener().open(c.url));
    }
  }
}

TEST(UrlOpener, AnInstalledOpenerTakesThePlaceOfTheDesktops) {
  auto recording = std::make_shared<testutil::RecordingUrlOpener>();
  platform::setUrlOpener(recording);
  EXPECT_TRUE(platform::urlOpener().open("https://store.local/rate"));
  EXPECT_EQ(recording->opened, std::vector<std::string>{"https://store.local/rate"});
  platform::setUrlOpener(nullptr);
  EXPECT_NE(&platform::urlOpener(), recording.get());
}

}  // namespace
}  // namespace popupstest
