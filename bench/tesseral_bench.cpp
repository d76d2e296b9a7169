// The speed of the toolkit and its hosts, each figure as a ratio to a baseline.
//
// A paired figure times its subject and its baseline alternately, a batch of each per pair,
// and reports the median of the per-pair ratios and their spread (the middle half, first to
// third quartile), so that a machine whose speed drifts during the run moves both alike.
// Headless runs are reported as multiples of real time: the frames shown at 60 frames a
// second over the wall-clock time of the run, median of a few runs.
//
// At the end the figures are printed as a table with their goals (run-bench.sh adds the
// window's idle processor use).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/program.h"
#include "demo/status_lines.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/common/vga_palette.h"
#include "tesseral/hosts/files/gif_recorder.h"
#include "tesseral/hosts/files/png_image.h"
#include "tesseral/hosts/headless/headless_host.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/headless/script.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/hosts/window/window_frame.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/platform/key_table.h"
#include "tesseral/platform/vga_adapter.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/form.h"

#ifndef TESSERAL_TOUR_SCRIPT
#error "TESSERAL_TOUR_SCRIPT names the guided tour's script"
#endif

namespace {

using tesseral::hosts::ArgbPalette;
using tesseral::hosts::FrameChanges;
using tesseral::hosts::FrameConverter;
using tesseral::platform::DisplayMode;
using tesseral::platform::kPlaneBytes;
using tesseral::platform::kPlaneCount;
using tesseral::platform::VgaAdapter;
using Clock = std::chrono::steady_clock;

constexpr int kPixels = 640 * 480;
// Makes this program run a script from standard input over the demo headless, and exit.
constexpr const char* kRunScriptArgument = "--run-script-from-stdin";
constexpr int kPairs = 101;

struct Row {
  std::string figure;
  std::string measured;
  std::string goal;
};

// The summary printed after the run; the one piece of state of this program.
std::vector<Row>& Summary() {
  static std::vector<Row> rows;
  return rows;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

template <class Work>
double TimeBatch(int batch, Work& work) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < batch; ++i) work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `pairs` pairs of batches, subject then baseline, and records the ratio of their times.
// `prepare` runs untimed before each batch of the subject.
template <class Subject, class Baseline, class Prepare>
void Paired(benchmark::State& state, const std::string& figure, const std::string& goal, int batch,
            Subject subject, Baseline baseline, Prepare prepare) {
  std::vector<double> ratios;
  for (auto _ : state) {
    prepare();
    const double s = TimeBatch(batch, subject);
    const double b = TimeBatch(batch, baseline);
    ratios.push_back(s / b);
  }
  const double median = Percentile(ratios, 0.5);
  state.counters["ratio"] = median;
  state.counters["q1"] = Percentile(ratios, 0.25);
  state.counters["q3"] = Percentile(ratios, 0.75);
  const char* format = median < 0.1 ? "%.4fx (%.4f..%.4f)" : "%.2fx (%.2f..%.2f)";
  Summary().push_back(
      {figure, Format(format, median, Percentile(ratios, 0.25), Percentile(ratios, 0.75)), goal});
}

template <class Subject, class Baseline>
void Paired(benchmark::State& state, const std::string& figure, const std::string& goal, int batch,
            Subject subject, Baseline baseline) {
  Paired(state, figure, goal, batch, subject, baseline, [] {});
}

// A fresh machine and toolkit in graphics mode, as the program has them after its start.
struct Machine {
  tesseral::hosts::MemoryHost host;
  tesseral::Toolkit toolkit{host};
  Machine() { host.SetDisplayMode(DisplayMode::kGraphics640x480); }
};

// Four plane-sized buffers written as ClearScreen and a full-screen fill write the planes.
struct FourPlanes {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPlaneBytes * kPlaneCount);
  void Fill(int colour) {
    for (int p = 0; p < kPlaneCount; ++p) {
      std::memset(bytes.data() + p * kPlaneBytes, (colour >> p) & 1 ? 0xFF : 0, kPlaneBytes);
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  // The pixels x1..x2 of rows y1..y2 in `colour`: per plane and row the edge bytes masked
  // (both read before the row is written) and the whole bytes between set; a function of its
  // own called with a rectangle known only at run time, as FillRect is, and nothing else of
  // FillRect's work (no clipping, register writes or row counts).
  struct Box {
    int x1, y1, x2, y2;
  };
  [[gnu::noinline]] void FillSpans(Box box, int colour) {
    int x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    benchmark::DoNotOptimize(x1);  // unknown to the compiler, yet held in registers
    benchmark::DoNotOptimize(y1);
    benchmark::DoNotOptimize(x2);
    benchmark::DoNotOptimize(y2);
    const int first = x1 / 8, last = x2 / 8;
    auto left = static_cast<std::uint8_t>(0xFF >> (x1 % 8));
    const auto right = static_cast<std::uint8_t>(0xFF << (7 - x2 % 8));
    if (first == last) left &= right;
    const int end = last - first, run = end - 1;
    // The rows, with the whole bytes between the edges stored in a way chosen once for all
    // rows: a call of memset a row would cost more than the row.
    auto rows = [&](auto setRun) {
      for (int p = 0; p < kPlaneCount; ++p) {
        const std::uint8_t fill = (colour >> p) & 1 ? 0xFF : 0;
        std::uint8_t* row = bytes.data() + p * kPlaneBytes + y1 * 80 + first;
        for (int y = y1; y <= y2; ++y, row += 80) {
          const auto head = static_cast<std::uint8_t>((row[0] & ~left) | (fill & left));
          if (end > 0) {
            const auto tail = static_cast<std::uint8_t>((row[end] & ~right) | (fill & right));
            setRun(row + 1, fill);
            row[end] = tail;
          }
          row[0] = head;
        }
      }
    };
    if (run < 4) {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        for (int i = 0; i < run; ++i) at[i] = fill;
      });
    } else {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        const std::uint32_t four = 0x01010101u * fill;
        for (int i = 0; i + 4 < run; i += 4) std::memcpy(at + i, &four, 4);
        std::memcpy(at + run - 4, &four, 4);  // the last four, overlapping the one before
      });
    }
    benchmark::DoNotOptimize(bytes.data());
  }
};

