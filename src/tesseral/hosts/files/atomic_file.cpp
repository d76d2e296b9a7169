#include "tesseral/hosts/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <streambuf>
#include <system_error>
#include <vector>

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

// The file a symbolic link names; other paths as they are.
fs::path Resolved(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_symlink(target, ec)) return target;
  fs::path resolved = fs::weakly_canonical(target, ec);
  return ec ? target : resolved;
}

}  // namespace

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
  std::error_code ec;
  const fs::file_status status = fs::status(target_, ec);
  if (fs::is_directory(status)) {
    error = "it is a folder";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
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

  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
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
    // 0666 so that the umask gives the file the permissions any new file gets.
    fd = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Reason(errno);
    writing_.clear();
    return false;
  }
  // A file that replaces an earlier one keeps its permissions (a private file stays private)
  // and, where the process may give it, its owner; a new one gets the usual permissions.
  struct stat earlier {};
  if (fs::is_regular_file(status) && ::stat(target_.c_str(), &earlier) == 0) {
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
  if (file_ == nullptr) {
    error = "the file was not opened";
    return false;
  }
  errno = 0;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  int reason = writeError_ != 0 ? writeError_ : errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  file_ = nullptr;
  if (ok && !direct_ && std::rename(writing_.c_str(), target_.c_str()) != 0) {
    ok = false;
    reason = errno;
  }
  if (!ok) {
    error = reason != 0 ? Reason(reason) : "a write failed";
    Discard();
    return false;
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

namespace {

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
