#include "tesseral/hosts/sdl/end_signals.h"

#include <array>
#include <csignal>

#include "tesseral/hosts/files/atomic_file.h"

namespace tesseral::hosts {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t caught = 0;
std::array<struct sigaction, kSignals.size()> earlier{};
std::array<bool, kSignals.size()> installed{};

extern "C" void NoteEndSignal(int signal) {
  if (caught != 0) RemoveTemporariesAndRaise(signal);
  caught = signal;
}

}  // namespace

EndSignals::EndSignals() {
  caught = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    installed[i] = false;
    if (sigaction(kSignals[i], nullptr, &earlier[i]) != 0 || earlier[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    installed[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed[i]) sigaction(kSignals[i], &earlier[i], nullptr);
  }
}

int EndSignals::Caught() {
  return caught;
}

}  // namespace tesseral::hosts
