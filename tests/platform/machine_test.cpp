/*
 * Drives the VGA adapter, keyboard buffer and mouse driver directly through ports, key strokes and
 * register blocks. Each test builds its own device, so no state passes between tests. The adapter
 * tests set a graphics mode first, then select a register through an index port before writing its
 * value to the matching data port.
 */
#include <gtest/gtest.h>

#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"
#include "tesseral/platform/vga_adapter.h"

namespace tesseral::platform {
namespace {

TEST(VgaAdapter, MapMaskChoosesThePlanesAWriteReachesAndReadMapThePlaneARead) {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.OutPort(kSequencerIndexPort, kMapMaskIndex);
  vga.OutPort(kSequencerDataPort, 0b0101);  // planes 0 and 2
  vga.WriteMemory(100, 0xA5);
  for (int plane = 0; plane < 4; ++plane) {
    // Mask 0b0101 has bits 0 and 2 set, so planes 1 and 3 keep the zero left by the mode set.
    EXPECT_EQ(vga.PlaneData(plane)[100], (plane % 2 == 0) ? 0xA5 : 0x00) << plane;
  }
  vga.OutPort(kGraphicsIndexPort, kReadMapSelectIndex);
  vga.OutPort(kGraphicsDataPort, 1);
  EXPECT_EQ(vga.ReadMemory(100), 0x00);
  // The index port still selects the read map, so the data write alone switches planes.
  vga.OutPort(kGraphicsDataPort, 2);
  EXPECT_EQ(vga.ReadMemory(100), 0xA5);
}

TEST(VgaAdapter, DataPortWritesTheRegisterTheIndexNames) {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.OutPort(kSequencerIndexPort, 1);  // some other sequencer register
  vga.OutPort(kSequencerDataPort, 0x01);
  EXPECT_EQ(vga.MapMask(), 0x0F) << "map mask changed through the wrong index";
}

TEST(VgaAdapter, ModeSetClearsMemoryAndEnablesAllPlanes) {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.WriteMemory(0, 0xFF);
  vga.SetMode(DisplayMode::kText);
  vga.SetMode(DisplayMode::kGraphics640x480);
  // 0xFF went to all four planes, making this pixel 15; only clearing brings it to 0.
  EXPECT_EQ(vga.PixelAt(0, 0), 0);
  EXPECT_EQ(vga.MapMask(), 0x0F);
  EXPECT_EQ(vga.Mode(), DisplayMode::kGraphics640x480);
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  KeyboardBuffer keys;
  for (int i = 0; i < KeyboardBuffer::kCapacity; ++i) {
    EXPECT_TRUE(keys.Push({static_cast<std::uint8_t>('a' + i), 0}));
  }
  // The refused key must not displace an older one: the reads below still start at 'a'.
  EXPECT_FALSE(keys.Push({'z', 0}));
  for (int i = 0; i < KeyboardBuffer::kCapacity; ++i) {
    EXPECT_EQ(keys.Read(), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(keys.Read(), "");
}

TEST(KeyboardBuffer, ExtendedKeyReadsAsZeroAndScanCode) {
  KeyboardBuffer keys;
  keys.Push({0, 72});  // Up
  // The initializer list keeps the leading zero, where a C string would end at it.
  EXPECT_EQ(keys.Read(), std::string({'\0', static_cast<char>(72)}));
}

TEST(MouseDriver, ClampsItsPointerToTheScreen) {
  MouseDriver mouse;
  // Function 4 places the pointer at cx, dx; function 3 reads it back.
  MouseRegisters park{4, 0, 64, 64};
  mouse.Interrupt(park);
  mouse.Move(-1000, 5000);
  MouseRegisters read{3};
  mouse.Interrupt(read);
  // 64 - 1000 stops at 0, and 64 + 5000 at 479.
  EXPECT_EQ(read.cx, 0);
  EXPECT_EQ(read.dx, 479);
  mouse.Move(2000, -2000);
  EXPECT_EQ(mouse.X(), 639);
  EXPECT_EQ(mouse.Y(), 0);
}

TEST(MouseDriver, ReportsButtonsAsBitsOfBx) {
  MouseDriver mouse;
  mouse.SetButton(MouseButton::kRight, true);
  MouseRegisters read{3};
  mouse.Interrupt(read);
  EXPECT_EQ(read.bx, 2);
  mouse.SetButton(MouseButton::kLeft, true);
  mouse.SetButton(MouseButton::kRight, false);
  mouse.Interrupt(read);
  EXPECT_EQ(read.bx, 1);
}

TEST(MouseDriver, WithoutADriverTheVectorIsZeroAndCallsChangeNothing) {
  MouseDriver mouse;
  mouse.SetInstalled(false);
  EXPECT_EQ(mouse.Vector().segment, 0);
  EXPECT_EQ(mouse.Vector().offset, 0);
  // The 7 is a marker that shows whether the call wrote bx.
  MouseRegisters reset{0, 7, 0, 0};
  mouse.Interrupt(reset);
  EXPECT_EQ(reset.ax, 0);
  EXPECT_EQ(reset.bx, 7);
}

}  // namespace
}  // namespace tesseral::platform
