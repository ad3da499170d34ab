/*
 * Builds the lobby's animation and sound tables once, on first use, and merges them into the media
 * tables shared with the games. The two getters return references to function-local statics, so
 * the references stay valid between calls. The two load functions read through those getters and
 * are what makes the entries visible to code that looks in the shared tables.
 */
#include "moduleLobby/core/LobbyMedia.h"

#include "qapFW/logic/MediaTables.h"
#include "qapFW/ui/BaseAudio.h"

namespace {

// The frame count is given apart from the grid because the last row of a sheet need not be full:
// ani_11 has 4 by 2 = 8 cells but 7 frames.
Json strip(const char* file, int columns, int rows, int frames, int durationMs = 100) {
  return {{"strFile", file},     {"nWFrames", columns},      {"nHFrames", rows},
          {"nTotal", frames},    {"nDuration", durationMs}, {"sRect", Json::array({0, 0, 0, 0})}};
}

}  // namespace

const Json& lobbyAnimations() {
  static const Json table = {
      {"loading_bar_ani", strip("loading_bar_ani.png", 1, 6, 6)},
      {"loading_bg_ani", strip("loading_bg_ani.png", 1, 6, 6)},
      {"ani_coin_drop", strip("lobby_coin_ANI.png", 6, 1, 6)},
      {"ani_huodong", strip("ani_huodong.png", 5, 2, 10)},
      {"blockUI", strip("list_pic_loading.png", 9, 1, 9)},
      {"newLoading", strip("list_pic_loading.png", 9, 1, 9)},
      {"ani_1", strip("ani_a1_1_win.png", 4, 2, 8)},
      {"ani_2", strip("ani_a1_2_xiao.png", 6, 1, 6)},
      {"ani_3", strip("ani_a1_3_ku.png", 3, 1, 3)},
      {"ani_4", strip("ani_a1_4_bisheng.png", 6, 1, 6)},
      {"ani_5", strip("ani_a1_5_ai.png", 5, 1, 5)},
      {"ani_6", strip("ani_a1_6_tiaoxin.png", 3, 1, 3)},
      {"ani_7", strip("ani_a1_7_chifan.png", 5, 1, 5)},
      {"ani_8", strip("ani_a1_8_bishi.png", 5, 1, 5)},
      {"ani_9", strip("ani_a1_9_waiting.png", 3, 3, 9)},
      {"ani_10", strip("ani_a1_10_zhuakuang.png", 2, 1, 2)},
      {"ani_11", strip("ani_a1_11_yun.png", 4, 2, 7)},
      {"ani_12", strip("ani_a1_12_ice.png", 4, 2, 7)},
      {"ani_13", strip("ani_a1_13_guzhang.png", 2, 1, 2)},
      {"ani_14", strip("ani_a1_14_han.png", 5, 2, 10)},
      {"ani_15", strip("ani_a1_15_fa.png", 3, 2, 6)},
      {"ani_16", strip("ani_a1_16_shuai.png", 5, 1, 5)},
      {"ani_17", strip("ani_a1_17_dahan.png", 4, 2, 7)},
      {"ani_18", strip("ani_a1_18_fire.png", 4, 1, 4)},
      {"beginAnimation", strip("beginAnimation.png", 2, 3, 7)},
      {"ani_qiandao", strip("popuo_ani_qiandao.png", 4, 1, 4)},
      {"aniBisaiWait", strip("aniBisaiWait.png", 4, 3, 12)},
      {"niuniuguang_ani", strip("lobby_btn_niuniuguang.png", 5, 1, 5, 300)},
  };
  return table;
}

const Json& lobbySounds() {
  static const Json table = {{"laba_drop", "sounds/laba_drop.mp3"},
                             {"audio_drop_money", "sounds/effect_dropmoney_1.mp3"},
                             {"audio_menu", "sounds/menu.mp3"}};
  return table;
}

void loadLobbyPicConfig() {
  // Indexing by key needs an object, so anything else is replaced by an empty one first; an
  // existing object keeps its other entries.
  if (!pic_table_animation.is_object()) pic_table_animation = Json::object();
  // Writes key by key, so an entry already there under the same name is overwritten.
  for (auto it = lobbyAnimations().begin(); it != lobbyAnimations().end(); ++it) pic_table_animation[it.key()] = it.value();
}

void loadLobbyAudioConfig() { addAudioSounds("sound", lobbySounds()); }
