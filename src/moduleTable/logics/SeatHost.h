#pragma once
// What a seat needs of the table around it: the view's nodes, the
// controller's table state, the running session and the lobby. The table
// view implements it (and forwards to its controller and session); tests
// use their recording fake.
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
  virtual void imgFileDown(const std::string& address, bool useCache, Done done, Fail fail) = 0;
};

// The head picture shown when a player has none (or it cannot be fetched).
inline constexpr const char* kDefaultHeadImage = "images/YouXi/game_pic_morentouxiang.png";

class SeatHost {
 public:
  virtual ~SeatHost() = default;

  // ---- View
  // The page's root node (played rows, chat texts, play animations).
  virtual engine::NodePtr rootNode() = 0;
  // The game layer (chat faces).
  virtual engine::NodePtr gameLayer() = 0;
  // The own hand's layer (puKeLayer).
  virtual engine::NodePtr handLayer() = 0;
  // The seat object of a view seat (0 local, 1 right, 2 left); null when none.
  virtual Player* seatAt(int dir) = 0;

  // ---- Controller
  // Whether a deal is running (is_game_start of the controller).
  virtual bool isGameStart() = 0;
  virtual void setGameStart(bool on) = 0;
  // Acknowledges that the deal was shown.
  virtual void sendCardokAck() = 0;
  // The view seat of the landlord chair; -1 while there is none.
  virtual int landlordSeat() = 0;

  // ---- Session and application
  virtual bool isMatch() = 0;
  // An edition switch of the plug-in manager (checkapple, novip, ...).
  virtual bool distribution(const std::string& name);
  virtual bool isRobotGame() = 0;
  // Plays a sound id of the game audio and a sound key of the registry.
  virtual void playAudio(int id) = 0;
  virtual void playSound(const std::string& key) = 0;
  // The common message box.
  virtual void messageBox(const std::string& text, const std::string& title) = 0;

  // ---- Lobby
  virtual std::string lobbyFace() = 0;
  virtual int64_t matchCurrentScore() = 0;
  // Keeps the lobby's user data equal to the table in an online game.
  virtual void setLobbyMoney(int64_t money) = 0;
  virtual void setLobbyNickname(const std::string& name) = 0;

  // ---- Tables and services
  // The quick phrase of a number, none when the phrase table has no entry
  // (the chat tables' phrases unless the host has its own).
  virtual std::optional<std::string> chatPhrase(int number);
  // The head-picture download (the resource manager's in the running client).
  virtual HeadImageLoader& headImages() = 0;
};
