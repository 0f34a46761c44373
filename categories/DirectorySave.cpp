#include "categories/DirectorySave.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/core/Paths.h"

namespace catstore {

// --- The system's calls --------------------------------------------------------------------

int FileSystem::OpenAt(int dirfd, const char* name, int flags, mode_t mode) {
  int fd;
  do fd = ::openat(dirfd, name, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}
ssize_t FileSystem::Write(int fd, const void* bytes, size_t n) { return ::write(fd, bytes, n); }
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::Fchown(int fd, uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::MkdirAt(int dirfd, const char* name, mode_t mode) {
  return ::mkdirat(dirfd, name, mode);
}
int FileSystem::RenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  return ::renameat2(fromDir, from, toDir, to, flags);
}
int FileSystem::UnlinkAt(int dirfd, const char* name, int flags) {
  return ::unlinkat(dirfd, name, flags);
}
int FileSystem::LinkAt(int fromDir, const char* from, int toDir, const char* to) {
  return ::linkat(fromDir, from, toDir, to, 0);
}
int FileSystem::StatAt(int dirfd, const char* name, struct stat* st, int flags) {
  return ::fstatat(dirfd, name, st, flags);
}
int FileSystem::Flock(int fd, int operation) {
  int r;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}
int FileSystem::ListAt(int dirfd, std::vector<std::string>& names) {
  names.clear();
  // A descriptor of its own for the listing: closedir closes it.
  const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
    errno = 0;
  }
  const int err = errno;
  ::closedir(d);
  errno = err;
  return err == 0 ? 0 : -1;
}

FileSystem& SystemFileSystem() {
  static FileSystem system;
  return system;
}

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string Reason(int err) { return std::strerror(err); }

// A descriptor closed through the file system it came from.
class Fd {
 public:
  Fd(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) fs_.Close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes it now; false (errno set) when the close fails.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fs_.Close(fd) == 0;
  }

 private:
  FileSystem& fs_;
  int fd_;
};

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return SameNameIgnoringCase(a.c_str(), b.c_str());
}

const char kSaveInfix[] = ".tessarin-save-";
const char kOldInfix[] = ".tessarin-old-";
constexpr size_t kSuffixLength = 6;

std::string HiddenName(const std::string& base, const char* infix) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kSuffixLength];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
    for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(std::rand());
  std::string name = "." + base + infix;
  for (const unsigned char r : random) name += letters[r % (sizeof letters - 1)];
  return name;
}

bool HasHiddenForm(const std::string& entry, const std::string& base, const char* infix) {
  const std::string prefix = "." + base + infix;
  return entry.size() == prefix.size() + kSuffixLength &&
         entry.compare(0, prefix.size(), prefix) == 0;
}

// The folder that holds dir and dir's name there, on disk: links followed, so that a link to a
// directory stays and the directory it names is the one replaced.
bool PlaceOf(const std::string& dir, std::string& parent, std::string& base, std::string& error) {
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  const size_t slash = path.rfind('/');
  parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") {
    error = Quote(dir) + " names no directory that can be replaced";
    return false;
  }
  return true;
}

// Makes the folder path and each missing one above it.
bool MakeFolders(const std::string& path, FileSystem& fs, std::string& error) {
  for (size_t p = 1; p <= path.size(); ++p) {
    if (p < path.size() && path[p] != '/') continue;
    const std::string made = path.substr(0, p);
    struct stat st;
    if (fs.StatAt(AT_FDCWD, made.c_str(), &st, 0) == 0) continue;
    if (fs.MkdirAt(AT_FDCWD, made.c_str(), 0777) != 0 && errno != EEXIST) {
      error = made + ": " + Reason(errno);
      return false;
    }
  }
  return true;
}

