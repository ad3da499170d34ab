// The two-player page's displays in the composed client against the local
// servers: the settlement of an unknown kind, the overlay layout and its
// seat places, the let offer and the let-card label, the opponent's row.
#include <set>

#include "moduleDdz/ctrllers/TableRecords.h"
#include "tableview/ComposedTwoPlayerFixture.h"
#include "tableview/DrawnOver.h"

namespace twoclient {
namespace {

class TwoViewTest : public ComposedTwoPlayerTest {};

TEST_F(TwoViewTest, ASettlementOfUnknownKindLeavesTheReadyAndChangeTableButtons) {
  ddztwo::GameScene* v = openTable();
  ASSERT_TRUE(v);
  // Into the deal: the ready buttons go once the table is ready.
  ASSERT_TRUE(runUntil([&] { return slotOf(*v, ActionCode::Call) || slotOf(*v, ActionCode::NoRob); }, 20));
  v->HidenOpBtn();
  for (int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    v->OnGameResult(Json{{"bType", kind}}, std::nullopt);
    advance(0.2);
    EXPECT_FALSE(v->aniResult);
    EXPECT_FALSE(slotOf(*v, ActionCode::Ready));
    advance(2);
    EXPECT_FALSE(v->aniResult);
    EXPECT_FALSE(v->btnNext && v->btnNext->isVisible());
    EXPECT_TRUE(slotOf(*v, ActionCode::Ready));
    EXPECT_TRUE(slotOf(*v, ActionCode::ChangeTable));
    v->HidenOpBtn();
  }
}

// The loudspeaker bar waits for the first hand; the side button, its tip and the wild-card node take
// the two-player places, and the opponent's chat text stands over the table's middle.
TEST_F(TwoViewTest, TheSetUpPlacesTheSideButtonTheWildCardNodeAndTheChatAndHoldsTheLoudspeakerBar) {
  ddztwo::GameScene* v = openTable();
  auto c = [&] { return ctrl(); };
  ASSERT_TRUE(v);
  ASSERT_TRUE(runUntil([&] { return v->hasAddGame2 != 0; }, 5));
  ASSERT_TRUE(v->nodetrum);
  ASSERT_FALSE(c()->data.is_game_start_);
  EXPECT_FALSE(v->nodetrum->isVisible());
  const engine::Size win = engine::director().getVisibleSize();
  ASSERT_TRUE(v->nodeSide && v->nodeLaiZi);
  EXPECT_FLOAT_EQ(v->nodeSide->getPositionY(), 250);
  if (v->sideTip && v->sideTip->getParent() == v->nodeSide.get()) {
    EXPECT_EQ(v->sideTip->getLocalZOrder(), 5);
  }
  EXPECT_FLOAT_EQ(v->nodeLaiZi->getPositionX(), win.width / 2);
  EXPECT_FLOAT_EQ(v->nodeLaiZi->getPositionY(), win.height / 2);
  Player* o = v->seat(kTwoOpponentSeat);
  ASSERT_TRUE(o);
  EXPECT_FLOAT_EQ(o->txt_chat_pos_.x, win.width / 2);
  EXPECT_FLOAT_EQ(o->txt_chat_pos_.y, o->ani_chat_pos_.y);
  Player* mine = v->seat(kTwoLocalSeat);
  EXPECT_FLOAT_EQ(mine->txt_chat_pos_.x, win.width / 2);
  // The hand starts: the bar shows again.
  ASSERT_TRUE(runUntil([&] { return c()->data.is_game_start_; }, 20));
  EXPECT_TRUE(v->nodetrum->isVisible());
}

}  // namespace
}  // namespace twoclient

