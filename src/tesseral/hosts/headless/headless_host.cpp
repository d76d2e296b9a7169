#include "tesseral/hosts/headless/headless_host.h"

#include <climits>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/hosts/files/gif_recorder.h"
#include "tesseral/hosts/files/png_image.h"
#include "tesseral/hosts/headless/colour_check.h"

namespace tesseral::hosts {

namespace {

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

std::string LinkProblem(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path link = LinkInside(folder, std::filesystem::path(std::string(name)));
  if (link.empty()) return {};
  return Shown(link.native(), kMaxShownPathBytes) +
         " is a symbolic link, which a shot does not follow out of the output folder";
}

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
  retraceKeys_ = 0;
  try {
    RunSteps();
  } catch (...) {
    Deliver();
    // Keys queued at the retrace where the script ends reach the buffer, but the program
    // never polls again to read them (a last line `key Alt-X` is never handled).
    if (closed_ && retraceKeys_ > 0) {
      Warn(retraceKeyStep_,
           retraceKeys_ == 1
               ? "warning: the script ends before the program reads this key; a wait after "
                 "it lets the program read it"
               : "warning: the script ends before the program reads the " +
                     std::to_string(retraceKeys_) +
                     " keys from this line on; a wait after them lets the program read them");
    }
    throw;
  }
  Deliver();
}

void HeadlessHost::RunSteps() {
  if (goto_ != nullptr && !StepGoto()) return;
  if (typing_ && !StepType()) return;
  while (next_ < script_.steps.size()) {
    const CompactStep& s = script_.steps.Compact(next_);
    const int part = part_;
    // A click is four parts: down, wait 2, up, wait 2.
    if (s.kind() == CompactStep::kClick && part < 3) {
      ++part_;
    } else {
      ++next_;
      part_ = 0;
    }
    if (!Execute(s, part)) return;
    // Lines without a wait between them all run in one retrace: their input goes in in
    // batches, so that the queue never holds a whole script. No program runs between two
    // batches, so the machine takes them as one delivery.
    if (Input().Size() >= kDeliveryBatch) Deliver();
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
      Warn(line.step, "warning: the keyboard buffer was full, " + std::to_string(lost) + " of " +
                          std::to_string(line.ofLine) + (line.ofLine == 1 ? " key" : " keys") +
                          " dropped");
    }
  }
  keyLines_.clear();
  keysQueued_ = 0;
}

void HeadlessHost::KeysQueued(std::size_t i, std::size_t keys, std::size_t ofLine) {
  if (keys == 0) return;
  keyLines_.push_back({i, keys, ofLine});
  keysQueued_ += keys;
  if (retraceKeys_ == 0) retraceKeyStep_ = i;
  retraceKeys_ += keys;
}

std::size_t HeadlessHost::KeyRoom() {
  const std::size_t held = static_cast<std::size_t>(Keyboard().Size()) + keysQueued_;
  const auto capacity = static_cast<std::size_t>(platform::KeyboardBuffer::kCapacity);
  return held < capacity ? capacity - held : 0;
}

bool HeadlessHost::TypeMore(bool regardless) {
  const std::size_t room = regardless ? typeCodes_.size() : KeyRoom();
  std::size_t typed = 0;
  typeAt_ = TypeKeysFrom(typeCodes_, typeAt_, room, [&](platform::KeyStroke key) {
    Input().Key(key);  // a key pressed while the buffer is full is lost, as on the machine
    ++typed;
  });
  KeysQueued(typeStep_, typed, typeKeys_);
  // A text that had to wait is done once the program has read it all.
  const bool done =
      typeAt_ == typeCodes_.size() && (!typing_ || (Keyboard().Size() == 0 && keysQueued_ == 0));
  typing_ = !done;
  typeBufferAfter_ = static_cast<std::size_t>(Keyboard().Size()) + keysQueued_;
  return done;
}

bool HeadlessHost::StepType() {
  if (static_cast<std::size_t>(Keyboard().Size()) < typeBufferAfter_) {
    typeFramesWithoutReading_ = 0;
  } else if (++typeFramesWithoutReading_ >= kTypePatience) {
    // The program has stopped reading keys: the rest goes in as a person's keys would.
    typing_ = false;
    return TypeMore(true);
  }
  return TypeMore(false);
}

