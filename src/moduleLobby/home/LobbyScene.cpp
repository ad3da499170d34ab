/*
 * Builds and runs the lobby's main page. The constructor connects the layout's nodes and
 * callbacks, onAssignVars builds what needs those nodes (touch, tiles, button rows, badges), and
 * onInitView fills in the player's data and starts the horn ticker. Most buttons go through hot or
 * hotLogin, which show the press and then open a page by name through lobbyHomeRoutes.
 * Distribution switches, read with sw, decide which tiles and buttons appear. The tile touch and
 * the ticker's slide are tracked in the lobby logic, so the code here has to report their start
 * and end to it.
 */
#include "moduleLobby/home/LobbyScene.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "moduleLobby/home/LobbySceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "platform/FileUtils.h"
#include "qapFW/util/Log.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Editions.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Tables.h"

// The share, out of 100, that onPressQuickBegin hands to startQuickGame for the two-player game; 0
// sends every quick start to the card module.
int LobbyScene::nQuickErRen = 0;
// While this is false, the download tabs are neither made nor acted on.
bool LobbyScene::hostIsAndroid = false;

namespace {

bool sw(const char* name) { return qap::plugins().distribution(name); }
void menuSound() { baseAudio().playSound("audio_menu"); }
bool loggedIn() {
  auto lobby = lobbyLogic();
  return lobby && lobby->userHasLogined();
}

// The tile images by id; an id without its own image shows tile 1's.
std::string tileImage(int id) {
  static const char* files[] = {"images/MainGames/lobby_main_room1.png", "images/MainGames/lobby_main_room2.png",
                                "images/MainGames/lobby_main_room3.png", "images/MainGames/lobby_main_room4.png"};
  if (id >= 1 && id <= 4 && platform::fileExists(platform::fullPathForFilename(files[id - 1]))) return files[id - 1];
  return files[0];
}

// Text passes through unchanged, a fraction loses its decimals (12.9 gives "12"), and anything
// else, null included, gives "0", so the digit label has something to show.
std::string moneyText(const Json& money) {
  if (money.is_string()) return money.get<std::string>();
  if (money.is_number_integer()) return std::to_string(money.get<int64_t>());
  if (money.is_number()) return std::to_string(int64_t(money.get<double>()));
  return "0";
}

// A missing node, or one hidden by itself or by a parent, contains no point, so callers need no
// check of their own.
bool inside(const std::shared_ptr<engine::Node>& node, engine::Vec2 world) {
  return node && node->isVisibleInTree() && node->containsWorldPoint(world);
}

}  // namespace

