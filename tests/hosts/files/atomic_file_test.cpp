#include "tesseral/hosts/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/files/file_size_limit.h"
#include "hosts/files/scratch_files.h"
#include "tesseral/hosts/files/gif_recorder.h"
#include "tesseral/hosts/files/png_image.h"

namespace tesseral::hosts {
namespace {

namespace fs = std::filesystem;
using testing::Contents;
using testing::FileSizeLimit;

class AtomicFileTest : public testing::ScratchFilesTest {
 protected:
  void Earlier(const std::string& name) const { Write(name, "earlier"); }
};

TEST_F(AtomicFileTest, TheFileAppearsOnlyWhenCommitted) {
  Earlier("out.txt");
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open(At("out.txt"), error)) << error;
  file.Stream() << "new contents";
  // Without the flush the text might still sit in the stream's buffer, and the next check would
  // pass even if the target were being written directly.
  file.Stream().flush();
  EXPECT_EQ(Contents(At("out.txt")), "earlier") << "written beside it until complete";
  EXPECT_EQ(file.Writing().parent_path(), scratch.Path());
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(Contents(At("out.txt")), "new contents");
  // The temporary name must be gone after the commit.
  EXPECT_EQ(scratch.Files(), std::vector<std::string>{"out.txt"});
}

// A replaced file keeps its permissions: a private one does not become readable by all.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
  // None of these modes is 0644, which a new file would get under the umask set below, so a match
  // cannot come from the default. Mode 0444 also shows that a read-only target can be replaced.
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}}) {
    Earlier("out.txt");
    ASSERT_EQ(chmod(At("out.txt").c_str(), mode), 0);
    // The umask belongs to the whole process, so the earlier value is kept and put back after the
    // commit.
    const mode_t umaskBefore = umask(022);
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.Open(At("out.txt"), error)) << error;
    file.Stream() << "new contents";
    ASSERT_TRUE(file.Commit(error)) << error;
    umask(umaskBefore);
    struct stat info {};
    ASSERT_EQ(stat(At("out.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode) << std::oct << mode;
    EXPECT_EQ(Contents(At("out.txt")), "new contents");
    // Makes the file writable again so that Earlier can reopen it, whatever order the modes are
    // listed in.
    ASSERT_EQ(chmod(At("out.txt").c_str(), 0644), 0);
  }
}

TEST_F(AtomicFileTest, TheNewFileHasTheUsualPermissions) {
  const mode_t umaskBefore = umask(022);
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open(At("out.txt"), error)) << error;
  // Nothing was streamed, yet the commit still creates the file. Its mode is 0666 without the bits
  // of 022, which is 0644.
  ASSERT_TRUE(file.Commit(error)) << error;
  umask(umaskBefore);
  struct stat info {};
  ASSERT_EQ(stat(At("out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, AFailedOrAbandonedWriteLeavesTheEarlierFile) {
  Earlier("failed.txt");
  Earlier("abandoned.txt");
  Earlier("discarded.txt");
  std::string error;
  {
    // Declared before the file so that it is destroyed after it: the limit still holds while the
    // file cleans up, and is lifted before the next block writes.
    FileSizeLimit full(64);
    AtomicFile file;
    ASSERT_TRUE(file.Open(At("failed.txt"), error)) << error;
    file.Stream() << std::string(100000, 'x');
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(error, "File too large");
  }
  {
    // Leaves the scope without a commit, so the destructor has to clean up.
    AtomicFile file;
    ASSERT_TRUE(file.Open(At("abandoned.txt"), error)) << error;
    file.Stream() << "half";
  }
  AtomicFile file;
  ASSERT_TRUE(file.Open(At("discarded.txt"), error)) << error;
  file.Stream() << "half";
  // The object is still alive when the folder is checked below, so the cleanup seen there comes
  // from Discard and not from the destructor.
  file.Discard();
  for (const char* name : {"failed.txt", "abandoned.txt", "discarded.txt"}) {
    EXPECT_EQ(Contents(At(name)), "earlier") << name;
  }
  EXPECT_EQ(scratch.Files().size(), 3u) << "no temporary file is left";
}

TEST_F(AtomicFileTest, PlacesThatCannotTakeTheFileAreRefusedWithTheReason) {
  fs::create_directories(At("folder"));
  Earlier("plain");
  struct Case {
    fs::path target;
    std::string reason;
  };
  // The last two reasons name the parent folder at fault, not the target.
  const Case cases[] = {
      {"", "no file name given"},
      {At("folder"), "it is a folder"},
      {At("missing/out.txt"), "the folder " + At("missing").string() + " does not exist"},
      {At("plain/out.txt"), At("plain").string() + " is not a folder"},
  };
  for (const Case& c : cases) {
    AtomicFile file;
    std::string error;
    EXPECT_FALSE(file.Open(c.target, error)) << c.target;
    EXPECT_EQ(error, c.reason) << c.target;
    EXPECT_FALSE(file.IsOpen());
  }
  // Only the folder and the plain file remain, so a refused Open leaves nothing behind.
  EXPECT_EQ(scratch.Files().size(), 2u);
}

TEST_F(AtomicFileTest, ADeviceIsWrittenAsItIs) {
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open("/dev/null", error)) << error;
  // A device has to be written in place: a file renamed over it would replace the device itself.
  EXPECT_EQ(file.Writing(), fs::path("/dev/null"));
  file.Stream() << "gone";
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // Linux makes writes to /dev/full fail with ENOSPC, and Commit has to pass that reason on.
  AtomicFile full;
  ASSERT_TRUE(full.Open("/dev/full", error)) << error;
  full.Stream() << std::string(100000, 'x');
  EXPECT_FALSE(full.Commit(error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(AtomicFileTest, ALinkIsFollowedToTheFileItNames) {
  Earlier("real.txt");
  // A relative link resolves against the folder that holds it, not against the working directory.
  fs::create_symlink("real.txt", At("link.txt"));
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open(At("link.txt"), error)) << error;
  file.Stream() << "through the link";
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_EQ(Contents(At("real.txt")), "through the link");
}

// A file of several names (hard links) is refused, for a shot and a recording as for a
// program's own file: replacing it would part the names, the others keeping the old one.
TEST_F(AtomicFileTest, AFileOfSeveralNamesIsRefused) {
  const std::string reason =
      "it is one file under 2 names (hard links), which a new file in its place would part";
  struct Case {
    const char* name;
    bool (*write)(const fs::path&, std::string&);
  };
  const Case cases[] = {
      {"out.txt",
       [](const fs::path& path, std::string& error) {
         AtomicFile file;
         return file.Open(path, error);
       }},
      {"shot.png",
       [](const fs::path& path, std::string& error) {
         return WritePng(path, IndexedImage{.width = 1, .height = 1, .pixels = {4}}, error);
       }},
      {"run.gif",
       [](const fs::path& path, std::string& error) {
         GifRecorder recorder;
         return recorder.Open(path, error);
       }},
  };
  for (const Case& c : cases) {
    Earlier(c.name);
    fs::create_hard_link(At(c.name), At(std::string("backup-") + c.name));
    std::string error;
    EXPECT_FALSE(c.write(At(c.name), error)) << c.name;
    EXPECT_EQ(error, reason) << c.name;
    EXPECT_EQ(fs::hard_link_count(At(c.name)), 2u) << c.name;
    EXPECT_EQ(Contents(At(c.name)), "earlier") << c.name;
  }
  EXPECT_EQ(scratch.Files().size(), 6u) << "no temporary file is left";
}

// Links planted under the names the temporary files take lead nowhere: those names are
// passed over, and what the links name is not touched.
TEST_F(AtomicFileTest, LinksPlantedAtTheTemporaryNamesAreHarmless) {
  Earlier("victim.txt");
  std::string error;
  AtomicFile probe;
  ASSERT_TRUE(probe.Open(At("out.txt"), error)) << error;
  const std::string taken = probe.Writing().filename().string();  // ".out.txt.tmp-PID-N"
  probe.Discard();
  const std::size_t dash = taken.rfind('-');
  const int next = std::stoi(taken.substr(dash + 1)) + 1;
  for (int n = next; n < next + 5; ++n) {
    const std::string name = taken.substr(0, dash + 1) + std::to_string(n);
    fs::create_symlink(At("victim.txt"), At(name));
  }
  AtomicFile file;
  ASSERT_TRUE(file.Open(At("out.txt"), error)) << error;
  file.Stream() << "new";
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(Contents(At("out.txt")), "new");
  EXPECT_FALSE(fs::is_symlink(At("out.txt")));
  EXPECT_EQ(Contents(At("victim.txt")), "earlier");
  EXPECT_EQ(scratch.Files().size(), 7u) << "out.txt, victim.txt and the five links";
}

// One file compared with many outputs, as a run checks its shots: the same file by another
// name, by a link or through `..`, and places where neither or only one of them exists.
TEST_F(AtomicFileTest, SameFileAsTellsEachOutputThatIsTheFile) {
  Earlier("script.txt");
  Earlier("other.txt");
  fs::create_directory(At("sub"));
  fs::create_symlink(At("script.txt"), At("link.txt"));
  fs::create_hard_link(At("script.txt"), At("hard.txt"));
  // Here b is the file SameFileAs is built with, and a is the output it is asked about.
  struct Case {
    std::string b, a;
    bool same;
  };
  // A hard link can be recognised only by the file's identity, while names that do not exist yet
  // can be compared only as paths. The row with none/.. needs the path tidied first, since that
  // folder does not exist.
  const std::vector<Case> cases = {
      {"script.txt", "script.txt", true},
      {"script.txt", "sub/../script.txt", true},
      {"script.txt", "link.txt", true},
      {"script.txt", "hard.txt", true},
      {"script.txt", "other.txt", false},
      {"script.txt", "new.png", false},
      {"script.txt", "none/../script.txt", true},
      {"new.png", "new.png", true},
      {"new.png", "sub/../new.png", true},
      {"new.png", "gone/../new.png", true},
      {"new.png", "new2.png", false},
      {"new.png", "script.txt", false},
      {"link.txt", "hard.txt", true},
  };
  for (const Case& c : cases) {
    const SameFileAs same(At(c.b));
    EXPECT_EQ(same(At(c.a)), c.same) << c.a << " against " << c.b;
  }
}

}  // namespace
}  // namespace tesseral::hosts
