// Coins after a lost hand: the stay-or-leave check, the bankruptcy check
// with the relief grant of the local lobby server, a refused relief and the
// purchase offer when no relief is left.
#include "tablectrl/TableCtrlFixture.h"
#include "support/TestShop.h"

namespace tablectrl {
namespace {

using ddzpeer::GamePeer;

// The landlord holds every three to seven (the bottom brings three of the
// sevens); the farmers hold everything higher, so the landlord never wins a trick.
GamePeer::Deal hopelessLandlord() {
  GamePeer::Deal d;
  for (int v = kValueThree; v <= 7; ++v)
    for (int c = 0; c < 4; ++c) (v == 7 && c > 0 ? d.bottom : d.hands[0]).push_back(CCard{c, v, 0});
  std::vector<CCard> high;
  for (int v = 8; v <= kValueTwo; ++v)
    for (int c = 0; c < 4; ++c) high.push_back(CCard{c, v, 0});
  high.push_back(CCard{0, kValueJoker, 0});
  high.push_back(CCard{1, kValueJoker, 0});
  d.hands[1].assign(high.begin(), high.begin() + 17);
  d.hands[2].assign(high.begin() + 17, high.end());
  d.firstCaller = 0;
  return d;
}

class BankruptcyTest : public TableCtrlTest {};

TEST_F(BankruptcyTest, LostHandThenReliefGrantedOnceThenBankruptBox) {
  loginLobby(/*lobbyCoins=*/1500, /*reliefTimes=*/1);
  GamePeer::Options o;
  o.baseBet = 100;
  makeOnline(o, /*coins=*/1500, /*roomMin=*/1000);
  peer->scriptDeal(hopelessLandlord());
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return settled(); }, 3000));
  EXPECT_EQ(ctrl->data.cLord, 0);
  // The server's coin notice reached the seat, and through it the lobby's record.
  ASSERT_TRUE(stepUntil([&] { return lobby->user().record()["ply_lobby_data_"]["money_"] != 1500; }));
  const int64_t coins = getInt64(lobby->user().record()["ply_lobby_data_"], "money_");
  EXPECT_LT(coins, 1000);
  EXPECT_FALSE(isWinningScore(getInt64(session->result["vecUserResult"][0], "nScore")));

  // Below the room's minimum and below 1000: no leaving for coins, the relief instead.
  ctrl->checkBuZhu();
  EXPECT_EQ(host->count("goBackToMain"), 0u);
  lobbyPeer->account(guid())->money = coins;  // the lobby server's view of the same player
  EXPECT_TRUE(ctrl->checkPochan());
  EXPECT_FALSE(session->isreqJiuJi);
  ASSERT_TRUE(stepUntil([&] { return host->count("messageBox") == 1; }));
  EXPECT_EQ(host->last("messageBox")->args, (Json{"系统已经向您发放了1000救济金币,希望您再接再厉", "提示"}));
  EXPECT_EQ(appHost->coinBursts, 1);
  EXPECT_EQ(lobby->playerFacts().reliefTimes(), 0);

  // Broke again: the relief of this session is used up, so the bankrupt box leads to the lobby.
  lobby->playerFacts().setReliefTimes(1);
  lobby->user().setCoins(300);
  EXPECT_TRUE(ctrl->checkPochan());
  ASSERT_EQ(host->count("confirmBox"), 1u);
  EXPECT_EQ(host->last("confirmBox")->args[0], "很遗憾你已经破产了，去大厅领取免费金币吧！");
  EXPECT_TRUE(lobby->sceneState().brokeToLobby());
  host->lastBox.onConfirm();
  EXPECT_EQ(host->count("goBackToMain"), 1u);
}

TEST_F(BankruptcyTest, RefusedReliefFallsBackAndNoReliefOffersCoins) {
  testutil::TestShop shop(lobby);  // the quick pay opens the shop's pack pop-up
  loginLobby(/*lobbyCoins=*/500, /*reliefTimes=*/2);
  GamePeer::Options o;
  makeOnline(o, 500, 1000);
  autoPlay = false;
  joinTable();
  // The lobby server refuses (it sees enough coins): the check runs again and shows the box.
  lobbyPeer->account(guid())->money = 5000;
  EXPECT_TRUE(ctrl->checkPochan());
  ASSERT_TRUE(stepUntil([&] { return host->count("confirmBox") == 1; }));
  EXPECT_EQ(appHost->coinBursts, 0);

  // No relief left: the coin purchase offer.
  lobby->playerFacts().setReliefTimes(0);
  EXPECT_TRUE(ctrl->checkPochan());
  EXPECT_EQ(shop.quickPayCount(Json{0, 3}), 1u);  // the lobby's quick pay of an unknown amount from a table

  // Coins between 1000 and the room's minimum leave the table; enough coins do nothing.
  session->curSocketConfigList["min_money_"] = 2000;
  lobby->user().setCoins(1500);
  EXPECT_FALSE(ctrl->checkPochan());
  ctrl->checkBuZhu();
  EXPECT_EQ(host->count("goBackToMain"), 1u);
}

}  // namespace
}  // namespace tablectrl
