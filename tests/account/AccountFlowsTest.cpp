// The account flows as a player meets them on the local server, by touches
// on the layouts' controls: the one free rename (kept by the lobby half and
// refused once used), a phone bound from the personal centre (the bound
// label beside "手机："), a default face chosen (served by the web half, no
// failure message after it), and the commands that set the account book.
#include "account/AccountFixture.h"
#include "moduleLobby/account/BangDingLayer.h"
#include "moduleLobby/account/TuoXiangGengXinLayer.h"
#include "peer/AccountBook.h"

namespace accounttest {
namespace {

class AccountFlowsTest : public AccountTest {
 protected:
  void openPersonal() {
    ASSERT_NO_FATAL_FAILURE(touch("btnHead"));
    ASSERT_NO_FATAL_FAILURE(awaitPersonal());
  }
  void back() {
    ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btnBack"));
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));
    personal.reset();
  }
  std::shared_ptr<engine::Node> popUpRoot(const char* name) {
    auto p = SceneManager::current()->popUp(name);
    return p && p->view ? p->view->rootNode : nullptr;
  }
  std::string pid() const { return gapAccount().pid; }
};

TEST_F(AccountFlowsTest, TheFreeRenameIsKeptByTheServerAndUsedOnce) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal());
  EXPECT_FALSE(personal->haschangename);
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btn_change_name"));
  ASSERT_TRUE(personal->nameBox);
  EXPECT_FALSE(onScreen("名字只能修改一次哦"));
  ASSERT_NO_FATAL_FAILURE(type(personal->nameBox, "改名玩家"));
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btn_person_name"));
  ASSERT_TRUE(ioFrameUntil([&] { return onScreen("修改昵称成功"); }, 400));
  // The lobby half's record carries the new name, as its next login and
  // user-data notices do.
  frame();
  EXPECT_EQ(account().nickname, "改名玩家");
  EXPECT_TRUE(web->accountBook().get(pid()).renameUsed);
  ASSERT_TRUE(peer->pushUserDataChange(account().guid));
  advance(0.3);
  EXPECT_EQ(getString(lobby().user().lobbyData(), "nickname_"), "改名玩家");
  personal->closePopBox();
  advance(0.2);
  // A new page asks the service again: the change is used.
  lobby().playerFacts().setNameChanged(false);
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(openPersonal());
  EXPECT_TRUE(personal->haschangename);
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btn_change_name"));
  EXPECT_TRUE(onScreen("名字只能修改一次哦，您已经修改过了。"));
}

// "name PID used" and "bind PID PHONE" set what the services answer.
TEST_F(AccountFlowsTest, TheCommandsSetTheRenameAndTheBinding) {
  beforeLogin = [this] {
    EXPECT_EQ(web->accountBook().command("name " + pid() + " used"), std::optional<std::string>(""));
    EXPECT_EQ(web->accountBook().command("bind " + pid() + " 13912345678"), std::optional<std::string>(""));
  };
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal());
  EXPECT_TRUE(personal->haschangename);
  EXPECT_FALSE(personal->btn_bind->isVisible());
  EXPECT_TRUE(onScreen("已绑定手机号：139****5678"));
  // Lines the commands refuse, and lines that are not theirs.
  ddzpeer::AccountBook book;
  struct Case {
    const char* line;
    bool refused;
  } cases[] = {{"name 1 maybe", true}, {"bind 1 2391234567", true}, {"bind 1 1391234567", true},
               {"bind x1 13912345678", true}, {"name", true}, {"bind 1 none", false}, {"name 1 free", false}};
  for (const auto& c : cases) {
    auto answer = book.command(c.line);
    ASSERT_TRUE(answer) << c.line;
    EXPECT_EQ(!answer->empty(), c.refused) << c.line;
  }
  EXPECT_FALSE(book.command("names 1 used"));
  EXPECT_FALSE(book.command("horn hello"));
  book.setPhone("1", "13912345678");
  ASSERT_EQ(book.command("bind 1 none"), std::optional<std::string>(""));
  EXPECT_EQ(book.get("1").phone, "");
}

