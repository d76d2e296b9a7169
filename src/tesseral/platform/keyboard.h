// A model of the PC BIOS keyboard buffer and shift-state byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tesseral::platform {

// Bits of the shift-state byte at 0040:0017.
namespace shift {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
}  // namespace shift

// A key as the BIOS keyboard service reports it: a character code and a scan code.
// Extended keys (arrows, function keys, Alt combinations) have character code 0.
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyStroke&) const = default;
};

class KeyboardBuffer {
 public:
  static constexpr int kCapacity = 15;  // the BIOS ring holds 16 words, one always free

  // Stores a key; a key pressed while the buffer is full is dropped (returns false).
  bool Push(KeyStroke key);
  // The next key without waiting: "" when none, one character, or character 0 and the scan
  // code for an extended key.
  std::string Read();
  int Size() const { return count_; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<KeyStroke, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace tesseral::platform