namespace twoclient {
namespace {

// A table whose deal has come: both seats hold their players and cards.
class TwoDealTest : public ComposedTwoPlayerTest {
 protected:
  void SetUp() override {
    ComposedTwoPlayerTest::SetUp();
    v = openTable();
    ASSERT_TRUE(v);
    ASSERT_TRUE(runUntil([&] { return slotOf(*v, ActionCode::Call) || slotOf(*v, ActionCode::NoRob); }, 20));
    c = ctrl();
    ASSERT_TRUE(c);
    for (int chair = 0; chair < 2; ++chair) {
      if (c->S2C(chair) == kTwoOpponentSeat) opponentChair = chair;
      if (c->S2C(chair) == kTwoLocalSeat) ownChair = chair;
    }
    ASSERT_GE(opponentChair, 0);
    ASSERT_GE(ownChair, 0);
  }
  static std::string picture(const engine::SpritePtr& s) {
    return s && s->getTexture() ? s->getTexture()->key() : std::string();
  }
  // The opponent's hand of n unknown cards, its row drawn again.
  void opponentHolds(int n) {
    v->seat(kTwoOpponentSeat)->cards_.m_cCards.assign(size_t(n), CCard{});
    v->createPlayerCards(kTwoOpponentSeat);
  }
  ddztwo::GameScene* v = nullptr;
  std::shared_ptr<ddztwo::GameSceneCtrller> c;
  int opponentChair = -1, ownChair = -1;
};

TEST_F(TwoDealTest, EachButtonPhaseShowsItsSlotsTagsPicturesAndSizes) {
  // The table's phases as a player meets them: slot (0 oneButton .. 3 fourButton), tag, picture, width.
  struct Button {
    size_t slot;
    int tag;
    const char* picture;
    float width;
  };
  struct Case {
    const char* name;
    std::function<void()> show;
    std::vector<Button> buttons;
  };
  const float threeX = v->slotButton[2]->getPositionX();
  const std::vector<Case> cases = {
      {"waiting", [&] { v->showReadyChange(); },
       {{1, 11, "images/YouXi/game_btn_huanzhuo.png", 279}, {3, 10, "images/YouXi/game_btn_zhunbei.png", 279}}},
      {"calling", [&] { v->showCallScore(3); },
       {{3, 5, "images/YouXi/game_btn_bujiao.png", 279}, {0, 2, "images/YouXi/game_btn_jiaodizhu.png", 279}}},
      {"robbing", [&] { v->showRobLord(); },
       {{3, 0, "images/YouXi/game_btn_buqiang.png", 279}, {2, 1, "images/YouXi/game_btn_qiangdizhu.png", 279}}},
      {"farmer doubling", [&] { v->initDoubleButton(false); },
       {{3, 21, "images/YouXi/game_btn_bujiabei.png", 279}, {2, 22, "images/YouXi/game_btn_jiabei.png", 350}}},
      {"lord doubling", [&] { v->initDoubleButton(true); },
       {{3, 21, "images/YouXi/game_btn_bujiabei.png", 279}, {2, 22, "images/YouXi/game_btn_chaojijiabei.png", 450}}},
      {"playing", [&] { v->showPlayCardBtn(PlayButtonOptions{true, true, true}); },
       {{0, 6, "images/YouXi/game_btn_buchu.png", 279}, {1, 7, "images/YouXi/game_btn_tishi.png", 279},
        {3, 9, "images/YouXi/game_btn_chupai.png", 279}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each phase follows the one before it on screen, as in a hand.
    k.show();
    int shown = 0;
    for (size_t i = 0; i < 4; ++i) shown += v->slotButton[i]->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, int(k.buttons.size()));
    for (const Button& b : k.buttons) {
      SCOPED_TRACE(b.picture);
      EXPECT_TRUE(v->slotButton[b.slot]->isVisible());
      EXPECT_TRUE(v->slotFace[b.slot]->isVisible());
      EXPECT_TRUE(v->slotButton[b.slot]->isEnabled());
      EXPECT_EQ(v->slotFace[b.slot]->getTag(), b.tag);
      EXPECT_EQ(picture(v->slotFace[b.slot]), b.picture);
      EXPECT_EQ(v->slotButton[b.slot]->getPreferredSize().width, b.width);
      EXPECT_EQ(v->slotButton[b.slot]->getPreferredSize().height, 140);
    }
    // The decline stands left of the centre; the rob and double buttons keep threeButton's place.
    if (k.buttons.front().slot == 3 && k.buttons.back().slot == 2) {
      const float w = v->slotButton[1]->getContentSize().width - 20;
      EXPECT_FLOAT_EQ(v->slotButton[3]->getPositionX(), 960 - w);
      EXPECT_FLOAT_EQ(v->slotButton[2]->getPositionX(), threeX);
    }
  }
  v->HidenOpBtn();
  for (const auto& b : v->slotButton) {
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->getPreferredSize().width, 279);
    EXPECT_EQ(b->getPreferredSize().height, 140);
  }
}

TEST_F(TwoDealTest, TheLetOfferStandsOverTheCallAndRobButtonsAndTheInformationFollowsIt) {
  c->robNum = 0;
  v->HidenOpBtn();
  v->showCallScore(3);
  ASSERT_TRUE(v->labelRangPai);
  EXPECT_TRUE(v->labelRangPai->isVisible());
  EXPECT_EQ(v->labelRangPai->getString(), "让对方1张牌");
  EXPECT_FLOAT_EQ(v->labelRangPai->getPositionY(), v->slotFace[0]->getPositionY() + 100);
  EXPECT_FLOAT_EQ(v->labelRangPai->getPositionX(), v->slotFace[0]->getPositionX());
  EXPECT_FALSE(v->robInfoLabel->isVisible());  // no let cards yet
  v->HidenOpBtn();
  EXPECT_FALSE(v->labelRangPai->isVisible());
  EXPECT_FALSE(v->isQiangDiZhu);

  c->robNum = 1;
  v->showRobLord();
  EXPECT_EQ(v->labelRangPai->getString(), "让对方2张牌");
  EXPECT_FLOAT_EQ(v->labelRangPai->getPositionX(), v->slotFace[2]->getPositionX());
  EXPECT_TRUE(v->robInfoLabel->isVisible());
  EXPECT_EQ(v->robInfoLabel->getString(), "被让牌：1张");
  // Pressing no rob hides the offer; the information loses its leading "被".
  v->onPressNumButton(3);
  EXPECT_FALSE(v->labelRangPai->isVisible());
  EXPECT_EQ(v->robInfoLabel->getString(), "让牌：1张");
  EXPECT_TRUE(runUntil([&] { return game->requestCount("pt_cg_rob_lord_ack") >= 1; }, 2));
}

TEST_F(TwoDealTest, TheLetCardInformationByRevealAndLord) {
  v->HidenOpBtn();  // no let offer showing
  const int mine = int(v->me()->MeCCard.size());
  ASSERT_GT(mine, 3);
  struct Case {
    bool revealed;
    int lordChair;  // -1 none
    int let;
    int opponentCards;
    bool visible;
    std::string text;
  };
  const std::vector<Case> cases = {
      {false, -1, 0, 17, false, ""},
      {false, -1, 2, 17, true, "让牌：2张"},
      {true, opponentChair, 3, 20, true, "我再打" + std::to_string(mine - 3) + "张获胜"},
      {true, opponentChair, mine, 20, true, ""},
      {true, opponentChair, mine + 1, 20, true, ""},
      {true, ownChair, 3, 17, true, "对方再打14张获胜"},
      {true, ownChair, 3, 3, true, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text + " let " + std::to_string(k.let));
    v->isShowLordCardNot = k.revealed;
    c->data.cLord = k.lordChair;
    c->robNum = k.let;
    v->seat(kTwoOpponentSeat)->cards_.m_cCards.assign(size_t(k.opponentCards), CCard{});
    v->initRobInfoLabel();
    EXPECT_EQ(v->robInfoLabel->isVisible(), k.visible);
    if (k.visible) {
      EXPECT_EQ(v->robInfoLabel->getString(), k.text);
    }
  }
}

TEST_F(TwoDealTest, TheOpponentsRowOfBacksWithTheShownCardAndTheLetShade) {
  auto layer = v->otherPuKeLayer;
  ASSERT_TRUE(layer);
  // The layer comes from the two-player overlay; the opponent's clock stands 150 higher.
  ASSERT_TRUE(v->leftClock);
  EXPECT_FLOAT_EQ(v->leftClock->getPositionY(), 745 + 150);
  const engine::Size size = layer->getContentSize();
  auto slotX = [&](int i, int n) { return size.width / 2 + float(2 * i - n - 1) * 33 / 2; };
  const CCard shownCard{2, 9, 0};
  struct Case {
    int n;
    int shownChair;  // -1 none
    int shownPos;
    int lordChair;
    int let;
    int faceAt;  // 1-based, 0 none
    int shaded;  // leading backs with the shade
  };
  const std::vector<Case> cases = {
      {17, -1, -1, -1, 0, 0, 0},
      {17, 1, 4, -1, 0, 5, 0},       // opponent holds the shown card: fifth from the left
      {17, 1, 17, -1, 0, 0, 0},      // position beyond the row: no back replaced
      {17, 0, 0, -1, 0, 0, 0},       // the local player holds it: only backs
      {17, -1, -1, 0, 3, 0, 3},      // the local player is the lord, three let cards
      {20, -1, -1, 1, 3, 0, 0},      // the opponent is the lord: never shaded
      {1, -1, -1, 0, 3, 0, 1},
      {0, -1, -1, -1, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << k.n << " shown " << k.shownChair << "/" << k.shownPos << " lord "
                                      << k.lordChair << " let " << k.let);
    // Chairs in the cases: 1 the opponent, 0 the local player.
    auto chairOf = [&](int which) { return which < 0 ? -1 : which == 1 ? opponentChair : ownChair; };
    c->mingPai = ddztwo::MingPai{chairOf(k.shownChair), k.shownPos, shownCard};
    c->data.cLord = chairOf(k.lordChair);
    c->robNum = k.let;
    c->isFirstStartRound = true;
    opponentHolds(k.n);
    const auto& cards = layer->getChildren();
    ASSERT_EQ(int(cards.size()), k.n);
    for (int i = 1; i <= k.n; ++i) {
      const auto& card = cards[size_t(i - 1)];
      EXPECT_FLOAT_EQ(card->getPositionX(), slotX(i, k.n)) << i;
      EXPECT_FLOAT_EQ(card->getPositionY(), size.height - 80) << i;
      EXPECT_FLOAT_EQ(card->getScale(), 0.4f) << i;
      auto face = std::dynamic_pointer_cast<CCardSprite>(card);
      EXPECT_EQ(face != nullptr, i == k.faceAt) << i;
      if (face) {
        EXPECT_EQ(face->getCardValue().m_nValue, 9);
      }
      if (!face) {
        EXPECT_EQ(card->getChildren().size(), i <= k.shaded ? 1u : 0u) << i;
      }
    }
    EXPECT_EQ(v->playerPokeNumlabel->getString(), k.n > 0 ? "剩余" + std::to_string(k.n) + "张" : "");
  }
  // The first row of a deal flies in from the leftmost slot in 0.8 s; the next one stands at once.
  c->mingPai = ddztwo::MingPai{};
  c->data.cLord = -1;
  c->isFirstStartRound = false;
  opponentHolds(17);
  EXPECT_FLOAT_EQ(layer->getChildren()[16]->getPositionX(), slotX(1, 17));
  EXPECT_TRUE(c->isFirstStartRound);
  advance(0.85);
  EXPECT_FLOAT_EQ(layer->getChildren()[16]->getPositionX(), slotX(17, 17));
  opponentHolds(16);
  EXPECT_FLOAT_EQ(layer->getChildren()[15]->getPositionX(), slotX(16, 16));
}

}  // namespace
}  // namespace twoclient

