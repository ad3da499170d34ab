/*
 * Connects the table view to its controller and registers the game's pages. The view asks its
 * questions and sends its actions through the GameSceneActions interface; the adapter here
 * forwards each call to the controller for as long as that exists. When the controller is gone, a
 * question gets a neutral answer such as false, 0, -1, null or an empty value, and an action does
 * nothing.
 */
#include "moduleDdz/views/DdzViews.h"

#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleTable/views/TablePanels.h"
#include "qapFW/ui/BasePage.h"

namespace {

// The table view's questions and actions, answered by the table controller.
class CtrllerTableActions : public GameSceneActions {
 public:
  // Holds the controller weakly, so an adapter kept by the view does not keep the controller
  // alive.
  explicit CtrllerTableActions(std::weak_ptr<GameSceneCtrller> c) : c_(std::move(c)) {}

  bool isGameStart() override { return with([](auto& c) { return c.is_game_start(); }, false); }
  void setGameStart(bool on) override { with([on](auto& c) { c.set_is_game_start(on); }); }
  bool isAuto() override { return with([](auto& c) { return c.is_auto_; }, false); }
  int noteCardsNum() override { return with([](auto& c) { return int(c.noteCardsNum); }, 0); }
  int useNoteCards() override { return with([](auto& c) { return c.useNoteCards; }, 0); }
  std::vector<CCard> lordCards() override { return with([](auto& c) { return c.data.cLordCard; }, std::vector<CCard>{}); }
  CCard laiziCard() override { return with([](auto& c) { return c.data.cLaiziCard; }, CCard{}); }
  int baoValue() override { return with([](auto& c) { return c.data.nBaoValue; }, 0); }
  Json taskItem() override { return with([](auto& c) { return c.data.task_item_; }, Json::object()); }
  std::string offlineGuid() override { return with([](auto& c) { return c.data.ply_guid_; }, std::string()); }
  // Read from a static member, so this answer does not depend on the controller being there.
  int goodCardIndex() override { return GameSceneData::index; }
  int landlordSeat() override {
    // The stored landlord is converted with S2C before the view gets it; a negative value means no
    // landlord yet and skips the conversion.
    return with([](auto& c) { return c.data.cLord < 0 ? -1 : c.S2C(c.data.cLord); }, -1);
  }
  Player* findPlayerByChairID(int chair) override {
    return with([chair](auto& c) { return c.FindPlayerByChairID(chair); }, static_cast<Player*>(nullptr));
  }
  void setSeats(const SeatArray<std::shared_ptr<Player>>& seats) override {
    with([&seats](auto& c) { c.data.players_ = seats; });
  }
  void setIsRobot(int isRobot) override { with([isRobot](auto& c) { c.is_robot = isRobot; }); }
  AudioCtrller* audio() override {
    // A typed null, because with() takes its return type from the fallback argument.
    AudioCtrller* none = nullptr;
    return with([](auto& c) { return c.audio.get(); }, none);
  }

  void sendCardokAck() override { with([](auto& c) { c.sendCardokAck(); }); }
  void sendCallSoces(int score) override { with([score](auto& c) { c.sendCallSoces(score); }); }
  void sendRobLord(int rob) override { with([rob](auto& c) { c.sendRobLord(rob); }); }
  void sendNoCard() override { with([](auto& c) { c.sendNoCard(); }); }
  void callTips() override { with([](auto& c) { c.callTips(); }); }
  void CheckSelect() override { with([](auto& c) { c.CheckSelect(); }); }
  void autoReq(int on) override { with([on](auto& c) { c.pt_cg_auto_req_send(on); }); }
  void reInit() override { with([](auto& c) { c.reInit(); }); }
  void reInitAll() override { with([](auto& c) { c.reInitAll(); }); }
  void checkBuZhu() override { with([](auto& c) { c.checkBuZhu(); }); }
  bool checkPochan() override { return with([](auto& c) { return c.checkPochan(); }, false); }
  void destoryRobot() override { with([](auto& c) { c.destoryRobot(); }); }
  void CheckBetterSeat() override { with([](auto& c) { c.CheckBetterSeat(); }); }
  void checkRobotMonery() override { with([](auto& c) { c.checkRobotMonery(); }); }
  void robotReady(int goodCards) override { with([goodCards](auto& c) { c.robotReady(goodCards); }); }
  // The argument is dropped; the controller's call takes none.
  void robotChangeTable(int) override { with([](auto& c) { c.robotChangeTable(); }); }

 private:
  template <class F>
  void with(F&& f) {
    // The locked pointer lives through the call, so the controller cannot be destroyed while f is
    // running on it.
    if (auto c = c_.lock()) f(*c);
  }
  template <class F, class R>
  R with(F&& f, R fallback) {
    auto c = c_.lock();
    // The answer is converted to the fallback's type and returned by value. For the pointer
    // answers that copies just the pointer, which may dangle once the controller is gone, so
    // callers should not store it.
    return c ? R(f(*c)) : fallback;
  }
  std::weak_ptr<GameSceneCtrller> c_;
};

}  // namespace

std::shared_ptr<GameSceneActions> makeTableActions(const std::shared_ptr<GameSceneCtrller>& ctrller) {
  // Null tells the caller to try again later: GameScene::actions keeps asking until a controller
  // is there.
  if (!ctrller) return nullptr;
  return std::make_shared<CtrllerTableActions>(ctrller);
}

void registerDdzPages() {
  auto& pages = PageRegistry::instance();
  pages.add<GameScene, GameSceneCtrller>(kDdzModule, kGameScenePage);
  registerTablePanelPages(kDdzModule);
}
