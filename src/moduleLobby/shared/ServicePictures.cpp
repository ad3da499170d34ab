/*
 * Resolves a picture value sent by a web service to a local file and puts that picture into a
 * node. fetch sorts the value into package file or web address; packageFile is the gate for the
 * first, the resource manager's cache serves the second. showIn builds on fetch, so its callback
 * may run before showIn returns or much later, when a download ends.
 */
#include "moduleLobby/shared/ServicePictures.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/OutsideInput.h"

namespace servicepictures {

bool isWebAddress(std::string_view value) { return qap::isCheckedWebAddress(value); }

std::optional<std::string> packageFile(std::string_view value) {
  // A colon refuses drive letters and scheme prefixes alike, so an address that isWebAddress
  // turned down cannot pass as a file name.
  if (value.empty() || value.front() == '/' || value.front() == '\\' || value.find(':') != std::string_view::npos)
    return std::nullopt;
  // No step out of the package: no ".." part and no backslash separators.
  if (value.find('\\') != std::string_view::npos) return std::nullopt;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t slash = value.find('/', start);
    const std::string_view part = value.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Whole parts are compared: "a/../b" is refused at its second part, while "a..b/c" passes.
    if (part == "..") return std::nullopt;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const std::string full = platform::fullPathForFilename(std::string(value));
  if (full.empty() || !platform::fileExists(full)) return std::nullopt;
  return full;
}

void fetch(const std::string& value, const std::string& what, std::function<void(const std::string& path)> done) {
  if (value.empty()) return;
  if (!isWebAddress(value)) {
    if (auto file = packageFile(value)) {
      if (done) done(*file);
    } else {
      echoInfo("%s: %s is no package file and no http or https address; not shown", what, value);
    }
    return;
  }
  auto rm = qap::services().resourceManager;
  if (!rm) {
    echoInfo("%s: no download cache; not shown", what);
    return;
  }
  rm->imgFileDown(value, true, [what, done](const std::string& path) {
    // The downloaded file is tested before it is handed on, so a reply that is no image does not
    // reach done.
    if (platform::detectImageType(path) == platform::ImageType::None) {
      echoError("%s: the fetched file is no image; not shown", what);
      return;
    }
    if (done) done(path);
  }, [what](const std::string&) { echoInfo("%s: the picture could not be fetched; the layout's look stays", what); });
}

void showIn(const std::shared_ptr<engine::Node>& holder, const std::string& value, const std::string& what, Fill fill,
            const std::string& name) {
  // The weak reference lets a pending download outlast the holder without keeping it alive.
  std::weak_ptr<engine::Node> weak = holder;
  fetch(value, what, [weak, fill, name](const std::string& path) {
    auto node = weak.lock();
    if (!node) return;
    auto sprite = engine::Sprite::create(path);
    const engine::Size want = node->getContentSize(), have = sprite->getContentSize();
    // Tested before the children are removed: an empty picture would divide by zero below and
    // leave the holder bare.
    if (have.width <= 0 || have.height <= 0) return;
    node->removeAllChildren();  // the holder's own picture gives way
    sprite->setPosition(want.width / 2, want.height / 2);
    if (fill == Fill::Exact)
      sprite->setScale(want.width / have.width, want.height / have.height);
    else if (want.width > 0 && want.height > 0)
      sprite->setScale(std::min(want.width / have.width, want.height / have.height));
    sprite->setName(name);
    node->addChild(sprite);
  });
}

}  // namespace servicepictures
