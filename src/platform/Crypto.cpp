/*
 * Computes MD5 digests and converts Base64 with OpenSSL's EVP functions. Both digest functions
 * feed a context and end in finishHex(), where an empty string means that OpenSSL failed. The
 * Base64 functions size their output for whole groups first and cut it to the real length
 * afterwards.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

std::string toHex(const unsigned char* p, unsigned n) {
  static const char* digits = "0123456789abcdef";
  std::string out(size_t(n) * 2, '0');
  for (unsigned i = 0; i < n; ++i) {
    out[2 * i] = digits[p[i] >> 4];
    out[2 * i + 1] = digits[p[i] & 15];
  }
  return out;
}

// Ends the digest and closes the context to further input. An empty result is the failure sign
// that md5HexOfFile() turns into no value.
std::string finishHex(EVP_MD_CTX* ctx) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_DigestFinal_ex(ctx, md, &n) != 1) return {};
  return toHex(md, n);
}

// The 6-bit value of a Base64 character, -1 for any other, '=' included.
int decodeChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string md5Hex(std::string_view data) {
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
  if (EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1) return {};
  return finishHex(ctx.get());
}

std::optional<std::string> md5HexOfFile(std::string_view path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(std::string(path).c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
  char buf[64 * 1024];
  size_t n;
  // Read in pieces of 64 KB, so the size of the file does not matter for memory.
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
    if (EVP_DigestUpdate(ctx.get(), buf, n) != 1) return std::nullopt;
  // fread returns 0 at the end and on an error alike; without this check a half-read file would
  // get a digest.
  if (std::ferror(f.get())) return std::nullopt;
  std::string hex = finishHex(ctx.get());
  if (hex.empty()) return std::nullopt;
  return hex;
}

std::string base64Encode(std::string_view data) {
  if (data.empty()) return {};
  // Four characters for each started group of three bytes, and one more for the zero byte that
  // EVP_EncodeBlock puts at the end. Four bytes of data need 4 * 2 + 1 = 9, and the resize below
  // leaves 8.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  out.resize(n > 0 ? size_t(n) : 0);
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // Strip line breaks and blanks, then check the alphabet and the padding
  // ourselves: EVP_DecodeBlock accepts some malformed inputs and always
  // returns whole groups of three bytes.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') clean.push_back(c);
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!clean.empty() && clean.back() == '=') pad = (clean.size() >= 2 && clean[clean.size() - 2] == '=') ? 2 : 1;
  // Only the last one or two places may hold '='. One further forward fails here, as in "A=B=" or
  // "====".
  for (size_t i = 0; i + pad < clean.size(); ++i)
    if (decodeChar(static_cast<unsigned char>(clean[i])) < 0) return std::nullopt;
  if (clean.empty()) return std::string();
  // Unused bits before the padding must be zero (canonical encoding).
  if (pad > 0) {
    // "QQ==" passes, as Q is 16 and its low four bits are 0; "QR==" fails, as R is 17.
    int last = decodeChar(static_cast<unsigned char>(clean[clean.size() - pad - 1]));
    if ((pad == 1 && (last & 0x3)) || (pad == 2 && (last & 0xF))) return std::nullopt;
  }
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes: "QQ==" gives n = 3, less pad 2, so one byte.
  out.resize(size_t(n) - pad);
  return out;
}

}  // namespace platform
