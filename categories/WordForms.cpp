#include "categories/WordForms.h"

#include <cstdio>
#include <cstring>

#include "categories/CategoryReader.h"

namespace forms {

namespace {

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Groups of vowels (a, e, i, o, u, and y after a consonant): about the word's syllables.
int VowelGroups(std::string_view w) {
  int groups = 0;
  bool inVowel = false;
  for (size_t i = 0; i < w.size(); ++i) {
    const bool v = IsVowel(w[i]) || (w[i] == 'y' && i > 0 && !IsVowel(w[i - 1]));
    if (v && !inVowel) ++groups;
    inVowel = v;
  }
  return groups;
}

// Whether the rules double the last consonant of a word of one syllable before an ending that
// begins with a vowel: stop, big, run (not the w, x or y of snow, box, play).
bool Doubles(std::string_view w) {
  const size_t n = w.size();
  if (n < 3 || VowelGroups(w) != 1) return false;
  const char last = w[n - 1];
  return !IsVowel(last) && last != 'w' && last != 'x' && last != 'y' && IsVowel(w[n - 2]) &&
         !IsVowel(w[n - 3]);
}

bool ConsonantY(std::string_view w) {
  return w.size() > 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2]);
}

// The rules for one word.
std::string WordForm(std::string_view w, char kind) {
  const std::string s(w);
  switch (kind) {
    case kPlural:
    case kThird:
      if (EndsWith(w, "s") || EndsWith(w, "x") || EndsWith(w, "z") || EndsWith(w, "ch") ||
          EndsWith(w, "sh"))
        return s + "es";
      if (ConsonantY(w)) return s.substr(0, s.size() - 1) + "ies";
      if (kind == kThird && EndsWith(w, "o")) return s + "es";
      return s + "s";
    case kPast:
    case kParticiple:
      if (EndsWith(w, "e")) return s + "d";
      if (ConsonantY(w)) return s.substr(0, s.size() - 1) + "ied";
      return Doubles(w) ? s + s.back() + "ed" : s + "ed";
    case kIng:
      if (EndsWith(w, "ie")) return s.substr(0, s.size() - 2) + "ying";
      if (EndsWith(w, "e") && !EndsWith(w, "ee") && !EndsWith(w, "ye") && !EndsWith(w, "oe") &&
          w.size() > 2)
        return s.substr(0, s.size() - 1) + "ing";
      return Doubles(w) ? s + s.back() + "ing" : s + "ing";
    case kMore:
    case kMost: {
      const char* end = kind == kMore ? "er" : "est";
      if (EndsWith(w, "e")) return s + (end + 1);
      if (ConsonantY(w)) return s.substr(0, s.size() - 1) + "i" + end;
      return Doubles(w) ? s + s.back() + end : s + end;
    }
    default:
      return s;
  }
}

// One line of the table: [begin, end) of data, without its line break.
struct Line {
  std::string_view text;
  std::string_view Base() const { return text.substr(0, text.find('\t')); }
};

}  // namespace

std::string Folded(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool FormsTable::Load(const char* directory) {
  data_.clear();
  char path[300];
  std::snprintf(path, sizeof path, "%.*s\\FORMS.TXT", static_cast<int>(strnlen(directory, 131)),
                directory);
  catread::Source in;
  if (!in.Open(path, catread::Kind::WordIndex)) return false;
  in.ReadRest();
  const unsigned char* bytes = nullptr;
  const int n = in.Peek(bytes);
  data_.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
  // Carriage returns are not part of a line.
  if (data_.find('\r') != std::string::npos) std::erase(data_, '\r');
  return !data_.empty();
}

void FormsTable::BasesOf(std::string_view word, std::vector<BaseOf>& out) const {
  if (word.empty() || data_.empty()) return;
  // Each place where ":word" ends a field is a form of the base that begins its line.
  const std::string needle = ":" + std::string(word);
  const std::string_view data(data_);
  for (size_t at = data.find(needle); at != std::string_view::npos;
       at = data.find(needle, at + 1)) {
    const size_t end = at + needle.size();
    if (end < data.size() && data[end] != '\t' && data[end] != '\n') continue;
    if (at == 0) continue;
    const char kind = data[at - 1];
    if (at >= 2 && data[at - 2] != '\t') continue;
    const size_t lineStart =
        data.rfind('\n', at) == std::string_view::npos ? 0 : data.rfind('\n', at) + 1;
    if (data[lineStart] == '#') continue;
    const std::string base(data.substr(lineStart, data.find('\t', lineStart) - lineStart));
    bool merged = false;
    for (BaseOf& b : out)
      if (b.base == base) {
        if (b.kinds.find(kind) == std::string::npos) b.kinds += kind;
        merged = true;
      }
    if (!merged) out.push_back({base, std::string(1, kind)});
  }
}

FormsTable::Listed FormsTable::FormOf(std::string_view base, std::string_view kinds,
                                      std::string& form) const {
  // The lines are sorted by their base: a binary search over line starts.
  const std::string_view data(data_);
  size_t lo = 0;
  size_t hi = data.size();
  auto lineAt = [&](size_t pos) {
    const size_t start = pos == 0 ? 0 : data.rfind('\n', pos - 1) + 1;
    size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    return std::pair<size_t, size_t>(start, end);
  };
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const auto [start, end] = lineAt(mid);
    const Line line{data.substr(start, end - start)};
    const std::string_view b = line.Base();
    if (!line.text.empty() && line.text[0] != '#' && b == base) {
      for (const char k : kinds) {
        const std::string key = std::string("\t") + k + ":";
        const size_t at = line.text.find(key);
        if (at == std::string_view::npos) continue;
        const size_t from = at + key.size();
        const size_t to = line.text.find('\t', from);
        form = std::string(line.text.substr(from, to == std::string_view::npos ? to : to - from));
        return Listed::Yes;
      }
      form = std::string(base);
      return Listed::Yes;
    }
    // Comments sort before every word ('#' is below the letters).
    if (line.text.empty() || line.text[0] == '#' || b < base) lo = end + 1;
    else hi = start;
  }
  return Listed::No;
}

