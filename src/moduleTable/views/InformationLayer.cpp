/*
 * Copies one player's record from initParam into the labels and pictures of a pop-up when the view
 * is initialised. Nothing is refreshed afterwards, and onPressBack removes the page by its name.
 */
#include "moduleTable/views/InformationLayer.h"

#include "moduleTable/views/TablePanels.h"
#include "qapFW/util/Format.h"

namespace {
constexpr const char* kPage = "InformationLayer";
// The longest nickname shown, in characters.
constexpr size_t kNameChars = 7;
}  // namespace

InformationLayer::InformationLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("lableLevel", lableLevel);
  declareOutlet("nickname", nickname);
  declareOutlet("money", money);
  declareOutlet("credits", credits);
  declareOutlet("result", result);
  declareOutlet("spriteVip", spriteVip);
  declareOutlet("headicon", headicon);
  declareCallback("onPressBack", [this] { onPressBack(); });
}

// Both counts go through numberChange, which shortens large values so that the line stays short.
std::string InformationLayer::resultText(int64_t won, int64_t lost) {
  return qap::numberChange(won) + "胜/" + qap::numberChange(lost) + "败";
}

void InformationLayer::onInitView() {
  const Json& d = field(initParam, "ply_data");
  if (lableLevel) lableLevel->setString("Lv " + std::to_string(getInt64(d, "param_2_")));
  // Cut by characters and not bytes, so a Chinese name is not split inside a character; positions
  // count from 1.
  if (nickname) nickname->setString(qap::UTF8.sub(getString(d, "nickname_"), 1, kNameChars));
  if (money) money->setString(std::to_string(getInt64(d, "money_")));
  if (credits) credits->setString(std::to_string(getInt64(d, "gift_")));
  if (result) result->setString(resultText(getInt64(d, "won_"), getInt64(d, "lost_")));
  const Json& vip = field(d, "ply_vip_");
  // Level and status are passed on together; showVipIcon decides what the badge shows.
  showVipIcon(spriteVip, getInt(vip, "level_"), getInt(vip, "status_"));
  // Without an address the layout's own head stays; a failed download too.
  std::string head = getString(initParam, "headimage_");
  if (!head.empty()) panels::showPicture(headicon, head);
}

bool InformationLayer::onPressBack() {
  panels::closePopUp(kPage);
  return true;
}
