#pragma once
// The seats of the two-player table: the three-player seat and local seat
// with the two-player layout of played cards, centred on the seat's
// played-cards node, smaller and closer than at the three-player table.
#include <functional>

#include "moduleDdz/logics/Me.h"
#include "moduleDdz/logics/Player.h"

namespace ddztwo {

template <class Seat>
class TwoSeat : public Seat {
 public:
  using Seat::Seat;
  static constexpr float kScale = 0.7f, kStep = 50.7f, kOwnY = 118, kOtherY = 70;

  // The other seat's chat text stands over the table's middle at its clock's height, and its
  // played cards above the middle.
  void onEnterTransitionDidFinish() override;
  // Every card of the play drops onto its slot 0.1 s after the one before; a pass empties the row.
  void OnPlayCardNot(const Json& play) override;
  // The call codes (2, 3, 4, 6) show the call picture: the two-player table calls no score.
  void ShowTips(int code) override;
  // The opponent's bomb goes off above the table's middle; every other animation as at three seats.
  void PlayAni(int kind) override;
};

using TwoPlayer = TwoSeat<::Player>;

// The local seat: the cards of a pressed play stand centred on the played-cards node until the
// notice of the play redraws them, and every re-layout of the hand refreshes the let-card label.
class TwoMe : public TwoSeat<::Me> {
 public:
  static constexpr float kPressedStep = 67.6f, kPressedScale = 0.7f;
  static constexpr double kPressedSeconds = 0.16;
  TwoMe(SeatHost* view, std::function<void()> refreshLetLabel)
      : TwoSeat<::Me>(view), refreshLetLabel_(std::move(refreshLetLabel)) {}
  using ::Me::RefreshCard;
  void RefreshCard(const std::vector<CCard>& cards) override;
  void AlignHandCard() override;

 protected:
  void placePlayedCard(const CCardSpritePtr& sprite, int j, int m, bool replaced) override;

 private:
  std::function<void()> refreshLetLabel_;
};

}  // namespace ddztwo
