#pragma once
// The three-player table view as its controller (GameSceneCtrller) sees it:
// the operations the controller calls while it runs a deal, the widgets it
// reads and changes directly, and the selection operations of the own hand.
// The table page's view (GameScene) implements it; tests drive the
// controller with a recording stand-in.
//
// Widgets are plain members, bound by the table layouts (or built by the
// view); any of them may be null while the layouts lack it, and the
// controller checks before use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "moduleDdz/logics/CCard.h"
#include "platform/Json.h"
#include "qapFW/ui/BaseView.h"

// Which of the pass, hint and play buttons are enabled on the own turn.
struct PlayButtonOptions {
  bool buchu = false;   // pass
  bool tishi = false;   // hint
  bool chupai = false;  // play
};

// The turn clock: seconds (may carry a fraction) at view seat nPos (0 own,
// 1 right, 2 left); isHide hides it.
struct ClockRecord {
  double nSecond = 0;
  int nPos = 0;
  bool isHide = false;
};

// Card-counter cells indexed by cell: 3..15 the values three to two, 16 the
// small joker, 17 the big joker; 0..2 unused.
using CardNoteCounts = std::array<int, 18>;

// Whether a settlement score counts as won: one reading for the seats' win
// and loss counts and for the settlement's title (a score of 0 is no loss).
inline bool isWinningScore(int64_t nScore) { return nScore >= 0; }

class GameSceneView : public BaseView {
 public:
  using BaseView::BaseView;
  ~GameSceneView() override = default;

  // ---- Set-up and the table's displays
  // The second-stage set-up; callers test hasAddGame2 first and call only while it is 0.
  virtual void initBaseInfo2() = 0;
  // Shows or hides together the base-score mark, the multiple mark and the bottom-card background.
  virtual void showDiFenBeiShu(bool visible = true) = 0;
  // A bomb's multiple change: total the new multiple, step new / old (a fraction when it does not divide).
  virtual void showDouble(int64_t total, double step) = 0;
  // Start of a deal: the base score, multiple "1", seat tips hidden, the music.
  virtual void GameStart(int64_t baseScore) = 0;

  // ---- Card counter and task marks
  // The counter shown with the cells of a full count.
  virtual void replaceCardNote(const CardNoteCounts& counts) = 0;
  // Takes played cards off the counter (while it is shown after a full count).
  virtual void refreshCardNote(const std::vector<CCard>& cards) = 0;
  // The counter button's badge from the controller's noteCardsNum.
  virtual void initNoteCardsNum() = 0;
  // The finished-task mark.
  virtual void initRoundTasknum() = 0;

  // ---- Tips, ticker, task strip, match and purchase prompts
  // The floating tip; keep: stays until hideGameTip, else fades by itself.
  virtual void ShowGameTip(const std::string& text, bool keep = false) = 0;
  virtual void hideGameTip() = 0;
  // The loudspeaker bar.
  virtual void showNodeTrum(bool visible = true) = 0;
  // The table task of the controller's data.task_item_.
  virtual void initTaskContent() = 0;
  // Match title with round and deal numbers (asks for the rank too).
  virtual void initMatchtableRound() = 0;
  virtual void initmatchCurRank(int64_t rank) = 0;
  // The coin purchase offer.
  virtual void showQuickPay() = 0;
  // The offline good-card offer {url, count, money} for a pay item, at (x, y).
  virtual void showHaoPaiKaPay(const Json& offer, const Json& payItem, float x, float y) = 0;

  // ---- Action buttons and phase displays
  virtual void showReadyChange() = 0;
  // The call phase (the server's current score is not used).
  virtual void showCallScore(int score) = 0;
  virtual void showRobLord() = 0;
  // The own turn; nullopt: pass, hint and play all enabled.
  virtual void showPlayCardBtn(const std::optional<PlayButtonOptions>& options) = 0;
  // Hides the action buttons (and the offline good-card button).
  virtual void HidenOpBtn() = 0;
  // The action buttons back at their stored places.
  virtual void resetBtnPosition() = 0;
  // The three bottom cards face down; their reveal from the controller's data.cLordCard.
  virtual void createDiZhuDiPai() = 0;
  virtual void showLordCardNot() = 0;
  // The wild card of the controller's data.cLaiziCard / nBaoValue.
  virtual void showLaiziCard() = 0;
  // The trustee-cancel button: added to gameLayer with tag 2 (kManageBtnTag).
  virtual void showManageBtn() = 0;
  // Trustee off: asks the controller to send the cancel request.
  virtual void ManagementClick() = 0;

  // ---- Cards, clock, settlement
  // Hands a server chair's cards to its seat (logged and dropped without a seat).
  virtual void OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) = 0;
  // The one turn clock; nullopt hides it.
  virtual void setClock(const std::optional<ClockRecord>& clock) = 0;
  // The settlement on the table; matchScore only in a match.
  virtual void OnGameResult(const Json& notice, std::optional<int64_t> matchScore) = 0;

  // ---- Selection of the own hand
  // The lifted own cards, in hand order.
  virtual std::vector<CCard> getSelectedCard() = 0;
  // Lowers every lifted card.
  virtual void releaseSelectedCard() = 0;
  // Lowers every card, then for each record lifts the first lowered card of the same value.
  virtual void setSelectedCard(const std::vector<CCard>& cards) = 0;

  // onPressExit (LayoutOwner): the exit button; the controller calls it
  // when the offline coins run out for good ("COLSE").

  // ---- Tags the controller relies on
  static constexpr int kManageBtnTag = 2;         // trustee-cancel button on gameLayer
  static constexpr int kSettlementTag = 10001;    // settlement overlays on rootNode

  // ---- State read and written by the controller
  int hasAddGame2 = 0;      // 1 once initBaseInfo2 has run
  bool isReady = false;     // a deal has started (set by the controller)
  int hasUnselected = 0;    // touch-selection state, cleared at every own turn

  // ---- Widgets (rootNode is BaseView's)
  engine::LayerPtr gameLayer;           // parent of the trustee-cancel button
  engine::LayerColorPtr puKeLayer;      // the own hand's card sprites
  engine::NodePtr nodeSide;             // side menu
  engine::NodePtr nodetask;             // task strip
  engine::NodePtr nodeNoteCards;        // card counter
  engine::NodePtr cLordCardNode;        // holder of the bottom cards
  engine::NodePtr nodeLaiZi;            // large wild-card display
  engine::LabelPtr nDouble;             // multiple label (the same node as nBeiShu)
  engine::LabelPtr nDizhu;              // base-score label
  engine::LabelPtr lableUsericonmoney;  // own coins (the match score in a match)
  engine::LabelPtr labelBeeterSeat;     // offline good-card count
  engine::ControlButtonPtr oneButton;   // pass button of the own turn
  engine::SpritePtr notRule;            // the "select again" picture
};

using GameSceneViewPtr = std::shared_ptr<GameSceneView>;
