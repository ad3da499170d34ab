/*
 * Turns operation names into pages. show() looks for a rule first, a small function that calls a
 * method with conditions of its own, and otherwise opens the route of that name, resolving aliases
 * on the way. Routes are opened by open(), which checks that the page is registered, builds its
 * options, creates it and shows it as a pop-up or a scene. openedPages keeps a weak reference to
 * the page last opened under each page name, through which later steps move it, fill it or update
 * its labels. LobbyOwnWork is a second way in: it passes its calls to the attached lobby logic.
 */
#include "moduleLobby/core/LobbyRouter.h"

#include <random>
#include <set>
#include <stdexcept>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "moduleLobby/core/LobbyViews.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/OutsideInput.h"

// Empty when there is no scene manager or no page, so a comparison with a page name then simply
// fails.
std::string currentPageName() {
  auto* sm = SceneManager::current();
  return sm && sm->currentPage ? sm->currentPage->pageName : "";
}

// ---- The lobby's own work: the attached logic's router and game start ----------------------

namespace {
// The logic a work call runs on; the lobby logic attaches itself before it calls.
LobbyLogic& attached(LobbyLogic* logic, const char* call) {
  // Throws with the name of the call instead of dereferencing null, so a call made before the
  // logic is attached shows where it came from.
  if (!logic) throw std::logic_error(std::string("LobbyOwnWork::") + call + ": no lobby logic attached");
  return *logic;
}
}  // namespace

// The qualified name runs the router's own body. A plain call would pick whatever LobbyLogic
// itself declares under that name; the same holds for the other qualified calls here and in the
// rule table.
void LobbyOwnWork::EnterLobby(const Json& initParam) { attached(logic_, "EnterLobby").LobbyRouter::EnterLobby(initParam); }
void LobbyOwnWork::showLoginTypeLayer() { attached(logic_, "showLoginTypeLayer").LobbyRouter::showLoginTypeLayer(); }
void LobbyOwnWork::showYouXiTanChu(const Json& param, std::function<void()> onConfirm) {
  LobbyLogic& l = attached(logic_, "showYouXiTanChu");
  // The new pop-up takes its confirm when it is built; one not built leaves
  // none behind for a later pop-up.
  l.setPopUpConfirm(std::move(onConfirm));
  // The confirm has to be set before this call, because the pop-up is built inside it.
  l.LobbyRouter::showYouXiTanChu(param);
  l.takePopUpConfirm();
}
void LobbyOwnWork::showDengLuJiangLiLayer() {
  // The sign-in pop-up on its first tab.
  attached(logic_, "showDengLuJiangLiLayer").show("showQianDaoLayer", {{"type", 1}});
}
void LobbyOwnWork::showLoadingNullScene(const std::string& kind, int gameId) {
  // No rule has this name, so show() goes straight to the route and its return value is dropped.
  attached(logic_, "showLoadingNullScene").show("showLoadingNullScene", {{"moduleName", kind}, {"gameId", gameId}});
}
void LobbyOwnWork::startBigGame(const std::string& key) {
  // The lobby page opens a big game through its onPressRUV operation when it
  // offers one; otherwise nothing opens.
  auto* scenes = SceneManager::current();
  // The page is asked by operation name through its view, so nothing here depends on the class of
  // the page. A missing manager, page or view counts as no offer.
  auto view = scenes && scenes->currentPage ? scenes->currentPage->view : nullptr;
  if (const auto* open = view ? view->findCallback("onPressRUV") : nullptr) {
    (*open)(nullptr, 0);
    return;
  }
  echoInfo("startBigGame %s: the current page offers no big game", key);
  notBuiltYet();
}
void LobbyOwnWork::showYouXiBiBuZu(const Json& room) { attached(logic_, "showYouXiBiBuZu").LobbyRouter::showYouXiBiBuZu(room); }
void LobbyOwnWork::showLaiZiTips(int level) {
  // The tips continue through the lobby actions' startGameByTypLevel2.
  ::showLaiZiTips(1, level);
}
void LobbyOwnWork::showBiSaiWinScene() { attached(logic_, "showBiSaiWinScene").LobbyRouter::showBiSaiWinScene(); }
void LobbyOwnWork::showBiSaiFailScene(const Json& initParam) {
  attached(logic_, "showBiSaiFailScene").LobbyRouter::showBiSaiFailScene(initParam);
}
void LobbyOwnWork::goBackToMain() { attached(logic_, "goBackToMain").LobbyRouter::goBackToMain(); }
void LobbyOwnWork::startRobotGame() { attached(logic_, "startRobotGame").LobbyGameLogic::startRobotGame(); }
void LobbyOwnWork::reEnterGame(int gameId, int serverId) {
  attached(logic_, "reEnterGame").LobbyGameLogic::reEnterGame(gameId, serverId);
}

