/*
 * Looks keys up by a linear scan of the shared key table, where the first matching row gives both
 * scan code and typing.
 */
#include "tesseral/hosts/common/pc_keys.h"

#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {

namespace {

PcKey KeyOf(const platform::KeyRow& row) {
  return {row.scan, row.typing};
}

}  // namespace

PcKey PcKeyOfUsage(int usage) {
  for (const platform::KeyRow& row : platform::kKeyTable) {
    if (row.usage == usage) return KeyOf(row);
  }
  return {};
}

PcKey PcKeyOfCode(std::string_view code) {
  for (const platform::KeyRow& row : platform::kKeyTable) {
    // Compared exactly, case included: "keya" does not match "KeyA".
    if (row.code == code) return KeyOf(row);
  }
  return {};
}

}  // namespace tesseral::hosts