// Unbound by default: the bind button opens the pop-up; a binding ends on
// the bound panel, the server keeps the number, and the personal centre's
// label stands after "手机：" without covering it.
TEST_F(AccountFlowsTest, APhoneIsBoundFromThePersonalCentre) {
  client.configExtra = {{"officialSite", "www.test-site.example"}};
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal());
  ASSERT_TRUE(personal->btn_bind->isVisible());
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btn_bind"));
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kBangDingLayer); }, 3));
  frame();
  auto bind = std::dynamic_pointer_cast<BangDingLayer>(SceneManager::current()->popUp(kBangDingLayer)->view);
  ASSERT_TRUE(bind && bind->phoneBox && bind->codeBox && bind->passwordBox);
  ASSERT_NO_FATAL_FAILURE(type(bind->phoneBox, kPhone));
  ASSERT_NO_FATAL_FAILURE(touch(bind->rootNode, "btnGetCode"));
  ASSERT_TRUE(ioFrameUntil([&] { return bind->labelGetCode->getString() == "60"; }, 400));
  ASSERT_NO_FATAL_FAILURE(type(bind->codeBox, "1234"));
  ASSERT_NO_FATAL_FAILURE(type(bind->passwordBox, "abc123"));
  ASSERT_NO_FATAL_FAILURE(touch(bind->rootNode, "btnConfirm"));
  ASSERT_TRUE(ioFrameUntil([&] { return bind->showType == 2; }, 400));
  EXPECT_EQ(web->accountBook().get(pid()).phone, kPhone);
  // The bound text names the site of the settings.
  EXPECT_NE(bind->sucMsg->getString().find("www.test-site.example"), std::string::npos) << bind->sucMsg->getString();
  ASSERT_NO_FATAL_FAILURE(touch(bind->rootNode, "btnClose"));
  ASSERT_TRUE(frameUntil([] { return !SceneManager::current()->hasPopUp(kBangDingLayer); }, 3));
  advance(0.3);
  auto bound = std::dynamic_pointer_cast<engine::Label>(personal->node_bind->getChildByName("boundPhone"));
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->getString(), "已绑定手机号：139****5678");
  std::shared_ptr<engine::Label> phoneWord;
  for (const auto& c : personal->node_bind->getChildren())
    if (auto l = std::dynamic_pointer_cast<engine::Label>(c); l && l->getString() == "手机：") phoneWord = l;
  ASSERT_TRUE(phoneWord);
  const auto word = phoneWord->getBoundingBox(), label = bound->getBoundingBox();
  EXPECT_GE(label.getMinX(), word.getMaxX()) << label.getMinX() << " " << word.getMaxX();
  EXPECT_LE(label.getMaxX(), personal->node_bind->getContentSize().width);
  shot("personal_bound.png");
  // The next opening reads the binding from the service.
  lobby().playerFacts().setPhoneBound(false);
  ASSERT_NO_FATAL_FAILURE(back());
  ioFrameUntil([] { return false; }, 5);
}

// The six faces come from the web half; a face chosen closes the pop-up,
// reaches the lobby half's record, and no failure message follows.
TEST_F(AccountFlowsTest, ADefaultFaceIsChosenWithoutAFalseFailure) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal());
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btnHead"));
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kTouXiangGengXinLayer); }, 3));
  auto chooser =
      std::dynamic_pointer_cast<TuoXiangGengXinLayer>(SceneManager::current()->popUp(kTouXiangGengXinLayer)->view);
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(ioFrameUntil([&] { return chooser->enblieclick; }, 400));
  // Chosen within the 5 s of the face-list timer, which then fires after
  // the pop-up has gone: no failure message.
  ASSERT_NO_FATAL_FAILURE(touch(popUpRoot(kTouXiangGengXinLayer), "btnHead3"));
  chooser.reset();  // the closed pop-up's view goes
  ASSERT_TRUE(ioFrameUntil([] { return !SceneManager::current()->hasPopUp(kTouXiangGengXinLayer); }, 400));
  const std::string face = web->url("/web/face/3.png");
  EXPECT_EQ(lobby().faceUrl(), face);
  EXPECT_EQ(web->accountBook().get(pid()).face, face);
  frame();
  EXPECT_EQ(account().face, face);
  EXPECT_EQ(personal->table_change_headimage->getString(), "更新头像成功");
  advance(6);
  EXPECT_FALSE(onScreen("获取默认头像失败！"));
  // The faces are the server's pictures, not the layout's stand-in.
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btnHead"));
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kTouXiangGengXinLayer); }, 3));
  chooser = std::dynamic_pointer_cast<TuoXiangGengXinLayer>(SceneManager::current()->popUp(kTouXiangGengXinLayer)->view);
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(ioFrameUntil([&] { return web->count("/web/face/6.png") > 0; }, 400));
  ioFrameUntil([] { return platform::httpClient().activeCount() == 0; }, 200);
  advance(0.2);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(chooser->spriteHeadImage[i] && chooser->spriteHeadImage[i]->getTexture());
    const std::string key = chooser->spriteHeadImage[i]->getTexture()->key();
    EXPECT_EQ(key.find("lobby_pic_touxiang"), std::string::npos) << key;
  }
  shot("avatar_faces.png");
}

}  // namespace
}  // namespace accounttest
