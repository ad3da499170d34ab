/*
 * Ties the lobby's pages to the names they are opened by and supplies the images that shared
 * dialogs, logos and buttons use. registerLobbyPages is the entry point: it installs the dialog
 * images, fills the page registry and calls two further functions that add their own groups. It
 * has to run before a lobby page is created by name, as openLobbyPopUp does. The remaining
 * functions are small helpers for the home screen and for button images.
 */
#include "moduleLobby/views/LobbyViews.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "moduleLobby/views/BangDingLayer.h"
#include "moduleLobby/views/ChatLayer.h"
#include "moduleLobby/views/PersonalScene.h"
#include "moduleLobby/views/SafeScene.h"
#include "moduleLobby/views/TuoXiangGengXinLayer.h"
#include "moduleLobby/views/WaterHole.h"

#include "moduleLobby/ctrllers/FakeLoadingCtrller.h"
#include "moduleLobby/ctrllers/HalfTimeLayerCtrller.h"
#include "moduleLobby/ctrllers/LobbyHomeCtrller.h"
#include "moduleLobby/ctrllers/LobbySceneCtrller.h"
#include "moduleLobby/views/HalfTimeLayer.h"
#include "moduleLobby/views/LoadingSceneCodeNull.h"
#include "moduleLobby/views/UpdaterSceneCode.h"
#include "moduleLobby/views/HuoDongScene.h"
#include "moduleLobby/views/AwardExchangeScene.h"
#include "moduleLobby/views/OlderExchangePages.h"
#include "moduleLobby/views/TuiSongZhanShiLayer.h"
#include "moduleLobby/views/MatchPages.h"
#include "moduleLobby/views/LobbyDialogs.h"
#include "moduleLobby/views/AddMiniGameMoneyLayer.h"
#include "moduleLobby/views/ChongZhiPopUps.h"
#include "moduleLobby/views/DengLuShouJiLayer.h"
#include "moduleLobby/views/DengLuXuanZeLayerNew.h"
#include "moduleLobby/views/GameList.h"
#include "moduleLobby/views/LobbyPopUps.h"
#include "moduleLobby/views/RewardPages.h"
#include "moduleLobby/views/LiBaoPopUps.h"
#include "moduleLobby/views/LobbyScene.h"
#include "moduleLobby/views/PayMethodChoosers.h"
#include "moduleLobby/views/SaledLayer.h"
#include "moduleLobby/views/SaledMoneyLayer.h"
#include "moduleLobby/views/ShopScene.h"
#include "moduleLobby/views/YouXiBiBuZuLayer.h"
#include "moduleLobby/views/XinShouZhanShi.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/util/Editions.h"

// The content panel is closed before the exit question is put, so the question does not appear
// over an open panel.
bool LobbyHomeView::onPressHomeBack() {
  closeContentPanel();
  confirmExit();
  return true;
}

// A scroll that the current layout lacks is left out, so the list holds no null entries and may be
// empty.
std::vector<std::shared_ptr<engine::Node>> LobbyHomeView::scrollsBlockedByPopUps() {
  std::vector<std::shared_ptr<engine::Node>> out;
  for (const char* name : {"minGameScroll", "mainGameScroll"}) {
    if (auto s = scrollByName(name)) out.push_back(s);
  }
  return out;
}

// The fields are named, and C++ requires them to keep the order in which DialogArt declares them.
// A field left out takes its default.
qap::DialogArt lobbyDialogArt() {
  return {.closeButton = "images/Common/popup_btn_guanbi.png",
          .plainTipsPanel = "images/TongYong/list_btn_lan1.png",
          .titledTipsPanel = "images/TanChu/popup_bg_qianhong.png",
          .topTipsStrip = "images/DaTing/lobby_bg_gonggao.png",
          .dropDownList = "images/DaTing/lobby_bg_xiala.png",
          .waitPanel = "images/Common/popup_bg_loading.png",
          .waitClose = "images/Common/popup_btn_guanbi.png",
          .waitPanel13 = "images/DengLu/dengludi.png",
          .waitClose13 = "images/TongYong/popup_btn_guanbi1.png",
          .waitClose13Pressed = "images/TongYong/popup_btn_guanbi2.png"};
}

// The tag sits between a fixed prefix and ".png": a tag of "a" gives
// "images/Logo/lobby_pic_logo_a.png", so each tag editionLogoTag can return needs an image of that
// name. An empty packageName is passed on as it is, and the choice is left to that function.
std::string getlogoPath(std::optional<std::string> packageName) {
  return "images/Logo/lobby_pic_logo_" + editionLogoTag(std::move(packageName)) + ".png";
}

