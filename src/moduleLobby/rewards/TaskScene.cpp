/*
 * Draws the tabbed task lists and turns taps into calls on the controller. A tab press shows the
 * controller's kept list at once, or blocks the UI and asks for the list when none is kept; the
 * reply then comes back through initTableView or showEmptyTip. The table builds its rows on demand
 * from a copy of the list, so a changed record appears only after another initTableView call. A
 * card's 1-based list position travels from drawCard, as the claim button's tag, through onClaim
 * to the controller's claim method, which looks the record up at that same position.
 */
#include "moduleLobby/rewards/TaskScene.h"

#include <algorithm>

#include "engine/TableView.h"
#include "moduleLobby/rewards/TaskSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

constexpr float kRowHeight = 250;
constexpr int kIconKinds = 8;  // icons shipped per list; later positions reuse them
// Indexed by tab number; the order here, in pressTab's items and in the controller's listOf must
// agree.
const char* const kCellLayouts[3] = {"interfaces/RenWuRiChang.ccbi", "interfaces/RenWuXinShou.ccbi",
                                     "interfaces/RenWuChengJiu.ccbi"};

// A null label is skipped, so drawCard can fill one set of fields for three different layouts.
void setText(const std::shared_ptr<engine::Label>& l, const std::string& text) {
  if (l) l->setString(text);
}
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}

// A row of two cards; it keeps their owners while the row is shown.
class TaskRow : public engine::Node {
 public:
  // Slot 0 is the left card, slot 1 the right; slot 1 stays null in the last row of an odd list.
  std::shared_ptr<TaskCard> cards[2];
};

}  // namespace

TaskCard::TaskCard() {
  declareOutlet("spriteItemIcon", spriteItemIcon);
  declareOutlet("spriteCanReceive", spriteCanReceive);
  declareOutlet("spriteHavaReceived", spriteHavaReceived);
  declareOutlet("SpriteRate", SpriteRate);
  declareOutlet("spriteGold", spriteGold);
  declareOutlet("labelItemName", labelItemName);
  declareOutlet("labelItemDesc", labelItemDesc);
  declareOutlet("labelNotCompleted", labelNotCompleted);
  declareOutlet("labelItemProcess", labelItemProcess);
  declareOutlet("labelItemDesc1", labelItemDesc1);
  declareOutlet("labelItemNum1", labelItemNum1);
  declareOutlet("labelItemDesc2", labelItemDesc2);
  declareOutlet("labelItemNum2", labelItemNum2);
  declareOutlet("labelTaskCondition", labelTaskCondition);
  declareOutlet("btnGetAward", btnGetAward);
  declareOutlet("btnDoTask", btnDoTask);
  declareOutlet("nodeGuang", nodeGuang);
  declareOutlet("NodeRate", NodeRate);
  // The tag is the position drawCard has set; without onClaim the tap does nothing.
  declareCallback("onPressGetAward", [this](engine::Node* sender, int) {
    if (onClaim && sender) onClaim(sender->getTag());
  });
  // The go-to-task button leads nowhere.
  declareCallback("onPressDoTask", [] {});
}

TaskScene::TaskScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("spriteBg", spriteBg);
  declareOutlet("taskSlider", taskSlider);
  declareOutlet("everydayTaskItem", everydayTaskItem);
  declareOutlet("newTaskItem", newTaskItem);
  declareOutlet("achieveItem", achieveItem);
  declareOutlet("tabViewLayer", tabViewLayer);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressEverydayTask", [this] { onPressEverydayTask(); });
  declareCallback("onPressNewTask", [this] { onPressNewTask(); });
  declareCallback("onPressAchieve", [this] { onPressAchieve(); });
}

void TaskScene::onAssignVars() {
  if (spriteBg) autoScaleBg(spriteBg);
}

std::shared_ptr<TaskSceneCtrller> TaskScene::ctrl() const { return getCtrller(); }

bool TaskScene::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto l = lobbyLogic()) l->show("goBackToMain");
  return true;
}

void TaskScene::onPressEverydayTask() { pressTab(0); }
void TaskScene::onPressNewTask() { pressTab(1); }
void TaskScene::onPressAchieve() { pressTab(2); }

