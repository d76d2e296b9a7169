// What the drawing layer needs of the display: four bit planes behind one address space.
#pragma once

#include <cstdint>

namespace tesseral::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kBytesPerRow = kScreenWidth / 8;
inline constexpr int kPlaneBytes = kBytesPerRow * kScreenHeight;  // 38,400
inline constexpr int kPlaneCount = 4;

class PlanarDisplay {
 public:
  virtual ~PlanarDisplay() = default;

  // Called once at the start of every operation that selects planes.
  virtual void BeginPlaneAccess() = 0;
  // From now on reads return plane `plane` and writes reach that plane only (0..3).
  virtual void SelectPlane(int plane) = 0;
  virtual std::uint8_t ReadPlaneByte(std::uint16_t offset) = 0;
  virtual void WritePlaneByte(std::uint16_t offset, std::uint8_t value) = 0;
};

}  // namespace tesseral::platform
