/*
 * Runs the two-tab sign-in page on top of the shared calendar classes, adding the tabs, the
 * announcement and a pay box for make-up cards. The controller's run() hands the view the
 * announcement kept in the user data, and a later HTTP answer replaces it through onGongGao(). The
 * view keeps its own copy, from which switchTab() fills tab 2. Buying cards goes from the button
 * to getQianDaoKaPayInfo(), which finds a pack and has the view open the pay box; the box starts
 * the payment and closes itself through its host page.
 */
#include "moduleLobby/rewards/QianDaoLayer.h"

#include <ctime>

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/UrlTable.h"

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kAccent{255, 210, 90};

void click() { baseAudio().playSound("audio_menu"); }

// Formats the day in the device's time zone, so the same moment may give different dates on two
// devices. A date such as 2024-03-05 takes ten characters and a terminator, which fits the buffer.
std::string ymd(int64_t epoch) {
  std::time_t t = static_cast<std::time_t>(epoch);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// The owner of the make-up card pay box.
class CardPayBox : public LayoutOwner {
 public:
  // The box keeps its own pack but just a weak pointer to the page, which therefore can close
  // while the box is still held.
  CardPayBox(Json pack, std::weak_ptr<BaseView> host) : pack_(std::move(pack)), host_(std::move(host)) {
    declareOutlet("spriteBuQianKa", spriteBuQianKa);
    declareOutlet("labelMoney", labelMoney);
    declareOutlet("labelCount", labelCount);
    declareCallback("onPressClose", [this] { close(); });
    declareCallback("onPressConfirm", [this] { confirm(); });
  }
  // Fills the box from the pack: the content entry whose idx is the make-up card gives the number
  // of cards, and a pack without one shows 0. The price is completed as text, so 6 becomes ¥6.00.
  void onAssignVars() override {
    int64_t cards = 0;
    for (const Json& e : field(pack_, "content"))
      if (asInt64(field(e, "idx"), -1) == signin::kMakeUpCardItem) cards = asInt64(field(e, "num"));
    if (labelMoney) labelMoney->setString("¥" + asString(field(pack_, "price")) + ".00");
    if (labelCount) labelCount->setString("补签卡（" + std::to_string(cards) + "张）");
    auto l = lobbyLogic();
    const std::string url = l ? getString(l->getItemInfoBuyItemId(signin::kMakeUpCardItem), "url_") : "";
    auto rm = qap::services().resourceManager;
    // The picture is optional: without a url or a resource manager the layout's own image stays.
    if (url.empty() || !rm) return;
    // The download may finish after the box is closed, so the callback must not hold or assume the
    // sprite.
    std::weak_ptr<engine::Sprite> picture = spriteBuQianKa;
    rm->imgFileDown(url, true, [picture](const std::string& path) {
      if (auto p = picture.lock()) p->setTexture(path);
    });
  }
  void close() {
    click();
    if (auto h = host_.lock()) h->closePopBox();
  }
  // The payment starts before the box closes, because closing may release this object together
  // with pack_. After closePopBox() just the local logic pointer is used. Without the lobby logic
  // the box stays open.
  void confirm() {
    click();
    auto l = lobbyLogic();
    if (!l) return;
    l->app().addLogDdefine("shopPay", "payType", int(asInt64(field(pack_, "price"))));
    if (LobbyShop* shop = lobbyShopOf(*l)) shop->pay(pack_, "SMS", 3);
    if (auto h = host_.lock()) h->closePopBox();
    l->prompts().blockUI("", false);
  }
  std::shared_ptr<engine::Sprite> spriteBuQianKa;
  std::shared_ptr<engine::Label> labelMoney, labelCount;

 private:
  Json pack_;
  std::weak_ptr<BaseView> host_;
};

}  // namespace

