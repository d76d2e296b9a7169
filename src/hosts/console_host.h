// The plain console host: the demo without a window or a script. Lines go to standard
// output; there is no input, so the session ends at the first retrace.
#pragma once

#include "platform/pc_machine.h"

namespace tesseral::hosts {

class ConsoleHost : public platform::PcMachine {
 public:
  void PrintLine(std::string_view line) override;
  void WaitRetrace() override { throw platform::HostClosed(); }
};

}  // namespace tesseral::hosts
