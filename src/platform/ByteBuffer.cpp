/*
 * Implements the multi-byte writes and the reads of a buffer that grows at the end and is read
 * from pos_. Signed reads go through the unsigned ones of the same width, so the byte order and
 * the bounds checks sit in one place. Bytes already read stay in data_ until compact() drops them.
 */
#include "platform/ByteBuffer.h"

namespace platform {

void ByteBuffer::writeUInt16(uint16_t v) {
  // Most significant byte first whatever the host's order: 0x1234 is stored as 12 34.
  const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  data_.insert(data_.end(), b, b + 2);
}

void ByteBuffer::writeUInt32(uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  data_.insert(data_.end(), b, b + 4);
}

void ByteBuffer::writeUInt64(uint64_t v) {
  writeUInt32(uint32_t(v >> 32));
  writeUInt32(uint32_t(v));
}

void ByteBuffer::writeBytes(const void* p, size_t n) {
  // An empty write may come with a null pointer, so it returns before any pointer arithmetic.
  if (n == 0) return;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  data_.insert(data_.end(), b, b + n);
}

bool ByteBuffer::readUInt8(uint8_t& out) {
  if (available() < 1) return false;
  out = data_[pos_++];
  return true;
}

bool ByteBuffer::readInt8(int8_t& out) {
  uint8_t v;
  if (!readUInt8(v)) return false;
  out = int8_t(v);
  return true;
}

bool ByteBuffer::readUInt16(uint16_t& out) {
  if (available() < 2) return false;
  out = uint16_t((uint16_t(data_[pos_]) << 8) | data_[pos_ + 1]);
  pos_ += 2;
  return true;
}

bool ByteBuffer::readInt16(int16_t& out) {
  uint16_t v;
  if (!readUInt16(v)) return false;
  out = int16_t(v);
  return true;
}

bool ByteBuffer::readUInt32(uint32_t& out) {
  if (available() < 4) return false;
  const uint8_t* p = data_.data() + pos_;
  out = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  pos_ += 4;
  return true;
}

bool ByteBuffer::readInt32(int32_t& out) {
  uint32_t v;
  if (!readUInt32(v)) return false;
  out = int32_t(v);
  return true;
}

bool ByteBuffer::readUInt64(uint64_t& out) {
  // Checked for all eight bytes up front: the two reads below then cannot fail, and a short buffer
  // never loses its first half.
  if (available() < 8) return false;
  uint32_t hi = 0, lo = 0;
  readUInt32(hi);
  readUInt32(lo);
  out = (uint64_t(hi) << 32) | lo;
  return true;
}

bool ByteBuffer::readInt64(int64_t& out) {
  uint64_t v;
  if (!readUInt64(v)) return false;
  out = int64_t(v);
  return true;
}

bool ByteBuffer::readBytes(size_t n, std::string& out) {
  if (available() < n) return false;
  out.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return true;
}

bool ByteBuffer::skip(size_t n) {
  if (available() < n) return false;
  pos_ += n;
  return true;
}

void ByteBuffer::compact() {
  if (pos_ == 0) return;
  // The unread bytes move to the front, so pointers taken earlier from data() or readPtr() no
  // longer hold.
  data_.erase(data_.begin(), data_.begin() + std::ptrdiff_t(pos_));
  pos_ = 0;
}

std::string ByteBuffer::toHex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  // Two digits and a blank for each byte; the bytes 0A FF give "0a ff".
  s.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    if (i) s.push_back(' ');
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

}  // namespace platform
