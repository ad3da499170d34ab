// The game's sound registry and sound player, and the animation table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/AudioCtrller.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/UIHelpers.h"

namespace {

// Looping sounds get the suffix "(loop)" so that one string comparison checks both key and flag;
// music drops the flag.
class RecordingSink : public AudioSink {
 public:
  void playSound(const std::string& key, bool loop) override { played.push_back(loop ? key + "(loop)" : key); }
  void playMusic(const std::string& key, bool loop) override { music.push_back(key); }
  void stopMusic() override { ++stops; }
  std::vector<std::string> played, music;
  int stops = 0;
};

class GameAudioTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs running side by side apart. The sound
  // table is a global, so it is emptied here to keep entries from an earlier test out of the
  // counts and look-ups.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("ddz_table_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::userDefaults().loadFrom((dir / "UserDefault.json").string());
    audio_sounds_table = Json::object();
    sink = std::make_shared<RecordingSink>();
  }
  void TearDown() override {
    // The volumes live in a shared object that outlasts the fixture, and some tests set them to 0.
    // Without this, later tests could find their sounds muted.
    baseAudio().SetEffectValue(1);
    baseAudio().SetAudioValue(1);
    platform::userDefaults().reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::shared_ptr<RecordingSink> sink;
};

// Takes the type number first, while the record is filled in the order bomb, number, value:
// type(4, 6, 1) becomes {1, 4, 6}.
CCardsType type(int num, int value = 0, int bomb = 0) { return CCardsType{bomb, num, value}; }

}  // namespace

TEST_F(GameAudioTest, RegistryHoldsEveryGameKeyBesideTheLobbys) {
  // One key here is the lobby's own and must survive the load; the other collides with a game key,
  // so its old path must be replaced.
  addAudioSounds("sound", {{"audio_menu", "sounds/menu.mp3"}, {"audio_bomb", "old.mp3"}});
  loadGameSoundTable();
  const Json& sound = audio_sounds_table["sound"];
  // Counts the game's own entries, not the merged table, so the keys seeded above do not affect
  // it.
  EXPECT_EQ(gameSoundEntries()["sound"].size(), 74u);
  EXPECT_EQ(sound["audio_menu"], "sounds/menu.mp3");  // the lobby's key stays
  EXPECT_EQ(sound["audio_bomb"], "sounds/bomb.mp3");  // entered twice: the later file
  EXPECT_EQ(sound["audio_chat_0"], "sounds/dialogue/chat_0.mp3");
  EXPECT_EQ(sound["audio_17"], "sounds/mandarin/17_0_0.mp3");
  EXPECT_EQ(sound["audio_2_10"], "sounds/mandarin/1010_0_0.mp3");
  EXPECT_EQ(sound["audio_4_2"], "sounds/mandarin/411_0_0.mp3");
  EXPECT_EQ(audio_sounds_table["music"]["bg_music"], "sounds/background.mp3");
  // Keys that other parts play by name are all there.
  for (const char* key : {"audio_remind", "audio_select_card", "audio_dispatch", "audio_out_card", "audio_drop_money"}) {
    EXPECT_TRUE(sound.contains(key)) << key;
  }
}