LobbyScene::LobbyScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  if (auto lobby = lobbyLogic(); lobby && lobby->state().isMiniGameForScreen()) {
    // Back from a mini-game shown at its smaller size: this page is laid
    // out at the lobby's own design size.
    isShowMiniGame = true;
    // The flag is used up here, so that the next ordinary build of the page doesn't open the
    // mini-game list; isShowMiniGame carries it on to onInitView.
    lobby->state().setMiniGameForScreen(false);
  }
  // The sequence here does not matter, as addgamebtnnodes sorts the tiles by their order. The ids
  // choose the tile image and, in onPressStartMainGame, the list to open.
  configMainGames = {{1, "huanle", 1}, {2, "lazi", 2}, {4, "yule", 4}, {3, "bisai", 3}};
  // Without the switch the list stays empty, and OtherGameIcon has nothing to ask the host about.
  if (sw("othergamedownload")) {
    auto lobby = lobbyLogic();
    const auto other = lobby ? lobby->otherGames() : LobbyGameLogic::OtherGames{};
    OtherGameConfig = {{1, "麻将", other.MajongURL, other.MajongPn}, {2, "牛牛", other.NiuNiuURL, other.NiuNiuPn}};
  }

  declareOutlet("nodeBg", nodeBg);
  declareOutlet("spriteLogo", spriteLogo);
  declareOutlet("minGameScroll", minGameScroll);
  declareOutlet("mainGameScroll", mainGameScroll);
  declareOutlet("fuzuMainView", fuzuMainView);
  declareOutlet("nodeSide", nodeSide);
  declareOutlet("sideTip", sideTip);
  declareOutlet("btnQuickBig", btnQuickBig);
  declareOutlet("btnSuiJi", btnSuiJi);
  declareOutlet("labelNickName", labelNickName);
  declareOutlet("nodeMoneyNumber", nodeMoneyNumber);
  declareOutlet("spriteGold", spriteGold);
  declareOutlet("spriteVipLevel", spriteVipLevel);
  declareOutlet("spriteDefaultHead", spriteDefaultHead);
  declareOutlet("spriteLetterNumber", spriteLetterNumber);
  declareOutlet("spriteJinBiGuang", spriteJinBiGuang);
  declareOutlet("nodetrum", nodetrum);
  declareOutlet("trumpet_msg_layer", trumpet_msg_layer);
  declareOutlet("labelGonggao", labelGonggao);
  declareOutlet("spriteGonggao", spriteGonggao);
  declareOutlet("nodeTopXiaoXi", nodeTopXiaoXi);
  declareOutlet("spriteTuiGuang", spriteTuiGuang);
  declareOutlet("spriteBaoXianXiang", spriteBaoXianXiang);
  declareOutlet("btn_more", btn_more);
  declareOutlet("btn_bangzhu", btn_bangzhu);
  // Counted from 1 like the outlet names; initTopButton uses the same index.
  for (int i = 1; i <= 3; ++i) declareOutlet("topFenge" + std::to_string(i), topFenge[i]);
  declareOutlet("btn_chongzhi", btn_chongzhi);
  declareOutlet("node_bottom_tuiguang", node_bottom_tuiguang);
  declareOutlet("node_renwu", node_renwu);
  declareOutlet("node_huodong", node_huodong);
  declareOutlet("btn_huodong", btn_huodong);
  declareOutlet("btn_duihuan", btn_duihuan);
  declareOutlet("node_lingjinbi", node_lingjinbi);
  declareOutlet("freecoinNode", freecoinNode);
  declareOutlet("btn_baoxianxiang", btn_baoxianxiang);
  declareOutlet("huodongTip", huodongTip);
  declareOutlet("spriteHuoDongTip", spriteHuoDongTip);
  declareOutlet("spriteRenwuRed", spriteRenwuRed);
  declareOutlet("labelRenwuNum", labelRenwuNum);
  declareOutlet("nodeShuangTan", nodeShuangTan);
  declareOutlet("btn_ShuangTan", btn_ShuangTan);
  declareOutlet("spriteShuangTanGuang", spriteShuangTanGuang);
  declareOutlet("nodeMoreList", nodeMoreList);
  declareOutlet("btnChongZhiJiangLi", btnChongZhiJiangLi);

  declareCallback("onPressQuickBegin", &LobbyScene::onPressQuickBegin);
  declareCallback("onPressSuiJi", &LobbyScene::onPressSuiJi);
  declareCallback("onPressSideMineGame", &LobbyScene::onPressSideMineGame);

  // The buttons of the player bar, the rows and the more list.
  auto cb = [this](const char* name, std::function<void(engine::Node*)> fn) {
    declareCallback(name, Callback([fn](engine::Node* sender, int) { fn(sender); }));
  };
  // closeList is false here because showMoreList toggles: if an open list were closed first, the
  // toggle would open it again and the button could not close it.
  cb("onPressMoreHot", [this](engine::Node* s) { hot(s, [this] { showMoreList(); }, false); });
  cb("onPressXiaoXiHot", [this](engine::Node* s) { hotLogin(s, "showPersonalInformationScene", {{"tabNum", 3}}); });
  cb("onPressTuiGuangHot", [this](engine::Node* s) { hotLogin(s, "showAwardExchangeScene", {{"type", 2}}); });
  cb("onPressBaoXianXiangHot", [this](engine::Node* s) { hotLogin(s, "showPersonalInformationScene", {{"tabNum", 100}}); });
  cb("onPressSafe", [this](engine::Node* s) { hotLogin(s, "showSafeScene"); });
  cb("onPressBangZhuHot", [this](engine::Node* s) { hotLogin(s, "showHelpScene"); });
  cb("onPressKeFuHot", [this](engine::Node* s) {
    hot(s, [this] {
      // The box plays the menu sound itself.
      if (!checkLogin() || !SHOW_SIGNED) return;
      lobbyHomeRoutes().showPage("showKeFupops");
    });
  });
  cb("onPressShangChengHot", [this](engine::Node* s) { hotLogin(s, "showShopScene"); });
  cb("onPressRechargeHot", [this](engine::Node* s) { hot(s, [this] { onPressRecharge(); }); });
  cb("onPressTaskHot", [this](engine::Node* s) { hotLogin(s, "showTaskScene"); });
  cb("onPressShowNoticeHot", [this](engine::Node* s) { hot(s, [this] { onPressShowNotice(); }); });
  cb("onPressDuiHuanHot", [this](engine::Node* s) { hotLogin(s, "showAwardExchangeScene"); });
  cb("onPressLingJinBiHot", [this](engine::Node* s) { hotLogin(s, "showFreeCoinLayer"); });
  cb("onPressEGuanYuHot", [this](engine::Node* s) {
    hot(s, [] {
      menuSound();
      lobbyHomeRoutes().showPage("showThirdPartyAbout");
    });
  });
  cb("onPressEGengDuoYouXiHot", [this](engine::Node* s) {
    hot(s, [] {
      if (!sw("jumpToExtend")) return;
      if (auto manager = qap::services().pluginManager) manager->jumpToExtend(7);
    });
  });
  cb("onPressETuiChuHot", [this](engine::Node* s) { hot(s, [] { confirmExit(); }); });
  cb("onPressPersonalInformation", [this](engine::Node*) {
    if (!checkLogin()) return;
    menuSound();
    lobbyHomeRoutes().showPage("showPersonalInformationScene", {{"tabNum", 1}});
  });
  cb("onPressJinBiChongZhi", [](engine::Node*) { lobbyHomeRoutes().showPage("showShopScene"); });
  cb("onPressShuangTan", [this](engine::Node*) {
    if (checkLogin()) lobbyHomeRoutes().showPage("showNewLiBaoLayer");
  });
  cb("onPressChongZhiJiangLi", [](engine::Node*) {
    auto lobby = lobbyLogic();
    menuSound();
    const LobbyShop* shop = lobby ? lobbyShopOf(*lobby) : nullptr;
    // The message needs a shop that reports 0; without a shop the page opens.
    if (shop && shop->lists().getPayNum == 0) qapMessageBox("没有任务可领取", "暂无任务");
    else lobbyHomeRoutes().showPage("showChongZhiJiangLiLayer");
  });
}

// The listeners and the repeating timer hold a bare this, so they must be gone before the page is.
LobbyScene::~LobbyScene() {
  for (auto& l : touchListeners_) engine::eventDispatcher().removeTouchListener(l);
  for (auto& l : tileListeners_) engine::eventDispatcher().removeTouchListener(l);
  if (serTimeHandler) platform::scheduler().cancel(serTimeHandler);
}

std::shared_ptr<LobbySceneCtrller> LobbyScene::sceneCtrller() const {
  return getCtrller();
}

std::shared_ptr<engine::Node> LobbyScene::scrollByName(const std::string& name) {
  if (name == "minGameScroll") return minGameScroll;
  if (name == "mainGameScroll") return mainGameScroll;
  return nullptr;
}

// ---- Build and page hooks ------------------------------------------------------

void LobbyScene::onAssignVars() {
  initMoreList();
  initTouch();
  initMainGames();
  initTuiSong();
  // Must come before initTopButton: it records the layout's positions, which initTopButton then
  // hands out to other buttons.
  initButtonsData();
  initTopButton();
  initBottomButton();
  // The coin digits and the background.
  if (nodeMoneyNumber) {
    labelMoneyNumber = engine::LabelAtlas::create("0", "images/DaTing/lobby_pic_shuzi.png", 24, 34, '0');
    labelMoneyNumber->setAnchorPoint({0, 0.5f});
    // The same x that formatUserMoney uses for a short amount beside the coin.
    labelMoneyNumber->setPosition(25, 0);
    nodeMoneyNumber->addChild(labelMoneyNumber);
  }
  if (nodeBg) autoScaleBg(nodeBg);
  if (auto lobby = lobbyLogic(); lobby && huodongTip) huodongTip->setVisible(lobby->announcements().isNewHuoDong);
  initTaskNum();
  initTitle();
  // Has to follow initBottomButton, which sets this node's visibility from SHOW_SIGNED.
  if (sw("noactivity") && node_huodong) node_huodong->setVisible(false);
  specialShow();
  // The glows of the coin and of the pack button.
  for (auto& glow : {spriteJinBiGuang, spriteShuangTanGuang}) {
    if (!glow) continue;
    glow->setScale(0.9f);
    // One round takes 1.8 seconds on both sides, the turn as well as the growing and shrinking of
    // 0.9 seconds each, so the two stay in step as they repeat.
    glow->runAction(engine::RepeatForever::create(engine::Spawn::create(
        engine::RotateBy::create(1.8, 46.28571428571429f),
        engine::Sequence::create(engine::ScaleTo::create(0.9, 1.2f), engine::ScaleTo::create(0.9, 0.83f)))));
  }
}

