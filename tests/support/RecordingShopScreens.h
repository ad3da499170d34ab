/*
 * Stands in for the shop's screens by appending an entry to one list instead of drawing anything,
 * so a test can check which screen opened, in what order and with what record. The shop calls the
 * overrides, and the test then reads the list through the two look-ups. Callbacks handed over with
 * a screen or an image download are stored and not run, so the test decides when they fire.
 * Answers about the device and the catalogue come from public fields that the test sets
 * beforehand.
 */
#pragma once
// The one recording fake of ShopScreens: each screen the shop opens and each
// sound it plays, by name with its record; the device facts from its fields.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "moduleLobby/core/LobbyShop.h"

namespace testutil {

class RecordingShopScreens : public ShopScreens {
 public:
  // Names are not uniformly the method names: showKeFu records "KeFu" and showShopScene
  // "ShopScene", while showSaledLayer keeps its full name.
  std::vector<std::pair<std::string, Json>> calls;
  bool ios = false;
  std::string platform = "linux";
  std::vector<int> catalogue;
  std::vector<int> started;  // mini-game downloads started
  // Empty until showKeFu runs; calling it before that throws std::bad_function_call.
  std::function<void()> kefuCall;

  size_t count(const std::string& name) const {
    size_t n = 0;
    for (auto& c : calls) n += c.first == name;
    return n;
  }
  // A screen without a record yields a pointer to a null Json, while nullptr means no such call.
  // The pointer goes stale once another call is recorded.
  const Json* last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
  void showSaledLayer(const Json& r) override { calls.push_back({"showSaledLayer", r}); }
  void showDaoJuZhiFuXuanZe(const Json& p) override { calls.push_back({"showDaoJuZhiFuXuanZe", p}); }
  void showShouChongLiBaoLayer() override { calls.push_back({"ShouChongLiBaoLayer", nullptr}); }
  void showOnceLiBaoLayer() override { calls.push_back({"OnceLiBaoLayer", nullptr}); }
  void showYueKaLayer() override { calls.push_back({"YueKaLayer", nullptr}); }
  void showPingJia(const Json& p) override { calls.push_back({"showPingJia", p}); }
  void showKeFu(const Json& labels, std::function<void()> onCall) override {
    calls.push_back({"KeFu", labels});
    kefuCall = std::move(onCall);
  }
  void alertbox(const std::string& text, int style) override { calls.push_back({"alertbox", text}); }
  void showShopScene(const Json& p) override { calls.push_back({"ShopScene", p}); }
  void checkLogin() override { calls.push_back({"checkLogin", nullptr}); }
  void playSound(const std::string& name) override { calls.push_back({"playSound", name}); }
  bool isIOS() override { return ios; }
  std::string platformName() override { return platform; }
  bool isLocalFile(const std::string&) override { return false; }
  std::vector<std::pair<std::string, std::function<void(bool)>>> downloads;
  void downloadImage(const std::string& url, std::function<void(bool)> done) override {
    downloads.push_back({url, std::move(done)});
  }
  std::vector<int> miniGameCatalogue() override { return catalogue; }
  bool startMiniGameDownload(int id, const Json&) override {
    started.push_back(id);
    return true;
  }
};

}  // namespace testutil
