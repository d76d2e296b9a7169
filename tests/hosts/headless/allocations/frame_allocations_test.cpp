// The headless path allocates nothing per frame: a run of many frames allocates as often as
// one of few; a script's memory grows by a small constant a line; a script too large for
// the memory is refused. Every allocation of this program goes through the counting
// functions below, which also keep the bytes in use, their peak, and a limit.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "demo/program.h"
#include "tesseral/hosts/headless/headless_host.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/headless/script.h"

namespace {

std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> inUse{0};  // bytes
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{SIZE_MAX};  // bytes in use beyond which an allocation fails

void* Allocate(std::size_t size, std::size_t alignment) {
  ++allocations;
  if (size == 0) size = 1;
  if (size > limit || inUse + size > limit) throw std::bad_alloc();
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = inUse += malloc_usable_size(p);
  if (now > peak) peak = now;
  return p;
}

void Free(void* p) {
  if (p == nullptr) return;
  inUse -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Free(p);
}

namespace tesseral::hosts {
namespace {

// Allocations while the demo runs a parsed script headless, from the host's creation to
// the program's end.
std::size_t AllocationsOfRun(const std::string& text) {
  Script script;
  EXPECT_TRUE(ParseScript(text, "s", script).empty());
  std::ostringstream out, err;
  const std::size_t before = allocations;
  {
    HeadlessHost host(script, out, err);
    try {
      demo::RunProgram(host);
    } catch (const platform::HostClosed&) {
    }
  }
  return allocations - before;
}

std::string Repeated(const std::string& lines, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += lines;
  return text;
}

TEST(FrameAllocations, NonePerFrameWhileWaitingOrMovingTheMouse) {
  struct Case {
    const char* what;
    std::string shorter, longer;
  };
  const Case cases[] = {
      {"the idle launch screen", "wait 100\n", "wait 1000\n"},
      {"the mouse moving every frame", Repeated("move 3 1\nwait 1\nmove -3 -1\nwait 1\n", 50),
       Repeated("move 3 1\nwait 1\nmove -3 -1\nwait 1\n", 500)},
      // One key a poll, as many as the launch screen reads.
      {"a key every poll", Repeated("key Left\nwait 2\n", 50), Repeated("key Left\nwait 2\n", 500)},
  };
  for (const Case& c : cases) {
    const std::size_t shorter = AllocationsOfRun(c.shorter);
    EXPECT_GT(shorter, 0u) << c.what << ": the count sees the program's start";
    EXPECT_EQ(AllocationsOfRun(c.longer), shorter) << c.what;
  }
}

// The mouse moving every frame, eight bytes of text a line.
std::string MouseLines(int lines) {
  return Repeated("move 3 1\nwait 1\nmove -3 -1\nwait 1\n", lines / 4);
}

// Read from a stream as standard input is, a long script costs its compact steps (8 bytes)
// and no copy of its text: at most 10 bytes a line at the peak, so that a 64 MiB script of
// the shortest lines stays under 100 MB.
TEST(ScriptMemory, ALongScriptCostsLittleMoreThanItsStepsALine) {
  constexpr int kLines = 400000;
  std::istringstream in(MouseLines(kLines));
  Script script;
  const std::size_t before = inUse;
  peak = inUse.load();
  ASSERT_TRUE(ReadScript("-", in, script).empty());
  const std::size_t grown = peak - before;
  EXPECT_EQ(script.steps.size(), static_cast<std::size_t>(kLines));
  EXPECT_LE(grown, 10u * kLines) << grown / kLines << " bytes a line";
}

// A script too large for the memory is refused with a message, and nothing runs.
TEST(ScriptMemory, AScriptTooLargeForTheMemoryIsRefused) {
  std::istringstream in(MouseLines(400000));
  std::ostringstream out, err;
  bool ran = false;
  HeadlessOptions options;
  limit = inUse + 1024 * 1024;
  const int status = RunScriptFile([&ran](platform::Host&) { ran = true; }, options, in, out, err);
  limit = SIZE_MAX;
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(err.str(), "<stdin>: cannot be run: there is not enough memory for the script\n");
}

}  // namespace
}  // namespace tesseral::hosts
