#pragma once
// The client as `ddz --env test` composes it (desktopMain on the headless
// stage with a virtual clock), its lobby on the local lobby server and its
// web services on the local web server, whose exchange, gift-code and
// promotion services each case sets up before it opens the page.
#include <memory>
#include <string>

#include "support/ComposedClient.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "moduleLobby/exchange/AwardExchangeScene.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/popups/YouXiTanChuLayer.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"

namespace exchangetest {

class ExchangeTest : public testutil::ComposedClientTest {
 protected:
  // Exchanges and rewards keep the lobby's books.
  ExchangeTest() { client.webKeepsLobbyBooks = true; }
  void SetUp() override {
    ComposedClientTest::SetUp();
    savedTestMode = IS_TEST_MODE;
    ASSERT_NO_FATAL_FAILURE(startWeb());
    web->set("activity", Json::array());
  }
  void TearDown() override {
    if (HasFailure()) printLastLines();
    IS_TEST_MODE = savedTestMode;
    platform::httpClient().cancelAll();
    ComposedClientTest::TearDown();
  }

  // `ddz --env test` until the player is logged in on the lobby page.
  void startClient(int width = 1280, int height = 720) {
    client.stageWidth = client.windowWidth = width;
    client.stageHeight = client.windowHeight = height;
    ASSERT_NO_FATAL_FAILURE(ComposedClientTest::startClient());
    // Past the login's own loads (pushes, activities), which raise nothing here.
    ioFrameUntil([] { return false; }, 40);
    advance(6);
  }
  bool webUntil(const std::function<bool()>& done, int maxFrames = 1200) { return ioFrameUntil(done, maxFrames); }
  // Lets the replies in flight arrive.
  void settle(int frames = 30) { ioFrameUntil([] { return false; }, frames); }

  std::shared_ptr<AwardExchangeScene> page() { return std::dynamic_pointer_cast<AwardExchangeScene>(currentView()); }
  std::shared_ptr<LobbyScene> lobbyView() { return std::dynamic_pointer_cast<LobbyScene>(currentView()); }
  std::shared_ptr<YouXiTanChuLayer> popUp() {
    auto* sm = SceneManager::current();
    auto p = sm ? sm->popUp(kYouXiTanChuLayer) : nullptr;
    return p ? std::dynamic_pointer_cast<YouXiTanChuLayer>(p->view) : nullptr;
  }
  void closePopUp() {
    if (auto p = popUp()) p->onPressClose();
    advance(0.2);
  }

  // Opens the page from the lobby's exchange button (or its promotion button).
  void openFromLobby(bool promotion = false) {
    auto view = lobbyView();
    ASSERT_TRUE(view);
    auto button = promotion ? view->node_bottom_tuiguang : view->btn_duihuan;
    ASSERT_TRUE(button && button->isVisible()) << (promotion ? "promotion" : "exchange") << " button";
    tapNode(button);
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kAwardExchangeScene; }, 3)) << currentPageName();
    advance(0.5);
    settle(60);
  }
  // The goods grid's table once it is there.
  std::shared_ptr<engine::TableView> table(const std::shared_ptr<engine::Node>& area) {
    return area ? std::dynamic_pointer_cast<engine::TableView>(area->getChildByTag(101)) : nullptr;
  }
  // A goods half of a grid row ("left" or "right").
  std::shared_ptr<engine::Node> goodsHalf(long row, const std::string& half) {
    auto t = table(page()->ticketExchangeTableViewReference);
    if (!t) return nullptr;
    // The first row shows at the top end, the later ones at the bottom end.
    t->setContentOffset(row == 0 ? t->minContainerOffset() : t->maxContainerOffset());
    auto cell = t->cellAtIndex(row);
    return cell ? cell->getChildByName(half) : nullptr;
  }
  std::string labelIn(const std::shared_ptr<engine::Node>& node, const std::string& name) {
    auto l = node ? std::dynamic_pointer_cast<engine::Label>(node->findDescendantByName(name)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  std::string text(const std::shared_ptr<engine::Label>& l) { return l ? l->getString() : "<none>"; }
  // Closes the message box the last exchange left, then taps a goods button.
  void pressGoods(long row, const std::string& half) {
    page()->realClosePopBox();
    frame();
    auto node = goodsHalf(row, half);
    ASSERT_TRUE(node) << row << half;
    auto button = std::dynamic_pointer_cast<engine::ControlButton>(node->findDescendantByName("exchangeButton0"));
    ASSERT_TRUE(button);
    tapNode(button);
    settle(40);
  }
  static bool shown(const std::shared_ptr<engine::Node>& n) {
    for (auto p = n.get(); p; p = p->getParent())
      if (!p->isVisible()) return false;
    return n != nullptr;
  }

  std::optional<int> savedTestMode;
};

}  // namespace exchangetest
