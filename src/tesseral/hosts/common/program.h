// The program a host runs: it is given the machine and returns when it ends.
#pragma once

#include <functional>

#include "tesseral/platform/host.h"

namespace tesseral::hosts {

// It may leave by letting platform::HostClosed pass: the host's entry catches it.
using Program = std::function<void(platform::Host&)>;

}  // namespace tesseral::hosts
