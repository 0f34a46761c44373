// Replacing a category directory as a whole. The programs that write one (the category editor's
// Save, `tessarin-cats index`) build the new directory beside the old one, under a hidden name,
// and exchange the two in one rename: a reader that opens the directory once and every file in
// it relative to that (the loaders, tessarin-cats) sees the complete old directory or the
// complete new one, never a mix, whatever happens and wherever the writer is killed. The old
// directory stays under the hidden name until the next save or open of the directory removes it,
// so that a reader still inside it finishes with the state it began with.
//
// Every file-system call of a save goes through a FileSystem, which tests replace to fail any
// call or to end the process at it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace catstore {

// The calls a writer of a category directory makes, as the system defines them (-1 with errno
// set on failure). The default is the system itself.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int OpenAt(int dirfd, const char* name, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* bytes, size_t n);
  virtual int Fsync(int fd);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Fchown(int fd, uid_t uid, gid_t gid);
  virtual int Close(int fd);
  virtual int MkdirAt(int dirfd, const char* name, mode_t mode);
  // renameat2: flags 0, RENAME_NOREPLACE or RENAME_EXCHANGE.
  virtual int RenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
  virtual int UnlinkAt(int dirfd, const char* name, int flags);
  virtual int LinkAt(int fromDir, const char* from, int toDir, const char* to);
  virtual int StatAt(int dirfd, const char* name, struct stat* st, int flags);
  virtual int Flock(int fd, int operation);
  // The names of the directory open as dirfd, without "." and "..".
  virtual int ListAt(int dirfd, std::vector<std::string>& names);
};

// The system's calls.
FileSystem& SystemFileSystem();

// What a file of the directory was when it was read or written: a later difference means that
// another program changed it. A link is stamped as the link.
struct FileStamp {
  std::string name;
  bool exists = false;
  int64_t size = 0;
  int64_t mtimeNs = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// Which directory stood at the path when it was read: every save makes a new directory, so
// another program's save shows as another inode, and an edit of a file in place as a stamp.
struct DirectoryIdentity {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  std::vector<FileStamp> stamps;
  bool operator==(const DirectoryIdentity&) const = default;
};

// The identity of the directory open as dirfd, with the stamps of these of its files.
// A file that cannot be looked at (other than a missing one) sets *error to its name and the
// reason when error is given.
// The stamp of the file name whose status is st (nullptr: a missing file).
FileStamp StampOf(const std::string& name, const struct stat* st);

DirectoryIdentity IdentityOf(int dirfd, const std::vector<std::string>& names,
                             FileSystem& fs = SystemFileSystem(), std::string* error = nullptr);

// Whether the link name in the directory dir (a path) leads out of it. A link to a regular file
// that lies in dir itself is the directory's own (it stays allowed: the save writes the file it
// names and keeps the link); any other link (to a file elsewhere, to a folder, dangling, a loop)
// is refused. Returns "" for a name that is no link or an allowed one, else the refusal, which
// names the link and where it points. When it is allowed, *target gets the name in dir it leads
// to.
std::string LinkOutOf(const std::string& dir, const std::string& name,
                      std::string* target = nullptr);

// One file of the new directory.
struct NewFile {
  std::string name;
  std::string bytes;
};

struct DirectoryPlan {
  // The names the save writes anew; files() gives their bytes once the entries carried over are
  // known (its argument: the names of the old directory that were left out).
  std::vector<std::string> names;
  std::function<std::vector<NewFile>(const std::vector<std::string>& leftOut)> files;
  // Names of the old directory that the new one does not keep (compared regardless of case).
  std::vector<std::string> drop;
  // Entries of the old directory that are not carried either: what an interrupted write of an
  // earlier version of the program left.
  std::function<bool(const std::string& name)> stale;
  // Names that must be the directory's own files (no link out of it), besides those written.
  std::vector<std::string> own;
  // Every other entry of the old directory is carried over as it is: a file or a link by a
  // hard link, a folder moved once the new directory stands. An entry that cannot be carried is
  // offered here with the reason; true leaves it out, false ends the save with nothing changed.
  // Without it such an entry ends the save.
  std::function<bool(const std::string& name, const std::string& reason)> leaveOut;
  // Where the own entries are carried from when the save makes a copy of another directory
  // (a path; empty: the directory replaced).
  std::string carryFrom;
};

enum class DirectoryState { Old, New, Unknown };

struct DirectoryOutcome {
  // Which directory stands at the path after the save, as found there afterwards.
  DirectoryState state = DirectoryState::Old;
  bool changed = false;    // refused: the directory is not the one read (expected)
  bool cancelled = false;  // leaveOut answered false
  std::string failure;     // what failed and why, e.g. "FRUIT.CAT: No space left on device"
  std::vector<std::string> warnings;  // after the new directory stands, or leftovers
  DirectoryIdentity identity;         // of the new directory, with the stamps of its files
};

// Replaces the directory dir (a path; made with its missing parents when it does not exist)
// by one holding the plan's files and the old entries carried over. When expected is given
// and the directory at dir is not that one (another save, an edit in place), nothing is done
// and changed is set. The directory keeps its mode and owner (where this process may set
// them) and its place: a link to a directory stays a link, and the directory it names is
// replaced. Writers of one parent folder take turns (a lock on the folder).
DirectoryOutcome ReplaceDirectory(const std::string& dir, const DirectoryPlan& plan,
                                  const DirectoryIdentity* expected,
                                  FileSystem& fs = SystemFileSystem());

// Removes what an earlier save of dir left beside it (an old directory kept for its readers, a
// new one of a save that was killed); a folder found in an old one is put back into dir. Does
// nothing while another writer of the folder works. Returns what could not be removed.
std::vector<std::string> RemoveSaveLeftovers(const std::string& dir,
                                             FileSystem& fs = SystemFileSystem());

// The hidden names a save of the directory named base uses beside it.
bool IsSaveLeftoverOf(const std::string& entry, const std::string& base);

}  // namespace catstore
