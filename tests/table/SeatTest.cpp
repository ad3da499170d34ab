// A seat: tips and their timed hide, the opponent's counter and alarm, played
// rows, VIP looks, names and coins, chat faces and phrases, head pictures.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "TableFixture.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/UrlTable.h"
#include "support/LocalHttpServer.h"

using namespace engine;

namespace {

// Seats come from makeSeat or makeMe, and nothing moves until advance steps the virtual clock. An
// expectation placed right after a call therefore sees the starting state of an animation, and one
// placed after advance sees a later state.
class SeatTest : public TableTest {};

// Returns the file name at the end of the texture key. A key without a slash comes back whole,
// because npos + 1 wraps to 0.
std::string textureOf(const SpritePtr& s) {
  const std::string& k = s->getTexture()->key();
  return k.substr(k.rfind('/') + 1);
}

// Lists the played cards in child order. A child of another type would give a null entry, so
// callers may dereference the entries only while the row holds nothing but card sprites.
std::vector<CCardSpritePtr> rowOf(const Player& p) {
  std::vector<CCardSpritePtr> out;
  for (auto& n : p.play_card_->getChildren()) out.push_back(std::dynamic_pointer_cast<CCardSprite>(n));
  return out;
}

// Counts direct children only, adding 1 for each comparison that holds. Grandchildren are not
// searched.
int countOnLayer(const NodePtr& layer, int z) {
  int n = 0;
  for (auto& c : layer->getChildren()) n += c->getZOrder() == z;
  return n;
}

}  // namespace

