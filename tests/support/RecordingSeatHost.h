/*
 * Gives a seat the surroundings it needs from its table without building one: real engine nodes to
 * draw into, fields for the table's state, and lists or last values for what the seat sends out.
 * The constructor hangs the nodes under the given parent, which must not be null. The game-start
 * flag works both ways, as the seat's own write is what it reads back.
 */
#pragma once
// The one recording fake of a seat's table host: a root node with a hand
// layer under a parent, the answers set by the test, the sounds, boxes and
// lobby writes recorded, head pictures through a recording loader.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "moduleTable/logics/SeatHost.h"
#include "support/RecordingHeadImageLoader.h"

namespace testutil {

class RecordingSeatHost : public SeatHost {
 public:
  explicit RecordingSeatHost(engine::NodePtr parent) {
    root = engine::Node::create();
    parent->addChild(root);
    hand = engine::Node::create();
    root->addChild(hand, 1);
  }
  engine::NodePtr rootNode() override { return root; }
  // The same node as rootNode(), so children added through either call end up together.
  engine::NodePtr gameLayer() override { return root; }
  engine::NodePtr handLayer() override { return hand; }
  bool isGameStart() override { return gameStart; }
  void setGameStart(bool on) override { gameStart = on; }
  void sendCardokAck() override { ++acks; }
  int landlordSeat() override { return landlord; }
  bool isMatch() override { return match; }
  // Being in the set means on; there is no stored "off".
  bool distribution(const std::string& name) override { return switches.count(name) > 0; }
  bool isRobotGame() override { return robot; }
  void playAudio(int id) override { audioIds.push_back(id); }
  void playSound(const std::string& key) override { sounds.push_back(key); }
  // Keeps the text only; the title is dropped.
  void messageBox(const std::string& text, const std::string& title) override { boxes.push_back(text); }
  std::string lobbyFace() override { return face; }
  int64_t matchCurrentScore() override { return matchScore; }
  void setLobbyMoney(int64_t m) override { lobbyMoney = m; }
  void setLobbyNickname(const std::string& n) override { lobbyName = n; }
  std::optional<std::string> chatPhrase(int n) override {
    if (!ownPhrases) return SeatHost::chatPhrase(n);
    // Phrases are numbered from 1: with the two defaults, 1 gives phrases[0], 2 gives phrases[1],
    // and 0 or 3 gives no phrase.
    if (n >= 1 && n <= int(phrases.size())) return phrases[size_t(n - 1)];
    return std::nullopt;
  }
  Player* seatAt(int dir) override { return dir >= 0 && dir < 3 ? seats[size_t(dir)] : nullptr; }
  HeadImageLoader& headImages() override { return loader ? *loader : ownLoader; }

  engine::NodePtr root, hand;
  bool gameStart = false, match = false, robot = false;
  bool ownPhrases = true;  // false: the chat tables' phrases
  int acks = 0, landlord = -1;
  // lobbyMoney starts at -1, so a written balance of 0 can be told from no write.
  int64_t matchScore = 0, lobbyMoney = -1;
  std::string face, lobbyName;
  std::vector<int> audioIds;
  std::vector<std::string> sounds, boxes;
  std::set<std::string> switches;
  std::vector<std::string> phrases{"快点吧，我等到花儿也谢了", "你的牌打得太好了"};
  // Not owned: when set, it replaces ownLoader and must outlive its use here.
  HeadImageLoader* loader = nullptr;
  RecordingHeadImageLoader ownLoader;
  // Borrowed pointers set by the test; seatAt() answers null for an unset seat or a direction
  // outside 0 to 2.
  Player* seats[3] = {nullptr, nullptr, nullptr};
};

}  // namespace testutil