// ---- Routes --------------------------------------------------------------------------------

bool isWebAddress(const std::string& url) { return qap::isCheckedWebAddress(url); }

namespace {
// Operation name to page, layout, controller and display settings; an entry that stops early takes
// the defaults of LobbyRoute for the rest. An empty layout means the page is built in code. Two
// operations may share a page: showShopScene and gotoVipShop both open ShopScene, the first as
// SceneWait, the second as Scene.
const std::map<std::string, LobbyRoute>& routeTable() {
  using R = LobbyRoute;
  static const std::map<std::string, LobbyRoute> routes = {
      {"EnterLobby", {"LobbyScene", "interfaces/DaTing.ccbi", "daTingControll", R::Scene}},
      {"showLoginTypeLayer", {"DengLuXuanZeLayerNew", "interfaces/DengLuXuanZe1.ccbi", "DengLuXuanZe"}},
      {"showDengLuShouJiLayer", {"DengLuShouJiLayer", "interfaces/ZhangHaoDengLu.ccbi", "MobileLogin"}},
      {"showGameListLayer", {"GameList", "interfaces/GameList.ccbi", "DengLuXuanZe", R::PopUp, true, false, true}},
      {"showThirdPartyAbout", {"ThirdPartyAbout", "thirdparty/ThirdPartyAbout.ccbi", "ThirdPartyAbout"}},
      {"showHelpScene", {"HelpSceneNew", "interfaces/HelpView.ccbi", "webViewControll", R::Scene}},
      {"showNoticeScene", {"HuoDongScene", "interfaces/WebViewHuoDong.ccbi", "webViewControll", R::Scene}},
      {"showXinShouTiShiLayer", {"XinShouTiShiLayer", "interfaces/XinShouTiShiNew.ccbi", "XinShouTiShi"}},
      {"showTuiSongZhanShi", {"TuiSongZhanShiLayer", "interfaces/TuiSongZhanShi.ccbi", "TuiSong", R::PopUp, false, true}},
      {"showYouXiTanChu", {"YouXiTanChuLayer", "interfaces/YouXiTanChu.ccbi", "YouXiTanChu"}},
      {"showPingJia", {"pingjiaLayer", "interfaces/PingJia.ccbi", "pingjia", R::PopUp, false, true, false, 1.69f}},
      {"showDebugLayer", {"XinShouZhanShi", "", ""}},
      {"showShopScene", {"ShopScene", "interfaces/ShangDianNew.ccbi", "shopControll", R::SceneWait}},
      {"gotoVipShop", {"ShopScene", "interfaces/ShangDianNew.ccbi", "shopControll", R::Scene}},
      {"ShowZhiFuXuanZe", {"ZhiFuXuanZe", "interfaces/ZhiFuXuanZe.ccbi", "pingjia", R::PopUp, false, true}},
      {"ShowDaoJuZhiFuXuanZe", {"DaoJuZhiFuXuanZe", "interfaces/DaoJuZhiFuXuanZe.ccbi", "pingjia"}},
      {"showSaledLayer", {"SaledLayer", "interfaces/ShouChong.ccbi", "shouchong", R::PopUp, false, true}},
      {"showYueKaLayer", {"YueKaLayer", "interfaces/YueKa.ccbi", "yueKacontroll", R::PopUp, false, true, true}},
      {"showShuangTanLiBaoLayer",
       {"ShouChongLiBaoLayer", "interfaces/ShouChongLiBao.ccbi", "ShouChongLiBaocontroll", R::PopUp, false, true, true,
        1.69f}},
      {"showOnceLiBaoLayer",
       {"OnceLiBaoLayer", "interfaces/OnceLiBao.ccbi", "ShouChongLiBaocontroll", R::PopUp, false, true, true, 1.69f}},
      {"showYouXiBiBuZu",
       {"YouXiBiBuZuLayer", "interfaces/YouXiBiBuZhu.ccbi", "yueKacontroll", R::PopUp, false, true, true}},
      {"showChongZhiJiangLiLayer", {"ChongZhiJiangLiLayer", "interfaces/ChongZhiJiangLi.ccbi", "ChongZhiJiangLi"}},
      {"showChongZhiShangPin", {"ChongZhiShangPinLayer", "interfaces/ChongZhiShangPin.ccbi", "ChongZhiShangPin"}},
      {"showQianDaoLayer", {"QianDaoLayerNew", "interfaces/HuoDongTanChu.ccbi", "QianDao"}},
      {"showTaskScene", {"TaskScene", "interfaces/RenWu.ccbi", "taskControll", R::SceneWait}},
      {"showFreeCoinLayer", {"FreeCoinLayer", "", ""}},
      {"showAwardExchangeScene",
       {"AwardExchangeScene", "interfaces/AwardExchangeScene.ccbi", "AwardExchangeSceneController", R::Scene}},
      {"showPersonalInformationScene", {"PersonalScene", "interfaces/GeRenXinXi.ccbi", "informationControll", R::Scene}},
      {"showSafeScene", {"SafeScene", "interfaces/BaoXianXiang.ccbi", "safeControll", R::Scene}},
      {"showBangDingLayer", {"BangDingLayer", "interfaces/ShouJiBangDing.ccbi", "mobileBind"}},
      {"showTouXiangGengXin", {"TouXiangGengXinLayer", "interfaces/TouXiangGengXin.ccbi", "TouXiangGengXin"}},
      {"showChatLayer", {"ChatLayer", "interfaces/new_liaotian.ccbi", "chatNodeControl"}},
      {"showBiSaiChang", {"BiSaiChangScene", "interfaces/BiSaiChang.ccbi", "biSaiChangControll", R::Scene}},
      {"showBiSaiWinScene", {"BiSaiWinScene", "interfaces/BiSaiChangShengLi.ccbi", "biSaiWinControll", R::Scene}},
      {"showBiSaiFailScene", {"BiSaiFailScene", "interfaces/BiSaiChangShu.ccbi", "biSaiFailControll", R::Scene}},
      {"showHalfTimeLayer", {"HalfTimeLayer", "interfaces/ZhongChangXiuXi.ccbi", "chatNodeControl"}},
      {"showLoadingNullScene", {"LoadingSceneCodeNull", "", "", R::PopUp, true}},
      {"showGaoGaoLayer", {"GongGaoLayer", "interfaces/DengLuGongGao.ccbi", "panelAnouncement", R::PopUp, true}},
      {"showSetupLayer", {"SetupLayer", "interfaces/SheZhi.ccbi", "sheZhicontroll"}},
      {"showLoadingScene", {"LoadingSceneCode", "", "", R::Scene}},
      {"showPromotionScene", {"PromotionScene", "interfaces/Tuiguang.ccbi", "promoteControll", R::Scene}},
      {"showGoldExchangeScene", {"GoldExchangeScene", "interfaces/DuiHuan.ccbi", "exChangeControll", R::SceneWait}},
      {"showActivationCodeScene", {"ActivationCodeScene", "interfaces/JiHuoMa.ccbi", "activityCodeControll", R::Scene}},
      {"showaddMiniGameMoneyLayer",
       {"addMiniGameMoneyLayer", "interfaces/ChongZhiYouxibi.ccbi", "addMiniGameMoneyCtrller", R::PopUp, false, true}},
      {"showBaoMingLayer", {"BiSaiBaoMingLayer", "interfaces/BiSaiChangBaoMing.ccbi", "bisaibaoming"}},
      {"showNewbieGuide", {"NewbieGuideScene", "", "", R::Scene}},
      {"showMiniGameList", {"MiniGameList", "", ""}},
      {"showGameList", {"GamePageList", "", "", R::PopUp, true}},
  };
  return routes;
}

// Operations that open the same page as another.
const std::map<std::string, std::string>& aliasTable() {
  // Used for finding routes only. show() looks for a rule under the name it was given, so an alias
  // does not pick up the rule of its target; that is why showDengLuXuanZeLayer has a rule of its
  // own beside its entry here.
  static const std::map<std::string, std::string> aliases = {
      {"showDengLuXuanZeLayer", "showLoginTypeLayer"}, {"showQianDaoLayerNew", "showQianDaoLayer"},
      {"showDengLuJiangLiLayer", "showQianDaoLayer"},  {"showDengLuPopLayer", "showQianDaoLayer"},
      {"showWorldChannel", "showChatLayer"}};
  return aliases;
}
}  // namespace

