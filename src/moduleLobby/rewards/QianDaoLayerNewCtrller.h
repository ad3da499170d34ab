#pragma once
// The sign-in pop-up's controllers. SignInCalendarCtrller holds the month's
// page data and the lobby server's sign-in record, sends the three sign-in
// packets (each behind the view's 5 s wait layer), applies each reply to the
// page and to the player's record the lobby holds, refreshes the make-up
// cards from the item notices and payments, and buys make-up cards through
// the shop. QianDaoLayerNewCtrller adds the month card's award, the activity
// pictures, the notice list and its red dot; QianDaoLayerCtrller (the older
// two-tab page) the announcement of its second tab.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/rewards/QianDaoLayerNew.h"
#include "platform/Json.h"
#include "qapFW/ui/BaseCtrller.h"

class LobbyLogic;

class SignInCalendarCtrller : public TypedCtrller<SignInCalendarView, LobbyLogic> {
 public:
  SignInCalendarCtrller(std::string pageName, std::string moduleName, Json initParam);

  // The page data.
  struct Data {
    int curyear = 1970, curmonth = 1, curday = 1;
    int totalDay = 31, startWeek = 1;
    bool loaded = false;              // a sign-in record is loaded
    std::vector<int> signin_days;     // index 0 = day 1: 1 not signed, 2 signed
    Json signin_award = Json::array();  // streak award records, server order
    std::vector<int> awarddays;       // the four thresholds
    int today = 0;                    // the streak count
    int kebuqian = 0;                 // missed days that may be made up
    int buqianka = 0;                 // make-up cards held
    int index = 57;
    Json ply_items = Json::array();
    Json payitemslist;
  };
  const Data& pageData() const { return data; }
  // The field of the kept record that names its month (year * 100 + month).
  static constexpr const char* kRecordMonth = "signin_month";

  void run() override;

  // Today from a Unix time (local date), with the month's length and first weekday.
  void initTimeInfo(int64_t epochSeconds);
  // Loads a sign-in record ({signin_days_, signin_award_, buqianka_}); false
  // (logged, nothing changed) for a record whose day states are unreadable.
  bool resetData(const Json& signinInfo);

  // ---- Requests (each behind the view's wait layer) ----
  void pt_cl_get_user_signin_days_req();
  void pt_cl_set_user_signin_days_req(int day);
  void pt_cl_get_user_signin_award_req(int days);

  // ---- Reads of the view ----
  int getQianDaoState(int day) const;
  int getAwardState(int days) const;
  int getReSigninDay() const;
  double getJinDuScale() const;
  int checkDayRow() const;
  bool todaySigned() const { return getQianDaoState(data.curday) == 2; }
  // The expected daily coins by the player's VIP level.
  int64_t expectedDailyCoins() const;
  // Buys make-up cards: the first coin pack holding them, offered by the
  // shop (the older page opens its own pay box instead).
  virtual void getQianDaoKaPayInfo();

  // ---- Replies ----
  void pt_lc_get_user_signin_days_ack(const Json& packet);
  void pt_lc_set_user_signin_days_ack(const Json& packet);
  void pt_lc_get_user_signin_award_ack(const Json& packet);
  void pt_lc_send_user_data_change_not(const Json& packet);
  // A payment ended: code 0 refreshes the cards (the older page also tells a failure).
  virtual void buQianKaPayResult(const Json& message);

  // The user default that marks today's confirmed sign-in.
  void writeSignInDate();

 protected:
  std::shared_ptr<LobbyLogic> lobby() const;
  // Steps of run() that differ between the two pages; each page says its own.
  virtual void afterDaysRequest() = 0;
  virtual void afterStart() = 0;
  // A sign-in of today confirmed (before the date is stored).
  virtual void onTodaySigned() {}
  // A claim confirmed: the older page raises nothing and plays no burst.
  virtual bool claimEffects() const { return true; }
  virtual bool signInBurst() const { return true; }
  void refreshItems(const Json& items);
  void updataPlyLobbyData(int mode, int64_t money);
  Json findPayItemData() const;

  Data data;
};

class QianDaoLayerNewCtrller : public SignInCalendarCtrller {
 public:
  using SignInCalendarCtrller::SignInCalendarCtrller;
  void run() override;

  void pt_lc_get_zzyk_award_ack(const Json& packet);
  // Asks for the month card's daily coins (with every sign-in from the view).
  void pt_cl_get_zzyk_award_req();

  // ---- Tabs 2 and 3 ----
  void requestHTTPActiveImg();
  void requestHTTPNoticeList();
  void checkGongGaoRedPointVisible();
  void onActiveImgReply(const std::optional<Json>& reply);
  void onNoticeReply(const std::optional<Json>& reply, bool forTab);
  // A press on the picture of slot 1 or 2.
  void onPressConfirmAward(int slot);
  // A notice row's button by its tag (1 notices, 2 shop, 3 game).
  void onPressTo(int tag);
  // The link code's action.
  void runLink(int code, int slot);

  bool ActiveImg = false;
  Json ActiveImgList = Json::object();
  Json NoticeList;  // null until asked
  // The stored notice text's user-default name.
  std::string noticeKeyName() const;
  // The list's JSON text as stored under the notice key ("" when it cannot be encoded).
  static std::string noticeText(const Json& list);

 protected:
  void afterStart() override { checkGongGaoRedPointVisible(); }
  // The notices come with the tabs; nothing more is asked after the days.
  void afterDaysRequest() override {}

 private:
  std::shared_ptr<QianDaoLayerNew> newView() const;
};

// Link code of a picture record (a number or a numeric text); 0 when none.
int linkCodeOf(const Json& record);
