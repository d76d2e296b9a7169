// The toolkit's signed 16-bit arithmetic: a result taken modulo 2^16, as the machine's
// registers hold it.
#pragma once

#include <cstdint>

namespace tesseral {

constexpr std::int16_t Wrap16(int v) {
  return static_cast<std::int16_t>(v);
}

}  // namespace tesseral
