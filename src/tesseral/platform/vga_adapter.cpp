#include "tesseral/platform/vga_adapter.h"

namespace tesseral::platform {

VgaAdapter::VgaAdapter() {
  SetMode(DisplayMode::kText);
}

void VgaAdapter::SetMode(DisplayMode mode) {
  mode_ = mode;
  ClearMemory();
  sequencer_.fill(0);
  graphics_.fill(0);
  sequencer_[kMapMaskIndex] = 0x0F;
  graphics_[kReadMapSelectIndex] = 0;
  sequencerIndex_ = 0;
  graphicsIndex_ = 0;
  SelectMemory(0, 0x0F);
}

void VgaAdapter::OutPort(std::uint16_t port, std::uint8_t value) {
  Log(port, value);
  Apply(port, value);
}

std::uint8_t VgaAdapter::ReadMemory(std::uint16_t offset) const {
  return ReadPlaneByte(offset);  // no memory answers beyond the planes: 0xFF
}

void VgaAdapter::WriteMemory(std::uint16_t offset, std::uint8_t value) {
  WritePlaneByte(offset, value);
}

void VgaAdapter::BeginPlaneAccess() {
  OutPort(kGraphicsIndexPort, kReadMapSelectIndex);
  OutPort(kSequencerIndexPort, kMapMaskIndex);
}

void VgaAdapter::SelectPlane(int plane) {
  OutPort(kGraphicsDataPort, static_cast<std::uint8_t>(plane));
  OutPort(kSequencerDataPort, static_cast<std::uint8_t>(1 << plane));
}

// The same port writes as `count` times BeginPlaneAccess and four SelectPlane calls; with
// the log off only their end state matters.
void VgaAdapter::RepeatPlanePasses(int count) {
  if (count <= 0) return;
  if (logging_) {
    PlanarDisplay::RepeatPlanePasses(count);
    return;
  }
  Apply(kGraphicsIndexPort, kReadMapSelectIndex);
  Apply(kSequencerIndexPort, kMapMaskIndex);
  SelectPlane(kPlaneCount - 1);
}

int VgaAdapter::PixelAt(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  const int offset = y * kBytesPerRow + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < kPlaneCount; ++p) colour |= ((MemoryByte(p, offset) >> bit) & 1) << p;
  return colour;
}

}  // namespace tesseral::platform
