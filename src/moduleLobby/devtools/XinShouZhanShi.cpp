/*
 * Builds a panel of test buttons in code and runs their actions against the lobby logic, the shop
 * and the table page. onAssignVars() takes what the actions need from the page on screen, then
 * build() turns the list from rows() into bands, titles and buttons. Two ways lead to a table:
 * tableView() asks for the present page at the press, while seat() uses the table remembered for
 * the run. The digit roll lives on a label of the page itself and goes on after the panel has
 * closed.
 */
#include "moduleLobby/devtools/XinShouZhanShi.h"

#include <cmath>
#include <random>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Config.h"

namespace {

constexpr float kTitleSize = 40, kCloseSize = 45, kRowTitleSize = 38, kButtonSize = 35;
// Band and gap together take 65 units. On a screen 640 high the rows start at 640 - 96 = 544, so
// their centres lie at 513, 448, 383 and so on downwards.
constexpr float kRowHeight = 62, kRowGap = 3, kTopArea = 96;
constexpr float kRowTitleRight = 300, kFirstButtonX = 330, kButtonStep = 180;
const engine::Color3B kGreen(60, 230, 90);

// The table page whose seats the panel reaches in this run: taken when the
// panel is first built, held weakly so an ended game leaves nothing behind.
bool gSeatsTaken = false;
// File-wide and not a member, so that a later panel view still finds the table an earlier one
// took.
std::weak_ptr<BaseView> gSeatTable;

// The panel's settings in the test data (telephone number, push picture).
Json panelSettings() {
  static Json settings;
  static bool read = false;
  if (!read) {
    // Set before the reading, so a missing or broken file is tried and logged once; a changed file
    // is not picked up until the program starts again.
    read = true;
    const std::string path = qap::settingsFile("debug_data.json");
    auto text = path.empty() ? std::nullopt : platform::readAll(path);
    auto json = text ? parseJson(*text) : std::nullopt;
    if (json && json->is_object()) settings = field(*json, "debugPanel");
    // A missing file, unreadable JSON and a missing debugPanel entry all end here, and callers
    // then look up their keys in an empty object.
    if (!settings.is_object()) {
      echoError("debug panel: no debugPanel settings in settings/debug_data.json");
      settings = Json::object();
    }
  }
  return settings;
}

}  // namespace

// ---- The roll ---------------------------------------------------------------------------

void TestLabelRoll::step() {
  if (done) return;
  // Moves by a growing share of what is left, rounded up so that a small distance still advances.
  // From 0 to 10000000 the first step gives ceil(13541.26) = 13542; the second, at a rate of about
  // 0.001557, gives 29094.
  const int64_t next = int64_t(std::ceil(double(current) + double(target - current) * rate));
  // Fewer than 19 units left are jumped in one go. A target below the current value also ends here
  // at once, as the next value then lies above it.
  if (std::llabs(target - current) < 19 || next >= target) {
    current = target;
    done = true;
    return;
  }
  // Fifteen percent more per step takes the rate past 1 after 48 steps, so even a distant target
  // is reached by the 49th, in under a second at 60 steps a second.
  rate *= 1.15;
  current = next;
}

// In ASCII ':' and ';' come right after '9', so an atlas label that starts at '0' takes the two
// signs from the tiles after its ten digits. 650 gives ":650" and -120 gives ";120".
std::string testLabelText(int64_t value) {
  return (value < 0 ? ";" : ":") + std::to_string(value < 0 ? -value : value);
}

// ---- The panel ---------------------------------------------------------------------------

void XinShouZhanShi::resetRun() {
  // Both are cleared together: the flag alone decides whether onAssignVars() looks for a table
  // again, and until then the old table must not answer seat().
  gSeatsTaken = false;
  gSeatTable.reset();
}

