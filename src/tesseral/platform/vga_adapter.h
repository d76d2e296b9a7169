// A model of the VGA adapter in the 640x480 16-colour mode (mode 12h).
//
// Video memory is four planes of 38,400 bytes at segment 0xA000. The drawing layer reaches
// it through two registers, as on the real adapter: the sequencer's Map Mask (index 2, ports
// 0x3C4/0x3C5) chooses the planes a write reaches, and the graphics controller's Read Map
// Select (index 4, ports 0x3CE/0x3CF) the plane a read returns. The model keeps a log of
// port writes (off until enabled) so that the register protocol can be tested.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tesseral/platform/planar_display.h"

namespace tesseral::platform {

enum class DisplayMode : std::uint8_t {
  kText = 0x03,            // 80x25 text
  kGraphics640x480 = 0x12  // 640x480, 16 colours, four planes
};

struct PortWrite {
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortWrite&) const = default;
};

inline constexpr std::uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t kSequencerDataPort = 0x3C5;
inline constexpr std::uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr std::uint16_t kGraphicsDataPort = 0x3CF;
inline constexpr std::uint8_t kMapMaskIndex = 2;
inline constexpr std::uint8_t kReadMapSelectIndex = 4;

class VgaAdapter final : public PlanarDisplay {
 public:
  VgaAdapter();

  // Setting a mode clears video memory and leaves the registers as the mode set leaves them:
  // all four planes enabled for writing, plane 0 for reading.
  void SetMode(DisplayMode mode);
  DisplayMode Mode() const { return mode_; }

  // The adapter's I/O ports and memory, as the CPU sees them.
  void OutPort(std::uint16_t port, std::uint8_t value);
  std::uint8_t ReadMemory(std::uint16_t offset) const;
  void WriteMemory(std::uint16_t offset, std::uint8_t value);

  // PlanarDisplay, driven through the registers above.
  void BeginPlaneAccess() override;
  void SelectPlane(int plane) override;
  void RepeatPlanePasses(int count) override;

  // Register state, for tests.
  std::uint8_t MapMask() const { return sequencer_[kMapMaskIndex]; }
  std::uint8_t ReadMap() const { return graphics_[kReadMapSelectIndex]; }
  std::uint8_t SequencerIndex() const { return sequencerIndex_; }
  std::uint8_t GraphicsIndex() const { return graphicsIndex_; }

  // Port write log, for tests. Off by default so that long runs keep no history.
  void SetPortLogging(bool on) { logging_ = on; }
  const std::vector<PortWrite>& PortLog() const { return portLog_; }
  void ClearPortLog() { portLog_.clear(); }

  // The colour of a pixel, bypassing the registers: 0..15; 0 off the screen.
  int PixelAt(int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
    const int offset = y * kBytesPerRow + x / 8;
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int p = 0; p < kPlaneCount; ++p) colour |= ((MemoryByte(p, offset) >> bit) & 1) << p;
    return colour;
  }

 private:
  // A port write without its entry in the log.
  void Apply(std::uint16_t port, std::uint8_t value) {
    switch (port) {
      case kSequencerIndexPort:
        sequencerIndex_ = value;
        passIndexes_ = IndexesForPasses();
        break;
      case kSequencerDataPort:
        if (sequencerIndex_ < sequencer_.size()) sequencer_[sequencerIndex_] = value;
        break;
      case kGraphicsIndexPort:
        graphicsIndex_ = value;
        passIndexes_ = IndexesForPasses();
        break;
      case kGraphicsDataPort:
        if (graphicsIndex_ < graphics_.size()) graphics_[graphicsIndex_] = value;
        break;
      default:
        return;  // other ports are not modelled
    }
    SelectMemory(graphics_[kReadMapSelectIndex], sequencer_[kMapMaskIndex]);
  }
  void Log(std::uint16_t port, std::uint8_t value) {
    if (logging_) [[unlikely]]
      portLog_.push_back({port, value});
  }

  DisplayMode mode_ = DisplayMode::kText;
  std::array<std::uint8_t, 8> sequencer_{};
  std::array<std::uint8_t, 16> graphics_{};
  std::uint8_t sequencerIndex_ = 0;
  std::uint8_t graphicsIndex_ = 0;
  // Whether the indexes are those BeginPlaneAccess sets, kept apart so that SelectPlane reads
  // one byte where both indexes were just written one by one (a wider read would wait).
  bool passIndexes_ = false;
  bool IndexesForPasses() const {
    return graphicsIndex_ == kReadMapSelectIndex && sequencerIndex_ == kMapMaskIndex;
  }
  bool logging_ = false;
  std::vector<PortWrite> portLog_;
};

}  // namespace tesseral::platform
