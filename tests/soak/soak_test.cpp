// The demo under random input for a bounded number of frames: moves and jumps onto what is
// on the screen, clicks, held buttons, Alt held and Alt combinations, Enter, Escape, the
// F-keys and typing. After every retrace the screen must be the screen as drawn without
// the cursor plus the cursor (or, while it is hidden, without it), every dialog that closed
// must have emptied its button slots, and every run must end with the report. A program
// that ends (eXit, Alt-X) is started afresh, from the program-start state, until the
// frames are used up. Every other run is a program of the application layer's instead: its
// own bar in the event loop, forms, a nested loop, message boxes, and timers that open forms
// over what is open and add and remove timers; when it leaves, no slot is left defined, no
// record taken but its bar's, and no hook set. Meanwhile other toolkits are made and
// destroyed, over the demo's and on another thread beside it, and must leave the demo's alone.
//
// Seeded: a failure names its seed. TESSERAL_SOAK_SEED and TESSERAL_SOAK_FRAMES run one
// seed for longer (`make soak FRAMES=N SEED=S`).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo/program.h"
#include "support/keystrokes.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/platform/keyboard.h"
#include "tesseral/state/button_slots.h"
#include "tesseral/state/cursor_state.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/event_loop.h"
#include "tesseral/widgets/form.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/records.h"

namespace tesseral::soak {
namespace {

using platform::MouseButton;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool IsExitSlot(const ButtonSlot& b) {
  return b.textLength == 4 && std::string(b.text.begin(), b.text.begin() + 4) == "eXit";
}

// --- the invariants

// Spin draws its turning figure with the cursor hidden and polls between drawing and
// erasing it, so while it runs the cursor may be hidden with the figure over its place.
bool SpinRunning(const Toolkit& toolkit) {
  const CursorState& c = toolkit.cursor;
  const bool onLaunchScreen = IsExitSlot(toolkit.buttons[1]);
  const bool overFigure =
      c.drawnX < 401 && c.drawnX + c.width > 240 && c.drawnY < 321 && c.drawnY + c.height > 160;
  return onLaunchScreen && toolkit.widgets.LeftBtn == 1 && overFigure;
}

// The screen at the cursor is the cursor over what it saved (shown), or what it saved
// (hidden): either way hiding it gives the screen as drawn without it. Empty when it holds.
std::string CursorProblem(const platform::VgaAdapter& vga, const CursorState& c) {
  bool shown = true;
  bool hidden = true;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) {
      const int x = c.drawnX + j;
      const int y = c.drawnY + i;
      if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      const auto k = static_cast<std::size_t>(i * c.width + j);
      const int seen = vga.PixelAt(x, y);
      const int under = c.saveUnder[k];
      const int drawn = c.picture[k] == ' ' ? under : (c.picture[k] & 15);
      shown = shown && seen == drawn;
      hidden = hidden && seen == under;
    }
  }
  if (shown || hidden) return {};
  std::ostringstream text;
  text << "the screen under the cursor at (" << c.drawnX << ", " << c.drawnY
       << ") is neither the cursor over what it saved nor what it saved";
  return text.str();
}