TEST_F(SeatTest, TipsShowTheirImageAndSoundAndHideAfterThreeSeconds) {
  auto right = makeSeat(1);
  auto mine = makeMe();
  struct Case {
    int code;
    const char* image;
    int sound;       // on an opponent; -1 none
    float startScale;
  };
  // Starting scale of the tips that pop up, about 0.489. They grow from there to the resting scale
  // of 0.591, which the other tips have from the start.
  const float pop = 0.591f * 1.4f * 0.591f;
  const Case cases[] = {
      // Every call code shows the one call of the table, the 3-point call.
      {1, "game_pic_bujiao.png", 24, 0.591f},  {2, "game_pic_3fen.png", 23, pop},
      {3, "game_pic_3fen.png", 23, pop},       {4, "game_pic_3fen.png", 23, pop},
      {6, "game_pic_3fen.png", 23, pop},       {5, "game_pic_bujiao.png", 26, 0.591f},
      {7, "game_pic_buqiang.png", 32, 0.591f}, {8, "game_pic_qiangdizhu.png", 31, pop},
      {9, "game_pic_buchu.png", 25, 0.591f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The sound check below compares the whole list, so sounds from the previous case must go
    // first.
    host->audioIds.clear();
    right->ShowTips(c.code);
    EXPECT_TRUE(right->meTip->isVisible());
    EXPECT_EQ(textureOf(right->meTip), c.image);
    // Read before any frame runs, so this is the scale at which the animation begins and not the
    // one it settles at.
    EXPECT_FLOAT_EQ(right->meTip->getScale(), c.startScale);
    EXPECT_EQ(host->audioIds, std::vector<int>{c.sound});
    // 2.9 s is 174 frames, and the 0.2 s below adds 12. The tip is thus checked at 2.9 s and at
    // 3.1 s, on either side of the hide at 3 s.
    advance(2.9);
    EXPECT_TRUE(right->meTip->isVisible());
    EXPECT_FLOAT_EQ(right->meTip->getScale(), 0.591f);
    advance(0.2);
    EXPECT_FALSE(right->meTip->isVisible());
  }
  // The local seat's pass shows without a sound.
  host->audioIds.clear();
  mine->ShowTips(9);
  EXPECT_TRUE(mine->meTip->isVisible());
  EXPECT_TRUE(host->audioIds.empty());
  // Any other code hides the tip.
  mine->ShowTips(0);
  EXPECT_FALSE(mine->meTip->isVisible());
}

TEST_F(SeatTest, ReadyMarkIsNotHiddenByAnOlderTip) {
  auto left = makeSeat(2);
  // A visible tip: the ready mark changes nothing.
  left->ShowTips(1);
  // Code 12 is the ready mark. It gives way to a tip that is still showing, so the image stays
  // that of code 1.
  left->ShowTips(12);
  EXPECT_EQ(textureOf(left->meTip), "game_pic_bujiao.png");

  // The tip is hidden (a new round) before its 3 s are up; the ready mark
  // shown next stays up past the older tip's timer.
  advance(1);
  // Hides the tip 1 s into its 3 s. A timer left running would fire 2 s from here and take the
  // ready mark down with it.
  left->ReInitCard();
  left->ShowTips(12);
  EXPECT_TRUE(left->meTip->isVisible());
  EXPECT_EQ(textureOf(left->meTip), "game_pic_zhunbei.png");
  EXPECT_FLOAT_EQ(left->meTip->getScale(), 0.1f);
  // Goes well past the 2 s that the first tip had left, and also lets the ready mark grow from 0.1
  // to its full scale.
  advance(5);
  EXPECT_TRUE(left->meTip->isVisible());
  EXPECT_FLOAT_EQ(left->meTip->getScale(), 0.591f);
  EXPECT_TRUE(host->audioIds.size() == 1);  // the call tip's sound only
}

TEST_F(SeatTest, CounterAndLowCardAlarm) {
  auto right = makeSeat(1);
  // The counter is found by tag 1 under the card back. The assertion after the cast stops the test
  // before a null label could be used.
  auto counter = std::dynamic_pointer_cast<LabelAtlas>(right->cardback->getChildByTag(1));
  ASSERT_TRUE(counter);
  right->RefreshCard(handOf(3));
  EXPECT_EQ(counter->getString(), "3");
  EXPECT_FALSE(right->cardAlarm);
  // The alarm begins at two cards: three cards above leave it unset, and two create it.
  right->RefreshCard(handOf(2));
  ASSERT_TRUE(right->cardAlarm);
  // This second reference keeps the node alive after the seat drops its own, so the last check can
  // still ask whether it has a parent.
  auto alarm = right->cardAlarm;
  EXPECT_EQ(alarm->getPosition(), Vec2(-24, 18));
  EXPECT_FLOAT_EQ(alarm->getScale(), 0.7f);
  right->RefreshCard(handOf(1));
  right->RefreshCard({});
  // Going from two cards to one and then to none keeps the same node. The alarm is neither rebuilt
  // nor sounded again, which the single sound 42 below confirms.
  EXPECT_EQ(right->cardAlarm, alarm);
  EXPECT_EQ(std::count(host->audioIds.begin(), host->audioIds.end(), 42), 1);
  EXPECT_EQ(counter->getString(), "0");
  EXPECT_TRUE(right->cardback->isVisible());
  right->clearDesk();
  EXPECT_FALSE(right->cardAlarm);
  EXPECT_FALSE(alarm->getParent());
}

TEST_F(SeatTest, PlayedRowsOfEachSeat) {
  auto mine = makeMe();
  auto right = makeSeat(1);
  auto left = makeSeat(2);
  // The start is the first card's place relative to play_card_, and step is the distance from one
  // card to the next.
  struct Case {
    Player* seat;
    int cards;
    Vec2 start;
    float step, scale;
  };
  // The own row starts further left as it grows, by half of (n - 1) * 40 + 256: one card gives
  // -128, five give -(160 + 256) / 2 = -208.
  const Case cases[] = {
      {mine.get(), 1, {-128, 0}, 67.6f, 0.9f},
      {mine.get(), 5, {-(4 * 40 + 256) / 2.0f, 0}, 67.6f, 0.9f},
      {right.get(), 10, {-616, -50}, 42.25f, 0.5f},
      {left.get(), 4, {0, -50}, 42.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    std::vector<CCard> cards = handOf(c.cards);
    std::reverse(cards.begin(), cards.end());  // the row sorts them again
    Json play{{"vecCards", Json::array()}};
    for (auto& cd : cards) {
      play["vecCards"].push_back({{"m_nValue", cd.m_nValue}, {"m_nColor", cd.m_nColor}, {"m_nCard_Baovalue", 0}});
    }
    c.seat->OnPlayCardNot(play);
    auto row = rowOf(*c.seat);
    // The own seat plays one card and then five. If the second play did not replace the first, six
    // children would be found here.
    ASSERT_EQ(row.size(), size_t(c.cards));
    // Before the first frame the cards are parked far outside the stage, and each is brought to
    // its place later.
    EXPECT_EQ(row[0]->getPosition(), Vec2(-9800, -9800));
    // The wait grows by 0.1 s a card: five cards get 0.65 s or 39 frames, ten get 1.15 s or 69
    // frames.
    advance(0.1 * c.cards + 0.15);
    for (int k = 0; k < c.cards; ++k) {
      // handOf lists cards in the order the row should show, so card k of the row is compared with
      // card k of a fresh hand.
      EXPECT_EQ(row[size_t(k)]->getCardValue(), handOf(c.cards)[size_t(k)]) << k;
      EXPECT_NEAR(row[size_t(k)]->getPositionX(), c.start.x + k * c.step, 1e-2) << k;
      EXPECT_NEAR(row[size_t(k)]->getPositionY(), c.start.y, 1e-2) << k;
      EXPECT_FLOAT_EQ(row[size_t(k)]->getScale(), c.scale);
    }
  }
  // Rows live on the root node at depth 2; an empty play clears the row.
  EXPECT_EQ(right->play_card_->getZOrder(), 2);
  EXPECT_EQ(mine->play_card_->getPosition(), Vec2(960, 384.9f));
  EXPECT_EQ(right->play_card_->getPosition(), Vec2(1560, 620));
  right->OnPlayCardNot(Json{{"vecCards", Json::array()}});
  EXPECT_EQ(right->play_card_->getChildrenCount(), 0u);
}

TEST_F(SeatTest, PlayedRowSortsWildCardsAsTheirValueAndMarksTheLandlord) {
  auto left = makeSeat(2);
  // The landlord's number equals this seat's direction, which is what makes the row carry a
  // landlord mark.
  host->landlord = 2;
  left->GetPlayCards().SetBaoValue(5);
  // 9 8 (wild 5 as 8) 7 6: a straight with the wild card in its place.
  left->OnPlayCardNot(Json{{"vecCards",
                            {{{"m_nValue", 5}, {"m_nColor", 3}, {"m_nCard_Baovalue", 8}},
                             {{"m_nValue", 9}, {"m_nColor", 0}},
                             {{"m_nValue", 7}, {"m_nColor", 1}},
                             {{"m_nValue", 6}, {"m_nColor", 2}},
                             {{"m_nValue", 10}, {"m_nColor", 0}},
                             "no card"}}});
  // The text entry is skipped with one log line and the other five records still make a row. Four
  // of those have no m_nCard_Baovalue, so that field is optional.
  EXPECT_EQ(countLogs("card record left out"), 1);
  auto row = rowOf(*left);
  ASSERT_EQ(row.size(), 5u);
  // The wild card keeps its own value 5 but sorts as 8, between 9 and 7. Only shownValue gives the
  // 8.
  const int values[] = {10, 9, 5, 7, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(row[i]->getCardValue().m_nValue, values[i]) << i;
  EXPECT_EQ(row[2]->shownValue(), 8);
  // The mark goes on the last card of the row alone, here index 4.
  EXPECT_TRUE(row[4]->cardMark);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(row[i]->cardMark);
}

TEST_F(SeatTest, VipLooks) {
  auto right = makeSeat(1);
  struct Case {
    int level;
    bool badge;
    const char* badgeImage;
    Color3B name;
    const char* frame;
  };
  const Color3B yellow(255, 234, 0), white(255, 255, 255);
  const Case cases[] = {
      {0, false, "", white, "lobby_pic_touxiangkuang.png"},
      {2, true, "viplbl2.png", white, "lobby_pic_touxiangkuang.png"},
      {3, true, "viplbl3.png", yellow, "lobby_pic_touxiangkuang.png"},
      {6, true, "viplbl6.png", yellow, "lobby_pic_touxiangkuang1.png"},
      {8, true, "viplbl8.png", yellow, "lobby_pic_touxiangkuang2.png"},
      {12, true, "viplbl10.png", yellow, "lobby_pic_touxiangkuang3.png"},
      {-4, false, "", white, "lobby_pic_touxiangkuang.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // One seat runs through all levels, so each call must also undo the look of the level before.
    // Level 12 uses the badge of level 10, and -4 looks like level 0 and is logged once.
    right->RefreshVip(c.level);
    EXPECT_EQ(right->spriteVip->isVisible(), c.badge);
    if (c.badge) {
      EXPECT_EQ(textureOf(right->spriteVip), c.badgeImage);
    }
    EXPECT_EQ(right->labelPlayername->getColor(), c.name);
    auto bg = right->btntouKuang->getBackgroundSpriteForState(ControlState::Normal);
    ASSERT_TRUE(bg);
    const std::string key = bg->getSpriteFrame()->texture()->key();
    EXPECT_EQ(key.substr(key.rfind('/') + 1), c.frame);
  }
  EXPECT_EQ(countLogs("below 0"), 1);

  // With the store-review edition the badge stays hidden; frame and colour follow the level.
  for (const char* edition : {"checkapple", "novip"}) {
    // Each switch is set alone, so either one must be enough to hide the badge.
    host->switches = {edition};
    right->RefreshVip(7);
    EXPECT_FALSE(right->spriteVip->isVisible()) << edition;
    EXPECT_EQ(right->labelPlayername->getColor(), yellow);
    EXPECT_EQ(right->btntouKuang->getBackgroundSpriteForState(ControlState::Normal)->getSpriteFrame()->texture()->key().find("touxiangkuang2") != std::string::npos, true);
  }
  // The switches must be off again, or the badge expected for the record below would stay hidden.
  host->switches.clear();

  // The record's level is read when no level is given.
  right->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 5}, {"nickname_", "x"}, {"ply_vip_", {{"level_", "9"}}}}));
  // The level arrives as the text "9" and is still read as a number.
  EXPECT_TRUE(right->spriteVip->isVisible());
  EXPECT_EQ(textureOf(right->spriteVip), "viplbl9.png");
}

