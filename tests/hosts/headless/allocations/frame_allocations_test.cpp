// The headless path allocates nothing per frame: a run of many frames allocates as often as
// one of few. Every allocation of this program goes through the counting functions below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "demo/program.h"
#include "tesseral/hosts/headless/headless_host.h"
#include "tesseral/hosts/headless/script.h"

namespace {

std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  ++allocations;
  if (size == 0) size = 1;
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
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

}  // namespace
}  // namespace tesseral::hosts
