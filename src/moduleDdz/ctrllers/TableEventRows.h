/*
 * Binds the event names of a table to the member functions that answer them, for whichever
 * controller class is passed as C. Each row pairs an event with a flag, a handler and the
 * handler's name as text, and listenTableRows hands the whole set to listenRows in one call. It is
 * a template in a header because the table has to be built separately for each controller class.
 */
#pragma once
// The online events the three-player and the two-player table controllers
// both answer, with their handlers. The handlers are looked up in C, so a
// table controller that hides one with its own gets its own.
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleTable/logics/GameLogic.h"

// C appears in no parameter, so the caller must name it explicitly. It has to offer every handler
// listed below, its own or inherited, and a handler declared in C must be accessible from
// GameSceneCtrller, or the instantiation fails to compile.
template <class C>
void GameSceneCtrller::listenTableRows() {
  using G = GameLogic;
  // Being static inside a template, the array is built once per C, on the first call, and shared
  // by all objects of that class. It therefore holds member pointers and no object. The text in
  // the last column repeats the member's name, so rename both together.
  static const EventRow<C> rows[] = {
      {G::MSG_Socket_JoinTable, false, &C::onMsgData, "onMsgData"},
      {G::MSG_Socket_TableReady, false, &C::pt_bc_ready_not_rec, "pt_bc_ready_not_rec"},
      {G::MSG_Socket_OtherJoinTable, false, &C::onMsgOtherJoinTable, "onMsgOtherJoinTable"},
      {G::MSG_Socket_GameStart, false, &C::onMsgGameStart, "onMsgGameStart"},
      {G::MSG_Socket_RefreshCard, false, &C::onMsgRefreshCard, "onMsgRefreshCard"},
      {G::MSG_Socket_CallScore, false, &C::onMsgCallScore, "onMsgCallScore"},
      {G::MSG_Socket_robLord, false, &C::onMsgRobLord, "onMsgRobLord"},
      {G::MSG_Socket_BombNot, false, &C::onMsgBombNot, "onMsgBombNot"},
      {G::MSG_Socket_LordCard, false, &C::onMsgLordCard, "onMsgLordCard"},
      {G::MSG_Socket_PlayCard, false, &C::onMsgPlayCard, "onMsgPlayCard"},
      {G::MSG_Socket_PlayCardNot, false, &C::onMsgPlayCardNot, "onMsgPlayCardNot"},
      {G::MSG_Socket_CommonNot, false, &C::onMsgCommonNot, "onMsgCommonNot"},
      {G::MSG_Socket_ClienttimerNot, false, &C::onMsgClienttimerNot, "onMsgClienttimerNot"},
      {"MSG_SOCK_pt_gc_auto_not", false, &C::pt_gc_auto_not_rec, "pt_gc_auto_not_rec"},
      {"MSG_SOCK_pt_gc_game_result_not1", false, &C::onMsgGameResult, "onMsgGameResult"},
      {G::MSG_Socket_LeaveTable, false, &C::pt_bc_leave_table_ack_rec, "pt_bc_leave_table_ack_rec"},
      {"MSG_SOCK_pt_bc_ply_leave_not", false, &C::pt_bc_ply_leave_not_rec, "pt_bc_ply_leave_not_rec"},
      {"MSG_SOCK_pt_gc_complete_data_not", false, &C::pt_gc_complete_data_not_rec, "pt_gc_complete_data_not_rec"},
      {"MSG_SOCK_pt_gc_laizi_not", false, &C::onLaiziNot, "onLaiziNot"},
      {"MSG_SOCK_pt_gc_task_not", false, &C::pt_gc_task_not_rec, "pt_gc_task_not_rec"},
      {"MSG_SOCK_pt_gc_task_complete_not", false, &C::pt_gc_task_complete_not_rec, "pt_gc_task_complete_not_rec"},
      {"MSG_SOCK_pt_lc_trumpet_not", true, &C::pt_lc_trumpet_not_rec, "pt_lc_trumpet_not_rec"},
      {"MSG_SOCK_pt_gc_card_count_ack", false, &C::pt_gc_card_count_ack_rec, "pt_gc_card_count_ack_rec"},
      {"MSG_SOCK_pt_bc_chat_not", false, &C::onChatNot, "onChatNot"},
      {"MSG_SOCK_pt_bc_send_prop_not", false, &C::onChatPayNot, "onChatPayNot"},
      {"MSG_SOCK_pt_bc_update_ply_data_not", false, &C::pt_bc_update_ply_data_not_rec, "pt_bc_update_ply_data_not_rec"},
      {"MSG_SOCK_pt_gc_counts_not1", false, &C::pt_gc_counts_not1, "pt_gc_counts_not1"},
      {"RefreshTaskNum", false, &C::RefreshTaskNum, "RefreshTaskNum"},
      {"msgEnterForeground", true, &C::msgEnterForeground, "msgEnterForeground"},
      {"MSG_Socket_ChongZhiJiangLi", true, &C::changChongzhijiangli, "changChongzhijiangli"},
      {"MSG_SOCK_pt_bc_item_update_not", false, &C::pt_bc_item_update_not, "pt_bc_item_update_not"},
      {"MSG_SOCK_pt_bc_ready_ack", false, &C::pt_bc_ready_ack, "pt_bc_ready_ack"},
  };
  // Passes the array itself, so a new row needs no count changed here.
  listenRows(rows);
}
