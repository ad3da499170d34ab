#pragma once
// The event ids and request numbers shared by the table controller and the
// robot engine of the offline game.

struct EventIdTable {
  // engine -> controller
  int UPDATE_EVENT_ADD_USER = 21;
  int UPDATE_EVENT_READY = 23;
  int UPDATE_EVENT_GAME_START = 24;  // also controller -> engine: deal acknowledged
  int UPDATE_EVENT_REFRESH_CARD = 25;
  int UPDATE_EVENT_CALL_SCORE_REQ = 26;
  int UPDATE_EVENT_CALL_SCORE_NOT = 27;
  int UPDATE_EVENT_ROB_LORD_REQ = 28;
  int UPDATE_EVENT_LORD_CARD = 29;
  int UPDATE_EVENT_SHOW_CARD_REQ = 30;
  int UPDATE_EVENT_SHOW_CARD_NOT = 31;
  int UPDATE_EVENT_PLAY_CARD_REQ = 32;
  int UPDATE_EVENT_PLAY_CARD = 33;
  int UPDATE_EVENT_COMMON_OP = 34;
  int UPDATE_EVENT_CHAT = 35;
  int UPDATE_EVENT_BOMB = 36;
  int UPDATE_EVENT_RESULT = 37;
  int UPDATE_EVENT_COMPLETE = 38;
  int UPDATE_EVETN_TIMER = 39;
  int UPDATE_EVENT_BASE_TIME = 40;
  int UPDATE_EVENT_TASK = 41;
  int UPDATE_EVENT_COMPLETE_TASK = 42;
  int UPDATE_EVENT_ONLINE_AWARD = 43;
  int UPDATE_EVENT_RANK = 44;
  int UPDATE_EVENT_CHAT_NOT = 45;
  int UPDATE_EVENT_PROP_NOT = 46;
  int UPDATE_EVENT_UPDATE_MONEY = 55;
  int UPDATE_EVENT_CHANGE_TABLE = 61;
  int UPDATE_EVENT_LAIZI = 75;
  // controller -> engine
  int pt_cb_ready_req = 7308;        // data 0 normal, 1 the good-card deal
  int pt_cg_call_score_ack = 5108;   // call 0 to 3
  int pt_cg_rob_lord_ack = 5110;     // rob 1, no rob 0
  int pt_cg_play_card_ack = 5105;    // the played cards, empty for a pass
  int cb_change_table_req = 7313;    // data 0
  int cb_chat_req = 7311;
  int cb_send_prop_req = 7338;
};

extern const EventIdTable EVENT_ID;