void FullScreenFill(benchmark::State& state) {
  Machine m;
  FourPlanes planes;
  int colour = 0;
  Paired(
      state, "full-screen FillRect / four plane memsets", "<= 2x", 4,
      [&] { tesseral::FillRect(0, 0, 639, 479, static_cast<std::int16_t>(++colour & 15)); },
      [&] { planes.Fill(++colour & 15); });
}

void ClearScreenFill(benchmark::State& state) {
  Machine m;
  FourPlanes planes;
  int colour = 0;
  Paired(
      state, "ClearScreen / four plane memsets", "<= 1.2x", 4,
      [&] { tesseral::ClearScreen(static_cast<std::int16_t>(++colour & 15)); },
      [&] { planes.Fill(++colour & 15); });
}

// A text button's face, 40 x 12 from x 203: against the same rows filled as masked edge
// bytes and whole bytes between, plane by plane (FourPlanes::FillSpans).
void ButtonFill(benchmark::State& state) {
  Machine m;
  FourPlanes planes;
  int colour = 0;
  Paired(
      state, "40x12 button FillRect / masked span fill of it", "<= 1.5x", 200,
      [&] { tesseral::FillRect(203, 100, 242, 111, static_cast<std::int16_t>(++colour & 15)); },
      [&] {
        planes.FillSpans({203, 100, 242, 111}, ++colour & 15);
      });
}

