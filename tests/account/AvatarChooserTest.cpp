// The avatar chooser, opened from the personal centre's head image against
// the local web service: no face before the list, a face chosen ends in the
// personal centre's success, the upload below level 3 refused and from
// level 3 answered by the desktop substitute's picker after 1 s.
#include "account/AccountFixture.h"
#include "moduleLobby/account/TuoXiangGengXinLayer.h"

namespace accounttest {
namespace {

class AvatarChooserTest : public AccountTest {
 protected:
  void openChooser() {
    if (currentPageName() != kPersonalScene) {
      ASSERT_NO_FATAL_FAILURE(touch("btnHead"));
      ASSERT_TRUE(frameUntil([&] { return currentPageName() == kPersonalScene; }, 3));
      personal = std::dynamic_pointer_cast<PersonalScene>(SceneManager::current()->currentPage->view);
      ASSERT_TRUE(personal);
      advance(0.3);
    }
    (*personal->findCallback("onPressHeadImage"))(nullptr, 0);
    ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kTouXiangGengXinLayer); }, 3));
    chooser = std::dynamic_pointer_cast<TuoXiangGengXinLayer>(SceneManager::current()->popUp(kTouXiangGengXinLayer)->view);
    ASSERT_TRUE(chooser);
  }
  std::shared_ptr<TuoXiangGengXinLayer> chooser;
};

TEST_F(AvatarChooserTest, AFaceChosenReachesThePersonalCentre) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openChooser());
  ASSERT_TRUE(ioFrameUntil([&] { return chooser->enblieclick; }, 400));
  EXPECT_EQ(web->badSignatures(), 0u);
  shot("avatar_chooser.png");
  // Level 1: the upload is refused and the pop-up stays.
  chooser->onPressUpload();
  EXPECT_TRUE(onScreen("等级未达3级，暂未开放此功能"));
  EXPECT_TRUE(SceneManager::current()->hasPopUp(kTouXiangGengXinLayer));
  chooser->setHeadIamge(2);
  ASSERT_TRUE(ioFrameUntil([] { return !SceneManager::current()->hasPopUp(kTouXiangGengXinLayer); }, 400));
  EXPECT_EQ(web->last("/web/get/face/url").params["type"], "2");
  EXPECT_EQ(lobby().faceUrl(), web->url("/web/face/2.png"));
  EXPECT_EQ(personal->table_change_headimage->getString(), "更新头像成功");
  // A refused face keeps the pop-up open.
  ASSERT_NO_FATAL_FAILURE(openChooser());
  ASSERT_TRUE(ioFrameUntil([&] { return chooser->enblieclick; }, 400));
  web->set("faces", {{"image1", web->url("/web/face/1.png")}});
  chooser->setHeadIamge(4);
  ASSERT_TRUE(ioFrameUntil([&] { return onScreen("更新头像失败！"); }, 400));
  EXPECT_TRUE(SceneManager::current()->hasPopUp(kTouXiangGengXinLayer));
  // No face list: the message.
  std::dynamic_pointer_cast<TouXiangGengXinLayerCtrller>(chooser->ctrller)->onUpdateDefaultHeadIamge(std::nullopt);
  EXPECT_TRUE(onScreen("获取默认头像失败！"));
}

// No face list (an unreadable reply): the failure message at once and again
// after 5 s; a face pressed meanwhile asks to wait and sends nothing.
TEST_F(AvatarChooserTest, WithoutTheFaceListNoFaceCanBeChosen) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  web->set("faces", Json::array());
  ASSERT_NO_FATAL_FAILURE(openChooser());
  ASSERT_TRUE(ioFrameUntil([&] { return web->count("/web/get/face/all") > 0 && onScreen("获取默认头像失败！"); }, 400));
  EXPECT_FALSE(chooser->enblieclick);
  SceneManager::current()->currentPage->view->closePopBox();
  frame();
  auto root = SceneManager::current()->popUp(kTouXiangGengXinLayer)->view->rootNode;
  ASSERT_NO_FATAL_FAILURE(touch(root, "btnHead1"));
  EXPECT_TRUE(onScreen("头像获取中，请稍等！"));
  EXPECT_EQ(web->count("/web/get/face/url"), 0u);
  SceneManager::current()->currentPage->view->closePopBox();
  chooser.reset();
  ASSERT_NO_FATAL_FAILURE(touch(root, "btnClose"));
  advance(5.2);
  EXPECT_TRUE(onScreen("获取默认头像失败！"));
}

TEST_F(AvatarChooserTest, FromLevelThreeTheOwnPictureComesFromThePicker) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  lobby().user().setLobbyDataField("param_2_", 3);
  ASSERT_NO_FATAL_FAILURE(openChooser());
  chooser->onPressUpload();
  frame();
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kTouXiangGengXinLayer));
  advance(1.2);
  EXPECT_EQ(personal->table_change_headimage->getString(), "更新头像成功");
  EXPECT_NE(lobby().faceUrl().find("zhaocaimao.png"), std::string::npos) << lobby().faceUrl();
}

}  // namespace
}  // namespace accounttest
