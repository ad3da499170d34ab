// The safe-box scene in the client exactly as `ddz` composes it (desktopMain
// with the test environment on a local lobby and web server), opened from
// the lobby's safe button: deposits, withdrawals, the binding dialog, the
// history, the change of password, the recovery by SMS, every answer code's
// text, the time-out and a late answer, with no password or phone digits in
// the log.
#include <fstream>

#include "ctrl/CtrlFixture.h"
#include "engine/EditBox.h"
#include "moduleLobby/logics/LobbyRouter.h"
#include "moduleLobby/views/LobbyScene.h"
#include "moduleLobby/views/SafeScene.h"
#include "moduleLobby/views/YouXiTanChuLayer.h"
#include "peer/PeerPackets.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"

namespace accounttest {
namespace {

constexpr const char* kPassword = "246813";
constexpr const char* kPhone = "13912345678";

class SafeSceneTest : public ctrltest::CtrlTest {
 protected:
  void TearDown() override {
    setSettingsFolder("");
    ctrltest::CtrlTest::TearDown();
    web.reset();
  }
  void writeSettings() {
    const std::string dir = tmp.path() + "/settings";
    platform::makeFolder(dir);
    for (const char* name : {"config.json", "keys.json", "test_accounts.json"}) {
      auto text = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/settings/" + name);
      ASSERT_TRUE(text) << name;
      if (std::string(name) == "config.json") {
        Json cfg = *parseJson(*text);
        Json& env = cfg["environments"]["test"];
        env["lobbyHost"] = "127.0.0.1";
        env["lobbyPort"] = std::to_string(peer->port());
        for (const char* base : {"login", "pay", "web"}) env[base] = web->url("/" + std::string(base) + "/");
        text = cfg.dump();
      }
      std::ofstream(dir + "/" + name) << *text;
    }
    setSettingsFolder(dir);
  }
  // The servers, the account as the test wants it, the client logged in, and
  // the safe-box scene opened from the lobby's safe button.
  void open(int vipLevel, int64_t money, bool bound = false, int64_t inBox = 0) {
    testutil::stopHeadless();
    ASSERT_TRUE(testutil::startHeadless(1280, 720));
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    auto* a = peer->account(std::stoll(gapAccount().pid));
    ASSERT_TRUE(a);
    a->vip["level_"] = vipLevel;
    a->money = money;
    a->safeAmount = inBox;
    if (bound) {
      a->safePassword = kPassword;
      a->safePhone = kPhone;
    }
    AppOptions o;
    o.env = ENV_TEST;
    o.verbose = true;
    desktopMain(o);
    ASSERT_TRUE(gBaseLogic);
    ASSERT_TRUE(frameUntil([&] { return lobby().userHasLogined() && currentPageName() == "LobbyScene"; }, 30))
        << currentPageName();
    ioFrameUntil([] { return platform::httpClient().activeCount() == 0; }, 200);
    advance(0.5);
    // The lobby's VIP level comes with the server's VIP notice.
    ASSERT_TRUE(peer->push(a->guid, ddzpeer::with("pt_lc_send_vip_data_change_not", {{"vipLevel", vipLevel},
                                                                                       {"vipRate", 0},
                                                                                       {"nextVipneedMoney", 30},
                                                                                       {"param_", 0}})));
    ASSERT_TRUE(frameUntil([&] { return lobby().vipLevel() == vipLevel; }, 3));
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
  LobbyLogic& lobby() { return *gBaseLogic->lobbyLogic; }
  ddzpeer::LobbyPeer::Account& account() { return *peer->account(std::stoll(gapAccount().pid)); }
  SafeSceneCtrller& ctrl() { return *std::dynamic_pointer_cast<SafeSceneCtrller>(view->ctrller); }
  template <class P>
  std::shared_ptr<P> pop() const {
    return std::dynamic_pointer_cast<P>(view->currentPopBox);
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
  void press(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tapNode(n);
    frame();
  }
  void shot(const std::string& name) {
    platform::makeFolder(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }
  // Closes the open result box, as a touch outside it does.
  void dismiss() {
    view->closePopBox();
    advance(0.2);
  }
  bool enabled(const std::shared_ptr<engine::Control>& c) const { return c && c->isEnabled(); }
  bool shown(const std::shared_ptr<engine::Node>& n) const { return n && n->isVisible(); }

  std::unique_ptr<ddzpeer::WebPeer> web;
  std::shared_ptr<SafeScene> view;
};

// A VIP player with a bound phone stores 30,000 of 35,000 coins and takes
// 10,000 back with the password; both labels and the lobby's coins follow,
// and the history lists both moves.
TEST_F(SafeSceneTest, ABoundVipPlayerStoresAndTakesCoins) {
  ASSERT_NO_FATAL_FAILURE(open(1, 35000, true));
  EXPECT_EQ(view->labelCurrentMoney->getString(), "35000");
  EXPECT_EQ(view->labelSafeMoney->getString(), "0");
  EXPECT_FALSE(shown(view->btnVip));
  // The slider runs 0 to 3 steps; plus stops at 30,000, minus at 0.
  ASSERT_TRUE(view->inSlider && view->inSlider->isEnabled());
  EXPECT_EQ(view->inSlider->getMaximumValue(), 3);
  EXPECT_FALSE(enabled(view->btnSaveSub));
  EXPECT_FALSE(enabled(view->btnSave));
  for (int i = 0; i < 4; ++i) press(view->btnSaveAdd);
  EXPECT_EQ(view->labelSaveMoney->getString(), "30000");
  EXPECT_FALSE(enabled(view->btnSaveAdd));
  EXPECT_TRUE(enabled(view->btnSaveSub));
  shot("safe_deposit.png");
  press(view->btnSave);
  EXPECT_EQ(boxText(), "正在存入金币，请稍后...");
  EXPECT_EQ(resultText(), "存入成功");
  ASSERT_TRUE(frameUntil([&] { return view->labelSafeMoney->getString() == "30000"; }, 3));
  EXPECT_EQ(view->labelCurrentMoney->getString(), "5000");
  EXPECT_EQ(lobby().coins(), 5000);
  EXPECT_EQ(view->labelSaveMoney->getString(), "0");
  EXPECT_FALSE(view->inSlider->isEnabled());  // 5,000 left: nothing to store
  // Withdrawal: a wrong password is refused and stays in its box.
  dismiss();
  press(view->outItem);
  ASSERT_TRUE(shown(view->outLayer));
  EXPECT_FALSE(shown(view->inLayer));
  press(view->btnOutAdd);
  EXPECT_EQ(view->labelRemoveMoney->getString(), "10000");
  view->outEditbox->setText("111111");
  press(view->btnOut);
  EXPECT_EQ(boxText(), "正在取出金币，请稍后...");
  EXPECT_EQ(resultText(), "取现密码有误");
  EXPECT_EQ(view->outEditbox->getText(), "111111");
  dismiss();
  view->outEditbox->setText(kPassword);
  press(view->btnOut);
  EXPECT_EQ(resultText(), "领取成功");
  ASSERT_TRUE(frameUntil([&] { return view->labelSafeMoney->getString() == "20000"; }, 3));
  EXPECT_EQ(view->labelCurrentMoney->getString(), "15000");
  EXPECT_EQ(view->outEditbox->getText(), "");
  EXPECT_EQ(account().money, 15000);
  // History: the progress box closes and two rows list the moves.
  dismiss();
  press(view->recordItem);
  EXPECT_EQ(boxText(), "正在获取数据，请稍后...");
  ASSERT_TRUE(frameUntil([&] { return view->tabView != nullptr; }, 3));
  advance(0.2);
  EXPECT_FALSE(view->currentPopBox);
  EXPECT_TRUE(onScreen("存入"));
  EXPECT_TRUE(onScreen("取现"));
  EXPECT_TRUE(onScreen(SafeScene::historyTime(int64_t(std::time(nullptr))).substr(0, 10)));
  shot("safe_history.png");
  // The password never reaches the log, in either direction.
  EXPECT_FALSE(logged(kPassword));
  EXPECT_FALSE(logged("111111"));
  EXPECT_TRUE(logged("pt_cl_remove_safe_amount_req"));
  // Back returns to the lobby.
  ASSERT_TRUE(view->findCallback("onPressBack"));
  (*view->findCallback("onPressBack"))(nullptr, 0);
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));
}

// A VIP player without a phone: Save opens the binding dialog, whose checks
// show the first failing box's tip; a valid entry binds, the safe data come
// again and the next Save goes to the server. Neither digits nor the phone
// reach the log.
TEST_F(SafeSceneTest, TheBindingDialogChecksItsBoxesAndBinds) {
  ASSERT_NO_FATAL_FAILURE(open(2, 20000));
  press(view->btnSaveAdd);
  press(view->btnSave);
  auto dialog = pop<SafeBindDialog>();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->editbox1 && dialog->editbox2 && dialog->editbox3);
  EXPECT_EQ(dialog->editbox1->getInputFlag(), engine::EditBoxInputFlag::Password);
  EXPECT_EQ(dialog->editbox3->getInputFlag(), engine::EditBoxInputFlag::Sensitive);
  struct Case {
    const char *one, *two, *three;
    int tip;
  } cases[] = {{"12345", "12345", kPhone, 1},
               {"12a456", "12a456", kPhone, 1},
               {"123456", "654321", kPhone, 2},
               {"123456", "123456", "1391234567", 3}};
  for (const auto& c : cases) {
    dialog->editbox1->setText(c.one);
    dialog->editbox2->setText(c.two);
    dialog->editbox3->setText(c.three);
    for (auto& l : {dialog->labelBindTip1, dialog->labelBindTip2, dialog->labelBindTip3}) l->setVisible(false);
    dialog->onPressBindAffirm();
    EXPECT_EQ(shown(dialog->labelBindTip1), c.tip == 1) << c.one;
    EXPECT_EQ(shown(dialog->labelBindTip2), c.tip == 2) << c.two;
    EXPECT_EQ(shown(dialog->labelBindTip3), c.tip == 3) << c.three;
    // The return key in box 2 tells the mismatch too.
    if (c.tip == 2) {
      dialog->onBoxEvent(2, "return");
      EXPECT_TRUE(shown(dialog->labelBindTip2));
      EXPECT_FALSE(shown(dialog->sptBindTip2));
    }
  }
  frame();
  EXPECT_EQ(peer->requestCount("pt_cl_set_password_safe_req"), 0u);
  shot("safe_bind_dialog.png");
  dialog->editbox1->setText(kPassword);
  dialog->editbox2->setText(kPassword);
  dialog->editbox3->setText(kPhone);
  dialog->onBoxEvent(3, "return");
  EXPECT_TRUE(shown(dialog->sptBindTip3));
  const size_t dataAsked = peer->requestCount("pt_cl_get_safe_data_req");
  press(dialog->btnAffirm);
  EXPECT_EQ(boxText(), "正在绑定手机号，请稍后...");
  EXPECT_EQ(resultText(), "成功");
  ASSERT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_get_safe_data_req") > dataAsked; }, 3));
  EXPECT_EQ(account().safePhone, kPhone);
  advance(0.3);
  EXPECT_EQ(asInt64(ctrl().data["isBindMobile_"]), 1);
  dismiss();
  press(view->btnSaveAdd);
  press(view->btnSave);
  EXPECT_EQ(resultText(), "存入成功");
  EXPECT_FALSE(logged(kPassword));
  EXPECT_FALSE(logged(kPhone));
  for (const auto& l : logLines)
    if (l.find(kPhone) != std::string::npos) ADD_FAILURE() << l;
}

// A VIP-0 player: Save offers VIP through the generic pop-up; withdrawal
// and the change of password go to the server without a phone, an empty
// password answered -3.
TEST_F(SafeSceneTest, AVipZeroPlayerIsOfferedVipAndTheServerDecidesTheRest) {
  ASSERT_NO_FATAL_FAILURE(open(0, 20000, false, 50000));
  EXPECT_TRUE(shown(view->btnVip));
  EXPECT_TRUE(shown(view->labelVipTip));
  press(view->btnSaveAdd);
  press(view->btnSave);
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kYouXiTanChuLayer); }, 3));
  EXPECT_TRUE(onScreen("购买VIP"));
  auto generic = std::dynamic_pointer_cast<YouXiTanChuLayer>(SceneManager::current()->popUp(kYouXiTanChuLayer)->view);
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic->type, 4);
  SceneManager::current()->removePopUp(kYouXiTanChuLayer);
  advance(0.3);
  EXPECT_EQ(peer->requestCount("pt_cl_store_safe_amount_req"), 0u);
  press(view->outItem);
  press(view->btnOutAdd);
  press(view->btnOut);
  EXPECT_EQ(resultText(), "取现密码有误");
  EXPECT_EQ(getString(peer->lastRequest("pt_cl_remove_safe_amount_req"), "password_"), "");
  dismiss();
  press(view->modifyItem);
  view->modifyEditbox1->setText("000000");
  view->modifyEditbox2->setText("135790");
  view->modifyEditbox3->setText("135790");
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(boxText(), "正在获取数据，请稍后...");
  // The server has no password for this box: -1.
  EXPECT_EQ(resultText(), "未知错误");
}

