#pragma once
// Small records of the lobby logic, one per concern. The logic owns each one
// and hands it out read-only; what changes them is a named operation of the
// logic (or of its mix-ins, which fill them from the server's answers).
#include <cstdint>
#include <string>

#include "platform/Json.h"

// Features that the online parameters switch on (1) for client versions up
// to their ver_codes.
struct LobbyFeatures {
  int ver_codes = 0;  // 0 when the parameters gave none
  int jihuoma = 0, vip = 0, promotion = 0, exitgame = 0, minigamedownload = 0, gonggao = 0, safe = 0, guidhelp = 0;
};

// How the player reaches customer service.
struct LobbyContacts {
  std::string helpDesk;  // the help desk's QQ number
  std::string phone, weixin, qqqun;
};

// What the lobby's web services announce: the notice board, the activities
// and the push messages.
struct LobbyAnnouncements {
  std::string gongGaoContent = "暂无公告";
  std::string gongGaotitle = "公告";
  int hasqiangtuigonggao = 0;  // 1: a notice the player has not seen (its aid changed)
  Json huoDongData;            // null: not fetched yet
  bool isNewHuoDong = false;
  Json tuiSongData;            // null: absent; else the list of push messages to show
  Json tuiSongGlobalParms;     // the push reply's globalParms, kept beside the list
};

// The phone binding of the account (whether it is bound is the record's
// hasBindMoble of the logic).
struct LobbyPhoneBinding {
  Json BindPhone = 0;        // the bound number the service last named
  int64_t bindReward = 5000;  // coins for binding
};

// The task counts of the three task lists ("dayTask", "newTask",
// "achieveTask": {count, isReceived}) and their unreceived total.
struct LobbyTaskCounts {
  Json task;
  int totalTaskNum = 0;
};