// Null for an unknown name. Otherwise the pointer leads into the static table and stays valid, so
// callers may keep it but have to copy the route to change it.
const LobbyRoute* lobbyRoute(const std::string& operation) {
  const auto& aliases = aliasTable();
  // No target in the alias table is itself an alias, so this recurses once at most:
  // showDengLuPopLayer leads to showQianDaoLayer and from there to the page QianDaoLayerNew. Two
  // aliases naming each other would recurse without end.
  if (auto a = aliases.find(operation); a != aliases.end()) return lobbyRoute(a->second);
  const auto& routes = routeTable();
  auto it = routes.find(operation);
  return it == routes.end() ? nullptr : &it->second;
}

LobbyRouter::~LobbyRouter() {
  // An id of 0 stands for no pending timer.
  if (fakeLoadingTimer_) platform::scheduler().cancel(fakeLoadingTimer_);
}

// The downcast is unchecked: it holds only while this router is the base part of a live
// LobbyLogic, so the router's constructor and destructor must not use it.
LobbyLogic& LobbyRouter::self() { return static_cast<LobbyLogic&>(*this); }

// Goes past the rule table, so the conditions of a rule of the same name are not applied. The
// methods below use it to reach their page without running into their own rule again.
bool LobbyRouter::openRoute(const std::string& operation, const Json& initParam) {
  const LobbyRoute* route = lobbyRoute(operation);
  if (!route) {
    echoError("router: no page for %s", operation);
    return false;
  }
  return open(*route, initParam);
}

