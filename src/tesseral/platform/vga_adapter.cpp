#include "tesseral/platform/vga_adapter.h"

namespace tesseral::platform {

VgaAdapter::VgaAdapter() {
  SetMode(DisplayMode::kText);
}

void VgaAdapter::SetMode(DisplayMode mode) {
  mode_ = mode;
  for (Plane& plane : planes_) plane.fill(0);
  sequencer_.fill(0);
  graphics_.fill(0);
  sequencer_[kMapMaskIndex] = 0x0F;
  graphics_[kReadMapSelectIndex] = 0;
  sequencerIndex_ = 0;
  graphicsIndex_ = 0;
  ++writeCount_;
}

void VgaAdapter::OutPort(std::uint16_t port, std::uint8_t value) {
  if (logging_) portLog_.push_back({port, value});
  switch (port) {
    case kSequencerIndexPort:
      sequencerIndex_ = value;
      break;
    case kSequencerDataPort:
      if (sequencerIndex_ < sequencer_.size()) sequencer_[sequencerIndex_] = value;
      break;
    case kGraphicsIndexPort:
      graphicsIndex_ = value;
      break;
    case kGraphicsDataPort:
      if (graphicsIndex_ < graphics_.size()) graphics_[graphicsIndex_] = value;
      break;
    default:
      break;  // other ports are not modelled
  }
}

std::uint8_t VgaAdapter::ReadMemory(std::uint16_t offset) const {
  if (offset >= kPlaneBytes) return 0xFF;  // no memory answers there
  return planes_[graphics_[kReadMapSelectIndex] & 3][offset];
}

void VgaAdapter::WriteMemory(std::uint16_t offset, std::uint8_t value) {
  if (offset >= kPlaneBytes) return;
  const std::uint8_t mask = sequencer_[kMapMaskIndex];
  for (int p = 0; p < kPlaneCount; ++p) {
    if (mask & (1 << p)) planes_[p][offset] = value;
  }
  ++writeCount_;
}

void VgaAdapter::BeginPlaneAccess() {
  OutPort(kGraphicsIndexPort, kReadMapSelectIndex);
  OutPort(kSequencerIndexPort, kMapMaskIndex);
}

void VgaAdapter::SelectPlane(int plane) {
  OutPort(kGraphicsDataPort, static_cast<std::uint8_t>(plane));
  OutPort(kSequencerDataPort, static_cast<std::uint8_t>(1 << plane));
}

int VgaAdapter::PixelAt(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  const int offset = y * kBytesPerRow + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < kPlaneCount; ++p) colour |= ((planes_[p][offset] >> bit) & 1) << p;
  return colour;
}

}  // namespace tesseral::platform
