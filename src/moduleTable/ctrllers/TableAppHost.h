#pragma once
// What the table controller needs of the application controller that
// neither the session's GameHost nor the lobby logic offers: the expression
// pictures' download state, the time spent in the background, the coin
// burst, the offline flag, the server text conversion and the lobby's
// message pop-up. The application installs its own with setTableAppHost
// (what only the controller knows is pure); the pop-up operations are the
// lobby's and the scene manager's own.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Json.h"

class TableAppHost {
 public:
  virtual ~TableAppHost() = default;
  // hasDownloadBiaoqing of the application controller.
  virtual bool hasDownloadBiaoqing() = 0;
  // onbackGroundtime: seconds of the last stay in the background.
  virtual int64_t onbackGroundtime() = 0;
  // The coin-burst animation of a relief grant.
  virtual void bomb_coin_drop() = 0;
  // The application controller's is_robot (the offline game's flag).
  virtual void setIsRobot(int value) = 0;
  // A server text in GBK to UTF-8 (the plug-in proxy's gb2utf8).
  virtual std::string gb2utf8(const std::string& text) = 0;
  // The lobby's message pop-up (YouXiTanChuLayer) of a type with its text
  // and the coins needed; its closing dispatches what the type says.
  virtual void showMessagePopup(int type, const std::string& text, int64_t need);
  // The current scene's pop-up of that page name is open; closes it.
  virtual bool isPopUpOpen(const std::string& pageName);
  virtual void removePopUp(const std::string& pageName);
};

// The installed host; none installed is a composition error (std::logic_error).
TableAppHost& tableAppHost();
void setTableAppHost(std::shared_ptr<TableAppHost> host);
