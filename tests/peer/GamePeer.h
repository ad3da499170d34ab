#pragma once
// The game half of the local server: a PacketPeer that speaks the
// three-player game's packet package. It checks the game login against the
// test accounts, seats each client at a table of its own with two
// server-side players, deals (scripted, or shuffled from a seed), runs the
// calling (and in wild-card rooms the robbing), the turns with time-outs and
// trustee play, checks every play with the rules engine, doubles for bombs
// and springs, settles in coins, keeps the hand of a dropped client for its
// reconnection snapshot, and answers the reward and lucky-draw requests.
// Time-outs run on the process scheduler, so tests drive them with the
// virtual clock and the ddz-peer program with the wall clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"
#include "peer/PacketPeer.h"
#include "peer/PeerSeat.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"

namespace ddzpeer {

class TwoPlayerPeer;
struct TableTurns;

class GamePeer {
 public:
  // Room kinds, as the room record's isLaiZi.
  enum Kind { kClassic = 0, kWild = 1, kMatch = 2, kTwoPlayer = 3 };

  struct Options {
    int kind = kClassic;
    int64_t baseBet = 100;  // coins of one unit of the stake
    int64_t minMoney = 0;   // join refused (-3) below it
    int64_t maxMoney = 0;   // join refused (-10) above it; 0: none
    uint32_t seed = 1;      // shuffle of the unscripted deals
    double turnSeconds = 20;  // a turn's time before trustee play takes over
    double trusteeSeconds = 1;  // a trustee turn's delay
    int clientChair = 0;  // the chair the client is seated at
    // Match rooms: the games of a table round, and the pause after a
    // settlement before the next one is dealt without a ready.
    int matchTables = 3;
    double matchPauseSeconds = 3;
  };

  // A scripted deal: the three hands by chair, the bottom cards, the first
  // chair to call and (wild-card rooms) the wild value.
  struct Deal {
    std::vector<CCard> hands[3];
    std::vector<CCard> bottom;
    int firstCaller = 0;
    int wildValue = 0;
  };

  struct Account {
    int64_t guid = 0;
    std::string nickname;
    std::string ticket;
    int64_t money = 20000;
  };

  explicit GamePeer(int port = 0);
  GamePeer(int port, Options options);
  ~GamePeer();

  // Accounts of the test accounts file ({"accounts": [{pid, nickname, ticket}]}).
  bool loadAccounts(const std::string& path);
  Account* account(int64_t guid);
  void addAccount(Account a) { accounts_.push_back(std::move(a)); }

  Options& options() { return options_; }

  // Where an account's coins live. The local server points every game room
  // at the lobby's record, so that one balance serves the lobby and every
  // table; without it each account keeps its coins here. Null: no account.
  using Purse = std::function<int64_t*(int64_t guid)>;
  void setPurse(Purse p) { purse_ = std::move(p); }
  int64_t* coins(int64_t guid);
  // Told after a settlement changed an account's coins.
  void setOnCoinsChanged(std::function<void(int64_t guid)> f) { onCoinsChanged_ = std::move(f); }
  // Told when a client's hand is dealt (running true) and when it is settled
  // (running false), with whether the client's link was gone by then.
  void setOnHand(std::function<void(int64_t guid, bool running, bool away)> f) { onHand_ = std::move(f); }
  // How many packets each log keeps for the observations below (requests,
  // sentTo); 0 keeps none. The oldest are dropped.
  void setHistoryLimit(size_t packets);
  // Bookkeeping held: connections, logged-in links, packets kept.
  size_t keptConnections() const { return peer_->keptConnections(); }
  size_t keptLogins() const { return loggedIn_.size(); }
  size_t keptPackets() const;
  // The next hands use these deals in order before shuffling again.
  void scriptDeal(Deal deal) { scripted_.push_back(std::move(deal)); }
  // The next login or join is answered with this ret_ (and login status).
  void setLoginAnswer(int ret, int gameId = 0, int serverId = 0) { loginAnswer_ = {ret, gameId, serverId}; }
  void setJoinAnswer(int ret) { joinAnswer_ = ret; }

  // Every packet in and out, as one log line (secrets masked).
  void setLogger(std::function<void(const std::string&)> log) { log_ = std::move(log); }

  PacketPeer& net() { return *peer_; }
  int port() const { return peer_->port(); }
  bool listening() const { return peer_->listening(); }
  bool pump(int timeoutMs = 0);
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000);

  std::vector<Json> requests() const { return peer_->receivedExceptPings(); }
  Json lastRequest(const std::string& opcode) const;
  size_t requestCount(const std::string& opcode) const;
  // Packets sent to the client of that guid, in order.
  std::vector<Json> sentTo(int64_t guid) const;
  Json lastSent(int64_t guid, const std::string& opcode) const;
  size_t sentCount(int64_t guid, const std::string& opcode) const;

  // Commands.
  bool kick(int64_t guid);  // pt_bc_message_not type 1 (logged in elsewhere)
  bool kickFromTable(int64_t guid, const std::string& byNickname);  // pt_bc_leave_table_ack -5
  bool dropLink(int64_t guid);  // resets the client's connection; its table stays
  bool push(int64_t guid, const Json& packet);
  // A server-side player at the client's table says a chat text or shows a
  // paid expression (pt_bc_chat_not / pt_bc_send_prop_not with its guid).
  bool chatFromSeat(int64_t guid, int chair, const std::string& message);
  bool propFromSeat(int64_t guid, int chair, int index, int amount);

