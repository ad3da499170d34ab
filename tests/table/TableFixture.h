#pragma once
// A headless table for the seat tests: the 960 x 540 off-screen stage of the
// UI tests (design 1920 x 1080), a recording table host with a root node and
// a hand layer, and the seat widgets a table layout would hand over, built
// in code at each seat's corner.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/Me.h"
#include "moduleDdz/logics/Player.h"
#include "moduleTable/logics/SeatHost.h"
#include "qapFW/logic/MediaTables.h"
#include "support/RecordingSeatHost.h"
#include "ui/UiTestEnv.h"

using TestHost = testutil::RecordingSeatHost;

// The widgets of one seat's corner, as the table layout places them.
inline void giveSeatWidgets(Player& seat, const engine::NodePtr& root, int dir) {
  using namespace engine;
  const Vec2 corner = dir == 0 ? Vec2(150, 510) : dir == 1 ? Vec2(1770, 830) : Vec2(150, 830);
  auto corners = Node::create();  // the head group's parent
  corners->setPosition(corner);
  root->addChild(corners, 4);
  auto group = Node::create();
  corners->addChild(group);
  seat.nodeimg = group;
  seat.spriteHeadImg = Sprite::create(kDefaultHeadImage);
  group->addChild(seat.spriteHeadImg);
  seat.btntouKuang = ControlButton::create();
  group->addChild(seat.btntouKuang, 1);
  seat.spriteimg = Sprite::create("images/YouXi/game_pic_nongmin.png");
  seat.spriteimg->setPosition(-52, 52);
  seat.spriteimg->setScale(0.591f);
  group->addChild(seat.spriteimg, 2);
  seat.spriteimgdizhu = Sprite::create("images/YouXi/game_pic_dizhu.png");
  seat.spriteimgdizhu->setVisible(false);
  group->addChild(seat.spriteimgdizhu, 2);
  seat.spriteVip = Sprite::create("images/VIP/viplbl1.png");
  seat.spriteVip->setPosition(0, -62);
  group->addChild(seat.spriteVip, 3);
  seat.labelPlayername = Label::create("", "Helvetica", 30);
  seat.labelPlayername->enableOutline(Color3B(20, 40, 20), 2);
  seat.labelPlayername->setPosition(0, -102);
  group->addChild(seat.labelPlayername, 3);
  if (dir == 0) {
    seat.lableUsericonmoney = Label::create("", "Helvetica", 30);
    seat.lableUsericonmoney->setTextColor(Color3B(255, 220, 90));
    seat.lableUsericonmoney->setPosition(0, -140);
    group->addChild(seat.lableUsericonmoney, 3);
  } else {
    seat.cardback = Sprite::create("images/YouXi/game_pic_paibei.png");
    seat.cardback->setPosition(dir == 1 ? -200.0f : 200.0f, -10);
    corners->addChild(seat.cardback, 1);
  }
  seat.meTip = Sprite::create("images/YouXi/game_pic_zhunbei.png");
  seat.meTip->setVisible(false);
  const Vec2 tipAt = dir == 0 ? Vec2(960, 700) : dir == 1 ? Vec2(1400, 830) : Vec2(520, 830);
  seat.meTip->setPosition(tipAt);
  root->addChild(seat.meTip, 5);
  seat.Clock = Node::create();
  seat.Clock->setPosition(dir == 0 ? Vec2(960, 640) : dir == 1 ? Vec2(1560, 650) : Vec2(360, 650));
  root->addChild(seat.Clock);
}

class TableTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    loadGameAnimationTable();
    host = std::make_unique<TestHost>(scene);
  }
  void TearDown() override {
    seats.clear();
    me.reset();
    host.reset();
    UiTest::TearDown();
  }
  // Steps the virtual clock by whole frames of 1/60 s.
  void advance(double seconds) { frame(int(seconds * 60 + 0.5)); }

  MePtr makeMe() {
    me = std::make_shared<Me>(host.get());
    me->Init(0);
    giveSeatWidgets(*me, host->root, 0);
    me->onEnterTransitionDidFinish();
    host->seats[0] = me.get();
    return me;
  }
  PlayerPtr makeSeat(int dir) {
    auto p = std::make_shared<Player>(host.get());
    p->Init(dir);
    giveSeatWidgets(*p, host->root, dir);
    p->onEnterTransitionDidFinish();
    seats.push_back(p);
    host->seats[dir] = p.get();
    return p;
  }

  std::unique_ptr<TestHost> host;
  MePtr me;
  std::vector<PlayerPtr> seats;
};

inline CCard card(int value, int color, int bao = 0) { return CCard{color, value, bao}; }

// A hand of n distinct cards in hand order: the jokers, then twos, aces, ...
inline std::vector<CCard> handOf(int n) {
  std::vector<CCard> out{card(16, 1), card(16, 0)};
  for (int v = 15; v >= 3 && int(out.size()) < n; --v) {
    for (int c = 3; c >= 0 && int(out.size()) < n; --c) out.push_back(card(v, c));
  }
  out.resize(size_t(n));
  return out;
}
