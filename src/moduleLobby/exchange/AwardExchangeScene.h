#pragma once
// The prize-exchange page (scene AwardExchangeScene, layout
// interfaces/AwardExchangeScene): the exchange tab with the player's
// vouchers and ingots, the goods grid (cells interfaces/DuiHuanDaoJu, two to
// a row), the exchange records (rows interfaces/ExchangeRecordItem) and the
// gift-code box with its developer commands; the promotion tab with the
// invitation scheme (rows interfaces/tuiguanghuobanLieBiao and
// interfaces/tuiguangjiluLiebiao). initParam {type 2} opens the promotion tab.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/LayoutOwner.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kAwardExchangeScene = "AwardExchangeScene";

// One goods cell's layout owner (a half of a grid row).
class DuiHuanDaoJuCell : public LayoutOwner {
 public:
  DuiHuanDaoJuCell();
  std::shared_ptr<engine::Node> iconReference0;
  std::shared_ptr<engine::Label> typeDescriptionText0, numberText0, requirementText0;
  std::shared_ptr<engine::ControlButton> exchangeButton0;
  std::function<void()> onPressExchangeButton0;
};

// One record row's layout owner.
class ExchangeRecordItemRow : public LayoutOwner {
 public:
  ExchangeRecordItemRow();
  std::shared_ptr<engine::Label> timeText, typeText, contentText, statusText;
};

// The promotion rows' owners: partners and award history.
class PromotePartnerRow : public LayoutOwner {
 public:
  PromotePartnerRow();
  std::shared_ptr<engine::Label> level, nickname, winnum, awardtime;
  std::shared_ptr<engine::Node> headImage;
};
class PromoteRecordRow : public LayoutOwner {
 public:
  PromoteRecordRow();
  std::shared_ptr<engine::Label> recordtime, recordcontent;
};

class AwardExchangeSceneController;

class AwardExchangeScene : public TypedView<AwardExchangeSceneController> {
 public:
  AwardExchangeScene(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;

  // ---- Exchange tab
  void initDuiHuan();
  void hideAllLayer();
  void showTicketExchangeLayer(int index);
  void showExchangeRecordLayer();
  // Type 0 goods, 1 records, 2 partners, 3 award history.
  void initTableView(int type, const Json& list);
  void onPressTicketExchangeButton();
  void onPressExchangeRecordButton();
  // A goods cell's exchange button.
  void onPressGoodsExchange(const Json& goods, const std::weak_ptr<DuiHuanDaoJuCell>& cell);
  // The gift-code box's redeem button.
  void onPressExchangeButton();

  // ---- Promotion tab
  void initTuiGuang();
  void onPressCodeTuiGuangButton(bool placeAtOnce = false);
  // true: the bound-player panel; false: the promoter panels; none: all hidden.
  void showTuiGuangGameBegin(std::optional<bool> show);
  void initMyOwnInfo(bool show);
  void refreshPartner(int status, const Json& amount);
  void refreshRecord();
  void onPressCdkGet();
  void onPressPromote();
  void onPressBinding();
  void onPressProm();
  void onPressPartner();
  void onPressRecord(std::optional<int> tag = std::nullopt);
  void onPressGotoAward();
  void onPressBeginGame();

  std::shared_ptr<AwardExchangeSceneController> controller() const;

  std::optional<int> type;
  int64_t huafeiquan = 0;
  // The ingots the page shows and checks exchanges against.
  int64_t yuanbao = 0;
  int recordTag = 0;

  // Exchange tab and frame.
  std::shared_ptr<engine::Sprite> spriteBg, shopSlider;
  std::shared_ptr<engine::Node> ticketExchangeNode, codeTuiGuangNode, duiHuanNode, tuiGuangNode, ticketExchangeLayer,
      exchangeRecordLayer, ticketExchangeTableViewReference, exchangeRecordTableViewReference, codeExchangeLayer,
      inputTextReference;
  std::shared_ptr<engine::ControlButton> ticketExchangeButton, exchangeRecordButton, btnBack;
  std::shared_ptr<engine::Label> numTicketsText, numTicketsText2, helpDescriptionTitle, helpDescriptionText;
  std::shared_ptr<engine::EditBox> inputText;
  // Promotion tab.
  std::shared_ptr<engine::Node> inputBox, bindingNode, gameBeginNode, promoterNode, tuiGuangCommonNode, gotoPromote,
      mypartner, myrecord, myOwnInfoNode, partnertabView, recordtabview, tuiguangSlider;
  std::shared_ptr<engine::ControlButton> btnToSet, promoteButton, tuiGuangRecord, getAwardBut, btnBeginGame;
  std::shared_ptr<engine::Label> textLable, promoteLable, awardLabel;
  std::shared_ptr<engine::EditBox> partnerCodeBox;

 private:
  std::shared_ptr<engine::Node> cellFor(int type, const Json& list, int row, float width);
};

// The page's requests: goods, records and exchanges, the gift code, and the
// promotion service with its state.
class AwardExchangeSceneController : public TypedCtrller<AwardExchangeScene> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;

  // ---- Exchange
  void getTicketExchangeData(int index);
  void getExchangeRecordData();
  void exchargingTicket(const Json& gid, std::weak_ptr<DuiHuanDaoJuCell> cell);
  void exchargingGift(const Json& gid, std::weak_ptr<DuiHuanDaoJuCell> cell);
  void onGetExchargingGiftData(const Json& reply);
  void exchangeAward(const std::string& code);

  // ---- Promotion
  void getPromote();
  void promotebinding(const std::string& code);
  void getPromotePartner();
  void getPromoteRecord();
  void getPromoteaward();
  void ifBinding();
  void dropLists();

  Json partnerdata = Json::array();
  Json recorddata = Json::array();
  bool canaward = false;
  bool isPromoteOK = false;
  int isBind = -1;
};
