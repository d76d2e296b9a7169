// A fresh in-memory machine and toolkit for every test, in the program-start state.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/hosts/memory/memory_host.h"

namespace tesseral::testing {

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() { host.SetDisplayMode(platform::DisplayMode::kGraphics640x480); }

  int Pixel(int x, int y) const { return host.Vga().PixelAt(x, y); }

  // Every pixel of the screen that is not colour 0.
  PointSet LitPixels() const {
    PointSet lit;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        if (Pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  // Every pixel of the screen that has the given colour.
  PointSet PixelsOf(int colour) const {
    PointSet found;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        if (Pixel(x, y) == colour) found.insert({x, y});
      }
    }
    return found;
  }

  // True when every pixel of the rectangle has the colour.
  bool RectIs(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Pixel(x, y) != colour) return false;
      }
    }
    return true;
  }

  hosts::MemoryHost host;
  Toolkit toolkit{host};
};

}  // namespace tesseral::testing
