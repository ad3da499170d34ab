#pragma once
// ddztwo::GameScene: the two-player table page. It is the three-player
// table page with the opponent at the left seat (the right seat is never
// filled) and the two-player displays the controller asks for: the
// doubling buttons (tags 21 and 22), the double-choice badges, the pending
// multiple "/N" and the counter as the multiple model works them out, the
// let-card label and the opponent's row of card backs with the shown card.
#include "moduleDdz/views/GameScene.h"
#include "moduleDdzTwo/views/DdzTwoViews.h"
#include "moduleDdzTwo/views/TwoTableView.h"

namespace ddztwo {

// The phases of the operation buttons, and one button of a phase: its slot
// (0 oneButton .. 3 fourButton), the action tag of its picture, the picture
// and the button's size.
enum class ButtonPhase { Waiting, Calling, Robbing, FarmerDoubling, LordDoubling, Playing };
struct ButtonPhaseRow {
  ButtonPhase phase;
  int slot;
  int tag;
  const char* picture;
  engine::Size size;
};

class GameScene : public ::GameScene, public TwoTableView {
 public:
  GameScene(std::string pageName, std::string moduleName, Json initParam);

  void onInitView() override;
  // The two-player seats.
  std::shared_ptr<::Me> makeMe() override;
  PlayerPtr makePlayer() override;
  // The second stage: the opponent's played cards stand above the table's middle.
  void initBaseInfo2() override;
  // The side mini-game button at its two-player height, its tip above it.
  void initNiuNiu();
  void onPressNumButton(int slot) override;
  void OnRefreshCard(int cChairID, const std::vector<CCard>& vecCards) override;
  void OnGameResult(const Json& notice, std::optional<int64_t> matchScore) override;
  void countScore(int seat, int64_t target) override;
  // The counter starts empty: the multiple shows once the doubling round has applied it.
  void GameStart(int64_t baseScore) override;
  // The bottom cards stay invisible during the deal, until their reveal.
  void createDiZhuDiPai() override;
  // The reveal of the bottom cards, then the bonus badge on their frame
  // (0.5 s after they land; at once without the backs, after a snapshot).
  void showLordCardNot() override;
  // The reveal: each back grows to its gather point above the table and flips; the faces
  // widen there and land in their slots of the frame (at once without backs).
  void diPaiXianShi();
  static engine::Vec2 bottomSlot(int k);
  engine::Vec2 gatherPoint(int k) const;
  // Hiding the captions takes the bonus badge too.
  void showDiFenBeiShu(bool visible = true) override;
  // The bonus badge: only a whole multiple whose picture is shipped (2, 3) is drawn.
  void setLordDouble(std::optional<int64_t> bonus);
  // The clock moves to the seat whose turn runs and hides that seat's tip.
  void setClock(const std::optional<ClockRecord>& clock) override;
  // The own turn clock right of the operation buttons; the opponent's at its raised place.
  engine::Vec2 clockPlace(int pos) const override;

  // The overlay of the two-player table, with the opponent's row layer.
  std::string overlayLayout() const override { return "interfaces/YouXiTwo2.ccbi"; }

  // Operation buttons, by phase.
  static std::vector<ButtonPhaseRow> buttonPhase(ButtonPhase phase);
  void showReadyChange() override;
  void showCallScore(int score) override;
  void showRobLord() override;
  void showPlayCardBtn(const std::optional<PlayButtonOptions>& options) override;
  void HidenOpBtn() override;
  // The doubling buttons (tags 21, 22) are showing.
  bool doublingButtonsUp() const;
  // Return, Space and C double, N declines; the other keys as on the three-player table.
  bool onTableKey(int sdlKey) override;
  // The result buttons: the countdown at its own scale; at the top level the higher-room
  // button offers the mini game only when the catalogue has the lobby's default one.
  void showResultButton(bool show = true, bool bankrupt = false) override;
  bool hasDefaultMiniGame() const;
  // The let offer over a call or rob button's picture; nothing hides it.
  void setRangPai(const engine::SpritePtr& over);

  // TwoTableView
  void initDoubleButton(bool lordDoubles) override;
  void showMultiple(const MultipleShow& show) override;
  void initRobInfoLabel() override;
  void hideJiaBei(int seat) override;
  // A seat's double-choice badge: 1 (or none) no double, 2 double, any other super double.
  void showJiaBei(int seat, std::optional<double> choice);
  void createPlayerCards(int seat) override;

  static constexpr int kNoDoubleTag = 21, kDoubleTag = 22;
  // The settlement's places, measured from the overlay animation's height.
  static constexpr float kResultTitleDy = 349, kResultCloseDx = 330, kResultCloseDy = 284, kResultRowDy = 369;
  static constexpr int kShownDotTag = 0x7201;  // the shown-card dot on a card of the own hand
  static constexpr int kBadgeTag = 21;  // the double-choice badge in a seat's head group

  // The bottom cards are revealed (until the settlement): selects the let-card information.
  bool isShowLordCardNot = false;
  // A let offer shows over a call or rob button.
  bool isQiangDiZhu = false;
  engine::LabelPtr labelRangPai;

 private:
  std::shared_ptr<TwoTableState> two() const { return tableState.lock(); }
  engine::LabelAtlasPtr pendingLabel();
  static engine::LabelAtlasPtr multipleDigits(const std::string& text);
  engine::NodePtr headGroup(int seat) const;
  void showPhase(ButtonPhase phase, const std::array<bool, 4>& enabled = {true, true, true, true});
  // The rob and double pairs: the decline left of the centre, threeButton at its set-up place.
  void placeDeclineAndThree();
  std::optional<float> threeButtonX;
  std::optional<float> btnNextX;
  // The middle seat's widgets stay hidden: no player sits there.
  void hideMiddleSeat();
  // The opponent's remaining hand at the settlement, when its cards are known.
  // True when it was drawn.
  bool showOpponentHand();
  // Moves the settlement's title and close button to the two-player places.
  void placeSettlementPieces();
  // The dot on the shown card of the own deal (position in the dealt list), and its selection.
  void markShownCard(const std::vector<CCard>& dealt);
};

}  // namespace ddztwo
