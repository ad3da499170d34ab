/*
 * Builds the game's sprite-sheet descriptions once and copies them into the shared table
 * pic_table_animation. gameAnimationEntries creates the record on its first call and returns the
 * same constant object afterwards. loadGameAnimationTable writes it key by key, so entries under
 * other names stay and repeated loading changes nothing.
 */
#include "moduleDdz/logics/AnimationTable.h"

#include <string>

#include "qapFW/logic/MediaTables.h"

namespace {

// The grid is given as columns, then rows, then the frames in use, which may be fewer than the
// cells but must not exceed them. At the default 100 ms, the 10 frames of ani_zhadan take one
// second.
Json entry(const char* file, int columns, int rows, int total, int msPerFrame = 100) {
  return Json{{"strFile", file},
              {"nWFrames", columns},
              {"nHFrames", rows},
              {"nTotal", total},
              {"nDuration", msPerFrame},
              {"sRect", Json::array({0, 0, 0, 0})}};
}

Json buildEntries() {
  Json t = Json::object();
  // Play animations of the seats.
  t["ani_plan"] = entry("feiji.png", 1, 1, 1);
  t["ani_huojian"] = entry("huojian.png", 2, 1, 2);
  t["ani_shanzi"] = entry("shanzi.png", 3, 2, 6);
  t["ani_zhadan"] = entry("zhadan.png", 5, 2, 10);
  t["ani_liandui"] = entry("lianduixin.png", 3, 3, 9);
  // Settlement banners.
  t["ani_rob_win"] = entry("dizhusheng2.png", 2, 1, 2);
  t["ani_rob_failure"] = entry("ningminsheng.png", 2, 1, 2);
  t["ani_rob_shudizhu"] = entry("shudizhu.png", 2, 1, 2);
  t["ani_rob_shunongmin"] = entry("shunongmin.png", 2, 1, 2);
  // The framework's wait sign.
  t["blockUI"] = entry("list_pic_loading.png", 9, 1, 9);
  // Chat faces, read from images/BiaoQing/.
  t["ani_1"] = entry("ani_a1_1_win.png", 4, 2, 8);
  t["ani_2"] = entry("ani_a1_2_xiao.png", 6, 1, 6);
  t["ani_3"] = entry("ani_a1_3_ku.png", 3, 1, 3);
  t["ani_4"] = entry("ani_a1_4_bisheng.png", 6, 1, 6);
  t["ani_5"] = entry("ani_a1_5_ai.png", 5, 1, 5);
  t["ani_6"] = entry("ani_a1_6_tiaoxin.png", 3, 1, 3);
  t["ani_7"] = entry("ani_a1_7_chifan.png", 5, 1, 5);
  t["ani_8"] = entry("ani_a1_8_bishi.png", 5, 1, 5);
  t["ani_9"] = entry("ani_a1_9_waiting.png", 3, 3, 9);
  t["ani_10"] = entry("ani_a1_10_zhuakuang.png", 2, 1, 2);
  // The 4 by 2 grid has 8 cells but only 7 frames are counted, so the total can't be derived from
  // the grid; ani_12 and ani_17 are the same.
  t["ani_11"] = entry("ani_a1_11_yun.png", 4, 2, 7);
  t["ani_12"] = entry("ani_a1_12_ice.png", 4, 2, 7);
  t["ani_13"] = entry("ani_a1_13_guzhang.png", 2, 1, 2);
  t["ani_14"] = entry("ani_a1_14_han.png", 5, 2, 10);
  t["ani_15"] = entry("ani_a1_15_fa.png", 3, 2, 6);
  t["ani_16"] = entry("ani_a1_16_shuai.png", 5, 1, 5);
  t["ani_17"] = entry("ani_a1_17_dahan.png", 4, 2, 7);
  t["ani_18"] = entry("ani_a1_18_fire.png", 4, 1, 4);
  // The low-card warning light and the lucky draw.
  t["game_ani_alarm"] = entry("game_ani_alarm.png", 2, 1, 2);
  // Runs at 20 ms per frame instead of 100, so its 5 frames pass in 100 ms.
  t["ani_choujiang"] = entry("ChouJiangDongHua.png", 5, 1, 5, 20);
  return t;
}

}  // namespace

const Json& gameAnimationEntries() {
  static const Json entries = buildEntries();
  return entries;
}

void loadGameAnimationTable() {
  // Whichever module loads first creates the object; an existing one is kept with its entries.
  if (!pic_table_animation.is_object()) pic_table_animation = Json::object();
  const Json& entries = gameAnimationEntries();
  for (auto it = entries.begin(); it != entries.end(); ++it) pic_table_animation[it.key()] = it.value();
}
