// A category directory as a whole, for the programs that write one (the category editor and
// `tessarin-cats index`): reading every category with all its words, the rules every name and
// word must keep so that the editor's loaders read back exactly what was written, the bytes of
// the three files, and a save that replaces the directory as a whole. No Qt here: the editor's
// window and the command-line tool share it.
//
// Names and words are held as UTF-8. A file that is not valid UTF-8 is one of the old 8-bit
// files and is read as Windows-1252; every file is written as UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "categories/DirectorySave.h"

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

// A category of the index that the editor cannot show (its file cannot be read, is over the
// bound the loaders read, or is a link out of the directory): it is kept as it is on disk, in
// its place in the index, and a save carries the file into the new directory unchanged, with
// the entries the word index holds for it.
struct Carried {
  std::string file;         // as named on disk
  size_t before = 0;        // the number of shown categories before it in the index
  std::string reason;       // why it is not shown
  std::string wordEntries;  // its entries of WORD.NDX, "word@FILE|" each
};

struct ReadResult {
  std::vector<Category> cats;  // in the order of CATEGORY.NDX
  std::vector<Carried> carried;
  bool hasIndex = false;           // CATEGORY.NDX exists
  std::vector<std::string> notes;  // what differs from what the editor's loaders show
  DirectoryIdentity identity;      // the directory read, with the stamps of its files
};

// Reads the directory at dir (a path on disk) the way the editor's loaders read it, but whole:
// every category the index names, each with the words the editor offers (at most 23), names
// and words not cut to their limits (the save checks refuse what is too long, nothing is cut
// silently). The directory is opened once and every file is read in it, through
// CategoryFormats.h and within its bounds, so the read sees one state of it even while another
// program saves it. A category file that is missing is left out with a note; one that cannot
// be read, is longer than the editor reads or leads out of the directory is carried. A link
// out of the directory is never read (a note names it and where it points). A missing
// directory or index reads as an empty directory. Returns false, with error, only when the
// directory or its index exists but cannot be read.
bool ReadCategoryDirectory(const std::string& dir, ReadResult& out, std::string& error);

// Whether the directory at dir is no longer the one of identity (another save, an edit).
bool DirectoryChanged(const std::string& dir, const DirectoryIdentity& identity);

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
  // Which directory stands at dir afterwards, as found there (not assumed).
  DirectoryState state = DirectoryState::Old;
  bool changed = false;    // refused: the directory changed on disk since it was read
  bool cancelled = false;  // a carried entry could not be carried and the user kept it
  std::string failure;     // what failed and why
  std::vector<std::string> warnings;
  DirectoryIdentity identity;    // of the saved directory
  std::vector<Carried> carried;  // the carried categories it holds
};

struct SaveOptions {
  // The directory as it was read; a save refuses when the one at dir is no longer it.
  const DirectoryIdentity* expected = nullptr;
  // Where the carried files are when the save makes a copy of another directory. The copy also
  // takes that directory's forms table (FORMS.TXT), unless dir has one of its own.
  std::string carryFrom;
  // Asked when a carried file cannot be carried over: true saves without it.
  std::function<bool(const std::string& file, const std::string& reason)> leaveOut;
  FileSystem* fs = nullptr;  // the system's calls unless a test gives its own
};

// Saves cats into dir (made when missing), after CheckAll found nothing, as a whole
// (ReplaceDirectory): the new directory holds every category file, WORD.NDX made anew, and
// CATEGORY.NDX with the carried categories in their places; the files in `before` (the files
// the directory named until now) that no category uses any more are left out, and every other
// entry of the old directory is carried over. `before` also gives the files' names (FileFor).
// On success each category's file and loadedName are updated.
SaveResult SaveCategoryDirectory(const std::string& dir, std::vector<Category>& cats,
                                 const std::vector<std::string>& before,
                                 const std::vector<Carried>& carried = {},
                                 const SaveOptions& options = {});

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
