/*
 * Draws the month's calendar with its stamps, make-up marks and award boxes, and adds the
 * three-tab pop-up with its panels, pictures and notices. The views hold little state: they read
 * the controller's pageData(), send requests through it and are refreshed from it by
 * initBaseInfo(). Calendar nodes are found again by tag (the day for a number, the day plus 100
 * for a stamp or mark, the threshold plus 1000 for a gift box), which lets a refresh keep what is
 * already drawn. In that data curday is the date within the month, while today is used as the
 * count of signed days. The pop-up overrides the button and card steps so that its panels follow
 * the same refresh.
 */
#include "moduleLobby/rewards/QianDaoLayerNew.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/TableView.h"
#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

constexpr const char* kMakeUpMark = "images/TanChu/popup_pic_buqian.png";
constexpr const char* kGiftBox = "images/TanChu/popup_pic_qiandaolihe.png";
// A signed stamp is drawn above a gift box left on its day (boxes stay while the pop-up is open).
constexpr int kStampZ = 4;
// The stamp's frames are drawn for a larger cell than a calendar day's.
constexpr float kStampScale = 0.55f;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kLightBlue{160, 200, 240};
constexpr engine::Color3B kDayColour{90, 50, 20};
constexpr engine::Color3B kFutureColour{170, 150, 130};

// Takes a weak pointer because touches can arrive after the node was removed; a missing node, or
// one hidden through a parent, counts as not hit.
bool touchInside(const std::weak_ptr<engine::Node>& weak, engine::Vec2 world) {
  auto n = weak.lock();
  return n && n->isVisibleInTree() && n->containsWorldPoint(world);
}

// Titles belong to button states, and these buttons change between enabled and disabled, so one
// text is set for all three.
void setTitle(const std::shared_ptr<engine::ControlButton>& b, const std::string& title) {
  if (!b) return;
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    b->setTitleForState(title, s);
}

void setText(const std::shared_ptr<engine::Label>& l, const std::string& text) {
  if (l) l->setString(text);
}

void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}

void click() { baseAudio().playSound("audio_menu"); }

// The owner of one notice row (layout GongGaoItem).
class NoticeRowOwner : public LayoutOwner {
 public:
  NoticeRowOwner() {
    declareOutlet("labelZeit", labelZeit);
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("labelContent", labelContent);
    declareOutlet("btntitle", btntitle);
    declareOutlet("btnTo", btnTo);
    // The callback is declared before the row has an action, since initTableView() sets onTo after
    // the layout is loaded; hence the test.
    declareCallback("onPressTo", [this] {
      if (onTo) onTo();
    });
  }
  std::shared_ptr<engine::Label> labelZeit, labelTitle, labelContent, btntitle;
  std::shared_ptr<engine::ControlButton> btnTo;
  std::function<void()> onTo;
};

// A table cell that keeps its row's owner for as long as the row is shown.
class NoticeCell : public engine::Node {
 public:
  std::shared_ptr<NoticeRowOwner> owner;
};

}  // namespace

// ---- The calendar --------------------------------------------------------------------------------

SignInCalendarView::SignInCalendarView(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("labelMonth", labelMonth);
  declareOutlet("labelJinDu", labelJinDu);
  declareOutlet("labelDay", labelDay);
  declareOutlet("labelKeBuQian", labelKeBuQian);
  declareOutlet("labelBuQianKa", labelBuQianKa);
  declareOutlet("labelVipMoney", labelVipMoney);
  declareOutlet("labelMoney", labelMoney);
  declareOutlet("labelCount", labelCount);
  declareOutlet("labelGift", labelGift);
  declareOutlet("labelGift1", labelGift1);
  declareOutlet("labelDou", labelDou);
  declareOutlet("nodeRiLi", nodeRiLi);
  declareOutlet("nodeRiLiDay", nodeRiLiDay);
  declareOutlet("nodeRiLiDay2", nodeRiLiDay2);
  declareOutlet("nodeRiLiDay3", nodeRiLiDay3);
  declareOutlet("ccbJiangLiInfo", ccbJiangLiInfo);
  declareOutlet("btnQianDao", btnQianDao);
  declareOutlet("spriteJinDu", spriteJinDu);
  // Layout names count from 1 and the arrays from 0: "btnAward1" goes to btnAward[0].
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    declareOutlet("btnAward" + n, btnAward[k]);
    declareOutlet("labelAward" + n, labelAward[k]);
    declareOutlet("spriteBaoXiang" + n, spriteBaoXiang[k]);
    declareOutlet("spriteYiLingQu" + n, spriteYiLingQu[k]);
  }
  // The four callbacks pass a box number from 1 to 4, not a number of days; the days come from the
  // award data in onPressLianXu().
  declareCallback("onPressLianXuFive", [this] { click(), onPressLianXu(1); });
  declareCallback("onPressLianXuTen", [this] { click(), onPressLianXu(2); });
  declareCallback("onPressLianXuFifteen", [this] { click(), onPressLianXu(3); });
  declareCallback("onPressLianXuMonth", [this] { click(), onPressLianXu(4); });
  declareCallback("onPressSignButton", [this] { click(), onPressSignButton(); });
}

