// The categories that hold a word: what the word menu offers and what Show Category Words
// marks, and what Whole Word Matches keeps of a lookup.
//
// A category holds a word when the word is one of its words (as GetWordsFromCat reads them),
// compared whole, the letters A to Z regardless of case. The word index says where to look:
// the categories are those whose files it lists under the word as a key (compared the same
// way), in the index's order, each once; a file it names that cannot be read, has no display
// name or does not hold the word is passed over.
//
// A word that no category holds may be an inflected form (dogs, walked, running, bigger) of a
// word that one holds (WordForms.h): then those categories are offered, their words in the
// same form (cats, jumped, swimming, smaller). A word that a category holds itself is offered
// that category only, never an inflected one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "categories/WordForms.h"

namespace wordcats {

// Whether two words are the same word: equal bytes, the letters A to Z regardless of case.
bool SameWord(std::string_view a, std::string_view b);

// A category as the word menu offers it: its display name and its words, put in the form of
// the word they are to replace.
struct Offer {
  std::string name;
  std::vector<std::string> words;
};

// The offers for word in the category directory directory. False, with errno set, when
// WORD.NDX cannot be opened (nothing is offered then); true otherwise, out holding the offers
// (perhaps none).
bool OffersFor(const char* directory, std::string_view word, std::vector<Offer>& out);

// Whether a category file that the word index names holds word itself (whole, letters
// regardless of case) and has a display name. file is a name inside directory.
bool CategoryHolds(const char* directory, const char* file, std::string_view word);

// The words of a category directory that have offers, read once for the marks: every word
// that a category holds, and the forms of those words that the forms table or the rules make.
class WordsWithOffers {
 public:
  // Reads the word index, the category files it names and the forms table of directory.
  void Build(const char* directory);
  void Clear();
  bool Empty() const { return held_.empty(); }
  // Whether word (len bytes) would be offered a category.
  bool Has(const char* word, int len) const;

 private:
  std::unordered_set<std::string> held_;  // folded words that a category holds
  forms::FormsTable table_;
  std::unordered_set<std::string> tableForms_;  // folded forms of the table whose base is held
};

}  // namespace wordcats
