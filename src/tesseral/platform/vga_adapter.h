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
  using Plane = std::array<std::uint8_t, kPlaneBytes>;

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
  std::uint8_t ReadPlaneByte(std::uint16_t offset) override { return ReadMemory(offset); }
  void WritePlaneByte(std::uint16_t offset, std::uint8_t value) override {
    WriteMemory(offset, value);
  }

  // Register state, for tests.
  std::uint8_t MapMask() const { return sequencer_[kMapMaskIndex]; }
  std::uint8_t ReadMap() const { return graphics_[kReadMapSelectIndex]; }
  std::uint8_t SequencerIndex() const { return sequencerIndex_; }
  std::uint8_t GraphicsIndex() const { return graphicsIndex_; }

  // Port write log, for tests. Off by default so that long runs keep no history.
  void SetPortLogging(bool on) { logging_ = on; }
  const std::vector<PortWrite>& PortLog() const { return portLog_; }
  void ClearPortLog() { portLog_.clear(); }

  // Direct views for hosts (showing the frame) and tests, bypassing the registers.
  const Plane& PlaneData(int plane) const { return planes_[plane]; }
  int PixelAt(int x, int y) const;                          // 0..15; 0 off the screen
  std::uint64_t WriteCount() const { return writeCount_; }  // memory writes since start

 private:
  DisplayMode mode_ = DisplayMode::kText;
  std::array<Plane, kPlaneCount> planes_{};
  std::array<std::uint8_t, 8> sequencer_{};
  std::array<std::uint8_t, 16> graphics_{};
  std::uint8_t sequencerIndex_ = 0;
  std::uint8_t graphicsIndex_ = 0;
  bool logging_ = false;
  std::vector<PortWrite> portLog_;
  std::uint64_t writeCount_ = 0;
};

}  // namespace tesseral::platform
