/*
 * A first-in, first-out ring: Push stores count_ slots past head_, and Read advances head_.
 */
#include "tesseral/platform/keyboard.h"

namespace tesseral::platform {

bool KeyboardBuffer::Push(KeyStroke key) {
  if (count_ == kCapacity) return false;
  // With head_ 13 and count_ 4 this wraps to slot 2.
  ring_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::string KeyboardBuffer::Read() {
  if (count_ == 0) return {};
  const KeyStroke key = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  // The braced list keeps the leading zero, where a C string would end.
  return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace tesseral::platform
