#pragma once
// The pop-up that offers one pack for immediate purchase ("interfaces/
// ShouChong", owner "shouchong"): the quick recharge when coins are short,
// the special offer of the table's treasure-box task ({tehuilibao}), and the
// pack of an item the player ran out of ({showtab 2}). The first view shows
// the pack's coins and up to three item cards ("interfaces/DaoJuKa"); a
// coins-only quick recharge and the item offer use the second view.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class SaledLayer : public BaseView {
 public:
  // One item card: its text and a downloaded (url) or local (path) image.
  struct ItemLine {
    std::string msg, url, path;
  };
  // What the first view shows of a pack (the view's arithmetic, without a screen).
  struct Offer {
    std::string title;     // labeltitle
    std::string moneyText; // labelmoney1
    std::vector<ItemLine> lines;
    bool simple = false;   // a coins-only quick recharge: the second view
  };
  // itemRecord answers the player's item record of an index (null: none).
  static Offer describe(const Json& record, const Json& pack, const std::function<Json(int)>& itemRecord);

  SaledLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPress1();
  void onPress2();
  void onPressConfirm();
  void onPressClose();

  bool specialOffer() const { return getBool(data, "tehuilibao"); }
  Json data;
  int showtab = 1;
  Json payitem;

  std::shared_ptr<engine::Label> labeltitle, spriteTitle, labelmoney1, labelmsg1, labeldec2, labelprice2, labelphone,
      nodetishi;
  std::shared_ptr<engine::Sprite> sprite1, sprite2;
  std::shared_ptr<engine::Node> node1, node2, nodeShenHe, btnHuoQuLiBao, nodedaoju;

 private:
  void buy(int status, bool special);
  void showCards(const std::vector<ItemLine>& lines);
  std::vector<std::shared_ptr<LayoutOwner>> cards_;
  bool closed_ = false;
};

class SaledLayerCtrller : public TypedCtrller<SaledLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