void TaskScene::pressTab(int tab) {
  baseAudio().playSound("audio_menu");
  const std::shared_ptr<engine::Node> items[3] = {everydayTaskItem, newTaskItem, achieveItem};
  if (taskSlider && items[tab]) SliderMoveAction(taskSlider, items[tab]->getPosition().x, std::nullopt, 0.15, nullptr);
  auto c = ctrl();
  if (!c) return;
  // A reference into the controller's data, which c keeps alive for this call. A non-empty list is
  // drawn without a new request, including the marks that claims have left in it.
  const Json& kept = c->listOf(tab);
  if (!kept.is_array() || kept.empty()) {
    if (auto l = lobbyLogic()) l->prompts().blockUI();
    c->getData(tab);
  } else {
    initTableView(tab, kept);
  }
  // The reply handlers compare their tab with this type and ignore a reply for another tab, so it
  // has to follow each tab change.
  c->setTaskType(tab);
}

void TaskScene::showEmptyTip() {
  if (!tabViewLayer) return;
  // Takes away the previous tab's table, which would otherwise stay behind the tip.
  tabViewLayer->removeAllChildren();
  ShowNoContentTip(tabViewLayer, kEmptyTip, 48);
}

void TaskScene::initTableView(int type, const Json& list) {
  if (!tabViewLayer) return;
  if (!list.is_array() || list.empty()) {
    showEmptyTip();
    return;
  }
  const engine::Size size = tabViewLayer->getContentSize();
  // Rounded up so that an odd last card gets its own row: 5 records give (5 + 1) / 2 = 3 rows.
  const int rows = int((list.size() + 1) / 2);
  std::weak_ptr<BaseView> weak = weak_from_this();
  TabViewHandlers h;
  h.numberOfCellsInTableView = [rows](engine::TableView*) { return rows; };
  h.cellSizeForTable = [size](engine::TableView*, int) { return engine::Size{size.width, kRowHeight}; };
  h.onTableViewScroll = [](engine::TableView*) { echoVerb("tasks: list scrolled"); };
  h.tableCellAtIndex = [weak, list, type, size](engine::TableView*, int r) -> std::shared_ptr<engine::Node> {
    auto row = std::make_shared<TaskRow>();
    row->setContentSize({size.width, kRowHeight});
    auto self = std::static_pointer_cast<TaskScene>(weak.lock());
    // Once the scene is gone the table still gets a row of the right size, only without cards.
    if (!self) return row;
    for (int half = 0; half < 2; ++half) {
      // Rows and halves count from 0, positions from 1: the left half of row 2 is 2 * 2 + 0 + 1 =
      // 5. With 5 records its right half would be position 6, which ends the loop.
      const int n = 2 * r + half + 1;
      if (size_t(n) > list.size()) break;
      auto card = std::make_shared<TaskCard>();
      auto node = CCBuilderReaderLoad(kCellLayouts[type], CCBProxy::create(), card);
      if (!node) continue;
      self->drawCard(*card, type, n, list[size_t(n - 1)]);
      // Weak, so a card does not keep the controller alive; a tap after the controller is gone
      // only plays the sound.
      std::weak_ptr<TaskSceneCtrller> ctrl = self->ctrl();
      card->onClaim = [ctrl, type](int pos) {
        baseAudio().playSound("audio_menu");
        auto c = ctrl.lock();
        if (!c) return;
        if (type == 0) c->getDayTaskAward(pos);
        else if (type == 1) c->getNewTaskAward(pos);
        else c->getAchieveAward(pos);
      };
      // A quarter and three quarters of the width: x = 160 and 480 in an area 640 wide.
      node->setPosition(size.width * (half == 0 ? 0.25f : 0.75f), kRowHeight / 2);
      row->addChild(node);
      row->cards[half] = card;
    }
    return row;
  };
  createTabView(tabViewLayer, size, type, list, std::move(h));
}

