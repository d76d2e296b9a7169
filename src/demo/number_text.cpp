#include "demo/number_text.h"

namespace tesseral::demo {

std::string NumberText(std::int16_t value) {
  const int v = value;  // widened, so that -32768 has a positive magnitude
  std::string text(1, v < 0 ? '-' : ' ');
  return text += std::to_string(v < 0 ? -v : v);
}

}  // namespace tesseral::demo
