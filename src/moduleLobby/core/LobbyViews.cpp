/*
 * Answers the home pages' back key and lists the game scrolls for pop-up blocking, and supplies
 * the lobby's dialog art, logo path and a button image helper. The page-specific parts are the
 * virtual closeContentPanel and scrollByName, whose base versions do nothing, so a page that
 * overrides neither gets just the exit request and an empty scroll list.
 */
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/core/LobbyLogic.h"

#include "moduleLobby/core/LobbyDialogs.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/util/Editions.h"

bool LobbyHomeView::onPressHomeBack() {
  // The result is not looked at: the exit request follows whether or not a panel was open.
  closeContentPanel();
  confirmExit();
  return true;
}

std::vector<std::shared_ptr<engine::Node>> LobbyHomeView::scrollsBlockedByPopUps() {
  std::vector<std::shared_ptr<engine::Node>> out;
  for (const char* name : {"minGameScroll", "mainGameScroll"}) {
    if (auto s = scrollByName(name)) out.push_back(s);
  }
  return out;
}

qap::DialogArt lobbyDialogArt() {
  return {.closeButton = "images/Common/popup_btn_guanbi.png",
          .plainTipsPanel = "images/TongYong/list_btn_lan1.png",
          .titledTipsPanel = "images/TanChu/popup_bg_qianhong.png",
          .topTipsStrip = "images/DaTing/lobby_bg_gonggao.png",
          .dropDownList = "images/DaTing/lobby_bg_xiala.png",
          .waitPanel = "images/Common/popup_bg_loading.png",
          .waitClose = "images/Common/popup_btn_guanbi.png",
          .waitPanel13 = "images/DengLu/dengludi.png",
          .waitClose13 = "images/TongYong/popup_btn_guanbi1.png",
          .waitClose13Pressed = "images/TongYong/popup_btn_guanbi2.png"};
}

std::string getlogoPath(std::optional<std::string> packageName) {
  // A missing package name is passed on as it is; choosing the tag is left to editionLogoTag.
  return "images/Logo/lobby_pic_logo_" + editionLogoTag(std::move(packageName)) + ".png";
}

void setButtonImage(const std::shared_ptr<engine::ControlButton>& button, const std::string& image) {
  if (!button) return;
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setBackgroundImageForState(image, s);
}
