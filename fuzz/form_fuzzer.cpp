// A form of every kind of control worked by arbitrary input: motion, the left button, keys
// of both kinds and waits, fed through the machine's input queue frame by frame. Whatever
// the input: a text field never holds more than its maximum, a radio group's choice is one
// of its options, and a form that ended put back every pixel it covered, left no slot
// defined and gave its records back; one that did not end within the frames gives its
// records back as the session ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_require.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/tesseral.h"

namespace {

using namespace tesseral;

using Planes = std::array<platform::VgaAdapter::Plane, platform::kPlaneCount>;

Planes Screen(const hosts::MemoryHost& host) {
  HideCursor();
  Planes planes;
  for (int p = 0; p < platform::kPlaneCount; ++p) planes[p] = host.Vga().PlaneData(p);
  ShowCursor();
  return planes;
}

// One input a frame from the bytes: the top three bits of a byte choose what, the next byte
// (where one is needed) how much or which key.
class Feed {
 public:
  Feed(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Frame(hosts::MemoryHost& host) {
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (at_ >= size_) return;
    const std::uint8_t op = data_[at_++];
    const std::uint8_t arg = at_ < size_ ? data_[at_++] : 0;
    switch (op >> 5) {
      case 0:
        host.Input().Motion(static_cast<std::int8_t>(arg), static_cast<std::int8_t>(op << 3) / 8);
        break;
      case 1:
        host.Input().Button(platform::MouseButton::kLeft, (arg & 1) != 0);
        break;
      case 2:
        host.Input().Key({arg, 0});
        break;
      case 3:
        host.Input().Key({0, arg});
        break;
      default:
        wait_ = arg % 8;
        break;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  int wait_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hosts::MemoryHost host;
  Toolkit toolkit(host);
  ClearScreen(3);
  DefaultCursor();
  Form form(Rect{100, 80, 540, 400}, "Fuzz");
  FormRows rows(form, 116, 104, 80);
  const ControlId name = rows.TextField("Name:", 12, "start", 20);
  rows.CheckBox("Pinned", true);
  const ControlId kind = rows.RadioGroup("Kind:", {"One", "Two", "Three"}, 1);
  rows.Label("A label");
  rows.Buttons({"OK", "Cancel", "Help"}, 0, 1);
  const ControlId wide = form.AddTextField(500, 420, 30, "", 4);  // reaches off the form

  Feed feed(data, size);
  host.SetFrameHook([&feed](hosts::MemoryHost& h) { feed.Frame(h); });
  host.SetFrameLimit(4 * size + 200);
  const Planes before = Screen(host);
  bool ended = false;
  try {
    const FormResult r = form.Run();
    ended = true;
    Require(r.outcome.Ok(), "the form runs");
    Require(Screen(host) == before, "the form puts back what it covered");
    for (int s = 1; s < kButtonSlots; ++s) Require(Current().buttons[s].kind == 0, "no slot left");
  } catch (const platform::HostClosed&) {
  }
  (void)ended;
  for (int i = 1; i < kButtonSlots; ++i) {
    Require(RecordUser(static_cast<std::int16_t>(i)).rfind("a form", 0) != 0, "records given back");
  }
  Require(form.Text(name).size() <= 20 && form.Text(wide).size() <= 4, "at most the maximum");
  Require(form.Choice(kind) >= 0 && form.Choice(kind) <= 2, "one of the options");
  return 0;
}