void XinShouZhanShi::onAssignVars() {
  // The first opening decides for the whole run. If the page has no table interface then, the
  // pointer stays empty and seat() only logs, until resetRun() is called.
  if (!gSeatsTaken) {
    gSeatsTaken = true;
    auto view = currentPageView();
    if (dynamic_cast<TableDebugView*>(view.get())) gSeatTable = view;
  }
  // Unlike the seat table, this node is looked up again at each opening, so moveNode() works on
  // the page the panel was opened over.
  if (auto view = currentPageView(); view && view->rootNode) nodeimg2 = view->rootNode->findDescendantByName("nodeimg2");
  build();
}

bool XinShouZhanShi::onPressBack() {
  onPressClose();
  return true;
}

void XinShouZhanShi::onPressClose() {
  if (auto* sm = SceneManager::current()) sm->removePopUp(kXinShouZhanShi);
}

// buttons_ follows the order of building, so a title used twice yields the upper row's button: for
// 破产 the one in 跳出子窗口, not the one in 跳出子窗口1.
std::shared_ptr<engine::Node> XinShouZhanShi::button(const std::string& title) const {
  for (const auto& [t, b] : buttons_)
    if (t == title) return b;
  return nullptr;
}

void XinShouZhanShi::build() {
  if (!rootNode) return;
  const engine::Size screen = engine::director().getVisibleSize();
  // The page stands centred: its content is laid out from its bottom-left.
  rootNode->setContentSize(screen);
  rootNode->setIgnoreAnchorPointForPosition(false);
  rootNode->setAnchorPoint({0.5f, 0.5f});
  for (int i = 0; i < 2; ++i) {
    auto bg = engine::Sprite::create("images/bg.png");
    bg->setAnchorPoint({0, 0});
    const engine::Size s = bg->getContentSize();
    // A size of 0 would mean a division by zero, so such a picture keeps its own scale. Width and
    // height are scaled apart, so the picture fills the screen whatever its proportions.
    if (s.width > 0 && s.height > 0) bg->setScale(screen.width / s.width, screen.height / s.height);
    // Depth -10 puts the picture under the bands at 0, the row titles at 1 and the buttons at 2.
    rootNode->addChild(bg, -10);
  }
  auto title = engine::Label::createWithSystemFont("调试模式", kTitleSize);
  title->setPosition(screen.width / 2, screen.height - kTopArea / 2);
  rootNode->addChild(title);

  // The actions capture the view as a bare pointer. The handler tests this weak pointer first, so
  // a press that comes after the view is gone runs nothing; a strong pointer here would make a
  // cycle through the view's own buttons.
  std::weak_ptr<BaseView> weak = weak_from_this();
  auto addButton = [&](const std::string& text, float size, engine::Color3B color, engine::Vec2 at, engine::Vec2 anchor,
                       std::function<void()> fn) {
    auto b = engine::ControlButton::create(text, "", size);
    b->setTitleColorForState(color, engine::ControlState::Normal);
    b->setZoomOnTouchDown(false);
    b->setAnchorPoint(anchor);
    b->setPosition(at);
    b->setName(text);
    b->addHandler(
        [weak, fn = std::move(fn)](engine::Node*, int) {
          if (!weak.lock()) return;
          baseAudio().playSound("audio_menu");
          fn();
        },
        engine::kControlEventTouchUpInside);
    rootNode->addChild(b, 2);
    buttons_.emplace_back(text, b);
    return b;
  };
  addButton("关闭", kCloseSize, engine::Color3B(255, 255, 255), {screen.width - 30, screen.height - kTopArea / 2},
            {1, 0.5f}, [this] { onPressClose(); });

  float top = screen.height - kTopArea;
  for (auto& row : rows()) {
    const float cy = top - kRowHeight / 2;
    auto band = engine::Scale9Sprite::create("images/TanChu/popup_pic_goudi.png", engine::Rect(10, 10, 40, 40));
    band->setContentSize({screen.width - 10, kRowHeight});
    band->setAnchorPoint({0.5f, 0.5f});
    band->setPosition(screen.width / 2, cy);
    band->setOpacity(96);
    rootNode->addChild(band, 0);
    auto label = engine::Label::createWithSystemFont(row.title, kRowTitleSize);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(kRowTitleRight, cy);
    rootNode->addChild(label, 1);
    float x = kFirstButtonX;
    for (auto& [text, fn] : row.buttons) {
      // The width is known only once the button is made, so the next x is worked out afterwards: a
      // button 100 wide moves it by 180, one 200 wide by 224.
      auto b = addButton(text, kButtonSize, kGreen, {x, cy}, {0, 0.5f}, std::move(fn));
      // Long titles take the room they need.
      x += std::max(kButtonStep, b->getContentSize().width + 24);
    }
    top -= kRowHeight + kRowGap;
  }
}

