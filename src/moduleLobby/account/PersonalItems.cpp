// The items tab of the personal centre: the player's items as a grid of
// three per row, and the description box of a touched item.
#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "platform/FileUtils.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/account/PersonalScene.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/LayoutLoad.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/ResourceManager.h"

namespace {

constexpr float kCellWidth = 520, kRowHeight = 230;
constexpr float kScrollTravel = 30;

// Gives access to the named parts of one loaded cell while tableCellAtIndex fills it. The nodes
// themselves belong to the row.
class ItemCell : public LayoutOwner {
 public:
  ItemCell() {
    declareOutlet("labelNum", labelNum);
    declareOutlet("daojuIcon", daojuIcon);
    declareOutlet("lableuser", lableuser);
    declareOutlet("lablename", lablename);
  }
  std::shared_ptr<engine::Label> labelNum, lableuser, lablename;
  std::shared_ptr<engine::Sprite> daojuIcon;
};

// The named parts of the description box; they are bound when the box's layout is loaded, so texts
// can be set only after that.
class ItemInfo : public LayoutOwner {
 public:
  ItemInfo() {
    declareOutlet("lableuser", lableuser);
    declareOutlet("lableget", lableget);
    declareOutlet("lablename", lablename);
  }
  std::shared_ptr<engine::Label> lableuser, lableget, lablename;
};

// An outlet that the layout does not bind stays null and is passed over.
void setText(const std::shared_ptr<engine::Label>& l, const std::string& s) {
  if (l) l->setString(s);
}

// Returns where the item comes from, then what it is for; a kind outside the table gets the
// unknown text for both.
std::pair<std::string, std::string> describe(int kind) {
  const auto& table = PersonalSceneCtrller::itemdata();
  auto it = table.find(kind);
  return it == table.end() ? std::pair<std::string, std::string>{"未知", "未知"} : it->second;
}

}  // namespace

// Keyed by the item's "index_". The first text is the source and the second the use; grid cells
// show only the use, the box shows both. The table is built once, at the first call.
const std::map<int, std::pair<std::string, std::string>>& PersonalSceneCtrller::itemdata() {
  static const std::map<int, std::pair<std::string, std::string>> table = {
      {0, {"游戏胜利", "每局游戏消耗"}},        {1, {"商店购买", "全服聊天"}},
      {2, {"商店礼包赠送", "查看牌桌上已出牌数"}}, {3, {"商店购买", "参加比赛"}},
      {4, {"商店礼包赠送", "踢走牌桌上的玩家"}},   {5, {"商店礼包赠送", "游戏中聊天使用"}},
      {6, {"充值赠送", "赠送礼物"}},            {7, {"充值赠送", "VIP"}},
      {8, {"充值赠送", "赠送礼物"}},            {9, {"充值赠送", "赠送礼物"}},
      {50, {"首充礼包赠送", "小游戏消耗货币"}},   {51, {"商店礼包赠送", "游戏中刷新任务内容"}},
      {52, {"商店礼包赠送", "游戏中刷新宝牌"}},   {53, {"商店礼包赠送", "胜局积分中忽略败局记录"}},
      {54, {"活动赠送", "创建擂台消耗道具"}},     {55, {"任务,活动,充值", "猜水果专用"}},
      {56, {"任务,活动,充值", "话费充值"}},      {57, {"签到界面购买", "补签每日签到"}},
      {58, {"单机游戏购买", "在单机游戏中获得好牌"}}, {80, {"牌桌任务领取", "兑换礼物"}}};
  return table;
}

