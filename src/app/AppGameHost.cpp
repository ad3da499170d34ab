#include "app/AppGameHost.h"

#include "app/BaseLogic.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleTable/logics/GameHost.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

class AppGameHost : public GameHost {
 public:
  explicit AppGameHost(std::weak_ptr<BaseLogic> controller) : controller_(std::move(controller)) {}

  // The resource manager keeps the reachability the host last reported; the
  // desktop has no other probe, so the fresh check reads the same mark.
  bool lastNetworkUp() override { return netState(); }
  bool checkNetworkUp() override { return netState(); }
  bool hasPopupBangDing() override {
    auto c = controller_.lock();
    return c && c->hasPopupBangDing;
  }

  void loadTableMedia(const std::string& package) override {
    // Both tables are the three-player game's (the two-player game carries
    // equal copies); each load keeps what other modules entered.
    loadGameAnimationTable();
    loadGameSoundTable();
    echoVerb("table media of %s loaded", package);
  }
  void initAudio() override { baseAudio().init(); }
  void stopAllSounds() override {
    baseAudio().stopMusic();
    baseAudio().stopAllSounds();
  }

  void realStartGame(const Json& room) override {
    auto c = controller_.lock();
    if (!c || !c->lobbyLogic) {
      echoError("realStartGame: no lobby to start %s", dumpForLog(room));
      return;
    }
    // The lobby drops the running session and makes the next one.
    c->lobbyLogic->realStartGame(room);
  }

 private:
  static bool netState() {
    auto rm = qap::services().resourceManager;
    return !rm || rm->getNetState();
  }
  std::weak_ptr<BaseLogic> controller_;
};

}  // namespace

void installAppGameHost(const std::weak_ptr<BaseLogic>& controller) {
  setGameHostFactory([controller] { return std::make_shared<AppGameHost>(controller); });
}