// The area a form covers saved and put back, over a busy screen: against a memcpy of as many
// bytes out of four plane-sized buffers and one back in. No goal: the rectangle's 820 rows,
// 47 bytes of every 80, are each a copy of their own, where the baseline is one run.
void SaveAndRestore(benchmark::State& state) {
  Machine m;
  for (int y = 0; y < 480; ++y) {
    tesseral::DrawLine(0, static_cast<std::int16_t>(y), 639, static_cast<std::int16_t>(y + 9),
                       static_cast<std::int16_t>(y % 16));
  }
  const tesseral::SavedRect probe = tesseral::SaveRect(148, 98, 512, 302);
  FourPlanes planes;
  std::vector<std::uint8_t> copy(probe.bytes.size());
  Paired(
      state, "a form's area (365x205) saved and restored / memcpy of its plane bytes out and in",
      "", 100,
      [&] {
        const tesseral::SavedRect saved = tesseral::SaveRect(148, 98, 512, 302);
        tesseral::RestoreRect(saved);
      },
      [&] {
        std::memcpy(copy.data(), planes.bytes.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        std::memcpy(planes.bytes.data() + 1, copy.data(), copy.size());
        benchmark::DoNotOptimize(planes.bytes.data());
      });
}

// A form of 10 controls over a busy screen, the cursor shown beside it: made, opened, closed
// by Escape at its first poll and read back, frame by frame on the in-memory machine as the
// tests drive forms. Against a FillRect of the area it covers.
void FormOpenedAndClosed(benchmark::State& state) {
  Machine m;
  tesseral::FillRect(0, 0, 639, 479, 3);
  for (int y = 90; y <= 310; ++y) {  // sloped lines: every byte of the area differs
    const auto row = static_cast<std::int16_t>(y);
    tesseral::DrawLine(140, row, 520, static_cast<std::int16_t>(y + 7),
                       static_cast<std::int16_t>(y % 16));
  }
  tesseral::DefaultCursor();
  tesseral::HideCursor();
  tesseral::MoveCursor(600, 440);
  bool escape = false;
  m.host.SetFrameHook([&](tesseral::hosts::MemoryHost& host) {
    if (!escape) return;
    host.Input().Key(tesseral::platform::keystroke::kEscape);
    escape = false;
  });
  const tesseral::Rect area{150, 100, 510, 300};
  auto run = [&] {
    tesseral::Form form(area, "Place");
    tesseral::FormRows rows(form, 166, 124, 72);
    rows.TextField("Name:", 20, "Bread", 40);
    rows.TextField("Where:", 24, "Market");
    rows.CheckBox("Pinned");
    rows.RadioGroup("Kind:", {"Plain", "Urgent", "Later"});
    rows.Label("Saved when OK is pressed.");
    rows.Buttons({"OK", "Cancel"}, 0, 1);
    escape = true;
    return form.Run();
  };
  if (const tesseral::FormResult r = run(); !r.outcome || !r.cancelled || r.values.size() != 10) {
    std::fprintf(stderr, "tesseral_bench: the form did not run and close by Escape\n");
    std::exit(1);
  }
  int colour = 0;
  Paired(
      state, "a form of 10 controls opened, run by Escape and closed / a FillRect of its area",
      "<= 4x", 50, [&] { benchmark::DoNotOptimize(run()); },
      [&] {
        tesseral::FillRect(area.x1, area.y1, area.x2, area.y2,
                           static_cast<std::int16_t>(++colour & 15));
      });
}

// The launch screen's two status lines as its every poll redraws them, the cursor shown
// elsewhere: against their cells written as one pass over each row of each plane, the
// cells' bits gathered and shifted into the bytes they fall in (x = 3: no cell is aligned).
void StatusLines(benchmark::State& state) {
  Machine m;
  tesseral::ClearScreen(0);
  tesseral::DefaultCursor();
  FourPlanes planes;
  const std::string lines[2] = {" 0 ", " 0    "};
  const int ys[2] = {tesseral::demo::kShiftLineY, tesseral::demo::kKeyLineY};
  Paired(
      state, "status lines redrawn / the same cells drawn as one row pass per plane", "<= 1.5x",
      100,
      [&] {
        tesseral::demo::ShowShiftState(0);
        tesseral::demo::ShowKeyCode(0);
      },
      [&] {
        for (int line = 0; line < 2; ++line) {
          const std::string& text = lines[line];
          const int x = tesseral::demo::kStatusX;
          const int column = x / 8, shift = x % 8;
          const int bytes = static_cast<int>(text.size()) + 1;
          for (int p = 0; p < kPlaneCount; ++p) {
            const std::uint8_t fore = (10 >> p) & 1 ? 0xFF : 0, back = 0;
            for (int row = 0; row < 12; ++row) {
              std::uint8_t* out =
                  planes.bytes.data() + p * kPlaneBytes + (ys[line] + row) * 80 + column;
              std::uint8_t bits[82] = {};
              for (std::size_t i = 0; i < text.size(); ++i) {
                const std::uint8_t g = tesseral::GetGlyph(static_cast<std::uint8_t>(text[i]))[row];
                const auto v = static_cast<std::uint8_t>((g & fore) | (~g & back));
                bits[i] |= static_cast<std::uint8_t>(v >> shift);
                bits[i + 1] |= static_cast<std::uint8_t>(v << (8 - shift));
              }
              const auto lead = static_cast<std::uint8_t>(0xFF >> shift);
              out[0] = static_cast<std::uint8_t>((out[0] & ~lead) | bits[0]);
              for (int i = 1; i + 1 < bytes; ++i) out[i] = bits[i];
              out[bytes - 1] = static_cast<std::uint8_t>((out[bytes - 1] & lead) | bits[bytes - 1]);
            }
          }
        }
        benchmark::DoNotOptimize(planes.bytes.data());
      });
}

// A frame with every plane byte different, so that no part of it is trivially cheap.
VgaAdapter BusyFrame() {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.BeginPlaneAccess();
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    vga.SelectPlane(plane);
    for (int offset = 0; offset < kPlaneBytes; ++offset) {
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
    if (frame == 4) h.Input().Motion(449, 0);
    if (frame >= 6 && frame <= 12 && frame % 2 == 0) h.Input().Motion(0, -38);
    if (frame == 20) h.Input().Button(tesseral::platform::MouseButton::kLeft, true);
    if (frame == 24) h.Input().Button(tesseral::platform::MouseButton::kLeft, false);
    if (frame == 60) shown = h.Vga();
  });
  host.SetFrameLimit(60);
  tesseral::demo::RunProgram(host);
  if (shown.PixelAt(303, 53) != 8) {  // inside the About box's help panel
    std::fprintf(stderr, "tesseral_bench: the About box did not open\n");
    std::exit(1);
  }
  return shown;
}