// Removes the folder name of parent and the files in it; a folder inside is moved into dir
// (the directory it was carried from), or the whole is kept when that cannot be done. False,
// with what is left in warnings, when something stays.
bool RemoveHiddenFolder(int parent, const std::string& name, int dir, FileSystem& fs,
                        std::vector<std::string>& warnings) {
  Fd fd(fs, fs.OpenAt(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
  // A reader still inside an old directory holds it (HoldDirectory): it stays for a later save
  // or open to remove.
  if (fd.ok() && fs.Flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
  bool kept = false;
  if (fd.ok()) {
    std::vector<std::string> entries;
    if (fs.ListAt(fd.get(), entries) != 0) kept = true;
    for (const std::string& e : entries) {
      struct stat st;
      if (fs.StatAt(fd.get(), e.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        if (dir < 0 || fs.RenameAt(fd.get(), e.c_str(), dir, e.c_str(), RENAME_NOREPLACE) != 0) {
          warnings.push_back("the folder " + Quote(e) + " is kept in " + name +
                             ", beside the directory (" + Reason(errno) + ")");
          kept = true;
        }
        continue;
      }
      if (fs.UnlinkAt(fd.get(), e.c_str(), 0) != 0 && errno != ENOENT) kept = true;
    }
  }
  if (!kept && fs.UnlinkAt(parent, name.c_str(), AT_REMOVEDIR) == 0) return true;
  warnings.push_back(name + " is left beside the directory (" + Reason(errno) +
                     "); the next save or open removes it");
  return false;
}

// The leftovers of earlier saves of base in the folder parent, removed; the caller holds the
// folder's lock. An old directory that a fallback save had moved aside while the new one was
// not yet in place is put back first.
void RemoveLeftoversIn(int parent, const std::string& base, FileSystem& fs,
                       std::vector<std::string>& warnings) {
  std::vector<std::string> entries;
  if (fs.ListAt(parent, entries) != 0) return;
  struct stat st;
  bool missing = fs.StatAt(parent, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  for (const std::string& e : entries)
    if (missing && HasHiddenForm(e, base, kOldInfix) &&
        fs.RenameAt(parent, e.c_str(), parent, base.c_str(), RENAME_NOREPLACE) == 0)
      missing = false;
  Fd dir(fs, fs.OpenAt(parent, base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
  for (const std::string& e : entries)
    if (IsSaveLeftoverOf(e, base) && fs.StatAt(parent, e.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      RemoveHiddenFolder(parent, e, dir.get(), fs, warnings);
}

// Writes bytes to fd whole.
bool WriteAll(FileSystem& fs, int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = fs.Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The owner and mode a new file or folder takes: those of the one it replaces, else the
// default under the umask.
struct Keep {
  bool existed = false;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

Keep KeepOf(const struct stat* st, mode_t fresh) {
  Keep k;
  if (st != nullptr) {
    k.existed = true;
    k.mode = st->st_mode & 07777;
    k.uid = st->st_uid;
    k.gid = st->st_gid;
  } else {
    k.mode = fresh & ~Umask();
  }
  return k;
}

// Gives fd the owner (where this process may: a refusal leaves it ours, as any new file) and
// then the mode, which a change of owner may have cut.
bool TakeOwnerAndMode(FileSystem& fs, int fd, const Keep& k) {
  if (k.existed && (k.uid != ::geteuid() || k.gid != ::getegid()))
    (void)fs.Fchown(fd, k.uid, k.gid);
  return fs.Fchmod(fd, k.mode) == 0;
}

// Which directory stands at base in parent: the one with the inode of newSt or of oldSt.
DirectoryState StateAt(int parent, const std::string& base, const struct stat& newSt,
                       const struct stat* oldSt, FileSystem& fs) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat st;
    if (fs.StatAt(parent, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && oldSt == nullptr) return DirectoryState::Old;
      continue;
    }
    if (st.st_dev == newSt.st_dev && st.st_ino == newSt.st_ino) return DirectoryState::New;
    if (oldSt != nullptr && st.st_dev == oldSt->st_dev && st.st_ino == oldSt->st_ino)
      return DirectoryState::Old;
    return DirectoryState::Unknown;
  }
  return DirectoryState::Unknown;
}

// One save: the folder's lock held, the old directory open (when there is one), the new one
// built beside it under a hidden name.
class Save {
 public:
  Save(const DirectoryPlan& plan, FileSystem& fs, DirectoryOutcome& out)
      : plan_(plan), fs_(fs), out_(out) {}

  void Run(const std::string& dir, const DirectoryIdentity* expected) {
    if (!PlaceOf(dir, parentPath_, base_, out_.failure)) return;
    if (!MakeFolders(parentPath_, fs_, out_.failure)) return;
    parent_ = fs_.OpenAt(AT_FDCWD, parentPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (parent_ < 0) return Fail(parentPath_, errno);
    if (fs_.Flock(parent_, LOCK_EX) != 0) return Fail(parentPath_, errno);
    RemoveLeftoversIn(parent_, base_, fs_, out_.warnings);
    if (!OpenOld(expected) || !CheckLinks() || !MakeNew() || !Carry() || !WriteFiles() ||
        !FinishNew())
      return Abandon();
    Exchange();
  }

  ~Save() {
    if (new_ >= 0) fs_.Close(new_);
    if (old_ >= 0) fs_.Close(old_);
    if (source_ >= 0) fs_.Close(source_);
    if (parent_ >= 0) fs_.Close(parent_);  // and with it the lock
  }

 private:
  void Fail(const std::string& what, int err) { out_.failure = what + ": " + Reason(err); }

  std::string Path() const { return parentPath_ == "/" ? "/" + base_ : parentPath_ + "/" + base_; }

  bool OpenOld(const DirectoryIdentity* expected) {
    old_ = fs_.OpenAt(parent_, base_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (old_ < 0 && errno != ENOENT) {
      Fail(Path(), errno == ELOOP ? ENOTDIR : errno);
      return false;
    }
    if (old_ >= 0 && fs_.StatAt(old_, "", &oldSt_, AT_EMPTY_PATH) != 0) {
      Fail(Path(), errno);
      return false;
    }
    if (expected != nullptr) {
      std::vector<std::string> names;
      for (const FileStamp& s : expected->stamps) names.push_back(s.name);
      std::string error;
      const DirectoryIdentity now =
          old_ >= 0 ? IdentityOf(old_, names, fs_, &error) : DirectoryIdentity{};
      if (!error.empty()) {
        out_.failure = error;
        return false;
      }
      const bool same =
          now.exists == expected->exists &&
          (!now.exists || (now.device == expected->device && now.inode == expected->inode &&
                           now.stamps == expected->stamps));
      if (!same) {
        out_.changed = true;
        out_.failure = Path() + " was changed on disk since it was read";
        return false;
      }
    }
    if (!plan_.carryFrom.empty()) {
      source_ =
          fs_.OpenAt(AT_FDCWD, plan_.carryFrom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
      if (source_ < 0) {
        Fail(plan_.carryFrom, errno);
        return false;
      }
    }
    return true;
  }

  // No file the save writes, nor one of the directory's own, leads out of it through a link.
  // An allowed link is kept, and the file it names is written in its place.
  bool CheckLinks() {
    std::vector<std::string> own = plan_.names;
    own.insert(own.end(), plan_.own.begin(), plan_.own.end());
    for (const std::string& name : plan_.names) writeAs_.push_back(name);
    if (old_ < 0) return true;
    for (size_t i = 0; i < own.size(); ++i) {
      struct stat st;
      if (fs_.StatAt(old_, own[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        continue;
      std::string target;
      const std::string refusal = LinkOutOf(Path(), own[i], &target);
      if (!refusal.empty()) {
        out_.failure = refusal;
        return false;
      }
      if (i >= plan_.names.size()) continue;
      for (const std::string& other : writeAs_)
        if (other == target) {
          out_.failure =
              Quote(own[i]) + " is a link to " + Quote(target) + ", which the save writes as well";
          return false;
        }
      writeAs_[i] = target;
    }
    return true;
  }

  bool MakeNew() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = HiddenName(base_, kSaveInfix);
      if (fs_.MkdirAt(parent_, name.c_str(), 0700) == 0) {
        temp_ = name;
        break;
      }
      if (errno != EEXIST) {
        Fail(parentPath_ + "/" + name, errno);
        return false;
      }
    }
    if (temp_.empty()) {
      Fail(parentPath_, EEXIST);
      return false;
    }
    new_ = fs_.OpenAt(parent_, temp_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (new_ < 0) {
      Fail(parentPath_ + "/" + temp_, errno);
      return false;
    }
    return true;
  }

  bool Written(const std::string& name) const {
    for (const std::string& w : writeAs_)
      if (w == name) return true;
    return false;
  }

  bool Dropped(const std::string& name) const {
    for (const std::string& d : plan_.drop)
      if (SameIgnoringCase(d, name)) return true;
    return false;
  }

  bool Own(const std::string& name) const {
    for (const std::string& o : plan_.own)
      if (o == name) return true;
    return false;
  }

  // An entry that cannot be carried: left out when leaveOut agrees, else the end of the save.
  bool CannotCarry(const std::string& name, int err) {
    const std::string reason = Reason(err);
    if (plan_.leaveOut && plan_.leaveOut(name, reason)) {
      leftOut_.push_back(name);
      out_.warnings.push_back(name + " was left out: it could not be carried over (" + reason +
                              ")");
      return true;
    }
    out_.cancelled = static_cast<bool>(plan_.leaveOut);
    out_.failure = name + " could not be carried into the saved directory: " + reason;
    return false;
  }

  // The old directory's entries that the new one keeps as they are.
  bool Carry() {
    std::vector<std::string> entries;
    if (old_ >= 0 && fs_.ListAt(old_, entries) != 0) {
      Fail(Path(), errno);
      return false;
    }
    for (const std::string& e : entries) {
      if (Written(e) || (Dropped(e) && !Own(e)) || (source_ >= 0 && Own(e))) continue;
      if (plan_.stale && !Own(e) && plan_.stale(e)) continue;
      struct stat st;
      if (fs_.StatAt(old_, e.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // gone since the listing
        if (!CannotCarry(e, errno)) return false;
        continue;
      }
      if (S_ISDIR(st.st_mode)) {
        folders_.push_back(e);
        continue;
      }
      if (fs_.LinkAt(old_, e.c_str(), new_, e.c_str()) != 0 && !CannotCarry(e, errno)) return false;
    }
    // The directory's own entries that are read from another directory (a copy).
    if (source_ >= 0)
      for (const std::string& e : plan_.own)
        if (!Written(e) && fs_.LinkAt(source_, e.c_str(), new_, e.c_str()) != 0 &&
            !CannotCarry(e, errno))
          return false;
    return true;
  }

  bool WriteFiles() {
    const std::vector<NewFile> files = plan_.files ? plan_.files(leftOut_) : std::vector<NewFile>{};
    for (const NewFile& f : files) {
      std::string name = f.name;
      for (size_t i = 0; i < plan_.names.size(); ++i)
        if (plan_.names[i] == f.name) name = writeAs_[i];
      struct stat st;
      const bool existed =
          old_ >= 0 && fs_.StatAt(old_, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
      const Keep keep = KeepOf(existed ? &st : nullptr, 0666);
      Fd fd(fs_, fs_.OpenAt(new_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
      if (!fd.ok() || !WriteAll(fs_, fd.get(), f.bytes) || !TakeOwnerAndMode(fs_, fd.get(), keep) ||
          fs_.Fsync(fd.get()) != 0 || !fd.Close()) {
        Fail(name, errno);
        return false;
      }
    }
    return true;
  }

  bool FinishNew() {
    const Keep keep = KeepOf(old_ >= 0 ? &oldSt_ : nullptr, 0777);
    if (!TakeOwnerAndMode(fs_, new_, keep) || fs_.Fsync(new_) != 0 ||
        fs_.StatAt(new_, "", &newSt_, AT_EMPTY_PATH) != 0) {
      Fail(parentPath_ + "/" + temp_, errno);
      return false;
    }
    return true;
  }

  // Removes the new directory of a save that failed before it took the old one's place.
  void Abandon() {
    if (temp_.empty()) return;
    std::vector<std::string> ignored;
    if (!RemoveHiddenFolder(parent_, temp_, -1, fs_, ignored))
      out_.warnings.push_back(parentPath_ + "/" + temp_ +
                              " is left beside the directory; the next save or open removes it");
  }

  // Two renames where the file system cannot exchange: between them the directory is missing
  // for a moment; a save killed there is put back by the next save or open.
  int MoveAsideAndReplace() {
    const std::string aside = HiddenName(base_, kOldInfix);
    if (fs_.RenameAt(parent_, base_.c_str(), parent_, aside.c_str(), 0) != 0) return -1;
    if (fs_.RenameAt(parent_, temp_.c_str(), parent_, base_.c_str(), 0) == 0) return 0;
    const int err = errno;
    (void)fs_.RenameAt(parent_, aside.c_str(), parent_, base_.c_str(), 0);
    errno = err;
    return -1;
  }

  void Exchange() {
    int r;
    if (old_ >= 0) {
      r = fs_.RenameAt(parent_, temp_.c_str(), parent_, base_.c_str(), RENAME_EXCHANGE);
      if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        r = MoveAsideAndReplace();
    } else {
      r = fs_.RenameAt(parent_, temp_.c_str(), parent_, base_.c_str(), RENAME_NOREPLACE);
      if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        r = fs_.RenameAt(parent_, temp_.c_str(), parent_, base_.c_str(), 0);
    }
    const int err = errno;
    out_.state = StateAt(parent_, base_, newSt_, old_ >= 0 ? &oldSt_ : nullptr, fs_);
    if (out_.state != DirectoryState::New) {
      if (r == 0) out_.failure = Path() + ": another directory stands there after the save";
      else Fail(Path(), err);
      if (out_.state == DirectoryState::Old) Abandon();
      else out_.warnings.push_back(parentPath_ + "/" + temp_ + " may hold the new directory");
      return;
    }
    out_.failure.clear();
    if (fs_.Fsync(parent_) != 0)
      out_.warnings.push_back("the folder " + parentPath_ + " could not be put on disk (" +
                              Reason(errno) + "): a power failure may still undo the save");
    // The folders of the old directory join the new one.
    for (const std::string& f : folders_)
      if (fs_.RenameAt(old_, f.c_str(), new_, f.c_str(), RENAME_NOREPLACE) != 0)
        out_.warnings.push_back("the folder " + Quote(f) + " is still in the old directory (" +
                                Reason(errno) + "); the next save or open puts it back");
    std::vector<std::string> names = plan_.names;
    names.insert(names.end(), plan_.own.begin(), plan_.own.end());
    out_.identity = IdentityOf(new_, names, fs_);
  }

  const DirectoryPlan& plan_;
  FileSystem& fs_;
  DirectoryOutcome& out_;
  std::string parentPath_, base_, temp_;
  int parent_ = -1, old_ = -1, new_ = -1, source_ = -1;
  struct stat oldSt_ {
  }, newSt_{};
  std::vector<std::string> writeAs_;  // plan_.names, each as the file it writes
  std::vector<std::string> leftOut_;
  std::vector<std::string> folders_;
};

}  // namespace

FileStamp StampOf(const std::string& name, const struct stat* st) {
  FileStamp s;
  s.name = name;
  if (st != nullptr) {
    s.exists = true;
    s.size = st->st_size;
    s.mtimeNs = static_cast<int64_t>(st->st_mtim.tv_sec) * 1000000000 + st->st_mtim.tv_nsec;
    s.inode = st->st_ino;
  }
  return s;
}

DirectoryIdentity IdentityOf(int dirfd, const std::vector<std::string>& names, FileSystem& fs,
                             std::string* error) {
  DirectoryIdentity id;
  struct stat st;
  if (fs.StatAt(dirfd, "", &st, AT_EMPTY_PATH) != 0) {
    if (error != nullptr) *error = "the directory: " + Reason(errno);
    return id;
  }
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  for (const std::string& n : names) {
    const bool has = fs.StatAt(dirfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!has && errno != ENOENT && error != nullptr && error->empty())
      *error = n + ": " + Reason(errno);
    id.stamps.push_back(StampOf(n, has ? &st : nullptr));
  }
  return id;
}

std::string LinkOutOf(const std::string& dir, const std::string& name, std::string* target) {
  const std::string path = dir + "/" + name;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  char text[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), text, sizeof text - 1);
  const std::string to = n < 0 ? std::string("?") : std::string(text, static_cast<size_t>(n));
  const std::string link = Quote(name) + " is a link to " + Quote(to);
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    const int err = errno;
    return link +
           (err == ENOENT ? ", which does not exist"
                          : " that cannot be followed (" + Reason(err) + ")") +
           ": a category directory's files must be its own";
  }
  const std::string resolved = real;
  std::free(real);
  char* realDir = ::realpath(dir.c_str(), nullptr);
  const std::string home = realDir != nullptr ? realDir : dir;
  std::free(realDir);
  const size_t slash = resolved.rfind('/');
  const std::string folder = slash == 0 ? "/" : resolved.substr(0, slash);
  if (::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return link + ", a folder: a category directory's files must be its own";
  if (folder != home || !S_ISREG(st.st_mode))
    return link + ", outside the directory: a category directory's files must be its own";
  if (target != nullptr) *target = resolved.substr(slash + 1);
  return {};
}

bool IsSaveLeftoverOf(const std::string& entry, const std::string& base) {
  return HasHiddenForm(entry, base, kSaveInfix) || HasHiddenForm(entry, base, kOldInfix);
}

DirectoryOutcome ReplaceDirectory(const std::string& dir, const DirectoryPlan& plan,
                                  const DirectoryIdentity* expected, FileSystem& fs) {
  DirectoryOutcome out;
  {
    Save save(plan, fs, out);
    save.Run(dir, expected);
  }
  return out;
}

std::vector<std::string> RemoveSaveLeftovers(const std::string& dir, FileSystem& fs) {
  std::vector<std::string> warnings;
  std::string parentPath, base, error;
  if (!PlaceOf(dir, parentPath, base, error)) return warnings;
  Fd parent(fs, fs.OpenAt(AT_FDCWD, parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!parent.ok()) return warnings;
  // A save at work holds the lock; its folders are not leftovers.
  if (fs.Flock(parent.get(), LOCK_EX | LOCK_NB) != 0) return warnings;
  RemoveLeftoversIn(parent.get(), base, fs, warnings);
  return warnings;
}

}  // namespace catstore