// 9,999 coins: nothing to store, the slider and all three buttons disabled.
TEST_F(SafeSceneTest, BelowOneStepTheDepositSliderStaysDisabled) {
  ASSERT_NO_FATAL_FAILURE(open(1, 9999, true));
  EXPECT_FALSE(view->inSlider->isEnabled());
  EXPECT_EQ(view->labelSaveMoney->getString(), "0");
  EXPECT_FALSE(enabled(view->btnSave));
  EXPECT_FALSE(enabled(view->btnSaveSub));
  EXPECT_FALSE(enabled(view->btnSaveAdd));
  press(view->btnSave);
  EXPECT_FALSE(view->currentPopBox);
  EXPECT_EQ(peer->requestCount("pt_cl_store_safe_amount_req"), 0u);
  // An empty history reads "记录为空".
  press(view->recordItem);
  EXPECT_EQ(resultText(), "记录为空");
}

// Every refusal's text, from the server's own codes.
TEST_F(SafeSceneTest, EveryAnswerCodeShowsItsText) {
  ASSERT_NO_FATAL_FAILURE(open(1, 40000, true, 40000));
  struct Case {
    const char* request;
    int ret;
    const char* text;
  } deposits[] = {{"pt_cl_store_safe_amount_req", -1, "未知错误"},
                  {"pt_cl_store_safe_amount_req", -2, "存入金额有误"},
                  {"pt_cl_store_safe_amount_req", -3, "非VIP用户不能存入"},
                  {"pt_cl_store_safe_amount_req", -4, "您正在游戏中,无法存取金币!请游戏结束后再尝试。"},
                  {"pt_cl_store_safe_amount_req", -9, "未知错误"}};
  for (const auto& c : deposits) {
    peer->safeForced = {{c.request, c.ret}};
    press(view->btnSaveAdd);
    press(view->btnSave);
    EXPECT_EQ(resultText(), c.text) << c.ret;
    view->closePopBox();
    advance(0.2);
  }
  press(view->outItem);
  Case withdrawals[] = {{"pt_cl_remove_safe_amount_req", -1, "您正在游戏中,无法存取金币!\n请游戏结束后再尝试。"},
                        {"pt_cl_remove_safe_amount_req", -2, "取出金额有误"},
                        {"pt_cl_remove_safe_amount_req", -3, "取现密码有误"}};
  for (const auto& c : withdrawals) {
    peer->safeForced = {{c.request, c.ret}};
    press(view->btnOutAdd);
    press(view->btnOut);
    EXPECT_EQ(resultText(), c.text) << c.ret;
    view->closePopBox();
    advance(0.2);
  }
  // The change of password: -2 empties only the old password.
  press(view->modifyItem);
  peer->safeForced = {{"pt_cl_modify_password_safe_req", -2}};
  view->modifyEditbox1->setText("999999");
  view->modifyEditbox2->setText("135790");
  view->modifyEditbox3->setText("135790");
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(resultText(), "原密码有误");
  EXPECT_EQ(view->modifyEditbox1->getText(), "");
  EXPECT_EQ(view->modifyEditbox2->getText(), "135790");
  EXPECT_FALSE(shown(view->sptModifyTip1));
  // A real change: done, the panel is reset.
  peer->safeForced.clear();
  dismiss();
  view->modifyEditbox1->setText(kPassword);
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(resultText(), "修改成功");
  EXPECT_EQ(account().safePassword, "135790");
  EXPECT_EQ(view->modifyEditbox2->getText(), "");
  EXPECT_FALSE(view->modifyEditbox2->isEnabled());
  // The set-password answers, mapped; the safe data come again after each.
  Case sets[] = {{"pt_cl_set_password_safe_req", 0, "成功"},
                 {"pt_cl_set_password_safe_req", -1, "设置失败"},
                 {"pt_cl_set_password_safe_req", -2, "输入格式有误"},
                 {"pt_cl_set_password_safe_req", -3, "未知错误"}};
  for (const auto& c : sets) {
    const size_t asked = peer->requestCount("pt_cl_get_safe_data_req");
    view->closePopBox();
    advance(0.2);
    ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_set_password_safe_ack", {{"ret_", c.ret}})));
    EXPECT_EQ(resultText(), c.text) << c.ret;
    EXPECT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_get_safe_data_req") > asked; }, 3)) << c.ret;
  }
  EXPECT_FALSE(logged("999999"));
  EXPECT_FALSE(logged("135790"));
}

