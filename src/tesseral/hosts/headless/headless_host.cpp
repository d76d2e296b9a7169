#include "tesseral/hosts/headless/headless_host.h"

#include <climits>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/files/gif_recorder.h"
#include "tesseral/hosts/files/png_image.h"
#include "tesseral/hosts/headless/colour_check.h"

namespace tesseral::hosts {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Notes which keys the keyboard buffer stored, in the order they went in.
struct KeyCounter : platform::InputListener {
  explicit KeyCounter(std::vector<bool>& into) : stored(into) {}
  void Motion(std::uint64_t, int, int) override {}
  void Button(std::uint64_t, platform::MouseButton, bool) override {}
  void Key(std::uint64_t, platform::KeyStroke, bool isStored) override {
    stored.push_back(isStored);
  }
  void ShiftState(std::uint64_t, std::uint8_t, std::uint8_t) override {}
  std::vector<bool>& stored;
};

std::string PointText(int x, int y) {
  std::string text = "(";
  return text.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
}

}  // namespace

HeadlessHost::HeadlessHost(const Script& script, std::ostream& out, std::ostream& err)
    : script_(script), out_(out), err_(err) {}

void HeadlessHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  out_ << line << '\n';
  out_.flush();
}

void HeadlessHost::WaitRetrace() {
  if (closed_) throw platform::HostClosed();
  ++frames_;
  if (recorder_ != nullptr) recorder_->AddFrame(Vga());
  if (waitLeft_ > 0 && --waitLeft_ > 0) return;
  // The input of this retrace's steps reaches the machine once, after them, also when a step
  // ends the run (the warnings of full keyboard buffers are said then).
  try {
    RunSteps();
  } catch (...) {
    Deliver();
    throw;
  }
  Deliver();
}

void HeadlessHost::RunSteps() {
  if (goto_ != nullptr && !StepGoto()) return;
  while (next_ < script_.steps.size()) {
    const ScriptStep& s = script_.steps[next_++];
    if (!Execute(s)) return;
  }
  closed_ = true;
  throw platform::HostClosed();
}

void HeadlessHost::Deliver() {
  keysStored_.clear();
  KeyCounter counter(keysStored_);
  DeliverInput(frames_, std::nullopt, &counter);
  // The keys of each `key` and `type` line that the full buffer dropped, in line order.
  std::size_t next = 0;
  for (const KeyLine& line : keyLines_) {
    std::size_t lost = 0;
    for (std::size_t k = 0; k < line.keys; ++k, ++next) {
      if (next < counter.stored.size() && !counter.stored[next]) ++lost;
    }
    if (lost > 0) {
      err_ << Where(*line.step) << "warning: the keyboard buffer was full, " << lost << " of "
           << line.keys << (line.keys == 1 ? " key" : " keys") << " dropped\n";
    }
  }
  keyLines_.clear();
}

bool HeadlessHost::Execute(const ScriptStep& s) {
  return std::visit(
      Overloaded{
          [&](const step::Wait& w) {
            waitLeft_ = w.frames;
            return false;
          },
          [&](const step::Move& m) {
            Input().Motion(m.dx, m.dy);
            return true;
          },
          [&](const step::Goto& g) {
            goto_ = &s;
            target_ = {g.x, g.y};
            bestDistance_ = INT_MAX;
            framesWithoutProgress_ = 0;
            return StepGoto();
          },
          [&](const step::Button& b) {
            Input().Button(b.button, b.down);
            return true;
          },
          [&](const step::Keys& k) {
            // A key pressed while the buffer is full is lost, as on the machine.
            for (const platform::KeyStroke& key : k.keys) Input().Key(key);
            keyLines_.push_back({&s, k.keys.size()});
            return true;
          },
          [&](const step::Shift& m) {
            // The modifiers the script holds, as a keyboard's host knows its own.
            shift_ = static_cast<std::uint8_t>(m.held ? shift_ | m.bit : shift_ & ~m.bit);
            Input().ShiftState(shift_);
            return true;
          },
          [&](const step::Shot& shot) {
            Shot(s, shot.name);
            return true;
          },
          [&](const step::Expect& e) {
            Expect(s, e);
            return true;
          },
          [&](const step::Quit&) -> bool {
            closed_ = true;
            throw platform::HostClosed();
          },
      },
      s.step);
}

bool HeadlessHost::StepGoto() {
  const std::optional<ScreenPoint> probed = probe_ ? probe_() : std::nullopt;
  if (!probed) throw ScriptStop{Where(*goto_) + "goto: this host cannot see the cursor"};
  const ScreenPoint hot = *probed;
  const int rx = target_.x - hot.x;
  const int ry = target_.y - hot.y;
  // Motion on its way counts as made already, so the cursor never overshoots.
  Input().AimAt(Mouse(), hot, target_);
  if (rx == 0 && ry == 0) {
    goto_ = nullptr;
    return true;
  }
  const int distance = std::abs(rx) + std::abs(ry);
  if (distance < bestDistance_) {
    bestDistance_ = distance;
    framesWithoutProgress_ = 0;
  } else if (++framesWithoutProgress_ >= kGotoPatience) {
    throw ScriptStop{Where(*goto_) + goto_->text + ": the hot spot cannot reach " +
                     PointText(target_.x, target_.y) + "; it stays at " + PointText(hot.x, hot.y)};
  }
  return false;
}

void HeadlessHost::Shot(const ScriptStep& s, const std::string& name) {
  const std::filesystem::path path = outDir_ / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (ec) {
    error = ec.message();
  } else if (WritePng(path, PlanesOf(Vga()), error)) {
    return;
  }
  throw ScriptStop{Where(s) + "cannot write " + path.string() + ": " + error};
}

void HeadlessHost::Expect(const ScriptStep& s, const step::Expect& e) {
  const ColourMismatch found = FindOtherColours(Vga(), e.x1, e.y1, e.x2, e.y2, e.colour);
  const long wrong = found.count;
  const int firstX = found.firstX;
  const int firstY = found.firstY;
  const int firstColour = found.firstColour;
  if (wrong == 0) return;
  const std::string frame = " (frame " + std::to_string(frames_) + ")";
  if (e.x1 == e.x2 && e.y1 == e.y2) {
    throw ScriptStop{Where(s) + "expect failed: pixel " + PointText(e.x1, e.y1) +
                     " expected colour " + std::to_string(e.colour) + ", found " +
                     std::to_string(firstColour) + frame};
  }
  const long area = static_cast<long>(e.x2 - e.x1 + 1) * (e.y2 - e.y1 + 1);
  throw ScriptStop{Where(s) + "expect failed: rectangle " + PointText(e.x1, e.y1) + "-" +
                   PointText(e.x2, e.y2) + " expected colour " + std::to_string(e.colour) +
                   " in every pixel, found another in " + std::to_string(wrong) + " of " +
                   std::to_string(area) + ", the first at " + PointText(firstX, firstY) +
                   ": colour " + std::to_string(firstColour) + frame};
}

int HeadlessHost::FirstLineNotRun() const {
  std::size_t i = next_;
  // The rest of a command that had started (a click's later steps) counts as run.
  if (i > 0) {
    const int started = script_.steps[i - 1].line;
    while (i < script_.steps.size() && script_.steps[i].line == started) ++i;
  }
  return i < script_.steps.size() ? script_.steps[i].line : 0;
}

std::string HeadlessHost::Where(const ScriptStep& s) const {
  return script_.fileName + ":" + std::to_string(s.line) + ": ";
}

}  // namespace tesseral::hosts
