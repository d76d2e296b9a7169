#include "tesseral/hosts/headless/headless_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "hosts/files/file_size_limit.h"
#include "hosts/files/gif_reading.h"
#include "hosts/headless/headless_fixture.h"
#include "tesseral/hosts/files/png_image.h"
#include "tesseral/widgets/key_codes.h"

namespace tesseral::hosts {
namespace {

using testing::HeadlessRunTest;
using testing::Poll;

// Drops the zeros that GetKey gives when a poll finds no key, leaving the keys in the order read.
std::vector<int> Keys(const std::vector<Poll>& polls) {
  std::vector<int> keys;
  for (const Poll& p : polls) {
    if (p.key != 0) keys.push_back(p.key);
  }
  return keys;
}

// The program's first poll reads the mouse before the first retrace; the commands before
// the first wait act at that retrace, so the poll that follows sees them.
TEST_F(HeadlessRunTest, CommandsBeforeTheFirstWaitActAtTheFirstRetrace) {
  EXPECT_EQ(Run("key a\nmove 10 0\nwait 4\n"), 0) << errors;
  // The key already shows in the first poll because GetKey runs after ButtonHit returns at frame
  // 2, later than the retrace at frame 1. The move misses that poll, whose position was sampled
  // before frame 1, and shows in the next: 120 + 10 = 130.
  EXPECT_EQ(trace.polls, (std::vector<Poll>{{2, 120, 160, 0, 0, 'a', 0},  //
                                            {4, 130, 160, 0, 0, 0, 0}}));
  EXPECT_TRUE(trace.closed);
  EXPECT_EQ(output, "bye\n");
  EXPECT_EQ(errors, "");
}

TEST_F(HeadlessRunTest, WaitLetsItsFramesPass) {
  EXPECT_EQ(Run("wait 10\n"), 0);
  // Polls return at frames 2, 4, 6, 8 and 10. The script ends at frame 11, inside the sixth poll,
  // so HostClosed leaves the loop before that poll is recorded.
  ASSERT_EQ(trace.polls.size(), 5u) << "two frames a poll";
  EXPECT_EQ(trace.polls.back().frame, 10u);
  EXPECT_TRUE(trace.closed);
}

TEST_F(HeadlessRunTest, MoveGoesThroughTheDriversClamp) {
  // From the parked (64, 64) the driver stops at 0: 64 pixels left and up at most.
  EXPECT_EQ(Run("move -1000 -1000\nwait 2\nmove 1000 0\nwait 2\nwait 2\n"), 0);
  ASSERT_EQ(trace.polls.size(), 3u);
  // 120 - 64 = 56 and 160 - 64 = 96, however large the move asked for.
  EXPECT_EQ(std::make_pair(trace.polls[1].x, trace.polls[1].y), std::make_pair(56, 96));
  // The driver is parked at 64 again between polls, so a move to the right has 639 - 64 = 575
  // pixels to go, counted from the 56 reached before.
  EXPECT_EQ(std::make_pair(trace.polls[2].x, trace.polls[2].y), std::make_pair(56 + 575, 96));
}

// The script does not pass a goto until the cursor has arrived, which can take several polls;
// "wait 2" then gives the program a poll to see the final position.
TEST_F(HeadlessRunTest, GotoArrivesWithoutOvershooting) {
  EXPECT_EQ(Run("goto 300 20\nwait 2\ngoto 5 470\nwait 2\n"), 0) << errors;
  const auto first = std::find_if(trace.polls.begin(), trace.polls.end(),
                                  [](const Poll& p) { return p.x == 300 && p.y == 20; });
  // The loops below compare against this iterator and start from it, so the body must stop here if
  // the point was never reached.
  ASSERT_NE(first, trace.polls.end());
  for (auto p = trace.polls.begin(); p != first; ++p) {
    EXPECT_LE(p->x, 300);
    EXPECT_GE(p->y, 20);
  }
  // Upwards the driver carries 64 pixels a poll: 160 -> 96 -> 32 -> 20.
  EXPECT_EQ(first - trace.polls.begin(), 3);
  // The way down and left is checked until y reaches 470. The 295 pixels left from 300 to 5 take
  // five polls at 64 a poll.
  for (auto p = first; p != trace.polls.end() && p->y != 470; ++p) {
    EXPECT_GE(p->x, 5);
    EXPECT_LE(p->y, 470);
  }
  EXPECT_EQ(std::make_pair(trace.polls.back().x, trace.polls.back().y), std::make_pair(5, 470));
}

// ButtonHit reports the position without the hot spot's offset, so aiming the hot spot (4, 4) at
// (200, 100) must give 200 - 4 = 196 and 100 - 4 = 96.
TEST_F(HeadlessRunTest, GotoAimsTheHotSpot) {
  hotSpot = ScreenPoint{4, 4};
  EXPECT_EQ(Run("goto 200 100\nwait 2\n"), 0) << errors;
  EXPECT_EQ(std::make_pair(trace.polls.back().x, trace.polls.back().y), std::make_pair(196, 96));
}

// A position cannot go below 0, so with a hot spot at (4, 4) the aimed point cannot go below 4 on
// either axis: row 2 ends at 4, and so does column 2. In the last case the blanks around the line
// are cut from the message while those inside stay, and 0300 is read as decimal 300.
TEST_F(HeadlessRunTest, AGotoThatCannotArriveFailsNamingItsLine) {
  struct Case {
    std::optional<ScreenPoint> hotSpot;
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {ScreenPoint{4, 4}, "wait 2\ngoto 638 2\nwait 2\n",
       "test.script:2: goto 638 2: the hot spot cannot reach (638, 2); it stays at (638, 4)\n"},
      {ScreenPoint{4, 4}, "goto 2 300\n",
       "test.script:1: goto 2 300: the hot spot cannot reach (2, 300); it stays at (4, 300)\n"},
      // The line as written, blanks and all.
      {ScreenPoint{4, 4}, "  goto\t2  0300 \n",
       "test.script:1: goto\t2  0300: the hot spot cannot reach (2, 300); it stays at (4, 300)\n"},
  };
  for (const Case& c : cases) {
    trace = {};
    hotSpot = c.hotSpot;
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_EQ(errors, c.message);
    EXPECT_EQ(output, "") << "the run stops at once";
    // The stop does not arrive as HostClosed, so it passes by the program's catch and "bye" is
    // never printed.
    EXPECT_FALSE(trace.closed);
  }
}

TEST_F(HeadlessRunTest, ButtonsGoDownAndUpForThePollsBetween) {
  EXPECT_EQ(Run("click right\nwait 2\n"), 0);
  // "wait 2" alone would give one poll. The other two come from click itself, which holds the
  // button over a poll and lets another pass after releasing it.
  ASSERT_EQ(trace.polls.size(), 3u);
  EXPECT_EQ(trace.polls[0].right, 0);
  EXPECT_EQ(trace.polls[1].right, 1);
  EXPECT_EQ(trace.polls[2].right, 0);
  for (const Poll& p : trace.polls) EXPECT_EQ(p.left, 0);

  trace = {};
  EXPECT_EQ(Run("down left\nwait 6\nup left\nwait 4\n"), 0);
  std::vector<int> left;
  for (const Poll& p : trace.polls) left.push_back(p.left);
  // The button goes down at frame 1 and up at frame 7. The five polls sample it at frames 0, 2, 4,
  // 6 and 8, so the middle three see it down.
  EXPECT_EQ(left, (std::vector<int>{0, 1, 1, 1, 0}));
  // The program painted beside the hot spot while the button was down.
  EXPECT_EQ(trace.finalScreen.At(113, 153), 12);
}

TEST_F(HeadlessRunTest, KeysArriveAsTheKeyboardServiceReportsThem) {
  EXPECT_EQ(Run("key Alt-X\nkey F1\ntype aB \nkey Ctrl-A\nkey Shift-Tab\nwait 14\n"), 0);
  EXPECT_EQ(Keys(trace.polls), (std::vector<int>{keys::kAltX, keys::kF1, keys::kA, keys::kShiftB,
                                                 keys::kSpace, keys::kCtrlA, keys::kShiftTab}));
  EXPECT_EQ(errors, "");
}

// A line longer than the buffer holds goes in as the program reads it, and the line after
// it waits until the program has read it all, so that a key after it is not lost.
TEST_F(HeadlessRunTest, ATypedLineOfAnyLengthArrivesWhole) {
  std::string smileys;
  for (int i = 0; i < 20; ++i) smileys += "\u263A";
  struct Case {
    std::string script;
    std::vector<int> keys;
  };
  const std::vector<int> letters = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                    'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'};
  std::vector<int> lettersThenEscape = letters;
  lettersThenEscape.push_back(keys::kEscape);
  // Keys already in the buffer leave less room for the text.
  std::vector<int> digitsThenLetters = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
  digitsThenLetters.insert(digitsThenLetters.end(), letters.begin(), letters.end());
  digitsThenLetters.push_back(keys::kEscape);
  std::vector<int> smileysThenEscape(20, 1);  // a control code given by its glyph is one key
  smileysThenEscape.push_back(keys::kEscape);
  const Case cases[] = {
      {"type abcdefghijklmnopqrst\nkey Escape\nwait 2\n", lettersThenEscape},
      {"key 1\nkey 2\nkey 3\nkey 4\nkey 5\ntype 67890abcdefghijklmnopqrst\nkey Escape\nwait 2\n",
       digitsThenLetters},
      {"type " + smileys + "\nkey Escape\nwait 2\n", smileysThenEscape},
      // As the last line it is read all the same: the script ends once it has been.
      {"wait 2\ntype abcdefghijklmnopqrst\n", letters},
  };
  for (const Case& c : cases) {
    trace = {};
    EXPECT_EQ(Run(c.script), 0) << c.script;
    EXPECT_EQ(Keys(trace.polls), c.keys) << c.script;
    EXPECT_EQ(errors, "") << c.script;
  }
}

// Keys that come faster than the program reads them (a burst of lines in one retrace, or a
// text the program stops reading) are dropped by the full buffer, each line said with how
// many of its keys.
TEST_F(HeadlessRunTest, KeysBeyondAFullBufferAreDroppedWithAWarning) {
  // Sixteen `key` lines, then a one-character `type` (as the window's recorder writes a
  // character without a key name): a key press each, the last two dropped.
  std::string burst;
  for (int i = 0; i < 16; ++i) burst += "key a\n";
  EXPECT_EQ(Run(burst + "type \u263A\nwait 40\n"), 0);
  EXPECT_EQ(Keys(trace.polls), std::vector<int>(15, 'a'));
  EXPECT_EQ(errors,
            "test.script:16: warning: the keyboard buffer was full, 1 of 1 key dropped\n"
            "test.script:17: warning: the keyboard buffer was full, 1 of 1 key dropped\n");

  // A program that reads no keys: the text waits kTypePatience frames for room, then the
  // rest is pressed, and dropped, and the next line runs.
  std::string smileys;
  for (int i = 0; i < 20; ++i) smileys += "\u263A";
  for (const std::string& text : {std::string("abcdefghijklmnopqrst"), smileys}) {
    std::ostringstream out, err;
    std::uint64_t frames = 0;
    const int result = RunScript(
        [&](platform::Host& host) {
          for (;;) {
            host.WaitRetrace();
            frames = dynamic_cast<HeadlessHost&>(host).Frames();
          }
        },
        "type " + text + "\nwait 2\n", Options(), out, err);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(err.str(),
              "test.script:1: warning: the keyboard buffer was full, 5 of 20 keys dropped\n");
    EXPECT_EQ(frames, 1u + HeadlessHost::kTypePatience + 1) << "then the wait's frames";
  }
}

TEST_F(HeadlessRunTest, HoldAndReleaseSetTheShiftStateByte) {
  EXPECT_EQ(Run("hold LShift\nhold Alt\nwait 2\nrelease LShift\nhold RShift\nwait 2\n"
                "release alt\nhold ctrl\nrelease Ctrl\nwait 2\n"),
            0);
  std::vector<int> states;
  for (const Poll& p : trace.polls) states.push_back(p.shiftState);
  // Right Shift is bit 1, left Shift 2, Ctrl 4 and Alt 8: left Shift with Alt is 0x0A, right Shift
  // with Alt 0x09. Ctrl is held and released at the same retrace, so no poll sees it. Key names
  // match in either case.
  EXPECT_EQ(states, (std::vector<int>{0x0A, 0x09, 0x01}));
}

TEST_F(HeadlessRunTest, ExpectsThatHoldLetTheRunGoOn) {
  // These checks act at frame 1, when the program has drawn its screen and cursor and is in its
  // first poll. The fourth gives its corners in reverse order, which is accepted.
  EXPECT_EQ(Run("expect 0 0 1\n"
                "expect 0 0 639 150 1\n"
                "expect 120 160 8\n"  // the arrow's corner
                "expect 78 339 40 300 1\n"
                "expect 639 479 1\n"
                "wait 2\n"),
            0)
      << errors;
  EXPECT_EQ(errors, "");
}

TEST_F(HeadlessRunTest, AFailedExpectStopsTheRunAtOnce) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The message gives the frame where the check ran: 3 after "wait 2", 1 with no wait before it.
  // The rectangle is 80 by 40, or 3200 pixels. Bar 0 covers columns 0 to 38, so the other 41
  // columns hold colour 1: 41 * 40 = 1640, starting at column 39.
  const Case cases[] = {
      {"wait 2\nexpect 5 5 3\nwait 2\n",
       "test.script:2: expect failed: pixel (5, 5) expected colour 3, found 1 (frame 3)\n"},
      {"expect 0 300 79 339 0\n",
       "test.script:1: expect failed: rectangle (0, 300)-(79, 339) expected colour 0 in every "
       "pixel, found another in 1640 of 3200, the first at (39, 300): colour 1 (frame 1)\n"},
  };
  for (const Case& c : cases) {
    trace = {};
    EXPECT_EQ(Run(c.script), 1);
    EXPECT_EQ(errors, c.message);
    EXPECT_EQ(output, "") << "no report: the program did not go on";
    EXPECT_FALSE(trace.closed);
  }
}

