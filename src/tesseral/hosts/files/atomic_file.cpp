#include "tesseral/hosts/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace tesseral::hosts {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Why no regular file can be made in `folder` (which exists), or "": a folder of a pseudo
// file system (/proc, /sys, /dev/fd) passes every check of permissions and refuses a file
// only when it is made, so one is made there and removed at once.
std::string NewFileProblem(const fs::path& folder) {
  static std::atomic<unsigned> made{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path probe =
        folder / (".tesseral-probe-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "it takes no new files: " + Reason(errno);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    ::unlink(probe.c_str());
    return regular ? std::string() : "a file made in it is not a regular file";
  }
  return {};  // every name taken: a file that cannot be written says why when it is
}

}  // namespace

std::string OutputFolderProblem(const fs::path& folder) {
  if (folder.empty()) return "no folder name given";
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return "the output folder is a file";
  const fs::path whole = fs::absolute(folder, ec);
  fs::path existing = whole;
  std::vector<fs::path> missing;
  while (!fs::exists(existing, ec) && existing.has_relative_path()) {
    missing.push_back(existing);
    existing = existing.parent_path();
  }
  if (!fs::is_directory(existing, ec)) return existing.string() + " is not a folder";
  if (access(existing.c_str(), W_OK | X_OK) != 0) {
    return (existing == whole ? std::string() : existing.string() + ": ") + Reason(errno);
  }
  // Some folders take no new entries whatever their permissions say (/proc): the missing
  // parts are made, and removed again, to be sure they can be.
  std::string problem;
  std::size_t made = 0;
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
    if (::mkdir(part->c_str(), 0777) != 0) {
      problem = part->string() + " cannot be made: " + Reason(errno);
      break;
    }
    ++made;
  }
  if (problem.empty()) problem = NewFileProblem(whole);
  for (std::size_t i = missing.size() - made; i < missing.size(); ++i) ::rmdir(missing[i].c_str());
  return problem;
}

SameFileAs::SameFileAs(const fs::path& b) {
  if (b.empty()) return;  // names no file
  struct stat info {};
  if (::stat(b.c_str(), &info) == 0) {
    exists_ = true;
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  std::error_code ec;
  place_ = fs::weakly_canonical(fs::absolute(b, ec), ec);
  placed_ = !ec;
}

bool SameFileAs::operator()(const fs::path& a) const {
  struct stat info {};
  const bool exists = ::stat(a.c_str(), &info) == 0;
  if (exists && exists_) {
    // Two files that exist are the same file, or have different places.
    return info.st_dev == device_ && info.st_ino == inode_;
  }
  if (!placed_) return false;
  std::error_code ec;
  const fs::path place = fs::weakly_canonical(fs::absolute(a, ec), ec);
  return !ec && place == place_;
}

bool IsFileOfDescriptor(const fs::path& path, int descriptor) {
  struct stat open {};
  struct stat named {};
  struct stat null {};
  if (fstat(descriptor, &open) != 0 || stat(path.c_str(), &named) != 0) return false;
  if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) return false;
  return !(S_ISCHR(named.st_mode) && stat("/dev/null", &null) == 0 &&
           null.st_rdev == named.st_rdev);
}

std::string StandardStreamClash(const fs::path& path, std::span<const int> descriptors) {
  for (const int descriptor : descriptors) {
    if (descriptor != 1 && descriptor != 2) continue;
    if (IsFileOfDescriptor(path, descriptor)) {
      return descriptor == 2 ? "it is standard error, which carries the messages"
                             : "it is standard output, which carries the report";
    }
  }
  return {};
}

fs::path LinkInside(const fs::path& folder, const fs::path& name) {
  fs::path part;
  for (const fs::path& piece : name) {
    part /= piece;
    struct stat info {};
    if (lstat((folder / part).c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return part;
  }
  return {};
}

}  // namespace tesseral::hosts
