#pragma once
// The personal centre (page PersonalScene, layout GeRenXinXi): four tabs,
// information, items, mail and safe box, chosen by the opening record's
// tabNum (1 information, 2 items, 3 mail, 100 safe box). The information tab
// shows the head image with the avatar results, the nickname with its one
// free change, level, id, coins, vouchers, games and win ratio, VIP, the
// phone binding and the account switch; the safe-box tab hosts the safe
// box's panels and pop-ups (SafePanels, SafeBox).
#include <map>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/account/SafeBox.h"
#include "moduleLobby/account/SafePanels.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kPersonalScene = "PersonalScene";

class PersonalSceneCtrller;

class PersonalScene : public TypedView<PersonalSceneCtrller, LobbyLogic, SafeHostView> {
 public:
  PersonalScene(std::string pageName, std::string moduleName, Json initParam);
  ~PersonalScene() override;

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;
  void onPreRemovePage() override;
  void getbackPwd(const std::string& phone) override;
  const Json& safeData() const override;
  std::shared_ptr<LobbyLogic> lobby() const override { return getLogic(); }

  // ---- Layout callbacks
  void onPressInformation();
  void onPressProerty();
  void onPressMail();
  void onPressSafe();
  void onPressHeadImage();
  void onPressChangeName();
  void onPressName();
  void onPressVip();
  void onPressBind();
  void onPressAcount();
  void onPressCenter();

  // ---- What the controller calls
  void updateNameChange(int64_t count);
  // A nickname taken (committed or changed outside the client).
  void nickNameTaken(const std::string& name);
  void updataHeadInfo(const Json& result);
  void userChange();
  void changeBindBtn();

  // ---- The items tab (PersonalItems.cpp)
  // The listed items: with a filter, the held records of its kinds (coins
  // and vouchers with the user record's counts) whose count is above 0;
  // without one, every record.
  static Json listedItems(const Json& items, const std::map<int, int>& filter, int64_t money, int64_t gift);
  // The count text of an item: the coins, vouchers + "个", expressions + "天",
  // others + "个" ("∞个" for the card counter of a VIP 9 player).
  static std::string itemCountText(const Json& item, int64_t money, int64_t gift, int vipLevel);
  void rebuildItems();
  void initTableView();
  // The description box of an item whose cell lies at origin (screen
  // coordinates) and whose touch ended at touchX.
  void showItemInfo(const Json& item, engine::Vec2 origin, float touchX);

  // ---- The mail tab (PersonalMail.cpp)
  // The web page's parameter: [{reply, rptimeStr}] of the mails.
  static Json mailParams(const Json& mails);
  // The seen-mail set of a list: "sender_time" -> 1 for every mail.
  static Json seenMailSet(const Json& mails);
  void initMailInfo();
  void closeMail();
  // The mail list drawn on the tab itself, where the host has no web view.
  void drawMailList(const Json& mails);

  // ---- Rules
  // ceil(won / (won + lost) * 100); 0 for a player with no games.
  static int64_t winRatio(int64_t won, int64_t lost);
  // "138****5678": characters 1 to 3, four stars, characters 8 to 11.
  static std::string maskedPhone(const std::string& phone);
  // The user-centre button's title: the replacement of "个人中心" in the
  // "a:b|c:d" pairs, else "个人中心".
  static std::string centreTitle(const std::string& replacements);

  int showIndex = 1;
  std::shared_ptr<engine::Node> currentPanel;
  Json ply_lobby_data_ = Json::object();
  Json ply_vip_ = Json::object();
  Json ply_items_ = Json::array();
  std::shared_ptr<engine::TableView> itemTable;
  bool haschangename = false;
  int vipLevel = 0;
  SafePanels panels{*this, {.historyInLayer = true, .slidersOnce = true}};

  std::shared_ptr<engine::Node> informationLayer, proertyLayer, mailLayer, nodeSafe;
  std::shared_ptr<engine::ControlButton> informationItem, proertyItem, mailItem, infosafe;
  std::shared_ptr<engine::Node> personalSlider, spriteBg, mailBg;
  std::shared_ptr<engine::Label> txt_person_name, txt_person_id, txt_person_level, txt_person_money, txt_person_gift,
      txt_person_win, txt_person_win_ratio, table_change_headimage, table_update_headimage;
  std::shared_ptr<engine::Sprite> head_icon;
  std::shared_ptr<engine::ControlButton> btn_change_name, btn_person_name, btn_open_vip, btn_bind, btnChangeUser;
  std::shared_ptr<engine::Node> edit_person_name, node_vip, lableVipTab, NovipNode, node_bind, nodeBindPhone,
      nodeBindTishi;
  std::shared_ptr<engine::Label> label_vip, bindtips;
  std::shared_ptr<engine::EditBox> nameBox;
  std::shared_ptr<engine::ControlButton> btnCenter;

 private:
  void chooseTab(int index, const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::ControlButton>& tab);
  void drawInformation();
  void drawLabels();
  void closeNameEditor();
  void showHead(const std::string& face);
  void drawBinding(const std::shared_ptr<engine::Node>& into);
  void applySwitches();
  void labelBack(double delay);
  platform::TimerId headLabelTimer_ = 0;
  std::shared_ptr<engine::Node> headWait_;
};

class PersonalSceneCtrller : public TypedCtrller<PersonalScene, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void getbackPwd(const std::string& phone);
  // NAMECHANGE: how many changes were made (no reply counts as 1).
  void getCharacterNameChange();
  void OnGetCharacterNameChange(const std::optional<Json>& reply);
  // NAMECOMMIT with nikename.
  void setCharacterNameCommit(const std::string& name);
  void onUpdateNickNameAck(const std::optional<Json>& reply);
  void onHeadImageData(const LogicEvent& e);
  void onUserNameUpdate(const LogicEvent& e);

  // Where an item comes from and what it is for, by kind ({get, user}).
  static const std::map<int, std::pair<std::string, std::string>>& itemdata();

  void onMailMsgData(const LogicEvent& e);

  std::string nikename;
  Json mailMsg;  // null until this page received a list
  // amount_, money_, isBindMobile_, history_.
  Json data = {{"amount_", 0}, {"money_", 0}, {"isBindMobile_", 0}, {"history_", Json::array()}};
};
