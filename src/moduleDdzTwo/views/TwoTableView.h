#pragma once
// What the two-player table controller needs of its page beyond the
// three-player view (GameSceneView): the doubling buttons, the multiple
// displays the multiple model works out, the let-card label, the seats'
// double-choice badges and the opponent's row of card backs, and the
// widgets the two-player resets clear. The two-player table page implements
// it beside GameSceneView; tests drive the controller with a recording
// stand-in.
#include "engine/Label.h"
#include "engine/Node.h"
#include "moduleDdzTwo/logics/MultipleModel.h"

namespace ddztwo {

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