namespace twoclient {
namespace {

TEST_F(ComposedTwoPlayerTest, TheOwnShownCardCarriesTheDotAndStandsSelectedWhenTheDealSettles) {
  shownChair = 0;  // the client's chair: the fifth card of its dealt list is the shown card
  ddztwo::GameScene* v = openTable();
  ASSERT_TRUE(v);
  ASSERT_TRUE(runUntil([&] { return v->me() && v->me()->MeCCard.size() == 17; }, 20));
  auto dotted = [&] {
    std::vector<CCardSpritePtr> out;
    for (const auto& s : v->me()->MeCCard)
      if (s->getChildByTag(ddztwo::GameScene::kShownDotTag)) out.push_back(s);
    return out;
  };
  // The deal started within the last step (0.05 s); its cards settle 17 x 0.1 + 1 s after it.
  advance(2.6);
  EXPECT_TRUE(dotted().empty());
  EXPECT_TRUE(v->me()->selectedSprites().empty());
  advance(0.2);
  ASSERT_EQ(ctrl()->mingPai.defaultChairID, 0);
  EXPECT_EQ(ctrl()->mingPai.defaultnLordPos, 4);
  const auto marked = dotted();
  ASSERT_EQ(marked.size(), 1u);
  const CCardSpritePtr& shown = marked.front();
  ASSERT_TRUE(ctrl()->mingPai.cLordCard);
  EXPECT_EQ(shown->getCardValue().m_nValue, ctrl()->mingPai.cLordCard->m_nValue);
  EXPECT_EQ(shown->getCardValue().m_nColor, ctrl()->mingPai.cLordCard->m_nColor);
  EXPECT_EQ(shown->getStatus(), CCardSprite::ST_SELECTED);
  EXPECT_FLOAT_EQ(shown->getPositionY(), CCardSprite::kSelectedY);
  EXPECT_EQ(v->me()->selectedSprites(), marked);
  // The opponent's row shows only backs.
  ASSERT_TRUE(v->otherPuKeLayer);
  for (const auto& card : v->otherPuKeLayer->getChildren()) EXPECT_FALSE(std::dynamic_pointer_cast<CCardSprite>(card));
}

// The drop-down menu, opened by its button while the opponent's call tag
// shows, is drawn over the tag where the two meet.
TEST_F(ComposedTwoPlayerTest, TheOpenMenuIsDrawnOverTheOpponentsCallTag) {
  client.stageWidth = 1280;  // a screenshot to read
  client.stageHeight = 720;
  ddztwo::GameScene* v = openTable();
  ASSERT_TRUE(v);
  // The opponent is asked first; the player's turn comes with its tag showing.
  ASSERT_TRUE(runUntil([&] { return slotOf(*v, ActionCode::Call) || slotOf(*v, ActionCode::NoRob); }, 20));
  Player* o = v->seat(kTwoOpponentSeat);
  ASSERT_TRUE(o && o->meTip && o->meTip->isVisibleInTree());
  auto more = v->rootNode->findDescendantByName("btn_game_more");
  ASSERT_TRUE(more && more->isVisibleInTree());
  press(std::dynamic_pointer_cast<engine::ControlButton>(more));
  auto menu = v->rootNode->findDescendantByName("spriteListBg");
  ASSERT_TRUE(menu && menu->getParent()->getScale() > 0);
  ASSERT_TRUE(o->meTip->isVisibleInTree());
  shoot("two_player_menu_over_call_tag.png");
  const tabletest::Overlap tag = tabletest::drawnOver(*menu, *o->meTip, 30);
  ASSERT_GT(tag.points, 20) << "the open menu and the opponent's tag no longer meet";
  EXPECT_EQ(tag.showThrough, 0) << "of " << tag.points;
}

TEST_F(TwoDealTest, TheDoubleChoiceBadgeAndThePendingMultipleAreOurArt) {
  auto group = [&] { return v->seat(kTwoOpponentSeat)->spriteimg->getParent(); };
  struct Case {
    std::optional<double> choice;
    const char* picture;
  };
  for (const Case& k : std::vector<Case>{{1.0, "images/YouXi/game_btn_bujiabei.png"},
                                         {2.0, "images/YouXi/game_btn_jiabei.png"},
                                         {4.0, "images/YouXi/game_btn_chaojijiabei.png"},
                                         {std::nullopt, "images/YouXi/game_btn_bujiabei.png"}}) {
    v->showJiaBei(kTwoOpponentSeat, k.choice);
    int badges = 0;
    for (const auto& child : group()->getChildren()) badges += child->getTag() == ddztwo::GameScene::kBadgeTag ? 1 : 0;
    EXPECT_EQ(badges, 1);
    auto badge = std::dynamic_pointer_cast<engine::Sprite>(group()->getChildByTag(ddztwo::GameScene::kBadgeTag));
    ASSERT_TRUE(badge);
    EXPECT_EQ(picture(badge), k.picture);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.5f);
  }
  v->hideJiaBei(kTwoOpponentSeat);
  EXPECT_FALSE(group()->getChildByTag(ddztwo::GameScene::kBadgeTag));
  v->hideJiaBei(kTwoOpponentSeat);  // without a badge: nothing

  MultipleShow show;
  show.pendingPlaced = true;
  show.pendingText = "/4";
  v->showMultiple(show);
  auto pending = std::dynamic_pointer_cast<engine::LabelAtlas>(v->rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag));
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->getString(), "/4");
  EXPECT_FLOAT_EQ(pending->getPositionX(), 960 * 1.5f);
  EXPECT_FLOAT_EQ(pending->getPositionY(), 540 * 1.5f);
}

}  // namespace
}  // namespace twoclient

namespace twoclient {
namespace {

TEST_F(TwoDealTest, TheBottomCardsGatherAboveTheTableFlipAndLandInTheirFrame) {
  ASSERT_EQ(v->pCardBackList.size(), 3u);
  for (const auto& back : v->pCardBackList) EXPECT_EQ(back->getOpacity(), 0);  // invisible during the deal
  // The middle card is face down (value 0): it gets no face.
  c->data.cLordCard = {CCard{0, 14, 0}, CCard{0, 0, 0}, CCard{1, 9, 0}};
  const auto back1 = v->pCardBackList[0];
  const engine::Vec2 gather1 = v->gatherPoint(1);
  const engine::Vec2 world = v->cLordCardNode->convertToWorldSpace(gather1);
  EXPECT_NEAR(world.x, 960 + 200, 0.01);
  EXPECT_NEAR(world.y, 540 + 170, 0.01);
  v->showLordCardNot();
  EXPECT_TRUE(v->isShowLordCardNot);
  advance(0.8);
  EXPECT_NEAR(back1->getPositionX(), gather1.x, 0.5);
  EXPECT_NEAR(back1->getPositionY(), gather1.y, 0.5);
  EXPECT_NEAR(back1->getScale(), 0.8, 0.01);
  EXPECT_EQ(back1->getOpacity(), 255);
  advance(0.45);  // the first back has flipped: the faces are made
  EXPECT_TRUE(v->pCardBackList.empty());
  auto faces = [&] {
    std::vector<CCardSpritePtr> out;
    for (const auto& n : v->cLordCardNode->getChildren())
      if (auto f = std::dynamic_pointer_cast<CCardSprite>(n)) out.push_back(f);
    return out;
  };
  ASSERT_EQ(faces().size(), 2u);
  advance(1.75);
  const auto landed = faces();
  ASSERT_EQ(landed.size(), 2u);
  EXPECT_NEAR(landed[0]->getPositionX(), 56.615, 0.01);
  EXPECT_NEAR(landed[1]->getPositionX(), 56.615 + 2 * 92.95, 0.01);
  for (const auto& f : landed) {
    EXPECT_NEAR(f->getScale(), 0.32, 0.001);
    EXPECT_NEAR(f->getPositionY(), 0, 0.01);
  }
  // Without backs (a snapshot), the faces stand in their slots at once.
  v->cLordCardNode->removeAllChildren();
  v->showLordCardNot();
  const auto placed = faces();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[1]->getPositionX(), 56.615 + 2 * 92.95, 0.01);
  EXPECT_NEAR(placed[1]->getScale(), 0.32, 0.001);
}

}  // namespace
}  // namespace twoclient