std::shared_ptr<SignInCalendarCtrller> SignInCalendarView::calendar() const { return getCtrller(); }

SignInCalendarView::~SignInCalendarView() {
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
}

// Leaves an existing screen block alone instead of adding another, but restarts the timeout in
// either case, so the newest request gets its full waiting time.
void SignInCalendarView::loadingAni() {
  auto* scenes = SceneManager::current();
  auto l = lobbyLogic();
  if (l && !(scenes && scenes->inBlockUI)) l->prompts().blockUI();
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  waitTimer_ = platform::scheduler().scheduleOnce(kWaitSeconds, [weak] {
    if (auto v = std::static_pointer_cast<SignInCalendarView>(weak.lock())) {
      // Cleared before unWaitingAni(), which would otherwise cancel a timer that has already
      // fired.
      v->waitTimer_ = 0;
      v->unWaitingAni();
    }
  });
}

void SignInCalendarView::unWaitingAni() {
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  waitTimer_ = 0;
  if (auto l = lobbyLogic()) l->prompts().unblockUI();
}

// Enables the buttons without looking at the sign-in state; changeQianDaoBtnState() is what
// decides again whether the sign button may be used.
void SignInCalendarView::enableAllButton() {
  if (btnQianDao) btnQianDao->setEnabled(true);
  for (auto& b : btnAward)
    if (b) b->setEnabled(true);
}

// Can be run again after each change of the data. initDaily() has to come before
// changeGiftBoxState(), because the gift boxes take their positions from the day labels.
void SignInCalendarView::initBaseInfo() {
  auto c = calendar();
  if (!c) return;
  setText(labelMonth, std::to_string(c->pageData().curmonth));
  initDaily();
  initLianXuDays();
  changeQianDaoBtnState();
  changeYiLingQuState();
  changeLianXuState();
  changeGiftBoxState();
}

// Lays out the month from three nodes of the layout: the first marks day 1's row and first column,
// the second gives the column distance and the third the row distance. If one of them is missing,
// nothing is drawn.
void SignInCalendarView::initDaily() {
  auto c = calendar();
  if (!c || !nodeRiLi || !nodeRiLiDay || !nodeRiLiDay2 || !nodeRiLiDay3) return;
  const auto& d = c->pageData();
  const engine::Vec2 p0 = nodeRiLiDay->getPosition();
  const float colStep = nodeRiLiDay2->getPosition().x - p0.x;
  // Heights grow upwards, so the lower node is subtracted from the upper one. With rows at 400 and
  // 340 the step is 60, and a checkDayRow() of 5 tightens it to 55.
  const float rowStep = p0.y - nodeRiLiDay3->getPosition().y - float(c->checkDayRow());
  // startWeek counts columns from 1, and the clamp keeps a value outside 1 to 7 on the grid. With
  // startWeek 3, day 1 stands in column index 2, days 1 to 5 fill the first row and day 6 starts
  // the next.
  int col = std::clamp(d.startWeek - 1, 0, 6), row = 0;
  for (int day = 1; day <= d.totalDay; ++day) {
    const engine::Vec2 pos{p0.x + float(col) * colStep, p0.y - float(row) * rowStep};
    createDaily(day, pos);
    // Before the data is loaded the days have no known state, and days after curday have none to
    // show, so those get just their number.
    if (d.loaded && day <= d.curday) createQianDaoDay(day, pos);
    if (++col == 7) {
      col = 0;
      ++row;
    }
  }
}

void SignInCalendarView::createDaily(int day, engine::Vec2 pos) {
  // A label already there is kept, which makes a second run harmless but also means its colour is
  // fixed at the first drawing.
  if (nodeRiLi->getChildByTag(day)) return;
  auto label = engine::Label::createWithSystemFont(std::to_string(day), 24);
  auto c = calendar();
  const bool future = c && day > c->pageData().curday;
  label->setTextColor(greyFutureDays() && future ? kFutureColour : kDayColour);
  label->setPosition(pos);
  nodeRiLi->addChild(label, 1, day);
}