void LobbyScene::onInitView() {
  if (isShowMiniGame) lobbyHomeRoutes().showGameListLayer(2);
  // The pack button stays hidden until initShouChong finds an offer for it.
  if (nodeShuangTan) nodeShuangTan->setVisible(false);
  initBaseInfo();
  showGonggao();
}

void LobbyScene::onRemovePage() {
  if (serTimeHandler) platform::scheduler().cancel(serTimeHandler);
  // Zero marks the timer as cancelled, so the destructor leaves it alone.
  serTimeHandler = 0;
  // A line that was sliding in when the page went never finishes its slide:
  // the flag must not keep the next lobby's ticker still.
  if (auto lobby = lobbyLogic()) lobby->horns().tickerSlideEnded();
}

// Clears the list type that GameList::showGameLists stored and checks the pack button again, as
// the shop's offer may have changed since.
bool LobbyScene::onPressGameBack() {
  if (auto lobby = lobbyLogic()) lobby->state().setInGamelist(-1);
  initShouChong();
  return true;
}

// ---- Tiles ----------------------------------------------------------------------

void LobbyScene::initMainGames() {
  if (sw("othergamedownload")) OtherGameIcon();
  auto drop = [this](int id) {
    std::erase_if(configMainGames, [id](const MainGame& g) { return g.id == id; });
  };
  if (sw("disablematch")) drop(3);
  if (sw("nominigame")) drop(4);
  auto lobby = lobbyLogic();
  if (lobby && lobby->userHasLogined()) {
    // The side button is hidden first and comes back only when mini-games are allowed and the
    // default one is available; its id is kept for onPressSideMineGame.
    if (nodeSide) nodeSide->setVisible(false);
    if (freecionHint == 1) reloadTaskHint();
    if (!sw("nominigame") && lobbyHomeRoutes().hasMiniGame(lobby->defaultMiniGameId())) {
      defaultminigameid = lobby->defaultMiniGameId();
      if (nodeSide) nodeSide->setVisible(true);
      if (sideTip) sideTip->setVisible(lobby->sceneState().sideMiniGameTip());
    }
  }
  addgamebtnnodes();
}

void LobbyScene::addgamebtnnodes() {
  std::stable_sort(configMainGames.begin(), configMainGames.end(),
                   [](const MainGame& a, const MainGame& b) { return a.order < b.order; });
  if (!fuzuMainView) return;
  // The listeners belong to the old tiles and must be removed with them, or a rebuilt row would
  // leave the earlier ones registered.
  for (auto& l : tileListeners_) engine::eventDispatcher().removeTouchListener(l);
  tileListeners_.clear();
  fuzuMainView->removeAllChildren();
  const float width = engine::director().getWinSize().width;
  fuzuMainView->setContentSize({width, 496});
  if (minGameScroll) minGameScroll->setContentSize({width, 496});

  const int n = int(configMainGames.size());
  for (int i = 1; i <= n; ++i) {
    const MainGame game = configMainGames[i - 1];
    auto tile = engine::Sprite::create(tileImage(game.id));
    tile->setName("tile" + std::to_string(game.id));
    tile->setTag(game.id);
    const auto size = tile->getContentSize();
    // The outer margins are two gaps wide and the tiles one gap apart, n + 3 gaps in all. Four
    // tiles of 400 in a width of 1950 leave 350, so the gap is 50, the first centre lies at 2 * 50
    // + 200 = 300, and both margins are 100.
    const float gap = (width - n * size.width) / (n + 3);
    tile->setPosition((i + 1) * gap + (i - 0.5f) * size.width, size.height / 2 + 5);
    fuzuMainView->addChild(tile);
    if (game.id == 3) {
      auto light = engine::Sprite::create("images/ErJi/Commond/guang.png");
      light->setPosition(33, 427);
      light->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, 360)));
      tile->addChild(light);
      auto sign = engine::Sprite::create("images/ErJi/Commond/new.png");
      sign->setPosition(33, 427);
      tile->addChild(sign);
    }
    if (game.id == 4 && sw("hasnewminegame")) {
      auto badge = engine::Sprite::create("images/DaTing/lobby_pic_new.png");
      badge->setAnchorPoint({0, 0});
      badge->setPosition(size.width / 2 + 16, size.height / 2 + 164);
      tile->addChild(badge);
    }
    // A tap runs the tile; a swipe of more than 20 pixels belongs to the scroll view.
    auto listener = engine::TouchListener::create();
    // Held weakly, so that the listener does not keep a removed tile alive.
    std::weak_ptr<engine::Sprite> weakTile = tile;
    listener->onBegan = [weakTile](engine::Touch& t) {
      auto self = weakTile.lock();
      auto lobby = lobbyLogic();
      if (!self || !lobby || !inside(self, t.location)) return false;
      lobby->sceneState().tileTouchBegan(int(t.location.x));
      return true;
    };
    listener->onMoved = [](engine::Touch&) {
      if (auto lobby = lobbyLogic()) lobby->sceneState().tileTouchMoved();
    };
    // The bare this holds good because the destructor and every rebuild remove these listeners
    // first.
    listener->onEnded = [this, id = game.id](engine::Touch& t) {
      auto lobby = lobbyLogic();
      if (!lobby) return;
      // Compares the end with the x stored by tileTouchBegan, so a scroll that starts on a tile
      // opens nothing.
      if (lobby->sceneState().tileTouchWasSwipe(int(t.location.x))) return;
      onPressStartMainGame(id);
    };
    engine::eventDispatcher().addTouchListener(listener, tile.get());
    tileListeners_.push_back(listener);
  }
}

