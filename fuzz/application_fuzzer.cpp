// The application layer driven by a byte program. An event loop with a bar of its own runs;
// every frame hook of every host, the loop's idle handler, its timers and its key and
// button handlers each carry out the program's next instruction wherever they are called:
// input to the current host, forms, message boxes, lists and loops opened (nested, from
// hooks), timers added and removed, handlers replaced, a control added to a running form,
// an exception thrown, the toolkit ended, toolkits made and ended on other hosts beside it.
//
// Whatever the program: every widget, however it ended (closed, an exception, NoToolkit),
// leaves the button table and the records of the toolkit it opened on as they were before it
// opened, and the screen too, unless the program drew freely meanwhile; a form run while it
// runs is refused; the loop puts its hook back; and the sanitizers see nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_require.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/tesseral.h"

namespace {

using namespace tesseral;

// Thrown by the program: what a handler of a careless program might throw.
struct Thrown : std::runtime_error {
  Thrown() : std::runtime_error("thrown by the program") {}
};

// A toolkit's button table, records and screen (the cursor hidden).
struct State {
  std::vector<std::tuple<int, int, int, int, int>> slots;
  std::vector<std::tuple<int, int, std::string>> claims;
  std::vector<std::uint8_t> planes;
};

constexpr int kSpareHosts = 2;
constexpr int kMostDepth = 6;  // widgets open inside one another at most

class Program {
 public:
  Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    for (int i = 0; i <= kSpareHosts; ++i) {
      hosts_[i].SetDisplayMode(platform::DisplayMode::kGraphics640x480);
      hosts_[i].SetFrameLimit(i == 0 ? 6 * size + 400 : 300);
      hosts_[i].SetFrameHook([this](hosts::MemoryHost& h) { Frame(h); });
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    // Spares first, then the main toolkit: any order works, this one keeps it simple.
    for (int i = kSpareHosts; i >= 0; --i) toolkits_[i].reset();
  }

  void Run() {
    toolkits_[0] = std::make_unique<Toolkit>(hosts_[0]);
    ClearScreen(3);
    SetBackColor(3);
    DefaultCursor();
    MenuDefinition bar{
        .name = "Bar", .labels = {" eXit", " Step"}, .x1 = 1, .y1 = 1, .x2 = 638, .y2 = 12};
    PlaceMenu(bar);
    Require(AddMenu(bar).Ok(), "the bar is added");
    forms_[0].AddTextField(150, 110, 12, "start", 20);
    forms_[0].AddCheckBox(150, 140, "Pinned", true);
    forms_[0].AddRadioGroup(150, 170, {"One", "Two"}, 1);
    forms_[0].AddButtons(150, 300, {"OK", "Cancel"}, 0, 1);
    forms_[1].AddTextField(200, 190, 10, "over");
    forms_[1].AddButtons(200, 250, {"OK", "Cancel"}, 0, 1);
    loop_.menuBar = "Bar";
    loop_.onIdle = [this] { Step(); };
    loop_.onKey = [this](std::int16_t key) {
      if (key == 'q') return BarAction::kLeave;
      Step();
      return BarAction::kStay;
    };
    loop_.onButton = [this](std::int16_t record) {
      if (BtnLabel(Widgets().Btns[record]) == " eXit") return BarAction::kLeave;
      Step();
      return BarAction::kStay;
    };
    loop_.timers = {{3, [this] { Step(); }}};
    const State before = Of(toolkits_[0]->Serial());
    const std::uint64_t serial = toolkits_[0]->Serial();
    try {
      RunEventLoop(loop_);
    } catch (const Thrown&) {
    } catch (const NoToolkit&) {
    } catch (const platform::HostClosed&) {
    }
    if (!ToolkitAlive(serial)) return;
    // The top loop leaves its bar painted, as leaving does: the table and records only.
    OnToolkit(serial, [&] {
      const State after = Of(serial);
      Require(after.slots == before.slots, "the loop left no slot defined");
      Require(after.claims == before.claims, "the loop left no record taken");
      Require(!SetPollHook({}), "the loop put back the hook of before");
    });
  }

 private:
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  // Once the program is done, keys that close what is open: Escape, Enter, then q.
  void Frame(hosts::MemoryHost& host) {
    if (at_ >= size_) {
      static constexpr platform::KeyStroke kClosing[] = {{27, 0x01}, {13, 0x1C}, {'q', 0x10}};
      host.Input().Key(kClosing[host.Frames() % 3]);
      return;
    }
    Step();
  }

  hosts::MemoryHost* HostOfCurrent() {
    if (!HasToolkit()) return nullptr;
    for (int i = 0; i <= kSpareHosts; ++i) {
      if (toolkits_[i] && toolkits_[i].get() == &Current()) return &hosts_[i];
    }
    return nullptr;
  }

  State Of(std::uint64_t serial) {
    State s;
    OnToolkit(serial, [&] {
      const Toolkit& t = Current();
      for (const ButtonSlot& b : t.buttons) s.slots.emplace_back(b.kind, b.x1, b.y1, b.x2, b.y2);
      for (const RecordClaim& c : t.widgets.claims) s.claims.emplace_back(c.first, c.last, c.owner);
      HideCursor();
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        const auto& plane = t.host.Display().PlaneData(p);
        s.planes.insert(s.planes.end(), plane.begin(), plane.end());
      }
      ShowCursor();
    });
    return s;
  }