TEST_F(HeadlessRunTest, EndingsAndTheirExitStatus) {
  struct Case {
    const char* script;
    int status;
    const char* errors;
    bool closed;  // the host ended the program (the script's end or quit)
  };
  const Case cases[] = {
      // The program leaves at the poll that reads Escape, at frame 2. Waits not run after
      // the end are no loss; input and expect lines are.
      {"key Escape\nwait 4\nwait 2\nkey a\n", 1, "test.script:4: not run: the program had ended\n",
       false},
      {"key Escape\nwait 4\nwait 2\nwait 7\n", 0, "", false},
      {"key Escape\nwait 4\nexpect 0 0 1\nwait 2\n", 1,
       "test.script:3: not run: the program had ended\n", false},
      {"key Escape\nwait 100\n", 0, "", false},
      // A click that has started counts as run.
      {"key Escape\nclick\nwait 2\nmove 1 1\n", 1,
       "test.script:4: not run: the program had ended\n", false},
      {"key Escape\nclick\nwait 2\n", 0, "", false},
      {"key Escape\ngoto 600 400\n", 0, "", false},
      {"wait 2\nquit\n", 0, "", true},
      {"quit\n# the end\nwait 2\n", 0, "", true},
      {"quit\n# the end\nwait 2\nhold Alt\n", 1,
       "test.script:4: not run: the program had ended at quit\n", true},
      {"# nothing to do\n\n", 0, "", true},
  };
  for (const Case& c : cases) {
    trace = {};
    EXPECT_EQ(Run(c.script), c.status) << c.script;
    EXPECT_EQ(errors, c.errors) << c.script;
    EXPECT_EQ(trace.closed, c.closed) << c.script;
    EXPECT_EQ(output, "bye\n") << c.script;
  }
}

