#pragma once
// The task scene's controller: the daily list and the achievements over the
// lobby socket, the newbie tasks over HTTP (NEWTASK, NEWTASKAWARD), the
// priority sort, the claims with what each grants to the player's record,
// and the lobby's count of claimable tasks.
#include <optional>
#include <string>

#include "moduleLobby/rewards/TaskScene.h"
#include "platform/Json.h"
#include "qapFW/ui/BaseCtrller.h"

class LobbyLogic;

class TaskSceneCtrller : public TypedCtrller<TaskScene, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;

  struct Data {
    int curTaskType = 0;
    Json dayTaskList = Json::array();
    Json newTaskList = Json::array();
    Json achieveList = Json::array();
    int dayTaskidx = 0, newTaskidx = 0, achieveidx = 0;
  };
  const Data& pageData() const { return data; }

  void run() override;
  // Asks for a tab's list: 0 daily, 1 newbie, 2 achievements.
  void getData(int tab);
  // The tab's kept list (null for an unknown tab).
  const Json& listOf(int tab) const;
  void setTaskType(int tab) { data.curTaskType = tab; }

  // Sorts by priority (1 claimable, 2 in progress, 3 untouched, 4 taken), each record marked.
  static void sortListData(Json& list);
  // A newbie task's name with a bracketed part on its own line.
  static std::string newTaskName(const std::string& name);

  void onGetDayTaskData(const Json& message);
  void onGetAchieveData(const Json& message);
  void onGetNewTaskData(const std::optional<Json>& reply);

  // Claims of the n-th card (1-based) of the shown list.
  void getDayTaskAward(int n);
  void getAchieveAward(int n);
  void getNewTaskAward(int n);
  void onGetDayTaskAward(const Json& message);
  void onGetAchieveAward(const Json& message);
  void onGetNewTaskAward(const std::optional<Json>& reply);
  void refreshTaskNum();

  static constexpr const char* kNoReply = "服务器异常\n请稍候再试";

 private:
  std::shared_ptr<LobbyLogic> lobby() const;
  // A list reply of a tab: the kept list and the view, or the empty-list tip.
  void showList(int tab, Json list);
  // The text of a refused claim; false for code 0.
  bool refused(int code);
  void box(const std::string& text);
  Data data;
};
