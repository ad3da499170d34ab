#pragma once
// The two-player table of the local game server (rooms of kind 3), on the
// two-player packet package. It seats each client with one server-side
// player, deals 17 cards to each (3 bottom cards, the other 17 set aside)
// with one card of a hand shown face up, runs the call and the robbing with
// let cards, hands the bottom cards to the lord with their bonus, runs the
// doubling round that ends in common notice 20, referees the play with the
// rules engine, lets the farmer win with no more than the let cards left,
// settles in coins, and rebuilds a reconnected client's table with the
// two-player snapshot. The game half (GamePeer) answers login and rewards
// and hands this table everything else.
//
// Rules of this server: the holder of the shown card calls first (3 or
// pass); a call makes the caller the lord and lets the other player one
// card; then the other player may rob, and each rob makes the robber the
// lord, adds one let card and doubles the multiple, up to three let cards;
// nobody calling ends the deal (common notice 13) and deals again (the third
// time the first caller is the lord, letting none). The bottom cards' bonus
// is 3 for both jokers or three of a value, 2 for one joker or a pair, else
// 1. In the doubling round the lord chooses first, then the farmer; each
// double doubles the multiple, and each choice is announced with the table's
// multiple after it. A ready during a hand is refused (-1).
#include <cstdint>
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

class GamePeer;
struct TableTurns;

class TwoPlayerPeer {
 public:
  static constexpr int kSeats = 2;
  static constexpr int kHandCards = 17;
  static constexpr int kMaxLet = 3;
  // How long the server-side player thinks over its double after the client's.
  static constexpr double kThinkSeconds = 1;

  // A scripted deal: both hands by chair, the bottom cards, the chair and
  // the index (in the hand as sent) of the shown card.
  struct Deal {
    std::vector<CCard> hands[kSeats];
    std::vector<CCard> bottom;
    int shownChair = 0;
    int shownIndex = 0;
  };

  enum class Phase { Waiting, Dealing, Calling, Robbing, Doubling, Playing };
  struct Seat : PeerSeat {
    bool doubled = false;
  };
  struct Table {
    int id = 0;
    int64_t client = 0;
    PacketPeer::Connection* conn = nullptr;
    Seat seats[kSeats];
    Phase phase = Phase::Waiting;
    int serial = 0;
    int turn = -1;
    int firstCaller = 0;
    int called = -1;  // the chair that called, -1 none
    int calls = 0;
    int redeals = 0;
    int lord = -1;
    int let = 0;
    int robs = 0;
    int multiple = 1;
    int bonus = 1;
    int doublings = 0;
    int bombs = 0;
    std::vector<CCard> bottom;
    bool bottomShown = false;
    int shownChair = -1, shownIndex = -1;
    CCardsType lastType;
    int lastChair = -1;
    platform::TimerId timer = 0;
    int hands = 0;
  };

  explicit TwoPlayerPeer(GamePeer& game);
  ~TwoPlayerPeer();

  // Answers a request of a logged-in client; false for one that is not the
  // table's (login and rewards stay with the game half).
  bool answer(PacketPeer::Connection& c, int64_t guid, const Json& request);
  void onClosed(PacketPeer::Connection& c);

  // The next hands use these deals in order before shuffling again.
  void scriptDeal(Deal deal) { scripted_.push_back(std::move(deal)); }
  // The next ready request is refused with -2 (too few coins).
  void refuseNextReady() { refuseReady_ = true; }
  // Takes the client off the table (pt_bc_leave_table_ack -5); a join seats it anew.
  bool kickFromTable(int64_t guid, const std::string& byNickname);
  // Sends a packet to the client at its table; false when it has no link.
  bool push(int64_t guid, const Json& packet);
  // Resets the client's connection; the table keeps the hand for the snapshot.
  bool dropLink(int64_t guid);

  const Table* tableOf(int64_t guid) const;
  Table* tableOf(int64_t guid);
  int settlements() const { return settlements_; }
  // The server-side player doubles (default: with a bomb or both jokers).
  std::optional<bool> serverDoubles;

 private:
  friend struct TableTurns;
  void send(Table& t, Json packet);
  Table& seatClient(int64_t guid, PacketPeer::Connection& c);
  Json plyData(const Table& t, int chair) const;
  int me() const;
  void startHand(Table& t);
  void sendHand(Table& t, int chair);
  void sendTurnTimer(Table& t);
  bool askTurn(Table& t, const char* opcode, Json fields);
  void askCall(Table& t);
  void onCall(Table& t, int chair, bool call);
  void askRob(Table& t);
  void onRob(Table& t, int chair, bool rob);
  void showLord(Table& t);
  void askDouble(Table& t);
  void onDouble(Table& t, int chair, bool doubles);
  void serverDouble(Table& t);
  void askPlay(Table& t);
  bool onPlay(Table& t, int chair, std::vector<CCard> cards);
  void runServerSeat(Table& t);
  std::vector<CCard> choosePlay(Table& t, int chair);
  void settle(Table& t, int winner);
  void armTimer(Table& t, double seconds);
  void onTimeout(int tableId);
  void sendSnapshot(Table& t);
  Table* tableById(int id);

  GamePeer& game_;
  std::mt19937 rng_;
  std::vector<Deal> scripted_;
  std::map<int64_t, std::unique_ptr<Table>> tables_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool refuseReady_ = false;
  int nextTableId_ = 1;
  int settlements_ = 0;
};

// The bottom cards' bonus multiple under this server's rule.
int bottomBonus(const std::vector<CCard>& bottom);

}  // namespace ddzpeer
