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

// The character a key types alone on a common layout (its letter or digit), or 0.
char TypesAlone(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key") return code[3];
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return code[5];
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
    : WindowHost(RgbaPalette(), std::move(hotSpot)),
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
  Kit().SetViewport({kSubpixels, 0, 0});
  UpdateViewport();
  // A run after an earlier one (Run again) starts with the cursor under the pointer, not
  // where the program puts it, as after any other move of the program's own.
  if (page::LastPointer(pointerX_, pointerY_)) {
    located_ = true;
    const WindowPoint at = OnFrame(pointerX_, pointerY_);
    Kit().PointerAt(at.x, at.y);
  }
  if (page::RecordingWanted()) {
    recorder_ =
        std::make_unique<SessionRecorder>([this](std::string_view text) { script_.append(text); });
    SetInputListener(recorder_.get());
  }
  startedAt_ = emscripten_get_now();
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
  if (graphics) Kit().RepaintAll();
  page::ShowScreen(graphics);
}

void BrowserHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  page::ConsoleLine(Utf8FromCodePage(line));
}

void BrowserHost::EndRecording() {
  if (!recorder_) return;
  recorder_->End(Kit().Frames() + 1);  // the replay closes at the next retrace
  page::SaveRecording(script_);
  SetInputListener(nullptr);
  recorder_.reset();
  script_.clear();
}

void BrowserHost::WaitRetrace() {
  WindowHost::WaitRetrace();
  Publish();
}

void BrowserHost::Publish() {
  const double busyMs = emscripten_get_now() - startedAt_ - sleptMs_;
  const page::Requests requests =
      page::Publish(static_cast<double>(Kit().Frames()), busyMs, Input().Pending());
  if (requests.stopRecording) EndRecording();
  if (requests.endSession) EndSession();  // the next retrace ends the session
}

void BrowserHost::PageEvent() {
  Heard();
  page::Wake();
}

bool BrowserHost::ShowRows(RowSpan rows) {
  if (rows.Empty()) return false;
  std::uint32_t* first = rgba_.data() + static_cast<std::ptrdiff_t>(rows.first) * kScreenWidth;
  Kit().Convert(rows, first, kScreenWidth);
  page::DrawRows(rgba_.data(), rows.first, rows.count);
  return true;
}

void BrowserHost::SleepUntilDue(Clock::time_point due) {
  const double before = emscripten_get_now();
  emscripten_sleep(MillisecondsUntil(due));
  sleptMs_ += emscripten_get_now() - before;
}

BrowserHost::Clock::time_point BrowserHost::IdleSleep(Clock::time_point deadline) {
  const double before = emscripten_get_now();
  page::IdleSleep(MillisecondsUntil(deadline));
  sleptMs_ += emscripten_get_now() - before;
  return Clock::now();
}

void BrowserHost::WarpPointer(WindowPoint) {
  if (!located_) return;
  UpdateViewport();
  const WindowPoint at = OnFrame(pointerX_, pointerY_);
  Kit().PointerAt(at.x, at.y);
}

int BrowserHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* host) {
  auto& self = *static_cast<BrowserHost*>(host);
  self.PageEvent();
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
  FollowCapture(Kit(), PointerLocked());
  if (Kit().Captured()) {
    Kit().PointerMoved(static_cast<int>(std::lround(event.movementX * kSubpixels * kScreenWidth /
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
  Kit().PointerAt(at.x, at.y);
}

void BrowserHost::MouseButton(const EmscriptenMouseEvent& event, bool down) {
  if (event.button != 0 && event.button != 2) return;
  const auto button =
      event.button == 0 ? platform::MouseButton::kLeft : platform::MouseButton::kRight;
  if (Kit().Held(button) == down) return;  // a release of a press made elsewhere on the page
  MouseMoved(event);                       // the change happened where it was made
  Kit().Button(button, down);
}

int BrowserHost::OnResize(int, const EmscriptenUiEvent*, void* host) {
  static_cast<BrowserHost*>(host)->PageEvent();
  static_cast<BrowserHost*>(host)->UpdateViewport();
  return EM_FALSE;
}

int BrowserHost::OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* host) {
  static_cast<BrowserHost*>(host)->PageEvent();
  static_cast<BrowserHost*>(host)->UpdateViewport();
  return EM_FALSE;
}

int BrowserHost::OnPointerLock(int, const EmscriptenPointerlockChangeEvent* event, void* host) {
  static_cast<BrowserHost*>(host)->PageEvent();
  FollowCapture(static_cast<BrowserHost*>(host)->Kit(), event->isActive != 0);
  return EM_FALSE;
}

int BrowserHost::OnKey(int type, const EmscriptenKeyboardEvent* event, void* host) {
  auto& self = *static_cast<BrowserHost*>(host);
  self.PageEvent();
  const bool ours = type == EMSCRIPTEN_EVENT_KEYDOWN ? self.KeyDown(*event) : self.KeyUp(*event);
  return ours ? EM_TRUE : EM_FALSE;
}

bool BrowserHost::KeyDown(const EmscriptenKeyboardEvent& event) {
  const std::string_view code = event.code;
  NoteModifiers(event);
  if (IsBrowserKey(code, event.ctrlKey != 0)) return false;
  if (code == "AltLeft") leftAltHeld_ = true;
  if (code == "AltRight") rightAltHeld_ = true;
  if (code == "Insert" && !event.repeat) Kit().ToggleInsert();
  if (code == "ShiftLeft") mods_.leftShift = true;
  if (code == "ShiftRight") mods_.rightShift = true;
  UpdateShiftState();

  Kit().KeyDown(PcKeyOfCode(code), {mods_.leftShift || mods_.rightShift, mods_.ctrl, mods_.alt},
                rightAltHeld_ && !leftAltHeld_, TypesAlone(code));
  // The character comes with the key press itself; a key the table lacks types it alone.
  Kit().Text(TypedByKey(event.key));
  Kit().EndOfKeyEvents();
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
  static_cast<BrowserHost*>(host)->PageEvent();
  static_cast<BrowserHost*>(host)->FocusLost();
  return EM_FALSE;
}

void BrowserHost::FocusLost() {
  // Keys and buttons released elsewhere are never reported here.
  mods_.leftShift = mods_.rightShift = mods_.ctrl = mods_.alt = false;
  leftAltHeld_ = rightAltHeld_ = false;
  UpdateShiftState();
  Kit().ReleaseButtons();
}

void BrowserHost::UpdateShiftState() {
  Kit().ShiftState(ShiftStateOf(mods_, Kit().InsertOn()));
}

}  // namespace tesseral::hosts
