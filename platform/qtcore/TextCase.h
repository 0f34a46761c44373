// Letter case of UTF-8 words, by Unicode's character properties (Qt's). Which part of a word is
// its letters and which its punctuation is told in platform/core/WordCore.h, without Qt.
#pragma once

struct TextCaseInfo {
  int letters = 0;          // characters that are letters
  int upper = 0;            // upper-case or title-case letters
  int lower = 0;            // lower-case letters
  bool firstUpper = false;  // the first character is an upper-case or title-case letter
};

// The case of the characters of a NUL-terminated UTF-8 text (bytes that are not UTF-8 count
// as no letter).
TextCaseInfo CaseOfText(const char* utf8);

// Writes text into out (outSize bytes, at least 1) with its first character in title case, or
// with every letter in capitals; a result that does not fit is cut, never inside a character.
void CapitaliseText(const char* utf8, char* out, int outSize);
void UpperCaseText(const char* utf8, char* out, int outSize);
