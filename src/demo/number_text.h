// Numbers as the demo shows and prints them.
#pragma once

#include <cstdint>
#include <string>

namespace tesseral::demo {

// The decimal text of a number: a blank for 0 or more, else a minus sign, then the digits
// (" 5", "-107", " 0").
std::string NumberText(std::int16_t value);

}  // namespace tesseral::demo
