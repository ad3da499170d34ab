/*
 * Turns sound ids and play types into sound keys and sends these to a sink, by default the shared
 * audio manager. The same code builds the registry that maps the keys to files, and
 * loadGameSoundTable adds it to the shared one. Effects pass a volume check at the moment of
 * playing, so a changed volume counts from the next sound. Background music has its own volume
 * check and also needs the table page to be showing.
 */
#include "moduleDdz/logics/AudioCtrller.h"

#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"

namespace {

Json buildSoundEntries() {
  Json sound = Json::object();
  for (int n = 0; n <= 9; ++n) {
    sound["audio_chat_" + std::to_string(n)] = "sounds/dialogue/chat_" + std::to_string(n) + ".mp3";
  }
  // Single-card voices: value 3 gives audio_3 with the file 3_0_0.mp3.
  for (int v = 3; v <= 17; ++v) {
    sound["audio_" + std::to_string(v)] = "sounds/mandarin/" + std::to_string(v) + "_0_0.mp3";
  }
  // Pair voices name the file by the value written twice, so 10 gives audio_2_10 with the file
  // 1010_0_0.mp3. They end at 15, while single cards go on to 17.
  for (int v = 3; v <= 15; ++v) {
    std::string twice = std::to_string(v) + std::to_string(v);
    sound["audio_2_" + std::to_string(v)] = "sounds/mandarin/" + twice + "_0_0.mp3";
  }
  const std::pair<const char*, const char*> others[] = {
      {"audio_alarm", "sounds/cardalarm.mp3"},
      {"audio_bomb", "sounds/bomb.mp3"},
      {"audio_clock", "sounds/clock.mp3"},
      {"audio_dropcard", "sounds/dropcards.mp3"},
      {"audio_lose", "sounds/lose.mp3"},
      {"audio_plane", "sounds/plane.mp3"},
      {"audio_putcard", "sounds/putcard.mp3"},
      {"audio_relieves", "sounds/relieves.mp3"},
      {"audio_rocket", "sounds/rocket.mp3"},
      {"audio_sendcard", "sounds/sendcard.mp3"},
      {"audio_start", "sounds/start.mp3"},
      {"audio_shunzi", "sounds/double.mp3"},
      {"audio_pass", "sounds/mandarin/pass.mp3"},
      {"audio_score0", "sounds/mandarin/score0.mp3"},
      {"audio_score1", "sounds/mandarin/score1.mp3"},
      {"audio_score2", "sounds/mandarin/score2.mp3"},
      {"audio_score3", "sounds/mandarin/score3.mp3"},
      {"audio_call_lord", "sounds/mandarin/call_lord.mp3"},
      {"audio_show", "sounds/mandarin/show_card.mp3"},
      {"audio_rob", "sounds/mandarin/rob.mp3"},
      {"audio_no_rob", "sounds/mandarin/no_rob.mp3"},
      {"audio_duiduishun", "sounds/mandarin/duiduishun.mp3"},
      {"audio_feiji", "sounds/mandarin/feiji.mp3"},
      {"audio_danshun", "sounds/mandarin/danshun.mp3"},
      {"audio_3_0", "sounds/mandarin/333_0_0.mp3"},
      {"audio_3_1", "sounds/mandarin/331_0_0.mp3"},
      {"audio_3_2", "sounds/mandarin/332_0_0.mp3"},
      {"audio_4_2", "sounds/mandarin/411_0_0.mp3"},
      {"audio_plane_0", "sounds/mandarin/plane.mp3"},
      {"audio_bomb_0", "sounds/mandarin/bomb.mp3"},
      {"audio_out_card", "sounds/Audio_Out_Card.mp3"},
      {"audio_drop_money", "sounds/effect_dropmoney_1.mp3"},
      {"audio_win", "sounds/effect_win.mp3"},
      {"audio_select_card", "sounds/lord_select_card.mp3"},
      {"audio_dispatch", "sounds/Special_Dispatch.mp3"},
      {"audio_remind", "sounds/Special_Remind.mp3"},
  };
  for (const auto& [key, file] : others) sound[key] = file;
  return Json{{"sound", sound}, {"music", Json{{"bg_music", "sounds/background.mp3"}}}};
}

// Sound ids 10 to 48 (0 to 9 are the phrase voices).
constexpr const char* kIdKeys[] = {
    "audio_bomb",       "audio_clock",     "audio_dropcard", "audio_lose",      "audio_menu",
    "audio_plane",      "audio_putcard",   "audio_shunzi",   "audio_relieves",  "audio_rocket",
    "audio_sendcard",   "audio_start",     "audio_win",      "audio_call_lord", "audio_score0",
    "audio_pass",       "audio_score0",    "audio_score1",   "audio_score2",    "audio_score3",
    "audio_show",       "audio_rob",       "audio_no_rob",   "audio_duiduishun", "audio_feiji",
    "audio_danshun",    "laba_btn",        "laba_scroll",    "laba_win",        "laba_money_btn",
    "laba_drop",        "letou_lost",      "audio_alarm",    "audio_out_card",  "audio_drop_money",
    "audio_win",        "audio_select_card", "audio_dispatch", "audio_remind",
};
// An id is the position in kIdKeys plus 10, so inserting a key in the middle shifts every later
// id, and new keys belong at the end. A key may stand at several positions: ids 22 and 45 both
// give audio_win.
constexpr int kFirstNamedId = 10;
constexpr int kLastId = kFirstNamedId + int(std::size(kIdKeys)) - 1;  // 48
// Position 27 of kIdKeys, laba_scroll; it must move along if that key does.
constexpr int kLoopedId = 37;

// Lists the same type numbers that playAnimationFor maps to animation 25, so a new plane type has
// to be added in both places for picture and voice to agree.
bool isPlaneType(int typeNum) {
  switch (typeNum) {
    case 33: case 333: case 3333: case 33333: case 333333:
    case kType3311: case kType3322: case kType333111: case kType333222:
    case kType33331111: case kType33332222:
      return true;
    default:
      return false;
  }
}

}  // namespace

