// A category directory as a whole, for the programs that write one (the category editor and
// `tessarin-cats index`): reading every category with all its words, the rules every name and
// word must keep so that the editor's loaders read back exactly what was written, the bytes of
// the three files, and a save that replaces them in an order that leaves a loadable directory
// at every moment. No Qt here: the editor's window and the command-line tool share it.
//
// Names and words are held as UTF-8. A file that is not valid UTF-8 is one of the old 8-bit
// files and is read as Windows-1252; every file is written as UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace catstore {

struct Category {
  std::string name;                // display name
  std::vector<std::string> words;  // in file order
  // Where it came from: the file (as named on disk, "FRUIT.CAT"; empty for a new category),
  // its display name then, and whether that file was read as Windows-1252.
  std::string file;
  std::string loadedName;
  bool legacy = false;

  bool operator==(const Category& o) const { return name == o.name && words == o.words; }
};

// What a file of the directory was when it was read or written: a later difference means that
// another program changed the directory.
struct FileStamp {
  std::string name;
  bool exists = false;
  int64_t size = 0;
  int64_t mtimeNs = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

struct ReadResult {
  std::vector<Category> cats;      // in the order of CATEGORY.NDX
  bool hasIndex = false;           // CATEGORY.NDX exists
  std::vector<std::string> notes;  // what differs from what the editor's loaders show
  std::vector<FileStamp> stamps;
};

// Reads the directory at dir (a path on disk) the way the editor's loaders read it, but whole:
// every category the index names, each with the words the editor offers (at most 23), names
// and words not cut to their limits (the save checks refuse what is too long, nothing is cut
// silently). Each file is read through CategoryReader.h, as far as the editor reads it (a
// note tells of a file longer than that), and decoded as the editor decodes it. A category file that is missing or unreadable is left out with a note, and the
// categories after it are still read. A missing directory or index reads as an empty
// directory. Returns false, with error, only when the index exists but cannot be read.
bool ReadCategoryDirectory(const std::string& dir, ReadResult& out, std::string& error);

// The stamps of these files of dir, as they are now.
std::vector<FileStamp> StampFiles(const std::string& dir, const std::vector<std::string>& names);
// Whether any file stamped at read or save has changed since.
bool DirectoryChanged(const std::string& dir, const std::vector<FileStamp>& stamps);

// Windows-1252 bytes as UTF-8 (the five unassigned bytes stand for the control characters of
// the same number), with the decoder the loaders read old category files with.
std::string DecodeWindows1252(const std::string& bytes);
bool IsValidUtf8(const std::string& bytes);

// --- The rules of the formats --------------------------------------------------------------

constexpr int kNameMax = 39;
constexpr int kWordMax = 32;
constexpr int kWordsMax = 23;
constexpr int kCatsMax = 500;

// Leading and trailing blanks removed.
std::string Trim(const std::string& s);

// Why a (trimmed) display name or word cannot be stored, or "" when it can.
std::string NameProblem(const std::string& name);
std::string WordProblem(const std::string& word);

// The category file base name that a display name leads to (the editor's ShortenCatName).
std::string FileBase(const std::string& name);

// The category among cats, other than skip, whose name leads to the same file as name (case
// ignored), or -1.
int FindClash(const std::vector<Category>& cats, const std::string& name, int skip);
// The refusal for a name that clashes with the category `other`.
std::string ClashMessage(const std::string& name, const std::string& other);

// One thing that keeps a directory from being saved as shown: category cat (and word word, or
// -1 for the name or the category as a whole) and why.
struct Problem {
  int cat;
  int word;
  std::string what;
};
// Every rule of the formats over a whole directory: names, words, the word counts, the number
// of categories, file name clashes.
std::vector<Problem> CheckAll(const std::vector<Category>& cats);

// --- The files -------------------------------------------------------------------------------

// The file a category of this name is saved in: one of the directory's existing category files
// (`existing`) whose name it leads to regardless of case, so an old "fruit.cat" keeps its name,
// else FileBase(name) + ".CAT".
std::string FileFor(const std::string& name, const std::vector<std::string>& existing);

std::string CategoryFileBytes(const Category& cat);
std::string IndexBytes(const std::vector<std::string>& files);

// The word index of these categories: "word@FILE|" for every word of every category, in
// category and word order, each word once per category. A file name longer than 39 bytes or a
// word holding '@' cannot be indexed and is left out: refused(category, word) is told, with an
// empty word for the file name.
struct IndexedCategory {
  std::string file;
  std::vector<std::string> words;
};
std::string WordIndexBytes(const std::vector<IndexedCategory>& cats,
                           const std::function<void(size_t, const std::string&)>& refused);

struct SaveResult {
  bool ok = false;
  std::string failedFile;            // the file that could not be written, and why
  std::string reason;
  std::vector<std::string> warnings; // files left behind that nothing names any more
  std::vector<FileStamp> stamps;     // of the files as saved
  int steps = 0;                     // the steps the save took (writes and removals)
};

// Saves cats into dir (made when missing), after CheckAll found nothing: first every category
// file that is new or whose bytes changed, then WORD.NDX made anew, then CATEGORY.NDX, then
// the removal of the category files in `before` (the files the directory named until now) that
// no category uses any more. Each file is replaced atomically, so a crash at any moment leaves
// a directory whose indexes name only files that exist. `before` also gives the files' names
// (FileFor). When a write fails, the files already
// replaced get their old bytes back and the new ones are removed: the directory reads as
// before. A failed removal is only a warning (nothing names that file). On success each
// category's file and loadedName are updated.
//
// beforeStep, when given, is called before each step (0, 1, ...) with the file it writes or
// removes; returning false makes that step fail as a failed write would (tests look at the
// directory between the steps and fail each one in turn).
using StepHook = std::function<bool(int step, const std::string& path)>;
SaveResult SaveCategoryDirectory(const std::string& dir, std::vector<Category>& cats,
                                 const std::vector<std::string>& before,
                                 const StepHook& beforeStep = nullptr);

// --- The text form ---------------------------------------------------------------------------
// One category a line, "Name: word, word, word", UTF-8: the first ':' ends the name, ','
// separates the words, blanks around each are trimmed.

struct ExportResult {
  std::string text;
  std::vector<std::string> left;  // what the form cannot hold ("NAME: word"), left out
};
ExportResult ExportText(const std::vector<Category>& cats);

struct ImportResult {
  std::vector<Category> cats;
  struct Refused {
    int line;  // from 1
    std::string reason;
  };
  std::vector<Refused> refused;
};
ImportResult ImportText(const std::string& text);

}  // namespace catstore
