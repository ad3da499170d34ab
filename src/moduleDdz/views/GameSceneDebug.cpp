// The table effects the debug panel of test builds shows on the table page.
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/util/Log.h"

void GameScene::debugShowGameTip(const std::string& text) { ShowGameTip(text); }

void GameScene::debugDiZhuDiPai(bool show) {
  createDiZhuDiPai();
  if (show && nodeDiZhuPaiKuang) nodeDiZhuPaiKuang->setVisible(true);
  if (show && cLordCardNode) cLordCardNode->setVisible(true);
}

void GameScene::debugRoundTasks(int finished) {
  if (auto s = getLogic()) s->roundTaskFinishNum = finished;
  initRoundTasknum();
}

void GameScene::debugDouble() {
  auto c = getCtrller();
  showDouble((c ? c->nDouble : 1) * 2, 2);
}

void GameScene::debugGameResult(const Json& notice) { OnGameResult(notice, std::nullopt); }

void GameScene::debugSideMenu() {
  for (const auto& node : {nodeSide, nodeListTask})
    if (node) node->setVisible(true);
}

bool GameScene::debugSeat(int number, SeatEffect effect, int n, const std::string& text) {
  // Seat 1 is the own seat (direction 0).
  Player* p = seat(number - 1);
  if (!p) return false;
  switch (effect) {
    case SeatEffect::ChatContent: p->OnShowChatContent(text); break;
    case SeatEffect::ChatNot: p->onChatNot(n, text); break;
    case SeatEffect::CardAlarm: p->showCardAlarm(); break;
    // The table marks a seat's double with its chat bubble.
    case SeatEffect::JiaBei: p->OnShowChatContent(n >= 4 ? "超级加倍" : "加倍"); break;
    case SeatEffect::Bomb: p->PlayAni(n); break;
  }
  return true;
}
