/*
 * Builds frames from textures, image files and grid cells, and keeps named frames in one map
 * shared by the whole program. The grid and atlas loaders cut one sheet into frames that share its
 * texture and store them through addSpriteFrame. Lookups read the map, and getSpriteFrame goes on
 * to an image file when the name is absent.
 */
#include "engine/SpriteFrame.h"

#include "platform/FileUtils.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace engine {

SpriteFramePtr SpriteFrame::create(TexturePtr texture) {
  if (!texture) return nullptr;
  Rect r(0, 0, float(texture->width()), float(texture->height()));
  return std::make_shared<SpriteFrame>(std::move(texture), r);
}

SpriteFramePtr SpriteFrame::create(TexturePtr texture, const Rect& rect) {
  if (!texture) return nullptr;
  return std::make_shared<SpriteFrame>(std::move(texture), rect);
}

SpriteFramePtr SpriteFrame::create(const std::string& imageFile) { return create(textureCache().addImage(imageFile)); }

SpriteFramePtr SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
  return create(textureCache().addImage(imageFile), rect);
}

SpriteFramePtr SpriteFrame::gridCell(TexturePtr texture, int columns, int rows, int index, const Rect& area) {
  if (!texture) return nullptr;
  Rect a = area.equalsZero() ? Rect(0, 0, float(texture->width()), float(texture->height())) : area;
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  // An index outside the grid gives cell 0, not null.
  if (index < 0 || index >= columns * rows) index = 0;
  // Cell 4 of 3 x 2 over a 100 x 50 area is column 1, row 1: cells are 33 x 25, so it starts at
  // (33, 25) in the area, and the last pixel column belongs to no cell.
  float w = float(int(a.size.width) / columns);
  float h = float(int(a.size.height) / rows);
  float x = a.origin.x + float(index % columns) * w;
  float y = a.origin.y + float(index / columns) * h;
  return std::make_shared<SpriteFrame>(std::move(texture), Rect(x, y, w, h));
}

SpriteFramePtr SpriteFrame::gridCell(const SpriteFramePtr& frame, int columns, int rows, int index) {
  if (!frame) return nullptr;
  if (!frame->rotated()) return gridCell(frame->texture(), columns, rows, index, frame->rect());
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  if (index < 0 || index >= columns * rows) index = 0;
  // Cut the image as shown, then find where the cell lies in the turned area:
  // a point (u, v) of the image is at (H - v, u) of the area, H the image's height.
  Size shown = frame->size();
  float w = float(int(shown.width) / columns);
  float h = float(int(shown.height) / rows);
  float u = float(index % columns) * w;
  float v = float(index / columns) * h;
  const Rect& area = frame->rect();
  // The area's left edge is the image's bottom, hence the extra "- h", and width and height swap.
  // A 100 x 60 image stored at (10, 20) and cut 2 x 2 has cell 1 at u = 50, v = 0, which gives the
  // area (40, 70), 30 wide and 50 high.
  Rect cell(area.origin.x + shown.height - v - h, area.origin.y + u, h, w);
  return std::make_shared<SpriteFrame>(frame->texture(), cell, true);
}

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache* c = new SpriteFrameCache;  // lives to the end
  return *c;
}

// A null frame leaves the entry of that name as it was; a second frame under a name replaces the
// first.
void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
  if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::addGridFrames(const std::string& imageFile, int columns, int rows, const std::string& prefix) {
  auto tex = textureCache().addImage(imageFile);
  for (int i = 0; i < columns * rows; ++i) addSpriteFrame(SpriteFrame::gridCell(tex, columns, rows, i), prefix + std::to_string(i));
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& jsonFile) {
  std::string full = platform::fullPathForFilename(jsonFile);
  auto text = full.empty() ? std::nullopt : platform::readAll(full);
  if (!text) {
    platform::logError("sprite sheet not found: " + jsonFile);
    return 0;
  }
  // Text that does not parse becomes a null document, which the object check below turns away like
  // any other bad atlas.
  Json doc = parseJson(*text).value_or(Json());
  if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() || !doc.contains("frames") ||
      !doc["frames"].is_object()) {
    platform::logError("sprite sheet is not a valid atlas: " + jsonFile);
    return 0;
  }
  auto tex = textureCache().addImage(doc["image"].get<std::string>());
  int n = 0;
  for (auto& [name, r] : doc["frames"].items()) {
    // The length is settled before any element is read, and a bad entry is skipped without losing
    // the rest of the sheet.
    bool shape = r.is_array() && (r.size() == 4 || (r.size() == 5 && r[4].is_boolean()));
    if (!shape || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() || !r[3].is_number()) {
      platform::logError("sprite sheet " + jsonFile + ": bad frame " + name);
      continue;
    }
    bool rotated = r.size() == 5 && r[4].get<bool>();
    Rect rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
    addSpriteFrame(std::make_shared<SpriteFrame>(tex, rect, rotated), name);
    ++n;
  }
  return n;
}

SpriteFramePtr SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

// The fallback frame is not stored, so a frame added later under this name is found by the next
// call.
SpriteFramePtr SpriteFrameCache::getSpriteFrame(const std::string& name) {
  if (auto f = findSpriteFrame(name)) return f;
  return SpriteFrame::create(name);
}

void SpriteFrameCache::removeSpriteFrame(const std::string& name) { frames_.erase(name); }

// A use count of 1 means that only the map holds the frame. A Sprite copies the texture and
// rectangle out of its frame, so a frame on show can be dropped here and the sprite still draws.
size_t SpriteFrameCache::removeUnusedSpriteFrames() {
  size_t n = 0;
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.use_count() == 1) {
      it = frames_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

void SpriteFrameCache::removeAll() { frames_.clear(); }

}  // namespace engine
