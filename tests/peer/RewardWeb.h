#pragma once
// The reward services of the web half (RewardWeb.cpp): newbie-task claims,
// activity pictures and the signed notice list, with their fixtures
// "newTask", "newTaskAwardCode" (a code every claim answers instead),
// "activityImg" and "noticeList".
#include "peer/WebPeer.h"

namespace ddzpeer {

// The newbie tasks the gateway lists at first: each state and each award kind.
Json defaultNewTasks();
// Adds the routes and their fixtures (WebPeer's constructor calls it once).
void addRewardWebRoutes(WebPeer& web);

}  // namespace ddzpeer
