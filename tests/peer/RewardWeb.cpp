// The web half's reward services: the newbie-task claims of the login
// gateway (the list is the fixture "newTask"), and the activity pictures and
// the signed notice list of the web service for the sign-in pop-up.
#include "peer/RewardWeb.h"

#include "platform/Crypto.h"
#include "platform/FileUtils.h"

namespace ddzpeer {

namespace {

// Status -1 can be drawn, 0 has been drawn, and any other value is refused; mt and num are what a
// successful draw reports.
Json newTask(int id, const char* name, const char* desc, int status, int mt, int num) {
  return {{"taskid", id}, {"taskname", name}, {"taskdesc", desc}, {"taskimgs", ""}, {"taskstatus", status},
          {"mt", mt}, {"num", num}};
}

Json notice(const char* date, const char* title, const char* content, const char* word, const char* link) {
  return {{"anDate", date}, {"anTitle", title}, {"anContent", content}, {"anLinkWord", word}, {"anLink", link}};
}

}  // namespace

// Tasks 1 and 3 can be drawn; 2 and 6 answer -3 as already drawn, and 4 and 5 answer -2.
Json defaultNewTasks() {
  return {{"list", Json::array({newTask(1, "首次登录(新手)", "第一次登录游戏", -1, 0, 2000),
                                newTask(2, "完成1局游戏", "完成任意一局斗地主", 0, 1, 2),
                                newTask(3, "绑定手机", "绑定手机号码", -1, 2, 3),
                                newTask(4, "使用记牌器", "在牌桌上使用一次记牌器", 1, 3, 1),
                                newTask(5, "参加比赛", "报名参加一场比赛", 1, 4, 1),
                                newTask(6, "踢人一次", "在牌桌上使用一次踢人卡", 0, 5, 2)})}};
}

// Sets the starting fixtures and adds three routes that look them up on each request, so a fixture
// set later takes effect without new routes. The handlers hold web by reference, so it must exist
// as long as they can run.
void addRewardWebRoutes(WebPeer& web) {
  web.set("newTask", defaultNewTasks());
  web.set("activityImg", Json::array({{{"position", 1}, {"image", ""}, {"link", 2}},
                                      {{"position", 2}, {"image", ""}, {"link", "4"}}}));
  web.set("noticeList", {{"notice", Json::array({notice("12-31", "新年签到活动", "每天签到领金币，连续签到还有大礼包！", "去商城", "shop"),
                                                 notice("12-30", "比赛场开放", "每晚八点比赛场开赛，赢取丰厚奖励。", "去玩牌", "game"),
                                                 notice("12-29", "维护公告", "服务器将于凌晨维护一小时。", "看看", "web")})}});

  web.svr.Get("/login/task/draw/award", [&web](const httplib::Request& r, httplib::Response& res) {
    web.note(r, true);
    const std::string id = r.has_param("taskid") ? r.get_param_value("taskid") : "";
    // A local copy: a changed status counts only once set() stores it below. Task 1 first answers
    // ret 0 with num 2000, and a second draw answers -3.
    Json tasks = web.fixture("newTask");
    Json reply = {{"ret", -1}, {"mt", 0}, {"num", 0}};
    if (tasks.is_object() && tasks["list"].is_array())
      for (Json& t : tasks["list"]) {
        // Compared as text, since the request carries the id as a string and the default list as a
        // number.
        if (asString(field(t, "taskid")) != id) continue;
        const int status = getInt(t, "taskstatus");
        if (status == -1) {
          t["taskstatus"] = 0;
          reply = {{"ret", 0}, {"mt", field(t, "mt")}, {"num", field(t, "num")}};
        } else {
          reply["ret"] = status == 0 ? -3 : -2;
        }
      }
    web.set("newTask", tasks);
    // Replaces the code alone: a task drawn above stays drawn, and mt and num keep their values.
    const Json forced = web.fixture("newTaskAwardCode");
    if (forced.is_number()) reply["ret"] = forced;
    res.set_content(reply.dump(), "application/json");
  });
  web.svr.Post("/web/get/activity/image", [&web](const httplib::Request& r, httplib::Response& res) {
    web.note(r, true);
    res.set_content(web.fixture("activityImg").dump(), "application/json");
  });
  web.svr.Post("/web/get/activity/notice", [&web](const httplib::Request& r, httplib::Response& res) {
    const std::string gameid = r.has_param("gameid") ? r.get_param_value("gameid") : "";
    const std::string sign = r.has_param("sign") ? r.get_param_value("sign") : "";
    // The order of the hashed text is part of the signature: for gameid 5 it is gameid=5&key=
    // followed by the signing key. A request without a sign is refused before any comparison.
    const bool ok = !sign.empty() && sign == platform::md5Hex("gameid=" + gameid + "&key=" + web.signingKey("notice"));
    web.note(r, ok);
    res.set_content(ok ? web.fixture("noticeList").dump() : Json{{"ret", -1}, {"msg", "sign error"}}.dump(),
                    "application/json");
  });
}

}  // namespace ddzpeer
