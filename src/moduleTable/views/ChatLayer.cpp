/*
 * Fills the picker with the rows of one tab at a time and turns a tap on a row into a chat
 * request. pressTab changes the tab and has rebuild create a new scroll list, in which each item
 * gets a touch handler carrying its 1-based number. That handler leads to onItemTouch, which tells
 * a tap from a drag, and then to choose, which sends according to tab_ and closes the page. The
 * controller supplies the paid count that the third tab copies.
 */
#include "moduleTable/views/ChatLayer.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "moduleTable/logics/ChatTables.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/TablePanels.h"
#include "qapFW/util/Log.h"

namespace {
constexpr const char* kPage = "ChatLayer";
constexpr const char* kPhraseRow = "images/TanChu/popup_bg_changyongyu.png";
constexpr float kPaidSize = 75;
constexpr float kPhraseMargin = 48;
}  // namespace

ChatLayer::ChatLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("chatTabView", chatTabView);
  declareOutlet("btnPhrase", btnPhrase);
  declareOutlet("btnFace", btnFace);
  declareOutlet("btnPay", btnPay);
  declareCallback("onPressPhrase", [this] { pressTab(1); });
  declareCallback("onPressFace", [this] { pressTab(2); });
  declareCallback("onPressPay", [this] { pressTab(3); });
  declareCallback("onPressBack", [this] { onPressBack(); });
}

std::shared_ptr<GameLogic> ChatLayer::session() const { return getLogic(); }

void ChatLayer::onInitView() {
  // Must come before pressTab(1), whose rebuild takes the row count from phrasetable.
  loadChatTables();
  auto s = session();
  // Without a session pack is false too, so both picture tabs stay hidden and only phrases can be
  // reached.
  bool pack = s && s->host().hasDownloadBiaoqing();
  if (btnFace) btnFace->setVisible(pack);
  if (btnPay) btnPay->setVisible(pack);
  pressTab(1);
}

bool ChatLayer::onPressBack() {
  panels::closePopUp(kPage);
  return true;
}

void ChatLayer::pressTab(int tab) {
  // Pressing the open tab again changes nothing, so the list keeps its scroll position. tab_
  // starts at 0, which lets the first pressTab(1) through.
  if (tab == tab_ || tab < 1 || tab > 3) return;
  tab_ = tab;
  if (btnPhrase) btnPhrase->setSelected(tab == 1);
  if (btnFace) btnFace->setSelected(tab == 2);
  if (btnPay) btnPay->setSelected(tab == 3);
  if (tab == 3) {
    // Copied before rebuild, which greys the items by it; choose later tests the same copy.
    auto c = getCtrller();
    paidCopy_ = c ? c->paidExpressionCount() : 0;
  }
  rebuild();
}

void ChatLayer::rebuild() {
  if (!chatTabView) return;
  chatTabView->removeAllChildren(true);
  items_.clear();
  moved_ = 0;
  engine::Size view = chatTabView->getContentSize();
  int count = tab_ == 1 ? int(phrasetable.size()) : tab_ == 2 ? faceCount() : payCount();
  float rowHeight = tab_ == 1 ? kPhraseRowHeight : kFaceRowHeight;
  // Rounds up so that a part-filled last row counts: 11 faces give (11 + 4) / 5 = 3 rows.
  rows_ = tab_ == 1 ? count : (count + kFacesPerRow - 1) / kFacesPerRow;
  // Never less than the view, so a short list still starts at the top edge and not at the bottom.
  float height = std::max(view.height, rows_ * rowHeight);

  list_ = engine::ScrollView::create(view);
  list_->setDirection(engine::ScrollDirection::Vertical);
  list_->setContentSize(engine::Size(view.width, height));
  chatTabView->addChild(list_);
  // Filled from the top.
  list_->setContentOffset({0, view.height - height});

  for (int n = 1; n <= count; ++n) {
    if (tab_ == 1) {
      // y grows upwards, so rows are counted down from the content's top: with height 490 and rows
      // of 49, phrase 1 is centred at 465.5 and phrase 2 at 416.5.
      float y = height - (n - 0.5f) * rowHeight;
      auto bg = engine::Sprite::create(kPhraseRow);
      bg->setPosition(view.width / 2, y);
      auto label = engine::Label::create(chatPhrase(n).value_or(""), "Helvetica", 25);
      label->setColor(engine::Color3B(0, 0, 0));
      label->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
      // A long phrase is drawn smaller to stay on its row, clear of the speech mark.
      float room = bg->getContentSize().width - 2 * kPhraseMargin;
      // A row picture 500 wide leaves 404 for the text, so a label 808 wide is scaled by 0.5.
      if (label->getContentSize().width > room) label->setScale(room / label->getContentSize().width);
      bg->addChild(label);
      addItem(bg, n);
      continue;
    }
    // Item 7 gives r = 1 and k = 1: second row, second column, at x = 60 + 85 = 145.
    int r = (n - 1) / kFacesPerRow, k = (n - 1) % kFacesPerRow;
    float x = kFaceInset + k * kFaceStep, y = height - (r + 0.5f) * rowHeight;
    auto face = engine::Sprite::create(tab_ == 2 ? faceImage(n) : payImage(n));
    face->setPosition(x, y);
    if (tab_ == 3) {
      engine::Size s = face->getContentSize();
      // Each axis is scaled on its own, so any picture ends up 75 by 75; the test avoids dividing
      // by zero for a picture without a size.
      if (s.width > 0 && s.height > 0) face->setScale(kPaidSize / s.width, kPaidSize / s.height);
      if (paidCopy_ <= 0) face->setColor(engine::Color3B(166, 166, 166));
    }
    addItem(face, n);
  }
}