// The package's logo (the whole image, in the layout's place and scale);
// without one the distribution may name its own.
void LobbyScene::initTitle() {
  if (!spriteLogo) return;
  const std::string path = getlogoPath();
  if (path.empty()) {
    auto logo = spriteLogo;
    // The callback holds the logo sprite itself and not the page, so an answer does not depend on
    // the page still being there.
    if (auto manager = qap::services().pluginManager)
      manager->replacelogo("logodating", [logo](const std::string& file) { logo->setTexture(file); });
    return;
  }
  // If the file cannot be found, the layout's own logo stays.
  if (!platform::fullPathForFilename(path).empty()) spriteLogo->setTexture(path);
}

// ---- Social button and download tabs ------------------------------------------------

void LobbyScene::specialShow() {
  auto manager = qap::services().pluginManager;
  const std::string name = manager ? manager->distText("specialShow") : "";
  if (name.empty() || !nodetrum) return;
  const std::string image = "thirdparty/" + name + ".png";
  if (platform::fullPathForFilename(image).empty()) {
    echoInfo("specialShow: no image %s; no social button", image);
    return;
  }
  auto b = engine::ControlButton::create();
  setButtonImage(b, image);
  b->setPreferredSize(engine::Sprite::create(image)->getContentSize());
  b->setName("specialShow");
  b->setPosition(144, nodetrum->getPositionY());
  b->addHandler([](engine::Node*, int) {
    if (auto m = qap::services().pluginManager) m->enterSocial();
  }, engine::kControlEventTouchUpInside);
  // A button from an earlier call is taken out first, so that only the latest one shows.
  if (specialShowBtn) specialShowBtn->removeFromParent();
  specialShowBtn = b;
  rootNode->addChild(b);
}

// Asks the host, game by game, whether the other game is installed, and adds a download tab for
// each one that is not. The answers come through a callback, so tabs are stacked in the order of
// the answers, not of the configuration.
void LobbyScene::OtherGameIcon() {
  if (!hostIsAndroid) return;
  // initMainGames runs more than once for a page, so the tabs already there are cleared before
  // asking again.
  for (auto& tab : otherGameTabs) tab->removeFromParent();
  otherGameTabs.clear();
  std::weak_ptr<BaseView> alive = weak_from_this();
  for (size_t i = 0; i < OtherGameConfig.size(); ++i) {
    hostBridge().isAvilible(OtherGameConfig[i].pn, [this, alive, i](int installed) {
      // An answer may come after the page has gone: this may be used only while alive still locks,
      // and the index must still fit the list.
      if (!alive.lock() || i >= OtherGameConfig.size()) return;
      OtherGameConfig[i].exist = installed;
      if (installed == 0) addOtherGameTab(OtherGameConfig[i]);
    });
  }
}

void LobbyScene::addOtherGameTab(const OtherGame& game) {
  const auto& m = engine::director().metrics();
  auto tab = engine::ControlButton::create();
  setButtonImage(tab, "images/MainGames/lobby_pic_cebiao.png");
  auto probe = engine::Sprite::create("images/MainGames/lobby_pic_cebiao.png");
  const auto size = probe->getContentSize();
  tab->setPreferredSize(size);
  tab->setName("otherGame" + std::to_string(game.id));
  tab->setScaleX(-1);  // the art is flat on its right edge: mirrored, that edge lies on the screen's left edge
  tab->setScaleY(0.7f);
  // Each further tab stands 140 lower: the first at cy + 60, the second at cy - 80.
  const float y = m.cy + 60 - 140.0f * float(otherGameTabs.size());
  tab->setPosition(size.width / 2, y);
  // The badge and the text undo the tab's mirror and squash.
  auto badge = engine::Sprite::create("images/TanChu/popup_pic_new.png");
  // With the tab's own scale the badge ends up upright at 0.7 both ways: -0.7 times -1 across, and
  // 1.0 times 0.7 in height.
  badge->setScaleX(-0.7f);
  badge->setScaleY(1.0f);
  badge->setPosition(28, size.height - 8);  // the outer corner, clear of the text
  tab->addChild(badge);
  // "下载" and the game's name written top to bottom, one character a line.
  std::string lines;
  const std::string word = "下载" + game.name;
  for (size_t at = 0; at < word.size();) {
    // Steps by the byte length of a whole UTF-8 character, as a cut inside one would break the
    // text. "下载麻将" has 12 bytes and gives four lines.
    const size_t len = qap::UTF8.charBytes(word, at);
    if (!lines.empty()) lines += "\n";
    lines += word.substr(at, len);
    at += len;
  }
  auto label = engine::Label::createWithSystemFont(lines, 26);
  label->enableOutline({122, 58, 16}, 2);
  label->setScaleX(-1);
  label->setScaleY(1 / 0.7f);
  label->setPosition(size.width / 2 + 4, size.height / 2 - 16);
  tab->addChild(label);
  std::weak_ptr<BaseView> alive = weak_from_this();
  // The game is copied, because the reference need not last until the tap.
  tab->addHandler([this, alive, copy = game](engine::Node*, int) {
    if (alive.lock()) downloadOtherGame(copy);
  }, engine::kControlEventTouchUpInside);
  rootNode->addChild(tab);
  otherGameTabs.push_back(tab);
}

void LobbyScene::downloadOtherGame(const OtherGame& game) {
  if (!hostIsAndroid) return;
  if (!isWebAddress(game.url)) {
    echoError("downloadOtherGame: the address of %s is no http or https address; no download", game.name);
    return;
  }
  hostBridge().showUpgradeDialog(game.url, "下载中", "正在下载游戏资源", game.name + ".apk",
                                 [](const std::string& answer) { echoInfo("downloadOtherGame: %s", answer); });
}

// Tile ids and list types are numbered differently: tiles 1, 2, 3 and 4 open types 0, 1, 3 and 2.
void LobbyScene::onPressStartMainGame(int id) {
  menuSound();
  switch (id) {
    case 1: showGameListLayer(0); break;
    case 2: showGameListLayer(1); break;
    case 3: showGameListLayer(3); break;
    case 4: showGameListLayer(2); break;
    default: echoInfo("onPressStartMainGame: no tile %d", id);
  }
}

void LobbyScene::showGameListLayer(int kind) {
  if (!loggedIn()) {
    noLoginTips();
    return;
  }
  // GameList draws nothing for type 2 under this switch, so the request goes to type 0 instead.
  if (kind == 2 && sw("nominigame")) kind = 0;
  lobbyHomeRoutes().showGameListLayer(kind);
}