namespace twoclient {
namespace {

// A whole hand played by touches alone: every button is tapped, the own cards are picked by tap and drag.
class TouchHandTest : public ComposedTwoPlayerTest {
 protected:
  static void touchAt(engine::TouchPhase phase, engine::Vec2 p) { engine::eventDispatcher().dispatchTouch(phase, p); }
  // A point on the visible strip of own hand card k.
  engine::Vec2 onCard(ddztwo::GameScene& v, size_t k) {
    auto s = v.me()->MeCCard.at(k);
    return s->convertToWorldSpace({20, s->getContentSize().height - 30});
  }
  size_t lifted(ddztwo::GameScene& v) { return v.me()->selectedSprites().size(); }
};

TEST_F(TouchHandTest, AHandPlayedByTouchesWithItsFourScreenshots) {
  ddztwo::GameScene* table = openTable();
  ASSERT_TRUE(table);
  ddztwo::GameScene& v = *table;
  v.drawGiftChance = [] { return 100; };  // no gift pack over the result buttons
  bool calling = false, doubling = false, playing = false, tapped = false, dragged = false, hinted = false,
       opponentPlayed = false;
  std::set<int> pressed;
  auto tapSlot = [&](int code) {
    auto b = slotOf(v, code);
    if (!b) return false;
    press(b);
    pressed.insert(code);
    return true;
  };
  for (double t = 0; t < 400; t += 0.05) {
    if (v.aniResult && v.aniResult->isVisible()) break;
    if (slotOf(v, ActionCode::Call) || slotOf(v, ActionCode::Rob)) {
      if (!calling) {
        advance(0.3);
        ASSERT_TRUE(v.labelRangPai && v.labelRangPai->isVisible());
        EXPECT_NE(v.labelRangPai->getString().find("让对方"), std::string::npos);
        ASSERT_TRUE(v.otherPuKeLayer);
        EXPECT_FALSE(v.otherPuKeLayer->getChildren().empty());
        shoot("two_touch_calling.png");
        calling = true;
      }
      // Call or rob: the client becomes the lord, so it chooses first; its badge follows its choice.
      if (!tapSlot(ActionCode::Call)) tapSlot(ActionCode::Rob);
    } else if (slotOf(v, ddztwo::GameScene::kDoubleTag)) {
      // The first doubling result puts the badge on the lord's seat and the pending "/N" beside the table.
      auto pending = [&] {
        auto l = std::dynamic_pointer_cast<engine::LabelAtlas>(v.rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag));
        return l && l->isVisible() && l->getOpacity() > 200 ? l : nullptr;
      };
      auto badge = [&]() -> engine::NodePtr {
        const int lord = ctrl()->lordSeatNow();
        if (lord < 0 || !v.seat(lord)->spriteimg) return nullptr;
        return v.seat(lord)->spriteimg->getParent()->getChildByTag(ddztwo::GameScene::kBadgeTag);
      };
      advance(0.3);
      const bool lordHere = ctrl()->lordSeatNow() == kTwoLocalSeat;
      if (lordHere) {
        EXPECT_FALSE(badge());  // nobody has chosen yet
      }
      tapSlot(ddztwo::GameScene::kDoubleTag);
      if (!doubling && runUntil([&] { return badge() != nullptr; }, 3)) {
        EXPECT_TRUE(badge()->isVisibleInTree());
        if (auto l = pending()) {
          EXPECT_EQ(l->getString().front(), '/');
        }
        shoot("two_touch_doubling.png");
        doubling = true;
      }
    } else if (slotOf(v, ActionCode::Play)) {
      if (!playing) {
        advance(3);
        ASSERT_TRUE(v.clock);
        EXPECT_TRUE(v.clock->isVisible());
        EXPECT_FALSE(v.otherPuKeLayer->getChildren().empty());
        shoot("two_touch_play.png");
        playing = true;
      }
      if (!tapped && v.me()->MeCCard.size() > 3) {
        // A tap lifts a card and a second tap lowers it.
        const size_t before = lifted(v);
        touchAt(engine::TouchPhase::Began, onCard(v, 2));
        touchAt(engine::TouchPhase::Ended, onCard(v, 2));
        step();
        EXPECT_NE(lifted(v), before);
        touchAt(engine::TouchPhase::Began, onCard(v, 2));
        touchAt(engine::TouchPhase::Ended, onCard(v, 2));
        step();
        tapped = true;
      }
      if (!dragged && v.me()->MeCCard.size() > 4) {
        // A drag across the cards selects from them.
        touchAt(engine::TouchPhase::Began, onCard(v, 0));
        for (size_t k = 1; k <= 3; ++k) touchAt(engine::TouchPhase::Moved, onCard(v, k));
        touchAt(engine::TouchPhase::Ended, onCard(v, 3));
        step();
        dragged = lifted(v) > 0;
      }
      // The hint picks a play that the rules accept; when none beats, pass.
      if (tapSlot(ActionCode::Hint)) hinted = true;
      if (lifted(v) > 0) tapSlot(ActionCode::Play);
      if (slotOf(v, ActionCode::Play) && slotOf(v, ActionCode::Pass)) tapSlot(ActionCode::Pass);
    } else if (slotOf(v, ActionCode::Pass)) {
      tapSlot(ActionCode::Pass);
    }
    if (!opponentPlayed && v.seat(kTwoOpponentSeat)->play_card_ && !v.seat(kTwoOpponentSeat)->play_card_->getChildren().empty()) {
      // The opponent's played cards stand above the table's middle.
      const auto at = v.seat(kTwoOpponentSeat)->play_card_->getPosition();
      EXPECT_FLOAT_EQ(at.x, 960);
      EXPECT_NEAR(at.y, 540 * 4.1 / 3.25, 0.01);
      advance(0.5);
      // Centred, 50.7 apart, 70 above the node, at 0.7 once each card has dropped.
      const auto& cards = v.seat(kTwoOpponentSeat)->play_card_->getChildren();
      const int n = int(cards.size());
      if (n <= 4) {
        for (int i = 1; i <= n; ++i) {
          EXPECT_NEAR(cards[size_t(i - 1)]->getPositionX(), (2 * i - n - 1) * 50.7 / 2, 0.01) << i;
          EXPECT_FLOAT_EQ(cards[size_t(i - 1)]->getPositionY(), 70) << i;
          EXPECT_FLOAT_EQ(cards[size_t(i - 1)]->getScale(), 0.7f) << i;
        }
      }
      shoot("two_touch_opponent_play.png");
      opponentPlayed = true;
    }
    step();
  }
  ASSERT_TRUE(v.aniResult && v.aniResult->isVisible()) << ::testing::PrintToString(screenTexts());
  EXPECT_TRUE(opponentPlayed);
  EXPECT_TRUE(calling);
  EXPECT_TRUE(doubling);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(tapped);
  EXPECT_TRUE(dragged);
  EXPECT_TRUE(hinted);
  EXPECT_TRUE(pressed.count(ddztwo::GameScene::kDoubleTag));
  EXPECT_TRUE(pressed.count(ActionCode::Play));
  EXPECT_EQ(getInt(game->lastRequest("pt_cg_double_score_ack"), "nScore"), 2);
  EXPECT_GE(game->requestCount("pt_cg_play_card_ack"), 1u);
  advance(2);
  ASSERT_TRUE(v.btnNext && v.btnNext->isVisible());
  EXPECT_TRUE(v.listLabelRock[1] && v.listLabelRock[1]->isVisible());
  EXPECT_TRUE(v.listLabelRock[3] && v.listLabelRock[3]->isVisible());
  EXPECT_FALSE(v.listLabelRock[2] && v.listLabelRock[2]->isVisible());
  shoot("two_touch_settlement.png");
  // Again: the next deal is asked for.
  const size_t readies = game->requestCount("pt_cb_ready_req");
  press(v.btnNext);
  EXPECT_TRUE(runUntil([&] { return game->requestCount("pt_cb_ready_req") > readies; }, 2));
}

}  // namespace
}  // namespace twoclient

