#pragma once
// The input rules of a phone number and a password, shared by the phone
// login and the phone binding pop-ups.
#include <string>

namespace phonerules {

// An 11-digit number starting with 1.
bool validPhone(const std::string& text);
// The hint for a typed password (6 to 12 ASCII letters and digits), "" when it is valid.
std::string passwordHint(const std::string& text);

}  // namespace phonerules
