#pragma once
// What a seat needs of the table around it: the view's nodes, the
// controller's table state, the running session and the lobby. The table
// view implements it (and forwards to its controller and session); every
// hook has a harmless default so that a seat also works on a bare scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "platform/Json.h"

class Player;

// The head-picture download of the resource manager. Only http and https
// addresses reach it; a downloaded file is kept in the download cache only
// when the server answered with status 200.
class HeadImageLoader {
 public:
  using Done = std::function<void(const std::string& localPath)>;
  using Fail = std::function<void(const std::string& address)>;
  virtual ~HeadImageLoader() = default;
  // The default has no download service: it answers with the default head.
  virtual void imgFileDown(const std::string& address, bool useCache, Done done, Fail fail);
};

// The default loader (no download service).
HeadImageLoader& defaultHeadImageLoader();

// The head picture shown when a player has none (or it cannot be fetched).
inline constexpr const char* kDefaultHeadImage = "images/YouXi/game_pic_morentouxiang.png";

class SeatHost {
 public:
  virtual ~SeatHost() = default;

  // ---- View
  // The page's root node (played rows, chat texts, play animations).
  virtual engine::NodePtr rootNode() = 0;
  // The game layer (chat faces); the root node unless the view has one.
  virtual engine::NodePtr gameLayer() { return rootNode(); }
  // The own hand's layer (puKeLayer); null when the view has none.
  virtual engine::NodePtr handLayer() { return nullptr; }
  // The seat object of a view seat (0 local, 1 right, 2 left); null when none.
  virtual Player* seatAt(int dir) { return nullptr; }

  // ---- Controller
  // Whether a deal is running (is_game_start of the controller).
  virtual bool isGameStart() { return false; }
  virtual void setGameStart(bool on) {}
  // Acknowledges that the deal was shown.
  virtual void sendCardokAck() {}
  // The view seat of the landlord chair; -1 while there is none.
  virtual int landlordSeat() { return -1; }

  // ---- Session and application
  virtual bool isMatch() { return false; }
  // An edition switch of the plug-in manager (checkapple, novip, ...).
  virtual bool distribution(const std::string& name);
  virtual bool isRobotGame() { return false; }
  // Plays a sound id of the game audio and a sound key of the registry.
  virtual void playAudio(int id) {}
  virtual void playSound(const std::string& key) {}
  // The common message box.
  virtual void messageBox(const std::string& text, const std::string& title) {}

  // ---- Lobby
  virtual std::string lobbyFace() { return ""; }
  virtual int64_t matchCurrentScore() { return 0; }
  // Keeps the lobby's user data equal to the table in an online game.
  virtual void setLobbyMoney(int64_t money) {}
  virtual void setLobbyNickname(const std::string& name) {}

  // ---- Tables and services
  // The quick phrase of a number, none when the phrase table has no entry
  // (the chat tables' phrases unless the host has its own).
  virtual std::optional<std::string> chatPhrase(int number);
  virtual HeadImageLoader& headImages();
};
