#pragma once
// The coin-shortage and bankruptcy pop-up ("interfaces/YouXiBiBuZhu", owner
// "yueKacontroll"). Opened with a room record (a `level`), it offers that
// lower room or the shop; without one, the day's relief coins. Both modes
// may offer the week or month card while the player has no running card.
// The card offer and the mode are decided once, when it is shown.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class YouXiBiBuZuLayer : public BaseView {
 public:
  YouXiBiBuZuLayer(std::string pageName, std::string moduleName, Json initParam);
  ~YouXiBiBuZuLayer() override;

  void onInitView() override;
  bool onPressBack() override;
  void onPressClose();
  void onPressLingQu();
  void onPressDiBeiChang();
  void onPressMaShangLingQu();
  // Ends the relief wait: its timer and the wait layer.
  void unWaitingAni();
  // The relief answer and the month-card award answer.
  void onReliefAnswer(const Json& answer);
  void onCardAward(const Json& answer);

  // The room offered (shortage mode); false: bankruptcy mode.
  bool shortage() const;
  // The card offered: "week", "month" or "".
  std::string cardOffer;

  std::shared_ptr<engine::Node> nodeBuZhu, nodePoChan, nodeZhouKa, nodeYueKa;
  std::shared_ptr<engine::ControlButton> btnDiBeiChang, btnBuZhuLingQu, btnPoChanLingQu, btnMaShangLingQu;

  static constexpr double kReliefWait = 5.0;

 private:
  platform::TimerId waitTimer_ = 0;
  bool shown_ = false;
};

class YouXiBiBuZuLayerCtrller : public TypedCtrller<YouXiBiBuZuLayer> {
 public:
  YouXiBiBuZuLayerCtrller(std::string pageName, std::string moduleName, Json initParam);
  void run() override;
};