namespace twoclient {
namespace {

TEST_F(TwoDealTest, TheCallTipsShowTheCallPicture) {
  Player* o = v->seat(kTwoOpponentSeat);
  ASSERT_TRUE(o && o->meTip);
  for (int code : {2, 3, 4, 6}) {
    o->ShowTips(code);
    EXPECT_TRUE(o->meTip->isVisible()) << code;
    EXPECT_EQ(picture(o->meTip), "images/YouXi/game_pic_jiaodizhu.png") << code;
  }
  o->ShowTips(5);
  EXPECT_EQ(picture(o->meTip), "images/YouXi/game_pic_bujiao.png");
}

TEST_F(TwoDealTest, TheOpponentsBombGoesOffAboveTheTablesMiddle) {
  const auto before = v->rootNode->getChildren();
  v->seat(kTwoOpponentSeat)->PlayAni(SeatData::ANI_ZHADAN);
  const auto& children = v->rootNode->getChildren();
  ASSERT_EQ(children.size(), before.size() + 1);
  engine::NodePtr bomb;
  for (const auto& n : children)
    if (std::find(before.begin(), before.end(), n) == before.end()) bomb = n;
  ASSERT_TRUE(bomb);
  EXPECT_FLOAT_EQ(bomb->getPositionX(), 960);
  EXPECT_FLOAT_EQ(bomb->getPositionY(), 1.5f * 540);
  EXPECT_FLOAT_EQ(bomb->getScale(), 1.69f);
  advance(5);
  EXPECT_EQ(v->rootNode->getChildren().size(), before.size());  // gone at its end
}

TEST_F(TwoDealTest, AtTheTopLevelWithoutTheDefaultMiniGameTheHigherRoomButtonStaysHidden) {
  // The local lobby's two-player room of level 1 is its kind's top level, and the run's catalogue is empty.
  ASSERT_TRUE(v->IsMaxLevelGame());
  ASSERT_FALSE(v->hasDefaultMiniGame());
  v->showResultButton(true, false);
  ASSERT_TRUE(v->btnNext && v->btnChang);
  EXPECT_TRUE(v->btnNext->isVisible());
  EXPECT_FALSE(v->btnChang->isVisible());
  EXPECT_FLOAT_EQ(v->btnNextCountdown->getScale(), 1);
  EXPECT_EQ(v->btnNextCountdown->getString(), "9");
  v->showResultButton(false);
  EXPECT_FALSE(v->btnNext->isVisible());
  // Waiting: the side mini-game button stays hidden too.
  v->showReadyChange();
  ASSERT_TRUE(v->nodeSide);
  EXPECT_FALSE(v->nodeSide->isVisible());
}


// The turn clock counts down in half-second steps; at step 2n - 2 the local seat passes when it follows a play.
// The local server is not pumped while a count-down runs, so that no clock of its own comes in between;
// a pass clears the player being followed, and the server receives it once the count-down is over.
TEST_F(TwoDealTest, TheTurnClockStepsEveryHalfSecondAndPassesAtStepTwoNMinusTwo) {
  struct Case {
    double seconds;
    bool following;
    double passAt;  // < 0: no pass
  };
  const std::vector<Case> cases = {{15, true, 14}, {3.7, true, 2}, {1, true, -1}, {15, false, -1}};
  ASSERT_TRUE(v->clock && v->clockNumber);
  auto follow = [&](bool following) {
    c->data.nowcChairID = following ? opponentChair : -1;
    c->data.nowCardTyp.m_nTypeNum = following ? kTypeSingle : kTypeNone;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.seconds << (k.following ? " following" : " leading"));
    v->setClock(std::nullopt);
    game->pump(5);
    advance(0.2);
    const size_t before = game->requestCount("pt_cg_play_card_ack");
    follow(k.following);
    const int n = int(k.seconds);
    v->setClock(ClockRecord{k.seconds, kTwoLocalSeat, false});
    EXPECT_TRUE(v->clock->isVisible());
    EXPECT_EQ(v->clockNumber->getString(), (n < 10 ? "0" : "") + std::to_string(n));
    // Sampled in the middle of each half second: n first, then n - 1 down to 1 for a second each, then "00".
    for (int half = 0; half < 2 * n + 2; ++half) {
      advance(half == 0 ? 0.25 : 0.5);
      const double now = half * 0.5 + 0.25;
      const int step = std::min(half, 2 * n - 1);
      const int shown = step == 0 ? n : (2 * n - step) / 2;
      char want[16];
      std::snprintf(want, sizeof want, "%02d", shown);
      EXPECT_EQ(v->clockNumber->getString(), want) << "at " << now << " s";
      const bool passed = k.passAt >= 0 && now > k.passAt;
      EXPECT_EQ(c->data.nowcChairID == -1, passed || !k.following) << "at " << now << " s";
    }
    EXPECT_TRUE(v->clock->isVisible());  // "00" stays until the next record
    game->pump(5);
    EXPECT_EQ(game->requestCount("pt_cg_play_card_ack") - before, k.passAt >= 0 ? 1u : 0u);
  }
  // A new record 3 s into a count-down: the old steps stop, no pass comes from them,
  // and the clock moves to the opponent's place in 0.2 s.
  v->setClock(std::nullopt);
  game->pump(5);
  advance(0.2);
  const size_t before = game->requestCount("pt_cg_play_card_ack");
  follow(true);
  v->setClock(ClockRecord{5, kTwoLocalSeat, false});
  advance(3);
  const engine::Vec2 from = v->clock->getPosition();
  v->setClock(ClockRecord{5, kTwoOpponentSeat, false});
  EXPECT_EQ(v->clockNumber->getString(), "05");
  advance(0.1);
  const engine::Vec2 mid = v->clock->getPosition();
  EXPECT_NE(mid.y, from.y);
  advance(0.2);
  const engine::Vec2 to = v->clock->getPosition();
  EXPECT_NE(mid.y, to.y);
  advance(2);
  EXPECT_EQ(v->clockNumber->getString(), "03");
  advance(3);
  EXPECT_EQ(c->data.nowcChairID, opponentChair);  // the opponent's count-down never passes for us
  game->pump(5);
  EXPECT_EQ(game->requestCount("pt_cg_play_card_ack"), before);
  EXPECT_EQ(v->clock->getPosition().y, to.y);
}

// The no-double button (tag 21) sends the refusal to the local server.
TEST_F(TwoDealTest, TheNoDoubleButtonReachesTheLocalServer) {
  const size_t before = game->requestCount("pt_cg_double_score_ack");
  v->initDoubleButton(false);
  auto b = slotOf(*v, ddztwo::GameScene::kNoDoubleTag);
  ASSERT_TRUE(b);
  press(b);
  ASSERT_TRUE(runUntil([&] { return game->requestCount("pt_cg_double_score_ack") > before; }, 2));
  EXPECT_EQ(getInt(game->lastRequest("pt_cg_double_score_ack"), "nScore"), 0);
  EXPECT_FALSE(slotOf(*v, ddztwo::GameScene::kNoDoubleTag));
  EXPECT_FALSE(slotOf(*v, ddztwo::GameScene::kDoubleTag));
}

// Pressing play: the chosen cards stand centred 67.6 apart at 0.7 on the played-cards node within
// 0.16 s, and the farmer's let-card count follows the smaller hand at once.
TEST_F(TwoDealTest, PressedPlayCardsStandCentredAndTheLetCountFollowsTheHand) {
  v->HidenOpBtn();
  v->isShowLordCardNot = true;
  c->data.cLord = opponentChair;
  c->robNum = 2;
  Me* mine = v->me();
  ASSERT_TRUE(mine && mine->play_card_);
  advance(Me::dealSeconds(int(mine->MeCCard.size())) + 0.5);
  for (auto& s : mine->MeCCard) s->setStatus(CCardSprite::ST_UNSELECTED);
  v->initRobInfoLabel();
  const int before = int(mine->MeCCard.size());
  ASSERT_GT(before, 5);
  EXPECT_EQ(v->robInfoLabel->getString(), "我再打" + std::to_string(before - 2) + "张获胜");
  const int n = 3;
  for (int k = 0; k < n; ++k) mine->MeCCard[size_t(k)]->setStatus(CCardSprite::ST_SELECTED);
  std::vector<CCard> chosen;
  for (int k = 0; k < n; ++k) chosen.push_back(mine->MeCCard[size_t(k)]->getCardValue());
  mine->cards_.m_choose_cCards = chosen;
  mine->PlaySelectCard();
  EXPECT_EQ(v->robInfoLabel->getString(), "我再打" + std::to_string(before - n - 2) + "张获胜");
  advance(0.2);
  const auto& row = mine->play_card_->getChildren();
  ASSERT_EQ(int(row.size()), n);
  for (int i = 1; i <= n; ++i) {
    const auto& card = row[size_t(i - 1)];
    EXPECT_NEAR(card->getPositionX(), (2 * i - n - 1) * 67.6 / 2, 0.01) << i;
    EXPECT_NEAR(card->getPositionY(), 0, 0.01) << i;
    EXPECT_FLOAT_EQ(card->getScale(), 0.7f) << i;
    EXPECT_FLOAT_EQ(card->getAnchorPoint().x, 0.5f) << i;
    EXPECT_FLOAT_EQ(card->getAnchorPoint().y, 0) << i;
  }
}

// The settlement's title, close button and result row take the two-player places.
TEST_F(TwoDealTest, TheSettlementPiecesTakeTheTwoPlayerPlaces) {
  v->HidenOpBtn();
  v->drawGiftChance = [] { return 100; };  // no gift pack over the overlay
  v->OnGameResult(Json{{"bType", 1}}, std::nullopt);
  advance(1.7);
  ASSERT_TRUE(v->aniResult && v->aniResult->isVisible());
  const float x = v->aniResult->getPositionX(), y = v->aniResultPosY;
  engine::NodePtr title, close;
  for (const auto& n : v->rootNode->getChildren()) {
    if (n->getTag() != ddztwo::GameScene::kSettlementTag) continue;
    if (std::dynamic_pointer_cast<engine::ControlButton>(n)) close = n;
    const std::string key = picture(std::dynamic_pointer_cast<engine::Sprite>(n));
    if (key == "images/YouXi/jiesuan_ying.png" || key == "images/YouXi/jiesuan_shu.png") title = n;
  }
  ASSERT_TRUE(title && close);
  EXPECT_FLOAT_EQ(title->getPositionX(), x);
  EXPECT_FLOAT_EQ(title->getPositionY(), y + 349);
  EXPECT_FLOAT_EQ(close->getPositionX(), x + 330);
  EXPECT_FLOAT_EQ(close->getPositionY(), y + 284);
  EXPECT_TRUE(close->isVisible());
  ASSERT_TRUE(v->btnNext && v->btnChang);
  EXPECT_FLOAT_EQ(v->btnNext->getPositionY(), y - 369);
  EXPECT_FLOAT_EQ(v->btnChang->getPositionY(), y - 369);
  if (v->btnChang->isVisible()) {
    EXPECT_FLOAT_EQ(v->btnNext->getPositionX() - x, x - v->btnChang->getPositionX());
  } else {
    EXPECT_FLOAT_EQ(v->btnNext->getPositionX(), x);  // alone, in the row's middle
  }
  // With the higher-room button the again button takes its own place again.
  v->btnChang->setVisible(true);
  v->showResultButton(true, false);
  if (v->btnChang->isVisible()) {
    EXPECT_FLOAT_EQ(v->btnNext->getPositionX() - x, x - v->btnChang->getPositionX());
  }
  EXPECT_FLOAT_EQ(v->btnNextCountdown->getPositionX(), 279.0f / 2 + 85);
  shoot("two_settlement_places.png");
}

}  // namespace
}  // namespace twoclient

