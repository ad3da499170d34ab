/*
 * Keeps the coin balance, the gift date and the good-card counts in the user defaults with no copy
 * in memory, so a read sees the last write. checkCoins decides whether a deal may start; when it
 * answers DailyGift it has stored the date only, and the balance changes once the caller runs
 * grantDailyGift. Amounts are limited both when written and when read.
 */
#include "moduleDdz/robot/OfflineCoins.h"

#include <algorithm>
#include <ctime>

#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Log.h"

namespace offline {

int64_t coins() {
  const int64_t stored = platform::userDefaults().getInteger(kCoinsKey, 0);
  if (stored < 0) {
    echoError("offline coins %d are negative; playing on with 0", stored);
    return 0;
  }
  if (stored > kMaxCoins) {
    echoError("offline coins %d exceed a coin amount; capped at %d", stored, kMaxCoins);
    return kMaxCoins;
  }
  return stored;
}

// A value of -5 is stored as 0, and 3000000000 as 2147483647.
void setCoins(int64_t value) { platform::userDefaults().setInteger(kCoinsKey, std::clamp<int64_t>(value, 0, kMaxCoins)); }

std::string today() {
  std::time_t now = std::time_t(platform::epochSeconds());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

CoinCheck checkCoins(bool testEnvironment) {
  if (coins() > 0) return CoinCheck::Play;
  if (testEnvironment) {
    // The test environment skips the gift's prompt, but the engine deals
    // only to a player with coins: the gift's balance is given at once.
    echoInfo("offline coins empty in the test environment: %d given without the prompt", kDailyGift);
    grantDailyGift();
    return CoinCheck::Play;
  }
  const std::string date = today();
  if (platform::userDefaults().getString(kGiftDateKey) != date) {
    // The date is used up by the offer: a second check on the same day with 0 coins answers
    // Recharge.
    platform::userDefaults().setString(kGiftDateKey, date);
    return CoinCheck::DailyGift;
  }
  return CoinCheck::Recharge;
}

void grantDailyGift() { setCoins(kDailyGift); }

int64_t goodCards(const std::string& userId) {
  return std::max<int64_t>(0, platform::userDefaults().getInteger(kGoodCardKeyPrefix + userId, 0));
}

void setGoodCards(const std::string& userId, int64_t count) {
  platform::userDefaults().setInteger(kGoodCardKeyPrefix + userId, std::max<int64_t>(0, count));
}

bool useGoodCard(const std::string& userId) {
  const int64_t n = goodCards(userId);
  if (n <= 0) return false;
  setGoodCards(userId, n - 1);
  return true;
}

}  // namespace offline
