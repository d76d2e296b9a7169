/*
 * Passes each line to the base machine, then writes and flushes it to standard output.
 */
#include "hosts/console_host.h"

#include <cstdio>

namespace tesseral::hosts {

void ConsoleHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace tesseral::hosts