QianDaoLayer::QianDaoLayer(std::string pageName, std::string moduleName, Json initParam)
    : SignInCalendarView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // Read through this-> because the parameter of the same name has been moved into the base class.
  // Until onInitView() runs, initTab holds the requested tab; afterwards it holds the one shown.
  initTab = getInt(this->initParam, "type", 1);
  declareOutlet("btnTab1", btnTab1);
  declareOutlet("btnTab2", btnTab2);
  declareOutlet("btnBuyItem", btnBuyItem);
  declareOutlet("nodeTab1", nodeTab1);
  declareOutlet("nodeTab2", nodeTab2);
  declareOutlet("labelTab1", labelTab1);
  declareOutlet("labelTab2", labelTab2);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelContent", labelContent);
  declareOutlet("labelDate", labelDate);
  declareCallback("onPressQianDaoTab", [this] { click(), switchTab(1); });
  declareCallback("onPressHuoDongTab", [this] { click(), switchTab(2); });
  declareCallback("onPressQianDao", [this] { click(), onPressSignButton(); });
  declareCallback("onPressKaPay", [this] {
    click();
    if (auto c = calendar()) c->getQianDaoKaPayInfo();
  });
  declareCallback("onPressVipPay", [this] {
    click();
    auto l = lobbyLogic();
    if (!l) return;
    // The shop is requested first and the page closed after it, the reverse of the order in the
    // free-coin hub.
    l->show("gotoVipShop", {{"type", 1}});
    onPressClose();
  });
  declareCallback("onPressClose", [this] { click(), onPressClose(); });
  declareCallback("onPressBack", [this] { click(), onPressClose(); });
}

// Hides the info panel, the claimed marks and the boxes before any data is known. The boxes depend
// on this, since changeLianXuState() turns them on and has no step that turns them off.
void QianDaoLayer::onAssignVars() {
  auto l = lobbyLogic();
  if (btnBuyItem) btnBuyItem->setVisible(!(l && l->app().dist("skipbuyitem")));
  if (ccbJiangLiInfo) ccbJiangLiInfo->setVisible(false);
  for (auto& s : spriteYiLingQu)
    if (s) s->setVisible(false);
  for (auto& s : spriteBaoXiang)
    if (s) s->setVisible(false);
}

void QianDaoLayer::onInitView() {
  // Only the tabs and the VIP line: no panel and no daily-coin amount.
  const int tab = initTab;
  // switchTab() ignores the tab that initTab already names, so it is set to 0 first; with type 1
  // the call would otherwise return at once. A type other than 1 or 2 leaves the layout as loaded,
  // and the first press on either tab then works.
  initTab = 0;
  if (tab == 1 || tab == 2) switchTab(tab);
  if (labelVipMoney) labelVipMoney->setString("普通用户签到获得1千金币VIP最多额外获得1万");
}

void QianDaoLayer::onAddToScene() {
  if (!rootNode) return;
  const auto& m = engine::director().metrics();
  rootNode->setPosition(m.cx, m.cy);
}

bool QianDaoLayer::onPressBack() {
  click();
  onPressClose();
  return true;
}

void QianDaoLayer::onPressClose() {
  // Removes the page under a fixed name instead of pageName, so the page has to be open under
  // exactly this one.
  if (auto* scenes = SceneManager::current()) scenes->removePopUp("QianDaoLayer");
}

// Differs from the calendar's version in not asking whether the screen is already blocked. The
// timer is restarted in the same way, so the latest call sets the end of the wait.
void QianDaoLayer::loadingAni() {
  // The older page always puts up a fresh wait layer.
  if (auto l = lobbyLogic()) l->prompts().blockUI();
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  waitTimer_ = platform::scheduler().scheduleOnce(kWaitSeconds, [weak] {
    if (auto v = std::static_pointer_cast<QianDaoLayer>(weak.lock())) {
      v->waitTimer_ = 0;
      v->unWaitingAni();
    }
  });
}

// Shows one tab's node and colours its title. The button states are inverted on purpose: the tab
// not chosen gets the highlighted picture and the chosen one the normal picture.
void QianDaoLayer::switchTab(int tab) {
  if (tab == initTab) return;
  const std::shared_ptr<engine::Node> nodes[2] = {nodeTab1, nodeTab2};
  const std::shared_ptr<engine::ControlButton> buttons[2] = {btnTab1, btnTab2};
  const std::shared_ptr<engine::Label> titles[2] = {labelTab1, labelTab2};
  for (int t = 1; t <= 2; ++t) {
    const bool on = t == tab;
    if (nodes[t - 1]) nodes[t - 1]->setVisible(on);
    if (buttons[t - 1]) buttons[t - 1]->setHighlighted(!on);
    if (titles[t - 1]) titles[t - 1]->setTextColor(on ? kAccent : kWhite);
  }
  initTab = tab;
  // Fills the texts from the stored copy, so an announcement that came while tab 1 was open
  // appears here.
  if (tab == 2) updateHuoDongInfo(ance_);
}

