/*
 * Draws one of four lists into the same scroll area: types 0, 1 and 3 show room tiles, one per
 * level, and type 2 shows the mini-game page. A switch goes through initByTypeId, which sets the
 * tabs and the stored typeId, lets showGameLists clear the old tiles and draw the new ones, and
 * then gives the switch buttons the types they lead to. Tiles hang in fuzuView, except the two
 * mini-game tiles 106 and 108, which hang in fuzunode and have to be removed by tag. A tap looks
 * up the lobby logic anew, so the tiles hold no reference to it.
 */
#include "moduleLobby/home/GameList.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>

#include "engine/Action.h"
#include "engine/Label.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Tables.h"

namespace {

bool noMiniGame() { return qap::plugins().distribution("nominigame"); }

struct Kind {
  const char* title;
  const char* tile;
  const char* badge;
};
// Keyed by list type. Type 2 has no tile or badge art, because drawMiniGames takes its images from
// the configuration.
const std::map<int, Kind> kKinds = {
    {0, {"images/GameList/pic_huanle.png", "images/GameList/pic_huanle_02.png", "images/DaTing/lobby_huanle.png"}},
    {1, {"images/GameList/pic_laizi.png", "images/GameList/pic_laizi_02.png", "images/DaTing/lobby_laizi.png"}},
    {2, {"images/GameList/pic_yule.png", "", ""}},
    {3, {"images/GameList/pic_erren.png", "images/GameList/pic_erren_02.png", "images/DaTing/lobby_erren.png"}},
};
const char* kSwitchImages[] = {"images/GameList/bt_changci00.png", "images/GameList/bt_changci01.png",
                               "images/GameList/bt_changci02.png", "images/GameList/bt_changci03.png"};
const std::map<int, const char*> kFillerImages = {{101, "images/GameList/pic_yaoyaole.png"},
                                                  {106, "images/GameList/pic_niuniu.png"},
                                                  {108, "images/GameList/pic_senlinwuhui.png"},
                                                  {114, "images/GameList/pic_shuihuzhuan.png"}};

std::string slogan(int level) {
  switch (level) {
    case 1: return "轻松自由赚金币";
    case 2: return "高手竞技秀牌技";
    case 3: return "玩家死磕争第一";
    case 4: return "紧张刺激赢话费";
    default: return "";
  }
}

// Without a lobby or player data the balance counts as 0, so filler game 101 stays out of the
// draw.
int64_t playerMoney() {
  auto lobby = lobbyLogic();
  if (!lobby || !lobby->user().has("ply_lobby_data_")) return 0;
  const Json& data = lobby->user().lobbyData();
  return data.is_object() ? asInt64(data.value("money_", Json(0))) : 0;
}

// A mini-game tile's start, through the lobby logic.
void startMiniGame(int gameId) {
  if (auto lobby = lobbyLogic()) lobby->startMiniGame(gameId);
  else echoInfo("startMiniGame %d: no lobby logic", gameId);
}

std::shared_ptr<engine::Label> tileText(const std::string& text, float size, float x, float y) {
  auto l = engine::Label::createWithSystemFont(text, size);
  l->setPosition(x, y);
  l->enableOutline({80, 30, 0}, 3);
  return l;
}

}  // namespace

