// The personal centre in the client as `ddz` composes it, opened from the
// lobby's buttons: the tab by tabNum, the information tab's labels and win
// ratio, the one free nickname change against the web services, the avatar
// results, the phone-binding state and the safe-box tab hosting the safe
// box's panels.
#include "account/AccountFixture.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/MBPluginManager.h"

namespace accounttest {
namespace {

class PersonalSceneTest : public AccountTest {
 protected:
  // Opens the personal centre through a lobby button (or, with an empty name,
  // the show operation with that tabNum) and waits for its page.
  void openPersonal(const std::string& button, int tabNum = 1) {
    if (button.empty()) lobby().show("showPersonalInformationScene", {{"tabNum", tabNum}});
    else ASSERT_NO_FATAL_FAILURE(lobbyButton(button));
    ASSERT_NO_FATAL_FAILURE(awaitPersonal());
  }
  void back() {
    ASSERT_TRUE(personal->findCallback("onPressBack"));
    (*personal->findCallback("onPressBack"))(nullptr, 0);
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));
    personal.reset();
  }
  PersonalSceneCtrller& pctrl() { return *std::dynamic_pointer_cast<PersonalSceneCtrller>(personal->ctrller); }
  std::string text(const std::shared_ptr<engine::Label>& l) const { return l ? l->getString() : "<none>"; }
  // Whether some pixel inside the label's box is drawn in colour c (within 6
  // per channel: the glyphs' cores are the text colour itself).
  bool drawnIn(const engine::Node& n, engine::Color3B c) const {
    frameDrawn();
    const auto lo = n.convertToWorldSpace({0, 0});
    const auto hi = n.convertToWorldSpace({n.getContentSize().width, n.getContentSize().height});
    for (float x = lo.x; x <= hi.x; x += 1)
      for (float y = lo.y; y <= hi.y; y += 1) {
        const auto p = engine::director().pixelAtWorld({x, y});
        if (std::abs(p.r - c.r) <= 6 && std::abs(p.g - c.g) <= 6 && std::abs(p.b - c.b) <= 6) return true;
      }
    return false;
  }
  void frameDrawn() const { engine::director().stepFrames(1, 0.01); }
};

TEST(PersonalRules, WinRatioMaskedPhoneAndCentreTitle) {
  EXPECT_EQ(PersonalScene::winRatio(0, 0), 0);  // no games: 0 %, no division by zero
  EXPECT_EQ(PersonalScene::winRatio(1, 2), 34);
  EXPECT_EQ(PersonalScene::winRatio(12, 8), 60);
  EXPECT_EQ(PersonalScene::winRatio(1, 0), 100);
  EXPECT_EQ(PersonalScene::maskedPhone("13912345678"), "139****5678");
  EXPECT_EQ(PersonalScene::centreTitle("个人中心:用户中心|关于:我们"), "用户中心");
  EXPECT_EQ(PersonalScene::centreTitle("关于:我们|个人中心:我的"), "我的");
  EXPECT_EQ(PersonalScene::centreTitle(""), "个人中心");
  EXPECT_EQ(PersonalScene::centreTitle("个人中心"), "个人中心");
}

// tabNum picks the tab: 1 and 5 information, 2 items, 3 mail (from the mail
// button), 100 safe box (from the lobby's safe-box button).
TEST_F(PersonalSceneTest, TheOpeningRecordPicksTheTab) {
  ASSERT_NO_FATAL_FAILURE(login(1, 35000, true));
  struct Case {
    const char* button;
    int tabNum;
    int showIndex;
  } cases[] = {{"onPressPersonalInformation", 1, 1}, {"", 5, 1}, {"", 2, 2},
               {"onPressXiaoXiHot", 3, 3},           {"onPressBaoXianXiangHot", 100, 4}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(openPersonal(c.button, c.tabNum));
    EXPECT_EQ(personal->showIndex, c.showIndex) << c.tabNum;
    const std::shared_ptr<engine::Node> panels[] = {personal->informationLayer, personal->proertyLayer,
                                                    personal->mailLayer, personal->nodeSafe};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->isVisible(), i + 1 == c.showIndex) << c.tabNum << " panel " << i;
    ASSERT_NO_FATAL_FAILURE(back());
  }
}