// Gives a past or current day its stamp or make-up mark. Both use the tag day + 100, so a day has
// one or the other, and a node already there is not replaced here; turning a mark into a stamp is
// the work of showQianDaoAni(), which removes the old node first.
void SignInCalendarView::createQianDaoDay(int day, engine::Vec2 pos) {
  if (nodeRiLi->getChildByTag(day + 100)) return;
  auto c = calendar();
  if (!c) return;
  const int state = c->getQianDaoState(day);
  if (state == signin::kSigned) {
    auto frames = getAnimation("ani_qiandao");
    std::shared_ptr<engine::Sprite> stamp;
    // Index 3 is the fourth frame, so at least four must exist; with fewer, or with no animation,
    // a single image is used.
    if (frames && frames->frameCount() >= 4) stamp = engine::Sprite::createWithSpriteFrame(frames->frames()[3]);
    else stamp = engine::Sprite::create("images/donghua/popuo_ani_qiandao.png");
    stamp->setPosition(pos);
    stamp->setScale(kStampScale);
    nodeRiLi->addChild(stamp, kStampZ, day + 100);
    return;
  }
  // Today unsigned gets no mark: it is signed with the sign button and needs no make-up card.
  if (day == c->pageData().curday) return;
  auto mark = engine::Sprite::create(kMakeUpMark);
  mark->setPosition(pos);
  nodeRiLi->addChild(mark, 2, day + 100);
  // The mark takes the number's place. showQianDaoAni() makes the number visible again when the
  // day is signed.
  if (auto label = nodeRiLi->getChildByTag(day)) label->setVisible(false);
  auto listener = engine::TouchListener::create();
  std::weak_ptr<engine::Node> weakMark = mark;
  std::weak_ptr<SignInCalendarCtrller> weakCtrl = calendar();
  // A touch on the mark stops here and does not reach listeners behind it.
  listener->swallow = true;
  listener->onBegan = [weakMark](engine::Touch& t) { return touchInside(weakMark, t.location); };
  // The touch must also end on the mark, so sliding off cancels the press. The day is captured by
  // value, and both pointers are weak because the mark may be replaced and the page closed in the
  // meantime.
  listener->onEnded = [weakMark, weakCtrl, day](engine::Touch& t) {
    if (!touchInside(weakMark, t.location)) return;
    if (auto ctrl = weakCtrl.lock()) ctrl->pt_cl_set_user_signin_days_req(day);
  };
  engine::eventDispatcher().addTouchListener(listener, mark.get());
  // The list keeps the listener after its mark is removed; touchInside() then finds no node and
  // refuses the touch.
  touchListeners_.push_back(listener);
}

// With today unsigned the button signs; otherwise it makes up a day, which needs both a card and a
// missed day. Two cards with no day to fill leave it disabled.
void SignInCalendarView::changeQianDaoBtnState() {
  auto c = calendar();
  if (!c || !c->pageData().loaded || !btnQianDao) return;
  const auto& d = c->pageData();
  if (c->getQianDaoState(d.curday) == signin::kUnsigned) {
    setTitle(btnQianDao, kSignTitle);
    btnQianDao->setEnabled(true);
  } else {
    setTitle(btnQianDao, kMakeUpTitle);
    btnQianDao->setEnabled(d.buqianka > 0 && d.kebuqian > 0);
  }
}

// Repeats the test of changeQianDaoBtnState(), so the press does what the title says; a change to
// one needs the same change in the other. A make-up day of 0 or less sends nothing.
void SignInCalendarView::onPressSignButton() {
  auto c = calendar();
  if (!c || !c->pageData().loaded) return;
  if (c->getQianDaoState(c->pageData().curday) == signin::kUnsigned) {
    c->pt_cl_set_user_signin_days_req(c->pageData().curday);
  } else if (const int day = c->getReSigninDay(); day > 0) {
    c->pt_cl_set_user_signin_days_req(day);
  }
}

// The first three labels name their threshold, so 5 gives 连续5天, while the fourth reads as the full
// month whatever its number. The loop stops early when the table has fewer than four entries.
void SignInCalendarView::initLianXuDays() {
  auto c = calendar();
  if (!c) return;
  const auto& t = c->pageData().awarddays;
  for (size_t k = 0; k < 4 && k < t.size(); ++k)
    setText(labelAward[k], k == 3 ? std::string("满月") : "连续" + std::to_string(t[k]) + "天");
}

// A step of its own so that a page with a second card label can add it by overriding this method.
void SignInCalendarView::showCardCount() {
  if (auto c = calendar()) setText(labelBuQianKa, std::to_string(c->pageData().buqianka));
}

// Updates the progress texts, the bar and the award boxes from the count of signed days. Without
// thresholds it leaves them all as they are.
void SignInCalendarView::changeLianXuState() {
  auto c = calendar();
  if (!c || c->pageData().awarddays.empty()) return;
  const auto& d = c->pageData();
  setText(labelDay, std::to_string(d.today));
  if (spriteJinDu) spriteJinDu->setScaleX(float(c->getJinDuScale()));
  setText(labelJinDu, std::to_string(d.today) + "/" + std::to_string(d.totalDay));
  setText(labelKeBuQian, std::to_string(d.kebuqian));
  showCardCount();
  // Boxes are turned on as their thresholds are reached and not turned off here. With thresholds
  // 5, 10, 15 and 30, a count of 10 shows the first two.
  for (size_t k = 0; k < 4 && k < d.awarddays.size(); ++k)
    if (spriteBaoXiang[k] && d.today >= d.awarddays[k]) spriteBaoXiang[k]->setVisible(true);
}

