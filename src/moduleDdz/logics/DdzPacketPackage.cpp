/*
 * Builds the table that describes the messages of the game connection and hands out one shared,
 * read-only copy of it. Each entry holds a name, a number or the marker for none, and a list of
 * fields, each given by name and type. A field type is either a basic one such as int or the name
 * of a nested record in the same table, so TableAttrs leads to PlyData and that to PlyVip.
 * ddzPacketPackage assembles the table on its first call and takes one entry, the two-player
 * snapshot, from twoCompleteDataEntry, which can also be called by itself.
 */
#include "moduleDdz/logics/DdzPacketPackage.h"

// Numbers: 5101.. client to table (hand layer), 5201.. table to client (hand
// layer), 7301.. client to table (table layer), 7401.. table to client (table
// layer). The numbers the robot engine shares are fixed (5105, 5108, 5110,
// 7308, 7311, 7313, 7338), and so is the two-player snapshot 5148. Nested
// records carry no number.
PacketEntry twoCompleteDataEntry() {
  // The fields are those of pt_gc_complete_data_not (5214) with nLetNum added between nDouble and
  // vecLordCards, so a change to the shared part of one snapshot usually concerns the other too.
  // The entry refers to CCard and HandData by name only and does not bring their definitions
  // along; in this package they come from the nested records. Its number lies in the 51xx block,
  // although the packets around it there go from client to table.
  return {"pt_gc_two_complete_data_not", 5148,
          {req("nGameMoney", "int"), req("nDouble", "int"), req("nLetNum", "int"), rep("vecLordCards", "CCard"),
           req("cLord", "char"), rep("vecData", "HandData")}};
}

