// What the demo says of itself to the command line every program has.
#pragma once

#include "tesseral/hosts/command_line/app_options.h"

#ifndef TESSERAL_VERSION
#define TESSERAL_VERSION "unknown"
#endif

namespace tesseral::apps {

inline hosts::AppOptions DemoOptions() {
  return {.name = "tesseral-demo",
          .title = "TESSERAL",
          .description = "The demonstration program of the TESSERAL toolkit.",
          .version = TESSERAL_VERSION,
          .helpName = "the demo"};
}

}  // namespace tesseral::apps
