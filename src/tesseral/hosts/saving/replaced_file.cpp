#include "tesseral/hosts/saving/replaced_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <streambuf>
#include <system_error>

namespace tesseral::hosts {

namespace fs = std::filesystem;

namespace {

// The temporary files open now, for the signal handlers: fixed storage, since a handler may
// neither allocate nor lock. An entry is 0 free, 1 being filled in, 2 ready.
constexpr std::size_t kMaxTemporaries = 16;
constexpr std::size_t kMaxPathBytes = 4096;
struct TemporaryEntry {
  std::atomic<int> state{0};
  std::array<char, kMaxPathBytes> path{};
};
std::array<TemporaryEntry, kMaxTemporaries> temporaries;

int Register(const fs::path& path) {
  const std::string& text = path.native();
  if (text.size() >= kMaxPathBytes) return -1;
  for (std::size_t i = 0; i < kMaxTemporaries; ++i) {
    int expected = 0;
    if (!temporaries[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(temporaries[i].path.data(), text.c_str(), text.size() + 1);
    temporaries[i].state.store(2);
    return static_cast<int>(i);
  }
  return -1;  // too many at once: left behind if a signal ends the process now
}

void Unregister(int entry) {
  if (entry >= 0) temporaries[static_cast<std::size_t>(entry)].state.store(0);
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
  RemoveTemporariesAndRaise(signal);
}

std::string Reason(int error) {
  return std::strerror(error);
}

// The file a symbolic link names, also one not made yet (so that a save makes it there and
// the link stays); other paths as they are. A loop of links is left to the open to refuse.
fs::path Resolved(const fs::path& target) {
  std::error_code ec;
  fs::path resolved = target;
  for (int links = 0; links < 40 && fs::is_symlink(resolved, ec); ++links) {
    const fs::path named = fs::read_symlink(resolved, ec);
    if (ec) return target;
    resolved = named.is_absolute() ? named : resolved.parent_path() / named;
  }
  if (resolved == target) return target;
  const fs::path canonical = fs::weakly_canonical(resolved, ec);
  return ec ? resolved : canonical;
}

FileVersion VersionOfStat(const struct stat& info) {
  return {.exists = true,
          .device = static_cast<std::uint64_t>(info.st_dev),
          .inode = static_cast<std::uint64_t>(info.st_ino),
          .size = static_cast<std::uint64_t>(info.st_size),
          .modified = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec,
          .changed = std::int64_t{info.st_ctim.tv_sec} * 1000000000 + info.st_ctim.tv_nsec};
}

// What became of the file since `expected`, or "" when it is still that file.
std::string ChangeSince(const FileVersion& expected, const FileVersion& now) {
  if (now == expected) return {};
  if (!expected.exists) return "another program has made it since it was read";
  if (!now.exists) return "another program has removed it since it was read";
  return "another program has changed it since it was read";
}

// The folder open for syncing its entries and for the lock that makes a check and a rename
// one step among the programs that save there; closed (and unlocked) by the destructor.
class Folder {
 public:
  explicit Folder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  void Lock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  // The rename made lasting; a file system that cannot sync a folder has nothing to do.
  void Sync() {
    if (fd_ >= 0) ::fsync(fd_);
  }

 private:
  int fd_;
};

}  // namespace

FileVersion VersionOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return VersionOfStat(info);
}

FileVersion VersionOfDescriptor(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return {};
  return VersionOfStat(info);
}

// The file as a stream buffer without buffering of its own: stdio buffers.
// The first failure's reason is kept, since errno has changed by the time of Commit.
class AtomicFile::StdioBuffer : public std::streambuf {
 public:
  StdioBuffer(std::FILE* file, int& failure) : file_(file), failure_(failure) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    if (std::fputc(c, file_) != EOF) return c;
    Failed();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    errno = 0;
    const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
    if (written < static_cast<std::size_t>(n)) Failed();
    return static_cast<std::streamsize>(written);
  }
  int sync() override {
    errno = 0;
    if (std::fflush(file_) == 0) return 0;
    Failed();
    return -1;
  }

 private:
  void Failed() {
    if (failure_ == 0) failure_ = errno;
  }

