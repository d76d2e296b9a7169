/*
 * Translates what SDL reports about the keyboard into the PC's terms. A physical key is looked up
 * in one constant table, which gives its scan code and how it types. SDL's modifier mask takes a
 * separate path and becomes either three plain flags or the bits of a shift-state byte. The
 * functions keep no state and need no order of calls, so each result depends on the arguments
 * alone.
 */
#include "tesseral/hosts/sdl/sdl_keys.h"

#include <array>

#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

// One row of the table: an SDL key by its physical place and the answer returned for it as it
// stands. SDL codes are unique in the table but scan codes are not: Return and keypad Enter both
// give 0x1C, so a scan code cannot be turned back into one SDL key.
struct KeyEntry {
  SDL_Scancode code;
  PcKey key;
};

// Not only keys such as F1 and Shift carry this: Escape, Backspace, Tab and both Enter keys do
// too.
constexpr KeyTyping kNone = KeyTyping::kNone;
// Letters, digits, punctuation, Space and the keypad's four operators, whose typing does not hinge
// on Num Lock.
constexpr KeyTyping kText = KeyTyping::kText;
// The keypad's ten digits and its period. The typing tells them from the grey keys that share
// their scan codes: keypad 7 is 0x47 with kNumLock, Home is 0x47 with kNone.
constexpr KeyTyping kNumLock = KeyTyping::kNumLock;

