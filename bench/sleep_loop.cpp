// sleep_loop: the baseline of the idle window's processor time, a loop that does nothing but
// sleep to each 1/60 s deadline, as a host that woke for every frame would at the least.
#include <time.h>

#include <cerrno>
#include <cstdint>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  for (std::int64_t frame = 1;; ++frame) {
    const std::int64_t due = ns + frame * 1'000'000'000 / 60;
    const timespec deadline{static_cast<time_t>(due / 1'000'000'000),
                            static_cast<long>(due % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
}