// An empty filter keeps every object record as it is, even with a count of 0. Otherwise only the
// filter's keys matter, and the count must be above 0. With keys 0 and 2, money 500, and records
// of kind 0 (count 0), kind 2 (count 0) and kind 4 (count 3), only kind 0 remains, now with 500.
Json PersonalScene::listedItems(const Json& items, const std::map<int, int>& filter, int64_t money, int64_t gift) {
  Json out = Json::array();
  if (!items.is_array()) return out;
  for (const Json& record : items) {
    if (!record.is_object()) continue;
    if (filter.empty()) {
      out.push_back(record);
      continue;
    }
    Json item = record;
    const int kind = int(asInt64(field(record, "index_"), -1));
    // Money and gifts take their counts from the lobby data, and must do so before the test for a
    // positive count below.
    if (kind == 0) item["num_"] = money;
    if (kind == 80) item["num_"] = gift;
    if (filter.count(kind) && asInt64(field(item, "num_"), 0) > 0) out.push_back(item);
  }
  return out;
}

// Kind 0 is a bare amount, kind 5 is counted in days, the others in pieces: kind 5 with 7 gives
// "7天", kind 80 with 3 gives "3个". From VIP 9 on, kind 2 shows "∞个" whatever its count.
std::string PersonalScene::itemCountText(const Json& item, int64_t money, int64_t gift, int vip) {
  const int kind = int(asInt64(field(item, "index_"), -1));
  if (kind == 0) return std::to_string(money);
  if (kind == 80) return std::to_string(gift) + "个";
  const std::string num = kind == 2 && vip >= 9 ? "∞" : std::to_string(asInt64(field(item, "num_"), 0));
  return num + (kind == 5 ? "天" : "个");
}

// Refreshes the list only; the grid on screen changes when initTableView runs next. Without the
// logic the former list stays.
void PersonalScene::rebuildItems() {
  auto l = getLogic();
  if (!l) return;
  ply_items_ = listedItems(l->user().items(), l->state().gameItems(), asInt64(field(ply_lobby_data_, "money_"), 0),
                           asInt64(field(ply_lobby_data_, "gift_"), 0));
}

