// tessarin-cats: reads a category directory the way the editor reads it, checks it for what
// would make the editor misbehave or lose a word, and rebuilds its word index.
//
//   tessarin-cats [-0] list DIR         the categories the editor offers
//   tessarin-cats [-0] words DIR NAME   the words of the category with display name NAME
//   tessarin-cats [-0] match DIR WORD   the categories the word index lists for WORD
//   tessarin-cats check DIR             one line per problem
//   tessarin-cats index DIR             writes WORD.NDX anew
//
// DIR is taken as the editor takes its category directory (at most 131 bytes; a relative one
// is looked up in the current directory, then in the data directory). The editor's messages
// go to standard error as "caption: text". Exit status: 0 when all went well, 1 when a message
// was shown (or check found a problem, or index could not index everything), 2 for a usage
// error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "categories/CategoryStore.h"
#include "categories/Loaders.h"
#include "platform/AtomicWrite.h"
#include "platform/Windows.h"
#include "tools/cats/CategoryScan.h"

namespace {

const char kUsage[] =
    "usage: tessarin-cats [-0] list DIR\n"
    "       tessarin-cats [-0] words DIR NAME\n"
    "       tessarin-cats [-0] match DIR WORD\n"
    "       tessarin-cats check DIR\n"
    "       tessarin-cats index DIR\n"
    "  list   the categories the editor offers, in order\n"
    "  words  the words of the category whose display name is NAME\n"
    "  match  the categories the word index lists for WORD\n"
    "  check  one line per problem that would make the editor misbehave or lose a word\n"
    "  index  writes DIR's WORD.NDX anew from CATEGORY.NDX and the category files\n"
    "  -0     end each name or word with a NUL byte instead of a line break\n"
    "exit status: 0 when all went well; 1 when a message was shown, check found a problem\n"
    "or index could not index everything; 2 for a usage error\n";

// Follows each name or word that Emit prints. With -0 main makes it a NUL byte, so that an item
// holding a line break can still be told from two items.
char terminator = '\n';

void Emit(const char* s) {
  std::fwrite(s, 1, std::strlen(s), stdout);
  std::fputc(terminator, stdout);
}

// Prints what LoadAllCats or LoadMatchingCats left in CatArray, so one of them must have run
// first. The list ends at the first empty entry, or at the end of the array when it is full.
void EmitCatArray() {
  for (const auto& entry : CatArray) {
    if (entry[0] == '\0') break;
    Emit(entry);
  }
}

// A field for a message line: control bytes and 0xFF written as escapes.
std::string Show(const std::string& s) {
  std::string out = "\"";
  // The bytes must be unsigned here: as plain char, which is signed on many platforms, those from
  // 0x80 up would be negative and count as control bytes. So UTF-8 text passes unchanged, while a
  // byte 0x01 becomes \x01.
  for (unsigned char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c < 0x20 || c == 0x7F || c == 0xFF) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Counts the lines Report has printed; Check takes its exit status from it, so a problem found
// there has to go through Report.
int problems = 0;
void Report(const std::string& where, const std::string& what) {
  std::printf("%s: %s\n", where.c_str(), what.c_str());
  ++problems;
}

// A category of the index, as the editor can reach it.
struct Category {
  std::string programPath;
  std::string file;                // entry + ".CAT"
  std::vector<std::string> words;  // offered, as stored (cut to 32)
};

// Reads the categories the editor loads, reporting through report what stands in the way.
// Returns false when CATEGORY.NDX cannot be read. Categories are keyed by their file on disk.
template <typename ReportFn>
bool ReadCategories(std::map<std::string, Category>& cats, std::vector<std::string>& order,
                    bool fullCheck, ReportFn report) {
  // With fullCheck false, only what keeps an entry from being read is reported, which is what
  // Index needs; Check passes true and also hears of fields that are too long, lost or misnamed. A
  // bad entry is skipped and the loop goes on, so one run covers the whole index.
  const std::string indexPath = cats::ProgramPath("CATEGORY.NDX");
  std::string bytes;
  int err = 0;
  if (!cats::ReadProgramFile(indexPath, bytes, err)) {
    report(indexPath, std::string("cannot be opened: ") + std::strerror(err));
    return false;
  }
  const cats::IndexScan index = cats::ScanIndex(bytes);
  if (fullCheck && !index.unread.empty())
    report(indexPath, "an empty entry ends the index: " + std::to_string(index.unread.size()) +
                          " entries after it are never read, the first " + Show(index.unread[0]));
  if (fullCheck && index.entries.size() > static_cast<size_t>(kCatCount))
    report(indexPath, std::to_string(index.entries.size()) +
                          " categories: those after the 500th are never offered");

  for (size_t k = 0; k < index.entries.size() && k < static_cast<size_t>(kCatCount); ++k) {
    const std::string& entry = index.entries[k];
    // Measured against the whole index, not the part within kCatCount, so when the index is longer
    // than that limit no entry visited here counts as the last.
    const bool last = k + 1 == index.entries.size();
    // Such an entry holds nothing but white space. It is reported as a line break here and
    // skipped, or it would be reported again below as a category file that cannot be opened.
    if (last && index.trailingBreak) {
      report(indexPath, "a line break after the last bar: the editor reports a missing "
                        "category file for it");
      continue;
    }
    if (entry.size() > static_cast<size_t>(kIndexEntryMax)) {
      report(indexPath, "entry " + Show(cats::Cut(entry, 20)) + "... is longer than 127 bytes");
      continue;
    }
    // This has to come before the path is built and opened, since the entry becomes part of a file
    // name.
    if (IsUnsafeFileName(entry.c_str())) {
      report(indexPath, "entry " + Show(entry) +
                            " names a file outside the category directory; it is not opened");
      continue;
    }
    const std::string path = cats::ProgramPath(entry + ".CAT");
    if (path.size() > static_cast<size_t>(kCatPathMax)) {
      report(path, "the path is longer than 131 bytes; the editor does not open it");
      continue;
    }
    std::string catBytes;
    // The message tells what the failure means for the editor's list, but the scan itself carries
    // on, so the later categories are still checked and still get into a rebuilt word index.
    if (!cats::ReadProgramFile(path, catBytes, err)) {
      report(path, std::string("cannot be opened: ") + std::strerror(err) +
                       (last ? "" : "; the categories after it are never offered"));
      continue;
    }
    const cats::CatScan scan = cats::ScanCategory(catBytes);
    Category cat{path, entry + ".CAT", {}};
    // The words are kept at the length the editor stores, because Check compares them with the
    // keys of WORD.NDX and Index writes them there. The length check below uses the uncut words in
    // scan.
    for (const std::string& w : scan.words) cat.words.push_back(cats::Cut(w, kWordMax));
    if (fullCheck) {
      if (scan.displayName.empty())
        report(path, "empty display name: this category and every one after it are never "
                     "offered");
      if (scan.displayName.size() > static_cast<size_t>(kDisplayNameMax))
        report(path, "display name " + Show(scan.displayName) + " is longer than 39 bytes");
      if (scan.displayNameHasFF) report(path, "a byte 0xFF in the display name");
      if (!scan.hasBar) report(path, "no bar after the display name: the category has no words");
      // Follows the way from a display name back to a file: cut to the stored length, shortened in
      // place, then given ".CAT". If that does not lead to the file just read, the name is
      // reported. Disk paths are compared, so two program paths that map to one file count as
      // equal.
      char shortName[kSwapSize];
      CopyText(shortName, sizeof shortName, cats::Cut(scan.displayName, kDisplayNameMax).c_str());
      ShortenCatName(shortName);
      const std::string wanted = cats::ProgramPath(std::string(shortName) + ".CAT");
      if (!scan.displayName.empty() &&
          (IsUnsafeFileName(shortName) || cats::DiskPath(wanted) != cats::DiskPath(path)))
        report(path, "display name " + Show(scan.displayName) + " leads to " +
                         Show(std::string(shortName) + ".CAT") + ", not to this file");
      for (size_t i = 0; i < scan.words.size(); ++i) {
        const std::string& w = scan.words[i];
        if (w.size() > static_cast<size_t>(kWordMax))
          report(path, "word " + std::to_string(i + 1) + " " + Show(w) +
                           " is longer than 32 bytes");
        if (w.find('@') != std::string::npos)
          report(path, "word " + Show(w) + " holds '@' and cannot be in the word index");
      }
      if (!scan.lost.empty())
        report(path, std::to_string(scan.lost.size()) + " word(s) " + scan.lostReason +
                         " are never offered, the first " + Show(scan.lost[0]));
      if (!scan.unbarred.empty())
        report(path, "the last word " + Show(scan.unbarred) + " has no bar and is dropped");
    }
    const std::string disk = cats::DiskPath(path);
    // An index may name one file twice. The test must come before the emplace, which makes the key
    // exist; that way order holds each file once, in index order, and emplace keeps the first
    // Category.
    if (cats.count(disk) == 0) order.push_back(disk);
    cats.emplace(disk, std::move(cat));
  }
  return true;
}

// Compares the two indexes in both directions: first each entry of WORD.NDX must lead to a known
// category that holds its word, then each word of each category must have an entry. Problems in
// the categories themselves are reported on the way by ReadCategories. A file that cannot be
// opened ends the check early with status 1.
int Check() {
  std::map<std::string, Category> cats;
  std::vector<std::string> order;
  if (!ReadCategories(cats, order, true, Report)) return 1;

  const std::string indexPath = cats::ProgramPath("WORD.NDX");
  std::string bytes;
  int err = 0;
  if (!cats::ReadProgramFile(indexPath, bytes, err)) {
    Report(indexPath, std::string("cannot be opened: ") + std::strerror(err));
    return 1;
  }
  const cats::WordIndexScan index = cats::ScanWordIndex(bytes);
  if (index.endsAtFF)
    Report(indexPath, "a byte 0xFF in a key ends the word index; the entries after it are "
                      "never read");
  std::set<std::pair<std::string, std::string>> listed;  // (file on disk, word)
  for (const cats::WordEntry& e : index.entries) {
    const std::string entry = Show(e.key + "@" + e.file);
    if (e.key.size() > static_cast<size_t>(kWordKeyMax))
      Report(indexPath, "entry " + entry + ": the key is longer than 131 bytes");
    if (e.file.size() > static_cast<size_t>(kMatchFileMax)) {
      Report(indexPath, "entry " + entry + ": the file name is longer than 39 bytes");
      continue;
    }
    if (IsUnsafeFileName(e.file.c_str())) {
      Report(indexPath, "entry " + entry + ": the file lies outside the category directory");
      continue;
    }
    // The file name in WORD.NDX already carries its ".CAT", unlike an entry of CATEGORY.NDX, so
    // nothing is added here. The disk path is the key ReadCategories used.
    const std::string disk = cats::DiskPath(cats::ProgramPath(e.file));
    const auto cat = cats.find(disk);
    if (cat == cats.end()) {
      Report(indexPath, "entry " + entry + ": " + Show(e.file) +
                            " is not a category of CATEGORY.NDX");
      continue;
    }
    const auto& words = cat->second.words;
    if (std::find(words.begin(), words.end(), e.key) == words.end())
      Report(indexPath, "entry " + entry + ": the category does not hold the word");
    // The pair is noted even when the category lacks the word; this does no harm, as the pass
    // below asks only for words a category holds.
    listed.emplace(disk, e.key);
  }
  for (const std::string& disk : order) {
    const Category& cat = cats.at(disk);
    // Words with '@' are left out because ReadCategories has already reported them, and they could
    // not be listed anyway.
    for (const std::string& w : cat.words)
      if (w.find('@') == std::string::npos && listed.count({disk, w}) == 0)
        Report(cat.programPath, "word " + Show(w) + " is not in the word index");
  }
  return problems == 0 ? 0 : 1;
}

int Index() {
  int failures = 0;
  auto complain = [&](const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    ++failures;
  };
  std::map<std::string, Category> cats;
  std::vector<std::string> order;
  if (!ReadCategories(cats, order, false, complain)) return 1;

  std::vector<catstore::IndexedCategory> indexed;
  // Built in step with order, one element for each file, because the callback below gets a
  // position in indexed and uses it to look up order[i].
  for (const std::string& disk : order) indexed.push_back({cats.at(disk).file, cats.at(disk).words});
  const std::string out = catstore::WordIndexBytes(indexed, [&](size_t i, const std::string& word) {
    complain(cats.at(order[i]).programPath,
             word.empty() ? "the file name is longer than 39 bytes; not indexed"
                          : "word " + Show(word) + " holds '@'; not indexed");
  });

  // The word index goes where CATEGORY.NDX is, under the name it has there if it exists.
  std::string target = cats::DiskPath(cats::ProgramPath("WORD.NDX"));
  struct stat st;
  // With no WORD.NDX to be found, its mapped path need not lie where the categories were read, as
  // a relative DIR can be found in more than one place. The directory is therefore taken from
  // CATEGORY.NDX: /data/pets/CATEGORY.NDX gives /data/pets/WORD.NDX, and a path without a slash
  // gives the bare name.
  if (::stat(target.c_str(), &st) != 0) {
    const std::string index = cats::DiskPath(cats::ProgramPath("CATEGORY.NDX"));
    const size_t slash = index.rfind('/');
    target = (slash == std::string::npos ? std::string() : index.substr(0, slash + 1)) +
             "WORD.NDX";
  }
  std::string error;
  if (!WriteFileAtomically(target, out, error)) {
    complain(target, "cannot be written: " + error);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "-0") == 0) {
    terminator = '\0';
    ++i;
  }
  if (i >= argc) return Usage();
  const std::string verb = argv[i++];
  if (verb == "-h" || verb == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The number of arguments that must follow each verb, DIR included. The match is exact, so both
  // a missing and an extra argument lead to the usage text. The chain below relies on this table:
  // its last branch takes index as the only verb left.
  const std::map<std::string, int> operands = {
      {"list", 1}, {"words", 2}, {"match", 2}, {"check", 1}, {"index", 1}};
  const auto known = operands.find(verb);
  if (known == operands.end() || argc - i != known->second) return Usage();

  // Directory is the global that ProgramPath builds on, so it must be set before any verb runs.
  CopyText(Directory, sizeof Directory, argv[i]);
  // The loaders report failures through message boxes and not through a result used here, so a
  // count that has grown by the end turns the status into 1.
  const int shownBefore = MessageBoxesShown();
  int status = 0;
  if (verb == "list") {
    LoadAllCats();
    EmitCatArray();
  } else if (verb == "words") {
    char name[kSwapSize];
    CopyText(name, sizeof name, argv[i + 1]);
    WordList words;
    GetWordsFromCat(name, words, Directory);
    for (const auto& word : words) {
      if (word[0] == '\0') break;
      Emit(word);
    }
  } else if (verb == "match") {
    char selText[kSwapSize];
    CopyText(selText, sizeof selText, argv[i + 1]);
    LoadMatchingCats(selText);
    EmitCatArray();
  } else if (verb == "check") {
    status = Check();
  } else {
    status = Index();
  }
  // Output to a pipe or file is buffered, so a failed write, as on a full disk, may show only at
  // this flush; without it the status could be 0 for a list cut short.
  if (std::fflush(stdout) != 0) return 1;
  return status != 0 || MessageBoxesShown() != shownBefore ? 1 : 0;
}
