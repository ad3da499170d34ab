// The safe-box scene in the client exactly as `ddz` composes it (desktopMain
// with the test environment on a local lobby and web server), opened from
// the lobby's safe button: deposits, withdrawals, the binding dialog, the
// history, the change of password, the recovery by SMS, every answer code's
// text, the time-out and a late answer, with no password or phone digits in
// the log.
#include "account/AccountFixture.h"

namespace accounttest {
namespace {

using SafeSceneTest = AccountTest;

// A VIP player with a bound phone stores 30,000 of 35,000 coins and takes
// 10,000 back with the password; both labels and the lobby's coins follow,
// and the history lists both moves.
TEST_F(SafeSceneTest, ABoundVipPlayerStoresAndTakesCoins) {
  ASSERT_NO_FATAL_FAILURE(open(1, 35000, true));
  EXPECT_EQ(view->panels.labelCurrentMoney->getString(), "35000");
  EXPECT_EQ(view->panels.labelSafeMoney->getString(), "0");
  EXPECT_FALSE(shown(view->panels.btnVip));
  // The slider runs 0 to 3 steps; plus stops at 30,000, minus at 0.
  ASSERT_TRUE(view->panels.inSlider && view->panels.inSlider->isEnabled());
  EXPECT_EQ(view->panels.inSlider->getMaximumValue(), 3);
  EXPECT_FALSE(enabled(view->panels.btnSaveSub));
  EXPECT_FALSE(enabled(view->panels.btnSave));
  for (int i = 0; i < 4; ++i) press(view->panels.btnSaveAdd);
  EXPECT_EQ(view->panels.labelSaveMoney->getString(), "30000");
  EXPECT_FALSE(enabled(view->panels.btnSaveAdd));
  EXPECT_TRUE(enabled(view->panels.btnSaveSub));
  shot("safe_deposit.png");
  press(view->panels.btnSave);
  EXPECT_EQ(boxText(), "正在存入金币，请稍后...");
  EXPECT_EQ(resultText(), "存入成功");
  ASSERT_TRUE(frameUntil([&] { return view->panels.labelSafeMoney->getString() == "30000"; }, 3));
  EXPECT_EQ(view->panels.labelCurrentMoney->getString(), "5000");
  EXPECT_EQ(lobby().coins(), 5000);
  EXPECT_EQ(view->panels.labelSaveMoney->getString(), "0");
  EXPECT_FALSE(view->panels.inSlider->isEnabled());  // 5,000 left: nothing to store
  // Withdrawal: a wrong password is refused and stays in its box.
  dismiss();
  press(view->panels.outItem);
  ASSERT_TRUE(shown(view->panels.outLayer));
  EXPECT_FALSE(shown(view->panels.inLayer));
  press(view->panels.btnOutAdd);
  EXPECT_EQ(view->panels.labelRemoveMoney->getString(), "10000");
  view->panels.outEditbox->setText("111111");
  press(view->panels.btnOut);
  EXPECT_EQ(boxText(), "正在取出金币，请稍后...");
  EXPECT_EQ(resultText(), "取现密码有误");
  EXPECT_EQ(view->panels.outEditbox->getText(), "111111");
  dismiss();
  view->panels.outEditbox->setText(kPassword);
  press(view->panels.btnOut);
  EXPECT_EQ(resultText(), "领取成功");
  ASSERT_TRUE(frameUntil([&] { return view->panels.labelSafeMoney->getString() == "20000"; }, 3));
  EXPECT_EQ(view->panels.labelCurrentMoney->getString(), "15000");
  EXPECT_EQ(view->panels.outEditbox->getText(), "");
  EXPECT_EQ(account().money, 15000);
  // History: the progress box closes and two rows list the moves.
  dismiss();
  press(view->panels.recordItem);
  EXPECT_EQ(boxText(), "正在获取数据，请稍后...");
  ASSERT_TRUE(frameUntil([&] { return view->panels.tabView != nullptr; }, 3));
  advance(0.2);
  EXPECT_FALSE(view->currentPopBox);
  EXPECT_TRUE(onScreen("存入"));
  EXPECT_TRUE(onScreen("取现"));
  EXPECT_TRUE(onScreen(SafePanels::historyTime(int64_t(std::time(nullptr))).substr(0, 10)));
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
  press(view->panels.btnSaveAdd);
  press(view->panels.btnSave);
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
  press(view->panels.btnSaveAdd);
  press(view->panels.btnSave);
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
  EXPECT_TRUE(shown(view->panels.btnVip));
  EXPECT_TRUE(shown(view->panels.labelVipTip));
  press(view->panels.btnSaveAdd);
  press(view->panels.btnSave);
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kYouXiTanChuLayer); }, 3));
  EXPECT_TRUE(onScreen("购买VIP"));
  auto generic = std::dynamic_pointer_cast<YouXiTanChuLayer>(SceneManager::current()->popUp(kYouXiTanChuLayer)->view);
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic->type, 4);
  SceneManager::current()->removePopUp(kYouXiTanChuLayer);
  advance(0.3);
  EXPECT_EQ(peer->requestCount("pt_cl_store_safe_amount_req"), 0u);
  press(view->panels.outItem);
  press(view->panels.btnOutAdd);
  press(view->panels.btnOut);
  EXPECT_EQ(resultText(), "取现密码有误");
  EXPECT_EQ(getString(peer->lastRequest("pt_cl_remove_safe_amount_req"), "password_"), "");
  dismiss();
  press(view->panels.modifyItem);
  view->panels.modifyEditbox1->setText("000000");
  view->panels.modifyEditbox2->setText("135790");
  view->panels.modifyEditbox3->setText("135790");
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(boxText(), "正在获取数据，请稍后...");
  // The server has no password for this box: -1.
  EXPECT_EQ(resultText(), "未知错误");
}

