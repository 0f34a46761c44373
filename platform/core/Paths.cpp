#include "platform/core/Paths.h"

#include <algorithm>

#include <dirent.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A program path with "/" for "\", cut into its non-empty components.
std::vector<std::string> Components(const std::string& p) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= p.size()) {
    const size_t slash = p.find('/', start);
    const size_t end = slash == std::string::npos ? p.size() : slash;
    if (end > start) components.push_back(p.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return components;
}

std::string Join(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// Resolves each component under base, as written or else regardless of case. Returns false
// when a component has no match. With isDirectory, it tells whether what out names is a
// directory (from the look that found the last component as written, else a look of its own).
bool Resolve(const std::string& base, const std::vector<std::string>& components, std::string& out,
             bool* isDirectory = nullptr) {
  std::string cur = base;
  struct stat st;
  bool looked = false;  // st is the status of cur
  for (const std::string& comp : components) {
    std::string candidate = Join(cur, comp);
    looked = ::stat(candidate.c_str(), &st) == 0;
    if (!looked) {
      DIR* dir = ::opendir(cur.empty() ? "." : cur.c_str());
      if (dir == nullptr) return false;
      bool found = false;
      while (const dirent* entry = ::readdir(dir)) {
        if (SameNameIgnoringCase(entry->d_name, comp.c_str())) {
          candidate = Join(cur, entry->d_name);
          found = true;
          break;
        }
      }
      ::closedir(dir);
      if (!found) return false;
    }
    cur = candidate;
  }
  out = cur;
  if (isDirectory != nullptr) {
    if (!looked) looked = ::stat(out.empty() ? "." : out.c_str(), &st) == 0;
    *isDirectory = looked && S_ISDIR(st.st_mode);
  }
  return true;
}

std::string ExecutableDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string{} : exe.substr(0, slash);
}

}  // namespace

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(*a);
    const auto y = static_cast<unsigned char>(*b);
    const auto lx = x >= 'A' && x <= 'Z' ? x + 32 : x;
    const auto ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
    if (lx != ly) return false;
    if (x == 0) return true;
  }
}

const std::string& DataDirectory() {
  static const std::string dir = [] {
    if (const char* env = std::getenv("TESSARIN_DATA"); env != nullptr && *env != '\0')
      return std::string(env);
    const std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
      const std::string installed = exeDir + "/../" TESSARIN_INSTALL_DATA_SUBDIR;
      if (Exists(installed + "/categories")) return installed;
    }
    return std::string(TESSARIN_SOURCE_DATA_DIR);
  }();
  return dir;
}

std::string XdgUserDirectory(const char* variable, const char* underHome) {
  if (const char* set = std::getenv(variable); set != nullptr && set[0] == '/') return set;
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') home = env;
  else if (const passwd* account = ::getpwuid(::getuid()); account != nullptr)
    home = account->pw_dir;
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/" + underHome;
}

std::string UserCategoriesDirectory() {
  // Not kept: the environment decides at each lookup, as it does for a newly started program.
  return XdgUserDirectory("XDG_DATA_HOME", ".local/share") + "/tessarin/categories";
}

namespace {

// The real path of path (links and "." or ".." resolved); for a path that does not exist, the
// real path of its nearest existing folder with the rest appended. Empty when nothing of it
// exists.
std::string RealPathOf(std::string path) {
  if (path.empty() || path[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
    path = Join(cwd, path);
  }
  std::string tail;
  for (;;) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string out(real);
      std::free(real);
      return tail.empty() ? out : Join(out, tail);
    }
    const auto slash = path.find_last_of('/');
    if (slash == 0 && path.size() == 1) return {};  // not even "/" resolves
    const std::string last = path.substr(slash + 1);
    if (!last.empty()) tail = tail.empty() ? last : Join(last, tail);
    path = slash == 0 ? std::string("/") : path.substr(0, slash);
  }
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

}  // namespace