// A record that is null, empty or not an object gives the placeholder texts with today's date;
// otherwise atime is read as epoch seconds.
void QianDaoLayer::updateHuoDongInfo(const Json& ance) {
  const bool have = ance.is_object() && !ance.empty();
  if (labelContent) labelContent->setString(have ? getString(ance, "content") : "暂无活动内容");
  if (labelTitle) labelTitle->setString(have ? getString(ance, "title") : "温馨提示");
  if (labelDate) labelDate->setString(ymd(have ? getInt64(ance, "atime") : platform::epochSeconds()));
}

void QianDaoLayer::showCardPayBox(const Json& pack) {
  // The box gets a weak pointer to the page and reaches back through it to closePopBox().
  auto box = std::make_shared<CardPayBox>(pack, weak_from_this());
  showPopBoxCCB("interfaces/QianDaoKa.ccbi", box, true);
}

// ---- Controller --------------------------------------------------------------------------------

std::shared_ptr<QianDaoLayer> QianDaoLayerCtrller::oldView() const {
  // Null when there is no view or when it is of another class, so callers test the result.
  return std::dynamic_pointer_cast<QianDaoLayer>(getView());
}

// Hands over the announcement from the user data before the base class starts its own work, so tab
// 2 has a text even if the HTTP request fails.
void QianDaoLayerCtrller::run() {
  if (auto l = lobby()) {
    anceInfo = l->user().field("anceInfo_");
    if (auto v = oldView()) v->setAnnouncement(anceInfo);
  }
  SignInCalendarCtrller::run();
}

void QianDaoLayerCtrller::buQianKaPayResult(const Json& m) {
  // A missing code counts as -1, a failure; just 0 goes on to the shared handling.
  if (getInt(m, "code", -1) == 0) return SignInCalendarCtrller::buQianKaPayResult(m);
  if (auto l = lobby()) l->prompts().qapMessageBox("支付失败", "支付提示");
}

void QianDaoLayerCtrller::getQianDaoKaPayInfo() {
  auto l = lobby();
  if (!l) return;
  // The packs are taken from the lobby again at each press, before findPayItemData() picks one. A
  // null result means no pack is on offer, and the player is told so instead of seeing an empty
  // box.
  data.payitemslist = l->paymentPacks();
  const Json pack = findPayItemData();
  if (pack.is_null()) {
    l->prompts().qapMessageBox("暂时没有该商品！", "温馨提示");
    return;
  }
  if (auto v = oldView()) v->showCardPayBox(pack);
}

void QianDaoLayerCtrller::onTodaySigned() {
  if (auto l = lobby()) l->app().coinAnimation(LobbyApp::CoinAnimation::Drop, Json());
}

void QianDaoLayerCtrller::requestHTTGongGao() {
  auto l = lobby();
  if (!l) return;
  if (MAIN_GAME_ID != 13) l->app().loginStep(LobbyApp::LoginStep::Waiting, LOGIN_LOADING_TIPS0);
  const std::string url = supplantUrl(urlTemplate("GONGGAO"), {{"pid", 0}, {"packageName", qap::appPackageName()},
                                                               {"gameid", MAIN_GAME_ID}});
  // The answer may come after the page is closed; the weak guard is locked before the raw this is
  // used.
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  HTTPGetdataRequest(url, 0, [this, guard](const std::optional<Json>& reply) {
    if (guard.lock()) onGongGao(reply);
  });
}

// Takes the first record of the list and ignores the rest. A failed request, an empty list or a
// first entry that is not an object returns early and keeps the announcement held so far.
void QianDaoLayerCtrller::onGongGao(const std::optional<Json>& reply) {
  if (!reply) return;
  const Json& list = field(field(*reply, "ance"), "resultList");
  if (!list.is_array() || list.empty() || !list[0].is_object()) return;
  const Json& first = list[0];
  auto l = lobby();
  if (l) l->user().set("anceInfo_", first);
  anceInfo = first;
  auto& defaults = platform::UserDefaults::instance();
  const int64_t aid = getInt64(first, "aid");
  // Any id that differs from the last one stored counts as unseen, even a lower one. It is worked
  // out before the new id is saved, since saving first would make every notice look seen.
  const bool unseen = aid != defaults.getInteger("gongGaoAid", 0);
  if (l) l->noteNotice(getString(first, "content"), getString(first, "title"), unseen);
  if (unseen) defaults.setInteger("gongGaoAid", aid);
  // Both calls are needed: the first stores the record for later tab changes, the second writes it
  // to the labels at once.
  if (auto v = oldView()) {
    v->setAnnouncement(first);
    v->updateHuoDongInfo(first);
  }
}
