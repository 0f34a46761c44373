// The path mapping, with case-varied and hostile names. A small tree holds
// a regular file, a directory, a FIFO and a link to /dev/zero. Each input gives
// - a case variant of one of the tree's paths (the input's first bytes pick the path and the
//   case of each letter), written with "\" as the program writes it: MapPath must find the
//   file, and OpenMappedForReading must open it only when it is a regular file;
// - a hostile name (the rest of the input, with "..", separators, long and odd bytes): the
//   mapping must not fail or hang, an existing result must be the name's components matched
//   regardless of case, and an open must never block, never leak a descriptor, and yield
//   only regular files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/Reference.h"
#include "platform/core/Paths.h"

namespace {

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "path mapping broken: %s\n", what);
    std::abort();
  }
}

struct Entry {
  const char* path;  // under the root, with "/"
  bool regular;
};
const Entry kTree[] = {
    {"Gen1/Category.ndx", true}, {"Gen1/FRUIT.CAT", true}, {"Gen1/Sub.Dir", false},
    {"Gen1/Pipe.CAT", false},    {"Gen1/ZERO.CAT", false}, {"Gen1/Sub.Dir/x.cat", true},
};

const std::string& Root() {
  static const std::string root = [] {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string t = base + "/tessarin-fuzz-paths-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) std::abort();
    // The tree is the data directory's categories folder, where relative names are looked
    // up after the current directory (which the target leaves as it is: the fuzzer reads its
    // corpus from there).
    const std::string top = buf.data();
    ::setenv("TESSARIN_DATA", top.c_str(), 1);
    ::setenv("XDG_DATA_HOME", top.c_str(), 1);
    const std::string r = top + "/categories";
    ::mkdir(r.c_str(), 0755);
    ::mkdir((r + "/Gen1").c_str(), 0755);
    ::mkdir((r + "/Gen1/Sub.Dir").c_str(), 0755);
    for (const char* f : {"/Gen1/Category.ndx", "/Gen1/FRUIT.CAT", "/Gen1/Sub.Dir/x.cat"})
      if (FILE* file = std::fopen((r + f).c_str(), "wb")) std::fclose(file);
    ::mkfifo((r + "/Gen1/Pipe.CAT").c_str(), 0644);
    ::symlink("/dev/zero", (r + "/Gen1/ZERO.CAT").c_str());
    static std::string made = top;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return r;
  }();
  return root;
}

int OpenFds() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
  }
  return n;
}

std::vector<std::string> Components(const std::string& p) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= p.size()) {
    const size_t slash = p.find('/', start);
    const size_t end = slash == std::string::npos ? p.size() : slash;
    if (end > start) out.push_back(p.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

// Opens a program path and checks what came back.
void CheckOpen(const std::string& path) {
  const int before = OpenFds();
  long long size = -1;
  const int fd = OpenMappedForReading(path.c_str(), &size);
  if (fd >= 0) {
    struct stat st;
    Require(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode), "only a regular file is opened");
    Require(size == st.st_size, "the size at open");
    ::close(fd);
  } else {
    Require(errno != 0, "a failed open tells why");
  }
  Require(OpenFds() == before, "no descriptor left open");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = Root();
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // A case variant of a path of the tree, absolute or relative.
  const Entry& e = kTree[data[0] % (sizeof kTree / sizeof kTree[0])];
  std::string variant = e.path;
  for (size_t i = 0; i < variant.size(); ++i) {
    const bool flip = i + 1 < size && (data[1 + i % (size - 1)] >> (i % 8) & 1) != 0;
    char& c = variant[i];
    if (flip && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
    if (c == '/') c = '\\';
  }
  const bool absolute = (data[0] & 0x80) != 0;
  const std::string program = absolute ? root + "\\" + variant : variant;
  const std::string mapped = MapPath(program.c_str());
  Require(mapped == root + "/" + e.path, "a case variant is found");
  long long size0 = -1;
  const int fd = OpenMappedForReading(program.c_str(), &size0);
  Require((fd >= 0) == e.regular, "a case variant opens when it is a regular file");
  if (fd >= 0) ::close(fd);
  else
    Require(errno == (std::string(e.path) == "Gen1/Sub.Dir" ? EISDIR : kNotRegularFile),
            "the reason");

  // A hostile name: the input as a program path, relative and under the root.
  const std::string hostile = input.substr(
      1, input.find('\0', 1) == std::string::npos ? std::string::npos : input.find('\0', 1) - 1);
  for (const std::string& p : {hostile, root + "\\" + hostile}) {
    const std::string m = MapPath(p.c_str());
    struct stat st;
    if (::lstat(m.c_str(), &st) == 0 && m != p) {
      std::string written = p;
      for (char& c : written)
        if (c == '\\') c = '/';
      const std::vector<std::string> a = Components(written), b = Components(m);
      // The mapping matches components; a relative name may also be found under the data
      // directory, which then stands in front of it.
      Require(b.size() >= a.size(), "no component lost");
      for (size_t i = 0; i < a.size(); ++i)
        Require(ref::SameIgnoringCase(a[a.size() - 1 - i], b[b.size() - 1 - i]),
                "each component is the name's, regardless of case");
    }
    CheckOpen(p);
  }
  return 0;
}