// r is a draw from 1 to 100. With a share of 30, draws 1 to 29 start the two-player game and 30 to
// 100 the card module. The draw is a parameter, so a given r leads to a known game.
void LobbyScene::startQuickGame(int r, int share) {
  auto lobby = lobbyLogic();
  if (!lobby) {
    echoInfo("startQuickGame %d: no lobby logic", r);
    return;
  }
  // A quick start of the card module takes any room it can afford (kind -1).
  if (r < share) lobby->startGame(rooms::gameModuleOf(rooms::kTwoPlayer), rooms::kTwoPlayer);
  else lobby->startGame(rooms::defaultCardModule(), -1);
}

// Splits a draw from 1 to 100: 1 to 4 start the wild card game, 5 to 19 the two-player game, 20 to
// 49 mini-game 106 and 50 to 89 mini-game 101. The last eleven draws take a random mini-game, or
// the wild card game if there is none to offer.
void LobbyScene::startRandomGame(int r) {
  auto lobby = lobbyLogic();
  if (!lobby) {
    echoInfo("startRandomGame %d: no lobby logic", r);
    return;
  }
  if (r <= 4) lobby->startGame(rooms::gameModuleOf(rooms::kWildCard), rooms::kWildCard);
  else if (r <= 19) lobby->startGame(rooms::gameModuleOf(rooms::kTwoPlayer), rooms::kTwoPlayer);
  else if (r <= 49) lobby->startMiniGame(106);
  else if (r <= 89) lobby->startMiniGame(101);
  else if (auto id = lobbyHomeRoutes().getRandomMiniGame()) lobby->startMiniGame(*id);
  else lobby->startGame(rooms::gameModuleOf(rooms::kWildCard), rooms::kWildCard);
}

void LobbyScene::onPressQuickBegin() {
  menuSound();
  if (!loggedIn()) {
    // A player who is not logged in gets a game against robots; the flag is set before the game
    // starts.
    if (auto lobby = lobbyLogic()) lobby->state().setRobot(true);
    if (auto lobby = lobbyLogic()) lobby->work().startRobotGame();
    return;
  }
  startQuickGame(int(qap::randomInt(1, 100)), nQuickErRen);
}

void LobbyScene::onPressSuiJi() {
  // Every random start needs the coins that only the ticket login brings.
  if (!loggedIn()) {
    noLoginTips();
    return;
  }
  startRandomGame(int(qap::randomInt(1, 100)));
}

void LobbyScene::onPressSideMineGame() {
  if (auto lobby = lobbyLogic()) {
    // Once the player has used the side button its hint is no longer needed; defaultminigameid was
    // set by initMainGames.
    lobby->sceneState().hideSideMiniGameTip();
    lobby->startMiniGame(defaultminigameid);
  }
}

// More than a question: a false answer has already put up the login box, so callers just return.
// In test mode it passes without a login.
bool LobbyScene::checkLogin() {
  if (IS_TEST_MODE) return true;
  if (!loggedIn()) {
    noLoginTips();
    return false;
  }
  return true;
}

void LobbyScene::noLoginTips() {
  ConfirmBoxOptions o;
  o.msg = "使用该功能需要登录，你现在登录吗？";
  o.btnCancelTitle = Json("暂时不");
  o.btnConfirmTitle = Json("登录");
  o.clickMaskToClose = true;
  // Goes through the routes and not through this page, so the box does not depend on the page.
  o.callbackConfirm = [] { lobbyHomeRoutes().showLoginTypeLayer(); };
  confirmBox(o);
}

// ---- Player bar -------------------------------------------------------------------

void LobbyScene::initBaseInfo() {
  auto c = sceneCtrller();
  if (c) c->reSetData();
  if (c) setNickName(c->data.userName);
  if (c) formatUserMoney(c->data.userMoney);
  showHeadImage();
  showVipProgress();
  // Built a second time here, so that the side button and the task hint follow the login state.
  initMainGames();
  showNewMsg();
}

void LobbyScene::setNickName(const std::string& name) {
  // Cuts by UTF-8 characters and not by bytes, so a long name ends on a whole character, the
  // seventh.
  if (labelNickName) labelNickName->setString(qap::UTF8.sub(name, 1, 7));
}

void LobbyScene::formatUserMoney(const Json& money) {
  if (!labelMoneyNumber) return;
  const std::string text = moneyText(money);
  // From nine characters on, as with 123456789, the coin picture makes way and the digits start
  // further left, at -21 instead of 25.
  const bool wide = text.size() > 8;
  if (spriteGold) spriteGold->setVisible(!wide);
  labelMoneyNumber->setPositionX(wide ? -21 : 25);
  labelMoneyNumber->setString(text);
}

void LobbyScene::showHeadImage() {
  auto lobby = lobbyLogic();
  if (!lobby || lobby->faceUrl().empty() || !spriteDefaultHead) return;
  const std::string face = lobby->faceUrl();
  const std::string path = platform::fullPathForFilename(face);
  // The face may be a local file or an address; a file that exists is shown at once without the
  // cache.
  if (platform::fileExists(path)) {
    spriteDefaultHead->setTexture(path);
    return;
  }
  // An address is fetched through the image cache; only web addresses are
  // fetched, and a head that arrives after the page went changes nothing.
  if (!isWebAddress(face)) {
    echoInfo("showHeadImage: the head %s is neither a file nor a web address; default head kept", face);
    return;
  }
  auto rm = qap::services().resourceManager;
  if (!rm) {
    echoInfo("showHeadImage: no image cache; default head kept");
    return;
  }
  std::weak_ptr<engine::Sprite> head = spriteDefaultHead;
  std::weak_ptr<BaseView> alive = weak_from_this();
  rm->imgFileDown(face, true, [head, alive](const std::string& file) {
    auto sprite = head.lock();
    if (!sprite || !alive.lock()) return;
    // An address can deliver something other than a picture, so the file's type is tested before
    // it becomes the texture.
    if (platform::detectImageType(file) == platform::ImageType::None) {
      echoError("showHeadImage: the fetched head %s is no image; default head kept", file);
      return;
    }
    sprite->setTexture(file);
  });
}

