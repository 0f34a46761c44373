/*
 * Reads the files of a category directory into strings and splits those strings into fields.
 * ReadProgramFile does the opening and the byte filtering; the three scan functions work on the
 * string it yields, open nothing and share no state, so their order does not matter. ScanIndex and
 * ScanCategory put what lies behind their stopping point in a list of its own, so that a caller
 * can name it, while ScanWordIndex only flags an end at 0xFF. No length limit is applied during a
 * scan; the caller does that with Cut.
 */
#include "tools/cats/CategoryScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "app/ProgramState.h"
#include "categories/Loaders.h"
#include "platform/Paths.h"

namespace cats {

namespace {

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(" \t\n") == std::string::npos;
}

std::string CutAtNul(const std::string& s) { return s.substr(0, s.find('\0')); }

}  // namespace

bool ReadProgramFile(const std::string& programPath, std::string& bytes, int& err) {
  bytes.clear();
  FILE* f = OpenMapped(programPath.c_str(), "rb");
  if (f == nullptr) {
    err = errno;
    return false;
  }
  // On Linux a directory opens for reading without an error and only the reads fail, so without
  // this test it would pass for an empty file.
  struct stat st;
  if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    err = EISDIR;
    return false;
  }
  for (int c; (c = std::getc(f)) != EOF && c != 0x1A;)
    if (c != '\r') bytes += static_cast<char>(c);
  std::fclose(f);
  return true;
}

std::string ProgramPath(const std::string& name) { return std::string(Directory) + "\\" + name; }

std::string DiskPath(const std::string& programPath) { return MapPath(programPath.c_str()); }

std::string Cut(const std::string& field, int max) {
  return field.substr(0, static_cast<size_t>(FieldCut(field.data(), static_cast<int>(field.size()), max)));
}

IndexScan ScanIndex(const std::string& bytes) {
  IndexScan scan;
  std::vector<std::string> all;
  std::string cur;
  bool open = false;  // bytes since the last separator
  for (char c : bytes) {
    if (c == '|' || c == '\xFF') {
      all.push_back(CutAtNul(cur));
      cur.clear();
      open = false;
    } else {
      cur += c;
      open = true;
    }
  }
  if (open) all.push_back(CutAtNul(cur));
  size_t i = 0;
  // The first empty entry ends the list, and the ++i below steps over it: "A|B||C|" gives the
  // entries A and B and the unread C. Nothing is added for the end of the bytes after a closing
  // bar, so "A|B|" has two entries, but "A|B|" with a line break behind it has three.
  for (; i < all.size() && !all[i].empty(); ++i) scan.entries.push_back(all[i]);
  for (++i; i < all.size(); ++i)
    if (!all[i].empty()) scan.unread.push_back(all[i]);
  scan.trailingBreak = !scan.entries.empty() && IsBlank(scan.entries.back());
  return scan;
}

CatScan ScanCategory(const std::string& bytes) {
  CatScan scan;
  const size_t bar = bytes.find('|');
  const size_t ff = bytes.find('\xFF');
  const size_t nameEnd = std::min(bar, ff);
  scan.displayName = CutAtNul(bytes.substr(0, nameEnd == std::string::npos ? bytes.size() : nameEnd));
  // npos is the largest size_t, so this also holds when there is a 0xFF and no bar at all.
  scan.displayNameHasFF = ff < bar;
  scan.hasBar = bar != std::string::npos;
  if (!scan.hasBar) return scan;

  // The fields behind the display name; the last one has no bar after it.
  std::vector<std::string> fields;
  size_t pos = bar + 1;
  for (size_t next; (next = bytes.find('|', pos)) != std::string::npos; pos = next + 1)
    fields.push_back(bytes.substr(pos, next - pos));
  const std::string tail = bytes.substr(pos);

  // Collects the non-empty fields from i on, and the tail, as lost. The reason is set only if
  // something was lost. For "Pets|cat||dog|" the empty field 1 calls this with i = 2, which leaves
  // cat as a word and dog as lost.
  auto loseFrom = [&](size_t i, const char* reason) {
    for (; i < fields.size(); ++i)
      if (!fields[i].empty()) scan.lost.push_back(CutAtNul(fields[i]));
    if (!IsBlank(tail)) scan.lost.push_back(CutAtNul(tail));
    if (!scan.lost.empty()) scan.lostReason = reason;
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& w = fields[i];
    if (static_cast<int>(scan.words.size()) == kWordsPerCat) return loseFrom(i, "past the 23rd word"), scan;
    if (w.find('\0') != std::string::npos) return loseFrom(i, "behind a byte 0x00"), scan;
    if (w.find('\xFF') != std::string::npos) return loseFrom(i, "behind a byte 0xFF"), scan;
    if (w.empty()) return loseFrom(i + 1, "behind an empty word"), scan;
    scan.words.push_back(w);
  }
  if (!IsBlank(tail)) {
    if (static_cast<int>(scan.words.size()) == kWordsPerCat) loseFrom(fields.size(), "past the 23rd word");
    else scan.unbarred = CutAtNul(tail.substr(0, tail.find('\xFF')));
  }
  return scan;
}

WordIndexScan ScanWordIndex(const std::string& bytes) {
  WordIndexScan scan;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t at = bytes.find('@', pos);
    const size_t ff = bytes.find('\xFF', pos);
    if (at == std::string::npos) break;
    if (ff < at) {
      scan.endsAtFF = true;
      break;
    }
    // The key runs to the next '@' whatever stands between, bars included; only the file name ends
    // at a bar. A 0xFF behind a file name merely ends that entry, whereas one before the '@' has
    // ended the scan above.
    WordEntry e;
    e.key = CutAtNul(bytes.substr(pos, at - pos));
    size_t end = at + 1;
    while (end < bytes.size() && bytes[end] != '|' && bytes[end] != '\xFF') ++end;
    e.file = CutAtNul(bytes.substr(at + 1, end - at - 1));
    scan.entries.push_back(std::move(e));
    pos = end + 1;
  }
  return scan;
}

}  // namespace cats
