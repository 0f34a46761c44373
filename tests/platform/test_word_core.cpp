// Where a word's letters are, without Qt: the same letters as Qt's for every character, and the
// punctuation around them cut off whole.
#include <QChar>

#include <gtest/gtest.h>

#include <string>

#include "platform/core/WordCore.h"

namespace {

TEST(WordCore, LettersAndDigitsAreQtsForEveryCharacter) {
  // The table is made from Qt at build time; this holds its ranges and their search to it.
  int differ = 0;
  char32_t first = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (IsLetterOrDigit(c) != QChar::isLetterOrNumber(c) && differ++ == 0) first = c;
  }
  EXPECT_EQ(differ, 0) << "first at U+" << std::hex << static_cast<unsigned>(first);
}

TEST(WordCore, TheCoreRunsFromTheFirstLetterOrDigitToTheLast) {
  struct Case {
    const char* what;
    std::string word;
    int from;
    int to;
  };
  const Case cases[] = {
      {"brackets and a comma", "(boat),", 1, 5},
      {"letters of two bytes at both ends", "\xC2\xAB\xC3\xA9t\xC3\xA9\xC2\xBB", 2, 7},
      {"a letter of four bytes", "\"\xF0\x9D\x90\x80\"", 1, 5},
      {"digits are core", "#42!", 1, 3},
      {"inner punctuation stays in the core", "it's.", 0, 4},
      {"no letter: all core", "...", 0, 3},
      {"empty", "", 0, 0},
      {"a lone lead byte is punctuation", "\xC3(a)", 2, 3},
      {"a stray continuation byte is punctuation", "a\x80", 0, 1},
      {"an overlong form is punctuation", "\xC1\x81x", 2, 3},
      {"a surrogate's bytes are punctuation", "x\xED\xA0\x80", 0, 1},
      {"beyond U+10FFFF is punctuation", "x\xF4\x90\x80\x80", 0, 1},
      {"a character cut by the end is punctuation", "x\xC3", 0, 1},
  };
  for (const Case& c : cases) {
    const WordCore core = CoreOfWord(c.word.data(), static_cast<int>(c.word.size()));
    EXPECT_EQ(core.from, c.from) << c.what;
    EXPECT_EQ(core.to, c.to) << c.what;
  }
}

}  // namespace
