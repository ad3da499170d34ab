#include "qapFW/ui/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/Log.h"

namespace {
constexpr int kChannels = 32;

int toMixVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioMixer& AudioMixer::instance() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::~AudioMixer() { close(); }

bool AudioMixer::open() {
  if (open_ || triedOpen_) return open_;
  triedOpen_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::logWarning(std::string("audio: no audio subsystem, the client plays silently: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    platform::logWarning(std::string("audio: cannot open the audio device, the client plays silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_Volume(-1, toMixVolume(effectsVolume_));
  Mix_VolumeMusic(toMixVolume(musicVolume_));
  open_ = true;
  return true;
}

void AudioMixer::close() {
  if (!open_) {
    triedOpen_ = false;
    return;
  }
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  handleChannel_.clear();
  channelHandle_.clear();
  handleLooped_.clear();
  musicState_ = MusicState::Stopped;
  musicPath_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  triedOpen_ = false;
}

Mix_Chunk* AudioMixer::chunkFor(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    platform::logError("audio: cannot decode " + path + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_[path] = chunk;
  return chunk;
}

int AudioMixer::playEffect(const std::string& path, bool loop) {
  open();
  if (!open_) {
    // Silent: the effect "plays" at once; a looped one counts as playing until stopped.
    int handle = nextHandle_++;
    if (loop) handleLooped_.insert(handle);
    return handle;
  }
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  int handle = nextHandle_++;
  if (channel < 0) return handle;  // every channel busy: nothing heard, still a valid handle
  Mix_Volume(channel, toMixVolume(effectsVolume_));
  auto old = channelHandle_.find(channel);
  if (old != channelHandle_.end()) handleChannel_.erase(old->second);
  handleChannel_[handle] = channel;
  channelHandle_[channel] = handle;
  return handle;
}

void AudioMixer::stopEffect(int handle) {
  handleLooped_.erase(handle);
  auto it = handleChannel_.find(handle);
  if (it == handleChannel_.end()) return;
  if (open_) Mix_HaltChannel(it->second);
  channelHandle_.erase(it->second);
  handleChannel_.erase(it);
}

void AudioMixer::stopAllEffects() {
  handleLooped_.clear();
  if (open_) Mix_HaltChannel(-1);
  handleChannel_.clear();
  channelHandle_.clear();
}

bool AudioMixer::isEffectPlaying(int handle) const {
  if (!open_) return handleLooped_.count(handle) > 0;
  auto it = handleChannel_.find(handle);
  return it != handleChannel_.end() && Mix_Playing(it->second) != 0;
}

void AudioMixer::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_Volume(-1, toMixVolume(effectsVolume_));
}

bool AudioMixer::playMusic(const std::string& path, bool loop) {
  open();
  if (open_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      platform::logError("audio: cannot decode " + path + ": " + Mix_GetError());
      musicState_ = MusicState::Stopped;
      musicPath_.clear();
      return false;
    }
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      platform::logError(std::string("audio: cannot play music: ") + Mix_GetError());
    }
  }
  musicState_ = MusicState::Playing;
  musicPath_ = path;
  return true;
}

void AudioMixer::stopMusic() {
  if (open_) Mix_HaltMusic();
  musicState_ = MusicState::Stopped;
  musicPath_.clear();
}

void AudioMixer::pauseMusic() {
  if (musicState_ != MusicState::Playing) return;
  if (open_) Mix_PauseMusic();
  musicState_ = MusicState::Paused;
}

void AudioMixer::resumeMusic() {
  if (musicState_ != MusicState::Paused) return;
  if (open_) Mix_ResumeMusic();
  musicState_ = MusicState::Playing;
}

void AudioMixer::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(toMixVolume(musicVolume_));
}
