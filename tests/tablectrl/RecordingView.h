#pragma once
// A stand-in for the table view: it records every call the controller makes
// (name and arguments, in order), keeps the phase the action buttons show,
// owns the widgets the controller touches and lifts and lowers the own
// hand's sprites for real, so that the seats and the rules engine work as on
// the table page. Its SeatHost forwards to the controller as the page does.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/ctrllers/TableRecords.h"
#include "moduleDdz/views/GameSceneView.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/logics/SeatHost.h"
#include "support/RecordingSeatHost.h"
#include "support/Records.h"

namespace tablectrl {

class RecordingView : public GameSceneView {
 public:
  // A single argument is stored bare, several as an array in parameter order, and none as null, so
  // a test indexes args only for calls with several.
  struct Call {
    std::string name;
    Json args;
  };

  // The seats' side of the page: the recording seat host, forwarding to
  // the controller and the session where the page does.
  class Seats : public testutil::RecordingSeatHost {
   public:
    // Runs before the view's constructor body, when the widgets do not exist yet. It therefore
    // keeps just the reference, and the node getters below read the view's fields at call time.
    explicit Seats(RecordingView& v) : RecordingSeatHost(engine::Node::create()), v_(v) { ownPhrases = false; }
    engine::NodePtr rootNode() override { return v_.rootNode; }
    engine::NodePtr gameLayer() override { return v_.gameLayer; }
    engine::NodePtr handLayer() override { return v_.puKeLayer; }
    // Takes a view seat (0 is the local one), not a server chair; a direction outside 0 to 2 gives
    // null instead of indexing past the seats.
    Player* seatAt(int dir) override {
      auto c = v_.ctrl();
      return c && dir >= 0 && dir < 3 ? c->data.players_[size_t(dir)].get() : nullptr;
    }
    bool isGameStart() override { return v_.ctrl() && v_.ctrl()->is_game_start(); }
    void setGameStart(bool on) override {
      if (auto c = v_.ctrl()) c->set_is_game_start(on);
    }
    void sendCardokAck() override {
      if (auto c = v_.ctrl()) c->sendCardokAck();
    }
    // The stored landlord is a server chair, so it is converted to a view seat: with the local
    // player at chair 2, a landlord at chair 0 gives 1. While cLord is negative the answer is -1.
    int landlordSeat() override {
      auto c = v_.ctrl();
      return c && c->data.cLord >= 0 ? c->S2C(c->data.cLord) : -1;
    }
    bool isRobotGame() override { return v_.ctrl() && v_.ctrl()->is_robot != 0; }
    bool isMatch() override {
      auto s = std::dynamic_pointer_cast<GameLogic>(v_.logic);
      return s && s->isMatch == 1;
    }
    void messageBox(const std::string& text, const std::string& title) override {
      v_.add("messageBox", Json::array({text, title}));
    }
    // The table page keeps the lobby's coins equal to the table's.
    void setLobbyMoney(int64_t money) override {
      auto s = std::dynamic_pointer_cast<GameLogic>(v_.logic);
      if (s && s->lobby()) s->lobby()->setCoins(money);
    }

   private:
    RecordingView& v_;
  };

  RecordingView() : GameSceneView("GameScene", "moduleDdz", Json()) {
    using namespace engine;
    rootNode = Node::create();
    gameLayer = Layer::create();
    rootNode->addChild(gameLayer, 1);
    puKeLayer = LayerColor::create();
    rootNode->addChild(puKeLayer, 2);
    // Iterates over pointers to the members, so that each new node is stored in the view itself
    // and not in a copy.
    for (NodePtr* n : {&nodeSide, &nodetask, &nodeNoteCards, &cLordCardNode, &nodeLaiZi}) {
      *n = Node::create();
      rootNode->addChild(*n);
    }
    nDouble = Label::create("", "Helvetica", 30);
    nDizhu = Label::create("", "Helvetica", 30);
    lableUsericonmoney = Label::create("", "Helvetica", 30);
    labelBeeterSeat = Label::create("", "Helvetica", 20);
    for (const LabelPtr& l : {nDouble, nDizhu, lableUsericonmoney, labelBeeterSeat}) rootNode->addChild(l);
    oneButton = ControlButton::create();
    rootNode->addChild(oneButton);
    notRule = Sprite::create("images/YouXi/game_pic_chongxuan.png");
    notRule->setVisible(false);
    rootNode->addChild(notRule, 3);
  }

  std::shared_ptr<GameSceneCtrller> ctrl() const { return std::dynamic_pointer_cast<GameSceneCtrller>(ctrller); }
  Seats& seats() { return seats_; }

  // ---- What a test reads
  size_t count(const std::string& name) const { return testutil::countNamed(calls, name); }
  const Call* last(const std::string& name) const { return testutil::lastNamed(calls, name); }
  std::vector<Call> calls;
  // "ready", "call", "rob", "play" while those buttons show, "" once hidden.
  std::string phase;
  // Holds what the latest showPlayCardBtn passed and is not reset when the buttons hide, so it
  // means something only while phase is "play".
  std::optional<PlayButtonOptions> playOptions;
  std::optional<ClockRecord> clock;
  CardNoteCounts noteCounts{};
  int exits = 0;

