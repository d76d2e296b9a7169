// The executable's side: finds the window module beside itself and calls it.
#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <system_error>

#include "window_module.h"

#ifndef TESSERAL_WINDOW_MODULE
#error "TESSERAL_WINDOW_MODULE names the window module's file"
#endif

namespace tesseral::apps {

int RunInWindowModule(const hosts::Program& program, const hosts::WindowOptions& options,
                      std::ostream& err) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path module =
      (ec ? std::filesystem::path(".") : self.parent_path()) / TESSERAL_WINDOW_MODULE;
  // Loaded for the rest of the process: SDL may leave handlers and threads behind.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto entry =
      handle == nullptr ? nullptr : reinterpret_cast<WindowEntry>(dlsym(handle, kWindowEntry));
  if (entry == nullptr) {
    const char* why = dlerror();
    err << options.programName
        << ": the window host cannot be loaded: " << (why != nullptr ? why : module.c_str())
        << '\n';
    return 2;
  }
  const WindowCall call{TESSERAL_VERSION, &program, &options, &err};
  return entry(&call);
}

}  // namespace tesseral::apps
