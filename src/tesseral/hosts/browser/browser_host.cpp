#include "tesseral/hosts/browser/browser_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "tesseral/hosts/browser/browser_page.h"
#include "tesseral/hosts/window/window_text.h"

namespace tesseral::hosts {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr const char* kCanvas = "#screen";
// The kit's unit: a sixteenth of a frame pixel, fine enough for captured motion at any size
// of the canvas.
constexpr int kSubpixels = 16;
const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// Whole milliseconds until `when`, rounded up; 0 when it has passed.
unsigned MillisecondsUntil(FramePacer::Clock::time_point when) {
  const auto ms =
      std::chrono::ceil<std::chrono::milliseconds>(when - FramePacer::Clock::now()).count();
  return static_cast<unsigned>(std::max<long long>(ms, 0));
}

// The lower-case character a key types alone on a common layout, or 0: what tells AltGr's
// own characters from the key's.
std::uint8_t OwnCharacter(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key") {
    return static_cast<std::uint8_t>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return static_cast<std::uint8_t>(code[5]);
  return 0;
}

// The capture as the browser has it. Its first moves of a captured pointer may come before
// it tells of the capture, its first free ones before it tells of the release: each move
// asks, and a change is made once (making it again would drop the motion owed since).
void FollowCapture(WindowHostKit& kit, bool captured) {
  if (kit.Captured() != captured) kit.SetCaptured(captured);
}

bool PointerLocked() {
  EmscriptenPointerlockChangeEvent status{};
  return emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
         status.isActive != 0;
}

}  // namespace

BrowserHost::BrowserHost(HotSpotProbe hotSpot)
    : kit_(*this, RgbaPalette(), std::move(hotSpot)),
      rgba_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
  page::ClearConsole();
  page::WatchPageEvents();
  emscripten_set_mousemove_callback(kDocument, this, true, OnMouse);
  emscripten_set_mousedown_callback(kCanvas, this, true, OnMouse);
  emscripten_set_mouseup_callback(kDocument, this, true, OnMouse);
  emscripten_set_keydown_callback(kWindow, this, true, OnKey);
  emscripten_set_keyup_callback(kWindow, this, true, OnKey);
  emscripten_set_blur_callback(kWindow, this, true, OnBlur);
  emscripten_set_pointerlockchange_callback(kDocument, this, true, OnPointerLock);
  // The page lays the canvas out anew on these, before the host hears of them.
  emscripten_set_resize_callback(kWindow, this, false, OnResize);
  emscripten_set_fullscreenchange_callback(kDocument, this, false, OnFullscreen);
  kit_.SetViewport({kSubpixels, 0, 0});
  kit_.SetCatchUp(IdlePacing::kCatchUp);
  UpdateViewport();
  // A run after an earlier one (Run again) starts with the cursor under the pointer, not
  // where the program puts it, as after any other move of the program's own.
  if (page::LastPointer(pointerX_, pointerY_)) {
    located_ = true;
    const WindowPoint at = OnFrame(pointerX_, pointerY_);
    kit_.PointerAt(at.x, at.y);
  }
  if (page::RecordingWanted()) {
    recorder_ =
        std::make_unique<SessionRecorder>([this](std::string_view text) { script_.append(text); });
  }
  awakeAt_ = emscripten_get_now();
}

BrowserHost::~BrowserHost() {
  EndRecording();
  emscripten_set_mousemove_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_keydown_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_pointerlockchange_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_resize_callback(kWindow, nullptr, false, nullptr);
  emscripten_set_fullscreenchange_callback(kDocument, nullptr, false, nullptr);
}

void BrowserHost::SetDisplayMode(platform::DisplayMode mode) {
  PcMachine::SetDisplayMode(mode);
  const bool graphics = mode != platform::DisplayMode::kText;
  if (graphics) kit_.RepaintAll();
  page::ShowScreen(graphics);
}

void BrowserHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  page::ConsoleLine(Utf8FromCodePage(line));
}

void BrowserHost::EndRecording() {
  if (!recorder_) return;
  recorder_->End(kit_.Frames() + 1);  // the replay closes at the next retrace
  page::SaveRecording(script_);
  recorder_.reset();
  script_.clear();
}

