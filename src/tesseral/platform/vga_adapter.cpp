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
  passIndexes_ = false;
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
  Log(kGraphicsIndexPort, kReadMapSelectIndex);
  Log(kSequencerIndexPort, kMapMaskIndex);
  graphicsIndex_ = kReadMapSelectIndex;
  sequencerIndex_ = kMapMaskIndex;
  passIndexes_ = true;
}

// The two data writes of OutPort, with the memory's selection updated once.
void VgaAdapter::SelectPlane(int plane) {
  const auto readMap = static_cast<std::uint8_t>(plane);
  const auto mapMask = static_cast<std::uint8_t>(1 << plane);
  Log(kGraphicsDataPort, readMap);
  Log(kSequencerDataPort, mapMask);
  if (passIndexes_ && plane >= 0 && plane < kPlaneCount) {
    // As BeginPlaneAccess leaves the indexes: the two registers the memory answers to.
    graphics_[kReadMapSelectIndex] = readMap;
    sequencer_[kMapMaskIndex] = mapMask;
    SelectMemoryPlane(plane);
    return;
  }
  if (graphicsIndex_ < graphics_.size()) graphics_[graphicsIndex_] = readMap;
  if (sequencerIndex_ < sequencer_.size()) sequencer_[sequencerIndex_] = mapMask;
  SelectMemory(graphics_[kReadMapSelectIndex], sequencer_[kMapMaskIndex]);
}

// The same port writes as `count` times BeginPlaneAccess and four SelectPlane calls; with
// the log off only their end state matters.
void VgaAdapter::RepeatPlanePasses(int count) {
  if (count <= 0) return;
  if (logging_) {
    PlanarDisplay::RepeatPlanePasses(count);
    return;
  }
  // BeginPlaneAccess, then SelectPlane of the last plane.
  graphicsIndex_ = kReadMapSelectIndex;
  sequencerIndex_ = kMapMaskIndex;
  passIndexes_ = true;
  graphics_[kReadMapSelectIndex] = kPlaneCount - 1;
  sequencer_[kMapMaskIndex] = 1 << (kPlaneCount - 1);
  SelectMemoryPlane(kPlaneCount - 1);
}

}  // namespace tesseral::platform
