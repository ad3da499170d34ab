#pragma once
// The offline game's coins and its daily gift, kept in the user defaults:
// "p_money_4" the coin balance, "UserRobotTime" the calendar date of the last
// daily gift, "better_seat" + user id the good-card items for offline use.
//
// The gift date is stored as the calendar date "YYYY-MM-DD", so that a change
// of locale (which changes how a date is written) never grants the gift a
// second time on one day. A stored balance that is negative counts as 0 and
// one too large for a coin amount is capped: a balance never wraps.
#include <cstdint>
#include <string>

namespace offline {

constexpr const char* kCoinsKey = "p_money_4";
constexpr const char* kGiftDateKey = "UserRobotTime";
constexpr const char* kGoodCardKeyPrefix = "better_seat";
constexpr int64_t kMaxCoins = 2147483647;  // coin amounts travel as 32-bit fields
constexpr int64_t kDailyGift = 1000;
constexpr int64_t kRechargeNeed = 10000;
constexpr int kGoodCardItem = 58;

constexpr const char* kGiftText = "欢迎来到单机对战模式，您的金币为0，我们赠送给您1000金币！祝您好运！";
constexpr const char* kRechargeText = "金币不足，您的金币为0，无法继续游戏，点击确认立即充值";
constexpr const char* kComeBackText = "金币为0，无法继续游戏，明天登录赠送很多金币！期待您再次回来！";

// The offline balance, 0..kMaxCoins.
int64_t coins();
void setCoins(int64_t value);  // clamped to 0..kMaxCoins

// Today's calendar date, "YYYY-MM-DD", in local time of the wall clock.
std::string today();

// What the coin check before a deal decides.
enum class CoinCheck {
  Play,          // coins left (the test environment gives the gift's balance at once): the deal may start
  DailyGift,     // no coins, first time today: the gift pop-up (type 1004); today is stored
  Recharge,      // no coins, gift already taken today: the recharge offer (type 2, need 10000)
};
CoinCheck checkCoins(bool testEnvironment);
// The daily gift: the balance becomes 1000 (set, not added).
void grantDailyGift();

// Good-card items of a user id (possibly empty).
int64_t goodCards(const std::string& userId);
void setGoodCards(const std::string& userId, int64_t count);
// Uses one item without the lobby server: false when none is left.
bool useGoodCard(const std::string& userId);

}  // namespace offline
