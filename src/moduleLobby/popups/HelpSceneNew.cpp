/*
 * Runs the help page: its tabs, the scrolling texts, the feedback form and the list of earlier
 * feedback. onInitView decides which tabs are offered, packs their buttons together and opens the
 * rules; the tab handlers then switch between one shared scroll view and the feedback panel. A
 * submission is trimmed and checked by the view, sent by the controller and answered in
 * onSubmitted, which asks for the list anew. List replies pass through the controller to
 * updateList, which rebuilds the rows. Network callbacks hold weak references, since the page may
 * close before they arrive.
 */
#include "moduleLobby/popups/HelpSceneNew.h"

#include <algorithm>
#include <cmath>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/popups/HelpContent.h"
#include "platform/HttpClient.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"
#include "qapFW/util/OutsideInput.h"

namespace {
constexpr const char* kPlaceholder = "请输入您的意见";
constexpr const char* kNoReply = "暂时没有回复";
// Unix time 0 as written in UTC+8: an answer time that was never set. updateList shows it as
// blank.
constexpr const char* kNeverAnswered = "1970-01-01 08:00:00";
// Counted in characters, not bytes. The upper limit is also given to the edit box as its maxLen.
constexpr size_t kMaxChars = 140, kMinChars = 10;
// Rows are 110 apart and the first one's top lies 95 below the frame's top; rowsThatFit and
// updateList must use the same figures.
constexpr float kRowStep = 110, kFirstRowTop = 95;

constexpr float kCellHeight = 90;

// A row's label: the text from its start, top-aligned in its box; a text
// longer than the box ends with "…" after the characters that fit.
std::shared_ptr<engine::Label> rowCell(const std::string& text, float x, float top, float width, const char* name) {
  // Height 0 leaves the label free to grow as it wraps at the given width, so the measured height
  // is that of the whole text.
  auto l = engine::Label::create(text, "Helvetica", 25, {width, 0}, engine::TextHAlignment::Center,
                                 engine::TextVAlignment::Top);
  if (l->getMeasuredSize().height > kCellHeight) {
    // Binary search in which lo characters are known to fit, or lo is 0, and hi is taken as too
    // many. With 100 characters of which 40 fit, it tries 50, 25, 37, 43, 40 and 41 and stops at
    // lo = 40. Counting in characters keeps a multi-byte one from being cut.
    size_t lo = 0, hi = qap::UTF8.length(text);
    while (lo + 1 < hi) {  // the most characters that fit with the ellipsis
      const size_t mid = (lo + hi) / 2;
      l->setString(qap::UTF8.sub(text, 1, mid) + "…");
      (l->getMeasuredSize().height <= kCellHeight ? lo : hi) = mid;
    }
    // The last trial may have been one that did not fit, so the best length is set again.
    l->setString(qap::UTF8.sub(text, 1, lo) + "…");
  }
  // The fixed height is set after measuring, and the anchor at the top centre makes x the middle
  // of the column and top its upper edge.
  l->setDimensions({width, kCellHeight});
  l->setAnchorPoint({0.5f, 1.0f});
  l->setPosition(x, top);
  l->setColor({120, 60, 20});
  l->setName(name);
  return l;
}

bool distribution(const char* key) {
  // Without a lobby the switch counts as off.
  auto lobby = lobbyLogic();
  return lobby && lobby->app().dist(key);
}
}  // namespace

// ---- The tabs and the length rules -----------------------------------------------------------

std::vector<HelpSceneNew::Tab> HelpSceneNew::visibleTabs(bool novip, bool showSigned, bool isTelmar, bool checkapple) {
  // The order of the pushes is the order of the tabs on the page. With signedTabs true, novip off
  // and checkapple on, the result is YiJian, Vip, Help. Help is added without a condition, so the
  // page has a tab to open with.
  std::vector<Tab> out;
  const bool signedTabs = showSigned && !isTelmar;
  if (signedTabs && !checkapple) out.push_back(Tab::XieYi);
  if (signedTabs) out.push_back(Tab::YiJian);
  if (!novip) out.push_back(Tab::Vip);
  out.push_back(Tab::Help);
  return out;
}

