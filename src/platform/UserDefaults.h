#pragma once
// The client's persisted key-value store: integers (exact 64-bit), floats,
// booleans and texts, kept as one JSON object in "UserDefault.json" in the
// writable folder.
//
// Every set* that changes a value writes the file at once (write-through), so
// whatever a setter stored survives a crash; flush() writes again only when
// an earlier write failed. A write goes to a temporary file that is synced
// and renamed over the main file (one file sync and one folder sync per
// write); the previous good file is kept as
// "UserDefault.json.bak". At load a missing or corrupt main file is recovered
// from the backup (with a log line); a stale temporary file is discarded.
//
// Values that belong together (a stored account) are set inside a Batch: its
// setters change memory only and the batch writes them in one file write when
// it ends, so a crash leaves either all of them or none.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace platform {

class UserDefaults {
 public:
  static UserDefaults& instance();

  // Reads accept what another type stored where that is meaningful (a digit
  // text as an integer, 1/0 as a boolean); otherwise the default applies.
  int64_t getInteger(std::string_view key, int64_t def = 0);
  double getFloat(std::string_view key, double def = 0.0);
  bool getBool(std::string_view key, bool def = false);
  std::string getString(std::string_view key, std::string_view def = "");

  void setInteger(std::string_view key, int64_t value);
  void setFloat(std::string_view key, double value);  // non-finite values are not stored
  void setBool(std::string_view key, bool value);
  void setString(std::string_view key, std::string_view value);

  // While a Batch lives, setters do not write; the outermost batch writes
  // every change in one go when it ends.
  class Batch {
   public:
    explicit Batch(UserDefaults& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    UserDefaults& store_;
  };

  bool hasKey(std::string_view key);
  void remove(std::string_view key);

  // Writes pending changes; true when the file on disk holds every value.
  bool flush();

  // Loads from the writable folder (done on first use). Loading again picks
  // up a changed writable folder.
  void load();
  // Loads from an explicit file path (tests, tools).
  void loadFrom(std::string path);
  // Forgets everything in memory (not on disk); the next use loads afresh.
  void reset();

  std::string filePath() const { return path_; }
  static constexpr const char* kFileName = "UserDefault.json";

 private:
  void ensureLoaded();
  void changed();
  bool write();

  int batchDepth_ = 0;
  bool loaded_ = false;
  bool dirty_ = false;
  bool mainGood_ = false;  // the main file on disk is a good copy we may keep as backup
  std::string path_;
  Json data_ = Json::object();
};

inline UserDefaults& userDefaults() { return UserDefaults::instance(); }

}  // namespace platform
