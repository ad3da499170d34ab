#pragma once
// A single text field over a 9-slice background. A tap on it starts editing:
// the field takes the keyboard focus (SDL text input, so IME composition
// works) and reports "began"; each change of the text reports "changed";
// Return, Escape, a tap elsewhere or another field taking the focus ends
// editing with "ended" and then "return". Typed text is filtered by the input
// mode and cut at the maximum length (in characters, not bytes). With the
// password flag the field shows one dot per character.
#include <functional>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"

namespace engine {

enum class EditBoxInputMode { Any, EmailAddr, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
enum class EditBoxReturnType { Default, Done, Send, Search, Go };
enum class EditBoxEvent { Began, Changed, Ended, Return };
const char* editBoxEventName(EditBoxEvent e);  // "began", "changed", "ended", "return"

class EditBox : public Control {
 public:
  using EventHandler = std::function<void(EditBoxEvent event, EditBox* sender)>;

  EditBox();
  ~EditBox() override;
  static std::shared_ptr<EditBox> create(const Size& size, Scale9SpritePtr background = nullptr);

  void setText(const std::string& text);  // cut to the maximum length; no event
  const std::string& getText() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceholderFontColor(const Color3B& c);
  void setFontColor(const Color3B& c);
  void setFont(const std::string& name, float size);
  void setFontName(const std::string& name);
  void setFontSize(float size);
  void setPlaceholderFont(const std::string& name, float size);
  // Characters; 0 or less: no limit.
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  void setInputMode(EditBoxInputMode m) { inputMode_ = m; }
  EditBoxInputMode getInputMode() const { return inputMode_; }
  void setInputFlag(EditBoxInputFlag f);
  EditBoxInputFlag getInputFlag() const { return inputFlag_; }
  void setReturnType(EditBoxReturnType r) { returnType_ = r; }
  EditBoxReturnType getReturnType() const { return returnType_; }
  void setEventHandler(EventHandler fn) { handler_ = std::move(fn); }

  void setContentSize(const Size& size) override;
  const Scale9SpritePtr& getBackground() const { return background_; }
  // What the field shows now (dots for a password, the placeholder when empty).
  std::string displayedText() const;
  bool isShowingPlaceholder() const;
  const LabelPtr& getLabel() const { return label_; }

  // Editing by hand (also what a tap does).
  void beginEditing();
  void endEditing();
  bool isEditing() const { return editing_; }
  // Inserts committed text as typing would (filtered, cut, "changed").
  void insertText(const std::string& utf8);
  void deleteBackward();

  void cleanup() override;
  void onExit() override;

  // Number of characters (code points) of a UTF-8 text.
  static size_t utf8Length(const std::string& s);

 protected:
  bool onTouchBegan(Touch& t) override;
  void onTouchEnded(Touch& t) override;

 private:
  void refresh();
  void fire(EditBoxEvent e);
  bool accepts(char32_t c) const;
  void finishEditing(bool fromFocusLoss);

  Scale9SpritePtr background_;
  LabelPtr label_;
  std::string text_;
  std::string placeholder_;
  std::string composing_;  // IME text not yet committed
  Color3B fontColor_ = Color3B::white();
  Color3B placeholderColor_ = Color3B(171, 171, 171);
  std::string fontName_ = "Helvetica";
  float fontSize_ = 24;
  int maxLength_ = 0;
  EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
  EditBoxInputFlag inputFlag_ = EditBoxInputFlag::Sensitive;
  EditBoxReturnType returnType_ = EditBoxReturnType::Default;
  EventHandler handler_;
  bool editing_ = false;
  std::shared_ptr<TextInputListener> input_;
  std::shared_ptr<TouchListener> outside_;  // ends editing on a tap elsewhere
};

using EditBoxPtr = std::shared_ptr<EditBox>;

}  // namespace engine