bool IsShippedCategoryDirectory(const std::string& dir) {
  const std::string real = RealPathOf(dir.empty() ? std::string(".") : dir);
  if (real.empty()) return false;
  std::vector<std::string> roots = {DataDirectory() + "/categories",
                                    std::string(TESSARIN_SOURCE_DATA_DIR) + "/categories"};
  if (const std::string exeDir = ExecutableDir(); !exeDir.empty())
    roots.push_back(exeDir + "/../" TESSARIN_INSTALL_DATA_SUBDIR "/categories");
  for (const std::string& root : roots) {
    // Only a root that exists can hold a directory; its real path is what dir is compared with.
    char* r = ::realpath(root.c_str(), nullptr);
    if (r == nullptr) continue;
    const std::string realRoot(r);
    std::free(r);
    if (IsWithin(real, realRoot)) return true;
  }
  return false;
}

namespace {

// Finds a relative category directory, given as its components: in the current directory,
// then in the user's data home, then among the shipped categories. The first candidate that
// exists as a directory is the directory as a whole, so its files are never mixed with those
// of another candidate. False when none exists.
bool FindCategoryDirectory(const std::vector<std::string>& components, std::string& out) {
  if (components.empty()) {
    out.clear();
    return true;
  }
  const std::string bases[] = {"", UserCategoriesDirectory(), DataDirectory() + "/categories"};
  for (const std::string& base : bases) {
    bool isDirectory = false;
    if (Resolve(base, components, out, &isDirectory) && isDirectory) return true;
  }
  return false;
}

}  // namespace

std::string MapCategoryDirectory(const char* directory) {
  std::string p(directory);
  for (char& c : p)
    if (c == '\\') c = '/';
  const std::vector<std::string> components = Components(p);
  std::string out;
  // An empty directory puts every file in the root ("\" + name).
  if (p.empty()) return "/";
  if (p[0] == '/') return Resolve("/", components, out) ? out : p;
  return FindCategoryDirectory(components, out) ? (out.empty() ? "." : out) : p;
}

std::string ShownPath(const char* path) {
  std::string shown(path);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::string MapPath(const char* path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  const bool absolute = !p.empty() && p[0] == '/';
  std::vector<std::string> components = Components(p);
  // A path that exists as written needs no matching (the common case: one stat call). For a
  // relative path that is the current directory's candidate, which comes first anyway.
  if (Exists(p)) return p;
  std::string out;
  if (absolute) {
    if (Resolve("/", components, out)) return out;
    return p;
  }
  if (components.empty()) return p;
  // The last component is the file; the ones before it name the category directory.
  const std::string file = components.back();
  components.pop_back();
  std::string dir;
  if (!FindCategoryDirectory(components, dir)) return p;
  if (Resolve(dir, {file}, out)) return out;
  return dir.empty() ? file : Join(dir, file);
}

FILE* OpenMapped(const char* path, const char* mode) {
  // Text mode is the only mode on Linux: drop the old 't'.
  std::string m;
  for (const char* c = mode; *c != '\0'; ++c)
    if (*c != 't') m += *c;
  const std::string mapped = MapPath(path);
  errno = 0;
  FILE* f = std::fopen(mapped.c_str(), m.c_str());
  if (f == nullptr && errno == 0) errno = ENOENT;
  return f;
}

namespace {

constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The program path as written, with "/" for "\", into out (room for size bytes).
bool DirectPath(const char* path, char* out, size_t size) {
  const size_t len = std::strlen(path);
  if (len >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  for (size_t i = 0; i <= len; ++i) out[i] = path[i] == '\\' ? '/' : path[i];
  return true;
}

// The open of a path that was not found as written: its mapped form, when that differs.
int OpenMappedForm(const char* path, const char* direct) {
  const std::string mapped = MapPath(path);
  if (mapped == direct) {
    errno = ENOENT;
    return -1;
  }
  return ::open(mapped.c_str(), kReadFlags);
}

// Keeps fd only when it is a regular file (closing it otherwise), with its size in *size, its
// identity in *id and its status in *status.
int RegularFileOnly(int fd, long long* size, struct stat* status = nullptr, FileId* id = nullptr) {
  if (fd < 0) return -1;
  struct stat local;
  struct stat& st = status != nullptr ? *status : local;
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno != 0 ? errno : EIO;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = kNotRegularFile;
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  if (size != nullptr) *size = static_cast<long long>(st.st_size);
  if (id != nullptr) *id = {static_cast<unsigned long long>(st.st_dev), st.st_ino};
  return fd;
}

// Opens the entry of the directory dirfd whose name is name regardless of case; -1 with
// ENOENT when there is none.
int OpenIgnoringCaseAt(int dirfd, const char* name) {
  const int listFd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    errno = ENOENT;
    return -1;
  }
  int fd = -1;
  errno = ENOENT;
  while (const dirent* entry = ::readdir(dir)) {
    if (SameNameIgnoringCase(entry->d_name, name)) {
      fd = ::openat(dirfd, entry->d_name, kReadFlags);
      break;
    }
  }
  const int err = errno;
  ::closedir(dir);
  errno = fd < 0 && err == 0 ? ENOENT : err;
  return fd;
}

}  // namespace

int OpenMappedForReading(const char* path, long long* size, FileId* id) {
  // The path as written, on the stack: the loaders open hundreds of files per command.
  char direct[4096];
  if (!DirectPath(path, direct, sizeof direct)) return -1;
  int fd = ::open(direct, kReadFlags);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return -1;
    fd = OpenMappedForm(path, direct);
  }
  return RegularFileOnly(fd, size, nullptr, id);
}

