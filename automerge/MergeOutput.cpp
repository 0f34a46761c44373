#include "automerge/MergeOutput.h"

#include <cerrno>
#include <cstddef>
#include <new>
#include <string>

namespace {

// The bytes of the stream that is open, or that was closed last.
std::string Bytes;

// The most memory the bytes keep between two commands.
constexpr std::size_t kKeptMax = std::size_t{1} << 20;

// The stream's write: the stream's buffer, each time it is full and once at the end. A full
// memory is a failed write (0), which the stream records in its error flag.
ssize_t Append(void* cookie, const char* data, std::size_t size) {
  try {
    static_cast<std::string*>(cookie)->append(data, size);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return 0;
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

FILE* OpenMergeOutput() {
  Bytes.clear();
  cookie_io_functions_t io{};
  io.write = Append;
  return ::fopencookie(&Bytes, "w", io);
}

bool CloseMergeOutput(FILE* stream, std::string_view& bytes, int& err) {
  errno = 0;
  const bool complete = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  err = complete ? 0 : (errno != 0 ? errno : ENOMEM);
  std::fclose(stream);
  bytes = Bytes;
  return complete;
}

void ReleaseMergeOutput() {
  Bytes.clear();
  if (Bytes.capacity() > kKeptMax) std::string().swap(Bytes);
}