void LobbyScene::showVipProgress() {
  // A positive loggedIn also means that the lobby exists, which is why it is used below without a
  // check.
  if (sw("novip") || !loggedIn() || !spriteVipLevel) return;
  auto lobby = lobbyLogic();
  const int level = lobby->playerFacts().vipLevel();
  if (level >= 1) {
    // Levels above 12 show the icon of level 12.
    showVipIcon(spriteVipLevel, std::min(level, 12), 1);
    spriteVipLevel->setVisible(true);
    if (weiKaitong) weiKaitong->removeFromParent();
    weiKaitong.reset();
    return;
  }
  spriteVipLevel->setVisible(false);
  // The method may run again, so the old sign is removed before a new one is placed; otherwise
  // they would pile up.
  if (weiKaitong) weiKaitong->removeFromParent();
  weiKaitong = engine::Sprite::create("images/DaTing/lobby_pic_weikaitong.png");
  weiKaitong->setName("weiKaitong");
  weiKaitong->setPosition(spriteVipLevel->getPositionX() + 20, spriteVipLevel->getPositionY());
  if (auto parent = spriteVipLevel->getParent()) parent->addChild(weiKaitong);
}

void LobbyScene::showNewMsg() {
  if (spriteLetterNumber) spriteLetterNumber->setVisible(false);
}

// ---- Horn ticker ---------------------------------------------------------------------

void LobbyScene::showGonggao() {
  if (trumpetStarted_) return;
  trumpetStarted_ = true;
  if (labelGonggao) labelGonggao->setVisible(false);
  if (sw("nogonggao")) {
    if (labelGonggao) labelGonggao->setString("");
    if (nodetrum) nodetrum->setVisible(false);
  } else {
    auto lobby = lobbyLogic();
    // Starts with the newest line already known, or with an empty one, so that the nodes for later
    // lines exist in either case.
    initTrumpetChat(lobby && !lobby->horns().lines().empty() ? lobby->horns().lines().back() : "");
  }
  if (spriteGonggao) {
    auto listener = engine::TouchListener::create();
    std::weak_ptr<engine::Sprite> horn = spriteGonggao;
    listener->onBegan = [horn](engine::Touch& t) {
      auto h = horn.lock();
      if (!h || !inside(h, t.location)) return false;
      lobbyHomeRoutes().showPage("showChatLayer");
      return true;
    };
    engine::eventDispatcher().addTouchListener(listener, spriteGonggao.get());
    touchListeners_.push_back(listener);
  }
  // Looks for a new line once a second. The handle is kept because the callback uses a bare this
  // and has to be cancelled with the page.
  serTimeHandler = platform::scheduler().scheduleRepeat(1.0, [this](double) { TrumpetChatNot(); });
}

// Nests three layers: the clip hides what lies outside the strip, the inner node carries the lines
// and can be emptied without losing the clip, and the label is the line shown now.
void LobbyScene::initTrumpetChat(const std::string& text) {
  if (!trumpet_msg_layer) return;
  const auto area = trumpet_msg_layer->getContentSize();
  auto clip = engine::ClippingNode::create(engine::Rect(0, 0, area.width, area.height));
  clip->setContentSize(area);
  trumpet_msg_layer->addChild(clip);
  chattrumpetNode = engine::Node::create();
  chattrumpetNode->setContentSize(area);
  clip->addChild(chattrumpetNode);
  chattrumpetMsg = engine::Label::createWithSystemFont(text, 44);
  chattrumpetMsg->setAnchorPoint({0, 0.5f});
  chattrumpetMsg->setPosition(0, area.height / 2);
  chattrumpetNode->addChild(chattrumpetMsg);
  doTrumpetChatMove(chattrumpetMsg);
}

// Slides the next line in from below while the old one leaves at the top. With a height of 60 the
// new line moves from -30 to 30 and the old one from 30 to 90, outside the clip. Without the
// strip, or when startTickerSlide gives no line, nothing happens.
void LobbyScene::TrumpetChatNot() {
  auto lobby = lobbyLogic();
  if (!lobby || !chattrumpetNode) return;
  const std::optional<Json> next = lobby->horns().startTickerSlide();
  if (!next) return;
  const Json first = *next;
  const std::string text = first.is_string() ? first.get<std::string>() : "";
  const float h = chattrumpetNode->getContentSize().height;
  auto incoming = engine::Label::createWithSystemFont(text, 44);
  incoming->setAnchorPoint({0, 0.5f});
  incoming->setPosition(0, -h / 2);
  chattrumpetNode->addChild(incoming);
  if (chattrumpetMsg) {
    // Ends a sideways run that may still be going, so that it doesn't mix with the slide.
    chattrumpetMsg->stopAllActions();
    chattrumpetMsg->runAction(engine::MoveBy::create(0.8, {0, h}));
  }
  std::weak_ptr<BaseView> weak = weak_from_this();
  incoming->runAction(engine::Sequence::create(engine::MoveBy::create(0.8, {0, h}), engine::CallFunc::create([weak, text, h] {
    auto self = std::static_pointer_cast<LobbyScene>(weak.lock());
    // Reported before the page is checked: the flag lives in the lobby logic and must be cleared
    // even if the page has gone, or no further line could slide in.
    if (auto lobby = lobbyLogic()) lobby->horns().tickerSlideEnded();
    if (!self || !self->chattrumpetNode) return;
    // Empties the strip of both labels and puts the same text back at its resting place, so that
    // one label remains and chattrumpetMsg points to it.
    self->chattrumpetNode->removeAllChildren();
    self->chattrumpetMsg = engine::Label::createWithSystemFont(text, 44);
    self->chattrumpetMsg->setAnchorPoint({0, 0.5f});
    self->chattrumpetMsg->setPosition(0, h / 2);
    self->chattrumpetNode->addChild(self->chattrumpetMsg);
    self->doTrumpetChatMove(self->chattrumpetMsg);
  })));
}

// Runs a line that is too long sideways once, and leaves one that fits standing. With a strip of
// 600 and a text of 900 it waits 2 seconds, moves 400 to the left in 3, which leaves 100 free
// behind the text, waits again and jumps back to the start.
void LobbyScene::doTrumpetChatMove(const std::shared_ptr<engine::Label>& line) {
  if (!line || !chattrumpetNode) return;
  const float w = chattrumpetNode->getContentSize().width;
  const float t = std::min(44.0f * float(line->getString().size()), line->getMeasuredSize().width);
  if (t <= w) return;
  const float y = line->getPositionY();
  line->runAction(engine::Sequence::create(engine::DelayTime::create(2), engine::MoveBy::create(3, {-(t - w + 100), 0}),
                                           engine::DelayTime::create(2), engine::Place::create({0, y})));
}

// ---- More list and touch layer --------------------------------------------------------

