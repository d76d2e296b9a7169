// A program in a desktop window: the options of the window host and its entry.
#pragma once

#include <iosfwd>

#include "tesseral/hosts/common/program.h"
// WindowOptions, beside the window-host kit; programs that include this header have it too.
#include "tesseral/hosts/window/window_options.h"

namespace tesseral::hosts {

// The exit status when the display was lost during the session (the X server gone, the
// window killed or destroyed from outside), the session still ended as by eXit; or while
// the window was opening, the program not run.
inline constexpr int kDisplayLost = 3;

// Runs the program in a window until it ends: as the program ends, or as the window is
// closed or SIGINT, SIGTERM or SIGHUP arrives, each ending it as its own eXit does (the
// report, the recording completed). Returns the exit status: 0; 2 with a message on `err`
// when the recording's place cannot be written (checked before the window opens) or no
// window can be opened (no display); kDisplayLost with a message when the display was lost
// (during the session, or while the window opened: then with no report, as nothing ran);
// 1 when the recording could not be completed.
int RunInWindow(const Program& program, const WindowOptions& options, std::ostream& err);

}  // namespace tesseral::hosts
