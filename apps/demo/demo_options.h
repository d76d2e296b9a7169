// What the demo says of itself to the command line every program has.
#pragma once

#include "tesseral/hosts/command_line/app_options.h"

namespace tesseral::apps {

inline hosts::AppOptions DemoOptions() {
  return {.name = "tesseral-demo",
          .title = "TESSERAL",
          .description = "The demonstration program of the TESSERAL toolkit.",
          .helpName = "the demo"};
}

}  // namespace tesseral::apps