// Keys queued at the retrace where the script ends reach the buffer, but the program never
// polls again to read them.
TEST_F(HeadlessRunTest, KeysWithNoRetraceAfterThemAreSaidWithAWarning) {
  struct Case {
    const char* script;
    const char* errors;
  };
  const Case cases[] = {
      {"wait 2\nkey Alt-X\n",
       "test.script:2: warning: the script ends before the program reads this key; a wait "
       "after it lets the program read it\n"},
      {"wait 2\nkey a\nmove 1 1\ntype bc\n# the end\n",
       "test.script:2: warning: the script ends before the program reads the 3 keys from this "
       "line on; a wait after them lets the program read them\n"},
      {"wait 2\ntype x\nquit\n",
       "test.script:2: warning: the script ends before the program reads this key; a wait "
       "after it lets the program read it\n"},
      {"key a\nwait 2\n", ""},
      {"key a\nwait 2\nhold Alt\n", ""},
  };
  for (const Case& c : cases) {
    trace = {};
    EXPECT_EQ(Run(c.script), 0) << c.script;
    EXPECT_EQ(errors, c.errors) << c.script;
    EXPECT_TRUE(trace.closed) << c.script;
  }
}

TEST_F(HeadlessRunTest, AProgramThatNeverWaitsLeavesTheWholeScriptUnrun) {
  std::ostringstream out, err;
  const int result = RunScript([](platform::Host& host) { host.PrintLine("done"); },
                               "# first\nwait 2\nkey a\n", Options(), out, err);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(err.str(), "test.script:3: not run: the program had ended\n");
  EXPECT_EQ(out.str(), "done\n");
}

