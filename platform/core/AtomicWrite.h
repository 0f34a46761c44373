// Replacing a file's contents so that a failure at any step leaves the old file as it was.
// Every file the program writes (a saved text, the Auto Merge output, category directories,
// the word index written by the category tool) goes through here.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path` through a temporary file in the same folder, which is written,
// flushed to disk and closed, each step checked, and then renamed over `path`.
//
// - An existing file keeps its mode bits (set-group-id and sticky included) and, where the
//   process may set them, its owner and group; a new file gets 0666 less the umask.
// - A symbolic link is written through: its final target is replaced, the link stays. A link
//   whose target does not exist yet creates that target.
// - Only a regular file is replaced: a folder fails with EISDIR's reason, anything else (a
//   FIFO, a device) with "not a regular file".
// - On failure nothing at `path` has changed, the temporary file is gone, and `reason` holds
//   the system's reason (as strerror gives it); the function returns false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

// The path that `path` finally names once symbolic links are followed (at most 40 of them);
// the path itself when it is not a link. A dangling link gives the missing target's path.
// Returns false with `reason` set for a loop of links or an unreadable link.
bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& reason);

// A file written piece by piece and put in place as WriteFileAtomically puts one: its bytes go
// to a temporary file beside the target, and only Commit renames it over the target. Until
// then nothing at the target has changed; Abort (or the destructor) removes the temporary
// file, so an output that was interrupted or failed leaves no partial file behind.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abort(); }

  // Makes the temporary file; false with `reason` set when the target cannot take a file
  // (as WriteFileAtomically refuses it) or the folder refuses the temporary file.
  bool Open(const std::string& path, std::string& reason);
  // The temporary file's descriptor, -1 when none is open.
  int Descriptor() const { return fd_; }
  // Gives the file the target's owner and mode, puts it on disk and renames it over the
  // target; false with `reason` set (the temporary file is then gone).
  bool Commit(std::string& reason);
  // Removes the temporary file, if one is open.
  void Abort();

 private:
  int fd_ = -1;
  std::string temp_, target_, folder_;
  bool exists_ = false;
  unsigned oldUid_ = 0, oldGid_ = 0, oldMode_ = 0;
};
