// The typed face of the toolkit's own additions: named colours, the kinds of button, a
// rectangle, and the outcome of a call that may refuse. The operations of the toolkit's
// reference keep their 16-bit values; these types stand beside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tesseral {

// The sixteen palette entries by name, in palette order.
enum class Colour : std::int16_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// The palette index of a colour, as the 16-bit operations take it.
constexpr std::int16_t Index(Colour colour) {
  return static_cast<std::int16_t>(colour);
}
// The colour of a palette index; only its low four bits count, as on the planes.
constexpr Colour ColourOf(int index) {
  return static_cast<Colour>(index & 15);
}

// What a button slot is, as RegisterBtn takes it: each kind is the letter the slot holds.
// Text buttons, menu items and radio buttons are drawn by the button looks; the other kinds
// are hit-tested only, and drawn by their widget.
enum class ButtonKind : std::int16_t {
  kText = 't',
  kMenuItem = 'm',
  kRadio = 'r',
  kPicture = 'p',
  kTextField = 'f',  // a form's text field
  kCheckBox = 'c',   // a form's check box
};

// The letter a slot holds for the kind.
constexpr std::int16_t KindCode(ButtonKind kind) {
  return static_cast<std::int16_t>(kind);
}

// A rectangle of the screen, corners inclusive, as the toolkit's operations take them.
struct Rect {
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = -1;
  std::int16_t y2 = -1;

  constexpr int Width() const { return x2 - x1 + 1; }
  constexpr int Height() const { return y2 - y1 + 1; }
  constexpr bool Empty() const { return x2 < x1 || y2 < y1; }
  constexpr bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// What a call that may refuse answers: done, or refused with the reason in words. Tested as
// a bool (`if (!AddMenu(menu)) ... Reason()`); nothing was changed by a refused call.
class Outcome {
 public:
  static Outcome Done() { return Outcome(); }
  static Outcome Refused(std::string reason) { return Outcome(std::move(reason)); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty when done.
  const std::string& Reason() const { return reason_; }

 private:
  Outcome() = default;
  explicit Outcome(std::string reason) : ok_(false), reason_(std::move(reason)) {}

  bool ok_ = true;
  std::string reason_;
};

}  // namespace tesseral
