// Each layout the router opens declares the document controller the router
// binds it under.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "moduleLobby/core/LobbyRouter.h"
#include "platform/FileUtils.h"

namespace {

// Looks up five route names, reads each route's layout JSON through the file search path and
// compares its documentController with the route's controller. A failed ASSERT ends the whole
// test, so later names go unchecked, while a controller mismatch lets the loop go on.
TEST(LayoutControllerTest, RoutedLayoutsNameTheRoutesController) {
  platform::addSearchPath(std::string(DDZ_SOURCE_DIR) + "/res");
  for (const char* op : {"EnterLobby", "showLoginTypeLayer", "showDengLuShouJiLayer", "showGameListLayer",
                         "showHalfTimeLayer"}) {
    SCOPED_TRACE(op);
    const LobbyRoute* route = lobbyRoute(op);
    ASSERT_TRUE(route);
    const std::string path = platform::fullPathForFilename(route->layout + ".json");
    ASSERT_FALSE(path.empty()) << route->layout;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed or empty text gives a discarded value that fails the object
    // check.
    const Json layout = Json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(layout.is_object());
    EXPECT_EQ(layout.value("documentController", ""), route->controller);
  }
}

}  // namespace