// Operations that need conditions, typed arguments or more than opening one page. A rule takes
// precedence over a route of the same name in show(), and it can rely on its parameter being a
// JSON object.
const std::map<std::string, LobbyRouter::Rule>& LobbyRouter::ruleTable() {
  static const std::map<std::string, Rule> rules = {
      {"EnterLobby", [](LobbyLogic& l, const Json& p) { l.EnterLobby(p); }},
      {"showLoginScene", [](LobbyLogic& l, const Json& p) { l.EnterLobby(p); }},
      {"goBackToMain", [](LobbyLogic& l, const Json&) { l.LobbyRouter::goBackToMain(); }},
      {"showLoginTypeLayer", [](LobbyLogic& l, const Json&) { l.LobbyRouter::showLoginTypeLayer(); }},
      {"showDengLuXuanZeLayer", [](LobbyLogic& l, const Json&) { l.LobbyRouter::showLoginTypeLayer(); }},
      {"closeLoginTypeLayer", [](LobbyLogic& l, const Json&) { l.closeLoginTypeLayer(); }},
      {"showGameListLayer", [](LobbyLogic& l, const Json& p) { l.showGameListLayer(getInt(p, "typeId")); }},
      {"showGameList", [](LobbyLogic& l, const Json& p) { l.showGameList(getInt(p, "type")); }},
      {"showMiniGameList", [](LobbyLogic& l, const Json&) { l.showMiniGameList(); }},
      {"showYouXiTanChu", [](LobbyLogic& l, const Json& p) { l.work().showYouXiTanChu(p, nullptr); }},
      {"showYouXiBiBuZu", [](LobbyLogic& l, const Json& p) { l.LobbyRouter::showYouXiBiBuZu(p.empty() ? Json() : p); }},
      {"showShopScene", [](LobbyLogic& l, const Json&) { l.showShopScene(); }},
      {"gotoVipShop", [](LobbyLogic& l, const Json&) { l.gotoVipShop(); }},
      {"showThirdPartyAbout", [](LobbyLogic& l, const Json&) { l.showThirdPartyAbout(); }},
      {"showPromotionScene", [](LobbyLogic& l, const Json&) { l.showPromotionScene(); }},
      {"showTuiSongZhanShi", [](LobbyLogic& l, const Json& p) { l.showTuiSongZhanShi(p); }},
      {"showPingJia", [](LobbyLogic& l, const Json& p) { l.showPingJia(p); }},
      {"showBiSaiWinScene", [](LobbyLogic& l, const Json&) { l.LobbyRouter::showBiSaiWinScene(); }},
      {"showBiSaiFailScene", [](LobbyLogic& l, const Json& p) { l.LobbyRouter::showBiSaiFailScene(p); }},
      {"showHalfTimeLayer", [](LobbyLogic& l, const Json&) { l.showHalfTimeLayer(); }},
      {"showBaoMingLayer", [](LobbyLogic& l, const Json& p) { l.showBaoMingLayer(field(p, "data")); }},
      {"showSaledLayer", [](LobbyLogic& l, const Json& p) { l.showSaledLayer(p); }},
      {"showKeFupops", [](LobbyLogic& l, const Json&) { l.showKeFupops(); }},
      {"showNewLiBaoLayer", [](LobbyLogic& l, const Json&) { l.LobbyRouter::showNewLiBaoLayer(); }},
      {"showShuangTanLiBaoLayer", [](LobbyLogic& l, const Json&) { l.LobbyRouter::showShuangTanLiBaoLayer(); }},
      {"showMeiRiLayer", [](LobbyLogic&, const Json&) {}},
      // A newer tip replaces the one shown.
      {"showXinShouTiShiLayer",
       [](LobbyLogic& l, const Json& p) {
         // open() refuses a pop-up that is already on screen, so without this removal the old tip
         // would stay and the new one would be lost.
         if (auto* scenes = SceneManager::current()) scenes->removePopUp("XinShouTiShiLayer");
         // Calls openRoute rather than show, which would find this rule again and never end. Only
         // num is handed to the page.
         l.openRoute("showXinShouTiShiLayer", {{"num", field(p, "num")}});
       }},
  };
  return rules;
}

std::vector<std::string> LobbyRouter::operations() {
  // Many names stand in more than one table, EnterLobby for one; the set lists each once, in
  // sorted order.
  std::set<std::string> names;
  for (const auto& [name, route] : routeTable()) names.insert(name);
  for (const auto& [name, target] : aliasTable()) names.insert(name);
  for (const auto& [name, rule] : ruleTable()) names.insert(name);
  return {names.begin(), names.end()};
}