void LobbyScene::initMoreList() {
  if (!nodeMoreList) return;
  MoreListOptions o;
  // Each entry's button is named after its callback, so that it can be found.
  auto item = [this](const char* normal, const char* pressed, const char* callback) {
    MoreListItem it;
    it.name = callback;
    it.normal = normal;
    it.pressed = pressed;
    it.disabled = normal;
    std::string name = callback;
    // The handler is looked up by name at the press, so an entry runs the same callback as a
    // layout button of that name. Other touch events are ignored.
    it.call = [this, name](const std::string& event, engine::ControlButton* button) {
      if (event != "touchUpInside") return;
      if (auto fn = findCallback(name)) (*fn)(button, engine::kControlEventTouchUpInside);
    };
    return it;
  };
  if (SHOW_SIGNED && !sw("skipkefu") && !sw("checkapple"))
    o.items.push_back(item("images/DaTing/lobby_btn_kefu.png", "images/DaTing/lobby_btn_kefu02.png", "onPressKeFuHot"));
  o.items.push_back(
      item("images/DaTing/lobby_btn_top_bangzhu.png", "images/DaTing/lobby_btn_bangzhu02.png", "onPressBangZhuHot"));
  if (IS_TELMAR) {
    o.items.push_back(item("images/DaTing/lobby_btn_guanyu.png", "images/DaTing/lobby_btn_guanyu.png", "onPressEGuanYuHot"));
    if (sw("jumpToExtend"))
      o.items.push_back(item("images/DaTing/lobby_btn_gengduo.png", "images/DaTing/lobby_btn_gengduo02.png",
                             "onPressEGengDuoYouXiHot"));
    o.items.push_back(item("images/DaTing/lobby_btn_tuichu.png", "images/DaTing/lobby_btn_tuichu.png", "onPressETuiChuHot"));
  }
  o.scale = 1.1f;
  o.x = 0;
  o.y = -10;
  o.width = 140;
  o.height = 150;
  auto list = createMoreList(o);
  if (!list) return;
  checkListNode = list;
  nodeMoreList->addChild(list);
  // Closed means scale 0; the flag is set along with it, because showMoreList toggles from the
  // flag.
  nodeMoreList->setScale(0);
  isShowMoreList = false;
}

// Without an argument it toggles; with one it sets the state, so closing a closed list does no
// harm. The scroll views are off while the list is open, so a touch on it does not drag them.
void LobbyScene::showMoreList(std::optional<bool> open) {
  const bool on = open.value_or(!isShowMoreList);
  if (nodeMoreList) nodeMoreList->setScale(on ? 1 : 0);
  isShowMoreList = on;
  for (auto& s : {minGameScroll, mainGameScroll})
    if (s) s->setTouchEnabled(!on);
}

void LobbyScene::initTouch() {
  auto listener = engine::TouchListener::create();
  listener->priority = -1;
  listener->onBegan = [this](engine::Touch& t) {
    // The more button is left out on purpose: closing the list at its touch would let the button's
    // own toggle open it again.
    if (isShowMoreList && !inside(btn_more, t.location) && !inside(checkListNode, t.location)) showMoreList(false);
    // Only watches: the touch is not claimed, so the tap that closes the list still reaches what
    // lies under it.
    return false;
  };
  engine::eventDispatcher().addTouchListener(listener);
  touchListeners_.push_back(listener);
}

// ---- Button rows ---------------------------------------------------------------------

void LobbyScene::hot(engine::Node* sender, std::function<void()> action, bool closeList) {
  auto run = [this, action, closeList] {
    if (closeList) showMoreList(false);
    action();
  };
  if (!sender) {
    run();
    return;
  }
  // The button returns to the scale it had, which need not be 1.
  const float s = sender->getScale();
  std::weak_ptr<BaseView> weak = weak_from_this();
  sender->runAction(engine::Sequence::create(engine::ScaleTo::create(0.04, s + 0.1f), engine::ScaleTo::create(0.03, s),
                                             engine::CallFunc::create([weak, run] {
                                               // The page may go during the animation; the action
                                               // uses it, so it is dropped in that case.
                                               if (weak.lock()) run();
                                             })));
}

// The login is checked after the press has played, and the menu sound comes only once it passes.
void LobbyScene::hotLogin(engine::Node* sender, const std::string& show, const Json& param) {
  hot(sender, [this, show, param] {
    if (!checkLogin()) return;
    menuSound();
    lobbyHomeRoutes().showPage(show, param);
  });
}

void LobbyScene::initButtonsData() {
  topBtnPos.clear();
  // A missing node still takes a slot, so the list keeps its four entries and the indexes in
  // initTopButton stay right.
  for (auto& n : {nodeTopXiaoXi, spriteTuiGuang, spriteBaoXianXiang, btn_more})
    topBtnPos.push_back(n ? n->getPosition() : engine::Vec2{});
  topBtnCount = 4;
}

void LobbyScene::initTopButton() {
  std::vector<std::shared_ptr<engine::Node>> list;
  if (sw("checkapple")) list = {btn_bangzhu};
  else if (SHOW_SIGNED) list = {nodeTopXiaoXi, spriteTuiGuang, spriteBaoXianXiang, btn_more};
  else list = {nodeTopXiaoXi, spriteTuiGuang, btn_bangzhu};
  // All five are hidden first, so a button outside the chosen list cannot remain from the layout.
  for (auto& n : {nodeTopXiaoXi, spriteTuiGuang, spriteBaoXianXiang, btn_more, btn_bangzhu})
    if (n) n->setVisible(false);
  const int k = int(list.size());
  for (int i = 0; i < k; ++i) {
    if (!list[i]) continue;
    list[i]->setVisible(true);
    // Fills the four places from the end: three buttons take slots 1 to 3, a single one takes slot
    // 3.
    if (topBtnPos.size() == size_t(topBtnCount)) list[i]->setPosition(topBtnPos[topBtnCount - k + i]);
  }
  // One divider fewer than buttons: three buttons show dividers 1 and 2.
  for (int i = 1; i <= 3; ++i)
    if (topFenge[i]) topFenge[i]->setVisible(i <= k - 1);
}

