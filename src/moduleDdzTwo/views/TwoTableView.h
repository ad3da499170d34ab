#pragma once
// What the two-player table controller needs of its page beyond the
// three-player view (GameSceneView): the doubling buttons, the multiple
// displays the multiple model works out, the let-card label, the seats'
// double-choice badges and the opponent's row of card backs, and the
// widgets the two-player resets clear. The two-player table page implements
// it beside GameSceneView; tests drive the controller with a recording
// stand-in.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Label.h"
#include "moduleDdz/logics/CCard.h"
#include "engine/Node.h"
#include "moduleDdzTwo/logics/MultipleModel.h"

namespace ddztwo {

// The shown card of a deal: the chair whose hand holds it, its position in
// that hand as dealt (both -1: none) and the card.
struct MingPai {
  int defaultChairID = -1;
  int defaultnLordPos = -1;
  std::optional<CCard> cLordCard;
};

// What the two-player page reads of its controller and asks it to do; the
// controller hands itself to the page as this when the page is bound.
class TwoTableState {
 public:
  virtual ~TwoTableState() = default;
  virtual int seatOfChair(int chair) const = 0;
  virtual int letCards() const = 0;
  virtual const MingPai& shownCard() const = 0;
  // View seats of the lord (-1 none) and the farmer (the opponent while none).
  virtual int lordSeatNow() const = 0;
  virtual int farmerSeatNow() const = 0;
  // Whether the opponent's row was drawn in this deal; drawing it marks it.
  virtual bool rowDrawn() const = 0;
  virtual void markRowDrawn() = 0;
  // The bottom cards' bonus multiple of the deal; none before its notice.
  virtual std::optional<int64_t> bonusMultiple() const = 0;
  // The doubling buttons' answer.
  virtual void answerDouble(bool doubles) = 0;
};

class TwoTableView {
 public:
  virtual ~TwoTableView() = default;

  // The doubling buttons: no double (tag 21) left, double (tag 22) right;
  // lordDoubles: the local player is the lord (the super-double picture).
  virtual void initDoubleButton(bool lordDoubles) = 0;
  // A multiple event as the model worked it out; `show.op` names the
  // display (setSuperDouble, setSuperDouble0, aniDoubleButton, showDouble,
  // initLabelDoubel, snapshot, reset).
  virtual void showMultiple(const MultipleShow& show) = 0;
  // The let-card label from the controller's robNum (and, once the lord is
  // known, the cards the farmer still has to play).
  virtual void initRobInfoLabel() = 0;
  // A seat's double-choice badge removed (view seat 0 or 2).
  virtual void hideJiaBei(int seat) = 0;
  // The opponent's row of card backs drawn again from the controller's
  // state (let-card shade, shown card, fly-in once per deal).
  virtual void createPlayerCards(int seat) = 0;

  // The controller, as the page reads it (set when the page is bound).
  std::weak_ptr<TwoTableState> tableState;

  // Tags the controller relies on.
  static constexpr int kLordBonusTag = 65533;  // bonus badge in nodeDiZhuPaiKuang
  static constexpr int kPendingTag = 20;       // pending multiple label on the root

  // Widgets the controller clears; any may be null.
  engine::LabelPtr robInfoLabel;        // the let-card label
  engine::LabelPtr playerPokeNumlabel;  // the opponent's card count
  engine::NodePtr otherPuKeLayer;       // the opponent's row of card backs
  engine::NodePtr nodeDiZhuPaiKuang;    // the lord-card frame
  engine::NodePtr nodeBg;               // the table's background node
};

}  // namespace ddztwo