// The bare pointer does not keep the page alive, so callers use it at once and must not store it.
TableDebugView* XinShouZhanShi::tableView() const {
  auto* t = dynamic_cast<TableDebugView*>(currentPageView().get());
  if (!t) echoInfo("debug panel: no table page on screen");
  return t;
}

bool XinShouZhanShi::seat(int number, TableDebugView::SeatEffect effect, int n, const std::string& text) {
  // The locked pointer holds the table during the call. If the table is gone, the cast of null
  // gives null and the press is only logged.
  auto table = gSeatTable.lock();
  auto* t = dynamic_cast<TableDebugView*>(table.get());
  if (!t) {
    echoInfo("debug panel: no table seats in this run");
    return false;
  }
  return t->debugSeat(number, effect, n, text);
}

void XinShouZhanShi::show(const std::string& operation, const Json& param) {
  if (auto l = getLogic()) l->show(operation, param);
}

void XinShouZhanShi::createTestLabel() {
  auto view = currentPageView();
  if (!view || !view->rootNode) return;
  auto& root = *view->rootNode;
  const engine::Size screen = engine::director().getVisibleSize();
  for (int i = 0; i < 3; ++i) {
    auto bg = engine::Sprite::create("images/bg.png");
    bg->setAnchorPoint({0, 0});
    const engine::Size s = bg->getContentSize();
    if (s.width > 0 && s.height > 0) bg->setScale(screen.width / s.width, screen.height / s.height);
    // Pictures and label share one depth, where the node added later is drawn on top, so the label
    // has to be added after the pictures.
    root.addChild(bg, kTestLabelDepth);
  }
  // testLabel() looks the label up by name, so two of that name would be ambiguous; the old one
  // goes first, and its roll ends with it.
  if (auto old = root.getChildByName(kTestLabelName)) root.removeChild(old.get(), true);
  auto label = engine::LabelAtlas::create("0", "images/YouXi/game_pic_shuzi2.png", 23, 25, '0');
  label->setName(kTestLabelName);
  // Anchored at the right edge, so the number grows to the left as it gains digits.
  label->setAnchorPoint({1, 0.5f});
  label->setScale(1.3f);
  label->setPosition(screen.width / 2, screen.height / 2);
  root.addChild(label, kTestLabelDepth);
}

namespace {
// Null when there is no page, no label yet, or a node of that name that is no atlas label.
std::shared_ptr<engine::LabelAtlas> testLabel() {
  auto view = currentPageView();
  if (!view || !view->rootNode) return nullptr;
  return std::dynamic_pointer_cast<engine::LabelAtlas>(view->rootNode->getChildByName(kTestLabelName));
}

// One step a frame: the label owns the timers, so a label gone ends the roll.
void rollOn(const std::weak_ptr<engine::LabelAtlas>& weak, TestLabelRoll roll) {
  auto label = weak.lock();
  if (!label) return;
  // The roll is passed by value and stepped before it is shown: this call computes, and the timer
  // set below draws the value a frame later and hands the stepped copy on.
  roll.step();
  if (roll.done) {
    label->setString(testLabelText(roll.target));
    return;
  }
  // The label keeps this closure in its timer, so the closure may hold the label only weakly;
  // otherwise the label would keep itself alive.
  label->scheduleOnce(
      [weak, roll] {
        if (auto l = weak.lock()) l->setString(testLabelText(roll.current));
        rollOn(weak, roll);
      },
      1.0 / 60);
}
}  // namespace