// Sets each mark both ways: a state_ other than 0 shows it, and 0 or a missing award hides it.
// onPressLianXu() reads this visibility to tell whether an award was claimed.
void SignInCalendarView::changeYiLingQuState() {
  auto c = calendar();
  if (!c) return;
  const Json& awards = c->pageData().signin_award;
  for (size_t k = 0; k < 4; ++k)
    show(spriteYiLingQu[k], k < awards.size() && getInt(awards[k], "state_") != 0);
}

void SignInCalendarView::changeGiftBoxState() {
  auto c = calendar();
  if (!c || !c->pageData().loaded || !nodeRiLi) return;
  const auto& d = c->pageData();
  // Each pair names a threshold and the day its box should stand on. The box is found by
  // threshold, so when the day moves the same box is shifted and no second one is made.
  for (auto [threshold, day] : signin::giftBoxDays(d.curday, c->todaySigned(), d.today, d.awarddays, d.totalDay)) {
    auto label = nodeRiLi->getChildByTag(day);
    if (!label) continue;
    auto box = nodeRiLi->getChildByTag(threshold + 1000);
    if (!box) {
      box = engine::Sprite::create(kGiftBox);
      box->setScale(0.8f);
      // Order 3 puts the box above a make-up mark at 2 and below a signed stamp at 4.
      nodeRiLi->addChild(box, 3, threshold + 1000);
    }
    box->setPosition(label->getPosition());
  }
}

// Turns a day into a signed one: the old mark goes, the number returns and the stamp is played in.
// The result keeps the tag day + 100, so a later createQianDaoDay() finds it and leaves it alone.
void SignInCalendarView::showQianDaoAni(int day) {
  if (!nodeRiLi) return;
  nodeRiLi->removeChildByTag(day + 100);
  auto label = nodeRiLi->getChildByTag(day);
  if (!label) return;
  label->setVisible(true);
  auto frames = getAnimation("ani_qiandao");
  // The mark is already gone at this point, so the day shows its plain number. As its tag is free,
  // the next initDaily() can draw a still stamp once the day counts as signed.
  if (!frames || frames->frameCount() == 0) {
    echoError("signin: the animation ani_qiandao is missing");
    return;
  }
  auto sprite = engine::Sprite::createWithSpriteFrame(frames->frames()[0]);
  sprite->setPosition(label->getPosition());
  sprite->setScale(kStampScale);
  nodeRiLi->addChild(sprite, kStampZ, day + 100);
  auto last = frames->frames().back();
  // The sprite owns the action and the action owns this callback; a strong pointer would tie them
  // in a cycle until the action ends.
  std::weak_ptr<engine::Sprite> weak = sprite;
  sprite->runAction(engine::Sequence::create(engine::Animate::create(frames), engine::CallFunc::create([weak, last] {
    // Puts the last frame in place once the animation is over, so the finished stamp stays on the
    // day.
    if (auto s = weak.lock()) s->setSpriteFrame(last);
  })));
}

// Plays the claimed mark in for the award whose days_ equals the given number. The match is by
// days, not by position, and looks at no more than four awards, one per mark.
void SignInCalendarView::showLingQuAni(int days) {
  auto c = calendar();
  if (!c) return;
  const Json& awards = c->pageData().signin_award;
  size_t k = 0;
  for (size_t i = 0; i < awards.size() && i < 4; ++i)
    if (getInt(awards[i], "days_") == days) {
      k = i;
      break;
    }
  auto mark = spriteYiLingQu[k];
  if (!mark) return;
  // The mark starts visible but fully transparent and at double size, then fades in for 0.2
  // seconds and shrinks to normal size in 0.5. From this line on a press on the box already sees
  // the award as claimed.
  mark->setVisible(true);
  mark->setScale(2);
  mark->setOpacity(0);
  mark->runAction(engine::Sequence::create(engine::FadeIn::create(0.2), engine::ScaleTo::create(0.5, 1.0f)));
}

