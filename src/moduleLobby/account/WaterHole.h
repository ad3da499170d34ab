#pragma once
// The chat-bubble widget of one game (page WaterHole, layout WaterHole): a
// bubble line shows the game's latest message for a moment, and the icon
// opens a panel with the whole conversation, an input box and a send
// button. Messages travel as the lobby's game-bound trumpet packets. No show
// operation opens it: a screen builds the page with the start record
// {cur_game_id_, cur_point_} and places its root where the widget belongs.
#include <memory>
#include <string>
#include <utility>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kWaterHole = "WaterHole";

class LobbyLogic;
class WaterHoleCtrller;

class WaterHole : public TypedView<WaterHoleCtrller, LobbyLogic> {
 public:
  WaterHole(std::string pageName, std::string moduleName, Json initParam);
  ~WaterHole() override;
  void onAssignVars() override;
  void onPressIcon();
  void onPressSend();
  // The list from the controller's messages, showing its end.
  void initList();
  // The bubble line with a message: name (cut past 10 bytes) ":" text (cut past 25 bytes).
  void refurbishMessageTip(const Json& record);
  static std::string bubbleText(const Json& record);
  // A touch beginning on the mask at a world point: outside the panel's
  // frame it closes the panel and shows the bubble line again.
  void onMaskTouch(engine::Vec2 world);
  bool panelOpen() const { return panel_node && panel_node->isVisible(); }
  void ShowGameTip(const std::string& text);
  // Whether a sender's avatar may be shown from a local file: only the
  // player's own; others' must be web addresses.
  static bool avatarFileAllowed(bool own) { return own; }

  // ---- Text functions
  // UTF-8 characters counted by their lead bytes; never reads past the text.
  static size_t CalcCharCount(const std::string& text);
  // The head up to `width` units (2 for a multi-byte character, 1 for a
  // single byte) and the rest; a character is never split, a malformed one
  // cut at the text's end.
  static std::pair<std::string, std::string> SplitString(const std::string& text, int width);

  std::string sendMsg;
  bool sendInterval = false;
  std::shared_ptr<engine::EditBox> msg_edit;
  std::shared_ptr<engine::Node> masklayer;
  std::shared_ptr<engine::TableView> tableView;
  std::shared_ptr<engine::Sprite> scrollbar;
  float scrollbarMin = 0, scrollbarMax = 0, scrollbarRight = 0;
  std::shared_ptr<engine::Node> activation_node, panel_node, message_node, sprite_frame, chat_area, sprite_input;
  std::shared_ptr<engine::Scale9Sprite> sprite_message;
  std::shared_ptr<engine::Label> txt_message;

 private:
  void placeScrollbar();
  platform::TimerId intervalTimer_ = 0;
};

class WaterHoleCtrller : public TypedCtrller<WaterHole, LobbyLogic> {
 public:
  WaterHoleCtrller(std::string pageName, std::string moduleName, Json initParam);
  void run() override;
  void sendMessage(const std::string& text);
  void onAck(const Json& ack);
  void onNotice(const Json& notice);

  Json data;  // cur_game_id_, message_list
};
