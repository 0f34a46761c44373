// The file-system calls of a category directory's writers, counted, with a fault at a chosen
// call: the call fails (once, or it and every call after it), or the process ends there, as a
// kill would end it. Tests run a save through it for each call in turn.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "categories/DirectorySave.h"

namespace testfs {

// The status of a process that the seam ended.
constexpr int kEndedStatus = 77;

class FaultFileSystem : public catstore::FileSystem {
 public:
  enum class Mode { None, FailOnce, FailFrom, End };
  Mode mode = Mode::None;
  int at = -1;                   // the call (from 0) the fault hits
  int calls = 0;                 // calls made so far
  std::vector<std::string> log;  // each call's kind, in order
  // renameat2 answers EINVAL for RENAME_EXCHANGE, as a file system that cannot exchange does.
  bool noExchange = false;
  // linkat of this name fails with EPERM, whatever the mode.
  std::string failLinkOf;

  int OpenAt(int d, const char* n, int f, mode_t m) override {
    return Hit("openat", f & O_CREAT ? ENOSPC : EIO) ? -1 : FileSystem::OpenAt(d, n, f, m);
  }
  ssize_t Write(int fd, const void* b, size_t n) override {
    return Hit("write", ENOSPC) ? -1 : FileSystem::Write(fd, b, n);
  }
  int Fsync(int fd) override { return Hit("fsync", EIO) ? -1 : FileSystem::Fsync(fd); }
  int Fchmod(int fd, mode_t m) override {
    return Hit("fchmod", EPERM) ? -1 : FileSystem::Fchmod(fd, m);
  }
  int Fchown(int fd, uid_t u, gid_t g) override {
    return Hit("fchown", EPERM) ? -1 : FileSystem::Fchown(fd, u, g);
  }
  int Close(int fd) override {
    // The descriptor goes in any case, as with a close that reports a late write error.
    const bool fail = Hit("close", EIO);
    const int r = FileSystem::Close(fd);
    if (fail) errno = EIO;
    return fail ? -1 : r;
  }
  int MkdirAt(int d, const char* n, mode_t m) override {
    return Hit("mkdirat", ENOSPC) ? -1 : FileSystem::MkdirAt(d, n, m);
  }
  int RenameAt(int fd, const char* f, int td, const char* t, unsigned flags) override {
    if (Hit("renameat2", EIO)) return -1;
    if (noExchange && (flags & RENAME_EXCHANGE) != 0) {
      errno = EINVAL;
      return -1;
    }
    return FileSystem::RenameAt(fd, f, td, t, flags);
  }
  int UnlinkAt(int d, const char* n, int f) override {
    return Hit("unlinkat", EIO) ? -1 : FileSystem::UnlinkAt(d, n, f);
  }
  int LinkAt(int fd, const char* f, int td, const char* t) override {
    if (Hit("linkat", EMLINK)) return -1;
    if (!failLinkOf.empty() && failLinkOf == f) {
      errno = EPERM;
      return -1;
    }
    return FileSystem::LinkAt(fd, f, td, t);
  }
  int StatAt(int d, const char* n, struct stat* st, int f) override {
    return Hit("fstatat", EIO) ? -1 : FileSystem::StatAt(d, n, st, f);
  }
  int Flock(int fd, int op) override { return Hit("flock", EIO) ? -1 : FileSystem::Flock(fd, op); }
  int ListAt(int d, std::vector<std::string>& names) override {
    return Hit("list", EIO) ? -1 : FileSystem::ListAt(d, names);
  }

 private:
  bool Hit(const char* what, int err) {
    const int n = calls++;
    log.emplace_back(what);
    if (mode == Mode::End && n == at) ::_exit(kEndedStatus);
    if ((mode == Mode::FailOnce && n == at) || (mode == Mode::FailFrom && n >= at)) {
      errno = err;
      return true;
    }
    return false;
  }
};

}  // namespace testfs
