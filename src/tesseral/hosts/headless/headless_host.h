// The headless host: the PC without a window, its input read from a checked script.
//
// The program runs until it waits for a retrace. There the host counts a display frame,
// records it if a recording runs, and carries out the script's steps up to the next one
// that lets frames pass (`wait`, `goto`, `click`, a long `type`); commands before the first
// `wait` act at the first retrace. When the steps run out, or at `quit`, the retrace throws
// HostClosed, as when a window is closed, and so does every retrace after. A failed
// `expect`, a `goto` that cannot arrive or a screenshot that cannot be written throws
// ScriptStop instead. Warnings (keys a full buffer dropped, keys the script's end leaves no
// retrace to read) stop after kMaxWarnings; the rest are counted.
//
// `type` paces itself to the keyboard buffer, as a person types into a slow program: a text
// the buffer has room for goes in at once, and the next line runs at the same retrace, as
// after `key`. A longer one goes in as the program reads: at each retrace as many more of
// its keys as the buffer has room for, and the next line waits until the program has read
// the whole text (the buffer empty), so that a `key Enter` after it finds room and an
// `expect` after it sees the text. A program that takes no key for kTypePatience frames
// gets the rest at once, which the full buffer drops with a warning. A text of one key is a
// key press as `key` is (the window's recorder writes a character without a key name so), so
// that a burst of them, like a burst of `key` lines, is dropped by a full buffer as on the
// machine and a recording replays as it ran.
//
// Script input (`move`, `goto`, buttons, keys, modifiers) goes into the machine's input
// queue; at each retrace the host delivers it once, after the steps of that retrace (a
// retrace whose lines queue thousands of events delivers them in batches as it goes), and
// the driver takes the motion in at the program's next read. `goto` aims the hot spot
// with the queue's aimer, one read's worth a frame. `wait`, `goto`, `shot` and `expect` are the
// runner's own. The host cannot see toolkit state, so `goto` asks a probe for the cursor's
// hot spot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/headless/script.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

class GifRecorder;

// Ends a run at once with exit status 1. Deliberately neither a HostClosed nor a
// std::exception, so that no handler in the program can take it for its own.
struct ScriptStop {
  std::string message;  // "FILE:LINE: what happened"
};

// Why the shot `name` inside `folder` would be reached through a symbolic link, or "".
std::string LinkProblem(const std::filesystem::path& folder, std::string_view name);

class HeadlessHost : public platform::PcMachine {
 public:
  // A goto whose hot spot has come no closer for this many frames (eight polls) cannot
  // arrive.
  static constexpr int kGotoPatience = 16;
  // Queued events past which the lines of one retrace deliver what they queued so far.
  static constexpr std::size_t kDeliveryBatch = 4096;
  // Warnings printed; the rest are counted (WarningsNotShown).
  static constexpr std::size_t kMaxWarnings = 5;
  // Frames a long `type` waits for the program to take a key before pressing the rest.
  static constexpr int kTypePatience = 60;

  // Messages (warnings) go to `err`; printed lines go to `out`. Both must outlive the host.
  HeadlessHost(const Script& script, std::ostream& out, std::ostream& err);

  // Set up before the run.
  void SetOutputFolder(std::filesystem::path folder) { outDir_ = std::move(folder); }
  void SetHotSpotProbe(HotSpotProbe probe) { probe_ = std::move(probe); }
  void SetRecorder(GifRecorder* recorder) { recorder_ = recorder; }

  void WaitRetrace() override;
  // Standard output, and the console's record.
  void PrintLine(std::string_view line) override;

  // After the run.
  std::uint64_t Frames() const { return frames_; }
  // The session was ended by the host (the script ran out, or `quit`).
  bool Closed() const { return closed_; }
  // The first line whose command had not started when the run ended, or 0. A command that
  // lets frames pass counts as run once it has started; a `wait` that had not started is
  // no loss (the frames it would have let pass were the program's own, which had ended).
  int FirstLineNotRun() const;
  // Warnings past kMaxWarnings, which were not printed.
  std::size_t WarningsNotShown() const { return warningsNotShown_; }

 private:
  // Carries out steps until one lets frames pass; throws HostClosed at the end.
  void RunSteps();
  // Hands this retrace's input to the machine and warns of keys a full buffer dropped.
  void Deliver();
  // False when frames must pass before the next step. `part` counts the parts of a step
  // made of several (a click's four).
  bool Execute(const CompactStep& s, int part);
  // A warning of step i, unless kMaxWarnings have been printed.
  void Warn(std::size_t i, const std::string& warning);
  // Feeds one frame's motion towards the goto's target; true once the hot spot is there.
  bool StepGoto();
  // At a retrace of a long `type`: its next keys, or the rest once the program has stopped
  // taking them; true once it is done.
  bool StepType();
  // Queues as many more keys of the `type` as there is room for (all of them when
  // `regardless`); true once it is done.
  bool TypeMore(bool regardless);
  // Notes that step i queued `keys` keys of its `ofLine`.
  void KeysQueued(std::size_t i, std::size_t keys, std::size_t ofLine);
  // Keys the buffer can still take this retrace.
  std::size_t KeyRoom();
  void Shot(std::string_view name);
  void Expect(const step::Expect& e);
  // "FILE:LINE: " of step i; of the step running when none is given.
  std::string Where(std::size_t i) const;
  std::string Where() const;

  const Script& script_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path outDir_ = ".";
  HotSpotProbe probe_;
  GifRecorder* recorder_ = nullptr;

  std::uint64_t frames_ = 0;
  std::size_t next_ = 0;  // the step to start next
  int part_ = 0;          // of a step made of several, the next part
  std::size_t warnings_ = 0;
  std::size_t warningsNotShown_ = 0;
  bool closed_ = false;
  int waitLeft_ = 0;        // frames the current wait still lets pass
  std::uint8_t shift_ = 0;  // the shift-state byte the script holds
  // The `key` and `type` lines of this delivery, with the number of keys each queued and
  // the number of keys of the whole line.
  struct KeyLine {
    std::size_t step;
    std::size_t keys;
    std::size_t ofLine;
  };
  std::vector<KeyLine> keyLines_;
  std::size_t keysQueued_ = 0;  // keys queued and not delivered yet
  // The keys the lines of this retrace queued, and the first line that queued one: keys that
  // the script's end leaves no retrace to read.
  std::size_t retraceKeys_ = 0;
  std::size_t retraceKeyStep_ = 0;
  std::vector<bool> keysStored_;  // of the keys delivered at this retrace, which were kept
  // The long `type` in progress: its codes from typeAt_ on are still to go in.
  bool typing_ = false;
  std::size_t typeStep_ = 0;
  std::string_view typeCodes_;
  std::size_t typeAt_ = 0;
  std::size_t typeKeys_ = 0;          // of the whole text
  std::size_t typeBufferAfter_ = 0;   // keys in the buffer after the last retrace's delivery
  int typeFramesWithoutReading_ = 0;  // frames the program has taken no key
  // The goto in progress.
  const CompactStep* goto_ = nullptr;
  std::size_t gotoStep_ = 0;
  ScreenPoint target_;
  int bestDistance_ = 0;
  int framesWithoutProgress_ = 0;
};

}  // namespace tesseral::hosts
