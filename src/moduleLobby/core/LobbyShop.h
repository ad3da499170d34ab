#pragma once
// The lobby's money side and its web services: the mall's pack lists by box
// type, payment orders and quick pay, month cards and one-time packs, the
// entry offers and the rating prompt, the lobby's HTTP requests and the task
// counts with the Wi-Fi pre-download. One LobbyShop serves one lobby logic;
// it keeps its lists on the logic (the screens read them there) and reaches
// the plug-in manager for pay methods, switches and the native payment.
//
// installLobbyShop() gives it to the lobby logic, which calls its requests
// at the points of its session (after a login, on a notice) and hands it the
// task lists and download results its bus hears.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/util/HttpRequest.h"

class LobbyLogic;
class MBPluginManager;

// Screens that the shop opens (the router's show operations) and what it asks
// of the device. Every call is pure save isLocalFile; the application
// answers them, tests take the recording fake of tests/shop.
class ShopScreens {
 public:
  virtual ~ShopScreens() = default;
  virtual void showSaledLayer(const Json& record) = 0;
  virtual void showDaoJuZhiFuXuanZe(const Json& packs) = 0;
  virtual void showShouChongLiBaoLayer() = 0;
  virtual void showOnceLiBaoLayer() = 0;
  virtual void showYueKaLayer() = 0;
  virtual void showPingJia(const Json& initParam) = 0;
  virtual void showKeFu(const Json& labels, std::function<void()> onCall) = 0;
  virtual void alertbox(const std::string& text, int style) = 0;
  virtual void showShopScene(const Json& initParam) = 0;
  // The login check that follows the login notice (gBaseLogic:checkLogin).
  virtual void checkLogin() = 0;
  virtual void playSound(const std::string& name) = 0;
  // Device facts.
  virtual bool isIOS() = 0;
  virtual std::string platformName() = 0;
  // Starts a package download of a mini-game; false when none could start.
  virtual bool startMiniGameDownload(int gameId, const Json& record) = 0;
  // Game ids of the mini-game catalogue in its order.
  virtual std::vector<int> miniGameCatalogue() = 0;
  // Whether a path names a file on this device.
  virtual bool isLocalFile(const std::string& path);
  // Fetches an image into the image cache; done(true/false) when it ends.
  virtual void downloadImage(const std::string& url, std::function<void(bool)> done) = 0;
};

// Constants of the shop request.
inline constexpr const char* CONFIG_REFRESH_SHOPITEM = "20141212";
inline constexpr double kPayDelay = 0.5;
inline constexpr double kTaskDataDelay = 5.0;
inline constexpr double kPushEventDelay = 0.2;
inline constexpr double kOrderWait = 60.0;

// The shop's lists as the last reply of each box type left them.
struct ShopLists {
  // Box 0: quick-pay packs by coins (each reply replaces them) and their counts.
  Json payItemNormal = Json::object(), payItemSMS = Json::object();
  int payItemNormalCounter = 0, payItemSMSCounter = 0;
  Json payItemProp = Json::object();  // item packs by item index
  Json VIPItemList, payVIPItemList;   // box 1: the list, and its packs by price; null: absent
  Json paySaledOnceitems = Json::object();  // boxes 2 and 7 by box id
  // Box 7 packs still on offer by box id (null until a box-7 reply came);
  // the pay result drops them.
  Json paySaledOnceList;
  Json payItemListByMonthCard = Json::array();  // box 8, usable cards only
  Json monthCardStatus = {{"bVisible", false}, {"currentStatus", 0}, {"remainingDays", 30}};
  Json doubleChestids = Json::array();  // packs that pay double
  // The recharge reward record (null: absent) and the coins of its first
  // claimable step.
  Json payInitList;
  int64_t getPayNum = 10;
};

class LobbyShop : public EventOwner, public std::enable_shared_from_this<LobbyShop> {
 public:
  // Screens are required; without a manager the shop makes its own.
  LobbyShop(std::weak_ptr<LobbyLogic> logic, std::shared_ptr<MBPluginManager> manager,
            std::shared_ptr<ShopScreens> screens);
  ~LobbyShop() override;

  // Registers the shop's listeners on the lobby bus and its follow-up of the
  // manager's pay results (PayFollowUp.h).
  void start();
  ShopScreens& screens() { return *screens_; }
  MBPluginManager* manager() { return manager_.get(); }

  // ---- Pack lists ---------------------------------------------------------------
  void requestHTTPPaymentItems(int boxType);
  // A reply of the shop request (null when none came).
  void onPaymentItems(int boxType, const Json& reply);
  std::pair<bool, int64_t> getPayInfoForProp(int index);
  void payForProp(int index);
  // The pay-method ids this device can use.
  std::set<int64_t> usableMids();
  // The device's SIM type, the switch forceusesimtyp applied.
  int simType();

  // ---- Orders -------------------------------------------------------------------
  // One order at a time: while an order waits for its pay result (or for
  // kOrderWait at most, should none come) a further purchase is dropped, so
  // a second quick tap on any buy button makes no second order.
  void pay(const Json& pack, const std::string& payType, int status = 0);
  bool orderPending() const { return orderPending_; }
  // The pay result of the pending order arrived.
  void orderEnded() { orderPending_ = false; }
  void quickPay(int64_t need, int kind = 0);
  void quickPayByMoney(int64_t amount, int status = 0);
  void onPayTips(int kind, const std::string& payType, const Json& pack, int64_t need, bool signUp = false);
  // Pays for the month card; false (nothing done) while its pack list is
  // empty, true once there are packs to pay from.
  bool monthCardPay();
  void onceLiBaoPay();
  void buyItemEnough(int index);
  void setIapTypeByMid(int64_t mid);
  void showKeFupops();
  void VipPay(int64_t price, int status);

