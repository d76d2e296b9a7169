// A program's own file (its document, its settings, its notes) kept as the toolkit keeps its
// own outputs. This is a program's way to save:
//
//   KeptFile file("notes.txt");
//   std::string text, error;
//   if (!file.Read(text, error)) ...   // say why, and leave the file alone
//   ...
//   if (!file.Save(newText, error)) ... // say why: the file is as it was
//
// Save replaces the file atomically (AtomicFile): the new contents go to a temporary file of a
// unique name beside it (created anew, never through a link), which keeps the old file's
// permissions and owner, is synced and renamed over the old, and the folder is synced. A
// save that fails, for whatever reason, says why, leaves the file as it was and leaves no
// temporary file.
//
// Links: a symbolic link is followed, and the file it names is replaced in its own folder
// (the link stays). A file with more than one name (hard links) is not replaced: Save says
// so, since a new file would part the names and writing into the old one could leave it
// half written.
//
// Two programs (or two runs of one) on the same file: Save replaces only the file that Read
// read. When another has saved it since, or changed, made or removed it, Save refuses with
// that reason and the other's file stays; the check and the rename are one step among them.
//
// In a web page the files live in the page's memory until it is reloaded: SavedFilesLast
// says so, for what a program tells its user.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "tesseral/hosts/saving/replaced_file.h"

namespace tesseral::hosts {

class KeptFile {
 public:
  // The most Read takes unless told otherwise: 16 MiB.
  static constexpr std::size_t kReadLimit = std::size_t{16} << 20;

  explicit KeptFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Reads the whole file into `contents`: true, with "" when there is no file there yet;
  // false with the reason when it cannot be read (permissions), is a folder or is not a
  // regular file, or is larger than `limit` bytes. Remembers which file it read, for Save.
  bool Read(std::string& contents, std::string& error, std::size_t limit = kReadLimit);
  // Replaces the file with `contents`. False with the reason, the file as it was and no
  // temporary file left: the folder cannot take the file, a write fails (a full disk), the
  // file has more than one name, or, after a Read, another program has saved, changed,
  // made or removed it since. After a Save, the next Save checks against this one.
  bool Save(std::string_view contents, std::string& error);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool read_ = false;
  FileVersion version_;  // of the file Read read or Save wrote
};

// Whether the files a program saves outlast it: false in a web page, whose files are kept
// in the page's memory and are gone when the page is reloaded.
bool SavedFilesLast();

}  // namespace tesseral::hosts
