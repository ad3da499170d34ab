// The lobby's fixed tables: the pay methods' button images and the
// pre-installed plug-in games.
#include <gtest/gtest.h>

#include "moduleLobby/core/LobbyTables.h"

TEST(LobbyTables, PayMethodImagesAndPreinstalledGames) {
  EXPECT_EQ(midInfoOf(2)["default"], "images/ZhiFu/IAPAlipay.png");
  EXPECT_EQ(midInfoOf(2)["highlighted"], "images/ZhiFu/IAPAlipay02.png");
  EXPECT_EQ(midInfoOf(2)["disabled"], midInfoOf(2)["normal"]);
  EXPECT_EQ(midInfoOf(139)["default"], "images/ZhiFu/zhifufangshi_shoujiduanxin.png");
  EXPECT_EQ(midInfoOf(139)["normal"], "images/ZhiFu/IAPzhifufangshi_shoujiduanxin01.png");
  EXPECT_EQ(midInfoOf(3), Json::object());
  EXPECT_EQ(PLUGINS_GAMES["RUV"]["GAME_ID"], 11);
}
