// Task counts over the daily tasks, the achievements and the newbie tasks,
// and the Wi-Fi pre-download of the mini-games.
#include "ShopFixture.h"
#include "platform/Reachability.h"

using namespace shoptest;
using lobbytest::EventLog;

namespace {

Json task(int status, int value, int max) { return {{"status_", status}, {"value_", value}, {"max_", max}}; }

TEST_F(ShopTest, TaskCountsComeTogetherFromTheThreeLists) {
  EventLog events(*lobby, {"MSG_NEW_TASK"});
  shop->onGetDayTaskData({{"items_", {task(0, 5, 5), task(0, 4, 5), task(1, 5, 5)}}});
  shop->onGetAchieveData({{"items_", {task(0, 10, 3)}}});
  EXPECT_EQ(events.count("MSG_NEW_TASK"), 0u);  // the newbie list is still out
  EXPECT_EQ(lobby->taskCounts().totalTaskNum, 0);
  shop->onGetNewTaskData(Json{{"list", {{{"taskstatus", -1}}, {{"taskstatus", 0}}, {{"taskstatus", -1}}}}});
  ASSERT_EQ(events.count("MSG_NEW_TASK"), 1u);
  EXPECT_EQ(lobby->taskCounts().totalTaskNum, 4);
  EXPECT_EQ(events.last("MSG_NEW_TASK")->message, (Json{{"count", 4}}));
  for (const char* k : {"dayTask", "newTask", "achieveTask"}) EXPECT_EQ(lobby->taskCounts().task[k]["isReceived"], false) << k;

  // A total of 0 raises the event without a message.
  shop->onGetDayTaskData({{"items_", Json::array()}});
  shop->onGetAchieveData({{"items_", Json::array()}});
  shop->onGetNewTaskData(Json{{"list", Json::array()}});
  EXPECT_EQ(lobby->taskCounts().totalTaskNum, 0);
  EXPECT_TRUE(events.last("MSG_NEW_TASK")->message.is_null());

  // A missing newbie reply keeps the count open.
  shop->onGetDayTaskData({{"items_", {task(0, 5, 5)}}});
  shop->onGetAchieveData({{"items_", Json::array()}});
  shop->onGetNewTaskData(std::nullopt);
  EXPECT_EQ(events.count("MSG_NEW_TASK"), 2u);
  EXPECT_EQ(lobby->taskCounts().totalTaskNum, 0);
}

TEST_F(ShopTest, LoginCountsTasksFiveSecondsLaterOverSocketAndWeb) {
  EventLog events(*lobby, {"MSG_NEW_TASK"});
  login();
  const double loggedIn = platform::scheduler().now();
  ASSERT_TRUE(runUntil([&] { return events.count("MSG_NEW_TASK") > 0; }));
  EXPECT_GE(platform::scheduler().now() - loggedIn, 4.9);
  // The lobby half has a finished daily task and a finished achievement;
  // the web half's newbie list has two ready.
  EXPECT_EQ(lobby->taskCounts().totalTaskNum, 4);
  auto r = web->last("/login/task/novice/list");
  EXPECT_EQ(r.params["pid"], account().pid);
  EXPECT_EQ(r.params["ticket"], account().ticket);
}

class CatalogueApp : public lobbytest::RecordingApp {
 public:
  std::map<int, Json> games;
  std::optional<Json> getMiniGame(int id) override {
    auto it = games.find(id);
    if (it == games.end()) return std::nullopt;
    return it->second;
  }
};

TEST_F(ShopTest, WifiDownloadTakesOneGameAtATimeAndGoesOnPastAFailure) {
  auto cat = std::make_shared<CatalogueApp>();
  lobby->setApp(cat);
  cat->games[106] = {{"versionReady", true}};
  cat->games[108] = {{"versionReady", false}};
  cat->games[101] = {{"versionReady", false}};
  cat->games[200] = {{"versionReady", false}};
  screens->catalogue = {200};

  platform::setReachabilityOverride(true, false);  // mobile data only
  shop->wifiDownload();
  EXPECT_TRUE(screens->started.empty());

  platform::setReachabilityOverride(true, true);
  shop->wifiDownload();
  EXPECT_EQ(screens->started, std::vector<int>({108}));
  cat->games[108]["isDownloading"] = true;
  shop->wifiDownload();  // a download runs: the pass ends there
  EXPECT_EQ(screens->started, std::vector<int>({108}));

  // 108 fails and stays marked; the chain goes on with 101.
  lobby->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", Json{{"ret", -11}, {"gameId", 108}});
  EXPECT_EQ(screens->started, std::vector<int>({108, 101}));
  cat->games[101] = {{"versionReady", true}};
  lobby->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", Json{{"ret", 0}, {"gameId", 101}});
  EXPECT_EQ(screens->started, std::vector<int>({108, 101, 200}));

  manager->distributions["nominigame"] = true;
  shop->wifiDownload();
  EXPECT_EQ(screens->started.size(), 3u);
  platform::setReachabilityOverride(std::nullopt, std::nullopt);
}

}  // namespace