// True after a rule means that the rule ran, not that a page opened: showTuiSongZhanShi with no
// push messages returns true and shows nothing. Without a rule the result is that of openRoute.
bool LobbyRouter::show(const std::string& operation, const Json& p) {
  LobbyLogic& l = self();
  // Null, arrays and plain values become an empty object, so rules and pages can look up fields
  // without checking the type first.
  const Json param = p.is_object() ? p : Json::object();
  const auto& rules = ruleTable();
  if (auto it = rules.find(operation); it != rules.end()) {
    it->second(l, param);
    return true;
  }
  return openRoute(operation, param);
}

void notBuiltYet() { qap::screens().showTopTips(kNotBuiltYet); }

// True only once the page has been created and shown; callers rely on this before they touch the
// new page or change the lobby's state. A layoutOverride that is not empty replaces the layout of
// the route.
bool LobbyRouter::open(const LobbyRoute& route, const Json& initParam, const std::string& layoutOverride) {
  // Checked before anything is created, so an operation whose page is not registered ends in a tip
  // for the player and changes nothing.
  if (!PageRegistry::instance().has(kLobbyModule, route.page)) {
    echoInfo("router: page %s is not there yet; nothing opened", route.page);
    notBuiltYet();
    return false;
  }
  SceneManager* scenes = SceneManager::current();
  // A pop-up needs a page beneath it, a scene does not. This check also makes the use of scenes on
  // the next pop-up test valid.
  if (route.kind == LobbyRoute::PopUp && (!scenes || !scenes->currentPage)) {
    echoError("router: no current page to open %s over", route.page);
    return false;
  }
  // A second request while the pop-up is up, such as a double tap, is dropped without a message;
  // the caller sees false, as for a failure.
  if (route.kind == LobbyRoute::PopUp && scenes->hasPopUp(route.page)) return false;
  PageOptions options;
  const std::string layout = layoutOverride.empty() ? route.layout : layoutOverride;
  if (layout.empty()) {
    // Of the pages without a layout only scenes get the code-scene mark: LoadingSceneCode does,
    // the pop-up GamePageList does not.
    options.isCodeScene = route.kind != LobbyRoute::PopUp;
  } else {
    options.pageType = PAGE_TYP_CCB;
    options.ccbFileName = layout;
    options.ccbController = route.controller;
  }
  options.initParam = initParam.is_object() ? initParam : Json::object();
  // Pop-ups are aimed at the screen centre unless their route asks for the origin; scenes keep the
  // default target of PageOptions.
  if (route.kind == LobbyRoute::PopUp && !route.atOrigin) {
    const auto& m = engine::director().metrics();
    options.targetX = m.cx;
    options.targetY = m.cy;
  }
  // shared_from_this needs the logic to be owned by a shared_ptr already, so no page can be opened
  // from its constructor.
  auto bus = std::static_pointer_cast<LogicBus>(self().shared_from_this());
  auto page = BasePage::create(bus, route.page, kLobbyModule, options);
  if (!page) return false;
  if (route.scale != 1.0f && page->view && page->view->rootNode) page->view->rootNode->setScale(route.scale);
  // Stored before the page is shown, so a caller can find it as soon as open() returns. The entry
  // does not keep the page alive; readers have to lock it and check for null.
  openedPages[route.page] = page;
  if (route.kind == LobbyRoute::PopUp) {
    PopUpOptions pop;
    pop.clickMaskToClose = !route.maskStays;
    pop.isAddToView = route.onView;
    page->addToScene(pop);
  } else {
    page->enterScene(route.kind == LobbyRoute::SceneWait);
  }
  return true;
}

// Does nothing when no game is running, and then the flags stay untouched too. That is why callers
// that need the mini-game flag cleared in either case clear it again themselves. With withFlags
// false the game ends without marking a return, as the match fail scene needs.
void LobbyRouter::endRunningGame(bool withFlags) {
  if (!qap::modules().gameLogic) return;
  if (withFlags) self().state().setMiniGameForScreen(false);
  qap::modules().endRunning();
  if (withFlags) self().scene_.markBackFromGame();
}

void LobbyRouter::EnterLobby(const Json& initParam) {
  LobbyLogic& l = self();
  // Already on the lobby page: neither the page nor the lobby state is touched. goBackToMain
  // therefore restores the state itself in that case.
  if (currentPageName() == "LobbyScene") return;
  openedPages.erase("LobbyScene");
  const Json init = initParam.is_object() ? initParam : Json::object();
  const LobbyRoute route = [&] {
    // A copy, because the table entry is shared and const; the first run changes the kind for this
    // one opening only.
    LobbyRoute r = *lobbyRoute("EnterLobby");
    if (getBool(init, "isFirstRun")) r.kind = LobbyRoute::SceneWait;
    return r;
  }();
  // The state moves to the lobby only when its page really opened; after a failure the old state
  // stands.
  if (!open(route, init)) return;
  l.state().setCurrentState(stateInLobby);
}

