#pragma once
// The pop-up panels over a card table (treasure-box tasks, lucky
// draw, chat, player information, offline rule choice): their page
// registration and what they share. Each panel is a page of a view and a
// controller whose logic is the game session.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/SeatHost.h"
#include "platform/Json.h"

class GameLogic;
class LogicBus;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Registers the panels' pages under the card module that shows them.
void registerTablePanelPages(const std::string& module);

namespace panels {

// The player's held item of that index; none when not held.
std::optional<LobbyItem> userItem(GameLogic& session, int index);
// Removes the pop-up of that page name, if it is shown.
void closePopUp(const std::string& pageName);
// Puts a picture into a sprite: an http(s) address through the loader
// (download with cache), any other name as a resource image. A picture that
// arrives after the sprite is gone is dropped.
void showPicture(const std::shared_ptr<engine::Sprite>& sprite, const std::string& picture);
// The loader that the panels download pictures with (tests put their own).
HeadImageLoader& pictureLoader();
void setPictureLoader(HeadImageLoader* loader);
// Whether a world point falls on the node or one of its visible children.
bool hitsNode(const engine::Node* node, float x, float y);

}  // namespace panels
