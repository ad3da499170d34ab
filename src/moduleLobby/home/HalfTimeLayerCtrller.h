#pragma once
// The half-time pop-up's controller: the match status notices refresh the
// count of tables still playing; a match result closes the pop-up for the
// win page and an elimination for the loss page.
#include "moduleLobby/home/HalfTimeLayer.h"
#include "qapFW/ui/BaseCtrller.h"

class HalfTimeLayerCtrller : public TypedCtrller<HalfTimeLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
};
