#pragma once
// The first script of a device start (`ddz --device`): the updater. It sets
// up the least of the framework it needs, loads the platform and analytics
// plug-ins, chooses the server environment, shows the start-up image (or the
// partner's splash), opens the updater page and runs the update machine,
// whose listener it is: it shows the upgrade and update-failed dialogs,
// keeps the start-up step timings and hands the progress to the page. When
// the machine starts the client proper, the device entry (iosMain) runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/UpdateManager.h"
#include "moduleLobby/minigames/UpdaterLogic.h"
#include "platform/Json.h"

class BasePage;
class MBPluginManager;
class SceneManager;
class UpdaterSceneCode;

class Updater : public UpdaterLogic, public UpdateListener {
 public:
  // Builds the updater (construction steps 1 to 6); nothing shows yet.
  static std::shared_ptr<Updater> create(const AppOptions& options, std::shared_ptr<ClientStart> start);
  ~Updater() override;

  void run();
  void showLoadingPage();
  // The tip of a state of the machine.
  static std::string tipOf(const std::string& state);

  // ---- UpdateListener -----------------------------------------------------------------
  void onNextState(const std::string& state) override;
  void onCheckUIState(const Json& record) override;
  void onCheckFail(const Json& record) override { onUpdateFail(record); }
  void onUpdateFail(const Json& record);
  void offerInstalledBuild(const std::string& msg);
  void showLoadingPercent(double now, double total) override;
  void onAnalyseTimerBegin(const std::string& group, const std::string& step) override;
  void onAnalyseTimerEnd(const std::string& group, const std::string& step) override;
  void dispatchEvent(const std::string& name, const Json& message) override;
  void setPageState(const std::string& state) override;
  void showHideLoadingBar(const std::string& how) override;
  void loadSessionPlugins() override;
  int64_t millisecondsSinceStart() override;
  void setTips(const std::string& text);

  // ---- UpdaterLogic -------------------------------------------------------------------
  std::optional<Json> checkDownloadStatus() override { return updateManager->checkDownloadStatus(); }
  void runUpdate() override { updateManager->run(); }
  void overlayBegins() override { updateManager->overlayBegins(); }
  void overlayEnded() override { updateManager->overlayEnded(); }
  bool isDesktopStart() override { return updateManager->desktop; }
  void exit() override;

  // The upgrade address is opened by the system (xdg-open); only http and
  // https addresses are opened. Tests replace it.
  std::function<bool(const std::string& url)> openUrl;
  static bool isWebAddress(const std::string& url);

  std::shared_ptr<UpdateManager> updateManager;
  std::shared_ptr<MBPluginManager> pluginManager;
  std::shared_ptr<SceneManager> sceneManager;
  int64_t startTimer1 = 0;
  int64_t fwVersion = 0;
  std::string state = "init";
  Json startTimers = Json::object();
  Json endTimers = Json::object();
  std::string packageName;
  Json updateInfo;
  std::shared_ptr<BasePage> loadingScene;
  bool onDealFail = false;
  // The text of the last update-failed dialog.
  std::string lastFailure;

 private:
  Updater() = default;
  std::shared_ptr<Updater> self();
  std::shared_ptr<UpdaterSceneCode> view() const;
  int64_t now();
  void showStartupImage();
  void showPartnerSplash();
  void after(double seconds, std::function<void(Updater&)> fn);
};

// The updater of the run (the global `updater`); null before a device start.
std::shared_ptr<Updater>& updater();
// Drops the installed updater. Its page holds the updater as its logic, so
// the updater first lets go of its pages (its scene manager's and its
// loading scene), or the two would keep each other alive.
void releaseUpdater();

// The device start: the updater's framework, the updater, and its run; the
// update machine then starts iosMain.
void updaterMain(const AppOptions& options);
