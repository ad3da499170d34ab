#pragma once
// GameScene: the three-player table page (layouts interfaces/YouXi and
// interfaces/YouXi2). It makes the three seats and hands them their widgets,
// shows the table's displays (bottom cards, wild card, base score and
// multiple, card counter, tips, ticker, task strip, turn clock, settlement),
// offers the action buttons of each phase and the table menus, and turns
// touches on the own hand into a selection. Every player action goes to the
// controller (GameSceneActions) or the game session.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/logics/Me.h"
#include "moduleDdz/logics/Player.h"
#include "moduleDdz/views/CCardSprite.h"
#include "moduleDdz/views/GameSceneActions.h"
#include "moduleDdz/views/GameSceneView.h"
#include "moduleLobby/GameLobby.h"
#include "moduleTable/logics/SeatHost.h"
#include "qapFW/ui/TypedView.h"
#include "platform/Scheduler.h"

class GameLogic;
class GameSceneCtrller;

// Depths of the table's layers on the page root.
struct GameSceneOrder {
  static constexpr int nodeClock = 3, nodeDiPaiKuang1 = 3, nodeRule = 3, nodeButton = 4, nodeMoreList = 4,
                       nodeNoteCards = 4, nodeLaiZi = 5, nodeGameTip = 6, nodeDouble = 7, nodeJieSuan = 7,
                       nodeJieSuanWenZi = 7, nodeJieSuanButton = 8;
};

// Action codes carried by the faces of the four action-button slots.
struct ActionCode {
  static constexpr int NoRob = 0, Rob = 1, Call = 2, NoCall = 5, Pass = 6, Hint = 7, Play = 9, Ready = 10,
                       ChangeTable = 11;
};

// One application-wide flag shared with the two-player table: a double-tap
// window is open.
extern bool putdown_flag;

class GameScene : public TypedView<GameSceneCtrller, GameLogic, GameSceneView>, public TableDebugView {
 public:
  // The debug panel's table effects (GameSceneDebug.cpp).
  void debugShowGameTip(const std::string& text) override;
  void debugDiZhuDiPai(bool show) override;
  void debugRoundTasks(int finished) override;
  void debugDouble() override;
  void debugGameResult(const Json& notice) override;
  void debugSideMenu() override;
  bool debugSeat(int seat, SeatEffect effect, int number, const std::string& text) override;

  GameScene(std::string pageName, std::string moduleName, Json initParam);
  ~GameScene() override;

  // ---- Page hooks
  void onAssignVars() override;
  void onInitView() override;
  void onRemovePage() override;
  bool onTouch(const std::string& event, float x, float y) override;

  // The controller's side; null until the page's controller is bound (tests
  // may set their own).
  GameSceneActions* actions();
  void setActions(std::shared_ptr<GameSceneActions> a) { actions_ = std::move(a); }
  // The page's game session and the run's lobby logic, null when absent.
  GameLogic* session() const;
  // What the seats ask of the table.
  SeatHost* seatHost();
  Player* seat(int dir) const { return dir >= 0 && dir < kDdzSeats ? players_[size_t(dir)].get() : nullptr; }
  Me* me() const { return std::dynamic_pointer_cast<Me>(players_[0]).get(); }
  // The table's sound player: the controller's, else the page's own.
  AudioCtrller& gameAudio();

  // ================= Layout, seats, counters and clocks
  void initBaseInfo2() override;
  // The seat objects the page makes: the local seat and the other seats.
  virtual std::shared_ptr<Me> makeMe();
  virtual PlayerPtr makePlayer();
  // The overlay layout loaded over the page layout by the second stage.
  virtual std::string overlayLayout() const { return "interfaces/YouXi2.ccbi"; }
  void showDiFenBeiShu(bool visible = true) override;
  void showDouble(int64_t total, double step) override;
  void GameStart(int64_t baseScore) override;
  void initLabelDoubel();
  void replaceCardNote(const CardNoteCounts& counts) override;
  void refreshCardNote(const std::vector<CCard>& cards) override;
  void initNoteCardsNum() override;
  void initRoundTasknum() override;
  void setMeClockVisible(bool) {}
  bool onPressExit() override;
  void onPressExitHot();
  void onPressSet();
  void onPressChat();
  void onPressGift();
  void onPressMemory();
  void onPressPlayer();
  void onPressRightPlayer();
  void onPressLeftPlayer();
  void onPressChongzhi() {}
  // One step of the table's one-second tick.
  void onTableTick(double elapsed);