// One press has three possible results: claim the award, close the open info panel or show the
// panel for this box. Claims are tried first. The number k counts from 1, and a box without both
// an award and a threshold does nothing.
void SignInCalendarView::onPressLianXu(int k) {
  auto c = calendar();
  if (!c || k < 1 || k > 4) return;
  const auto& d = c->pageData();
  const size_t i = size_t(k - 1);
  if (i >= d.signin_award.size() || i >= d.awarddays.size()) return;
  const Json& award = d.signin_award[i];
  const bool claimed = spriteYiLingQu[i] && spriteYiLingQu[i]->isVisible();
  // With the whole month signed, the request sends the award's own days_, which may differ from
  // the threshold. This is also the one branch that claims box 4.
  if (!claimed && d.today == d.totalDay) {
    show(ccbJiangLiInfo, false);
    c->pt_cl_get_user_signin_award_req(getInt(award, "days_"));
  } else if (!claimed && d.today >= d.awarddays[i] && k != 4) {
    show(ccbJiangLiInfo, false);
    c->pt_cl_get_user_signin_award_req(d.awarddays[i]);
  } else if (ccbState == k && ccbJiangLiInfo && ccbJiangLiInfo->isVisible()) {
    show(ccbJiangLiInfo, false);
  } else if (ccbJiangLiInfo) {
    ccbState = k;
    // The panel is shared by the four boxes, so it is moved under the same x as the pressed box's
    // mark.
    if (spriteYiLingQu[i]) ccbJiangLiInfo->setPositionX(spriteYiLingQu[i]->getPosition().x);
    setText(labelMoney, std::to_string(getInt64(award, "money_")));
    setText(labelCount, std::to_string(getInt64(award, "count_")));
    setText(labelGift, std::to_string(getInt64(award, "gift_")));
    setText(labelDou, std::to_string(getInt64(award, "index_")));
    // The gift count and its companion label are hidden together when the award has no gift.
    const bool gift = getInt64(award, "gift_") > 0;
    show(labelGift, gift);
    show(labelGift1, gift);
    ccbJiangLiInfo->setVisible(true);
  }
}

// ---- The live pop-up -----------------------------------------------------------------------------

QianDaoLayerNew::QianDaoLayerNew(std::string pageName, std::string moduleName, Json initParam)
    : SignInCalendarView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  initTab = getInt(this->initParam, "type", 1);
  // Pairs each layout name with the address of a member, so the loop registers the member itself
  // and not a copy of its null pointer.
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Node>*>>{
           {"nodeTab1", &nodeTab1}, {"nodeTab2", &nodeTab2}, {"nodeTab3", &nodeTab3}, {"nodeTitle2", &nodeTitle2},
           {"newGonggao", &newGonggao}, {"tabViewLayer", &tabViewLayer}, {"nodeJinRi", &nodeJinRi},
           {"nodeDaLiBao", &nodeDaLiBao}, {"nodeMingRi", &nodeMingRi}, {"nodeJiangLiPos", &nodeJiangLiPos}})
    declareOutlet(name, *member);
  for (auto [name, member] : std::initializer_list<std::pair<const char*, std::shared_ptr<engine::Label>*>>{
           {"labelTab1", &labelTab1}, {"labelTab2", &labelTab2}, {"labelTab3", &labelTab3},
           {"labelBuQianKa1", &labelBuQianKa1}, {"labelDay1", &labelDay1}, {"labelJinRiNum", &labelJinRiNum},
           {"labelDaLiBaoTip", &labelDaLiBaoTip}, {"labelMingRiTip", &labelMingRiTip},
           {"labelMingRiNum", &labelMingRiNum}})
    declareOutlet(name, *member);
  declareOutlet("btnBuQian", btnBuQian);
  declareOutlet("btnJinRiQianDao", btnJinRiQianDao);
  declareOutlet("btnDaLiBaoLingQu", btnDaLiBaoLingQu);
  declareOutlet("spriteImg1", spriteImg1);
  declareOutlet("spriteImg2", spriteImg2);
  // Unlike the other callbacks this one needs the sender, because the tab number is the tag of the
  // button pressed.
  declareCallback("onPressTab", [this](engine::Node* sender, int event) { onPressTab(sender, event); });
  declareCallback("onPressQianDao", [this] { click(), onPressQianDao(); });
  declareCallback("onPressBuQian", [this] { click(), onPressBuQian(); });
  declareCallback("onPressDaLiBaoLingQu", [this] { click(), onPressDaLiBaoLingQu(); });
  declareCallback("onPressKaPay", [this] { click(), onPressKaPay(); });
  declareCallback("onPressVipPay", [this] { click(), onPressVipPay(); });
  declareCallback("onPressGoGame", [this] { click(), onPressGoGame(); });
  declareCallback("onPressClose", [this] { click(), onPressClose(); });
  declareCallback("onPressBack", [this] { click(), onPressClose(); });
  declareCallback("onPressConfirmAward1", [this] {
    if (auto c = liveCtrl()) c->onPressConfirmAward(1);
  });
  declareCallback("onPressConfirmAward2", [this] {
    if (auto c = liveCtrl()) c->onPressConfirmAward(2);
  });
}