  // Opens a widget inside whatever runs now and checks what it left on its own toolkit. A
  // loop does not put back the screen: it shows the pressed look of any button it hands
  // over, those of the forms and boxes beneath included, so it counts as drawing freely.
  template <class Widget>
  void Guarded(Widget&& widget, bool putsBackScreen = true) {
    if (depth_ >= kMostDepth || !HasToolkit()) return;
    if (!putsBackScreen) ++drawn_;
    const std::uint64_t serial = Current().Serial();
    const bool spare = toolkits_[0] == nullptr || serial != toolkits_[0]->Serial();
    const State before = Of(serial);
    const int drawn = drawn_;
    ++depth_;
    const auto check = [&] {
      --depth_;
      if (!ToolkitAlive(serial)) return;
      const State after = Of(serial);
      Require(after.slots == before.slots, "a widget left the button table as it found it");
      Require(after.claims == before.claims, "a widget left the records as it found them");
      if (putsBackScreen && drawn == drawn_ && after.planes != before.planes) {
        // Where: the first and last differing byte of the planes, as rows of 80 bytes.
        std::size_t first = 0, last = 0;
        for (std::size_t k = 0; k < after.planes.size(); ++k) {
          if (after.planes[k] == before.planes[k]) continue;
          if (first == 0) first = k;
          last = k;
        }
        std::fprintf(stderr, "screen differs from row %zu col %zu to row %zu col %zu (depth %d)\n",
                     first % 38400 / 80, first % 80 * 8, last % 38400 / 80, last % 80 * 8, depth_);
        Require(false, "a widget put back the screen");
      }
    };
    try {
      widget();
    } catch (const Thrown&) {
    } catch (const NoToolkit&) {
    } catch (const platform::HostClosed&) {
      if (!spare) {
        check();
        throw;
      }
    } catch (...) {
      check();
      throw;
    }
    check();
  }

  void Step() {
    if (at_ >= size_) return;
    const std::uint8_t op = Byte();
    hosts::MemoryHost* host = HostOfCurrent();
    switch (op % 24) {
      case 0:
      case 1:
        if (host != nullptr) host->Input().Key({Byte(), 0});
        break;
      case 2:
        if (host != nullptr) host->Input().Key({0, Byte()});
        break;
      case 3:
      case 4:
        if (host != nullptr) {
          const auto dx = static_cast<std::int8_t>(Byte());
          const auto dy = static_cast<std::int8_t>(Byte());
          host->Input().Motion(dx, dy);
        }
        break;
      case 5:
        if (host != nullptr) host->Input().Button(platform::MouseButton::kLeft, (Byte() & 1) != 0);
        break;
      case 6:
      case 7: {
        Form& form = forms_[op & 1];
        Guarded([&form] {
          const FormResult r = form.Run();
          Require(r.outcome || !r.outcome.Reason().empty(), "a refusal says why");
        });
        break;
      }
      case 8:
        Guarded([] { MsgBox(15, 1, "A message", "OK"); });
        break;
      case 9:
        Guarded([] { AskBox(15, 1, "Sure?", "Yes", "No"); });
        break;
      case 10:
        Guarded([] { ChooseList("Colorselect", 2, Underneath::kRestored); });
        break;
      case 11:
        Guarded([] { TextBox("one\ntwo\nthree", Underneath::kRestored); });
        break;
      case 12:
        // A loop inside the running one, with the same bar when its toolkit has it.
        Guarded([this] { RunEventLoop(loop_); }, false);
        break;
      case 13:
        Guarded(
            [this] {
              EventLoop inner;
              inner.onKey = [](std::int16_t key) {
                return key == 'q' || key == 27 ? BarAction::kLeave : BarAction::kStay;
              };
              inner.onIdle = [this] { Step(); };
              RunEventLoop(inner);
            },
            false);
        break;
      case 14:
        loop_.timers.push_back({Byte() % 9, [this] { Step(); }});
        break;
      case 15:
        if (!loop_.timers.empty()) {
          loop_.timers.erase(loop_.timers.begin() + Byte() % loop_.timers.size());
        }
        break;
      case 16:
        loop_.timers.clear();
        break;
      case 17:
        if (Byte() & 1) {
          loop_.onIdle = [this] { Step(); };
        } else {
          loop_.onIdle = {};
        }
        break;
      case 18:
        // A control added to a form, running or not: it joins the form's next run.
        if (Byte() & 1) {
          forms_[1].AddTextField(200, 220, 8, "added", 8);
        } else {
          forms_[1].AddButtons(300, 250, {"More"});
        }
        break;
      case 19:
        throw Thrown();
      case 20:
        if (Byte() % 4 == 0) toolkits_[0].reset();
        break;
      case 21:
        for (int i = 1; i <= kSpareHosts; ++i) {
          if (toolkits_[i]) continue;
          toolkits_[i] = std::make_unique<Toolkit>(hosts_[i]);
          DefaultCursor();
          break;
        }
        break;
      case 22:
        for (int i = kSpareHosts; i >= 1; --i) {
          if (!toolkits_[i]) continue;
          toolkits_[i].reset();
          break;
        }
        break;
      case 23:
        // Drawing of the program's own: the screen is no longer the widgets' to put back.
        if (HasToolkit()) {
          ++drawn_;
          const CursorHidden hidden;
          FillRect(560, 440, 630, 460, static_cast<std::int16_t>(Byte() % 16));
        }
        break;
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int drawn_ = 0;
  std::array<hosts::MemoryHost, kSpareHosts + 1> hosts_;
  std::array<std::unique_ptr<Toolkit>, kSpareHosts + 1> toolkits_;
  std::array<Form, 2> forms_{Form(Rect{100, 80, 540, 340}, "Outer"),
                             Form(Rect{180, 170, 460, 290}, "Over")};
  EventLoop loop_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Program program(data, size);
  program.Run();
  return 0;
}
