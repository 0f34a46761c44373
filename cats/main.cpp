// tessarin-cats: reads a category directory the way the editor reads it, checks it for what
// would make the editor misbehave or lose a word, and rebuilds its word index.
//
//   tessarin-cats [-0] list DIR         the categories the editor offers
//   tessarin-cats [-0] words DIR NAME   the words of the category with display name NAME
//   tessarin-cats [-0] match DIR WORD   the categories the word index lists for WORD
//   tessarin-cats check DIR             one line per problem, or one that says all is well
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
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "categories/CategoryReader.h"
#include "categories/CategoryStore.h"
#include "categories/Loaders.h"
#include "cats/CategoryScan.h"
#include "cats/Generate.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Paths.h"
#include "state/ProgramState.h"

namespace {

const char kUsage[] =
    "Usage: tessarin-cats [-0] list DIR\n"
    "       tessarin-cats [-0] words DIR NAME\n"
    "       tessarin-cats [-0] match DIR WORD\n"
    "       tessarin-cats check DIR\n"
    "       tessarin-cats index DIR\n"
    "       tessarin-cats generate -d DIR --word WORD=CATEGORY... [options] [SENTENCE]\n"
    "Read, check and index a category directory the way the Tessarin editor reads it.\n"
    "\n"
    "  list   the categories the editor offers, in order\n"
    "  words  the words of the category whose display name is NAME\n"
    "  match  the categories the word index lists for WORD\n"
    "  check  one line per problem that would make the editor misbehave or lose a word;\n"
    "         with none, one line: \"DIR: N categories, N words, no problems\"\n"
    "  index  writes DIR's WORD.NDX anew from CATEGORY.NDX and the category files\n"
    "  generate  the sentences of the editor's Auto Merge, every combination, counts,\n"
    "         samples and shards ('tessarin-cats generate --help')\n"
    "\n"
    "  -0             end each name or word with a NUL byte instead of a line break\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when all went well; 1 when a message was shown, check found a problem\n"
    "or index could not index everything; 2 for a usage error.\n";

char terminator = '\n';

void Emit(const char* s) {
  std::fwrite(s, 1, std::strlen(s), stdout);
  std::fputc(terminator, stdout);
}

void EmitCatArray() {
  for (const auto& entry : CatArray) {
    if (entry[0] == '\0') break;
    Emit(entry);
  }
}

// A field for a message line: control bytes and 0xFF written as escapes, and a field longer
// than what is shown of it marked with "..." and its length, so that a line stays readable
// whatever the files hold.
std::string Show(const std::string& s, long long length = -1) {
  std::string out = "\"";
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
  out += "\"";
  if (length > static_cast<long long>(s.size()))
    out += "... (" + std::to_string(length) + " bytes)";
  return out;
}
std::string Show(const cats::Text& t) { return Show(t.head, t.length); }

// At most this many problems are listed for one file; the rest are counted.
constexpr int kReportsPerFile = 100;
int problems = 0;
std::map<std::string, long long> reportsPerFile;
std::vector<std::string> reportOrder;
void Report(const std::string& where, const std::string& what) {
  ++problems;
  long long& n = reportsPerFile[where];
  if (n++ == 0) reportOrder.push_back(where);
  if (n <= kReportsPerFile) std::printf("%s: %s\n", ShownPath(where.c_str()).c_str(), what.c_str());
}
void ReportSummaries() {
  for (const std::string& where : reportOrder)
    if (const long long n = reportsPerFile[where]; n > kReportsPerFile)
      std::printf("%s: %lld more problems are not listed\n", ShownPath(where.c_str()).c_str(),
                  n - kReportsPerFile);
}

std::string Reason(int err) { return OpenErrorText(err); }

// A category of the index, as the editor can reach it.
struct Category {
  std::string programPath;
  std::string file;                // entry + ".CAT"
  std::vector<std::string> words;  // offered, as stored (cut to 32)
};

// The name of a file in ASCII lower case: two names of the category directory lead to the
// same file only when they are the same regardless of case.
std::string Folded(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Where a problem was met (a program path) and what it is.
using Reporter = std::function<void(const std::string& where, const std::string& what)>;

// What of CATEGORY.NDX the editor never reads, or reads but never offers.
void CheckIndexLimits(const std::string& indexPath, const cats::IndexScan& index,
                      const Reporter& report) {
  if (index.cutAtLimit)
    report(indexPath, "the file is longer than the " + std::to_string(catread::kIndexReadMax) +
                          " bytes the editor reads; the rest is never read");
  if (index.unread > 0)
    report(indexPath, "an empty entry ends the index: " + std::to_string(index.unread) +
                          " entries after it are never read, the first " + Show(index.firstUnread));
  if (index.count > kCatCount)
    report(indexPath,
           std::to_string(index.count) + " categories: those after the 500th are never offered");
}

bool IsLastEntry(const cats::IndexScan& index, size_t k) {
  return static_cast<long long>(k) + 1 == index.count;
}

// The program's path of the category file that entry k of the index names, or nothing when
// the editor would not open one for it (the reason is reported).
std::optional<std::string> CategoryFileOf(const std::string& indexPath,
                                          const cats::IndexScan& index, size_t k,
                                          const Reporter& report) {
  const cats::Text& text = index.entries[k];
  const std::string& entry = text.stored;
  if (IsLastEntry(index, k) && index.trailingBreak) {
    report(indexPath,
           "a line break after the last bar: the editor reports a missing "
           "category file for it");
    return std::nullopt;
  }
  if (text.length > kIndexEntryMax) {
    report(indexPath, "entry " + Show(cats::Cut(entry, 20)) + "... is longer than 127 bytes");
    return std::nullopt;
  }
  if (IsUnsafeFileName(entry.c_str())) {
    report(indexPath, "entry " + Show(entry) +
                          " names a file outside the category directory; it is not opened");
    return std::nullopt;
  }
  std::string path = cats::ProgramPath(entry + ".CAT");
  if (path.size() > static_cast<size_t>(kCatPathMax)) {
    report(path, "the path is longer than 131 bytes; the editor does not open it");
    return std::nullopt;
  }
  return path;
}

// Where on disk the editor looks for the category of display name: the file of its short name
// or, where that file is missing, an old directory's file of the name in Windows-1252. The
// short name goes to shortName.
std::string FileOfDisplayName(const std::string& name, char (&shortName)[kSwapSize]) {
  CopyText(shortName, sizeof shortName, name.c_str());
  ShortenCatName(shortName);
  std::string wanted = cats::DiskPath(cats::ProgramPath(std::string(shortName) + ".CAT"));
  char oldName[kSwapSize];
  struct stat st;
  if (::stat(wanted.c_str(), &st) != 0 && OldShortCatName(name.c_str(), oldName))
    wanted = cats::DiskPath(cats::ProgramPath(std::string(oldName) + ".CAT"));
  return wanted;
}

// The display name: whether the category list offers it, and whether the editor, asked for
// its words by that name, comes back to this file.
void CheckDisplayName(const std::string& path, const cats::CatScan& scan, const Reporter& report) {
  const cats::Text& name = scan.displayName;
  if (name.length == 0)
    report(path, "empty display name: this category and every one after it are never offered");
  if (name.length > kDisplayNameMax)
    report(path, "display name " + Show(name) + " is longer than 39 bytes");
  if (scan.displayNameHasFF) report(path, "a byte 0xFF in the display name");
  if (!scan.hasBar) report(path, "no bar after the display name: the category has no words");
  char shortName[kSwapSize];
  const std::string wanted = FileOfDisplayName(name.stored, shortName);
  if (name.length > 0 && (IsUnsafeFileName(shortName) || wanted != cats::DiskPath(path)))
    report(path, "display name " + Show(name) + " leads to " +
                     Show(std::string(shortName) + ".CAT") + ", not to this file");
}

// The words: each one the editor keeps whole and can find in the word index, and none lost.
void CheckWords(const std::string& path, const cats::CatScan& scan, const Reporter& report) {
  for (size_t i = 0; i < scan.words.size(); ++i) {
    const cats::Text& w = scan.words[i];
    if (w.length > kWordMax)
      report(path, "word " + std::to_string(i + 1) + " " + Show(w) + " is longer than 32 bytes");
    if (w.stored.find('@') != std::string::npos)
      report(path, "word " + Show(w) + " holds '@' and cannot be in the word index");
  }
  if (scan.lost > 0)
    report(path, std::to_string(scan.lost) + " word(s) " + scan.lostReason +
                     " are never offered, the first " + Show(scan.firstLost));
  if (!scan.unbarred.empty())
    report(path, "the last word " + Show(scan.unbarred) + " has no bar and is dropped");
}

// Everything in one category file that the editor reads otherwise than its author meant.
void CheckCategoryFile(const std::string& path, const cats::CatScan& scan, const Reporter& report) {
  if (scan.cutAtLimit)
    report(path, "the file is longer than the " + std::to_string(catread::kCatFileReadMax) +
                     " bytes the editor reads; the rest is never read");
  CheckDisplayName(path, scan, report);
  CheckWords(path, scan, report);
}

// Reads the categories the editor loads, reporting through report what stands in the way
// (with fullCheck, also what the editor reads otherwise than meant). Returns false when
// CATEGORY.NDX cannot be read. Categories are keyed by their file on disk, in order of first
// appearance.
// With unreadable given (index), a category file that cannot be opened is only counted there
// and told without the editor's consequence.
bool ReadCategories(std::map<std::string, Category>& cats, std::vector<std::string>& order,
                    bool fullCheck, const Reporter& report, int* unreadable = nullptr) {
  const std::string indexPath = cats::ProgramPath("CATEGORY.NDX");
  const cats::IndexScan index = cats::ScanIndex(indexPath);
  if (index.err != 0) {
    report(indexPath, "cannot be opened: " + Reason(index.err));
    return false;
  }
  if (fullCheck) CheckIndexLimits(indexPath, index, report);

  for (size_t k = 0; k < index.entries.size(); ++k) {
    const std::optional<std::string> path = CategoryFileOf(indexPath, index, k, report);
    if (!path) continue;
    const cats::CatScan scan = cats::ScanCategory(*path);
    if (scan.err != 0 && unreadable != nullptr) {
      ++*unreadable;
      report(*path, "cannot be opened: " + Reason(scan.err));
      continue;
    }
    if (scan.err != 0) {
      // The editor's list stops at a file it cannot open.
      const char* after =
          IsLastEntry(index, k) ? "" : "; the categories after it are never offered";
      report(*path, "cannot be opened: " + Reason(scan.err) + after);
      continue;
    }
    Category cat{*path, index.entries[k].stored + ".CAT", {}};
    for (const cats::Text& w : scan.words) cat.words.push_back(w.stored);
    if (fullCheck) CheckCategoryFile(*path, scan, report);
    const std::string disk = cats::DiskPath(*path);
    if (!cats.contains(disk)) order.push_back(disk);
    cats.emplace(disk, std::move(cat));
  }
  return true;
}

// The categories by the folded name of their file, and where each name leads on disk (asked
// once per name, and only for names that can lead to a category).
class CategoryFinder {
 public:
  explicit CategoryFinder(const std::map<std::string, Category>& cats) : cats_(cats) {
    for (const auto& [disk, cat] : cats) byName_[Folded(cat.file)].push_back(disk);
  }

  // The category whose file is the file the word index names, or null.
  const Category* Find(const std::string& file) {
    const auto candidates = byName_.find(Folded(file));
    if (candidates == byName_.end()) return nullptr;
    auto known = diskOf_.find(file);
    if (known == diskOf_.end())
      known = diskOf_.emplace(file, cats::DiskPath(cats::ProgramPath(file))).first;
    for (const std::string& disk : candidates->second)
      if (disk == known->second) return &cats_.at(disk);
    return nullptr;
  }

 private:
  const std::map<std::string, Category>& cats_;
  std::unordered_map<std::string, std::vector<std::string>> byName_;
  std::unordered_map<std::string, std::string> diskOf_;
};

// A count with "," between its groups of three digits (1,015), as the program's messages
// write numbers.
std::string WithThousands(size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// An entry of the word index as a message shows it.
std::string ShowEntry(const cats::WordEntry& e) {
  return e.key.length <= cats::kShowMax && e.file.length <= cats::kShowMax
             ? Show(e.key.head + "@" + e.file.head)
             : Show(e.key) + "@" + Show(e.file);
}

// Checks the word index entry by entry against the categories: each entry must name a
// category that holds its word. The (category file, word) pairs listed are kept, as
// "file\0word", so that afterwards the words no entry lists are known: at most the
// categories' words.
class WordIndexCheck {
 public:
  WordIndexCheck(std::string indexPath, const std::map<std::string, Category>& cats)
      : indexPath_(std::move(indexPath)), finder_(cats) {}

  void Entry(const cats::WordEntry& e) {
    if (e.key.length > kWordKeyMax)
      Report(indexPath_, "entry " + ShowEntry(e) + ": the key is longer than 131 bytes");
    if (e.file.length > kMatchFileMax) {
      Report(indexPath_, "entry " + ShowEntry(e) + ": the file name is longer than 39 bytes");
      return;
    }
    const Category* cat = CategoryOf(e);
    if (cat == nullptr) return;
    const auto& words = cat->words;
    if (e.key.length > kWordMax ||
        std::find(words.begin(), words.end(), e.key.stored) == words.end())
      Report(indexPath_, "entry " + ShowEntry(e) + ": the category does not hold the word");
    else listed_.insert(cat->programPath + '\0' + e.key.stored);
  }

  bool Listed(const Category& cat, const std::string& word) const {
    return listed_.contains(cat.programPath + '\0' + word);
  }

 private:
  // The category of the entry's file, or null when it names none (reported).
  const Category* CategoryOf(const cats::WordEntry& e) {
    // Entries of one category mostly stand together: the last file's category is kept.
    if (lastCat_ != nullptr && e.file.stored == lastFile_) return lastCat_;
    if (IsUnsafeFileName(e.file.stored.c_str())) {
      Report(indexPath_,
             "entry " + ShowEntry(e) + ": the file lies outside the category directory");
      return nullptr;
    }
    const Category* cat = finder_.Find(e.file.stored);
    if (cat == nullptr) {
      Report(indexPath_, "entry " + ShowEntry(e) + ": " + Show(e.file.stored) +
                             " is not a category of CATEGORY.NDX");
      return nullptr;
    }
    lastFile_ = e.file.stored;
    lastCat_ = cat;
    return cat;
  }

  const std::string indexPath_;
  CategoryFinder finder_;
  std::unordered_set<std::string> listed_;
  std::string lastFile_;
  const Category* lastCat_ = nullptr;
};

// Every word the editor offers should be found through the word index ('@' cannot be).
void ReportUnlistedWords(const std::map<std::string, Category>& cats,
                         const std::vector<std::string>& order, const WordIndexCheck& check) {
  for (const std::string& disk : order) {
    const Category& cat = cats.at(disk);
    for (const std::string& w : cat.words)
      if (w.find('@') == std::string::npos && !check.Listed(cat, w))
        Report(cat.programPath, "word " + Show(w) + " is not in the word index");
  }
}

// Reads the word index one entry at a time: the work is linear in its size and the memory
// bounded by the categories (a few entries per category word), whatever the index holds.
int Check() {
  std::map<std::string, Category> cats;
  std::vector<std::string> order;
  if (!ReadCategories(cats, order, true, Report)) {
    ReportSummaries();
    return 1;
  }

  const std::string indexPath = cats::ProgramPath("WORD.NDX");
  WordIndexCheck check(indexPath, cats);
  bool endsAtFF = false;
  const int err = cats::ScanWordIndex(indexPath, endsAtFF,
                                      [&check](const cats::WordEntry& e) { check.Entry(e); });
  if (err != 0) {
    Report(indexPath, "cannot be opened: " + Reason(err));
    ReportSummaries();
    return 1;
  }
  if (endsAtFF)
    Report(indexPath,
           "a byte 0xFF in a key ends the word index; the entries after it are "
           "never read");
  ReportUnlistedWords(cats, order, check);
  ReportSummaries();
  if (problems != 0) return 1;
  // All is well: one line says what was checked.
  size_t words = 0;
  for (const std::string& disk : order) words += cats.at(disk).words.size();
  const std::string line = std::string(Directory) + ": " + WithThousands(order.size()) +
                           (order.size() == 1 ? " category, " : " categories, ") +
                           WithThousands(words) + (words == 1 ? " word" : " words") +
                           ", no problems";
  Emit(line.c_str());
  return 0;
}

// The path of a held directory, as the system names it now.
std::string HeldPath(const OpenDirectory& dir) {
  if (dir.fd() < 0) return {};
  char fdName[64];
  std::snprintf(fdName, sizeof fdName, "/proc/self/fd/%d", dir.fd());
  char target[4096];
  const ssize_t n = ::readlink(fdName, target, sizeof target - 1);
  return n > 0 && target[0] == '/' ? std::string(target, static_cast<size_t>(n)) : std::string();
}

int Index(const OpenDirectory& held) {
  int failures = 0;
  auto complain = [&](const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", ShownPath(where.c_str()).c_str(), what.c_str());
    ++failures;
  };
  std::map<std::string, Category> cats;
  std::vector<std::string> order;
  int unreadable = 0;
  if (!ReadCategories(cats, order, false, complain, &unreadable)) return 1;
  // An index without a category's words would take them from every lookup: the old one stays.
  if (unreadable > 0) {
    complain(cats::ProgramPath("WORD.NDX"),
             "not written: " + std::to_string(unreadable) +
                 " category file(s) cannot be read and their words would be missing; the word "
                 "index is as it was");
    return 1;
  }

  std::vector<catstore::IndexedCategory> indexed;
  for (const std::string& disk : order)
    indexed.push_back({cats.at(disk).file, cats.at(disk).words});
  const std::string out = catstore::WordIndexBytes(indexed, [&](size_t i, const std::string& word) {
    complain(cats.at(order[i]).programPath,
             word.empty() ? "the file name is longer than 39 bytes; not indexed"
                          : "word " + Show(word) + " holds '@'; not indexed");
  });

  // The directory is replaced as a whole by one that holds the new word index beside the
  // same entries (see categories/DirectorySave.h), and only when it is still the directory
  // that was read: a reader sees the old index or the new one, never a mix.
  const std::string dir = HeldPath(held);
  if (dir.empty()) {
    complain(cats::ProgramPath("WORD.NDX"), "not written: the directory cannot be found again");
    return 1;
  }
  std::string wordIndexName = "WORD.NDX";
  std::vector<std::string> stamped = {"CATEGORY.NDX"};
  for (const std::string& disk : order) stamped.push_back(disk.substr(disk.rfind('/') + 1));
  {
    const std::string onDisk = cats::DiskPath(cats::ProgramPath("WORD.NDX"));
    const std::string name = onDisk.substr(onDisk.rfind('/') + 1);
    struct stat st;
    if (SameNameIgnoringCase(name.c_str(), "WORD.NDX") &&
        ::fstatat(held.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      wordIndexName = name;
  }
  stamped.push_back(wordIndexName);
  const catstore::DirectoryIdentity identity = catstore::IdentityOf(held.fd(), stamped);
  catstore::DirectoryPlan plan;
  plan.names = {wordIndexName};
  plan.files = [&](const std::vector<std::string>&) {
    return std::vector<catstore::NewFile>{{wordIndexName, out}};
  };
  const catstore::DirectoryOutcome r = catstore::ReplaceDirectory(dir, plan, &identity);
  if (r.state != catstore::DirectoryState::New) {
    const char* state = r.state == catstore::DirectoryState::Old
                            ? "the word index is as it was"
                            : "whether the old or the new word index stands could not be told";
    complain(cats::ProgramPath(wordIndexName), "not written: " + r.failure + "; " + state);
    for (const std::string& w : r.warnings) complain(dir, w);
    return 1;
  }
  for (const std::string& w : r.warnings) complain(dir, w);
  return failures == 0 ? 0 : 1;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // generate has options of its own, and its own help.
  if (argc >= 2 && std::strcmp(argv[1], "generate") == 0) {
    if (const int status = AnswerHelpAndVersion(argc - 1, argv + 1, "tessarin-cats", kGenerateHelp);
        status >= 0)
      return status;
    return RunGenerate(argc - 1, argv + 1);
  }
  // Options come before the command: --help, --version, -0, and "--" to end them.
  if (const int status = AnswerHelpAndVersion(argc, argv, "tessarin-cats", kUsage); status >= 0)
    return status;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (std::strcmp(argv[i], "-0") != 0)
      return UsageError("tessarin-cats", std::string("unknown option '") + argv[i] + "'");
    terminator = '\0';
  }
  if (i >= argc) return Usage();
  const std::string verb = argv[i++];
  const std::map<std::string, int> operands = {
      {"list", 1}, {"words", 2}, {"match", 2}, {"check", 1}, {"index", 1}};
  const auto known = operands.find(verb);
  if (known == operands.end() || argc - i != known->second) return Usage();

  // A longer path would be cut to 131 bytes, which may name another directory: it is refused
  // before anything is read or written.
  if (std::strlen(argv[i]) > sizeof Directory - 1)
    return UsageError("tessarin-cats",
                      "the directory " + Show(argv[i]) + " is longer than the " +
                          std::to_string(sizeof Directory - 1) +
                          " bytes a category directory may have; nothing was read or written");
  CopyText(Directory, sizeof Directory, argv[i]);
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
  } else {
    // Every file of the command from the one directory, opened once.
    const CategoryDirectoryHandle held(Directory);
    cats::HoldDirectory(&held);
    status = verb == "check" ? Check() : Index(held);
    cats::HoldDirectory(nullptr);
  }
  if (std::fflush(stdout) != 0) return 1;
  return status != 0 || MessageBoxesShown() != shownBefore ? 1 : 0;
}
