// The indefinite article before a word: "a" before a consonant sound, "an" before a vowel
// sound, so that a word put in place of another can take the article that suits it.
#pragma once

#include <string>
#include <string_view>

// Whether word (UTF-8) is said with a vowel sound first and so takes "an". The first letter
// decides (a, e, i, o, u), except for the words of the table made from a pronouncing
// dictionary (substitute/ArticleWords.inc: hour, honest, university, European, one,
// unicorn...), which are looked up by the word's first word, in lower case.
bool TakesAn(std::string_view word);

// The article to stand before word in place of article ("a" or "an", any capitals): the same
// when it suits, else the other one with the same capitals ("A" gives "An", "AN" gives "A",
// "an" gives "a"); an "A" before a word in capitals becomes "AN". "" when article is neither
// "a" nor "an".
std::string ArticleFor(std::string_view article, std::string_view word);