  // What a test reads of a table.
  enum class Phase { Waiting, Dealing, Calling, Robbing, Playing };
  struct Seat : PeerSeat {};
  struct Table {
    int id = 0;
    int64_t client = 0;
    PacketPeer::Connection* conn = nullptr;
    Seat seats[3];
    Phase phase = Phase::Waiting;
    int serial = 0;
    int turn = -1;
    int callScore = 0;
    int caller = -1;
    int calls = 0;
    int redeals = 0;
    int lord = -1;
    int robs = 0;
    bool robbed = false;
    int multiple = 1;
    int bombs = 0;
    int wild = 0;
    int firstCaller = 0;
    std::vector<CCard> bottom;
    bool bottomShown = false;
    CCardsType lastType;
    int lastChair = -1;
    std::vector<CCard> played;
    platform::TimerId timer = 0;
    int hands = 0;
    int wins = 0;
    bool taskDone = false;
  };
  const Table* tableOf(int64_t guid) const;
  Table* tableOf(int64_t guid);
  // Settlements sent so far (all tables).
  int settlements() const { return settlements_; }

  // The two-player table of a kind-3 room; null in the other rooms.
  TwoPlayerPeer* twoPlayer() { return two_.get(); }

 private:
  friend class TwoPlayerPeer;
  friend struct TableTurns;
  std::vector<Json> answer(PacketPeer::Connection& c, const Json& request);
  void send(Table& t, const Json& packet);
  void log(const std::string& dir, const Json& packet);
  Table& seatClient(int64_t guid, PacketPeer::Connection& c);
  Json plyData(const Table& t, int chair) const;
  void startHand(Table& t);
  void startCalling(Table& t);
  // Tells the table whose turn it is (pt_gc_clienttimer_not).
  void sendTurnTimer(Table& t);
  // The turn notice, and on the client's turn its request under the next
  // serial, with the turn's timer armed; false on a server-side seat's turn.
  bool askTurn(Table& t, const char* opcode, Json fields, double seconds);
  void askCall(Table& t);
  void onCall(Table& t, int chair, int score);
  void decideLord(Table& t);
  void askRob(Table& t);
  void onRob(Table& t, int chair, bool rob);
  void showLord(Table& t);
  void askPlay(Table& t);
  // True when the play was taken; false (nothing changed) when refused.
  bool onPlay(Table& t, int chair, std::vector<CCard> cards);
  void settle(Table& t);
  void continueMatch(Table& t);
  void runServerSeats(Table& t);
  std::vector<CCard> choosePlay(Table& t, int chair);
  void armTimer(Table& t, double seconds);
  void onTimeout(int tableId);
  void sendSnapshot(Table& t);
  void sendHand(Table& t, int chair);
  Table* tableById(int id);
  int clientChair(const Table& t) const { return options_.clientChair; }

  std::unique_ptr<PacketPeer> peer_;
  Options options_;
  std::mt19937 rng_;
  std::vector<Account> accounts_;
  std::vector<Deal> scripted_;
  std::optional<std::tuple<int, int, int>> loginAnswer_;
  std::optional<int> joinAnswer_;
  std::map<int, int64_t> loggedIn_;  // connection id -> guid
  std::map<int64_t, std::unique_ptr<Table>> tables_;  // by client guid
  std::map<int64_t, std::deque<Json>> sent_;
  void keepSent(int64_t guid, const Json& packet);
  void onClosed(PacketPeer::Connection& c);
  size_t history_ = PacketPeer::kDefaultHistory;
  Purse purse_;
  std::function<void(int64_t)> onCoinsChanged_;
  std::function<void(int64_t, bool, bool)> onHand_;
  std::map<int64_t, double> loginTime_;
  std::map<int64_t, int> claimedStep_;
  std::function<void(const std::string&)> log_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int nextTableId_ = 1;
  int settlements_ = 0;
  std::unique_ptr<TwoPlayerPeer> two_;
};

class LobbyPeer;
// The game-finished broadcast's text for a hand settled without its player.
extern const char* const kGameFinishedText;
// Ties a game room's hands to the lobby: the player's status names the room
// while a hand runs, and a hand settled without its player is announced.
void linkHandsToLobby(GamePeer& game, LobbyPeer& lobby, const Json& room);

// Cards as packet records, and back.
Json cardsJson(const std::vector<CCard>& cards);
std::vector<CCard> cardsOf(const Json& list);

// The referee's rules, for every table of the local server: the full deck,
// n face-down cards, taking played cards out of a hand (false and nothing
// taken when one is missing), the classification of a play against the play
// to beat (empty `last`: a lead; a bomb beats any other play) with the cards
// as played-as values, and a card type as a packet record.
std::vector<CCard> fullDeck();
std::vector<CCard> faceDown(size_t n);
bool takeCards(std::vector<CCard>& hand, const std::vector<CCard>& cards);
std::optional<CCardsType> judge(const std::vector<CCard>& hand, const std::vector<CCard>& cards, int wild,
                                const CCardsType& last, std::vector<CCard>* filled = nullptr);
Json typeJson(const CCardsType& t);
// The play a server-side seat makes: the first hint of the rules that is a
// legal play (a lead, or one beating `last`), else its lowest card on a lead,
// else a pass (empty).
std::vector<CCard> hintedPlay(const std::vector<CCard>& hand, int wild, bool lead, const CCardsType& last);

}  // namespace ddzpeer