void Conversion(benchmark::State& state, const VgaAdapter& vga, const std::string& figure,
                const std::string& goal) {
  const FrameConverter converter(ArgbPalette());
  std::vector<std::uint32_t> out(kPixels);
  std::vector<std::uint32_t> frame(kPixels);
  converter.ConvertRows(vga, 0, 480, frame.data(), 640);
  std::vector<std::uint32_t> copy(kPixels);
  Paired(
      state, figure + " / memcpy of the output (" + converter.WayName() + ")", goal, 2,
      [&] {
        converter.ConvertRows(vga, 0, 480, out.data(), 640);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        std::memcpy(copy.data(), frame.data(), kPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
      });
}

void ConvertBusyFrame(benchmark::State& state) {
  Conversion(state, BusyFrame(), "conversion, every byte changed", "<= 1.0x");
}

void ConvertAboutFrame(benchmark::State& state) {
  Conversion(state, AboutFrame(), "conversion, the About box", "");
}

// The idle launch screen's poll: the shift-state line rewritten with the same pixels.
void FindUnchangedFrame(benchmark::State& state) {
  tesseral::hosts::MemoryHost host;
  tesseral::Toolkit toolkit(host);
  host.Vga() = BusyFrame();
  tesseral::FillRect(8, 452, 31, 463, 10);
  FrameChanges changes;
  changes.Take(host.Vga());
  const FrameConverter converter(ArgbPalette());
  std::vector<std::uint32_t> out(kPixels);
  Paired(
      state, "unchanged frame detection / one conversion", "<= 0.02x", 1,
      [&] { benchmark::DoNotOptimize(changes.Take(host.Vga())); },
      [&] {
        converter.ConvertRows(host.Vga(), 0, 480, out.data(), 640);
        benchmark::DoNotOptimize(out.data());
      },
      [] { tesseral::FillRect(8, 452, 31, 463, 10); });
}

// A folder of this run's own in the temporary folder.
std::filesystem::path BenchFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("tesseral-bench-" + name + "-" + std::to_string(::getpid()));
}

