// A small reference reader of the three category formats, for the fuzz targets to check the
// loaders' content against. It is written for clarity, not speed: whole strings, one rule per
// step, in the order the formats describe them, sharing no code with the loaders.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ref {

constexpr size_t kIndexMost = 256 * 1024;
constexpr size_t kCatFileMost = 64 * 1024;

inline bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one UTF-8 character at s[i]; false when it is not a valid, shortest form of a
// Unicode scalar value.
inline bool NextUtf8(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int len;
  char32_t u;
  if (c < 0x80) {
    ++i;
    return true;
  }
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    u = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    u = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    u = c & 0x07;
  } else return false;
  if (i + len > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!Continuation(b)) return false;
    u = (u << 6) | (b & 0x3F);
  }
  const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
  i += len;
  return true;
}

inline bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();)
    if (!NextUtf8(s, i)) return false;
  return true;
}

// A file of a category directory is UTF-8 when each stretch between its bytes 0xFF is: the
// byte 0xFF is a separator in either encoding and decides nothing.
inline bool Utf8File(const std::string& s) {
  for (size_t from = 0;;) {
    const size_t ff = s.find('\xFF', from);
    if (!ValidUtf8(s.substr(from, ff == std::string::npos ? std::string::npos : ff - from)))
      return false;
    if (ff == std::string::npos) return true;
    from = ff + 1;
  }
}

inline void PutUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Windows-1252 to UTF-8; the byte 0xFF stays (it is the old reads' end-of-file byte).
inline std::string FromWindows1252(const std::string& s) {
  static const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0xFF) out += ch;
    else if (b >= 0x80 && b < 0xA0) PutUtf8(out, high[b - 0x80]);
    else PutUtf8(out, b);
  }
  return out;
}

// The bytes of a file as the readers see them: the first `most` bytes; for a category file,
// decoded when they are not UTF-8 (a character cut by the limit is left out before judging);
// carriage returns dropped; the end at the first 0x1A.
inline std::string Seen(std::string raw, size_t most, bool categoryFile) {
  const bool cut = raw.size() > most;
  if (cut) raw.resize(most);
  if (categoryFile) {
    std::string whole = raw;
    if (cut) {
      // Drop an incomplete last character.
      size_t start = whole.size();
      while (start > 0 && whole.size() - start < 3 &&
             Continuation(static_cast<unsigned char>(whole[start - 1])))
        --start;
      if (start > 0) {
        const auto lead = static_cast<unsigned char>(whole[start - 1]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > 1 && need > whole.size() - (start - 1)) whole.resize(start - 1);
      }
    }
    raw = Utf8File(whole) ? whole : FromWindows1252(raw);
  }
  std::string out;
  for (const char c : raw) {
    if (c == '\x1A') break;
    if (c != '\r') out += c;
  }
  return out;
}

// The string a field holds: its bytes before a 0x00.
inline std::string BeforeNul(const std::string& s) { return s.substr(0, s.find('\0')); }

// Cut to max bytes without splitting a character (the text is valid UTF-8).
inline std::string CutUtf8(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t n = max;
  while (n > 0 && Continuation(static_cast<unsigned char>(s[n]))) --n;
  return s.substr(0, n);
}

// The index entries, in order: tokens between bars or 0xFF bytes, up to the first empty one.
inline std::vector<std::string> IndexEntries(const std::string& seen) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i <= seen.size(); ++i) {
    if (i == seen.size() || seen[i] == '|' || seen[i] == '\xFF') {
      const std::string entry = BeforeNul(cur);
      if (entry.empty()) break;
      out.push_back(entry);
      cur.clear();
      if (i == seen.size()) break;
    } else {
      cur += seen[i];
    }
  }
  return out;
}

// The display name as the category list shows it.
inline std::string DisplayName(const std::string& seen) {
  const size_t end = seen.find_first_of(std::string("|\xFF", 2));
  return CutUtf8(BeforeNul(seen.substr(0, end)), 39);
}