void XinShouZhanShi::rollTestLabel(int64_t target) {
  // The label belongs to the page and not to the panel, so it survives the closing. It is fetched
  // first, and after onPressClose() only locals are used, as the panel may be gone by then.
  auto label = testLabel();
  onPressClose();
  if (!label) {
    echoInfo("debug panel: no test label to roll (创建文字 first)");
    return;
  }
  std::weak_ptr<engine::LabelAtlas> weak = label;
  // The first step waits a second after the closing. A roll starts from 0 whatever number the
  // label shows.
  label->scheduleOnce(
      [weak, target] {
        TestLabelRoll roll;
        roll.target = target;
        rollOn(weak, roll);
      },
      1.0);
}

// The offsets are added to the node's present values, so presses add up: three on 右 move it 3
// units, two on 大 raise a scale of 1 to 1.02. The logged result can be read off for the layout.
void XinShouZhanShi::moveNode(float dx, float dy, float dscale) {
  auto node = nodeimg2.lock();
  if (!node) {
    echoInfo("debug panel: no nodeimg2 on this page");
    return;
  }
  node->setPosition(node->getPositionX() + dx, node->getPositionY() + dy);
  node->setScale(node->getScale() + dscale);
  echoInfo("nodeimg2 x %s y %s scale %s", std::to_string(node->getPositionX()), std::to_string(node->getPositionY()),
           std::to_string(node->getScale()));
}

// The three nScore values add up to zero: 240 - 120 - 120. Two buttons use this result, one as a
// logic event, the other as a direct call on the table.
Json XinShouZhanShi::fixedGameResult() {
  return {{"bReverseSpring", 0}, {"bRobLord", 1}, {"bShowCard", 0}, {"bSpring", 0}, {"bType", 1},
          {"cCallScore", 3}, {"cDouble", 3}, {"nBombCount", 0},
          {"vecUserResult1",
           Json::array({{{"nChairID", 0}, {"nJifen", 300110}, {"nScore", 240}},
                        {{"nChairID", 1}, {"nJifen", 39780}, {"nScore", -120}},
                        {{"nChairID", 2}, {"nJifen", 31860}, {"nScore", -120}}})}};
}

Json XinShouZhanShi::testPush() {
  return {{"activityType", 0}, {"content", "t:/aaa.png"}, {"endTime", 1473228770}, {"isEnter", 0},
          {"priority", 999999}, {"pushNo", 90}, {"pushType", 1}, {"startTime", 1445926367},
          {"title", "测试推送"}, {"type", 1},
          {"globalParms",
           {{"backgroundPic", getString(panelSettings(), "pushBackground")}, {"contentColor_r", 0}, {"contentColor_g", 0},
            {"contentColor_b", 0}, {"contentSize", 26}, {"cpybtnClose", 250}, {"cpybtnConfirm", -170},
            {"cpylabelTitle", 209}, {"cpymainGameScroll", -229}, {"diymainGameScroll", "setViewSize|1|cc.size(680,400)"},
            {"titleColor_r", 255}, {"titleColor_g", 225}, {"titleColor_b", 105}, {"titleSize", 40}}}};
}

