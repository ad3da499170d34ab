/*
 * Keeps an editable UTF-8 string and shows it through a label inside a clipping node. A touch that
 * begins and ends inside the box starts editing, which takes the text input focus and adds a
 * second touch listener to notice taps elsewhere. Typed, pasted and deleted text changes the
 * stored string, rebuilds the label and then reports the change. Text still being composed is held
 * apart and only shown after the stored string. Keys, outside taps and focus loss all end editing
 * through one function.
 */
#include "engine/EditBox.h"

#include <SDL_clipboard.h>
#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <algorithm>
#include <vector>

#include "engine/ClippingNode.h"

namespace engine {

namespace {
constexpr float kPadding = 8;
constexpr const char* kDot = "\xE2\x97\x8F";  // U+25CF BLACK CIRCLE

// Splits UTF-8 into code points with their byte ranges; invalid bytes count
// as one character each so nothing is ever split in the middle.
struct Cp {
  char32_t c;
  size_t pos, len;
};
// The lead byte gives the length and its low bits, and each continuation byte adds six more. E2 97
// 8F has length 3: E2 & 0F is 2, then 97 makes it 0x97, then 8F makes it 0x25CF.
std::vector<Cp> decode(const std::string& s) {
  std::vector<Cp> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the string counts as one byte, so the loop below does not
    // read past the end.
    if (i + len > s.size()) len = 1;
    char32_t c = len == 1 ? b : char32_t(b & (0x7F >> len));
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Only the lead byte is consumed here, so a valid character right after a broken sequence is
    // still found on the next round.
    if (!ok) {
      len = 1;
      c = 0xFFFD;
    }
    out.push_back({c, i, len});
    i += len;
  }
  return out;
}
}  // namespace

const char* editBoxEventName(EditBoxEvent e) {
  switch (e) {
    case EditBoxEvent::Began: return "began";
    case EditBoxEvent::Changed: return "changed";
    case EditBoxEvent::Ended: return "ended";
    case EditBoxEvent::Return: return "return";
  }
  return "";
}

size_t EditBox::utf8Length(const std::string& s) { return decode(s).size(); }

EditBox::EditBox() {
  auto clip = ClippingNode::create();
  clip->setAnchorPoint({0, 0});
  clip->setName("editClip");
  label_ = Label::create("", fontName_, fontSize_);
  label_->setAnchorPoint({0, 0.5f});
  label_->setHorizontalAlignment(TextHAlignment::Left);
  clip->addChild(label_);
  Node::addChild(clip, 1);

  input_ = std::make_shared<TextInputListener>();
  // These callbacks hold a bare `this` while the listener is shared with the dispatcher, so the
  // destructor has to give up the focus.
  input_->onText = [this](const std::string& s) { insertText(s); };
  input_->onEditing = [this](const std::string& s, int) {
    composing_ = s;
    refresh();
  };
  input_->onKey = [this](int key) {
    if (!editing_) return false;
    switch (key) {
      case SDLK_BACKSPACE: deleteBackward(); return true;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_ESCAPE: endEditing(); return true;
      // Paste goes through insertText, so it meets the same filter and length limit as typing. The
      // clipboard string is copied first because SDL's buffer must be released with SDL_free.
      case SDLK_v:
        if (SDL_GetModState() & KMOD_CTRL) {
          if (char* clip = SDL_GetClipboardText()) {
            std::string text = clip;
            SDL_free(clip);
            insertText(text);
          }
          return true;
        }
        return false;
      default: return false;
    }
  };
  input_->onFocusLost = [this] { finishEditing(true); };
}

EditBox::~EditBox() {
  if (outside_) eventDispatcher().removeTouchListener(outside_);
  eventDispatcher().clearTextInputFocus(input_.get());
}

std::shared_ptr<EditBox> EditBox::create(const Size& size, Scale9SpritePtr background) {
  auto box = std::make_shared<EditBox>();
  if (background) {
    box->background_ = std::move(background);
    box->background_->setAnchorPoint({0.5f, 0.5f});
    box->Node::addChild(box->background_, 0);
  }
  // Sized after the background is stored, since setContentSize also stretches and centres it.
  box->setContentSize(size);
  return box;
}