std::string HelpSceneNew::trimFeedback(const std::string& text) {
  static const std::string ideographic = "\u3000";
  std::string s = qap::trim(text);
  // Repeats because removing one kind of space can uncover the other. For a space, an ideographic
  // space, another space and then text, the first trim takes the outer space, the loop takes the
  // other two, and a last pass finds nothing. A text of spaces alone ends empty.
  for (bool changed = true; changed;) {
    changed = false;
    if (s.rfind(ideographic, 0) == 0) s = qap::trim(s.substr(ideographic.size())), changed = true;
    if (s.size() >= ideographic.size() && s.compare(s.size() - ideographic.size(), ideographic.size(), ideographic) == 0)
      s = qap::trim(s.substr(0, s.size() - ideographic.size())), changed = true;
  }
  return s;
}

std::optional<HelpSceneNew::Refusal> HelpSceneNew::feedbackRefusal(const std::string& text) {
  // Expects text that is already trimmed, so padding cannot make up the minimum. Lengths 10 and
  // 140 are accepted, 9 and 141 refused.
  const size_t n = qap::UTF8.length(text);
  if (n > kMaxChars) return Refusal{"输入文字大于140字，请修改后再提交", "意见提交失败"};
  if (n < kMinChars) return Refusal{"输入文字小于10字，请修改后再提交", "意见无法提交"};
  return std::nullopt;
}

int HelpSceneNew::rowsThatFit(float height) {
  // The last row needs 95 of its 110 units, hence the 15 added back. A frame 500 high gives 420 /
  // 110 = 3.8, so 3 rows. The floor of 0 matters because updateList converts the result to size_t,
  // where a negative count would become huge.
  return std::max(0, int(std::floor((height - kFirstRowTop + 15) / kRowStep)));
}

// ---- The page --------------------------------------------------------------------------------

HelpSceneNew::HelpSceneNew(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // The methods below test these members for null before using them; code added here should do the
  // same.
  declareOutlet("rootNode", box);
  declareOutlet("spriteBg", spriteBg);
  declareOutlet("btnXieYi", btnXieYi);
  declareOutlet("btnYiJian", btnYiJian);
  declareOutlet("btnVip", btnVip);
  declareOutlet("btnHelp", btnHelp);
  declareOutlet("nodeSlider", nodeSlider);
  declareOutlet("nodeHelp", nodeHelp);
  declareOutlet("fuzuViewHelp", fuzuViewHelp);
  declareOutlet("labelContentHelp", labelContentHelp);
  declareOutlet("spriteBottom", spriteBottom);
  declareOutlet("nodeYiJian", nodeYiJian);
  declareOutlet("edit_person_name", edit_person_name);
  declareOutlet("labelYiJian", labelYiJian);
  declareOutlet("nodeHuiFu", nodeHuiFu);
  declareOutlet("labelHuiFuDefault", labelHuiFuDefault);
  declareCallback("onPressXieYi", &HelpSceneNew::onPressXieYi);
  declareCallback("onPressYiJian", &HelpSceneNew::onPressYiJian);
  declareCallback("onPressVip", &HelpSceneNew::onPressVip);
  declareCallback("onPressHelp", &HelpSceneNew::onPressHelp);
  // Wrapped in a lambda that drops the bool onPressBack returns; the other handlers return nothing
  // and are passed directly.
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressGotoVipShop", &HelpSceneNew::onPressGotoVipShop);
  declareCallback("onPressTiJiao", &HelpSceneNew::onPressTiJiao);
}

std::shared_ptr<engine::ControlButton> HelpSceneNew::buttonOf(Tab t) const {
  switch (t) {
    case Tab::XieYi: return btnXieYi;
    case Tab::YiJian: return btnYiJian;
    case Tab::Vip: return btnVip;
    case Tab::Help: return btnHelp;
  }
  return nullptr;
}

