#include "platform/core/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Fail(std::string& reason, int err) {
  reason = std::strerror(err);
  return false;
}

// Writes all of `bytes` to `fd`, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& reason) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return Fail(reason, errno);
    if (static_cast<size_t>(n) >= link.size()) return Fail(reason, ENAMETOOLONG);
    link.resize(static_cast<size_t>(n));
    // A relative link is relative to the folder that holds the link, not to ours.
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  return Fail(reason, ELOOP);
}

namespace {

// Gives the new file (fd) the owner and permissions of the file it replaces (old, when it
// exists), or those of a new file under the umask. False with errno's number in err when the
// permissions cannot be set.
bool TakeOwnerAndMode(int fd, bool exists, const struct stat& old, int& err) {
  if (exists) {
    // fchown first: changing the owner may clear set-id bits, which fchmod then restores.
    // Only root (or the owner, for the group) may do it; where it is refused the new file
    // simply belongs to us, as any saved file would.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)!::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) == 0) return true;
    err = errno;
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) == 0) return true;
  err = errno;
  return false;
}

// Writes bytes to the temporary file fd, gives it the target's owner and mode, puts it on disk
// and closes it, then renames it (temp) over target. False with errno's number in err at the
// first step that fails; fd is closed in any case.
bool WriteAndRename(int fd, const std::string& temp, const std::string& target,
                    std::string_view bytes, bool exists, const struct stat& old, int& err) {
  bool ok = WriteAll(fd, bytes, err) && TakeOwnerAndMode(fd, exists, old, err);
  if (ok && ::fsync(fd) != 0) ok = false, err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  return ok;
}

// The rename is durable once the folder's entry is on disk; a folder that cannot be synced
// (some file systems refuse) still holds the new file, so this step is not a failure.
void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
  std::string target;
  if (!ResolveWriteTarget(path, target, reason)) return false;

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Fail(reason, EISDIR);
  // A FIFO, a device or a socket is no file to replace: renaming over it would take its
  // place (as root, over a device node).
  if (exists && !S_ISREG(old.st_mode)) {
    reason = "not a regular file";
    return false;
  }

  // The temporary file lives beside the target so that the rename stays on one file system
  // and is atomic; its name starts with "." so that a leftover from a crash is hidden.
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + base + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno);

  int err = 0;
  if (!WriteAndRename(fd, temp, target, bytes, exists, old, err)) {
    ::unlink(temp.c_str());
    return Fail(reason, err);
  }
  SyncFolder(folder);
  return true;
}

bool AtomicFileWriter::Open(const std::string& path, std::string& reason) {
  Abort();
  if (!ResolveWriteTarget(path, target_, reason)) return false;
  struct stat old {};
  exists_ = ::stat(target_.c_str(), &old) == 0;
  if (exists_ && S_ISDIR(old.st_mode)) return Fail(reason, EISDIR);
  if (exists_ && !S_ISREG(old.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  oldUid_ = old.st_uid;
  oldGid_ = old.st_gid;
  oldMode_ = old.st_mode;
  folder_ = FolderOf(target_);
  const size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temp_ = folder_ + "/." + base + ".XXXXXX";
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail(reason, errno);
  return true;
}

bool AtomicFileWriter::Commit(std::string& reason) {
  if (fd_ < 0) return Fail(reason, EBADF);
  struct stat old {};
  old.st_uid = oldUid_;
  old.st_gid = oldGid_;
  old.st_mode = oldMode_;
  int err = 0;
  const int fd = fd_;
  fd_ = -1;
  if (!WriteAndRename(fd, temp_, target_, {}, exists_, old, err)) {
    ::unlink(temp_.c_str());
    return Fail(reason, err);
  }
  SyncFolder(folder_);
  return true;
}

void AtomicFileWriter::Abort() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
}
