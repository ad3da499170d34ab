// The list of usable pay methods (gBaseLogic.payMidUse).
#include <algorithm>

#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Log.h"

namespace {

bool isSms(const PayMethod& m) { return m.payTyp == "SMS"; }

void removeSms(std::vector<PayMethod>& list) { std::erase_if(list, isSms); }

// The SIM carrier as a number; 0 when the host reports none or no number.
int64_t simCarrier(const Json& v) {
  if (v.is_number()) return asInt64(v);
  if (v.is_string()) {
    auto d = textAsNumber(v.get<std::string>());
    if (d) return int64_t(*d);
  }
  return 0;
}

}  // namespace

void MBPluginManager::useSmsPlugin(const SmsPlugin& p) {
  IAPSmsType = p.pluginName;
  IAPSmsUseMid = p.mid;
  IAPSmsNeedConfirm = p.needConfirm;
  distributions["quickpay"] = true;
}

std::vector<PayMethod>& MBPluginManager::LoadpayList() {
  std::vector<PayMethod> list;
  IAPSmsUseMid = 0;
  auto finish = [&]() -> std::vector<PayMethod>& {
    payMidUse = std::move(list);
    payMidUseBuilt = true;
    Json log = Json::array();
    for (auto& m : payMidUse) log.push_back(m.toJson());
    echoInfo("payMidUse: %s", log.dump());
    return payMidUse;
  };
  // An SMS method joins the list and its plug-in becomes the one used.
  auto addSms = [&](const SmsPlugin& p) {
    list.push_back({"SMS", p.mid, ""});
    useSmsPlugin(p);
  };

  // A forced SIM type with a matching SMS plug-in is the whole list.
  if (auto forced = distNumber("forceusesimtyp"); forced && *forced >= 1 && *forced <= 3) {
    for (auto& p : allIAPSmsType) {
      if (p.simTyp != *forced) continue;
      addSms(p);
      return finish();
    }
  }

  const int64_t sim = simCarrier(getSimType());

  bool smsAdded = false;
  if (dist("forceuseDirectSMS") && sim > 0) {
    for (auto& p : allIAPSmsType) {
      if (p.simTyp != -1) continue;
      addSms(p);
      smsAdded = true;
      break;
    }
  }
  if (!smsAdded && dist("quickpay") && sim > 0) {
    for (auto& p : allIAPSmsType) {
      if (p.simTyp != sim && p.simTyp != 0) continue;
      addSms(p);
      break;
    }
  }

  if (dist("checkapple")) {
    for (auto& [mid, name] : allIApTyp) {
      if (name != "IAPAppStore") continue;
      list.push_back({"Normal", mid, name});
      break;
    }
    IAPType = "IAPAppStore";
    defaultIAPType = "IAPAppStore";
  } else {
    for (auto& [mid, name] : allIApTyp) list.push_back({"Normal", mid, name});
  }

  if (auto forcedMid = distNumber("forceSmsMid"); forcedMid && sim > 0) {
    for (auto& p : allIAPSmsType) {
      if (p.mid != *forcedMid) continue;
      removeSms(list);
      addSms(p);
      break;
    }
  }

  if (dist("skipquickpay") && switchIsTrue(distributions, "quickpay")) {
    distributions["quickpay"] = false;
    removeSms(list);
  }

  if (dist("noAliPay")) {
    auto it = std::find_if(list.begin(), list.end(), [](const PayMethod& m) { return m.mid == 2; });
    if (it != list.end()) list.erase(it);
  }

  const Json& noPay = field(distributions, "noPayList");
  if (noPay.is_array() && !noPay.empty()) {
    std::erase_if(list, [&](const PayMethod& m) {
      for (const Json& id : noPay)
        if (toInt64(id) == m.mid) return true;
      return false;
    });
  }
  return finish();
}

std::vector<PayMethod>& MBPluginManager::getPayMidList() {
  if (payMidUseBuilt) return payMidUse;
  return LoadpayList();
}

void MBPluginManager::skipSmsPayMidList() {
  distributions["quickpay"] = false;
  removeSms(payMidUse);
}