// Lists the rows from top to bottom. What differs between buttons (a text, a flag, a seat) is
// captured by value, because the actions run long after this method has returned.
std::vector<XinShouZhanShi::Row> XinShouZhanShi::rows() {
  using E = TableDebugView::SeatEffect;
  auto tip = [this](std::string text) {
    return [this, text] {
      if (auto* t = tableView()) t->debugShowGameTip(text);
    };
  };
  auto logic = [this]() { return getLogic(); };
  // Buttons with this action only play the click sound.
  auto none = [] {};
  std::vector<Row> out;
  out.push_back({"模拟发牌", {{"发自己", none}, {"发别人", none}}});
  out.push_back({"切换场景",
                 {{"游戏", [logic] { if (auto l = logic()) l->work().startRobotGame(); }},
                  {"大厅", [] {
                     if (auto* table = lobbyTableOf(qap::modules().gameLogic.get())) table->showGameScene();
                     else echoInfo("debug panel: no game running");
                   }}}});
  out.push_back({"游戏通用提示",
                 {{"未达到", tip("未达到要求的游戏局数!")},
                  {"系统配桌", tip("系统正在为您自动配桌，请稍等......")},
                  {"对话，xx", [this] { seat(2, E::ChatContent, 0, "系统正在为您自动配桌，请稍等......"); }},
                  {"正在寻找小伙伴一起玩耍……", tip("正在寻找小伙伴一起玩耍……")}}});
  out.push_back({"游戏滚动文字",
                 {{"创建文字", [this] { createTestLabel(); }},
                  {"清0", [] { if (auto l = testLabel()) l->setString("0"); }},
                  {"滚动650", [this] { rollTestLabel(650); }},
                  {"滚动1500", [this] { rollTestLabel(1500); }},
                  {"滚动10万", [this] { rollTestLabel(100000); }},
                  {"滚动1000万", [this] { rollTestLabel(10000000); }}}});
  auto diZhu = [this](bool show) {
    return [this, show] {
      if (auto* t = tableView()) t->debugDiZhuDiPai(show);
    };
  };
  Row landlord{"地主牌显示测试", {{"创建地主", diZhu(false)}, {"显示地主牌", diZhu(true)}, {"+++", none}, {"---", none}}};
  // Title and seat differ by one: 说话0 acts on seat 1 and 说话2 on seat 3.
  for (int i = 0; i < 3; ++i)
    landlord.buttons.push_back({"说话" + std::to_string(i), [this, i] { seat(i + 1, E::ChatNot, 4, "1"); }});
  out.push_back(landlord);
  out.push_back({"地主牌显示测试", {{"创建地主", diZhu(false)}, {"显示地主牌", diZhu(true)}}});
  // The pay offers only open the quick-recharge pop-up, where the player
  // still confirms.
  // PayTipSMS hands the offer its sign-up flag; PayTipNormal does not.
  auto payTip = [logic](const std::string& type) {
    return [logic, type] {
      auto l = logic();
      // Logic and shop are looked up at the press and not when the panel is built, so a missing
      // shop just makes the press do nothing.
      LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr;
      if (!shop) return;
      const Json& index = type == "SMS" ? shop->lists().payItemSMS : shop->lists().payItemNormal;
      // The pack under 1, else the index's first one.
      Json pack = field(index, "1");
      // begin() may be read only on an index with entries, hence the tests; an empty index falls
      // through to the log line.
      if (!pack.is_object() && index.is_object() && !index.empty()) pack = index.begin().value();
      if (!pack.is_object()) {
        echoInfo("debug panel: no %s pack under 1", type);
        return;
      }
      shop->onPayTips(0, type, pack, 199999, type == "SMS");
    };
  };
  out.push_back({"功能测试",
                 {{"掉金币", [logic] { if (auto l = logic()) l->app().coinAnimation(LobbyApp::CoinAnimation::Burst, Json()); }},
                  {"quickpay", [logic] { if (auto l = logic()) l->quickPay(0, 3); }},
                  {"PayTipSMS", payTip("SMS")},
                  {"PayTipNormal", payTip("Normal")}}});
  out.push_back({"位置调整",
                 {{"上", [this] { moveNode(0, 1, 0); }},
                  {"下", [this] { moveNode(0, -1, 0); }},
                  {"左", [this] { moveNode(-1, 0, 0); }},
                  {"右", [this] { moveNode(1, 0, 0); }},
                  {"大", [this] { moveNode(0, 0, 0.01f); }},
                  {"小", [this] { moveNode(0, 0, -0.01f); }}}});
  auto broke = [logic] { if (auto l = logic()) l->markBrokeToLobby(); };
  out.push_back({"跳出子窗口",
                 {{"双弹", [this] { show("showShuangTanLiBaoLayer"); }},
                  {"自己月卡", [this] { show("showYueKaLayer"); }},
                  {"原生首冲", [this] { show("showOnceLiBaoLayer"); }},
                  {"低保", [this] { show("showYouXiBiBuZu"); }},
                  {"不足", [this] { show("showYouXiBiBuZu"); }},
                  {"金币下落", [logic] {
                     if (auto l = logic()) {
                       l->app().coinAnimation(LobbyApp::CoinAnimation::Drop, Json());
                       l->app().coinAnimation(LobbyApp::CoinAnimation::MonthCard, Json());
                     }
                   }},
                  {"破产", broke},
                  {"显示VIP", [this] { show("gotoVipShop"); }}}});
  Row tips{"跳出子窗口1", {{"新手展示", [this] { show("showXinShouTiShiLayer", {{"num", ""}}); }}}};
  for (int i = 1; i <= 5; ++i)
    tips.buttons.push_back({"新手展示" + std::to_string(i), [this, i] { show("showXinShouTiShiLayer", {{"num", i}}); }});
  tips.buttons.push_back({"破产", broke});
  tips.buttons.push_back({"显示牛牛", [this] { if (auto* t = tableView()) t->debugSideMenu(); }});
  out.push_back(tips);
  out.push_back({"blockui111",
                 {{"推送图片", [logic, this] {
                     auto l = logic();
                     if (!l) return;
                     Json push = testPush();
                     // A copy; the push itself still contains globalParms. The push is noted
                     // before the pop-up is asked for, so the logic already has it when the pop-up
                     // opens.
                     Json globals = push["globalParms"];
                     l->notePushes(Json::array({push}), globals);
                     show("showTuiSongZhanShi");
                   }},
                  {"抽奖。。。", [this] { show("showShopScene"); }},
                  {"弹框", [] {
                     ConfirmBoxOptions o;
                     o.buttonCount = 1;
                     o.clickMaskToClose = true;
                     o.showMiniClose = true;
                     o.btnConfirmTitle = "取消";
                     o.btnCancelTitle = "更换方式";
                     o.callbackConfirm = [] {};
                     o.msg = "亲爱的，短信支付失败了，我们换种方式购买吧。客服热线：" + getString(panelSettings(), "testPhone");
                     confirmBox(o);
                   }}}});
  out.push_back({"游戏相关",
                 {{"结算...", [this] {
                     // The cast gives null both for no game and for a game logic without an event
                     // bus, so one test covers the two cases.
                     auto* bus = dynamic_cast<LogicBus*>(qap::modules().gameLogic.get());
                     if (bus) bus->dispatchLogicEvent("MSG_SOCK_pt_gc_game_result_not1", fixedGameResult());
                     else echoInfo("debug panel: no game running");
                     onPressClose();
                   }},
                  {"报警灯.", [this] {
                     // Seats are counted from 1 here. The panel lies over the table, so it closes
                     // after the effect has been started.
                     for (int i = 1; i <= 3; ++i) seat(i, E::CardAlarm);
                     onPressClose();
                   }},
                  {"任务未完成", [this] { if (auto* t = tableView()) t->debugRoundTasks(0); }},
                  {"任务完成", [this] { if (auto* t = tableView()) t->debugRoundTasks(3); }},
                  {"加倍", [this] { if (auto* t = tableView()) t->debugDouble(); }},
                  {"结算弹出。。。", [this] { if (auto* t = tableView()) t->debugGameResult(fixedGameResult()); }},
                  {"支付默认选择", [this] { show("ShowZhiFuXuanZe"); }}}});
  Row effects{"游戏相关", {}};
  const char* doubles[] = {"超级加倍1", "超级加倍2", "加倍3"};
  for (int i = 0; i < 3; ++i)
    effects.buttons.push_back({doubles[i], [this, i] {
                                 // Static, so the generator is seeded once and shared by the three
                                 // buttons.
                                 static std::mt19937 random{std::random_device{}()};
                                 // An odd draw hands over 4, an even one 2.
                                 seat(i + 1, E::JiaBei, random() % 2 ? 4 : 2);
                               }});
  for (int i = 1; i <= 3; ++i)
    effects.buttons.push_back({"炸弹" + std::to_string(i), [this, i] { seat(i, E::Bomb, 26); }});
  out.push_back(effects);
  return out;
}
