// The browser host: the PC in a web page, through Emscripten's HTML5 API.
//
// The frame appears on the page's canvas, converted from the planes into an RGBA buffer and
// put there row by row, only the rows that changed. Each retrace presents the frame, then
// yields to the browser until the next 1/60 s (the program's modal loops block in the
// retrace wait, so the build unwinds them there with Asyncify), and delivers the input that
// arrived meanwhile. A quiet page (nothing shown or heard for a second) yields for several
// retraces at once, woken early by any event, and runs the retraces due in one burst. The
// page's own pacing does not matter: 60 retraces a second whatever the display's rate, and a
// tab in the background slows down as the browser's timers do.
//
// Input comes from the page's events into the machine's input queue, through the window
// host's WindowInput: the cursor is aimed at the page pointer (the canvas is the window,
// the page around it the letterbox), or moved by relative motion while the person has
// captured the pointer (pointer lock). A page cannot move the person's pointer, so when the
// program moves the cursor itself the cursor goes back under the pointer at the next
// retrace. The canvas may be any size (the page fits it to the browser window): positions
// are turned into frame pixels in sixteenths, the unit the kit is given. The keys arrive
// as the BIOS reports them, with the shift-state byte. Keys the
// browser keeps for itself (browser_keys.h) pass to it; every other key the program gets
// and the page does not (no scrolling by the arrows, no menu by Alt).
//
// The page's Record button starts the program again with this host recording its input as a
// script of the headless host (SessionRecorder), handed to the page when the page asks or the
// program ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tesseral/hosts/browser/browser_keys.h"
#include "tesseral/hosts/browser/browser_page.h"
#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/window/window_host.h"
#include "tesseral/hosts/window/window_recording.h"

struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct EmscriptenPointerlockChangeEvent;
struct EmscriptenUiEvent;
struct EmscriptenFullscreenChangeEvent;

namespace tesseral::hosts {

class BrowserHost : public WindowHost {
 public:
  // Starts listening to the page's events; the console is emptied. `hotSpot` tells where
  // the cursor's hot spot is, so that it can be aimed at the pointer.
  explicit BrowserHost(HotSpotProbe hotSpot);
  // Stops listening; a recording still going is handed to the page.
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Text mode puts the console in view, graphics mode the canvas.
  void SetDisplayMode(platform::DisplayMode mode) override;
  // On the page's console too.
  void PrintLine(std::string_view line) override;
  // WindowHost's retrace, then the page hears the run's figures.
  void WaitRetrace() override;

 private:
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* host);
  static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* host);
  static int OnBlur(int type, const EmscriptenFocusEvent* event, void* host);
  static int OnPointerLock(int type, const EmscriptenPointerlockChangeEvent* event, void* host);
  static int OnResize(int type, const EmscriptenUiEvent* event, void* host);
  static int OnFullscreen(int type, const EmscriptenFullscreenChangeEvent* event, void* host);

  void UpdateViewport();
  // The page position (CSS pixels) in the kit's unit: sixteenths of a frame pixel.
  WindowPoint OnFrame(double pageX, double pageY) const;
  void EndRecording();
  void MouseMoved(const EmscriptenMouseEvent& event);
  void MouseButton(const EmscriptenMouseEvent& event, bool down);
  // False when the key belongs to the browser.
  bool KeyDown(const EmscriptenKeyboardEvent& event);
  bool KeyUp(const EmscriptenKeyboardEvent& event);
  void FocusLost();
  void NoteModifiers(const EmscriptenKeyboardEvent& event);
  void UpdateShiftState();
  // The retrace, as WindowHost runs it; the page's events come in the callbacks above.
  bool ShowRows(RowSpan rows) override;
  // Yields to the browser until then, even when late, so that its events come in.
  void SleepUntilDue(Clock::time_point due) override;
  // Yields to the browser until then or until an event of the page comes.
  Clock::time_point IdleSleep(Clock::time_point deadline) override;
  // The page cannot move the person's pointer where the program put the cursor: the cursor
  // goes back under the pointer instead.
  void WarpPointer(WindowPoint to) override;
  // An event of the page came: the host retraces frame by frame again, and an idle sleep ends.
  void PageEvent();
  // Tells the page the run's figures and takes its requests.
  void Publish();

  std::vector<std::uint32_t> rgba_;  // the frame as the canvas takes it

  page::CanvasBox canvas_;  // where the canvas is, as last asked
  bool located_ = false;    // the page pointer's position is known
  double pointerX_ = 0;     // where it is, in CSS pixels
  double pointerY_ = 0;

  std::string script_;  // the recording so far
  std::unique_ptr<SessionRecorder> recorder_;

  PageModifiers mods_;
  bool rightAltHeld_ = false;
  bool leftAltHeld_ = false;

  double startedAt_ = 0;  // when the host started
  double sleptMs_ = 0;    // time spent in the retraces' sleeps since
};

}  // namespace tesseral::hosts
