// The phone binding, opened from the personal centre's bind button against
// the local web services: the number rules, the live password hints, the
// 60 s countdown on the virtual clock, the binding with its events, one
// digest for passwords that differ in case, and nothing of the password or
// the number in the log.
#include "account/AccountFixture.h"
#include "moduleLobby/account/BangDingLayer.h"
#include "platform/Crypto.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/LocalData.h"

namespace accounttest {
namespace {

TEST(PhoneBindingRules, NumbersAndDigests) {
  struct Case {
    const char* phone;
    const char* why;
  } cases[] = {{"", "请输入11位手机号码"},        {"1391234567", "手机号码格式有误"}, {"23912345678", "手机号码格式有误"},
               {"1391234567a", "手机号码格式有误"}, {"13912345678", ""}};
  for (const auto& c : cases) EXPECT_EQ(BangDingLayer::numberRefusal(c.phone), c.why) << c.phone;
  EXPECT_EQ(BangDingLayer::passwordDigest("AbC123"), BangDingLayer::passwordDigest("abc123"));
  EXPECT_EQ(BangDingLayer::passwordDigest("abc123"), platform::md5Hex("abc123"));
}

class BangDingLayerTest : public AccountTest {
 protected:
  void openBinding() {
    ASSERT_NO_FATAL_FAILURE(touch("btnHead"));
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kPersonalScene; }, 3));
    personal = std::dynamic_pointer_cast<PersonalScene>(SceneManager::current()->currentPage->view);
    ASSERT_TRUE(personal);
    advance(0.3);
    personal->onPressBind();
    ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kBangDingLayer); }, 3));
    bind = std::dynamic_pointer_cast<BangDingLayer>(SceneManager::current()->popUp(kBangDingLayer)->view);
    ASSERT_TRUE(bind);
    frame();
    ASSERT_TRUE(bind->phoneBox && bind->codeBox && bind->passwordBox);
  }
  std::shared_ptr<BangDingLayer> bind;
};

TEST_F(BangDingLayerTest, APlayerBindsAPhone) {
  beforeLogin = [this] { web->set("bindStatus", {{"ret", 0}, {"bindReward", 8000}}); };
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openBinding());
  EXPECT_EQ(bind->bindMsg->getString(), "成功绑定即可获赠8000金币，请输入手机号与密码");
  EXPECT_FALSE(bind->nodetishi->isVisible());
  // Live password hints; the password itself shows as dots only.
  bind->passwordBox->setText("ab c12");
  bind->passwordBox->insertText("3");
  EXPECT_TRUE(bind->error2->isVisible());
  EXPECT_EQ(bind->error2->getString(), "密码不允许使用空格，请重新设定");
  frame();
  EXPECT_FALSE(onScreen("ab c123"));
  EXPECT_EQ(bind->passwordBox->displayedText().find("ab"), std::string::npos) << bind->passwordBox->displayedText();
  EXPECT_FALSE(bind->passwordBox->displayedText().empty());
  // Emptied: the too-short hint.
  for (int i = 0; i < 7; ++i) bind->passwordBox->deleteBackward();
  EXPECT_EQ(bind->passwordBox->getText(), "");
  EXPECT_EQ(bind->error2->getString(), "密码太短：密码必须6~12个字符，请重新设定");
  // A short number refuses the code request; a good one starts the countdown.
  bind->phoneBox->setText("1391234567");
  bind->onPressGetNumCode();
  EXPECT_TRUE(onScreen("手机号码格式有误"));
  bind->phoneBox->setText(kPhone);
  bind->onPressGetNumCode();
  ASSERT_TRUE(ioFrameUntil([&] { return bind->labelGetCode->getString() == "60"; }, 400));
  EXPECT_FALSE(bind->btnGetCode->isEnabled());
  advance(30.05, 0.25);
  EXPECT_EQ(bind->labelGetCode->getString(), "30");
  advance(30.2, 0.25);
  EXPECT_EQ(bind->labelGetCode->getString(), "重新获取");
  EXPECT_TRUE(bind->btnGetCode->isEnabled());
  // Confirm: the password rule first, then the binding.
  bind->codeBox->setText("1234");
  bind->onPressConfirm();
  EXPECT_TRUE(onScreen("请输入6-12位数字或字母组成的密码"));
  bind->passwordBox->setText("Secret99");
  size_t changes = 0;
  lobby().addLogicEvent("MSG_change_freecoinNewhint_btn", [&](const LogicEvent&) { ++changes; }, lobby());
  bind->onPressConfirm();
  ASSERT_TRUE(ioFrameUntil([&] { return bind->showType == 2; }, 400));
  advance(0.3);
  EXPECT_EQ(web->last("/login/new/gateway/phone/login").params["password"], platform::md5Hex("secret99"));
  EXPECT_EQ(web->badSignatures(), 0u);
  EXPECT_TRUE(bind->node2->isVisible());
  EXPECT_EQ(bind->labelMobile->getString(), kPhone);
  EXPECT_TRUE(lobby().hasBoundPhone());
  EXPECT_EQ(changes, 1u);
  auto stored = getSingleLocalData("bindphone");
  ASSERT_TRUE(stored && stored->is_string());
  EXPECT_EQ(stored->get<std::string>(), kPhone);
  // The personal centre redrew its binding state.
  EXPECT_FALSE(personal->btn_bind->isVisible());
  personal->closePopBox();
  advance(1.2);
  shot("phone_bound.png");
  for (const char* secret : {"Secret99", "secret99", kPhone}) EXPECT_FALSE(logged(secret)) << secret;
  EXPECT_FALSE(logged(platform::md5Hex("secret99")));
}

TEST_F(BangDingLayerTest, TheNewbieTipRowTogglesItsFlag) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  const std::string key = "Xin" + gapAccount().pid + "_5";
  platform::UserDefaults::instance().setString(key, "2026-12-30");
  lobby().show("showBangDingLayer", {{"from", 1}});
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kBangDingLayer); }, 3));
  bind = std::dynamic_pointer_cast<BangDingLayer>(SceneManager::current()->popUp(kBangDingLayer)->view);
  ASSERT_TRUE(bind);
  EXPECT_TRUE(bind->nodetishi->isVisible());
  bind->onPressNoTipAgain();
  EXPECT_EQ(platform::UserDefaults::instance().getString(key, ""), "no");
  bind->onPressNoTipAgain();
  EXPECT_EQ(platform::UserDefaults::instance().getString(key, ""), "2026-12-30");
  // A reply 1 shows the third panel and stores nothing.
  const auto before = getSingleLocalData("bindphone");
  bind->bindphone = kPhone;
  bind->onBindReply({{"ret", 1}});
  EXPECT_TRUE(bind->node3->isVisible());
  EXPECT_EQ(getSingleLocalData("bindphone"), before);
}

}  // namespace
}  // namespace accounttest
