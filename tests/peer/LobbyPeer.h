#pragma once
// The lobby half of the local server: a PacketPeer that speaks the lobby's
// packet package. It verifies the tickets of the test accounts, serves each
// account's user record, items, the room list (with ext_param_ texts) and
// mail, answers the lobby requests, and on command kicks a player, pushes a
// horn message, a match notice or a user-data change. Tests pump it on
// their own thread; the ddz-peer program runs it on a fixed port.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peer/PacketPeer.h"
#include "platform/Json.h"

namespace ddzpeer {

class AccountBook;
class RewardLobby;

class LobbyPeer {
 public:
  // One account of the test accounts file and what the server keeps of it.
  struct Account {
    int64_t guid = 0;
    std::string pid;  // the id as the file gives it
    std::string nickname;
    std::string face;  // the chosen face's address; "" for the default
    std::string ticket;
    int64_t money = 20000;
    int64_t gift = 3;
    int level = 1;
    int sex = 1;
    int plyStatus = 0;  // 2, 3 or 5: sitting in a running game
    int gameId = 10;
    int gameServerId = 0;
    int reliefTimes = 3;
    bool reliefSilent = false;  // the relief request goes unanswered
    // Month card: -1 never bought, -2 expired, 0 running (today's coins
    // waiting), -3 running and claimed today (ShopLobby.cpp answers it).
    int monthCard = -1;
    int64_t safeAmount = 0;
    std::string safePassword;  // "" until set
    std::string safePhone;     // "" until a password is set with it
    Json safeHistory = Json::array();  // SafeHistory records, oldest first
    Json items = Json::array();  // ItemData records
    Json vip = {{"level_", 0}, {"status_", 0}, {"login_award_", 0}, {"remain_due_days_", 0}};
    Json mails = Json::array();  // FriendMsg records
  };

  // Listens on 127.0.0.1: the kernel picks the port when port is 0.
  explicit LobbyPeer(int port = 0);

  // Reads the accounts ({"accounts": [{pid, nickname, ticket, ...}]}); false
  // (nothing changed) when the file cannot be read. The default path is the
  // source tree's res/settings/test_accounts.json.
  bool loadAccounts(const std::string& path = defaultAccountsPath());
  static std::string defaultAccountsPath();
  Account* account(int64_t guid);
  const std::vector<Account>& accounts() const { return accounts_; }

  // Every packet in and out, as one log line (secrets masked).
  void setLogger(std::function<void(const std::string&)> log) { log_ = std::move(log); }

  // Rooms served by the room-status answer and pushed after a login.
  Json rooms = Json::array();
  // Old-style wild-card rooms, pushed after a login as the second data
  // notice when there are any.
  Json wildCardRooms2 = Json::array();
  // Mini-game rooms of the mini-game answer.
  Json miniGameRooms = Json::array();
  // The safe box's script: a request named here gets that ret_ instead of
  // its own answer; one in safeSilent gets no answer at all.
  std::map<std::string, int> safeForced;
  std::set<std::string> safeSilent;
  // The answer to "may the announced match still be entered" (1: yes).
  int matchEntry = 1;
  // Players signed up for a match, by the sign-count answer.
  int matchSignCount = 24;

  PacketPeer& net() { return *peer_; }
  int port() const { return peer_->port(); }
  bool listening() const { return peer_->listening(); }
  bool pump(int timeoutMs = 0) {
    runBookWork();
    return peer_->pump(timeoutMs);
  }
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000) { return peer_->pumpUntil(done, timeoutMs); }

  // Requests received (pings left out), in order.
  std::vector<Json> requests() const { return peer_->receivedExceptPings(); }
  // The last request of that name; null when none came.
  Json lastRequest(const std::string& opcode) const;
  size_t requestCount(const std::string& opcode) const;