// Ends the running game, brings the lobby back and, when a game was running, opens a game list
// over it.
void LobbyRouter::goBackToMain() {
  LobbyLogic& l = self();
  // Has to be read before endRunningGame, which ends the very game this asks about.
  const bool returned = qap::modules().gameLogic != nullptr;
  endRunningGame(true);
  // Not a repeat for every path: endRunningGame leaves this flag alone when no game was running.
  l.state().setMiniGameForScreen(false);
  if (currentPageName() == "LobbyScene") {
    // A mini-game left on its loading overlay: the lobby is still the page
    // beneath, so the overlay goes and the lobby's state comes back.
    if (auto* scenes = SceneManager::current(); scenes && scenes->hasPopUp("LoadingSceneCodeNull"))
      scenes->removePopUp("LoadingSceneCodeNull");
    // The router's EnterLobby returns at once while the lobby is the current page, so the state
    // has to be set back here.
    if (l.state().currentState() == stateInMiniGame) l.state().setCurrentState(stateInLobby);
  }
  l.EnterLobby(Json::object());
  // Without a game to return from, the lobby page alone is enough and no list is opened.
  if (!returned) return;
  int type = l.state().inGamelist();
  // -1 leads straight to list 2; other values are the list to go back to, which the draw below may
  // still turn into 2.
  if (type == -1) {
    type = 2;
  } else {
    const int64_t coins = l.user().coins();
    const int vip = l.facts_.vipLevel();
    // A player with fewer than 10000 coins and VIP level 0 keeps the remembered list without a
    // draw; a VIP level other than 0 brings even 5000 coins into it.
    if (!(coins < 10000 && vip == 0)) {
      // Static, so the generator is seeded once and its sequence goes on from one return to the
      // next.
      static std::mt19937 rng{std::random_device{}()};
      const int r = std::uniform_int_distribution<int>(1, 100)(rng);
      // r runs from 1 to 100, both included, so the limits are percentages: with 25000 coins list
      // 2 comes up in 70 of 100 cases, with 15000 in 33. Exactly 20000 still counts as the lower
      // group.
      if (coins > 20000 ? r <= 70 : r <= 33) type = 2;
    }
  }
  showGameListLayer(type);
}

void LobbyRouter::showLoginTypeLayer() {
  if (self().app().dist("checkapple")) {
    // Store-review mode: the own-account login, without the choice.
    platform::scheduler().scheduleOnce(0.2, [] {
      // The manager is fetched when the timer fires, not when it is set, and may be absent. The
      // callback captures nothing, so it does not depend on this router still existing.
      if (auto manager = qap::services().pluginManager) manager->sessionLogin("SessionKorvalund");
    });
    return;
  }
  openRoute("showLoginTypeLayer");
}

void LobbyRouter::closeLoginTypeLayer() {
  // Pop-ups are removed by page name, not by operation name, so this has to match the page in the
  // route table.
  if (auto* scenes = SceneManager::current()) scenes->removePopUp("DengLuXuanZeLayerNew");
}

void LobbyRouter::showGameListLayer(int typeId) {
  // Where mini-games are switched off, list 2 becomes list 0 and a list still opens; showGameList
  // opens nothing in the same case.
  if (typeId == 2 && self().app().dist("nominigame")) typeId = 0;
  LobbyRoute route = *lobbyRoute("showGameListLayer");
  if (!PageRegistry::instance().has(kLobbyModule, route.page)) {
    echoInfo("router: page %s is not there yet; nothing opened", route.page);
    notBuiltYet();
    return;
  }
  // False also when the list is already up, which then keeps both its type and its position.
  if (open(route, {{"typeId", typeId}})) {
    // x 0, y the screen centre less 490, on the current view.
    auto page = std::static_pointer_cast<BasePage>(openedPages["GameList"].lock());
    // Replaces the position the page was opened at. With a screen centre of y 640 the root node
    // ends at 640 - 490 = 150.
    if (page && page->view && page->view->rootNode)
      page->view->rootNode->setPosition(0, engine::director().metrics().cy - 490);
  }
}

void LobbyRouter::showGameList(int type) {
  if (type == 2 && self().app().dist("nominigame")) return;
  // The wait layer goes up only after the page opened, so a refused opening does not leave the
  // player blocked.
  if (openRoute("showGameList", {{"type", type}}) && type == 2) self().prompts().blockUI();
}

void LobbyRouter::showMiniGameList() {
  if (openRoute("showMiniGameList")) self().prompts().blockUI();
}

