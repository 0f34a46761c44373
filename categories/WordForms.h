// The inflected forms of category words: which base word a word of the text is a form of
// (dogs, walked, running, bigger), and the same form of another word (cats, jumped, swimming,
// smaller), so that the word menu offers a category's words in the form of the word it
// replaces.
//
// A category directory may hold a forms table, FORMS.TXT, made from the shipped categories by
// tools/catgen/forms.py. It is plain UTF-8 text, one line per category word, sorted by the
// word's bytes:
//
//   base<TAB>k:form<TAB>k:form...
//
// base and the forms are in lower case; k names the kind of form (Kind below). A word with no
// forms (an adverb) stands alone on its line, so that the table also says "no forms". Lines
// that begin with '#' are comments. A word that the table does not list, and every word of a
// directory without a table (a user's own), is inflected by the regular English rules
// (RuleForm, RuleBasesOf).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The kinds of form, by their letters in the table.
enum Kind : char {
  kPlural = 'p',      // cats, mice
  kThird = 's',       // walks, goes (the third person singular)
  kPast = 'd',        // walked, ran
  kParticiple = 'n',  // walked, run, eaten
  kIng = 'g',         // walking, running
  kMore = 'r',        // bigger, better
  kMost = 't',        // biggest, best
};

// A base word of which a word is a form, and the kinds of form it is, most likely first
// ("walked": past, then participle; "dogs": plural, then third person).
struct BaseOf {
  std::string base;
  std::string kinds;
};

// The lower case of a word as the categories compare words: the letters A to Z.
std::string Folded(std::string_view word);

// The forms table of a category directory, read whole.
class FormsTable {
 public:
  // Reads Directory's FORMS.TXT (a program path, mapped as the loaders map it); false, and an
  // empty table, when there is none or it cannot be read.
  bool Load(const char* directory);
  bool Empty() const { return data_.empty(); }
  const std::string& Data() const { return data_; }

  // Adds the bases the table gives word (folded) with their kinds, in table order.
  void BasesOf(std::string_view word, std::vector<BaseOf>& out) const;

  enum class Listed { No, Yes };
  // Whether the table lists base (folded); when it does, form is its form of the first of
  // kinds that it has, or base itself when it has none of them.
  Listed FormOf(std::string_view base, std::string_view kinds, std::string& form) const;

 private:
  std::string data_;
};

// The bases of which the regular rules could make word (folded), with the kinds: "boxes" gives
// box (plural, third person), "stopped" stop, stopp and stoppe (past, participle), and so on.
// The caller keeps the ones that a category holds.
void RuleBasesOf(std::string_view word, std::vector<BaseOf>& out);

// The form of kind of base (folded) by the regular rules: the last word of a phrase takes a
// plural's ending, the first word every other ending ("sea lions", "looked after").
std::string RuleForm(std::string_view base, char kind);

// The bases of word by the table and, for every base the table does not list, the rules;
// each base once, the table's first.
std::vector<BaseOf> BasesOf(const FormsTable& table, std::string_view word);

// base (folded) in the form of the first of kinds: the table's, or for a word it does not
// list, the rules' (for the first kind).
std::string FormOf(const FormsTable& table, std::string_view base, std::string_view kinds);

}  // namespace forms