void HelpSceneNew::onInitView() {
  if (spriteBg) autoScaleBg(spriteBg);
  // 1. The tabs the switches allow; 2. packed into the first places, in order.
  tabs = visibleTabs(distribution("novip"), SHOW_SIGNED, IS_TELMAR, distribution("checkapple"));
  // The places are noted before any button moves, because a moved button would spoil the place of
  // a later one. With buttons at 100, 200, 300 and 400 and Vip left out, Help moves from 400 to
  // 300.
  std::vector<engine::Vec2> places;
  for (Tab t : {Tab::XieYi, Tab::YiJian, Tab::Vip, Tab::Help})
    if (auto b = buttonOf(t)) places.push_back(b->getPosition());
  for (Tab t : {Tab::XieYi, Tab::YiJian, Tab::Vip, Tab::Help})
    if (auto b = buttonOf(t)) b->setVisible(std::find(tabs.begin(), tabs.end(), t) != tabs.end());
  for (size_t i = 0; i < tabs.size() && i < places.size(); ++i)
    if (auto b = buttonOf(tabs[i])) b->setPosition(places[i]);
  // 4. The feedback box: on iOS the box itself shows the text; elsewhere it
  // is transparent and the mirror label shows what is typed.
  if (edit_person_name) {
    // The text callback outlives this call, so it holds the page weakly.
    std::weak_ptr<BaseView> weak = weak_from_this();
    const bool ios = onIOS();
    auto bg = engine::Scale9Sprite::create("images/TanChu/list_bg.png");
    editBox = createEditBox(edit_person_name, bg,
                            [weak](const std::string&, engine::EditBox*) {
                              if (auto self = std::static_pointer_cast<HelpSceneNew>(weak.lock())) self->showMirror();
                            },
                            {{"maxLen", int(kMaxChars)}, {"strHolder", ""}, {"cFontSize", ios ? 40 : 20},
                             {"fontColor", ios ? Json::array({255, 255, 255}) : Json::array({0, 0, 0})}});
    // Zero opacity hides the box without removing it, so it still takes the typing that the label
    // repeats.
    if (editBox && !ios) editBox->setOpacity(0);
    if (labelYiJian) labelYiJian->setVisible(!ios);
  }
  showMirror();
  // 3. The rules tab is selected.
  onPressHelp();
}

void HelpSceneNew::showMirror() {
  if (!labelYiJian) return;
  // An empty or missing box shows the placeholder, so this also resets the label after the box is
  // cleared.
  const std::string text = editBox ? editBox->getText() : "";
  labelYiJian->setString(text.empty() ? kPlaceholder : text);
}

void HelpSceneNew::moveMarker(Tab t) {
  selected = t;
  auto b = buttonOf(t);
  // Reads the button's current position, so the buttons must have been packed into their places
  // before a tab is selected.
  if (nodeSlider && b) nodeSlider->setPositionX(b->getPositionX());
  // The shop button has no outlet and is looked up by name; it shows on the VIP tab alone.
  if (auto vip = box ? box->findDescendantByName("btnGotoVipShop") : nullptr) vip->setVisible(t == Tab::Vip);
}

float HelpSceneNew::textTop() const {
  if (!nodeHelp) return 0;
  const float viewH = nodeHelp->getViewSize().height;
  // The frame's bottom part lies level with the view's bottom: the text
  // starts at its top edge, never above the view.
  if (!spriteBottom) return viewH;
  // A frame part 500 high at scale 1.2 gives 600 in a view of 700; one that came to 900 would be
  // held at 700.
  return std::clamp(spriteBottom->getContentSize().height * spriteBottom->getScaleY(), 0.0f, viewH);
}

void HelpSceneNew::scrollToTop(float contentHeight) {
  if (!nodeHelp) return;
  const auto view = nodeHelp->getViewSize();
  const float top = textTop();
  // The content is at least as high as the text's starting edge, so a short text also begins
  // there. With that edge at 600, a content of 1000 is offset by -400, which brings its top from
  // 1000 to 600; a content of 200 is raised to 600 and needs no offset.
  const float h = std::max(contentHeight, top);
  nodeHelp->setContentSize({view.width, h});
  if (labelContentHelp) labelContentHelp->setPosition(0, h);
  if (xieYiImage) xieYiImage->setPosition(view.width / 2, h);
  nodeHelp->setContentOffset({0, top - h});
}

void HelpSceneNew::showText(Tab t, const std::string& text) {
  moveMarker(t);
  if (nodeHelp) nodeHelp->setVisible(true);
  if (nodeYiJian) nodeYiJian->setVisible(false);
  // The agreement's picture shares this scroll view with the text, so whichever is shown must hide
  // the other.
  if (xieYiImage) xieYiImage->setVisible(false);
  if (!labelContentHelp) return;
  labelContentHelp->setVisible(true);
  // Font, width and text must be set before the height is read below. Height 0 lets the label grow
  // with its lines, and the 30 added leaves room under the last one.
  labelContentHelp->setFontSize(30);
  labelContentHelp->setDimensions({1800, 0});
  labelContentHelp->setString(text);
  scrollToTop(labelContentHelp->getContentSize().height + 30);
}

