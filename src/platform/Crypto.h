#pragma once
// Digests and encodings over OpenSSL's EVP interface.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);
// MD5 of a file's contents (lower-case hex); no value when it cannot be read.
std::optional<std::string> md5HexOfFile(std::string_view path);

// Standard Base64 (RFC 4648, alphabet with '+' and '/', '=' padding).
std::string base64Encode(std::string_view data);
// Decodes standard Base64. Line breaks and surrounding blanks are ignored;
// anything else outside the alphabet, a wrong length or misplaced padding
// gives no value.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform
