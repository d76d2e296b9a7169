#include "tesseral/hosts/common/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/hosts/memory/memory_host.h"

namespace tesseral::hosts {
namespace {

std::vector<int> WalkedRows(const WrittenRows& written) {
  std::vector<int> rows;
  for (int row = NextWrittenRow(written, 0); row < platform::kScreenHeight;
       row = NextWrittenRow(written, row + 1)) {
    rows.push_back(row);
  }
  return rows;
}

// The rows found written, looked up one by one or walked in order, are those the adapter says,
// for every count a frame may have been taken at: rows in every word of the set, the first
// and last rows among them. A set of every bit walks the screen's rows and no further.
TEST(RowsWrittenSince, AreTheRowsTheAdapterSaysWereWritten) {
  MemoryHost host;
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit toolkit(host);
  std::vector<std::uint64_t> counts = {0, host.Vga().WriteCount()};
  PutPixel(3, 0, 9);
  counts.push_back(host.Vga().WriteCount());
  FillRect(0, 60, 639, 70, 4);  // across the first word's end
  counts.push_back(host.Vga().WriteCount());
  PutPixel(639, 479, 2);
  PutPixel(100, 200, 14);
  counts.push_back(host.Vga().WriteCount());
  for (const std::uint64_t since : counts) {
    const WrittenRows written = RowsWrittenSince(host.Vga(), since);
    std::vector<int> expected;
    for (int row = 0; row < platform::kScreenHeight; ++row) {
      const bool found = IsWrittenRow(written, row);
      EXPECT_EQ(found, host.Vga().RowWrittenSince(row, since)) << "row " << row << " since " << since;
      if (found) expected.push_back(row);
    }
    EXPECT_EQ(WalkedRows(written), expected) << "since " << since;
  }
  const WrittenRows none = RowsWrittenSince(host.Vga(), host.Vga().WriteCount());
  for (const std::uint64_t word : none) EXPECT_EQ(word, 0u);
  EXPECT_TRUE(WalkedRows(none).empty());
  WrittenRows every;
  every.fill(~std::uint64_t{0});
  const std::vector<int> rows = WalkedRows(every);
  ASSERT_EQ(rows.size(), std::size_t{platform::kScreenHeight});
  EXPECT_EQ(rows.front(), 0);
  EXPECT_EQ(rows.back(), platform::kScreenHeight - 1);
}

}  // namespace
}  // namespace tesseral::hosts
