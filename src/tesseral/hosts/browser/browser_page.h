// What the browser host asks of its page (index.html): the canvas `#screen` that shows the
// frame, the console `#report` that shows the printed lines, and the page's mode, which
// says which of the two is in view. Everything here runs the page's JavaScript; nothing
// else in the host does.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral::hosts::page {

// The canvas as the page lays it out, in CSS pixels (the unit of mouse events) from the
// viewport's corner; the page may give it any size.
struct CanvasBox {
  double left = 0;
  double top = 0;
  double width = 640;
  double height = 480;
};

// Puts rows [first, first + count) of a 640-pixel-wide RGBA frame at `pixels` on the canvas.
void DrawRows(const std::uint32_t* pixels, int first, int count);
// The canvas in view (graphics mode) or the console (text mode).
void ShowScreen(bool graphics);
// Appends a line, as UTF-8, to the console; ClearConsole empties it.
void ConsoleLine(std::string_view utf8);
void ClearConsole();
CanvasBox Canvas();
// The lock keys' states from the page's last key or mouse event.
struct Locks {
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};
Locks LockKeys();
// Starts noting the lock keys' states and the pointer's last place from the page's events;
// they outlive a run, so that the next run starts from them.
void WatchPageEvents();
// The pointer's last place on the page in CSS pixels, when it has been seen at all, to a
// fraction of a pixel where the browser tells it (a mouse event's place is whole pixels).
bool LastPointer(double& x, double& y);
// What the page's buttons ask of the running session (Module.requests): to end it (the
// page starts the program again, recording), and to end the recording and hand it over.
struct Requests {
  bool endSession = false;
  bool stopRecording = false;
};
// The run's figures, for the page and its tests: retraces so far and the milliseconds the
// program and the host worked between them (Module.retraces, Module.busyMs; the first
// frame's time after navigation is Module.firstFrameAt), and whether input is still waiting
// in the machine's queue (Module.inputWaiting: a press waits there for the cursor). Returns
// the page's requests since the last call.
Requests Publish(double retraces, double busyMs, bool inputWaiting);
// Yields to the browser for `ms` milliseconds, or until Wake is called (an event came).
// Module.idleSleeps counts the sleeps and Module.wokenByInput those that Wake ended, for the
// page's tests.
void IdleSleep(double ms);
// Ends an IdleSleep now; nothing when the host is not in one. The page's own controls call
// Module.tesseralWake for their requests.
void Wake();
// Whether the page asked for this run to be recorded (Module.recordNext, taken once).
bool RecordingWanted();
// Hands the recorded script to the page (Module.onRecording), which offers it as a download.
void SaveRecording(std::string_view script);
// The page's title, as UTF-8.
void SetTitle(std::string_view utf8);
// Tells the page that a run of the program starts (Module.tesseralRunning).
void RunStarted();
// Tells the page that the run ended and waits, the program's stack unwound to the browser,
// until the page asks for the next run (the promise of Module.tesseralEnded settles).
void AwaitNextRun();

}  // namespace tesseral::hosts::page
