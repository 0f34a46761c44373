// Where a word's letters are and where its punctuation, by Unicode's character properties, without
// Qt: the command-line tools split words with it and so need no Qt library. The letters are the
// editor's own: the table comes from Qt's character properties when the program is built.
#pragma once

// Whether a character is a letter or a digit (any of Unicode's letter and number categories).
bool IsLetterOrDigit(char32_t c);

// The part of a UTF-8 word (len bytes) from its first letter or digit to the end of its last,
// as byte offsets [from, to); what lies before and after is the word's punctuation ("(boat),"
// gives the offsets of "boat"). Bytes that are not UTF-8 are punctuation. A word without a
// letter or digit is all core: [0, len).
struct WordCore {
  int from;
  int to;
};
WordCore CoreOfWord(const char* utf8, int len);