  std::FILE* file_;
  int& failure_;
};

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile() {
  Discard();
}

bool AtomicFile::Open(const fs::path& target, std::string& error) {
  Discard();
  if (target.empty()) {
    error = "no file name given";
    return false;
  }
  target_ = Resolved(target);
  struct stat earlier {};
  const bool exists = ::stat(target_.c_str(), &earlier) == 0;
  if (exists && S_ISDIR(earlier.st_mode)) {
    error = "it is a folder";
    return false;
  }
  if (exists && !S_ISREG(earlier.st_mode)) {
    // A device or a pipe: written as it is, since it cannot be replaced.
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) {
      error = Reason(errno);
      return false;
    }
    direct_ = true;
    writing_ = target_;
    return true;
  }
  if (exists && earlier.st_nlink > 1) {
    error = "it is one file under " + std::to_string(earlier.st_nlink) +
            " names (hard links), which a new file in its place would part";
    return false;
  }

  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::error_code ec;
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (!fs::exists(folderStatus)) {
    error = "the folder " + folder.string() + " does not exist";
    return false;
  }
  if (!fs::is_directory(folderStatus)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  static std::atomic<unsigned> made{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Appended piece by piece: GCC 12 finds a false overlap (-Wrestrict) in "." + string.
    std::string name = ".";
    name += target_.filename().string();
    name += ".tmp-";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(made++);
    writing_ = folder / name;
    // 0666 so that the umask gives the file the permissions any new file gets. A name that
    // is taken, by a file or by a link, is passed over.
    fd = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Reason(errno);
    writing_.clear();
    return false;
  }
  // A file that replaces an earlier one keeps its permissions (a private file stays private)
  // and, where the process may give it, its owner; set before anything is written.
  if (exists) {
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0) {
      // Not permitted to this process: the file is its own, as a new file would be.
    }
    ::fchmod(fd, earlier.st_mode & 0777);
  }
  registered_ = Register(writing_);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error = Reason(errno);
    ::close(fd);
    Discard();
    return false;
  }
  direct_ = false;
  return true;
}

std::ostream& AtomicFile::Stream() {
  if (!stream_) {
    buffer_ = std::make_unique<StdioBuffer>(file_, writeError_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    if (file_ == nullptr) stream_->setstate(std::ios::badbit);
  }
  return *stream_;
}

bool AtomicFile::Commit(std::string& error) {
  return Finish(error, nullptr, nullptr);
}

bool AtomicFile::Commit(std::string& error, const FileVersion& expected, FileVersion& after) {
  return Finish(error, &expected, &after);
}

bool AtomicFile::Finish(std::string& error, const FileVersion* expected, FileVersion* after) {
  if (file_ == nullptr) {
    error = "the file was not opened";
    return false;
  }
  errno = 0;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  int reason = writeError_ != 0 ? writeError_ : errno;
  // A document is on the disk before it takes the target's place, so that a crash cannot
  // leave the name on an empty file. A device has nothing to sync.
  const bool synced = expected != nullptr;
  if (ok && synced && !direct_ && ::fsync(fileno(file_)) != 0) {
    ok = false;
    reason = errno;
  }
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  file_ = nullptr;
  if (!ok) {
    error = reason != 0 ? Reason(reason) : "a write failed";
    Discard();
    return false;
  }
  if (!direct_) {
    Folder folder(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
    if (expected != nullptr) {
      folder.Lock();
      error = ChangeSince(*expected, VersionOf(target_));
      if (!error.empty()) {
        Discard();
        return false;
      }
    }
    if (std::rename(writing_.c_str(), target_.c_str()) != 0) {
      error = Reason(errno);
      Discard();
      return false;
    }
    if (after != nullptr) *after = VersionOf(target_);
    if (synced) folder.Sync();
  } else if (after != nullptr) {
    *after = VersionOf(target_);
  }
  Unregister(registered_);
  registered_ = -1;
  writing_.clear();
  stream_.reset();
  buffer_.reset();
  return true;
}

void AtomicFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!direct_ && !writing_.empty()) ::unlink(writing_.c_str());
  Unregister(registered_);
  registered_ = -1;
  writing_.clear();
  direct_ = false;
  writeError_ = 0;
  stream_.reset();
  buffer_.reset();
}

void RemoveTemporariesAndRaise(int signal) {
  for (TemporaryEntry& entry : temporaries) {
    if (entry.state.load() == 2) unlink(entry.path.data());
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
}

void RemoveTemporariesOnSignals() {
  // A write that cannot go on (a reader gone from a pipe, the file size limit) fails as an
  // error that the run reports, instead of ending the process half way through a file.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    struct sigaction before {};
    // A signal the process was started to ignore (nohup) stays ignored.
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace tesseral::hosts
