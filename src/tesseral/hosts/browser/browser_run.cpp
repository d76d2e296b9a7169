#include "tesseral/hosts/browser/browser_run.h"

#include <utility>

#include "tesseral/hosts/browser/browser_host.h"
#include "tesseral/hosts/browser/browser_page.h"
#include "tesseral/platform/host.h"

namespace tesseral::hosts {

void RunInBrowser(const Program& program, HotSpotProbe hotSpot) {
  BrowserHost host(std::move(hotSpot));
  try {
    program(host);
  } catch (const platform::HostClosed&) {
    // A program may leave by letting the host's end of the session pass.
  }
}

void RunInPage(const Program& program, std::string_view title) {
  if (!title.empty()) page::SetTitle(title);
  for (;;) {
    page::RunStarted();
    RunInBrowser(program);
    page::AwaitNextRun();
  }
}

}  // namespace tesseral::hosts