// One `shot` of the About box (the file made in an empty folder, as a run makes its shots)
// against zlib's fastest level compressing the same rows, packed beforehand, with one
// compressor reused.
void ShotAgainstZlib(benchmark::State& state) {
  const VgaAdapter vga = AboutFrame();
  const tesseral::hosts::PlaneViews planes = tesseral::hosts::PlanesOf(vga);
  const tesseral::hosts::IndexedImage image = tesseral::hosts::CaptureScreen(vga);
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 480; ++y) {
    rows.push_back(0);  // each row's filter byte
    for (int x = 0; x < 640; x += 2) {
      rows.push_back(static_cast<std::uint8_t>(image.At(x, y) << 4 | image.At(x + 1, y)));
    }
  }
  std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(rows.size())));
  z_stream zs{};
  deflateInit(&zs, 1);
  const std::filesystem::path dir = BenchFolder("shots");
  int shot = 0;
  Paired(
      state, "one `shot` / zlib level 1 of the same screen's rows", "<= 1.0x", 10,
      [&] {
        std::string error;
        if (!tesseral::hosts::WritePng(dir / (std::to_string(++shot) + ".png"), planes, error)) {
          std::fprintf(stderr, "tesseral_bench: the shot failed: %s\n", error.c_str());
          std::exit(1);
        }
      },
      [&] {
        deflateReset(&zs);
        zs.next_in = rows.data();
        zs.avail_in = static_cast<uInt>(rows.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FINISH);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
      });
  deflateEnd(&zs);
  std::filesystem::remove_all(dir);
}

// One headless run of a script over the demo, in `outDir`; the frames it showed and its
// wall-clock seconds.
struct RunTime {
  std::uint64_t frames = 0;
  double seconds = 0;
};

RunTime RunHeadless(const std::string& script, const std::filesystem::path& outDir,
                    const std::filesystem::path& gif = {}) {
  // Each run writes its shots into an empty folder, as `make run` does: a file system may
  // take far longer to replace a file than to create one.
  std::filesystem::remove_all(outDir);
  tesseral::hosts::HeadlessOptions options;
  options.scriptPath = "bench";
  options.outDir = outDir;
  options.gifPath = gif;
  std::ostringstream out, err;
  RunTime run;
  const Clock::time_point start = Clock::now();
  const int status = tesseral::hosts::RunScript(
      [&run](tesseral::platform::Host& host) {
        auto* headless = dynamic_cast<tesseral::hosts::HeadlessHost*>(&host);
        try {
          tesseral::demo::RunProgram(host);
        } catch (...) {
          if (headless != nullptr) run.frames = headless->Frames();
          throw;
        }
        if (headless != nullptr) run.frames = headless->Frames();
      },
      script, options, out, err);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "tesseral_bench: a headless run failed: %s\n", err.str().c_str());
    std::exit(1);
  }
  return run;
}

// A run with a recording against the same run without, alternately, `batch` runs of each a
// pair; the recording's file is in the temporary folder. A first pair untimed, for the
// files' first creation.
void WithGif(benchmark::State& state, const std::string& figure, const std::string& script,
             int batch) {
  const std::filesystem::path dir = BenchFolder("gif");
  std::filesystem::create_directories(dir);
  RunHeadless(script, dir / "out", dir / "run.gif");
  RunHeadless(script, dir / "out");
  Paired(
      state, figure, "<= 3x", batch, [&] { RunHeadless(script, dir / "out", dir / "run.gif"); },
      [&] { RunHeadless(script, dir / "out"); });
  std::filesystem::remove_all(dir);
}

// Runs a script headless over the demo `runs` times; the median multiple of real time.
// The frames are those the run showed (a goto's and a click's among them), or `frames`.
void Headless(benchmark::State& state, const std::string& figure, const std::string& goal,
              const std::string& script, std::uint64_t frames = 0) {
  const std::filesystem::path outDir = BenchFolder("run");
  std::vector<double> multiples;
  for (auto _ : state) {
    const RunTime run = RunHeadless(script, outDir);
    multiples.push_back(static_cast<double>(frames != 0 ? frames : run.frames) / 60.0 /
                        run.seconds);
  }
  std::filesystem::remove_all(outDir);
  const double median = Percentile(multiples, 0.5);
  state.counters["x_real_time"] = median;
  Summary().push_back({figure,
                       Format("%.0fx (%.0f..%.0f)", median, Percentile(multiples, 0.25),
                              Percentile(multiples, 0.75)),
                       goal});
}