  // ---- Month cards and one-time packs ----------------------------------------------
  void pt_cl_get_zzyk_status_req();
  void pt_cl_get_zzyk_award_req();
  void pt_lc_get_zzyk_status_ack_handler(const Json& packet);
  void pt_lc_get_zzyk_award_ack_handler(const Json& packet);
  void filterMonthCardByMid();
  void reqSaledOnceData() {}

  // ---- Entry offers, rating prompt, poster ------------------------------------------
  bool checkBuyOnce();
  bool isShowShuangTanLiBao();
  bool checkZhouKa();
  void showNewLiBaoLayer();
  void showShuangTanLiBaoLayer();
  void checkEvaluate();
  void reqGetEvaluate();
  void setEvaluateTime(int answer);
  void savePoster(const Json& poster);
  Json loadPoster();

  // ---- Web services --------------------------------------------------------------
  void reqDoublechestData();
  void getMoblieBindStatus();
  void getMoblieBindCode(const std::string& phone, const std::string& flag, HttpJsonCallback callback = nullptr);
  void userMoblieBind(const std::string& phone, const std::string& code, const std::string& password,
                      const std::string& flag, HttpJsonCallback callback = nullptr);
  void getHuoDongData() { getHuoDongData(nullptr); }
  void getHuoDongData(HttpJsonCallback callback);
  bool CheckHuoDongSign(const Json& data);
  void SaveHuoDongSign(const Json& data);
  void getChongZhiJiangLiData();
  void requestHTTPHelpDesk();
  void requestHTTGongGao(int goOn = 0);
  void gettuiSongData();
  Json takeRatingOrder() { return std::exchange(order, Json()); }
  void getCharacterNameChangeHTTP();

  // ---- Tasks and the Wi-Fi download ---------------------------------------------------
  void getTaskData();
  void getTaskListData(int kind);
  void onGetDayTaskData(const Json& answer);
  void onGetAchieveData(const Json& answer);
  void onGetNewTaskData(const std::optional<Json>& reply);
  void countUnReceivedTaskNum();
  void wifiDownload();
  bool wifiDownloading(int gameId);
  // The end of a package download ({ret, gameId}): a failure is remembered so
  // that the next pass goes on past that game; then the next pass runs.
  void onWiFiDownload(const Json& result);

  const ShopLists& lists() const { return lists_; }
  // The lists as the replies left them; the tests of the pay result set them directly.
  ShopLists& lists() { return lists_; }
  // The one-time packs on offer are forgotten (a new login, a paid pack).
  void dropPaySaledOnceList() { lists_.paySaledOnceList = Json(); }

  // ---- State the shop keeps beside its lists ------------------------------------
  Json chest;                                   // the current order
  std::optional<int64_t> lastPayBoxId;
  bool shouChongConfirm = false;
  Json order;                                   // rating order, null: absent
  Json _pq_poster;                              // null until loadPoster ran once
  bool posterLoaded = false;
  std::string pno;                              // customer-service phone of the help desk
  bool isShowTuiSong = false;                   // the offer pop-ups' close offered the pushes this run

 private:
  std::shared_ptr<LobbyLogic> logic();
  void after(double seconds, std::function<void(LobbyShop&)> job);
  // Pays a pack bought outside the shop (status 3) by the method of its first
  // pay id; the pack has at least one.
  void payByFirstMid(const Json& pack);
  // The quick-pay pack for a need: the first SMS pack worth at least the need
  // (else the biggest) where SMS quick pay is on, else the first normal pack
  // worth more (else the biggest). With skipMonthly, monthly-card packs
  // (gmDay) are passed over, save the SMS fallback. Without a login or a pack
  // the player is told instead.
  void quickPick(int64_t need, bool skipMonthly,
                 const std::function<void(const std::string& payType, const Json& pack)>& act);
  // GET / POST with a reply handled only while the shop lives.
  void get(const std::string& url, std::function<void(LobbyShop&, const std::optional<Json>&)> done);
  void post(const std::string& url, const Json& params, std::function<void(LobbyShop&, const std::optional<Json>&)> done);
  Json cutToUsable(const Json& pmList);
  void nativePay(const Json& order, bool sms);
  std::string playerId();
  std::string ticket();
  void countList(const std::string& entry, const Json& items);

  std::weak_ptr<LobbyLogic> logic_;
  std::shared_ptr<MBPluginManager> manager_;
  std::shared_ptr<ShopScreens> screens_;
  std::set<int> failedDownloads_;
  // An order went to the native payment and its result has not come yet.
  bool orderPending_ = false;
  uint64_t orderSerial_ = 0;
  // An order goes out: pending until its result; an order of a
  // first-recharge pack marks the first-recharge purchase (shouChongConfirm).
  void startOrder(int64_t boxId);
  ShopLists lists_;
};

// Makes a shop, installs it as the logic's shop (in place of any earlier
// one) and starts it.
std::shared_ptr<LobbyShop> installLobbyShop(const std::shared_ptr<LobbyLogic>& logic,
                                            std::shared_ptr<MBPluginManager> manager,
                                            std::shared_ptr<ShopScreens> screens);

// The shop installed on a logic; null when the logic has none.
LobbyShop* lobbyShopOf(LobbyLogic& logic);

// Web addresses that the client may open in the browser: http and https only.
bool isBrowserUrl(std::string_view url);
