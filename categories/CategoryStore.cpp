#include "categories/CategoryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_set>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "platform/core/AtomicWrite.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"

namespace catstore {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

bool IsBlank(char c) { return c == ' '; }

// The entry of the directory dir whose name is name regardless of case, as the loaders find
// it; "" when there is none.
std::string EntryIgnoringCase(const std::string& dir, const char* name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (const dirent* e = ::readdir(d))
    if (SameNameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  ::closedir(d);
  return found;
}

}  // namespace

// --- Encoding ------------------------------------------------------------------------------

bool IsValidUtf8(const std::string& bytes) {
  return catread::IsValidUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string DecodeWindows1252(const std::string& bytes) {
  // The files' decoder leaves a byte 0xFF as it is, because it ends fields there; a name
  // shown as text takes it for the 'ÿ' it stands for.
  std::string decoded(bytes.size() * 3, '\0');
  decoded.resize(catread::DecodeWindows1252(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size(),
                                            reinterpret_cast<unsigned char*>(decoded.data())));
  if (decoded.find('\xFF') == std::string::npos) return decoded;
  std::string out;
  out.reserve(decoded.size() + 8);
  for (const char c : decoded) out += c == '\xFF' ? std::string("\xC3\xBF") : std::string(1, c);
  return out;
}

// --- Reading -------------------------------------------------------------------------------

namespace {

using catread::Kind;
using catread::Source;

// Room for the fields of one file, each read whole however long it is (the save's checks
// refuse what is too long; nothing is cut silently). The file is in memory whole
// (Source::ReadRest, or a category file as opened), so no field is longer than what is left of
// it. A parser reads a field into Data(), Room(); Text(kept) holds it until the next read.
// The room is the caller's buffer, grown as a file needs it and kept for the next file: a
// directory's files are read one after another, hundreds of them.
class WholeField {
 public:
  WholeField(Source& in, std::string& room) : scratch_(room) {
    const unsigned char* bytes;
    const auto need = static_cast<size_t>(in.Peek(bytes));
    if (scratch_.size() < need) scratch_.resize(need);
  }
  char* Data() { return scratch_.data(); }
  int Room() const { return static_cast<int>(scratch_.size()); }
  std::string_view Text(int kept) const {
    return std::string_view(scratch_.data(), static_cast<size_t>(kept));
  }

 private:
  std::string& scratch_;
};

// The note for a file read only as far as the editor reads it.
std::string CutNote(const std::string& file, long long most) {
  return file + " is longer than the " + std::to_string(most) +
         " bytes the editor reads; the rest is never read and is not kept.";
}

// The entries of CATEGORY.NDX as LoadAllCats reads them: ended by '|' or 0xFF, the first
// empty one ends the index, a NUL cuts the entry. Unlike the loader, every entry is read,
// and whole.
std::vector<std::string> IndexEntries(Source& index) {
  index.ReadRest();
  std::string room;
  WholeField entry(index, room);
  catread::IndexParser parser(index);
  std::vector<std::string> entries;
  int kept = 0;
  while (parser.Next(entry.Data(), entry.Room(), kept)) entries.emplace_back(entry.Text(kept));
  return entries;
}

// Whether an entry names a category file that can be kept; if not, a note says why it is
// left out.
bool EntryIsKept(const std::string& entry, std::vector<std::string>& notes) {
  if (entry.find_first_not_of(" \t\n") == std::string::npos) {
    notes.push_back(
        "CATEGORY.NDX ends with a line break, which the editor reads as one "
        "more category file; it is not kept.");
    return false;
  }
  if (IsUnsafeFileName(entry.c_str())) {
    notes.push_back("CATEGORY.NDX names " + Quote(entry + ".CAT") +
                    ", outside the directory; it is left out.");
    return false;
  }
  return true;
}

// Reads the words of the file into cat.words, up to the end of the list or an empty word, at
// most 23 kept. Returns how many more there were.
int ReadWordsInto(Category& cat, catread::CategoryFileParser& parser, WholeField& word,
                  const Source& in) {
  int lost = 0;
  if (in.Plain()) {
    // Most files: each word is taken from the file's bytes as it stands.
    std::string_view w;
    while (parser.NextPlainWord(w) && !w.empty()) {
      if (static_cast<int>(cat.words.size()) >= kWordsMax) ++lost;
      else cat.words.emplace_back(w);
    }
    return lost;
  }
  int kept = 0;
  while (parser.NextWord(word.Data(), word.Room(), kept) && kept > 0) {
    if (static_cast<int>(cat.words.size()) >= kWordsMax) ++lost;
    else cat.words.emplace_back(word.Text(kept));
  }
  return lost;
}

// The category a category file holds: the display name as the category list reads it, the
// words as GetWordsFromCat reads them behind the first bar. A file that is not UTF-8 is an
// old one in Windows-1252: it was decoded when it was opened, and it is saved as UTF-8.
Category ReadCategory(Source& in, const std::string& file, const std::string& onDisk,
                      std::string& room, std::vector<std::string>& notes) {
  Category cat;
  cat.file = onDisk;
  cat.legacy = in.Decoded();
  WholeField field(in, room);
  catread::CategoryFileParser parser(in);
  int kept = 0;
  parser.DisplayName(field.Data(), field.Room(), kept);
  cat.name = field.Text(kept);
  cat.loadedName = cat.name;
  cat.words.reserve(kWordsMax);
  const int lost = ReadWordsInto(cat, parser, field, in);
  if (lost > 0)
    notes.push_back(file + ": " + std::to_string(lost) +
                    " word(s) after the 23rd are never offered; they are not kept.");
  if (in.CutAtLimit()) notes.push_back(CutNote(file, catread::kCatFileReadMax));
  if (cat.legacy) notes.push_back(file + " was read as Windows-1252; it is saved as UTF-8.");
  return cat;
}

// The names of the directory, listed once when a name is not found as written.
class Listing {
 public:
  explicit Listing(int dirfd) : dirfd_(dirfd) {}
  // The entry of the directory that is name regardless of case, or "".
  std::string Find(const std::string& name) {
    if (!listed_) {
      listed_ = true;
      SystemFileSystem().ListAt(dirfd_, names_);
    }
    for (const std::string& n : names_)
      if (SameNameIgnoringCase(n.c_str(), name.c_str())) return n;
    return {};
  }

 private:
  int dirfd_;
  bool listed_ = false;
  std::vector<std::string> names_;
};

// Where a file of the directory is read from: the directory open as fd, at the path dir.
struct Held {
  int fd;
  const std::string& dir;
  Listing& listing;
  std::string& room;  // for the fields of each file (WholeField)
};

// The stamps of the files read: taken as each was opened, or to be taken by name at the end.
struct ReadStamps {
  std::vector<FileStamp> atOpen;
  std::vector<std::string> byName;
};

// Reads the category of entry into out, unless it cannot be read or was read already (a
// note says so). seen holds the files read, as named on disk.
void ReadCategoryOfEntry(const Held& held, const std::string& entry,
                         std::unordered_set<std::string>& seen, ReadStamps& stamps,
                         ReadResult& out) {
  const std::string file = entry + ".CAT";
  std::string onDisk = file;
  struct stat st;
  // Nearly every category file is a regular file of the directory under the name the index
  // gives: it is opened at once, a link not followed, and the status of the open file is its
  // stamp. Anything else (a name of another case, a link, a file that cannot be read) is
  // looked at again on the way below, which tells what it is.
  Source in;
  bool opened = in.OpenAt(held.fd, file.c_str(), Kind::CategoryFile, st, false);
  if (!opened && ::fstatat(held.fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    const std::string found = held.listing.Find(file);
    if (found.empty()) {
      out.notes.push_back(file + " cannot be read (" + OpenErrorText(ENOENT) +
                          "); the editor stops at it. It is left out.");
      return;
    }
    onDisk = found;
  }
  if (!seen.insert(onDisk).second) {
    out.notes.push_back("CATEGORY.NDX names " + Quote(file) + " twice; it is kept once.");
    return;
  }
  auto carry = [&](const std::string& why) {
    out.carried.push_back({onDisk, out.cats.size(), why, {}});
    out.notes.push_back(why +
                        ". It is kept as it is on disk, in its place in the index, and saved "
                        "with the directory.");
  };
  if (opened) stamps.atOpen.push_back(StampOf(onDisk, &st));
  else stamps.byName.push_back(onDisk);
  if (!opened) {
    if (std::string refusal = LinkOutOf(held.dir, onDisk); !refusal.empty())
      return carry(refusal + "; it is not read");
    if (!in.OpenAt(held.fd, onDisk.c_str(), Kind::CategoryFile, st))
      return carry(onDisk + " cannot be read (" + OpenErrorText(errno) +
                   "); the editor stops at it");
  }
  if (in.CutAtLimit())
    return carry(onDisk + " is longer than the " + std::to_string(catread::kCatFileReadMax) +
                 " bytes the editor reads, so it is not shown");
  out.cats.push_back(ReadCategory(in, file, onDisk, held.room, out.notes));
}

// The entries of WORD.NDX that name the carried categories, kept with them: the word index of
// the saved directory still finds their words. WORD.NDX is read within its bound.
void ReadCarriedWordEntries(int dirfd, ReadResult& out) {
  if (out.carried.empty()) return;
  Source in;
  struct stat st;
  if (!in.OpenAt(dirfd, "WORD.NDX", Kind::WordIndex, st)) return;
  in.ReadRest();
  std::string room;
  WholeField field(in, room);
  catread::WordIndexParser entries(in);
  int kept = 0;
  while (entries.NextKey(field.Data(), field.Room(), kept)) {
    const std::string key(field.Text(kept));
    entries.FileName(field.Data(), field.Room(), kept);
    const std::string file(field.Text(kept));
    for (Carried& c : out.carried)
      if (SameNameIgnoringCase(file.c_str(), c.file.c_str()))
        c.wordEntries += key + "@" + file + "|";
  }
}

// What stands in the way of WORD.NDX, told at open: a link out, a size over its bound.
void NoteWordIndex(const std::string& dir, int dirfd, ReadResult& out) {
  if (std::string refusal = LinkOutOf(dir, "WORD.NDX"); !refusal.empty()) {
    out.notes.push_back(refusal + "; Save refuses until it is a file of the directory.");
    return;
  }
  struct stat st;
  if (::fstatat(dirfd, "WORD.NDX", &st, 0) == 0 && st.st_size > catread::kWordIndexMax)
    out.notes.push_back("WORD.NDX holds " + std::to_string(st.st_size) + " bytes, more than the " +
                        std::to_string(catread::kWordIndexMax) +
                        " the editor reads: the editor refuses it. Save writes it anew without "
                        "reading it.");
}

// The descriptor of a directory, closed when it goes.
struct DirFd {
  int fd;
  ~DirFd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool ReadCategoryDirectory(const std::string& dir, ReadResult& out, std::string& error) {
  out = ReadResult{};
  const DirFd held{HoldDirectory(dir.c_str())};
  if (held.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    error = dir + ": " + OpenErrorText(errno);
    return false;
  }
  std::vector<std::string> stamped = {"CATEGORY.NDX", "WORD.NDX"};
  if (std::string refusal = LinkOutOf(dir, "CATEGORY.NDX"); !refusal.empty()) {
    out.hasIndex = true;
    out.notes.push_back(refusal +
                        "; it is not read, and Save refuses until it is a file of the "
                        "directory.");
    out.identity = IdentityOf(held.fd, stamped);
    return true;
  }
  struct stat st;
  Source index;
  if (!index.OpenAt(held.fd, "CATEGORY.NDX", Kind::CategoryIndex, st)) {
    const int err = errno;
    if (err == ENOENT) {
      out.identity = IdentityOf(held.fd, stamped);
      return true;
    }
    error = dir + "/CATEGORY.NDX: " + OpenErrorText(err);
    return false;
  }
  out.hasIndex = true;
  NoteWordIndex(dir, held.fd, out);

  const std::vector<std::string> entries = IndexEntries(index);
  if (index.CutAtLimit()) out.notes.push_back(CutNote("CATEGORY.NDX", catread::kIndexReadMax));
  std::unordered_set<std::string> seen;  // the files read, as named on disk
  seen.reserve(entries.size());
  ReadStamps readStamps;
  readStamps.atOpen.reserve(entries.size());
  Listing listing(held.fd);
  std::string room;
  const Held h{held.fd, dir, listing, room};
  out.cats.reserve(entries.size());
  for (const std::string& entry : entries)
    if (EntryIsKept(entry, out.notes)) ReadCategoryOfEntry(h, entry, seen, readStamps, out);
  ReadCarriedWordEntries(held.fd, out);
  stamped.insert(stamped.end(), readStamps.byName.begin(), readStamps.byName.end());
  out.identity = IdentityOf(held.fd, stamped);
  out.identity.stamps.insert(out.identity.stamps.end(),
                             std::make_move_iterator(readStamps.atOpen.begin()),
                             std::make_move_iterator(readStamps.atOpen.end()));
  return true;
}

bool DirectoryChanged(const std::string& dir, const DirectoryIdentity& identity) {
  const DirFd held{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (held.fd < 0) return identity.exists;
  std::vector<std::string> names;
  for (const FileStamp& s : identity.stamps) names.push_back(s.name);
  return !(IdentityOf(held.fd, names) == identity);
}

// --- Rules ---------------------------------------------------------------------------------

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

namespace {

// The bytes no field may hold: they end or break a field in the loaders' reads, or make a line
// of their own.
std::string ControlProblem(const std::string& s, const char* what) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n' || c == '\r') return std::string(what) + " cannot hold a line break.";
    if (c == '\t') return std::string(what) + " cannot hold a tab.";
    if (c < 0x20 || c == 0x7F || c == 0xFF)
      return std::string(what) + " cannot hold a control character.";
  }
  return {};
}

}  // namespace

std::string NameProblem(const std::string& name) {
  if (name.empty()) return "A category needs a name.";
  if (std::string p = ControlProblem(name, "A name"); !p.empty()) return p;
  if (name.find('|') != std::string::npos)
    return "A name cannot hold \"|\": it ends the name in the category file.";
  if (name.find_first_of("/\\") != std::string::npos)
    return "A name cannot hold \"/\" or \"\\\": the file name is made from the name.";
  if (name.size() > static_cast<size_t>(kNameMax))
    return "A name holds at most 39 bytes; this one has " + std::to_string(name.size()) + ".";
  const std::string base = FileBase(name);
  if (base.empty())
    return "This name leaves no file name (its first eight characters, blanks as \"_\", "
           "without the \"-\" at their end).";
  if (IsUnsafeFileName(base.c_str()))
    return "This name would make the file name " + Quote(base + ".CAT") +
           ", which the editor does not open.";
  return {};
}

std::string WordProblem(const std::string& word) {
  if (word.empty()) return "An empty word is not a word: an empty slot ends the category.";
  if (std::string p = ControlProblem(word, "A word"); !p.empty()) return p;
  if (word.find('|') != std::string::npos)
    return "A word cannot hold \"|\": it ends each word in the category file.";
  if (word.find('@') != std::string::npos)
    return "A word cannot hold \"@\": the word index separates word and file with it.";
  if (word.size() > static_cast<size_t>(kWordMax))
    return "A word holds at most 32 bytes; this one has " + std::to_string(word.size()) + ".";
  return {};
}

std::string FileBase(const std::string& name) {
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  ShortenCatName(buf.data());
  return std::string(buf.data());
}

int FindClash(const std::vector<Category>& cats, const std::string& name, int skip) {
  const std::string base = FileBase(name);
  for (size_t i = 0; i < cats.size(); ++i)
    if (static_cast<int>(i) != skip &&
        SameNameIgnoringCase(FileBase(cats[i].name).c_str(), base.c_str()))
      return static_cast<int>(i);
  return -1;
}

std::string ClashMessage(const std::string& name, const std::string& other) {
  return Quote(name) + " would be stored as " + FileBase(name) + ".CAT, the file of " +
         Quote(other) +
         ": a file is named by the first eight characters of its name (blanks as \"_\", "
         "without the \"-\" at their end), whatever their case.";
}

std::vector<Problem> CheckAll(const std::vector<Category>& cats) {
  std::vector<Problem> problems;
  if (cats.size() > static_cast<size_t>(kCatsMax))
    problems.push_back({kCatsMax, -1, "A directory holds at most 500 categories."});
  for (size_t i = 0; i < cats.size(); ++i) {
    const Category& c = cats[i];
    const int ci = static_cast<int>(i);
    if (std::string p = NameProblem(c.name); !p.empty()) {
      problems.push_back({ci, -1, Quote(c.name) + ": " + p});
    } else if (const int other = FindClash(cats, c.name, ci); other >= 0 && other < ci) {
      problems.push_back({ci, -1, ClashMessage(c.name, cats[static_cast<size_t>(other)].name)});
    }
    if (c.words.empty())
      problems.push_back({ci, -1, Quote(c.name) + " has no words: a category holds 1 to 23."});
    if (c.words.size() > static_cast<size_t>(kWordsMax))
      problems.push_back({ci, kWordsMax, Quote(c.name) + " has more than 23 words."});
    std::set<std::string> seen;
    for (size_t w = 0; w < c.words.size(); ++w) {
      if (std::string p = WordProblem(c.words[w]); !p.empty())
        problems.push_back(
            {ci, static_cast<int>(w), Quote(c.name) + ", " + Quote(c.words[w]) + ": " + p});
      else if (!seen.insert(c.words[w]).second)
        problems.push_back(
            {ci, static_cast<int>(w), Quote(c.name) + " holds " + Quote(c.words[w]) + " twice."});
    }
  }
  return problems;
}

// --- Files ---------------------------------------------------------------------------------

std::string FileFor(const std::string& name, const std::vector<std::string>& existing) {
  const std::string file = FileBase(name) + ".CAT";
  for (const std::string& e : existing)
    if (SameNameIgnoringCase(e.c_str(), file.c_str())) return e;
  return file;
}

std::string CategoryFileBytes(const Category& cat) {
  std::string out = cat.name + "|";
  for (const std::string& w : cat.words) out += w + "|";
  return out;
}

std::string IndexBytes(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += f.substr(0, f.size() - 4) + "|";
  return out;
}

std::string WordIndexBytes(const std::vector<IndexedCategory>& cats,
                           const std::function<void(size_t, const std::string&)>& refused) {
  std::string out;
  for (size_t i = 0; i < cats.size(); ++i) {
    const IndexedCategory& cat = cats[i];
    if (cat.file.size() > static_cast<size_t>(kMatchFileMax)) {
      refused(i, std::string());
      continue;
    }
    std::set<std::string> seen;
    for (const std::string& w : cat.words) {
      if (w.find('@') != std::string::npos) {
        refused(i, w);
        continue;
      }
      if (seen.insert(w).second) out += w + "@" + cat.file + "|";
    }
  }
  return out;
}

namespace {

// The carried categories and the shown ones in the order of the index: the carried one of
// position k stands before the shown category k (after the last when k is past the end).
template <typename OnCat, typename OnCarried>
void InIndexOrder(size_t cats, const std::vector<Carried>& carried, OnCat onCat,
                  OnCarried onCarried) {
  for (size_t i = 0; i <= cats; ++i) {
    for (const Carried& c : carried)
      if (c.before == i || (i == cats && c.before > cats)) onCarried(c);
    if (i < cats) onCat(i);
  }
}

}  // namespace

SaveResult SaveCategoryDirectory(const std::string& dir, std::vector<Category>& cats,
                                 const std::vector<std::string>& before,
                                 const std::vector<Carried>& carried, const SaveOptions& options) {
  SaveResult result;
  std::vector<std::string> files;
  for (const Category& c : cats) files.push_back(FileFor(c.name, before));
  for (size_t i = 0; i < files.size(); ++i)
    for (const Carried& c : carried)
      if (SameNameIgnoringCase(files[i].c_str(), c.file.c_str())) {
        result.failure = Quote(cats[i].name) + " would be stored as " + files[i] +
                         ", the file of a category that is kept as it is on disk";
        return result;
      }

  DirectoryPlan plan;
  plan.names = files;
  plan.names.push_back("WORD.NDX");
  plan.names.push_back("CATEGORY.NDX");
  for (const std::string& old : before) {
    const bool used = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
      return SameNameIgnoringCase(f.c_str(), old.c_str());
    });
    if (!used && !old.empty()) plan.drop.push_back(old);
  }
  for (const Carried& c : carried) plan.own.push_back(c.file);
  // The temporary files that a write of one file at a time left when it was interrupted
  // (".WORD.NDX.x1y2z3"): the directory's, and not carried into the saved one.
  plan.stale = [](const std::string& name) {
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    const std::string file = name.substr(1, name.size() - 8);
    const std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : std::string();
    return SameNameIgnoringCase(file.c_str(), "CATEGORY.NDX") ||
           SameNameIgnoringCase(file.c_str(), "WORD.NDX") ||
           (SameNameIgnoringCase(ext.c_str(), ".CAT") && file.find('/') == std::string::npos);
  };
  // A copy of another directory (the user's own copy of a shipped one) takes its forms table
  // along, unless the directory saved into has one of its own: without it the word menu and the
  // marks would know only the regular forms of its words ("mouses", never "mice"). It goes into
  // the new directory with the rest, in the one exchange of directories.
  std::string formsName, formsBytes;
  if (!options.carryFrom.empty() && EntryIgnoringCase(dir, "FORMS.TXT").empty()) {
    formsName = EntryIgnoringCase(options.carryFrom, "FORMS.TXT");
    struct stat st {};
    std::string reason;
    bool tooLarge = false;
    if (!formsName.empty() &&
        !ReadRegularFile(options.carryFrom + "/" + formsName, catread::kWordIndexMax, formsBytes,
                         st, reason, tooLarge)) {
      if (tooLarge)
        reason = "it is larger than the " + std::to_string(catread::kWordIndexMax) +
                 " bytes the editor reads";
      if (!options.leaveOut || !options.leaveOut(formsName, reason)) {
        result.cancelled = static_cast<bool>(options.leaveOut);
        result.failure = formsName + " could not be carried into the saved directory: " + reason;
        return result;
      }
      result.warnings.push_back(formsName + " was left out: it could not be carried over (" +
                                reason + ")");
      formsName.clear();
    }
  }
  if (!formsName.empty()) plan.names.push_back(formsName);
  plan.leaveOut = options.leaveOut;
  plan.carryFrom = options.carryFrom;
  std::vector<Carried> kept;
  plan.files = [&](const std::vector<std::string>& leftOut) {
    kept.clear();
    for (const Carried& c : carried)
      if (std::find(leftOut.begin(), leftOut.end(), c.file) == leftOut.end()) kept.push_back(c);
    std::vector<NewFile> out;
    std::vector<std::string> order;
    std::string wordIndex;
    InIndexOrder(
        cats.size(), kept,
        [&](size_t i) {
          out.push_back({files[i], CategoryFileBytes(cats[i])});
          order.push_back(files[i]);
          wordIndex +=
              WordIndexBytes({{files[i], cats[i].words}}, [](size_t, const std::string&) {});
        },
        [&](const Carried& c) {
          order.push_back(c.file);
          wordIndex += c.wordEntries;
        });
    out.push_back({"WORD.NDX", wordIndex});
    out.push_back({"CATEGORY.NDX", IndexBytes(order)});
    if (!formsName.empty()) out.push_back({formsName, formsBytes});
    return out;
  };
  const DirectoryOutcome outcome =
      ReplaceDirectory(dir, plan, options.expected, options.fs ? *options.fs : SystemFileSystem());
  result.state = outcome.state;
  result.changed = outcome.changed;
  result.cancelled = outcome.cancelled;
  result.failure = outcome.failure;
  result.warnings.insert(result.warnings.end(), outcome.warnings.begin(), outcome.warnings.end());
  if (outcome.state != DirectoryState::New) return result;
  result.ok = true;
  result.identity = outcome.identity;
  result.carried = kept;
  for (size_t i = 0; i < cats.size(); ++i) {
    cats[i].file = files[i];
    cats[i].loadedName = cats[i].name;
    cats[i].legacy = false;
  }
  return result;
}

// --- Text form -----------------------------------------------------------------------------

ExportResult ExportText(const std::vector<Category>& cats) {
  ExportResult r;
  for (const Category& c : cats) {
    if (c.name.find(':') != std::string::npos) {
      r.left.push_back(c.name + " (its name holds \":\")");
      continue;
    }
    std::string line = c.name + ":";
    bool first = true;
    for (const std::string& w : c.words) {
      if (w.find(',') != std::string::npos) {
        r.left.push_back(c.name + ": " + w + " (it holds \",\")");
        continue;
      }
      line += first ? " " : ", ";
      line += w;
      first = false;
    }
    r.text += line + "\n";
  }
  return r;
}

namespace {

// The words after a category's colon, into c.words: "" or why the line is refused. A line
// with nothing after its colon has no words (and is refused for that afterwards).
std::string ImportWords(const std::string& rest, Category& c) {
  for (size_t p = 0; p <= rest.size();) {
    size_t comma = rest.find(',', p);
    if (comma == std::string::npos) comma = rest.size();
    const std::string word = Trim(rest.substr(p, comma - p));
    p = comma + 1;
    if (word.empty() && comma == rest.size() && c.words.empty() && Trim(rest).empty()) break;
    if (std::string wp = WordProblem(word); !wp.empty())
      return "word " + std::to_string(c.words.size() + 1) + ": " + wp;
    if (std::find(c.words.begin(), c.words.end(), word) != c.words.end())
      return "\"" + word + "\" stands twice";
    c.words.push_back(word);
  }
  return {};
}

// The category a line of the text form ("name: word, word") holds, into c, checked by the
// rules every category meets and against the categories read before it (cats): "" or why the
// line is refused.
std::string ImportLine(const std::string& line, const std::vector<Category>& cats, Category& c) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return "no \":\" ends a category name";
  c.name = Trim(line.substr(0, colon));
  if (std::string reason = NameProblem(c.name); !reason.empty()) return reason;
  if (const int other = FindClash(cats, c.name, -1); other >= 0)
    return ClashMessage(c.name, cats[static_cast<size_t>(other)].name);
  if (std::string reason = ImportWords(line.substr(colon + 1), c); !reason.empty()) return reason;
  if (c.words.empty()) return "a category holds 1 to 23 words; this has none";
  if (c.words.size() > static_cast<size_t>(kWordsMax))
    return "a category holds at most 23 words; this has " + std::to_string(c.words.size());
  if (cats.size() >= static_cast<size_t>(kCatsMax))
    return "a directory holds at most 500 categories";
  return {};
}

}  // namespace

ImportResult ImportText(const std::string& textIn) {
  ImportResult r;
  std::string text = textIn;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (!IsValidUtf8(text)) {
    r.refused.push_back({1, "the file is not UTF-8 text"});
    return r;
  }
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    Category c;
    if (std::string reason = ImportLine(line, r.cats, c); !reason.empty()) {
      r.refused.push_back({number, reason});
      continue;
    }
    r.cats.push_back(std::move(c));
  }
  return r;
}

}  // namespace catstore
