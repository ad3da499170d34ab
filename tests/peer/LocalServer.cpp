#include "peer/LocalServer.h"

#include "peer/ShopWeb.h"

#include <algorithm>

namespace ddzpeer {

namespace {

// The room kind a game server plays, from the room's ext_param_ text.
int kindOf(const std::string& ext) {
  if (ext.find("two") != std::string::npos) return GamePeer::kTwoPlayer;
  if (ext.find("laizi") != std::string::npos) return GamePeer::kWild;
  if (ext.find("match") != std::string::npos) return GamePeer::kMatch;
  return GamePeer::kClassic;
}

// The coin ceiling of an ext_param_ text ("max:1,000,000"); 0 when none.
int64_t maxMoneyOf(const std::string& ext) {
  auto at = ext.find("max:");
  if (at == std::string::npos) return 0;
  std::string digits;
  for (size_t i = at + 4; i < ext.size() && ext[i] != '|'; ++i)
    if (ext[i] >= '0' && ext[i] <= '9') digits += ext[i];
  return digits.empty() || digits.size() > 18 ? 0 : std::stoll(digits);
}

}  // namespace

LocalServer::LocalServer(Options options) : options_(std::move(options)) {
  lobby_ = std::make_unique<LobbyPeer>(options_.lobbyPort);
  if (!lobby_->listening()) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.lobbyPort) +
             " for the lobby (is another server running there?)";
    return;
  }
  if (!lobby_->loadAccounts(options_.accounts)) {
    error_ = "cannot read the accounts file " + options_.accounts;
    return;
  }
  if (options_.log) lobby_->setLogger(options_.log);
  configure(lobby_->net(), "lobby");
  lobby_->setOnClose([this](int id) { welcomed_.erase(id); });
  say("lobby on 127.0.0.1:" + std::to_string(lobby_->port()) + ", " + std::to_string(lobby_->accounts().size()) +
      " accounts");
  // The lobby half runs on its own when the web port is taken.
  web_ = std::make_unique<WebPeer>(options_.keys, options_.webPort);
  web_->shop().loadTickets(options_.accounts);
  web_->setHistoryLimit(options_.history);
  web_->feedback.loadAccounts(options_.accounts);
  lobby_->useAccountBook(web_->sharedAccountBook());
  web_->lobbyBook = lobby_->bookDesk();  // exchanges and rewards keep the lobby's books
  if (web_->listening()) say("web services on " + web_->url("/"));
  else say("cannot listen on 127.0.0.1:" + std::to_string(options_.webPort) + " for the web services; the lobby runs without them");
  startGames();
}

void LocalServer::say(const std::string& line) {
  if (options_.log) options_.log("ddz-peer: " + line);
}

void LocalServer::configure(PacketPeer& net, const std::string& name) {
  net.setHistoryLimit(options_.history);
  net.setOutputCap(options_.outputCap);
  if (options_.log) {
    auto log = options_.log;
    net.setLogger([log, name](const std::string& line) { log("ddz-peer: " + name + " " + line); });
  }
}

