#pragma once
// The older reward pages that no lobby screen opens, reached through their
// show operations: the gift-code page ActivationCodeScene (layout
// interfaces/JiHuoMa), the promotion page PromotionScene (interfaces/Tuiguang,
// with its share text) and the exchange page GoldExchangeScene
// (interfaces/DuiHuan, over the login gateway's voucher goods, its list area
// a TableViewLayer with card rows interfaces/DuiHuanChongZhiKa and record
// rows interfaces/DuiHuanJiLu).
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/LayoutOwner.h"
#include "qapFW/ui/TypedView.h"

// ---- Older gift-code page ---------------------------------------------------------

class ActivationCodeSceneCtrller;

class ActivationCodeScene : public TypedView<ActivationCodeSceneCtrller> {
 public:
  ActivationCodeScene(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;
  void onPressCdkGet();

  std::shared_ptr<engine::Node> inputBox;
  std::shared_ptr<engine::Label> labelStringMsg, labelStringTitle;
  std::shared_ptr<engine::ControlButton> btnBack;
  std::shared_ptr<engine::EditBox> codeBox;
};

class ActivationCodeSceneCtrller : public TypedCtrller<ActivationCodeScene> {
 public:
  using TypedCtrller::TypedCtrller;
  void getAward(const std::string& code);
  Json data = Json::object();
};

// ---- Older promotion page ---------------------------------------------------------

class PromotionCtrller;

class PromotionScene : public TypedView<PromotionCtrller> {
 public:
  PromotionScene(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;

  void onPressPromote();
  void onPressBinding();
  void onPressProm();
  void onPressPartner();
  void onPressRecord();
  void onPressCdkGet();
  void onPressGotoAward();
  void onPressBeginGame();
  void onPressGotoPromote();
  void initMyOwnInfo(bool show);
  void refreshPartner(int status, const Json& amount);
  void refreshRecord();
  // The share text of an own code, passed through the distribution's replacements.
  static std::string shareText(const std::string& nickname, const std::string& code, const std::string& downloadPage);

  std::optional<int> type;
  std::shared_ptr<engine::Node> promoterNode, bindingNode, gameBeginNode, inputBox, gotoPromote, mypartner, myrecord,
      partnertabView, recordtabview, myOwnInfoNode, promote, partner, record, slider, tuiguangSlider;
  std::shared_ptr<engine::Label> promoteLable, awardLabel, textLable;
  std::shared_ptr<engine::ControlButton> getAwardBut, btnToSet, promoteButton, bindingButton, btnGotoPromote, btnBack;
  std::shared_ptr<engine::EditBox> partnerCodeBox;

 private:
  void showList(int kind);
  void sideTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::Node>& control);
};

class PromotionCtrller : public TypedCtrller<PromotionScene>, public PromotionSource {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void getPromote() override;
  void promotebinding(const std::string& code);
  void getPromotePartner();
  void getPromoteRecord();
  void getPromoteaward();
  void ifBinding();

  Json partnerdata = Json::array();
  Json recorddata = Json::array();
  bool canaward = false;
  bool isPromoteOK = false;
  int isBind = -1;
};

// ---- Older exchange page ----------------------------------------------------------

// The list area of the older exchange page: cards (type 1) or records (type 2).
class TableViewLayer {
 public:
  TableViewLayer(std::shared_ptr<engine::Node> area, std::weak_ptr<class GoldExchangeSceneCtrller> ctrller)
      : area_(std::move(area)), ctrller_(std::move(ctrller)) {}
  void init(int type, const Json& list);
  engine::Size cellSizeForTable() const;
  long numberOfCellsInTableView() const { return long(list_.size()); }
  std::shared_ptr<engine::Node> tableCellAtIndex(long row);
  int type() const { return type_; }

 private:
  std::shared_ptr<engine::Node> area_;
  std::weak_ptr<class GoldExchangeSceneCtrller> ctrller_;
  int type_ = 0;
  Json list_ = Json::array();
};

class GoldExchangeSceneCtrller;

class GoldExchangeScene : public TypedView<GoldExchangeSceneCtrller> {
 public:
  GoldExchangeScene(std::string pageName, std::string moduleName, Json initParam);
  void onInitView() override;
  bool onPressBack() override;
  void onPressProerty();
  void onPressCard();
  void onPressRecord();

  std::shared_ptr<engine::Node> exchangeSlider, proertyItem, cardItem, recordItem, tabViewLayer;
  std::shared_ptr<engine::ControlButton> btnBack;
  std::unique_ptr<TableViewLayer> list;
};

class GoldExchangeSceneCtrller : public TypedCtrller<GoldExchangeScene> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  // 1 cards, 2 records.
  void getData(int tab);
  void onGetRechargeCardData(const std::optional<Json>& reply);
  // kind 1 exchanges the card at a position (from 1); kind 0 does nothing.
  void exchargingGift(int kind, int position);
  void onGetExchargingGiftData(const Json& reply);
  void onGetRechargeRecordData(const std::optional<Json>& reply);

  struct Data {
    int num = 0;
    int rechargeCardListIdx = 0;
    int rechargeCardTypeNum = 0;
    int recordTypeNum = 0;
    Json propsData = Json::array();
    Json rechargeCardDataList = Json::array();
    Json rechargeRecordDataList = Json::array();
    Json userData = Json::object();
  } data;
};