TEST_F(SeatTest, NamesCoinsAndMatches) {
  auto mine = makeMe();
  auto right = makeSeat(1);
  // Hidden by hand so that the visibility check below can pass only if the own seat's setUserData
  // shows it.
  right->nodeimg->setVisible(false);
  host->robot = true;
  auto record = std::make_shared<Json>(Json{{"ply_guid_", 77}, {"nickname_", "一二三四五六七八九十"}, {"money_", 5000}});
  mine->setUserData(record);
  // The limit is seven characters, not bytes: these seven take 21 bytes in UTF-8, while the Latin
  // name below is cut after seven bytes.
  EXPECT_EQ(mine->labelPlayername->getString(), "一二三四五六七");
  EXPECT_EQ(mine->lableUsericonmoney->getString(), "5000");
  // Compares pointers, not contents. The seat holds the same object, so changeMoney below writes
  // through to the caller's record.
  EXPECT_EQ(mine->getPlyData(), record);  // the controller's own record
  EXPECT_TRUE(right->nodeimg->isVisible());  // the local player's arrival shows the opponents' heads

  host->robot = false;
  mine->changeMoney(7300);
  EXPECT_EQ((*record)["money_"], 7300);
  EXPECT_EQ(mine->lableUsericonmoney->getString(), "7300");
  EXPECT_EQ(host->lobbyMoney, 7300);
  mine->RefreshName("abcdefghij");
  EXPECT_EQ(mine->labelPlayername->getString(), "abcdefg");
  // Only the label is cut. The lobby receives the full name.
  EXPECT_EQ(host->lobbyName, "abcdefghij");

  // In a match an opponent's coins change nothing; the own label shows the amount.
  host->match = true;
  auto theirs = std::make_shared<Json>(Json{{"ply_guid_", 8}, {"money_", 100}});
  // Assigned directly, because setUserData would also refresh the widgets and the head picture.
  right->player_attr_ = theirs;
  right->changeMoney(900);
  EXPECT_EQ((*theirs)["money_"], 100);
  mine->changeMoney(42);
  EXPECT_EQ(mine->lableUsericonmoney->getString(), "42");
  // In a match the label and the record part ways: the label shows 42 while the record keeps 7300.
  EXPECT_EQ((*record)["money_"], 7300);

  mine->PlayerLeave();
  EXPECT_FALSE(mine->labelPlayername->isVisible());
  EXPECT_FALSE(mine->spriteHeadImg->isVisible());
  // After leaving, the seat holds an empty record and not a null one, so it can be dereferenced.
  EXPECT_TRUE(mine->getPlyData()->empty());
}