void HelpSceneNew::showXieYiImage() {
  moveMarker(Tab::XieYi);
  if (nodeHelp) nodeHelp->setVisible(true);
  if (nodeYiJian) nodeYiJian->setVisible(false);
  if (labelContentHelp) labelContentHelp->setVisible(false);
  // The picture is created on the first visit and then stays in the scroll view, shown or hidden
  // with the tab.
  if (!xieYiImage && nodeHelp) {
    xieYiImage = engine::Sprite::create("images/ErJi/BangZhu/xieyi.png");
    // Anchored at its top centre, because scrollToTop positions it by the upper edge of the
    // content.
    xieYiImage->setAnchorPoint({0.5f, 1.0f});
    xieYiImage->setName("xieYiImage");
    nodeHelp->addChild(xieYiImage);
  }
  if (!xieYiImage) return;
  xieYiImage->setVisible(true);
  scrollToTop(xieYiImage->getContentSize().height + 30);
}

void HelpSceneNew::onPressHelp() { showText(Tab::Help, helpContent("help")); }
void HelpSceneNew::onPressVip() { showText(Tab::Vip, helpContent("vip")); }
void HelpSceneNew::onPressXieYi() {
  if (onIOS()) showText(Tab::XieYi, helpContent("xieYi"));
  else showXieYiImage();
}
void HelpSceneNew::onPressYiJian() {
  moveMarker(Tab::YiJian);
  if (nodeHelp) nodeHelp->setVisible(false);
  if (nodeYiJian) nodeYiJian->setVisible(true);
  // The player's earlier feedback and its replies, as they stand now.
  auto lobby = lobbyLogic();
  // The list is requested on each visit to the tab and arrives later through updateList; until
  // then the rows already there stay.
  if (lobby && (lobby->userHasLogined() || IS_TEST_MODE.has_value()))
    if (auto c = getCtrller()) c->sendFeedBackListReq();
}

void HelpSceneNew::onPressGotoVipShop() {
  if (auto lobby = lobbyLogic()) lobby->show("gotoVipShop");
}

bool HelpSceneNew::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto lobby = lobbyLogic()) lobby->work().goBackToMain();
  return true;
}

void HelpSceneNew::onPressTiJiao() { onPressSubmit(); }

void HelpSceneNew::onPressSubmit() {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  // Login is checked before the text, so a player who is not logged in gets that message whatever
  // was typed. Test mode skips the check.
  if (!lobby->userHasLogined() && !IS_TEST_MODE.has_value()) {
    lobby->prompts().qapMessageBox("您还没有登录，请登录游戏后再提交", "意见无法提交");
    return;
  }
  // The trimmed text is both the one measured and the one sent.
  const std::string text = trimFeedback(editBox ? editBox->getText() : "");
  if (auto refusal = feedbackRefusal(text)) {
    lobby->prompts().qapMessageBox(refusal->message, refusal->title);
    return;
  }
  // Blocks after the last refusal, because the block is lifted by the reply and a refused text
  // never gets one.
  lobby->prompts().blockUI();
  if (auto c = getCtrller()) c->sendFeedback(text);
}

void HelpSceneNew::onSubmitted(const std::optional<Json>& reply) {
  auto lobby = lobbyLogic();
  if (!lobby) return;
  lobby->prompts().unblockUI();
  // No reply at all, or a reply without "ret", counts as a failure.
  if (reply && getInt(*reply, "ret", -1) == 0) lobby->prompts().qapMessageBox("谢谢您的意见", "意见提交成功");
  else lobby->prompts().qapMessageBox("意见反馈提交失败", "提交失败");
  if (editBox) editBox->setText("");
  // Puts the placeholder back now that the box is empty.
  showMirror();
  if (auto c = getCtrller()) c->sendFeedBackListReq();
}

