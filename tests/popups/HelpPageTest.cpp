// The help page against the local web server: the tab packing by the
// switches, the text tabs and the agreement picture, the feedback's length
// rules and login check, the submission with the ticket kept out of the log,
// and the reply list, newest first with the rows that fit.
#include "PopUpsFixture.h"
#include "moduleLobby/popups/HelpContent.h"
#include "moduleLobby/popups/HelpSceneNew.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"
#include "qapFW/util/Config.h"

namespace popupstest {
namespace {

class HelpPageTest : public PopUpsTest {
 protected:
  void SetUp() override {
    PopUpsTest::SetUp();
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
    web->pointUrlTable();
    IS_TEST_MODE.reset();
  }
  void TearDown() override {
    web.reset();
    SHOW_SIGNED = true;
    IS_TELMAR = false;
    PopUpsTest::TearDown();
  }
  std::shared_ptr<HelpSceneNew> openHelp() {
    lobby->show("showHelpScene");
    frames(10);
    auto page = sm->currentPage;
    return page ? std::dynamic_pointer_cast<HelpSceneNew>(page->view) : nullptr;
  }
  // Logged in as the first test account (its ticket, as the lobby holds it).
  void loggedIn() {
    setSession(account(), account().ticket);
    lobby->setUserHasLogined(true);
  }
  bool http(const std::function<bool()>& done) { return platform::httpClient().driveUntil(done, 5000); }
  std::string typed(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  }
  // The player's touches on the feedback tab and on its submit button.
  void touchFeedbackTab(const std::shared_ptr<HelpSceneNew>& view) { tapNode(view->btnYiJian); }
  void touchSubmit(const std::shared_ptr<HelpSceneNew>& view) { tapNode(named(view->rootNode, "btnTiJiao")); }
  size_t boxes(const std::string& text) {
    size_t n = 0;
    for (const auto& c : rooms->calls)
      if (c.name == "qapMessageBox" && c.args[0] == text) ++n;
    return n;
  }
  std::unique_ptr<ddzpeer::WebPeer> web;
};

// The tabs the switches leave, packed into the first places; the marker
// under the last; the rules selected with their text.
TEST_F(HelpPageTest, TabsPackByTheSwitches) {
  using T = HelpSceneNew::Tab;
  struct Case {
    bool showSigned, novip, checkapple, telmar;
    std::vector<T> tabs;
  };
  const Case cases[] = {
      {true, false, false, false, {T::XieYi, T::YiJian, T::Vip, T::Help}},
      {false, false, false, false, {T::Vip, T::Help}},
      {false, true, false, false, {T::Help}},
      {true, false, true, false, {T::YiJian, T::Vip, T::Help}},
      {true, false, false, true, {T::Vip, T::Help}},
      {true, true, true, false, {T::YiJian, T::Help}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.showSigned << c.novip << c.checkapple << c.telmar);
    SHOW_SIGNED = c.showSigned;
    IS_TELMAR = c.telmar;
    rooms->switches["novip"] = c.novip;
    rooms->switches["checkapple"] = c.checkapple;
    auto view = openHelp();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tabs, c.tabs);
    const float places[] = {520, 840, 1160, 1480};
    std::shared_ptr<engine::ControlButton> buttons[] = {view->btnXieYi, view->btnYiJian, view->btnVip, view->btnHelp};
    std::vector<T> shown;
    for (int i = 0; i < 4; ++i)
      if (buttons[i]->isVisible()) shown.push_back(T(i));
    EXPECT_EQ(shown, c.tabs);
    for (size_t i = 0; i < c.tabs.size(); ++i)
      EXPECT_FLOAT_EQ(buttons[int(c.tabs[i])]->getPositionX(), places[i]);
    EXPECT_FLOAT_EQ(view->nodeSlider->getPositionX(), places[c.tabs.size() - 1]);
    EXPECT_EQ(view->selected, T::Help);
    EXPECT_EQ(text(view->labelContentHelp), helpContent("help"));
    if (c.tabs.size() == 4) screenshot("help_rules.png");
  }
}

// The text tabs start with their first line at the top edge of the frame's
// bottom part, which is lower than the scroll view's top; the agreement is
// the picture (the desktop is not iOS), hidden again by a text tab.
TEST_F(HelpPageTest, TextTabsAndTheAgreementPicture) {
  auto view = openHelp();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->spriteBottom);
  EXPECT_NE(helpContent("help").find("癞子"), std::string::npos);
  // The two-player table's own rules: the let cards and the bottom cards' bonus.
  for (const char* rule : {"二人场规则", "让牌", "底牌加倍", "地主先选择"})
    EXPECT_NE(helpContent("help").find(rule), std::string::npos) << rule;
  EXPECT_EQ(helpContent("xieYi").rfind("青禾棋牌用户服务协议", 0), 0u);
  view->onPressVip();
  frames(2);
  EXPECT_EQ(text(view->labelContentHelp), helpContent("vip"));
  const auto view_h = view->nodeHelp->getViewSize().height;
  const float bottom_h = view->spriteBottom->getContentSize().height;
  ASSERT_LT(bottom_h, view_h);
  const float h = view->nodeHelp->getContentSize().height;
  EXPECT_FLOAT_EQ(h, std::max(bottom_h, view->labelContentHelp->getContentSize().height + 30));
  EXPECT_FLOAT_EQ(view->nodeHelp->getContentOffset().y, bottom_h - h);
  const auto bottomTop = view->spriteBottom->convertToWorldSpace({0, bottom_h});
  const auto textTop = view->labelContentHelp->convertToWorldSpace({0, view->labelContentHelp->getContentSize().height});
  EXPECT_NEAR(textTop.y, bottomTop.y, 0.5);
  screenshot("help_vip.png");
  // A taller bottom part starts the text no higher than the view's top.
  view->spriteBottom->setScaleY(2);
  view->onPressHelp();
  EXPECT_FLOAT_EQ(view->textTop(), view_h);
  EXPECT_FLOAT_EQ(view->nodeHelp->getContentOffset().y, view_h - view->nodeHelp->getContentSize().height);
  view->spriteBottom->setScaleY(1);
  view->onPressXieYi();
  frames(2);
  ASSERT_TRUE(view->xieYiImage);
  EXPECT_TRUE(view->xieYiImage->isVisible());
  EXPECT_FALSE(view->labelContentHelp->isVisible());
  EXPECT_FLOAT_EQ(view->nodeHelp->getContentSize().height, view->xieYiImage->getContentSize().height + 30);
  screenshot("help_agreement.png");
  view->onPressHelp();
  EXPECT_FALSE(view->xieYiImage->isVisible());
  EXPECT_TRUE(view->labelContentHelp->isVisible());
}