// Returns a reference to the same object on every call, so callers can keep it for the life of the
// program and need not copy the table. It is const, which means a packet is added or altered in
// the list below and not at run time.
const PacketPackage& ddzPacketPackage() {
  // A function-local static is built when control first passes here, and C++ makes other threads
  // wait until that is done. This also spares the table any dependence on the order in which
  // globals of different source files are initialised. The lambda lets the package be filled as an
  // ordinary variable and still end up const.
  static const PacketPackage pkg = [] {
    // Short name for the marker that stands in the number column of nested records, which travel
    // inside other packets and are not sent under a number of their own.
    constexpr int N = PacketEntry::kNoOpcode;
    PacketPackage p;
    // Type names are plain strings, so the compiler does not notice a misspelt one. Each nested
    // record stands before the records that use it. An empty field list means that the number
    // alone is the message, as in pt_cb_ready_req. Numbers 5201 to 5220 and 7401 to 7429 run
    // without gaps, so 5221 and 7430 are the first unused ones in those blocks. m_nTypeNum has to
    // hold 2000000000, the number for ten consecutive pairs, which still fits a signed 32-bit int,
    // whereas ten digits 2 would not.
    p.entries = {
        // Nested records.
        {"CCard", N, {req("m_nColor", "char"), req("m_nValue", "char"), req("m_nCard_Baovalue", "char")}},
        {"CCardsType", N, {req("m_nTypeBomb", "int"), req("m_nTypeNum", "int"), req("m_nTypeValue", "int")}},
        {"TaskItem", N,
         {req("task_id_", "int"), req("task_desc_", "string"), req("task_mission_", "string"),
          req("task_money_type_", "int"), req("task_money_", "int"), req("task_rate_", "char")}},
        {"PlyVip", N, {req("level_", "int"), req("status_", "int")}},
        {"PlyData", N,
         {req("ply_guid_", "guid"), req("nickname_", "string"), req("money_", "int64"), req("gift_", "int"),
          req("won_", "int"), req("lost_", "int"), req("param_2_", "int"), req("sex_", "int"),
          req("chair_id_", "int"), req("ready_", "int"), req("ply_vip_", "PlyVip")}},
        {"GamePlyStatus", N, {req("game_id_", "int"), req("game_server_id_", "int")}},
        {"TableAttrs", N, {rep("players_", "PlyData")}},
        {"HandData", N, {req("cChairID", "char"), rep("vecHandCards", "CCard"), rep("vecPutCards", "CCard")}},
        {"UserResult", N, {req("nChairID", "char"), req("nScore", "int64"), req("nJifen", "int")}},
        {"OnlineAwardItem", N, {req("award_time_", "int"), req("money_award_", "int")}},
        {"PrizeItem", N, {req("index_", "int"), req("number_", "int")}},
        {"RoundTaskItem", N,
         {req("task_type_", "int"), req("task_index_", "int"), req("award_round_", "int"),
          req("award_name_", "string"), rep("items_", "PrizeItem")}},

        // Client to table, hand layer.
        {"pt_cg_send_card_ok_ack", 5101, {req("nSerialID", "int")}},
        {"pt_cg_auto_req", 5102, {req("cAuto", "char")}},
        {"pt_cg_card_count_req", 5103, {}},
        {"pt_cg_play_card_ack", 5105, {req("cTimeOut", "char"), rep("vecCards", "CCard"), req("nSerialID", "int")}},
        {"pt_cg_call_score_ack", 5108, {req("nScore", "int"), req("nSerialID", "int")}},
        {"pt_cg_rob_lord_ack", 5110, {req("cRob", "char"), req("nSerialID", "int")}},

        // Table to client, hand layer.
        {"pt_gc_game_start_not", 5201,
         {req("nGameMoney", "int"), req("nCardNum", "int"), req("nLordPos", "int"), req("cLordCard", "CCard"),
          req("nSerialID", "int")}},
        {"pt_gc_refresh_card_not", 5202, {req("cChairID", "char"), rep("vecCards", "CCard")}},
        {"pt_gc_laizi_not", 5203, {req("card_value", "int")}},
        {"pt_gc_call_score_req", 5204, {req("nScore", "int"), req("nSerialID", "int")}},
        {"pt_gc_rob_lord_req", 5205, {req("nSerialID", "int"), req("cDefaultLord", "char")}},
        {"pt_gc_lord_card_not", 5206, {rep("vecCards", "CCard"), req("cLord", "char")}},
        {"pt_gc_play_card_req", 5207, {req("nSerialID", "int"), req("cAuto", "char")}},
        {"pt_gc_play_card_not", 5208, {req("cChairID", "char"), req("cType", "CCardsType"), rep("vecCards", "CCard")}},
        {"pt_gc_bomb_not", 5209, {req("nDouble", "int")}},
        {"pt_gc_common_not", 5210, {req("nOp", "int"), req("cChairID", "char")}},
        {"pt_gc_clienttimer_not", 5211, {req("chairId", "int"), req("sPeriod", "int")}},
        {"pt_gc_auto_not", 5212, {req("cChairID", "char"), req("cAuto", "char")}},
        {"pt_gc_game_result_not1", 5213,
         {req("bType", "char"), req("cDouble", "int"), req("cCallScore", "char"), req("bShowCard", "char"),
          req("nBombCount", "char"), req("bSpring", "char"), req("bReverseSpring", "char"), req("bRobLord", "char"),
          rep("vecUserResult1", "UserResult")}},
        {"pt_gc_complete_data_not", 5214,
         {req("nGameMoney", "int"), req("nDouble", "int"), rep("vecLordCards", "CCard"), req("cLord", "char"),
          rep("vecData", "HandData")}},
        {"pt_gc_task_not", 5215, {req("task_item_", "TaskItem")}},
        {"pt_gc_task_complete_not", 5216, {req("chair_id_", "char"), req("task_status_", "char")}},
        {"pt_gc_card_count_ack", 5217, {rep("m_vecPutCard", "CCard")}},
        {"pt_gc_card_count_ack1", 5218, {}},
        {"pt_gc_counts_not1", 5219, {req("counts_num_", "int")}},
        {"pt_gc_counts_not", 5220, {}},
        // The two-player snapshot, defined as the two-player package defines it
        // (whichever package is loaded last, the layout stays the same).
        twoCompleteDataEntry(),

        // Client to table, table layer.
        {"pt_cb_login_req", 7301,
         {req("ply_guid_", "guid"), req("ply_nickname_", "string"), req("ply_ticket_", "string"),
          req("game_id_", "int"), req("version_", "int"), req("ext_param_", "string")}},
        {"pt_cb_join_table_req", 7302, {req("table_id_", "int"), req("password_", "string")}},
        {"pt_cb_player_join_match_req", 7303, {req("match_id_", "int"), req("match_order_id_", "int")}},
        {"pt_cb_get_online_award_items_req", 7304, {}},
        {"pt_cb_get_online_award_req", 7305, {req("type_", "int")}},
        {"pt_cb_get_online_time_ramain_req", 7306, {}},
        {"pt_cb_get_task_system_req", 7307, {}},
        {"pt_cb_ready_req", 7308, {}},
        {"pt_cb_get_task_award_req", 7309,
         {req("type_", "int"), req("task_type_", "int"), req("last_task_index_", "int")}},
        {"pt_cb_get_streak_task_req", 7310, {}},
        {"pt_cb_chat_req", 7311, {req("type_", "int"), req("message_", "string")}},
        {"pt_cb_get_daily_task_award_req", 7312, {req("index_", "int")}},
        {"pt_cb_change_table_req", 7313, {}},
        {"pt_cb_get_luck_data_list_req", 7314, {}},
        {"pt_cb_get_luck_draw_req", 7315, {}},
        {"pt_cb_get_luck_draw_record_req", 7316, {}},
        {"pt_cb_send_prop_req", 7338, {req("dst_ply_guid_", "guid"), req("index_", "int"), req("amount_", "int")}},

        // Table to client, table layer.
        {"pt_bc_login_ack", 7401,
         {req("ret_", "int"), req("ply_base_data_", "PlyData"), req("ply_status_", "GamePlyStatus")}},
        {"pt_bc_join_table_ack", 7402, {req("ret_", "int"), req("table_attrs_", "TableAttrs")}},
        {"pt_bc_player_join_match_ack", 7403, {req("ret_", "int")}},
        {"pt_bc_ply_join_not", 7404, {req("ply_data_", "PlyData")}},
        {"pt_bc_ply_leave_not", 7405, {req("ply_guid_", "guid")}},
        {"pt_bc_ready_ack", 7406, {req("ret_", "int")}},
        {"pt_bc_ready_not", 7407, {req("ply_guid_", "guid")}},
        {"pt_bc_leave_table_ack", 7408, {req("ret_", "int"), req("ply_nickname_", "string")}},
        {"pt_bc_chat_not", 7409, {req("ply_guid_", "guid"), req("message_", "string")}},
        {"pt_bc_send_prop_not", 7410, {req("src_ply_guid_", "guid"), req("index_", "int"), req("amount_", "int")}},
        {"pt_bc_update_ply_data_not", 7411,
         {req("ply_guid_", "guid"), req("upt_type_", "int"), req("amount_", "int64"), req("upt_reason_", "int")}},
        {"pt_bc_item_update_not", 7412, {req("index_", "int"), req("num_", "int")}},
        {"pt_bc_common_message_not", 7413, {req("type_", "int")}},
        {"pt_bc_award_type_not", 7414, {}},
        {"pt_bc_cur_table_round_notf", 7415, {req("cur_table_round_", "int"), req("totoal_table_round_", "int")}},
        {"pt_bc_rematch_notf", 7416,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("current_score_", "int"),
          req("round_index_", "int"), req("totoal_round_", "int"), req("param_", "int")}},
        {"pt_bc_successive_victory_not", 7417, {req("count_", "int")}},
        {"pt_bc_get_achieve_award_not", 7418, {}},
        {"pt_bc_get_daily_task_award_not", 7419, {}},
        {"pt_bc_get_online_award_items_ack", 7420, {req("ret_", "int"), rep("items_", "OnlineAwardItem")}},
        {"pt_bc_get_online_award_ack", 7421, {req("ret_", "int"), req("money_", "int"), req("remain_", "int")}},
        {"pt_bc_get_online_time_ramain_ack", 7422, {req("remain_", "int"), req("total_", "int")}},
        {"pt_bc_get_task_system_ack", 7423, {req("ret_", "int"), rep("round_items_", "RoundTaskItem")}},
        {"pt_bc_get_task_award_ack", 7424,
         {req("ret_", "int"), req("cur_val_", "int"), req("last_task_index_", "int"),
          req("luck_draw_times_", "int"), req("config_round_", "int")}},
        {"pt_bc_get_streak_task_ack", 7425,
         {req("ret_", "int"), req("index_", "int"), req("name_", "string"), req("desc_", "string"),
          req("speed_", "int"), req("amount_", "int")}},
        {"pt_bc_get_daily_task_award_ack", 7426,
         {req("ret_", "int"), req("money_", "int"), req("gift_", "int"), req("prop_1_", "int"),
          req("prop_2_", "int"), req("prop_3_", "int")}},
        {"pt_bc_get_luck_data_list_ack", 7427, {rep("items_", "PrizeItem")}},
        {"pt_bc_get_luck_draw_ack", 7428, {req("ret_", "int"), rep("items_", "PrizeItem")}},
        {"pt_bc_get_luck_draw_record_ack", 7429, {req("ret_", "int"), req("index_", "int"), req("num_", "int")}},
    };
    // Hands the finished list over to the static above; the lambda runs once, so the entries are
    // not built again on later calls.
    return p;
  }();
  // Safe to return by reference because the static outlives the call.
  return pkg;
}