std::string TourScript(bool withShots) {
  std::ifstream in(TESSERAL_TOUR_SCRIPT);
  std::string text, line;
  while (std::getline(in, line)) {
    if (!withShots && line.rfind("shot ", 0) == 0) continue;
    text += line + "\n";
  }
  return text;
}

void TourWithoutShots(benchmark::State& state) {
  Headless(state, "headless tour without shots, x real time", ">= 3,000x", TourScript(false));
}

void TourWithShots(benchmark::State& state) {
  Headless(state, "headless tour with its 22 PNGs, x real time", ">= 800x", TourScript(true));
}

void TourGif(benchmark::State& state) {
  WithGif(state, "headless tour without shots, with `--gif` / without", TourScript(false), 4);
}

void MouseGif(benchmark::State& state) {
  std::string script;
  for (int frame = 0; frame < 10000; ++frame) {
    script += frame % 2 == 0 ? "move 3 1\nwait 1\n" : "move -3 -1\nwait 1\n";
  }
  WithGif(state, "mouse moving every frame, 10,000 frames, with `--gif` / without", script, 1);
}

// The images of the tour's recording (without shots), each with the whole picture it leaves
// as four planes: read back from the file the recording made.
struct RecordedImage {
  tesseral::hosts::GifWriter::Area area;
  int delay = 0;
  std::vector<std::uint8_t> pixels;  // the image's own, row by row
  std::vector<VgaAdapter::Plane> planes = std::vector<VgaAdapter::Plane>(kPlaneCount);
};

std::vector<RecordedImage> TourImages(const std::filesystem::path& dir) {
  RunHeadless(TourScript(false), dir / "out", dir / "tour.gif");
  int error = 0;
  GifFileType* gif = DGifOpenFileName((dir / "tour.gif").c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    std::fprintf(stderr, "tesseral_bench: the tour's recording does not read back\n");
    std::exit(1);
  }
  std::vector<RecordedImage> images;
  std::vector<VgaAdapter::Plane> screen(kPlaneCount);
  for (auto& plane : screen) plane.fill(0);
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& saved = gif->SavedImages[n];
    const GifImageDesc& d = saved.ImageDesc;
    RecordedImage image;
    image.area = {d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1};
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, n, &control);
    image.delay = control.DelayTime;
    image.pixels.assign(saved.RasterBits, saved.RasterBits + d.Width * d.Height);
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int colour = image.pixels[static_cast<std::size_t>(y * d.Width + x)];
        const int at = (d.Top + y) * 80 + (d.Left + x) / 8;
        const auto bit = static_cast<std::uint8_t>(0x80 >> ((d.Left + x) % 8));
        for (int p = 0; p < kPlaneCount; ++p) {
          auto& byte = screen[static_cast<std::size_t>(p)][static_cast<std::size_t>(at)];
          byte = static_cast<std::uint8_t>((colour >> p & 1) != 0 ? byte | bit : byte & ~bit);
        }
      }
    }
    image.planes = screen;
    images.push_back(std::move(image));
  }
  DGifCloseFile(gif, &error);
  return images;
}

