#pragma once
// The local player's seat: a seat that also owns the player's own hand on
// the view's hand layer. It deals the hand on an arc at the start of a round,
// re-lays it whenever the server refreshes it, hands the selection to the
// rules for classification and moves played cards into the played row.
#include <memory>
#include <vector>

#include "moduleDdz/logics/Player.h"
#include "moduleDdz/views/CCardSprite.h"

// Geometry of the own hand, in the hand layer's coordinates.
struct HandLayout {
  static constexpr float kCardWidth = 256;
  static constexpr float kCardHeight = 337.5f;
  static constexpr float kCardScale = 1.098901098901099f;
  static constexpr float kHandWidth = 1920;
  static constexpr float kMaxStep = 85;
  static constexpr float kBaseY = 166.75f;

  // Step between neighbouring cards of an n-card hand.
  static float step(int n);
  // Nominal width of an n-card hand.
  static float width(int n);
  // Slot k (from 1) of an n-card hand on a window of the given width.
  static engine::Vec2 slot(int k, int n, float windowWidth);
  // The deal's arc point of card i (from 0) and its turn in degrees.
  static engine::Vec2 arcPoint(int i, int n, float windowWidth);
  static float arcAngle(int i, int n);
};

class Me : public Player {
 public:
  explicit Me(SeatHost* view);

  // Takes a new hand and redraws it (force: every card is made again).
  void RefreshCard(const std::vector<CCard>& cards) override { RefreshCard(cards, false); }
  void RefreshCard(const std::vector<CCard>& cards, bool force);
  // 1 when the selection is a valid play of the required type, else 0.
  int GetSelectedCard(int required);
  // Moves the selected cards into the played row and re-lays the rest.
  void PlaySelectCard();
  virtual void AlignHandCard();

  // The lifted cards, in slot order.
  std::vector<CCardSpritePtr> selectedSprites() const;

  std::vector<CCardSpritePtr> MeCCard;
  // Seconds the deal's animation takes for n cards (settled afterwards).
  static double dealSeconds(int n) { return n * 0.1 + 1.0; }

 protected:
  // Moves played card j of m (0-based, already in the played row) to its place in the row;
  // replaced: the card is a new sprite showing the value a wild card stands for.
  virtual void placePlayedCard(const CCardSpritePtr& sprite, int j, int m, bool replaced);

 private:
  float windowWidth() const;
  engine::NodePtr handLayer() const;
  void placeInSlot(const CCardSpritePtr& sprite, int k, int n, bool animate);
};

using MePtr = std::shared_ptr<Me>;
