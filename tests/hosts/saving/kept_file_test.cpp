#include "tesseral/hosts/saving/kept_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/files/file_size_limit.h"
#include "hosts/files/scratch_files.h"

namespace tesseral::hosts {
namespace {

namespace fs = std::filesystem;
using testing::Contents;
using testing::FileSizeLimit;
using KeptFileTest = testing::ScratchFilesTest;

TEST_F(KeptFileTest, ReadTakesTheWholeFileOrSaysWhyNot) {
  Write("notes.txt", std::string(70000, 'n'));
  Write("big.txt", "12345");
  fs::create_directory(At("folder"));
  struct Case {
    fs::path path;
    bool read;
    std::string contents;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {At("notes.txt"), true, std::string(70000, 'n'), ""},
      {At("missing.txt"), true, "", ""},  // nothing there yet
      {At("folder"), false, "", "it is a folder"},
      {"/dev/zero", false, "", "it is not a regular file"},
      {At("big.txt"), false, "", "it is larger than 4 bytes"},
  };
  for (const Case& c : cases) {
    KeptFile file(c.path);
    std::string contents = "stale", error;
    EXPECT_EQ(file.Read(contents, error, c.path == At("big.txt") ? 4 : KeptFile::kReadLimit),
              c.read)
        << c.path;
    EXPECT_EQ(contents, c.contents) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
  }
}

// Read by a user that may not read it: the superuser, whom permissions do not stop, reads
// as nobody in a process of its own.
TEST_F(KeptFileTest, AFileThatMayNotBeReadIsSaidSo) {
  Write("notes.txt", "private");
  ASSERT_EQ(chmod(At("notes.txt").c_str(), 0200), 0);
  const auto reason = [&] {
    KeptFile file(At("notes.txt"));
    std::string contents, error;
    return file.Read(contents, error) ? std::string("read: ") + contents : error;
  };
  if (geteuid() != 0) {
    EXPECT_EQ(reason(), "Permission denied");
    return;
  }
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    const std::string said = dropped ? reason() : "could not become nobody";
    const ssize_t sent = write(pipe_ends[1], said.data(), said.size());
    _exit(sent == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(said, "Permission denied");
}

// A save replaces the file whole, keeps its permissions, and leaves nothing beside it.
TEST_F(KeptFileTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
  Write("notes.txt", "old");
  ASSERT_EQ(chmod(At("notes.txt").c_str(), 0600), 0);
  KeptFile file(At("notes.txt"));
  std::string contents, error;
  ASSERT_TRUE(file.Read(contents, error)) << error;
  ASSERT_TRUE(file.Save("new", error)) << error;
  ASSERT_TRUE(file.Save("newer", error)) << "a second save checks against the first: " << error;
  EXPECT_EQ(Contents(At("notes.txt")), "newer");
  struct stat info {};
  ASSERT_EQ(stat(At("notes.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(scratch.Files(), std::vector<std::string>{"notes.txt"});
}

// Two runs of a program on one file: the one that saves second would lose the first's
// work, so it is refused and says why, and the first's file stays.
TEST_F(KeptFileTest, ASaveNeverReplacesAnotherProgramsSave) {
  struct Case {
    const char* what;
    bool before;                       // a file there when both read
    void (*between)(const fs::path&);  // what the other program does meanwhile
    const char* reason;
  };
  const auto otherSaves = [](const fs::path& p) {
    KeptFile other(p);
    std::string text, error;
    ASSERT_TRUE(other.Read(text, error) && other.Save("the other's", error)) << error;
  };
  const Case cases[] = {
      {"saved by the other", true, otherSaves, "another program has changed it since it was read"},
      {"written into", true, [](const fs::path& p) { std::ofstream(p, std::ios::app) << "+"; },
       "another program has changed it since it was read"},
      {"made by the other", false, otherSaves, "another program has made it since it was read"},
      {"removed", true, [](const fs::path& p) { fs::remove(p); },
       "another program has removed it since it was read"},
  };
  for (const Case& c : cases) {
    fs::remove(At("notes.txt"));
    if (c.before) Write("notes.txt", "first");
    KeptFile mine(At("notes.txt"));
    std::string text, error;
    ASSERT_TRUE(mine.Read(text, error)) << error;
    c.between(At("notes.txt"));
    const std::string theirs = Contents(At("notes.txt"));
    EXPECT_FALSE(mine.Save("mine", error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_EQ(Contents(At("notes.txt")), theirs) << c.what;
    EXPECT_EQ(scratch.Files().size(), fs::exists(At("notes.txt")) ? 1u : 0u) << c.what;
  }
}

// A symbolic link is followed, its target replaced where it lies; a file of several names
// is refused, every name keeping what it had.
TEST_F(KeptFileTest, LinksAreFollowedAndHardLinksRefused) {
  fs::create_directory(At("real"));
  Write("real/notes.txt", "old");
  fs::create_symlink("real/notes.txt", At("link.txt"));
  KeptFile linked(At("link.txt"));
  std::string text, error;
  ASSERT_TRUE(linked.Read(text, error)) << error;
  EXPECT_EQ(text, "old");
  ASSERT_TRUE(linked.Save("new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_EQ(Contents(At("real/notes.txt")), "new");

  // A link to a file not made yet (through a second link too) makes it there, the links
  // kept; a link into a folder that does not exist is refused, the link left.
  fs::create_symlink("real/later.txt", At("later-link.txt"));
  fs::create_symlink("later-link.txt", At("later-chain.txt"));
  KeptFile later(At("later-chain.txt"));
  ASSERT_TRUE(later.Read(text, error)) << error;
  EXPECT_EQ(text, "");
  ASSERT_TRUE(later.Save("made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(At("later-chain.txt")));
  EXPECT_TRUE(fs::is_symlink(At("later-link.txt")));
  EXPECT_EQ(Contents(At("real/later.txt")), "made");
  fs::create_symlink("nowhere/notes.txt", At("lost-link.txt"));
  KeptFile lost(At("lost-link.txt"));
  ASSERT_TRUE(lost.Read(text, error)) << error;
  EXPECT_FALSE(lost.Save("new", error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(At("lost-link.txt")));

  Write("one.txt", "shared");
  fs::create_hard_link(At("one.txt"), At("two.txt"));
  KeptFile hard(At("one.txt"));
  ASSERT_TRUE(hard.Read(text, error)) << error;
  EXPECT_FALSE(hard.Save("new", error));
  EXPECT_EQ(error,
            "it is one file under 2 names (hard links), which a new file in its place "
            "would part");
  EXPECT_EQ(Contents(At("one.txt")), "shared");
  EXPECT_EQ(fs::hard_link_count(At("two.txt")), 2u);
  EXPECT_EQ(scratch.Files().size(), 9u)
      << "real, its notes.txt and later.txt, four links, one, two";
}

// A full disk: through a link to /dev/full, and a file that may grow no further. Said, the
// file as it was, no temporary file left.
TEST_F(KeptFileTest, AFailedSaveIsSaidAndLeavesTheFileAsItWas) {
  fs::create_symlink("/dev/full", At("full.txt"));
  KeptFile full(At("full.txt"));
  std::string error;
  EXPECT_FALSE(full.Save(std::string(100000, 'x'), error));
  EXPECT_EQ(error, "No space left on device");

  Write("notes.txt", "earlier");
  KeptFile file(At("notes.txt"));
  std::string text;
  ASSERT_TRUE(file.Read(text, error)) << error;
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(file.Save(std::string(100000, 'x'), error));
  }
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(Contents(At("notes.txt")), "earlier");

  fs::create_directory(At("folder"));
  KeptFile folder(At("folder"));
  EXPECT_FALSE(folder.Save("x", error));
  EXPECT_EQ(error, "it is a folder");
  EXPECT_EQ(scratch.Files().size(), 3u) << "full.txt, notes.txt, folder: no temporary file";
  EXPECT_TRUE(SavedFilesLast()) << "a native program's files outlast it";
}

}  // namespace
}  // namespace tesseral::hosts