GameList::GameList(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("btnHuanLe", btnHuanLe);
  declareOutlet("btnLaiZi", btnLaiZi);
  declareOutlet("btnYuLe", btnYuLe);
  declareOutlet("btnErRen", btnErRen);
  declareOutlet("btnLeft", btnLeft);
  declareOutlet("btnRight", btnRight);
  declareOutlet("btnEdge", btnEdge);
  declareOutlet("btnChange", btnChange);
  declareOutlet("spriteTitle", spriteTitle);
  declareOutlet("minGameScroll", minGameScroll);
  declareOutlet("fuzuView", fuzuView);
  declareOutlet("fuzunode", fuzunode);
  declareCallback("onPressHuanLe", [this] { initByTypeId(0); });
  declareCallback("onPressLaiZi", [this] { initByTypeId(1); });
  declareCallback("onPressYuLe", [this] { initByTypeId(2); });
  declareCallback("onPressErRen", [this] { initByTypeId(3); });
  // These four share one handler: the sender's tag, set in initByTypeId, is the type to open.
  for (const char* name : {"onPressLeft", "onPressRight", "onPressEdge", "onPressChange"})
    declareCallback(name, Callback([this](engine::Node* sender, int) { onPressSwitch(sender); }));
  declareCallback("onPressClose", [this] { onPressBack(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
  // The constructor's parameter has been moved into the base by now, so the type is read from the
  // member; without one the list opens on type 0.
  typeId = int(asInt64(this->initParam.value("typeId", Json(0))));
}

void GameList::onAssignVars() {
  if (btnYuLe && noMiniGame()) btnYuLe->setVisible(false);
}

void GameList::onInitView() { initByTypeId(); }

bool GameList::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kGameList);
  return true;
}

void GameList::onPressSwitch(engine::Node* sender) {
  if (!sender) return;
  initByTypeId(sender->getTag());
}

// Without an argument the stored typeId is drawn again, which is how onInitView opens the page.
void GameList::initByTypeId(std::optional<int> type) {
  const int t = type.value_or(typeId);
  const std::pair<std::shared_ptr<engine::ControlButton>, int> tabs[] = {
      {btnHuanLe, 0}, {btnLaiZi, 1}, {btnYuLe, 2}, {btnErRen, 3}};
  // The tab of the shown type is disabled, so that pressing it cannot redraw the same list.
  for (auto& [tab, kind] : tabs)
    if (tab) tab->setEnabled(kind != t);
  typeId = t;
  if (t == 2 && noMiniGame()) return;
  // Guards the at() lookups below and in drawRooms, which would throw for an unknown type.
  if (!kKinds.count(t)) {
    echoError("GameList: no list of type %d", t);
    return;
  }
  showGameLists(t);
  // This button toggles: from type 2 it leads to 0, and from the other types to 2.
  if (btnChange) {
    setButtonImage(btnChange, t == 2 ? "images/GameList/bt_quhuanlechang.png" : "images/GameList/bt_quyulechang.png");
    btnChange->setTag(t == 2 ? 0 : 2);
  }
  if (spriteTitle) spriteTitle->setTexture(kKinds.at(t).title);
  // For each type, the other three in the order left, right, edge: on type 0 they lead to 3, 1 and
  // 2. The tags also index kSwitchImages, so they must stay within 0 to 3, and each type in kKinds
  // needs a row here.
  static const std::map<int, std::array<int, 3>> kSwitches = {{0, {3, 1, 2}}, {1, {0, 3, 2}}, {2, {0, 1, 3}}, {3, {1, 0, 2}}};
  const auto& tags = kSwitches.at(t);
  const std::shared_ptr<engine::ControlButton> switches[] = {btnLeft, btnRight, btnEdge};
  for (int i = 0; i < 3; ++i) {
    if (!switches[i]) continue;
    switches[i]->setTag(tags[i]);
    setButtonImage(switches[i], kSwitchImages[tags[i]]);
  }
}

// Makes a button of the image's own size that shrinks to 0.96 while pressed. The stock zoom is off
// so that the two effects don't add up.
std::shared_ptr<engine::ControlButton> GameList::makeTile(const std::string& image, std::function<void()> onTap) {
  auto b = engine::ControlButton::create();
  setButtonImage(b, image);
  auto probe = engine::Sprite::create(image);
  b->setPreferredSize(probe->getContentSize());
  b->setZoomOnTouchDown(false);
  // The button stores these handlers, so a strong pointer in them would keep it alive for ever.
  std::weak_ptr<engine::ControlButton> weak = b;
  b->addHandler([weak](engine::Node*, int) { if (auto s = weak.lock()) s->setScale(0.96f); }, engine::kControlEventTouchDown);
  b->addHandler([weak](engine::Node*, int) { if (auto s = weak.lock()) s->setScale(1); },
                engine::kControlEventTouchUpOutside | engine::kControlEventTouchCancel);
  b->addHandler([weak, onTap](engine::Node*, int) {
    if (auto s = weak.lock()) s->setScale(1);
    onTap();
  }, engine::kControlEventTouchUpInside);
  return b;
}

// Two columns with margins of two gaps and one gap between the tiles, five gaps in all. With w =
// 500 the gap is 136, so tile 1 is centred at x = 522 and tile 2 at 1158. In a content of 680 the
// rows stand at y = 500 and 160; in one of 1020 the first row rises to 840 and the third lies at
// 160.
engine::Vec2 GameList::roomTilePlace(int k, float w, float contentHeight) {
  const float g = (1680 - 2 * w) / 5;
  const int c = (k - 1) % 2;
  const int r = (k + 1) / 2;
  // Rows from the fifth tile on stand below the first page inside a taller content.
  return {(c + 2) * g + (c + 0.5f) * w, 840 - 340.0f * r + (contentHeight - 680)};
}

void GameList::showGameLists(int type) {
  if (auto lobby = lobbyLogic()) {
    lobby->app().logEventLabel(LobbyApp::LabelEvent::Duration, "gameTime", "login", 0);
    // LobbyScene::onPressGameBack sets this back to -1.
    lobby->state().setInGamelist(type);
  }
  if (fuzunode) fuzunode->setVisible(true);
  if (fuzuView) fuzuView->removeAllChildren();
  ErJiButtons.clear();
  if (type == 2) drawMiniGames();
  else drawRooms(type);
}

// Collects the rooms of the type by level, tops a short page up with mini-games and places both in
// one running grid.
void GameList::drawRooms(int type) {
  if (fuzunode) {
    // The mini-game page leaves these two in fuzunode, which showGameLists does not empty.
    fuzunode->removeChildByTag(106);
    fuzunode->removeChildByTag(108);
  }
  // One tile per level: the later room of a level replaces the earlier.
  std::map<int, std::pair<std::string, std::string>> levels;
  auto lobby = lobbyLogic();
  if (lobby && lobby->rooms().is_array()) {
    for (const auto& room : lobby->rooms()) {
      // A room without isLaiZi reads as -1 and so matches no type.
      if (!room.is_object() || asInt64(room.value("isLaiZi", Json(-1)), -1) != type) continue;
      const int level = int(asInt64(room.value("level", Json(0))));
      const Json maxMoney = room.value("maxMoney", Json(0));
      // The limit may come as text or as a number; as text it can be compared with the two values
      // that stand for no upper limit.
      const std::string maxText = maxMoney.is_string() ? maxMoney.get<std::string>() : std::to_string(asInt64(maxMoney));
      const std::string minText = qap::numberChange(room.value("min_money_", Json(0)), true);
      std::string entry = (maxText == "0" || maxText == "999999999") ? minText + "以上可入场"
                                                                     : minText + "-" + qap::numberChange(maxMoney, true) + "可入场";
      const Json name = room.value("server_name_", Json(""));
      levels[level] = {name.is_string() ? name.get<std::string>() : "", entry};
    }
  }
  const float w = engine::Sprite::create("images/DaTing/lobby_game_room.png")->getContentSize().width;
  const int n = int(levels.size());
  // Fewer than four levels are topped up to four tiles: three levels ask for one filler. The draw
  // may return fewer than asked.
  const auto fillers = n < 4 ? getRndMiniGameList(4 - n) : std::vector<int>{};
  const int tiles = n + int(fillers.size());
  // At least two rows, so the content is not shorter than the view. Five levels need three rows
  // and a height of 1020.
  const int rows = std::max(2, (tiles + 1) / 2);
  const float height = std::max(680.0f, 340.0f * rows);
  if (minGameScroll) {
    // The view too: an earlier entertainment list left it 1100 wide.
    minGameScroll->setViewSize({1680, 680});
    minGameScroll->setContentSize({1680, height});
    // Brings the top of the content into view: a height of 1020 gives -340, which shows the first
    // row at 840 - 340 = 500.
    minGameScroll->setContentOffset({0, 680 - height});
  }
  if (fuzuView) fuzuView->setContentSize({1680, height});
  int k = 0;
  const Kind& kind = kKinds.at(type);
  for (const auto& [level, texts] : levels) {
    const int lv = level;
    auto tile = makeTile(kind.tile, [type, lv] {
      auto lobby = lobbyLogic();
      // Checked at the tap, not at the drawing: a player below 1000 coins with relief left gets
      // the relief page instead of a game.
      if (lobby && lobby->playerFacts().reliefTimes() > 0 && playerMoney() < 1000) lobbyHomeRoutes().showPage("showYouXiBiBuZu");
      else if (lobby) lobby->startGameByTypLevel(type, lv);
      else echoInfo("startGameByTypLevel %d %d: no lobby logic", type, lv);
    });
    const auto size = tile->getContentSize();
    tile->setName("room" + std::to_string(level));
    tile->addChild(tileText(texts.first, 52, size.width / 2, size.height * 0.70f));
    tile->addChild(tileText(slogan(level), 34, size.width / 2, size.height * 0.45f));
    tile->addChild(tileText(texts.second, 34, size.width / 2, size.height * 0.22f));
    auto badge = engine::Sprite::create(kind.badge);
    badge->setScale(1.7f);
    badge->setPosition(size.width - 20, size.height - 20);
    tile->addChild(badge);
    // k runs on into the filler loop, so fillers take the cells after the last level.
    tile->setPosition(roomTilePlace(++k, w, height));
    if (fuzuView) fuzuView->addChild(tile);
    ErJiButtons.push_back(tile);
  }
  for (int id : fillers) {
    auto it = kFillerImages.find(id);
    auto tile = makeTile(it != kFillerImages.end() ? it->second : "images/GameList/pic_niuniu.png",
                         [id] { startMiniGame(id); });
    tile->setName("filler" + std::to_string(id));
    tile->setPosition(roomTilePlace(++k, w, height));
    if (fuzuView) fuzuView->addChild(tile);
    ErJiButtons.push_back(tile);
  }
}

// Each candidate gets a random key and the highest keys win. Game 101 joins the draw from 80000
// coins on. The result is shorter than count when too few games are available, and empty under the
// nominigame switch.
std::vector<int> GameList::getRndMiniGameList(int count) {
  if (noMiniGame() || count <= 0) return {};
  std::vector<std::pair<int64_t, int>> keyed;
  for (int id : {106, 108, 114}) keyed.push_back({qap::randomInt(1, 10000), id});
  if (playerMoney() >= 80000) keyed.push_back({qap::randomInt(1, 10000), 101});
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<int> out;
  // A game that is not available is passed over without using up the count.
  for (auto& [key, id] : keyed)
    if (lobbyHomeRoutes().hasMiniGame(id) && int(out.size()) < count) out.push_back(id);
  return out;
}

void GameList::drawMiniGames() {
  const Json cfg = lobbyHomeRoutes().miniGameCfg();
  struct Entry {
    int id;
    std::optional<double> order;
    std::string normal, pressed, title;
    bool locked;
  };
  std::vector<Entry> entries;
  if (cfg.is_object()) {
    for (auto it = cfg.begin(); it != cfg.end(); ++it) {
      const Json& e = it.value();
      if (!e.is_object()) continue;
      Entry en{int(asInt64(Json(it.key()))), std::nullopt, e.value("iconFile1", ""), e.value("iconFile2", ""),
               e.value("defaultTitle", ""), false};
      if (e.contains("order") && e["order"].is_number()) en.order = e["order"].get<double>();
      entries.push_back(en);
    }
  }
  // Entries without an order come first, then the others by rising order; equal ones keep their
  // configuration order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (!a.order || !b.order) return !a.order && b.order;
    return *a.order < *b.order;
  });
  auto has = [&](int id) { return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }); };
  // Game 108 has a fixed place, so a locked tile stands there when the configuration lacks it.
  // Locked tiles with id 0 then fill the grid to six: four configured games besides 106 and 108
  // get two of them.
  if (!has(108)) entries.push_back({108, {}, "images/MiniGames/xiaoyouxi_main_jiesuo02.png", "", "", true});
  auto others = [&] { return int(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.id != 106 && e.id != 108; })); };
  while (others() < 6) entries.push_back({0, {}, "images/MiniGames/xiaoyouxi_main_jiesuo01.png", "", "", true});

  if (fuzunode) {
    fuzunode->removeChildByTag(106);
    fuzunode->removeChildByTag(108);
  }
  const int count = others();
  const bool scrolls = count > 6;
  const float height = scrolls ? 888 : 680;
  if (minGameScroll) {
    minGameScroll->setViewSize({1100, 680});
    minGameScroll->setContentSize({1100, height});
    // The offset of -200 cancels the 200 added to each tile's y below, so the first row shows at
    // 527 whether the page scrolls or not.
    minGameScroll->setContentOffset({0, scrolls ? -200.0f : 0.0f});
  }
  if (fuzuView) fuzuView->setContentSize({1100, height});
  int i = 0;
  for (const auto& e : entries) {
    const int id = e.id;
    auto tile = makeTile(e.normal, [id] { startMiniGame(id); });
    if (!e.pressed.empty()) tile->setBackgroundImageForState(e.pressed, engine::ControlState::Highlighted);
    tile->setEnabled(!e.locked);
    if (!e.title.empty()) {
      const auto s = tile->getContentSize();
      tile->addChild(tileText(e.title, 40, s.width / 2, s.height / 2));
    }
    tile->setName("mini" + std::to_string(id));
    // These two stand beside the scroll area. Their tag lets the next drawing remove them, and
    // skipping ++i keeps the grid free of holes.
    if (id == 106 || id == 108) {
      tile->setTag(id);
      tile->setPosition(1330, id == 106 ? 456 : 157);
      if (fuzunode) fuzunode->addChild(tile);
      continue;
    }
    ++i;
    // Two tiles a row, rows 200 apart: without scrolling, tiles 1 and 2 stand at y = 527 and tile
    // 3 at 327, back in the left column.
    const float y = 527 - 200.0f * float((i + 1) / 2 - 1) + (scrolls ? 200.0f : 0.0f);
    tile->setPosition(285 + 495.0f * ((i - 1) % 2), y);
    if (fuzuView) fuzuView->addChild(tile);
  }
}