// The recording's writer coding the tour's images from their planes, against giflib coding
// the same images from their pixels (`EGifPutLine`), each into a file of the temporary
// folder put in place by a rename.
void GifEncoder(benchmark::State& state) {
  const std::filesystem::path dir = BenchFolder("encoder");
  std::filesystem::create_directories(dir);
  const std::vector<RecordedImage> images = TourImages(dir);
  std::array<GifColorType, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const tesseral::hosts::Rgb& c = tesseral::hosts::kVgaPalette[i];
    colours[i] = {c.r, c.g, c.b};
  }
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "tesseral_bench: %s failed\n", what);
    std::exit(1);
  };
  Paired(
      state, "the GIF encoder / giflib's `EGifPutLine` on the same images (the tour's)", "<= 0.1x",
      1,
      [&] {
        tesseral::hosts::GifWriter writer;
        std::string error;
        if (!writer.Open(dir / "ours.gif", error)) fail("the writer's file");
        for (const RecordedImage& image : images) {
          writer.WriteImage({image.planes[0].data(), image.planes[1].data(), image.planes[2].data(),
                             image.planes[3].data()},
                            image.area, image.delay);
        }
        if (!writer.Finish(error)) fail("the writer");
      },
      [&] {
        int error = 0;
        GifFileType* gif = EGifOpenFileName((dir / "giflib.part").c_str(), false, &error);
        if (gif == nullptr) fail("giflib's file");
        EGifSetGifVersion(gif, true);
        ColorMapObject* map = GifMakeMapObject(16, colours.data());
        EGifPutScreenDesc(gif, 640, 480, 8, 0, map);
        GifFreeMapObject(map);
        static constexpr GifByteType kLoopName[] = "NETSCAPE2.0";
        static constexpr GifByteType kLoopForever[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, kLoopName);
        EGifPutExtensionBlock(gif, 3, kLoopForever);
        EGifPutExtensionTrailer(gif);
        for (const RecordedImage& image : images) {
          GraphicsControlBlock control{};
          control.DisposalMode = DISPOSE_DO_NOT;
          control.DelayTime = image.delay;
          control.TransparentColor = NO_TRANSPARENT_COLOR;
          GifByteType extension[4];
          EGifGCBToExtension(&control, extension);
          const auto& a = image.area;
          const int width = a.right - a.left + 1;
          EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
          EGifPutImageDesc(gif, a.left, a.top, width, a.bottom - a.top + 1, false, nullptr);
          for (int y = 0; y <= a.bottom - a.top; ++y) {
            auto* row = const_cast<GifPixelType*>(image.pixels.data() + y * width);
            if (EGifPutLine(gif, row, width) == GIF_ERROR) fail("EGifPutLine");
          }
        }
        if (EGifCloseFile(gif, &error) == GIF_ERROR) fail("giflib's close");
        std::filesystem::rename(dir / "giflib.part", dir / "giflib.gif");
      });
  const auto ours = std::filesystem::file_size(dir / "ours.gif");
  const auto theirs = std::filesystem::file_size(dir / "giflib.gif");
  Summary().back().measured +=
      Format(", %.0f bytes against %.0f", static_cast<double>(ours), static_cast<double>(theirs));
  std::filesystem::remove_all(dir);
}

void LongWait(benchmark::State& state) {
  Headless(state, "`wait 100000`, x real time", ">= 20,000x", "wait 100000\n", 100000);
}

// The mouse moving every frame: a move and a wait a frame, eight bytes of text a line.
std::string MouseScript(int frames) {
  std::string script;
  for (int frame = 0; frame < frames; ++frame) {
    script += frame % 2 == 0 ? "move 3 1\nwait 1\n" : "move -3 -1\nwait 1\n";
  }
  return script;
}

void MouseEveryFrame(benchmark::State& state) {
  Headless(state, "mouse moving every frame, 100,000 frames, x real time", ">= 20,000x",
           MouseScript(100000), 100000);
}

// Parsing the mouse-moving script from memory, as ParseScript takes it, against reading its
// lines with std::getline from a stream over the same text made beforehand: pairs timed
// alternately, each script parsed into one emptied before the clock starts.
void ScriptParsing(benchmark::State& state) {
  const std::string text = MouseScript(500000);
  tesseral::hosts::Script script;
  std::istringstream in;
  std::string line;
  std::vector<double> ratios;
  std::vector<double> rates;
  for (auto _ : state) {
    script = {};
    in = std::istringstream(text);
    Clock::time_point start = Clock::now();
    if (!tesseral::hosts::ParseScript(text, "bench", script).empty()) std::exit(1);
    benchmark::DoNotOptimize(&script);
    const double parse = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    std::size_t bytes = 0;
    while (std::getline(in, line)) bytes += line.size() + 1;
    benchmark::DoNotOptimize(bytes);
    const double reading = std::chrono::duration<double>(Clock::now() - start).count();
    if (bytes != text.size() || script.steps.size() != 1000000) std::exit(1);
    ratios.push_back(parse / reading);
    rates.push_back(static_cast<double>(text.size()) / parse / 1e6);
  }
  Summary().push_back({"script parsing / `std::getline` over the same script (MB/s parsed)",
                       Format("%.2fx (%.2f..%.2f), ", Percentile(ratios, 0.5),
                              Percentile(ratios, 0.25), Percentile(ratios, 0.75)) +
                           Format("%.0f MB/s (%.0f..%.0f)", Percentile(rates, 0.5),
                                  Percentile(rates, 0.25), Percentile(rates, 0.75)),
                       "<= 1.5x"});
}