// The length rules count characters: 10 and 140 Chinese characters are
// sent, 9 and 141 refused with their texts, spaces only count as none.
TEST_F(HelpPageTest, FeedbackLengthRules) {
  const std::string han = "汉";
  const char* shortText = "输入文字小于10字，请修改后再提交";
  const char* longText = "输入文字大于140字，请修改后再提交";
  struct Case {
    std::string text;
    std::optional<std::string> refusal, title;
  };
  const Case cases[] = {{typed(han, 9), shortText, "意见无法提交"},
                        {typed(han, 10), std::nullopt, std::nullopt},
                        {typed(han, 140), std::nullopt, std::nullopt},
                        {typed(han, 141), longText, "意见提交失败"},
                        {typed("a", 141), longText, "意见提交失败"},
                        {HelpSceneNew::trimFeedback("      \u3000 "), shortText, "意见无法提交"},
                        {HelpSceneNew::trimFeedback("  " + typed(han, 10) + "\u3000"), std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = HelpSceneNew::feedbackRefusal(c.text);
    EXPECT_EQ(r ? std::optional<std::string>(r->message) : std::nullopt, c.refusal);
    EXPECT_EQ(r ? std::optional<std::string>(r->title) : std::nullopt, c.title);
  }
}

// On the page: logged out the feedback is refused; logged in, 9
// characters and spaces are refused, 10 and 140 sent with the player's
// ticket, whose address never reaches the log. Each answer empties the box
// and asks for the list.
TEST_F(HelpPageTest, SubmittingFeedbackAgainstTheServer) {
  auto view = openHelp();
  ASSERT_TRUE(view);
  touchFeedbackTab(view);
  frames(2);
  EXPECT_TRUE(view->nodeYiJian->isVisible());
  EXPECT_FALSE(view->nodeHelp->isVisible());
  EXPECT_EQ(text(view->labelYiJian), "请输入您的意见");
  ASSERT_TRUE(view->editBox);
  EXPECT_EQ(view->editBox->getMaxLength(), 140);

  view->editBox->setText(typed("好", 12));
  touchSubmit(view);
  EXPECT_EQ(boxes("您还没有登录，请登录游戏后再提交"), 1u);
  EXPECT_EQ(web->count("/login/new/gateway/feedback"), 0u);

  loggedIn();
  for (const std::string& refused : {typed("好", 9), std::string("          ")}) {
    view->editBox->setText(refused);
    touchSubmit(view);
  }
  EXPECT_EQ(boxes("输入文字小于10字，请修改后再提交"), 2u);
  EXPECT_EQ(web->count("/login/new/gateway/feedback"), 0u);

  for (int n : {10, 140}) {
    SCOPED_TRACE(n);
    view->editBox->setText(typed("好", n));
    view->showMirror();
    EXPECT_EQ(text(view->labelYiJian), typed("好", n));
    const size_t lists = web->count("/login/new/gateway/feedback/list");
    touchSubmit(view);
    ASSERT_TRUE(http([&] { return web->count("/login/new/gateway/feedback/list") > lists; }));
    ASSERT_TRUE(http([&] { return platform::httpClient().activeCount() == 0; }));
    frames(2);
    auto sent = web->last("/login/new/gateway/feedback");
    EXPECT_EQ(sent.params["msg"], typed("好", n));
    EXPECT_EQ(sent.params["pid"], account().pid);
    EXPECT_EQ(sent.params["ticket"], account().ticket);
    EXPECT_EQ(view->editBox->getText(), "");
    EXPECT_EQ(text(view->labelYiJian), "请输入您的意见");
  }
  EXPECT_EQ(boxes("谢谢您的意见"), 2u);
  EXPECT_GE(rooms->count("blockUI"), 2u);
  EXPECT_FALSE(log.has(account().ticket));
  auto kept = web->feedback.entries(account().pid);
  ASSERT_EQ(kept.size(), 2u);

  // A ticket the server does not know: the failure box.
  setSession(account(), "WRONGTICKET");
  view->editBox->setText(typed("好", 20));
  touchSubmit(view);
  ASSERT_TRUE(http([&] { return boxes("意见反馈提交失败") == 1; }));
}

// Control characters, NUL and invalid UTF-8 typed into the form never leave
// the client; a stored text that is no UTF-8 (an older client's) still gets
// the player a list from the server, not a failed answer.
TEST_F(HelpPageTest, TypedTextIsCleanedBeforeItIsSentAndTheListSurvivesBadText) {
  loggedIn();
  auto view = openHelp();
  ASSERT_TRUE(view);
  touchFeedbackTab(view);
  auto ctrl = std::dynamic_pointer_cast<HelpSceneNewCtrller>(view->ctrller);
  ASSERT_TRUE(ctrl);
  view->editBox->setText(typed("好", 10) + std::string("\x01\x1b[2J\0\xff\xfe", 8) + "了");
  touchSubmit(view);
  ASSERT_TRUE(http([&] { return web->count("/login/new/gateway/feedback") == 1; }));
  ASSERT_TRUE(http([&] { return platform::httpClient().activeCount() == 0; }));
  EXPECT_EQ(web->last("/login/new/gateway/feedback").params["msg"], typed("好", 10) + "[2J了");

  web->feedback.add(account().pid, "\xff\xfe\xc3(", "2026-12-10 10:00:00");
  const size_t before = ctrl->feedbacklist.size();
  ctrl->sendFeedBackListReq();
  ASSERT_TRUE(http([&] { return ctrl->feedbacklist.size() == before + 1; }));
}

// The list: newest first, "暂时没有回复" for no reply, no time for an
// unanswered entry, only the rows that fit, the default text without rows.
TEST_F(HelpPageTest, TheReplyListShowsTheNewestThatFit) {
  loggedIn();
  auto view = openHelp();
  ASSERT_TRUE(view);
  touchFeedbackTab(view);
  ASSERT_TRUE(http([&] { return platform::httpClient().activeCount() == 0; }));
  frames(2);
  auto ctrl = std::dynamic_pointer_cast<HelpSceneNewCtrller>(view->ctrller);
  ASSERT_TRUE(ctrl);
  const float H = view->nodeHuiFu->getContentSize().height;
  const int fit = HelpSceneNew::rowsThatFit(H);
  EXPECT_EQ(fit, int((H - 95 + 15) / 110));
  ASSERT_GE(fit, 2);
  EXPECT_TRUE(view->labelHuiFuDefault->isVisible());
  // No reply keeps the list as it was.
  ctrl->onGetFeedBackList(std::nullopt);
  EXPECT_TRUE(view->rows.empty());

  const std::string pid = account().pid;
  for (int i = 0; i < fit + 2; ++i) {
    char when[32];
    std::snprintf(when, sizeof when, "2026-12-%02d 10:00:00", 10 + i);
    web->feedback.add(pid, "第" + std::to_string(i) + "条意见", when);
  }
  ASSERT_TRUE(web->feedback.reply(pid, "已经修好了，谢谢！"));  // the oldest
  ctrl->sendFeedBackListReq();
  ASSERT_TRUE(http([&] { return !view->rows.empty(); }));
  frames(2);
  ASSERT_EQ(view->rows.size(), size_t(fit));
  EXPECT_FALSE(view->labelHuiFuDefault->isVisible());
  auto cell = [&](size_t row, const char* name) {
    return std::dynamic_pointer_cast<engine::Label>(view->rows[row]->getChildByName(name));
  };
  EXPECT_EQ(text(cell(0, "msg")), "第" + std::to_string(fit + 1) + "条意见");
  EXPECT_EQ(text(cell(0, "reply")), "暂时没有回复");
  EXPECT_EQ(text(cell(0, "time")), "提交 2026-12-" + std::to_string(10 + fit + 1) + " 10:00:00");
  // Each cell hangs from its row's top.
  EXPECT_FLOAT_EQ(cell(0, "msg")->getPositionY(), H - 95);
  EXPECT_FLOAT_EQ(cell(1, "msg")->getPositionY(), H - 95 - 110);
  EXPECT_EQ(ctrl->feedbacklist.size(), size_t(fit + 2));
  screenshot("help_feedback.png");

  // With only the answered one: its reply and time.
  ctrl->onGetFeedBackList(Json{{"resultList", {{{"msg", "旧意见"}, {"reply", "回复了"}, {"timestr", "2026-01-01 08:00:00"},
                                                {"rptimeStr", "2026-01-02 09:30:00"}}}}});
  ASSERT_EQ(view->rows.size(), 1u);
  EXPECT_EQ(text(cell(0, "reply")), "回复了");
  EXPECT_EQ(text(cell(0, "time")), "提交 2026-01-01 08:00:00\n回复 2026-01-02 09:30:00");
  ctrl->onGetFeedBackList(Json{{"resultList", Json::array()}});
  EXPECT_TRUE(view->rows.empty());
  EXPECT_TRUE(view->labelHuiFuDefault->isVisible());
}

// Opening the feedback tab asks for the list, each time: the replies are
// there on entering the page and after coming back to it, and a reply that
// came meanwhile shows at the next opening of the tab.
TEST_F(HelpPageTest, TheFeedbackTabAsksForTheListEachTimeItOpens) {
  loggedIn();
  const std::string pid = account().pid;
  web->feedback.add(pid, "牌局卡住了，请帮忙看一下", "2026-12-30 10:00:00");
  ASSERT_TRUE(web->feedback.reply(pid, "已经处理，谢谢反馈"));
  auto cell = [](const std::shared_ptr<HelpSceneNew>& v, const char* name) {
    return v->rows.empty() ? nullptr : std::dynamic_pointer_cast<engine::Label>(v->rows[0]->getChildByName(name));
  };
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    auto view = openHelp();
    ASSERT_TRUE(view);
    const size_t asked = web->count("/login/new/gateway/feedback/list");
    tapNode(view->btnYiJian);
    ASSERT_TRUE(http([&] { return !view->rows.empty(); }));
    EXPECT_EQ(web->count("/login/new/gateway/feedback/list"), asked + 1);
    EXPECT_FALSE(view->labelHuiFuDefault->isVisible());
    EXPECT_EQ(text(cell(view, "reply")), "已经处理，谢谢反馈");
    EXPECT_NE(text(cell(view, "time")).find("回复 "), std::string::npos);
    tapNode(named(view->rootNode, "btnBack"));
  }
  auto view = openHelp();
  web->feedback.add(pid, "新的意见：金币没有到账", "2026-12-31 09:00:00");
  touchFeedbackTab(view);
  ASSERT_TRUE(http([&] { return view->rows.size() == 2; }));
  EXPECT_EQ(text(cell(view, "reply")), "暂时没有回复");
  ASSERT_TRUE(web->feedback.reply(pid, "已补发金币"));
  tapNode(view->btnHelp);
  touchFeedbackTab(view);
  ASSERT_TRUE(http([&] { return text(cell(view, "reply")) == "已补发金币"; }));
  EXPECT_FALSE(log.has(account().ticket));
}

