// The module's side: built into the window module only.
#include "window_module.h"

#include <cstring>
#include <ostream>

#ifndef TESSERAL_VERSION
#error "TESSERAL_VERSION is the version the executable must have"
#endif

// C linkage keeps the name unmangled, so that dlsym finds it by kWindowEntry.
extern "C" __attribute__((visibility("default"))) int tesseral_demo_run_in_window(
    const tesseral::apps::WindowCall* call) {
  // Compares the text, as each binary has its own copy of the string, and comes before the program
  // is run.
  if (std::strcmp(call->version, TESSERAL_VERSION) != 0) {
    *call->err << call->options->programName << ": the window module is of version "
               << TESSERAL_VERSION << ", the program of version " << call->version << '\n';
    return 2;
  }
  return tesseral::hosts::RunInWindow(*call->program, *call->options, *call->err);
}
