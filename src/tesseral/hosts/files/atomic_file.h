// An output file that appears only when it is complete.
//
// The bytes go to a temporary file beside the target (same folder, so the rename stays on
// one file system), which Commit renames over the target: a write that fails half way (a
// full disk) or a run that is interrupted leaves an earlier file at the target as it was,
// and no half-written file. An existing target is replaced, as command-line tools do; the
// new file gets the usual permissions (0666 less the umask). A target that exists and is
// not a regular file (a device such as /dev/null, a pipe) is written to directly, since it
// cannot be replaced. A symbolic link is followed: the file it names is replaced.
//
// A temporary file is removed by the destructor unless committed, and by
// RemoveTemporariesOnSignals's handlers when the process is ended by a signal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>

namespace tesseral::hosts {

class AtomicFile {
 public:
  AtomicFile();
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. False, with the reason, when the target's folder is missing
  // or cannot be written, or the target is a folder.
  bool Open(const std::filesystem::path& target, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  // The open file, for stdio writers (libpng, giflib).
  std::FILE* Stdio() const { return file_; }
  // The same file as a stream; a failed write sets its badbit (and the file's error flag).
  std::ostream& Stream();
  // Flushes and closes the file and renames it into place. False, with the reason, when any
  // write failed or the rename did; the temporary file is then removed and the target left
  // as it was.
  bool Commit(std::string& error);
  // Removes the temporary file; the target stays as it was.
  void Discard();

  const std::filesystem::path& Target() const { return target_; }
  // Where the bytes go until Commit: the temporary file, or the target written directly.
  const std::filesystem::path& Writing() const { return writing_; }

 private:
  class StdioBuffer;

  std::filesystem::path target_;
  std::filesystem::path writing_;
  bool direct_ = false;  // the target itself is written (not a regular file)
  std::FILE* file_ = nullptr;
  int registered_ = -1;  // the temporary's entry in the signal handlers' list
  int writeError_ = 0;   // errno of the first failed write through Stream()
  std::unique_ptr<StdioBuffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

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

// Installs handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM that
// remove every open AtomicFile's temporary file and then end the process by the signal as
// before, and ignores SIGPIPE and SIGXFSZ, so that a write that cannot go on fails as an
// error. For runs that do not handle these signals themselves (the headless host); once per
// process is enough.
void RemoveTemporariesOnSignals();
// What those handlers do, for other handlers: removes the temporary files and ends the
// process by the signal. Safe in a signal handler.
void RemoveTemporariesAndRaise(int signal);

}  // namespace tesseral::hosts
