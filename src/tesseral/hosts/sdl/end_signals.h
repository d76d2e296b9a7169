// SIGINT, SIGTERM and SIGHUP as a request to end the session, as closing the window is:
// the handlers only note the signal, and the host ends the session at its next retrace. A
// second one while the session is ending ends the process at once, by the signal (with the
// temporary files of AtomicFile removed), and so do SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM
// at the first. SIGPIPE and SIGXFSZ are ignored, so a write that cannot go on fails as an
// error instead of ending the process with a temporary file left.
#pragma once

namespace tesseral::hosts {

class EndSignals {
 public:
  // Installs the handlers; the destructor puts the earlier ones back. A signal that the
  // process was started to ignore (nohup) stays ignored.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked for the end, or 0.
  static int Caught();
};

}  // namespace tesseral::hosts