void BrowserHost::WaitRetrace() {
  if (ended_) throw platform::HostClosed();
  const double entered = emscripten_get_now();
  busyMs_ += entered - awakeAt_;
  kit_.BeginRetrace();
  if (Present()) idle_.NoteActivity();
  const FramePacer::Clock::time_point due = kit_.NextRetraceDue();
  busyMs_ += emscripten_get_now() - entered;
  // Quiet (nothing shown, nothing heard, nothing queued), the host yields to the browser for
  // several retraces at once, woken early by any event of the page (IdlePacing); a retrace
  // that fell due meanwhile is run at once, without yielding again.
  const bool caughtUp = idle_.RunsAtOnce(
      due, [&] { return !heardAt_ && Input().Pending() == 0; },
      [](FramePacer::Clock::time_point deadline) {
        page::IdleSleep(MillisecondsUntil(deadline));
        return FramePacer::Clock::now();
      });
  // Yields to the browser even when late, so that its events come in.
  if (!caughtUp) emscripten_sleep(MillisecondsUntil(due));
  awakeAt_ = emscripten_get_now();
  idle_.Retraced();
  // Input heard after a retrace of the burst fell due waits for the first retrace due after
  // it, as when the host slept frame by frame.
  if (!caughtUp || !heardAt_ || *heardAt_ <= due) {
    heardAt_.reset();
    // The page cannot move the person's pointer where the program put the cursor: the
    // cursor goes back under the pointer instead.
    if (kit_.DeliverInput(recorder_.get()) && located_) {
      UpdateViewport();
      const WindowPoint at = OnFrame(pointerX_, pointerY_);
      kit_.PointerAt(at.x, at.y);
    }
  }
  Publish();
}

void BrowserHost::Publish() {
  const page::Requests requests =
      page::Publish(static_cast<double>(kit_.Frames()), busyMs_, Input().Pending());
  if (requests.stopRecording) EndRecording();
  if (requests.endSession) ended_ = true;  // the next retrace ends the session
}

void BrowserHost::Heard() {
  idle_.NoteActivity();
  if (!heardAt_) heardAt_ = FramePacer::Clock::now();
  page::Wake();
}

bool BrowserHost::Present() {
  const RowSpan rows = kit_.ChangedRows();
  if (rows.Empty()) return false;
  std::uint32_t* first = rgba_.data() + static_cast<std::ptrdiff_t>(rows.first) * kScreenWidth;
  kit_.Convert(rows, first, kScreenWidth);
  page::DrawRows(rgba_.data(), rows.first, rows.count);
  return true;
}

int BrowserHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* host) {
  auto& self = *static_cast<BrowserHost*>(host);
  self.Heard();
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      self.MouseMoved(*event);
      return EM_FALSE;  // the page's buttons still see the pointer
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      self.MouseButton(*event, true);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      self.MouseButton(*event, false);
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

void BrowserHost::UpdateViewport() {
  // Asked only when the layout may have changed: the question makes the browser lay the
  // page out.
  canvas_ = page::Canvas();
}

WindowPoint BrowserHost::OnFrame(double pageX, double pageY) const {
  const double across = kSubpixels * kScreenWidth / std::max(canvas_.width, 1.0);
  const double down = kSubpixels * kScreenHeight / std::max(canvas_.height, 1.0);
  return {static_cast<int>(std::floor((pageX - canvas_.left) * across)),
          static_cast<int>(std::floor((pageY - canvas_.top) * down))};
}

void BrowserHost::MouseMoved(const EmscriptenMouseEvent& event) {
  UpdateViewport();
  FollowCapture(kit_, PointerLocked());
  if (kit_.Captured()) {
    kit_.PointerMoved(static_cast<int>(std::lround(event.movementX * kSubpixels * kScreenWidth /
                                                   std::max(canvas_.width, 1.0))),
                      static_cast<int>(std::lround(event.movementY * kSubpixels * kScreenHeight /
                                                   std::max(canvas_.height, 1.0))));
    return;
  }
  // Everywhere on the page: around the canvas is the letterbox, where nothing is aimed. A
  // canvas smaller than the screen needs the pointer's place to a fraction of a CSS pixel.
  double x = 0;
  double y = 0;
  const bool finer =
      page::LastPointer(x, y) && std::abs(x - event.clientX) < 1 && std::abs(y - event.clientY) < 1;
  pointerX_ = finer ? x : event.clientX;
  pointerY_ = finer ? y : event.clientY;
  located_ = true;
  const WindowPoint at = OnFrame(pointerX_, pointerY_);
  kit_.PointerAt(at.x, at.y);
}

void BrowserHost::MouseButton(const EmscriptenMouseEvent& event, bool down) {
  if (event.button != 0 && event.button != 2) return;
  const auto button =
      event.button == 0 ? platform::MouseButton::kLeft : platform::MouseButton::kRight;
  if (kit_.Held(button) == down) return;  // a release of a press made elsewhere on the page
  MouseMoved(event);                      // the change happened where it was made
  kit_.Button(button, down);
}

int BrowserHost::OnResize(int, const EmscriptenUiEvent*, void* host) {
  static_cast<BrowserHost*>(host)->Heard();
  static_cast<BrowserHost*>(host)->UpdateViewport();
  return EM_FALSE;
}

int BrowserHost::OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* host) {
  static_cast<BrowserHost*>(host)->Heard();
  static_cast<BrowserHost*>(host)->UpdateViewport();
  return EM_FALSE;
}

