#pragma once
// A growable byte buffer with big-endian writes at the end and bounds-checked
// big-endian reads from a read position. A read that would pass the end
// fails (returns false) and leaves the position where it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const uint8_t* data, size_t n) : data_(data, data + n) {}
  explicit ByteBuffer(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  // Writes append at the end; the read position does not move.
  void writeUInt8(uint8_t v) { data_.push_back(v); }
  void writeInt8(int8_t v) { data_.push_back(uint8_t(v)); }
  void writeUInt16(uint16_t v);
  void writeInt16(int16_t v) { writeUInt16(uint16_t(v)); }
  void writeUInt32(uint32_t v);
  void writeInt32(int32_t v) { writeUInt32(uint32_t(v)); }
  void writeUInt64(uint64_t v);
  void writeInt64(int64_t v) { writeUInt64(uint64_t(v)); }
  void writeBytes(const void* p, size_t n);
  void writeBytes(std::string_view s) { writeBytes(s.data(), s.size()); }
  void append(const uint8_t* p, size_t n) { writeBytes(p, n); }

  bool readUInt8(uint8_t& out);
  bool readInt8(int8_t& out);
  bool readUInt16(uint16_t& out);
  bool readInt16(int16_t& out);
  bool readUInt32(uint32_t& out);
  bool readInt32(int32_t& out);
  bool readUInt64(uint64_t& out);
  bool readInt64(int64_t& out);
  bool readBytes(size_t n, std::string& out);
  bool skip(size_t n);

  size_t position() const { return pos_; }
  // Clamped to the length.
  void setPosition(size_t p) { pos_ = p > data_.size() ? data_.size() : p; }
  size_t available() const { return data_.size() - pos_; }
  size_t length() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  const uint8_t* data() const { return data_.data(); }
  const uint8_t* readPtr() const { return data_.data() + pos_; }
  const std::vector<uint8_t>& bytes() const { return data_; }
  std::vector<uint8_t> takeBytes() { pos_ = 0; return std::move(data_); }
  void reserve(size_t n) { data_.reserve(n); }
  void clear() { data_.clear(); pos_ = 0; }
  // Drops the bytes before the read position.
  void compact();

  // Lower-case hex, bytes separated by spaces.
  std::string toHex() const { return toHex(data_.data(), data_.size()); }
  static std::string toHex(const uint8_t* p, size_t n);

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace platform