// A game server for every game room of the lobby's list: the kind
// and the coin limits from the room's ext_param_ text and minimum. Picked
// ports are written into the room list, so the client is sent to them.
void LocalServer::startGames() {
  const bool pick = options_.pickGamePorts || options_.lobbyPort == 0;
  std::map<int, int> named = pick ? std::map<int, int>() : options_.gamePorts;
  for (size_t i = 0; i < lobby_->rooms.size(); ++i) {
    Json& room = lobby_->rooms[i];
    const std::string ext = getString(room, "ext_param_");
    const int kind = kindOf(ext);
    if (kind < 0) continue;
    if (auto at = named.find(kind); at != named.end()) {
      room["server_port_"] = at->second;
      named.erase(at);
    }
    GamePeer::Options o;
    o.kind = kind;
    o.minMoney = getInt64(room, "min_money_");
    o.maxMoney = maxMoneyOf(ext);
    o.baseBet = std::max<int64_t>(1, getInt64(room, "base_bet_"));
    o.seed = options_.seed + uint32_t(i);
    const std::string name = getString(room, "server_name_");
    auto game = std::make_unique<GamePeer>(pick ? 0 : getInt(room, "server_port_"), o);
    if (!game->listening()) {
      say("cannot listen on 127.0.0.1:" + std::to_string(getInt(room, "server_port_")) + " for " + name);
      continue;
    }
    if (pick) room["server_port_"] = game->port();
    game->loadAccounts(options_.accounts);
    // One balance per account: every room plays with the lobby's record, and
    // a settlement's new balance is pushed to the player's lobby link.
    game->setPurse([this](int64_t guid) -> int64_t* {
      auto* a = lobby_->account(guid);
      return a ? &a->money : nullptr;
    });
    game->setOnCoinsChanged([this](int64_t guid) { lobby_->pushUserDataChange(guid); });
    if (kind != GamePeer::kMatch) linkHandsToLobby(*game, *lobby_, room);
    configure(game->net(), name);
    game->setHistoryLimit(options_.history);
    if (options_.log) {
      auto log = options_.log;
      game->setLogger([log, name](const std::string& line) { log("[" + name + "] " + line); });
    }
    say("game " + name + " on 127.0.0.1:" + std::to_string(game->port()));
    games_.push_back(std::move(game));
    gameKinds_.push_back(kind);
    gameRooms_.push_back(i);
  }
}

GamePeer* LocalServer::game(int kind) {
  for (size_t i = 0; i < games_.size(); ++i)
    if (gameKinds_[i] == kind) return games_[i].get();
  return nullptr;
}

const Json* LocalServer::room(int kind) const {
  for (size_t i = 0; i < games_.size(); ++i)
    if (gameKinds_[i] == kind) return &lobby_->rooms[gameRooms_[i]];
  return nullptr;
}

void LocalServer::pump(int timeoutMs) {
  if (!ok()) return;
  lobby_->pump(timeoutMs);
  welcomeNewLogins();
  for (auto& g : games_) g->pump(0);
  if (!web_) return;
  if (options_.log)
    for (const auto& line : web_->takeLog()) options_.log("web " + line);
  // A paid order credits its coins through the lobby half.
  for (const auto& c : web_->takeCredits()) {
    if (auto* a = lobby_->account(c.uid)) {
      // A bought month card runs from now; its daily claim pays the coins.
      if (c.monthCard) a->monthCard = 0;
      a->money += c.coins;
      lobby_->pushUserDataChange(c.uid);
    }
  }
}

void LocalServer::welcomeNewLogins() {
  if (options_.welcome.empty()) return;
  for (auto* c : lobby_->net().openConnectionList()) {
    const int64_t guid = lobby_->playerOn(c->id);
    if (!guid || !welcomed_.insert(c->id).second) continue;
    lobby_->push(guid, {{"opcode", "pt_lc_trumpet_not"}, {"message_", options_.welcome}, {"ply_guid_", 0},
                        {"game_id_", 10}, {"ply_nickname_", ""}});
  }
}

LocalServer::Kept LocalServer::kept() {
  Kept k;
  if (!lobby_) return k;
  k.connections = lobby_->keptConnections();
  k.logins = lobby_->keptLogins();
  k.packets = lobby_->net().keptPackets();
  k.pendingBytes = lobby_->net().pendingOutput();
  for (auto& g : games_) {
    k.connections += g->keptConnections();
    k.logins += g->keptLogins();
    k.packets += g->keptPackets();
    k.pendingBytes += g->net().pendingOutput();
  }
  if (web_) k.packets += web_->keptRequests();
  k.welcomed = welcomed_.size();
  return k;
}

bool LocalServer::announceMatch(int64_t guid, int64_t matchId) {
  Json notice = LobbyPeer::matchNotice(matchId, 0, 0, 3);
  if (const Json* r = room(GamePeer::kMatch)) {
    Json& data = notice["data_"];
    for (const char* key : {"server_id_", "game_id_", "server_name_", "server_addr_", "server_port_"}) data[key] = (*r)[key];
  }
  return lobby_->pushMatchNotice(guid, notice);
}

}  // namespace ddzpeer
