// RunFromCommandLine in a web page: no command line, the program runs in the page.
#include "tesseral/app.h"
#include "tesseral/hosts/browser/browser_run.h"

namespace tesseral::hosts {

int RunFromCommandLine(const Program& program, int, char**, const AppOptions& options) {
  // The page's title is the program's: its own, or the one its page was made with.
  RunInPage(program, !options.title.empty() ? options.title : options.name);
}

}  // namespace tesseral::hosts