// Newbie records have fields of their own and return early; daily and achievement records share
// the rest, where type only decides the condition text and which awards are looked at.
void TaskScene::drawCard(TaskCard& card, int type, int n, const Json& r) {
  if (card.btnGetAward) card.btnGetAward->setTag(n);
  // Position 8 gives icon 8, position 9 starts over with (9 - 1) % 8 + 1 = 1.
  const int icon = (n - 1) % kIconKinds + 1;
  // The shipped icon of the position; a newbie task's own picture replaces it once fetched.
  if (card.spriteItemIcon)
    card.spriteItemIcon->setTexture(std::string(type == 2 ? "images/Renwu/chengjiu" : "images/Renwu/tubiao") +
                                    std::to_string(icon) + ".png");
  if (type == 1) {
    setText(card.labelItemName, TaskSceneCtrller::newTaskName(getString(r, "taskname")));
    setText(card.labelItemDesc, getString(r, "taskdesc"));
    const std::string url = getString(r, "taskimgs");
    if (!url.empty())
      if (auto rm = qap::services().resourceManager) {
        // The download can finish after the card has gone; the callback then does nothing.
        std::weak_ptr<engine::Sprite> weak = card.spriteItemIcon;
        rm->imgFileDown(url, true, [weak](const std::string& path) {
          if (auto s = weak.lock()) s->setTexture(path);
        });
      }
    // -1 is claimable, 0 taken, any other value unfinished; a record without the field falls back
    // to 1 and cannot be claimed.
    const int status = getInt(r, "taskstatus", 1);
    if (card.btnGetAward) card.btnGetAward->setEnabled(status == -1);
    show(card.nodeGuang, status == -1);
    show(card.spriteCanReceive, status == -1);
    show(card.spriteHavaReceived, status == 0);
    show(card.labelNotCompleted, status != -1 && status != 0);
    // "去完成" only beside a task still to do; a finished or claimed one has nothing left to go to.
    show(card.btnDoTask, status != -1 && status != 0);
    return;
  }
  setText(card.labelItemName, getString(r, "name_"));
  if (type == 2) setText(card.labelTaskCondition, getString(r, "desc_"));
  // The award slots.
  for (auto* l : {&card.labelItemDesc1, &card.labelItemNum1, &card.labelItemDesc2, &card.labelItemNum2}) setText(*l, "");
  const int64_t money = getInt64(r, "money_award_");
  show(card.spriteGold, money > 0);
  if (money > 0) {
    setText(card.labelItemDesc1, "");
    setText(card.labelItemNum1, std::to_string(money));
  }
  // Writes one award into the slot that coins leave free: slot 2 beside coins, slot 1 without
  // them. Amounts of 0 or less are skipped. The calls share that slot, so the last positive amount
  // is the one that stays.
  auto put = [&](const char* word, int64_t amount) {
    if (amount <= 0) return;
    if (money > 0) {
      setText(card.labelItemDesc2, word);
      setText(card.labelItemNum2, std::to_string(amount));
    } else {
      setText(card.labelItemDesc1, word);
      setText(card.labelItemNum1, "    " + std::to_string(amount));
    }
  };
  put("元宝", getInt64(r, "gift_award_"));
  if (type == 0) {
    put("记牌器", getInt64(r, "prop_1_award_"));
    put("小喇叭", getInt64(r, "prop_2_award_"));
    put("参赛券", getInt64(r, "prop_3_award_"));
  } else if (money <= 0 && getInt64(r, "gift_award_") > 0) {
    // Without coins the achievement's vouchers stand in slot 1 without blanks.
    setText(card.labelItemNum1, std::to_string(getInt64(r, "gift_award_")));
  }
  // Progress, never beyond the target.
  const int64_t value = getInt64(r, "value_"), max = getInt64(r, "max_");
  // A value above the target is shown as the target: 7 of 5 reads 5/5.
  setText(card.labelItemProcess, std::to_string(std::min(value, max)) + "/" + std::to_string(max));
  if (card.SpriteRate) {
    // The full width is read once, before the rectangle below cuts the sprite, so that drawing the
    // same card again still scales from the whole bar. With a width of 200, 3 of 4 shows 150.
    if (card.rateWidth <= 0) card.rateWidth = card.SpriteRate->getContentSize().width;
    // A target of 0 or less gives an empty bar instead of being divided by.
    const double f = max > 0 ? std::clamp(double(value) / double(max), 0.0, 1.0) : 0.0;
    const auto h = card.SpriteRate->getContentSize().height;
    card.SpriteRate->setTextureRect(engine::Rect(0, 0, float(card.rateWidth * f), h));
  }
  // 0 claimable, 1 taken, else in progress; unfinished is always in progress.
  int state = getInt(r, "status_");
  // Progress outranks status_: 3 of 5 with status_ 0 becomes 2. Without this line such a task
  // would look claimable.
  if (value < max) state = 2;
  if (state != 0 && state != 1) state = 2;
  if (card.btnGetAward) card.btnGetAward->setEnabled(state == 0);
  show(card.nodeGuang, state == 0);
  show(card.spriteCanReceive, state == 0);
  show(card.spriteHavaReceived, state == 1);
  show(card.labelItemProcess, state == 2);
  show(card.NodeRate, state == 2);
  show(card.labelNotCompleted, false);
}
