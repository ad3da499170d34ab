#pragma once
// The sound device of the client over SDL2_mixer: short effects on mixing
// channels, one background music stream. Effects are addressed by handles
// that are never reused, so stopping an old handle cannot cut a newer effect
// that happens to play on the same channel. When no audio device can be
// opened every call still answers (handles, state) and plays nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class AudioMixer {
 public:
  enum class MusicState { Stopped, Playing, Paused };

  static AudioMixer& instance();
  ~AudioMixer();

  // Opens the device on first use; false when there is none (logged once).
  bool open();
  bool isOpen() const { return open_; }
  // Frees every loaded sound and closes the device.
  void close();

  // Plays a sound file once or looped; returns a handle (> 0), or 0 when the
  // file cannot be decoded.
  int playEffect(const std::string& path, bool loop);
  void stopEffect(int handle);
  void stopAllEffects();
  bool isEffectPlaying(int handle) const;
  void setEffectsVolume(float volume);  // 0..1
  float effectsVolume() const { return effectsVolume_; }

  // Starts the music stream (replacing any); false when the file cannot be decoded.
  bool playMusic(const std::string& path, bool loop);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);  // 0..1
  float musicVolume() const { return musicVolume_; }
  MusicState musicState() const { return musicState_; }
  const std::string& musicPath() const { return musicPath_; }

 private:
  AudioMixer() = default;
  Mix_Chunk* chunkFor(const std::string& path);

  bool open_ = false;
  bool triedOpen_ = false;
  int nextHandle_ = 1;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  MusicState musicState_ = MusicState::Stopped;
  std::string musicPath_;
  Mix_Music* music_ = nullptr;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<int, int> handleChannel_;   // handle -> channel
  std::unordered_map<int, int> channelHandle_;   // channel -> last handle started on it
  std::unordered_set<int> handleLooped_;         // handles of looped effects without a device
};
