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

// The rows found written are those the adapter says, for every count a frame may have been
// taken at: rows in every word of the set, the first and last rows among them.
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
    for (int row = 0; row < platform::kScreenHeight; ++row) {
      const bool found = (written[static_cast<std::size_t>(row / 64)] >> (row % 64) & 1) != 0;
      EXPECT_EQ(found, host.Vga().RowWrittenSince(row, since)) << "row " << row << " since " << since;
    }
  }
  const WrittenRows none = RowsWrittenSince(host.Vga(), host.Vga().WriteCount());
  for (const std::uint64_t word : none) EXPECT_EQ(word, 0u);
}

}  // namespace
}  // namespace tesseral::hosts