// The complete words of a category file, whole and however many: after the first bar, the
// fields each ended by a bar; a field ended otherwise, or holding a 0x00, ends them (and is not
// one).
inline std::vector<std::string> Words(const std::string& seen) {
  std::vector<std::string> words;
  size_t pos = seen.find('|');
  if (pos == std::string::npos) return words;
  ++pos;
  for (;;) {
    const size_t end = seen.find_first_of(std::string("|\xFF", 2), pos);
    if (end == std::string::npos || seen[end] != '|') break;
    const std::string field = seen.substr(pos, end - pos);
    if (field.find('\0') != std::string::npos) break;
    words.push_back(field);
    pos = end + 1;
  }
  return words;
}

// The word slots GetWordsFromCat fills: the first 23 words, each cut to 32 bytes.
inline std::vector<std::string> WordSlots(const std::string& seen) {
  std::vector<std::string> slots;
  for (const std::string& w : Words(seen)) {
    if (slots.size() == 23) break;
    slots.push_back(CutUtf8(w, 32));
  }
  return slots;
}

// The words offered: the slots up to the first empty one.
inline std::vector<std::string> Offered(const std::vector<std::string>& slots) {
  std::vector<std::string> out;
  for (const std::string& s : slots) {
    if (s.empty()) break;
    out.push_back(s);
  }
  return out;
}

struct WordEntry {
  std::string key;
  std::string file;
};

// The word index entries, in order: a key up to '@' (a 0xFF or the end before it ends the
// index), then the file name up to a bar, a 0xFF or the end.
inline std::vector<WordEntry> WordEntries(const std::string& seen) {
  std::vector<WordEntry> out;
  size_t pos = 0;
  for (;;) {
    const size_t at = seen.find_first_of(std::string("@\xFF", 2), pos);
    if (at == std::string::npos || seen[at] != '@') break;
    const size_t end = seen.find_first_of(std::string("|\xFF", 2), at + 1);
    WordEntry e{BeforeNul(seen.substr(pos, at - pos)),
                BeforeNul(seen.substr(
                    at + 1, end == std::string::npos ? std::string::npos : end - at - 1))};
    out.push_back(e);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

inline char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

inline bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The first four characters of s (fewer where it ends), A to Z as a to z: a character is a
// valid UTF-8 sequence, or a byte that begins none.
inline std::string FirstFour(const std::string& s) {
  std::string out;
  size_t i = 0;
  for (int c = 0; c < 4 && i < s.size() && s[i] != '\0'; ++c) {
    size_t next = i;
    if (!NextUtf8(s, next)) next = i + 1;
    std::string ch = s.substr(i, next - i);
    if (ch.size() == 1) ch[0] = Fold(ch[0]);
    out += ch;
    i = next;
  }
  return out;
}

// A key matches a word when their first four characters (or fewer, where one ends) are the
// same regardless of the case of ASCII letters.
inline bool Matches(const std::string& key, const std::string& word) {
  return FirstFour(key) == FirstFour(word);
}

// Whether the keys of a word index's entries are all UTF-8: when one is not, the index is an
// old one and its keys are Windows-1252 (its file names do not count).
inline bool KeysUtf8(const std::vector<WordEntry>& entries) {
  for (const WordEntry& e : entries)
    if (!ValidUtf8(e.key)) return false;
  return true;
}

// A key of a word index as the lookup compares it: decoded from Windows-1252 in an old index.
inline std::string KeyAsRead(const std::string& key, bool indexIsUtf8) {
  return indexIsUtf8 ? key : FromWindows1252(key);
}

// The base name of a category file from a display name.
inline std::string ShortName(std::string name) {
  for (size_t i = 0; i < name.size() && i < 8; ++i)
    if (name[i] == ' ') name[i] = '_';
  while (!name.empty() && name.back() == '-') name.pop_back();
  return CutUtf8(name, 8);
}

inline bool Unsafe(const std::string& name) {
  return name.find_first_of("/\\") != std::string::npos || name == "..";
}

}  // namespace ref
