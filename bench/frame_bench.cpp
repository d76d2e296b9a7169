// The window host's work on a frame, measured: converting a changed frame for the screen
// side by side with a plain copy of the same output frame, and the check that finds an
// unchanged frame (what an idle program costs at every poll). The frames: the demo's About
// box as the program draws it, and a frame in which every byte differs (the worst case).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "demo/program.h"
#include "hosts/memory_host.h"
#include "hosts/window_frame.h"
#include "tesseral/platform/vga_adapter.h"

namespace {

using tesseral::hosts::ArgbPalette;
using tesseral::hosts::FrameChanges;
using tesseral::hosts::FrameConverter;
using tesseral::platform::DisplayMode;
using tesseral::platform::VgaAdapter;

constexpr int kPixels = 640 * 480;

// A frame with every plane byte different, so that no part of it is trivially cheap.
VgaAdapter BusyFrame() {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.BeginPlaneAccess();
  for (int plane = 0; plane < tesseral::platform::kPlaneCount; ++plane) {
    vga.SelectPlane(plane);
    for (int offset = 0; offset < tesseral::platform::kPlaneBytes; ++offset) {
      vga.WritePlaneByte(static_cast<std::uint16_t>(offset),
                         static_cast<std::uint8_t>(offset * 73 + plane * 29));
    }
  }
  return vga;
}

// The demo with its About box open: the program run on the in-memory machine, the mouse
// moved onto the About button in steps the driver passes whole, and clicked.
VgaAdapter AboutFrame() {
  tesseral::hosts::MemoryHost host;
  VgaAdapter shown;
  host.SetFrameHook([&](tesseral::hosts::MemoryHost& h) {
    const std::uint64_t frame = h.Frames();
    // Motion at the second retrace of a poll is read at once; the arrow starts at (120, 160).
    if (frame == 4) h.Mouse().Move(449, 0);
    if (frame >= 6 && frame <= 12 && frame % 2 == 0) h.Mouse().Move(0, -38);
    if (frame == 20) h.Mouse().SetButton(tesseral::platform::MouseButton::kLeft, true);
    if (frame == 24) h.Mouse().SetButton(tesseral::platform::MouseButton::kLeft, false);
    if (frame == 60) shown = h.Vga();
  });
  host.SetFrameLimit(60);
  tesseral::demo::RunProgram(host);
  if (shown.PixelAt(303, 53) != 8) {  // inside the About box's help panel
    std::fprintf(stderr, "frame_bench: the About box did not open\n");
    std::exit(1);
  }
  return shown;
}

void Convert(benchmark::State& state, const VgaAdapter& vga) {
  const FrameConverter converter(ArgbPalette());
  std::vector<std::uint32_t> out(kPixels);
  for (auto _ : state) {
    converter.ConvertRows(vga, 0, 480, out.data(), 640);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPixels * 4);
  state.SetLabel(converter.UsesVectors() ? "shuffles" : "tables");
}

void ConvertAboutFrame(benchmark::State& state) {
  Convert(state, AboutFrame());
}
void ConvertBusyFrame(benchmark::State& state) {
  Convert(state, BusyFrame());
}

void CopyOutputFrame(benchmark::State& state) {
  const VgaAdapter vga = BusyFrame();
  std::vector<std::uint32_t> frame(kPixels);
  FrameConverter(ArgbPalette()).ConvertRows(vga, 0, 480, frame.data(), 640);
  std::vector<std::uint32_t> out(kPixels);
  for (auto _ : state) {
    std::memcpy(out.data(), frame.data(), kPixels * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPixels * 4);
}

// The program redrew its status line over itself: written to, but nothing changed.
void FindUnchangedFrame(benchmark::State& state) {
  VgaAdapter vga = BusyFrame();
  FrameChanges changes;
  changes.Take(vga);
  for (auto _ : state) {
    vga.WriteMemory(452 * 80, vga.PlaneData(3)[452 * 80]);  // plane 3 is selected
    benchmark::DoNotOptimize(changes.Take(vga));
  }
}

BENCHMARK(ConvertAboutFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConvertBusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyOutputFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