int BrowserHost::OnPointerLock(int, const EmscriptenPointerlockChangeEvent* event, void* host) {
  static_cast<BrowserHost*>(host)->Heard();
  FollowCapture(static_cast<BrowserHost*>(host)->kit_, event->isActive != 0);
  return EM_FALSE;
}

int BrowserHost::OnKey(int type, const EmscriptenKeyboardEvent* event, void* host) {
  auto& self = *static_cast<BrowserHost*>(host);
  self.Heard();
  const bool ours = type == EMSCRIPTEN_EVENT_KEYDOWN ? self.KeyDown(*event) : self.KeyUp(*event);
  return ours ? EM_TRUE : EM_FALSE;
}

bool BrowserHost::KeyDown(const EmscriptenKeyboardEvent& event) {
  const std::string_view code = event.code;
  NoteModifiers(event);
  if (IsBrowserKey(code, event.ctrlKey != 0)) return false;
  if (code == "AltLeft") leftAltHeld_ = true;
  if (code == "AltRight") rightAltHeld_ = true;
  if (code == "Insert" && !event.repeat) kit_.ToggleInsert();
  if (code == "ShiftLeft") mods_.leftShift = true;
  if (code == "ShiftRight") mods_.rightShift = true;
  UpdateShiftState();

  const PcKey pc = PcKeyOfCode(code);
  KeyPress press;
  press.scan = pc.scan;
  press.typing = pc.typing;
  press.mods = {mods_.leftShift || mods_.rightShift, mods_.ctrl, mods_.alt};
  press.rightAltOnly = rightAltHeld_ && !leftAltHeld_;
  press.ownCharacter = OwnCharacter(code);
  kit_.KeyDown(press);
  // The character comes with the key press itself; a key the table lacks types it alone.
  kit_.Text(TypedByKey(event.key));
  kit_.EndOfKeyEvents();
  return true;
}

bool BrowserHost::KeyUp(const EmscriptenKeyboardEvent& event) {
  const std::string_view code = event.code;
  if (code == "AltLeft") leftAltHeld_ = false;
  if (code == "AltRight") rightAltHeld_ = false;
  if (code == "ShiftLeft") mods_.leftShift = false;
  if (code == "ShiftRight") mods_.rightShift = false;
  NoteModifiers(event);
  UpdateShiftState();
  return !IsBrowserKey(code, event.ctrlKey != 0);
}

void BrowserHost::NoteModifiers(const EmscriptenKeyboardEvent& event) {
  // The event's own flags are the truth; the left and right Shift only the key events tell.
  if (!event.shiftKey) mods_.leftShift = mods_.rightShift = false;
  if (event.shiftKey && !mods_.leftShift && !mods_.rightShift) {
    mods_.leftShift = event.location != DOM_KEY_LOCATION_RIGHT;
    mods_.rightShift = !mods_.leftShift;
  }
  mods_.ctrl = event.ctrlKey != 0;
  mods_.alt = event.altKey != 0;
  if (!mods_.alt) leftAltHeld_ = rightAltHeld_ = false;
  const page::Locks locks = page::LockKeys();
  mods_.capsLock = locks.capsLock;
  mods_.numLock = locks.numLock;
  mods_.scrollLock = locks.scrollLock;
}

int BrowserHost::OnBlur(int, const EmscriptenFocusEvent*, void* host) {
  static_cast<BrowserHost*>(host)->Heard();
  static_cast<BrowserHost*>(host)->FocusLost();
  return EM_FALSE;
}

void BrowserHost::FocusLost() {
  // Keys and buttons released elsewhere are never reported here.
  mods_.leftShift = mods_.rightShift = mods_.ctrl = mods_.alt = false;
  leftAltHeld_ = rightAltHeld_ = false;
  UpdateShiftState();
  kit_.ReleaseButtons();
}

void BrowserHost::UpdateShiftState() {
  kit_.ShiftState(ShiftStateOf(mods_, kit_.InsertOn()));
}

}  // namespace tesseral::hosts