// Long feedback and replies show from their first character and end with
// "…" inside their cells; short ones stand whole.
TEST_F(HelpPageTest, LongRowsShowTheirStartAndEndWithAnEllipsis) {
  loggedIn();
  auto view = openHelp();
  ASSERT_TRUE(view);
  touchFeedbackTab(view);
  ASSERT_TRUE(http([&] { return platform::httpClient().activeCount() == 0; }));
  auto ctrl = std::dynamic_pointer_cast<HelpSceneNewCtrller>(view->ctrller);
  std::string longMsg = "开头";
  for (int i = 0; i < 69; ++i) longMsg += "很长";
  std::string longReply = "您好";
  for (int i = 0; i < 60; ++i) longReply += "我们已经收到";
  ctrl->onGetFeedBackList(Json{{"resultList", {{{"msg", longMsg}, {"reply", longReply}, {"timestr", "2026-12-31 10:00:00"}},
                                               {{"msg", "短意见十个字以上了"}, {"reply", "好的"}, {"timestr", "2026-12-30 10:00:00"}}}}});
  ASSERT_EQ(view->rows.size(), 2u);
  for (const char* name : {"msg", "reply"}) {
    SCOPED_TRACE(name);
    auto l = std::dynamic_pointer_cast<engine::Label>(view->rows[0]->getChildByName(name));
    ASSERT_TRUE(l);
    const std::string shown = text(l);
    const std::string& whole = std::string(name) == "msg" ? longMsg : longReply;
    EXPECT_EQ(shown.rfind(whole.substr(0, 6), 0), 0u) << shown;
    EXPECT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "…");
    EXPECT_LE(l->getMeasuredSize().height, 90);
    EXPECT_EQ(l->getVerticalAlignment(), engine::TextVAlignment::Top);
  }
  auto shortCell = std::dynamic_pointer_cast<engine::Label>(view->rows[1]->getChildByName("msg"));
  EXPECT_EQ(text(shortCell), "短意见十个字以上了");
  frames(2);
  screenshot("help_feedback_long.png");
}

// The back control returns to the lobby through goBackToMain.
TEST_F(HelpPageTest, BackReturnsToTheLobby) {
  auto view = openHelp();
  ASSERT_TRUE(view);
  tapNode(named(view->rootNode, "btnBack"));
  EXPECT_EQ(rooms->count("goBackToMain"), 1u);
}

}  // namespace
}  // namespace popupstest
