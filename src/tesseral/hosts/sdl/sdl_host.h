// The window host: the PC on a desktop, through SDL2.
//
// The frame appears in a window titled as the options say, scaled by a whole number with sharp
// pixels and letterboxed; the desktop pointer drives the mouse driver and the keyboard the
// BIOS keyboard buffer and shift-state byte. Each retrace presents the frame if it changed,
// sleeps until the next 1/60 s and delivers the input that arrived. A quiet window (nothing
// shown or heard for a second) sleeps through several retraces at once, woken early by its
// input, and runs the retraces due in one burst (IdlePacing). The window's close button,
// SIGINT, SIGTERM and SIGHUP end the session (HostClosed), and so does losing the display
// (the X server gone, the window killed or destroyed from outside), after which DisplayLost
// says so.
//
// The cursor is aimed at the desktop pointer (WindowInput), and the hidden desktop pointer is
// warped to the cursor when the program moves it. A --scale too large for the usable desktop
// is reduced to the largest that fits, with a message on standard error. Full screen is the
// desktop's; where nothing answers the request (X without a window manager) the window
// covers the display by itself, and if even that is refused it stays a window, with a message.
//
// Host keys, which the program never sees: Alt-Enter toggles full screen, Ctrl-F10 captures
// the pointer (relative motion, the title says so) and releases it, PrintScreen and Ctrl-F5
// write tesseral-NNN.png into the current folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tesseral/hosts/sdl/end_signals.h"
#include "tesseral/hosts/sdl/sdl_display_watch.h"
#include "tesseral/hosts/sdl/window_run.h"
#include "tesseral/hosts/window/window_host.h"
#include "tesseral/hosts/window/window_recording.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace tesseral::hosts {

// No window can be opened: there is no display, or SDL cannot use it.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A display there, but one the window cannot draw on (its colour depth); what() says why.
class DisplayUnsupported : public WindowUnavailable {
 public:
  using WindowUnavailable::WindowUnavailable;
};

// The display was lost while the window was opening (the X server went away): the program
// has not run.
class DisplayLostAtStart : public WindowUnavailable {
 public:
  using WindowUnavailable::WindowUnavailable;
};

class SdlHost : public WindowHost {
 public:
  // Opens SDL and a hidden window; the window shows once the program sets graphics mode.
  // Throws WindowUnavailable (DisplayLostAtStart when the display went away meanwhile).
  explicit SdlHost(const WindowOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Text mode takes the window away (the console is standard output); graphics brings it.
  void SetDisplayMode(platform::DisplayMode mode) override;
  // Also on standard output.
  void PrintLine(std::string_view line) override;

  // Input that reaches the machine is written there too; null for none.
  void SetRecorder(SessionRecorder* recorder) { SetInputListener(recorder); }
  // The retrace at which the session ended: the one that found the window closed, or the
  // one after the last the program waited for.
  std::uint64_t EndFrame() const { return ClosedAt() != 0 ? ClosedAt() : Kit().Frames() + 1; }
  // The session ended because the display or the window was lost.
  bool DisplayLost() const { return watch_ && watch_->Lost(); }

 private:
  // The window, shown and presented at WindowHost's retrace.
  bool ScreenShown() const override;
  bool ShowRows(RowSpan rows) override;
  // The waits: until the retrace is due, or idle on the display's connection until its
  // input comes.
  void SleepUntilDue(Clock::time_point due) override;
  Clock::time_point IdleSleep(Clock::time_point deadline) override;
  // Nothing to present and nothing waiting; a retrace about to sleep pumps first when it
  // is time to.
  bool Quiet() override;
  // Nothing to present, nothing queued, nothing from the display.
  bool NothingWaiting();
  // SDL's events, pumped when the retrace is to (kPumpEvery).
  void ReadEvents() override;
  // Handles every event SDL has.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void KeyDown(const SDL_KeyboardEvent& key);
  void UpdateShiftState(std::uint16_t sdlMod);
  // The shift-state byte from SDL's modifiers, less the modifier keys the display's own
  // events say were released (a release SDL dropped): after key events and focus changes.
  void ReconcileShiftState();
  void UpdateViewport();
  // Grows the window back to 640x480 when something made it smaller.
  void KeepMinimumSize(int width, int height);
  void ToggleFullscreen();
  void EnterFullscreen();
  // Makes sure the window covers the display, giving it the display itself where the
  // desktop did not; failing that, it stays a window and a message says why.
  void ConfirmFullscreen();
  void LeaveFullscreen();
  bool CoversDisplay(int width, int height) const;
  void ToggleCapture();
  void Screenshot();
  // The title: the capture's state, or for a moment what just happened.
  void UpdateTitle();
  // The title's notice ends; an end signal or a lost display ends the session.
  void AfterWait() override;
  // Puts the desktop pointer on the cursor's spot before Alt-Enter, where the frame now
  // stands.
  void KeepCursorSpot();
  // The program moved the cursor: the desktop pointer goes there.
  void WarpPointer(WindowPoint to) override;

  EndSignals endSignals_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<DisplayWatch> watch_;
  Viewport viewport_;
  bool repaint_ = true;         // the window needs painting even if the frame did not change
  std::uint64_t pumpedAt_ = 0;  // the retrace of the last pump
  // Full screen as the desktop gives it, or by the window's own size and place where the
  // desktop has no window manager to give it.
  enum class FullScreen { kOff, kDesktop, kOwn };
  FullScreen fullscreen_ = FullScreen::kOff;
  int windowedWidth_ = 0;  // the window's size and place before it went full screen
  int windowedHeight_ = 0;
  int windowedX_ = 0;
  int windowedY_ = 0;
  std::string notice_;             // said in the title for a moment
  std::uint64_t noticeUntil_ = 0;  // the retrace at which it goes
  // After Alt-Enter, until the window has its new size, the pointer is kept on the spot
  // where the cursor stood (the first Alt-Enter's, when several come in a row).
  std::optional<ScreenPoint> keptSpot_;
  std::uint64_t keepSpotUntil_ = 0;
  std::string name_;   // the program's, in messages
  std::string title_;  // the window's
};

}  // namespace tesseral::hosts