TEST_F(HeadlessRunTest, AProgramThatIgnoresTheCloseIsClosedAgain) {
  int closes = 0;
  std::ostringstream out, err;
  const int result = RunScript(
      [&](platform::Host& host) {
        // Two waits a pass are needed because the first retrace still belongs to "wait 1"; the
        // close comes at the second. Later passes must be closed again, and swallowing the close
        // does not change the status.
        for (int i = 0; i < 3; ++i) {
          try {
            host.WaitRetrace();
            host.WaitRetrace();
          } catch (const platform::HostClosed&) {
            ++closes;
          }
        }
      },
      "wait 1\n", Options(), out, err);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(closes, 3);
}

// A file that cannot be opened gives an empty string, so callers check the size before indexing.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(HeadlessRunTest, AShotIsTheScreenAsA16ColourPng) {
  EXPECT_EQ(Run("wait 2\nshot sub/first.png\n"), 0) << errors;
  const auto path = scratch.Path() / "out" / "sub" / "first.png";
  ASSERT_TRUE(std::filesystem::exists(path));

  // Palette image (colour type 3) of 4 bits a pixel, as the header says.
  const std::string bytes = FileBytes(path);
  // A PNG starts with an 8-byte signature and a 4-byte chunk length, which puts the chunk type at
  // 12. Width and height take bytes 16 to 23, bit depth is byte 24 and colour type byte 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<int>(bytes[24]), 4) << "bit depth";
  EXPECT_EQ(static_cast<int>(bytes[25]), 3) << "colour type";

  IndexedImage image;
  std::vector<Rgb> palette;
  std::string error;
  ASSERT_TRUE(ReadPng(path, image, palette, error)) << error;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  ASSERT_EQ(palette.size(), 16u);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(palette[c], kVgaPalette[c]) << c;
  // Checked against literal numbers as well, since the loop above would agree with any mistake in
  // kVgaPalette itself.
  EXPECT_EQ(palette[6], (Rgb{170, 85, 0})) << "brown";
  // The shot was taken at the retrace where the script ended: the program's last screen.
  ASSERT_EQ(image.pixels.size(), trace.finalScreen.pixels.size());
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(image.At(x, y), trace.finalScreen.At(x, y)) << x << ", " << y;
    }
  }
  EXPECT_EQ(std::set<std::uint8_t>(image.pixels.begin(), image.pixels.end()).size(), 16u)
      << "every colour is on the screen, so the comparison covers them all";
}