const Json& gameSoundEntries() {
  static const Json entries = buildSoundEntries();
  return entries;
}

void loadGameSoundTable() {
  const Json& e = gameSoundEntries();
  // The two group names must match those written by buildSoundEntries.
  addAudioSounds("sound", e["sound"]);
  addAudioSounds("music", e["music"]);
}

void AudioSink::playSound(const std::string& key, bool loop) { baseAudio().playSound(key, loop); }
void AudioSink::playMusic(const std::string& key, bool loop) { baseAudio().playMusic(key, loop); }
void AudioSink::stopMusic() { baseAudio().stopMusic(); }

// Without a sink a forwarding one is created, so sink_ is never null. The stored volumes go into
// the shared audio manager, so creating a player affects all sound, not just its own.
AudioCtrller::AudioCtrller(std::shared_ptr<AudioSink> sink)
    : sink_(sink ? std::move(sink) : std::make_shared<AudioSink>()) {
  auto& defaults = platform::userDefaults();
  auto& audio = baseAudio();
  audio.SetEffectValue(defaults.getFloat(AudioManager::kEffectKey, 1.0));
  audio.SetAudioValue(defaults.getFloat(AudioManager::kMusicKey, 1.0));
}

std::string AudioCtrller::soundKeyForId(int id, bool* loop) {
  // Set before the range checks, so the caller's flag is defined even for an unknown id.
  if (loop) *loop = id == kLoopedId;
  if (id >= 0 && id < kFirstNamedId) return "audio_chat_" + std::to_string(id);
  // For example, id 10 gives position 0, audio_bomb, and id 48 gives position 38, audio_remind.
  if (id >= kFirstNamedId && id <= kLastId) return kIdKeys[id - kFirstNamedId];
  return "";
}

// Only single cards and pairs are voiced by value; the other types have one voice whatever their
// value. A value outside the recorded range gives an empty list, not a key without a file.
std::vector<std::string> AudioCtrller::voiceKeysForType(const CCardsType& type) {
  const int num = type.m_nTypeNum;
  const int v = type.m_nTypeValue;
  if (num == kTypeSingle) {
    if (v >= 3 && v <= 17) return {"audio_" + std::to_string(v)};
    return {};
  }
  if (num == kTypePair) {
    if (v >= 3 && v <= 15) return {"audio_2_" + std::to_string(v)};
    return {};
  }
  if (num == kTypeTriple) return {"audio_3_0"};
  if (num == kType31) return {"audio_3_1"};
  if (num == kType32) return {"audio_3_2"};
  // The order matters to callers: the bomb effect comes first, then the spoken voice.
  if (num == kTypeBomb) return {"audio_bomb", "audio_bomb_0"};
  if (num >= 5 && num <= 13) return {"audio_danshun"};
  if (num == kType411 || num == kType422) return {"audio_4_2"};
  if (isPlaneType(num)) return {"audio_plane_0"};
  return {};
}

// Only a volume of exactly 0 counts as silent.
bool AudioCtrller::effectsSilent() const { return baseAudio().fEffectVal == 0; }

void AudioCtrller::play(const std::string& key, bool loop) { sink_->playSound(key, loop); }

void AudioCtrller::PlayAudio(int id) {
  if (effectsSilent()) return;
  bool loop = false;
  std::string key = soundKeyForId(id, &loop);
  // Unknown ids come back as an empty key and are dropped here without a sound.
  if (!key.empty()) play(key, loop);
}

// Bombs, type numbers 5 to 13 and planes go through their own methods, the rest through
// voiceKeysForType. Both ways start the same keys, so a change to a voice in one of them must be
// repeated in the other.
void AudioCtrller::PlayAudioType(const CCardsType& type) {
  if (effectsSilent()) return;
  const int num = type.m_nTypeNum;
  if (num == kTypeBomb) {
    // PlayBomb starts only the effect, so the voice is added by the next call.
    PlayBomb();
    play("audio_bomb_0");
    return;
  }
  if (num >= 5 && num <= 13) {
    PlayDanShun();
    return;
  }
  if (isPlaneType(num)) {
    PlaySanShun();
    return;
  }
  for (const std::string& key : voiceKeysForType(type)) play(key);
}

void AudioCtrller::PlayBackground() {
  // hasGamePage is tested for being set before it is called; unset counts as no table page.
  if (!hasGamePage || !hasGamePage()) return;
  if (baseAudio().fMusicVal == 0) return;
  sink_->playMusic("bg_music", true);
}

// Stopping has no conditions, so music can still be ended after the page has closed or the volume
// was set to 0.
void AudioCtrller::StopBackground() { sink_->stopMusic(); }

void AudioCtrller::PlayBomb() {
  if (!effectsSilent()) play("audio_bomb");
}
void AudioCtrller::PlayDanShun() {
  if (!effectsSilent()) play("audio_danshun");
}
void AudioCtrller::PlaySanShun() {
  if (!effectsSilent()) play("audio_plane_0");
}
