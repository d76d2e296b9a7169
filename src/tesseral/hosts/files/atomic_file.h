// The outputs' places: what may take a file, which names are the same file, and which are
// standard output or error. The file itself, put in place only when complete, is AtomicFile
// (tesseral/hosts/saving/replaced_file.h, included here).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "tesseral/hosts/saving/replaced_file.h"

namespace tesseral::hosts {

// Why files could not be made in `folder`, or "": it is empty, a file, the nearest part of
// it that exists is not a folder that takes new entries, the missing parts cannot be made,
// or no regular file can be made in it (a pseudo file system's folder). The missing parts
// and a file in the folder are made and removed again to find out; the parts are made for
// good when needed.
std::string OutputFolderProblem(const std::filesystem::path& folder);

// Whether paths a name the same file as one path b: the same file where both exist, else the
// same place once links and `..` of the parts that exist are resolved. What it asks of b is
// asked once, for many paths a.
class SameFileAs {
 public:
  explicit SameFileAs(const std::filesystem::path& b);
  bool operator()(const std::filesystem::path& a) const;

 private:
  bool exists_ = false;  // b's device and inode, where it exists
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool placed_ = false;  // b's place with the links of its existing parts resolved
  std::filesystem::path place_;
};
// Whether `path` names the file that the open descriptor is (other than /dev/null, where
// any number of writers may go).
bool IsFileOfDescriptor(const std::filesystem::path& path, int descriptor);
// Why an output may not go to `path`, or "": it is standard output (which carries the report)
// or standard error (which carries the messages), of those among `descriptors`; other
// descriptors are not looked at.
std::string StandardStreamClash(const std::filesystem::path& path,
                                std::span<const int> descriptors);
// The first part of `name` (relative) inside `folder` that is a symbolic link, which could
// lead out of the folder, as a path relative to the folder; empty when there is none.
std::filesystem::path LinkInside(const std::filesystem::path& folder,
                                 const std::filesystem::path& name);

}  // namespace tesseral::hosts
