// The check that a word index lookup with the fast pass finds what the exact reader alone
// finds, on bytes in memory: the file names of the matching entries, in order. The exact
// reader here follows the loaders' rules byte for byte (a carriage return is skipped, 0x1A
// ends the file, 0x00 ends the string, 0xFF ends a key, which ends the index, or a file name).
// Shared by the fuzz target and a test that runs it on many generated indexes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "categories/CategoryReader.h"
#include "categories/Loaders.h"
#include "categories/WordIndexScan.h"

namespace scancheck {

class ExactReader {
 public:
  ExactReader(const std::string& bytes)
      : p_(reinterpret_cast<const unsigned char*>(bytes.data())),
        n_(static_cast<int>(bytes.size())) {}

  int pos() const { return ended_ ? n_ : pos_; }
  void Seek(int pos) { pos_ = pos; }
  bool Ended() const { return ended_ || pos_ >= n_; }

  // A key up to '@', the bytes of its first four characters kept (at most 16); false when the
  // index ends before its '@'.
  bool Key(std::string& key) {
    key.clear();
    bool nul = false;
    for (;;) {
      if (Ended()) return false;
      const unsigned char c = p_[pos_++];
      if (c == '\r') continue;
      if (c == 0x1A) {
        ended_ = true;
        return false;
      }
      if (c == 0xFF) return false;
      if (c == '@') return true;
      if (c == 0) nul = true;
      if (!nul && key.size() < 16) key += static_cast<char>(c);
    }
  }

  // A file name up to '|', 0xFF or the end.
  std::string File() {
    std::string name;
    bool nul = false;
    while (!Ended()) {
      const unsigned char c = p_[pos_++];
      if (c == '\r') continue;
      if (c == 0x1A) {
        ended_ = true;
        break;
      }
      if (c == 0xFF || c == '|') break;
      if (c == 0) nul = true;
      if (!nul) name += static_cast<char>(c);
    }
    return name;
  }

 private:
  const unsigned char* p_;
  int n_;
  int pos_ = 0;
  bool ended_ = false;
};

// The matching entries' file names, read by the exact reader alone (fast = false) or with the
// fast pass between the entries it reads. Stops after 500, as the lookup does.
inline std::vector<std::string> Matches(const std::string& index, const char* word, bool fast) {
  std::vector<std::string> found;
  ExactReader in(index);
  // An old index's keys are compared decoded, as the lookup decodes them.
  const bool utf8 =
      catread::KeysAreUtf8(reinterpret_cast<const unsigned char*>(index.data()), index.size());
  const catread::KeyProbe probe = catread::ProbeFor(word);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(index.data());
  const int n = static_cast<int>(index.size());
  while (found.size() < 500) {
    if (fast) {
      if (in.Ended()) break;
      const int at = in.pos() + catread::NextEntryToRead(bytes + in.pos(), n - in.pos(), probe);
      if (at == n) break;
      in.Seek(at);
    }
    std::string key;
    if (!in.Key(key)) break;
    if (!utf8) {
      std::string decoded(key.size() * 3, '\0');
      decoded.resize(catread::DecodeWindows1252(reinterpret_cast<const unsigned char*>(key.data()),
                                                key.size(),
                                                reinterpret_cast<unsigned char*>(decoded.data())));
      key = decoded;
    }
    if (KeyMatches(key.c_str(), word)) found.push_back(in.File());
    else in.File();
  }
  return found;
}

// Whether the fast pass, and each of its forms beside the bytewise one at every key start the
// exact reader reaches, agree with the exact reader on this index and word. why says what differed.
inline bool Agree(const std::string& index, const char* word, std::string& why) {
  if (Matches(index, word, true) != Matches(index, word, false)) {
    why = "the fast pass found other entries than the exact reader";
    return false;
  }
  const catread::KeyProbe probe = catread::ProbeFor(word);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(index.data());
  const int n = static_cast<int>(index.size());
  ExactReader in(index);
  for (;;) {
    const int at = in.pos();
    const int expected = catread::NextEntryToReadBytewise(bytes + at, n - at, probe);
    const std::pair<catread::ScanForm, const char*> forms[] = {{catread::ScanForm::Avx512, "64"},
                                                               {catread::ScanForm::Avx2, "32"},
                                                               {catread::ScanForm::Vector16, "16"}};
    for (const auto& [form, bytesOfVector] : forms) {
      if (catread::ScanFormRuns(form) &&
          catread::NextEntryToRead(bytes + at, n - at, probe, form) != expected) {
        why = std::string("the pass with ") + bytesOfVector +
              "-byte vectors and its bytewise form differ at offset " + std::to_string(at);
        return false;
      }
    }
    std::string key;
    if (!in.Key(key)) return true;
    in.File();
  }
}

}  // namespace scancheck