void QianDaoLayerNew::onAssignVars() {
  auto l = lobbyLogic();
  // The second tab's title is hidden by the distribution setting or on iOS; either one is enough,
  // and without the lobby logic it stays visible.
  bool hideTitle2 = l && l->app().dist("skipQianDaoHuoDon");
  if (l)
    if (LobbyShop* shop = lobbyShopOf(*l)) hideTitle2 = hideTitle2 || shop->screens().isIOS();
  show(nodeTitle2, !hideTitle2);
  show(newGonggao, false);
  show(ccbJiangLiInfo, false);
  for (auto& s : spriteYiLingQu) show(s, false);
  for (auto& s : spriteBaoXiang) show(s, false);
}

void QianDaoLayerNew::onInitView() {
  initTabState();
  setText(labelVipMoney, "普通用户签到获得1千金币VIP最多额外获得1万");
  // The data may not be loaded yet; the call then picks panel 3 with its waiting text, so the
  // panels do not all show at once.
  changeQianDaoState();
}

void QianDaoLayerNew::onAddToScene() {
  if (rootNode) {
    const auto& m = engine::director().metrics();
    rootNode->setPosition(m.cx, m.cy);
  }
}

void QianDaoLayerNew::onRemovePage() {
  // Releases the screen just when this page has a wait running, so a block put up by something
  // else is not lifted. The destructor cancels the timer but does not unblock, so this has to
  // happen here.
  if (waitTimer_) unWaitingAni();
  if (auto l = lobbyLogic()) l->sceneState().setSignInShowing(false);
}

bool QianDaoLayerNew::onPressBack() {
  click();
  onPressClose();
  return true;
}

// After closing, offers the next pop-up once. The flag lives in the lobby's scene state and not in
// the page, so opening and closing this page again does not repeat the offer.
void QianDaoLayerNew::onPressClose() {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
  auto l = lobbyLogic();
  if (l && !l->sceneState().meiRiOffered()) {
    l->show("showMeiRiLayer");
    l->sceneState().setMeiRiOffered();
  }
}

// Shows the tab named by initTab and asks for its contents. Tabs 2 and 3 send their request each
// time they are entered, while tab 1 uses the calendar data.
void QianDaoLayerNew::initTabState() {
  const std::shared_ptr<engine::Node> nodes[3] = {nodeTab1, nodeTab2, nodeTab3};
  const std::shared_ptr<engine::Label> titles[3] = {labelTab1, labelTab2, labelTab3};
  for (int t = 1; t <= 3; ++t) {
    show(nodes[t - 1], t == initTab);
    if (titles[t - 1]) titles[t - 1]->setTextColor(t == initTab ? kWhite : kLightBlue);
  }
  if (auto c = liveCtrl()) {
    if (initTab == 2) c->requestHTTPActiveImg();
    if (initTab == 3) c->requestHTTPNoticeList();
  }
}

void QianDaoLayerNew::onPressTab(engine::Node* sender, int) {
  if (!sender) return;
  selectTab(sender->getTag());
}

void QianDaoLayerNew::selectTab(int tab) {
  // Pressing the open tab again is ignored, which also keeps it from sending its request a second
  // time.
  if (tab < 1 || tab > 3 || tab == initTab) return;
  initTab = tab;
  initTabState();
}

void QianDaoLayerNew::initBaseInfo() {
  SignInCalendarView::initBaseInfo();
  // While the data is not loaded the overridden button step skips the panels, so this call is what
  // sets them. Once loaded, it repeats the choice with the same data.
  changeQianDaoState();
}

void QianDaoLayerNew::changeQianDaoBtnState() {
  SignInCalendarView::changeQianDaoBtnState();
  // The base class calls this step after a refresh, so the panels change along with the sign
  // button.
  if (auto c = calendar(); c && c->pageData().loaded) changeQianDaoState();
}

void QianDaoLayerNew::showCardCount() {
  SignInCalendarView::showCardCount();
  if (auto c = calendar()) setText(labelBuQianKa1, std::to_string(c->pageData().buqianka));
}

