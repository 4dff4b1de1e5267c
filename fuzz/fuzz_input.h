// Taking a fuzz input apart: values read off its front, and its bytes
// repeated to whatever length a loader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Reads values off the front of an input; past its end every byte is 0, so
// any input, even an empty one, gives a full set of values.
class FuzzReader {
 public:
  FuzzReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next byte, or 0 past the end.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The next four bytes, little-endian.
  uint32_t Word() {
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(Byte()) << (8 * k);
    return value;
  }
  // A value in lowest ... highest (lowest <= highest), from the next word.
  int32_t Within(int32_t lowest, int32_t highest) {
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(highest) - lowest) + 1;
    return static_cast<int32_t>(lowest + static_cast<int64_t>(Word() % span));
  }
  // The bytes not read yet.
  const uint8_t* Rest() const { return data_ + (at_ < size_ ? at_ : size_); }
  size_t RestSize() const { return at_ < size_ ? size_ - at_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// `length` bytes of `pattern` over and over, starting `start` bytes into it;
// all zeros for an empty pattern.
inline std::vector<uint8_t> Repeated(const uint8_t* pattern, size_t size, size_t length, size_t start = 0) {
  std::vector<uint8_t> out(length, 0);
  if (size == 0) return out;
  for (size_t i = 0; i < length; ++i) out[i] = pattern[(start + i) % size];
  return out;
}

// Fills `bytes` bytes at `destination` with `pattern` over and over (zeros
// for an empty pattern), doubling with memcpy so a whole landscape is quick.
inline void FillTiled(void* destination, size_t bytes, const uint8_t* pattern, size_t size) {
  uint8_t* out = static_cast<uint8_t*>(destination);
  if (size == 0) {
    std::memset(out, 0, bytes);
    return;
  }
  size_t done = size < bytes ? size : bytes;
  std::memcpy(out, pattern, done);
  while (done < bytes) {
    const size_t step = done < bytes - done ? done : bytes - done;
    std::memcpy(out + done, out, step);
    done += step;
  }
}
