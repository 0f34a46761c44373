// The program's rules for words of the text: where a word ends, and which capitals a word
// put in place of another keeps.
#pragma once

// The seven characters that end a word: blank, comma, semicolon, full stop, colon, line feed
// and the string terminator. Everything else (tabs, digits, hyphens, other punctuation)
// belongs to the word.
inline bool IsWordDelimiter(char c) {
  return c == ' ' || c == ',' || c == ';' || c == '.' || c == ':' || c == '\n' || c == '\0';
}

// The word to insert in place of replaced, in out (outSize bytes): a replaced word that begins
// with a capital and has no other capital ("Bright", also "A") makes an all lower-case word
// begin with a capital ("blue" gives "Blue"); a replaced word of two or more letters all in
// capitals ("BRIGHT") makes the word all capitals ("BLUE"). Otherwise the word stays as it
// stands. A result longer than outSize - 1 bytes is cut, never inside a UTF-8 character.
void KeepCapitals(const char* replaced, const char* word, char* out, int outSize);
