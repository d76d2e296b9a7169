/*
 * Bridges the C++ host to the JavaScript of its page: the EM_JS bodies run in the browser, and the
 * page:: functions below turn C++ values into the numbers and pointers those bodies take. What
 * outlasts a call lives in fields of Module, which the page's own scripts share. WatchPageEvents
 * has to run before LockKeys or LastPointer has anything to tell. Two calls, the idle sleep and
 * the wait for the next run, suspend the C++ stack until a promise settles; the others return at
 * once.
 */
#include "tesseral/hosts/browser/browser_page.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
EM_JS(void, tesseral_draw_rows, (const void* pixels, int first, int count), {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", {alpha: false});
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels + first * 640 * 4, count * 640 * 4);
  context.putImageData(new ImageData(bytes, 640, count), 0, first);
  if (!Module.firstFrameAt) Module.firstFrameAt = performance.now();
});

EM_JS(void, tesseral_show_screen, (int graphics), {
  document.body.dataset.mode = graphics ? "graphics" : "text";
});

// The length goes along because a string_view need not end in a zero byte. UTF8ToString makes a
// JavaScript string of the bytes, so they need to last only for the call.
EM_JS(void, tesseral_console_line, (const char* text, int length), {
  const report = document.getElementById("report");
  report.textContent += UTF8ToString(text, length) + "\n";
});

EM_JS(void, tesseral_clear_console, (), {
  document.getElementById("report").textContent = "";
});

// `box` is a byte address and HEAPF64 counts in doubles of 8 bytes, hence the shift by 3: address
// 4096 is index 512. The caller must give room for four doubles.
EM_JS(void, tesseral_canvas_box, (double* box), {
  const rect = document.getElementById("screen").getBoundingClientRect();
  HEAPF64.set([rect.left, rect.top, rect.width, rect.height], box >> 3);
});

// lockKeys is undefined only until the first call, so a later run neither adds a second set of
// listeners nor loses the states noted so far.
EM_JS(void, tesseral_watch_page_events, (), {
  if (Module.lockKeys !== undefined) return;
  Module.lockKeys = 0;
  const note = (event) => {
    // Pointer events place the pointer to a fraction of a CSS pixel, mouse events to whole
    // ones: a mouse event keeps the finer place it agrees with.
    const [x, y] = Module.pointer || [NaN, NaN];
    if (event.clientX !== undefined &&
        (event instanceof PointerEvent ||
         !(Math.abs(x - event.clientX) < 1 && Math.abs(y - event.clientY) < 1))) {
      // With the pointer at 100.6, a mouse event at 100 on the same row is less than 1 away and is
      // ignored, while one at 102 replaces it. The NaN start fails both comparisons, so the first
      // event with a place is taken.
      Module.pointer = [event.clientX, event.clientY];
    }
    if (!event.getModifierState) return;
    Module.lockKeys = (event.getModifierState("CapsLock") ? 1 : 0) |
                      (event.getModifierState("NumLock") ? 2 : 0) |
                      (event.getModifierState("ScrollLock") ? 4 : 0);
  };
  for (const type of ["keydown", "keyup", "pointerdown", "pointermove", "mousedown", "mousemove"]) {
    // Capturing on the window runs before the handlers of the elements inside it, so one that
    // stops the event there cannot hide it from `note`.
    window.addEventListener(type, note, true);
  }
});

// `| 0` turns a field not yet set into 0, which reads as all locks off.
EM_JS(int, tesseral_lock_keys, (), { return Module.lockKeys | 0; });

// Returns 0 and leaves `xy` as it was until an event has placed the pointer.
EM_JS(int, tesseral_last_pointer, (double* xy), {
  if (!Module.pointer) return 0;
  HEAPF64.set(Module.pointer, xy >> 3);
  return 1;
});

EM_JS(void, tesseral_set_title, (const char* text, int length), {
  document.title = UTF8ToString(text, length);
});

// The page's hooks for a program that runs from its main (RunInPage): it says when a run
// starts, and the promise it gives at the end settles when the person asks for the next run.
EM_JS(void, tesseral_run_started, (), {
  if (Module.tesseralRunning) Module.tesseralRunning();
});

