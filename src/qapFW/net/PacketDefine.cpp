#include "qapFW/net/PacketDefine.h"

#include <array>
#include <set>

std::unordered_map<std::string, PacketDefinition> packetDefine;
std::unordered_map<std::string, int> opcodeDefine;
std::unordered_map<int, std::string> opcodeReverse;

uint16_t PACKET_FRAME_MASK = 0x5AA5;

namespace {

struct ScalarName {
  const char* name;
  FieldKind kind;
};
constexpr std::array<ScalarName, 10> kScalars{{{"short", FieldKind::Short},
                                               {"ushort", FieldKind::UShort},
                                               {"int", FieldKind::Int},
                                               {"uint", FieldKind::UInt},
                                               {"int64", FieldKind::Int64},
                                               {"guid", FieldKind::Guid},
                                               {"float", FieldKind::Float},
                                               {"string", FieldKind::String},
                                               {"char", FieldKind::Char},
                                               {"byte", FieldKind::Byte}}};

}  // namespace

bool isSecretFieldName(const std::string& name) {
  return name == "password_" || name == "old_password_" || name == "new_password_" || name == "ply_ticket_";
}

FieldDef::FieldDef(std::string n, std::string o, std::string t)
    : name(std::move(n)), option(std::move(o)), type(std::move(t)) {
  kind = FieldKind::Record;
  for (const auto& s : kScalars)
    if (type == s.name) kind = s.kind;
  opt = option == "required" ? FieldOption::Required : option == "repeated" ? FieldOption::Repeated : FieldOption::Other;
  isOpcode = name == "opcode";
  isSecret = isSecretFieldName(name);
}

PacketDefinition makeDefinition(const PacketEntry& e) {
  PacketDefinition def;
  def.reserve(e.fields.size() + 1);
  def.emplace_back("opcode", "required", "short");
  for (const auto& f : e.fields) def.emplace_back(f.name, f.option, f.type);
  return def;
}

void addPacketPackage(const PacketPackage& pkg) {
  for (const auto& e : pkg.entries) {
    packetDefine[e.name] = makeDefinition(e);
    if (e.number != PacketEntry::kNoOpcode) {
      opcodeDefine[e.name] = e.number;
      opcodeReverse[e.number] = e.name;
    }
  }
  for (const auto& [number, name] : pkg.reverseOnly) opcodeReverse[number] = name;
}

