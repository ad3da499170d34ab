/*
 * Puts canned test records in place of the lobby's own state and then starts a game or shows a
 * carousel. startTestFunction is the way in: it calls loadDebugData, which needs the application
 * controller, a data file and at least one account before it writes anything, and only then looks
 * at the test mode. The data file is parsed once and kept for the process, while the loaded flag
 * and the port override are file-level state that resetDebugData clears. Picture paths and tags
 * tie the carousel to the page that is current, or to a page made for it.
 */
#include "app/debugData.h"

#include <filesystem>

#include "app/BaseLogic.h"
#include "app/MiniGameManager.h"
#include "app/gap.h"
#include "engine/Director.h"
#include "engine/RotateMenu.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

bool gLoaded = false;
Json gGamePorts;  // null: the file's map

// An unreadable working folder gives an empty text, in which no player name is found, so the
// account then follows from the id base alone.
std::string workingFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

// The environment's rooms; outside the official environment each is served
// by the local server's game half of its kind.
Json testRooms(const Json& data) {
  const bool official = PLUGIN_ENV == ENV_OFFICIAL;
  // Rooms that are no array become an empty list, so the loop below and setRooms always get an
  // array.
  Json rooms = field(field(data, "rooms"), official ? "official" : "test");
  if (!rooms.is_array()) return Json::array();
  const Json& ports = gGamePorts.is_object() ? gGamePorts : field(data, "gamePorts");
  if (official) return rooms;
  const Json lobby = field(socketConfigOf(ENV_TEST), "lobbySocketConfig");
  const std::string host = getString(lobby, "socketIp", "127.0.0.1");
  for (Json& room : rooms) {
    room["server_addr_"] = host;
    const Json& port = field(ports, std::to_string(getInt64(room, "isLaiZi")));
    // The room kind, written as text, is the key of the port map: a room with isLaiZi 1 looks up
    // "1". When the map has no number there, the room keeps the port it had in the file.
    if (toInt64(port)) room["server_port_"] = *toInt64(port);
  }
  return rooms;
}

// The test player's record: the file's template with the account's id,
// nickname and ticket.
Json testUser(const Json& data, const Json& account) {
  Json user = field(data, "testUser");
  if (!user.is_object()) user = Json::object();
  const std::string pid = getString(account, "pid");
  // The id is stored as a number when toInt64 can read the pid and as text otherwise; the same
  // value goes into the outer record and into ply_lobby_data_, so the two stay equal.
  const Json guid = toInt64(field(account, "pid")) ? Json(*toInt64(field(account, "pid"))) : Json(pid);
  user["ply_guid_"] = guid;
  user["ply_ticket_"] = getString(account, "ticket");
  user["ply_nickname_"] = getString(account, "nickname");
  // The nested record must be an object before keys are set in it; a template without one gets an
  // empty object here.
  if (!user["ply_lobby_data_"].is_object()) user["ply_lobby_data_"] = Json::object();
  user["ply_lobby_data_"]["ply_guid_"] = guid;
  user["ply_lobby_data_"]["nickname_"] = getString(account, "nickname");
  return user;
}

// A plain page on the lobby's background, for a mode that opens no page of
// its own.
std::shared_ptr<engine::Node> carouselPage() {
  if (!gBaseLogic || !gBaseLogic->lobbyLogic || !SceneManager::current()) return nullptr;
  PageOptions o;
  o.isCodeScene = true;
  auto page = BasePage::create(gBaseLogic->lobbyLogic, "TestCarouselPage", "moduleLobby", o);
  if (!page || !page->view || !page->view->rootNode) return nullptr;
  const engine::Size screen = engine::director().getVisibleSize();
  auto bg = engine::Sprite::create("images/DaTing/lobby_bg.png");
  const engine::Size have = bg->getContentSize();
  // A picture without a size is left out, since the scale divides by it. Width and height are
  // scaled separately, so the picture fills the screen even when the proportions differ.
  if (have.width > 0 && have.height > 0) {
    bg->setPosition(screen.width / 2, screen.height / 2);
    bg->setScale(screen.width / have.width, screen.height / have.height);
    page->view->rootNode->addChild(bg, 0);
  }
  page->enterScene(false);
  echoInfo("test mode: no page on screen; the carousel stands on a page of its own");
  return page->view->rootNode;
}