TEST_F(SeatTest, ChatFacesPhrasesAndTheSeatLock) {
  auto right = makeSeat(1);
  auto left = makeSeat(2);
  NodePtr layer = host->gameLayer();
  // Faces are added to the game layer and phrases to the root node, so each has its own base
  // count.
  const size_t base = layer->getChildrenCount();
  right->onChatNot(SeatData::CHAT_TYPE_ANI, "ANI_CHAT3");
  EXPECT_TRUE(right->is_play_ani_);
  EXPECT_EQ(layer->getChildrenCount(), base + 1);
  right->onChatNot(SeatData::CHAT_TYPE_ANI, "ANI_CHAT5");  // within 2.5 s: dropped
  EXPECT_EQ(layer->getChildrenCount(), base + 1);
  left->onChatNot(SeatData::CHAT_TYPE_ANI, "ANI_CHAT5");  // another seat: at once
  EXPECT_EQ(layer->getChildrenCount(), base + 2);
  // 2.6 s is just past the 2.5 s lock, and both faces have removed themselves by then.
  advance(2.6);
  EXPECT_FALSE(right->is_play_ani_);
  EXPECT_EQ(layer->getChildrenCount(), base);

  // A face that the table lacks shows nothing and leaves the seat free.
  right->onChatNot(SeatData::CHAT_TYPE_PAY_ANI, "PAY_CHAT2");  // face 21
  EXPECT_FALSE(right->is_play_ani_);
  EXPECT_EQ(layer->getChildrenCount(), base);
  // This is the largest 32-bit int, so adding any offset to reach a face number would overflow. It
  // has to be refused and logged.
  right->onChatNot(SeatData::CHAT_TYPE_PAY_ANI, "PAY_CHAT2147483647");
  EXPECT_EQ(countLogs("out of range"), 1);
  right->onChatNot(SeatData::CHAT_TYPE_ANI, "ANI_CHAT1");
  EXPECT_TRUE(right->is_play_ani_);

  // Phrases: the text over the seat and its voice; unknown numbers and bad texts do nothing.
  host->audioIds.clear();
  right->player_attr_ = std::make_shared<Json>(Json{{"nickname_", "小王"}});
  const size_t rootBase = host->root->getChildrenCount();
  right->onChatNot(SeatData::CHAT_TYPE_TXT, "TXT_CHAT2");
  EXPECT_EQ(host->audioIds, std::vector<int>{1});
  ASSERT_EQ(host->root->getChildrenCount(), rootBase + 1);
  EXPECT_EQ(countOnLayer(host->root, SeatData::chatContent), 1);
  right->onChatNot(SeatData::CHAT_TYPE_TXT, "TXT_CHAT9");
  right->onChatNot(SeatData::CHAT_TYPE_TXT, "TXT_CHATx1");
  // The seat is still locked by the face started above, yet this text is logged, so the number is
  // read before the lock is looked at.
  right->onChatNot(SeatData::CHAT_TYPE_ANI, "short");
  EXPECT_EQ(host->audioIds.size(), 1u);
  // The two are "TXT_CHATx1" and "short". "TXT_CHAT9" has a readable number without a phrase and
  // does not count here.
  EXPECT_EQ(countLogs("chat number unreadable"), 2);
  advance(3.1);
  EXPECT_EQ(countOnLayer(host->root, SeatData::chatContent), 0);
  right->onChatNot(SeatData::CHAT_TYPE_INPUT, "INP_CHAT1");
  EXPECT_EQ(host->boxes, std::vector<std::string>{"该功能还没有开放"});
}

