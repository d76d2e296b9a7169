/*
 * Maps SDL scancodes and modifier masks to PC keyboard terms without keeping state; key lookup is
 * left to PcKeyOfUsage.
 */
#include "tesseral/hosts/sdl/sdl_keys.h"

#include "tesseral/hosts/common/pc_keys.h"

#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

// SDL's scancodes are the USB HID usages of the keys.
PcKey PcKeyOf(SDL_Scancode code) {
  return PcKeyOfUsage(static_cast<int>(code));
}

KeyModifiers ModifiersOf(std::uint16_t sdlMod) {
  KeyModifiers mods;
  // Each of these masks joins the left and right key, so either one held gives a nonzero result.
  mods.shift = (sdlMod & KMOD_SHIFT) != 0;
  mods.ctrl = (sdlMod & KMOD_CTRL) != 0;
  mods.alt = (sdlMod & KMOD_ALT) != 0;
  return mods;
}

std::uint8_t ShiftStateOf(std::uint16_t sdlMod, bool insertOn) {
  namespace shift = platform::shift;
  std::uint8_t state = 0;
  if (sdlMod & KMOD_RSHIFT) state |= shift::kRightShift;
  if (sdlMod & KMOD_LSHIFT) state |= shift::kLeftShift;
  if (sdlMod & KMOD_CTRL) state |= shift::kCtrl;
  if (sdlMod & KMOD_ALT) state |= shift::kAlt;
  if (sdlMod & KMOD_SCROLL) state |= shift::kScrollLock;
  if (sdlMod & KMOD_NUM) state |= shift::kNumLock;
  if (sdlMod & KMOD_CAPS) state |= shift::kCapsLock;
  // SDL's modifier mask has no bit for Insert, so the caller has to track that toggle.
  if (insertOn) state |= shift::kInsert;
  return state;
}

}  // namespace tesseral::hosts
