#pragma once
// LobbyGameLogic: the lobby logic's rooms, games and matches, kept apart
// from the session code as a mix-in base of LobbyLogic. Its operations run
// as methods of the lobby logic with the logic's fields: the online
// parameters that switch features, the room list (parsed from each room's
// ext_param_ text and kept up to date by the status notices), the coin checks
// and room choice of a game start, the creation of the game session through
// the module registry, the re-entry into an unfinished game, the offline
// game, and the match notices from announcement to result.
#include <cstdint>
#include <string>

#include "platform/Json.h"
#include "platform/Scheduler.h"

class LobbyLogic;

// The online-parameter record the updater received with its update check
// (null when it received none), and the developer tools' overrides of test mode.
extern Json ONLINE_PARAM;
extern Json debugOnlineParamList;

namespace rooms {

// Room kinds (isLaiZi).
inline constexpr int kClassic = 0;
inline constexpr int kWildCard = 1;
inline constexpr int kMatch = 2;
inline constexpr int kTwoPlayer = 3;

// A copy of the room record with the fields its ext_param_ text gives:
// isLaiZi, needMoney ("tax"), maxMoney ("max"), level, max_player_size.
// allFlags: "race"/"match" and "two" count as well as "laizi" (the status
// answer's list); otherwise "laizi" is the only flag.
Json parseRoom(const Json& record, bool allFlags);
// The digits of a value's text read as a whole number ("每局消耗300游戏币" is
// 300); 0 when the text holds no digit or too many to fit.
int64_t digitsOf(const std::string& text);

// The start record of a room for a game package.
Json startRecord(const Json& room, const std::string& gameModule, int kind);
// The game module that plays rooms of a kind, as the module registry says
// (a kind below 0, any room, counts as classic); "" when none plays it.
std::string gameModuleOf(int kind);
// The card module of the offline game and of a start with no room kind:
// the one that plays classic rooms.
std::string defaultCardModule();
// The match's name by match_type_ ("" outside 1..10).
std::string matchName(int matchType);

}  // namespace rooms

class LobbyGameLogic {
 public:
  virtual ~LobbyGameLogic();

  // ---- Online parameters --------------------------------------------------------
  void getFunctionStatus();
  void analyseOnlineParam(Json record);

  // ---- Room list and server status ------------------------------------------------
  void readServerStatus(const Json& list);
  void mergeServerStatus();
  // The lobby's own plug-in games (PLUGINS_GAMES) that have rooms in the
  // list join the mini-game catalogue as big games, unless disablezjh is on.
  void registerPluginGames();
  void pt_lc_get_server_status_ack_handler(const Json& packet);
  void pt_lc_server_data_not_handler(const Json& packet);
  void pt_lc_server_data_not2_handler(const Json& packet);
  void pt_lc_server_status_not_handler(const Json& packet);
  Json findSockconfig(const std::string& gameModule, int kind);

  // ---- Game start and re-entry -----------------------------------------------------
  void startGameByTypLevel(int kind, int level);
  void startGameByTypLevel2(int kind, int level);
  void startGame(const std::string& gameModule, int kind);
  void startGameByGameId(const std::string& gameModule, int kind) { startGame(gameModule, kind); }
  void realStartGame(const Json& record);
  void reEnterGame(int gameId, int serverId);
  void startRobotGame();

  // ---- Matches ---------------------------------------------------------------------
  void pt_lc_match_perpare_notf_handler(const Json& packet);
  void showMatchTips(const Json& notice);
  void startMatchGame(const std::string& gameModule, int64_t matchId, int wildCardFlag);
  void startMatchGames(const Json& notice);
  void realStartMatchGame(const Json& record);
  void reEnterMatchGame(int gameId, int serverId);
  void pt_cl_match_require_status_req(const Json& notice);
  void pt_cl_get_match_sign_count_req(int64_t matchId);
  void pt_lc_match_result_notf_handler(const Json& packet);
  void pt_lc_match_unfinished_notf_handler(const Json& packet);
  void pt_lc_match_status_notf_handler(const Json& packet);
  void pt_lc_player_lost_per_match_notf_handler(const Json& packet);
  void pt_lc_match_round_avoid_notf_handler(const Json& packet);
  void pt_lc_match_round_end_notf_handler(const Json& packet);
  void pt_lc_match_lost_notf_handler(const Json& packet);

  // ---- What the match pages and the home read -------------------------------------
  // The match announcements by match (null until the first), the rounds of
  // the running match, the last knock-out, the last result.
  const Json& matchData() const { return matchData_; }
  int64_t matchTotalRound() const { return match_totoal_round_; }
  const Json& matchLost() const { return matchLost_; }
  const Json& matchResult() const { return matchResult_; }
  // The match a re-entry goes back to (null: none).
  void setRematchData(Json record) { rematchData_ = std::move(record); }
  // The online parameters' other games: download address and package of each.
  struct OtherGames {
    std::string MajongURL, MajongPn, NiuNiuURL, NiuNiuPn;
  };
  OtherGames otherGames() const { return {MajongURL_, MajongPn_, NiuNiuURL_, NiuNiuPn_}; }
  void setOtherGames(const OtherGames& g) {
    MajongURL_ = g.MajongURL, MajongPn_ = g.MajongPn, NiuNiuURL_ = g.NiuNiuURL, NiuNiuPn_ = g.NiuNiuPn;
  }
  // The online parameters' switches of the activity, rating and review editions.
  int activitySwitch() const { return activity_; }
  int evaluateSwitch() const { return evaluate_; }
  int checkappleSwitch() const { return checkapple_; }

  // Wait of the match prompt before the match starts by itself.
  static constexpr double kMatchPromptWait = 2.0;

 private:
  Json server_datas_tmp_ = Json::array();
  Json server_not2_tmp_ = Json::array();
  Json matchData_;  // null until the first announcement
  int64_t match_totoal_round_ = 0;
  Json matchLost_;
  Json matchResult_;
  Json matchInfoNot_;
  Json rematchData_;  // null: no match to re-enter
  // Online-parameter fields.
  std::string MajongURL_, MajongPn_, NiuNiuURL_, NiuNiuPn_;
  int activity_ = 0, evaluate_ = 0, checkapple_ = 0;

  LobbyLogic& self();
  void continueStart();
  Json matchStartRecord(const Json& notice, int kind) const;
  void createGame(const Json& record);
  platform::TimerId matchPromptTimer_ = 0;
};
