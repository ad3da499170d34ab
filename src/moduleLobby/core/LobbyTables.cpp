/*
 * Builds two constant tables once, during static initialization, and answers pay-method lookups
 * from the second. Static initializers in other source files must not count on either table being
 * filled yet.
 */
#include "moduleLobby/core/LobbyTables.h"

#include <initializer_list>
#include <string>

namespace {

std::map<int, Json> payMethodImages() {
  std::map<int, Json> table;
  // Each id gets its own copy of one image record; an id added twice would keep the later one.
  auto add = [&](std::initializer_list<int> ids, const std::string& n) {
    Json e;
    // Only this name's default image goes without the IAP prefix; id 2, for instance, gets
    // IAPAlipay.png, then IAPAlipay01.png and IAPAlipay02.png.
    if (n == "zhifufangshi_shoujiduanxin") e["default"] = "images/ZhiFu/" + n + ".png";
    else e["default"] = "images/ZhiFu/IAP" + n + ".png";
    e["normal"] = "images/ZhiFu/IAP" + n + "01.png";
    e["highlighted"] = "images/ZhiFu/IAP" + n + "02.png";
    // The disabled state has no image of its own and shares the 01 file.
    e["disabled"] = e["normal"];
    for (int id : ids) table[id] = e;
  };
  add({2}, "Alipay");
  add({5}, "AppStore");
  add({15, 21, 27, 28, 53, 107, 118, 139}, "zhifufangshi_shoujiduanxin");
  add({20}, "Miui");
  add({23}, "Egame");
  add({35, 133}, "Sogou");
  add({49}, "360");
  add({74}, "BaiDu");
  add({75, 111}, "WeiXin");
  add({76}, "Oppo");
  add({114}, "HuaWei");
  add({135}, "East2d");
  return table;
}

}  // namespace

const Json PLUGINS_GAMES = {{"RUV",
                             {{"GAME_ID", 11},
                              {"GAME_Module", "moduleRUV"},
                              {"GAME_NAME", "炸金花"},
                              {"GAME_Res", "moduleRUVRes"},
                              {"code", "preinstalled"},
                              {"iconFile", "images/MainGames/lobby_main_6.png"},
                              {"resDir", "res/moduleRUVRes"},
                              {"version", "1.0.0.7"},
                              {"serverList", Json::array()}}}};

const std::map<int, Json> MID_INFO = payMethodImages();

// An id outside the table, such as 3, yields an empty object.
Json midInfoOf(int payMethodId) {
  auto it = MID_INFO.find(payMethodId);
  return it == MID_INFO.end() ? Json::object() : it->second;
}