// Clears the old grid before looking at the list, so an empty list leaves an empty tab rather than
// stale cells.
void PersonalScene::initTableView() {
  if (!proertyLayer) return;
  itemTable.reset();
  proertyLayer->removeAllChildren(true);
  if (!ply_items_.is_array() || ply_items_.empty()) return;
  // Cells are built on demand later, so the handlers work on copies of the list, amounts and VIP
  // level from this moment. The page itself is reached only through the weak pointer.
  const Json items = ply_items_;
  const int64_t money = asInt64(field(ply_lobby_data_, "money_"), 0), gift = asInt64(field(ply_lobby_data_, "gift_"), 0);
  const int vip = vipLevel;
  const float width = proertyLayer->getContentSize().width;
  std::weak_ptr<BaseView> weak = weak_from_this();
  TabViewHandlers h;
  h.cellSizeForTable = [width](engine::TableView*, int) { return engine::Size(width, kRowHeight); };
  // Rounds up to whole rows: 7 items give (7 + 2) / 3 = 3.
  h.numberOfCellsInTableView = [items](engine::TableView*) { return int((items.size() + 2) / 3); };
  h.tableCellAtIndex = [=](engine::TableView*, int row) -> std::shared_ptr<engine::Node> {
    auto line = engine::Node::create();
    line->setContentSize({width, kRowHeight});
    // Row 2 of 7 items starts at index 6 and stops there, leaving its other two places empty.
    for (size_t i = size_t(row) * 3; i < items.size() && i < size_t(row) * 3 + 3; ++i) {
      const Json& item = items[i];
      auto cell = std::make_shared<ItemCell>();
      auto node = loadLayoutForOwner("interfaces/DaoJuLan.ccbi", cell);
      if (!node) continue;
      // The columns start at 30, 580 and 1130: the cell width of 520 plus a gap of 30 each time.
      node->setPosition(30 + float(i % 3) * (kCellWidth + 30), 5);
      line->addChild(node);
      setText(cell->labelNum, itemCountText(item, money, gift, vip));
      setText(cell->lableuser, describe(int(asInt64(field(item, "index_"), -1))).second);
      setText(cell->lablename, getString(item, "name_"));
      // Our own icon of the kind until the item's picture arrives.
      if (cell->daojuIcon) {
        const int kind = int(asInt64(field(item, "index_"), -1));
        // Other kinds (the make-up card, vouchers) have an item picture of their own.
        const std::string own = "images/DaoJu/daoju" + std::to_string(kind) + ".png";
        // Kinds 1, 2 and 80 have fixed pictures. Another kind uses its numbered file if that
        // exists, so kind 50 looks for daoju50.png; kind 0 and those without a file get the coin.
        cell->daojuIcon->setTexture(kind == 1    ? "images/TanChu/icon_laba.png"
                                    : kind == 2  ? "images/TanChu/icon_jipaiqi.png"
                                    : kind == 80 ? "images/TanChu/icon_ingot.png"
                                    : kind != 0 && !platform::fullPathForFilename(own).empty() ? own
                                                                                               : "images/TanChu/icon_coin.png");
      }
      const std::string url = getString(item, "url_");
      if (auto rm = qap::services().resourceManager; rm && isWebAddress(url)) {
        // The download may finish after the cell has been dropped, so the callback must not keep
        // the sprite alive or assume that it still exists.
        std::weak_ptr<engine::Sprite> icon = cell->daojuIcon;
        rm->imgFileDown(url, true, [icon](const std::string& file) {
          // A file that is not a known image is ignored and the local icon stays.
          if (auto s = icon.lock(); s && platform::detectImageType(file) != platform::ImageType::None) s->setTexture(file);
        });
      }
      // A touch that travels more than 30 units scrolled the list: no box.
      auto listener = engine::TouchListener::create();
      // The three touch handlers share these two values; captured as plain values, each handler
      // would have a copy of its own.
      auto start = std::make_shared<engine::Vec2>();
      auto travel = std::make_shared<float>(0);
      // Plain, because the listener is registered for this very node, and a shared pointer inside
      // it could keep the node alive.
      engine::Node* raw = node.get();
      listener->onBegan = [raw, start, travel](engine::Touch& t) {
        // The touch is compared in the cell's own coordinates, so the test holds wherever the list
        // is scrolled. A touch outside the cell is declined.
        const auto local = raw->convertToNodeSpace(t.getLocation());
        const auto size = raw->getContentSize();
        if (!raw->isVisible() || local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
        *start = t.getLocation();
        *travel = 0;
        return true;
      };
      // Measures the distance from the start point, both axes added, not the path covered: 20
      // across and 15 up give 35, which counts as a scroll.
      listener->onMoved = [start, travel](engine::Touch& t) {
        *travel = std::abs(t.getLocation().x - start->x) + std::abs(t.getLocation().y - start->y);
      };
      listener->onEnded = [weak, item, raw, travel](engine::Touch& t) {
        if (*travel > kScrollTravel) {
          *travel = 0;
          return;
        }
        if (auto self = std::static_pointer_cast<PersonalScene>(weak.lock()))
          self->showItemInfo(item, raw->convertToWorldSpace({0, 0}), t.getLocation().x);
      };
      engine::eventDispatcher().addTouchListener(listener, node.get());
    }
    return line;
  };
  itemTable = createTabView(proertyLayer, proertyLayer->getContentSize(), "items", items, std::move(h));
}

// Opens the box first, since that binds the labels and provides nodePopBox, then fills and places
// it. The origin is the touched cell's zero point in world coordinates.
void PersonalScene::showItemInfo(const Json& item, engine::Vec2 origin, float touchX) {
  auto info = std::make_shared<ItemInfo>();
  const auto [get, use] = describe(int(asInt64(field(item, "index_"), -1)));
  showPopBoxCCB("interfaces/DaoJuXinXi.ccbi", info, true, 1);
  setText(info->lableuser, use);
  setText(info->lableget, get);
  setText(info->lablename, getString(item, "name_"));
  if (!nodePopBox) return;
  const float centreX = engine::director().getVisibleSize().width / 2;
  // Touches well right of the centre put the box to the left to leave it room. On a width of 1280
  // the centre is 640: a touch at 800 shifts it by -360, one at 700 by 50.
  const float dx = touchX - centreX > 100 ? -360 : 50;
  nodePopBox->setPosition(origin.x + dx, origin.y + 160);
}
