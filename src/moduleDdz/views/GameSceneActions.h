#pragma once
// What the table view asks of its controller: the table state it shows and
// the player's actions it hands on. The page's controller answers it through
// makeTableActions; a test may drive the view with a recording one. Every
// call is a plain forward, so the view never reaches into the controller's
// record itself.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleTable/TableDescription.h"
#include "platform/Json.h"

class AudioCtrller;
class GameSceneCtrller;
class Player;

class GameSceneActions {
 public:
  virtual ~GameSceneActions() = default;

  // ---- Table state (the controller's fields and its record `data`)
  virtual bool isGameStart() = 0;             // is_game_start
  virtual void setGameStart(bool on) = 0;     // set_is_game_start
  virtual bool isAuto() = 0;                  // is_auto_
  virtual int noteCardsNum() = 0;
  virtual int useNoteCards() = 0;
  virtual std::vector<CCard> lordCards() = 0; // data.cLordCard
  virtual CCard laiziCard() = 0;              // data.cLaiziCard
  virtual int baoValue() = 0;                 // data.nBaoValue
  virtual Json taskItem() = 0;                // data.task_item_
  virtual std::string offlineGuid() = 0;      // data.ply_guid_ (offline game)
  virtual int goodCardIndex() = 0;  // data.index
  // The view seat of the landlord chair, -1 while there is none.
  virtual int landlordSeat() = 0;
  // The seat of a server chair (FindPlayerByChairID), null when none.
  virtual Player* findPlayerByChairID(int chair) = 0;
  // The seats the view made, by view seat (own, right, left).
  virtual void setSeats(const SeatArray<std::shared_ptr<Player>>& seats) = 0;
  virtual void setIsRobot(int isRobot) = 0;
  // The table's sound player, null when the controller has none.
  virtual AudioCtrller* audio() = 0;

  // ---- The player's actions
  virtual void sendCardokAck() = 0;
  virtual void sendCallSoces(int score) = 0;
  virtual void sendRobLord(int rob) = 0;
  virtual void sendNoCard() = 0;
  virtual void callTips() = 0;
  virtual void CheckSelect() = 0;
  // Trustee on (1) or off (0): pt_cg_auto_req_send.
  virtual void autoReq(int on) = 0;
  virtual void reInit() = 0;
  virtual void reInitAll() = 0;
  virtual void checkBuZhu() = 0;
  virtual bool checkPochan() = 0;

  // ---- Offline game
  virtual void destoryRobot() = 0;
  virtual void CheckBetterSeat() = 0;
  virtual void checkRobotMonery() = 0;
  // The robot engine's ready and change-table events (0: no good cards).
  virtual void robotReady(int goodCards) = 0;
  virtual void robotChangeTable(int goodCards) = 0;
};

// The actions of the table page's controller; null without one.
std::shared_ptr<GameSceneActions> makeTableActions(const std::shared_ptr<GameSceneCtrller>& ctrller);
