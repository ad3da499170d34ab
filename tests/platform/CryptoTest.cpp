/*
 * Runs the MD5 and Base64 helpers on known vectors, on binary data and on text they must refuse.
 * The file digest is checked against the in-memory one, and decoding against encoding, so those
 * pairs must agree byte for byte.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"

using namespace platform;

TEST(Crypto, Md5OfTextMatchesKnownDigests) {
  struct Case {
    std::string in, hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},  // an inner NUL byte counts
  };
  for (const auto& c : cases) EXPECT_EQ(md5Hex(c.in), c.hex) << c.in;
  // A helper that stopped at the NUL would hash only "a", and both digests would be equal.
  EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
}

TEST(Crypto, Md5OfFileEqualsMd5OfItsBytes) {
  testutil::TempDir dir;
  std::string big(300 * 1024, 'x');  // more than one read buffer
  big[12345] = '\0';
  ASSERT_TRUE(writeAll(dir.file("f"), big));
  EXPECT_EQ(md5HexOfFile(dir.file("f")), md5Hex(big));
  EXPECT_FALSE(md5HexOfFile(dir.file("missing")));
}

TEST(Crypto, Base64FollowsRfc4648) {
  // The test vectors of RFC 4648, section 10.
  std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, enc] : cases) {
    EXPECT_EQ(base64Encode(plain), enc);
    EXPECT_EQ(base64Decode(enc), plain);
  }
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(char(i));
  EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
  EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");  // line breaks are tolerated
}

TEST(Crypto, Base64DecodeRefusesMalformedText) {
  // Length, alphabet and padding are checked, and so are leftover bits: in "Zh==" the h is 33,
  // binary 100001, whose low four bits fall outside the single decoded byte and must be zero.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm=v", "=Zm9", "Zm9vYg=x", "Zh==", "Zm9=", "****"})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}