bool PathLeadsTo(const char* path, const FileId& id) {
  char direct[4096];
  struct stat there;
  if (!DirectPath(path, direct, sizeof direct)) return false;
  if (::stat(direct, &there) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    const std::string mapped = MapPath(path);
    if (mapped == direct || ::stat(mapped.c_str(), &there) != 0) return false;
  }
  return static_cast<unsigned long long>(there.st_dev) == id.device && there.st_ino == id.inode;
}

int OpenForReading(const char* path, struct stat* st) {
  return RegularFileOnly(::open(path, kReadFlags), nullptr, st);
}

int OpenForReadingAt(int dirfd, const char* name, struct stat* st, bool followLink) {
  return RegularFileOnly(::openat(dirfd, name, kReadFlags | (followLink ? 0 : O_NOFOLLOW)), nullptr,
                         st);
}

OpenDirectory::OpenDirectory(const char* directory, size_t length) {
  // An empty directory stands for the root ("\" + name), which the paths reach as they are.
  char direct[4096];
  if (length == 0 || length >= sizeof direct) return;
  for (size_t i = 0; i < length; ++i) direct[i] = directory[i] == '\\' ? '/' : directory[i];
  direct[length] = '\0';
  fd_ = HoldDirectory(direct);
  // A directory found by the lookup (another case, the user's data home, the shipped ones) is
  // held as well: every file of the command then comes from the one directory, even while a
  // save puts a new directory in its place.
  if (fd_ < 0 && (errno == ENOENT || errno == ENOTDIR))
    fd_ = HoldDirectory(MapCategoryDirectory(direct).c_str());
}

int HoldDirectory(const char* path) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be searched but not listed serves as well as the path does; it
    // cannot be locked, and a save's tidying may then remove it under the reader.
    if (fd < 0 && errno == EACCES) return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // A shared lock for as long as it is held: a save that replaced this directory removes
    // the old one only when no reader holds it. One removed before the lock was taken has no
    // links left, and the path leads to its successor.
    struct stat st;
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = ENOENT;
  return -1;
}

OpenDirectory::~OpenDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenMappedForReading(const OpenDirectory& dir, const char* name, const char* path,
                         long long* size, FileId* id) {
  if (dir.fd() < 0 || name[0] == '\0' || std::strpbrk(name, "/\\") != nullptr)
    return OpenMappedForReading(path, size, id);
  int fd = ::openat(dir.fd(), name, kReadFlags);
  if (fd < 0) {
    if (errno != ENOENT) return -1;
    // The name regardless of case, in the held directory alone.
    fd = OpenIgnoringCaseAt(dir.fd(), name);
  }
  return RegularFileOnly(fd, size, nullptr, id);
}

const char* OpenErrorText(int err) {
  return err == kNotRegularFile ? "not a regular file" : std::strerror(err);
}
