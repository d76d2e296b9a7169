// The window-host kit: everything a host that shows the PC in a window shares, in one place,
// so that the host itself only translates its window system's events, shows the rows that
// changed and sleeps.
//
// The kit holds the frame's changes and their conversion to the screen's pixels, the aiming
// of the cursor at the pointer (WindowInput, which also keeps the buttons held), the pairing
// of key presses with the text they typed (KeyPairing), the shift-state byte and the Insert
// toggle, the retrace count and the 60 Hz schedule. Input goes into the machine's queue as
// it comes and reaches the machine once a retrace, in DeliverInput.
//
// A host derives from WindowHost (window_host.h), which runs the retrace with the kit; a
// host's own calls are the event translations (PointerAt, Button, KeyDown, Text, ShiftState,
// EndOfKeyEvents) and Convert when it shows rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/window/window_frame.h"
#include "tesseral/hosts/window/window_geometry.h"
#include "tesseral/hosts/window/window_input.h"
#include "tesseral/hosts/window/window_keys.h"
#include "tesseral/hosts/window/window_pacer.h"
#include "tesseral/platform/input_queue.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

class WindowHostKit {
 public:
  // `machine` is the host (its input queue takes the input, its adapter gives the frame);
  // `palette` is the pixel format of the host's screen; `hotSpot` tells where the cursor's
  // hot spot is, for aiming (empty: nothing is aimed). The machine must outlive the kit.
  WindowHostKit(platform::PcMachine& machine, const PixelPalette& palette, HotSpotProbe hotSpot);
  WindowHostKit(const WindowHostKit&) = delete;
  WindowHostKit& operator=(const WindowHostKit&) = delete;

  // Where the cursor's hot spot stands, as the probe tells; none without one.
  std::optional<ScreenPoint> HotSpot() const { return hotSpot_ ? hotSpot_() : std::nullopt; }

  // The frame.
  // The rows that changed since the frame was last shown; every row after RepaintAll.
  RowSpan ChangedRows();
  // Converts `rows` of the frame into `out`, which holds the first of them, `pitch` pixels
  // from one output row to the next.
  void Convert(RowSpan rows, std::uint32_t* out, std::ptrdiff_t pitch) const;
  // The next ChangedRows names the whole frame (the screen lost its picture).
  void RepaintAll() { changes_.Invalidate(); }

  // The pointer, in window pixels (WindowInput says how each is aimed).
  void SetViewport(const Viewport& view) { input_.SetViewport(view); }
  void PointerAt(int windowX, int windowY) { input_.PointerAt(windowX, windowY); }
  void PointerLeft() { input_.PointerLeft(); }
  // Relative motion while captured.
  void PointerMoved(int windowDx, int windowDy) { input_.PointerMoved(windowDx, windowDy); }
  void SetCaptured(bool captured) { input_.SetCaptured(captured); }
  bool Captured() const { return input_.Captured(); }
  // A button went down or up. A change to the state it has already is no change (a release
  // of a press made outside the window) and is dropped.
  void Button(platform::MouseButton button, bool down);
  bool Held(platform::MouseButton button) const { return input_.Held(button); }
  // Every button held goes up: the window lost the focus, and with it their releases.
  void ReleaseButtons();

  // Keys.
  // A key went down, as a window system reports it: the PC key at its place, the modifiers
  // held, whether the Alt held is the right one alone (AltGr on some layouts), and the
  // character the key types alone in the layout, in either case (0, or anything but
  // printable ASCII, for none): what tells AltGr's own characters from the key's.
  void KeyDown(PcKey key, KeyModifiers mods, bool rightAltOnly, int typesAlone);
  // The same as a KeyPress made already.
  void KeyDown(const KeyPress& press);
  // Text the layout typed, as code page 437 characters.
  void Text(const std::vector<std::uint8_t>& codes);
  // The events of one batch are over: a key still waiting for its text gets none.
  void EndOfKeyEvents();
  // The shift-state byte as the window system's modifiers make it; queued when it changes.
  void ShiftState(std::uint8_t state);
  // The BIOS's Insert toggle, flipped by a press of Insert (not by its repeats).
  void ToggleInsert() { insertOn_ = !insertOn_; }
  bool InsertOn() const { return insertOn_; }

  // The retrace.
  // Counts a retrace; returns its number, from 1.
  std::uint64_t BeginRetrace() { return ++frames_; }
  std::uint64_t Frames() const { return frames_; }
  // When the next retrace is due: 1/60 s after the last, without drift.
  FramePacer::Clock::time_point NextRetraceDue();
  // Retraces the host may sleep through and then run at once (FramePacer::SetCatchUp).
  void SetCatchUp(int frames) { pacer_.SetCatchUp(frames); }
  // Hands this retrace's input to the machine, the cursor aimed first: once a retrace.
  // Returns the window position the pointer is to be moved to, when the program moved the
  // cursor itself.
  std::optional<WindowPoint> DeliverInput(platform::InputListener* listener = nullptr);

 private:
  void QueueStrokes();

  platform::PcMachine& machine_;
  HotSpotProbe hotSpot_;
  FrameConverter converter_;
  FrameChanges changes_;
  WindowInput input_;
  FramePacer pacer_;
  std::uint64_t frames_ = 0;
  KeyPairing keys_;
  std::vector<platform::KeyStroke> strokes_;  // completed, not yet queued
  std::uint8_t shiftState_ = 0;
  bool insertOn_ = false;
};

}  // namespace tesseral::hosts
