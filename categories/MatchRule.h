// The word index's match rule: which keys of WORD.NDX a word finds. It is the one statement of
// the rule; every reader that offers categories for a word by the word index goes through it
// (the lookup, and its fast pass as a pre-filter whose candidates the rule confirms; the word
// marks; tessarin-cats; the benchmarks and fuzz targets).
#pragma once

#include <string>

// The characters of a key or a word that take part, and the most bytes they take in UTF-8.
constexpr int kMatchChars = 4;
constexpr int kMatchBytesMax = 4 * kMatchChars;

// Whether a word index key matches a word: the two are equal over at most their first four
// characters, the letters a to z regardless of case; longer strings are compared on their
// first four characters only, and a string shorter than four characters matches only a string
// that ends at the same place. Both are UTF-8 (a key of an old index is decoded as it is read);
// a byte that begins no well-formed character counts as a character of its own. Letters beyond
// ASCII are compared as they are: the rule folds a to z only.
bool KeyMatches(const char* key, const char* word);

// What the rule compares of the len bytes at text (fewer when a terminator comes first): its first
// four characters, A to Z as a to z. Two strings match exactly when their forms are equal, so a
// reader may look keys up by their form.
std::string MatchForm(const char* text, int len);