// The peak resident memory of a fresh process (this program again) that runs the script
// from standard input over the demo headless, in bytes. The process tells its own peak
// (VmHWM), since the peak a parent is told counts what a process had before it started
// the program.
double PeakOfRun(const std::filesystem::path& scriptFile) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(scriptFile.c_str(), O_RDONLY);
    if (fd < 0 || dup2(fd, STDIN_FILENO) < 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0) _exit(3);
    close(fd);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl("/proc/self/exe", "tesseral_bench", kRunScriptArgument, static_cast<char*>(nullptr));
    _exit(4);
  }
  close(pipeEnds[1]);
  std::string told;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    told.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || told.empty()) {
    std::fprintf(stderr, "tesseral_bench: the script's run failed\n");
    std::exit(1);
  }
  return std::stod(told) * 1024.0;
}

// Peak memory of a 4 M-line script (the mouse moving) beyond that of `wait 1`, a line.
void ScriptMemory(benchmark::State& state) {
  constexpr int kLines = 4000000;
  const std::filesystem::path folder = BenchFolder("memory");
  std::filesystem::create_directories(folder);
  const std::filesystem::path longScript = folder / "long.script";
  const std::filesystem::path shortScript = folder / "short.script";
  std::ofstream(longScript) << MouseScript(kLines / 2);
  std::ofstream(shortScript) << "wait 1\n";
  std::vector<double> perLine;
  for (auto _ : state) {
    const double longer = PeakOfRun(longScript);
    const double shorter = PeakOfRun(shortScript);
    perLine.push_back((longer - shorter) / kLines);
  }
  std::filesystem::remove_all(folder);
  Summary().push_back({"peak memory of a 4 M-line script beyond `wait 1`, bytes a line",
                       Format("%.1f (%.1f..%.1f)", Percentile(perLine, 0.5),
                              Percentile(perLine, 0.25), Percentile(perLine, 0.75)),
                       "<= 16"});
}

BENCHMARK(FullScreenFill)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ButtonFill)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveAndRestore)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(FormOpenedAndClosed)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(StatusLines)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClearScreenFill)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConvertAboutFrame)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConvertBusyFrame)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindUnchangedFrame)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(TourWithoutShots)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TourWithShots)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ShotAgainstZlib)->Iterations(kPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(TourGif)->Iterations(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(GifEncoder)->Iterations(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(MouseGif)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(LongWait)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MouseEveryFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptParsing)->Iterations(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kRunScriptArgument) == 0) {
    tesseral::hosts::HeadlessOptions options;
    options.outDir = std::filesystem::temp_directory_path();
    std::ostringstream out, err;
    const int status = tesseral::hosts::RunScriptFile(
        [](tesseral::platform::Host& host) { tesseral::demo::RunProgram(host); }, options, std::cin,
        out, err);
    // The peak resident memory, in kB, for the process that started this one.
    std::ifstream memory("/proc/self/status");
    for (std::string line; std::getline(memory, line);) {
      if (line.rfind("VmHWM:", 0) == 0) std::printf("%s\n", line.substr(6).c_str());
    }
    return status;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| figure | measured: median (middle half) | goal |\n|---|---|---|\n");
  for (const Row& row : Summary()) {
    std::printf("| %s | %s | %s |\n", row.figure.c_str(), row.measured.c_str(), row.goal.c_str());
  }
  return 0;
}