// No answer in 5 s ends in the time-out box, which a touch closes; an answer
// that comes later still shows its own result in its place.
TEST_F(SafeSceneTest, AMissingAnswerTimesOutAndALateOneStillShows) {
  ASSERT_NO_FATAL_FAILURE(open(1, 20000, true));
  peer->safeSilent = {"pt_cl_store_safe_amount_req"};
  press(view->btnSaveAdd);
  press(view->btnSave);
  advance(4.5);
  EXPECT_EQ(boxText(), "正在存入金币，请稍后...");
  advance(0.7);
  EXPECT_EQ(boxText(), "操作失败,网络超时");
  shot("safe_timeout.png");
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_store_safe_amount_ack", {{"ret_", 0}})));
  EXPECT_TRUE(frameUntil([&] { return boxText() == "存入成功"; }, 3)) << boxText();
  // A result box closes on a touch outside it.
  tapNode(view->labelCurrentMoney);
  advance(0.3);
  EXPECT_FALSE(view->currentPopBox);
}

// The recovery dialog: a short number is refused on the spot; an eleven-digit
// one goes to the web service, signed, and its result shows; the ticket and
// the signature stay out of the log.
TEST_F(SafeSceneTest, ThePasswordIsRecoveredBySms) {
  ASSERT_NO_FATAL_FAILURE(open(1, 20000, true));
  press(view->outItem);
  press(view->rootNode->findDescendantByName("btnGetPassword"));
  auto dialog = pop<SafeGetPasswordDialog>();
  ASSERT_TRUE(dialog && dialog->editbox);
  dialog->editbox->setText("1391234567");
  dialog->onPressGetPasswordAffirm();
  EXPECT_EQ(dialog->editbox->getText(), "");
  EXPECT_TRUE(onScreen("请输入正确的手机号"));
  advance(0.2);
  struct Case {
    Json result;
    const char* text;
  } cases[] = {{0, "已发送短信,请查收"}, {-2, "手机号与绑定手机号不一致"}, {"-4", "设置失败"}, {1, "未知错误"}};
  for (const auto& c : cases) {
    web->set("safeRecovery", c.result);
    view->showGetPasswordDialog();
    dialog = pop<SafeGetPasswordDialog>();
    ASSERT_TRUE(dialog);
    dialog->editbox->setText(kPhone);
    press(dialog->btnAffirm);
    EXPECT_EQ(boxText(), "正在处理，请稍后...");
    ASSERT_TRUE(ioFrameUntil([&] { auto b = pop<SafeOperateProgress>(); return b && !b->isProgress(); }, 400));
    EXPECT_EQ(boxText(), c.text) << c.result.dump();
  }
  EXPECT_EQ(web->count("/web/get/casino/safepassword"), 4u);
  EXPECT_EQ(web->badSignatures(), 0u);
  EXPECT_EQ(web->last("/web/get/casino/safepassword").params["phoneno"], kPhone);
  EXPECT_FALSE(logged(gapAccount().ticket));
  EXPECT_FALSE(logged(web->last("/web/get/casino/safepassword").params["signMsg"]));
  EXPECT_FALSE(logged(kPhone));
  // No reply with a result: the progress box's time-out answers.
  web->set("safeRecovery", "none");
  view->showGetPasswordDialog();
  pop<SafeGetPasswordDialog>()->editbox->setText(kPhone);
  press(pop<SafeGetPasswordDialog>()->btnAffirm);
  ioFrameUntil([&] { return web->count("/web/get/casino/safepassword") == 5; }, 400);
  advance(5.2);
  EXPECT_EQ(boxText(), "操作失败,网络超时");
}

}  // namespace
}  // namespace accounttest
