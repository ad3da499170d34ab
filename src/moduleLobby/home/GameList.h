#pragma once
// The room list (pop-up GameList): one kind at a time, a tile per room level
// of the lobby's room list (classic, wild card, two-player) filled up with
// mini-game tiles, or the mini-game page; buttons switch between the kinds.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class GameList : public BaseView {
 public:
  GameList(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;

  void initByTypeId(std::optional<int> type = std::nullopt);
  void showGameLists(int type);
  // Up to count mini-game ids in random order for filling a room page.
  std::vector<int> getRndMiniGameList(int count);
  void onPressSwitch(engine::Node* sender);
  // The grid place of the k-th room tile (from 1) in a content of the given height.
  static engine::Vec2 roomTilePlace(int k, float tileWidth, float contentHeight);

  int typeId = 0;
  std::shared_ptr<engine::ControlButton> btnHuanLe, btnLaiZi, btnYuLe, btnErRen, btnLeft, btnRight, btnEdge, btnChange;
  std::shared_ptr<engine::Sprite> spriteTitle;
  std::shared_ptr<engine::ScrollView> minGameScroll;
  std::shared_ptr<engine::Node> fuzuView, fuzunode;
  std::vector<std::shared_ptr<engine::Node>> ErJiButtons;

 private:
  std::shared_ptr<engine::ControlButton> makeTile(const std::string& image, std::function<void()> onTap);
  void drawRooms(int type);
  void drawMiniGames();
};

class GameListCtrller : public TypedCtrller<GameList> {
 public:
  using TypedCtrller::TypedCtrller;
};
