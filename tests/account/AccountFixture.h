#pragma once
// The account screens in the client exactly as `ddz` composes it
// (desktopMain with the test environment on a local lobby and web server):
// the servers, the test account as a test wants it, the login, and helpers
// for the safe box's boxes.
#include "support/ComposedClient.h"
#include "engine/EditBox.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/account/PersonalScene.h"
#include "moduleLobby/account/SafeScene.h"
#include "moduleLobby/popups/YouXiTanChuLayer.h"
#include "peer/AccountBook.h"
#include "peer/PeerPackets.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"

namespace accounttest {

constexpr const char* kPassword = "246813";
constexpr const char* kPhone = "13912345678";

class AccountTest : public testutil::ComposedClientTest {
 protected:
  AccountTest() {
    client.webBases = {"login", "pay", "web"};
    // The two halves share the account book, as in ddz-peer.
    client.sharedAccountBook = true;
  }
  // The servers, the account as the test wants it and the client logged in
  // on the lobby page.
  void login(int vipLevel, int64_t money, bool bound = false, int64_t inBox = 0) {
    // Nothing over the lobby: no sign-in pop-up, no standing offer.
    beforeStart = [this, vipLevel, money, bound, inBox] {
      if (beforeLogin) beforeLogin();
      auto* a = peer->account(guid());
      ASSERT_TRUE(a);
      a->vip["level_"] = vipLevel;
      a->money = money;
      a->safeAmount = inBox;
      if (bound) {
        a->safePassword = kPassword;
        a->safePhone = kPhone;
      }
    };
    ASSERT_NO_FATAL_FAILURE(startClient());
    settleWeb();
    advance(0.5);
    // The lobby's VIP level comes with the server's VIP notice.
    ASSERT_TRUE(peer->push(guid(), ddzpeer::with("pt_lc_send_vip_data_change_not", {{"vipLevel", vipLevel},
                                                                                    {"vipRate", 0},
                                                                                    {"nextVipneedMoney", 30},
                                                                                    {"param_", 0}})));
    ASSERT_TRUE(frameUntil([&] { return lobby().vipLevel() == vipLevel; }, 3));
  }
  // A callback of the lobby page, run as its button does.
  void lobbyButton(const std::string& name) {
    auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(lobbyView);
    const auto* cb = lobbyView->findCallback(name);
    ASSERT_TRUE(cb) << name;
    (*cb)(nullptr, 0);
  }
  // Logged in, then the safe-box scene opened from the lobby's safe button.
  void open(int vipLevel, int64_t money, bool bound = false, int64_t inBox = 0) {
    ASSERT_NO_FATAL_FAILURE(login(vipLevel, money, bound, inBox));
    auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(lobbyView);
    const auto* safe = lobbyView->findCallback("onPressSafe");
    ASSERT_TRUE(safe);
    (*safe)(nullptr, 0);
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kSafeScene; }, 3)) << currentPageName();
    view = std::dynamic_pointer_cast<SafeScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(view);
    ASSERT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_get_safe_data_req") > 0; }, 3));
    advance(0.3);
  }
  ddzpeer::LobbyPeer::Account& account() { return *peer->account(std::stoll(gapAccount().pid)); }
  SafeSceneCtrller& ctrl() { return *std::dynamic_pointer_cast<SafeSceneCtrller>(view->ctrller); }
  template <class P>
  std::shared_ptr<P> pop() const {
    return std::dynamic_pointer_cast<P>(hostView()->currentPopBox);
  }
  // The text of the open progress or result box ("" when none is open).
  std::string boxText() const {
    auto box = pop<SafeOperateProgress>();
    if (!box) return "";
    if (box->labelPop2Result && box->labelPop2Result->isVisible()) return box->labelPop2Result->getString();
    if (box->labelPop2Progress && box->labelPop2Progress->isVisible()) return box->labelPop2Progress->getString();
    return "";
  }
  // Waits for the result box that follows a progress box.
  std::string resultText(double seconds = 3) {
    frameUntil([&] { auto b = pop<SafeOperateProgress>(); return b && !b->isProgress(); }, seconds);
    return boxText();
  }
  void press(const std::shared_ptr<engine::Node>& n) { tap(n); }
  // Types text into a box as a player does: a tap, the keys, the end.
  void type(const std::shared_ptr<engine::EditBox>& box, const std::string& text) {
    ASSERT_TRUE(box);
    tapNode(box);
    box->setText("");
    box->insertText(text);
    box->endEditing();
    frame();
  }
  // Closes the open result box, as a touch outside it does.
  void dismiss() {
    hostView()->closePopBox();
    advance(0.2);
  }
  bool enabled(const std::shared_ptr<engine::Control>& c) const { return c && c->isEnabled(); }
  bool shown(const std::shared_ptr<engine::Node>& n) const { return n && n->isVisible(); }

  // Waits for the personal centre's page after the press that opens it, and
  // for its first requests.
  void awaitPersonal() {
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kPersonalScene; }, 3)) << currentPageName();
    personal = std::dynamic_pointer_cast<PersonalScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(personal);
    ioFrameUntil([] { return platform::httpClient().activeCount() == 0; }, 200);
    advance(0.3);
  }

  // The page that hosts the safe box's pop-ups: the safe-box scene, else the personal centre.
  SafeHostView* hostView() const { return view ? static_cast<SafeHostView*>(view.get()) : personal.get(); }

  std::shared_ptr<SafeScene> view;
  std::shared_ptr<PersonalScene> personal;
  // Runs once the servers stand, before the client starts.
  std::function<void()> beforeLogin;
};


}  // namespace accounttest
