#pragma once
// What the three-player and the two-player tables of the local game server
// run alike: finding a table, a timed-out turn in play, and the end of a
// settlement (balances, the client's coins, the table waiting for the next
// ready). Each peer names it a friend, so it may use the peer's own send,
// plays and seat records.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>

#include "peer/GamePeer.h"
#include "peer/PeerPackets.h"
#include "platform/Json.h"

namespace ddzpeer {

struct TableTurns {
  // The table of a client's guid, or null.
  template <class Table>
  static Table* byGuid(const std::map<int64_t, std::unique_ptr<Table>>& tables, int64_t guid) {
    auto it = tables.find(guid);
    return it == tables.end() ? nullptr : it->second.get();
  }

  // The table of a table id, or null.
  template <class Table>
  static Table* byId(const std::map<int64_t, std::unique_ptr<Table>>& tables, int id) {
    for (auto& [guid, t] : tables)
      if (t->id == id) return t.get();
    return nullptr;
  }

  // The client's turn in play ran out: trustee play goes on, the best play
  // the rules find (or a pass) is made for it, and the next turn is asked.
  template <class Peer, class Table>
  static void playTimedOut(Peer& peer, Table& t, int me) {
    if (t.turn != me) return;
    if (!t.seats[me].trustee) {
      // A time-out turns trustee play on.
      t.seats[me].trustee = true;
      peer.send(t, with("pt_gc_auto_not", {{"cChairID", me}, {"cAuto", 1}}));
    }
    if (!peer.onPlay(t, me, peer.choosePlay(t, me))) peer.onPlay(t, me, {});
    if (t.phase == decltype(t.phase)::Playing) peer.askPlay(t);
  }

  // Every seat's new balance to the table, and the client's into its account.
  template <class Peer, class Table, class Changed>
  static void sendBalances(Peer& peer, Table& t, int me, int64_t* held, const Changed& changed) {
    for (int i = 0; i < int(std::size(t.seats)); ++i)
      peer.send(t, with("pt_bc_update_ply_data_not", {{"ply_guid_", peer.plyData(t, i)["ply_guid_"]},
                                                      {"upt_type_", 0},
                                                      {"amount_", t.seats[i].money},
                                                      {"upt_reason_", 0}}));
    if (held) {
      *held = t.seats[me].money;
      if (changed) changed(t.client);
    }
  }

  // The hand is over: the table waits for the client's ready, and each
  // server-side player, topped up when it is broke, is ready at once.
  template <class Peer, class Table>
  static void awaitReady(Peer& peer, Table& t, int me, int64_t brokeBelow) {
    t.phase = decltype(t.phase)::Waiting;
    t.turn = -1;
    t.seats[me].ready = false;
    t.seats[me].trustee = false;
    for (int i = 0; i < int(std::size(t.seats)); ++i) {
      if (i == me) continue;
      if (t.seats[i].money < brokeBelow) t.seats[i].money = 50000;  // a broke server-side player is topped up
      peer.send(t, with("pt_bc_ready_not", {{"ply_guid_", peer.plyData(t, i)["ply_guid_"]}}));
    }
  }

  // The seats of a reconnection snapshot: the client's own hand face up,
  // the others face down, and each seat's last play.
  template <class Table>
  static Json snapshotSeats(const Table& t, int me) {
    Json data = Json::array();
    for (int i = 0; i < int(std::size(t.seats)); ++i) {
      const auto& s = t.seats[i];
      data.push_back({{"cChairID", i},
                      {"vecHandCards", cardsJson(i == me ? s.hand : faceDown(s.hand.size()))},
                      {"vecPutCards", cardsJson(s.lastPut)}});
    }
    return data;
  }
};

}  // namespace ddzpeer