bool HeadlessHost::Execute(const CompactStep& s, int part) {
  using Kind = CompactStep::Kind;
  // The step's values as its row of the table of commands unpacks them.
  const CommandValues v = UnpackStep(s, script_.steps);
  const auto button = v.arg[0] == 1 ? platform::MouseButton::kRight : platform::MouseButton::kLeft;
  switch (s.kind()) {
    case Kind::kWait:
      waitLeft_ = v.arg[0];
      return false;
    case Kind::kMove:
      Input().Motion(v.arg[0], v.arg[1]);
      return true;
    case Kind::kGoto:
      goto_ = &s;
      gotoStep_ = next_ - 1;
      target_ = {v.arg[0], v.arg[1]};
      bestDistance_ = INT_MAX;
      framesWithoutProgress_ = 0;
      return StepGoto();
    case Kind::kButton:
      Input().Button(button, v.arg[1] != 0);
      return true;
    case Kind::kClick:
      if (part % 2 == 1) {
        waitLeft_ = 2;
        return false;
      }
      Input().Button(button, part == 0);
      return true;
    case Kind::kKey:
      // A key pressed while the buffer is full is lost, as on the machine.
      Input().Key(
          {static_cast<std::uint8_t>(v.arg[0] & 0xFF), static_cast<std::uint8_t>(v.arg[0] >> 8)});
      KeysQueued(next_ - 1, 1, 1);
      return true;
    case Kind::kType:
      typing_ = false;
      typeStep_ = next_ - 1;
      typeCodes_ = v.text;
      typeAt_ = 0;
      typeKeys_ = TypedKeys(v.text, [](platform::KeyStroke) {});
      typeFramesWithoutReading_ = 0;
      // One key is a key press, as `key` is.
      return TypeMore(typeKeys_ == 1);
    case Kind::kShift: {
      // The modifiers the script holds, as a keyboard's host knows its own.
      const auto bit = static_cast<std::uint8_t>(v.arg[0]);
      shift_ = static_cast<std::uint8_t>(v.arg[1] != 0 ? shift_ | bit : shift_ & ~bit);
      Input().ShiftState(shift_);
      return true;
    }
    case Kind::kShot:
      Shot(v.text);
      return true;
    case Kind::kExpect:
      Expect({v.arg[0], v.arg[1], v.arg[2], v.arg[3], v.arg[4]});
      return true;
    case Kind::kQuit:
      closed_ = true;
      throw platform::HostClosed();
  }
  return true;
}

void HeadlessHost::Warn(std::size_t i, const std::string& warning) {
  if (warnings_ >= kMaxWarnings) {
    ++warningsNotShown_;
    return;
  }
  ++warnings_;
  err_ << Where(i) << warning << '\n';
}

bool HeadlessHost::StepGoto() {
  const std::optional<ScreenPoint> probed = probe_ ? probe_() : std::nullopt;
  if (!probed) throw ScriptStop{Where(gotoStep_) + "goto: this host cannot see the cursor"};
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
    throw ScriptStop{Where(gotoStep_) + script_.steps.GotoText(*goto_) +
                     ": the hot spot cannot reach " + PointText(target_.x, target_.y) +
                     "; it stays at " + PointText(hot.x, hot.y)};
  }
  return false;
}

void HeadlessHost::Shot(std::string_view name) {
  const std::filesystem::path path = outDir_ / std::filesystem::path(std::string(name));
  std::string error = LinkProblem(outDir_, name);
  if (error.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = ec.message();
    } else if (WritePng(path, PlanesOf(Vga()), error)) {
      return;
    }
    error = Shown(error, 2 * kMaxShownPathBytes);  // it may quote a name
  }
  throw ScriptStop{Where() + "cannot write " + ShownPath(path.native()) + ": " + error};
}

void HeadlessHost::Expect(const step::Expect& e) {
  const ColourMismatch found = FindOtherColours(Vga(), e.x1, e.y1, e.x2, e.y2, e.colour);
  const long wrong = found.count;
  const int firstX = found.firstX;
  const int firstY = found.firstY;
  const int firstColour = found.firstColour;
  if (wrong == 0) return;
  const std::string frame = " (frame " + std::to_string(frames_) + ")";
  if (e.x1 == e.x2 && e.y1 == e.y2) {
    throw ScriptStop{Where() + "expect failed: pixel " + PointText(e.x1, e.y1) +
                     " expected colour " + std::to_string(e.colour) + ", found " +
                     std::to_string(firstColour) + frame};
  }
  const long area = static_cast<long>(e.x2 - e.x1 + 1) * (e.y2 - e.y1 + 1);
  throw ScriptStop{Where() + "expect failed: rectangle " + PointText(e.x1, e.y1) + "-" +
                   PointText(e.x2, e.y2) + " expected colour " + std::to_string(e.colour) +
                   " in every pixel, found another in " + std::to_string(wrong) + " of " +
                   std::to_string(area) + ", the first at " + PointText(firstX, firstY) +
                   ": colour " + std::to_string(firstColour) + frame};
}

int HeadlessHost::FirstLineNotRun() const {
  // The rest of a command that had started (a click's later parts) counts as run.
  std::size_t i = part_ > 0 ? next_ + 1 : next_;
  // Frames a wait would have let pass after the end are no loss; what follows them may be.
  while (i < script_.steps.size() && script_.steps.Compact(i).kind() == CompactStep::kWait) ++i;
  return i < script_.steps.size() ? script_.steps.Line(i) : 0;
}

std::string HeadlessHost::Where(std::size_t i) const {
  return script_.fileName + ":" + std::to_string(script_.steps.Line(i)) + ": ";
}

std::string HeadlessHost::Where() const {
  // Only steps of one part (not a click) ask, after the count has passed them.
  return Where(next_ - 1);
}

}  // namespace tesseral::hosts