// Picks one of three panels in a fixed order: sign today, claim an award, or see what comes next.
// Signing comes first, so an award that is ready waits until today is signed. Data not yet loaded
// gives the third panel.
void QianDaoLayerNew::changeQianDaoState() {
  auto c = calendar();
  if (!c || !c->pageData().loaded) {
    changeNodeState(3);
    initMingTianJiangLi();
    return;
  }
  const auto& d = c->pageData();
  setText(labelBuQianKa1, std::to_string(d.buqianka));
  setText(labelDay1, std::to_string(d.today));
  // Each made-up day costs a card, so the smaller number counts: 3 cards and 5 missed days read as
  // 可补签3天, and no cards disable the button.
  const int n = std::min(d.buqianka, d.kebuqian);
  if (btnBuQian) {
    btnBuQian->setEnabled(n > 0);
    setTitle(btnBuQian, n > 0 ? "可补签" + std::to_string(n) + "天" : std::string("补签"));
  }
  if (c->getQianDaoState(d.curday) == signin::kUnsigned) {
    setText(labelJinRiNum, std::to_string(c->expectedDailyCoins()));
    changeNodeState(1);
    return;
  }
  // Kept in a member because onPressDaLiBaoLingQu() sends it when the panel's button is pressed. A
  // value of 0 or less means there is nothing to claim.
  awardDay = signin::claimableAward(d.signin_award, d.today);
  if (awardDay > 0) {
    // The text names the box the button claims: the full-month box only
    // when that is the award to claim (its days_ may lie below the month).
    const int lastDays = d.signin_award.empty() ? 0 : getInt(d.signin_award.back(), "days_");
    std::string tip = "点击领取";
    if (awardDay == lastDays) tip += "满月大礼包";
    else if (d.today < 10) tip += " " + std::to_string(awardDay) + " 天大礼包";
    else tip += std::to_string(awardDay) + "天大礼包";
    setText(labelDaLiBaoTip, tip);
    changeNodeState(2);
    return;
  }
  changeNodeState(3);
  initMingTianJiangLi();
}

// Shows the parts of one panel and hides those of the other two; panels 1 and 2 each have a button
// outside their node that must be switched with it.
void QianDaoLayerNew::changeNodeState(int panel) {
  panel_ = panel;
  show(btnJinRiQianDao, panel == 1);
  show(nodeJinRi, panel == 1);
  show(btnDaLiBaoLingQu, panel == 2);
  show(nodeDaLiBao, panel == 2);
  show(nodeMingRi, panel == 3);
}

// Tells how many more days lead to the next award. Without thresholds it shows a fixed text and an
// empty number.
void QianDaoLayerNew::initMingTianJiangLi() {
  auto c = calendar();
  const std::vector<int> t = c ? c->pageData().awarddays : std::vector<int>{};
  if (!c || t.empty()) {
    if (labelMingRiTip) {
      labelMingRiTip->setString("明天领取10000金币");
      labelMingRiTip->setHorizontalAlignment(engine::TextHAlignment::Center);
    }
    setText(labelMingRiNum, "");
    return;
  }
  const int count = c->pageData().today;
  // The first threshold above the count is the target, which relies on ascending order. With 5,
  // 10, 15 and 30, a count of 12 gives 15 and 3 days left. When none is above, the next month's
  // first is used: a count of 30 gives 30 + 5 = 35, so 5 days left.
  int target = t.back() + t.front();
  for (int v : t)
    if (v > count) {
      target = v;
      break;
    }
  setText(labelMingRiNum, std::to_string(target - count));
  // The days left are already written, so a target in the next month is reduced to its own
  // threshold for the text: 35 becomes 5.
  if (target > t.back()) target -= t.back();
  // The gap in the text leaves room for the number, which labelMingRiNum shows separately.
  std::string tip = "再登录    天可领取";
  if (target == t.back()) tip += "满月大礼包";
  else if (target < 10) tip += " " + std::to_string(target) + " 天大礼包";
  else tip += std::to_string(target) + "天大礼包";
  setText(labelMingRiTip, tip);
  if (nodeJiangLiPos) {
    // Clears the digits of an earlier refresh, which would otherwise stay under the new ones.
    nodeJiangLiPos->removeAllChildren();
    // The font image starts at the character '/', which comes just before '0', so '/' picks cell 0
    // and the digits cells 1 to 10. "/1000" thus uses cells 0, 2, 1, 1 and 1, each 31 by 36.
    auto digits = engine::LabelAtlas::create("/" + std::to_string(c->expectedDailyCoins()), "images/fonts/qiandao.png", 31,
                                             36, '/');
    digits->setScale(1.5f);
    nodeJiangLiPos->addChild(digits);
  }
}

// Has no test for loaded data of its own: its button belongs to panel 1, which is shown once the
// data is there.
void QianDaoLayerNew::onPressQianDao() {
  auto c = liveCtrl();
  if (!c) return;
  c->pt_cl_set_user_signin_days_req(c->pageData().curday);
  c->pt_cl_get_zzyk_award_req();
}

void QianDaoLayerNew::onPressSignButton() {
  auto c = liveCtrl();
  if (!c || !c->pageData().loaded) return;
  // The shared step chooses between signing and making up a day. The request after it is sent even
  // when that step found no day to sign.
  SignInCalendarView::onPressSignButton();
  c->pt_cl_get_zzyk_award_req();
}

void QianDaoLayerNew::onPressBuQian() {
  auto c = liveCtrl();
  if (!c) return;
  // No day to make up skips this request, but the one after it still goes out.
  if (const int day = c->getReSigninDay(); day > 0) c->pt_cl_set_user_signin_days_req(day);
  c->pt_cl_get_zzyk_award_req();
}