// ---- A player's ordinary hands against the local server: the multiple, the
// badge, the let offer, the buttons at each phase's end, the deal dealt again.
namespace twoclient {
namespace {

using Deal = ddzpeer::TwoPlayerPeer::Deal;

std::vector<CCard> cardList(std::initializer_list<std::pair<int, int>> list) {
  std::vector<CCard> out;
  for (auto [value, color] : list) out.push_back(CCard{color, value, 0});
  return out;
}

class TwoHandsTest : public ComposedTwoPlayerTest {
 protected:
  // Steps until the slot showing that code can be pressed.
  engine::ControlButtonPtr waitFor(int code, double seconds = 30) {
    engine::ControlButtonPtr b;
    runUntil([&] { return (b = slotOf(*v, code)) != nullptr; }, seconds);
    return b;
  }
  void open() {
    v = openTable();
    ASSERT_TRUE(v);
  }
  static std::string picture(const engine::NodePtr& n) {
    auto s = std::dynamic_pointer_cast<engine::Sprite>(n);
    return s && s->getTexture() ? s->getTexture()->key() : std::string();
  }
  engine::NodePtr badgeOf(int seat) {
    Player* p = v->seat(seat);
    return p && p->spriteimg && p->spriteimg->getParent() ? p->spriteimg->getParent()->getChildByTag(ddztwo::GameScene::kBadgeTag)
                                                          : nullptr;
  }
  ddztwo::GameScene* v = nullptr;
};

// No rob, no bonus, no double (the most common deal): the counter shows the
// multiple from the end of the doubling phase on, the first deal of the page
// too, and a later bomb goes to the counter at once.
TEST_F(TwoHandsTest, TheCounterShowsTheMultipleFromTheEndOfDoublingOnTheFirstDeal) {
  adjustDeals = [](const Deal& d) {
    Deal plain = d;
    plain.bottom = cardList({{6, 1}, {12, 2}, {13, 2}});  // no joker, no pair: a bonus of 1
    return std::vector<Deal>{plain};
  };
  ASSERT_NO_FATAL_FAILURE(start());
  game->twoPlayer()->serverDoubles = false;
  gBaseLogic->lobbyLogic->startGameByTypLevel(3, 1);
  ASSERT_TRUE(runUntil([&] { return table() && ctrl(); }, 10));
  v = table();
  press(waitFor(ActionCode::NoRob));
  press(waitFor(ddztwo::GameScene::kNoDoubleTag));
  ASSERT_TRUE(runUntil([&] { return game->sentCount(gapAccount().guid, "pt_gc_play_card_req") > 0 ||
                                    game->requestCount("pt_cg_play_card_ack") > 0 || slotOf(*v, ActionCode::Play); },
                       10));
  advance(1.5);
  EXPECT_EQ(v->nDouble->getString(), "1");
  EXPECT_FALSE(v->rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag) &&
               v->rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag)->isVisible() &&
               v->rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag)->getOpacity() > 0);
  // A bomb now doubles the counter; no stray "/2" beside the table.
  game->twoPlayer()->push(gapAccount().guid, {{"opcode", "pt_gc_bomb_not"}, {"nDouble", 2}});
  advance(0.1);
  step();
  advance(2);
  EXPECT_EQ(v->nDouble->getString(), "2");
  auto pending = v->rootNode->getChildByTag(ddztwo::TwoTableView::kPendingTag);
  EXPECT_FALSE(pending && pending->isVisible() && pending->getOpacity() > 0);
}

// The lord (the opponent, who called) chooses first: when the player's own
// doubling buttons come, the lord's seat already shows the lord's choice,
// super double (a double over a bonus of 2); the player's seat shows none.
TEST_F(TwoHandsTest, TheLordChoosesFirstAndItsBadgeSitsOnItsSeat) {
  open();
  game->twoPlayer()->serverDoubles = true;
  press(waitFor(ActionCode::NoRob));
  auto b = waitFor(ddztwo::GameScene::kDoubleTag);
  ASSERT_TRUE(b);
  ASSERT_TRUE(badgeOf(kTwoOpponentSeat));
  EXPECT_EQ(picture(badgeOf(kTwoOpponentSeat)), "images/YouXi/game_btn_chaojijiabei.png");
  EXPECT_FALSE(badgeOf(kTwoLocalSeat));
  // The farmer's own double: the second result, no badge of its own kind on the wrong seat.
  press(b);
  advance(0.5);
  step();
  EXPECT_FALSE(badgeOf(kTwoLocalSeat));
}