void EditBox::setContentSize(const Size& size) {
  Node::setContentSize(size);
  if (background_) {
    background_->setPreferredSize(size);
    background_->setPosition(size.width / 2, size.height / 2);
  }
  refresh();
}

// The limit counts code points, so the cut never splits a character. Text set here is not filtered
// by accepts and fires no Changed event.
void EditBox::setText(const std::string& text) {
  text_.clear();
  auto cps = decode(text);
  size_t n = 0;
  for (auto& cp : cps) {
    if (maxLength_ > 0 && n >= size_t(maxLength_)) break;
    text_.append(text, cp.pos, cp.len);
    ++n;
  }
  refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& c) {
  placeholderColor_ = c;
  refresh();
}

void EditBox::setFontColor(const Color3B& c) {
  fontColor_ = c;
  refresh();
}

// Placeholder and typed text share one label, so a font set through any of the font setters
// applies to both.
void EditBox::setFont(const std::string& name, float size) {
  fontName_ = name;
  fontSize_ = size;
  label_->setFontName(name);
  label_->setFontSize(size);
  refresh();
}

void EditBox::setFontName(const std::string& name) { setFont(name, fontSize_); }
void EditBox::setFontSize(float size) { setFont(fontName_, size); }
void EditBox::setPlaceholderFont(const std::string& name, float size) { setFont(name, size); }

void EditBox::setMaxLength(int n) {
  maxLength_ = n;
  if (n > 0 && utf8Length(text_) > size_t(n)) setText(text_);
}

void EditBox::setInputFlag(EditBoxInputFlag f) {
  inputFlag_ = f;
  refresh();
}

bool EditBox::isShowingPlaceholder() const { return text_.empty() && composing_.empty(); }

std::string EditBox::displayedText() const {
  if (isShowingPlaceholder()) return placeholder_;
  std::string shown;
  if (inputFlag_ == EditBoxInputFlag::Password) {
    // One dot per code point, not per byte.
    for (size_t i = 0, n = utf8Length(text_); i < n; ++i) shown += kDot;
  } else {
    shown = text_;
  }
  return shown + composing_;
}

void EditBox::refresh() {
  if (!label_) return;
  Size size = getContentSize();
  label_->setString(displayedText());
  label_->setTextColor(isShowingPlaceholder() ? placeholderColor_ : fontColor_);
  if (auto clip = std::dynamic_pointer_cast<ClippingNode>(label_->getParentPtr())) {
    // The padding comes off both sides, and max keeps a field narrower than 16 from getting a
    // negative width. A field 200 wide clips at 184, so a label 250 wide has 66 over and is placed
    // at x = -66; a long placeholder keeps its start in view instead.
    clip->setContentSize(Size(std::max(0.0f, size.width - 2 * kPadding), size.height));
    clip->setPosition(kPadding, 0);
    // A text wider than the field shows its end, where the typing happens.
    float over = label_->getContentSize().width - clip->getContentSize().width;
    label_->setPosition(over > 0 && !isShowingPlaceholder() ? -over : 0, size.height / 2);
  }
}

void EditBox::fire(EditBoxEvent e) {
  // Holds the box alive in case the handler drops the last other reference, as it is used again
  // below. shared_from_this would throw when no shared_ptr owns the box, hence the check.
  NodePtr keep = weak_from_this().expired() ? nullptr : shared_from_this();
  if (handler_) {
    // Runs a copy, so the handler may replace handler_ during the call.
    EventHandler fn = handler_;
    fn(e, this);
  }
  if (e == EditBoxEvent::Changed) sendActionsForControlEvents(kControlEventValueChanged);
}

bool EditBox::accepts(char32_t c) const {
  // Control characters are refused in every mode, so line breaks and tabs drop out of pasted text.
  if (c < 0x20 || c == 0x7F) return false;
  auto digit = c >= '0' && c <= '9';
  switch (inputMode_) {
    case EditBoxInputMode::Numeric: return digit;
    case EditBoxInputMode::Decimal: return digit || c == '.';
    case EditBoxInputMode::PhoneNumber: return digit || c == '+' || c == '-' || c == '*' || c == '#' || c == ' ';
    case EditBoxInputMode::EmailAddr:
    case EditBoxInputMode::Url: return c > 0x20 && c < 0x7F;
    case EditBoxInputMode::Any:
    case EditBoxInputMode::SingleLine: return true;
  }
  return true;
}

