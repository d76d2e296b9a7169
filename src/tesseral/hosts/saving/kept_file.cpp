#include "tesseral/hosts/saving/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tesseral::hosts {

bool KeptFile::Read(std::string& contents, std::string& error, std::size_t limit) {
  contents.clear();
  // Not blocking on a pipe, which is refused below.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      error = std::strerror(errno);
      return false;
    }
    read_ = true;
    version_ = {};
    return true;
  }
  // The file as it was before the read: one written into meanwhile is another's version.
  const FileVersion found = VersionOfDescriptor(fd);
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    ok = false;
    error = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    ok = false;
    error = "it is not a regular file";
  } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
    ok = false;
    error = "it is larger than " + std::to_string(limit) + " bytes";
  }
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = false;
      error = std::strerror(errno);
    } else if (got == 0) {
      break;
    } else if (contents.size() + static_cast<std::size_t>(got) > limit) {
      ok = false;  // grown while read
      error = "it is larger than " + std::to_string(limit) + " bytes";
    } else {
      contents.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  if (!ok) {
    contents.clear();
    return false;
  }
  read_ = true;
  version_ = found;
  return true;
}

bool KeptFile::Save(std::string_view contents, std::string& error) {
  // Without a Read, the file as it is now is the one replaced: the check then guards
  // against a change made while this save is written.
  const FileVersion expected = read_ ? version_ : VersionOf(path_);
  AtomicFile file;
  if (!file.Open(path_, error)) return false;
  file.Stream().write(contents.data(), static_cast<std::streamsize>(contents.size()));
  FileVersion after;
  if (!file.Commit(error, expected, after)) return false;
  read_ = true;
  version_ = after;
  return true;
}

bool SavedFilesLast() {
#ifdef __EMSCRIPTEN__
  return false;  // the page's memory file system, gone at a reload
#else
  return true;
#endif
}

}  // namespace tesseral::hosts
