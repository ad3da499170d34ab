#pragma once
// The audio manager of the framework: sound effects and background music by
// logical name, the two volumes of the settings screen and their user
// defaults. Names are resolved through the shared sound table
// `audio_sounds_table` ({"sound": {name: path}, "music": {name: path}}),
// which the lobby and the games fill before the first play.
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Json.h"

// The shared sound table. Modules create "sound" and "music" when absent and
// only add entries (see addAudioSounds).
extern Json audio_sounds_table;
// Adds entries to one sub-table ("sound" or "music"), creating it when absent;
// a name entered twice keeps the later file.
void addAudioSounds(const std::string& kind, const Json& entries);

class AudioManager {
 public:
  static constexpr const char* kEffectKey = "game_effect_value";
  static constexpr const char* kMusicKey = "game_audio_value";
  static constexpr double kOnThreshold = 0.1;

  // Reads both volumes from the user defaults (absent: 1).
  AudioManager();

  // Takes the sound table and sets the device volumes (only with sound configured on).
  void init();
  void SetEffectValue(double volume);
  void SetAudioValue(double volume);
  void SaveEffectValue();
  void SaveAudioValue();

  // Handle of the started effect; -1 for a name without entry; 0 for a file
  // that cannot be found; no value when sound is off.
  std::optional<int> playSound(const std::string& name, bool loop = false);
  void playMusic(const std::string& name, bool loop = false);
  // The stops ask the mixer several times in a row: music 10 times, effects
  // and loops 20 times.
  void stopMusic();
  void stopAllSounds();
  void stopLoop(const std::string& name);

  double fEffectVal = 1.0;
  double fMusicVal = 1.0;
  bool isSoundOpen = true;
  bool isBGMOpen = true;
  std::unordered_map<std::string, int> playbackHandle;
  // The sound table taken at init (the shared table itself, so names added
  // later are found); null before init.
  const Json* audiotable = nullptr;

};

// The one instance (qap.baseAudio), made on first use and kept in the
// framework's services (qap::reset() drops it).
AudioManager& baseAudio();
