#pragma once
// The shop's rules that need no screen: the order of the shared pay-method
// list (the shop's and the chooser's), the packs a pay method may buy, the
// coin and prop tabs' lists, a pack's description, the SMS confirmation
// text, the VIP privilege table with the level arrows, and the buy image's
// tap guard. The shop scene and the two choosers apply them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "qapFW/plugin/MBPluginManager.h"

namespace shoprules {

// ---- The shared pay-method list (sorted in place, seen by every later reader)
// The shop: the SMS method first; the others keep their order.
void sortSmsFirst(std::vector<PayMethod>& methods);
// The chooser: ids in the order payMidDefault, 2, 111 first; the rest after.
void sortByPriority(std::vector<PayMethod>& methods, int64_t payMidDefault);
// The method of that id and type in the list; null when there is none.
const PayMethod* findMethod(const std::vector<PayMethod>& methods, int64_t mid, const std::string& payTyp);
const PayMethod* findMethod(const std::vector<PayMethod>& methods, int64_t mid);

// The pay type in use: "Normal" for no method (0); the type when the list
// holds that method with that type; none otherwise.
std::optional<std::string> selectPayType(int64_t payMid, const std::string& payType,
                                         const std::vector<PayMethod>& methods);

// ---- Packs
// The first pay method of a pack (its first pmList entry); 0 when none.
int64_t firstMid(const Json& pack);
// Packs whose first method is 2 first, then 111, then the rest, in place.
void sortPacksByFirstMid(Json& packs);
// The catalogue packs a method may buy, in catalogue order: every pack for no
// method; one per name with the per-pack choice on; else the packs that list
// the method, SMS-payable ones only unless the type is "Normal".
Json checkPayType(const Json& catalogue, int64_t payMid, bool perPackChoice, const std::optional<std::string>& type);
// The coins tab (packs with coins) or the props tab (packs with any other
// item), lowest price first.
Json tabPacks(const Json& list, bool coins);
// The coins of a pack (its index-0 entry); 0 without one.
int64_t packCoins(const Json& pack);

// Coins as a pack's text shows them: in full below 10000, else in 万 with the
// remainder kept ("1.5万", "2万").
std::string coinText(int64_t coins);
// The pack's text, one line per piece; itemName answers the name of an item
// the player's item table has (none: the item adds nothing).
std::string packText(const Json& pack, bool doubleOffer,
                     const std::function<std::optional<std::string>(int index)>& itemName);
// The text cut at every ",", each piece followed by a line break.
std::string descLines(const std::string& text);

// The confirmation of an SMS purchase; hotline "" leaves the hotline out.
std::string smsConfirmText(const std::string& boxname, const std::string& price, const std::string& hotline);
// A price as the shop writes it ("6", "0.1").
std::string priceText(const Json& price);

// ---- VIP
struct VipPrivilege {
  std::string desc;
  std::string icon;  // image name under images/VIP/
};
// The privileges of a level 1 to 10 (other levels: none).
std::vector<VipPrivilege> vipPrivileges(int level);
// The server's level and rate, checked: level 0 to 10, rate 0 to 100; a
// value outside is logged and brought into range.
int checkedVipLevel(const Json& value);
double checkedVipRate(const Json& value);
// The arrows: level 1 left goes to 10, level 10 right goes to 1.
inline int vipLeft(int level) { return ((level - 2) % 10 + 10) % 10 + 1; }
inline int vipRight(int level) { return ((level % 10) + 10) % 10 + 1; }

// ---- The tap guard of every control that buys from a scrolled list: a
// touch that strayed more than 2 points from where it began, in any
// direction and at any moment, or that ended off the control, is no tap (a
// drag over a list scrolls it and buys nothing).
inline constexpr float kTapSlop = 2;
class TapGuard {
 public:
  // Each touch starts afresh: a slide of an earlier touch does not count.
  void began(float x, float y) {
    x0_ = x;
    y0_ = y;
    strayed_ = false;
    lastTap_ = false;
  }
  void moved(float x, float y) { strayed_ = strayed_ || beyond(x, y); }
  // At the touch's end: true for a tap. endedOnControl: the end point lies
  // on the control the touch began on.
  bool ended(float x, float y, bool endedOnControl) {
    lastTap_ = !strayed_ && !beyond(x, y) && endedOnControl;
    strayed_ = false;
    return lastTap_;
  }
  // Whether the last touch that ended was a tap (true before any touch).
  bool lastWasTap() const { return lastTap_; }

 private:
  bool beyond(float x, float y) const { return x - x0_ > kTapSlop || x0_ - x > kTapSlop || y - y0_ > kTapSlop || y0_ - y > kTapSlop; }
  float x0_ = 0, y0_ = 0;
  bool strayed_ = false;
  bool lastTap_ = true;
};

}  // namespace shoprules
