// The in-memory machine with the window host's way to the mouse driver: desktop input is
// handed to a WindowInput, whose motion reaches the driver just before the program's calls.
#pragma once

#include "hosts/memory_host.h"
#include "hosts/window_input.h"

namespace tesseral::testing {

class FedHost : public hosts::MemoryHost {
 public:
  platform::MouseDriver& Mouse() override {
    input.BeforeDriverCall(PcMachine::Mouse());
    return PcMachine::Mouse();
  }
  hosts::WindowInput input;
};

}  // namespace tesseral::testing
