/*
 * Translates a host's name for a key, either a USB HID usage number or a web page's code string,
 * into the PC scan code and the kind of typing the key does. Both lookups walk the same constant
 * table from the top and return the key of the first matching row, so the two routes agree on a
 * key. Nothing here changes at run time, and no order of calls matters. A key without a row comes
 * back as a default PcKey, whose scan code 0 no row uses.
 */
#include "tesseral/hosts/common/pc_keys.h"

#include <array>

namespace tesseral::hosts {

namespace {

// One row of the table, filled in by position: usage, code, then scan code and typing in the inner
// braces. Usages are unique, but the other columns repeat: two rows share the code "Backslash",
// and a grey key shares its scan code with its twin, so a scan code alone can't be turned back
// into one row.
struct KeyEntry {
  int usage;              // USB HID usage on the keyboard page
  // A view of a string literal, which lives as long as the program, so rows own no memory.
  std::string_view code;  // a KeyboardEvent's `code`
  PcKey key;
};

// Short names for the table's last column. Rows with the same scan code can differ here: 0x48 is
// kNumLock for Numpad8 but kNone for ArrowUp, so telling the digit key from the arrow takes both
// fields.
constexpr KeyTyping kNone = KeyTyping::kNone;
constexpr KeyTyping kText = KeyTyping::kText;
constexpr KeyTyping kNumLock = KeyTyping::kNumLock;

// In the PC's order. Keys that were E0-prefixed on the PC (grey cursor keys, keypad Enter and
// /, right Ctrl and Alt) report the scan code of their plain twin, as the BIOS does.
// clang-format off
constexpr std::array kKeys = {
  KeyEntry{0x29, "Escape",         {0x01, kNone}},
  KeyEntry{0x1E, "Digit1",         {0x02, kText}},
  KeyEntry{0x1F, "Digit2",         {0x03, kText}},
  KeyEntry{0x20, "Digit3",         {0x04, kText}},
  KeyEntry{0x21, "Digit4",         {0x05, kText}},
  KeyEntry{0x22, "Digit5",         {0x06, kText}},
  KeyEntry{0x23, "Digit6",         {0x07, kText}},
  KeyEntry{0x24, "Digit7",         {0x08, kText}},
  KeyEntry{0x25, "Digit8",         {0x09, kText}},
  KeyEntry{0x26, "Digit9",         {0x0A, kText}},
  KeyEntry{0x27, "Digit0",         {0x0B, kText}},
  KeyEntry{0x2D, "Minus",          {0x0C, kText}},
  KeyEntry{0x2E, "Equal",          {0x0D, kText}},
  KeyEntry{0x2A, "Backspace",      {0x0E, kNone}},
  KeyEntry{0x2B, "Tab",            {0x0F, kNone}},
  KeyEntry{0x14, "KeyQ",           {0x10, kText}},
  KeyEntry{0x1A, "KeyW",           {0x11, kText}},
  KeyEntry{0x08, "KeyE",           {0x12, kText}},
  KeyEntry{0x15, "KeyR",           {0x13, kText}},
  KeyEntry{0x17, "KeyT",           {0x14, kText}},
  KeyEntry{0x1C, "KeyY",           {0x15, kText}},
  KeyEntry{0x18, "KeyU",           {0x16, kText}},
  KeyEntry{0x0C, "KeyI",           {0x17, kText}},
  KeyEntry{0x12, "KeyO",           {0x18, kText}},
  KeyEntry{0x13, "KeyP",           {0x19, kText}},
  KeyEntry{0x2F, "BracketLeft",    {0x1A, kText}},
  KeyEntry{0x30, "BracketRight",   {0x1B, kText}},
  KeyEntry{0x28, "Enter",          {0x1C, kNone}},
  KeyEntry{0xE0, "ControlLeft",    {0x1D, kNone}},
  KeyEntry{0x04, "KeyA",           {0x1E, kText}},
  KeyEntry{0x16, "KeyS",           {0x1F, kText}},
  KeyEntry{0x07, "KeyD",           {0x20, kText}},
  KeyEntry{0x09, "KeyF",           {0x21, kText}},
  KeyEntry{0x0A, "KeyG",           {0x22, kText}},
  KeyEntry{0x0B, "KeyH",           {0x23, kText}},
  KeyEntry{0x0D, "KeyJ",           {0x24, kText}},
  KeyEntry{0x0E, "KeyK",           {0x25, kText}},
  KeyEntry{0x0F, "KeyL",           {0x26, kText}},
  KeyEntry{0x33, "Semicolon",      {0x27, kText}},
  KeyEntry{0x34, "Quote",          {0x28, kText}},
  KeyEntry{0x35, "Backquote",      {0x29, kText}},
  KeyEntry{0xE1, "ShiftLeft",      {0x2A, kNone}},
  KeyEntry{0x31, "Backslash",      {0x2B, kText}},  // also the ISO key beside Enter, in a page
  KeyEntry{0x32, "Backslash",      {0x2B, kText}},  // that key as SDL names it
  KeyEntry{0x1D, "KeyZ",           {0x2C, kText}},
  KeyEntry{0x1B, "KeyX",           {0x2D, kText}},
  KeyEntry{0x06, "KeyC",           {0x2E, kText}},
  KeyEntry{0x19, "KeyV",           {0x2F, kText}},
  KeyEntry{0x05, "KeyB",           {0x30, kText}},
  KeyEntry{0x11, "KeyN",           {0x31, kText}},
  KeyEntry{0x10, "KeyM",           {0x32, kText}},
  KeyEntry{0x36, "Comma",          {0x33, kText}},
  KeyEntry{0x37, "Period",         {0x34, kText}},
  KeyEntry{0x38, "Slash",          {0x35, kText}},
  KeyEntry{0xE5, "ShiftRight",     {0x36, kNone}},
  KeyEntry{0x55, "NumpadMultiply", {0x37, kText}},
  KeyEntry{0xE2, "AltLeft",        {0x38, kNone}},
  KeyEntry{0x2C, "Space",          {0x39, kText}},
  KeyEntry{0x39, "CapsLock",       {0x3A, kNone}},
  KeyEntry{0x3A, "F1",             {0x3B, kNone}},
  KeyEntry{0x3B, "F2",             {0x3C, kNone}},
  KeyEntry{0x3C, "F3",             {0x3D, kNone}},
  KeyEntry{0x3D, "F4",             {0x3E, kNone}},
  KeyEntry{0x3E, "F5",             {0x3F, kNone}},
  KeyEntry{0x3F, "F6",             {0x40, kNone}},
  KeyEntry{0x40, "F7",             {0x41, kNone}},
  KeyEntry{0x41, "F8",             {0x42, kNone}},
  KeyEntry{0x42, "F9",             {0x43, kNone}},
  KeyEntry{0x43, "F10",            {0x44, kNone}},
  KeyEntry{0x53, "NumLock",        {0x45, kNone}},
  KeyEntry{0x47, "ScrollLock",     {0x46, kNone}},
  KeyEntry{0x5F, "Numpad7",        {0x47, kNumLock}},
  KeyEntry{0x60, "Numpad8",        {0x48, kNumLock}},
  KeyEntry{0x61, "Numpad9",        {0x49, kNumLock}},
  KeyEntry{0x56, "NumpadSubtract", {0x4A, kText}},
  KeyEntry{0x5C, "Numpad4",        {0x4B, kNumLock}},
  KeyEntry{0x5D, "Numpad5",        {0x4C, kNumLock}},
  KeyEntry{0x5E, "Numpad6",        {0x4D, kNumLock}},
  KeyEntry{0x57, "NumpadAdd",      {0x4E, kText}},
  KeyEntry{0x59, "Numpad1",        {0x4F, kNumLock}},
  KeyEntry{0x5A, "Numpad2",        {0x50, kNumLock}},
  KeyEntry{0x5B, "Numpad3",        {0x51, kNumLock}},
  KeyEntry{0x62, "Numpad0",        {0x52, kNumLock}},
  KeyEntry{0x63, "NumpadDecimal",  {0x53, kNumLock}},
  KeyEntry{0x64, "IntlBackslash",  {0x56, kText}},  // the extra key of ISO keyboards
  KeyEntry{0x44, "F11",            {0x57, kNone}},
  KeyEntry{0x45, "F12",            {0x58, kNone}},
  KeyEntry{0x58, "NumpadEnter",    {0x1C, kNone}},
  KeyEntry{0xE4, "ControlRight",   {0x1D, kNone}},
  KeyEntry{0x54, "NumpadDivide",   {0x35, kText}},
  KeyEntry{0xE6, "AltRight",       {0x38, kNone}},
  KeyEntry{0x4A, "Home",           {0x47, kNone}},
  KeyEntry{0x52, "ArrowUp",        {0x48, kNone}},
  KeyEntry{0x4B, "PageUp",         {0x49, kNone}},
  KeyEntry{0x50, "ArrowLeft",      {0x4B, kNone}},
  KeyEntry{0x4F, "ArrowRight",     {0x4D, kNone}},
  KeyEntry{0x4D, "End",            {0x4F, kNone}},
  KeyEntry{0x51, "ArrowDown",      {0x50, kNone}},
  KeyEntry{0x4E, "PageDown",       {0x51, kNone}},
  KeyEntry{0x49, "Insert",         {0x52, kNone}},
  KeyEntry{0x4C, "Delete",         {0x53, kNone}},
};
// clang-format on

}  // namespace

// Searches by number. Usage 0x28 stops at Enter and 0x58 at NumpadEnter, and both give scan code
// 0x1C with kNone. Any int may be passed; a negative one matches no row.
PcKey PcKeyOfUsage(int usage) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.usage == usage) return entry.key;
  }
  // Usage 0xE3, for one, has no row and ends here with scan code 0.
  return {};
}

// Searches by name, comparing whole strings with their case, so "KeyA" gives 0x1E while "keya" or
// an empty code gives 0.
PcKey PcKeyOfCode(std::string_view code) {
  for (const KeyEntry& entry : kKeys) {
    // "Backslash" stops at the first of its two rows; both hold 0x2B and kText, so their order
    // changes nothing. If they differed, the second would be reachable by usage only.
    if (entry.code == code) return entry.key;
  }
  return {};
}

}  // namespace tesseral::hosts
