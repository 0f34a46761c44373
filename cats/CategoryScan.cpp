#include "cats/CategoryScan.h"

#include <cerrno>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "platform/core/Paths.h"
#include "state/ProgramState.h"

namespace cats {

namespace {

using catread::CategoryFileParser;
using catread::Field;
using catread::Kind;
using catread::Source;
using catread::Stop;

// Bytes kept of each field: enough for the longest stored field (an index entry of 127, a key
// of 131) and one more, so that a cut can see whether it splits a character.
constexpr int kRoom = kWordKeyMax + 2;

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }

// A field that one of the editor's parsers read, kept in kRoom bytes: its kept bytes and what
// the reading met. AsText(max) gives it as a Text with the given limit.
struct Read {
  char bytes[kRoom];
  int kept = 0;
  Field field{Stop::End, false, 0};

  Text AsText(int max) const {
    Text text;
    text.stored.assign(bytes, static_cast<size_t>(Utf8Keep(bytes, kept, max)));
    text.head.assign(bytes, static_cast<size_t>(Utf8Keep(bytes, kept, kShowMax)));
    text.length = field.length;
    return text;
  }
};

// A field that is only white space as far as it is kept, and no longer than that.
bool BlankField(const Text& t) {
  return IsBlank(t.head) && t.length <= static_cast<long long>(t.head.size());
}

// Counts the words the word reader never reaches, from where the parser stands to the end of
// the file; the first is kept for messages, and reason says why they are lost.
void LoseRest(CategoryFileParser& in, CatScan& scan, const char* reason) {
  for (;;) {
    Read r;
    const bool more = in.NextUnreached(r.bytes, kRoom, r.kept, r.field);
    const Text t = r.AsText(kWordMax);
    const bool counts = more ? t.length > 0 : !BlankField(t);
    if (counts && scan.lost++ == 0) scan.firstLost = t.head;
    if (!more) break;
  }
  if (scan.lost > 0) scan.lostReason = reason;
}

// A word w that did not end with its bar. At the end of the file it is a last word without
// its bar, which the reader drops; a byte 0x00 or 0xFF in it ends the list, and it and every
// word behind it are lost.
void EndAtUnfinishedWord(CategoryFileParser& in, const Field& f, const Text& w, CatScan& scan) {
  if (f.stop == Stop::End && !f.sawNul) {
    if (!BlankField(w)) scan.unbarred = w.head;
    return;
  }
  const char* reason = f.sawNul ? "behind a byte 0x00" : "behind a byte 0xFF";
  if (w.length > 0) {
    scan.lost = 1;
    scan.firstLost = w.head;
  }
  if (f.stop != Stop::End) LoseRest(in, scan, reason);
  if (scan.lost > 0) scan.lostReason = reason;
}

// The words as GetWordsFromCat reads them (at most 23, up to an empty word), then whatever
// it never reaches.
void ScanWords(CategoryFileParser& in, CatScan& scan) {
  for (;;) {
    if (scan.words.size() == static_cast<size_t>(kWordsPerCat)) {
      LoseRest(in, scan, "past the 23rd word");
      return;
    }
    Read r;
    const bool complete = in.NextWord(r.bytes, kRoom, r.kept, &r.field);
    Text w = r.AsText(kWordMax);
    if (!complete) {
      EndAtUnfinishedWord(in, r.field, w, scan);
      return;
    }
    if (w.length == 0) {
      LoseRest(in, scan, "behind an empty word");
      return;
    }
    scan.words.push_back(std::move(w));
  }
}

const OpenDirectory* held = nullptr;

// Opens a file of the category directory by its program path, in the held directory when
// there is one.
bool OpenFile(Source& in, const std::string& programPath, Kind kind) {
  if (held == nullptr) return in.Open(programPath.c_str(), kind);
  const size_t slash = programPath.rfind('\\');
  const std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  return in.Open(*held, name.c_str(), programPath.c_str(), kind);
}

// OpenFile for a scan: false, with err set to the errno value, when the file cannot be opened.
bool OpenForScan(Source& in, const std::string& programPath, Kind kind, int& err) {
  if (OpenFile(in, programPath, kind)) return true;
  err = errno;
  return false;
}

}  // namespace

void HoldDirectory(const OpenDirectory* dir) { held = dir; }

std::string ProgramPath(const std::string& name) { return std::string(Directory) + "\\" + name; }

std::string DiskPath(const std::string& programPath) { return MapPath(programPath.c_str()); }

std::string Cut(const std::string& field, int max) {
  return field.substr(
      0, static_cast<size_t>(Utf8Keep(field.data(), static_cast<int>(field.size()), max)));
}

IndexScan ScanIndex(const std::string& programPath) {
  IndexScan scan;
  Source in;
  if (!OpenForScan(in, programPath, Kind::CategoryIndex, scan.err)) return scan;
  catread::IndexParser index(in);
  bool lastBlank = false;
  for (;;) {
    Read r;
    if (!index.Next(r.bytes, kRoom, r.kept, &r.field)) break;
    Text entry = r.AsText(kIndexEntryMax);
    ++scan.count;
    lastBlank = BlankField(entry);
    if (scan.entries.size() < static_cast<size_t>(kCatCount))
      scan.entries.push_back(std::move(entry));
  }
  scan.trailingBreak = lastBlank && scan.count <= kCatCount;
  // Behind the empty entry that ended the index: what the editor never reads.
  for (;;) {
    Read r;
    const bool more = index.NextUnread(r.bytes, kRoom, r.kept, r.field);
    if (r.field.length > 0 && scan.unread++ == 0) scan.firstUnread = r.AsText(kIndexEntryMax).head;
    if (!more) break;
  }
  scan.cutAtLimit = in.CutAtLimit();
  return scan;
}

CatScan ScanCategory(const std::string& programPath) {
  CatScan scan;
  Source in;
  if (!OpenForScan(in, programPath, Kind::CategoryFile, scan.err)) return scan;
  scan.decoded = in.Decoded();
  scan.cutAtLimit = in.CutAtLimit();
  CategoryFileParser file(in);
  Read name;
  name.field = file.DisplayName(name.bytes, kRoom, name.kept);
  scan.displayName = name.AsText(kDisplayNameMax);
  scan.displayNameHasFF = name.field.stop == Stop::Byte0xFF;
  // The word reader goes on to the first bar, past a byte 0xFF that ended the listed name.
  scan.hasBar = file.HasWords();
  if (scan.hasBar) ScanWords(file, scan);
  return scan;
}

int ScanWordIndex(const std::string& programPath, bool& endsAtFF,
                  const std::function<void(const WordEntry&)>& onEntry) {
  endsAtFF = false;
  Source in;
  if (!OpenFile(in, programPath, Kind::WordIndex)) return errno;
  catread::WordIndexParser entries(in);
  for (;;) {
    Read r;
    if (!entries.NextKey(r.bytes, kRoom, r.kept, &r.field)) {
      endsAtFF = r.field.stop == Stop::Byte0xFF;
      break;
    }
    WordEntry e;
    e.key = r.AsText(kWordKeyMax);
    r.field = entries.FileName(r.bytes, kRoom, r.kept);
    e.file = r.AsText(kMatchFileMax);
    onEntry(e);
  }
  return 0;
}

}  // namespace cats