  // Commands. Each goes to every connection logged in as the player (or to
  // every logged-in connection where it says so); false when none is.
  bool kick(int64_t guid);  // pt_bc_message_not type 1; the link is no longer logged in
  bool serverMessage(int64_t guid, int type, const std::string& text);
  bool pushHorn(const std::string& text, int64_t senderGuid, const std::string& nickname, int gameId = 10);  // to all
  bool pushMatchNotice(int64_t guid, const Json& notice);  // pt_lc_match_perpare_notf
  // A match-prepare notice of match matchId on the match room (server 401).
  static Json matchNotice(int64_t matchId, int matchType = 1, int roundIndex = 0, int totalRounds = 3);
  // pt_lc_server_status_not: every room with the count given for its id, or
  // its listed count; the listed counts change to those given.
  bool pushServerStatus(int64_t guid, const std::map<int, int>& online = {});
  bool pushUserDataChange(int64_t guid);  // the account's present record
  bool pushGameFinished(int64_t guid, const std::string& text);
  bool push(int64_t guid, const Json& packet);  // any packet

  // The match and status notices by a command line (ddz-peer's standard
  // input; see commandHelp()). No value for a line that is none of them;
  // otherwise "" when sent, or why nothing was sent.
  std::optional<std::string> command(const std::string& line);
  static const char* commandHelp();
  // The shop's notices (ShopLobby.cpp): the VIP data of a player, and the
  // command "vip PID LEVEL RATE NEED" that sends it (no value for another line).
  bool pushVipData(int64_t guid, int level, int rate, int need);
  std::optional<std::string> shopCommand(const std::string& line);
  // The month-card status and award answers of the account.
  std::vector<Json> monthCardAnswer(Account& a, const std::string& op);
  static const char* shopCommandHelp();
  // matchNotice() on the listed match room (server 401), so that the notice
  // names the port that room's game server listens on.
  Json matchNoticeOnRoom(int64_t matchId, int matchType = 1, int roundIndex = 0, int totalRounds = 3) const;

  // Logged-in player of a connection; 0 when none.
  int64_t playerOn(int connectionId) const;
  // Bookkeeping held: connections and logged-in links.
  size_t keptConnections() const { return peer_->keptConnections(); }
  size_t keptLogins() const { return loggedIn_.size(); }
  // Told when a connection closes (after its login is forgotten).
  void setOnClose(std::function<void(int connectionId)> f) { onClose_ = std::move(f); }

  // A service of more requests of a logged-in account: its answers, or no
  // value for a request it does not serve. Asked in order before the lobby's own.
  using Responder = std::function<std::optional<std::vector<Json>>(Account&, const Json& request)>;
  void addResponder(Responder r) { responders_.push_back(std::move(r)); }
  // The web half's account book (AccountLobby.cpp): a rename and a face
  // chosen over the web reach the records this server sends.
  void useAccountBook(std::shared_ptr<AccountBook> book);
  // The sign-in records, tasks and claims (RewardLobby.h).
  RewardLobby& rewards() { return *rewards_; }

  // The accounts' books for the web half, which runs on its own thread
  // (LobbyBook.cpp): a function that hands an operation to this lobby's next
  // pump and waits for its answer (none when the lobby is gone or did not
  // answer within 3 s). Operations: {"op": "spend", "uid", "index", "amount"}
  // takes items (80: ingots) when the account holds enough ({"ok", "left"});
  // {"op": "credit", "uid", "coins"} adds coins ({"ok", "money"}); both
  // push the account's new record.
  using BookDesk = std::function<std::optional<Json>(const Json& op)>;
  BookDesk bookDesk();
  // One operation on the books, on this lobby's thread.
  Json bookEntry(const Json& op);

 private:
  std::vector<Json> answer(PacketPeer::Connection& c, const Json& request);
  Json userRecord(const Account& a) const;
  Json lobbyData(const Account& a) const;
  void log(const std::string& dir, const Json& packet);
  bool sendToPlayer(int64_t guid, const Json& packet);
  // Takes the book's nicknames and faces into the accounts when it changed.
  void syncAccounts();

  std::unique_ptr<PacketPeer> peer_;
  std::vector<Account> accounts_;
  std::map<int, int64_t> loggedIn_;  // connection id -> guid
  std::function<void(const std::string&)> log_;
  std::function<void(int)> onClose_;
  std::vector<Responder> responders_;
  std::shared_ptr<RewardLobby> rewards_;
  std::shared_ptr<AccountBook> book_;
  uint64_t bookVersion_ = 0;
  struct BookWork;
  void runBookWork();
  std::shared_ptr<BookWork> bookWork_;
};

}  // namespace ddzpeer
