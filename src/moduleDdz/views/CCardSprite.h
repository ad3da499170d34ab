#pragma once
// One playing card on the table: a card of the own hand, of a played row, a
// bottom card, the wild-card display or a settlement card. The face is built
// from a blank card image and small part images (corner digits and suits,
// court and joker pictures, the wild mark); a face-down card shows the back.
// It also carries the selection state and the drag mark that the hand's
// touch selection reads and sets, but knows nothing of the rules.
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "moduleDdz/logics/CCard.h"

class SeatHost;

class CCardSprite : public engine::Node {
 public:
  static constexpr int ST_SELECTED = 0;
  static constexpr int ST_UNSELECTED = 1;
  static constexpr int ST_TEMP_STATUS = 1;

  static constexpr int kFaceTag = 1;
  static constexpr int kMaskTag = 21;
  // The hand's baseline and the lifted position of a selected card.
  static constexpr float kSelectedY = 192.75f;
  static constexpr float kUnselectedY = 166.75f;

  // The records are shared: a value written into the record later (a wild
  // card's played-as value) is seen through getCardValue().
  CCardSprite(SeatHost* view, std::shared_ptr<CCard> card, int baoValue, std::optional<float> scale = std::nullopt,
              std::optional<bool> isshow = std::nullopt);
  static std::shared_ptr<CCardSprite> create(SeatHost* view, std::shared_ptr<CCard> card, int baoValue,
                                             std::optional<float> scale = std::nullopt,
                                             std::optional<bool> isshow = std::nullopt);
  // A sprite of its own copy of the record.
  static std::shared_ptr<CCardSprite> create(SeatHost* view, const CCard& card, int baoValue,
                                             std::optional<float> scale = std::nullopt,
                                             std::optional<bool> isshow = std::nullopt);

  // Stores the record and builds the card; with no record nothing is built.
  void setCard(std::shared_ptr<CCard> card);
  const CCard& getCardValue() const;
  const std::shared_ptr<CCard>& cardRecord() const { return m_stCard; }

  int getStatus() const { return m_nStatus; }
  void selected();
  void setStatus(int state);
  void setPositionSelected();
  void setTempStatus(int mark);
  int getTempStatus() const { return m_nTempStatus.value_or(0); }
  void addMask();
  void removeMask();
  bool hasMask() const { return getChildByTag(kMaskTag) != nullptr; }
  void showMark();
  void showShadow();
  // The card's rectangle in its parent's space (unscaled size).
  engine::Rect rect() const;
  // The face, null for a face-down card.
  std::shared_ptr<engine::Sprite> face() const { return face_; }
  // The value the face shows (the played-as value of a shown wild card).
  int shownValue() const { return shownValue_; }

  // Cell `index` of an image cut into columns x rows, counted row by row from
  // the top left; null when the image cannot be loaded.
  static std::shared_ptr<engine::Sprite> getFrame(const std::string& image, int columns, int rows, int index);
  // Places a decoration on the face by its top-left corner, (x, y) from the
  // face's top-left corner (y downward).
  static void CUIPOS(engine::Node* face, engine::Node* decoration, float x, float y);

  // The digit-strip cell of a value (3..15); -1 for any other.
  static int digitCell(int value);
  static std::string suitImage(int color);

  SeatHost* gamescene = nullptr;
  std::shared_ptr<CCard> m_stCard;
  int m_nBaoValue = 0;
  std::optional<bool> isshow;
  std::optional<float> scale;
  int m_nStatus = ST_UNSELECTED;
  std::optional<int> m_nTempStatus;
  std::shared_ptr<engine::Sprite> cardMark;
  std::shared_ptr<engine::Sprite> cardShadow;

 private:
  void build();
  void addDecoration(const std::shared_ptr<engine::Sprite>& deco, float x, float y, float rotation = 0,
                     float scaleBy = 1);
  std::shared_ptr<engine::Sprite> face_;
  int shownValue_ = 0;
};

using CCardSpritePtr = std::shared_ptr<CCardSprite>;

// Image names of the card art.
namespace cardart {
inline constexpr const char* kFace = "images/PuKe/puke_paimian.png";
inline constexpr const char* kBack = "images/PuKe/puke_paibei.png";
inline constexpr const char* kLandlordMark = "images/PuKe/paiju_dizhupai.png";
inline constexpr const char* kShade = "images/PuKe/puke_paiying.png";
inline constexpr const char* kWildMark = "images/PuKe/puke_laizi.png";
inline constexpr const char* kRedDigits = "images/PuKe/puke_shuzi1.png";
inline constexpr const char* kBlackDigits = "images/PuKe/puke_shuzi2.png";
inline constexpr const char* kJokerWord = "images/PuKe/puke_wang.png";
inline constexpr const char* kSmallJoker = "images/PuKe/puke_xiaowang.png";
inline constexpr const char* kBigJoker = "images/PuKe/puke_dawang.png";
}  // namespace cardart
