#pragma once
// The start-up update's page ("UpdaterSceneCode", code-built): the brand
// logo as an opening overlay (which holds the start of the client proper
// until it has been shown), a row of jumping loading letters, a tip line
// and, during a foreground download, the loading bar with its percentage.
// The controller starts the update machine. UpdaterSceneCodeOld is the
// older view of the same page (no overlay, a kilobyte count and the kind of
// package being fetched); it is registered as page "UpdaterSceneCodeOld".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "moduleLobby/minigames/UpdaterLogic.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

class UpdaterSceneCodeCtrller;

class UpdaterSceneCode : public TypedView<UpdaterSceneCodeCtrller, UpdaterLogic> {
 public:
  static constexpr float kBarWidth = 497;
  static constexpr float kBarHeight = 22;
  // What the main game id changes on the page.
  struct Look {
    float barHeight;    // the bar's height (its clipping region's)
    bool dotsOnly;      // three dots in place of the letters and dots
    int jumpEvery;      // the letters jump when the tick counter passes it
    bool fixedLetters;  // the letters keep one height, bar shown or hidden
  };
  static Look lookFor(int mainGameId);
  static constexpr const char* kLogo = "images/ShanPing/calderwyn01.png";

  using TypedView::TypedView;
  ~UpdaterSceneCode() override;

  void onAssignVars() override;
  void onInitView() override;
  void onRemovePage() override;
  void onPressKeyBack() override;

  // The bar at now / total (0 for a total of 0 or less, at most full).
  virtual void showLoadingPercent(double now, double total);
  virtual void setTips(const std::string& text);
  // "show" or "hide": the bar and its track; the letters are placed anew.
  virtual void showHideLoadingBar(const std::string& how);
  void removeLoadingPercentText();
  virtual void onUpdate();
  void showAniLoading();
  // floor(now / total x 100) within 0 to 100; a total of 0 counts as 1,000,000,000.
  static int percentOf(double now, double total);
  // The opening overlay's time: 1.5 s, 0.1 s in a test build or a desktop start.
  double overlayTime() const;

  std::string state = "init";
  std::string tipsNow;
  std::string logoFileName = kLogo;
  std::shared_ptr<engine::Layer> overlay;
  std::shared_ptr<engine::Sprite> logo, loadingBarBg, loadingBarBar, loadingBgScprite;
  std::shared_ptr<engine::ClippingNode> barClip;
  std::shared_ptr<engine::Label> tips, loadingPercentText;
  std::vector<std::shared_ptr<engine::Sprite>> anis;
  platform::TimerId loadingSchedule = 0;
  int updateCounter = 0;
  int closeLodingScene = 0;
  Look look = lookFor(10);
  // The ticks between two jumps of the letters.
  int jumpEvery = 10;
  // The letters' height above the bar.
  float lettersAbove = 80;

 protected:
  void buildLetters();
  void placeLetters(bool barShown);
  void setPercentText(const std::string& text, float y);
  void openOverlay();
  float barY() const;
  bool barShown_ = false;
};

class UpdaterSceneCodeOld : public UpdaterSceneCode {
 public:
  using UpdaterSceneCode::UpdaterSceneCode;
  void onAssignVars() override;
  void onUpdate() override;
  void setTips(const std::string& text) override;
  void showHideLoadingBar(const std::string& how) override;

  // Main game 13's stage under the logo (null for the other games).
  std::shared_ptr<engine::Sprite> stage;
};

class UpdaterSceneCodeCtrller : public TypedCtrller<UpdaterSceneCode, UpdaterLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void onResDownloadFinish();
};
