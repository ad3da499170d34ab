/*
 * Drives one seat of the card table: it keeps the seat's player record and cards and shows them
 * through sprites and labels. A record enters through setUserData, and PlayerJoin spreads it to
 * name, money, head picture and VIP look. onEnterTransitionDidFinish must run before cards or chat
 * appear, because it creates the row for played cards and sets the chat positions. Card, tip and
 * chat events then start timed actions whose sprites mostly remove themselves. Nearly all steps
 * test the table and their views for null, so a seat with a partial layout skips what it lacks.
 */
#include "moduleDdz/logics/Player.h"

#include "qapFW/util/Config.h"

#include <algorithm>
#include <charconv>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/views/CCardSprite.h"
#include "moduleTable/logics/ChatTables.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/FileHelpers.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"
#include "qapFW/util/OutsideInput.h"

using namespace engine;
using namespace qap;

namespace {

// Resting scale of the tip, and also the scale at which the landlord badge lands in
// RefreshHeadIcon.
constexpr float kTipScale = 0.591f;
// PlayerJoin and RefreshName cut the shown name with this same limit, while the record keeps the
// full name.
constexpr int kNameChars = 7;
constexpr int kMaxVipBadge = 10;
// RefreshCard finds the card counter under cardback by this tag alone.
constexpr int kCounterTag = 1;
const Color3B kVipNameColor(255, 234, 0);
const Color3B kPlainNameColor(255, 255, 255);

struct TipLook {
  const char* image;
  int sound;  // -1: none
  bool pop;   // grows from a larger start
};

// Maps a tip code to its picture and sound. Codes 1 and 5 share a picture but not a sound. A code
// without an entry makes ShowTips hide the current tip; code 12 never gets here, as ShowTips
// handles it first.
std::optional<TipLook> tipLook(int code) {
  switch (code) {
    case 1: return TipLook{"images/YouXi/game_pic_bujiao.png", 24, false};
    // Every call takes the landlord for the table's one score, 3 points.
    case 2:
    case 3:
    case 4:
    case 6: return TipLook{"images/YouXi/game_pic_3fen.png", 23, true};
    case 5: return TipLook{"images/YouXi/game_pic_bujiao.png", 26, false};
    case 7: return TipLook{"images/YouXi/game_pic_buqiang.png", 32, false};
    case 8: return TipLook{"images/YouXi/game_pic_qiangdizhu.png", 31, true};
    case 9: return TipLook{"images/YouXi/game_pic_buchu.png", 25, false};
    default: return std::nullopt;
  }
}

Size winSize() { return director().getVisibleSize(); }

// The number after the 8-byte kind tag of a chat text.
std::optional<int> chatNumber(const std::string& text) {
  // At least one character must follow the tag. The tag itself is not compared with anything; the
  // chat kind arrives separately.
  if (text.size() <= 8) return std::nullopt;
  std::string_view digits(text.data() + 8, text.size() - 8);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be the number: a tag followed by "12" gives 12, while "12a", a leading
  // space or a value too large for int gives nothing.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

// A null list gives no cards silently; any other value that is not a list also gives none but is
// logged.
std::vector<CCard> cardsFromJson(const Json& list) {
  std::vector<CCard> cards;
  if (!list.is_array()) {
    if (!list.is_null()) echoError("card list is no list: %s", list.dump());
    return cards;
  }
  for (const Json& e : list) {
    // Only m_nValue decides whether a record is kept. One bad record is dropped and the rest still
    // load, so the result can be shorter than the list.
    if (!e.is_object() || !toInt64(field(e, "m_nValue"))) {
      echoError("card record left out: %s", e.dump());
      continue;
    }
    CCard c;
    c.m_nValue = getInt(e, "m_nValue");
    c.m_nColor = getInt(e, "m_nColor");
    c.m_nCard_Baovalue = getInt(e, "m_nCard_Baovalue");
    cards.push_back(c);
  }
  return cards;
}

// The record starts as an empty object, not null, because PlayerJoin and changeMoney dereference
// it without a test.
Player::Player(SeatHost* view) : gamescene(view), player_attr_(std::make_shared<Json>(Json::object())) {}

// The direction picks positions, the alarm place and the landlord test, so it has to be set before
// those are used.
void Player::Init(int dir) {
  ndir_ = dir;
  is_play_ani_ = false;
}

bool Player::isLandlord() const { return gamescene && gamescene->landlordSeat() == ndir_; }

std::string Player::playerName() const {
  return player_attr_ ? getString(*player_attr_, "nickname_") : std::string();
}

// Fixes the places of the played row, chat faces and chat text. They derive from the clock's
// position, so the layout's nodes must be bound by now.
void Player::onEnterTransitionDidFinish() {
  RefreshVip();
  if (Clock) Clock->setVisible(false);

  play_card_ = Node::create();
  if (gamescene && gamescene->rootNode()) gamescene->rootNode()->addChild(play_card_, SeatData::cardNode);

  const Size win = winSize();
  const float cx = win.width / 2;
  const Vec2 clock = Clock ? Clock->getPosition() : Vec2();
  if (isMe()) {
    play_card_->setPosition(cx, 384.9f);
    ani_chat_pos_ = Vec2(clock.x - 200, clock.y);
    txt_chat_pos_ = Vec2(cx, clock.y + 126);
    // The own seat stops here: it gets no card counter on a card back.
    return;
  }
  if (cardback) {
    auto counter = LabelAtlas::create("0", "images/YouXi/game_pic_paibeishuzi.png", 23, 32, '0');
    counter->setAnchorPoint({0.5f, 0.5f});
    counter->setScale(0.9f);
    const Size back = cardback->getContentSize();
    counter->setPosition(back.width / 2 - 1, back.height / 2);
    // Removing an earlier counter first keeps a single child with this tag when the scene is
    // entered again.
    cardback->removeChildByTag(kCounterTag);
    cardback->addChild(counter, 0, kCounterTag);
  }
  play_card_->setPosition(clock.x, clock.y - 30);
  // The side seats mirror each other towards the middle. With a clock at x 1000 the right seat's
  // faces appear at x 900; with a window 1280 wide the chat text sits at x 1000 for the right seat
  // and 280 for the left.
  const bool right = ndir_ == SeatData::DIR_RIGHT;
  ani_chat_pos_ = Vec2(clock.x + (right ? -100.0f : 100.0f), clock.y);
  txt_chat_pos_ = Vec2(cx + (right ? 360.0f : -360.0f), clock.y + 135);
}

// The record is shared with the caller, not copied, so later writes by changeMoney and RefreshName
// show in the caller's object too. Null is replaced by an empty record.
void Player::setUserData(std::shared_ptr<Json> record) {
  player_attr_ = record ? std::move(record) : std::make_shared<Json>(Json::object());
  if (!player_attr_->is_object()) {
    echoError("seat %d: player record is no record", ndir_);
    *player_attr_ = Json::object();
  }
  PlayerJoin();
}

void Player::PlayerJoin() {
  headimage_.clear();
  // The group around the badge is shown while hideBadges hides the badge itself, so no role is
  // visible until RefreshHeadIcon sets one.
  if (spriteimg && spriteimg->getParent()) spriteimg->getParent()->setVisible(true);
  hideBadges();
  if (spriteHeadImg) spriteHeadImg->setVisible(true);

  const bool match = gamescene && gamescene->isMatch();
  const std::string name = qap::UTF8.sub(playerName(), 1, kNameChars);
  // In a match the names of the other seats are not written here; the own name follows in the isMe
  // branch.
  if (!match && labelPlayername) {
    labelPlayername->setString(name);
    labelPlayername->setVisible(true);
  }

  if (isMe()) {
    if (lableUsericonmoney) {
      lableUsericonmoney->setString(
          qap::tostring64(match ? gamescene->matchCurrentScore() : getInt64(*player_attr_, "money_")));
    }
    if (match && labelPlayername) {
      labelPlayername->setString(name);
      labelPlayername->setVisible(true);
    }
    // The own player's join also reveals the badge groups of both other seats.
    for (int dir : {SeatData::DIR_RIGHT, SeatData::DIR_LEFT}) {
      Player* other = gamescene ? gamescene->seatAt(dir) : nullptr;
      if (other && other->spriteimg && other->spriteimg->getParent()) other->spriteimg->getParent()->setVisible(true);
    }
  }

  // Without a table this is false, and the seat takes the online path.
  const bool robot = gamescene && gamescene->isRobotGame();
  if (!robot) {
    if (isMe()) {
      headimage_ = gamescene ? gamescene->lobbyFace() : "";
      showHeadImage(headimage_);
    } else {
      askHeadImage();
    }
  } else {
    if (isMe()) {
      headimage_ = platform::userDefaults().getString("ply_face_");
    } else {
      // The file name comes from the record: only a numeric id builds it.
      auto guid = toInt64(field(*player_attr_, "ply_guid_"));
      if (guid) {
        // An id of 1005 gives "images/YouXi/1005.png".
        headimage_ = "images/YouXi/" + qap::tostring64(*guid) + ".png";
      } else {
        echoError("seat %d: player id is no number, default head shown", ndir_);
        headimage_.clear();
      }
    }
    showHeadImage(headimage_);
  }

  const Json& vip = field(*player_attr_, "ply_vip_");
  // A record without a level leaves frame, badge and name colour as they were.
  if (vip.is_object() && has(vip, "level_")) RefreshVip();
}

// Asks the server for the picture address and shows it when the reply comes. Until then, and on an
// unusable reply, the head keeps its present picture.
void Player::askHeadImage() {
  auto guid = toInt64(field(*player_attr_, "ply_guid_"));
  if (!guid) {
    echoError("seat %d: no player id for the head picture", ndir_);
    return;
  }
  std::string tmpl = urlTemplate("USERBATCH");
  if (tmpl.empty()) return;
  std::string url = supplantUrl(tmpl, {"uids"}, Json{{"uids", qap::tostring64(*guid)}});
  // The request can outlive the seat, so the callback holds only a weak reference and the id it
  // asked for.
  std::weak_ptr<Player> weak = weak_from_this();
  const int64_t asked = *guid;
  HTTPGetdataRequest(url, 0, [weak, asked](const std::optional<Json>& reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    // A reply for a player who has left the seat meanwhile changes nothing.
    if (toInt64(field(*self->player_attr_, "ply_guid_")) != asked) return;
    const Json& list = field(*reply, "list");
    if (!list.is_array() || list.empty() || !list[0].is_object()) return;
    if (self->spriteHeadImg) self->spriteHeadImg->setVisible(true);
    self->headimage_ = getString(list[0], "face");
    self->showHeadImage(self->headimage_);
  });
}

// Accepts a packaged picture, a checked web address or anything else, which ends in the default
// head. All three go through apply, at once or after the download.
void Player::showHeadImage(const std::string& value) {
  if (!spriteHeadImg) return;
  spriteHeadImg->setVisible(true);
  std::weak_ptr<Player> weak = weak_from_this();
  std::weak_ptr<Sprite> weakHead = spriteHeadImg;
  auto apply = [weak, weakHead](const std::string& path) {
    auto self = weak.lock();
    auto head = weakHead.lock();
    // A download may end after the player is gone or the head sprite was exchanged; the late
    // picture is then dropped.
    if (!self || !head || head != self->spriteHeadImg) return;
    auto texture = textureCache().tryAddImage(path);
    // A picture that cannot be loaded falls back to the default head. If the default is what
    // failed, it is not tried again.
    if (!texture && path != kDefaultHeadImage) texture = textureCache().tryAddImage(kDefaultHeadImage);
    if (!texture) return;
    // The picture keeps the size the layout gave the head.
    const float w = head->getContentSize().width * head->getScaleX();
    const float h = head->getContentSize().height * head->getScaleY();
    head->setTexture(texture);
    if (texture->width() > 0 && texture->height() > 0 && w > 0 && h > 0) {
      // A head shown 100 wide that gets a texture 200 wide ends with scale 0.5. The test above
      // keeps a zero size from causing a division by zero or an invisible head.
      head->setScale(w / float(texture->width()), h / float(texture->height()));
    }
  };
  // A server names web addresses or the client's own pictures, never any file.
  if (!value.empty() && qap::isPackagePicture(value)) {
    apply(value);
    return;
  }
  std::string address = value;
  if (!address.empty() && !qap::isCheckedWebAddress(address)) {
    echoError("seat %d: head picture \"%s\" is no local file and no http(s) address; default head shown", ndir_, address);
    // Clearing the address sends a refused value into the default branch below.
    address.clear();
  }
  if (address.empty() || !gamescene) {
    if (!address.empty()) echoError("seat %d: no table to download the head picture; default head shown", ndir_);
    apply(kDefaultHeadImage);
    return;
  }
  gamescene->headImages().imgFileDown(address, true, apply, [](const std::string&) {});
}

// A given level wins over the record; without either the level is 0. Frame, badge and name colour
// are all derived here, so they change together.
void Player::RefreshVip(std::optional<int> level) {
  int lv = 0;
  if (level) {
    lv = *level;
  } else if (player_attr_) {
    const Json& vip = field(*player_attr_, "ply_vip_");
    if (vip.is_object()) {
      auto v = toInt64(field(vip, "level_"));
      if (!v) {
        echoError("seat %d: VIP level is no number", ndir_);
      } else {
        // The clamp makes the 64-bit value fit an int and keeps negatives recognisable: 5000000000
        // becomes 1000, and -7 becomes -1, which is logged below and then counted as 0.
        lv = int(std::clamp<int64_t>(*v, -1, 1000));
      }
    }
  }
  if (lv < 0) {
    echoError("seat %d: VIP level %d below 0 counts as 0", ndir_, lv);
    lv = 0;
  }

  // Levels up to 5 get the plain frame, 6 the first special one, 7 and 8 the second, 9 and above
  // the third.
  const char* frame = lv < 6    ? "images/DaTing/lobby_pic_touxiangkuang.png"
                      : lv == 6 ? "images/DaTing/lobby_pic_touxiangkuang1.png"
                      : lv <= 8 ? "images/DaTing/lobby_pic_touxiangkuang2.png"
                                : "images/DaTing/lobby_pic_touxiangkuang3.png";
  if (btntouKuang) {
    for (ControlState st : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
      btntouKuang->setBackgroundSpriteForState(Scale9Sprite::create(frame), st);
    }
    btntouKuang->setPreferredSize(textureCache().addImage(frame)->size());
  }

  if (lv > 0) {
    // Level 12 still shows badge 10, the highest picture asked for.
    const int badge = std::min(lv, kMaxVipBadge);
    if (spriteVip) {
      spriteVip->setTexture("images/VIP/viplbl" + std::to_string(badge) + ".png");
      spriteVip->setVisible(true);
    }
    if (labelPlayername) labelPlayername->setColor(lv > 2 ? kVipNameColor : kPlainNameColor);
  } else {
    if (spriteVip) spriteVip->setVisible(false);
    if (labelPlayername) labelPlayername->setColor(kPlainNameColor);
  }
  // This comes last so that it overrides the badge shown above. Frame and name colour keep the
  // look of the level.
  if (spriteVip && gamescene && (gamescene->distribution("checkapple") || gamescene->distribution("novip"))) {
    spriteVip->setVisible(false);
  }
}

// Stops the pending timed hide as well; otherwise it could fire later and remove a newer tip.
void Player::hideTipNow() {
  if (!meTip) return;
  meTip->stopActionByTag(kTipHideTag);
  meTip->setVisible(false);
}

// Takes the current tip away; putting one up is the work of ShowTips.
void Player::showTip() { hideTipNow(); }

void Player::ShowTips(int code) {
  if (!meTip) return;
  // Code 12 has no timed hide, so its picture stays until something hides or replaces it. While
  // any tip is visible it does nothing, so a repeated call does not restart the growth.
  if (code == 12) {
    if (meTip->isVisible()) return;
    meTip->stopAllActions();
    meTip->setTexture("images/YouXi/game_pic_zhunbei.png");
    meTip->setScale(0.1f);
    meTip->setVisible(true);
    meTip->runAction(ScaleTo::create(0.3, kTipScale));
    return;
  }
  auto look = tipLook(code);
  if (!look) {
    hideTipNow();
    return;
  }
  // Stopping every action of the tip also drops an earlier tip's timed hide,
  // so the hide below belongs to this tip alone.
  meTip->stopAllActions();
  meTip->setTexture(look->image);
  meTip->setVisible(true);
  if (look->pop) {
    // The start is 0.591 * 1.4 * 0.591, about 0.489, from which the tip grows to 0.591 in 0.15
    // seconds.
    meTip->setScale(kTipScale * 1.4f * kTipScale);
    meTip->runAction(ScaleTo::create(0.15, kTipScale));
  } else {
    meTip->setScale(kTipScale);
  }
  auto hide = Sequence::create(DelayTime::create(kTipSeconds), Hide::create());
  // The tag lets hideTipNow find and stop this hide.
  hide->setTag(kTipHideTag);
  meTip->runAction(hide);
  // Code 9 stays silent for the own seat.
  if (look->sound >= 0 && !(code == 9 && isMe()) && gamescene) gamescene->playAudio(look->sound);
}

void Player::RefreshCard(const std::vector<CCard>& cards) {
  // The cards are stored before the view test, so the model is right even for a seat without a
  // card back.
  cards_.m_cCards = cards;
  if (!cardback) return;
  cardback->setVisible(true);
  // The counter exists only after onEnterTransitionDidFinish has built it; before that just the
  // card back is shown.
  if (auto counter = std::dynamic_pointer_cast<LabelAtlas>(cardback->getChildByTag(kCounterTag))) {
    counter->setString(std::to_string(cards.size()));
  }
  // The alarm starts at one or two cards. A later, larger count does not end it; only removeAlarm
  // does.
  if (cards.size() == 1 || cards.size() == 2) showCardAlarm();
}

void Player::showCardAlarm() {
  // One alarm at a time: going from two cards to one neither adds a second sprite nor repeats the
  // sound.
  if (cardAlarm) return;
  auto anim = getAnimation("game_ani_alarm", "donghua");
  if (!anim || anim->frameCount() == 0) return;
  // The alarm is attached beside the badge's group, not inside it, so hiding the group leaves it
  // visible.
  Node* group = spriteimg ? spriteimg->getParent() : nullptr;
  Node* parent = group ? group->getParent() : nullptr;
  if (!parent) return;
  cardAlarm = firstFrameSprite(anim);
  cardAlarm->setScale(0.7f);
  static constexpr Vec2 kAlarmPos[kDdzSeats] = {{122, 17}, {-24, 18}, {123, 17}};
  // The clamp keeps a direction outside the seats from reading past the position table.
  cardAlarm->setPosition(kAlarmPos[std::clamp(ndir_, 0, kDdzSeats - 1)]);
  parent->addChild(cardAlarm);
  cardAlarm->runAction(RepeatForever::create(Animate::create(anim)));
  if (gamescene) gamescene->playAudio(42);
}

void Player::removeAlarm() {
  if (!cardAlarm) return;
  cardAlarm->removeFromParent();
  // Dropping the pointer is what allows showCardAlarm to start a new alarm.
  cardAlarm.reset();
}

void Player::clearPlayedRow() {
  if (play_card_) play_card_->removeAllChildren();
}

void Player::OnPlayCardNot(const Json& play) { showPlayedCards(cardsFromJson(field(play, "vecCards"))); }

// Replaces the row by these cards, dealt one after another; an empty list only clears it. The wild
// value in cards_ must be current, as it steers both the order and the card sprites.
void Player::showPlayedCards(std::vector<CCard> cards) {
  clearPlayedRow();
  if (cards.empty() || !play_card_) return;
  const int m = int(cards.size());
  // Five cards give 4 * 40 + 256 = 416: the own row starts at -208, the right seat's at -416, and
  // the left seat's at 0.
  const float w = float(m - 1) * 40 + 256;
  Vec2 start = isMe() ? Vec2(-w / 2, 0) : ndir_ == SeatData::DIR_RIGHT ? Vec2(-w, -50) : Vec2(0, -50);
  const float scale = isMe() ? 0.9f : 0.5f;
  const float step = isMe() ? 67.6f : 42.25f;
  sortPlayedOrder(cards, cards_.m_nBaoValue);
  for (int k = 1; k <= m; ++k) {
    auto sprite = CCardSprite::create(gamescene, cards[size_t(k - 1)], cards_.m_nBaoValue, scale, true);
    sprite->setAnchorPoint({0, 0});
    // Each card waits far outside the window until its Place action runs, so it is not seen before
    // its turn.
    sprite->setPosition(-9800, -9800);
    play_card_->addChild(sprite, k);
    // The landlord's mark goes on the last card, which has the highest z order and is not covered
    // by its neighbours.
    if (k == m && isLandlord()) sprite->showMark();
    const Vec2 to(start.x + float(k - 1) * step, start.y);
    // The third card appears after 0.3 seconds, 25 above its place, and drops in 0.1 seconds.
    sprite->runAction(Sequence::create(DelayTime::create(k * 0.1), Place::create(Vec2(to.x, to.y + 25)),
                                       MoveTo::create(0.1, to)));
  }
}

void Player::PlayAni(int kind) {
  NodePtr root = gamescene ? gamescene->rootNode() : nullptr;
  if (!root) return;
  const Size win = winSize();
  const float cx = win.width / 2, cy = win.height / 2;
  // Plays an animation once at a fixed place and removes its sprite. If the animation is not
  // available, the sound is skipped too.
  auto runOnce = [&](const char* key, Vec2 pos, int sound) {
    auto anim = getAnimation(key);
    if (!anim || anim->frameCount() == 0) return;
    auto sprite = firstFrameSprite(anim);
    sprite->setScale(1.69f);
    sprite->setPosition(pos);
    root->addChild(sprite, SeatData::aniZOrder);
    sprite->runAction(Sequence::create(Animate::create(anim), DelayTime::create(0.2), RemoveSelf::create()));
    if (gamescene) gamescene->playAudio(sound);
  };
  switch (kind) {
    case SeatData::ANI_FEIJI: {
      auto anim = getAnimation("ani_plan");
      if (!anim || anim->frameCount() == 0) return;
      auto sprite = firstFrameSprite(anim);
      const float w = sprite->getContentSize().width;
      const bool right = ndir_ == SeatData::DIR_RIGHT;
      // The right seat's plane flies leftwards from the right edge; for the other seats it is
      // mirrored and flies from the left edge.
      sprite->setFlippedX(!right);
      sprite->setPosition(right ? win.width : 0, cy);
      root->addChild(sprite, SeatData::aniZOrder);
      // The endless animation runs beside the move below, whose final RemoveSelf ends both.
      sprite->runAction(RepeatForever::create(Animate::create(anim)));
      sprite->runAction(Sequence::create(MoveTo::create(1.6, Vec2(right ? -w : win.width + w, cy)),
                                         DelayTime::create(0.5), RemoveSelf::create()));
      if (gamescene) gamescene->playAudio(15);
      return;
    }
    case SeatData::ANI_ZHADAN: {
      Vec2 pos(cx, cy);
      // Side seats see the bomb on their own side: with cy at 360 it lies at height 594.
      if (ndir_ == SeatData::DIR_RIGHT) pos = Vec2(cx + 420, 1.65f * cy);
      if (ndir_ == SeatData::DIR_LEFT) pos = Vec2(cx - 420, 1.65f * cy);
      runOnce("ani_zhadan", pos, 10);
      return;
    }
    case SeatData::ANI_SHUNZI:
      runOnce("ani_shanzi", Vec2(cx, cy), 17);
      return;
    case SeatData::ANI_LIANDUI:
      runOnce("ani_liandui", Vec2(cx, cy), 33);
      return;
    case SeatData::ANI_HUOJIAN: {
      auto anim = getAnimation("ani_huojian");
      if (!anim || anim->frameCount() == 0) return;
      auto sprite = firstFrameSprite(anim);
      sprite->setScale(1.69f);
      sprite->setPosition(win.width / 2, 0);
      root->addChild(sprite, SeatData::aniZOrder);
      const float h = sprite->getContentSize().height;
      sprite->runAction(RepeatForever::create(Animate::create(anim)));
      sprite->runAction(Sequence::create(MoveTo::create(1.2, Vec2(win.width / 2, win.height + h)),
                                         DelayTime::create(0.2), RemoveSelf::create()));
      if (gamescene) gamescene->playAudio(19);
      return;
    }
    default:
      return;
  }
}

void Player::hideBadges() {
  if (spriteimg) spriteimg->setVisible(false);
  if (spriteimgdizhu) spriteimgdizhu->setVisible(false);
}

// Role 1 shows the landlord picture, any other role the farmer picture. Only the landlord badge
// flies in, though with animate set the tip is hidden for every role.
void Player::RefreshHeadIcon(int role, bool animate) {
  if (animate && meTip) {
    auto hide = Sequence::create(DelayTime::create(0.1), Hide::create());
    // Sharing the tip's hide tag lets hideTipNow cancel this delayed hide too.
    hide->setTag(kTipHideTag);
    meTip->runAction(hide);
  }
  if (!spriteimg) return;
  spriteimg->setVisible(true);
  if (spriteimgdizhu) spriteimgdizhu->setVisible(false);
  if (role != 1) {
    spriteimg->setTexture("images/YouXi/game_pic_nongmin.png");
    return;
  }
  spriteimg->setTexture("images/YouXi/game_pic_dizhu.png");
  if (!animate) return;
  const Size win = winSize();
  // The resting place must be read before the badge is moved, since it is the target of the
  // flight.
  const Vec2 home = spriteimg->getPosition();
  Vec2 from(win.width / 2, 1.4f * win.height / 2);
  // The start is a window point, at height 504 in a window 720 high, while setPosition works in
  // the parent's space; hence the conversion.
  if (Node* parent = spriteimg->getParent()) from = parent->convertToNodeSpace(from);
  spriteimg->stopAllActions();
  spriteimg->setPosition(from);
  spriteimg->setScale(1.182f);
  // The badge shrinks from 1.182 to 0.591, half its starting size, while it flies.
  spriteimg->runAction(Spawn::create(MoveTo::create(0.9, home), ScaleTo::create(0.9, kTipScale)));
}

// In a match the amount is a score: it is shown on the own seat and never written to the record.
// Otherwise every seat's record takes it, but only the own seat updates the label and, outside
// robot games, the lobby. The second argument is ignored.
void Player::changeMoney(int64_t amount, int) {
  if (gamescene && gamescene->isMatch()) {
    if (isMe() && lableUsericonmoney) lableUsericonmoney->setString(qap::tostring64(amount));
    return;
  }
  (*player_attr_)["money_"] = amount;
  if (!isMe()) return;
  if (lableUsericonmoney) lableUsericonmoney->setString(qap::tostring64(amount));
  if (gamescene && !gamescene->isRobotGame()) gamescene->setLobbyMoney(amount);
}

void Player::RefreshName(const std::string& name) {
  (*player_attr_)["nickname_"] = name;
  // Other seats only store the new name here; their label changes at the next PlayerJoin.
  if (!isMe()) return;
  if (labelPlayername) labelPlayername->setString(qap::UTF8.sub(name, 1, kNameChars));
  if (gamescene && !gamescene->isRobotGame()) gamescene->setLobbyNickname(name);
}

void Player::onChatNot(int kind, const std::string& text) {
  // Typed text carries no number: every receiver answers it the same way.
  if (kind == SeatData::CHAT_TYPE_INPUT) {
    if (gamescene) gamescene->messageBox("该功能还没有开放", "用户输入");
    return;
  }
  auto n = chatNumber(text);
  if (!n) {
    echoError("seat %d: chat number unreadable in \"%s\"", ndir_, clipChatText(text));
    return;
  }
  switch (kind) {
    case SeatData::CHAT_TYPE_ANI:
      PlayChatAni(*n);
      return;
    case SeatData::CHAT_TYPE_PAY_ANI:
      // The range test also keeps the sum below from overflowing.
      if (*n < 0 || *n > 1000) {
        echoError("seat %d: chat number %d out of range", ndir_, *n);
        return;
      }
      // Paid faces are numbered behind the free ones: number 0 becomes ANI_MAX_FREE + 1.
      PlayChatAni(SeatData::ANI_MAX_FREE + *n + 1);
      return;
    case SeatData::CHAT_TYPE_TXT: {
      auto phrase = gamescene ? gamescene->chatPhrase(*n) : std::nullopt;
      if (!phrase) {
        echoError("seat %d: no quick phrase %d", ndir_, *n);
        return;
      }
      OnShowChatContent(*phrase);
      // Sounds count from 0 and phrases from 1, so phrase 3 plays sound 2.
      if (gamescene) gamescene->playAudio(*n - 1);
      return;
    }
    default:
      echoError("seat %d: unknown chat kind %d", ndir_, kind);
      return;
  }
}

void Player::PlayChatAni(int number) {
  // One face at a time per seat: a new one is dropped, not queued, while another runs. Each early
  // exit after the flag is set has to clear it, or the seat would show no further face.
  if (is_play_ani_) return;
  is_play_ani_ = true;
  // Test builds show the first face for every chat.
  if (IS_TEST_MODE.has_value()) number = 1;
  auto anim = getAnimation("ani_" + std::to_string(number), "BiaoQing");
  if (!anim || anim->frameCount() == 0) {
    // Nothing to show: the seat stays free for the next face.
    echoError("seat %d: no chat face %d", ndir_, number);
    is_play_ani_ = false;
    return;
  }
  // ANI_SHUAI plays through once; the other faces loop until their sprite is removed.
  showChatAnimation(anim, number != SeatData::ANI_SHUAI);
}

void Player::OnChatPayNot(int number) { PlayChatAni2(number); }

// Works like PlayChatAni and shares its flag, so free and paid faces exclude each other.
void Player::PlayChatAni2(int number) {
  if (is_play_ani_) return;
  is_play_ani_ = true;
  auto anim = getAnimation2("ani_pay_" + std::to_string(number), "BiaoQing");
  if (!anim || anim->frameCount() == 0) {
    echoError("seat %d: no paid expression %d", ndir_, number);
    is_play_ani_ = false;
    return;
  }
  showChatAnimation(anim, true);
}

// Expects the caller to have set is_play_ani_ and takes over clearing it: at once without a layer,
// otherwise after 0.25 + 2 + 0.25 = 2.5 seconds.
void Player::showChatAnimation(const std::shared_ptr<Animation>& anim, bool loop) {
  NodePtr layer = gamescene ? gamescene->gameLayer() : nullptr;
  if (!layer) {
    is_play_ani_ = false;
    return;
  }
  auto sprite = firstFrameSprite(anim);
  sprite->setOpacity(0);
  sprite->setPosition(ani_chat_pos_);
  layer->addChild(sprite);
  if (loop) {
    sprite->runAction(RepeatForever::create(Animate::create(anim)));
  } else {
    sprite->runAction(Animate::create(anim));
  }
  // The sprite belongs to the game layer and may outlive the player, so the callback holds no
  // owning reference.
  std::weak_ptr<Player> weak = weak_from_this();
  sprite->runAction(Sequence::create(FadeIn::create(0.25), DelayTime::create(2.0), FadeOut::create(0.25),
                                     CallFunc::create([weak] {
                                       if (auto self = weak.lock()) self->is_play_ani_ = false;
                                     }),
                                     RemoveSelf::create()));
}

void Player::OnShowChatContent(const std::string& text) {
  NodePtr root = gamescene ? gamescene->rootNode() : nullptr;
  if (!root) return;
  auto label = Label::create(playerName() + ": " + text, "Helvetica", 24);
  label->enableOutline(Color3B(40, 20, 0), 2);
  label->setScale(1.4f);
  label->setPosition(txt_chat_pos_.x + 20, txt_chat_pos_.y - 56);
  root->addChild(label, SeatData::chatContent);
  label->runAction(Sequence::create(DelayTime::create(3.0), Hide::create(), RemoveSelf::create()));
}

// Clears clock, tip and alarm only; the played row and the stored cards stay.
void Player::clearDesk() {
  if (Clock) Clock->setVisible(false);
  hideTipNow();
  removeAlarm();
}

// Returns the card side of the seat to its empty state and leaves the player record alone.
void Player::ReInitCard() {
  if (Clock) Clock->setVisible(false);
  if (cardback) cardback->setVisible(false);
  hideTipNow();
  clearPlayedRow();
  cards_.m_cCards.clear();
  cards_.m_nBaoValue = 0;
  removeAlarm();
  hideBadges();
  alarm_num = 0;
}

void Player::ReInitPlayerInfo() {
  hideBadges();
  if (spriteHeadImg) spriteHeadImg->setVisible(false);
  if (labelPlayername) labelPlayername->setVisible(false);
  // A fresh object is taken instead of emptying the old one, which the caller of setUserData may
  // still share. Having no id, it also makes askHeadImage drop a reply still on its way.
  player_attr_ = std::make_shared<Json>(Json::object());
  headimage_.clear();
}

void Player::ReInit() {
  ReInitPlayerInfo();
  ReInitCard();
}

// Empties the seat like ReInit, but also hides the VIP badge and leaves the played row on the
// table.
void Player::PlayerLeave() {
  hideBadges();
  if (spriteHeadImg) spriteHeadImg->setVisible(false);
  if (labelPlayername) labelPlayername->setVisible(false);
  if (spriteVip) spriteVip->setVisible(false);
  player_attr_ = std::make_shared<Json>(Json::object());
  headimage_.clear();
  if (Clock) Clock->setVisible(false);
  if (cardback) cardback->setVisible(false);
  hideTipNow();
  cards_.m_cCards.clear();
  cards_.m_nBaoValue = 0;
  alarm_num = 0;
}

// Seconds become milliseconds, so 5 takes 5000 off. The cast comes before the product so that it
// cannot overflow an int; the result may fall below zero.
void Player::resAlarmNum(int seconds) { alarm_num -= int64_t(seconds) * 1000; }

void Player::RefreshHeadIcontuo(int trustee) {
  // Only the value 1 resets the count; any other value changes nothing.
  if (trustee == 1) alarm_num = 0;
}
