// The audio manager over the real mixer (SDL's dummy audio driver in tests):
// volume thresholds, music pause/resume, loop handles and missing names/files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/AudioMixer.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Config.h"

namespace fs = std::filesystem;

namespace {

// A silent 8-bit mono WAV of the given length.
std::string silentWav(double seconds) {
  const uint32_t rate = 8000;
  // One byte per sample makes n both the sample count and the byte count, so 5 seconds give 40000.
  const uint32_t n = uint32_t(rate * seconds);
  std::string s;
  // Shifting out the low byte first gives the little-endian numbers a WAV header needs, whatever
  // the byte order of the host.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { s.push_back(char(v & 0xff)); s.push_back(char(v >> 8)); };
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the data
  // header and n samples, so 40036 for 5 seconds. With one channel of one byte, the byte rate
  // equals the sample rate.
  s += "RIFF"; u32(36 + n); s += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
  // Unsigned 8-bit samples have their midpoint at 0x80, so silence is a run of that value and not
  // of zeros.
  s += "data"; u32(n); s.append(n, char(0x80));
  return s;
}

// The mixer, search paths, user defaults, sound table and CONFIG_USE_SOUND outlive a test, so the
// fixture puts them into a known state before each one. Tests build their AudioManager only after
// SetUp, since its constructor reads the saved volumes.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    CONFIG_USE_SOUND = true;  // silent device unless the environment names one
    dir = fs::temp_directory_path() / ("ddz_audio_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    platform::writeAll((dir / "sounds/menu.wav").string(), silentWav(5));
    platform::writeAll((dir / "sounds/bg.wav").string(), silentWav(5));
    // The old paths must be read before the next line replaces them, or TearDown would restore the
    // temporary directory.
    savedPaths = platform::searchPaths();
    platform::setSearchPaths({dir.string()});
    platform::userDefaults().loadFrom((dir / "UserDefault.json").string());
    // Emptying the table drops names that another test added, such as audio_late.
    audio_sounds_table = Json::object();
    // audio_gone has an entry but no file on disk, which tells a missing file apart from a missing
    // name.
    addAudioSounds("sound", {{"audio_menu", "sounds/menu.wav"}, {"audio_gone", "sounds/absent.mp3"}});
    addAudioSounds("music", {{"bg_music", "sounds/bg.wav"}});
    AudioMixer::instance().stopMusic();
    AudioMixer::instance().stopAllEffects();
  }
  void TearDown() override {
    AudioMixer::instance().stopMusic();
    AudioMixer::instance().stopAllEffects();
    platform::setSearchPaths(savedPaths);
    platform::userDefaults().reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::vector<std::string> savedPaths;
};

using MusicState = AudioMixer::MusicState;

}  // namespace

// The directory was just recreated without a UserDefault.json, so the constructor finds no saved
// volume and falls back to 1.0.
TEST_F(AudioManagerTest, FreshDefaultsGiveFullVolumesAndOpenFlags) {
  AudioManager audio;
  EXPECT_EQ(audio.fEffectVal, 1.0);
  EXPECT_EQ(audio.fMusicVal, 1.0);
  EXPECT_TRUE(audio.isSoundOpen);
  EXPECT_TRUE(audio.isBGMOpen);
}

TEST_F(AudioManagerTest, SavedVolumesAreReadBackAtConstruction) {
  {
    AudioManager audio;
    audio.SetEffectValue(0.25);
    audio.SetAudioValue(0.75);
    audio.SaveEffectValue();
    audio.SaveAudioValue();
  }
  // Dropping the values and loading the file again makes the second manager depend on what was
  // written to disk. The two volumes differ, so swapped keys would show.
  platform::userDefaults().reset();
  platform::userDefaults().loadFrom((dir / "UserDefault.json").string());
  AudioManager again;
  EXPECT_DOUBLE_EQ(again.fEffectVal, 0.25);
  EXPECT_DOUBLE_EQ(again.fMusicVal, 0.75);
}

TEST_F(AudioManagerTest, UnsavedVolumeIsNotStored) {
  AudioManager audio;
  audio.SetEffectValue(0.3);
  EXPECT_FALSE(platform::userDefaults().hasKey(AudioManager::kEffectKey));
}

// playSound has four outcomes: no value when sound is off, -1 for a name without entry, 0 when the
// file can't be played, and a positive handle on success.
TEST_F(AudioManagerTest, PlaySoundResults) {
  AudioManager audio;
  // Before init there is no table: every name is without entry.
  EXPECT_EQ(audio.playSound("audio_menu"), -1);
  audio.init();
  auto h = audio.playSound("audio_menu");
  ASSERT_TRUE(h.has_value());
  EXPECT_GT(*h, 0);
  EXPECT_TRUE(AudioMixer::instance().isOpen());  // the dummy driver is a real device to the mixer
  EXPECT_EQ(audio.playSound("no_such_name"), -1);
  EXPECT_EQ(audio.playSound("audio_gone"), 0);  // entry present, file absent
}

