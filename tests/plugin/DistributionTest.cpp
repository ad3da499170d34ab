#include "PluginFakes.h"

using namespace plugintest;

namespace {

struct TruthCase {
  const char* key;
  Json value;  // null: the key is absent
  bool on;
};

TEST(DistributionSwitches, TruthinessFollowsEachKeysRule) {
  const TruthCase cases[] = {
      // Set and not false.
      {"toolbar", true, true},
      {"toolbar", false, false},
      {"toolbar", nullptr, false},
      {"toolbar", "true", true},   // the word from the file is a text: on
      {"toolbar", "false", true},  // also a text: on
      {"toolbar", "2", true},
      {"toolbar", 0, true},  // a number is set and not false
      // Boolean true only.
      {"disableMoblileBind", "true", false},
      {"disableMoblileBind", true, true},
      {"disableMoblileBind", 1, false},
      {"onlineConfig", "yes", false},
      {"onlineConfig", true, true},
      {"quickpayBoxName", nullptr, false},
      {"rechargeDefaultGuestLogin", true, true},
      // Off only when boolean false.
      {"noevaluate", false, false},
      {"noevaluate", nullptr, true},
      {"noevaluate", "false", true},
  };
  for (const auto& c : cases) {
    Json t = Json::object();
    if (!c.value.is_null()) t[c.key] = c.value;
    EXPECT_EQ(switchOn(t, c.key), c.on) << c.key << " = " << c.value.dump();
  }
}

TEST(DistributionSwitches, ShareHasTwoReadings) {
  Json t = {{"share", "1x"}};
  EXPECT_FALSE(switchIsFalse(t, "share"));  // the achievement share button shows
  EXPECT_FALSE(switchIsTrue(t, "share"));   // the promote button stays hidden
  t["share"] = false;
  EXPECT_TRUE(switchIsFalse(t, "share"));
}

TEST(DistributionSwitches, DefaultsHoldTheBuiltInValues) {
  Json d = distributionDefaults();
  EXPECT_EQ(d.size(), 77u);
  EXPECT_EQ(d["quickpay"], true);
  EXPECT_EQ(d["logoutwhenswitch"], true);
  EXPECT_EQ(d["switchuser"], true);
  EXPECT_EQ(d["showloginfaildialog"], true);
  EXPECT_EQ(d["disablezjh"], true);
  EXPECT_EQ(d["payMidDefault"], -2);
  EXPECT_EQ(d["nQuickErRen"], 0);
  EXPECT_EQ(d["gamename"], "青禾斗地主");
  EXPECT_EQ(d["trumpet_fliter_words"], "麻将|炸金花|赢三张");
  EXPECT_EQ(d["noPayList"], Json::array());
  EXPECT_EQ(d["yaoyaoleneedmoney"], "80000");
  EXPECT_FALSE(d.contains("onlineConfig"));  // no default: absent
  EXPECT_FALSE(switchOn(d, "checkapple"));
}

TEST(DistributionSwitches, ConfigPlistTextsBecomeBooleansOrStayTexts) {
  Json t = distributionDefaults();
  overlayConfigPlist(t, Json{{"paySelect", "1"},
                             {"quickpay", "0"},
                             {"a", "0.0"},
                             {"b", "2"},
                             {"c", "false"},
                             {"d", " 1 "},
                             {"e", "1e0"},
                             {"f", "0x1"},
                             {"g", "1abc"},
                             {"forceusesimtyp", "2"}});
  EXPECT_EQ(t["paySelect"], true);
  EXPECT_EQ(t["quickpay"], false);
  EXPECT_EQ(t["a"], false);
  EXPECT_EQ(t["b"], "2");
  EXPECT_EQ(t["c"], "false");
  EXPECT_TRUE(switchOn(t, "c"));
  EXPECT_EQ(t["d"], true);
  EXPECT_EQ(t["e"], true);
  EXPECT_EQ(t["f"], true);
  EXPECT_EQ(t["g"], "1abc");
  EXPECT_EQ(switchNumber(t, "forceusesimtyp"), 2);
}

TEST(DistributionSwitches, DerivedEntriesComeFromTheFileOnly) {
  Json t = distributionDefaults();
  overlayConfigPlist(t, Json::object());
  EXPECT_EQ(t["trumpetFilterWords"], Json::array());  // the default text filters nothing
  EXPECT_EQ(t["textstr"], Json::object());

  overlayConfigPlist(t, Json{{"replace_text", "金币:银币||元宝|a:b:c|:x|y:|p::q"},
                             {"trumpet_fliter_words", "麻将||炸金花"},
                             {"server_fliter_words", "0"}});
  EXPECT_EQ(t["textstr"], (Json{{"金币", "银币"}, {"a", "b"}}));
  EXPECT_EQ(t["replace_text"], "金币:银币||元宝|a:b:c|:x|y:|p::q");  // the raw text stays
  EXPECT_EQ(t["trumpetFilterWords"], (Json{"麻将", "炸金花"}));
  EXPECT_EQ(t["server_fliter_words"], "0");  // not turned into false
  EXPECT_EQ(t["serverFliterWords"], (Json{"0"}));

  // The next load empties them first.
  overlayConfigPlist(t, Json{{"replace_text", ""}});
  EXPECT_EQ(t["textstr"], Json::object());
  EXPECT_EQ(t["trumpetFilterWords"], Json::array());
}

TEST_F(PluginFixture, LayersApplyInOrderAndAReloadKeepsOnlineValues) {
  write("config.plist", configPlist({{"paySelect", "1"}, {"nQuickErRen", "5"}}));
  write("plugins.plist", pluginList({}));
  auto m = MBPluginManager::create();
  m->loadPluginsConfig();
  EXPECT_TRUE(m->dist("paySelect"));
  EXPECT_EQ(m->distNumber("nQuickErRen"), 5);
  EXPECT_TRUE(m->dist("quickpay"));  // default

  // Online parameters overwrite some keys; a run-time change sets another.
  m->distributions["nQuickErRen"] = 30;
  m->distributions["novip"] = true;
  m->skipSmsPayMidList();
  EXPECT_FALSE(m->dist("quickpay"));

  // An environment switch reloads the file: its keys again, the rest kept.
  m->loadPluginsConfig();
  EXPECT_EQ(m->distNumber("nQuickErRen"), 5);
  EXPECT_TRUE(m->dist("novip"));
  EXPECT_FALSE(m->dist("quickpay"));

  // A second manager in the same process shares the one table.
  auto other = MBPluginManager::create();
  EXPECT_TRUE(other->dist("novip"));
}

}  // namespace
