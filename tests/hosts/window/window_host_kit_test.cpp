// A key press as a host reports it to the kit (the PC key, the modifiers, whether the Alt is
// the right one alone, what the key types alone in either case) reaches the BIOS buffer at the
// retrace's delivery as the keyboard would have made it.
#include "tesseral/hosts/window/window_host_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/pc_keys.h"
#include "tesseral/hosts/memory/memory_host.h"

namespace tesseral::hosts {
namespace {

// What the BIOS buffer reads for the key of that name.
std::string Reads(std::string_view name, KeyModifiers mods = {}) {
  const platform::KeyStroke key = BiosKeyByName(name, mods).value();
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  return std::string{'\0', static_cast<char>(key.scan)};
}

TEST(WindowHostKit, AKeyPressAsAHostReportsItReachesTheBiosBuffer) {
  constexpr KeyModifiers kAlt{false, false, true};
  struct Case {
    const char* code;  // the physical key
    KeyModifiers mods;
    bool rightAltOnly;
    int typesAlone;
    std::vector<std::uint8_t> text;  // what the layout typed
    std::string reads;
    const char* what;
  };
  const Case cases[] = {
      {"KeyA", {}, false, 'a', {'a'}, Reads("a"), "a letter"},
      {"KeyQ", kAlt, true, 'Q', {'@'}, "@", "AltGr-q typing @, its own character in upper case"},
      {"KeyQ", kAlt, true, 'Q', {'q'}, Reads("q", kAlt), "right Alt-q typing q: Alt-Q"},
      {"KeyQ", kAlt, true, 'q', {'q'}, Reads("q", kAlt), "the same, its own character in lower"},
      {"KeyQ", kAlt, false, 'q', {'@'}, Reads("q", kAlt), "left Alt: always an Alt combination"},
      {"Escape", {}, false, 0x1B, {}, Reads("Escape"), "a key that types nothing"},
  };
  for (const Case& c : cases) {
    MemoryHost host;
    WindowHostKit kit(host, ArgbPalette(), {});
    kit.KeyDown(PcKeyOfCode(c.code), c.mods, c.rightAltOnly, c.typesAlone);
    kit.Text(c.text);
    kit.EndOfKeyEvents();
    kit.BeginRetrace();
    kit.DeliverInput();
    EXPECT_EQ(host.Keyboard().Read(), c.reads) << c.what;
  }
}

}  // namespace
}  // namespace tesseral::hosts
