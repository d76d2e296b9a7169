/*
 * Turns what a page's key event says into PC terms through stateless functions: the character
 * typed, the shift-state byte, and whether the browser keeps the key.
 */
#include "tesseral/hosts/browser/browser_keys.h"

#include "tesseral/hosts/common/pc_keys.h"
#include "tesseral/hosts/window/window_text.h"
#include "tesseral/platform/key_table.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

std::vector<std::uint8_t> TypedByKey(std::string_view key) {
  // Key names are ASCII words of two letters or more; a character is one code point, which
  // in ASCII is one byte.
  bool ascii = true;
  for (const char c : key) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // "Enter" is five ASCII bytes and gives nothing, as does an empty key; "é" is two bytes but not
  // ASCII, so it goes on to be converted.
  if (ascii && key.size() != 1) return {};
  return CodePageFromUtf8(key);
}

std::uint8_t ShiftStateOf(const PageModifiers& mods, bool insertOn) {
  namespace shift = platform::shift;
  std::uint8_t state = 0;
  if (mods.rightShift) state |= shift::kRightShift;
  if (mods.leftShift) state |= shift::kLeftShift;
  if (mods.ctrl) state |= shift::kCtrl;
  if (mods.alt) state |= shift::kAlt;
  if (mods.scrollLock) state |= shift::kScrollLock;
  if (mods.numLock) state |= shift::kNumLock;
  if (mods.capsLock) state |= shift::kCapsLock;
  // Insert comes from the caller because PageModifiers has no such toggle.
  if (insertOn) state |= shift::kInsert;
  return state;
}

bool IsBrowserKey(std::string_view code, bool ctrl) {
  namespace scan = platform::scan;
  const std::uint8_t key = PcKeyOfCode(code).scan;
  if (key == scan::kF11) return true;
  // Shift is not asked about, so Ctrl-Shift-W matches as Ctrl-W does.
  return ctrl && (key == scan::kW || key == scan::kF4 || key == scan::kQ);
}

}  // namespace tesseral::hosts
