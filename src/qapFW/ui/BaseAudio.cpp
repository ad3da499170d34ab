#include "qapFW/ui/BaseAudio.h"

#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/AudioMixer.h"
#include "qapFW/util/Config.h"

Json audio_sounds_table = Json::object();

void addAudioSounds(const std::string& kind, const Json& entries) {
  if (!audio_sounds_table.is_object()) audio_sounds_table = Json::object();
  Json& sub = audio_sounds_table[kind];
  if (!sub.is_object()) sub = Json::object();
  if (!entries.is_object()) return;
  for (auto it = entries.begin(); it != entries.end(); ++it) sub[it.key()] = it.value();
}

namespace {

// The configuration switch: sound plays only when it is true.
bool soundConfigured() { return CONFIG_USE_SOUND; }

// The file path of a name in one sub-table; empty when there is no entry.
std::string lookupName(const Json* table, const char* kind, const std::string& name) {
  if (!table || !table->is_object()) return {};
  const Json& sub = field(*table, kind);
  if (!sub.is_object()) return {};
  const Json& entry = field(sub, name);
  return entry.is_string() ? entry.get<std::string>() : std::string();
}
}  // namespace

AudioManager::AudioManager() {
  auto& defaults = platform::userDefaults();
  fEffectVal = defaults.getFloat(kEffectKey, 1.0);
  fMusicVal = defaults.getFloat(kMusicKey, 1.0);
}

void AudioManager::init() {
  if (!soundConfigured()) return;
  auto& mixer = AudioMixer::instance();
  mixer.setEffectsVolume(float(fEffectVal));
  mixer.setMusicVolume(float(fMusicVal));
  audiotable = &audio_sounds_table;
}

void AudioManager::SetEffectValue(double volume) {
  fEffectVal = volume;
  AudioMixer::instance().setEffectsVolume(float(volume));
  isSoundOpen = volume >= kOnThreshold;
}

void AudioManager::SetAudioValue(double volume) {
  auto& mixer = AudioMixer::instance();
  if (volume == 0) {
    mixer.pauseMusic();
  } else if (fMusicVal == 0) {
    mixer.resumeMusic();
  }
  fMusicVal = volume;
  mixer.setMusicVolume(float(volume));
  isBGMOpen = volume >= kOnThreshold;
}

void AudioManager::SaveEffectValue() {
  auto& defaults = platform::userDefaults();
  defaults.setFloat(kEffectKey, fEffectVal);
  defaults.flush();
}

void AudioManager::SaveAudioValue() {
  auto& defaults = platform::userDefaults();
  defaults.setFloat(kMusicKey, fMusicVal);
  defaults.flush();
}

std::optional<int> AudioManager::playSound(const std::string& name, bool loop) {
  if (!soundConfigured() || !isSoundOpen) return std::nullopt;
  std::string file = lookupName(audiotable, "sound", name);
  if (file.empty()) return -1;
  std::string path = platform::fullPathForFilename(file);
  if (path.empty() || !platform::fileExists(path)) return 0;
  int handle = AudioMixer::instance().playEffect(path, loop);
  if (loop) playbackHandle[name] = handle;
  return handle;
}

void AudioManager::playMusic(const std::string& name, bool loop) {
  if (!soundConfigured() || !isBGMOpen) return;
  std::string file = lookupName(audiotable, "music", name);
  if (file.empty()) return;
  std::string path = platform::fullPathForFilename(file);
  if (path.empty() || !platform::fileExists(path)) return;  // nothing to play; never an error
  AudioMixer::instance().playMusic(path, loop);
}

void AudioManager::stopMusic() {
  auto& mixer = AudioMixer::instance();
  for (int i = 0; i < 10; ++i) mixer.stopMusic();
}

void AudioManager::stopAllSounds() {
  auto& mixer = AudioMixer::instance();
  for (int i = 0; i < 20; ++i) mixer.stopAllEffects();
}

void AudioManager::stopLoop(const std::string& name) {
  auto it = playbackHandle.find(name);
  if (it == playbackHandle.end()) return;
  auto& mixer = AudioMixer::instance();
  for (int i = 0; i < 20; ++i) mixer.stopEffect(it->second);
}

AudioManager& baseAudio() {
  auto& slot = qap::services().audio;
  if (!slot) slot = std::make_shared<AudioManager>();
  return *slot;
}