// 9,999 coins: nothing to store, the slider and all three buttons disabled.
TEST_F(SafeSceneTest, BelowOneStepTheDepositSliderStaysDisabled) {
  ASSERT_NO_FATAL_FAILURE(open(1, 9999, true));
  EXPECT_FALSE(view->panels.inSlider->isEnabled());
  EXPECT_EQ(view->panels.labelSaveMoney->getString(), "0");
  EXPECT_FALSE(enabled(view->panels.btnSave));
  EXPECT_FALSE(enabled(view->panels.btnSaveSub));
  EXPECT_FALSE(enabled(view->panels.btnSaveAdd));
  press(view->panels.btnSave);
  EXPECT_FALSE(view->currentPopBox);
  EXPECT_EQ(peer->requestCount("pt_cl_store_safe_amount_req"), 0u);
  // An empty history reads "记录为空".
  press(view->panels.recordItem);
  EXPECT_EQ(resultText(), "记录为空");
}

// Exactly one step: 10,000 on hand and 10,000 in the box enable both
// sliders, and each plus button offers that one step, then stops.
TEST_F(SafeSceneTest, ExactlyOneStepOfCoinsCanBeMoved) {
  ASSERT_NO_FATAL_FAILURE(open(1, 10000, true, 10000));
  auto& p = view->panels;
  ASSERT_TRUE(frameUntil([&] { return p.labelCurrentMoney->getString() == "10000"; }, 3));
  EXPECT_TRUE(p.inSlider->isEnabled());
  EXPECT_TRUE(enabled(p.btnSaveAdd));
  press(p.btnSaveAdd);
  EXPECT_EQ(p.labelSaveMoney->getString(), "10000");
  EXPECT_TRUE(enabled(p.btnSave));
  EXPECT_FALSE(enabled(p.btnSaveAdd));
  press(p.outItem);
  EXPECT_TRUE(p.outSlider->isEnabled());
  EXPECT_TRUE(enabled(p.btnOutAdd));
  press(p.btnOutAdd);
  EXPECT_EQ(p.labelRemoveMoney->getString(), "10000");
  EXPECT_TRUE(enabled(p.btnOut));
  EXPECT_FALSE(enabled(p.btnOutAdd));
}

