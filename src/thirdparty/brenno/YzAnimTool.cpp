/*
 * Plays frame-by-frame animations whose pictures lie together in one image described by a plist
 * sheet. loadSheet cuts the image into named frames and puts them in the shared sprite frame
 * cache; CreateAnimByPng collects the numbered ones into an animation and takes the sheet's names
 * out of the cache again. CreateRptAnimByPng loops such an animation, and PlayStartSplash plays
 * one once and then reports back.
 */
#include "thirdparty/brenno/YzAnimTool.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "qapFW/util/Log.h"

namespace {

// "{{x,y},{w,h}}" of a frame sheet; false when the text is not of that form.
bool parseRect(const std::string& text, engine::Rect& out) {
  float x, y, w, h;
  // The count must be 4 before any of the floats is read, as a partial match leaves the rest
  // unset. "{{2,4},{30,40}}" gives a 30 by 40 rectangle at 2,4.
  if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
  if (w <= 0 || h <= 0) return false;
  out = engine::Rect(x, y, w, h);
  return true;
}

}  // namespace

// Returns the number of frames registered, 0 when the sheet cannot be used. Their keys are
// appended to names, which is not cleared first, so that the caller can remove them later.
int YzAnimTool::loadSheet(const std::string& plistFile, std::vector<std::string>* names) {
  const std::string full = platform::fullPathForFilename(plistFile);
  auto doc = full.empty() ? std::nullopt : platform::readPlist(full);
  if (!doc || !doc->is_object()) {
    echoError("YzAnimTool: frame sheet %s not found or unreadable", plistFile);
    return 0;
  }
  const Json& frames = field(*doc, "frames");
  std::string image = getString(field(*doc, "metadata"), "textureFileName");
  if (!frames.is_object() || image.empty() || image.find("..") != std::string::npos) {
    echoError("YzAnimTool: frame sheet %s has no frames or no image", plistFile);
    return 0;
  }
  const auto slash = plistFile.rfind('/');
  // The image name is relative to the sheet's folder: "x.png" named in "thirdparty/a.plist"
  // becomes "thirdparty/x.png".
  if (slash != std::string::npos) image = plistFile.substr(0, slash + 1) + image;
  auto texture = engine::textureCache().addImage(image);
  int n = 0;
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    engine::Rect rect;
    if (!parseRect(getString(it.value(), "frame"), rect)) {
      echoError("YzAnimTool: frame %s of %s is malformed; skipped", it.key(), plistFile);
      continue;
    }
    engine::spriteFrameCache().addSpriteFrame(std::make_shared<engine::SpriteFrame>(texture, rect), it.key());
    if (names) names->push_back(it.key());
    ++n;
  }
  return n;
}

engine::AnimationPtr YzAnimTool::CreateAnimByPng(const std::string& sheet, float delay, const std::string& ext,
                                                 const std::string& prefix, int first, int last, bool) {
  std::vector<std::string> names;
  loadSheet("thirdparty/" + sheet + ".plist", &names);
  std::vector<engine::SpriteFramePtr> frames;
  for (int n = first;; ++n) {
    // A last of 1 or less sets no limit. The run then ends at the first missing number: with
    // frames 1, 2, 3 and 5 present, starting from 1, three frames are taken.
    if (last > 1 && n > last) break;
    auto frame = engine::spriteFrameCache().findSpriteFrame(prefix + std::to_string(n) + "." + ext);
    if (!frame) break;
    frames.push_back(frame);
  }
  // The cache entries were needed only for the lookup; the frames collected above stay alive
  // through their shared pointers.
  for (const auto& name : names) engine::spriteFrameCache().removeSpriteFrame(name);
  if (frames.empty()) return nullptr;
  return engine::Animation::create(std::move(frames), delay, 1);
}

engine::ActionPtr YzAnimTool::CreateRptAnimByPng(const std::string& sheet, float delay, const std::string& ext,
                                                 const std::string& prefix, int first, int last, bool restore) {
  auto anim = CreateAnimByPng(sheet, delay, ext, prefix, first, last, restore);
  if (!anim) return nullptr;
  return engine::RepeatForever::create(engine::Animate::create(anim));
}

void YzAnimTool::PlayStartSplash(std::shared_ptr<engine::Node> parent, std::function<void()> done) {
  if (!parent) parent = engine::director().getRunningScene();
  auto anim = CreateAnimByPng("SplashScreen", 0.05f);
  if (!parent || !anim) {
    echoError("YzAnimTool: no splash to play");
    // Without a splash the callback still runs, at once and before this function returns, so
    // start-up can go on.
    if (done) done();
    return;
  }
  const engine::Size size = engine::director().getVisibleSize();
  auto sprite = engine::Sprite::create();
  sprite->setPosition({size.width / 2, size.height / 2});
  parent->addChild(sprite, 1000);
  // The sprite runs the action that holds this callback, so a shared pointer captured here would
  // make a cycle. The sprite is removed before done runs.
  std::weak_ptr<engine::Node> weak = sprite;
  sprite->runAction(engine::Sequence::create(engine::Animate::create(anim), engine::CallFunc::create([weak, done] {
    if (auto s = weak.lock()) s->removeFromParent();
    if (done) done();
  })));
}
