/*
 * Translates a browser's key events into PC keyboard terms, with no state kept between calls.
 * PcKeyOfCode takes the event's code, which names the physical key, and finds its scan code and
 * typing class in a fixed table. TypedByKey takes the event's key, which follows the keyboard
 * layout, and gives the typed character as code-page bytes. ShiftStateOf packs the modifiers into
 * one byte, and IsBrowserKey picks out the combinations that count as the browser's own.
 */
#include "hosts/browser/browser_keys.h"

#include <array>

#include "hosts/window_text.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

// The code is a view of a string literal, so the table owns no memory and can be built at compile
// time.
struct CodeEntry {
  std::string_view code;
  PcKey key;
};

// Covers keys whose event key is a word, such as "Enter" or "F1", for which TypedByKey gives
// nothing.
constexpr KeyTyping kNone = KeyTyping::kNone;
// Includes the keypad's operators, which type the same character whatever Num Lock says.
constexpr KeyTyping kText = KeyTyping::kText;
// Given to the keypad's digits and decimal point. Numpad7 and Home both carry 0x47, so this class
// is all that tells their entries apart.
constexpr KeyTyping kNumLock = KeyTyping::kNumLock;

// Keys that were E0-prefixed on the PC (grey cursor keys, keypad Enter and /, right Ctrl and
// Alt) report the scan code of their plain twin, as the BIOS does.
// clang-format off
constexpr std::array kCodes = {
  CodeEntry{"Escape",         {0x01, kNone}},
  CodeEntry{"Digit1",         {0x02, kText}},
  CodeEntry{"Digit2",         {0x03, kText}},
  CodeEntry{"Digit3",         {0x04, kText}},
  CodeEntry{"Digit4",         {0x05, kText}},
  CodeEntry{"Digit5",         {0x06, kText}},
  CodeEntry{"Digit6",         {0x07, kText}},
  CodeEntry{"Digit7",         {0x08, kText}},
  CodeEntry{"Digit8",         {0x09, kText}},
  CodeEntry{"Digit9",         {0x0A, kText}},
  CodeEntry{"Digit0",         {0x0B, kText}},
  CodeEntry{"Minus",          {0x0C, kText}},
  CodeEntry{"Equal",          {0x0D, kText}},
  CodeEntry{"Backspace",      {0x0E, kNone}},
  CodeEntry{"Tab",            {0x0F, kNone}},
  CodeEntry{"KeyQ",           {0x10, kText}},
  CodeEntry{"KeyW",           {0x11, kText}},
  CodeEntry{"KeyE",           {0x12, kText}},
  CodeEntry{"KeyR",           {0x13, kText}},
  CodeEntry{"KeyT",           {0x14, kText}},
  CodeEntry{"KeyY",           {0x15, kText}},
  CodeEntry{"KeyU",           {0x16, kText}},
  CodeEntry{"KeyI",           {0x17, kText}},
  CodeEntry{"KeyO",           {0x18, kText}},
  CodeEntry{"KeyP",           {0x19, kText}},
  CodeEntry{"BracketLeft",    {0x1A, kText}},
  CodeEntry{"BracketRight",   {0x1B, kText}},
  CodeEntry{"Enter",          {0x1C, kNone}},
  CodeEntry{"ControlLeft",    {0x1D, kNone}},
  CodeEntry{"KeyA",           {0x1E, kText}},
  CodeEntry{"KeyS",           {0x1F, kText}},
  CodeEntry{"KeyD",           {0x20, kText}},
  CodeEntry{"KeyF",           {0x21, kText}},
  CodeEntry{"KeyG",           {0x22, kText}},
  CodeEntry{"KeyH",           {0x23, kText}},
  CodeEntry{"KeyJ",           {0x24, kText}},
  CodeEntry{"KeyK",           {0x25, kText}},
  CodeEntry{"KeyL",           {0x26, kText}},
  CodeEntry{"Semicolon",      {0x27, kText}},
  CodeEntry{"Quote",          {0x28, kText}},
  CodeEntry{"Backquote",      {0x29, kText}},
  CodeEntry{"ShiftLeft",      {0x2A, kNone}},
  CodeEntry{"Backslash",      {0x2B, kText}},  // also the ISO keyboard's key beside Enter
  CodeEntry{"KeyZ",           {0x2C, kText}},
  CodeEntry{"KeyX",           {0x2D, kText}},
  CodeEntry{"KeyC",           {0x2E, kText}},
  CodeEntry{"KeyV",           {0x2F, kText}},
  CodeEntry{"KeyB",           {0x30, kText}},
  CodeEntry{"KeyN",           {0x31, kText}},
  CodeEntry{"KeyM",           {0x32, kText}},
  CodeEntry{"Comma",          {0x33, kText}},
  CodeEntry{"Period",         {0x34, kText}},
  CodeEntry{"Slash",          {0x35, kText}},
  CodeEntry{"ShiftRight",     {0x36, kNone}},
  CodeEntry{"NumpadMultiply", {0x37, kText}},
  CodeEntry{"AltLeft",        {0x38, kNone}},
  CodeEntry{"Space",          {0x39, kText}},
  CodeEntry{"CapsLock",       {0x3A, kNone}},
  CodeEntry{"F1",             {0x3B, kNone}},
  CodeEntry{"F2",             {0x3C, kNone}},
  CodeEntry{"F3",             {0x3D, kNone}},
  CodeEntry{"F4",             {0x3E, kNone}},
  CodeEntry{"F5",             {0x3F, kNone}},
  CodeEntry{"F6",             {0x40, kNone}},
  CodeEntry{"F7",             {0x41, kNone}},
  CodeEntry{"F8",             {0x42, kNone}},
  CodeEntry{"F9",             {0x43, kNone}},
  CodeEntry{"F10",            {0x44, kNone}},
  CodeEntry{"NumLock",        {0x45, kNone}},
  CodeEntry{"ScrollLock",     {0x46, kNone}},
  CodeEntry{"Numpad7",        {0x47, kNumLock}},
  CodeEntry{"Numpad8",        {0x48, kNumLock}},
  CodeEntry{"Numpad9",        {0x49, kNumLock}},
  CodeEntry{"NumpadSubtract", {0x4A, kText}},
  CodeEntry{"Numpad4",        {0x4B, kNumLock}},
  CodeEntry{"Numpad5",        {0x4C, kNumLock}},
  CodeEntry{"Numpad6",        {0x4D, kNumLock}},
  CodeEntry{"NumpadAdd",      {0x4E, kText}},
  CodeEntry{"Numpad1",        {0x4F, kNumLock}},
  CodeEntry{"Numpad2",        {0x50, kNumLock}},
  CodeEntry{"Numpad3",        {0x51, kNumLock}},
  CodeEntry{"Numpad0",        {0x52, kNumLock}},
  CodeEntry{"NumpadDecimal",  {0x53, kNumLock}},
  CodeEntry{"IntlBackslash",  {0x56, kText}},  // the extra key of ISO keyboards
  CodeEntry{"F11",            {0x57, kNone}},
  CodeEntry{"F12",            {0x58, kNone}},
  CodeEntry{"NumpadEnter",    {0x1C, kNone}},
  CodeEntry{"ControlRight",   {0x1D, kNone}},
  CodeEntry{"NumpadDivide",   {0x35, kText}},
  CodeEntry{"AltRight",       {0x38, kNone}},
  CodeEntry{"Home",           {0x47, kNone}},
  CodeEntry{"ArrowUp",        {0x48, kNone}},
  CodeEntry{"PageUp",         {0x49, kNone}},
  CodeEntry{"ArrowLeft",      {0x4B, kNone}},
  CodeEntry{"ArrowRight",     {0x4D, kNone}},
  CodeEntry{"End",            {0x4F, kNone}},
  CodeEntry{"ArrowDown",      {0x50, kNone}},
  CodeEntry{"PageDown",       {0x51, kNone}},
  CodeEntry{"Insert",         {0x52, kNone}},
  CodeEntry{"Delete",         {0x53, kNone}},
};
// clang-format on

}  // namespace