TEST_F(SeatTest, PlayAnimationsRunAndLeave) {
  auto right = makeSeat(1);
  const size_t base = host->root->getChildrenCount();
  for (int kind : {SeatData::ANI_ZHADAN, SeatData::ANI_SHUNZI, SeatData::ANI_LIANDUI, SeatData::ANI_HUOJIAN,
                   SeatData::ANI_FEIJI}) {
    // No frame runs between the calls, so all five animations are on the root together when they
    // are counted.
    right->PlayAni(kind);
  }
  right->PlayAni(3);  // not a play animation
  EXPECT_EQ(countOnLayer(host->root, SeatData::aniZOrder), 5);
  // Sounds are listed in call order. A sixth entry would mean that kind 3 had played one.
  EXPECT_EQ(host->audioIds, (std::vector<int>{10, 17, 33, 19, 15}));
  advance(2.3);
  EXPECT_EQ(host->root->getChildrenCount(), base);
}

namespace {

// Answers user lookups with whatever body and status hold when the request arrives, so a test can
// change them between requests, and keeps the last uids it was asked for.
class UserService : public testsupport::LocalHttpServer {
 public:
  UserService() {
    svr.Get("/batch", [this](const httplib::Request& req, httplib::Response& res) {
      asked = req.get_param_value("uids");
      res.status = status;
      res.set_content(body, "application/json");
    });
    // Started after the route is registered, so that the first request already finds it.
    start();
  }
  std::string asked, body;
  int status = 200;
};

using RecordingLoader = testutil::RecordingHeadImageLoader;

}  // namespace

