#include "demo/program.h"

#include <gtest/gtest.h>

#include "hosts/memory_host.h"

namespace tesseral::demo {
namespace {

TEST(Report, LaysOutLabelsAndConsoleNumbers) {
  EXPECT_EQ(FormatReport({}), "   vpos  0    hpos  0 lButton  0 rButton  0 buttons  0 ");
  EXPECT_EQ(FormatReport({478, -5, 1, 0, 32767}),
            "   vpos  478    hpos -5 lButton  1 rButton  0 buttons  32767 ");
  EXPECT_EQ(FormatReport({-32768, 0, 0, 0, 0}).substr(0, 16), "   vpos -32768  ");
}

}  // namespace
}  // namespace tesseral::demo