// Keys that were E0-prefixed on the PC (grey cursor keys, keypad Enter and /, right Ctrl and
// Alt) report the scan code of their plain twin, as the BIOS does.
// clang-format off
constexpr std::array kKeys = {
  KeyEntry{SDL_SCANCODE_ESCAPE,       {0x01, kNone}},
  KeyEntry{SDL_SCANCODE_1,            {0x02, kText}},
  KeyEntry{SDL_SCANCODE_2,            {0x03, kText}},
  KeyEntry{SDL_SCANCODE_3,            {0x04, kText}},
  KeyEntry{SDL_SCANCODE_4,            {0x05, kText}},
  KeyEntry{SDL_SCANCODE_5,            {0x06, kText}},
  KeyEntry{SDL_SCANCODE_6,            {0x07, kText}},
  KeyEntry{SDL_SCANCODE_7,            {0x08, kText}},
  KeyEntry{SDL_SCANCODE_8,            {0x09, kText}},
  KeyEntry{SDL_SCANCODE_9,            {0x0A, kText}},
  KeyEntry{SDL_SCANCODE_0,            {0x0B, kText}},
  KeyEntry{SDL_SCANCODE_MINUS,        {0x0C, kText}},
  KeyEntry{SDL_SCANCODE_EQUALS,       {0x0D, kText}},
  KeyEntry{SDL_SCANCODE_BACKSPACE,    {0x0E, kNone}},
  KeyEntry{SDL_SCANCODE_TAB,          {0x0F, kNone}},
  KeyEntry{SDL_SCANCODE_Q,            {0x10, kText}},
  KeyEntry{SDL_SCANCODE_W,            {0x11, kText}},
  KeyEntry{SDL_SCANCODE_E,            {0x12, kText}},
  KeyEntry{SDL_SCANCODE_R,            {0x13, kText}},
  KeyEntry{SDL_SCANCODE_T,            {0x14, kText}},
  KeyEntry{SDL_SCANCODE_Y,            {0x15, kText}},
  KeyEntry{SDL_SCANCODE_U,            {0x16, kText}},
  KeyEntry{SDL_SCANCODE_I,            {0x17, kText}},
  KeyEntry{SDL_SCANCODE_O,            {0x18, kText}},
  KeyEntry{SDL_SCANCODE_P,            {0x19, kText}},
  KeyEntry{SDL_SCANCODE_LEFTBRACKET,  {0x1A, kText}},
  KeyEntry{SDL_SCANCODE_RIGHTBRACKET, {0x1B, kText}},
  KeyEntry{SDL_SCANCODE_RETURN,       {0x1C, kNone}},
  KeyEntry{SDL_SCANCODE_LCTRL,        {0x1D, kNone}},
  KeyEntry{SDL_SCANCODE_A,            {0x1E, kText}},
  KeyEntry{SDL_SCANCODE_S,            {0x1F, kText}},
  KeyEntry{SDL_SCANCODE_D,            {0x20, kText}},
  KeyEntry{SDL_SCANCODE_F,            {0x21, kText}},
  KeyEntry{SDL_SCANCODE_G,            {0x22, kText}},
  KeyEntry{SDL_SCANCODE_H,            {0x23, kText}},
  KeyEntry{SDL_SCANCODE_J,            {0x24, kText}},
  KeyEntry{SDL_SCANCODE_K,            {0x25, kText}},
  KeyEntry{SDL_SCANCODE_L,            {0x26, kText}},
  KeyEntry{SDL_SCANCODE_SEMICOLON,    {0x27, kText}},
  KeyEntry{SDL_SCANCODE_APOSTROPHE,   {0x28, kText}},
  KeyEntry{SDL_SCANCODE_GRAVE,        {0x29, kText}},
  KeyEntry{SDL_SCANCODE_LSHIFT,       {0x2A, kNone}},
  KeyEntry{SDL_SCANCODE_BACKSLASH,    {0x2B, kText}},
  KeyEntry{SDL_SCANCODE_NONUSHASH,    {0x2B, kText}},  // the same place on ISO keyboards
  KeyEntry{SDL_SCANCODE_Z,            {0x2C, kText}},
  KeyEntry{SDL_SCANCODE_X,            {0x2D, kText}},
  KeyEntry{SDL_SCANCODE_C,            {0x2E, kText}},
  KeyEntry{SDL_SCANCODE_V,            {0x2F, kText}},
  KeyEntry{SDL_SCANCODE_B,            {0x30, kText}},
  KeyEntry{SDL_SCANCODE_N,            {0x31, kText}},
  KeyEntry{SDL_SCANCODE_M,            {0x32, kText}},
  KeyEntry{SDL_SCANCODE_COMMA,        {0x33, kText}},
  KeyEntry{SDL_SCANCODE_PERIOD,       {0x34, kText}},
  KeyEntry{SDL_SCANCODE_SLASH,        {0x35, kText}},
  KeyEntry{SDL_SCANCODE_RSHIFT,       {0x36, kNone}},
  KeyEntry{SDL_SCANCODE_KP_MULTIPLY,  {0x37, kText}},
  KeyEntry{SDL_SCANCODE_LALT,         {0x38, kNone}},
  KeyEntry{SDL_SCANCODE_SPACE,        {0x39, kText}},
  KeyEntry{SDL_SCANCODE_CAPSLOCK,     {0x3A, kNone}},
  KeyEntry{SDL_SCANCODE_F1,           {0x3B, kNone}},
  KeyEntry{SDL_SCANCODE_F2,           {0x3C, kNone}},
  KeyEntry{SDL_SCANCODE_F3,           {0x3D, kNone}},
  KeyEntry{SDL_SCANCODE_F4,           {0x3E, kNone}},
  KeyEntry{SDL_SCANCODE_F5,           {0x3F, kNone}},
  KeyEntry{SDL_SCANCODE_F6,           {0x40, kNone}},
  KeyEntry{SDL_SCANCODE_F7,           {0x41, kNone}},
  KeyEntry{SDL_SCANCODE_F8,           {0x42, kNone}},
  KeyEntry{SDL_SCANCODE_F9,           {0x43, kNone}},
  KeyEntry{SDL_SCANCODE_F10,          {0x44, kNone}},
  KeyEntry{SDL_SCANCODE_NUMLOCKCLEAR, {0x45, kNone}},
  KeyEntry{SDL_SCANCODE_SCROLLLOCK,   {0x46, kNone}},
  KeyEntry{SDL_SCANCODE_KP_7,         {0x47, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_8,         {0x48, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_9,         {0x49, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_MINUS,     {0x4A, kText}},
  KeyEntry{SDL_SCANCODE_KP_4,         {0x4B, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_5,         {0x4C, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_6,         {0x4D, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_PLUS,      {0x4E, kText}},
  KeyEntry{SDL_SCANCODE_KP_1,         {0x4F, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_2,         {0x50, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_3,         {0x51, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_0,         {0x52, kNumLock}},
  KeyEntry{SDL_SCANCODE_KP_PERIOD,    {0x53, kNumLock}},
  KeyEntry{SDL_SCANCODE_NONUSBACKSLASH, {0x56, kText}},  // the extra key of ISO keyboards
  KeyEntry{SDL_SCANCODE_F11,          {0x57, kNone}},
  KeyEntry{SDL_SCANCODE_F12,          {0x58, kNone}},
  KeyEntry{SDL_SCANCODE_KP_ENTER,     {0x1C, kNone}},
  KeyEntry{SDL_SCANCODE_RCTRL,        {0x1D, kNone}},
  KeyEntry{SDL_SCANCODE_KP_DIVIDE,    {0x35, kText}},
  KeyEntry{SDL_SCANCODE_RALT,         {0x38, kNone}},
  KeyEntry{SDL_SCANCODE_HOME,         {0x47, kNone}},
  KeyEntry{SDL_SCANCODE_UP,           {0x48, kNone}},
  KeyEntry{SDL_SCANCODE_PAGEUP,       {0x49, kNone}},
  KeyEntry{SDL_SCANCODE_LEFT,         {0x4B, kNone}},
  KeyEntry{SDL_SCANCODE_RIGHT,        {0x4D, kNone}},
  KeyEntry{SDL_SCANCODE_END,          {0x4F, kNone}},
  KeyEntry{SDL_SCANCODE_DOWN,         {0x50, kNone}},
  KeyEntry{SDL_SCANCODE_PAGEDOWN,     {0x51, kNone}},
  KeyEntry{SDL_SCANCODE_INSERT,       {0x52, kNone}},
  KeyEntry{SDL_SCANCODE_DELETE,       {0x53, kNone}},
};
// clang-format on

}  // namespace

// Returns the first row that matches. Since no SDL code has two rows, their order does not affect
// the result, and a new key may be added anywhere as long as that stays true. Right Ctrl, for
// example, gives 0x1D with kNone, exactly as left Ctrl does.
PcKey PcKeyOf(SDL_Scancode code) {
  // The rows follow the PC's scan codes and not SDL's numbers, so a binary search by SDL code
  // would miss keys.
  for (const KeyEntry& entry : kKeys) {
    if (entry.code == code) return entry.key;
  }
  // A key without a row, such as Pause or F13, gives a default PcKey and no error.
  return {};
}

// Left and right keys count alike, because each of these SDL masks covers the bits of both sides.
// Left Shift held with right Alt gives shift and alt true and ctrl false. Lock keys have no part
// in this result; ShiftStateOf reports them.
KeyModifiers ModifiersOf(std::uint16_t sdlMod) {
  KeyModifiers mods;
  mods.shift = (sdlMod & KMOD_SHIFT) != 0;
  mods.ctrl = (sdlMod & KMOD_CTRL) != 0;
  mods.alt = (sdlMod & KMOD_ALT) != 0;
  return mods;
}

// Builds the whole state afresh from the mask, not a change to an earlier byte, so a key that is
// no longer in the mask drops out by itself. Left Shift with Caps Lock and insertOn gives
// kLeftShift, kCapsLock and kInsert together.
std::uint8_t ShiftStateOf(std::uint16_t sdlMod, bool insertOn) {
  namespace shift = platform::shift;
  std::uint8_t state = 0;
  // The two Shift keys have a bit each, so the sides are tested apart here, unlike in ModifiersOf;
  // holding both sets both bits.
  if (sdlMod & KMOD_RSHIFT) state |= shift::kRightShift;
  if (sdlMod & KMOD_LSHIFT) state |= shift::kLeftShift;
  // One bit stands for both Ctrl keys, and likewise for Alt below, so it stays set until neither
  // side is held.
  if (sdlMod & KMOD_CTRL) state |= shift::kCtrl;
  if (sdlMod & KMOD_ALT) state |= shift::kAlt;
  if (sdlMod & KMOD_SCROLL) state |= shift::kScrollLock;
  if (sdlMod & KMOD_NUM) state |= shift::kNumLock;
  if (sdlMod & KMOD_CAPS) state |= shift::kCapsLock;
  // SDL's mask has no bit for the Insert toggle, so the caller must keep track of it.
  if (insertOn) state |= shift::kInsert;
  return state;
}

}  // namespace tesseral::hosts