// The information tab: labels, win ratio, VIP and the bound number, masked.
TEST_F(PersonalSceneTest, TheInformationTabShowsThePlayer) {
  beforeLogin = [this] { web->accountBook().setPhone(gapAccount().pid, "13800000000"); };
  ASSERT_NO_FATAL_FAILURE(login(2, 35000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_EQ(text(personal->txt_person_name), gapAccount().nickname);
  EXPECT_EQ(text(personal->txt_person_id), "ID: " + gapAccount().pid);
  EXPECT_EQ(text(personal->txt_person_level), "Lv 1");
  EXPECT_EQ(text(personal->txt_person_money), "35000");
  EXPECT_EQ(text(personal->txt_person_gift), "3");
  EXPECT_EQ(text(personal->txt_person_win), "12 胜/8 败");
  EXPECT_EQ(text(personal->txt_person_win_ratio), "60%");
  EXPECT_EQ(text(personal->label_vip), "2");
  EXPECT_TRUE(onScreen("已绑定手机号：138****0000"));
  EXPECT_FALSE(personal->btn_bind->isVisible());
  advance(0.5);
  shot("personal_information.png");
  // Pressing the information tab again changes nothing.
  (*personal->findCallback("onPressInformation"))(nullptr, 0);
  EXPECT_TRUE(personal->informationLayer->isVisible());
  // A user-data change redraws the coins.
  lobby().setCoins(777);
  lobby().dispatchLogicEvent("MSG_Socket_pt_lc_send_user_data_change_not", Json::object());
  EXPECT_EQ(text(personal->txt_person_money), "777");
  // A VIP level that changes while the page is open shows at the next user-data change.
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_send_vip_data_change_not", {{"vipLevel", 5},
                                                                                          {"vipRate", 0},
                                                                                          {"nextVipneedMoney", 30},
                                                                                          {"param_", 0}})));
  ASSERT_TRUE(frameUntil([&] { return lobby().vipLevel() == 5; }, 3));
  ASSERT_TRUE(peer->pushUserDataChange(account().guid));
  advance(0.3);
  EXPECT_EQ(text(personal->label_vip), "5");
}

// The binding state: bound without a known number, and not bound with the
// service's reward.
TEST_F(PersonalSceneTest, TheBindingStateFollowsTheService) {
  beforeLogin = [this] { web->set("bindStatus", {{"ret", 1}}); };
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  auto bound = personal->nodeBindPhone->getChildByName("boundPhone");
  ASSERT_TRUE(bound);
  auto label = std::dynamic_pointer_cast<engine::Label>(bound);
  EXPECT_EQ(label->getString(), "已绑定手机");
  EXPECT_EQ(label->getFontSize(), 38);
  ASSERT_NO_FATAL_FAILURE(back());
  lobby().playerFacts().setPhoneBound(false);
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_TRUE(personal->btn_bind->isVisible());
  EXPECT_EQ(text(personal->bindtips), "赠5000金币");
}

// The free nickname change: the count decides whether the editor opens; an
// empty or unchanged name is refused on the spot; the service's refusal
// keeps the editor open; its acceptance stores the name and closes it.
TEST_F(PersonalSceneTest, TheNicknameChangesOnce) {
  beforeLogin = [this] { web->set("nameCount", {{"count", 0}}); };
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_GE(web->count("/web/get/modify/count.do"), 1u);
  EXPECT_FALSE(personal->haschangename);
  personal->onPressChangeName();
  ASSERT_TRUE(personal->nameBox);
  EXPECT_TRUE(personal->btn_person_name->isVisible());
  EXPECT_EQ(text(personal->txt_person_name), "首次修改昵称免费");
  personal->onPressName();
  EXPECT_TRUE(onScreen("没有输入昵称"));
  personal->nameBox->setText(gapAccount().nickname);
  personal->onPressName();
  EXPECT_TRUE(onScreen("输入昵称相同"));
  web->set("nameCommit", {{"ret", -1}});
  personal->nameBox->setText("新的昵称");
  personal->onPressName();
  ASSERT_TRUE(ioFrameUntil([&] { return onScreen("修改昵称失败"); }, 400));
  EXPECT_TRUE(personal->btn_person_name->isVisible());
  web->set("nameCommit", {{"ret", 0}});
  personal->onPressName();
  ASSERT_TRUE(ioFrameUntil([&] { return onScreen("修改昵称成功"); }, 400));
  EXPECT_EQ(web->last("/login/user/detail/upt").params["nickname"], "新的昵称");
  EXPECT_EQ(text(personal->txt_person_name), "新的昵称");
  EXPECT_FALSE(personal->btn_person_name->isVisible());
  EXPECT_EQ(getString(lobby().user().lobbyData(), "nickname_"), "新的昵称");
  EXPECT_TRUE(lobby().playerFacts().nameChanged());
  EXPECT_FALSE(logged(gapAccount().ticket));
  // Used: the next press refuses.
  personal->onPressChangeName();
  EXPECT_TRUE(onScreen("名字只能修改一次哦，您已经修改过了。"));
}