TEST_F(GameAudioTest, SoundIds) {
  struct Case {
    int id;
    std::string key;
  };
  // Ids 24 and 26 share one key, 37 is the looping one, and 49 and -1 lie just outside the range
  // and must play nothing.
  const Case cases[] = {
      {0, "audio_chat_0"}, {9, "audio_chat_9"},   {10, "audio_bomb"},    {14, "audio_menu"},
      {23, "audio_call_lord"}, {24, "audio_score0"}, {25, "audio_pass"},  {26, "audio_score0"},
      {33, "audio_duiduishun"}, {36, "laba_btn"},   {37, "laba_scroll(loop)"}, {42, "audio_alarm"},
      {45, "audio_win"},   {48, "audio_remind"},   {49, ""},              {-1, ""},
  };
  AudioCtrller audio(sink);
  // Half volume must still reach the sink; only the zero set further down silences it.
  baseAudio().SetEffectValue(0.5);
  for (const Case& c : cases) {
    sink->played.clear();
    audio.PlayAudio(c.id);
    EXPECT_EQ(sink->played, c.key.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.id;
  }
  // Zero effect volume has to mute both ways in, by id and by play type. Each of these two calls
  // gives a sound at the volume used above, so an empty list can only come from the muting.
  baseAudio().SetEffectValue(0);
  sink->played.clear();
  audio.PlayAudio(25);
  audio.PlayAudioType(type(1, 14));
  EXPECT_TRUE(sink->played.empty());
}

TEST_F(GameAudioTest, VoiceOfEachPlayType) {
  struct Case {
    CCardsType t;
    std::vector<std::string> keys;
  };
  // Singles are voiced up to 17 and pairs up to 15, so 18 and a pair of 16 mark the silent edges.
  // A bomb gives two keys in order, the blast and then the voice. Long type numbers such as
  // 33332222 share the plane's voice, while 222 and 531 have none.
  const std::vector<Case> cases = {
      {type(1, 17), {"audio_17"}},       {type(1, 14), {"audio_14"}},        {type(1, 3), {"audio_3"}},
      {type(1, 18), {}},                 {type(2, 15), {"audio_2_15"}},      {type(2, 16), {}},
      {type(3, 9), {"audio_3_0"}},       {type(31, 9), {"audio_3_1"}},       {type(32, 9), {"audio_3_2"}},
      {type(4, 4, 2), {"audio_bomb", "audio_bomb_0"}}, {type(4, 16, 2), {"audio_bomb", "audio_bomb_0"}},
      {type(4, 6, 1), {"audio_bomb", "audio_bomb_0"}},
      {type(5, 7), {"audio_danshun"}},   {type(12, 14), {"audio_danshun"}},  {type(411, 9), {"audio_4_2"}},
      {type(422, 9), {"audio_4_2"}},     {type(33, 8), {"audio_plane_0"}},   {type(3311, 8), {"audio_plane_0"}},
      {type(33332222, 8), {"audio_plane_0"}}, {type(222, 5), {}},           {type(531, 5), {}},
      {type(0), {}},
  };
  AudioCtrller audio(sink);
  for (const Case& c : cases) {
    sink->played.clear();
    audio.PlayAudioType(c.t);
    EXPECT_EQ(sink->played, c.keys) << c.t.m_nTypeNum << "/" << c.t.m_nTypeValue;
    // The static look-up must agree with what was really played, so callers can ask for the keys
    // without making a sound.
    EXPECT_EQ(AudioCtrller::voiceKeysForType(c.t), c.keys);
  }
}

TEST_F(GameAudioTest, StoredVolumesAndTableMusic) {
  // The stored values have to be in place before the controller is built, because its construction
  // copies them into the shared volumes checked below.
  platform::userDefaults().setFloat("game_effect_value", 1);
  platform::userDefaults().setFloat("game_audio_value", 0);
  AudioCtrller audio(sink);
  EXPECT_EQ(baseAudio().fMusicVal, 0);
  EXPECT_EQ(baseAudio().fEffectVal, 1);
  bool page = false;
  // Captures the flag by reference, so changing page later changes the controller's answer without
  // setting the callback again.
  audio.hasGamePage = [&] { return page; };
  // Silent here for two reasons, no page and volume 0; the second call leaves only the volume as
  // the cause.
  audio.PlayBackground();
  page = true;
  audio.PlayBackground();  // music volume 0: silent
  EXPECT_TRUE(sink->music.empty());
  audio.PlayAudioType(type(2, 5));
  EXPECT_EQ(sink->played, std::vector<std::string>{"audio_2_5"});

  // A new controller is built to pick up the changed volume. With 0.7 stored, only the missing
  // page can keep the first call below silent.
  platform::userDefaults().setFloat("game_audio_value", 0.7);
  AudioCtrller again(sink);
  page = false;
  again.hasGamePage = [&] { return page; };
  again.PlayBackground();  // before the table page exists
  EXPECT_TRUE(sink->music.empty());
  page = true;
  again.PlayBackground();
  EXPECT_EQ(sink->music, std::vector<std::string>{"bg_music"});
  again.StopBackground();
  EXPECT_EQ(sink->stops, 1);
}

class AnimationTableTest : public UiTest {};

TEST_F(AnimationTableTest, EntriesCutTheirSheets) {
  pic_table_animation = Json::object();
  // The lobby's entries first: loading the game part leaves equal values.
  pic_table_animation["blockUI"] = gameAnimationEntries()["blockUI"];
  pic_table_animation["ani_lobby_only"] = {{"strFile", "x.png"}};
  // Loaded twice on purpose: a repeat must neither alter shared entries nor drop the one that only
  // the lobby has.
  loadGameAnimationTable();
  loadGameAnimationTable();
  EXPECT_EQ(pic_table_animation["blockUI"], gameAnimationEntries()["blockUI"]);
  EXPECT_TRUE(pic_table_animation.contains("ani_lobby_only"));
  EXPECT_EQ(gameAnimationEntries().size(), 30u);
  EXPECT_EQ(pic_table_animation["ani_choujiang"]["nDuration"], 20);

  struct Case {
    const char* key;
    const char* folder;
    size_t frames;
  };
  const Case cases[] = {
      {"ani_11", "BiaoQing", 7}, {"ani_12", "BiaoQing", 7}, {"ani_17", "BiaoQing", 7}, {"ani_9", "BiaoQing", 9},
      {"ani_plan", "", 1},       {"ani_zhadan", "", 10},    {"game_ani_alarm", "donghua", 2},
  };
  for (const Case& c : cases) {
    // Drops any animation cached under this key, so the frame count is that of a fresh cut and not
    // of one left by earlier code.
    engine::animationCache().removeAnimation(c.key);
    auto anim = getAnimation(c.key, c.folder);
    ASSERT_TRUE(anim) << c.key;
    EXPECT_EQ(anim->frameCount(), c.frames) << c.key;
    EXPECT_NEAR(anim->delayPerUnit(), 0.1, 1e-6);
  }
  // ani_11's seven frames leave the bottom-right cell of its 4 x 2 sheet unshown.
  auto yun = getAnimation("ani_11", "BiaoQing");
  // The seventh frame has index 6, which on four columns is row 1, column 2. Its origin is
  // therefore two cell widths across and one cell height down.
  const auto& last = yun->frames().back()->rect();
  EXPECT_FLOAT_EQ(last.origin.x, 2 * last.size.width);
  EXPECT_FLOAT_EQ(last.origin.y, last.size.height);
  EXPECT_FALSE(getAnimation("ani_absent"));
}
