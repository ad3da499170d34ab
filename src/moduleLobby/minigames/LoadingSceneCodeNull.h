#pragma once
// The mini-game loading overlay (page "LoadingSceneCodeNull", a code-built
// pop-up sliding in from below): a spinner, and during a download the
// percentage with the game's title line. Its controller downloads the
// game's packages when they are not installed, checks the code package and
// starts the game through the module registry; three failed retries, or a
// game whose module this client lacks, take the player back to the lobby
// after 2 s.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

class LoadingSceneCodeNullCtrller;

class LoadingSceneCodeNull : public TypedView<LoadingSceneCodeNullCtrller> {
 public:
  using TypedView::TypedView;
  ~LoadingSceneCodeNull() override;

  void onAssignVars() override;
  void onInitView() override;
  void onRemovePage() override;
  bool onPressBack() override;
  bool suppressesWaitLayer() const override { return true; }

  // The hint line keeps its text but stays hidden.
  void showLabelHint(const std::string& text);
  // floor(now / total x 100) within 0 to 100, a total of 0 counting as 1,000,000,000.
  void showLoadingPercent(int64_t now, int64_t total);
  static int percentOf(int64_t now, int64_t total);
  void removeLoadingPercentText();
  // A failure the player must read: it replaces the title line.
  void showFailure(const std::string& text);
  void onUpdate();
  // The kind of a package shown during a download ("script" -> "游戏逻辑").
  static std::string packageKind(const std::string& name);

  std::string state = "init";
  std::shared_ptr<engine::Sprite> spinner;
  std::shared_ptr<engine::Label> labelHint, loadingPercentText, lableTip;
  platform::TimerId loadingSchedule = 0;
  int closeLodingScene = 0;

 private:
  void setLoadingPercentText(const std::string& text);
};

class LoadingSceneCodeNullCtrller : public TypedCtrller<LoadingSceneCodeNull> {
 public:
  using TypedCtrller::TypedCtrller;
  static constexpr int kRetries = 3;
  static constexpr double kBackDelay = 2.0;

  void run() override;
  void onResDownload(const Json& result);
  void onResDownloadFinish();
  void onResDownloadFail(int ret, const std::string& msg);

  std::string enterModule;
  int gameId = 0;
  int reDownloadCounter = 0;
  int64_t allDownloadSize = 0;
  bool willGoBack = false;

 private:
  Json record() const;
  // The player left the overlay (back or the mask): nothing starts any more.
  bool left() const;
  void startDownload();
};
