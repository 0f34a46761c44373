#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/AtomicWrite.h"
#include "platform/core/Paths.h"

namespace {

// Makes the folder at path and every missing folder above it (new ones for the user only: they
// hold copies of the user's text). True when it is a folder at the end.
bool MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool Fail(std::string& reason, int err) {
  reason = std::strerror(err);
  return false;
}

// Reads what `fd` holds from its start, at most `size` bytes (a file that grew since is read
// as it was; one that shrank gives what is left).
bool ReadUpTo(int fd, long long size, std::string& bytes, int& err) {
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a new file can be made in `folder`: it must be writable to us and its file system
// must have a free inode.
bool CanCreateIn(const std::string& folder) {
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct statvfs vfs {};
  const bool noFreeInode =
      ::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_files > 0 && vfs.f_favail == 0;
  return !noFreeInode;
}

// Writes all of `bytes` over the file from its start and cuts it to their length.
bool OverwriteInPlace(const std::string& target, std::string_view bytes, std::string& reason) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno);
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = "not a regular file";
    return false;
  }
  size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else done += static_cast<size_t>(n);
  }
  if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err == 0 ? true : Fail(reason, err);
}

}  // namespace

bool ReadRegularFile(const std::string& path, long long max, std::string& bytes, struct stat& st,
                     std::string& reason, bool& tooLarge) {
  tooLarge = false;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for good.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno);
  int err = 0;
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
  } else if (st.st_size > max) {
    tooLarge = true;
  } else {
    ok = ReadUpTo(fd, st.st_size, bytes, err);
  }
  ::close(fd);
  if (err != 0) return Fail(reason, err);
  return ok;
}

bool SaveTextFile(const std::string& path, std::string_view bytes, std::string& reason,
                  std::string& backup) {
  backup.clear();
  std::string target;
  if (!ResolveWriteTarget(path, target, reason)) return false;
  struct stat st {};
  const bool inPlace =
      ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      (st.st_nlink > 1 || (!CanCreateIn(FolderOf(target)) && ::access(target.c_str(), W_OK) == 0));
  if (!inPlace) return WriteFileAtomically(path, bytes, reason);

  // The old contents go to the cache first: if writing in place fails half-way, they are
  // there to be had, and the message says where.
  std::string old;
  struct stat oldSt {};
  bool tooLarge = false;
  if (!ReadRegularFile(target, st.st_size, old, oldSt, reason, tooLarge)) {
    if (tooLarge) reason = "the file grew while it was being saved";
    return false;
  }
  const std::string cache = XdgUserDirectory("XDG_CACHE_HOME", ".cache") + "/tessarin";
  if (!MakeFolders(cache)) {
    reason = "cannot make the folder " + cache +
             " for a copy of the old contents: " + std::strerror(errno);
    return false;
  }
  timeval now{};
  ::gettimeofday(&now, nullptr);
  const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
  const std::string copy = cache + "/" + BaseOf(target) + "." + std::to_string(::getpid()) + "." +
                           std::to_string(ms) + ".old";
  if (!WriteFileAtomically(copy, old, reason)) {
    reason = "cannot keep a copy of the old contents in " + copy + ": " + reason;
    return false;
  }
  ::chmod(copy.c_str(), 0600);  // the user's text, for the user only
  if (!OverwriteInPlace(target, bytes, reason)) {
    backup = copy;
    return false;
  }
  ::unlink(copy.c_str());
  return true;
}