// The carousel of the five room images over the current page.
void showCarousel() {
  auto* scenes = SceneManager::current();
  auto page = scenes ? scenes->currentPage : nullptr;
  auto root = page && page->view ? page->view->rootNode : nullptr;
  if (!root) root = carouselPage();
  if (!root) {
    echoError("test mode: no page on screen for the carousel");
    return;
  }
  // The tag marks a carousel that is already on this page, so a second test start on the same page
  // adds no other one on top.
  if (root->getChildByTag(kTestCarouselTag)) return;
  auto menu = engine::RotateMenu::create();
  for (int i = 1; i <= 5; ++i) {
    auto item = engine::MenuItemImage::create("images/MainGames/lobby_main_room" + std::to_string(i) + ".png",
                                              "images/MainGames/lobby_main_room" + std::to_string(i % 5 + 1) + ".png");
    item->setCallback([i](engine::Node*) { echoInfo("test carousel: item %d", int64_t(i)); });
    menu->addMenuItem(item);
  }
  const engine::Size screen = engine::director().getVisibleSize();
  menu->setPosition(screen.width / 2, screen.height / 2);
  menu->setTag(kTestCarouselTag);
  root->addChild(menu, kTestCarouselTag);
}

}  // namespace

int testAccountNumber(const std::string& folder, int idBase, int count) {
  if (count <= 0) return 0;
  int id = idBase;
  for (int i = 1; i <= 5; ++i) {
    // This is a plain substring search with the lowest number tried first, so "player12" counts as
    // player1, and a path holding both player4 and player2 adds 2.
    if (folder.find("player" + std::to_string(i)) != std::string::npos) {
      id += i;
      break;
    }
  }
  // The second addition keeps the remainder from going negative. With 5 accounts, base 3 in a
  // player4 folder gives id 7 and account 2; base 0 without a player folder gives -1, then 4, and
  // so account 5.
  const int m = ((id - 1) % count + count) % count;
  return m + 1;
}

const Json& debugDataFile() {
  static Json empty = Json::object();
  static Json data;
  static bool read = false;
  if (!read) {
    // Set before the attempt, so a missing or broken file is logged once and not read again;
    // resetDebugData does not change that.
    read = true;
    const std::string path = platform::fullPathForFilename(kDebugDataFile);
    auto text = path.empty() ? std::nullopt : platform::readAll(path);
    auto json = text ? parseJson(*text) : std::nullopt;
    if (json && json->is_object()) data = std::move(*json);
    else echoError("%s missing or no JSON object: no test data", kDebugDataFile);
  }
  return data.is_object() ? data : empty;
}

bool debugDataLoaded() { return gLoaded; }
void resetDebugData() {
  gLoaded = false;
  gGamePorts = Json();
}
void setTestGamePorts(Json ports) { gGamePorts = std::move(ports); }

bool loadDebugData() {
  if (gLoaded) return true;
  if (!gBaseLogic || !gBaseLogic->lobbyLogic) {
    echoError("test mode: no application controller for the test data");
    return false;
  }
  const Json& data = debugDataFile();
  const Json accounts = field(loadTestAccounts(), "accounts");
  if (data.empty() || !accounts.is_array() || accounts.empty()) {
    echoError("test mode: no test data or no test account");
    return false;
  }
  // Set only after the checks have passed, so a call that came too early, before the controller
  // existed, can be repeated.
  gLoaded = true;
  // The desktop login substitute picks the same account from the same
  // folder, so IS_USE_ID itself stays as it is.
  const int n = testAccountNumber(workingFolder(), IS_USE_ID, int(accounts.size()));
  const Json& account = accounts[size_t(n - 1)];
  echoInfo("test mode: account %d (%s)", int64_t(n), getString(account, "pid"));

  BaseLogic& app = *gBaseLogic;
  LobbyLogic& lobby = *app.lobbyLogic;
  app.ply_guid_ = getString(account, "pid");
  lobby.user().replace(testUser(data, account));
  lobby.setRooms(testRooms(data));
  app.setSocketConfig(socketConfigOf(ENV_TEST));
  lobby.horns().replaceRecords(field(data, "horns"));
  // The catalogue is replaced only when the registered service really is a MiniGameManager; with
  // none or another kind the cast gives null and this step is skipped.
  if (auto games = std::dynamic_pointer_cast<MiniGameManager>(qap::services().miniGames)) {
    const Json& catalogue = field(data, "miniGames");
    if (catalogue.is_object()) games->miniGameCfg = catalogue;
  }
  return true;
}

void startTestFunction() {
  if (!loadDebugData()) return;
  auto& lobby = *gBaseLogic->lobbyLogic;
  // An unset mode counts as 0 and, like any number other than the three known ones, ends at the
  // carousel.
  const int mode = IS_TEST_MODE.value_or(0);
  if (mode == kTestModeClassic) lobby.startGameByTypLevel(0, 1);
  else if (mode == kTestModeWild) lobby.startGameByTypLevel(1, 1);
  else if (mode == kTestModeTwoPlayer) lobby.startGameByTypLevel(3, 1);
  else showCarousel();
}

void registerTestMode() { registerTestStartFunction(startTestFunction); }