// The call offers one let card and the call lets one: the offer and the rule agree.
TEST_F(TwoHandsTest, TheCallLetsTheOneCardItsButtonOffers) {
  shownChair = 0;  // the player holds the shown card and calls first
  open();
  auto call = waitFor(ActionCode::Call);
  ASSERT_TRUE(call);
  ASSERT_TRUE(v->labelRangPai);
  EXPECT_EQ(v->labelRangPai->getString(), "让对方1张牌");
  press(call);
  ASSERT_TRUE(runUntil([&] { return ctrl()->data.cLord >= 0; }, 10));
  EXPECT_EQ(ctrl()->robNum, 1);
  EXPECT_EQ(getInt(game->lastSent(gapAccount().guid, "pt_gc_two_lord_card_not"), "nLetNum"), 1);
}

// When the doubling clock runs out, its buttons go with the phase; the play
// buttons come alone.
TEST_F(TwoHandsTest, TheDoublingButtonsGoWhenItsClockRunsOut) {
  open();
  press(waitFor(ActionCode::NoRob));
  ASSERT_TRUE(waitFor(ddztwo::GameScene::kDoubleTag));
  const size_t before = game->requestCount("pt_cg_double_score_ack");
  ASSERT_TRUE(runUntil([&] { return !slotOf(*v, ddztwo::GameScene::kDoubleTag); }, 40));
  EXPECT_EQ(game->requestCount("pt_cg_double_score_ack"), before);  // the server's clock decided
  EXPECT_FALSE(slotOf(*v, ddztwo::GameScene::kNoDoubleTag));
  for (size_t i = 0; i < 4; ++i) {
    if (!v->slotButton[i]->isVisible()) continue;
    EXPECT_NE(picture(v->slotFace[i]), "images/YouXi/game_btn_chaojijiabei.png") << i;
    EXPECT_NE(picture(v->slotFace[i]), "images/YouXi/game_btn_jiabei.png") << i;
  }
}

// The lord chooses first: when its clock runs out, its buttons go as the farmer's turn starts.
TEST_F(TwoHandsTest, TheLordsDoublingButtonsGoWhenItsClockRunsOut) {
  shownChair = 0;
  open();
  press(waitFor(ActionCode::Call));
  ASSERT_TRUE(waitFor(ddztwo::GameScene::kDoubleTag));
  ASSERT_TRUE(runUntil([&] { return !slotOf(*v, ddztwo::GameScene::kDoubleTag); }, 40));
  // The farmer still thinks: the round runs, and nothing of the lord's choice is left to press.
  const auto* served = game->twoPlayer()->tableOf(gapAccount().guid);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->phase, ddzpeer::TwoPlayerPeer::Phase::Doubling);
  EXPECT_FALSE(slotOf(*v, ddztwo::GameScene::kNoDoubleTag));
}

// Nobody calls: the cards are dealt again and the client acknowledges the new deal.
TEST_F(TwoHandsTest, ADealDealtAgainIsAcknowledged) {
  shownChair = 0;
  adjustDeals = [](const Deal& d) {
    Deal weak = d;
    // The opponent holds no ace, two or joker: it never calls.
    weak.hands[1] = cardList({{7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2},
                              {11, 2}, {6, 2}, {6, 3}, {12, 2}, {13, 2}, {4, 3}});
    weak.bottom = cardList({{14, 0}, {14, 1}, {15, 0}});
    return std::vector<Deal>{weak, d};
  };
  open();
  press(waitFor(ActionCode::NoCall));
  ASSERT_TRUE(runUntil([&] { return game->sentCount(gapAccount().guid, "pt_gc_game_start_not") >= 2; }, 10));
  // Well inside the server's 20 s wait for the acknowledgement.
  EXPECT_TRUE(runUntil([&] { return game->requestCount("pt_cg_send_card_ok_ack") >= 2; }, 5));
  EXPECT_TRUE(waitFor(ActionCode::Call, 8));
}

// The doubling keys: N declines, Return doubles.
TEST_F(TwoHandsTest, TheDoublingPhaseAnswersItsKeys) {
  open();
  press(waitFor(ActionCode::NoRob));
  ASSERT_TRUE(waitFor(ddztwo::GameScene::kDoubleTag));
  const size_t before = game->requestCount("pt_cg_double_score_ack");
  key('n');
  ASSERT_TRUE(runUntil([&] { return game->requestCount("pt_cg_double_score_ack") > before; }, 2));
  EXPECT_EQ(getInt(game->lastRequest("pt_cg_double_score_ack"), "nScore"), 0);
  EXPECT_FALSE(slotOf(*v, ddztwo::GameScene::kDoubleTag));
  v->initDoubleButton(false);
  key('\r');
  ASSERT_TRUE(runUntil([&] { return game->requestCount("pt_cg_double_score_ack") > before + 1; }, 2));
  EXPECT_EQ(getInt(game->lastRequest("pt_cg_double_score_ack"), "nScore"), 2);
}

// A kick empties the opponent's seat: no backs and no count stay behind.
TEST_F(TwoHandsTest, AKickLeavesNoBacksOnTheEmptiedSeat) {
  open();
  ASSERT_TRUE(runUntil([&] { return v->otherPuKeLayer && !v->otherPuKeLayer->getChildren().empty(); }, 5));
  ASSERT_TRUE(game->twoPlayer()->kickFromTable(gapAccount().guid, "玩家乙"));
  ASSERT_TRUE(runUntil([&] { return v->otherPuKeLayer->getChildren().empty(); }, 3));
  EXPECT_EQ(v->playerPokeNumlabel->getString(), "");
}

// The lord's played row: exactly its last (right-most) card carries the landlord mark.
TEST_F(TwoHandsTest, TheLordsPlayedRowMarksItsLastCardOnly) {
  open();
  auto c = ctrl();
  int opponentChair = -1;
  for (int chair = 0; chair < 2; ++chair)
    if (c->S2C(chair) == kTwoOpponentSeat) opponentChair = chair;
  ASSERT_GE(opponentChair, 0);
  struct Case {
    const char* name;
    bool lord;
  };
  for (const Case& k : {Case{"lord", true}, Case{"farmer", false}}) {
    SCOPED_TRACE(k.name);
    c->data.cLord = k.lord ? opponentChair : 1 - opponentChair;
    Player* p = v->seat(kTwoOpponentSeat);
    p->OnPlayCardNot({{"cChairID", opponentChair}, {"vecCards", cardsToJson(cardList({{9, 1}, {9, 2}, {9, 3}, {4, 3}}))}});
    advance(1);
    const auto& row = p->play_card_->getChildren();
    ASSERT_EQ(row.size(), 4u);
    float rightmost = -1e9f;
    size_t last = 0;
    for (size_t i = 0; i < row.size(); ++i)
      if (row[i]->getPositionX() > rightmost) rightmost = row[i]->getPositionX(), last = i;
    for (size_t i = 0; i < row.size(); ++i) {
      auto card = std::dynamic_pointer_cast<CCardSprite>(row[i]);
      ASSERT_TRUE(card);
      const bool marked = card->cardMark && card->cardMark->isVisible();
      EXPECT_EQ(marked, k.lord && i == last) << i;
    }
  }
}

}  // namespace
}  // namespace twoclient