// A game left running: Save shows the in-game text at once and sends nothing.
TEST_F(SafeSceneTest, ADepositWhileALeftGameRunsIsRefusedOnThePage) {
  ASSERT_NO_FATAL_FAILURE(open(1, 40000, true));
  lobby().sessionMarks().leftRunningGame(0);
  press(view->panels.btnSaveAdd);
  press(view->panels.btnSave);
  EXPECT_TRUE(onScreen("您正在游戏中,无法存取金币!请游戏结束后再尝试。"));
  advance(0.5);
  EXPECT_EQ(peer->requestCount("pt_cl_store_safe_amount_req"), 0u);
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
    press(view->panels.btnSaveAdd);
    press(view->panels.btnSave);
    EXPECT_EQ(resultText(), c.text) << c.ret;
    view->closePopBox();
    advance(0.2);
  }
  press(view->panels.outItem);
  Case withdrawals[] = {{"pt_cl_remove_safe_amount_req", -1, "您正在游戏中,无法存取金币!\n请游戏结束后再尝试。"},
                        {"pt_cl_remove_safe_amount_req", -2, "取出金额有误"},
                        {"pt_cl_remove_safe_amount_req", -3, "取现密码有误"}};
  for (const auto& c : withdrawals) {
    peer->safeForced = {{c.request, c.ret}};
    press(view->panels.btnOutAdd);
    press(view->panels.btnOut);
    EXPECT_EQ(resultText(), c.text) << c.ret;
    view->closePopBox();
    advance(0.2);
  }
  // The change of password: -2 empties only the old password.
  press(view->panels.modifyItem);
  peer->safeForced = {{"pt_cl_modify_password_safe_req", -2}};
  view->panels.modifyEditbox1->setText("999999");
  view->panels.modifyEditbox2->setText("135790");
  view->panels.modifyEditbox3->setText("135790");
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(resultText(), "原密码有误");
  EXPECT_EQ(view->panels.modifyEditbox1->getText(), "");
  EXPECT_EQ(view->panels.modifyEditbox2->getText(), "135790");
  EXPECT_FALSE(shown(view->panels.sptModifyTip1));
  // A real change: done, the panel is reset.
  peer->safeForced.clear();
  dismiss();
  view->panels.modifyEditbox1->setText(kPassword);
  press(view->rootNode->findDescendantByName("btnModifyAffirm"));
  EXPECT_EQ(resultText(), "修改成功");
  EXPECT_EQ(account().safePassword, "135790");
  EXPECT_EQ(view->panels.modifyEditbox2->getText(), "");
  EXPECT_FALSE(view->panels.modifyEditbox2->isEnabled());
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
  press(view->panels.btnSaveAdd);
  press(view->panels.btnSave);
  advance(4.5);
  EXPECT_EQ(boxText(), "正在存入金币，请稍后...");
  advance(0.7);
  EXPECT_EQ(boxText(), "操作失败,网络超时");
  shot("safe_timeout.png");
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_store_safe_amount_ack", {{"ret_", 0}})));
  EXPECT_TRUE(frameUntil([&] { return boxText() == "存入成功"; }, 3)) << boxText();
  // A result box closes on a touch outside it.
  tapNode(view->panels.labelCurrentMoney);
  advance(0.3);
  EXPECT_FALSE(view->currentPopBox);
}

// The recovery dialog: a short number is refused on the spot; an eleven-digit
// one goes to the web service, signed, and its result shows; the ticket and
// the signature stay out of the log.
TEST_F(SafeSceneTest, ThePasswordIsRecoveredBySms) {
  ASSERT_NO_FATAL_FAILURE(open(1, 20000, true));
  press(view->panels.outItem);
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
