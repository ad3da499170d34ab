// Every sound the game's and the lobby's sound tables name is a file under
// res/ that SDL2_mixer decodes, and the audio manager finds and plays each
// key through the client's resource search paths (dummy audio driver).
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleLobby/core/LobbyMedia.h"
#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/AudioMixer.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Config.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = DDZ_SOURCE_DIR;

struct Entry {
  std::string table, key, file;
  bool music = false;
};

// The game's sound and music entries, then the lobby's sounds.
std::vector<Entry> tableEntries() {
  std::vector<Entry> out;
  const Json& game = gameSoundEntries();
  for (auto it = game["sound"].begin(); it != game["sound"].end(); ++it)
    out.push_back({"game", it.key(), it.value().get<std::string>(), false});
  for (auto it = game["music"].begin(); it != game["music"].end(); ++it)
    out.push_back({"game music", it.key(), it.value().get<std::string>(), true});
  for (auto it = lobbySounds().begin(); it != lobbySounds().end(); ++it)
    out.push_back({"lobby", it.key(), it.value().get<std::string>(), false});
  return out;
}

class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    savedPaths = platform::searchPaths();
    savedUseSound = CONFIG_USE_SOUND;
    CONFIG_USE_SOUND = true;
    // The search paths the client starts with: res/ of the source tree and the package prefixes.
    platform::setSearchPaths({});
    ASSERT_FALSE(platform::addDefaultResourcePath(DDZ_SOURCE_DIR).empty());
    qap::reset();
    registerModules();
    qap::modules().addResourceSearchPaths();
    ASSERT_TRUE(AudioMixer::instance().open()) << "the dummy audio device should open";
  }
  void TearDown() override {
    AudioMixer::instance().stopMusic();
    AudioMixer::instance().stopAllEffects();
    platform::setSearchPaths(savedPaths);
    CONFIG_USE_SOUND = savedUseSound;
    qap::reset();
  }
  std::vector<std::string> savedPaths;
  bool savedUseSound = false;
};

TEST_F(SoundFilesTest, EveryTableEntryIsAFileUnderResThatTheMixerDecodes) {
  const auto entries = tableEntries();
  ASSERT_GE(entries.size(), 75u);  // the game's sounds and music, the lobby's sounds
  const fs::path res = kSource / "res";
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.table + " " + e.key + " -> " + e.file);
    EXPECT_EQ(fs::path(e.file).extension(), ".mp3");
    const fs::path file = res / e.file;
    ASSERT_TRUE(fs::is_regular_file(file)) << "missing " << file.string();
    EXPECT_GT(fs::file_size(file), 200u);
    if (e.music) {
      Mix_Music* m = Mix_LoadMUS(file.string().c_str());
      EXPECT_NE(m, nullptr) << Mix_GetError();
      if (m) Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
      ASSERT_NE(c, nullptr) << Mix_GetError();
      // Something to hear: at least 50 ms of the device's 44.1 kHz 16-bit stereo.
      EXPECT_GT(c->alen, 44100u * 4 / 20);
      Mix_FreeChunk(c);
    }
  }
}

// Sound paths named anywhere in the code (a table added later included) exist too.
TEST_F(SoundFilesTest, EverySoundFileTheCodeNamesExists) {
  std::map<std::string, std::string> named;  // file -> source that names it
  for (const auto& f : fs::recursive_directory_iterator(kSource / "src")) {
    if (!f.is_regular_file()) continue;
    const auto ext = f.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // String literals "sounds/....mp3".
    for (size_t at = text.find("\"sounds/"); at != std::string::npos; at = text.find("\"sounds/", at + 1)) {
      const size_t close = text.find('"', at + 1);
      if (close == std::string::npos) break;
      const std::string file = text.substr(at + 1, close - at - 1);
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0)
        named.emplace(file, fs::relative(f.path(), kSource).generic_string());
    }
  }
  EXPECT_GE(named.size(), 30u);
  for (const auto& [file, where] : named)
    EXPECT_TRUE(fs::is_regular_file(kSource / "res" / file)) << file << " (named in " << where << ") is missing";
}

// The client's path: the keys go through the shared table and the search paths to the mixer.
TEST_F(SoundFilesTest, TheAudioManagerPlaysEveryKeyAndTheTableMusic) {
  const Json savedTable = audio_sounds_table;
  audio_sounds_table = Json::object();
  loadLobbyAudioConfig();
  loadGameSoundTable();
  AudioManager& audio = baseAudio();
  audio.init();
  audio.SetEffectValue(1.0);
  audio.SetAudioValue(1.0);
  std::set<std::string> keys;
  for (const Entry& e : tableEntries())
    if (!e.music) keys.insert(e.key);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const std::optional<int> handle = audio.playSound(key);
    ASSERT_TRUE(handle.has_value());
    EXPECT_GT(*handle, 0) << "-1: no table entry, 0: file not found through the search paths or not decodable";
    AudioMixer::instance().stopAllEffects();
  }
  audio.playMusic("bg_music", true);
  EXPECT_EQ(AudioMixer::instance().musicState(), AudioMixer::MusicState::Playing);
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(AudioMixer::instance().musicPath(), kSource / "res/sounds/background.mp3", ec))
      << AudioMixer::instance().musicPath();
  audio.stopMusic();
  audio_sounds_table = savedTable;
  audio.init();
}

}  // namespace
