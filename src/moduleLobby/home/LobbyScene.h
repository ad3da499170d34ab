#pragma once
// The lobby home (page LobbyScene): the row of main game tiles, quick and
// random start, the side button of the default mini-game, the player bar,
// the horn ticker, the top and bottom button rows with the more list, the
// badges and the pack button. Its controller (LobbySceneCtrller) keeps the
// screen data and listens to the lobby logic.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyViews.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/TypedView.h"

class LobbyLogic;
class LobbySceneCtrller;

class LobbyScene : public TypedView<LobbySceneCtrller, LogicBus, LobbyHomeView> {
 public:
  LobbyScene(std::string pageName, std::string moduleName, Json initParam);
  ~LobbyScene() override;

  // One row of the main tile table.
  struct MainGame {
    int id;
    std::string name;
    int order;
  };

  // ---- Page hooks
  void onAssignVars() override;
  void onInitView() override;
  void onRemovePage() override;
  bool onPressGameBack() override;
  std::shared_ptr<engine::Node> scrollByName(const std::string& name) override;

  // ---- Tiles, game starts and the login prompt
  void initMainGames();
  void addgamebtnnodes();
  void onPressStartMainGame(int id);
  void showGameListLayer(int kind);
  void onPressQuickBegin();
  void onPressSuiJi();
  void onPressSideMineGame();
  bool checkLogin();
  void noLoginTips();
  // The game a random-start draw r (1..100) starts; quick start's two-player
  // share nQuickErRen (0..100).
  static void startRandomGame(int r);
  static void startQuickGame(int r, int nQuickErRen);

  // ---- Player bar
  void initBaseInfo();
  void formatUserMoney(const Json& money);
  void showVipProgress();
  void showHeadImage();
  void showNewMsg();
  void setNickName(const std::string& name);

  // ---- Horn ticker
  void showGonggao();
  void initTrumpetChat(const std::string& text);
  void TrumpetChatNot();
  void doTrumpetChatMove(const std::shared_ptr<engine::Label>& line);

  // ---- Button rows, more list, badges, pack button
  void initMoreList();
  void showMoreList(std::optional<bool> open = std::nullopt);
  void initTouch();
  void initButtonsData();
  void initTopButton();
  void initBottomButton();
  void initShouChong();
  void initTuiSong();
  void initTaskNum();
  void reloadTaskHint();
  void onPressShowNotice();
  void onPressMenuBtn(int code);
  void onPressRecharge();
  void onNewHuoDong();
  void setTaskBadge(int count);

  // ---- Social button and the download tabs of the service's other games
  // One row of the other-games table.
  struct OtherGame {
    int id;
    std::string name, url, pn;
    int exist = 0;
  };
  void specialShow();
  void initTitle();
  // Asks the host for each other game whether it is installed; a tab for each one that is not.
  void OtherGameIcon();
  // The download tab of a game that is not installed, below the tabs already shown.
  void addOtherGameTab(const OtherGame& game);
  void downloadOtherGame(const OtherGame& game);
  std::vector<OtherGame> OtherGameConfig;
  std::vector<std::shared_ptr<engine::Node>> otherGameTabs;
  std::shared_ptr<engine::ControlButton> specialShowBtn;
  // The download tabs and the download dialog exist only on Android hosts;
  // the desktop build is none (tests switch it on).
  static bool hostIsAndroid;

  // ---- Fields
  std::vector<MainGame> configMainGames;
  bool isShowMiniGame = false;
  int defaultminigameid = 0;
  int freecionHint = 0;
  // Quick start's two-player share (online parameter kuaisuerren; 1 stands for 30).
  static int nQuickErRen;

  std::shared_ptr<engine::Sprite> nodeBg, spriteLogo, spriteGold, spriteVipLevel, spriteDefaultHead, spriteLetterNumber,
      spriteJinBiGuang, spriteGonggao, spriteShuangTanGuang, spriteRenwuRed, huodongTip, sideTip;
  std::shared_ptr<engine::ScrollView> minGameScroll, mainGameScroll;
  std::shared_ptr<engine::Node> fuzuMainView, nodeSide, nodeMoneyNumber, nodetrum, trumpet_msg_layer, nodeTopXiaoXi,
      btn_more, btn_bangzhu, btn_chongzhi, node_bottom_tuiguang, node_renwu, node_huodong, btn_huodong, btn_duihuan,
      node_lingjinbi, btn_baoxianxiang, nodeShuangTan, btn_ShuangTan, nodeMoreList, btnChongZhiJiangLi, btnQuickBig,
      btnSuiJi, freecoinNode, spriteTuiGuang, spriteBaoXianXiang;
  std::shared_ptr<engine::Node> topFenge[4];
  std::shared_ptr<engine::Label> labelNickName, labelGonggao, spriteHuoDongTip, labelRenwuNum;

  std::shared_ptr<engine::LabelAtlas> labelMoneyNumber;
  std::shared_ptr<engine::Sprite> weiKaitong;
  std::shared_ptr<engine::Node> chattrumpetNode;
  std::shared_ptr<engine::Label> chattrumpetMsg;
  platform::TimerId serTimeHandler = 0;
  bool isShowMoreList = false;
  std::shared_ptr<engine::Node> checkListNode;
  std::vector<engine::Vec2> topBtnPos;
  int topBtnCount = 4;
  std::vector<std::shared_ptr<engine::Node>> tbBottomBtn;
  std::shared_ptr<engine::Sprite> freecoinNewHint;

 private:
  std::shared_ptr<LobbySceneCtrller> sceneCtrller() const;
  // The press effect of the buttons whose callbacks end in Hot, then the
  // more list closes and the action runs.
  void hot(engine::Node* sender, std::function<void()> action, bool closeList = true);
  void hotLogin(engine::Node* sender, const std::string& show, const Json& param = Json::object());
  std::vector<std::shared_ptr<engine::TouchListener>> touchListeners_, tileListeners_;
  std::shared_ptr<engine::Node> shownTrumpetLine_;
  bool trumpetStarted_ = false;
};
