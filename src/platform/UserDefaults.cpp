#include "platform/UserDefaults.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {
namespace {

std::string backupOf(const std::string& path) { return path + ".bak"; }
std::string tempOf(const std::string& path) { return path + ".tmp"; }

// A stored file is good when it is a JSON object.
std::optional<Json> readGood(const std::string& path) {
  auto text = readAll(path);
  if (!text) return std::nullopt;
  auto j = parseJson(*text);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

}  // namespace

UserDefaults& UserDefaults::instance() {
  static UserDefaults u;
  return u;
}

void UserDefaults::load() { loadFrom(writablePath() + kFileName); }

void UserDefaults::loadFrom(std::string path) {
  path_ = std::move(path);
  loaded_ = true;
  dirty_ = false;
  mainGood_ = false;
  data_ = Json::object();

  // A temporary file is what a write left when it was cut short before its
  // rename; the main file (or its backup) holds the last completed write.
  removeFile(tempOf(path_));
  removeFile(tempOf(backupOf(path_)));  // left by writeAll when it made the first backup

  if (auto j = readGood(path_)) {
    data_ = std::move(*j);
    mainGood_ = true;
    return;
  }
  const bool mainThere = pathExists(path_);
  auto backup = readGood(backupOf(path_));
  if (mainThere) {
    logError("UserDefaults: " + path_ + " is corrupt" +
             (backup ? std::string(", recovered from its backup") : std::string(", no usable backup: starting empty")));
    // Keep the damaged file aside for inspection; it must never become the backup.
    renameFile(path_, path_ + ".corrupt");
  } else if (backup) {
    logInfo("UserDefaults: " + path_ + " is missing, recovered from its backup");
  }
  if (backup) {
    data_ = std::move(*backup);
    dirty_ = true;  // rewrite the main file from the backup at the next write
    write();
  }
}

void UserDefaults::reset() {
  loaded_ = false;
  dirty_ = false;
  mainGood_ = false;
  path_.clear();
  data_ = Json::object();
}

void UserDefaults::ensureLoaded() {
  if (!loaded_) load();
}

bool UserDefaults::write() {
  const std::string tmp = tempOf(path_);
  std::string text;
  try {
    text = data_.dump(1);
  } catch (const std::exception& e) {
    logError(std::string("UserDefaults: cannot encode the values: ") + e.what());
    return false;
  }
  // The new contents go to a temporary file beside the main one and are
  // synced before anything is renamed, so the renames only ever expose whole
  // files. One sync of the folder at the end makes the renames last; a crash
  // before it leaves one of the states that load() recovers from.
  if (!writeSynced(tmp, text)) {
    logError("UserDefaults: cannot write " + tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  // The current good main file becomes the backup; a crash between the two
  // renames leaves the backup (and the synced temporary file) in place.
  const bool hadGoodMain = mainGood_ && pathExists(path_);
  if (hadGoodMain && ::rename(path_.c_str(), backupOf(path_).c_str()) != 0)
    logError("UserDefaults: cannot keep a backup of " + path_);
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    logError("UserDefaults: cannot replace " + path_);
    ::unlink(tmp.c_str());
    mainGood_ = false;
    return false;
  }
  syncFolderOf(path_);
  // Without an earlier good file the backup starts as a copy of this one.
  if (!hadGoodMain) writeAll(backupOf(path_), text);
  mainGood_ = true;
  dirty_ = false;
  return true;
}

void UserDefaults::changed() {
  dirty_ = true;
  if (batchDepth_ == 0) write();
}

UserDefaults::Batch::Batch(UserDefaults& store) : store_(store) {
  store_.ensureLoaded();
  ++store_.batchDepth_;
}

UserDefaults::Batch::~Batch() {
  if (--store_.batchDepth_ == 0 && store_.dirty_) store_.write();
}

bool UserDefaults::flush() {
  ensureLoaded();
  return !dirty_ || write();
}

int64_t UserDefaults::getInteger(std::string_view key, int64_t def) {
  ensureLoaded();
  return getInt64(data_, key, def);
}

double UserDefaults::getFloat(std::string_view key, double def) {
  ensureLoaded();
  return getDouble(data_, key, def);
}

bool UserDefaults::getBool(std::string_view key, bool def) {
  ensureLoaded();
  auto it = data_.find(key);
  if (it == data_.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  return def;
}

std::string UserDefaults::getString(std::string_view key, std::string_view def) {
  ensureLoaded();
  return ::getString(data_, key, def);
}

namespace {
bool isUtf8(std::string_view s) {
  try {
    (void)Json(std::string(s)).dump();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <typename T>
bool storeIfChanged(Json& data, std::string_view key, const T& value) {
  if (!isUtf8(key)) {
    logError("UserDefaults: a key that is not UTF-8 is not stored");
    return false;
  }
  Json v = value;
  auto it = data.find(key);
  if (it != data.end() && *it == v && it->type() == v.type()) return false;
  data[std::string(key)] = std::move(v);
  return true;
}
}  // namespace

void UserDefaults::setInteger(std::string_view key, int64_t value) {
  ensureLoaded();
  if (storeIfChanged(data_, key, value)) changed();
}

void UserDefaults::setFloat(std::string_view key, double value) {
  ensureLoaded();
  if (!std::isfinite(value)) {
    logError("UserDefaults: not storing a non-finite number under " + std::string(key));
    return;
  }
  if (storeIfChanged(data_, key, value)) changed();
}

void UserDefaults::setBool(std::string_view key, bool value) {
  ensureLoaded();
  if (storeIfChanged(data_, key, value)) changed();
}

void UserDefaults::setString(std::string_view key, std::string_view value) {
  ensureLoaded();
  if (!isUtf8(value)) {
    logError("UserDefaults: not storing a text that is not UTF-8 under " + std::string(key));
    return;
  }
  if (storeIfChanged(data_, key, std::string(value))) changed();
}

bool UserDefaults::hasKey(std::string_view key) {
  ensureLoaded();
  return data_.contains(key);
}

void UserDefaults::remove(std::string_view key) {
  ensureLoaded();
  auto it = data_.find(key);
  if (it == data_.end()) return;
  data_.erase(it);
  changed();
}

}  // namespace platform
