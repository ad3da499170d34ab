#pragma once
// The input rules of a phone number and a password and the SMS code
// button's countdown, shared by the phone login and the phone binding pop-ups.
#include <string>

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

namespace phonerules {

// An 11-digit number starting with 1.
bool validPhone(const std::string& text);
// The hint for a typed password (6 to 12 ASCII letters and digits), "" when it is valid.
std::string passwordHint(const std::string& text);
// One tick of the code button's countdown, 60 s from sentAt (wall-clock
// seconds): the seconds left on its label; at the end "重新获取" and the
// button enabled again. False once the countdown has ended.
bool tickCodeCountdown(double sentAt, engine::Label* label, engine::ControlButton* button);

}  // namespace phonerules
