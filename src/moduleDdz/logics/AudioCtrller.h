#pragma once
// The game's sound player and its part of the shared sound registry. Other
// parts of the table name a sound by a numeric id (PlayAudio) or hand over
// the type of a play (PlayAudioType); the player turns that into a sound key
// and the framework's audio manager plays the key's file. One voice set
// serves every seat.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCardsType.h"
#include "moduleTable/TableSound.h"
#include "platform/Json.h"

// Enters the game's 74 sound keys and its music key into audio_sounds_table
// (keeping what other modules entered).
void loadGameSoundTable();
// The game's entries alone: {"sound": {...}, "music": {...}}.
const Json& gameSoundEntries();

// Where the player's keys go. The default forwards to the audio manager;
// tests record.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void playSound(const std::string& key, bool loop);
  virtual void playMusic(const std::string& key, bool loop);
  virtual void stopMusic();
};

class AudioCtrller : public TableSound {
 public:
  // Takes the stored volumes ("game_effect_value", "game_audio_value"; 1 when
  // absent) into the audio manager and the audio device.
  explicit AudioCtrller(std::shared_ptr<AudioSink> sink = nullptr);

  void PlayAudio(int id);
  void PlayAudioType(const CCardsType& type);
  // Table music, only while the session shows its table page.
  void PlayBackground();
  void StopBackground();
  void PlayBomb();
  void PlayDanShun();
  void PlaySanShun();


  // The key of a sound id and whether it loops; empty for an id outside the table.
  static std::string soundKeyForId(int id, bool* loop = nullptr);
  // The keys a play's voice starts, in order (none for a type without voice).
  static std::vector<std::string> voiceKeysForType(const CCardsType& type);

 private:
  bool effectsSilent() const;
  void play(const std::string& key, bool loop = false);
  std::shared_ptr<AudioSink> sink_;
};