TEST_F(HeadlessRunTest, AShotThatCannotBeWrittenStopsTheRun) {
  // The output folder itself is usable, so the run starts; the failure comes only when the shot
  // needs a folder where a file stands. Hence status 1 and not 2.
  std::filesystem::create_directories(scratch.Path() / "out");
  std::ofstream(scratch.Path() / "out" / "blocked") << "a file, not a folder";
  EXPECT_EQ(Run("wait 2\nshot blocked/a.png\nwait 2\n"), 1);
  // rfind from position 0 matches only at the start of the string, so this checks the beginning of
  // the message.
  EXPECT_EQ(errors.rfind("test.script:2: cannot write ", 0), 0u) << errors;
  EXPECT_EQ(output, "");
}

TEST_F(HeadlessRunTest, OutputsThatFailHalfWayLeaveTheEarlierFiles) {
  std::filesystem::create_directories(scratch.Path() / "out");
  std::ofstream(scratch.Path() / "out" / "a.png") << "earlier";
  std::ofstream(GifPath()) << "earlier";
  recordGif = true;
  {
    // The limit covers the shot and the recording, and both failures must be reported. It is
    // confined to this block, apart from the reading back below.
    testing::FileSizeLimit full(300);  // the header fits; the pictures do not
    EXPECT_EQ(Run("wait 2\nshot a.png\nwait 2\n"), 1);
  }
  EXPECT_EQ(errors.rfind("test.script:2: cannot write ", 0), 0u) << errors;
  EXPECT_NE(errors.find("cannot write the recording"), std::string::npos) << errors;
  for (const auto& path : {scratch.Path() / "out" / "a.png", GifPath()}) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier") << path;
  }
  EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"out", "out/a.png", "run.gif"}))
      << "no temporary file is left";
}

