// A file that appears only when it is complete: how the toolkit replaces every file it
// writes (screenshots, recordings, the session script, a program's own files by KeptFile).
//
// The bytes go to a temporary file of a unique name beside the target (same folder, so the
// rename stays on one file system), created anew (O_EXCL) and never through a link
// (O_NOFOLLOW), so that a link planted under that name cannot send them elsewhere. Commit
// renames it over the target (a document's commit syncs the file first and the folder
// after): a write that fails half way (a full disk) or a run that is interrupted leaves the
// earlier file at the target as it was, and no half-written file. A replaced file keeps its permissions and, where the
// process may give it, its owner; a new file gets the usual permissions (0666 less the
// umask).
//
// Links: a symbolic link is followed, and the file it names is replaced, atomically, in that
// file's own folder; the link stays a link. A file with more than one name (hard links) is
// refused with the reason: a new file in its place would part the names, the others keeping
// the old contents, and writing into it instead could leave it half written. A target that
// exists and is not a regular file (a device such as /dev/null, a pipe) is written to
// directly, since it cannot be replaced.
//
// A temporary file is removed by the destructor unless committed, and by
// RemoveTemporariesOnSignals's handlers when the process is ended by a signal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace tesseral::hosts {

// Which file is at a path, and its size and times: another program's save (which replaces
// the file or writes into it) changes it. `exists` is false where there was no file.
struct FileVersion {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};
// The version of the file at `path` (links followed), and of the file open as `descriptor`.
FileVersion VersionOf(const std::filesystem::path& path);
FileVersion VersionOfDescriptor(int descriptor);

class AtomicFile {
 public:
  AtomicFile();
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. False, with the reason, when the target's folder is missing
  // or cannot be written, or the target is a folder or has more than one name.
  bool Open(const std::filesystem::path& target, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  // The open file, for stdio writers (libpng, giflib).
  std::FILE* Stdio() const { return file_; }
  // The same file as a stream; a failed write sets its badbit (and the file's error flag).
  std::ostream& Stream();
  // Flushes and closes the file and renames it into place. False, with the reason, when any
  // write failed or the rename did; the temporary file is then removed and the target left
  // as it was. The toolkit's own outputs (screenshots, recordings) commit so: a crash of the
  // machine may lose the newest, but no name is ever on half a file written by a failed or
  // interrupted run, and a shot costs no wait for the disk.
  bool Commit(std::string& error);
  // A document's commit: the file is synced to the disk before it takes the target's place
  // and the folder after, so that a crash of the machine leaves the old file or the new one;
  // and it is renamed into place only while the target is still `expected` (checked and
  // renamed under a lock on the folder, which other commits of this kind take too): false,
  // saying so, when another program has replaced or changed it since. `after` gets the
  // version of the new file.
  bool Commit(std::string& error, const FileVersion& expected, FileVersion& after);
  // Removes the temporary file; the target stays as it was.
  void Discard();

  const std::filesystem::path& Target() const { return target_; }
  // Where the bytes go until Commit: the temporary file, or the target written directly.
  const std::filesystem::path& Writing() const { return writing_; }

 private:
  class StdioBuffer;
  bool Finish(std::string& error, const FileVersion* expected, FileVersion* after);

  std::filesystem::path target_;
  std::filesystem::path writing_;
  bool direct_ = false;  // the target itself is written (not a regular file)
  std::FILE* file_ = nullptr;
  int registered_ = -1;  // the temporary's entry in the signal handlers' list
  int writeError_ = 0;   // errno of the first failed write through Stream()
  std::unique_ptr<StdioBuffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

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