  // The desktop keys of the table: Return or Space plays (or gets ready),
  // H takes the next hint, P or Backspace passes, Down lowers every lifted
  // card. A key acts only through a button the phase shows and enables.
  virtual bool onTableKey(int sdlKey);
  // Where the turn clock stands for a seat (root-node space): its seat clock place.
  virtual engine::Vec2 clockPlace(int pos) const;

  // ================= Action buttons and phase displays
  void showReadyChange() override;
  void showCallScore(int score) override;
  void showRobLord() override;
  void showPlayCardBtn(const std::optional<PlayButtonOptions>& options) override;
  void HidenOpBtn() override;
  void resetBtnPosition() override;
  void storeBtnPosition();
  void changeBtnPosition();
  void setTextureForItem(const engine::SpritePtr& face, const std::string& picture);
  // An action slot pressed: the action of its picture's tag (a table with
  // actions of its own handles their tags first).
  virtual void onPressNumButton(int slot);
  // Shows action slot `slot` (0..3) with a picture and action tag.
  void showSlot(int slot, const std::string& face, int code, bool enabled = true);
  // Moves the left and right slots to the centre minus and plus the spacing.
  void placePair(int left, int right);
  void createDiZhuDiPai() override;
  void showLordCardNot() override;
  void showLaiziCard() override;
  void showManageBtn() override;
  void ManagementClick() override;
  void onPressManagement();
  void onPressSideMineGame();
  void onPressFaHaoPaiButton();
  void showFaHaoPaiAni();

  // ================= Tips, ticker, task strip, match and purchase prompts
  void ShowGameTip(const std::string& text, bool keep = false) override;
  void hideGameTip() override;
  void initTrumpetChat(const std::string& text);
  void TrumpetChatNot();
  void showNodeTrum(bool visible = true) override;
  void initTaskContent() override;
  void setMatchTitle();
  void initMatchtableRound() override;
  void initmatchCurRank(int64_t rank) override;
  void showQuickPay() override;
  void onPressChongZhiJiangli();
  void showHaoPaiKaPay(const Json& offer, const Json& payItem, float x, float y) override;

  // ================= Touch selection of the own hand
  CCardSpritePtr itemForTouch(float x, float y);
  void smartSelectCards(const std::vector<CCardSpritePtr>& marked);
  void setReverseSelectedCard(const std::vector<CCardSpritePtr>& cards);
  void doubleCLickPutdownCards(float x, float y);
  std::vector<CCard> getSelectedCard() override;
  void releaseSelectedCard() override;
  void setSelectedCard(const std::vector<CCard>& cards) override;

  // ================= Settlement
  void OnGameResult(const Json& notice, std::optional<int64_t> matchScore) override;
  virtual void showResultButton(bool show = true, bool bankrupt = false);
  bool IsMaxLevelGame();
  void onPressNext();
  void onPressResultClose();
  // The gift-pack draw after a settlement (1..100); tests replace it.
  std::function<int()> drawGiftChance;