// Searches the table from the top for an exact, case-sensitive match. Each code occurs once, but
// scan codes repeat ("Enter" and "NumpadEnter" both give 0x1C), so the table cannot be read
// backwards to a single key.
PcKey PcKeyOfCode(std::string_view code) {
  for (const CodeEntry& entry : kCodes) {
    if (entry.code == code) return entry.key;
  }
  // A code without an entry, the empty string included, gives a default PcKey rather than an
  // error.
  return {};
}

// "a" gives its one byte, "Enter" gives nothing, and "é", two bytes in UTF-8, goes to the
// conversion because it is not ASCII.
std::vector<std::uint8_t> TypedByKey(std::string_view key) {
  // Key names are ASCII words of two letters or more; a character is one code point, which
  // in ASCII is one byte.
  bool ascii = true;
  // The cast matters where char is signed: the byte 0xC3 would be negative there, compare below
  // 0x80 and pass for ASCII.
  for (const char c : key) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // An empty key stays ASCII with size 0, so it also ends here.
  if (ascii && key.size() != 1) return {};
  return CodePageFromUtf8(key);
}

// Ctrl and Alt have one flag each for both sides, while the Shift keys are kept apart. Left Shift
// with Ctrl sets bits 1 and 2, which the launch screen's status line shows as 6.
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
  // The Insert state is not read from the modifiers: the caller has to supply it.
  if (insertOn) state |= shift::kInsert;
  return state;
}

// Matches physical keys, as PcKeyOfCode does. F11 counts with or without Ctrl, the other three
// only with it, so a plain F4 or W is left to the program.
bool IsBrowserKey(std::string_view code, bool ctrl) {
  if (code == "F11") return true;
  return ctrl && (code == "KeyW" || code == "F4" || code == "KeyQ");
}

}  // namespace tesseral::hosts
