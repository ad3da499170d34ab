/*
 * Checks typed phone numbers and passwords byte by byte and drives the code button's countdown
 * from the wall clock.
 */
#include "moduleLobby/shared/PhoneRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "platform/Scheduler.h"

namespace phonerules {
namespace {

// Takes an unsigned char because the cctype functions are undefined for negative values.
bool isAsciiAlnum(unsigned char c) { return std::isalnum(c) && c < 128; }
bool isSpace(unsigned char c) { return c < 128 && std::isspace(c); }

}  // namespace

bool validPhone(const std::string& t) {
  return t.size() == 11 && t[0] == '1' && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::string passwordHint(const std::string& t) {
  // Tested first, since a space would also fail the letter and digit test and get the less exact
  // hint.
  if (std::any_of(t.begin(), t.end(), isSpace)) return "密码不允许使用空格，请重新设定";
  if (t.empty() || !std::all_of(t.begin(), t.end(), isAsciiAlnum)) return "密码只能使用英文与数字，请重新设定";
  if (t.size() < 6) return "密码太短：密码必须6~12个字符，请重新设定";
  if (t.size() > 12) return "密码太长：密码必须6~12个字符，请重新设定";
  return "";
}

bool tickCodeCountdown(double sentAt, engine::Label* label, engine::ControlButton* button) {
  // 0.9 s after sentAt still gives 60, 59.9 s gives 1, and 60 s ends it.
  const int left = 60 - int(std::floor(platform::wallTimeSeconds() - sentAt));
  if (left > 0) {
    if (label) label->setString(std::to_string(left));
    return true;
  }
  if (label) label->setString("重新获取");
  if (button) button->setEnabled(true);
  return false;
}

}  // namespace phonerules
