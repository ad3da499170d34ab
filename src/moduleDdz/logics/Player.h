#pragma once
// One seat of the three-player table: the player who sits there (head
// picture, name, coins, VIP frame and badge, landlord or farmer badge), the
// seat's tip, an opponent's face-down card counter with its low-card alarm,
// the row of cards the seat played last, chat faces and texts, and the big
// animations of strong plays. Each seat owns its hand model.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "moduleDdz/logics/PlayCard.h"
#include "moduleTable/logics/SeatHost.h"
#include "platform/Json.h"

// The constants every seat shares.
struct SeatData {
  static constexpr int DIR_ME = 0, DIR_RIGHT = 1, DIR_LEFT = 2;
  static constexpr int CHAT_TYPE_ANI = 3, CHAT_TYPE_TXT = 4, CHAT_TYPE_INPUT = 5, CHAT_TYPE_PAY_ANI = 6;
  static constexpr int ANI_FIRE = 0, ANI_WIN = 1, ANI_XIAO = 2, ANI_KU = 3, ANI_BISHENG = 4, ANI_AI = 5,
                       ANI_TIAOXIN = 6, ANI_CHIFAN = 7, ANI_BISHI = 8, ANI_WAITING = 9, ANI_ZHUAKUANG = 10,
                       ANI_YUN = 11, ANI_ICE = 12, ANI_GUZHANG = 13, ANI_HAN = 14, ANI_FA = 15, ANI_SHUAI = 16,
                       ANI_DAHAN = 17;
  static constexpr int ANI_MAX_FREE = 18;
  static constexpr int ANI_PAY_CAT_0 = 19, ANI_PAY_CAT_1 = 20, ANI_PAY_CAT_2 = 21, ANI_PAY_CAT_3 = 22,
                       ANI_PAY_CAT_4 = 23, ANI_MAX_PAY = 24;
  static constexpr int ANI_FEIJI = 25, ANI_ZHADAN = 26, ANI_SHUNZI = 27, ANI_HUOJIAN = 28, ANI_LIANDUI = 29;
  // Depths on the view's root node.
  static constexpr int cardNode = 2, chatContent = 3, aniZOrder = 7;
};

// Card records of a play or hand as the server sends them ({m_nValue,
// m_nColor, m_nCard_Baovalue}); entries that are no record are left out (logged).
std::vector<CCard> cardsFromJson(const Json& list);

class Player : public std::enable_shared_from_this<Player> {
 public:
  explicit Player(SeatHost* view);
  virtual ~Player() = default;

  virtual void Init(int dir);
  // After the view has handed the widgets over.
  virtual void onEnterTransitionDidFinish();
  // Keeps the controller's record of this player and shows the player.
  virtual void setUserData(std::shared_ptr<Json> record);
  std::shared_ptr<Json> getPlyData() const { return player_attr_; }
  PlayCard& GetPlayCards() { return cards_; }

  virtual void ShowTips(int code);
  // Hides the tip.
  virtual void showTip();
  // The opponent's card counter (the list is the seat's hand from now on).
  virtual void RefreshCard(const std::vector<CCard>& cards);
  // Shows the played row of a play record with `vecCards`.
  virtual void OnPlayCardNot(const Json& play);
  void showPlayedCards(std::vector<CCard> cards);
  virtual void PlayAni(int kind);
  void RefreshHeadIcon(int role, bool animate);
  void changeMoney(int64_t amount, int reason = 0);
  void RefreshName(const std::string& name);
  void RefreshVip(std::optional<int> level = std::nullopt);
  void onChatNot(int kind, const std::string& text);
  void OnChatPayNot(int number);
  void OnShowChatContent(const std::string& text);
  void showCardAlarm();
  void clearDesk();
  void ReInitCard();
  void ReInitPlayerInfo();
  virtual void ReInit();
  void PlayerLeave();
  virtual void resAlarmNum(int seconds);
  void RefreshHeadIcontuo(int trustee);

  // Face animation n and paid expression n.
  void PlayChatAni(int number);
  void PlayChatAni2(int number);
  // Shows a head picture (local file or http/https address).
  void showHeadImage(const std::string& pathOrAddress);

  // ---- Fields
  SeatHost* gamescene = nullptr;
  int ndir_ = SeatData::DIR_ME;
  SeatData data;
  PlayCard cards_;
  std::shared_ptr<Json> player_attr_;
  std::string headimage_;
  bool is_play_ani_ = false;
  engine::NodePtr play_card_;
  engine::Vec2 ani_chat_pos_;
  engine::Vec2 txt_chat_pos_;
  engine::SpritePtr cardAlarm;
  int64_t alarm_num = 0;

  // Widgets handed by the view.
  engine::SpritePtr meTip;
  engine::SpritePtr cardback;
  engine::LabelPtr labelPlayername;
  engine::SpritePtr spriteimg;
  engine::SpritePtr spriteimgdizhu;
  engine::SpritePtr spriteVip;
  engine::SpritePtr spriteHeadImg;
  engine::ControlButtonPtr btntouKuang;
  engine::LabelPtr lableUsericonmoney;
  engine::NodePtr nodeimg;
  engine::NodePtr Clock;

  // Tag of the tip's pending timed hide.
  static constexpr int kTipHideTag = 0x7117;
  static constexpr double kTipSeconds = 3.0;

 protected:
  bool isMe() const { return ndir_ == SeatData::DIR_ME; }
  bool isLandlord() const;
  void PlayerJoin();
  void askHeadImage();
  void hideTipNow();
  void removeAlarm();
  void clearPlayedRow();
  void hideBadges();
  void showChatAnimation(const std::shared_ptr<engine::Animation>& anim, bool loop);
  std::string playerName() const;
};

using PlayerPtr = std::shared_ptr<Player>;