  // ================= Card refresh, turn clock and table menus
  void OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) override;
  void initClock();
  void setClock(const std::optional<ClockRecord>& clock) override;
  void initButtonsData();
  void initTopButton();
  void initMoreButton();
  void showMoreList(std::optional<bool> show = std::nullopt);
  // A button of the more list: its press animation, then the list closes and
  // the action runs (nothing when the scene went meanwhile).
  void pressInMoreList(const engine::NodePtr& button, std::function<void(GameScene&)> action);
  void onPressMore();
  void onPressSetHot();
  void onPressChouJiangHot();
  void onPressTaskHot();
  void onPressChongZhiJiangliHot();
  void onPressTask() { onPressGift(); }
  void onPressChouJiang1();
  void onPressChangeDiPai() {}
  void setBaoXiangSprite();

  // ================= Fields
  // Layout, seats, counter.
  SeatArray<PlayerPtr> players_;
  platform::TimerId serTimeHandler = 0;
  engine::NodePtr nodeBg, nodeMoreList, nodeDiPaiKuang1, nodeDiZhuPaiKuang, changeButtonNode, layer_game_btn,
      layer_game_card, layer_lottery, trumpet_msg_layer, nodetrum, nodeBtnTips, spriteShowTaskBg, nodeTaskFinish,
      nodeTaskNoFinish, nodeListChouJiang, nodeChouJiangNoFinish, nodeListTask, nodeListSetting, nodeListTuiChu,
      nodeListChongZhi, spriteListBg, sideTip;
  // The bottom-card background is a 9-slice panel.
  engine::NodePtr spriteDiPaiBg;
  engine::SpritePtr spriteDiFen, spriteBeiShu, spriteUserCoin, spritelaba, spriteJianTou, spriteTuiChu,
      spriteSetting, spriteChouJiang, spriteTask, spriteChongZhi, spriteChouJiangGuang, spriteJinBiGuang,
      spriteLetterNumber1, spriteLetterNumber2, spriteGonggao;
  std::array<engine::SpritePtr, 4> spriteListFenGe;  // 1..3
  engine::LabelPtr nBeiShu, labelGonggao, labelTaskContent, labelTaskAward, labelNew1, labelNew2, labelRenWuJinDu,
      labelChouJiangJinDu, labelTip;
  engine::ControlButtonPtr btn_game_manage, btn_game_chat, btn_game_memory, btn_game_more, spriteTaskBg,
      btnChongZhiJiangLi;
  engine::NodePtr meClock, rightClock, leftClock;

  // Action buttons.
  std::array<engine::ControlButtonPtr, 4> slotButton;  // one, two, three, four
  std::array<engine::SpritePtr, 4> slotFace;
  std::array<float, 4> btnPointX{0, 0, 0, 0};
  bool btnPositionsStored = false;
  engine::ControlButtonPtr btnFaHaoPai;
  engine::SpritePtr spriteBeeterSeat;
  std::vector<engine::SpritePtr> pCardBackList;

  // Tips and ticker.
  engine::NodePtr notspriteback;
  engine::SpritePtr spritebackImg;
  engine::LabelPtr spritebacktext;
  engine::NodePtr chattrumpetNode;
  engine::LabelPtr chattrumpetMsg;
  bool msgTrumpetAni = false;
  // The match-information answer ({matchname, matchstype}) and its awards.
  Json matchInfoFromSys, awardInfoFromSys;

  // Touch selection.
  CCardSpritePtr m_pCardSprite;
  std::optional<float> m_srcCardPosX, m_curCardPosX;
  int m_srcDirection = 0, m_curDirection = 0;
  int hasCardsInMask = 0;
  int ContinuePutDownCard = 0;
  float PutdownCardsX = -1, PutdownCardsY = -1;
  platform::TimerId putdownCardHandler = 0;

  // Settlement.
  engine::SpritePtr aniResult;
  float aniResultPosY = 0;
  std::array<engine::LabelAtlasPtr, 4> listLabelRock;  // 1..3
  engine::ControlButtonPtr btnNext, btnChang;
  engine::LabelAtlasPtr btnNextCountdown;  // btnNext's `lb`
  engine::SpritePtr btnChangPicture;
  int countdown = 0;
  // In a match: the own score the coin display shows once the counts end.
  std::optional<int64_t> matchScoreAfterCount;

  // Clock and menus.
  engine::SpritePtr clock;
  engine::LabelAtlasPtr clockNumber;
  std::vector<engine::Vec2> topBtnPos, moreBtnPos;
  int topBtnCount = 3, moreBtnCount = 2;
  bool isShowMoreList = false;

  static constexpr int kCountdownTag = 0x7105;
  static constexpr int kClockTag = 0x7106;
  static constexpr int kTipFadeTag = 0x7103;

 private:
  class TableSeatHost;
  void setUpSeats();
  void handSeatWidgets(Player& p, int dir);
  void setUpHandTouches();
  void startTableTick();
  void moveToRoot(const engine::NodePtr& node, int z);
  void lowerCard(const CCardSpritePtr& s);
  void unmark(const CCardSpritePtr& s);
  void startCountdown();
  void stopCountdown();
 protected:
  // One rolling score label of the settlement (seat 1..3).
  virtual void countScore(int seat, int64_t target);

 private:
  void removeSettlement();
  void runAfter(double seconds, std::function<void()> fn);
  int64_t lobbyCoins() const;
  int64_t roomMinMoney() const;
  bool isRobot() const;
  bool switchOn(const std::string& name) const;
  void playSound(const std::string& key);
  engine::NodePtr named(const std::string& name) const;

  std::shared_ptr<GameSceneActions> actions_;
  std::unique_ptr<TableSeatHost> seatHost_;
  std::shared_ptr<engine::KeyListener> keyListener_;
  AudioCtrller gameAudio_;
  std::vector<std::shared_ptr<void>> keep_;
};

using GameScenePtr = std::shared_ptr<GameScene>;