TEST_F(PersonalSceneTest, ANameChangeCountOtherThanZeroOrNoneRefusesTheEditor) {
  beforeLogin = [this] { web->set("nameCount", {{"count", 2}}); };
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_TRUE(personal->haschangename);
  personal->onPressChangeName();
  EXPECT_FALSE(personal->btn_person_name->isVisible());
  EXPECT_TRUE(onScreen("名字只能修改一次哦，您已经修改过了。"));
  // No reply, or a reply without a count, counts as a change made.
  struct Case {
    std::optional<Json> reply;
    bool used;
  } cases[] = {{Json{{"count", 0}}, false}, {std::nullopt, true}, {Json{{"count", "0"}}, false}, {Json::object(), true}};
  for (const auto& c : cases) {
    pctrl().OnGetCharacterNameChange(c.reply);
    EXPECT_EQ(personal->haschangename, c.used) << (c.reply ? c.reply->dump() : "none");
    EXPECT_EQ(lobby().playerFacts().nameChanged(), c.used);
  }
}

// Avatar results: 0 and 2 succeed (the face and the user default follow),
// 1 and 3 fail, 5 only runs the wait sign out.
TEST_F(PersonalSceneTest, AvatarResultsShowTheirOutcome) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  const std::string file = std::string(DDZ_SOURCE_DIR) + "/res/images/TanChu/icon_coin.png";
  struct Case {
    int code;
    const char* label;
    bool faceSet;
  } cases[] = {{0, "更新头像成功", true}, {2, "更新头像成功", true}, {1, "更新头像失败", false}, {3, "更新头像失败", false}};
  for (const auto& c : cases) {
    lobby().setFaceUrl("");
    lobby().dispatchLogicEvent("MSG_headImage_rst_send", {{"PlatformResultCode", c.code}, {"msg", ""}, {"url", file}});
    EXPECT_EQ(text(personal->table_change_headimage), c.label) << c.code;
    EXPECT_EQ(lobby().faceUrl() == file, c.faceSet) << c.code;
    EXPECT_EQ(platform::UserDefaults::instance().getString(gapAccount().pid + "_faceUrl", ""), file);
    advance(1.1);
    EXPECT_EQ(text(personal->table_change_headimage), "点此更新头像") << c.code;
  }
  lobby().dispatchLogicEvent("MSG_headImage_rst_send", {{"PlatformResultCode", 5}, {"url", ""}});
  EXPECT_TRUE(personal->table_update_headimage->isVisible());
  EXPECT_FALSE(personal->table_change_headimage->isVisible());
  advance(8);
  EXPECT_FALSE(personal->table_update_headimage->isVisible());
  EXPECT_TRUE(personal->table_change_headimage->isVisible());
}