TEST_F(HeadlessRunTest, OutputPlacesAreCheckedBeforeAnythingRuns) {
  std::ofstream(scratch.Path() / "plain") << "a file";
  struct Case {
    std::filesystem::path out;
    std::filesystem::path gif;
    std::string message;
  };
  const Case cases[] = {
      {"", "", "--out : cannot write screenshots there: no folder name given"},
      {scratch.Path() / "plain" / "shots", "",
       "cannot write screenshots there: " + (scratch.Path() / "plain").string() +
           " is not a folder"},
      {scratch.Path() / "plain", "", "the output folder is a file"},
      // Folders of pseudo file systems, which take no new files whatever their permissions
      // say, and folders to be made inside one.
      {"/proc/self/fd", "", "--out /proc/self/fd: cannot write screenshots there: "},
      {"/dev/fd/shots", "", "--out /dev/fd/shots: cannot write screenshots there: "},
      {"/sys/kernel", "", "--out /sys/kernel: cannot write screenshots there: "},
      {scratch.Path() / "out", scratch.Path() / "no" / "run.gif",
       "run.gif: cannot write the recording: the folder " + (scratch.Path() / "no").string() +
           " does not exist"},
  };
  for (const Case& c : cases) {
    outDir = c.out;
    recordGif = !c.gif.empty();
    gifPath = c.gif;
    trace = {};
    EXPECT_EQ(Run("wait 2\nshot a.png\n"), 2) << c.out;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(trace.started) << c.out;
  }
  if (geteuid() != 0) {  // permissions do not hold back the superuser
    const auto locked = scratch.Path() / "locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    outDir = locked / "shots";
    recordGif = false;
    trace = {};
    EXPECT_EQ(Run("wait 2\nshot a.png\n"), 2);
    EXPECT_NE(errors.find("Permission denied"), std::string::npos) << errors;
    EXPECT_FALSE(trace.started);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  }
  EXPECT_EQ(scratch.Files(), std::vector<std::string>{"plain"});
}

TEST_F(HeadlessRunTest, TheRecordingMergesStillFramesAndKeepsRealTime) {
  recordGif = true;
  EXPECT_EQ(Run("wait 10\ndown left\nwait 4\nup left\nwait 10\n"), 0) << errors;
  const testing::GifFile gif = testing::ReadGif(GifPath());
  ASSERT_TRUE(gif.ok);
  // The screen changed once: when the program painted its block, seen at frame 15.
  ASSERT_EQ(gif.images.size(), 2u);
  EXPECT_EQ(gif.images[0].delay, 23) << "14 frames, 23.33 cs";
  // Rounding follows the running total, not the single image: the second image lasts 42 - 23 = 19,
  // although its 11 frames, 18.33 cs, would round to 18 and lose time.
  EXPECT_EQ(gif.TotalDelay(), 42) << "25 frames, 41.67 cs";
  const auto& change = gif.images[1];
  // The block spans 8 to 5 pixels up and left of the hot spot at (120, 160): columns 112 to 115,
  // rows 152 to 155. Only this changed area is stored.
  EXPECT_EQ(std::make_tuple(change.left, change.top, change.width, change.height),
            std::make_tuple(112, 152, 4, 4));
  EXPECT_EQ(gif.Composite(2).pixels, trace.finalScreen.pixels);
}

TEST_F(HeadlessRunTest, TheRecordingIsKeptWhenAnExpectFails) {
  recordGif = true;
  // Pixel (0, 0) has the background's colour 1, so the check fails at frame 5. The recording must
  // still be finished as a readable file that includes that frame.
  EXPECT_EQ(Run("wait 4\nexpect 0 0 5\n"), 1);
  const testing::GifFile gif = testing::ReadGif(GifPath());
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.TotalDelay(), 8) << "5 frames, 8.33 cs";
}

}  // namespace
}  // namespace tesseral::hosts