// ---- Nothing covers anything: the table's named pieces in each phase of a
// hand, at both window sizes, drawn apart from each other and on the screen.
namespace twoclient {
namespace {

struct Piece {
  std::string name;
  engine::Rect box;
};

class TwoLayoutTest : public ComposedTwoPlayerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  static engine::Rect worldBox(const engine::Node& n) {
    const engine::Rect b = n.getBoundingBox();
    const engine::Node* parent = n.getParent();
    if (!parent) return b;
    const engine::Vec2 lo = parent->convertToWorldSpace(b.origin);
    const engine::Vec2 hi = parent->convertToWorldSpace({b.getMaxX(), b.getMaxY()});
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
  }
  static engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    if (a.size.width <= 0) return b;
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  void add(std::vector<Piece>& out, const std::string& name, const engine::NodePtr& n) {
    if (!n || !n->isVisibleInTree() || n->getOpacity() == 0) return;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n); l && l->getString().empty()) return;
    const engine::Rect b = worldBox(*n);
    if (b.size.width <= 0 || b.size.height <= 0) return;
    out.push_back({name, b});
  }
  void addChildren(std::vector<Piece>& out, const std::string& name, const engine::NodePtr& parent) {
    if (!parent || !parent->isVisibleInTree()) return;
    engine::Rect all{0, 0, 0, 0};
    for (const auto& c : parent->getChildren())
      if (c->isVisible()) all = unite(all, worldBox(*c));
    if (all.size.width > 0) out.push_back({name, all});
  }
  // The pieces a player reads, where they are drawn now.
  std::vector<Piece> pieces() {
    std::vector<Piece> out;
    ddztwo::GameScene& t = *v;
    add(out, "turn clock", t.clock);
    add(out, "opponent's count", t.playerPokeNumlabel);
    add(out, "let information", t.robInfoLabel);
    add(out, "let offer", t.labelRangPai);
    for (int seat : {kTwoLocalSeat, kTwoOpponentSeat}) {
      Player* p = t.seat(seat);
      const std::string who = seat == kTwoLocalSeat ? "own " : "opponent's ";
      if (!p) continue;
      add(out, who + "tip", p->meTip);
      if (p->spriteimg && p->spriteimg->getParent()) {
        auto group = p->spriteimg->getParent();
        add(out, who + "badge", group->getChildByTag(ddztwo::GameScene::kBadgeTag));
        add(out, who + "head", t.outlet(seat == kTwoLocalSeat ? "btntouKuang0" : "btntouKuang2"));
      }
      addChildren(out, who + "played cards", p->play_card_);
    }
    addChildren(out, "opponent's backs", t.otherPuKeLayer);
    if (t.TwoTableView::nodeDiZhuPaiKuang) add(out, "bonus badge", t.TwoTableView::nodeDiZhuPaiKuang->getChildByTag(ddztwo::TwoTableView::kLordBonusTag));
    if (t.cLordCardNode)
      for (const auto& c : t.cLordCardNode->getChildren()) add(out, "bottom card", c);
    for (size_t i = 0; i < 4; ++i) add(out, "button " + std::to_string(i), t.slotButton[i]);
    add(out, "again button", t.btnNext);
    add(out, "higher-room button", t.btnChang);
    if (t.rootNode)
      for (const auto& c : t.rootNode->getChildren()) {
        auto s = std::dynamic_pointer_cast<engine::Sprite>(c);
        const std::string key = s && s->getTexture() ? s->getTexture()->key() : "";
        if (c->getTag() == 10001 && (key == "images/YouXi/jiesuan_ying.png" || key == "images/YouXi/jiesuan_shu.png"))
          add(out, "settlement title", c);
        if (c->getTag() == 1000 || std::dynamic_pointer_cast<engine::LabelAtlas>(c)) {
          if (c->getTag() != ddztwo::TwoTableView::kPendingTag) add(out, "score", c);
        }
      }
    add(out, "bottom-card frame", t.outlet("spriteDiPaiBg"));
    return out;
  }
  void check(const std::string& phase) {
    SCOPED_TRACE(phase);
    advance(0.6);
    step();
    const auto [w, h] = GetParam();
    shoot("two_layout_" + phase + "_" + std::to_string(w) + ".png");
    const engine::Size screen = engine::director().getVisibleSize();
    const std::vector<Piece> all = pieces();
    for (size_t i = 0; i < all.size(); ++i) {
      const engine::Rect& a = all[i].box;
      EXPECT_TRUE(a.getMinX() >= -0.5f && a.getMinY() >= -0.5f && a.getMaxX() <= screen.width + 0.5f &&
                  a.getMaxY() <= screen.height + 0.5f)
          << all[i].name << " leaves the screen: " << a.getMinX() << "," << a.getMinY() << " - " << a.getMaxX() << ","
          << a.getMaxY();
      for (size_t j = i + 1; j < all.size(); ++j) {
        // The bottom cards and their badge lie in their frame; the score labels are apart from each other by seat.
        const auto inFrame = [](const std::string& n) { return n == "bottom card" || n == "bonus badge"; };
        if ((inFrame(all[i].name) && all[j].name == "bottom-card frame") ||
            (inFrame(all[j].name) && all[i].name == "bottom-card frame"))
          continue;
        const engine::Rect& b = all[j].box;
        const bool overlap = a.getMinX() < b.getMaxX() - 0.5f && b.getMinX() < a.getMaxX() - 0.5f &&
                             a.getMinY() < b.getMaxY() - 0.5f && b.getMinY() < a.getMaxY() - 0.5f;
        EXPECT_FALSE(overlap) << all[i].name << " [" << a.getMinX() << "," << a.getMinY() << " " << a.getMaxX() << ","
                              << a.getMaxY() << "] and " << all[j].name << " [" << b.getMinX() << "," << b.getMinY()
                              << " " << b.getMaxX() << "," << b.getMaxY() << "]";
      }
    }
  }
  engine::ControlButtonPtr waitFor(int code, double seconds = 30) {
    engine::ControlButtonPtr b;
    runUntil([&] { return (b = slotOf(*v, code)) != nullptr; }, seconds);
    return b;
  }
  ddztwo::GameScene* v = nullptr;
};

TEST_P(TwoLayoutTest, NoTwoPiecesOverlapInAnyPhase) {
  screenWidth = GetParam().first;
  screenHeight = GetParam().second;
  v = openTable();
  ASSERT_TRUE(v);
  advance(Me::dealSeconds(17) + 0.5);
  check("deal");
  // Each seat's turn clock at its place.
  ClockRecord theirs;
  theirs.nSecond = 15;
  theirs.nPos = kTwoOpponentSeat;
  v->setClock(theirs);
  check("opponent_clock");
  ASSERT_TRUE(waitFor(ActionCode::NoRob));
  check("rob");
  press(slotOf(*v, ActionCode::NoRob));
  ASSERT_TRUE(waitFor(ddztwo::GameScene::kDoubleTag));
  advance(3);  // the bottom cards landed with their badge
  check("doubling");
  press(slotOf(*v, ddztwo::GameScene::kDoubleTag));
  // Play to the settlement; one look at the first own turn.
  bool looked = false;
  for (double t = 0; t < 400; t += 0.05) {
    if (v->aniResult && v->aniResult->isVisible()) break;
    if (slotOf(*v, ActionCode::Play)) {
      if (!looked) {
        looked = true;
        check("play");
      }
      key('h');
      key('\r');
      if (slotOf(*v, ActionCode::Play) && slotOf(*v, ActionCode::Pass)) key('p');
    } else if (slotOf(*v, ActionCode::Pass)) {
      key('p');
    }
    step();
  }
  ASSERT_TRUE(v->aniResult && v->aniResult->isVisible());
  advance(2.5);
  check("settlement");
  // The next hand, and a reconnect in its middle.
  press(v->btnNext);
  ASSERT_TRUE(waitFor(ActionCode::NoRob) || waitFor(ActionCode::Call));
  const size_t snapshots = game->sentCount(gapAccount().guid, "pt_gc_two_complete_data_not");
  ASSERT_TRUE(game->twoPlayer()->dropLink(gapAccount().guid));
  ASSERT_TRUE(runUntil([&] { return game->sentCount(gapAccount().guid, "pt_gc_two_complete_data_not") > snapshots; }, 20));
  check("reconnect");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwoLayoutTest, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace twoclient