// The safe-box tab: the deposit panel first, enabled once the data come; a
// deposit goes through; history rows coloured; leaving and coming back
// shows the deposit panel again.
TEST_F(PersonalSceneTest, TheSafeBoxTabHostsTheSafeBox) {
  ASSERT_NO_FATAL_FAILURE(login(1, 35000, true));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressBaoXianXiangHot"));
  auto& p = personal->panels;
  EXPECT_TRUE(p.inLayer->isVisible());
  ASSERT_TRUE(p.inSlider && p.inSlider->isEnabled());
  EXPECT_EQ(p.labelCurrentMoney->getString(), "35000");
  ASSERT_NO_FATAL_FAILURE(touch("btnSaveAdd"));
  ASSERT_NO_FATAL_FAILURE(touch("btnSave"));
  EXPECT_EQ(resultText(), "存入成功");
  ASSERT_TRUE(frameUntil([&] { return p.labelSafeMoney->getString() == "10000"; }, 3));
  dismiss();
  // And one step out again, for a withdrawal row.
  ASSERT_NO_FATAL_FAILURE(touch("outItem"));
  frame();
  ASSERT_NO_FATAL_FAILURE(touch("btnOutAdd"));
  p.outEditbox->setText(kPassword);
  ASSERT_NO_FATAL_FAILURE(touch("btnOut"));
  EXPECT_EQ(resultText(), "领取成功");
  ASSERT_TRUE(frameUntil([&] { return p.labelSafeMoney->getString() == "0"; }, 3));
  dismiss();
  ASSERT_NO_FATAL_FAILURE(touch("recordItem"));
  ASSERT_TRUE(frameUntil([&] { return p.tabView != nullptr; }, 3));
  advance(0.2);
  std::vector<std::shared_ptr<engine::Label>> words;
  std::function<void(const std::shared_ptr<engine::Node>&)> collect = [&](const std::shared_ptr<engine::Node>& n) {
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n); l && n->getName() == "labelOperate") words.push_back(l);
    for (const auto& c : n->getChildren()) collect(c);
  };
  collect(p.historyLayer);
  ASSERT_EQ(words.size(), 2u);
  shot("personal_safe_history.png");
  // Each word is drawn in its own colour (the row's brown text colour does
  // not tint it): a deposit green, a withdrawal red.
  struct Case {
    const char* word;
    engine::Color3B colour, tinted;
  } cases[] = {{"存入", {25, 139, 117}, {12, 33, 9}}, {"取现", {255, 38, 0}, {120, 9, 0}}};
  for (const auto& c : cases) {
    auto it = std::find_if(words.begin(), words.end(), [&](auto& w) { return w->getString() == c.word; });
    ASSERT_NE(it, words.end()) << c.word;
    EXPECT_TRUE(drawnIn(**it, c.colour)) << c.word;
    EXPECT_FALSE(drawnIn(**it, c.tinted)) << c.word;
  }
  const auto slider = p.inSlider;
  personal->onPressProerty();
  EXPECT_FALSE(personal->nodeSafe->isVisible());
  personal->onPressSafe();
  EXPECT_TRUE(p.inLayer->isVisible());
  EXPECT_FALSE(p.recordLayer->isVisible());
  EXPECT_EQ(p.inSlider, slider);  // made once per page
}

// The distribution switches, each applied as the page binds its layout.
TEST_F(PersonalSceneTest, TheDistributionSwitchesHideAndAdd) {
  beforeLogin = [this] { web->accountBook().setPhone(gapAccount().pid, "13800000000"); };
  ASSERT_NO_FATAL_FAILURE(login(1, 20000));
  auto& dist = qap::services().pluginManager->distributions;
  auto setOnly = [&](const char* name, const Json& value) {
    for (const char* s : {"novip", "checkapple", "usercenter", "disableMoblileBind", "replace_gerenxinxi_text"})
      dist.erase(s);
    dist["switchuser"] = true;
    dist[name] = value;
  };
  // novip: the VIP tab label, the offer and the items tab go.
  setOnly("novip", true);
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_FALSE(personal->lableVipTab->isVisible());
  EXPECT_FALSE(personal->NovipNode->isVisible());
  EXPECT_FALSE(personal->proertyItem->isVisible());
  EXPECT_TRUE(personal->btnChangeUser->isVisible());
  ASSERT_NO_FATAL_FAILURE(back());
  // switchuser off: no account switch.
  setOnly("switchuser", false);
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_FALSE(personal->btnChangeUser->isVisible());
  EXPECT_TRUE(personal->proertyItem->isVisible());
  ASSERT_NO_FATAL_FAILURE(back());
  // checkapple: no VIP node nor binding; the items and safe-box tabs cannot be pressed.
  setOnly("checkapple", true);
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_FALSE(personal->node_vip->isVisible());
  EXPECT_FALSE(personal->node_bind->isVisible());
  for (const auto& tab : {personal->infosafe, personal->proertyItem}) {
    EXPECT_EQ(tab->getOpacity(), 0);
    EXPECT_FALSE(tab->isEnabled());
  }
  tapNode(personal->infosafe);
  frame();
  EXPECT_FALSE(personal->nodeSafe->isVisible());
  EXPECT_EQ(personal->showIndex, 1);
  ASSERT_NO_FATAL_FAILURE(back());
  // disableMoblileBind: no binding row, bound or not.
  setOnly("disableMoblileBind", true);
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  EXPECT_FALSE(personal->node_bind->isVisible());
  ASSERT_NO_FATAL_FAILURE(back());
  // usercenter: a button beside the account switch, titled by the replacement.
  setOnly("usercenter", true);
  dist["replace_gerenxinxi_text"] = "关于:我们|个人中心:用户中心";
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  ASSERT_TRUE(personal->btnCenter);
  EXPECT_EQ(personal->btnCenter->getTitleForState(engine::ControlState::Normal), "用户中心");
  EXPECT_TRUE(onScreen("用户中心"));
  const auto centre = personal->btnCenter->getBoundingBox(), change = personal->btnChangeUser->getBoundingBox();
  EXPECT_TRUE(centre.getMaxY() <= change.getMinY() || centre.getMinY() >= change.getMaxY());
  shot("personal_usercenter.png");
  ASSERT_NO_FATAL_FAILURE(back());
  setOnly("usercenter", false);
}