// Refused characters are skipped without using up the limit. In Numeric mode with a limit of 5 and
// "123" held, pasting "4a56" gives "12345". Changed fires once for the whole string, and not at
// all when nothing was added.
void EditBox::insertText(const std::string& utf8) {
  composing_.clear();
  size_t have = utf8Length(text_);
  bool changed = false;
  for (auto& cp : decode(utf8)) {
    if (maxLength_ > 0 && have >= size_t(maxLength_)) break;
    if (!accepts(cp.c)) continue;
    text_.append(utf8, cp.pos, cp.len);
    ++have;
    changed = true;
  }
  refresh();
  if (changed) fire(EditBoxEvent::Changed);
}

void EditBox::deleteBackward() {
  if (!composing_.empty()) return;  // the IME handles its own composition
  if (text_.empty()) return;
  auto cps = decode(text_);
  // Erases from the last code point's first byte to the end, so a multi-byte character goes as a
  // whole.
  text_.erase(cps.back().pos);
  refresh();
  fire(EditBoxEvent::Changed);
}

void EditBox::beginEditing() {
  if (editing_ || !enabled_) return;
  editing_ = true;
  Rect world = getNodeToWorldTransform().applyRect(Rect(0, 0, getContentSize().width, getContentSize().height));
  eventDispatcher().setTextInputFocus(input_, world);
  // A tap outside the field ends editing (without taking the tap away).
  outside_ = TouchListener::create();
  outside_->priority = -100000;
  outside_->swallow = false;
  outside_->onBegan = [this](Touch& t) {
    if (editing_ && !isTouchInside(t.location)) endEditing();
    return false;
  };
  eventDispatcher().addTouchListener(outside_);
  fire(EditBoxEvent::Began);
}

void EditBox::finishEditing(bool fromFocusLoss) {
  if (!editing_) return;
  // Cleared before the focus is given up and the events fire, so a nested call returns at the
  // check above and Ended is not reported twice.
  editing_ = false;
  if (!composing_.empty()) {
    // An unfinished composition is discarded, not added to the text.
    composing_.clear();
    refresh();
  }
  if (outside_) {
    // Removing a listener while touches are dispatched is the dispatcher's
    // business; we only drop ours.
    auto l = outside_;
    outside_.reset();
    eventDispatcher().removeTouchListener(l);
  }
  if (!fromFocusLoss) eventDispatcher().clearTextInputFocus(input_.get());
  fire(EditBoxEvent::Ended);
  fire(EditBoxEvent::Return);
}

void EditBox::endEditing() { finishEditing(false); }

bool EditBox::onTouchBegan(Touch& t) {
  if (!canTakeTouch() || !isTouchInside(t.location)) return false;
  pushed_ = true;
  return true;
}

void EditBox::onTouchEnded(Touch& t) {
  if (!pushed_) return;
  pushed_ = false;
  // Editing starts on release, so sliding off the box or dragging a surrounding scroll view
  // cancels it.
  if (isTouchInside(t.location) && !insideDraggingScrollView()) beginEditing();
}

void EditBox::onExit() {
  // Leaving the scene drops the focus quietly: the owner may be going away.
  if (outside_) {
    eventDispatcher().removeTouchListener(outside_);
    outside_.reset();
  }
  if (editing_) eventDispatcher().clearTextInputFocus(input_.get());
  editing_ = false;
  composing_.clear();
  Control::onExit();
}

// Repeats the teardown for a box cleaned up without a prior onExit. After onExit outside_ is
// already null, so the listener is not removed twice.
void EditBox::cleanup() {
  if (outside_) {
    eventDispatcher().removeTouchListener(outside_);
    outside_.reset();
  }
  eventDispatcher().clearTextInputFocus(input_.get());
  editing_ = false;
  Control::cleanup();
}

}  // namespace engine