void LobbyRouter::showYouXiTanChu(const Json& initParam, const std::string& layoutFile) {
  // Forgets the earlier pop-up, so a lookup cannot return it if the new one fails to open.
  openedPages.erase("YouXiTanChuLayer");
  // An open generic pop-up closes through its back action first, which also
  // runs its own close action.
  if (auto* scenes = SceneManager::current())
    if (auto open = scenes->popUp("YouXiTanChuLayer"); open && open->view) open->view->onPressBack();
  // Reached with the old pop-up told to close; were it still registered under this page name,
  // open() would refuse the new one. An empty layoutFile keeps the layout of the route.
  open(*lobbyRoute("showYouXiTanChu"), initParam, layoutFile);
}

void LobbyRouter::showYouXiBiBuZu(const Json& room) {
  LobbyLogic& l = self();
  // A room with a level opens the page whatever the relief count is. Without one at least one
  // grant must be left, unless IS_TEST_MODE is set: an empty room with 0 grants stops here,
  // {"level": 2} goes on.
  if (!(room.is_object() && room.contains("level")) && l.facts_.reliefTimes() <= 0 && !IS_TEST_MODE.has_value()) {
    echoInfo("没有救济资格了- - ");
    return;
  }
  openRoute("showYouXiBiBuZu", room.is_object() ? room : Json::object());
}

void LobbyRouter::showShopScene() {
  // A mini-game on screen is ended before the shop opens. The flag is cleared once more because
  // endRunningGame skips it when no game logic is running.
  if (self().state().isMiniGameForScreen()) {
    endRunningGame(true);
    self().state().setMiniGameForScreen(false);
  }
  openRoute("showShopScene");
}

void LobbyRouter::showSaledLayer(const Json& initParam) {
  // Every pack is offered in the pop-up, the Sky SMS packs too: no payment
  // starts without the player's press of a buy button.
  openRoute("showSaledLayer", initParam);
}

void LobbyRouter::showKeFupops() {
  // The shop is installed separately and can be absent; the call is then only logged.
  if (LobbyShop* shop = lobbyShopOf(self())) shop->showKeFupops();
  else echoInfo("showKeFupops: no shop installed");
}

void LobbyRouter::showNewLiBaoLayer() {
  if (LobbyShop* shop = lobbyShopOf(self())) shop->showNewLiBaoLayer();
  else echoInfo("showNewLiBaoLayer: no shop installed");
}

void LobbyRouter::showShuangTanLiBaoLayer() {
  LobbyShop* shop = lobbyShopOf(self());
  // A missing shop and an offer that is not due are treated alike: nothing opens and nothing is
  // logged.
  if (shop && shop->isShowShuangTanLiBao()) openRoute("showShuangTanLiBaoLayer");
}

void LobbyRouter::gotoVipShop() { openRoute("gotoVipShop", {{"type", 1}}); }

void LobbyRouter::showThirdPartyAbout() {
  const std::string layout = lobbyRoute("showThirdPartyAbout")->layout;
  // The layout is optional and counts as present under either name, with .json appended or as it
  // stands in the route; only when both lookups come back empty is the page skipped.
  if (platform::fullPathForFilename(layout + ".json").empty() && platform::fullPathForFilename(layout).empty()) {
    echoInfo("error:::ThirdPartyAbout is not exists!");
    return;
  }
  openRoute("showThirdPartyAbout");
}

void LobbyRouter::showPromotionScene() {
  if (!openRoute("showPromotionScene")) return;  // the router logged why
  // The code is asked for only after the page exists, since its controller makes the request. The
  // controller is found through openedPages and need not implement PromotionSource, hence the
  // checked casts.
  auto page = std::dynamic_pointer_cast<BasePage>(openedPages["PromotionScene"].lock());
  auto* source = page ? dynamic_cast<PromotionSource*>(page->ctrller.get()) : nullptr;
  if (!source) {
    echoError("showPromotionScene: the page's controller asks for no promotion code");
    return;
  }
  source->getPromote();
}

void LobbyRouter::showTuiSongZhanShi(const Json& initParam) {
  const Json& data = self().announcements().tuiSongData;
  // Null, the value when there are no push messages, is no array and stops here just as an empty
  // list does.
  if (!data.is_array() || data.empty()) return;
  openRoute("showTuiSongZhanShi", initParam);
}

void LobbyRouter::showPingJia(const Json& initParam) {
  const std::string url = getString(initParam, "evaluateUrl");
  // Checked before the page opens, so the pop-up is never built with an address that fails the
  // test. Only the address and order are passed on; other fields of initParam are dropped.
  if (!isWebAddress(url)) {
    echoError("showPingJia: the rating address is no http or https address; not shown");
    return;
  }
  openRoute("showPingJia", {{"evaluateUrl", url}, {"order", field(initParam, "order")}});
}

