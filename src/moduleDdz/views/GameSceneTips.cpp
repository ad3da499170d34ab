// Messages and offers above the table: the floating tip strip, the
// loudspeaker ticker, the task strip or match title with the rank, the coin
// purchase offer and the offline good-card offer.
#include <algorithm>

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "moduleDdz/logics/GameLogic.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleLobby/GameLobby.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/UrlTable.h"

using namespace engine;

namespace {

// ShowGameTip compares its text with this exactly, and a match shows a picture instead of a label.
// A caller must pass the same characters, or the words appear as an ordinary tip.
constexpr const char* kWaitingText = "正在寻找小伙伴一起玩耍……";
const Color3B kTickerColour(255, 234, 141);

// The anchor is the middle of the left edge, so x = 0 puts the start of the text at the left end
// of the strip whatever its length. The scroll distances rely on that.
LabelPtr tickerLabel(const std::string& text) {
  auto l = Label::create(text, "Helvetica", 44);
  l->setTextColor(kTickerColour);
  l->setAnchorPoint({0, 0.5f});
  return l;
}

// The part of a task text after its last ":" (runs between colons; empty
// runs ignored, so a trailing ":" is skipped).
std::string lastPart(const std::string& text) {
  // The added ":" closes the final run, so no extra step is needed after the loop: "a:b" and
  // "a:b:" both give "b". An empty text, or one made of colons alone, gives an empty string.
  std::string last, cur;
  for (char c : text + ":") {
    if (c == ':') {
      if (!cur.empty()) last = cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  return last;
}

}  // namespace

// ---- Floating tip ----------------------------------------------------------------------

void GameScene::ShowGameTip(const std::string& text, bool keep) {
  // The strip is built on first use and kept, so later tips reuse it. Picture and label are also
  // made on demand as its children, and whichever one is shown hides the other.
  if (!notspriteback) {
    auto strip = Scale9Sprite::create("images/null.png", Rect(20, 10, 743, 34));
    strip->setPreferredSize(Size(620, 44));
    const Size win = director().getVisibleSize();
    strip->setPosition(win.width / 2, win.height / 2 + 40);
    if (rootNode) rootNode->addChild(strip, GameSceneOrder::nodeGameTip);
    notspriteback = strip;
  }
  const Size size = notspriteback->getContentSize();
  NodePtr shown;
  if (text == kWaitingText) {
    if (!spritebackImg) {
      spritebackImg = Sprite::create("images/YouXi/tishi_dengdai.png");
      spritebackImg->setScale(1.5f);
      spritebackImg->setPosition(size.width / 2, size.height / 2);
      notspriteback->addChild(spritebackImg);
    }
    spritebackImg->setVisible(true);
    if (spritebacktext) spritebacktext->setVisible(false);
    shown = spritebackImg;
  } else {
    if (!spritebacktext) {
      spritebacktext = Label::create("", "Helvetica", 36);
      spritebacktext->enableOutline(Color3B(40, 20, 0), 3);
      spritebacktext->setPosition(size.width / 2, size.height / 2 + 40);
      notspriteback->addChild(spritebacktext);
    }
    spritebacktext->setString(text);
    spritebacktext->setVisible(true);
    if (spritebackImg) spritebackImg->setVisible(false);
    shown = spritebacktext;
  }
  // A fade left from an earlier tip would go on changing the opacity and finally hide the strip
  // under the new text, so it is stopped first. Opacity is reset too, since that fade may have
  // been cut off halfway.
  notspriteback->stopActionByTag(kTipFadeTag);
  notspriteback->setVisible(true);
  notspriteback->setOpacity(255);
  // A kept tip stays at full opacity until hideGameTip or a later tip that is not kept. The others
  // start from 0 and are gone after 0.25 + 1 + 0.25 = 1.5 seconds.
  if (keep) return;
  notspriteback->setOpacity(0);
  // The action may run after the child is gone, so it holds a weak pointer and does not prolong
  // the child's life.
  std::weak_ptr<Node> weakShown = shown;
  auto fade = Sequence::create({FadeIn::create(0.25), DelayTime::create(1), FadeOut::create(0.25), Hide::create(),
                                CallFunc::create([weakShown] {
                                  if (auto s = weakShown.lock()) s->setVisible(false);
                                })});
  fade->setTag(kTipFadeTag);
  notspriteback->runAction(fade);
}

void GameScene::hideGameTip() {
  if (notspriteback) notspriteback->setVisible(false);
}

// ---- Loudspeaker ticker ----------------------------------------------------------------

void GameScene::initTrumpetChat(const std::string& text) {
  // Builds the ticker afresh: layer, then clip, then chattrumpetNode, then the line. The clip cuts
  // off whatever lies outside the 640 wide area, which lets TrumpetChatNot park a new line below
  // it unseen.
  if (!trumpet_msg_layer) return;
  Size area = trumpet_msg_layer->getContentSize();
  area.width = 640;
  trumpet_msg_layer->setContentSize(area);
  trumpet_msg_layer->removeAllChildren();
  auto clip = ClippingNode::create(Rect(0, 0, area.width, area.height));
  clip->setContentSize(area);
  trumpet_msg_layer->addChild(clip);
  chattrumpetNode = Node::create();
  chattrumpetNode->setContentSize(area);
  clip->addChild(chattrumpetNode);
  chattrumpetMsg = tickerLabel(text);
  chattrumpetMsg->setPosition(0, area.height / 2);
  chattrumpetNode->addChild(chattrumpetMsg);
}

namespace {
// A text wider than the area scrolls by its overflow plus 100, for ever.
void scrollTicker(const LabelPtr& line, float areaWidth, float y) {
  // The smaller of 44 per string element and the measured width counts, so an empty text has width
  // 0 and stays still.
  const float width = std::min(44.0f * float(line->getString().size()), line->getMeasuredSize().width);
  if (width <= areaWidth) return;
  // With an area of 640 and a text of 900 the line moves 900 - 640 + 100 = 360 to the left in 3
  // seconds. Place then puts it back at x = 0, because MoveBy is relative and would otherwise
  // drift further each round.
  line->runAction(RepeatForever::create(Sequence::create({DelayTime::create(2),
                                                          MoveBy::create(3, Vec2(-(width - areaWidth + 100), 0)),
                                                          DelayTime::create(2), Place::create(Vec2(0, y))})));
}
}  // namespace

void GameScene::TrumpetChatNot() {
  auto* s = session();
  // One call takes at most one message. While msgTrumpetAni is set the queue is left untouched, so
  // a message arriving during the roll waits for a later call.
  if (!s || !chattrumpetNode || !s->msgTrumpet.is_array() || s->msgTrumpet.empty() || msgTrumpetAni) return;
  const Json first = s->msgTrumpet.front();
  s->msgTrumpet.erase(s->msgTrumpet.begin());
  const std::string text = first.is_string() ? first.get<std::string>() : asString(first);
  const Size area = chattrumpetNode->getContentSize();
  const float h = area.height;
  auto incoming = tickerLabel(text);
  // The new line starts half a height below the area and climbs by h, while the old one leaves by
  // the same distance. With h = 60 it goes from -30 to 30, the vertical middle.
  incoming->setPosition(0, -h / 2);
  chattrumpetNode->addChild(incoming);
  msgTrumpetAni = true;
  if (chattrumpetMsg) {
    // A long line may still be scrolling. Its endless sequence ends in a Place that would pull it
    // back into view, so it is stopped before the line moves out.
    chattrumpetMsg->stopAllActions();
    chattrumpetMsg->runAction(MoveBy::create(0.8, Vec2(0, h)));
  }
  std::weak_ptr<BaseView> weak = weak_from_this();
  incoming->runAction(Sequence::create(MoveBy::create(0.8, Vec2(0, h)), CallFunc::create([weak, text, area] {
                                         auto self = std::static_pointer_cast<GameScene>(weak.lock());
                                         if (!self || !self->chattrumpetNode) return;
                                         self->msgTrumpetAni = false;
                                         // Both rolling lines are dropped and the same text is put
                                         // back as a new label at rest, which becomes
                                         // chattrumpetMsg. Scrolling starts here, after the climb,
                                         // so the two movements do not mix.
                                         self->chattrumpetNode->removeAllChildren();
                                         self->chattrumpetMsg = tickerLabel(text);
                                         self->chattrumpetMsg->setPosition(0, area.height / 2);
                                         self->chattrumpetNode->addChild(self->chattrumpetMsg);
                                         scrollTicker(self->chattrumpetMsg, area.width, area.height / 2);
                                       })));
}

void GameScene::showNodeTrum(bool visible) {
  // Either switch overrides a request to show the strip, but when isRobot() is true the switches
  // are not consulted and the caller's wish stands.
  if (!isRobot() && (switchOn("checkapple") || switchOn("nogonggao"))) visible = false;
  if (nodetrum) nodetrum->setVisible(visible);
}

// ---- Task strip and match title ----------------------------------------------------------

void GameScene::initTaskContent() {
  if (nodetask) nodetask->setVisible(true);
  // Without actions the task is an empty object. Both labels are still written then, which clears
  // the text of an earlier task; the background is turned on just when both parts have text.
  const Json task = actions() ? actions()->taskItem() : Json::object();
  const std::string desc = lastPart(getString(task, "task_desc_"));
  const std::string award = lastPart(getString(task, "task_mission_"));
  if (!desc.empty() && !award.empty() && spriteShowTaskBg) spriteShowTaskBg->setVisible(true);
  if (labelTaskContent) labelTaskContent->setString(desc);
  if (labelTaskAward) labelTaskAward->setString(award);
}

void GameScene::setMatchTitle() {
  for (const NodePtr& n : {nodetask, NodePtr(labelTaskContent), NodePtr(labelTaskAward)})
    if (n) n->setVisible(true);
  auto* s = session();
  if (!s) return;
  const std::string url = urlTemplate("Match_Info");
  if (url.empty()) return;
  // The answer may come after the scene has closed, so the callback holds the view weakly and
  // looks up the session again instead of keeping the pointer from above.
  std::weak_ptr<BaseView> weak = weak_from_this();
  HTTPPostRequest(url, Json{{"matchid", s->curMatchID}}, [weak](const std::optional<Json>& answer) {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    if (!self || !answer) return;
    const Json& info = field(*answer, "matchinfo");
    if (!has(info, "matchname")) return;
    auto* s = self->session();
    if (!s) return;
    // Both parts are stored before initMatchtableRound runs, since that method reads
    // matchInfoFromSys. An answer without "matchname" leaves the stored data as it was.
    self->awardInfoFromSys = field(*answer, "awardInfo");
    self->matchInfoFromSys = info;
    self->initMatchtableRound();
    if (self->labelTaskContent)
      self->labelTaskContent->setString(getString(info, "matchname") + "第" +
                                        std::to_string(asInt64(s->curMatchRound) + 1) + "轮");
  });
}

void GameScene::initMatchtableRound() {
  if (nodetask) nodetask->setVisible(true);
  auto* s = session();
  if (!s) return;
  // The rank is requested before the match data is checked, so the request goes out even while
  // matchInfoFromSys is still empty.
  s->pt_cl_get_ply_current_rank_req();
  const Json& info = matchInfoFromSys;
  if (!has(info, "matchstype")) return;
  // Both round counters start at zero and are shown plus one. With curMatchRound 0 and
  // cur_table_round_ 2, a matchstype of 2 gives "(第1轮 第3局)" after the name; other types give
  // "(第1轮)".
  const std::string round = std::to_string(asInt64(s->curMatchRound) + 1);
  std::string title = getString(info, "matchname");
  if (getInt(info, "matchstype") == 2) {
    title += "(第" + round + "轮 第" + std::to_string(s->cur_table_round_ + 1) + "局)";
  } else {
    title += "(第" + round + "轮)";
  }
  if (labelTaskContent) {
    labelTaskContent->setString(title);
    labelTaskContent->setVisible(true);
  }
}

void GameScene::initmatchCurRank(int64_t rank) {
  // The rank uses the same label as the task award in initTaskContent, so whichever is written
  // last is what the player sees.
  if (!labelTaskAward) return;
  labelTaskAward->setString("当轮排名：" + std::to_string(rank));
  labelTaskAward->setVisible(true);
}

// ---- Purchase offers ----------------------------------------------------------------------

void GameScene::showQuickPay() {
  auto l = gameLobby();
  if (!l) return;
  // A gift offer that is due takes precedence, and the quick purchase is not opened in the same
  // call.
  if (l->giftOfferDue()) {
    l->showGiftOffer();
  } else {
    l->quickPay(0, 3);
  }
}

void GameScene::onPressChongZhiJiangli() {
  playSound("audio_menu");
  showQuickPay();
}

namespace {
// The owner of the good-card offer's pop box.
class HaoPaiKaBox : public LayoutOwner {
 public:
  // The offer feeds the display, while payItem goes to the log and the payment. The callbacks hold
  // a bare this, so they must not be called after the box is destroyed.
  HaoPaiKaBox(std::weak_ptr<BaseView> view, Json offer, Json payItem)
      : view_(std::move(view)), offer_(std::move(offer)), payItem_(std::move(payItem)) {
    declareOutlet("spriteHaoPaiKa", spriteHaoPaiKa);
    declareOutlet("labelMoney", labelMoney);
    declareOutlet("labelCount", labelCount);
    declareCallback("onPressClose", [this] { close(); });
    declareCallback("onPressConfirm", [this] { confirm(); });
  }
  void onAssignVars() override {
    // An offer that is not an object leaves the layout's own texts and picture in place. Otherwise
    // a money of 6 and a count of 10 read "¥6" and "好牌卡（10张）".
    if (!offer_.is_object()) return;
    if (labelMoney) labelMoney->setString("¥" + asString(field(offer_, "money")));
    if (labelCount) labelCount->setString("好牌卡（" + asString(field(offer_, "count")) + "张）");
    // The picture arrives through a callback, by which time the box may be closed. The weak
    // pointer lets a late download end without effect.
    std::weak_ptr<Sprite> picture = spriteHaoPaiKa;
    auto rm = qap::services().resourceManager;
    if (!rm) return;
    rm->imgFileDown(getString(offer_, "url"), true, [picture](const std::string& path) {
      if (auto p = picture.lock()) p->setTexture(path);
    }, nullptr);
  }

 private:
  void close() {
    if (auto v = view_.lock()) v->closePopBox();
  }
  void confirm() {
    // The log entry is written before the payment starts. Without a lobby both are skipped, yet
    // the box still closes.
    auto l = gameLobby();
    if (l) {
      l->addLogDefine("shopPay", "payType", int(getInt64(payItem_, "price")));
      l->payPack(payItem_, "SMS", 3);
      l->blockUI("", false);
    }
    close();
  }
  // Weak, so that an open box does not keep the scene alive.
  std::weak_ptr<BaseView> view_;
  Json offer_, payItem_;
  SpritePtr spriteHaoPaiKa;
  LabelPtr labelMoney, labelCount;
};
}  // namespace

void GameScene::showHaoPaiKaPay(const Json& offer, const Json& payItem, float x, float y) {
  auto box = std::make_shared<HaoPaiKaBox>(weak_from_this(), offer, payItem);
  showPopBoxCCB("interfaces/HaoPaiKa.ccbi", box, true, 1);
  if (nodePopBox) nodePopBox->setPosition(x, y);
}
