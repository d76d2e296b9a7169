// What a program says of itself to its command line (RunFromCommandLine of tesseral/app.h,
// and RunCommandLine).
#pragma once

#include <string>

namespace tesseral::hosts {

struct AppOptions {
  // In messages, --help and --version; empty: the program file's name.
  std::string name{};
  // The window's and the web page's title; empty: the name.
  std::string title{};
  // The first line of --help; empty: the title.
  std::string description{};
  // What --version prints after the name; empty: the toolkit's version.
  std::string version{};
  // How the help's sentences speak of the program; empty: "the program".
  std::string helpName{};
};

}  // namespace tesseral::hosts