// The lobby's records and packets. Numbers: 1-2 keep-alive, 1001.. client to
// lobby, 2001.. lobby to client, 3001.. table server to client. Game packages
// number their packets from 5000 on. Nested records carry no number.
const PacketPackage& lobbyPacketPackage() {
  static const PacketPackage pkg = [] {
    constexpr int N = PacketEntry::kNoOpcode;
    PacketPackage p;
    p.entries = {
        // Nested records.
        {"RankItem", N,
         {req("index_", "int"), req("ply_guid_", "guid"), req("ply_nickname_", "string"), req("ply_status_", "char"),
          req("server_id_", "int"), req("table_id_", "int"), req("param1_", "float"), req("param2_", "float")}},
        {"ServerData2", N,
         {req("server_id_", "int"), req("game_id_", "int"), req("server_name_", "string"),
          req("server_addr_", "string"), req("server_port_", "int"), req("min_money_", "int"),
          req("base_bet_", "int")}},
        {"MatchInfoNet", N,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("match_type_", "int"),
          req("match_game_id_", "int"), req("match_begin_time_", "int"), req("match_end_time_", "int"),
          req("match_status_", "int"), req("match_award_id_", "int"), req("match_min_number_", "int"),
          req("match_max_number_", "int"), req("match_sign_cost_", "int"), req("match_round_count_", "int"),
          req("match_vip_limit_", "int"), req("match_current_round_", "int"), req("match_round_status_", "int"),
          req("match_round_start_time_", "int"), req("match_start_type_", "int"),
          req("match_ticket_limit_", "int"), req("match_vip_free_limit_", "int"), req("match_sign_time_", "int"),
          req("data", "ServerData2")}},
        {"AchieveData", N,
         {req("index_", "int"), req("value_", "int"), req("max_", "int"), req("status_", "int"),
          req("money_award_", "int"), req("gift_award_", "int"), req("name_", "string"), req("desc_", "string")}},
        {"LobbyData", N,
         {req("ply_guid_", "guid"), req("nickname_", "string"), req("sex_", "int"), req("money_", "int64"),
          req("gift_", "int"), req("won_", "int"), req("lost_", "int"), req("score_", "int"),
          req("money_rank_", "int"), req("won_rank_", "int"), req("param_1_", "int"), req("param_2_", "int")}},
        {"PlyStatus", N, {req("ply_status_", "int"), req("game_id_", "int"), req("game_server_id_", "int")}},
        {"PlayerStatus", N,
         {req("ply_guid_", "guid"), req("ply_status_", "int"), req("game_id_", "int"),
          req("game_server_id_", "int")}},
        {"ItemData", N,
         {req("index_", "int"), req("num_", "int"), req("name_", "string"), req("url_", "string"),
          req("game_id_", "int"), req("param_1_", "int"), req("param_2_", "int")}},
        {"LoginAwardDay", N, {req("login_days_", "int"), req("money_", "int")}},
        {"LoginAward2", N, {req("today_", "int"), rep("login_award_", "LoginAwardDay")}},
        {"VipInfo", N,
         {req("level_", "int"), req("status_", "int"), req("login_award_", "int"), req("remain_due_days_", "int")}},
        {"ServerData", N,
         {req("server_id_", "int"), req("game_id_", "int"), req("server_name_", "string"),
          req("server_addr_", "string"), req("server_port_", "int"), req("min_money_", "int"),
          req("online_player_num_", "int"), req("ext_param_", "string"), req("base_bet_", "int"),
          req("channel_id_", "int"), req("server_key_", "string")}},
        {"ServerStatus", N, {req("server_id_", "int"), req("online_num_", "int")}},
        {"MiniGameServer", N,
         {req("game_id_", "int"), req("server_addr_", "string"), req("server_port_", "int"),
          req("min_money_", "int"), req("base_bet_", "int")}},
        {"FriendMsg", N, {req("snd_ply_guid_", "guid"), req("time_", "int"), req("message_", "string")}},
        {"DailyTaskData", N,
         {req("index_", "int"), req("name_", "string"), req("value_", "int"), req("max_", "int"),
          req("status_", "int"), req("money_award_", "int"), req("gift_award_", "int"),
          req("prop_1_award_", "int"), req("prop_2_award_", "int"), req("prop_3_award_", "int")}},
        {"SafeHistory", N,
         {req("op_time_", "int"), req("type_", "int"), req("amount_", "int64"), req("remaining_sum_", "int64")}},
        {"SigninAward", N,
         {req("days_", "int"), req("state_", "int"), req("money_", "int"), req("count_", "int"), req("gift_", "int"),
          req("index_", "int")}},
        {"SigninAwardList", N, {rep("signin_award_", "SigninAward"), req("today_", "int")}},
        {"SigninInfo", N,
         {rep("signin_days_", "int"), req("signin_award_", "SigninAwardList"), req("buqianka_", "int")}},

        // Keep-alive.
        {"pt_ping", 1, {req("now_", "int")}},
        {"pt_pong", 2, {req("now_", "int")}},

        // Client to lobby.
        {"pt_cl_verify_ticket_req", 1001,
         {req("ply_guid_", "guid"), req("ply_nickname_", "string"), req("ply_ticket_", "string"),
          req("game_id_", "int"), req("version_", "int"), req("sex_", "int"), req("packet_name_", "string"),
          req("ext_param_", "string")}},
        {"pt_cl_reload_user_data_req", 1002, {}},
        {"pt_cl_get_ply_status_req", 1003, {rep("players_", "guid")}},
        {"pt_cl_get_unread_msg_req", 1004, {req("snd_guid_", "guid"), req("timestamp_", "int")}},
        {"pt_cl_get_relief_times_req", 1005, {}},
        {"pt_cl_get_relief_req", 1006, {}},
        {"pt_cl_get_daily_task_list_req", 1007, {}},
        {"pt_cl_get_daily_task_award_req", 1008, {req("index_", "int")}},
        {"pt_cl_get_achieve_list_req", 1009, {}},
        {"pt_cl_get_achieve_award_req", 1010, {req("index_", "int")}},
        {"pt_cl_get_continuous_game_award_req", 1011, {}},
        {"pt_cl_get_miniGame_req", 1012, {req("ply_guid_", "guid"), req("game_id_", "int"), req("version_", "int")}},
        {"pt_cl_get_win_round_score_req", 1013, {req("ply_guid_", "guid")}},
        {"pt_cl_trumpet_req", 1014, {req("type_", "int"), req("message_", "string"), req("game_id_", "int")}},
        {"pt_cl_get_safe_data_req", 1015, {req("ply_guid_", "guid")}},
        {"pt_cl_store_safe_amount_req", 1016, {req("ply_guid_", "guid"), req("amount_", "int64")}},
        {"pt_cl_remove_safe_amount_req", 1017,
         {req("ply_guid_", "guid"), req("amount_", "int64"), req("password_", "string")}},
        {"pt_cl_modify_password_safe_req", 1018,
         {req("ply_guid_", "guid"), req("old_password_", "string"), req("new_password_", "string")}},
        {"pt_cl_set_password_safe_req", 1019,
         {req("ply_guid_", "guid"), req("password_", "string"), req("mobile_", "string")}},
        {"pt_cl_get_safe_history_req", 1020, {req("ply_guid_", "guid")}},
        {"pt_cl_get_rank_list_req", 1021, {req("type_", "int"), req("latitude_", "float"), req("longitude_", "float")}},
        {"pt_cl_get_player_level_req", 1022, {}},
        {"pt_cl_get_server_status_req", 1023, {req("game_id_", "int")}},
        {"pt_cl_server_data_req", 1024, {}},
        {"pt_cl_match_require_status_req", 1025,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("round_index_", "int")}},
        {"pt_cl_get_match_sign_count_req", 1026, {req("match_id_", "int")}},
        {"pt_cl_get_zzyk_status_req", 1027, {req("flag_", "int")}},
        {"pt_cl_get_zzyk_award_req", 1028, {}},
        {"pt_cl_get_user_signin_days_req", 1029, {}},
        {"pt_cl_set_user_signin_days_req", 1030, {req("day", "int")}},
        {"pt_cl_get_user_signin_award_req", 1031, {req("day", "int")}},
        {"pt_cl_get_ply_current_rank_req", 1032, {req("match_id_", "int"), req("match_order_id_", "int")}},
        {"pt_cl_get_user_good_card_req", 1033, {req("num_", "int")}},
        {"pt_cl_spec_trumpet_req", 1034, {req("game_id_", "int"), req("message_", "string"), req("image_", "string")}},

        // Lobby to client.
        {"pt_lc_verity_ticket_ack", 2001,
         {req("ret_", "int"), req("ply_lobby_data_", "LobbyData"), req("ply_status_", "PlyStatus"),
          rep("ply_items_", "ItemData"), req("ply_login_award2_", "LoginAward2"), req("ply_vip_", "VipInfo")}},
        {"pt_lc_reload_user_data_ack", 2002, {req("money_", "int64"), req("gift_", "int"), req("level_", "int")}},
        {"pt_lc_send_user_data_change_not", 2003,
         {req("ply_lobby_data_", "LobbyData"), rep("ply_items_", "ItemData"), req("ply_vip_", "VipInfo")}},
        {"pt_lc_send_vip_data_change_not", 2004,
         {req("vipLevel", "int"), req("vipRate", "int"), req("nextVipneedMoney", "int"), req("param_", "int")}},
        {"pt_lc_item_config_not", 2005, {rep("item_list_", "int")}},
        {"pt_lc_trumpet_not", 2006,
         {req("message_", "string"), req("ply_guid_", "guid"), req("game_id_", "int"),
          req("ply_nickname_", "string")}},
        {"pt_lc_user_data_broadcast_msg_not", 2007, {req("ply_guid_", "guid"), req("message_", "string")}},
        {"pt_lc_send_friend_msg_not", 2008, {rep("content_", "FriendMsg")}},
        {"pt_lc_get_miniGame_ack", 2009, {rep("server_datas_", "MiniGameServer")}},
        {"pt_lc_get_continuous_game_award_ack", 2010, {req("ret_", "int"), req("money_", "int64")}},
        {"pt_lc_get_win_round_score_ack", 2011,
         {req("ret_", "int"), req("ply_guid_", "guid"), req("score_", "int"), req("num_", "int"),
          req("max_score_", "int"), req("max_num_", "int")}},
        {"pt_lc_get_achieve_list_ack", 2012, {rep("items_", "AchieveData")}},
        {"pt_lc_get_ply_status_ack", 2013, {rep("players_", "PlayerStatus")}},
        {"pt_lc_get_relief_times_ack", 2014, {req("times_", "int")}},
        {"pt_lc_get_relief_ack", 2015, {req("ret_", "int")}},
        {"pt_lc_get_daily_task_list_ack", 2016, {rep("items_", "DailyTaskData")}},
        {"pt_lc_get_daily_task_award_ack", 2017,
         {req("ret_", "int"), req("money_", "int"), req("gift_", "int"), req("prop_1_", "int"),
          req("prop_2_", "int"), req("prop_3_", "int")}},
        {"pt_lc_get_achieve_award_ack", 2018, {req("ret_", "int"), req("money_", "int"), req("gift_", "int")}},
        {"pt_lc_trumpet_ack", 2019, {req("ret_", "int"), req("num_", "int")}},
        {"pt_lc_get_safe_data_ack", 2020,
         {req("amount_", "int64"), req("money_", "int64"), req("isBindMobile_", "int")}},
        {"pt_lc_store_safe_amount_ack", 2021, {req("ret_", "int")}},
        {"pt_lc_remove_safe_amount_ack", 2022, {req("ret_", "int")}},
        {"pt_lc_modify_password_safe_ack", 2023, {req("ret_", "int")}},
        {"pt_lc_set_password_safe_ack", 2024, {req("ret_", "int")}},
        {"pt_lc_get_safe_history_ack", 2025, {req("ret_", "int"), rep("history_", "SafeHistory")}},
        {"pt_lc_get_rank_list_ack", 2026, {req("ret_", "int"), req("type_", "int"), rep("items_", "RankItem")}},
        {"pt_lc_get_player_level_ack", 2027, {req("ret_", "int"), req("level_", "int")}},
        {"pt_lc_get_server_status_ack", 2028, {req("ret_", "int"), rep("server_status_", "ServerData")}},
        {"pt_lc_server_data_not", 2029, {rep("server_datas_", "ServerData")}},
        {"pt_lc_server_data_not2", 2030, {rep("server_datas_", "ServerData")}},
        {"pt_lc_server_status_not", 2031, {rep("server_status_", "ServerStatus")}},
        {"pt_lc_match_perpare_notf", 2032,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("match_type_", "int"),
          req("current_score_", "int"), req("round_index_", "int"), req("totoal_round_", "int"),
          req("data_", "ServerData2")}},
        {"pt_lc_match_round_avoid_notf", 2033,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("round_index_", "int")}},
        {"pt_lc_match_round_end_notf", 2034,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("round_index_", "int"),
          req("current_score_", "int"), req("current_rank_", "int")}},
        {"pt_lc_match_lost_notf", 2035,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("rank_", "int")}},
        {"pt_lc_match_result_notf", 2036,
         {req("match_id_", "int"), req("match_order_id_", "int"), req("match_type_", "int"), req("rank_", "int"),
          req("award_", "string")}},
        {"pt_lc_match_unfinished_notf", 2037, {req("match_info_", "MatchInfoNet")}},
        {"pt_lc_match_status_notf", 2038,
         {req("current_score_", "int"), req("current_rank_", "int"), req("unfinished_number_", "int")}},
        {"pt_lc_player_lost_per_match_notf", 2039,
         {req("fail_or_success_", "int"), req("is_per_round_", "int"), req("rank_", "int")}},
        {"pt_lc_match_require_status_ack", 2040, {req("ret_", "int")}},
        {"pt_lc_get_match_sign_count_ack", 2041, {req("match_id_", "int"), req("count_", "int")}},
        {"pt_lc_get_zzyk_status_ack", 2042, {req("ret_", "int"), req("remaining_days_", "int")}},
        {"pt_lc_get_zzyk_award_ack", 2043, {req("ret_", "int"), req("money_", "int")}},
        {"pt_lc_get_user_signin_days_ack", 2044, {req("ret", "int"), req("signin_info_", "SigninInfo")}},
        {"pt_lc_set_user_signin_days_ack", 2045,
         {req("ret", "int"), req("day", "int"), req("totalday", "int"), req("money_", "int")}},
        {"pt_lc_get_user_signin_award_ack", 2046, {req("ret", "int"), req("day", "int")}},
        {"pt_lc_get_ply_current_rank_ack", 2047, {req("ret_", "int"), req("rank_", "int")}},
        {"pt_lc_get_user_good_card_ack", 2048, {req("ret", "int"), req("num_", "int")}},
        {"pt_lc_spec_trumpet_ack", 2049, {req("ret_", "int"), req("msg_", "string")}},
        {"pt_lc_spec_trumpet_not", 2050,
         {req("game_id_", "int"), req("ply_guid_", "guid"), req("ply_nickname_", "string"),
          req("message_", "string"), req("image_", "string")}},

        // Table server to client, heard by the lobby.
        {"pt_bc_message_not", 3001, {req("type_", "int"), req("message_", "string")}},
    };
    return p;
  }();
  return pkg;
}

namespace {
// Game packages whose definitions are in the tables since the lobby's were loaded.
std::set<std::string>& loadedPackages() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

bool loadPacketPackageOnce(const std::string& moduleName, const PacketPackage& pkg) {
  if (!loadedPackages().insert(moduleName).second) return false;
  addPacketPackage(pkg);
  return true;
}

void loadLobbyPacketDefine() {
  packetDefine.clear();
  opcodeDefine.clear();
  opcodeReverse.clear();
  loadedPackages().clear();
  addPacketPackage(lobbyPacketPackage());
  // The table server's online-time answer: defined here, numbered by the game package.
  packetDefine["pt_bc_get_online_time_ramain_ack"] =
      makeDefinition({"pt_bc_get_online_time_ramain_ack", PacketEntry::kNoOpcode, {req("remain_", "int"), req("total_", "int")}});
}