// The button table as layers: each poll's newly defined slots are a layer over those
// before (a screen, a dialog on it, a drop-down on that). A closing dialog empties its
// whole layer; a slot left of a layer whose others went is a closed dialog's leftover.
class SlotLayers {
 public:
  std::string Update(const ButtonTable& table) {
    std::set<int> now;
    for (int s = 1; s < kButtonSlots; ++s) {
      if (table[static_cast<std::size_t>(s)].kind != 0) now.insert(s);
    }
    std::set<int> removed;
    for (int s : defined_) {
      if (now.count(s) == 0) removed.insert(s);
    }
    std::set<int> added;
    for (int s : now) {
      if (defined_.count(s) == 0) added.insert(s);
    }
    std::string problem;
    // Removed slots must be whole layers from the top.
    while (!removed.empty() && !layers_.empty()) {
      std::set<int>& top = layers_.back();
      std::set<int> left;
      for (int s : top) {
        if (removed.count(s) == 0) left.insert(s);
      }
      for (int s : top) removed.erase(s);
      if (!left.empty() && left.size() < top.size()) {
        problem =
            "a closed layer of buttons left slot " + std::to_string(*left.begin()) + " defined";
        top = left;
        break;
      }
      if (!left.empty()) {
        problem = "slots were emptied beneath a layer still open";
        break;
      }
      layers_.pop_back();
    }
    if (problem.empty() && !removed.empty()) problem = "slots were emptied beneath open ones";
    if (!problem.empty()) {
      // Start again from what is there, so that one fault is reported once.
      layers_.assign(1, now);
      defined_ = now;
      return problem;
    }
    if (!added.empty()) layers_.push_back(added);
    defined_ = now;
    return {};
  }

 private:
  std::set<int> defined_;
  std::vector<std::set<int>> layers_;
};

// --- the input

struct NamedKey {
  const char* name;
  hosts::KeyModifiers mods;
  int weight;
};

const std::vector<platform::KeyStroke>& Keys(std::vector<int>& weights) {
  static const std::vector<NamedKey> named = [] {
    std::vector<NamedKey> keys;
    for (const char* name : {"Enter", "Escape", "Space", "Tab", "Backspace", "Up", "Down", "Left",
                             "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete"}) {
      keys.push_back({name, {}, 6});
    }
    keys.push_back({"Enter", {}, 20});
    keys.push_back({"Escape", {}, 20});
    static const char* const kFKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                         "F7", "F8", "F9", "F10", "F11", "F12"};
    for (const char* name : kFKeys) keys.push_back({name, {}, 2});
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                           "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                           "s", "t", "u", "v", "w", "x", "y", "z", "1"};
    for (const char* letter : kLetters) {
      keys.push_back({letter, {}, 2});
      keys.push_back({letter, {true, false, false}, 1});
      // Alt-X ends the program: rarer, so that runs last.
      keys.push_back({letter, {false, false, true}, letter[0] == 'x' ? 1 : 4});
    }
    keys.push_back({"F4", {false, false, true}, 1});
    keys.push_back({"F9", {false, false, true}, 2});
    keys.push_back({"Tab", {true, false, false}, 2});
    return keys;
  }();
  static const std::vector<platform::KeyStroke> strokes = [] {
    std::vector<platform::KeyStroke> all;
    for (const NamedKey& k : named) all.push_back(*hosts::BiosKeyByName(k.name, k.mods));
    return all;
  }();
  weights.clear();
  for (const NamedKey& k : named) weights.push_back(k.weight);
  return strokes;
}

class RandomInput {
 public:
  explicit RandomInput(std::uint64_t seed) : random_(seed) {
    const auto& keys = Keys(weights_);
    keys_ = &keys;
    pick_ = std::discrete_distribution<std::size_t>(weights_.begin(), weights_.end());
  }

  // This frame's input, if any.
  void Frame(hosts::MemoryHost& host, const Toolkit& toolkit) {
    platform::InputQueue& input = host.Input();
    if (pendingUp_ && host.Frames() >= upAt_) {
      input.Button(*pendingUp_, false);
      pendingUp_.reset();
    }
    if (altHeld_ && host.Frames() >= altUntil_) {
      input.ShiftState(static_cast<std::uint8_t>(host.ShiftState() & ~platform::shift::kAlt));
      altHeld_ = false;
    }
    if (Chance(60)) return;  // most frames bring nothing
    const int what = Uniform(0, 99);
    if (what < 40) {
      Move(input, toolkit);
    } else if (what < 55) {
      Click(host, input);
    } else if (what < 62) {
      input.Button(Chance(70) ? MouseButton::kLeft : MouseButton::kRight, Chance(50));
    } else if (what < 66) {
      if (!altHeld_) {
        input.ShiftState(static_cast<std::uint8_t>(host.ShiftState() | platform::shift::kAlt));
        altHeld_ = true;
        altUntil_ = host.Frames() + static_cast<std::uint64_t>(Uniform(1, 40));
      }
    } else {
      input.Key((*keys_)[pick_(random_)]);
    }
  }