void QianDaoLayerNew::onPressDaLiBaoLingQu() {
  // awardDay was set when the panel was chosen; the test keeps a press from asking for an award of
  // 0 days.
  if (auto c = calendar(); c && awardDay > 0) c->pt_cl_get_user_signin_award_req(awardDay);
}

void QianDaoLayerNew::onPressKaPay() {
  if (auto c = calendar()) c->getQianDaoKaPayInfo();
}

void QianDaoLayerNew::onPressVipPay() {
  auto l = lobbyLogic();
  if (!l) return;
  l->show("gotoVipShop", {{"type", 1}});
  // Closes the page directly and not through onPressClose(), so the pop-up offered there does not
  // open on top of the shop.
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

void QianDaoLayerNew::onPressGoGame() {
  if (auto l = lobbyLogic()) l->startGame("moduleDdz", -1);
}

// Loads up to two pictures, from the records "pos1" and "pos2". A slot without a record, url or
// sprite is passed over and does not stop the other one.
void QianDaoLayerNew::initActiveImg(const Json& slots) {
  const std::shared_ptr<engine::Sprite> sprites[2] = {spriteImg1, spriteImg2};
  for (int s = 0; s < 2; ++s) {
    const Json& record = field(slots, "pos" + std::to_string(s + 1));
    const std::string url = getString(record, "image");
    if (!record.is_object() || url.empty() || !sprites[s]) continue;
    // A download can outlast the page, so the callback looks the sprite up again and drops the
    // picture if it is gone.
    std::weak_ptr<engine::Sprite> weak = sprites[s];
    auto rm = qap::services().resourceManager;
    if (!rm) return;
    rm->imgFileDown(url, true, [weak](const std::string& path) {
      if (auto sprite = weak.lock()) sprite->setTexture(path);
    });
  }
}

void QianDaoLayerNew::setNoticeDot(bool shown) { show(newGonggao, shown); }

// Fills the notice tab. An empty list, or a value that is not a list, clears the area and shows a
// tip, so notices from an earlier answer do not remain under it.
void QianDaoLayerNew::initTableView(int type, const Json& list) {
  if (!tabViewLayer) return;
  if (!list.is_array() || list.empty()) {
    tabViewLayer->removeAllChildren();
    ShowNoContentTip(tabViewLayer, "暂无公告");
    return;
  }
  const engine::Size size = tabViewLayer->getContentSize();
  std::weak_ptr<QianDaoLayerNew> weak = std::static_pointer_cast<QianDaoLayerNew>(shared_from_this());
  TabViewHandlers h;
  // The handlers keep their own copies of the list, as the table asks for cells long after the
  // caller's data may be gone.
  h.numberOfCellsInTableView = [list](engine::TableView*) { return int(list.size()); };
  h.cellSizeForTable = [size](engine::TableView*, int) { return engine::Size{size.width, 190}; };
  h.tableCellAtIndex = [weak, list, size](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    auto cell = std::make_shared<NoticeCell>();
    cell->setContentSize({size.width, 190});
    auto self = weak.lock();
    // A closed page or a position outside the list gives a blank cell of the right size, so the
    // table still has something to place.
    if (!self || idx < 0 || size_t(idx) >= list.size()) return cell;
    const Json& notice = list[size_t(idx)];
    auto owner = std::make_shared<NoticeRowOwner>();
    auto row = CCBuilderReaderLoad("interfaces/GongGaoItem.ccbi", CCBProxy::create(), owner);
    if (!row) return cell;
    setText(owner->labelZeit, getString(notice, "anDate"));
    setText(owner->labelTitle, getString(notice, "anTitle"));
    setText(owner->labelContent, getString(notice, "anContent"));
    setText(owner->btntitle, getString(notice, "anLinkWord"));
    const std::string link = getString(notice, "anLink");
    // Turns the notice's link word into the number passed to the controller: "shop" gives 2,
    // "game" gives 3 and anything else, an empty link included, gives 1.
    const int tag = link == "shop" ? 2 : link == "game" ? 3 : 1;
    if (owner->btnTo) owner->btnTo->setTag(tag);
    // The row holds the controller weakly, so a notice still on screen does not keep it alive
    // after the page closes.
    std::weak_ptr<QianDaoLayerNewCtrller> ctrl = self->liveCtrl();
    owner->onTo = [ctrl, tag] {
      click();
      if (auto c = ctrl.lock()) c->onPressTo(tag);
    };
    row->setPosition(size.width / 2, 95);
    cell->addChild(row);
    // The button's callback uses the owner's this, so the owner must live as long as the row; held
    // by the local pointer alone it would be released on return.
    cell->owner = owner;
    return cell;
  };
  createTabView(tabViewLayer, size, type, list, std::move(h));
}
