#include "hosts/browser/browser_run.h"

#include "hosts/browser/browser_host.h"

namespace tesseral::hosts {

void RunInBrowser(const std::function<void(platform::Host&)>& program) {
  BrowserHost host;
  program(host);
}

}  // namespace tesseral::hosts