 private:
  bool Chance(int percent) { return Uniform(0, 99) < percent; }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A small move, or a jump onto a defined button or anywhere on the screen.
  void Move(platform::InputQueue& input, const Toolkit& toolkit) {
    const CursorState& c = toolkit.cursor;
    if (Chance(30)) {
      input.Motion(Uniform(-12, 12), Uniform(-12, 12));
      return;
    }
    int x = Uniform(0, kWidth - 1);
    int y = Uniform(0, kHeight - 1);
    if (Chance(50)) {
      std::vector<const ButtonSlot*> defined;
      for (const ButtonSlot& b : toolkit.buttons) {
        // eXit ends the run: seldom aimed at, so that runs last.
        if (b.kind != 0 && (!IsExitSlot(b) || Chance(10))) defined.push_back(&b);
      }
      if (!defined.empty()) {
        const ButtonSlot& b =
            *defined[static_cast<std::size_t>(Uniform(0, static_cast<int>(defined.size()) - 1))];
        x = Uniform(std::min(b.x1, b.x2), std::max(b.x1, b.x2));
        y = Uniform(std::min(b.y1, b.y2), std::max(b.y1, b.y2));
      }
    }
    input.Motion(x - (c.x + c.hotX), y - (c.y + c.hotY));
  }

  void Click(hosts::MemoryHost& host, platform::InputQueue& input) {
    if (pendingUp_) return;
    const MouseButton button = Chance(85) ? MouseButton::kLeft : MouseButton::kRight;
    input.Button(button, true);
    pendingUp_ = button;
    // Some are held for a while: Spin animates, menus follow the pointer.
    upAt_ =
        host.Frames() + static_cast<std::uint64_t>(Chance(80) ? Uniform(1, 6) : Uniform(10, 120));
  }

  std::mt19937_64 random_;
  const std::vector<platform::KeyStroke>* keys_ = nullptr;
  std::vector<int> weights_;
  std::discrete_distribution<std::size_t> pick_;
  std::optional<MouseButton> pendingUp_;
  std::uint64_t upAt_ = 0;
  bool altHeld_ = false;
  std::uint64_t altUntil_ = 0;
};

// --- other toolkits

// A small program of its own on a host and toolkit of its own: a message box answered with
// Enter, then a drawing. Its screen, as one string of colours.
std::string OwnProgram() {
  hosts::MemoryHost host;
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit toolkit(host);
  host.SetFrameHook([](hosts::MemoryHost& h) {
    if (h.Frames() % 6 == 0) h.Input().Key(testing::key::kEnter);
  });
  DefaultCursor();
  MsgBox(14, 1, "Beside the demo", "OK");
  FillRect(20, 20, 200, 80, 5);
  DrawText("own toolkit", 30, 40, 15);
  std::string screen;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) screen += static_cast<char>(host.Vga().PixelAt(x, y));
  }
  return screen;
}

std::string ScreenOf(const hosts::MemoryHost& host) {
  std::string screen;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) screen += static_cast<char>(host.Vga().PixelAt(x, y));
  }
  return screen;
}

// Toolkits of other hosts made and destroyed while the demo runs: over the demo's on its
// thread, destroyed in any order, some while a dialog of theirs waits for input; and on a
// thread of their own beside it. None may touch the demo's screen, leave the demo without
// its toolkit, or be disturbed by it. Its own random numbers, so the demo's input is the
// same as without it.
class OtherToolkits {
 public:
  explicit OtherToolkits(std::uint64_t seed) : random_(seed * 7919 + 17) {}
  OtherToolkits(const OtherToolkits&) = delete;
  OtherToolkits& operator=(const OtherToolkits&) = delete;
  ~OtherToolkits() { Finish(); }