// A page without the hook gets a promise that never settles: the program then stays suspended here
// instead of starting over at once.
EM_ASYNC_JS(void, tesseral_run_ended, (), {
  await (Module.tesseralEnded ? Module.tesseralEnded() : new Promise(() => {}));
});

// Requests are read and cleared in one call, with no page event able to run in between, so a
// request is neither lost nor reported twice. Bit 1 ends the session and bit 2 stops the
// recording.
EM_JS(int, tesseral_publish, (double retraces, double busyMs, int waiting), {
  Module.retraces = retraces;
  Module.busyMs = busyMs;
  Module.inputWaiting = waiting !== 0;
  const requests = Module.requests | 0;
  Module.requests = 0;
  return requests;
});

// Whichever comes first settles the promise: the timer with 0, the wake hook with 1, which is also
// what is added to wokenByInput. The hook cancels the timer, and is taken away after the sleep so
// that a later wake finds nothing to call.
EM_ASYNC_JS(void, tesseral_idle_sleep, (double ms), {
  Module.idleSleeps = (Module.idleSleeps | 0) + 1;
  const woken = await new Promise((resolve) => {
    const timer = setTimeout(() => resolve(0), ms);
    Module.tesseralWake = () => {
      clearTimeout(timer);
      resolve(1);
    };
  });
  Module.tesseralWake = null;
  Module.wokenByInput = (Module.wokenByInput | 0) + woken;
});

EM_JS(void, tesseral_wake, (), {
  if (Module.tesseralWake) Module.tesseralWake();
});

EM_JS(int, tesseral_recording_wanted, (), {
  const wanted = Module.recordNext ? 1 : 0;
  Module.recordNext = false;
  return wanted;
});

// A page that set no onRecording hook drops the script here.
EM_JS(void, tesseral_save_recording, (const char* text, int length), {
  if (Module.onRecording) Module.onRecording(UTF8ToString(text, length));
});
// clang-format on

namespace tesseral::hosts::page {

void IdleSleep(double ms) {
  tesseral_idle_sleep(ms);
}

void Wake() {
  tesseral_wake();
}

void DrawRows(const std::uint32_t* pixels, int first, int count) {
  tesseral_draw_rows(pixels, first, count);
}

void ShowScreen(bool graphics) {
  tesseral_show_screen(graphics ? 1 : 0);
}

void ConsoleLine(std::string_view utf8) {
  tesseral_console_line(utf8.data(), static_cast<int>(utf8.size()));
}

void ClearConsole() {
  tesseral_clear_console();
}

CanvasBox Canvas() {
  double box[4] = {0, 0, 640, 480};
  tesseral_canvas_box(box);
  return {box[0], box[1], box[2], box[3]};
}

Locks LockKeys() {
  const int bits = tesseral_lock_keys();
  // Same bit order as in `note`: 5 (1 + 4) means Caps Lock and Scroll Lock on, Num Lock off.
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

void WatchPageEvents() {
  tesseral_watch_page_events();
}

// On false, `x` and `y` keep the caller's values.
bool LastPointer(double& x, double& y) {
  double xy[2] = {0, 0};
  if (tesseral_last_pointer(xy) == 0) return false;
  x = xy[0];
  y = xy[1];
  return true;
}

Requests Publish(double retraces, double busyMs, bool inputWaiting) {
  const int bits = tesseral_publish(retraces, busyMs, inputWaiting ? 1 : 0);
  return {(bits & 1) != 0, (bits & 2) != 0};
}

bool RecordingWanted() {
  return tesseral_recording_wanted() != 0;
}

void SaveRecording(std::string_view script) {
  tesseral_save_recording(script.data(), static_cast<int>(script.size()));
}

void SetTitle(std::string_view utf8) {
  tesseral_set_title(utf8.data(), static_cast<int>(utf8.size()));
}

void RunStarted() {
  tesseral_run_started();
}

void AwaitNextRun() {
  tesseral_run_ended();
}

}  // namespace tesseral::hosts::page
