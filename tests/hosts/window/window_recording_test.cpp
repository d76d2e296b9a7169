#include "tesseral/hosts/window/window_recording.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/window/expect_runs.h"
#include "hosts/window/fed_host.h"
#include "hosts/window/sketch_program.h"
#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/headless/script.h"
#include "tesseral/hosts/window/window_input.h"
#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;
using platform::MouseButton;

// The keys a script line gives, or none when it is refused.
std::vector<KeyStroke> KeysOf(const std::string& line) {
  Script script;
  if (!ParseScript(line + "\n", "recorded", script).empty()) return {};
  if (script.steps.size() != 1) return {};
  const ScriptStep first = script.steps[0];
  const auto* keys = std::get_if<step::Keys>(&first.step);
  return keys != nullptr ? keys->keys : std::vector<KeyStroke>{};
}

// What the program reads of a key: the character, or the scan code of an extended key.
int ProgramCode(KeyStroke key) {
  return key.character != 0 ? key.character : -key.scan;
}

TEST(ScriptKeyCommand, NamesKeysAsTheScriptWritesThem) {
  struct Case {
    KeyStroke key;
    const char* command;
  };
  for (const Case& c : {
           Case{{'a', 0x1E}, "key a"}, Case{{'A', 0x1E}, "key A"},
           Case{{'z', 0x15}, "key z"},  // another layout's key: the character counts
           Case{{'#', 0x04}, "key #"}, Case{{' ', 0x39}, "key Space"},
           Case{{13, 0x1C}, "key Enter"}, Case{{27, 0x01}, "key Escape"},
           Case{{8, 0x0E}, "key Backspace"}, Case{{0, 0x0F}, "key Shift-Tab"},
           Case{{1, 0x1E}, "key Ctrl-A"}, Case{{0, 0x2D}, "key Alt-X"},
           Case{{0, 0x78}, "key Alt-1"}, Case{{0, 107}, "key Alt-F4"}, Case{{0, 0x48}, "key Up"},
           Case{{0, 0x73}, "key Ctrl-Left"}, Case{{0, 0x8C}, "key Alt-F12"},
           Case{{0x82, 0x12}, "type \xC3\xA9"},  // e acute: no key name gives it; UTF-8
       }) {
    EXPECT_EQ(ScriptKeyCommand(c.key), c.command) << int{c.key.character} << "/" << int{c.key.scan};
  }
  EXPECT_FALSE(ScriptKeyCommand({0, 0x4C})) << "keypad 5 has no name";
  EXPECT_FALSE(ScriptKeyCommand({0, 0}));
}

