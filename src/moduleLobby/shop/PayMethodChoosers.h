#pragma once
// The two pay-method choosers of the shop.
//
// ZhiFuXuanZe ("interfaces/ZhiFuXuanZe", owner "pingjia"): the method the
// shop uses for coin and prop purchases. It sorts the shared method list
// (payMidDefault, 2, 111 first), shows one button per method, chooses the
// first at once while it is built, and remembers every choice in the user
// defaults UserPayMid and UserPayType, raising MSG_select_mid.
//
// DaoJuZhiFuXuanZe ("interfaces/DaoJuZhiFuXuanZe", owner "pingjia"): with
// the per-pack choice on, one button per pack of an offer (its first pay
// method); a press buys that pack through the shop's purchase steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Sprite.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseView.h"

// A method button: the images MID_INFO gives the id when its normal image
// exists, else "images/ZhiFu/" + stem + "01.png" / "02.png" (stem: imgPrev,
// or the SMS stem for ""); the size of its normal image, shown at 1.8 times,
// no zoom on touch.
std::shared_ptr<engine::ControlButton> payMethodButton(int64_t mid, const std::string& imgPrev);
// Places buttons in a holder: one centred at the top; else two columns 195
// points either side of the centre, rows 200 points apart from the top.
void placeMethodButtons(const std::vector<std::shared_ptr<engine::Node>>& buttons);
// The recommendation badge in a button's top left corner.
void addRecommendBadge(const std::shared_ptr<engine::Node>& button);

class ZhiFuXuanZe : public BaseView {
 public:
  ZhiFuXuanZe(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  // The choice of a method of the list (a press or the automatic first choice).
  void choose(size_t index);
  void onPressClose();

  std::vector<PayMethod>& payTypelist();
  int64_t payMid = 0;
  std::string payType;
  std::vector<std::shared_ptr<engine::ControlButton>> btnList;
  std::vector<std::shared_ptr<engine::Sprite>> checkMarks;
  std::shared_ptr<engine::Node> nodeItems;
  std::shared_ptr<engine::Sprite> spriteItem;

 private:
  bool closing_ = false;
};

class DaoJuZhiFuXuanZe : public BaseView {
 public:
  DaoJuZhiFuXuanZe(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPressClose();
  // A press of the button of the pack at that place of infos.
  void onPressPack(size_t index);

  Json infos = Json::array();
  std::vector<PayMethod> payTypelist;
  int64_t payMid = 0;
  std::string payType;
  std::shared_ptr<engine::Node> nodeItems;
};