void HelpSceneNew::updateList(const Json& list) {
  // Anything but a list leaves the present rows as they are; an empty list clears them and brings
  // back the default label.
  if (!list.is_array() || !nodeHuiFu) return;
  std::vector<Json> entries;
  for (const Json& e : list)
    if (e.is_object()) entries.push_back(e);
  // Newest first, by comparing the times as text, which matches time order for fixed-width stamps
  // that begin with the year. Entries with equal times keep the order of the reply.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Json& a, const Json& b) { return getString(a, "timestr") > getString(b, "timestr"); });
  const float H = nodeHuiFu->getContentSize().height;
  // Entries beyond the frame's height are dropped, and after the sort those are the oldest.
  const size_t shown = std::min(entries.size(), size_t(rowsThatFit(H)));
  for (auto& r : rows) r->removeFromParent();
  rows.clear();
  if (labelHuiFuDefault) labelHuiFuDefault->setVisible(shown == 0);
  for (size_t i = 0; i < shown; ++i) {
    const Json& e = entries[i];
    // Tops are measured down from the frame's top: for a height of 500 the rows start at 405, 295
    // and 185.
    const float top = H - kFirstRowTop - kRowStep * float(i);
    auto row = engine::Node::create();
    row->setName("row" + std::to_string(i + 1));
    std::string reply = getString(e, "reply");
    std::string answered = getString(e, "rptimeStr");
    if (answered == kNeverAnswered) answered.clear();
    // When it was sent and, once answered, when the answer came: one zone.
    std::string times = getString(e, "timestr");
    if (!times.empty()) times = "提交 " + times;
    // The line break is added just when a sent time stands before it, so an answer time alone does
    // not begin with an empty line.
    if (!answered.empty()) times += (times.empty() ? "回复 " : "\n回复 ") + answered;
    // The x values are column centres: widths 470, 700 and 500 cover 25 to 495, 520 to 1220 and
    // 1250 to 1750, so the columns do not overlap.
    row->addChild(rowCell(getString(e, "msg"), 260, top, 470, "msg"));
    row->addChild(rowCell(reply.empty() ? kNoReply : reply, 870, top, 700, "reply"));
    row->addChild(rowCell(times, 1500, top, 500, "time"));
    auto line = engine::Sprite::create("images/ErJi/GeRenXinXi/gerenxinxi_fengexian.png");
    line->setAnchorPoint({0.5f, 0.5f});
    // The divider lies 7 below the 90-high cells and 13 above the next row's top.
    line->setPosition(880, top - 97);
    row->addChild(line);
    nodeHuiFu->addChild(row);
    rows.push_back(row);
  }
}

// ---- The controller: the feedback service ----------------------------------------------------

std::string HelpSceneNewCtrller::identityQuery() const {
  // Without a lobby, pid and ticket stay empty but the query keeps its form. Values are
  // URL-encoded one by one, so an & or = inside one cannot split the query.
  auto lobby = lobbyLogic();
  std::string pid, ticket;
  if (lobby) {
    pid = asString(lobby->user().guid());
    ticket = lobby->user().ticket();
  }
  auto enc = [](const std::string& v) { return platform::HttpClient::urlEncode(v); };
  return "pid=" + enc(pid) + "&pn=" + enc(qap::appPackageName()) + "&ticket=" + enc(ticket);
}

void HelpSceneNewCtrller::sendFeedback(const std::string& typed) {
  // Only valid UTF-8 without control characters leaves the client.
  const std::string text = qap::cleanTypedText(typed);
  const std::string url =
      urlTemplate("Feedback") + "?" + identityQuery() + "&msg=" + platform::HttpClient::urlEncode(text);
  // Logs the length alone, not what the player wrote.
  echoInfo("feedback: sending %d characters", int(qap::UTF8.length(text)));
  std::weak_ptr<BaseCtrller> weak = weak_from_this();
  HTTPGetdataRequest(url, 0, [weak, this](const std::optional<Json>& reply) {
    // The captured this is valid only while the controller lives. Holding the locked pointer to
    // the end of the callback keeps it alive while the view handles the reply, so the lock must
    // come before any use of this.
    auto alive = weak.lock();  // none: the page is gone
    if (!alive) return;
    if (auto v = getView()) v->onSubmitted(reply);
  });
}

void HelpSceneNewCtrller::sendFeedBackListReq() {
  const std::string url = urlTemplate("FeedbackList") + "?" + identityQuery();
  std::weak_ptr<BaseCtrller> weak = weak_from_this();
  HTTPGetdataRequest(url, 0, [weak, this](const std::optional<Json>& reply) {
    // As in sendFeedback, the lock guards the use of this and lasts through the call.
    if (auto alive = weak.lock()) onGetFeedBackList(reply);
  });
}

void HelpSceneNewCtrller::onGetFeedBackList(const std::optional<Json>& reply) {
  // Done before the reply is examined, so the early returns below cannot leave the page blocked.
  if (auto lobby = lobbyLogic()) lobby->prompts().unblockUI();
  if (!reply) {
    echoInfo("feedback list: no reply; the list stays as it was");
    return;
  }
  const Json& list = field(*reply, "resultList");
  if (!list.is_array()) {
    echoInfo("feedback list: the reply holds no list");
    return;
  }
  // Replaced just when the reply holds a list, so a failed request keeps the last good one.
  feedbacklist = list;
  if (auto v = getView()) v->updateList(feedbacklist);
}
