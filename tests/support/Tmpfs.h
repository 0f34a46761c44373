// A small memory file system of its own for a test, to make a disk run full or out of inodes.
// Mounting needs root; where it cannot be done the test is skipped with the reason.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

class Tmpfs {
 public:
  // options as for mount -t tmpfs -o (for instance "size=64k,nr_inodes=8").
  explicit Tmpfs(const std::string& options) {
    if (::geteuid() != 0) {
      skip_ = "mounting a tmpfs needs root";
      return;
    }
    if (::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0, options.c_str()) != 0) {
      skip_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~Tmpfs() {
    if (mounted_) ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  // Empty when mounted, else why not (for GTEST_SKIP).
  const std::string& SkipReason() const { return skip_; }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  // Fills the file system's free blocks with one file, "fill", leaving about `keep` bytes.
  void FillBlocks(size_t keep = 0) const {
    std::ofstream f(Path("fill"), std::ios::binary);
    const std::string chunk(512, 'f');
    for (size_t written = 0; f && written < (64u << 20); written += chunk.size())
      if (!f.write(chunk.data(), static_cast<std::streamsize>(chunk.size())).flush()) break;
    f.close();
    if (keep > 0)
      ::truncate(Path("fill").c_str(), FileSize(Path("fill")) - static_cast<off_t>(keep));
  }
  // Uses every free inode with empty files, "inode0", "inode1", ...
  void FillInodes() const {
    for (int i = 0; i < 100000; ++i) {
      const std::string p = Path("inode" + std::to_string(i));
      FILE* f = std::fopen(p.c_str(), "w");
      if (f == nullptr) return;
      std::fclose(f);
    }
  }

 private:
  static off_t FileSize(const std::string& p) {
    std::ifstream f(p, std::ios::binary | std::ios::ate);
    return static_cast<off_t>(f.tellg());
  }
  QTemporaryDir dir_;
  bool mounted_ = false;
  std::string skip_;
};