TEST_F(SeatTest, OpponentHeadPictureComesFromTheUserService) {
  UserService service;
  // The URL table outlives this test, so its entry is kept here and put back at the end.
  const std::string saved = URL.value("USERBATCH", "");
  URL["USERBATCH"] = service.url("/batch?uids={uids}");
  RecordingLoader loader;
  host->loader = &loader;
  auto right = makeSeat(1);
  auto ask = [&](const std::string& body, int status) {
    service.body = body;
    service.status = status;
    // The id needs more than 32 bits, so a narrowed id would show up in the uids the service
    // records.
    right->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 123456789012LL}, {"nickname_", "p"}}));
    // Drives the client until no request is active. Without this the expectations would run before
    // the reply had been handled.
    ASSERT_TRUE(platform::httpClient().driveUntil([] { return platform::httpClient().activeCount() == 0; }));
  };

  ask(R"({"list":[{"face":"https://img.example/h.png"}]})", 200);
  EXPECT_EQ(service.asked, "123456789012");
  EXPECT_EQ(right->headimage_, "https://img.example/h.png");
  EXPECT_EQ(loader.addresses, std::vector<std::string>{"https://img.example/h.png"});

  // Only http and https addresses are fetched.
  ask(R"({"list":[{"face":"file:///etc/passwd"}]})", 200);
  EXPECT_EQ(loader.addresses.size(), 1u);
  EXPECT_EQ(countLogs("no local file and no http(s) address"), 1);
  EXPECT_EQ(textureOf(right->spriteHeadImg), "game_pic_morentouxiang.png");

  // No usable reply changes nothing.
  right->headimage_ = "kept";
  // The body alone would be usable, so it is the status 500 that rules this reply out.
  ask(R"({"list":[{"face":"http://x/y.png"}]})", 500);
  ask(R"({"list":[]})", 200);
  ask("not json", 200);
  EXPECT_EQ(right->headimage_, "");  // setUserData starts over
  EXPECT_EQ(loader.addresses.size(), 1u);
  // The loader is a local object and the host outlives the test body, so the pointer is cleared
  // before the loader goes.
  host->loader = nullptr;
  URL["USERBATCH"] = saved;
}

TEST_F(SeatTest, OfflineHeadPicturesAreLocal) {
  host->robot = true;
  auto left = makeSeat(2);
  // Offline the id becomes part of a file path, as 3 gives images/YouXi/3.png below. An id that is
  // not a number must leave the path empty.
  left->setUserData(std::make_shared<Json>(Json{{"ply_guid_", "../../etc/x"}}));
  EXPECT_EQ(countLogs("player id is no number"), 1);
  EXPECT_EQ(left->headimage_, "");
  left->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 3}}));
  EXPECT_EQ(left->headimage_, "images/YouXi/3.png");
  // Not shipped: the default head, without a download.
  EXPECT_EQ(textureOf(left->spriteHeadImg), "game_pic_morentouxiang.png");
  const auto dir = std::filesystem::temp_directory_path() / ("ddz_table_seat_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Points the process-wide defaults at a file in a folder of this process, so the value set below
  // stays apart from other runs.
  platform::userDefaults().loadFrom((dir / "UserDefault.json").string());
  auto mine = makeMe();
  platform::userDefaults().setString("ply_face_", kDefaultHeadImage);
  mine->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 1}}));
  // The own seat takes its picture from the stored ply_face_ and not from its id, which would give
  // images/YouXi/1.png.
  EXPECT_EQ(mine->headimage_, kDefaultHeadImage);
  // Later tests share this store, so it is reset, and that happens before the folder holding its
  // file is removed.
  platform::userDefaults().reset();
  std::filesystem::remove_all(dir);
}