  // This frame's other toolkits, if any; a problem found, or empty.
  std::string Frame(const hosts::MemoryHost& demoHost, const Toolkit& demo) {
    std::string problem;
    if (thread_.joinable() && demoHost.Frames() >= joinAt_) problem = Finish();
    const int what = Uniform(0, 999);
    if (what < 3) {
      ++nested;
      problem = Nested(demoHost, demo);
    } else if (what < 5) {
      ++dialogs;
      problem = DestroyedInADialog(demoHost, demo);
    } else if (what < 6 && !thread_.joinable()) {
      ++threads;
      if (expected_.empty()) expected_ = OwnProgram();
      thread_ = std::thread([this] { got_ = OwnProgram(); });
      joinAt_ = demoHost.Frames() + static_cast<std::uint64_t>(Uniform(1, 200));
    }
    return problem;
  }

  int nested = 0;   // times toolkits were made over the demo's
  int dialogs = 0;  // dialogs of another toolkit ended by its destruction
  int threads = 0;  // programs run on another thread beside the demo

  // Joins the thread, if one runs; a problem found, or empty.
  std::string Finish() {
    if (!thread_.joinable()) return {};
    thread_.join();
    return got_ == expected_ ? std::string() : "a toolkit on another thread drew otherwise";
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Nested(const hosts::MemoryHost& demoHost, const Toolkit& demo) {
    const std::string before = ScreenOf(demoHost);
    const int count = Uniform(1, 3);
    std::vector<std::unique_ptr<hosts::MemoryHost>> others;
    std::vector<std::unique_ptr<Toolkit>> toolkits;
    for (int i = 0; i < count; ++i) {
      others.push_back(std::make_unique<hosts::MemoryHost>());
      others.back()->SetDisplayMode(platform::DisplayMode::kGraphics640x480);
      toolkits.push_back(std::make_unique<Toolkit>(*others.back()));
      FillRect(0, 0, 639, 479, static_cast<std::int16_t>(i + 2));
      DrawText("other", 10, 10, 15);
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random_);
    for (const int gone : order) {
      toolkits[static_cast<std::size_t>(gone)].reset();
      const Toolkit* newest = &demo;
      for (const auto& t : toolkits) {
        if (t) newest = t.get();
      }
      if (&Current() != newest) return "a destroyed toolkit left another current than the newest";
    }
    for (int i = 0; i < count; ++i) {
      if (others[static_cast<std::size_t>(i)]->Vga().PixelAt(600, 400) != i + 2) {
        return "a toolkit over the demo's drew elsewhere";
      }
    }
    if (ScreenOf(demoHost) != before) return "a toolkit over the demo's drew on the demo's screen";
    return {};
  }

  std::string DestroyedInADialog(const hosts::MemoryHost& demoHost, const Toolkit& demo) {
    const std::string before = ScreenOf(demoHost);
    hosts::MemoryHost other;
    other.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    auto toolkit = std::make_unique<Toolkit>(other);
    const auto at = static_cast<std::uint64_t>(Uniform(1, 30));
    other.SetFrameHook([&](hosts::MemoryHost& h) {
      if (h.Frames() == at) toolkit.reset();
    });
    DefaultCursor();
    bool ended = false;
    try {
      AskBox(15, 1, "Gone soon", "Yes", "No");
    } catch (const NoToolkit&) {
      ended = true;
    }
    if (!ended) return "a dialog whose toolkit was destroyed went on";
    if (&Current() != &demo) return "the demo's toolkit is not current after another's dialog";
    if (ScreenOf(demoHost) != before) return "another toolkit's dialog drew on the demo's screen";
    return {};
  }

  std::mt19937_64 random_;
  std::thread thread_;
  std::uint64_t joinAt_ = 0;
  std::string expected_;
  std::string got_;
};

// --- a program of the application layer's

// What the application runs did, for the soak's line.
struct ApplicationCounts {
  int forms = 0;   // forms run from the bar
  int over = 0;    // forms opened by a timer over what was open
  int nested = 0;  // loops run from a handler of the loop with the same bar
  int timers = 0;  // timers added or removed by a timer
};

// Runs until eXit (or the host closes); what it left when it ended, or an empty string.
std::string RunApplication(hosts::MemoryHost& host, std::uint64_t seed, ApplicationCounts& n) {
  std::mt19937_64 random(seed);
  const auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  Toolkit toolkit(host);
  ClearScreen(3);
  SetBackColor(3);
  DefaultCursor();
  MenuDefinition bar{.name = "AppBar",
                     .labels = {"eXit", " Form", " Loop", " Note"},
                     .x1 = 1,
                     .y1 = 1,
                     .x2 = 638,
                     .y2 = 12};
  PlaceMenu(bar);
  if (!AddMenu(bar)) return "the program's bar was refused";
  Form form(Rect{100, 80, 540, 400}, "Soak");
  FormRows rows(form, 116, 104, 80);
  rows.TextField("Name:", 12, "start", 20);
  rows.CheckBox("Pinned", true);
  rows.RadioGroup("Kind:", {"One", "Two", "Three"}, 1);
  rows.Buttons({"OK", "Cancel"}, 0, 1);
  Form over(Rect{180, 150, 460, 300}, "Over");
  over.AddTextField(200, 180, 20, "over");
  over.AddButtons(200, 250, {"OK", "Cancel"}, 0, 1);

  EventLoop loop;
  loop.menuBar = "AppBar";
  int depth = 0;
  loop.onIdle = [] { DrawTextBeneathCursor(std::to_string(RetraceCount()), 8, 466, 15, 3); };
  loop.onButton = [&](std::int16_t record) {
    const std::string_view label = BtnLabel(Widgets().Btns[record]);
    if (label == "eXit") return BarAction::kLeave;
    if (label == " Form") {
      ++n.forms;
      form.Run();
    }
    if (label == " Note") MsgBox(15, 1, "A note", "OK");
    if (label == " Loop" && depth < 2) {
      ++depth;
      ++n.nested;
      RunEventLoop(loop);  // the same bar, eXit leaves the inner loop first
      --depth;
    }
    return BarAction::kStay;
  };
  std::function<void()> changeTimers = [&] {
    ++n.timers;
    if (loop.timers.size() < 6 && chance(60)) {
      loop.timers.push_back({std::uniform_int_distribution<int>(5, 40)(random), [&] {
                               if (chance(20)) loop.timers.pop_back();
                             }});
    } else if (loop.timers.size() > 2) {
      loop.timers.pop_back();
    }
  };
  loop.timers = {{97,
                  [&] {
                    if (chance(30)) {
                      ++n.over;
                      over.Run();
                    }  // over a form or a box, if one is open
                  }},
                 {61, [&] { changeTimers(); }},
                 {150, [&] {
                    const CursorHidden hidden;
                    FillRect(560, 440, 630, 460, static_cast<std::int16_t>(RetraceCount() % 16));
                  }}};
  try {
    RunEventLoop(loop);
  } catch (const platform::HostClosed&) {
    return {};  // the frames ran out somewhere inside: the clean-up is what the run checks
  }
  for (int s = 1; s < kButtonSlots; ++s) {
    if (toolkit.buttons[static_cast<std::size_t>(s)].kind != 0) {
      return "slot " + std::to_string(s) + " left defined when the program left";
    }
  }
  for (const RecordClaim& c : toolkit.widgets.claims) {
    if (c.owner != "the menu \"AppBar\"") return "records left taken by " + c.owner;
  }
  if (SetPollHook({})) return "the loop left its hook set";
  return {};
}

// --- the soak

struct SoakResult {
  std::uint64_t frames = 0;
  int runs = 0;
  std::string others;                 // what the other toolkits did
  std::vector<std::string> failures;  // the first few, each with its frame
};

bool IsReport(const std::vector<std::string>& console) {
  static const std::regex kReport(
      "   vpos [ -][0-9]+ +hpos [ -][0-9]+ lButton [ -][0-9]+ rButton [ -][0-9]+ "
      "buttons [ -][0-9]+ ");
  return console.size() == 2 && console[0] == "Test of TESSERAL.QLB completed" &&
         std::regex_match(console[1], kReport);
}

SoakResult Soak(std::uint64_t seed, std::uint64_t frames) {
  SoakResult result;
  RandomInput input(seed);
  OtherToolkits others(seed);
  ApplicationCounts applications;
  while (result.frames < frames && result.failures.empty()) {
    // Every run from the program-start state: a fresh host and toolkit.
    hosts::MemoryHost host;
    host.SetFrameLimit(frames - result.frames);
    SlotLayers slots;
    const auto fail = [&](const std::string& what) {
      result.failures.push_back("frame " + std::to_string(result.frames + host.Frames()) +
                                " (run " + std::to_string(result.runs + 1) + "): " + what);
      host.SetFrameLimit(host.Frames());  // the run ends at the next retrace
    };
    host.SetFrameHook([&](hosts::MemoryHost& h) {
      if (!result.failures.empty()) return;
      const Toolkit& toolkit = Current();
      if (!SpinRunning(toolkit)) {
        if (const std::string p = CursorProblem(h.Vga(), toolkit.cursor); !p.empty()) fail(p);
      }
      if (const std::string p = slots.Update(toolkit.buttons); !p.empty()) fail(p);
      if (const std::string p = others.Frame(h, toolkit); !p.empty()) fail(p);
      input.Frame(h, toolkit);
    });
    const bool application = result.runs % 2 == 1;
    if (application) {
      if (const std::string p = RunApplication(host, seed * 31 + result.runs, applications);
          !p.empty())
        fail(p);
    } else {
      demo::RunProgram(host);
    }
    if (const std::string p = others.Finish(); !p.empty()) fail(p);
    ++result.runs;
    result.frames += host.Frames();
    if (!application && !IsReport(host.ConsoleLines())) fail("the run did not end with the report");
    if (host.Frames() == 0) break;  // nothing more can happen
  }
  result.others =
      std::to_string(others.nested) + " times toolkits over the demo's, " +
      std::to_string(others.dialogs) + " dialogs ended by their toolkit's end, " +
      std::to_string(others.threads) + " programs on another thread; the application ran " +
      std::to_string(applications.forms) + " forms, " + std::to_string(applications.over) +
      " forms over others, " + std::to_string(applications.nested) + " nested loops, " +
      std::to_string(applications.timers) + " timer changes";
  return result;
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

TEST(Soak, RandomInputKeepsTheScreenTheButtonsAndTheReportSound) {
  std::vector<std::uint64_t> seeds = {1, 2, 3};
  std::uint64_t frames = 30000;
  if (std::getenv("TESSERAL_SOAK_SEED") != nullptr || std::getenv("TESSERAL_SOAK_FRAMES")) {
    seeds = {FromEnvironment("TESSERAL_SOAK_SEED", 1)};
    frames = FromEnvironment("TESSERAL_SOAK_FRAMES", frames);
  }
  for (const std::uint64_t seed : seeds) {
    const SoakResult result = Soak(seed, frames);
    std::cout << "soak seed " << seed << ": " << result.frames << " frames, " << result.runs
              << " runs; " << result.others << "\n";
    for (const std::string& failure : result.failures) {
      ADD_FAILURE() << "seed " << seed << ", " << failure << " (again: make soak SEED=" << seed
                    << " FRAMES=" << frames << ")";
    }
  }
}

}  // namespace
}  // namespace tesseral::soak