// The account switch: the session is to be logged out and the lobby comes
// back logged out, with the login choice.
TEST_F(PersonalSceneTest, TheAccountSwitchLogsOut) {
  ASSERT_NO_FATAL_FAILURE(login(0, 20000));
  ASSERT_NO_FATAL_FAILURE(openPersonal("onPressPersonalInformation"));
  ASSERT_NO_FATAL_FAILURE(touch(personal->rootNode, "btnChangeUser"));
  personal.reset();
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene" && !lobby().userHasLogined(); }, 5))
      << currentPageName();
  EXPECT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp("DengLuXuanZeLayerNew"); }, 5));
}

TEST(PersonalItems, TheFilterAndTheCountTexts) {
  auto rec = [](int kind, int64_t num) { return Json{{"index_", kind}, {"num_", num}, {"name_", "x"}, {"url_", ""}}; };
  const Json items = Json::array({rec(0, 99), rec(80, 1), rec(4, 2), rec(51, 1), rec(59, 1), rec(1, 5), rec(2, 0)});
  // The built-in filter, no coins: coins and the empty card counter are
  // left out, kinds 4 and 51 never listed, vouchers with the record's count.
  std::map<int, int> builtIn;
  for (int k : {0, 1, 2, 3, 5, 50, 54, 55, 56, 57, 58, 59, 80}) builtIn[k] = 1;
  Json listed = PersonalScene::listedItems(items, builtIn, 0, 3);
  std::vector<int> kinds;
  for (const auto& i : listed) kinds.push_back(getInt(i, "index_"));
  EXPECT_EQ(kinds, (std::vector<int>{80, 59, 1}));
  EXPECT_EQ(getInt(listed[0], "num_"), 3);
  // Without a filter every record is listed with its own count.
  listed = PersonalScene::listedItems(items, {}, 0, 3);
  EXPECT_EQ(listed.size(), items.size());
  EXPECT_EQ(getInt(listed[1], "num_"), 1);
  struct Case {
    Json item;
    int vip;
    const char* text;
  } cases[] = {{rec(0, 5), 0, "1234"}, {rec(80, 1), 0, "3个"}, {rec(5, 7), 0, "7天"},
               {rec(2, 3), 9, "∞个"},  {rec(2, 3), 8, "3个"},  {rec(59, 2), 0, "2个"}};
  for (const auto& c : cases)
    EXPECT_EQ(PersonalScene::itemCountText(c.item, 1234, 3, c.vip), c.text) << c.item.dump();
  EXPECT_EQ(PersonalSceneCtrller::itemdata().size(), 20u);
}

