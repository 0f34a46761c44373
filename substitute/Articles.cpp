#include "substitute/Articles.h"

#include <algorithm>
#include <iterator>

namespace {

// A word whose sound does not follow its first letter, and the article it takes.
struct ArticleWord {
  const char* word;
  bool an;
};

// Sorted by the words' bytes; made by tools/catgen/forms.py.
constexpr ArticleWord kArticleWords[] = {
#include "substitute/ArticleWords.inc"
};

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool TakesAn(std::string_view word) {
  // The first word, in lower case (the table's words are single words).
  std::string first;
  for (const char c : word) {
    if (c == ' ' || c == '-') break;
    first += Lower(c);
  }
  if (first.empty()) return false;
  const auto* const it = std::lower_bound(
      std::begin(kArticleWords), std::end(kArticleWords), first,
      [](const ArticleWord& w, const std::string& key) { return key.compare(w.word) > 0; });
  if (it != std::end(kArticleWords) && first == it->word) return it->an;
  return IsVowelLetter(first[0]);
}

std::string ArticleFor(std::string_view article, std::string_view word) {
  const bool isA = article.size() == 1 && Lower(article[0]) == 'a';
  const bool isAn = article.size() == 2 && Lower(article[0]) == 'a' && Lower(article[1]) == 'n';
  if (!isA && !isAn) return "";
  const bool an = TakesAn(word);
  if (an == isAn) return std::string(article);
  if (isAn) return std::string(1, article[0]);  // "an" -> "a", "An" -> "A", "AN" -> "A"
  // "a" -> "an"; the n in capitals where the article is a capital before a word in capitals.
  bool capitals = article[0] == 'A';
  int letters = 0;
  for (const char c : word) {
    if (c >= 'a' && c <= 'z') capitals = false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++letters;
  }
  return std::string(1, article[0]) + (capitals && letters >= 2 ? "N" : "n");
}
