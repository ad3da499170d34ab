#pragma once
// The seats of the two-player table: the three-player seat and local seat
// with the two-player layout of played cards, centred on the seat's
// played-cards node, smaller and closer than at the three-player table.
#include "moduleDdz/logics/Me.h"
#include "moduleDdz/logics/Player.h"

namespace ddztwo {

template <class Seat>
class TwoSeat : public Seat {
 public:
  using Seat::Seat;
  static constexpr float kScale = 0.7f, kStep = 50.7f, kOwnY = 118, kOtherY = 70;

  // Every card of the play drops onto its slot 0.1 s after the one before; a pass empties the row.
  void OnPlayCardNot(const Json& play) override;
  // The call codes (2, 3, 4, 6) show the call picture: the two-player table calls no score.
  void ShowTips(int code) override;
  // The opponent's bomb goes off above the table's middle; every other animation as at three seats.
  void PlayAni(int kind) override;
};

using TwoPlayer = TwoSeat<::Player>;
using TwoMe = TwoSeat<::Me>;

}  // namespace ddztwo
