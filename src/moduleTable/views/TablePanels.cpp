/*
 * Registers the table's pop-up pages and gives them shared helpers for item lookup, closing,
 * pictures and hit tests. showPicture sets local names directly and sends web addresses through
 * pictureLoader, which prefers a loader set from outside to the built-in one.
 */
#include "moduleTable/views/TablePanels.h"

#include "engine/Sprite.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/BaoXiangRenWuLayer.h"
#include "moduleTable/views/ChatLayer.h"
#include "moduleTable/views/ChouJiangLayer.h"
#include "moduleTable/views/InformationLayer.h"
#include "moduleTable/views/WanFaLayer.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {


// Pictures through the resource manager's download with its cache.
class ResourcePictureLoader : public HeadImageLoader {
 public:
  void imgFileDown(const std::string& address, bool useCache, Done done, Fail fail) override {
    auto rm = qap::services().resourceManager;
    // Without a resource manager the failure callback is still called, so the caller is not left
    // waiting.
    if (!rm) {
      if (fail) fail(address);
      return;
    }
    rm->imgFileDown(address, useCache, std::move(done), std::move(fail));
  }
};

// Not owned: whoever sets a loader must keep it alive until it is replaced or reset with null.
HeadImageLoader* gLoader = nullptr;

}  // namespace

// The names must equal those the views pass to closePopUp; LotteryDraw is therefore registered as
// "LotteryDrawNew".
void registerTablePanelPages(const std::string& module) {
  auto& pages = PageRegistry::instance();
  pages.add<BaoXiangRenWuLayer, BaoXiangRenWuLayerCtrller>(module, "BaoXiangRenWuLayer");
  pages.add<LotteryDraw, LotteryDrawCtrller>(module, "LotteryDrawNew");
  pages.add<ChatLayer, ChatLayerCtrller>(module, "ChatLayer");
  pages.add<InformationLayer, InformationLayerCtrller>(module, "InformationLayer");
  pages.add<WanFaLayer, WanFaLayerCtrller>(module, "WanFaLayer");
}

namespace panels {

std::optional<LobbyItem> userItem(GameLogic& session, int index) {
  GameLobby* lobby = session.lobby();
  // A missing lobby looks the same to callers as an unknown item.
  return lobby ? lobby->item(index) : std::nullopt;
}

void closePopUp(const std::string& pageName) {
  if (SceneManager* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

HeadImageLoader& pictureLoader() {
  static ResourcePictureLoader resources;
  return gLoader ? *gLoader : resources;
}

void setPictureLoader(HeadImageLoader* loader) { gLoader = loader; }

void showPicture(const std::shared_ptr<engine::Sprite>& sprite, const std::string& picture) {
  // An empty name leaves the sprite's present picture alone.
  if (!sprite || picture.empty()) return;
  // rfind from position 0 tests just the start of the string.
  bool remote = picture.rfind("http://", 0) == 0 || picture.rfind("https://", 0) == 0;
  if (!remote) {
    // A name from the server or the lobby's records: a resource of ours, or a
    // file of the writable folder (the download cache); no other path.
    bool inside = picture.find("..") == std::string::npos &&
                  (picture[0] != '/' || picture.rfind(platform::writablePath(), 0) == 0);
    if (!inside) {
      echoError("picture %s is outside the resources and the download cache: not shown", picture);
      return;
    }
    sprite->setTexture(picture);
    return;
  }
  // The download may end after the pop-up has closed; the weak pointer then drops the result.
  std::weak_ptr<engine::Sprite> weak = sprite;
  pictureLoader().imgFileDown(picture, true, [weak](const std::string& path) {
    if (auto s = weak.lock()) s->setTexture(path);
  }, [](const std::string& address) { echoInfo("picture %s not downloaded", address); });
}

// A hidden node hides its whole subtree from the test. Children are tried even when the point is
// outside the parent, so a container without a size, or a child reaching past its parent, is still
// hit.
bool hitsNode(const engine::Node* node, float x, float y) {
  if (!node || !node->isVisible()) return false;
  if (!node->getContentSize().empty() && node->containsWorldPoint({x, y})) return true;
  for (const auto& c : node->getChildren())
    if (hitsNode(c.get(), x, y)) return true;
  return false;
}

}  // namespace panels
