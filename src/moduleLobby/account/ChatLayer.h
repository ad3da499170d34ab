#pragma once
// The lobby's trumpet chat (page ChatLayer, layout new_liaotian): the latest
// broadcast lines of the world channel and a box to broadcast one of the
// player's own for one trumpet. The table module has a chat picker of the
// same class names; the lobby's live in the namespace lobbychat.
#include <memory>
#include <string>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kLobbyChatLayer = "ChatLayer";
// The input box's placeholder and length, in characters.
inline constexpr const char* kTrumpetHolder = "每条喇叭限50个字";
inline constexpr int kTrumpetMaxChars = 50;

class LobbyLogic;

namespace lobbychat {

class ChatLayerCtrller;

class ChatLayer : public TypedView<ChatLayerCtrller, LobbyLogic> {
 public:
  ChatLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPressClose();
  void onPressSubmit();
  // The list from the lobby's broadcast lines, showing its end.
  void initList();
  void showItemNum();
  void onTrumpetAck(const Json& ack);

  int64_t lastSendTime = 0;
  std::shared_ptr<engine::EditBox> inputchat;
  std::shared_ptr<engine::Node> ChatTableView, editInput;
  std::shared_ptr<engine::Label> labelItemNum;
  std::shared_ptr<engine::TableView> list;
};

class ChatLayerCtrller : public TypedCtrller<ChatLayer, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
};

}  // namespace lobbychat