// Settles what is visible first, then collects the visible buttons and spreads them. A new rule
// for hiding belongs above the collecting, or the row would keep a gap.
void LobbyScene::initBottomButton() {
  if (btn_baoxianxiang) btn_baoxianxiang->setVisible(!SHOW_SIGNED);
  if (node_huodong) node_huodong->setVisible(SHOW_SIGNED);
  auto hide = [](const std::shared_ptr<engine::Node>& n) {
    if (n) n->setVisible(false);
  };
  if (sw("checkapple")) {
    hide(node_huodong);
    hide(btn_duihuan);
    hide(node_bottom_tuiguang);
    hide(node_lingjinbi);
  }
  if (sw("skipduihuan")) hide(btn_duihuan);
  // This one is in the top row; it is hidden here after initTopButton has shown it, so the two
  // calls must keep their order.
  if (sw("nosafe")) hide(spriteBaoXianXiang);
  if (sw("nopromotion")) hide(node_bottom_tuiguang);

  tbBottomBtn.clear();
  for (auto& n : {btn_chongzhi, node_bottom_tuiguang, node_renwu, node_huodong, btn_duihuan})
    if (n && n->isVisible()) tbBottomBtn.push_back(n);
  const int count = int(tbBottomBtn.size());
  // A full row of five keeps the layout's places. Fewer buttons share the same span around the
  // centre: with a span of 1200, four buttons and a centre of 960, the step is 300 and they stand
  // at 510, 810, 1110 and 1410.
  if (count > 0 && count < 5 && btn_chongzhi && btn_duihuan) {
    const float span = btn_duihuan->getPositionX() - btn_chongzhi->getPositionX();
    const float step = span / count;
    const float centre = engine::director().getWinSize().width / 2;
    for (int i = 1; i <= count; ++i) tbBottomBtn[i - 1]->setPositionX(centre - span / 2 + step / 2 + step * (i - 1));
  }
}

void LobbyScene::initShouChong() {
  if (!nodeShuangTan) return;
  // Hidden first, so that each early return below leaves no offer on show.
  nodeShuangTan->setVisible(false);
  // The shop's offer gates; none without a shop.
  auto lobby = lobbyLogic();
  LobbyShop* shop = lobby ? lobbyShopOf(*lobby) : nullptr;
  if (!shop || !shop->isShowShuangTanLiBao() || sw("checkapple")) return;
  if (sw("noMonthCard") && shop->checkBuyOnce()) return;
  nodeShuangTan->setVisible(true);
}

// Opens the push page if there is something to show, but on a first run not while the sign-in page
// is up.
void LobbyScene::initTuiSong() {
  auto lobby = lobbyLogic();
  if (!lobby || !lobby->announcements().tuiSongData.is_array() || lobby->announcements().tuiSongData.empty()) return;
  const bool firstRun = initParam.value("isFirstRun", false);
  if (lobby->sceneState().signInShowing() && firstRun) return;
  // Put off by a moment, because this runs inside onAssignVars and the page should open after the
  // lobby's own build.
  platform::scheduler().scheduleOnce(0.0001, [] { lobbyHomeRoutes().showPage("showTuiSongZhanShi"); });
}

void LobbyScene::setTaskBadge(int count) {
  if (spriteRenwuRed) spriteRenwuRed->setVisible(count > 0);
  if (labelRenwuNum) labelRenwuNum->setString(count > 0 ? std::to_string(count) : "");
}

void LobbyScene::initTaskNum() {
  auto lobby = lobbyLogic();
  setTaskBadge(lobby ? lobby->taskCounts().totalTaskNum : 0);
}

void LobbyScene::reloadTaskHint() {
  auto lobby = lobbyLogic();
  if (!freecoinNode || !lobby) return;
  auto id = lobby->lobbyPlayerId();
  if (!id) return;
  // The date is stored per player, so accounts on one device don't share it: player 42 uses the
  // key 42QianDaoTime.
  const std::string last = platform::UserDefaults::instance().getString(std::to_string(*id) + "QianDaoTime");
  // Due while the phone is not bound, even if the date is today's, or while the stored date
  // differs from today's.
  const bool due = !lobby->playerFacts().phoneBound() || lobbytext::shortDate(platform::epochSeconds()) != last;
  if (due && !freecoinNewHint) {
    freecoinNewHint = engine::Sprite::create("images/TanChu/popup_pic_new.png");
    freecoinNewHint->setPosition(24, 24);
    freecoinNewHint->setScale(0.7f);
    freecoinNode->addChild(freecoinNewHint);
  } else if (!due && freecoinNewHint) {
    freecoinNewHint->setVisible(false);
  }
}

void LobbyScene::onNewHuoDong() {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  if (lobby->announcements().huoDongData.is_array() && spriteHuoDongTip)
    spriteHuoDongTip->setString(std::to_string(std::min<size_t>(lobby->announcements().huoDongData.size(), 99)));
  if (huodongTip) huodongTip->setVisible(lobby->announcements().isNewHuoDong);
}

void LobbyScene::onPressShowNotice() {
  if (!checkLogin()) return;
  menuSound();
  lobbyHomeRoutes().showPage("showNoticeScene");
}

// Opens a page by number after the login check; a number without a case does nothing.
void LobbyScene::onPressMenuBtn(int code) {
  if (!checkLogin()) return;
  switch (code) {
    case 2: lobbyHomeRoutes().showPage("showAwardExchangeScene"); break;
    case 4: lobbyHomeRoutes().showPage("showShopScene"); break;
    case 6: lobbyHomeRoutes().showPage("showAwardExchangeScene", {{"type", 2}}); break;
    case 8: lobbyHomeRoutes().showPage("showHelpScene"); break;
    case 9: lobbyHomeRoutes().showPage("showFreeCoinLayer"); break;
    case 11: lobbyHomeRoutes().showPage("showKeFupops"); break;
    default: break;
  }
}

// A logged-in player goes straight to the shop. Otherwise the guest login can be started at once,
// with the shop to follow, if the distribution allows it and a fitting login type exists; in other
// cases the login box asks.
void LobbyScene::onPressRecharge() {
  if (loggedIn()) {
    menuSound();
    lobbyHomeRoutes().showPage("showShopScene");
    return;
  }
  std::string type;
  if (auto manager = qap::services().pluginManager) {
    for (const auto& entry : manager->allLoginTypArr) {
      if (!entry.is_object()) continue;
      const std::string name = entry.value("name", "");
      const Json def = entry.value("default", Json());
      // The first entry that is the guest type or marked as default wins. The mark is compared as
      // a number and as text, since the configuration may hold either.
      if (name == "SessionGuest" || def == 1 || def == "1") {
        type = name;
        break;
      }
    }
  }
  if (sw("rechargeDefaultGuestLogin") && !type.empty()) {
    lobbyHomeRoutes().sessionLogin(type);
    lobbyHomeRoutes().showPage("showShopSceneAfterLogin");
    return;
  }
  noLoginTips();
}