// Each entry joins a view class, a controller class and a page name within kLobbyModule. The name
// must match what callers pass to BasePage::create, so where a constant exists it is used on both
// sides; names written out as text have to be kept equal by hand.
void registerLobbyPages() {
  qap::installDialogArt(lobbyDialogArt());
  auto& pages = PageRegistry::instance();
  // The view registered as "LoginScene" is the lobby home view, so a change to LobbyHomeView
  // changes that page.
  pages.add<LobbyHomeView, LobbyHomeCtrller>(kLobbyModule, "LoginScene");
  pages.add<LobbyScene, LobbySceneCtrller>(kLobbyModule, "LobbyScene");
  pages.add<DengLuXuanZeLayerNew, DengLuXuanZeLayerNewCtrller>(kLobbyModule, kDengLuXuanZeLayer);
  pages.add<DengLuShouJiLayer, DengLuShouJiLayerCtrller>(kLobbyModule, kDengLuShouJiLayer);
  pages.add<GameList, GameListCtrller>(kLobbyModule, kGameList);
  pages.add<FakeLoadingView, FakeLoadingCtrller>(kLobbyModule, "FakeLoadingScene");
  // The same view and controller answer to a second name, so callers using either one get the same
  // page.
  pages.add<FakeLoadingView, FakeLoadingCtrller>(kLobbyModule, "FakeLoadingSceneCode");
  pages.add<LoadingSceneCodeNull, LoadingSceneCodeNullCtrller>(kLobbyModule, "LoadingSceneCodeNull");
  pages.add<UpdaterSceneCode, UpdaterSceneCodeCtrller>(kLobbyModule, "UpdaterSceneCode");
  // Both updater views run with one controller class, so a change to UpdaterSceneCodeCtrller has
  // to suit the two of them.
  pages.add<UpdaterSceneCodeOld, UpdaterSceneCodeCtrller>(kLobbyModule, "UpdaterSceneCodeOld");
  pages.add<HalfTimeLayer, HalfTimeLayerCtrller>(kLobbyModule, "HalfTimeLayer");
  pages.add<HuoDongScene, HuoDongSceneCtrller>(kLobbyModule, kHuoDongScene);
  // This controller's class name ends in Controller, not Ctrller like its neighbours.
  pages.add<AwardExchangeScene, AwardExchangeSceneController>(kLobbyModule, kAwardExchangeScene);
  pages.add<ActivationCodeScene, ActivationCodeSceneCtrller>(kLobbyModule, "ActivationCodeScene");
  pages.add<PromotionScene, PromotionCtrller>(kLobbyModule, "PromotionScene");
  pages.add<GoldExchangeScene, GoldExchangeSceneCtrller>(kLobbyModule, "GoldExchangeScene");
  pages.add<TuiSongZhanShiLayer, TuiSongZhanShiLayerCtrller>(kLobbyModule, kTuiSongZhanShiLayer);
  // The four match pages come from one template and differ in their Kind argument. They use the
  // plain BaseCtrller, so whatever is special to them lies on the view's side.
  pages.add<MatchPageOf<MatchPage::Kind::Hall>, BaseCtrller>(kLobbyModule, "BiSaiChangScene");
  pages.add<MatchPageOf<MatchPage::Kind::Result>, BaseCtrller>(kLobbyModule, "BiSaiWinScene");
  pages.add<MatchPageOf<MatchPage::Kind::Loss>, BaseCtrller>(kLobbyModule, "BiSaiFailScene");
  pages.add<MatchPageOf<MatchPage::Kind::SignUp>, BaseCtrller>(kLobbyModule, "BiSaiBaoMingLayer");
  pages.add<XinShouZhanShi, XinShouZhanShiCtrller>(kLobbyModule, kXinShouZhanShi);
  pages.add<SafeScene, SafeSceneCtrller>(kLobbyModule, kSafeScene);
  pages.add<PersonalScene, PersonalSceneCtrller>(kLobbyModule, kPersonalScene);
  pages.add<lobbychat::ChatLayer, lobbychat::ChatLayerCtrller>(kLobbyModule, kLobbyChatLayer);
  pages.add<WaterHole, WaterHoleCtrller>(kLobbyModule, kWaterHole);
  pages.add<BangDingLayer, BangDingLayerCtrller>(kLobbyModule, kBangDingLayer);
  // The view is spelled TuoXiang, its controller and the name constant TouXiang; all three must be
  // written as they are declared.
  pages.add<TuoXiangGengXinLayer, TouXiangGengXinLayerCtrller>(kLobbyModule, kTouXiangGengXinLayer);
  // These two calls add their pages to the same registry. A page from those groups belongs in its
  // own function and not in this list.
  registerLobbyPopUpPages();
  registerRewardPages();
  pages.add<ShopScene, ShopSceneCtrller>(kLobbyModule, "ShopScene");
  // The two choosers have no controller class of their own and run on the plain BaseCtrller.
  pages.add<ZhiFuXuanZe, BaseCtrller>(kLobbyModule, "ZhiFuXuanZe");
  pages.add<DaoJuZhiFuXuanZe, BaseCtrller>(kLobbyModule, "DaoJuZhiFuXuanZe");
  pages.add<YouXiBiBuZuLayer, YouXiBiBuZuLayerCtrller>(kLobbyModule, "YouXiBiBuZuLayer");
  pages.add<SaledLayer, SaledLayerCtrller>(kLobbyModule, "SaledLayer");
  pages.add<ChongZhiJiangLiLayer, ChongZhiJiangLiLayerCtrller>(kLobbyModule, "ChongZhiJiangLiLayer");
  pages.add<ChongZhiShangPinLayer, ChongZhiShangPinLayerCtrller>(kLobbyModule, "ChongZhiShangPinLayer");
  pages.add<addMiniGameMoneyLayer, addMiniGameMoneyLayerCtrller>(kLobbyModule, "addMiniGameMoneyLayer");
  // Here and in the next entry the controller's name is not the view's name plus Ctrller, so
  // searching for the view's name does not find it.
  pages.add<ShouChongLiBaoLayer, ShouChongLiaoLayerCtrller>(kLobbyModule, "ShouChongLiBaoLayer");
  pages.add<OnceLiBaoLayer, OnceLiaoLayerCtrller>(kLobbyModule, "OnceLiBaoLayer");
  pages.add<YueKaLayer, YueKaLayerCtrller>(kLobbyModule, "YueKaLayer");
  pages.add<SaledMoneyLayer, SaledMoneyLayerCtrller>(kLobbyModule, "SaledMoneyLayer");
}

// Gives one image to the three states, so the button keeps its picture when pressed or disabled;
// other states are left alone. A null button is ignored, which lets callers pass an outlet that
// their layout may not have.
void setButtonImage(const std::shared_ptr<engine::ControlButton>& button, const std::string& image) {
  if (!button) return;
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setBackgroundImageForState(image, s);
}