// The manager must look names up in the live table; a copy taken in init would miss audio_late.
TEST_F(AudioManagerTest, NamesAddedAfterInitAreFound) {
  AudioManager audio;
  audio.init();
  addAudioSounds("sound", {{"audio_late", "sounds/menu.wav"}});
  auto h = audio.playSound("audio_late");
  ASSERT_TRUE(h.has_value());
  EXPECT_GT(*h, 0);
}

TEST_F(AudioManagerTest, EffectThreshold) {
  AudioManager audio;
  audio.init();
  audio.SetEffectValue(0.05);
  EXPECT_FALSE(audio.isSoundOpen);
  EXPECT_FALSE(audio.playSound("audio_menu").has_value());
  EXPECT_FALSE(audio.playSound("no_such_name").has_value());  // off wins over a missing name
  audio.SetEffectValue(0.5);
  EXPECT_TRUE(audio.isSoundOpen);
  // value_or(0) turns "off" into 0, so one comparison rejects both the off result and a missing
  // file.
  EXPECT_GT(audio.playSound("audio_menu").value_or(0), 0);
  EXPECT_FLOAT_EQ(AudioMixer::instance().effectsVolume(), 0.5f);
}

TEST_F(AudioManagerTest, SoundSwitchOffPlaysNothing) {
  AudioManager audio;
  // The switch has to be cleared before init, which then leaves audiotable null.
  CONFIG_USE_SOUND = false;
  audio.init();
  EXPECT_EQ(audio.audiotable, nullptr);
  EXPECT_FALSE(audio.playSound("audio_menu").has_value());
  audio.playMusic("bg_music", true);
  EXPECT_EQ(AudioMixer::instance().musicState(), MusicState::Stopped);
  CONFIG_USE_SOUND = true;
}

TEST_F(AudioManagerTest, MusicPausesAtZeroAndResumes) {
  auto& mixer = AudioMixer::instance();
  AudioManager audio;
  audio.init();
  audio.playMusic("bg_music", true);
  EXPECT_EQ(mixer.musicState(), MusicState::Playing);

  audio.SetAudioValue(0);
  EXPECT_EQ(mixer.musicState(), MusicState::Paused);
  EXPECT_FALSE(audio.isBGMOpen);
  audio.stopMusic();
  audio.playMusic("bg_music", true);  // music off: starts nothing
  EXPECT_EQ(mixer.musicState(), MusicState::Stopped);

  // The volume is still 0, so this call starts nothing and the raise to 0.6 has no music to
  // resume. Playing begins with the next playMusic.
  audio.playMusic("bg_music", true);
  audio.SetAudioValue(0.6);
  EXPECT_TRUE(audio.isBGMOpen);
  audio.playMusic("bg_music", true);
  EXPECT_EQ(mixer.musicState(), MusicState::Playing);
  audio.SetAudioValue(0);
  EXPECT_EQ(mixer.musicState(), MusicState::Paused);
  audio.SetAudioValue(0.6);  // raised from 0: the same music resumes
  EXPECT_EQ(mixer.musicState(), MusicState::Playing);
  EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.6f);
}

TEST_F(AudioManagerTest, LowMusicVolumeKeepsPlayingButStartsNothingNew) {
  auto& mixer = AudioMixer::instance();
  AudioManager audio;
  audio.init();
  audio.SetAudioValue(0.3);
  audio.playMusic("bg_music", true);
  ASSERT_EQ(mixer.musicState(), MusicState::Playing);
  // Starting and pausing follow different limits: 0.05 is low enough to close isBGMOpen, but only
  // 0 pauses music that already plays.
  audio.SetAudioValue(0.05);
  EXPECT_EQ(mixer.musicState(), MusicState::Playing);
  EXPECT_FALSE(audio.isBGMOpen);
  audio.stopMusic();
  audio.playMusic("bg_music", true);
  EXPECT_EQ(mixer.musicState(), MusicState::Stopped);
  audio.playMusic("no_such_music", true);
  EXPECT_EQ(mixer.musicState(), MusicState::Stopped);
}

TEST_F(AudioManagerTest, StopLoopStopsOnlyTheLastLoopOfTheName) {
  auto& mixer = AudioMixer::instance();
  AudioManager audio;
  audio.init();
  int first = audio.playSound("audio_menu", true).value_or(0);
  int second = audio.playSound("audio_menu", true).value_or(0);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_NE(first, second);
  // playbackHandle keeps one handle per name, so the second loop overwrote the first. The first
  // can no longer be stopped by name, and stopAllSounds has to end it.
  EXPECT_EQ(audio.playbackHandle["audio_menu"], second);
  EXPECT_TRUE(mixer.isEffectPlaying(first));
  EXPECT_TRUE(mixer.isEffectPlaying(second));
  audio.stopLoop("audio_menu");
  EXPECT_TRUE(mixer.isEffectPlaying(first));
  EXPECT_FALSE(mixer.isEffectPlaying(second));
  EXPECT_EQ(audio.playbackHandle["audio_menu"], second);  // the handle stays
  audio.stopLoop("never_started");                        // harmless
  audio.stopAllSounds();
  EXPECT_FALSE(mixer.isEffectPlaying(first));
}
