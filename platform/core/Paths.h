// Files of category directories and help documents. The program builds category paths the old
// way (directory, "\", name); this is where they become Linux paths.
#pragma once

#include <cstdio>
#include <string>

// Maps a program path for opening: "\" becomes "/", and each component that does not exist as
// written is matched regardless of case. In a relative path the components before the file
// name are the category directory, looked up as a whole (MapCategoryDirectory's order); the
// file is then taken from that directory alone. Returns the path to open: the existing file
// when one was found, else the path the file would have in the directory found (or in the
// current directory when none was).
std::string MapPath(const char* path);

// A program path as messages show it: with "/" where the program joined its parts with "\",
// as Linux writes paths. Only what is shown changes; the path opened is MapPath's.
std::string ShownPath(const char* path);

// Where a category directory is on disk. A relative one is the first of these that exists as
// a directory (names matched regardless of case): in the current directory, in the user's
// data home (UserCategoriesDirectory), among the data directory's shipped categories. Returns
// the directory as written when none exists.
std::string MapCategoryDirectory(const char* directory);

// The user's own category directories: $XDG_DATA_HOME/tessarin/categories, by default
// ~/.local/share/tessarin/categories. A directory of the same name there shadows a shipped one.
std::string UserCategoriesDirectory();

// The user's folder of one kind by the XDG base directories: $variable when it holds an absolute
// path (a relative one is ignored, as the XDG rules ask), else underHome in the home folder
// ($HOME, else the account's). XdgUserDirectory("XDG_DATA_HOME", ".local/share") is the data home.
std::string XdgUserDirectory(const char* variable, const char* underHome);

// Whether dir is one of the shipped category directories or lies inside one: under the data
// directory's categories/, the installed share/tessarin/categories beside the executable, or
// the source tree's data/categories. These are never edited in place, whatever their file
// permissions say (a copy goes to UserCategoriesDirectory()). Links are followed, and a path
// that does not exist yet is judged by the folder it would be made in.
bool IsShippedCategoryDirectory(const std::string& dir);

// Whether two file or directory names are the same regardless of the case of their letters,
// in ASCII only: the user's locale must not change which file a name finds.
bool SameNameIgnoringCase(const char* a, const char* b);

// Opens a mapped path with fopen semantics; on failure returns nullptr with errno set by the
// failed open (ENOENT for a missing file or directory).
FILE* OpenMapped(const char* path, const char* mode);

// Which file a file is: its device and inode.
struct FileId {
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

// Opens a mapped path for reading with open(2); the path as written (with "/" for "\") is
// tried first, so an exact name costs one system call. The open never blocks (a FIFO does not
// wait for a writer) and only a regular file is opened: a directory fails with EISDIR, any
// other kind of file (FIFO, device, socket) with kNotRegularFile, so that no read can wait
// forever or never end. Returns the descriptor, with the file's size at open in *size and its
// identity in *id when they are given, or -1 with errno set.
int OpenMappedForReading(const char* path, long long* size = nullptr, FileId* id = nullptr);

// Whether a program path, found as OpenMappedForReading finds it, leads to the file id (the
// same device and inode). One stat of the path: the identity of the file open is the one its
// open gave.
bool PathLeadsTo(const char* path, const FileId& id);

struct stat;

// Opens a path on disk exactly as written (no "\" and no matching of names) for reading, as
// OpenMappedForReading opens a file: without blocking, and only a regular file. The opened
// file's status goes to *st when st is given. Returns the descriptor, or -1 with errno set.
int OpenForReading(const char* path, struct stat* st = nullptr);
// The same for the file name of the directory open as dirfd; with followLink unset, a link is
// not followed (the open fails with ELOOP).
int OpenForReadingAt(int dirfd, const char* name, struct stat* st = nullptr,
                     bool followLink = true);

// A directory held open while a command opens many files in it: a name is then looked up in
// the directory alone rather than along the whole path, so the command reads one state of the
// directory even while a save replaces it as a whole. Each file is still opened at every use;
// only the directory is kept, for the one command. A directory that cannot be opened as
// written (a mapped or missing one) leaves every open to its path.
class OpenDirectory {
 public:
  // The first length bytes of a program directory ("\" or "/" between components).
  OpenDirectory(const char* directory, size_t length);
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Opens the directory at path (on disk, as written) for reading the files in it, holding it
// against a save's tidying until the descriptor is closed (see OpenDirectory). Returns the
// descriptor, or -1 with errno set.
int HoldDirectory(const char* path);

// OpenMappedForReading(path) for a path that is dir's directory, "\" and name: the same file,
// the same checks and errors, with name opened in dir (path is mapped when the name is not
// there as written).
int OpenMappedForReading(const OpenDirectory& dir, const char* name, const char* path,
                         long long* size = nullptr, FileId* id = nullptr);

// The errno value OpenMappedForReading leaves for a file that is not a regular file; it lies
// outside the system's error numbers.
constexpr int kNotRegularFile = 0x4E52;
// The reason for a failed open: "not a regular file" for kNotRegularFile, else the system's
// text for the error number.
const char* OpenErrorText(int err);

// The data directory: $TESSARIN_DATA if set; else the installed share/tessarin beside the
// executable's prefix; else the source tree's data/. Holds categories/ and help/.
const std::string& DataDirectory();
