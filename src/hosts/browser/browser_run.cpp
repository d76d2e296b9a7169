/*
 * Owns the browser host for one run: built before the program, destroyed after it.
 */
#include "hosts/browser/browser_run.h"

#include <utility>

#include "hosts/browser/browser_host.h"

namespace tesseral::hosts {

void RunInBrowser(const std::function<void(platform::Host&)>& program, HotSpotProbe hotSpot) {
  BrowserHost host(std::move(hotSpot));
  program(host);
}

}  // namespace tesseral::hosts