  // ---- GameSceneView
  void initBaseInfo2() override {
    add("initBaseInfo2");
    hasAddGame2 = 1;
  }
  void showDiFenBeiShu(bool visible) override { add("showDiFenBeiShu", visible); }
  void showDouble(int64_t total, double step) override { add("showDouble", {total, step}); }
  void GameStart(int64_t baseScore) override { add("GameStart", baseScore); }
  void replaceCardNote(const CardNoteCounts& counts) override {
    noteCounts = counts;
    add("replaceCardNote", Json(std::vector<int>(counts.begin(), counts.end())));
  }
  void refreshCardNote(const std::vector<CCard>& cards) override { add("refreshCardNote", cardsToJson(cards)); }
  void initNoteCardsNum() override { add("initNoteCardsNum"); }
  void initRoundTasknum() override { add("initRoundTasknum"); }
  void ShowGameTip(const std::string& text, bool keep) override { add("ShowGameTip", {text, keep}); }
  void hideGameTip() override { add("hideGameTip"); }
  void showNodeTrum(bool visible) override { add("showNodeTrum", visible); }
  void initTaskContent() override { add("initTaskContent"); }
  void initMatchtableRound() override { add("initMatchtableRound"); }
  void initmatchCurRank(int64_t rank) override { add("initmatchCurRank", rank); }
  void showQuickPay() override { add("showQuickPay"); }
  void showHaoPaiKaPay(const Json& offer, const Json& payItem, float x, float y) override {
    // The position is left out of the record; only the offer and the pay item can be checked.
    add("showHaoPaiKaPay", {offer, payItem});
  }
  void showReadyChange() override {
    add("showReadyChange");
    phase = "ready";
  }
  void showCallScore(int score) override {
    add("showCallScore", score);
    phase = "call";
  }
  void showRobLord() override {
    add("showRobLord");
    phase = "rob";
  }
  void showPlayCardBtn(const std::optional<PlayButtonOptions>& options) override {
    // Recorded in the order pass, hint, play; a call without options is logged with null args.
    add("showPlayCardBtn", options ? Json{options->buchu, options->tishi, options->chupai} : Json());
    phase = "play";
    playOptions = options;
  }
  void HidenOpBtn() override {
    add("HidenOpBtn");
    phase.clear();
  }
  void resetBtnPosition() override { add("resetBtnPosition"); }
  void createDiZhuDiPai() override { add("createDiZhuDiPai"); }
  void showLordCardNot() override { add("showLordCardNot"); }
  void showLaiziCard() override { add("showLaiziCard"); }
  void showManageBtn() override {
    add("showManageBtn");
    auto button = engine::Node::create();
    // The tag is how a test finds the button in the game layer, or sees that it has gone.
    gameLayer->addChild(button, 2, kManageBtnTag);
  }
  void ManagementClick() override {
    add("ManagementClick");
    // Sends 0 to end trustee mode, the counterpart of the 1 that starts it.
    if (auto c = ctrl()) c->pt_cg_auto_req_send(0);
  }
  void OnRefreshCard(int chair, const std::vector<CCard>& cards) override {
    add("OnRefreshCard", {chair, cardsToJson(cards)});
    if (auto c = ctrl())
      if (Player* seat = c->FindPlayerByChairID(chair)) seat->RefreshCard(cards);
  }
  void setClock(const std::optional<ClockRecord>& record) override {
    clock = record;
    add("setClock", record ? Json{record->nSecond, record->nPos} : Json());
  }
  void OnGameResult(const Json& notice, std::optional<int64_t> matchScore) override {
    // The score slot is kept as null when there is none, so the notice is at args[0] either way.
    add("OnGameResult", {notice, matchScore ? Json(*matchScore) : Json()});
  }
  bool onPressExit() override {
    ++exits;
    add("onPressExit");
    return true;
  }

  // ---- Selection over the local seat's sprites
  std::vector<CCard> getSelectedCard() override {
    // Cards come back in the order of the hand's sprites, not in the order they were lifted.
    // Without a controller or local seat the result is empty.
    std::vector<CCard> out;
    if (Me* me = ctrl() ? ctrl()->GetMe() : nullptr)
      for (const auto& s : me->MeCCard)
        if (s->getStatus() == CCardSprite::ST_SELECTED) out.push_back(s->getCardValue());
    return out;
  }
  void releaseSelectedCard() override {
    add("releaseSelectedCard");
    if (Me* me = ctrl() ? ctrl()->GetMe() : nullptr)
      for (const auto& s : me->MeCCard) s->setStatus(CCardSprite::ST_UNSELECTED);
  }
  void setSelectedCard(const std::vector<CCard>& cards) override {
    add("setSelectedCard", cardsToJson(cards));
    Me* me = ctrl() ? ctrl()->GetMe() : nullptr;
    if (!me) return;
    // Lowers everything first, so that cards lifted earlier do not join the new selection.
    for (const auto& s : me->MeCCard) s->setStatus(CCardSprite::ST_UNSELECTED);
    for (const CCard& c : cards) {
      for (const auto& s : me->MeCCard) {
        // Matches by value alone, ignoring suit. Skipping lifted sprites makes duplicates work:
        // for two sevens, the first lifts one seven and the second passes over it to the next. A
        // card with no unlifted match is silently left out.
        if (s->getStatus() == CCardSprite::ST_UNSELECTED && s->getCardValue().m_nValue == c.m_nValue) {
          s->setStatus(CCardSprite::ST_SELECTED);
          // One requested card lifts one sprite; without the break a single seven would lift every
          // seven in the hand.
          break;
        }
      }
    }
  }

 private:
  void add(const std::string& name, Json args = Json()) { calls.push_back({name, std::move(args)}); }
  Seats seats_{*this};
};

}  // namespace tablectrl
