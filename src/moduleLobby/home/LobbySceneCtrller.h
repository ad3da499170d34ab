#pragma once
// The controller of the lobby home (LobbyScene): the screen data of the
// player bar, the entry work of run (login start, reload after a logout,
// return from a game) and the lobby events that redraw the home.
#include <string>

#include "moduleLobby/home/LobbyScene.h"
#include "qapFW/ui/BaseCtrller.h"

class LobbySceneCtrller : public TypedCtrller<LobbyScene> {
 public:
  using TypedCtrller::TypedCtrller;

  struct Data {
    std::string userName;
    Json userMoney = 0;  // a number, or the text "0" while logged out
    Json ply_vip_ = Json::object();
  };

  void run() override;
  void reSetData();
  void checkAutoThings();

  void onShowTuiSong(const LogicEvent& e);
  void onNewHuoDong(const LogicEvent& e);
  void onNewTask(const LogicEvent& e);
  void onTuiSongEnter(const LogicEvent& e);
  void onMsgUser(const LogicEvent& e);
  void pt_lc_trumpet_not_rec(const LogicEvent& e);
  void pt_lc_send_user_data_change_not_rec(const LogicEvent& e);
  void on_game_error(const LogicEvent& e);
  void onUserNameUpdate(const LogicEvent& e);
  void changeUserMoner(const LogicEvent& e);
  void pt_lc_get_miniGame_ack_handler(const LogicEvent& e);
  void changeBindBtn(const LogicEvent& e);
  void pt_lc_get_zzyk_status_ack(const LogicEvent& e);
  void pt_lc_match_require_status_ack(const LogicEvent& e);

  Data data;

 private:
  bool firstRun() const { return initParam.value("isFirstRun", false); }
};