// The view owns the node and the node owns its handler, so a shared pointer to either one in the
// lambda would form a cycle. The view is held weakly, and raw points to the node that carries the
// handler.
void ChatLayer::addItem(const std::shared_ptr<engine::Node>& node, int number) {
  std::weak_ptr<BaseView> weakView = weak_from_this();
  engine::Node* raw = node.get();
  node->setTouchHandler(
      [weakView, number, raw](engine::TouchPhase phase, engine::Vec2 p) {
        auto v = std::static_pointer_cast<ChatLayer>(weakView.lock());
        return v ? v->onItemTouch(number, phase, p.x, p.y, raw) : false;
      },
      0, false);
  list_->addChild(node);
  items_.push_back(node);
}

bool ChatLayer::onItemTouch(int number, engine::TouchPhase phase, float x, float y, const engine::Node* item) {
  switch (phase) {
    case engine::TouchPhase::Began: {
      // Rows scrolled out of the list still exist as nodes, so the touch must lie in the visible
      // part of the list as well as on the item.
      if (!list_ || !list_->viewRectInWorld().containsPoint({x, y}) || !panels::hitsNode(item, x, y)) return false;
      downX_ = x;
      downY_ = y;
      moved_ = 0;
      return true;
    }
    case engine::TouchPhase::Moved:
      // Distance from the point of touch, not the length of the path: 12 across and 9 up make 21,
      // a scroll, while a finger that returns to within 20 counts as a tap.
      moved_ = std::fabs(x - downX_) + std::fabs(y - downY_);
      return true;
    case engine::TouchPhase::Ended:
      if (moved_ > kScrollDistance) {
        moved_ = 0;
        return true;
      }
      choose(number);
      return true;
    default:
      moved_ = 0;
      return true;
  }
}

// The page closes whatever the outcome, also without a session or when the purchase notice is
// shown.
void ChatLayer::choose(int number) {
  auto s = session();
  if (s) {
    if (tab_ == 1) {
      s->SendChatReq(chatText(kChatTagPhrase, number));
    } else if (tab_ == 2) {
      s->SendChatReq(chatText(kChatTagFace, number));
    } else if (paidCopy_ <= 0) {
      s->host().showYouXiTanChu({{"msg", "您未购买礼包，无法使用，请到商品购买！"}, {"needMoney", 10000}, {"type", 2}});
    } else {
      s->SendChatPayReq(number);
    }
  }
  panels::closePopUp(kPage);  // this view may be gone now
}

ChatLayerCtrller::ChatLayerCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {}

int ChatLayerCtrller::paidExpressionCount() {
  // The optional keeps "not read yet" apart from a count of 0, so the lookup is done once per
  // controller and later calls return the same number.
  if (!count_) {
    auto s = getLogic();
    auto item = s ? panels::userItem(*s, GameLogic::ITEM_EXPRESSION_PARCEL) : std::nullopt;
    count_ = item ? int(item->count) : 0;
  }
  return *count_;
}