void LobbyRouter::showBiSaiWinScene() { openRoute("showBiSaiWinScene"); }

void LobbyRouter::showBiSaiFailScene(const Json& initParam) {
  LobbyLogic& l = self();
  // Ends the game without the back-from-game mark, so the next lobby page does not take this for
  // an ordinary return.
  endRunningGame(false);
  // Taking the mark also clears it, so a waiting result replaces the fail scene once and the next
  // call shows the fail scene again.
  if (l.matchState().takeResultWaiting()) {
    showBiSaiWinScene();
  } else {
    openRoute("showBiSaiFailScene", initParam);
  }
  // Set for both outcomes, and also when the scene could not be opened.
  l.state().setCurrentState(stateInLobby);
}

void LobbyRouter::showHalfTimeLayer() { openRoute("showHalfTimeLayer"); }

void LobbyRouter::showBaoMingLayer(const Json& data) { openRoute("showBaoMingLayer", {{"data", data}}); }

void LobbyRouter::showFakeLoadingScene(const std::string&) {
  // A new call restarts the wait, so at most one timer is pending and startGamesocket is not
  // called once for each request.
  if (fakeLoadingTimer_) platform::scheduler().cancel(fakeLoadingTimer_);
  // A weak reference, so the pending timer does not keep the logic alive; if the logic is gone
  // when it fires, nothing happens.
  std::weak_ptr<LogicBus> weak = self().weak_from_this();
  fakeLoadingTimer_ = platform::scheduler().scheduleOnce(kFakeLoadingWait, [weak] {
    auto bus = weak.lock();
    if (!bus) return;
    auto& l = static_cast<LobbyLogic&>(*bus);
    // Cleared first, because the id is spent: a later call or the destructor must not cancel it,
    // and startGamesocket may lead back here.
    l.fakeLoadingTimer_ = 0;
    // Looks up the game running at this moment, which may differ from the one at the time of the
    // request, or be none.
    if (LobbyTable* table = lobbyTableOf(qap::modules().gameLogic.get())) table->startGamesocket();
  });
}

namespace {

// The first label of that name under a node, searching depth first.
std::shared_ptr<engine::Label> findLabel(const std::shared_ptr<engine::Node>& node, const std::string& name) {
  if (!node) return nullptr;
  // A node with the right name that is no label does not end the search; its children are still
  // looked through.
  if (node->getName() == name)
    if (auto label = std::dynamic_pointer_cast<engine::Label>(node)) return label;
  for (const auto& child : node->getChildren())
    if (auto found = findLabel(child, name)) return found;
  return nullptr;
}

void showName(const std::shared_ptr<LogicPage>& page, const std::string& label, const std::string& text) {
  // A null page passes through the cast as null, so callers may hand over a lock() that found
  // nothing.
  auto base = std::dynamic_pointer_cast<BasePage>(page);
  if (!base || !base->view) return;
  if (auto l = findLabel(base->view->rootNode, label)) l->setString(text);
}

}  // namespace

void LobbyRouter::onUserNameUpdate(const Json& message) {
  LobbyLogic& l = self();
  const std::string nickname = getString(field(message, "sessionInfo"), "nickname");
  // The full nickname is stored, and only when lobby data is there to hold it; the shortened forms
  // below are for the labels.
  if (l.user().hasLobbyData()) l.user().setLobbyDataField("nickname_", nickname);
  // A page never opened or already gone yields null here and is skipped by showName, so no check
  // of the current page is needed.
  showName(openedPages["LobbyScene"].lock(), "labelNickName", qap::UTF8.sub(nickname, 1, 7));
  showName(openedPages["PersonalScene"].lock(), "txt_person_name", qap::UTF8.sub(nickname, 1, 7));
  if (auto table = qap::modules().runningTable()) showName(table->gamePage, "selfNickName", qap::UTF8.sub(nickname, 1, 10));
}

void LobbyRouter::showButtonCommonAction(const std::shared_ptr<engine::Node>& node, std::function<void()> onComplete) {
  if (!node) return;
  // Also drops what an earlier press left unfinished, including its onComplete if that had not run
  // yet.
  node->stopAllActions();
  const float s = node->getScale();
  // Grows the node by 0.1 and brings it back to the scale it had: 1.0 goes to 1.1 and returns to
  // 1.0, 0.8 goes to 0.9 and back.
  std::vector<engine::ActionPtr> steps = {engine::ScaleTo::create(0.04f, s + 0.1f),
                                                                   engine::ScaleTo::create(0.03f, s)};
  // Added last, so the action of the button runs only after the node is back at its starting
  // scale.
  if (onComplete) steps.push_back(engine::CallFunc::create(std::move(onComplete)));
  node->runAction(engine::Sequence::create(steps));
}