// The items tab: seven listed items in three rows, the VIP 9 card counter
// as "∞个" (its count unchanged), a kind without a description "未知"; a
// tap opens the description box, a drag opens none.
TEST_F(PersonalSceneTest, TheItemsTabListsTheItemsInRowsOfThree) {
  beforeLogin = [this] {
    auto* a = peer->account(std::stoll(gapAccount().pid));
    auto rec = [](int kind, int64_t num, const char* name) {
      return Json{{"index_", kind}, {"num_", num}, {"name_", name}, {"url_", ""}, {"game_id_", 0}, {"param_1_", 0},
                  {"param_2_", 0}};
    };
    for (const auto& r : {rec(59, 1, "神秘道具"), rec(3, 2, "参赛券"), rec(5, 7, "表情"), rec(4, 1, "踢人卡")})
      a->items.push_back(r);
  };
  ASSERT_NO_FATAL_FAILURE(login(9, 20000));
  // The server's item filter: the built-in kinds.
  ASSERT_TRUE(peer->push(account().guid, ddzpeer::with("pt_lc_item_config_not",
                                                       {{"item_list_", {0, 1, 2, 3, 5, 50, 54, 55, 56, 57, 58, 59, 80}}})));
  ASSERT_TRUE(frameUntil([&] { return lobby().state().gameItems().count(59) > 0; }, 3));
  ASSERT_NO_FATAL_FAILURE(openPersonal("", 2));
  ASSERT_TRUE(personal->itemTable);
  std::vector<std::shared_ptr<engine::Node>> cells;
  std::function<void(const std::shared_ptr<engine::Node>&)> collect = [&](const std::shared_ptr<engine::Node>& n) {
    if (n->getName() == "DaoJuLan") cells.push_back(n);
    for (const auto& c : n->getChildren()) collect(c);
  };
  collect(personal->proertyLayer);
  // The account's coins, trumpets, counters, vouchers, make-up card and
  // gift, and the four added above but the kicking card.
  EXPECT_EQ(personal->ply_items_.size(), 9u) << personal->ply_items_.dump();
  EXPECT_EQ(cells.size(), 9u);
  EXPECT_TRUE(onScreen("∞个"));
  EXPECT_EQ(lobby().user().itemCount(2), 3);
  EXPECT_TRUE(onScreen("7天"));
  EXPECT_TRUE(onScreen("全服聊天"));
  EXPECT_FALSE(onScreen("踢人卡"));
  // The make-up card shows its own picture, not the coin's.
  auto iconOf = [&](const std::string& name) -> std::string {
    for (const auto& c : cells)
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c->findDescendantByName("lablename")); l && l->getString() == name)
        if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c->findDescendantByName("daojuIcon")); s && s->getTexture())
          return s->getTexture()->key();
    return "";
  };
  EXPECT_NE(iconOf("补签卡").find("DaoJu/daoju57.png"), std::string::npos) << iconOf("补签卡");
  EXPECT_NE(iconOf("金币").find("icon_coin.png"), std::string::npos) << iconOf("金币");
  shot("personal_items.png");
  // The item of kind 59 (no description): its box reads "未知" twice.
  std::shared_ptr<engine::Node> mystery;
  for (const auto& c : cells)
    if (auto l = std::dynamic_pointer_cast<engine::Label>(c->findDescendantByName("lablename")); l && l->getString() == "神秘道具")
      mystery = c;
  ASSERT_TRUE(mystery);
  const auto p = mystery->convertToWorldSpace({100, 100});
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, {p.x + 40, p.y});
  engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, {p.x + 40, p.y});
  frame();
  EXPECT_FALSE(personal->currentPopBox);
  tapNode(mystery);
  frame();
  ASSERT_TRUE(personal->currentPopBox);
  EXPECT_TRUE(personal->nodePopBox->findDescendantByName("lableget"));
  auto get = std::dynamic_pointer_cast<engine::Label>(personal->nodePopBox->findDescendantByName("lableget"));
  auto use = std::dynamic_pointer_cast<engine::Label>(personal->nodePopBox->findDescendantByName("lableuser"));
  ASSERT_TRUE(get && use);
  EXPECT_EQ(get->getString(), "未知");
  EXPECT_EQ(use->getString(), "未知");
  // A user-data change while the tab shows redraws the table.
  auto before = personal->itemTable;
  lobby().dispatchLogicEvent("MSG_Socket_pt_lc_send_user_data_change_not", Json::object());
  EXPECT_NE(personal->itemTable, before);
}

}  // namespace
}  // namespace accounttest