// Every key the BIOS table gives by name is recorded as a line that gives the program the
// same code again.
TEST(ScriptKeyCommand, EveryNamedKeyReplaysAsTheSameCode) {
  std::vector<std::string> names = {"Enter", "Escape", "Space", "Tab",    "Backspace",
                                    "Up",    "Down",   "Left",  "Right",  "Home",
                                    "End",   "PgUp",   "PgDn",  "Insert", "Delete"};
  for (int f = 1; f <= 12; ++f) names.push_back(std::string("F").append(std::to_string(f)));
  for (int c = 0x21; c < 0x7F; ++c) names.emplace_back(1, static_cast<char>(c));
  int checked = 0;
  for (const std::string& name : names) {
    for (KeyModifiers mods : {KeyModifiers{}, KeyModifiers{true, false, false},
                              KeyModifiers{false, true, false}, KeyModifiers{false, false, true}}) {
      const auto key = BiosKeyByName(name, mods);
      if (!key) continue;
      const auto command = ScriptKeyCommand(*key);
      ASSERT_TRUE(command) << name;
      const std::vector<KeyStroke> replayed = KeysOf(*command);
      ASSERT_EQ(replayed.size(), 1u) << *command;
      EXPECT_EQ(ProgramCode(replayed[0]), ProgramCode(*key)) << name << " as " << *command;
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

TEST(SessionRecorder, FramesBetweenInputBecomeWaits) {
  std::ostringstream out;
  SessionRecorder recorder(out);
  recorder.Key(1, {'a', 0x1E}, true);  // at the first retrace: before any wait
  recorder.Motion(1, 0, 0);            // no motion: no line
  recorder.Motion(3, -5, 7);
  recorder.Button(3, MouseButton::kRight, true);
  recorder.ShiftState(
      10, 0, platform::shift::kLeftShift | platform::shift::kCtrl | platform::shift::kNumLock);
  recorder.ShiftState(11, platform::shift::kLeftShift | platform::shift::kCtrl,
                      platform::shift::kRightShift);
  recorder.Key(11, {0, 0x4C}, false);  // dropped by a full buffer: the replay drops it too
  recorder.End(40);
  std::string text = out.str();
  ASSERT_EQ(text.rfind("# ", 0), 0u) << "a comment says what the file is";
  while (text[0] == '#') text.erase(0, text.find('\n') + 1);
  EXPECT_EQ(text,
            "key a\n"
            "wait 2\nmove -5 7\ndown right\n"
            "wait 7\nhold LShift\nhold Ctrl\n"
            "wait 1\nhold RShift\nrelease LShift\nrelease Ctrl\n"
            "# key 0/76 has no script name and is not replayed\n"
            "wait 29\n");
  Script script;
  EXPECT_EQ(ParseScript(out.str(), "recorded", script), std::vector<std::string>{});
}

// A window session of the sketch program, its input given frame by frame as a window host
// would get it, recorded; the recording replayed headless must end on the same screen.
class RecordAndReplay : public ::testing::Test {
 protected:
  using Event = std::function<void(WindowInput&)>;

  // Runs the sketch for `frames` frames with the events, returns the recording and leaves
  // the final screen in `screen`.
  std::string Record(const std::multimap<std::uint64_t, Event>& events, std::uint64_t frames) {
    std::ostringstream recording;
    SessionRecorder recorder(recording);
    testing::FedHost host({2, 0, 0});
    host.recorder = &recorder;
    host.SetFrameLimit(frames);
    host.hook = [&](testing::FedHost& h) {
      auto [first, last] = events.equal_range(h.Frames());
      for (auto it = first; it != last; ++it) it->second(h.input);
    };
    testing::RunSketch(host);
    recorder.End(host.Frames() + 1);  // the retrace that found the session closed
    screen = CaptureScreen(host.Vga());
    return recording.str();
  }

  int Replay(const std::string& script) {
    std::ostringstream out;
    HeadlessOptions options;
    options.scriptPath = "replay.txt";
    const int status = RunScript(testing::RunSketch, script, options, out, errors);
    return status;
  }

  std::string ScreenExpects() const {
    return testing::ExpectRuns([&](int x, int y) { return screen.At(x, y); });
  }

  IndexedImage screen;
  std::ostringstream errors;
};

TEST_F(RecordAndReplay, TheReplayEndsOnTheSameScreen) {
  namespace shift = platform::shift;
  const std::multimap<std::uint64_t, Event> events = {
      {3, [](WindowInput& in) { in.PointerAt(200, 300); }},
      {5, [](WindowInput& in) { in.PointerAt(300, 360); }},  // 50, 30 frame pixels
      {9,
       [](WindowInput& in) {  // a click shorter than a poll, then away
         in.Button(MouseButton::kLeft, true);
         in.Button(MouseButton::kLeft, false);
         in.PointerAt(340, 380);
       }},
      {16, [](WindowInput& in) { in.Key(platform::keystroke::kA); }},
      {21,
       [](WindowInput& in) {
         in.ShiftState(shift::kLeftShift | shift::kCapsLock);
         in.Key(platform::keystroke::kShiftA);
       }},
      {26,
       [](WindowInput& in) {
         in.ShiftState(shift::kAlt);
         in.Key(platform::keystroke::kAltX);
       }},
      {30, [](WindowInput& in) { in.Button(MouseButton::kRight, true); }},
      {33, [](WindowInput& in) { in.PointerAt(360, 400); }},
      {35, [](WindowInput& in) { in.PointerAt(380, 420); }},
      {41, [](WindowInput& in) { in.Button(MouseButton::kRight, false); }},
      {44,
       [](WindowInput& in) {
         in.ShiftState(0);
         in.Key({0x82, platform::scan::kE});
       }},
      {47, [](WindowInput& in) { in.PointerAt(0, 0); }},  // far left and up: the clamps bite
  };
  const std::string recording = Record(events, 60);
  int keyLine = 0;  // lit pixels of the key-code line
  for (int y = 465; y < 477; ++y) {
    for (int x = 3; x < 60; ++x) keyLine += screen.At(x, y) == 10 ? 1 : 0;
  }
  ASSERT_GT(keyLine, 0) << "the sketch saw the keys";

  EXPECT_EQ(Replay(recording + ScreenExpects()), 0) << recording << errors.str();
  errors.str("");
  EXPECT_EQ(Replay("wait 60\n" + ScreenExpects()), 1) << "without the input the screen differs";
}

TEST_F(RecordAndReplay, ASessionEndedByTheProgramReplaysToItsEnd) {
  // The sketch ends when the session does; here the recording stops at frame 30 while the
  // program would go on: the replay closes it there, as the window did.
  const std::multimap<std::uint64_t, Event> events = {
      {2, [](WindowInput& in) { in.PointerAt(10, 10); }},
      {4, [](WindowInput& in) { in.PointerAt(30, 50); }},
  };
  const std::string recording = Record(events, 30);
  EXPECT_EQ(Replay(recording + ScreenExpects()), 0) << recording << errors.str();
}

}  // namespace
}  // namespace tesseral::hosts
