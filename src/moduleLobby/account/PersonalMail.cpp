// The mail tab of the personal centre: the lobby's system mails, shown by
// the local page interfaces/webRes/mail.html in the host's web view over
// the tab. A host without a web view (the desktop) gets the list drawn on
// the tab itself. Mail texts are shown as text, never as markup.
#include <ctime>

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/account/PersonalScene.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kMailPage = "interfaces/webRes/mail.html";
constexpr const char* kMailWait = "mailWait";
constexpr const char* kMailList = "mailList";
constexpr float kMailRow = 110;

std::string mailTime(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  char buf[32];
  if (!localtime_r(&t, &tm) || !std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm)) return "";
  return buf;
}

}  // namespace

Json PersonalScene::mailParams(const Json& mails) {
  Json out = Json::array();
  if (!mails.is_array()) return out;
  for (const Json& m : mails) out.push_back({{"reply", getString(m, "message_")}, {"rptimeStr", field(m, "time_")}});
  return out;
}

Json PersonalScene::seenMailSet(const Json& mails) {
  Json set = Json::object();
  if (!mails.is_array()) return set;
  for (const Json& m : mails)
    set[std::to_string(asInt64(field(m, "snd_ply_guid_"), 0)) + "_" + std::to_string(asInt64(field(m, "time_"), 0))] = 1;
  return set;
}

void PersonalScene::closeMail() {
  closeWebview();
  if (mailLayer)
    if (auto w = mailLayer->getChildByName(kMailWait)) w->removeFromParent();
}

void PersonalScene::initMailInfo() {
  auto c = getCtrller();
  if (!c || !mailLayer) return;
  closeMail();
  auto wait = engine::Label::create("正在加载邮件...", "Helvetica", 36);
  wait->setName(kMailWait);
  wait->setColor({120, 60, 20});
  wait->setPosition(mailLayer->getContentSize().width / 2, mailLayer->getContentSize().height / 2);
  mailLayer->addChild(wait, 10);
  // The mails count as seen once they are shown, not when a notice comes
  // while another tab shows: the set is replaced, not merged.
  if (auto l = getLogic())
    platform::UserDefaults::instance().setString("mailMsg" + asString(l->user().guid()),
                                                 seenMailSet(c->mailMsg).dump());
  const Json params = mailParams(c->mailMsg);
  // The web view: full width, the tab's height + 10 units, 20 units from the top edge.
  const auto& metrics = engine::director();
  const engine::Size frame = metrics.getFrameSize();
  const engine::Size design = metrics.getVisibleSize();
  const float k = design.height > 0 ? frame.height / design.height : 1;
  const float h = mailLayer->getContentSize().height;
  const engine::Vec2 from(0, frame.height - (h + 30) * k);
  const engine::Vec2 to(frame.width, from.y + (h + 10) * k);
  std::weak_ptr<BaseView> weak = weak_from_this();
  const bool shown = openWebview(from, to, kMailPage, true, params, [weak](const std::string& text) {
    auto self = std::static_pointer_cast<PersonalScene>(weak.lock());
    if (!self) return;
    if (text == "CLOSE") self->onPressBack();
    else echoInfo("mail page: %s", text);
  });
  if (!shown) {
    // No web view on this host: the tab lists the mails itself.
    if (auto w = mailLayer->getChildByName(kMailWait)) w->removeFromParent();
    drawMailList(c->mailMsg);
  }
}

void PersonalScene::drawMailList(const Json& mails) {
  if (!mailLayer) return;
  if (auto old = mailLayer->getChildByName(kMailList)) old->removeFromParent();
  auto holder = engine::Node::create();
  holder->setName(kMailList);
  const engine::Size size = mailLayer->getContentSize();
  holder->setContentSize({size.width - 80, size.height - 80});
  holder->setPosition(40, 40);
  mailLayer->addChild(holder, 5);
  if (!mails.is_array() || mails.empty()) {
    ShowNoContentTip(holder, "暂无邮件", 44);
    return;
  }
  const Json list = mails;
  const float width = holder->getContentSize().width;
  TabViewHandlers h;
  h.cellSizeForTable = [width](engine::TableView*, int) { return engine::Size(width, kMailRow); };
  h.numberOfCellsInTableView = [list](engine::TableView*) { return int(list.size()); };
  h.tableCellAtIndex = [list, width](engine::TableView*, int idx) -> std::shared_ptr<engine::Node> {
    auto row = engine::Node::create();
    row->setContentSize({width, kMailRow});
    if (idx < 0 || size_t(idx) >= list.size()) return row;
    const Json& m = list[size_t(idx)];
    auto time = engine::Label::create(mailTime(asInt64(field(m, "time_"), 0)), "Helvetica", 26);
    time->setColor({138, 90, 43});
    time->setAnchorPoint({0, 0.5f});
    time->setPosition(20, kMailRow - 28);
    auto text = engine::Label::create(getString(m, "message_"), "Helvetica", 32);
    text->setColor({120, 60, 20});
    text->setAnchorPoint({0, 0.5f});
    text->setDimensions({width - 40, 50});
    text->setHorizontalAlignment(engine::TextHAlignment::Left);
    text->setPosition(20, 36);
    text->setName("mailText");
    row->addChild(time);
    row->addChild(text);
    return row;
  };
  createTabView(holder, holder->getContentSize(), "mail", list, std::move(h));
}

void PersonalSceneCtrller::onMailMsgData(const LogicEvent& e) {
  const Json& content = field(e.message, "content_");
  mailMsg = content.is_array() ? content : Json::array();
  auto lobby = getLogic();
  auto v = getView();
  if (!v || v->showIndex != 3) return;
  v->initMailInfo();
  if (lobby) lobby->horns().mailSeen();
}