void RuleBasesOf(std::string_view w, std::vector<BaseOf>& out) {
  auto add = [&](std::string base, const char* kinds) {
    if (base.size() < 2) return;
    for (const BaseOf& b : out)
      if (b.base == base) return;
    out.push_back({std::move(base), kinds});
  };
  const std::string s(w);
  const size_t n = s.size();
  // Each ending with the stems it can stand behind: the stem itself, with its final e
  // restored (baked), undoubled (stopped), or with the y that became i (ponies).
  auto stems = [&](size_t endLen, const char* kinds, bool vowelEnding) {
    if (n <= endLen + 1) return;
    const std::string stem = s.substr(0, n - endLen);
    if (stem.back() == 'i') {
      add(stem.substr(0, stem.size() - 1) + "y", kinds);
      if (vowelEnding && endLen == 3) add(stem.substr(0, stem.size() - 1) + "ie", kinds);
      return;
    }
    add(stem, kinds);
    if (vowelEnding) {
      add(stem + "e", kinds);
      if (stem.size() >= 3 && stem.back() == stem[stem.size() - 2])
        add(stem.substr(0, stem.size() - 1), kinds);
    }
  };
  if (EndsWith(w, "ying") && n > 5) add(s.substr(0, n - 4) + "ie", "g");
  if (EndsWith(w, "ing")) stems(3, "g", true);
  if (EndsWith(w, "ed")) stems(2, "dn", true);
  if (EndsWith(w, "est")) stems(3, "t", true);
  if (EndsWith(w, "er")) stems(2, "r", true);
  if (EndsWith(w, "es")) stems(2, "ps", false);
  if (EndsWith(w, "s") && !EndsWith(w, "ss") && !EndsWith(w, "us") && !EndsWith(w, "is"))
    stems(1, "ps", false);
  if (EndsWith(w, "men") && n > 4) add(s.substr(0, n - 3) + "man", "p");
  // Each base only where the rules make the word from it.
  std::erase_if(out, [&](BaseOf& b) {
    std::string kinds;
    for (const char k : b.kinds)
      if (RuleForm(b.base, k) == s) kinds += k;
    if (kinds.empty()) return true;
    b.kinds = kinds;
    return false;
  });
}

std::string RuleForm(std::string_view base, char kind) {
  const size_t space = kind == kPlural ? base.rfind(' ') : base.find(' ');
  if (space == std::string_view::npos) {
    if (kind == kPlural && EndsWith(base, "man") && base.size() > 3)
      return std::string(base.substr(0, base.size() - 3)) + "men";
    return WordForm(base, kind);
  }
  if (kind == kPlural)
    return std::string(base.substr(0, space + 1)) + WordForm(base.substr(space + 1), kind);
  return WordForm(base.substr(0, space), kind) + std::string(base.substr(space));
}

std::vector<BaseOf> BasesOf(const FormsTable& table, std::string_view word) {
  std::vector<BaseOf> out;
  table.BasesOf(word, out);
  std::vector<BaseOf> rules;
  RuleBasesOf(word, rules);
  std::string ignored;
  for (BaseOf& b : rules) {
    bool known = false;
    for (const BaseOf& t : out) known = known || t.base == b.base;
    // A base the table lists has all its forms there: the rules do not add to them.
    if (!known && table.FormOf(b.base, "", ignored) == FormsTable::Listed::No)
      out.push_back(std::move(b));
  }
  return out;
}

std::string FormOf(const FormsTable& table, std::string_view base, std::string_view kinds) {
  std::string form;
  if (table.FormOf(base, kinds, form) == FormsTable::Listed::Yes) return form;
  return kinds.empty() ? std::string(base) : RuleForm(base, kinds[0]);
}

}  // namespace forms
