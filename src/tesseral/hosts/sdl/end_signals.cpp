#include "tesseral/hosts/sdl/end_signals.h"

#include <array>
#include <csignal>

#include "tesseral/hosts/files/atomic_file.h"

namespace tesseral::hosts {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void NoteEndSignal(int signal) {
  if (caught != 0) RemoveTemporariesAndRaise(signal);
  caught = signal;
}

extern "C" void EndAtOnce(int signal) {
  RemoveTemporariesAndRaise(signal);
}

// What each signal does while a window is open: the end requests end the session, the other
// signals that end a process end it at once without leaving a temporary file, and a reader
// gone or the file size limit make the write fail instead of ending the process.
struct SignalUse {
  int signal;
  void (*handler)(int);
};
const std::array<SignalUse, 9> kSignals = {{{SIGINT, NoteEndSignal},
                                            {SIGTERM, NoteEndSignal},
                                            {SIGHUP, NoteEndSignal},
                                            {SIGQUIT, EndAtOnce},
                                            {SIGUSR1, EndAtOnce},
                                            {SIGUSR2, EndAtOnce},
                                            {SIGALRM, EndAtOnce},
                                            {SIGPIPE, SIG_IGN},
                                            {SIGXFSZ, SIG_IGN}}};
std::array<struct sigaction, kSignals.size()> earlier{};
std::array<bool, kSignals.size()> installed{};

}  // namespace

EndSignals::EndSignals() {
  caught = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    installed[i] = false;
    if (sigaction(kSignals[i].signal, nullptr, &earlier[i]) != 0 ||
        earlier[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = kSignals[i].handler;
    sigemptyset(&action.sa_mask);
    installed[i] = sigaction(kSignals[i].signal, &action, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed[i]) sigaction(kSignals[i].signal, &earlier[i], nullptr);
  }
}

int EndSignals::Caught() {
  return caught;
}

}  // namespace tesseral::hosts
